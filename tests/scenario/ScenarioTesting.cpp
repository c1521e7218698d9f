/*
 * Two ways to run a scenario for tests. RunHostProcess spawns the host executable with stdout and
 * stderr sent to files in a fresh temporary directory, waits for it, reads both files back and
 * deletes the directory. RunInProcess parses the text itself, then runs it through the runner into
 * string streams on a simulated host, reset before and after. Has and From search the captured
 * output.
 */
#include "ScenarioTesting.h"

#include "scenario/Runner.hpp"
#include "sim/Sim.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// The spawned host gets this process's environment through it.
extern char** environ;

namespace scenario_testing {

std::string TempDir()
{
    std::string pattern = std::string(PLIVET_BINARY_DIR) + "/scenario_test_XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy;
    // on failure the result is the empty string.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* dir = mkdtemp(buffer.data());
    return dir != nullptr ? dir : "";
}

void RemoveTree(const std::string& dir)
{
    std::error_code ignored;
    // The error_code overload keeps a missing or half-written directory from throwing.
    std::filesystem::remove_all(dir, ignored);
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, so a failed run shows empty output
    // rather than stopping.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

HostRun RunHostProcess(const std::vector<std::string>& args)
{
    const std::string dir = TempDir();
    const std::string outPath = dir + "/out.txt";
    const std::string errPath = dir + "/err.txt";
    std::vector<std::string> argv = {PLIVET_HOST_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptors 1 and 2 are opened onto the two files before the host starts.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    HostRun run;
    // posix_spawn does not search PATH, so raw[0] must be the full executable path.
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        // status keeps -1 if the spawn or the wait fails or the host ends by a signal.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    RemoveTree(dir);
    return run;
}

HostRun RunInProcess(const std::string& text, bool json)
{
    HostRun run;
    scenario::Scenario parsed;
    try {
        parsed = scenario::ParseScenario(text);
    } catch (const scenario::ScenarioError& e) {
        run.status = 1;
        run.err = scenario::Located("test", e);
        return run;
    }
    // Resetting before and after keeps one run's simulated elements, undo history and memory out
    // of the next.
    sim::Reset();
    scenario::RunOptions options;
    options.addOnPath = PLIVET_ADDON_PATH;
    options.scenarioFile = "test";
    options.json = json;
    std::ostringstream out, err;
    run.status = scenario::RunScenario(parsed, options, out, err);
    run.out = out.str();
    run.err = err.str();
    sim::Reset();
    return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Matches only at line starts: in "x action 1\naction 1 y", the result starts at the second line.
// No match gives an empty string.
std::string From(const std::string& text, const std::string& from)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text.compare(pos, from.size(), from) == 0)
            return text.substr(pos);
        const std::size_t next = text.find('\n', pos);
        if (next == std::string::npos)
            break;
        pos = next + 1;
    }
    return {};
}

}  // namespace scenario_testing
