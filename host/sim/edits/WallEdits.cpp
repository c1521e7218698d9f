// Changing, moving and creating walls, and moving other elements in plan.
#include "EditStep.hpp"

#include "APIdefs_Errors.h"
#include "sim/Edits.hpp"

namespace sim::Edits {
GSErrCode ChangeWall(const API_Guid& wall, const WallChange& change)
{
    const StoredElement* stored = nullptr;
    if (GSErrCode err = edits::EditableOf(wall, API_WallID, stored))
        return err;
    API_Element record = stored->record;
    API_WallType& w = record.wall;
    // Each field absent from the change keeps its stored value; arcAngle is written to angle.
    w.begC = change.begC.value_or(w.begC);
    w.endC = change.endC.value_or(w.endC);
    w.thickness = change.thickness.value_or(w.thickness);
    w.offset = change.offset.value_or(w.offset);
    w.height = change.height.value_or(w.height);
    w.bottomOffset = change.bottomOffset.value_or(w.bottomOffset);
    w.flipped = change.flipped.value_or(w.flipped);
    w.slantAlpha = change.slantAlpha.value_or(w.slantAlpha);
    w.slantBeta = change.slantBeta.value_or(w.slantBeta);
    w.angle = change.arcAngle.value_or(w.angle);
    if (Validity::Refusal refusal = Validity::Wall(w))
        return edits::Refuse(refusal);
    // Only new end points count as a plan change and send Change. Thickness, height, slant and the
    // other fields send Edit.
    const bool inPlan = change.begC.has_value() || change.endC.has_value();
    edits::Step step("Change Wall");
    step.Change(*stored, record, inPlan ? APINotifyElement_Change : APINotifyElement_Edit);
    step.Finish();
    return NoError;
}

GSErrCode Move(const std::vector<API_Guid>& elements, API_Coord by)
{
    const std::vector<API_Guid> given = edits::Unique(elements);
    if (given.empty())
        return APIERR_BADPARS;
    // Every element as it would stand, checked before anything changes.
    std::vector<StoredElement> moved;
    for (const API_Guid& guid : given) {
        const StoredElement* stored = nullptr;
        if (GSErrCode err = edits::Editable(guid, stored))
            return err;
        const API_ElemTypeID type = Elements::TypeOf(stored->record);
        // Openings are refused here; they move along a wall through MoveOpening.
        if (type != API_WallID && type != API_SlabID && type != API_ObjectID)
            return APIERR_BADELEMENTTYPE;
        // The stored element is copied before moving, so a refusal on any element leaves every
        // element unchanged.
        moved.push_back(*stored);
        if (Validity::Refusal refusal = edits::MoveInPlan(moved.back(), by))
            return edits::Refuse(refusal);
    }
    edits::Step step("Move");
    for (const StoredElement& m : moved) {
        const API_Guid& guid = m.record.header.guid;
        // The polygon is written directly, then the record through Change. For walls and objects
        // the polygon is the stored one, unchanged.
        Elements::Change(guid)->polygon = m.polygon;
        step.Change(*Elements::Find(guid), m.record, APINotifyElement_Change);
    }
    step.Finish();
    return NoError;
}

GSErrCode CreateWall(const Build::WallSpec& spec, API_Guid* created)
{
    // The spec is turned into a record and checked before the undo step opens, so a refused wall
    // leaves no step and no element.
    if (Validity::Refusal refusal = Validity::Wall(Build::WallRecord(spec).wall))
        return edits::Refuse(refusal);
    edits::Step step("Create Wall");
    const API_Guid guid = Build::Wall(spec);
    // The builder's stamp is overwritten with 1, the stamp every new element starts from.
    Elements::Change(guid)->record.header.modiStamp = 1;
    step.Queue(APINotifyElement_New, guid);
    if (created != nullptr)
        *created = guid;
    step.Finish();
    return NoError;
}

}  // namespace sim::Edits
