// Small host services shared by the library: element type names and reports.
#pragma once

#include "ErrorNames.h"

#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

namespace zarvo {

// The host's localized name of the element type (variation 0, no
// classification). Empty when the host gives no name; its error is ignored.
GS::UniString ElemID_To_Name(API_ElemTypeID typeId);

// Writes the text to the host's report window and shows it as an alert. The
// text is passed as data, never as a format. The host's error is ignored.
void WriteReport_utf8_Alert(const GS::UniString& text);

}  // namespace zarvo
