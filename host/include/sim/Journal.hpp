// The call journal and fault injection of the simulated host.
//
// Every host function starts with `if (GSErrCode err = sim::Enter("ACAPI_X")) return err;`
// (dispatchers pass their four-character operation code too). That records the
// call and returns the error a test injected for it, or NoError.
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
const std::vector<JournalEntry>& Entries();
void Clear();
// Number of recorded calls of the function (with that op code, unless 0 = any).
std::size_t Count(const std::string& function, UInt32 opcode = 0);
bool Called(const std::string& function, UInt32 opcode = 0);
// The function names in call order, op codes written as "ACAPI_Environment('GSTO')".
std::vector<std::string> Names();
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
