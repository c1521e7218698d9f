// Small host steps every tile operation takes.
#pragma once

#include "APIdefs_Elements.h"

// Reads the element's record into a zero-filled record (mask 0).
GSErrCode ReadElement(const API_Guid& guid, API_Element& element);
// Shows the host error's name in the report window, with an alert.
void ReportErrorName(GSErrCode err);
