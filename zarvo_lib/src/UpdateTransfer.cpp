#include "UpdateTransfer.h"

#include "Updater.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <strings.h>

namespace zarvo {
namespace {

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// libcurl calls back through its own signature; forward to the updater's.
size_t OnBody(char* buffer, size_t size, size_t count, void* userData)
{
    return Updater::WriteCallback(buffer, size, count, userData);
}

bool IsHttps(const std::string& url) { return url.size() >= 8 && strncasecmp(url.c_str(), "https://", 8) == 0; }

CURLcode Configure(CURL* curl, const UpdateTransferRequest& request, std::string& response)
{
    // An https endpoint never falls back to plain http or another protocol, not
    // even through a redirect.
    const char* protocols = IsHttps(request.url) ? "https" : "http,https";
    CURLcode rc = CURLE_OK;
    auto set = [&rc](CURLcode r) {
        if (rc == CURLE_OK)
            rc = r;
    };
    set(curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str()));
    set(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols));
    set(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols));
    set(curl_easy_setopt(curl, CURLOPT_MAXREDIRS, Updater::kMaxRedirects));
    set(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody));
    set(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response));
    set(curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(Updater::kMaxResponseBytes)));
    set(curl_easy_setopt(curl, CURLOPT_TIMEOUT, 1L));
    // The host is multi-threaded: the resolver's time-out must not use signals.
    set(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
    // A name lookup the system's resolver stalls on would otherwise be waited
    // for when the handle is released, long past the time-out; its thread is
    // left to end by itself instead.
    set(curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L));
    set(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!request.caFile.empty())
        set(curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str()));
    return rc;
}

}  // namespace

UpdateTransferResult FetchUpdateReply(const UpdateTransferRequest& request, std::string& response)
{
    EasyHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return UpdateTransferResult::NoHandle;
    response.clear();

    CURLcode rc = Configure(curl.get(), request, response);
    if (rc != CURLE_OK) {
        // Without every safety option in place nothing is sent.
        std::fprintf(stderr, "curl_easy_setopt() failed: %s\n", curl_easy_strerror(rc));
        return UpdateTransferResult::Failed;
    }
    rc = curl_easy_perform(curl.get());
    if (rc != CURLE_OK) {
        std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(rc));
        response.clear();
        return UpdateTransferResult::Failed;
    }
    return UpdateTransferResult::Received;
}

}  // namespace zarvo
