// The update check gives a transfer one second. A loaded test machine can
// overrun that even against a server on the loopback (a TLS handshake with the
// test's server process, the system's certificate store read under the
// sanitizers), and the check then fails with its time-out instead of the
// outcome a test looks at. A run whose only failure is that time-out says
// nothing either way, so it is made again, a few times at most.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

// The line the update check writes when its transfer runs out of time.
extern const char* const kTransferTimeOutLine;

constexpr int kMaxTimedOutAttempts = 5;

struct RetriedRun {
    std::string stderrText;  // what the last attempt wrote to the standard error stream
    int attempts = 0;
};

// Runs `attempt` with the standard error stream captured, and runs it again
// while all it wrote is the time-out line. `attempt` must start from a fresh
// state each time (its own server, its own updater).
RetriedRun RunRetryingTimeOuts(const std::function<void()>& attempt);

}  // namespace testsupport
