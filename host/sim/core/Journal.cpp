#include "sim/Journal.hpp"
#include "sim/Sim.hpp"

#include <map>

namespace sim {
namespace {

struct Injection {
    std::string function;
    UInt32 opcode;
    GSErrCode err;
    int remaining;  // calls still to pass before it fires; -1 = always
};

struct State {
    std::vector<JournalEntry> entries;
    std::vector<Injection> injections;
};

State& S()
{
    static State* state = new State;
    return *state;
}

bool Matches(const Injection& inj, const char* function, UInt32 opcode)
{
    return inj.function == function && (inj.opcode == 0 || inj.opcode == opcode);
}

}  // namespace

GSErrCode Enter(const char* function, UInt32 opcode)
{
    S().entries.push_back(JournalEntry{function, opcode});
    GSErrCode result = NoError;
    auto& injections = S().injections;
    for (size_t i = 0; i < injections.size(); ++i) {
        Injection& inj = injections[i];
        if (!Matches(inj, function, opcode))
            continue;
        if (inj.remaining < 0) {
            if (result == NoError)
                result = inj.err;
            continue;
        }
        if (--inj.remaining == 0) {
            if (result == NoError)
                result = inj.err;
            injections.erase(injections.begin() + long(i));
            --i;
        }
    }
    return result;
}

std::string OpCodeText(UInt32 opcode)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text.push_back(char((opcode >> shift) & 0xFF));
    return text;
}

namespace Journal {

const std::vector<JournalEntry>& Entries() { return S().entries; }
void Clear() { S().entries.clear(); }

std::size_t Count(const std::string& function, UInt32 opcode)
{
    std::size_t n = 0;
    for (const auto& e : S().entries)
        if (e.function == function && (opcode == 0 || e.opcode == opcode))
            ++n;
    return n;
}

bool Called(const std::string& function, UInt32 opcode) { return Count(function, opcode) != 0; }

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const auto& e : S().entries)
        names.push_back(e.opcode == 0 ? e.function : e.function + "('" + OpCodeText(e.opcode) + "')");
    return names;
}

}  // namespace Journal

namespace Faults {

void Fail(const std::string& function, GSErrCode err, int onCall, UInt32 opcode)
{
    S().injections.push_back(Injection{function, opcode, err, onCall < 1 ? 1 : onCall});
}

void FailAlways(const std::string& function, GSErrCode err, UInt32 opcode)
{
    S().injections.push_back(Injection{function, opcode, err, -1});
}

void Clear() { S().injections.clear(); }

}  // namespace Faults

namespace {

std::vector<std::function<void()>>& Hooks()
{
    static auto* hooks = new std::vector<std::function<void()>>;
    return *hooks;
}

}  // namespace

void RegisterResetHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void Reset()
{
    Journal::Clear();
    Faults::Clear();
    for (auto& hook : Hooks())
        hook();
}

}  // namespace sim
