// Undoable commands.
#pragma once

#include "GSRoot.hpp"

#include <functional>

// Runs the body at once inside one undo step named by the title. A body that
// returns an error has its changes rolled back and that error returned. A call
// made while another command runs returns APIERR_NESTING without running the body.
GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString, const std::function<GSErrCode()>& command);
