// How the element store and the project tell the undo history what a step
// changes, and how undo puts it back.
#pragma once

#include "sim/Elements.hpp"
#include "sim/Project.hpp"

#include <optional>
#include <typeindex>

namespace sim::Undo::detail {

// Keeps the element (null: it does not exist yet) as it was before the step
// being made, the first time the step changes it.
void RecordElement(const API_Guid& guid, const StoredElement* current);
// The same for a project part.
void RecordPart(std::type_index type, const ProjectPart* current);

}  // namespace sim::Undo::detail

namespace sim::Elements::detail {

// Exchanges the stored element with `image` (empty: no such element).
void Exchange(const API_Guid& guid, std::optional<StoredElement>& image);
// The counter fresh GUIDs come from.
UInt64& NextSerial();

}  // namespace sim::Elements::detail
