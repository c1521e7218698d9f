// An HTTPS server on 127.0.0.1 with an ephemeral port and a self-signed
// certificate for 127.0.0.1 made when it starts, for the update check's tests.
// It is the `openssl s_server` command run as a child process in a fresh
// temporary folder, serving whole HTTP replies from files; it stops by itself
// after a bounded number of connections or a few minutes, and is stopped by
// its destructor.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

class UpdateTlsServer {
public:
    // `certifiedName` is the certificate's subject alternative name; the
    // server is always reached at 127.0.0.1, so another name makes the
    // certificate's name wrong for it.
    explicit UpdateTlsServer(std::size_t maxConnections = 8, const std::string& certifiedName = "IP:127.0.0.1");
    ~UpdateTlsServer();
    UpdateTlsServer(const UpdateTlsServer&) = delete;
    UpdateTlsServer& operator=(const UpdateTlsServer&) = delete;

    bool Started() const { return port != 0; }
    // Why the server did not start (empty when it did).
    const std::string& Error() const { return error; }
    std::uint16_t Port() const { return port; }
    // "https://127.0.0.1:<port>" followed by the target.
    std::string Url(const std::string& target) const;
    // The server's self-signed certificate (PEM), to be trusted as its own authority.
    std::string CertificateFile() const;
    // Serves `reply`, a whole HTTP reply (status line, headers, body), for the
    // target "/name" or "/name?query" (no further slashes).
    bool SetReply(const std::string& target, const std::string& reply);

private:
    bool MakeCertificate(const std::string& certifiedName);
    bool StartServer(std::size_t maxConnections);

    std::string folder;
    std::string error;
    pid_t child = -1;
    int childOutput = -1;
    std::uint16_t port = 0;
};

}  // namespace testsupport
