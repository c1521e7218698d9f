// A slab's outline and heights.
#include "EditStep.hpp"

#include "APIdefs_Errors.h"
#include "sim/Edits.hpp"

namespace sim::Edits {

GSErrCode ChangeSlab(const API_Guid& slab, const SlabChange& change)
{
    const StoredElement* stored = nullptr;
    if (GSErrCode err = edits::EditableOf(slab, API_SlabID, stored))
        return err;
    API_Element record = stored->record;
    // Fields not in the change keep their stored values.
    record.slab.level = change.level.value_or(record.slab.level);
    record.slab.offsetFromTop = change.offsetFromTop.value_or(record.slab.offsetFromTop);
    record.slab.thickness = change.thickness.value_or(record.slab.thickness);
    StoredPolygon polygon = stored->polygon;
    if (change.rings) {
        // New rings with no arcs give a polygon without arcs. Arcs alone replace the arcs of the
        // stored outline and are checked only by the whole-slab rule below.
        const std::vector<API_PolyArc> arcs = change.arcs.value_or(std::vector<API_PolyArc>{});
        if (Validity::Refusal refusal = Validity::SlabRings(*change.rings, arcs))
            return edits::Refuse(refusal);
        polygon = Build::SlabPolygon(*change.rings, arcs);
    } else if (change.arcs) {
        polygon.parcs = *change.arcs;
    }
    if (Validity::Refusal refusal = Validity::Slab(record.slab, polygon))
        return edits::Refuse(refusal);
    // Outline changes send Change; height changes alone send Edit.
    const bool inPlan = change.rings.has_value() || change.arcs.has_value();
    edits::Step step("Change Slab");
    // The polygon is written before step.Change, whose pre-change record holds the record only.
    Elements::Change(slab)->polygon = std::move(polygon);
    step.Change(*stored, record, inPlan ? APINotifyElement_Change : APINotifyElement_Edit);
    step.Finish();
    return NoError;
}

}  // namespace sim::Edits
