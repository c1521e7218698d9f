// Opening web addresses: only absolute http(s) addresses with a host reach the
// system (recorded by the simulated host, never launched in tests).
#include "ElementsFixture.h"

#include "BrowserUtils.h"
#include "sim/Platform.hpp"

#include <string>
#include <vector>

namespace {

class OpenBrowser : public ElementsFixture {};

// A web address of exactly that many characters.
std::string AddressOfLength(std::size_t length)
{
    std::string address = "https://example.com/";
    address.resize(length, 'a');
    return address;
}

TEST_F(OpenBrowser, AnythingButAWebAddressOpensNothing)
{
    const std::vector<std::string> refused = {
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
        // user information hides the real host
        "https://good.example@evil.example/",
        "https://user:secret@example.com/",
        "https://@example.com/",
        "https://user@example.com:8443/path",
        // ports
        "https://example.com:0/",
        "https://example.com:65536/",
        "https://example.com:99999/",
        "https://example.com:443:443/",
        // host names
        "https://-example.com/",
        "https://example-.com/",
        "https://exa..mple.com/",
        "https://.example.com/",
        "https://example.com./",
        "https://a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z.a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z."
        "a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z.a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z."
        "a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z/",
        "https://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.example/",  // 64
        // IP literals
        "https://999.1.1.1/",
        "https://1.2.3/",
        "https://1.2.3.4.5/",
        "https://0x7f.0.0.1/",
        "https://127.0.0.01/",
        "https://example.123/",
        "http://[::g]/",
        "http://[]/",
        "http://[fe80::1%25eth0]/",
        "http://[1:2:3:4:5:6:7:8:9]/",
        // longer than browsers take
        AddressOfLength(2049),
        AddressOfLength(120022),
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text.substr(0, 80));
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
        "https://example.com:8443/path?to=user@example.com",
        "http://[2001:db8::1]:8080/",
        "http://[::ffff:192.0.2.1]/",
        "http://127.0.0.1/",
        "http://192.168.0.255:65535/",
        "https://localhost:1/",
        "https://xn--caf-dma.example/",
        "https://a-b.3com.example/",
        "https://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.example/",  // 63
        AddressOfLength(2048),
    };
    for (const std::string& text : accepted)
        zarvo::OpenBrowser(GS::UniString(text));
    EXPECT_EQ(sim::Platform::OpenedUrls(), accepted);
}

}  // namespace
