/*
 * Serves canned HTTP replies on a loopback socket for the update check's tests. The constructor
 * binds port 0, reads back the port the system chose and starts a thread running Run. Run accepts
 * one connection at a time and hands it to Serve until maxConnections are accepted or the
 * destructor sets stopping. Serve reads up to the end of the request head and records the target
 * under the mutex for Targets. It then asks the handler for a reply and either sends it or holds
 * the connection silently. Every wait is cut into short polls, so a stop is seen within one slice.
 */
#include "support/update_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {
namespace {

const char* StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // Any unlisted status still gets a reason phrase, so the status line stays well formed.
    default: return "Status";
    }
}

std::string StatusLine(int status) { return "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\n"; }

// How long a single wait of the server may last, so that it always ends by itself.
constexpr auto kRequestReadLimit = std::chrono::seconds(3);
// A silent reply holds its connection no longer than this, so a client without its own time-out
// cannot keep the thread.
constexpr auto kSilentHoldLimit = std::chrono::seconds(10);
// Each poll waits at most this long, so stopping is rechecked about every 50 ms.
constexpr int kPollSliceMs = 50;
// Reading stops at this size; Serve then gives up unless the blank line ending the head has
// already arrived.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

}  // namespace

UpdateServerReply HttpReply(int status, const std::string& body, const std::string& extraHeaders)
{
    UpdateServerReply reply;
    // Content-Length counts the body's bytes, so a redirect's empty body gives "Content-Length:
    // 0". Each header in extraHeaders must end with CRLF, because only the blank line follows
    // them.
    reply.bytes = StatusLine(status) + "Content-Type: application/json\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    return reply;
}

UpdateServerReply HttpReplyUntilClose(int status, const std::string& body)
{
    UpdateServerReply reply;
    // Without Content-Length the client finds the body's end only when Serve shuts down its
    // sending side after the last byte.
    reply.bytes = StatusLine(status) + "Content-Type: application/json\r\nConnection: close\r\n\r\n" + body;
    return reply;
}

UpdateServerReply HttpRedirect(const std::string& location, int status)
{
    return HttpReply(status, "", "Location: " + location + "\r\n");
}

UpdateServerReply SilentReply()
{
    UpdateServerReply reply;
    reply.silent = true;
    return reply;
}

UpdateHttpServer::UpdateHttpServer(Handler h, std::size_t maxConns) : handler(std::move(h)), maxConnections(maxConns)
{
    // On any failure listenFd stays -1 and no thread starts, so Started() reports false.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return;
    }
    listenFd = fd;
    port = ntohs(addr.sin_port);
    // The thread starts last, after listenFd and port are set, because Run reads listenFd.
    thread = std::thread([this] { Run(); });
}

UpdateHttpServer::UpdateHttpServer(UpdateServerReply reply, std::size_t maxConns)
    : UpdateHttpServer([reply](const std::string&) { return reply; }, maxConns)
{
}

UpdateHttpServer::~UpdateHttpServer()
{
    // Setting stopping before the join lets Run and any wait in Serve end within one poll slice.
    stopping = true;
    if (thread.joinable())
        thread.join();
    // The listening socket is closed only after the thread has ended, so Run never polls a closed
    // descriptor.
    if (listenFd >= 0)
        ::close(listenFd);
}

std::string UpdateHttpServer::Url(const std::string& target) const
{
    return "http://127.0.0.1:" + std::to_string(port) + target;
}

std::vector<std::string> UpdateHttpServer::Targets() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return targets;
}

void UpdateHttpServer::Run()
{
    // connections counts accepted sockets. With the default of 32, the thread ends after serving
    // the 32nd connection and later clients are never accepted.
    while (!stopping && connections < maxConnections) {
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, kPollSliceMs) <= 0)
            continue;
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++connections;
        Serve(fd);
        ::close(fd);
    }
}

void UpdateHttpServer::Serve(int fd)
{
    timeval sendLimit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);

    std::string request;
    auto deadline = std::chrono::steady_clock::now() + kRequestReadLimit;
    // Any request body after the head is left unread.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes &&
           std::chrono::steady_clock::now() < deadline && !stopping) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollSliceMs) <= 0)
            continue;
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, std::size_t(n));
    }
    if (request.find("\r\n\r\n") == std::string::npos)
        return;

    std::string target;
    std::size_t first = request.find(' ');
    // The target is the text between the first two spaces: "GET /v?x=1 HTTP/1.1" gives "/v?x=1".
    // Without two spaces it stays empty but is still recorded.
    std::size_t second = first == std::string::npos ? first : request.find(' ', first + 1);
    if (second != std::string::npos)
        target = request.substr(first + 1, second - first - 1);
    {
        std::lock_guard<std::mutex> lock(mutex);
        targets.push_back(target);
    }

    // The handler runs on the server thread, outside the mutex.
    UpdateServerReply reply = handler(target);
    if (reply.silent) {
        // Hold the connection until the client gives up, the test ends, or the hold limit passes.
        auto holdEnd = std::chrono::steady_clock::now() + kSilentHoldLimit;
        while (!stopping && std::chrono::steady_clock::now() < holdEnd) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, kPollSliceMs) <= 0)
                continue;
            char buffer[512];
            // Data the client sends during the hold is read and dropped; a close or error ends the
            // hold early.
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0)
                return;
        }
        return;
    }
    std::size_t sent = 0;
    while (sent < reply.bytes.size() && !stopping) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE, and the
        // five-second send limit bounds a client that stops reading.
        ssize_t n = ::send(fd, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;  // the client stopped reading (a cut-off reply) or went away
        sent += std::size_t(n);
    }
    ::shutdown(fd, SHUT_WR);
}

}  // namespace testsupport
