/*
 * Runs an HTTPS test server as child processes. The constructor makes a temporary folder and has
 * the openssl command write a self-signed key and certificate there. It then spawns openssl
 * s_server under timeout, with that folder as its working directory, and reads the announced port
 * from a pipe. Files that SetReply writes into the folder are served for the matching request
 * target. The destructor terminates and reaps the child, closes the pipe and deletes the folder,
 * which the object owns.
 */
#include "support/update_tls_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

// Passed to each spawned process so that it inherits the test's environment, including the PATH
// that posix_spawnp searches.
extern char** environ;

namespace testsupport {
namespace {

// Bounds both a helper command's run and the wait for the server's port announcement.
constexpr auto kCommandLimit = std::chrono::seconds(30);
// Far longer than any test that uses one server.
constexpr auto kServerLifetime = std::chrono::seconds(300);

// Runs a command in `folder` with its output discarded; false when it fails or overruns.
bool RunCommand(const std::string& folder, std::vector<std::string> args)
{
    std::vector<char*> argv;
    // argv points into the strings of args, which live until the function returns because args is
    // a by-value parameter.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child changes into folder before running, so relative names such as key.pem are resolved
    // there.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    auto deadline = std::chrono::steady_clock::now() + kCommandLimit;
    int status = 0;
    // Polling every 10 ms instead of blocking lets a hung command be killed and reaped after
    // kCommandLimit and reported as a failure.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Only a normal exit with status 0 counts; death by a signal is a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

UpdateTlsServer::UpdateTlsServer(std::size_t maxConnections, const std::string& certifiedName)
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp, and mkdtemp replaces the six X characters in
    // place.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/plivet_update_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder";
        return;
    }
    folder = pattern;
    if (MakeCertificate(certifiedName))
        StartServer(maxConnections);
}

UpdateTlsServer::~UpdateTlsServer()
{
    // child is positive only after a successful spawn, and the waitpid after SIGTERM reaps it so
    // no zombie remains.
    if (child > 0) {
        ::kill(child, SIGTERM);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    if (childOutput >= 0)
        ::close(childOutput);
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string UpdateTlsServer::Url(const std::string& target) const
{
    return "https://127.0.0.1:" + std::to_string(port) + target;
}

std::string UpdateTlsServer::CertificateFile() const { return folder + "/cert.pem"; }

bool UpdateTlsServer::SetReply(const std::string& target, const std::string& reply)
{
    // Only a one-segment target is accepted: "/check?x=1" maps to the file "check?x=1" in the
    // folder. "/", "/a/b", anything with ".." and any call without a folder are refused.
    if (folder.empty() || target.size() < 2 || target[0] != '/' || target.find('/', 1) != std::string::npos ||
        target.find("..") != std::string::npos)
        return false;
    std::ofstream file(folder + target, std::ios::binary | std::ios::trunc);
    file << reply;
    // False when the file could not be opened or written.
    return bool(file);
}

bool UpdateTlsServer::MakeCertificate(const std::string& certifiedName)
{
    bool made = RunCommand(folder, {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                    "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "key.pem", "-out",
                                    "cert.pem", "-days", "1", "-subj", "/CN=Plivet update test", "-addext",
                                    "subjectAltName=" + certifiedName});
    if (!made)
        error = "the openssl command could not make a self-signed certificate";
    return made;
}

bool UpdateTlsServer::StartServer(std::size_t maxConnections)
{
    int pipeFds[2];
    // O_CLOEXEC keeps the pipe out of other spawned children. The dup2 below still gives this
    // child the write end as its standard output.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    // Run under `timeout` so that the server ends by itself even when the test
    // process dies before its destructor could stop it.
    std::vector<std::string> args{"timeout",
                                  "-k",
                                  "5",
                                  std::to_string(kServerLifetime.count()),
                                  "openssl",
                                  "s_server",
                                  "-accept",
                                  "127.0.0.1:0",
                                  "-cert",
                                  "cert.pem",
                                  "-key",
                                  "key.pem",
                                  "-HTTP",
                                  "-naccept",
                                  std::to_string(maxConnections)};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // With the parent's write end closed, read returns 0 once the child's copy closes. childOutput
    // is kept even after a failed spawn, so the destructor closes it.
    childOutput = pipeFds[0];
    if (rc != 0) {
        // Resetting child keeps the destructor from signalling or waiting for a process that never
        // started.
        child = -1;
        error = "cannot run the timeout and openssl commands";
        return false;
    }

    // The server names its port on a line "ACCEPT 127.0.0.1:<port>". The pipe
    // stays open until the end: the server writes to it when it stops.
    std::string output;
    auto deadline = std::chrono::steady_clock::now() + kCommandLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::size_t at = output.find("ACCEPT ");
        std::size_t end = at == std::string::npos ? at : output.find('\n', at);
        if (end != std::string::npos) {
            std::string line = output.substr(at, end - at);
            std::size_t colon = line.rfind(':');
            if (colon != std::string::npos)
                port = std::uint16_t(std::atoi(line.c_str() + colon + 1));
            break;
        }
        pollfd p{childOutput, POLLIN, 0};
        // A 50 ms poll lets the loop recheck the deadline while the child writes nothing.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        char buffer[256];
        ssize_t n = ::read(childOutput, buffer, sizeof buffer);
        // End of output or a read error stops the wait, and port stays 0 unless it was already
        // parsed.
        if (n <= 0)
            break;
        output.append(buffer, std::size_t(n));
    }
    // atoi also gives 0 when it finds no digits, so an unreadable announcement is reported
    // together with the output seen so far.
    if (port == 0)
        error = "the openssl server did not say its port: " + output;
    return port != 0;
}

}  // namespace testsupport
