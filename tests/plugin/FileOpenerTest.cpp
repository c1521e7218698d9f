// The opener command is an argument vector: the target stays one argument
// whatever it holds, and targets an opener could misread are refused.
#include "Plivet/FileOpener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

#ifdef __APPLE__
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

TEST(FileOpener, TargetIsOneArgumentWhateverItHolds)
{
    for (const char* target : {"/tmp/a b.pdf", "/tmp/x; rm -rf ~", "https://x.example/?a=1&b=$(id)", "`id`", "a'b\"c"}) {
        SCOPED_TRACE(target);
        EXPECT_THAT(OpenerCommand(target), ElementsAre(kOpener, target));
    }
}

TEST(FileOpener, RefusesTargetsThatAreNotPlainText)
{
    for (const std::string& target : {std::string(), std::string("-a"), std::string("--help"),
                                     std::string("a\nb"), std::string("a\0b", 3), std::string("\x1b[2J")}) {
        SCOPED_TRACE(target);
        EXPECT_THAT(OpenerCommand(target), IsEmpty());
        EXPECT_FALSE(OpenFileOnOSX(target));  // refused before anything starts
    }
}
