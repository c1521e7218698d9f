/*
 * Stands in for the host's BM memory functions with plain malloc'd blocks, keeping a locked
 * registry of every live handle and pointer with its requested size, so sizes can be reported and
 * leaks and bad frees counted. Each allocating call first asks OutOfMemory whether an injected
 * fault fails it. Handles are a separately allocated master-pointer cell that holds the block. The
 * sim::Memory functions read the counts and add or clear faults, and the reset hook clears only
 * the faults, not the counts.
 */
#include "BM.hpp"
#include "Handles.hpp"
#include "sim/Memory.hpp"
#include "sim/CallFaults.hpp"
#include "sim/Journal.hpp"
#include "sim/Sim.hpp"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A FailNext fault starts at one or more and fires once when it counts down to zero; a FailAlways
// fault holds -1.
struct Fault {
    std::string function;
    int remaining;  // calls still to pass before it fires; -1 = always
};

// Each live handle or pointer maps to the size it was asked for, which is what the size queries
// report. `objects` is the count of created minus destroyed objects, and `badFrees` counts frees
// of unknown blocks and destroys at a count of zero.
struct Registry {
    std::unordered_map<GSHandle, Int32> handles;
    std::unordered_map<GSConstPtr, Int32> ptrs;
    std::size_t objects = 0;
    std::size_t badFrees = 0;
    std::vector<Fault> faults;
    std::mutex lock;
};

Registry& Reg()
{
    static Registry* registry = new Registry;  // never destroyed: used from static destructors
    return *registry;
}

// Whether this call of the function runs out of memory (an injected fault).
bool OutOfMemory(const char* function)
{
    // When CallFaults already fails the request, the local faults are left as they are, so their
    // countdowns do not advance on this call.
    if (sim::CallFaults::OnMemoryRequest(function))
        return true;
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto& faults = Reg().faults;
    bool fails = false;
    // Every matching fault counts down on each call, even after an earlier one fired. With
    // FailNext(f, 2), the first call goes 2→1 and passes, and the second goes 1→0, fails and
    // erases the fault; --i revisits the slot the erase shifted into.
    for (std::size_t i = 0; i < faults.size(); ++i) {
        Fault& fault = faults[i];
        if (fault.function != function)
            continue;
        if (fault.remaining < 0) {
            fails = true;
        } else if (--fault.remaining == 0) {
            fails = true;
            faults.erase(faults.begin() + long(i));
            --i;
        }
    }
    return fails;
}

const bool resetRegistered = [] {
    sim::RegisterResetHook([] { sim::Memory::ClearFaults(); });
    return true;
}();

// Zero-filled, or a copy of `copied` (nBytes of it) when it is given.
char* NewBlock(Int32 nBytes, const void* copied = nullptr)
{
    // Always at least one byte, so a zero-size handle still has a distinct block.
    const std::size_t size = nBytes > 0 ? std::size_t(nBytes) : 1u;
    if (copied == nullptr)
        return static_cast<char*>(std::calloc(size, 1));
    char* data = static_cast<char*>(std::malloc(size));
    // Only nBytes are copied, nothing for a zero size.
    std::memcpy(data, copied, std::size_t(nBytes > 0 ? nBytes : 0));
    return data;
}

// A new handle of nBytes, zero-filled or a copy of `data`.
GSHandle AllocateHandle(Int32 nBytes, const void* data)
{
    // A negative size fails before the fault check, so it uses up no countdown.
    if (nBytes < 0 || OutOfMemory("BMAllocateHandle"))
        return nullptr;
    auto* handle = static_cast<GSHandle>(std::malloc(sizeof(char*)));
    *handle = NewBlock(nBytes, data);
    std::lock_guard<std::mutex> guard(Reg().lock);
    // The recorded size is nBytes, so an empty handle reports 0 although its block holds one byte.
    Reg().handles[handle] = nBytes;
    return handle;
}

}  // namespace

namespace sim::memory {
GSHandle NewHandleWith(const void* data, Int32 nBytes) { return AllocateHandle(nBytes, data); }
}  // namespace sim::memory

GSHandle BMAllocateHandle(Int32 nBytes, GSFlags, Int32) { return AllocateHandle(nBytes, nullptr); }

