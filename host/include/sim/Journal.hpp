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

namespace Faults {
// The onCall-th next call of the function (1 = the very next; matching op code,
// 0 = any) returns err. Several injections for one function stack up.
void Fail(const std::string& function, GSErrCode err, int onCall = 1, UInt32 opcode = 0);
// Every call of the function returns err until Clear().
void FailAlways(const std::string& function, GSErrCode err, UInt32 opcode = 0);
void Clear();
}  // namespace Faults

std::string OpCodeText(UInt32 opcode);

}  // namespace sim
