// A slab's outline and heights.
#include "EditStep.hpp"

#include "APIdefs_Errors.h"
#include "sim/Edits.hpp"

namespace sim::Edits {
namespace {

GSErrCode CheckRings(const std::vector<std::vector<API_Coord>>& rings)
{
    if (rings.empty())
        return APIERR_BADPOLY;
    for (const auto& ring : rings) {
        if (ring.size() < 3)
            return APIERR_BADPOLY;
        for (const API_Coord& c : ring)
            if (!edits::Finite(c))
                return APIERR_BADPOLY;
    }
    return NoError;
}

}  // namespace

GSErrCode ChangeSlab(const API_Guid& slab, const SlabChange& change)
{
    const StoredElement* stored = nullptr;
    if (GSErrCode err = edits::EditableOf(slab, API_SlabID, stored))
        return err;
    API_Element record = stored->record;
    record.slab.level = change.level.value_or(record.slab.level);
    record.slab.offsetFromTop = change.offsetFromTop.value_or(record.slab.offsetFromTop);
    record.slab.thickness = change.thickness.value_or(record.slab.thickness);
    if (!edits::Finite(record.slab.level) || !edits::Finite(record.slab.offsetFromTop) ||
        !edits::Finite(record.slab.thickness) || record.slab.thickness <= 0)
        return APIERR_BADPARS;
    StoredPolygon polygon = stored->polygon;
    if (change.rings) {
        if (GSErrCode err = CheckRings(*change.rings))
            return err;
        polygon = Build::SlabPolygon(*change.rings, change.arcs.value_or(std::vector<API_PolyArc>{}));
    } else if (change.arcs) {
        polygon.parcs = *change.arcs;
    }
    // As the host's API checks a memo's arcs: both ends among the points.
    for (const API_PolyArc& arc : polygon.parcs) {
        if (arc.begIndex < 1 || arc.endIndex < 1 || std::size_t(arc.begIndex) >= polygon.coords.size() ||
            std::size_t(arc.endIndex) >= polygon.coords.size() || !edits::Finite(arc.arcAngle))
            return APIERR_BADPOLY;
    }
    const bool inPlan = change.rings.has_value() || change.arcs.has_value();
    edits::Step step("Change Slab");
    Elements::Change(slab)->polygon = std::move(polygon);
    step.Change(*stored, record, inPlan ? APINotifyElement_Change : APINotifyElement_Edit);
    step.Finish();
    return NoError;
}

}  // namespace sim::Edits
