// Opening a web address in the user's default browser.
#pragma once

#include "GSRoot.hpp"

#include <string>

namespace zarvo {

// True for an absolute http: or https: address with a host: scheme (any case),
// "://", a host that is a valid DNS name, IPv4 address or bracketed IPv6
// address, an optional port 1 to 65535, then an optional path, query and
// fragment; printable ASCII only, no blanks and none of  " < > \ ^ ` { | }.
// No user information ("user@"): it hides the real host from the reader. At
// most 2048 characters.
bool IsWebAddress(const std::string& utf8Address);

// Opens the address in the default browser without waiting for it. Anything but
// a web address (see above) opens nothing; nothing is reported either way.
void OpenBrowser(const GS::UniString& address);

}  // namespace zarvo
