// Host error codes by name, for the output and for scenarios that make the
// host fail.
#pragma once

#include "GSTypes.hpp"

#include <optional>
#include <string>

namespace scenario {

// "NoError", "APIERR_CANCEL", ...; codes without a name here as 0x8106....
std::string ErrorName(GSErrCode err);
// The code of a name ErrorName gives; nothing for another text.
std::optional<GSErrCode> ErrorCode(const std::string& name);

}  // namespace scenario
