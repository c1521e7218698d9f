// The call journal and fault injection of the simulated host.
//
// Every host function starts with `if (GSErrCode err = sim::Enter("ACAPI_X")) return err;`
// (dispatchers pass their four-character operation code too). That records the
// call and returns the error a test injected for it, or NoError.
//
// The journal holds the last Journal::Capacity() calls in order and counts
// every call since the last Clear(), so a long run (a fuzz target, a large
// scenario) keeps it in constant memory.
#pragma once

#include "GSTypes.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct JournalEntry {
    std::string function;
    UInt32 opcode = 0;  // the dispatcher's or tool's four-character code; 0 for plain functions
};

GSErrCode Enter(const char* function, UInt32 opcode = 0);

namespace Journal {
// The last Capacity() calls, oldest first.
std::vector<JournalEntry> Entries();
// Forgets the calls and their counts.
void Clear();
// Number of calls of the function since Clear() (with that op code, unless
// 0 = any), including those that have dropped out of Entries().
std::size_t Count(const std::string& function, UInt32 opcode = 0);
bool Called(const std::string& function, UInt32 opcode = 0);
// Every call since Clear().
std::size_t Total();
// The function names of Entries() in call order, op codes written as
// "ACAPI_Environment('GSTO')".
std::vector<std::string> Names();
// How many calls Entries() keeps (at least 1; 65536 unless changed). Setting it
// clears the journal. Not reset by sim::Reset().
std::size_t Capacity();
void SetCapacity(std::size_t calls);
}  // namespace Journal

// The host functions the journal knows, by the name it gives them (a
// dispatcher's name without an op code: "ACAPI_Environment"), in this build.
namespace HostFunctions {
bool Has(std::string_view name);
std::vector<std::string> All();  // sorted
// Names the journal met that are not among them: a function added to the host
// but not to its list (host/sim/core/HostFunctions.cpp). Kept for the life of
// the process; empty in a sound host.
std::vector<std::string> Unlisted();
// For the journal: checks a name it meets for the first time since Clear().
void NoteJournalled(std::string_view name);
}  // namespace HostFunctions

namespace Faults {
// The onCall-th next call of the function (1 = the very next; matching op code,
// 0 = any) returns err. Several injections for one function stack up.
// `origin` says who asked for it, for Unfired.
void Fail(const std::string& function, GSErrCode err, int onCall = 1, UInt32 opcode = 0,
          const std::string& origin = {});
// Every call of the function returns err until Clear().
void FailAlways(const std::string& function, GSErrCode err, UInt32 opcode = 0);
void Clear();
// The injections of Fail that have not fired yet, in the order they were made.
struct Pending {
    std::string function;
    UInt32 opcode = 0;
    GSErrCode err = NoError;
    int callsToGo = 0;  // the calls of the function still to pass until it fires, this one included
    std::string origin;
};
std::vector<Pending> Unfired();
}  // namespace Faults

std::string OpCodeText(UInt32 opcode);

}  // namespace sim
