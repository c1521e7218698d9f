// The host's object settings dialog, preset to one library part.
#pragma once

#include "GSRoot.hpp"
#include "libpart/ObjectData.h"

#include <memory>

namespace zarvo {

// Makes the library part with unique ID `unId` the Object tool's default (when
// its parameters can be read), switches to the Object tool and lets the user
// pick in the object settings dialog. Returns the settings chosen (never null).
// Changes the project: call it inside an undoable command.
// Throws std::exception when the Object tool's defaults cannot be read,
// std::logic_error "The process is interrupted!" when the dialog does not
// accept, and, with `requireSamePart`, std::logic_error "Please use the complex
// element!" when another part was chosen; the Object tool's default stays
// changed in the last two cases.
std::shared_ptr<ObjectData> OpenLibpartBrowser(const GS::UniString& unId, bool requireSamePart);

}  // namespace zarvo
