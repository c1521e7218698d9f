/*
 * Runs Do_SearchUpdate from start to finish inside a simulated host. The add-on's resource file is
 * registered once for the suite, and each test points the update endpoint at a local
 * UpdateHttpServer or at a closed port, queues the answer the simulated alert will give, then
 * checks the alerts shown and the addresses handed to the platform. TearDown clears the endpoint
 * override so later tests use the built address. The cases cover an equal version, newer versions
 * with either button, locations that must not be opened, a failed transfer, an alert that throws,
 * and the built address.
 */
#include "operation/SearchUpdate.h"

#include "ACAPI_AddOn.h"
#include "Resources/ResourceIds.h"
#include "sim/AddOn.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Platform.hpp"
#include "sim/Resources.hpp"
#include "sim/Sim.hpp"
#include "support/update_http_server.h"
#include "support/update_retry.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::HttpReply;
using testsupport::UpdateHttpServer;

const char* const kEndpointTarget = "/zarvo_update/zarvo_update.php?id=plivet";

// The version is inserted as raw JSON and the location is placed between quotes exactly as given,
// so raw bytes in a location reach the parser unchanged.
std::string Record(const std::string& version, const std::string& location)
{
    return "{\"version\":" + version + ",\"update_location\":\"" + location + "\",\"changelog\":[]}";
}

// The add-on's own resources loaded into a fresh simulated host; the check
// pointed at a server of the test.
class SearchUpdateTest : public ::testing::Test {
protected:
    // The module is static and shared by every test of the suite; it is registered once and
    // released in TearDownTestSuite.
    static void SetUpTestSuite() { module = sim::Resources::Register(AddOnResourceFile()); }
    static void TearDownTestSuite()
    {
        sim::AddOn::ClearIdentity();
        sim::Resources::Unregister(module);
    }

    void SetUp() override
    {
        sim::Reset();
        // After the reset, each test binds the module again, so the add-on finds its strings.
        sim::AddOn::SetOwnResModule(module);
    }
    void TearDown() override { SetUpdateEndpointForTesting(""); }

    // Runs the offer against a server answering `body`; the user presses
    // `button`. A check that only ran out of time shows nothing and is made
    // again (see update_retry.h).
    void RunOffer(const std::string& body, short button)
    {
        // The answer is queued once. A run that is retried only ran out of time and showed no
        // alert, so the queued answer is still waiting.
        sim::Dialogs::QueueAlertAnswer(button);
        const testsupport::RetriedRun run = testsupport::RunRetryingTimeOuts([&] {
            UpdateHttpServer server(HttpReply(200, body));
            ASSERT_TRUE(server.Started());
            SetUpdateEndpointForTesting(server.Url(kEndpointTarget));
            Do_SearchUpdate();
            // Each attempt must send exactly one request, for the endpoint target.
            EXPECT_EQ(server.Targets(), std::vector<std::string>{kEndpointTarget});
        });
        // Empty stderr means the final attempt's transfer did not fail.
        EXPECT_EQ(run.stderrText, "");
    }

    static std::string Text(Int32 index)
    {
        // A missing string yields "<missing>", so two absent texts cannot compare equal by
        // accident.
        return sim::Resources::String(module, PlivetRes::Messages, index).value_or("<missing>");
    }

    static GSResModule module;
};

GSResModule SearchUpdateTest::module = InvalidResModule;

TEST_F(SearchUpdateTest, SameVersionShowsNoAlert)
{
    // Version 3.9.1 is not newer than the running version, so no alert appears and nothing is
    // opened.
    RunOffer(Record("{\"major\":3,\"minor\":9,\"patch\":1}", "https://zarvo.example/get"), 1);
    EXPECT_TRUE(sim::Dialogs::Alerts().empty());
    EXPECT_TRUE(sim::Platform::OpenedUrls().empty());
}

struct OfferCase {
    const char* name;
    const char* version;
    std::string location;
    short button;
    bool opened;  // the location reaches the browser
};

// A location of exactly that many characters.
std::string LocationOfLength(std::size_t length)
{
    std::string location = "https://zarvo.example/get/";
    // resize pads the prefix with 'a' up to the length; every length used here is longer than the
    // prefix.
    location.resize(length, 'a');
    return location;
}

