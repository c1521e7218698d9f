// The user undoes; the scenario prints the whole state.
#include "scenario/Action.hpp"
#include "scenario/Printer.hpp"
#include "sim/Edits.hpp"

namespace scenario {
namespace {

const bool undoRegistered = RegisterAction(CommandAction(
    "undo",
    R"("steps": how many steps to undo (1 when left out))",
    {"steps"},
    [](Args& args) -> RunAction {
        const long steps = args.Integer("steps", 1, 100000, 1);
        return [steps](RunContext& context) {
            for (long i = 0; i < steps; ++i) {
                // As the user undoes: the host tells the add-on what the step touched.
                if (sim::Edits::Undo() != NoError) {
                    Event& e = context.block.Add("nothing to undo");
                    e.Line("nothing to undo");
                    return;
                }
            }
        };
    }));

const bool printRegistered = RegisterAction(CommandAction(
    "print",
    R"(no members: prints every tile, link and observer, the selection and the undo history's length)",
    {},
    [](Args&) -> RunAction { return [](RunContext& context) { context.printer.PrintState(context.block); }; }));

}  // namespace
}  // namespace scenario
