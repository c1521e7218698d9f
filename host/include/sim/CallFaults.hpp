// Numbering the host calls the add-on makes, and failing one of them: what the
// failure sweep of plivet_host (--fail-each-call) runs a scenario with, once per
// call.
//
// A call is counted while add-on code runs (an entry point, a handler or a
// callback the host called, see sim::AddOn::CallIntoAddOn) and is one of
//   - a host function that enters the journal (sim::Enter): failing it returns
//     the chosen error code; the functions of the dialog and resource frameworks
//     ("DG...", "RS...") throw GS::GSException instead, as those frameworks do;
//     those that cannot fail are not counted: the debug framework's ("DB...")
//     and those that take back what the host gave out ("...Dispose...");
//   - a memory request (BMAllocateHandle, BMReallocHandle, BMAllocatePtr), also
//     one a host function makes for the add-on: failing it returns null.
// The numbers are those of a run's counted calls in order, from 1, so that a
// run of the same scenario reaches the same call under the same number until
// the failure changes what follows.
#pragma once

#include "GSTypes.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sim::CallFaults {

enum class Failure { ErrorCode, NoMemory, Exception };

struct Call {
    std::string function;  // dispatchers with their op code: "ACAPI_Environment('GSTO')"
    Failure failure = Failure::ErrorCode;
    // Made while the add-on handled an element notification: the edit that
    // sent it stands whatever the add-on does.
    bool inNotification = false;
};

// From now on the counted calls are numbered from 1; the one numbered `failAt`
// fails (0: none). With `record` every counted call is kept for Calls().
// Cleared by sim::Reset.
void Start(std::size_t failAt, GSErrCode error, bool record);
void Stop();

// Calls counted since Start.
std::size_t Counted();
// Journalled host calls made since Start while no add-on code ran (not counted):
// the host's own work, or a call into the add-on the host does not announce.
std::size_t Uncounted();
const std::vector<Call>& Calls();
// The call that was made to fail, once it has been reached.
const std::optional<Call>& Failed();

// For host code: sim::Enter asks this for each call (NoError: go on; throws
// for framework functions); the memory manager asks whether a request fails.
GSErrCode OnHostCall(const char* function, UInt32 opcode);
bool OnMemoryRequest(const char* function);

const char* FailureName(Failure failure);

}  // namespace sim::CallFaults
