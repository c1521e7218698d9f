// The user chooses an item of one of the add-on's menus.
#include "loader/HostSession.hpp"
#include "scenario/Action.hpp"
#include "scenario/Printer.hpp"
#include "sim/Resources.hpp"

namespace scenario {
namespace {

const bool registered = RegisterAction(CommandAction(
    "menu",
    R"("menu": menu resource id, "item": item number from 1)",
    {"menu", "item"},
    [](Args& args) -> RunAction {
        // The ranges keep the casts exact: the menu id fits a short and the item number stays from
        // 1 to 1000.
        const short menu = short(args.Integer("menu", 1, 32767));
        const Int32 item = Int32(args.Integer("item", 1, 1000));
        return [menu, item](RunContext& context) {
            // The item is chosen first. The title is read afterwards and only for the report.
            const GSErrCode err = context.session.ChooseMenuItem(menu, item);
            std::string title;
            // Item numbers count from 1, so item 3 reads items[2]. A menu the add-on's resources
            // lack, or an item past its list, leaves the title empty, and the line then leaves it
            // out.
            if (auto resource = sim::Resources::FindMenu(context.session.AddOn().ResModule(), menu))
                if (std::size_t(item) <= resource->items.size())
                    title = resource->items[std::size_t(item) - 1];
            Event& e = context.block.Add("menu");
            e.data.Set("menu", menu);
            e.data.Set("item", item);
            e.data.Set("title", title);
            e.data.Set("result", Printer::ErrorName(err));
            e.Line("menu " + std::to_string(menu) + " item " + std::to_string(item) +
                   (title.empty() ? std::string() : " " + Quote(title)) + ": " + Printer::ErrorName(err));
        };
    }));

}  // namespace
}  // namespace scenario
