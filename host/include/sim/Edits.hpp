// The user's edits of the simulated host, as host operations: what a user does
// to the model in the host's windows, with the notifications the host sends
// the add-on about it. Lengths in metres, angles in radians.
//
// Each edit is one undo step of the user's, titled as listed below:
//   1. the project is changed (records only: the modeller derives every wall's
//      model and relations from the records on each query, so the walls around
//      a change follow it);
//   2. the elements the edit touched are notified, in the order listed below
//      (sim::Notifications::Notify: ids 1 and 2 go to the handler caught for the
//      element's type, the others to the observer of an observed element). What
//      the add-on changes inside a callback needs no undo scope and joins the
//      step; notifications its own changes raise wait until the callback returns.
// A refused edit (unknown, deleted or locked element, wrong type, an element
// that breaks a rule of sim/Validity.hpp as it would stand after the edit)
// returns the host's error, changes nothing, records no step and sends nothing.
//
// Notification ids: 1 created, 2 copied, 3 changed by an edit in the plan
// (moved, stretched, reshaped outline), 4 changed in its settings only
// (thickness, height, offset, flip, slant, arc, slab heights), 5 deleted,
// 6 undone, 7 redone; Send delivers any id.
//
// The pre-change record (GetParentElement) is available for ids 3 and 4: the
// element's record as it was before the edit. There is none for a created,
// copied or deleted element, for undo and redo, nor for Send.
//
// Windows and doors are parts of the wall that holds them: creating, moving,
// copying or deleting one changes its owner wall (and, when it moves to another
// wall, that wall too): each such wall still standing gets id 3, once per edit,
// after the notifications of the windows and doors themselves; its pre-change
// record is its record before the edit (the wall's own fields stay as they
// were). An opening (the opening element type) is an element of its own: its
// edits notify only the opening (its observer, or the handler caught for new
// openings), never its owner.
//
// Neighbours are not notified: a wall that a moved, new or deleted wall meets
// changes its model without a change of its record.
#pragma once

#include "ACAPI_Notification.h"
#include "APIdefs_Elements.h"
#include "sim/Builder.hpp"
#include "sim/Validity.hpp"

#include <optional>
#include <vector>

namespace sim::Edits {

// Only the fields that are set change.
struct WallChange {
    std::optional<API_Coord> begC, endC;
    std::optional<double> thickness, offset, height, bottomOffset;
    std::optional<bool> flipped;
    std::optional<double> slantAlpha, slantBeta;  // pi/2 for an upright side
    std::optional<double> arcAngle;               // 0 for a straight wall
};

// "Change Wall": id 3 to the wall when an end point changes, else id 4.
GSErrCode ChangeWall(const API_Guid& wall, const WallChange& change);

// "Move": walls (both ends), slabs (every outline point) and objects
// (position) move by the plan vector; a wall's windows, doors and openings go
// with it (they stand at a distance along it, so their records stay). Id 3 to
// each moved element, in the given order; an element given twice moves and is
// notified once.
GSErrCode Move(const std::vector<API_Guid>& elements, API_Coord by);

// "Create Wall": id 1 to the handler caught for walls.
GSErrCode CreateWall(const Build::WallSpec& spec, API_Guid* created = nullptr);

// A window (API_WindowID), door (API_DoorID) or opening (API_OpeningID) in a
// wall: its left edge at `position` along the wall's reference line from
// begC, its sill above the wall's base.
struct OpeningSpec {
    API_ElemTypeID type = API_WindowID;
    API_Guid owner{};
    double position = 0;
    double width = 1;
    double height = 1;
    double sill = 0;
};

// "Create Window" / "Create Door" / "Create Opening": id 1 to the handler
// caught for its type; for a window or door then id 3 to its wall.
GSErrCode CreateOpening(const OpeningSpec& spec, API_Guid* created = nullptr);

// "Move Window" / "Move Door" / "Move Opening": along its wall to `position`,
// or into the wall `owner` when that is not the null GUID (the story follows
// the new wall). Id 3 to the element; for a window or door then id 3 to its
// former wall and to its new wall.
GSErrCode MoveOpening(const API_Guid& opening, double position, const API_Guid& owner = APINULLGuid);

// Only the fields that are set change.
struct SlabChange {
    // The outline first, then the holes; a ring does not repeat its first
    // point. A new outline drops the arcs unless new arcs are given (numbered
    // as sim::Build::SlabSpec numbers them).
    std::optional<std::vector<std::vector<API_Coord>>> rings;
    std::optional<std::vector<API_PolyArc>> arcs;
    std::optional<double> level, offsetFromTop, thickness;
};

// "Change Slab": id 3 when the outline changes, else id 4.
GSErrCode ChangeSlab(const API_Guid& slab, const SlabChange& change);

// "Delete": the elements (one given twice counts once), and with each wall the
// windows, doors and openings it holds. Id 5 to each given element in order,
// then to each element deleted with its wall; then id 3 to the surviving wall
// of each deleted window or door. Links stay, as the host keeps them.
GSErrCode Delete(const std::vector<API_Guid>& elements);

// "Copy": copies of walls (with the windows, doors and openings they hold),
// slabs and objects, moved by the plan vector; a window, door or opening is
// copied into its own wall, moved along it by the vector's component along
// the wall. Copies carry no observer and no links. Id 2 to the handler caught
// for each copy's type (a copied wall before the elements it holds); then id 3
// to the wall of each window or door copied on its own. `copies` gets the
// copies in that order.
GSErrCode Copy(const std::vector<API_Guid>& elements, API_Coord by, std::vector<API_Guid>* copies = nullptr);

// "Notify": sends the id to the element (ids 1 and 2 as created or copied,
// the others to its observer), without changing it; no pre-change record.
GSErrCode Send(const API_Guid& element, API_NotifyElementID id);

// Why the last refused edit broke a rule (sim/Validity.hpp), once: the next
// call gives none until an edit breaks a rule again. None for an edit refused
// for another reason.
Validity::Refusal TakeRefusal();

// The user undoes the last step (APIERR_UNDOEMPTY when there is none), or
// redoes the last undone one. Every element that the step touched and that
// exists afterwards gets id 6 (undo) or 7 (redo), in creation order.
GSErrCode Undo();
GSErrCode Redo();

}  // namespace sim::Edits
