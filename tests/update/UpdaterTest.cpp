/*
 * Tests Updater: Setup stores an endpoint and the running version, CheckUpdate fetches the
 * endpoint through libcurl and returns whether the reply names a newer version, along with its
 * update location, and LastResponse holds the body received. Reply parsing is checked with one
 * local server that picks a case by the index in the query. IsNewerVersion and ReadUpdateReply are
 * checked directly for version order and deep nesting. Transfer failures are expected to give
 * (false, "") and exactly one line on stderr. WriteCallback is checked directly against the
 * response size limit.
 */
#include "Updater.h"

#include "support/stalled_resolver.h"
#include "support/update_http_server.h"
#include "support/update_retry.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace {

using testsupport::HttpRedirect;
using testsupport::HttpReply;
using testsupport::HttpReplyUntilClose;
using testsupport::UpdateHttpServer;
using testsupport::UpdateServerReply;
using zarvo::Updater;

using CheckResult = std::pair<bool, std::string>;

// The changelog is a non-empty array here, and other cases vary or drop it.
std::string Record(const std::string& version, const std::string& location = "https://zarvo.example/get")
{
    return "{\"version\":" + version + ",\"update_location\":\"" + location + "\",\"changelog\":[\"fixes\"]}";
}

// The parts are unsigned long long so cases can write values past 32 bits, such as 4294967296.
std::string Version(unsigned long long major, unsigned long long minor, unsigned long long patch)
{
    return "{\"major\":" + std::to_string(major) + ",\"minor\":" + std::to_string(minor) +
           ",\"patch\":" + std::to_string(patch) + "}";
}

// Captures what the check writes to the standard error stream.
class StderrCapture {
public:
    // Capture starts on construction. If Take was never called, for example because an ASSERT left
    // the test early, the destructor ends it, so stderr is not left captured for later tests.
    StderrCapture() { testing::internal::CaptureStderr(); }
    ~StderrCapture()
    {
        if (!taken)
            testing::internal::GetCapturedStderr();
    }
    std::string Take()
    {
        taken = true;
        return testing::internal::GetCapturedStderr();
    }

private:
    bool taken = false;
};

// One check of `url` by a fresh updater, made again while it only ran out of
// time (see update_retry.h).
struct PatientCheck {
    CheckResult result;
    std::string stderrText;
    std::string lastResponse;
    int attempts = 0;
};

// Each attempt uses a fresh Updater with running version 3.9.1. The result and last response come
// from the final attempt, and stderrText and attempts come from the RetriedRun.
PatientCheck CheckPatiently(const std::string& url)
{
    PatientCheck check;
    testsupport::RetriedRun run = testsupport::RunRetryingTimeOuts([&] {
        Updater updater;
        updater.Setup(url, "...", 3, 9, 1);
        check.result = updater.CheckUpdate();
        check.lastResponse = updater.LastResponse();
    });
    check.stderrText = run.stderrText;
    check.attempts = run.attempts;
    return check;
}

