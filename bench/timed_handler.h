// The add-on's element handler, timed: what the add-on spends on the host's
// notifications, the host calls it makes included. Catch TimedHandler in its
// place.
#pragma once

#include "Plivet/HostEventHandlers.h"

#include <chrono>

namespace timedhandler {

inline std::chrono::steady_clock::duration& Time()
{
    static std::chrono::steady_clock::duration time{};
    return time;
}

}  // namespace timedhandler

inline int TimedHandler(const API_NotifyElementType* elemType)
{
    const auto start = std::chrono::steady_clock::now();
    const int result = ElementEventHandler(elemType);
    timedhandler::Time() += std::chrono::steady_clock::now() - start;
    return result;
}
