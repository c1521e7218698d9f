// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for the update
// check's tests. It serves one connection at a time from its own thread, stops
// by itself after a bounded number of connections, and is stopped and joined by
// its destructor.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct UpdateServerReply {
    std::string bytes;    // the whole reply: status line, headers, body
    bool silent = false;  // accept, read the request, never answer
};

// A complete reply with Content-Length and "Connection: close".
UpdateServerReply HttpReply(int status, const std::string& body, const std::string& extraHeaders = "");
// A reply whose body ends when the connection closes (no Content-Length).
UpdateServerReply HttpReplyUntilClose(int status, const std::string& body);
UpdateServerReply HttpRedirect(const std::string& location, int status = 302);
UpdateServerReply SilentReply();

class UpdateHttpServer {
public:
    // Answers each request with what the handler gives for its request target ("/path?query").
    using Handler = std::function<UpdateServerReply(const std::string& target)>;

    explicit UpdateHttpServer(Handler handler, std::size_t maxConnections = 32);
    // Every request gets the same reply.
    explicit UpdateHttpServer(UpdateServerReply reply, std::size_t maxConnections = 32);
    ~UpdateHttpServer();
    UpdateHttpServer(const UpdateHttpServer&) = delete;
    UpdateHttpServer& operator=(const UpdateHttpServer&) = delete;

    bool Started() const { return listenFd >= 0; }
    std::uint16_t Port() const { return port; }
    // "http://127.0.0.1:<port>" followed by the target.
    std::string Url(const std::string& target) const;
    // Request targets received so far, in order.
    std::vector<std::string> Targets() const;
    std::size_t Connections() const { return connections.load(); }

private:
    void Run();
    void Serve(int fd);

    Handler handler;
    std::size_t maxConnections;
    int listenFd = -1;
    std::uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> connections{0};
    mutable std::mutex mutex;
    std::vector<std::string> targets;
    std::thread thread;
};

}  // namespace testsupport
