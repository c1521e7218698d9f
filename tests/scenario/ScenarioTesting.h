// Running plivet_host and scenarios from tests: as a separate process (the
// real executable) or in this process (the runner on a fresh simulated host).
#pragma once

#include <string>
#include <vector>

namespace scenario_testing {

struct HostRun {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// A new empty directory under the build directory.
std::string TempDir();
void RemoveTree(const std::string& dir);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// Runs the plivet_host executable with the arguments (no shell).
HostRun RunHostProcess(const std::vector<std::string>& args);

// Reads the scenario text and runs it in this process on a fresh simulated
// host with the real add-on; a bad text gives status 1 and "line: why".
HostRun RunInProcess(const std::string& text, bool json = false);

bool Has(const std::string& text, const std::string& part);
// The text from the first line that starts with `from` on.
std::string From(const std::string& text, const std::string& from);

}  // namespace scenario_testing
