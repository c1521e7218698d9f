#include "BrowserUtils.h"

#include "ACAPI_Platform.h"

#include <cctype>
#include <cstring>

namespace zarvo {
namespace {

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

bool IsHostName(const std::string& host)
{
    if (host.empty())
        return false;
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']')
            return false;
        for (std::size_t i = 1; i + 1 < host.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.')
                return false;
        return true;
    }
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    return true;
}

bool IsAuthority(const std::string& authority)
{
    std::string hostPort = authority;
    const std::size_t at = hostPort.rfind('@');
    if (at != std::string::npos)
        hostPort = hostPort.substr(at + 1);
    std::string host = hostPort;
    const std::size_t colon = hostPort.rfind(':');
    const std::size_t bracket = hostPort.rfind(']');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        const std::string port = hostPort.substr(colon + 1);
        if (port.empty() || port.size() > 5)
            return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        host = hostPort.substr(0, colon);
    }
    return IsHostName(host);
}

}  // namespace

bool IsWebAddress(const std::string& address)
{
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
