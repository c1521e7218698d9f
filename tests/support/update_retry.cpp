/*
 * Runs an attempt with standard error captured, again and again while the capture equals the
 * time-out line exactly, up to kMaxTimedOutAttempts runs.
 */
#include "support/update_retry.h"

#include <gtest/gtest.h>

namespace testsupport {

const char* const kTransferTimeOutLine = "curl_easy_perform() failed: Timeout was reached\n";

RetriedRun RunRetryingTimeOuts(const std::function<void()>& attempt)
{
    RetriedRun run;
    do {
        ++run.attempts;
        testing::internal::CaptureStderr();
        attempt();
        run.stderrText = testing::internal::GetCapturedStderr();
    } while (run.stderrText == kTransferTimeOutLine && run.attempts < kMaxTimedOutAttempts);
    return run;
}

}  // namespace testsupport
