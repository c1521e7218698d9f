/*
 * Routes the dispatcher-style entry points to handlers registered per dispatcher name and code,
 * kept in one process-wide map. Registering the same pair again replaces the earlier handler, and
 * a code with no handler succeeds without doing anything.
 */
#include "ACAPI_Dispatchers.h"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"

#include <map>
#include <string>
#include <utility>

namespace sim {
namespace {

std::map<std::pair<std::string, UInt32>, DispatchHandler>& Handlers()
{
    static auto* handlers = new std::map<std::pair<std::string, UInt32>, DispatchHandler>;
    return *handlers;
}

}  // namespace

void RegisterDispatch(const char* dispatcher, UInt32 code, DispatchHandler handler)
{
    Handlers()[{dispatcher, code}] = std::move(handler);
}

GSErrCode Dispatch(const char* dispatcher, Int32 code, void* p1, void* p2, void* p3, void* p4, void* p5)
{
    // The code is passed to Enter as the opcode, so fault injection can name and fail the call
    // before any handler runs.
    if (GSErrCode err = Enter(dispatcher, UInt32(code)))
        return err;
    auto it = Handlers().find({dispatcher, UInt32(code)});
    // A code with no registered handler returns NoError without touching the parameters.
    if (it == Handlers().end())
        return NoError;
    return it->second(p1, p2, p3, p4, p5);
}

}  // namespace sim

#if PLIVET_HOST_VERSION <= 26
// Dispatchers with fewer parameters pass null for the remaining handler arguments.
GSErrCode ACAPI_Environment(Int32 code, void* par1, void* par2, void* par3)
{
    return sim::Dispatch("ACAPI_Environment", code, par1, par2, par3, nullptr, nullptr);
}

GSErrCode ACAPI_Goodies(Int32 code, void* par1, void* par2, void* par3, void* par4)
{
    return sim::Dispatch("ACAPI_Goodies", code, par1, par2, par3, par4, nullptr);
}

GSErrCode ACAPI_Interface(Int32 code, void* par1, void* par2, void* par3, void* par4, void* par5)
{
    return sim::Dispatch("ACAPI_Interface", code, par1, par2, par3, par4, par5);
}

GSErrCode ACAPI_Database(Int32 code, void* par1, void* par2, void* par3)
{
    return sim::Dispatch("ACAPI_Database", code, par1, par2, par3, nullptr, nullptr);
}

GSErrCode ACAPI_Automate(Int32 code, void* par1, void* par2, void* par3)
{
    return sim::Dispatch("ACAPI_Automate", code, par1, par2, par3, nullptr, nullptr);
}
#endif
