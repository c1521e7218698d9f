#include "EditStep.hpp"

#include "APIdefs_Errors.h"
#include "sim/Notifications.hpp"
#include "sim/Undo.hpp"

#include <algorithm>
#include <cmath>

namespace sim::edits {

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

bool IsOpeningKind(API_ElemTypeID type)
{
    return type == API_WindowID || type == API_DoorID || type == API_OpeningID;
}

bool IsPartOfWall(API_ElemTypeID type) { return type == API_WindowID || type == API_DoorID; }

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

bool Finite(double v) { return std::isfinite(v); }
bool Finite(API_Coord c) { return std::isfinite(c.x) && std::isfinite(c.y); }

Step::Step(const std::string& title) { Undo::BeginUserEdit(title); }

Step::~Step()
{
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
    for (const auto& [wall, before] : walls)
        if (Elements::Find(wall) != nullptr)
            pending.push_back(Pending{APINotifyElement_Change, wall, before});
    for (const Pending& p : pending)
        Notifications::Notify(p.id, p.guid, p.before ? &*p.before : nullptr);
    Undo::EndUserEdit();
}

}  // namespace sim::edits
