#include "support/stalled_resolver.h"

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace testsupport {
namespace {

struct Stall {
    std::mutex mutex;
    std::condition_variable released;
    std::size_t generation = 0;
    std::size_t started = 0;
    std::size_t ended = 0;
};

// Never destroyed: a resolver thread that a test left behind may still wait
// on it while the process exits.
Stall& S()
{
    static Stall* stall = new Stall;
    return *stall;
}

bool IsStalledName(const char* node)
{
    if (node == nullptr)
        return false;
    const std::size_t n = std::strlen(node);
    const std::size_t k = std::strlen(kStalledSuffix);
    return n >= k && strcasecmp(node + n - k, kStalledSuffix) == 0;
}

int WaitForRelease()
{
    std::unique_lock<std::mutex> lock(S().mutex);
    const std::size_t generation = S().generation;
    ++S().started;
    S().released.wait_for(lock, std::chrono::minutes(1), [generation] { return S().generation != generation; });
    ++S().ended;
    return EAI_AGAIN;
}

}  // namespace

std::size_t StalledLookupsStarted()
{
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().started;
}

std::size_t StalledLookupsEnded()
{
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().ended;
}

void ReleaseStalledLookups()
{
    std::lock_guard<std::mutex> lock(S().mutex);
    ++S().generation;
    S().released.notify_all();
}

}  // namespace testsupport

// Takes the place of the C library's function for everything in the process
// that calls it through the dynamic linker (libcurl's resolver thread).
extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result)
{
    if (testsupport::IsStalledName(node))
        return testsupport::WaitForRelease();
    using Function = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return next != nullptr ? next(node, service, hints, result) : EAI_SYSTEM;
}
