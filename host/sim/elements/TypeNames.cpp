// Element type names and the element types of selection item kinds.
#include "ElementParts.hpp"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"

namespace sim::elements {
namespace {

// A null result from TypeName clears the output and returns APIERR_BADID, so a failed call never
// leaves an earlier name in place.
GSErrCode TypeNameOf(API_ElemTypeID type, GS::UniString& name)
{
    const char* text = TypeName(type);
    if (text == nullptr) {
        name.Clear();
        return APIERR_BADID;
    }
    name = GS::UniString(text);
    return NoError;
}

// The variation is set to generic first, so it is defined on every return, including the error
// one. WallOn maps like Wall, and symbols are the only kind with a non-generic variation. Unlisted
// kinds return APIERR_BADPARS and leave type as it was.
GSErrCode NeigToType(API_NeigID neig, API_ElemTypeID& type, API_ElemVariationID& variation)
{
    variation = APIVarId_Generic;
    switch (neig) {
        case APINeig_Wall:
        case APINeig_WallOn: type = API_WallID; return NoError;
        case APINeig_Colu: type = API_ColumnID; return NoError;
        case APINeig_Beam: type = API_BeamID; return NoError;
        case APINeig_Wind: type = API_WindowID; return NoError;
        case APINeig_Door: type = API_DoorID; return NoError;
        case APINeig_Symb:
            type = API_ObjectID;
            variation = APIVarId_Object;
            return NoError;
        case APINeig_Ceil: type = API_SlabID; return NoError;
        case APINeig_Roof: type = API_RoofID; return NoError;
        case APINeig_Mesh: type = API_MeshID; return NoError;
        case APINeig_Morph: type = API_MorphID; return NoError;
        case APINeig_Opening: type = API_OpeningID; return NoError;
        default: return APIERR_BADPARS;
    }
}

#if PLIVET_HOST_VERSION >= 26
// out is written only when the kind maps; on error it keeps whatever the caller put there.
GSErrCode NeigToElemType(API_NeigID neig, API_ElemType& out)
{
    API_ElemTypeID type = API_ZombieElemID;
    API_ElemVariationID variation = APIVarId_Generic;
    if (GSErrCode err = NeigToType(neig, type, variation))
        return err;
    out = MakeElemType(type, variation);
    return NoError;
}
#endif

#if PLIVET_HOST_VERSION <= 25
// Registers a handler under "ACAPI_Goodies" at static initialization: p1 points to the item kind
// and p2 receives the type, both required, while p3 receives the variation only when given.
const bool registered = [] {
    sim::RegisterDispatch("ACAPI_Goodies", 'NTOE', [](void* p1, void* p2, void* p3, void*, void*) -> GSErrCode {
        if (p1 == nullptr || p2 == nullptr)
            return APIERR_BADPARS;
        API_ElemTypeID type = API_ZombieElemID;
        API_ElemVariationID variation = APIVarId_Generic;
        if (GSErrCode err = NeigToType(*static_cast<API_NeigID*>(p1), type, variation))
            return err;
        *static_cast<API_ElemTypeID*>(p2) = type;
        if (p3 != nullptr)
            *static_cast<API_ElemVariationID*>(p3) = variation;
        return NoError;
    });
    return true;
}();
#endif

}  // namespace
}  // namespace sim::elements

#if PLIVET_HOST_VERSION >= 26
// Only the type ID picks the name; the variation is ignored in both signatures.
GSErrCode ACAPI_Element_GetElemTypeName(const API_ElemType& type, GS::UniString& name)
{
    // A non-zero result from sim::Enter ends the call before any argument is read.
    if (GSErrCode err = sim::Enter("ACAPI_Element_GetElemTypeName"))
        return err;
    return sim::elements::TypeNameOf(type.typeID, name);
}
#else
GSErrCode ACAPI_Element_GetElemTypeName(API_ElemTypeID typeID, API_ElemVariationID, GS::UniString& name)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_GetElemTypeName"))
        return err;
    return sim::elements::TypeNameOf(typeID, name);
}
#endif

#if PLIVET_HOST_VERSION >= 27
// Both names forward to the same mapping; PLIVET_HOST_VERSION only chooses which name is defined.
GSErrCode ACAPI_Element_NeigIDToElemType(API_NeigID neigID, API_ElemType& type)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_NeigIDToElemType"))
        return err;
    return sim::elements::NeigToElemType(neigID, type);
}
#elif PLIVET_HOST_VERSION == 26
GSErrCode ACAPI_Goodies_NeigIDToElemType(API_NeigID neigID, API_ElemType& type)
{
    if (GSErrCode err = sim::Enter("ACAPI_Goodies_NeigIDToElemType"))
        return err;
    return sim::elements::NeigToElemType(neigID, type);
}
#endif
