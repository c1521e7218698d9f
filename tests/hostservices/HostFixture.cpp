/*
 * Runs a test body as one undoable host command and passes its error code back.
 */
#include "hostservices/HostFixture.h"

#include "ACAPI_Undo.h"

namespace hostservices {

GSErrCode HostFixture::InCommand(const std::function<GSErrCode()>& body)
{
    return ACAPI_CallUndoableCommand("host services test", body);
}

}  // namespace hostservices
