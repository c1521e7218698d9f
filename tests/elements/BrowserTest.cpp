// Opening web addresses: only absolute http(s) addresses with a host reach the
// system (recorded by the simulated host, never launched in tests).
#include "ElementsFixture.h"

#include "BrowserUtils.h"
#include "sim/Platform.hpp"

namespace {

class OpenBrowser : public ElementsFixture {};

TEST_F(OpenBrowser, AnythingButAWebAddressOpensNothing)
{
    const char* refused[] = {
        "",
        "not a url",
        "www.example.com",
        "example.com/guide",
        "/usr/share/doc",
        "file:///etc/passwd",
        "ftp://example.com/",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "http:",
        "http://",
        "https:///path-without-host",
        "http:example.com",
        "http://exa mple.com/",
        "http://example.com/a b",
        "http://example.com/\n--help",
        "https://example.com:/",
        "https://example.com:80a/",
        "http://example.com/\"quoted\"",
        "http://exa_mple.com/",
        "http://[::1/",
        "-http://example.com",
        "http://examp\xC3\xA9le.com/",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        zarvo::OpenBrowser(GS::UniString(text));
    }
    EXPECT_TRUE(sim::Platform::OpenedUrls().empty());
    EXPECT_FALSE(sim::Journal::Called("PLT_OpenURL"));
    EXPECT_TRUE(sim::Report::Lines().empty());
}

TEST_F(OpenBrowser, WebAddressesAreOpenedOnceEachAsGiven)
{
    const std::vector<std::string> accepted = {
        "https://example.com",
        "http://example.com/",
        "HTTPS://Example.COM/zarvo_update/guide.html?id=plivet&lang=en#start",
        "https://user@example.com:8443/path",
        "http://[2001:db8::1]:8080/",
        "http://127.0.0.1/",
    };
    for (const std::string& text : accepted)
        zarvo::OpenBrowser(GS::UniString(text));
    EXPECT_EQ(sim::Platform::OpenedUrls(), accepted);
}

}  // namespace
