// Accounting of the memory the simulated host gives out.
#pragma once

#include <cstddef>

namespace sim::Memory {

// Handles and pointers of the BM functions that are still alive.
std::size_t LiveHandles();
std::size_t LivePtrs();
// Every other host-owned object handed to the add-on (IO::Location, bodies, ...).
std::size_t LiveObjects();
std::size_t Live();  // the sum of the three
// Frees of a handle or pointer the host never gave out (or gave out and took back).
std::size_t BadFrees();

// For host code that hands out objects of its own to the caller.
void CountObjectCreated();
void CountObjectDestroyed();

}  // namespace sim::Memory
