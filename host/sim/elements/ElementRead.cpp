// Reading element records and memos, and freeing what the host gave out.
#include "ElementParts.hpp"

#include "../solid/Morphs.hpp"

#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "sim/Journal.hpp"

namespace sim::elements {
namespace {

// Decides whether GetMemo hands out parameters. Library-part types always get them, even when
// empty, and other types get them only when they have stored parameters.
bool CarriesParams(const StoredElement& element)
{
    return HasLibPart(Elements::TypeOf(element.record)) || !element.params.empty();
}

// Frees a typed handle through the generic handle type and nulls the caller's field, so the memo
// no longer points at freed memory.
template <typename T>
void Kill(T**& handle)
{
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
    handle = nullptr;
}

}  // namespace

// Serves both the public dispose call and GetMemo's cleanup of a half-filled memo. It works on
// either because the memo starts zeroed and each freed field is nulled.
void ReleaseMemo(API_ElementMemo& memo)
{
    Kill(memo.coords);
    Kill(memo.pends);
    Kill(memo.parcs);
    Kill(memo.vertexIDs);
    Kill(memo.edgeIDs);
    sim::DisposeParamsHandle(memo.params);
    memo.params = nullptr;
    sim::solid::Release(memo.morphBody);
    sim::solid::Release(memo.morphMaterialMapTable);
}

}  // namespace sim::elements

using namespace sim::elements;

// The mask is ignored. Only the guid in the caller's header is read, and then the whole stored
// record, header included, overwrites the caller's.
GSErrCode ACAPI_Element_Get(API_Element* element, UInt32 /*mask*/)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_Get"))
        return err;
    if (element == nullptr)
        return APIERR_BADPARS;
    const sim::StoredElement* stored = nullptr;
    if (GSErrCode err = Lookup(element->header.guid, stored))
        return err;
    *element = stored->record;
    return NoError;
}

GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elementHead, UInt32 /*mask*/)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_GetHeader"))
        return err;
    if (elementHead == nullptr)
        return APIERR_BADPARS;
    const sim::StoredElement* stored = nullptr;
    if (GSErrCode err = Lookup(elementHead->guid, stored))
        return err;
    *elementHead = stored->record.header;
    return NoError;
}

// The memo is zeroed first, so parts not asked for stay null. The parameters are built only if the
// polygon step succeeded. On any failure, everything already made is released and APIERR_MEMFULL
// is returned.
GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_GetMemo"))
        return err;
    if (memo == nullptr)
        return APIERR_BADPARS;
    const sim::StoredElement* stored = nullptr;
    if (GSErrCode err = Lookup(guid, stored))
        return err;
    *memo = API_ElementMemo{};
    // `made` starts true when no polygon is asked for, so the parameter step can still run.
    bool made = (mask & APIMemoMask_Polygon) == 0 || PolygonToMemo(stored->polygon, *memo);
    if (made && (mask & APIMemoMask_AddPars) != 0 && CarriesParams(*stored)) {
        memo->params = sim::ParamsToHandle(stored->params);
        made = memo->params != nullptr;
    }
    if (!made) {
        ReleaseMemo(*memo);
        return APIERR_MEMFULL;
    }
    return NoError;
}

GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo)
{
    if (GSErrCode err = sim::Enter("ACAPI_DisposeElemMemoHdls"))
        return err;
    if (memo == nullptr)
        return APIERR_BADPARS;
    ReleaseMemo(*memo);
    return NoError;
}

// Unlike the other calls here, a null pointer means there is nothing to free and returns NoError.
GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** addPars)
{
    if (GSErrCode err = sim::Enter("ACAPI_DisposeAddParHdl"))
        return err;
    if (addPars == nullptr)
        return NoError;
    sim::DisposeParamsHandle(*addPars);
    *addPars = nullptr;
    return NoError;
}