void ExpectOneTransferFailureLine(const std::string& err)
{
    // The failure must be one line with this prefix, ending in a newline.
    EXPECT_EQ(err.rfind("curl_easy_perform() failed: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.back(), '\n');
}

// ---------------------------------------------------------------------------
// Replies, one server answering each case under its own target.

struct ReplyCase {
    const char* name;
    std::string reply;  // the body
    CheckResult expected;
    int status = 200;
};

const std::vector<ReplyCase>& ReplyCases()
{
    static const std::vector<ReplyCase> cases = {
        {"3.9.2 is newer", Record(Version(3, 9, 2)), {true, "https://zarvo.example/get"}},
        {"3.10.0 is newer", Record(Version(3, 10, 0)), {true, "https://zarvo.example/get"}},
        {"4.0.0 is newer", Record(Version(4, 0, 0)), {true, "https://zarvo.example/get"}},
        {"3.9.1 is the same", Record(Version(3, 9, 1)), {false, "https://zarvo.example/get"}},
        {"3.8.9 is older", Record(Version(3, 8, 9)), {false, "https://zarvo.example/get"}},
        {"2.99.99 is older", Record(Version(2, 99, 99)), {false, "https://zarvo.example/get"}},
        {"2.4294967295.0 is older", Record(Version(2, 4294967295ULL, 0)), {false, "https://zarvo.example/get"}},
        {"minor past 32 bits reads 0", Record(Version(3, 4294967296ULL, 5)), {false, "https://zarvo.example/get"}},
        {"missing patch reads 0", Record("{\"major\":3,\"minor\":9}"), {false, "https://zarvo.example/get"}},
        {"negative patch reads 0, not a huge number", Record("{\"major\":3,\"minor\":9,\"patch\":-2}"),
         {false, "https://zarvo.example/get"}},
        {"negative major reads 0", Record("{\"major\":-4,\"minor\":0,\"patch\":0}"),
         {false, "https://zarvo.example/get"}},
        {"fractional minor reads 0", Record("{\"major\":3,\"minor\":10.0,\"patch\":0}"),
         {false, "https://zarvo.example/get"}},
        {"fractional major reads 0", Record("{\"major\":4.5,\"minor\":9,\"patch\":2}"),
         {false, "https://zarvo.example/get"}},
        {"no changelog", "{\"version\":" + Version(3, 10, 0) + ",\"update_location\":\"u\"}", {true, "u"}},
        {"changelog not an array", "{\"version\":" + Version(3, 10, 0) + ",\"update_location\":\"u\",\"changelog\":7}",
         {true, "u"}},
        {"no version: 0.0.0, location still read", "{\"update_location\":\"u\"}", {false, "u"}},
        {"version not an object", "{\"version\":\"4.0.0\",\"update_location\":\"u\"}", {false, "u"}},
        {"no update_location", "{\"version\":" + Version(4, 0, 0) + "}", {true, ""}},
        {"update_location not a string", "{\"version\":" + Version(4, 0, 0) + ",\"update_location\":5}", {true, ""}},
        {"update_location cut at an escaped NUL",
         "{\"version\":" + Version(4, 0, 0) + ",\"update_location\":\"https://a\\u0000b\"}", {true, "https://a"}},
        {"update_location not well-formed UTF-8 is refused",
         "{\"version\":" + Version(4, 0, 0) + ",\"update_location\":\"https://zarvo.example/\xED\xA0\x80\"}",
         {true, ""}},
        {"not JSON", "<html><body>Bad gateway</body></html>", {false, ""}},
        {"empty body", "", {false, ""}},
        {"array, not an object", "[" + Record(Version(4, 0, 0)) + "]", {false, ""}},
        {"string, not an object", "\"4.0.0\"", {false, ""}},
        {"trailing garbage", Record(Version(4, 0, 0)) + " x", {false, ""}},
        {"raw NUL after a whole record ends the reply", Record(Version(4, 0, 0)) + std::string(1, '\0') + "junk",
         {true, "https://zarvo.example/get"}},
        {"raw NUL before a whole record", std::string(1, '\0') + Record(Version(4, 0, 0)), {false, ""}},
        {"raw NUL inside the record",
         "{\"version\":" + Version(4, 0, 0) + ",\"update_location\":\"a" + std::string(1, '\0') + "b\"}", {false, ""}},
        {"HTTP error status with a JSON body is read like any reply", Record(Version(4, 0, 0)),
         {true, "https://zarvo.example/get"}, 500},
        {"HTTP error status with an error page", "<html>Not here</html>", {false, ""}, 404},
        {"whitespace around the record", "\r\n  " + Record(Version(3, 9, 2)) + "\n\n", {true,
         "https://zarvo.example/get"}},
    };
    // The vector is built once on first use. The server and the test index the same vector, so the
    // index in each URL stays valid.
    return cases;
}

class UpdaterReplyTest : public ::testing::Test {
protected:
    UpdaterReplyTest()
        : server(
              [](const std::string& target) {
                  // Targets without "case=" get a 404; the index after it, 5 characters on, picks
                  // the case.
                  auto at = target.find("case=");
                  if (at == std::string::npos)
                      return HttpReply(404, "");
                  const ReplyCase& c = ReplyCases().at(std::stoul(target.substr(at + 5)));
                  return HttpReply(c.status, c.reply);
              },
              256)
    {
    }
    UpdateHttpServer server;
};

TEST_F(UpdaterReplyTest, VersionRecordsAreReadAndComparedWithTheRunningVersion)
{
    ASSERT_TRUE(server.Started());
    std::size_t attempts = 0;
    for (std::size_t i = 0; i < ReplyCases().size(); ++i) {
        const ReplyCase& c = ReplyCases()[i];
        SCOPED_TRACE(c.name);
        PatientCheck check =
            CheckPatiently(server.Url("/zarvo_update/zarvo_update.php?id=plivet&case=" + std::to_string(i)));
        EXPECT_EQ(check.result, c.expected);
        EXPECT_EQ(check.stderrText, "");
        // Every attempt counts, so equal connections prove that each attempt made exactly one
        // request.
        attempts += std::size_t(check.attempts);
    }
    EXPECT_EQ(server.Connections(), attempts);
}

TEST(UpdaterVersionOrder, ComparesMajorThenMinorThenPatchUnsigned)
{
    struct Case {
        std::uint32_t v[3];
        bool newer;
    };
    const Case cases[] = {
        {{3, 9, 2}, true},          {{3, 10, 0}, true},  {{4, 0, 0}, true},          {{3, 9, 1}, false},
        {{3, 8, 9}, false},         {{2, 99, 99}, false}, {{2, 4294967295u, 0}, false}, {{3, 9, 4294967295u}, true},
        {{4294967295u, 0, 0}, true}, {{0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v[0]) + "." + std::to_string(c.v[1]) + "." + std::to_string(c.v[2]));
        // Parts compare as unsigned 32-bit values, major first: 3.9.4294967295 and 4294967295.0.0
        // are newer, 0.0.0 is not.
        EXPECT_EQ(zarvo::IsNewerVersion(c.v[0], c.v[1], c.v[2], 3, 9, 1), c.newer);
    }
}

// A reply nested far deeper than any stack would allow a recursive parser.
TEST(UpdaterReplyDepth, DeeplyNestedReplyIsReadWithoutExhaustingTheStack)
{
    // 300000 nested brackets come before the record, which must still be found. The reply stays
    // under kMaxResponseBytes so the size limit plays no part, and brackets that are never closed
    // give (false, "").
    const std::size_t depth = 300000;
    std::string reply = "{\"pad\":" + std::string(depth, '[') + std::string(depth, ']') +
                        ",\"version\":" + Version(4, 0, 0) + ",\"update_location\":\"u\"}";
    ASSERT_LT(reply.size(), Updater::kMaxResponseBytes);
    EXPECT_EQ(zarvo::ReadUpdateReply(reply, 3, 9, 1), CheckResult(true, "u"));
    EXPECT_EQ(zarvo::ReadUpdateReply(std::string(depth, '['), 3, 9, 1), CheckResult(false, ""));
}

// ---------------------------------------------------------------------------

TEST(UpdaterChecks, CheckBeforeSetupSendsNothing)
{
    UpdateHttpServer server(HttpReply(200, Record(Version(9, 0, 0))));
    ASSERT_TRUE(server.Started());
    Updater updater;
    StderrCapture err;
    // Without Setup there is no endpoint: no connection is made and nothing is written to stderr.
    EXPECT_EQ(updater.CheckUpdate(), CheckResult(false, ""));
    EXPECT_EQ(err.Take(), "");
    EXPECT_EQ(server.Connections(), 0u);
}

TEST(UpdaterChecks, EachCheckGetsItsOwnReply)
{
    // The second reply is shorter; stale bytes of the first would spoil its parse.
    const std::string first =
        Record(Version(4, 0, 0), "https://zarvo.example/a-rather-long-location/for/the/first/reply");
    const std::string second = "{\"version\":" + Version(3, 9, 2) + "}";
    // Target "/1" gets the first body and any other target gets the second.
    UpdateHttpServer server([&](const std::string& target) { return HttpReply(200, target == "/1" ? first : second); });
    ASSERT_TRUE(server.Started());
    // One updater for both checks, each made again while it only ran out of time.
    Updater updater;
    CheckResult result;
    auto checkOf = [&](const std::string& target) {
        // target is copied because the inner lambda outlives checkOf's parameter; the other
        // captures live in the test's scope.
        return [&updater, &result, &server, target] {
            updater.Setup(server.Url(target), "...", 3, 9, 1);
            result = updater.CheckUpdate();
        };
    };
    EXPECT_EQ(testsupport::RunRetryingTimeOuts(checkOf("/1")).stderrText, "");
    EXPECT_EQ(result, CheckResult(true, "https://zarvo.example/a-rather-long-location/for/the/first/reply"));
    EXPECT_EQ(testsupport::RunRetryingTimeOuts(checkOf("/2")).stderrText, "");
    // The second record has no update_location, so the location is "", and LastResponse equal to
    // the second body shows the buffer was replaced, not appended to.
    EXPECT_EQ(result, CheckResult(true, ""));
    EXPECT_EQ(updater.LastResponse(), second);
}

TEST(UpdaterChecks, SetupOverwritesEndpointAndVersion)
{
    UpdateHttpServer server([](const std::string& target) {
        // The location repeats the target, so the result shows which endpoint was fetched.
        return HttpReply(200, Record(target == "/new" ? Version(5, 0, 0) : Version(1, 0, 0), target));
    });
    ASSERT_TRUE(server.Started());
    Updater updater;
    CheckResult result;
    testsupport::RunRetryingTimeOuts([&] {
        updater.Setup(server.Url("/old"), "a", 0, 0, 1);
        result = updater.CheckUpdate();
    });
    // With running version 0.0.1 from "/old", 1.0.0 is newer; after Setup again with 5.0.0 and
    // "/new", the served 5.0.0 is not.
    EXPECT_EQ(result, CheckResult(true, "/old"));
    testsupport::RunRetryingTimeOuts([&] {
        updater.Setup(server.Url("/new"), "b", 5, 0, 0);
        result = updater.CheckUpdate();
    });
    EXPECT_EQ(result, CheckResult(false, "/new"));
}

TEST(UpdaterChecks, TheSingleInstanceIsShared)
{
    // instance() returns the same object on every call.
    EXPECT_EQ(&Updater::instance(), &Updater::instance());
}

// ---------------------------------------------------------------------------
// Transfer failures: no update and one line on the standard error stream.

TEST(UpdaterTransfer, SilentServerTimesOutWithinTheLimit)
{
    // The server never answers, so a time-out is expected and no retry wrapper is used.
    UpdateHttpServer server(testsupport::SilentReply());
    ASSERT_TRUE(server.Started());
    Updater updater;
    updater.Setup(server.Url("/zarvo_update/zarvo_update.php?id=plivet"), "...", 3, 9, 1);
    StderrCapture err;
    auto start = std::chrono::steady_clock::now();
    CheckResult result = updater.CheckUpdate();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string text = err.Take();
    std::printf("silent server: the check gave up after %.3f s\n", seconds);
    EXPECT_EQ(result, CheckResult(false, ""));
    // The check must give up within 3 s, after one connection and with one stderr line.
    EXPECT_LT(seconds, 3.0);
    ExpectOneTransferFailureLine(text);
    EXPECT_EQ(server.Connections(), 1u);
}

TEST(UpdaterTransfer, AStalledNameLookupDoesNotHoldTheCheck)
{
    // The system's resolver hangs on this name until the test lets it go (or a
    // minute passes); the check must give up on its own time-out, before any
    // stalled lookup has ended.
    const std::size_t startedBefore = testsupport::StalledLookupsStarted();
    const std::size_t endedBefore = testsupport::StalledLookupsEnded();
    Updater updater;
    updater.Setup(std::string("https://update") + testsupport::kStalledSuffix + "/zarvo_update.php", "...", 3, 9, 1);
    StderrCapture err;
    const CheckResult result = updater.CheckUpdate();
    // Both counts are read before the lookups are released, so a lookup ending after that cannot
    // count as having ended before the return.
    const std::size_t endedAtReturn = testsupport::StalledLookupsEnded();
    const std::size_t startedAtReturn = testsupport::StalledLookupsStarted();
    testsupport::ReleaseStalledLookups();

    EXPECT_EQ(result, CheckResult(false, ""));
    ExpectOneTransferFailureLine(err.Take());
    // One new start proves the name reached the resolver; unchanged ends prove the check returned
    // while the lookup was still stalled.
    EXPECT_EQ(startedAtReturn, startedBefore + 1) << "the lookup never reached the resolver";
    EXPECT_EQ(endedAtReturn, endedBefore) << "the check waited for the stalled lookup to end";
}

TEST(UpdaterTransfer, PortWithNothingListeningGivesNoUpdate)
{
    // Take a free port from the system, then let it go: nothing listens there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(fd);

    Updater updater;
    updater.Setup("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/v", "...", 3, 9, 1);
    StderrCapture err;
    EXPECT_EQ(updater.CheckUpdate(), CheckResult(false, ""));
    ExpectOneTransferFailureLine(err.Take());
}

TEST(UpdaterTransfer, RedirectChainIsFollowed)
{
    CheckResult result;
    std::vector<std::string> targets;
    testsupport::RunRetryingTimeOuts([&] {
        UpdateHttpServer server([&](const std::string& target) -> UpdateServerReply {
            if (target == "/a")
                return HttpRedirect("/b", 301);
            if (target == "/b")
                return HttpRedirect("/c", 307);
            return HttpReply(200, Record(Version(3, 10, 0), "https://zarvo.example/c"));
        });
        ASSERT_TRUE(server.Started());
        Updater updater;
        updater.Setup(server.Url("/a"), "...", 3, 9, 1);
        result = updater.CheckUpdate();
        targets = server.Targets();
    });
    EXPECT_EQ(result, CheckResult(true, "https://zarvo.example/c"));
    EXPECT_EQ(targets, (std::vector<std::string>{"/a", "/b", "/c"}));
}

TEST(UpdaterTransfer, EndlessRedirectsStopAfterAHandful)
{
    CheckResult result;
    std::size_t connections = 0;
    testsupport::RetriedRun run = testsupport::RunRetryingTimeOuts([&] {
        UpdateHttpServer server([&](const std::string& target) {
            // Offset 2 skips "/r", so each target "/rN" redirects to "/rN+1".
            int n = std::atoi(target.c_str() + 2);
            return HttpRedirect("/r" + std::to_string(n + 1));
        });
        ASSERT_TRUE(server.Started());
        Updater updater;
        updater.Setup(server.Url("/r0"), "...", 3, 9, 1);
        result = updater.CheckUpdate();
        connections = server.Connections();
    });
    EXPECT_EQ(result, CheckResult(false, ""));
    ExpectOneTransferFailureLine(run.stderrText);
    // The line must not be the time-out line, so the stop came from the redirect limit.
    EXPECT_NE(run.stderrText, testsupport::kTransferTimeOutLine);
    // The first request plus one for each followed redirect gives kMaxRedirects + 1 connections.
    EXPECT_EQ(connections, std::size_t(Updater::kMaxRedirects) + 1);
}

TEST(UpdaterTransfer, RedirectToAnotherProtocolIsRefused)
{
    const char* locations[] = {"file:///etc/hostname", "ftp://127.0.0.1/v", "gopher://127.0.0.1/v"};
    for (const char* location : locations) {
        SCOPED_TRACE(location);
        UpdateHttpServer server(HttpRedirect(location), testsupport::kMaxTimedOutAttempts);
        ASSERT_TRUE(server.Started());
        PatientCheck check = CheckPatiently(server.Url("/v"));
        // A redirect to file, ftp or gopher ends the check with a transfer failure, not a
        // time-out.
        EXPECT_EQ(check.result, CheckResult(false, ""));
        ExpectOneTransferFailureLine(check.stderrText);
        EXPECT_NE(check.stderrText, testsupport::kTransferTimeOutLine);
    }
}

TEST(UpdaterTransfer, EndpointOfAnotherProtocolIsNotFetched)
{
    Updater updater;
    // With a file endpoint, nothing is fetched and LastResponse stays empty.
    updater.Setup("file:///etc/hostname", "...", 0, 0, 0);
    StderrCapture err;
    EXPECT_EQ(updater.CheckUpdate(), CheckResult(false, ""));
    ExpectOneTransferFailureLine(err.Take());
    EXPECT_EQ(updater.LastResponse(), "");
}

// A reply larger than the limit is cut off, announced or not.
TEST(UpdaterTransfer, OversizedReplyIsCutOffAndGivesNoUpdate)
{
    // The body begins with a newer record followed by twice the limit in spaces, so reading the
    // whole body would give (true, ...); (false, "") shows it was cut off.
    std::string huge = Record(Version(9, 0, 0)) + std::string(2 * Updater::kMaxResponseBytes, ' ');
    struct Case {
        const char* name;
        UpdateServerReply reply;
    };
    const Case cases[] = {
        {"with Content-Length", HttpReply(200, huge)},
        {"until the connection closes", HttpReplyUntilClose(200, huge)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateHttpServer server(c.reply, testsupport::kMaxTimedOutAttempts);
        ASSERT_TRUE(server.Started());
        PatientCheck check = CheckPatiently(server.Url("/v"));
        EXPECT_EQ(check.result, CheckResult(false, ""));
        ExpectOneTransferFailureLine(check.stderrText);
        EXPECT_NE(check.stderrText, testsupport::kTransferTimeOutLine);
        // Whatever was kept is at most the limit.
        EXPECT_LE(check.lastResponse.size(), Updater::kMaxResponseBytes);
    }
}

TEST(UpdaterTransfer, ReplyOfExactlyTheLimitIsRead)
{
    std::string record = Record(Version(9, 0, 0), "u");
    // The record is padded with spaces to exactly kMaxResponseBytes; whitespace after the record
    // is allowed, so the reply reads as newer.
    std::string reply = record + std::string(Updater::kMaxResponseBytes - record.size(), ' ');
    ASSERT_EQ(reply.size(), Updater::kMaxResponseBytes);
    UpdateHttpServer server(HttpReplyUntilClose(200, reply), testsupport::kMaxTimedOutAttempts);
    ASSERT_TRUE(server.Started());
    EXPECT_EQ(CheckPatiently(server.Url("/v")).result, CheckResult(true, "u"));
}

// ---------------------------------------------------------------------------

TEST(UpdaterWriteCallback, AppendsUpToTheLimitAndStopsBeyondIt)
{
    const unsigned long limit = Updater::kMaxResponseBytes;
    std::string chunk(4096, 'x');
    struct Case {
        const char* name;
        unsigned long held;  // bytes already received
        unsigned long size, count;
        bool accepted;
    };
    // Accepted products stay within the 4096-byte chunk, e.g. 16 × 256 = 4096. limit − 4095 + 4096
    // = limit + 1, one byte too many. The true product of ~0UL and 2 does not fit an unsigned
    // long, so the callback must refuse rather than use the wrapped product.
    const Case cases[] = {
        {"first chunk", 0, 1, 4096, true},
        {"size and count multiply", 0, 16, 256, true},
        {"ends exactly at the limit", limit - 4096, 1, 4096, true},
        {"one byte past the limit", limit - 4095, 1, 4096, false},
        {"already full", limit, 1, 1, false},
        {"product overflows", 0, ~0UL, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text(c.held, 'a');
        unsigned long answer = Updater::WriteCallback(chunk.data(), c.size, c.count, &text);
        if (c.accepted) {
            EXPECT_EQ(answer, c.size * c.count);
            EXPECT_EQ(text.size(), c.held + c.size * c.count);
        } else {
            // Any answer other than size × count makes libcurl end the transfer with an error; the
            // text must stay unchanged.
            EXPECT_NE(answer, c.size * c.count);
            EXPECT_EQ(text.size(), c.held);
        }
    }
}

}  // namespace
