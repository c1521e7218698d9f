// What the add-on asked the operating system to open.
#pragma once

#include <string>
#include <vector>

namespace sim::Platform {

// Every address given to PLT_OpenURL, in call order. Cleared by Reset.
const std::vector<std::string>& OpenedUrls();

// Off by default (and after Reset): addresses are only recorded. When on and a
// display is set, PLT_OpenURL also starts xdg-open on the address.
void SetLaunchForReal(bool launch);

}  // namespace sim::Platform
