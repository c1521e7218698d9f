/*
 * Builds one picture's file name from a wanted name. It keeps ASCII letters, digits, '-', '_' and
 * '.', and turns any other byte, or a whole non-ASCII sequence, into one '_'. It then adds "-2",
 * "-3", ... until the name, in lower case, is not yet in `taken`.
 */
#include "scenario/pictures/FileNames.hpp"

#include <algorithm>

namespace scenario::pictures {
namespace {

constexpr std::size_t kLongest = 100;  // well under the 255 bytes file systems allow

bool Safe(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

// A byte that continues a UTF-8 sequence.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return s;
}

}  // namespace

std::string FileNames::Take(const std::string& wanted)
{
    std::string base;
    bool inSequence = false;
    // The cut counts output bytes, so the base holds at most 100 characters. The suffix and ".svg"
    // come on top of that.
    for (std::size_t i = 0; i < wanted.size() && base.size() < kLongest; ++i) {
        const char c = wanted[i];
        if (Safe(c))
            base += c;
        else if (!(inSequence && Continues(c)))
            base += '_';
        inSequence = static_cast<unsigned char>(c) >= 0x80;
    }
    std::string name = base;
    for (int n = 2; taken.count(Lower(name)) != 0; ++n)
        name = base + "-" + std::to_string(n);
    taken.insert(Lower(name));
    return name + ".svg";
}

}  // namespace scenario::pictures
