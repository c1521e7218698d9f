// The update tests reach only servers they start on 127.0.0.1. libcurl would
// send their requests through a proxy named in the environment, so every proxy
// setting is cleared before any test runs.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const char* const kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                       "all_proxy",  "ALL_PROXY",  "ftp_proxy",   "FTP_PROXY"};

const bool kProxiesCleared = [] {
    for (const char* name : kProxyVariables)
        ::unsetenv(name);
    ::setenv("no_proxy", "*", 1);
    ::setenv("NO_PROXY", "*", 1);
    return true;
}();

TEST(LoopbackOnly, NoProxyCanRedirectTheTestRequests)
{
    EXPECT_TRUE(kProxiesCleared);
    for (const char* name : kProxyVariables)
        EXPECT_EQ(std::getenv(name), nullptr) << name;
    ASSERT_NE(std::getenv("no_proxy"), nullptr);
    EXPECT_STREQ(std::getenv("no_proxy"), "*");
}

}  // namespace
