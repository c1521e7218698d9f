// The report window and the debug log.
#pragma once

#include "GSTypes.hpp"

// printf-style; appends one line to the report window, also shown as an alert
// when withAlert is set. Pass texts that are not literals through "%s".
// withAlert is an int, not a bool: va_start after a promoted parameter is undefined.
GSErrCode ACAPI_WriteReport(const char* format, int withAlert, ...) __attribute__((format(printf, 1, 3)));

// printf-style; appends the text to the debug log verbatim (no line end added).
void DBPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
