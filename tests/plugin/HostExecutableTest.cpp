// The plivet_host executable: runs the add-on's start-up and a scenario, prints
// what the host saw, and says by its exit status whether everything ran.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Declared so that posix_spawn can hand the child the test's own environment.
extern char** environ;

namespace {

// The child's exit status together with everything it wrote to stdout and stderr.
struct HostRun {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// mkdtemp replaces the XXXXXX in place, so it needs a writable, null-terminated copy of the
// pattern. On failure this returns "", and the output paths then fall back to the filesystem root.
std::string TempDir()
{
    std::string pattern = std::string(PLIVET_BINARY_DIR) + "/plivet_host_test_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* dir = mkdtemp(buffer.data());
    return dir != nullptr ? dir : "";
}

// Runs the host with the arguments, no shell involved.
HostRun RunHost(const std::vector<std::string>& args)
{
    const std::string dir = TempDir();
    const std::string outPath = dir + "/out.txt";
    const std::string errPath = dir + "/err.txt";
    // argv[0] is also the path that posix_spawn runs, since it does no PATH search.
    std::vector<std::string> argv = {PLIVET_HOST_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // The pointers refer to the strings in argv, which outlive the spawn call.
    for (auto& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, fd 1 and fd 2 are opened on the two files, truncating any earlier content.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    HostRun run;
    int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        // The status stays -1 if the spawn or waitpid fails, or if the child ends by a signal.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    // Read only after waitpid, so the child has finished writing.
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    rmdir(dir.c_str());
    return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(HostExecutable, DefaultRunStartsTheAddOnShowsTheAboutBoxAndShutsDown)
{
    HostRun run = RunHost({});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Each line is searched for as a substring anywhere in stdout, so their order in the output is
    // not checked.
    for (const char* expected : {
             "CheckEnvironment: 2 (preload), name \"Plivet\"",
             "RegisterInterface: NoError",
             "menu 32700 \"Plivet\" (4 items), prompts 0, position 0, flags 0, handler installed",
             "menu 32710 \"Plivet\" (1 items), prompts 32710, position 12, flags 0, no handler",
             "Initialize: NoError",
             "flags 0x00000097",
             "menu 32700 item 4: NoError",
             "item 2: \"Version: 3.9.1.1 Date: 2025-12-09\"",
             "closed by item 3",
             "undo step: \"Plivet API Function\"",
             "opened: https://www.zarvo.example/plivet_userguide",
             "FreeData: NoError",
             "palettes still registered: 0",
             "host memory still held by the add-on: 0",
         }) {
        EXPECT_TRUE(Has(run.out, expected)) << "missing: " << expected << "\n" << run.out;
    }
    // No output line may mention an exception.
    EXPECT_FALSE(Has(run.out, "EXCEPTION"));
}

TEST(HostExecutable, RunsTheExampleScenario)
{
    // The scenario file is read from the source tree, not the build tree.
    HostRun run = RunHost({std::string(PLIVET_SOURCE_DIR) + "/examples/startup.scenario"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "menu 32700 item 1: NoError"));
    EXPECT_TRUE(Has(run.out, "clicks 2 3, closed by item 3"));
    EXPECT_TRUE(Has(run.out, "palette message 7: NoError"));
}

TEST(HostExecutable, RefusesBadInput)
{
    const std::string dir = TempDir();
    const std::string bad = dir + "/bad.scenario";
    std::ofstream(bad) << "menu 32700 4\nmenu 32700 banana\n";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* message;
    };
    // Every case must end with exit status 1 and its message on stderr.
    const Case cases[] = {
        {"unknown option", {"--frobnicate"}, "usage"},
        {"missing scenario", {dir + "/none.scenario"}, "cannot read"},
        {"bad scenario line", {bad}, "line 2: 'banana' is not a number"},
        {"missing add-on", {"--addon", dir + "/none.so"}, "cannot open the add-on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostRun run = RunHost(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
    }
    // Removes the bad scenario and then the folder, which must be empty for rmdir to succeed.
    std::remove(bad.c_str());
    rmdir(dir.c_str());
}
