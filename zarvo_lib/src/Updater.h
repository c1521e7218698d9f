// Asks the maker's update endpoint for the latest version of the add-on.
//
// One process-wide instance, used on the host's main thread only; a check is
// one blocking GET bounded by a 1-second limit on the whole transfer.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace zarvo {

class Updater {
public:
    // A reply longer than this is cut off and counts as "no update"; a real
    // version record is a few hundred bytes.
    static constexpr unsigned long kMaxResponseBytes = 1024UL * 1024UL;
    // Redirects followed before the transfer fails.
    static constexpr long kMaxRedirects = 5;

    static Updater& instance();

    // Stores the full endpoint URL (scheme, host, path, query), a spare text the
    // check does not use, and the running version. A later call overwrites all.
    void Setup(const std::string& endpointUrl, const std::string& spare, std::uint32_t major, std::uint32_t minor,
               std::uint32_t patch);

    // (true, location) when the endpoint offers a version greater than the
    // running one. Every failure (not set up, transfer failure, a reply that is
    // no JSON object) gives false; a transfer failure also writes one line to
    // the standard error stream. The location is the reply's "update_location"
    // text (empty when missing), untrusted: the caller checks it before use.
    // Only http and https endpoints are fetched; redirects stay on https when
    // the endpoint is https (http or https when it is http). Never throws.
    std::pair<bool, std::string> CheckUpdate();

    // libcurl's write callback: appends size*count bytes to the std::string at
    // userData. Answers 0, which stops the transfer, once the text would grow
    // past kMaxResponseBytes or cannot grow; never throws.
    static unsigned long WriteCallback(void* buffer, unsigned long size, unsigned long count, void* userData);

    // Tests only: trust the certificate authorities of this PEM file in place of
    // the system's. Certificate checks stay on; an empty path restores the
    // system's authorities.
    void TrustCertificateAuthoritiesForTesting(const std::string& pemFile);

    // The bytes of the last reply, kept until the next check.
    const std::string& LastResponse() const { return response; }

    Updater() = default;
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

private:
    bool configured = false;
    std::uint32_t runningMajor = 0;
    std::uint32_t runningMinor = 0;
    std::uint32_t runningPatch = 0;
    std::string endpointUrl;
    std::string spare;
    std::string response;
    std::string testCaFile;
};

// The version record's verdict: true when (major, minor, patch) of the reply is
// greater than the running one, compared unsigned and in that order.
bool IsNewerVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t patch, std::uint32_t runningMajor,
                    std::uint32_t runningMinor, std::uint32_t runningPatch);

// Reads a reply: (update available, update location). The reply is read up to
// its first NUL byte; one that is not one JSON object gives (false, empty).
// Parsed iteratively, so deep nesting cannot exhaust the stack. Never throws.
std::pair<bool, std::string> ReadUpdateReply(const std::string& reply, std::uint32_t runningMajor,
                                             std::uint32_t runningMinor, std::uint32_t runningPatch);

}  // namespace zarvo
