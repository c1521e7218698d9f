#include "Updater.h"

#include "support/update_http_server.h"
#include "support/update_tls_server.h"

#include <gtest/gtest.h>

namespace {

using testsupport::HttpReply;
using testsupport::UpdateHttpServer;
using testsupport::UpdateTlsServer;
using zarvo::Updater;

using CheckResult = std::pair<bool, std::string>;

const std::string kRecord =
    "{\"version\":{\"major\":3,\"minor\":10,\"patch\":0},\"update_location\":\"https://zarvo.example/get\"}";

std::string WholeReply(const std::string& statusAndHeaders, const std::string& body = "")
{
    return statusAndHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

void ExpectCertificateRefusal(const std::string& err)
{
    EXPECT_EQ(err.rfind("curl_easy_perform() failed: ", 0), 0u) << err;
    EXPECT_NE(err.find("certificate"), std::string::npos) << err;
}

// An HTTPS endpoint with a certificate made for this test run.
class UpdaterTlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tls.Started()) << tls.Error();
        ASSERT_TRUE(tls.SetReply("/zarvo_update.php?id=plivet",
                                 WholeReply("HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n", kRecord)));
    }

    CheckResult Check(const std::string& target, bool trustTestCertificate)
    {
        Updater updater;
        if (trustTestCertificate)
            updater.TrustCertificateAuthoritiesForTesting(tls.CertificateFile());
        updater.Setup(tls.Url(target), "...", 3, 9, 1);
        testing::internal::CaptureStderr();
        CheckResult result = updater.CheckUpdate();
        stderrText = testing::internal::GetCapturedStderr();
        return result;
    }

    UpdateTlsServer tls;
    std::string stderrText;
};

TEST_F(UpdaterTlsTest, SelfSignedCertificateIsRefused)
{
    EXPECT_EQ(Check("/zarvo_update.php?id=plivet", false), CheckResult(false, ""));
    ExpectCertificateRefusal(stderrText);
}

// The same server is accepted once its certificate is trusted: the refusal
// above comes from the certificate check, not from a broken server.
TEST_F(UpdaterTlsTest, TrustedTestAuthorityIsAccepted)
{
    EXPECT_EQ(Check("/zarvo_update.php?id=plivet", true), CheckResult(true, "https://zarvo.example/get"));
    EXPECT_EQ(stderrText, "");
}

TEST(UpdaterTlsName, CertificateForAnotherNameIsRefusedEvenWhenTrusted)
{
    UpdateTlsServer other(4, "DNS:update.zarvo.example");
    ASSERT_TRUE(other.Started()) << other.Error();
    ASSERT_TRUE(other.SetReply("/v", WholeReply("HTTP/1.0 200 OK\r\n", kRecord)));
    Updater updater;
    updater.TrustCertificateAuthoritiesForTesting(other.CertificateFile());
    updater.Setup(other.Url("/v"), "...", 3, 9, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(updater.CheckUpdate(), CheckResult(false, ""));
    ExpectCertificateRefusal(testing::internal::GetCapturedStderr());
}

TEST_F(UpdaterTlsTest, RedirectFromHttpsToPlainHttpIsRefused)
{
    UpdateHttpServer plain(HttpReply(200, kRecord));
    ASSERT_TRUE(plain.Started());
    ASSERT_TRUE(tls.SetReply("/moved", WholeReply("HTTP/1.0 302 Found\r\nLocation: " + plain.Url("/v") + "\r\n")));
    EXPECT_EQ(Check("/moved", true), CheckResult(false, ""));
    EXPECT_EQ(stderrText.rfind("curl_easy_perform() failed: ", 0), 0u) << stderrText;
    EXPECT_EQ(plain.Connections(), 0u);
}

TEST_F(UpdaterTlsTest, RedirectFromHttpsToHttpsIsFollowed)
{
    ASSERT_TRUE(tls.SetReply("/moved", WholeReply("HTTP/1.0 302 Found\r\nLocation: " +
                                                  tls.Url("/zarvo_update.php?id=plivet") + "\r\n")));
    EXPECT_EQ(Check("/moved", true), CheckResult(true, "https://zarvo.example/get"));
}

}  // namespace
