// The update check's one HTTP(S) GET, over libcurl (kept out of this header).
#pragma once

#include <string>

namespace zarvo {

struct UpdateTransferRequest {
    std::string url;
    // PEM file of certificate authorities to trust in place of the system's; empty: the system's.
    std::string caFile;
};

enum class UpdateTransferResult {
    NoHandle,  // libcurl gave no easy handle; nothing was sent, `response` untouched
    Failed,    // the transfer failed; one line was written to the standard error stream
    Received,  // `response` holds the reply's body (whatever its HTTP status)
};

// Empties `response` and fills it with the reply's body. Follows at most
// Updater::kMaxRedirects redirects, only to https when the URL is https (http
// or https when it is http); refuses other schemes, replies longer than
// Updater::kMaxResponseBytes, and anything slower than 1 second in total.
// Certificate checks of peer and host name are always on. Never throws.
UpdateTransferResult FetchUpdateReply(const UpdateTransferRequest& request, std::string& response);

}  // namespace zarvo
