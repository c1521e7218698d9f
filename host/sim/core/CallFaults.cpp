/*
 * Injects failures into host calls for tests. Start clears all state and arms failure of the
 * failAt-th countable call; OnHostCall and OnMemoryRequest then count every call made while the
 * add-on runs and fail the one whose count matches, by returning the set error, throwing, or
 * reporting no memory. With recording on, each counted call is kept with its failure kind and
 * whether it came inside an element notification; a reset clears everything.
 */
#include "sim/CallFaults.hpp"

#include "GSRoot.hpp"
#include "sim/AddOn.hpp"
#include "sim/Journal.hpp"
#include "sim/Notifications.hpp"
#include "sim/Sim.hpp"

#include <cstring>

namespace sim::CallFaults {
namespace {

struct State {
    bool active = false;
    bool record = false;
    // Counting starts at 1 before the comparison, so failAt 0 never matches and only counts calls.
    std::size_t failAt = 0;
    GSErrCode error = NoError;
    std::size_t counted = 0;
    // Calls made while the add-on is not running, counted here and never failed.
    std::size_t uncounted = 0;
    std::vector<Call> calls;
    std::optional<Call> failed;
};

State& S()
{
    static State* state = new State;
    return *state;
}

const bool registered = [] {
    RegisterResetHook([] { S() = State(); });
    return true;
}();

// The dialog and resource frameworks report failure by throwing.
bool Throws(const char* function) { return std::strncmp(function, "DG", 2) == 0 || std::strncmp(function, "RS", 2) == 0; }

// The debug framework's functions have no way to fail, and a function that
// takes back what the host gave out does not fail to take it.
bool CannotFail(const char* function)
{
    return std::strncmp(function, "DB", 2) == 0 || std::strstr(function, "Dispose") != nullptr;
}

// Counts the call; true when it is the one to fail.
bool Count(const char* function, UInt32 opcode, Failure failure)
{
    State& s = S();
    ++s.counted;
    // Only one call can fail: with failAt 3 the third counted call fails and every later one goes
    // through.
    const bool fails = s.counted == s.failAt;
    if (s.record || fails) {
        // An opcode of 0 means the call is named by its function alone.
        Call call{opcode == 0 ? std::string(function) : std::string(function) + "('" + OpCodeText(opcode) + "')",
                  failure, Notifications::InElementNotification()};
        if (fails)
            s.failed = call;
        if (s.record)
            s.calls.push_back(std::move(call));
    }
    return fails;
}

}  // namespace

void Start(std::size_t failAt, GSErrCode error, bool record)
{
    S() = State();
    S().active = true;
    S().record = record;
    S().failAt = failAt;
    S().error = error;
}

// Stop keeps the counts, records and failed call for inspection; only Start or a reset clears
// them.
void Stop() { S().active = false; }

std::size_t Counted() { return S().counted; }
std::size_t Uncounted() { return S().uncounted; }
const std::vector<Call>& Calls() { return S().calls; }
const std::optional<Call>& Failed() { return S().failed; }

GSErrCode OnHostCall(const char* function, UInt32 opcode)
{
    if (!S().active)
        return NoError;
    if (!AddOn::Running()) {
        ++S().uncounted;
        return NoError;
    }
    // Exempt calls are not counted, so they never shift which call fails.
    if (CannotFail(function))
        return NoError;
    const Failure failure = Throws(function) ? Failure::Exception : Failure::ErrorCode;
    if (!Count(function, opcode, failure))
        return NoError;
    if (failure == Failure::Exception)
        throw GS::GSException(GS::UniString(std::string("out of memory in ") + function));
    return S().error;
}

bool OnMemoryRequest(const char* function)
{
    if (!S().active || !AddOn::Running())
        return false;
    // True tells the caller to act as if the allocation failed.
    return Count(function, 0, Failure::NoMemory);
}

const char* FailureName(Failure failure)
{
    switch (failure) {
        case Failure::ErrorCode:
            return "error code";
        case Failure::NoMemory:
            return "no memory";
        case Failure::Exception:
            return "exception";
    }
    return "?";
}

}  // namespace sim::CallFaults
