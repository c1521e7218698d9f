// Creating, changing and deleting elements.
#include "ElementParts.hpp"

#include "../solid/Morphs.hpp"

#include "APIdefs_Errors.h"
#include "sim/ElementRules.hpp"
#include "sim/Journal.hpp"
#include "sim/Notifications.hpp"
#include "sim/Undo.hpp"

#include <functional>

namespace sim::Elements {
namespace {

// An empty function, the starting state, means no validator, so every positive index is accepted.
std::function<bool(Int32)>& LibPartValidator()
{
    static auto* validator = new std::function<bool(Int32)>;
    return *validator;
}

}  // namespace

std::function<bool(Int32)> SetLibPartValidator(std::function<bool(Int32)> validator)
{
    // The old validator is handed back so a caller can restore it later.
    std::function<bool(Int32)> previous = std::move(LibPartValidator());
    LibPartValidator() = std::move(validator);
    return previous;
}

bool IsLoadedLibPart(Int32 libInd)
{
    // Indexes below 1 are never loaded, whatever the validator says.
    if (libInd < 1)
        return false;
    const auto& validator = LibPartValidator();
    return !validator || validator(libInd);
}

}  // namespace sim::Elements

GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo)
{
    using namespace sim::elements;
    // Enter runs before the undo scope check, and both run before any argument is looked at.
    if (GSErrCode err = sim::Enter("ACAPI_Element_Create"))
        return err;
    if (GSErrCode err = sim::Undo::RequireScope())
        return err;
    if (element == nullptr)
        return APIERR_BADPARS;
    const API_ElemTypeID type = sim::Elements::TypeOf(element->header);
    if (!IsKnownType(type))
        return APIERR_BADELEMENTTYPE;
    // Lamps are read through the object member, like objects.
    if (HasLibPart(type) && !sim::Elements::IsLoadedLibPart(element->object.libInd))
        return APIERR_BADINDEX;

    sim::StoredPolygon polygon;
    // A memo with no coords means no polygon; only slabs require one.
    const bool hasPolygon = memo != nullptr && memo->coords != nullptr;
    if (hasPolygon) {
        if (GSErrCode err = PolygonFromMemo(*memo, polygon))
            return err;
    } else if (type == API_SlabID) {
        return APIERR_BADPOLY;
    }
    sim::Solid::MorphShape morph;
    // Morphs take their shape from the memo separately, and a bad shape stops creation before
    // anything is stored.
    if (type == API_MorphID)
        if (GSErrCode err = sim::solid::MorphShapeFromMemo(memo, morph))
            return err;
    sim::StoredParams params;
    if (memo != nullptr && memo->params != nullptr)
        params = sim::ParamsFromHandle(memo->params);

    API_Element record = *element;
    // The caller's stamp is ignored. hasMemo records whether a polygon or parameters were stored.
    record.header.modiStamp = 1;
    record.header.hasMemo = hasPolygon || !params.empty();
    const API_Guid guid = sim::Elements::Add(record, std::move(params), std::move(polygon));
    if (type == API_MorphID)
        sim::solid::StoreMorph(guid, std::move(morph));
    // The caller learns the new GUID through its own record.
    element->header.guid = guid;
    sim::Notifications::ChangedByAddOn(APINotifyElement_New, guid, nullptr);
    return NoError;
}

GSErrCode ACAPI_Element_Change(API_Element* element, const API_Element* mask, const API_ElementMemo* memo,
                               UInt64 memoMask, bool /*withdel*/)
{
    using namespace sim::elements;
    if (GSErrCode err = sim::Enter("ACAPI_Element_Change"))
        return err;
    if (GSErrCode err = sim::Undo::RequireScope())
        return err;
    if (element == nullptr)
        return APIERR_BADPARS;
    const sim::StoredElement* found = nullptr;
    // Unknown and deleted elements fail as in Lookup; a locked one fails after that.
    if (GSErrCode err = Lookup(element->header.guid, found))
        return err;
    if (found->locked)
        return APIERR_NOTEDITABLE;
    const bool changeParams = (memoMask & APIMemoMask_AddPars) != 0;
    const bool changePolygon = (memoMask & APIMemoMask_Polygon) != 0;
    // Each memo part named in memoMask needs a memo. Parameters also need a params handle, while a
    // missing polygon is refused by PolygonFromMemo.
    if ((changeParams || changePolygon) && memo == nullptr)
        return APIERR_BADPARS;
    if (changeParams && memo->params == nullptr)
        return APIERR_BADPARS;

    // Everything is checked before anything changes.
    sim::StoredPolygon polygon = found->polygon;
    if (changePolygon)
        if (GSErrCode err = PolygonFromMemo(*memo, polygon))
            return err;
    API_Element record = found->record;
    const API_ElemTypeID type = sim::Elements::TypeOf(record);
    // Without a mask the stored record stays as it was, and only memo parts change.
    if (mask != nullptr)
        ApplyMask(type, *element, *mask, record);
    // The library part is checked only when its index changed, so an element whose part is no
    // longer loaded can still be edited.
    if (HasLibPart(type) && record.object.libInd != found->record.object.libInd &&
        !sim::Elements::IsLoadedLibPart(record.object.libInd))
        return APIERR_BADINDEX;

    // The write pointer is taken only after every check has passed.
    sim::StoredElement* stored = sim::Elements::Change(found->record.header.guid);

    if (changeParams)
        stored->params = sim::ParamsFromHandle(memo->params);
    stored->polygon = std::move(polygon);
    // The stamp becomes the stored one plus one, for example 3 to 4, whatever the caller's record
    // holds.
    record.header.modiStamp = stored->record.header.modiStamp + 1;
    const API_Element before = stored->record;
    // The caller's element gets the full stored record back, not only the masked fields.
    stored->record = record;
    *element = record;
    sim::Notifications::ChangedByAddOn(APINotifyElement_Change, record.header.guid, &before);
    return NoError;
}

GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& elemGuids)
{
    using namespace sim::elements;
    if (GSErrCode err = sim::Enter("ACAPI_Element_Delete"))
        return err;
    if (GSErrCode err = sim::Undo::RequireScope())
        return err;
    // Failures do not stop the loop: each valid element is deleted and the first error is
    // returned. For [A, A], A is deleted and the repeat reports APIERR_DELETED. An empty array
    // returns NoError.
    GSErrCode first = NoError;
    for (const API_Guid& guid : elemGuids) {
        const sim::StoredElement* stored = nullptr;
        GSErrCode err = Lookup(guid, stored);
        if (err == NoError && stored->locked)
            err = APIERR_NOTEDITABLE;
        if (err == NoError) {
            sim::Elements::Change(guid)->deleted = true;
            sim::Notifications::ChangedByAddOn(APINotifyElement_Delete, guid, nullptr);
        } else if (first == NoError)
            first = err;
    }
    return first;
}
