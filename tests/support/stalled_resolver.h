// A system name lookup that stalls, for tests of code that waits on it.
//
// The executable that uses these functions gets a getaddrinfo of its own (the
// system's resolver library is reached through it): a lookup of a name ending
// in kStalledSuffix waits until ReleaseStalledLookups() (or, so that a broken
// test cannot hang, until a minute has passed) and then fails with EAI_AGAIN;
// every other name goes to the system's resolver unchanged.
#pragma once

#include <cstddef>

namespace testsupport {

inline constexpr const char* kStalledSuffix = ".stalled.test";

// Lookups of a stalled name that have started, and that have ended.
std::size_t StalledLookupsStarted();
std::size_t StalledLookupsEnded();
// Lets every waiting lookup end now (later ones stall again).
void ReleaseStalledLookups();

}  // namespace testsupport
