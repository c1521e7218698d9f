// What the output tells of an object (a tile, as a rule) below its head line:
// its part, position, level and angle and its zp_ parameters, in full or as
// the changes since it was last shown. The JSON form always holds the full
// state, with the tile's rings and their placement in the project.
#pragma once

#include "scenario/Output.hpp"
#include "scenario/ProjectDescription.hpp"
#include "scenario/TileShape.hpp"
#include "sim/Elements.hpp"

#include <optional>

namespace scenario {

// `kind`: how the tile lies (from its host's link), none when not known; the
// JSON's "placedRings" is null then.
void DescribeObject(Event& e, const sim::StoredElement& object, std::optional<TileKind> kind);

// The full state in JSON, with "changed": the names of the fields that differ
// from `before` ("story", "part", "position", "level", "angle", parameter
// names). The text shows only those: scalars as "old -> new"; an array of
// the same size by its rows that differ ("row k: old -> new"), one whose size
// changed by all its new rows.
void DescribeObjectChanges(Event& e, const sim::StoredElement& before, const sim::StoredElement& after,
                           std::optional<TileKind> kind, const ProjectDescription& project);

}  // namespace scenario
