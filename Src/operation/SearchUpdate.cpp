#include "operation/SearchUpdate.h"

#include "ACAPI_AddOn.h"
#include "BrowserUtils.h"
#include "DG.hpp"
#include "GSRoot.hpp"
#include "Resources/ResourceIds.h"
#include "Updater.h"

#include <exception>

// The maker's update host; release builds set it from the build configuration.
#ifndef PLIVET_UPDATE_HOST
#define PLIVET_UPDATE_HOST "https://update.zarvo.example"
#endif

namespace {

constexpr std::uint32_t kMajor = 3;
constexpr std::uint32_t kMinor = 9;
constexpr std::uint32_t kPatch = 1;
constexpr const char* kEndpointPath = "/zarvo_update/zarvo_update.php?id=plivet";

std::string& EndpointOverride()
{
    static std::string url;
    return url;
}

GS::UniString Message(Int32 index)
{
    GS::UniString text;
    ACAPI_Resource_GetLocUStr(&text, PlivetRes::Messages, index, ACAPI_GetOwnResModule());
    return text;
}

}  // namespace

std::string UpdateEndpoint()
{
    if (!EndpointOverride().empty())
        return EndpointOverride();
    return std::string(PLIVET_UPDATE_HOST) + kEndpointPath;
}

void SetUpdateEndpointForTesting(const std::string& url) { EndpointOverride() = url; }

void Do_SearchUpdate()
{
    try {
        zarvo::Updater& updater = zarvo::Updater::instance();
        updater.Setup(UpdateEndpoint(), "...", kMajor, kMinor, kPatch);
        const std::pair<bool, std::string> answer = updater.CheckUpdate();
        if (!answer.first)
            return;

        const short pressed = DGAlert(DG_INFORMATION, Message(PlivetRes::MsgUpdateAvailable),
                                      Message(PlivetRes::MsgUpdateQuestion), GS::UniString(),
                                      Message(PlivetRes::MsgUpdateOpenButton),
                                      Message(PlivetRes::MsgUpdateLaterButton), GS::UniString());
        // The location comes from the network: only a web address goes to the browser.
        if (pressed == 1 && zarvo::IsWebAddress(answer.second))
            zarvo::OpenBrowser(GS::UniString(answer.second));
    } catch (const std::exception&) {
        // The alert could not be shown (the frameworks ran out of memory): the
        // offer is skipped and loading the library goes on.
    }
}
