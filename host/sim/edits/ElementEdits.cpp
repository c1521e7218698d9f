// Deleting and copying elements, and notifications sent on the user's behalf.
#include "EditStep.hpp"

#include "APIdefs_Errors.h"
#include "sim/Edits.hpp"

#include <algorithm>
#include <cmath>

namespace sim::Edits {
namespace {

bool Contains(const std::vector<API_Guid>& list, const API_Guid& guid)
{
    return std::find(list.begin(), list.end(), guid) != list.end();
}

// A copy of the stored element (its record moved by the caller) under a new GUID.
API_Guid AddCopy(const StoredElement& original, const API_Element& record)
{
    // The stamp restarts at 1, as for a new element. Params and polygon come from original while
    // the record may differ, as with a held opening whose owner is replaced.
    API_Element copy = record;
    copy.header.modiStamp = 1;
    return Elements::Add(copy, original.params, original.polygon);
}

// The distance along the wall that the plan vector makes.
double AlongWall(const API_Guid& wall, API_Coord by)
{
    const StoredElement* w = Elements::FindAny(wall);
    if (w == nullptr)
        return 0;
    const double dx = w->record.wall.endC.x - w->record.wall.begC.x;
    const double dy = w->record.wall.endC.y - w->record.wall.begC.y;
    const double length = std::hypot(dx, dy);
    // Projects the plan vector onto the wall direction. A wall from (0,0) to (4,0) with by (3,4)
    // gives (3·4 + 4·0) / 4 = 3. A missing or zero-length wall gives 0.
    return length > 0 ? (by.x * dx + by.y * dy) / length : 0;
}

}  // namespace

GSErrCode Delete(const std::vector<API_Guid>& elements)
{
    // Duplicates are dropped first, so only an empty list is refused with APIERR_BADPARS.
    const std::vector<API_Guid> given = edits::Unique(elements);
    if (given.empty())
        return APIERR_BADPARS;
    // Every element is checked before anything changes, so one locked or deleted GUID fails the
    // whole delete with nothing marked.
    for (const API_Guid& guid : given) {
        const StoredElement* stored = nullptr;
        if (GSErrCode err = edits::Editable(guid, stored))
            return err;
    }
    // Openings held by a deleted wall go with it without passing Editable, so a lock on them is
    // not checked. Each is added once.
    std::vector<API_Guid> along;  // held by a deleted wall
    for (const API_Guid& guid : given)
        if (Elements::TypeOf(Elements::Find(guid)->record) == API_WallID)
            for (const API_Guid& held : edits::HeldBy(guid))
                if (!Contains(given, held) && !Contains(along, held))
                    along.push_back(held);

    edits::Step step("Delete");
    std::vector<API_Guid> all = given;
    all.insert(all.end(), along.begin(), along.end());
    // Given elements are deleted and notified first, in their order, then the held ones.
    for (const API_Guid& guid : all) {
        Elements::Change(guid)->deleted = true;
        step.Queue(APINotifyElement_Delete, guid);
    }
    // Only given windows and doors report their wall. Held ones belong to a wall deleted in this
    // step, which Finish skips.
    for (const API_Guid& guid : given) {
        const API_Element& record = Elements::FindAny(guid)->record;
        if (edits::IsPartOfWall(Elements::TypeOf(record)))
            step.WallPartChanged(edits::OpeningBase(record).owner);
    }
    step.Finish();
    return NoError;
}

GSErrCode Copy(const std::vector<API_Guid>& elements, API_Coord by, std::vector<API_Guid>* copies)
{
    const std::vector<API_Guid> given = edits::Unique(elements);
    if (given.empty())
        return APIERR_BADPARS;
    // Every copy as it would stand, checked before anything is made.
    std::vector<StoredElement> moved;
    // Unlike Move, no lock check is made, since originals are only read, and opening kinds are
    // accepted.
    for (const API_Guid& guid : given) {
        const StoredElement* stored = Elements::FindAny(guid);
        if (stored == nullptr)
            return APIERR_BADID;
        if (stored->deleted)
            return APIERR_DELETED;
        const API_ElemTypeID type = Elements::TypeOf(stored->record);
        if (type != API_WallID && type != API_SlabID && type != API_ObjectID && !edits::IsOpeningKind(type))
            return APIERR_BADELEMENTTYPE;
        StoredElement copy = *stored;
        if (edits::IsOpeningKind(type)) {
            API_OpeningBase& base = edits::OpeningBase(copy.record);
            // An opening whose wall is also in the list is skipped here; the wall branch below
            // copies every opening that wall holds.
            if (Contains(given, base.owner))
                continue;  // copied with its wall, where it stands
            // The copy stays in the same wall, shifted along it; with the wall example above, its
            // position gains 3.
            base.position += AlongWall(base.owner, by);
            if (Validity::Refusal refusal = Validity::Opening(base.position, base.width, base.height, base.sill))
                return edits::Refuse(refusal);
        } else if (Validity::Refusal refusal = edits::MoveInPlan(copy, by)) {
            return edits::Refuse(refusal);
        }
        moved.push_back(std::move(copy));
    }

    edits::Step step("Copy");
    std::vector<API_Guid> made;
    auto queue = [&](const API_Guid& copy) {
        made.push_back(copy);
        step.Queue(APINotifyElement_Copy, copy);
    };
    for (const StoredElement& copy : moved) {
        // The entries in moved are copies of stored elements, so this GUID is still the original's
        // and is used to find the held openings.
        const API_Guid& original = copy.record.header.guid;
        const API_ElemTypeID type = Elements::TypeOf(copy.record);
        if (type == API_WallID) {
            // Held openings are copied onto the new wall at their unchanged position and follow
            // the wall in made.
            const std::vector<API_Guid> held = edits::HeldBy(original);
            const API_Guid wall = AddCopy(copy, copy.record);
            queue(wall);
            for (const API_Guid& h : held) {
                const StoredElement part = *Elements::Find(h);
                API_Element partRecord = part.record;
                edits::OpeningBase(partRecord).owner = wall;
                queue(AddCopy(part, partRecord));
            }
        } else {
            queue(AddCopy(copy, copy.record));
            if (edits::IsPartOfWall(type))
                step.WallPartChanged(edits::OpeningBase(copy.record).owner);
        }
    }
    // Each wall comes before its openings, in the order of the deduplicated list.
    if (copies != nullptr)
        *copies = made;
    step.Finish();
    return NoError;
}

GSErrCode Send(const API_Guid& element, API_NotifyElementID id)
{
    const StoredElement* stored = Elements::FindAny(element);
    if (stored == nullptr)
        return APIERR_BADID;
    if (stored->deleted)
        return APIERR_DELETED;
    // Sends one notification of the caller's kind in its own undo step; locked elements are
    // allowed.
    edits::Step step("Notify");
    step.Queue(id, element);
    step.Finish();
    return NoError;
}

}  // namespace sim::Edits
