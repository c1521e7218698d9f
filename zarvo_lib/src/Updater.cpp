/*
 * Keeps the update check's process-wide state and runs it. Setup records the endpoint and running
 * version; CheckUpdate passes them to FetchUpdateReply, which fills the kept response buffer
 * through WriteCallback, and then reads that buffer with ReadUpdateReply. CheckUpdate answers
 * false until Setup has run, and the test certificate path applies from the next check on.
 */
#include "Updater.h"

#include "UpdateTransfer.h"

#include <limits>
#include <new>

namespace zarvo {

Updater& Updater::instance()
{
    // A function-local static is built on the first call, and the language makes that first
    // construction thread-safe.
    static Updater updater;
    return updater;
}

void Updater::Setup(const std::string& url, const std::string& spareText, std::uint32_t major, std::uint32_t minor,
                    std::uint32_t patch)
{
    endpointUrl = url;
    spare = spareText;
    runningMajor = major;
    runningMinor = minor;
    runningPatch = patch;
    configured = true;
}

void Updater::TrustCertificateAuthoritiesForTesting(const std::string& pemFile) { testCaFile = pemFile; }

std::pair<bool, std::string> Updater::CheckUpdate()
{
    std::pair<bool, std::string> result{false, std::string()};
    if (!configured)
        return result;
    try {
        UpdateTransferRequest request{endpointUrl, testCaFile};
        // The member buffer is passed by reference and cleared by the fetch, so after a failed
        // transfer it is empty; only when no handle could be made does the previous reply stay.
        if (FetchUpdateReply(request, response) != UpdateTransferResult::Received)
            return result;
        return ReadUpdateReply(response, runningMajor, runningMinor, runningPatch);
    } catch (...) {
        // Out of memory while copying texts: no update rather than an exception into the host.
        return {false, std::string()};
    }
}

unsigned long Updater::WriteCallback(void* buffer, unsigned long size, unsigned long count, void* userData)
{
    // Checks that size*count cannot wrap before multiplying; a size of 0 skips the check and gives
    // a product of 0, handled next.
    if (size != 0 && count > std::numeric_limits<unsigned long>::max() / size)
        return 0;
    unsigned long bytes = size * count;
    if (bytes == 0)
        return 0;
    if (buffer == nullptr || userData == nullptr)
        return 0;
    auto* text = static_cast<std::string*>(userData);
    // Written as a subtraction so the sum cannot wrap: with 1,048,000 bytes held under the
    // 1,048,576 limit, a 1,000-byte chunk fails (1000 > 576), and answering 0 makes libcurl stop
    // with a write error.
    if (text->size() > kMaxResponseBytes || bytes > kMaxResponseBytes - text->size())
        return 0;
    try {
        text->append(static_cast<const char*>(buffer), bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

}  // namespace zarvo
