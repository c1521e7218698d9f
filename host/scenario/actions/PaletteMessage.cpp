// The host sends a message to the add-on's palettes.
#include "scenario/Action.hpp"
#include "scenario/Printer.hpp"
#include "sim/AddOn.hpp"

namespace scenario {
namespace {

// Sends a host message to the palettes. Messages 1 to 7 are the only ones accepted.
const bool registered = RegisterAction(CommandAction(
    "palette",
    R"("message": 1 to 7 (7 asks whether the palette is visible); "nullParam": true sends message 7 without its answer's address)",
    {"message", "nullParam"},
    [](Args& args) -> RunAction {
        const int message = int(args.Integer("message", 1, 7));
        const bool nullParam = args.Boolean("nullParam", false);
        // Checked when the file is read, so a nullParam on any other message never reaches a run.
        if (nullParam && message != 7)
            args.Fail("nullParam", "only message 7 takes an address");
        return [message, nullParam](RunContext& context) {
            // A copy: a message may unregister the palette.
            const auto palettes = sim::AddOn::Palettes();
            if (palettes.empty()) {
                context.block.Add("no palette").Line("palette message " + std::to_string(message) +
                                                    ": no palette is registered");
                return;
            }
            // Each registered palette gets its own event. With two palettes the same message is
            // sent twice, in registration order.
            for (const auto& palette : palettes) {
                Event& e = context.block.Add("palette message");
                e.data.Set("message", message);
                // Message 7 with an address goes through AskPaletteVisible. No answer is written
                // as null in JSON and as "failed" in the text.
                if (message == 7 && !nullParam) {
                    const std::optional<bool> visible = sim::AddOn::AskPaletteVisible(palette.referenceID);
                    e.data.Set("visible", visible ? Node::Bool(*visible) : Node());
                    e.Line("palette message 7: " +
                           (visible ? std::string(*visible ? "visible" : "not visible") : std::string("failed")));
                    continue;
                }
                // Every other message, and message 7 with nullParam, is sent as is. The checked
                // range 1 to 7 is cast straight to the message id.
                const GSErrCode err =
                    sim::AddOn::SendPaletteMessage(palette.referenceID, API_PaletteMessageID(message));
                e.data.Set("result", Printer::ErrorName(err));
                e.Line("palette message " + std::to_string(message) + ": " + Printer::ErrorName(err));
            }
        };
    }));

}  // namespace
}  // namespace scenario
