// Every entry point and callback that the host calls runs its body through
// CallFromHost: no exception may unwind into the host, which cannot handle one.
#pragma once

#include <exception>
#include <utility>

// Writes the text to the report window with an alert. Never throws.
void ReportEscapedException(const char* what) noexcept;

// Runs body() and returns its result; when it throws, reports the exception's
// text and returns usualResult, the value the host expects on success.
template <typename Result, typename Body>
Result CallFromHost(Result usualResult, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& e) {
        ReportEscapedException(e.what());
    } catch (...) {
        ReportEscapedException("unknown exception");
    }
    return usualResult;
}
