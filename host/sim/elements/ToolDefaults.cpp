// Tool defaults: one default element (with parameters) per tool.
#include "ElementParts.hpp"

#include "APIdefs_Errors.h"
#include "sim/ElementRules.hpp"
#include "sim/Journal.hpp"
#include "sim/Model.hpp"
#include "sim/Undo.hpp"

namespace sim::elements {
namespace {

// The Object tool answers to variation 0 and 'SYMB' alike.
std::pair<API_ElemTypeID, API_ElemVariationID> ToolKey(API_ElemTypeID type, API_ElemVariationID variation)
{
    // Example: (API_ObjectID, 0) and (API_ObjectID, 'SYMB') give the same key. Other types keep
    // their variation.
    if (type == API_ObjectID && variation == APIVarId_Generic)
        variation = APIVarId_Object;
    return {type, variation};
}

// Starts from a zero record and sets only the listed fields. Both wall slant angles are π/2
// radians. A type not listed keeps an all-zero record apart from its type.
StoredElement FactoryDefault(API_ElemTypeID type, API_ElemVariationID variation)
{
    StoredElement d;
    Elements::SetType(d.record.header, type, variation);
    switch (type) {
        case API_WallID:
            d.record.wall.thickness = 0.3;
            d.record.wall.height = 3.0;
            d.record.wall.slantAlpha = 1.5707963267948966;
            d.record.wall.slantBeta = 1.5707963267948966;
            break;
        case API_ColumnID: d.record.column.height = 3.0; break;
        case API_WindowID:
        case API_DoorID:
        case API_OpeningID:
            d.record.window.openingBase.width = 0.9;
            d.record.window.openingBase.height = 2.1;
            break;
        case API_ObjectID:
        case API_LampID:
            d.record.object.xRatio = 1.0;
            d.record.object.yRatio = 1.0;
            break;
        case API_SlabID: d.record.slab.thickness = 0.2; break;
        case API_RoofID: d.record.roof.thickness = 0.2; break;
        case API_MorphID: d.record.morph.tranmat = IdentityTranmat(); break;
        default: break;
    }
    return d;
}

}  // namespace
}  // namespace sim::elements

namespace sim::Elements {

// Gives null for types the host does not know. A tool's default is created on first request from
// FactoryDefault and stored under ToolKey. The pointer refers into Area().defaults.
StoredElement* ToolDefaults(API_ElemTypeID type, API_ElemVariationID variation)
{
    if (!elements::IsKnownType(type))
        return nullptr;
    auto key = elements::ToolKey(type, variation);
    auto& defaults = elements::Area().defaults;
    auto it = defaults.find(key);
    if (it == defaults.end())
        it = defaults.emplace(key, elements::FactoryDefault(key.first, key.second)).first;
    return &it->second;
}

}  // namespace sim::Elements

// The type and variation are read from the caller's header. The record is copied, then the
// caller's type and variation are written back and the guid is nulled. So an Object asked for with
// variation 0 gets 0 back, though it is stored under 'SYMB'. On APIERR_MEMFULL the element has
// already been overwritten.
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_GetDefaults"))
        return err;
    if (element == nullptr)
        return APIERR_BADPARS;
    const API_ElemTypeID type = sim::Elements::TypeOf(element->header);
    const API_ElemVariationID variation = sim::Elements::VariationOf(element->header);
    sim::StoredElement* defaults = sim::Elements::ToolDefaults(type, variation);
    if (defaults == nullptr)
        return APIERR_BADELEMENTTYPE;
    *element = defaults->record;
    sim::Elements::SetType(element->header, type, variation);
    element->header.guid = APINULLGuid;
    if (memo != nullptr) {
        *memo = API_ElementMemo{};
        if (sim::elements::HasLibPart(type) || !defaults->params.empty()) {
            memo->params = sim::ParamsToHandle(defaults->params);
            if (memo->params == nullptr)
                return APIERR_MEMFULL;
        }
    }
    return NoError;
}

// Needs an open undo scope, and an unknown type is refused before any change. With a null mask the
// record stays as it is. Parameters are replaced whenever the memo carries a handle, independently
// of the mask.
GSErrCode ACAPI_Element_ChangeDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_ChangeDefaults"))
        return err;
    if (GSErrCode err = sim::Undo::RequireScope())
        return err;
    if (element == nullptr)
        return APIERR_BADPARS;
    const API_ElemTypeID type = sim::Elements::TypeOf(element->header);
    sim::StoredElement* defaults = sim::Elements::ToolDefaults(type, sim::Elements::VariationOf(element->header));
    if (defaults == nullptr)
        return APIERR_BADELEMENTTYPE;
    if (mask != nullptr)
        sim::elements::ApplyMask(type, *element, *mask, defaults->record);
    if (memo != nullptr && memo->params != nullptr)
        defaults->params = sim::ParamsFromHandle(memo->params);
    return NoError;
}
