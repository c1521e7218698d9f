/*
 * Keeps one process-wide state; runs an operation directly when a library command is open, else
 * inside one host undoable command.
 */
#include "Context.h"

#include "ACAPI_Undo.h"
#include "APIdefs_Errors.h"

#include <exception>

namespace zarvo {

Context& Context::instance()
{
    static Context context;
    return context;
}

int ContextSensitive_Command(GS::UniString title, const std::function<int()>& operation)
{
    if (!operation)
        return APIERR_BADPARS;
    if (Context::instance().GetState() == 1)
        return operation();

    std::exception_ptr thrown;
    const GSErrCode result = ACAPI_CallUndoableCommand(title, [&]() -> GSErrCode {
        try {
            return operation();
        } catch (...) {
            // Kept from the host, which rolls back on the general error, and rethrown once the
            // host returns.
            thrown = std::current_exception();
            return APIERR_GENERAL;
        }
    });
    if (thrown)
        std::rethrow_exception(thrown);
    return result;
}

}  // namespace zarvo