// Only an http or https location with a valid host and port, no user part, well-formed UTF-8, and
// at most 2048 characters reaches the browser; at 2049 characters it is refused. Pressing the
// second button opens nothing. In every case the alert itself is shown.
const OfferCase kOfferCases[] = {
    {"3.10.0, first button", "{\"major\":3,\"minor\":10,\"patch\":0}", "https://zarvo.example/plivet/3.10.0", 1, true},
    {"3.9.2, first button", "{\"major\":3,\"minor\":9,\"patch\":2}", "http://zarvo.example/get", 1, true},
    {"4.0.0, second button", "{\"major\":4,\"minor\":0,\"patch\":0}", "https://zarvo.example/get", 2, false},
    {"file location", "{\"major\":4,\"minor\":0,\"patch\":0}", "file:///etc/passwd", 1, false},
    {"javascript location", "{\"major\":4,\"minor\":0,\"patch\":0}", "javascript:alert(1)", 1, false},
    {"empty location", "{\"major\":4,\"minor\":0,\"patch\":0}", "", 1, false},
    {"location with user information", "{\"major\":4,\"minor\":0,\"patch\":0}",
     "https://zarvo.example@evil.example/get", 1, false},
    {"location with an invalid port", "{\"major\":4,\"minor\":0,\"patch\":0}", "https://zarvo.example:70000/get", 1,
     false},
    {"location with an invalid host", "{\"major\":4,\"minor\":0,\"patch\":0}", "https://zarvo..example/get", 1,
     false},
    {"location that is not UTF-8", "{\"major\":4,\"minor\":0,\"patch\":0}", "https://zarvo.example/\xC0\xAF", 1,
     false},
    {"location of 2048 characters", "{\"major\":4,\"minor\":0,\"patch\":0}", LocationOfLength(2048), 1, true},
    {"location of 2049 characters", "{\"major\":4,\"minor\":0,\"patch\":0}", LocationOfLength(2049), 1, false},
    {"location of 120022 characters", "{\"major\":4,\"minor\":0,\"patch\":0}", LocationOfLength(120022), 1,
     false},
};

TEST_F(SearchUpdateTest, NewerVersionIsOfferedAndOnlyAWebAddressIsOpened)
{
    for (const OfferCase& c : kOfferCases) {
        SCOPED_TRACE(c.name);
        // Alerts and opened addresses build up within one test, so each case starts from a fresh
        // host.
        sim::Reset();
        sim::AddOn::SetOwnResModule(module);
        RunOffer(Record(c.version, c.location), c.button);

        ASSERT_EQ(sim::Dialogs::Alerts().size(), 1u);
        const sim::Dialogs::Alert& alert = sim::Dialogs::Alerts()[0];
        EXPECT_EQ(alert.type, -2);
        EXPECT_EQ(alert.texts[0], Text(PlivetRes::MsgUpdateAvailable));
        EXPECT_EQ(alert.texts[1], Text(PlivetRes::MsgUpdateQuestion));
        EXPECT_EQ(alert.texts[2], "");
        EXPECT_EQ(alert.buttons[0], Text(PlivetRes::MsgUpdateOpenButton));
        EXPECT_EQ(alert.buttons[1], Text(PlivetRes::MsgUpdateLaterButton));
        EXPECT_EQ(alert.buttons[2], "");
        // The alert records the answer that was queued for it.
        EXPECT_EQ(alert.answer, c.button);

        if (c.opened)
            EXPECT_EQ(sim::Platform::OpenedUrls(), std::vector<std::string>{c.location});
        else
            EXPECT_TRUE(sim::Platform::OpenedUrls().empty());
    }
}

TEST_F(SearchUpdateTest, NoNetworkShowsNothing)
{
    // The port is left zero, so bind picks a free one; getsockname reads it back and close frees
    // it, so nothing listens there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(fd);

    SetUpdateEndpointForTesting("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + kEndpointTarget);
    testing::internal::CaptureStderr();
    Do_SearchUpdate();
    std::string err = testing::internal::GetCapturedStderr();
    // The failed transfer writes a line starting with this prefix to stderr, and no alert appears.
    EXPECT_EQ(err.rfind("curl_easy_perform() failed: ", 0), 0u) << err;
    EXPECT_TRUE(sim::Dialogs::Alerts().empty());
    EXPECT_TRUE(sim::Platform::OpenedUrls().empty());
}

TEST_F(SearchUpdateTest, AlertFailureEndsTheOfferQuietly)
{
    // The next DGAlert call throws; the offer must end without opening anything, and RunOffer
    // still requires empty stderr.
    sim::FrameworkFaults::ThrowOnNextCall("DGAlert", "out of memory");
    RunOffer(Record("{\"major\":4,\"minor\":0,\"patch\":0}", "https://zarvo.example/get"), 1);
    EXPECT_TRUE(sim::Platform::OpenedUrls().empty());
}

TEST_F(SearchUpdateTest, BuildAddressCarriesTheEndpointPathAndQuery)
{
    // The host is a build setting (test builds may point it at the loopback).
    SetUpdateEndpointForTesting("");
    // With the override cleared, the built address is either https or loopback http and ends with
    // the endpoint target; a non-empty override is returned exactly as given.
    const std::string url = UpdateEndpoint();
    EXPECT_TRUE(url.rfind("https://", 0) == 0 || url.rfind("http://127.0.0.1", 0) == 0) << url;
    ASSERT_GT(url.size(), std::string(kEndpointTarget).size());
    EXPECT_EQ(url.substr(url.size() - std::string(kEndpointTarget).size()), kEndpointTarget) << url;

    SetUpdateEndpointForTesting("http://127.0.0.1:1/x");
    EXPECT_EQ(UpdateEndpoint(), "http://127.0.0.1:1/x");
}

}  // namespace
