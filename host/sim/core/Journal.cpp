#include "sim/Journal.hpp"
#include "sim/CallFaults.hpp"
#include "sim/Sim.hpp"

#include <map>
#include <string_view>

namespace sim {
namespace {

struct Injection {
    std::string function;
    UInt32 opcode;
    GSErrCode err;
    int remaining;  // calls still to pass before it fires; -1 = always
    std::string origin;
};

constexpr std::size_t kDefaultCapacity = std::size_t(1) << 16;

// The last calls in a ring whose slots are reused (also after Clear), so
// recording a call does not allocate once the slots exist; the counts keep the
// whole history. A slot names its function by the counts' own copy of the
// name, which stays until Clear (when no slot is read any more): a call writes
// sixteen bytes, not a string of its own.
struct Ring {
    struct Slot {
        const std::string* function = nullptr;
        UInt32 opcode = 0;
    };
    std::vector<Slot> slots;  // at most `capacity`; the first `size` hold calls
    std::size_t capacity = kDefaultCapacity;
    std::size_t size = 0;
    std::size_t next = 0;  // slot of the next call once the ring is full
    std::size_t total = 0;
    std::map<std::string, std::map<UInt32, std::size_t>, std::less<>> counts;
    // The counter of the last call: readers of 3D models call one function
    // thousands of times in a row, so the maps are searched once.
    const std::string* lastName = nullptr;
    UInt32 lastOpcode = 0;
    std::size_t* lastCount = nullptr;

    void Record(const char* function, UInt32 opcode)
    {
        const std::string_view name(function);
        if (lastCount == nullptr || opcode != lastOpcode || name != *lastName) {
            auto counted = counts.find(name);
            if (counted == counts.end()) {
                HostFunctions::NoteJournalled(name);
                counted = counts.emplace(std::string(name), std::map<UInt32, std::size_t>()).first;
            }
            lastName = &counted->first;
            lastOpcode = opcode;
            lastCount = &counted->second[opcode];
        }
        ++*lastCount;
        ++total;
        std::size_t slot = next;
        if (size < capacity) {
            slot = size++;
            if (slot == slots.size())
                slots.emplace_back();
        } else {
            next = (next + 1) % capacity;
        }
        slots[slot] = Slot{lastName, opcode};
    }

    template <typename F>
    void ForEach(F&& f) const
    {
        const std::size_t first = size < capacity ? 0 : next;
        for (std::size_t i = 0; i < size; ++i) {
            const Slot& slot = slots[(first + i) % size];
            f(*slot.function, slot.opcode);
        }
    }

    void Clear()
    {
        size = 0;
        next = 0;
        total = 0;
        counts.clear();
        lastName = nullptr;
        lastCount = nullptr;
    }
};

struct State {
    Ring journal;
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
    S().journal.Record(function, opcode);
    GSErrCode result = CallFaults::OnHostCall(function, opcode);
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

std::vector<JournalEntry> Entries()
{
    std::vector<JournalEntry> entries;
    entries.reserve(S().journal.size);
    S().journal.ForEach(
        [&](const std::string& function, UInt32 opcode) { entries.push_back(JournalEntry{function, opcode}); });
    return entries;
}

void Clear() { S().journal.Clear(); }

std::size_t Count(const std::string& function, UInt32 opcode)
{
    const auto& counts = S().journal.counts;
    const auto counted = counts.find(function);
    if (counted == counts.end())
        return 0;
    if (opcode != 0) {
        const auto n = counted->second.find(opcode);
        return n == counted->second.end() ? 0 : n->second;
    }
    std::size_t n = 0;
    for (const auto& perCode : counted->second)
        n += perCode.second;
    return n;
}

bool Called(const std::string& function, UInt32 opcode) { return Count(function, opcode) != 0; }

std::size_t Total() { return S().journal.total; }

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    names.reserve(S().journal.size);
    S().journal.ForEach([&](const std::string& function, UInt32 opcode) {
        names.push_back(opcode == 0 ? function : function + "('" + OpCodeText(opcode) + "')");
    });
    return names;
}

std::size_t Capacity() { return S().journal.capacity; }

void SetCapacity(std::size_t calls)
{
    S().journal.Clear();
    S().journal.slots.clear();
    S().journal.slots.shrink_to_fit();
    S().journal.capacity = calls < 1 ? 1 : calls;
}

}  // namespace Journal

namespace Faults {

void Fail(const std::string& function, GSErrCode err, int onCall, UInt32 opcode, const std::string& origin)
{
    S().injections.push_back(Injection{function, opcode, err, onCall < 1 ? 1 : onCall, origin});
}

void FailAlways(const std::string& function, GSErrCode err, UInt32 opcode)
{
    S().injections.push_back(Injection{function, opcode, err, -1, {}});
}

void Clear() { S().injections.clear(); }

std::vector<Pending> Unfired()
{
    std::vector<Pending> unfired;
    for (const Injection& inj : S().injections)
        if (inj.remaining > 0)
            unfired.push_back(Pending{inj.function, inj.opcode, inj.err, inj.remaining, inj.origin});
    return unfired;
}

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
