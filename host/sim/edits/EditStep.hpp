// What every user edit shares: the undo step, the checks of the elements it
// is given, and the notifications it owes, sent once the project has changed.
#pragma once

#include "ACAPI_Notification.h"
#include "APIdefs_Elements.h"
#include "sim/Elements.hpp"
#include "sim/Validity.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sim::edits {

// A live element the user may edit: NoError, APIERR_BADID (unknown),
// APIERR_DELETED or APIERR_NOTEDITABLE (locked).
GSErrCode Editable(const API_Guid& guid, const StoredElement*& element);
// As Editable, and of that type (APIERR_BADELEMENTTYPE otherwise).
GSErrCode EditableOf(const API_Guid& guid, API_ElemTypeID type, const StoredElement*& element);

// The list with every element once, where it first stands: an element given
// twice is edited and notified once.
std::vector<API_Guid> Unique(const std::vector<API_Guid>& list);

bool IsOpeningKind(API_ElemTypeID type);  // window, door or opening
// Windows and doors are parts of their wall; an opening is an element of its own.
bool IsPartOfWall(API_ElemTypeID type);
API_OpeningBase& OpeningBase(API_Element& record);
const API_OpeningBase& OpeningBase(const API_Element& record);

// The live windows, doors and openings the wall holds, in creation order.
std::vector<API_Guid> HeldBy(const API_Guid& wall);

// Moves the element (a wall, slab or object) in plan by the vector and tells
// whether it then breaks a rule: walls move both ends, slabs every outline
// point, objects their position.
Validity::Refusal MoveInPlan(StoredElement& element, API_Coord by);

// An edit refused by a rule: keeps why (sim::Edits::TakeRefusal) and gives its code.
GSErrCode Refuse(const Validity::Refusal& refusal);

// One user edit: opened when made, recorded as the user's undo step by Finish().
class Step {
public:
    explicit Step(const std::string& title);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    // A record change: the stored record is replaced, its modification stamp
    // bumped, and the old one kept as the pre-change record of a notification
    // queued with that id.
    void Change(const StoredElement& element, const API_Element& record, API_NotifyElementID id);
    // Queues a notification without a pre-change record.
    void Queue(API_NotifyElementID id, const API_Guid& guid);
    // The wall holding a window or door changed: id 3 once per edit, after the
    // other notifications, when the wall is still standing.
    void WallPartChanged(const API_Guid& wall);

    // Sends the notifications in order and records the step.
    void Finish();

private:
    struct Pending {
        API_NotifyElementID id;
        API_Guid guid;
        std::optional<API_Element> before;
    };
    std::vector<Pending> pending;
    std::vector<std::pair<API_Guid, API_Element>> walls;  // wall, its record before the edit
    bool finished = false;
};

}  // namespace sim::edits