GSErrCode BMKillHandle(GSHandle* handle)
{
    if (handle == nullptr || *handle == nullptr)
        return NoError;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        auto it = Reg().handles.find(*handle);
        // An unknown handle frees nothing: it is counted as a bad free and the caller's variable
        // is still nulled.
        if (it == Reg().handles.end()) {
            ++Reg().badFrees;
            *handle = nullptr;
            return GSErrCode(0x81060068) /* APIERR_BADPARS */;
        }
        // The entry leaves the registry under the lock, and the memory is freed after the lock is
        // released.
        Reg().handles.erase(it);
    }
    std::free(**handle);
    std::free(*handle);
    *handle = nullptr;
    return NoError;
}

Int32 BMGetHandleSize(GSConstHandle handle)
{
    if (handle == nullptr)
        return 0;
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto it = Reg().handles.find(const_cast<GSHandle>(handle));
    return it == Reg().handles.end() ? 0 : it->second;
}

GSHandle BMReallocHandle(GSHandle handle, Int32 newSize, GSFlags, Int32)
{
    // On any failure, the handle, its size and its data stay as they were, and null is returned.
    if (handle == nullptr || newSize < 0 || OutOfMemory("BMReallocHandle"))
        return nullptr;
    Int32 oldSize = 0;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        auto it = Reg().handles.find(handle);
        if (it == Reg().handles.end())
            return nullptr;
        oldSize = it->second;
        // The size changes before the copy, which takes the smaller size: 10→4 copies 4 bytes, and
        // 4→10 copies 4 and leaves 6 zeroed by NewBlock. The master-pointer cell stays, so the
        // same handle comes back.
        it->second = newSize;
    }
    // Always move the data, so a stale master pointer is caught by the sanitizer.
    char* data = NewBlock(newSize);
    std::memcpy(data, *handle, std::size_t(oldSize < newSize ? oldSize : newSize));
    std::free(*handle);
    *handle = data;
    return handle;
}

GSPtr BMAllocatePtr(Int32 nBytes, GSFlags, Int32)
{
    if (nBytes < 0 || OutOfMemory("BMAllocatePtr"))
        return nullptr;
    char* data = NewBlock(nBytes);
    std::lock_guard<std::mutex> guard(Reg().lock);
    // A pointer's registry key is the block itself.
    Reg().ptrs[data] = nBytes;
    return data;
}

GSErrCode BMKillPtr(GSPtr* ptr)
{
    if (ptr == nullptr || *ptr == nullptr)
        return NoError;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        auto it = Reg().ptrs.find(*ptr);
        if (it == Reg().ptrs.end()) {
            ++Reg().badFrees;
            *ptr = nullptr;
            return GSErrCode(0x81060068) /* APIERR_BADPARS */;
        }
        Reg().ptrs.erase(it);
    }
    std::free(*ptr);
    *ptr = nullptr;
    return NoError;
}

Int32 BMGetPtrSize(GSConstPtr ptr)
{
    if (ptr == nullptr)
        return 0;
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto it = Reg().ptrs.find(ptr);
    return it == Reg().ptrs.end() ? 0 : it->second;
}

namespace sim::Memory {

std::size_t LiveHandles()
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    return Reg().handles.size();
}

std::size_t LivePtrs()
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    return Reg().ptrs.size();
}

std::size_t LiveObjects()
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    return Reg().objects;
}

// Each count takes the lock on its own, so the sum is not one snapshot.
std::size_t Live() { return LiveHandles() + LivePtrs() + LiveObjects(); }

std::size_t BadFrees()
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    return Reg().badFrees;
}

void FailNext(const std::string& function, int onCall)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    // An onCall below 1 becomes 1, which fails the very next call.
    Reg().faults.push_back(Fault{function, onCall < 1 ? 1 : onCall});
}

void FailAlways(const std::string& function)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    Reg().faults.push_back(Fault{function, -1});
}

void ClearFaults()
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    Reg().faults.clear();
}

void CountObjectCreated()
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    ++Reg().objects;
}

void CountObjectDestroyed()
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    // A destroy with no objects counted is a bad free, so the count never wraps below zero.
    if (Reg().objects == 0)
        ++Reg().badFrees;
    else
        --Reg().objects;
}

}  // namespace sim::Memory
