// Test control of the simulated host's selection.
#pragma once

#include "APIdefs_Elements.h"

#include <functional>
#include <vector>

namespace sim::Selection {

// The neig kind the host gives an element of that type (APINeig_None for types without one).
API_NeigID NeigOf(API_ElemTypeID type);

// Replaces the selection by these elements, in this order (the user's clicks).
// Unknown GUIDs are skipped. Calls the change listener.
void SelectElements(const std::vector<API_Guid>& guids);
// Replaces the selection by these items exactly as given, e.g. items of kinds
// that have no element type. Calls the change listener.
void SetItems(const std::vector<API_Neig>& items);
// The stored items, in selection order, whatever their state.
std::vector<API_Neig> Items();

// The marquee corners handed out with the next reads; empty means no marquee.
// A read that a test or the failure sweep makes fail hands out the marquee's
// handle with its error, as a host may: callers must free it on every path.
void SetMarquee(const std::vector<API_Coord>& corners);

// Every selection change calls the add-on's selection handler (see
// sim::Notifications::SelectionChanged) and then this listener with the last
// selected item, or null when the selection became empty. It outlives sim::Reset.
void SetChangeListener(std::function<void(const API_Neig*)> listener);

}  // namespace sim::Selection
