// Changing, moving and creating walls, and moving other elements in plan.
#include "EditStep.hpp"

#include "APIdefs_Errors.h"
#include "sim/Edits.hpp"

#include <cmath>

namespace sim::Edits {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The values a user can give a wall in the host.
GSErrCode CheckWall(const API_WallType& w)
{
    if (!edits::Finite(w.begC) || !edits::Finite(w.endC) || !edits::Finite(w.thickness) ||
        !edits::Finite(w.offset) || !edits::Finite(w.height) || !edits::Finite(w.bottomOffset) ||
        !edits::Finite(w.slantAlpha) || !edits::Finite(w.slantBeta) || !edits::Finite(w.angle))
        return APIERR_BADPARS;
    if (std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y) <= 1e-9 || w.thickness <= 0 || w.height <= 0)
        return APIERR_BADPARS;
    if (w.slantAlpha <= 0 || w.slantAlpha >= kPi || w.slantBeta <= 0 || w.slantBeta >= kPi)
        return APIERR_BADPARS;
    return std::fabs(w.angle) < 2 * kPi ? NoError : APIERR_BADPARS;
}

API_Coord Plus(API_Coord a, API_Coord b) { return {a.x + b.x, a.y + b.y}; }

}  // namespace

GSErrCode ChangeWall(const API_Guid& wall, const WallChange& change)
{
    const StoredElement* stored = nullptr;
    if (GSErrCode err = edits::EditableOf(wall, API_WallID, stored))
        return err;
    API_Element record = stored->record;
    API_WallType& w = record.wall;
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
    if (GSErrCode err = CheckWall(w))
        return err;
    const bool inPlan = change.begC.has_value() || change.endC.has_value();
    edits::Step step("Change Wall");
    step.Change(*stored, record, inPlan ? APINotifyElement_Change : APINotifyElement_Edit);
    step.Finish();
    return NoError;
}

GSErrCode Move(const std::vector<API_Guid>& elements, API_Coord by)
{
    if (elements.empty() || !edits::Finite(by))
        return APIERR_BADPARS;
    for (const API_Guid& guid : elements) {
        const StoredElement* stored = nullptr;
        if (GSErrCode err = edits::Editable(guid, stored))
            return err;
        const API_ElemTypeID type = Elements::TypeOf(stored->record);
        if (type != API_WallID && type != API_SlabID && type != API_ObjectID)
            return APIERR_BADELEMENTTYPE;
    }
    edits::Step step("Move");
    for (const API_Guid& guid : elements) {
        StoredElement* stored = Elements::Change(guid);
        API_Element record = stored->record;
        switch (Elements::TypeOf(record)) {
            case API_WallID:
                record.wall.begC = Plus(record.wall.begC, by);
                record.wall.endC = Plus(record.wall.endC, by);
                break;
            case API_SlabID:
                // coords[0] is the memo's unused slot.
                for (std::size_t i = 1; i < stored->polygon.coords.size(); ++i)
                    stored->polygon.coords[i] = Plus(stored->polygon.coords[i], by);
                break;
            default:
                record.object.pos = Plus(record.object.pos, by);
                break;
        }
        step.Change(*stored, record, APINotifyElement_Change);
    }
    step.Finish();
    return NoError;
}

GSErrCode CreateWall(const Build::WallSpec& spec, API_Guid* created)
{
    API_WallType probe{};
    probe.begC = spec.begC;
    probe.endC = spec.endC;
    probe.thickness = spec.thickness;
    probe.offset = spec.offset;
    probe.height = spec.height;
    probe.bottomOffset = spec.bottomOffset;
    probe.slantAlpha = spec.slantAlpha;
    probe.slantBeta = spec.slantBeta;
    probe.angle = spec.arcAngle;
    if (GSErrCode err = CheckWall(probe))
        return err;
    edits::Step step("Create Wall");
    const API_Guid guid = Build::Wall(spec);
    Elements::Change(guid)->record.header.modiStamp = 1;
    step.Queue(APINotifyElement_New, guid);
    if (created != nullptr)
        *created = guid;
    step.Finish();
    return NoError;
}

}  // namespace sim::Edits
