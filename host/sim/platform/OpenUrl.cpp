// Opening addresses: recorded for tests, launched with xdg-open only on request.
#include "ACAPI_Platform.h"
#include "sim/Journal.hpp"
#include "sim/Platform.hpp"
#include "sim/Sim.hpp"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

struct State {
    std::vector<std::string> opened;
    bool launchForReal = false;
};

State& S()
{
    static State* state = new State;
    return *state;
}

const bool registered = [] {
    sim::RegisterResetHook([] {
        S().opened.clear();
        S().launchForReal = false;
    });
    return true;
}();

// Starts xdg-open with the address as its only argument (no shell, so nothing in
// the address is interpreted) and reaps it on a detached thread, so the caller
// neither waits nor leaves a zombie behind.
void Launch(const std::string& url)
{
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace

namespace sim::Platform {

const std::vector<std::string>& OpenedUrls() { return S().opened; }
void SetLaunchForReal(bool launch) { S().launchForReal = launch; }

}  // namespace sim::Platform

void PLT_OpenURL(const char* utf8Url)
{
    sim::Enter("PLT_OpenURL");
    if (utf8Url == nullptr)
        return;
    S().opened.emplace_back(utf8Url);
    const char* display = std::getenv("DISPLAY");
    if (S().launchForReal && display != nullptr && *display != '\0')
        Launch(utf8Url);
}
