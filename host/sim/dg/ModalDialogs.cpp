/*
 * DGModalDialog runs a dialog found in the resources: it loads the items' texts, pushes the dialog
 * on the open stack, sends the add-on callback init, the scripted clicks and close, then logs a
 * DialogRun. DGSetItemText and DGGetItemText act on the innermost open dialog with the id, and the
 * reset hook drops scripts, runs, open dialogs and the reset count.
 */
#include "DG.hpp"
#include "sim/AddOn.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Journal.hpp"
#include "sim/Resources.hpp"
#include "sim/Sim.hpp"

#include <deque>

namespace sim::Dialogs {
namespace {

struct OpenDialog {
    GSResID id;
    std::map<short, std::string> texts;
};

struct State {
    // Per resource id, one click list per future run, oldest first.
    std::map<GSResID, std::deque<std::vector<short>>> scripts;
    std::vector<DialogRun> runs;
    std::vector<OpenDialog> open;  // innermost last
    std::size_t rectangleResets = 0;
};

State& S()
{
    static State* state = new State;
    return *state;
}

const bool registered = [] {
    RegisterResetHook([] {
        S().scripts.clear();
        S().runs.clear();
        S().open.clear();
        S().rectangleResets = 0;
    });
    return true;
}();

// Searched from the innermost, so a nested dialog with the same id wins.
OpenDialog* FindOpen(short dialId)
{
    for (auto it = S().open.rbegin(); it != S().open.rend(); ++it)
        if (it->id == dialId)
            return &*it;
    return nullptr;
}

}  // namespace

void QueueClicks(GSResID dialogId, std::vector<short> items) { S().scripts[dialogId].push_back(std::move(items)); }
const std::vector<DialogRun>& Runs() { return S().runs; }

std::size_t DiscardClicks()
{
    std::size_t n = 0;
    for (const auto& script : S().scripts)
        n += script.second.size();
    S().scripts.clear();
    return n;
}

std::vector<GSResID> OpenDialogs()
{
    std::vector<GSResID> ids;
    for (const auto& d : S().open)
        ids.push_back(d.id);
    return ids;
}

std::size_t DialogRectangleResets() { return S().rectangleResets; }

}  // namespace sim::Dialogs

short DGModalDialog(GSResModule dialModule, GSResID resId, GSResModule, DGDialCallBack* callback,
                    DGUserData userData)
{
    using namespace sim::Dialogs;
    if (sim::Enter("DGModalDialog") != NoError)
        return 0;
    sim::FrameworkFaults::MaybeThrow("DGModalDialog");
    auto resource = sim::Resources::FindDialog(dialModule, resId);
    // Returns 0 here without using a queued script or logging a run.
    if (!resource || callback == nullptr)
        return 0;

    std::vector<short> clicks;
    // operator[] makes an empty queue for an unscripted id; with no script the dialog gets only
    // init and close.
    auto& queued = S().scripts[resId];
    const bool answerQueued = !queued.empty();
    if (answerQueued) {
        clicks = std::move(queued.front());
        queued.pop_front();
    }

    OpenDialog dialog{resId, {}};
    for (const auto& item : resource->items)
        dialog.texts[item.item] = item.text;
    S().open.push_back(std::move(dialog));

    DialogRun run;
    run.dialogId = resId;
    run.answerQueued = answerQueued;
    auto send = [&](short message, short item) {
        short result = 0;
        sim::AddOn::CallIntoAddOn("modal dialog callback", [&] { result = callback(message, resId, item, userData, 0); });
        return result;
    };
    send(DG_MSG_INIT, 0);
    // The first click the callback answers with a nonzero value ends the dialog with that item as
    // result; later clicks are neither sent nor logged.
    for (short item : clicks) {
        run.clicksSent.push_back(item);
        if (send(DG_MSG_CLICK, item) != 0) {
            run.result = item;
            break;
        }
    }
    send(DG_MSG_CLOSE, run.result);

    // Read after close, so texts set by the close handler are logged; dialogs opened from the
    // callback have popped by now, so back() is this one.
    run.itemTexts = S().open.back().texts;
    S().open.pop_back();
    S().runs.push_back(run);
    return run.result;
}

void DGSetItemText(short dialId, short item, const GS::UniString& text)
{
    sim::Enter("DGSetItemText");
    sim::FrameworkFaults::MaybeThrow("DGSetItemText");
    sim::Dialogs::OpenDialog* dialog = sim::Dialogs::FindOpen(dialId);
    // Only items from the resource can be set; other ids are ignored.
    if (dialog == nullptr || dialog->texts.count(item) == 0)
        return;
    dialog->texts[item] = text.ToUtf8();
}

GS::UniString DGGetItemText(short dialId, short item)
{
    sim::Enter("DGGetItemText");
    const sim::Dialogs::OpenDialog* dialog = sim::Dialogs::FindOpen(dialId);
    if (dialog == nullptr || dialog->texts.count(item) == 0)
        return GS::UniString();
    return GS::UniString(dialog->texts.at(item));
}

void DGResetDialogRectangles()
{
    sim::Enter("DGResetDialogRectangles");
    ++sim::Dialogs::S().rectangleResets;
}
