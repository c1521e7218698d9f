#include "Updater.h"

#include "support/update_http_server.h"
#include "support/update_retry.h"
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

// A check of `url`, made again while it only ran out of time (see update_retry.h).
CheckResult CheckPatiently(const std::string& url, const std::string& trustedCertificate, std::string& stderrText)
{
    CheckResult result;
    stderrText = testsupport::RunRetryingTimeOuts([&] {
                     Updater updater;
                     if (!trustedCertificate.empty())
                         updater.TrustCertificateAuthoritiesForTesting(trustedCertificate);
                     updater.Setup(url, "...", 3, 9, 1);
                     result = updater.CheckUpdate();
                 }).stderrText;
    return result;
}

// An HTTPS endpoint with a certificate made for this test run. The server
// takes enough connections for the checks made again after a time-out (a
// check here makes two at most, one and its redirect).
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
        return CheckPatiently(tls.Url(target), trustTestCertificate ? tls.CertificateFile() : "", stderrText);
    }

    UpdateTlsServer tls{2 * testsupport::kMaxTimedOutAttempts};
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
    UpdateTlsServer other(testsupport::kMaxTimedOutAttempts, "DNS:update.zarvo.example");
    ASSERT_TRUE(other.Started()) << other.Error();
    ASSERT_TRUE(other.SetReply("/v", WholeReply("HTTP/1.0 200 OK\r\n", kRecord)));
    std::string stderrText;
    EXPECT_EQ(CheckPatiently(other.Url("/v"), other.CertificateFile(), stderrText), CheckResult(false, ""));
    ExpectCertificateRefusal(stderrText);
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
