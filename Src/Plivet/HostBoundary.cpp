/*
 * Turns exceptions that reach the host boundary into report lines and error codes, and wraps an
 * add-on command in one host undo step whose outcome the host reads from that code.
 */
#include "Plivet/HostBoundary.h"

#include "ACAPI_Report.h"
#include "ACAPI_Undo.h"

void ReportEscapedException(const char* what) noexcept
{
    try {
        // The text may hold '%': never use it as the format.
        ACAPI_WriteReport("%s", true, what != nullptr ? what : "unknown exception");
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

GSErrCode ReportCaughtException() noexcept
{
    try {
        // Rethrowing the exception being handled lets it be sorted by type; std::bad_alloc must
        // come before std::exception, which it derives from.
        throw;
    } catch (const std::bad_alloc& e) {
        ReportEscapedException(e.what());
        return APIERR_MEMFULL;
    } catch (const std::exception& e) {
        ReportEscapedException(e.what());
    } catch (...) {
        ReportEscapedException("unknown exception");
    }
    return APIERR_GENERAL;
}

GSErrCode RunUndoableCommand(const GS::UniString& title, const std::function<void()>& command) noexcept
{
    return CallFromHost([&] {
        return ACAPI_CallUndoableCommand(title, [&command]() -> GSErrCode {
            // The inner wrapper keeps an exception from unwinding through the host's undo call,
            // and its error code is what makes the host roll back; an empty command counts as
            // success.
            return CallFromHost([&command] {
                if (command)
                    command();
                return GSErrCode(NoError);
            });
        });
    });
}
