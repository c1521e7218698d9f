// The host fails: a host function answers an error on one of its next calls
// (a selection that cannot be read, memory that runs out). Not a user action,
// but the situation some refusals of the add-on are for. One that never fires
// is reported at the end of the run (Runner.cpp), so that a test of a refusal
// cannot pass without the failure it was written for.
#include "scenario/Action.hpp"
#include "scenario/ErrorNames.hpp"
#include "sim/Journal.hpp"

namespace scenario {
namespace {

const bool registered = RegisterAction(CommandAction(
    "hostFails",
    R"("function": the host function's name, "error": an error name such as "APIERR_GENERAL", "call": which of its next calls (1))",
    {"function", "error", "call"},
    [](Args& args) -> RunAction {
        const std::string function = args.Text("function");
        if (!sim::HostFunctions::Has(function))
            args.Fail("function", Quote(function) +
                                      " is not a function of the host (plivet_host --functions lists them)");
        const std::string name = args.Text("error");
        const std::optional<GSErrCode> err = ErrorCode(name);
        if (!err || *err == NoError)
            args.Fail("error", Quote(name) + " is not an error name the host knows");
        const int call = int(args.Integer("call", 1, 1000000, 1));
        return [function, code = *err, call](RunContext& context) {
            sim::Faults::Fail(function, code, call, 0, "line " + std::to_string(context.line));
            Event& e = context.block.Add("host fails");
            e.data.Set("function", function);
            e.data.Set("error", ErrorName(code));
            e.data.Set("call", call);
            e.Line("the host will fail call " + std::to_string(call) + " of " + Quote(function) + " with " +
                   ErrorName(code));
        };
    },
    false));

}  // namespace
}  // namespace scenario
