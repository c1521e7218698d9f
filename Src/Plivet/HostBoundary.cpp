#include "Plivet/HostBoundary.h"

#include "ACAPI_Report.h"

void ReportEscapedException(const char* what) noexcept
{
    try {
        // The text may hold '%': never use it as the format.
        ACAPI_WriteReport("%s", true, what != nullptr ? what : "unknown exception");
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}
