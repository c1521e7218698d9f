// The user presses one of the tools of the add-on's palette (the palette must
// be shown: menu 32700 item 1). The tool's command runs as the palette runs
// it; its answers (settings dialog, clicks) follow this action in the file.
#include "scenario/Action.hpp"
#include "sim/Panels.hpp"

#include <algorithm>

namespace scenario {
namespace {

constexpr const char* kPaletteGuid = "{9500EE91-6576-40E6-93EC-8848CA80D16E}";

const bool registered = RegisterAction(CommandAction(
    "pressTool",
    R"("tool": 1 to 4, the palette's tools in order (1 covers walls, 2 slabs, 4 chooses the texture folder))",
    [](Args& args) -> RunAction {
        const long tool = args.Integer("tool", 1, 4);
        return [tool](RunContext& context) {
            GS::Guid guid;
            guid.ConvertFromString(kPaletteGuid);
            const std::optional<sim::Panels::PanelView> palette = sim::Panels::Find(guid);
            Event& e = context.block.Add("tool pressed");
            e.data.Set("tool", tool);
            if (!palette) {
                e.data.Set("result", "no palette");
                e.Line("tool " + std::to_string(tool) + " pressed: there is no palette");
                return;
            }
            // The tools' controls are the icon buttons and push menus, in the order they were made.
            std::vector<short> controls;
            for (const sim::Panels::ItemView& item : palette->items)
                if (item.kind == "IconButton" || item.kind == "PushMenuCheck")
                    controls.push_back(item.id);
            std::sort(controls.begin(), controls.end());
            if (std::size_t(tool) > controls.size())
                context.Fail("the palette has " + std::to_string(controls.size()) + " tools", "tool");
            const sim::Panels::Action result = sim::Panels::Click(guid, controls[std::size_t(tool - 1)]);
            e.data.Set("result", sim::Panels::ActionName(result));
            e.Line("tool " + std::to_string(tool) + " pressed: " + sim::Panels::ActionName(result));
        };
    }));

}  // namespace
}  // namespace scenario
