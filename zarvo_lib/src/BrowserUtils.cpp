#include "BrowserUtils.h"

#include "ACAPI_Platform.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zarvo {
namespace {

// The longest address every common browser opens; a longer one from the
// network is no page to send the user to.
constexpr std::size_t kMaxAddressLength = 2048;

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

bool IsUrlCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F)
        return false;
    return std::strchr("\"<>\\^`{|}", c) == nullptr;
}

// A dotted quad of decimal numbers 0 to 255, without leading zeros (which some
// readers take for octal).
bool IsIPv4Literal(const std::string& host)
{
    std::size_t parts = 0;
    std::size_t begin = 0;
    while (begin <= host.size()) {
        std::size_t end = host.find('.', begin);
        if (end == std::string::npos)
            end = host.size();
        const std::string part = host.substr(begin, end - begin);
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0'))
            return false;
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        if (std::stoi(part) > 255)
            return false;
        ++parts;
        begin = end + 1;
    }
    return parts == 4;
}

// A bracketed IPv6 literal without a zone.
bool IsIPv6Literal(const std::string& host)
{
    if (host.size() < 4 || host.front() != '[' || host.back() != ']')
        return false;
    in6_addr address{};
    return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &address) == 1;
}

// A DNS name: labels of 1 to 63 letters, digits and '-', not starting or ending
// with '-', at most 253 characters in all. A name whose last label is a number
// would be read as an IPv4 address, so it must be a valid one.
bool IsHostName(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    if (host.front() == '[')
        return IsIPv6Literal(host);
    std::size_t begin = 0;
    std::string last;
    while (begin <= host.size()) {
        std::size_t end = host.find('.', begin);
        if (end == std::string::npos)
            end = host.size();
        const std::string label = host.substr(begin, end - begin);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
                return false;
        last = label;
        begin = end + 1;
    }
    const bool numericEnd =
        std::all_of(last.begin(), last.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    return !numericEnd || IsIPv4Literal(host);
}

// host[:port]. User information (user@host) is refused: it makes an address
// such as https://good.example@evil.example/ look like another host's.
bool IsAuthority(const std::string& authority)
{
    if (authority.find('@') != std::string::npos)
        return false;
    std::string host = authority;
    const std::size_t colon = authority.rfind(':');
    const std::size_t bracket = authority.rfind(']');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        const std::string port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5)
            return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        const long number = std::stol(port);
        if (number < 1 || number > 65535)
            return false;
        host = authority.substr(0, colon);
    }
    return IsHostName(host);
}

}  // namespace

bool IsWebAddress(const std::string& address)
{
    if (address.size() > kMaxAddressLength)
        return false;
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else
        return false;
    for (char c : address)
        if (!IsUrlCharacter(c))
            return false;
    const std::size_t end = address.find_first_of("/?#", rest);
    return IsAuthority(address.substr(rest, end == std::string::npos ? std::string::npos : end - rest));
}

void OpenBrowser(const GS::UniString& address)
{
    const std::string text = address.ToUtf8();
    if (!IsWebAddress(text))
        return;
    PLT_OpenURL(text.c_str());
}

}  // namespace zarvo
