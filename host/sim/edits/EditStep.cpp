/*
 * Shared machinery of user edits: checks that an element may be edited, list and opening helpers,
 * the in-plan move of walls, slabs and objects, and the undo step with its queued notifications. A
 * caller runs every check first, then constructs a Step, applies changes through Change, Queue and
 * WallPartChanged, and ends with Finish. Finish sends the queued notifications, then the wall
 * ones, and closes the undo edit. A refused edit leaves its Refusal in one process-wide slot that
 * TakeRefusal empties and a reset hook clears.
 */
#include "EditStep.hpp"

#include "APIdefs_Errors.h"
#include "sim/Edits.hpp"
#include "sim/Notifications.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <algorithm>
#include <utility>

namespace sim::edits {

// The checks run in the order unknown, deleted, locked, so a deleted and locked element reports
// APIERR_DELETED. On error, element still points at whatever FindAny found.
GSErrCode Editable(const API_Guid& guid, const StoredElement*& element)
{
    element = Elements::FindAny(guid);
    if (element == nullptr)
        return APIERR_BADID;
    if (element->deleted)
        return APIERR_DELETED;
    if (element->locked)
        return APIERR_NOTEDITABLE;
    return NoError;
}

GSErrCode EditableOf(const API_Guid& guid, API_ElemTypeID type, const StoredElement*& element)
{
    if (GSErrCode err = Editable(guid, element))
        return err;
    return Elements::TypeOf(element->record) == type ? NoError : APIERR_BADELEMENTTYPE;
}

std::vector<API_Guid> Unique(const std::vector<API_Guid>& list)
{
    std::vector<API_Guid> unique;
    for (const API_Guid& guid : list)
        if (std::find(unique.begin(), unique.end(), guid) == unique.end())
            unique.push_back(guid);
    return unique;
}

bool IsOpeningKind(API_ElemTypeID type)
{
    return type == API_WindowID || type == API_DoorID || type == API_OpeningID;
}

bool IsPartOfWall(API_ElemTypeID type) { return type == API_WindowID || type == API_DoorID; }

// Door and opening records have their own member. Every other type, windows included, is read
// through the window member, so callers pass only opening kinds.
API_OpeningBase& OpeningBase(API_Element& record)
{
    switch (Elements::TypeOf(record)) {
        case API_DoorID:
            return record.door.openingBase;
        case API_OpeningID:
            return record.opening.openingBase;
        default:
            return record.window.openingBase;
    }
}

const API_OpeningBase& OpeningBase(const API_Element& record)
{
    return OpeningBase(const_cast<API_Element&>(record));
}

std::vector<API_Guid> HeldBy(const API_Guid& wall)
{
    std::vector<API_Guid> held;
    for (const API_Guid& guid : Elements::AllLive()) {
        const StoredElement* e = Elements::Find(guid);
        if (IsOpeningKind(Elements::TypeOf(e->record)) && OpeningBase(e->record).owner == wall)
            held.push_back(guid);
    }
    return held;
}

namespace {

API_Coord Plus(API_Coord a, API_Coord b) { return {a.x + b.x, a.y + b.y}; }

Validity::Refusal& LastRefusal()
{
    // Allocated once and never freed, so it stays usable even while other statics are being
    // destroyed.
    static auto* refusal = new Validity::Refusal;
    return *refusal;
}

const bool registered = [] {
    RegisterResetHook([] { LastRefusal() = {}; });
    return true;
}();

}  // namespace

// Changes the element in place even when the move is refused. Callers therefore pass a copy and
// drop it when the returned Refusal is set.
Validity::Refusal MoveInPlan(StoredElement& element, API_Coord by)
{
    API_Element& record = element.record;
    switch (Elements::TypeOf(record)) {
        case API_WallID:
            record.wall.begC = Plus(record.wall.begC, by);
            record.wall.endC = Plus(record.wall.endC, by);
            return Validity::Wall(record.wall);
        case API_SlabID:
            // coords[0] is the memo's unused slot.
            for (std::size_t i = 1; i < element.polygon.coords.size(); ++i)
                element.polygon.coords[i] = Plus(element.polygon.coords[i], by);
            return Validity::SlabOutline(element.polygon);
        default:
            record.object.pos = Plus(record.object.pos, by);
            return Validity::Point(record.object.pos, "pos");
    }
}

GSErrCode Refuse(const Validity::Refusal& refusal)
{
    LastRefusal() = refusal;
    return refusal.code;
}

Step::Step(const std::string& title) { Undo::BeginUserEdit(title); }

Step::~Step()
{
    // A Step left without Finish, by early return or exception, still closes its undo edit but
    // sends no notification.
    if (!finished)
        Undo::EndUserEdit();
}

void Step::Change(const StoredElement& stored, const API_Element& record, API_NotifyElementID id)
{
    StoredElement& element = *Elements::ChangeAny(stored.record.header.guid);
    const API_Element before = element.record;
    element.record = record;
    element.record.header.modiStamp = before.header.modiStamp + 1;
    pending.push_back(Pending{id, before.header.guid, before});
}

void Step::Queue(API_NotifyElementID id, const API_Guid& guid) { pending.push_back(Pending{id, guid, std::nullopt}); }

void Step::WallPartChanged(const API_Guid& wall)
{
    if (Elements::FindAny(wall) == nullptr)
        return;
    // Only the first call for a wall in this step saves its record and bumps its stamp. Deleting
    // two windows of one wall bumps it once and yields one Change notification.
    if (std::none_of(walls.begin(), walls.end(), [&](const auto& w) { return w.first == wall; })) {
        StoredElement* e = Elements::ChangeAny(wall);
        walls.emplace_back(wall, e->record);
        // The wall's own fields stay; only its stamp tells that its model changed.
        e->record.header.modiStamp += 1;
    }
}

void Step::Finish()
{
    finished = true;
    // Wall notifications go after everything else queued. Find rather than FindAny skips a wall
    // deleted in this same edit.
    for (const auto& [wall, before] : walls)
        if (Elements::Find(wall) != nullptr)
            pending.push_back(Pending{APINotifyElement_Change, wall, before});
    for (const Pending& p : pending)
        Notifications::Notify(p.id, p.guid, p.before ? &*p.before : nullptr);
    Undo::EndUserEdit();
}

}  // namespace sim::edits

namespace sim::Edits {

// Hands back the last stored refusal and leaves an empty one, so a second call returns empty.
Validity::Refusal TakeRefusal() { return std::exchange(edits::LastRefusal(), Validity::Refusal{}); }

}  // namespace sim::Edits
