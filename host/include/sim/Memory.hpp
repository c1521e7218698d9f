// Accounting of the memory the simulated host gives out.
#pragma once

#include <cstddef>
#include <string>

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

// ---- fault injection (cleared by sim::Reset) ---------------------------------
// The memory manager runs out of memory: the onCall-th next call (1 = the very
// next) of "BMAllocateHandle", "BMReallocHandle" or "BMAllocatePtr" returns null
// and allocates or changes nothing (a handle given to BMReallocHandle stays as
// it was). Every caller counts, the host's own functions included.
void FailNext(const std::string& function, int onCall = 1);
// Every call of the function fails until ClearFaults().
void FailAlways(const std::string& function);
void ClearFaults();

}  // namespace sim::Memory
