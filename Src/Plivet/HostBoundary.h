// Every entry point and callback that the host calls runs its body through
// CallFromHost: no exception may unwind into the host, which cannot handle one.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Errors.h"
#include "GSRoot.hpp"

#include <exception>
#include <functional>
#include <new>
#include <utility>

// Writes the text to the report window with an alert. Never throws.
void ReportEscapedException(const char* what) noexcept;

// The error code an exception caught at the boundary stands for, after
// reporting it: APIERR_MEMFULL for an allocation failure, APIERR_GENERAL for
// anything else. Call only from inside a catch block.
GSErrCode ReportCaughtException() noexcept;

// For entry points and callbacks whose result the host reads as an error code
// (Initialize, RegisterInterface, menu and palette commands): runs body() and
// returns its result; when it throws, reports the exception and returns an
// error code, never NoError, so the host does not take a failure for success.
template <typename Body>
GSErrCode CallFromHost(Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return ReportCaughtException();
    }
}

// For callbacks whose result is no error code (dialog messages, the add-on's
// type) or that the host does not act on: runs body() and returns its result;
// when it throws, reports the exception and returns usualResult.
template <typename Result, typename Body>
Result CallFromHost(Result usualResult, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        ReportCaughtException();
    }
    return usualResult;
}

// Runs a command of the add-on as one undoable host command under `title`. The
// command keeps what it did when it ends normally (its own failures are
// reported by itself). When it throws, the exception is reported and its error
// code makes the host roll the step back, so the project stays as it was; that
// code is returned. Also returns the host's error when it refuses the command.
GSErrCode RunUndoableCommand(const GS::UniString& title, const std::function<void()>& command) noexcept;
