// Names of the host's error codes, for reports and the debug log.
#pragma once

namespace zarvo {

// The code's symbolic name ("NoError", "APIERR_BADID", ...), or "???" for a code
// the table does not hold. The text is a constant that lives for the program.
const char* ErrToString(int err);

}  // namespace zarvo
