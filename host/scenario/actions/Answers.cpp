// What the user answers while a command runs: the settings dialogs, the
// alerts, the add-on's own modal dialogs, the clicks in the plan.
#include "scenario/Action.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Interface.hpp"

#include <cmath>

namespace scenario {
namespace {

// "choose" requires a part; "accept" and "cancel" refuse one.
sim::Interface::DialogAnswer ReadDialogAnswer(Args& args)
{
    const std::string answer = args.Word("answer", {"accept", "cancel", "choose"});
    if (answer == "choose")
        return sim::Interface::DialogAnswer::Choose(args.Text("part"));
    if (args.Has("part"))
        args.Fail("part", "only \"choose\" takes a part");
    return answer == "accept" ? sim::Interface::DialogAnswer::Accepted() : sim::Interface::DialogAnswer::Cancelled();
}

const char* const kDialogUsage =
    R"("answer": "accept", "cancel" or "choose"; "part": the unique ID of the part to choose)";
const std::vector<std::string> kDialogMembers = {"answer", "part"};

// Each answer registration pairs a parser, which reads the arguments once into a RunAction, with a
// function that discards the queued answers of its kind.
const bool settingsRegistered = RegisterAction(AnswerAction(
    "settings",
    kDialogUsage,
    kDialogMembers,
    [](Args& args) -> RunAction {
        const sim::Interface::DialogAnswer answer = ReadDialogAnswer(args);
        // The answer is captured by value and queued only when the action runs.
        return [answer](RunContext&) { sim::Interface::QueueSettingsDialog(answer); };
    },
    [] { return sim::Interface::DiscardSettingsAnswers(); }));

const bool objectSettingsRegistered = RegisterAction(AnswerAction(
    "objectSettings",
    kDialogUsage,
    kDialogMembers,
    [](Args& args) -> RunAction {
        const sim::Interface::DialogAnswer answer = ReadDialogAnswer(args);
        return [answer](RunContext&) { sim::Interface::QueueObjectSettings(answer); };
    },
    [] { return sim::Interface::DiscardObjectSettingsAnswers(); }));

const bool clickRegistered = RegisterAction(AnswerAction(
    "click",
    R"("at": the clicked point [x, y] or [x, y, z], or "cancel": true; "cursor": points the cursor passes first)",
    {"at", "cancel", "cursor"},
    [](Args& args) -> RunAction {
        sim::Interface::PointAnswer answer;
        if (args.Has("cursor"))
            answer.cursorPositions = args.Points3("cursor");
        const bool cancel = args.Boolean("cancel", false);
        // Exactly one of "at" and "cancel": true is allowed; with both, the failure names "at",
        // and with neither it names "cancel".
        if (cancel == args.Has("at"))
            args.Fail(cancel ? "at" : "cancel", "a click has either \"at\" or \"cancel\": true");
        if (!cancel)
            answer.click = args.Point3("at");
        return [answer](RunContext&) { sim::Interface::QueuePointInput(answer); };
    },
    [] { return sim::Interface::DiscardPointAnswers(); }));

const bool alertRegistered = RegisterAction(AnswerAction(
    "alert",
    R"("button": 1, 2 or 3)",
    {"button"},
    [](Args& args) -> RunAction {
        // Integer checks the range 1 to 3, so the cast to short keeps the value.
        const short button = short(args.Integer("button", 1, 3));
        return [button](RunContext&) { sim::Dialogs::QueueAlertAnswer(button); };
    },
    [] { return sim::Dialogs::DiscardAlertAnswers(); }));

const bool dialogRegistered = RegisterAction(AnswerAction(
    "dialog",
    R"("dialog": the dialog's resource id, "clicks": the items the user clicks, in order)",
    {"dialog", "clicks"},
    [](Args& args) -> RunAction {
        // The range check in Integer comes before the cast.
        const GSResID dialog = GSResID(args.Integer("dialog", 1, 32767));
        std::vector<short> clicks;
        const JsonValue* list = args.Raw("clicks");
        // "clicks" must be a list; an empty list queues no clicks.
        if (list == nullptr || !list->IsArray())
            args.Fail("clicks", "expected a list of item numbers");
        for (const JsonValue& item : list->items) {
            const double n = NumberOf(item, "clicks");
            // Range first: converting a number outside it to short is undefined.
            if (!(n >= 1 && n <= 32767) || n != std::trunc(n))
                throw ScenarioError(item.line, "clicks", "an item number is a whole number from 1 to 32767");
            clicks.push_back(short(n));
        }
        return [dialog, clicks](RunContext&) { sim::Dialogs::QueueClicks(dialog, clicks); };
    },
    [] { return sim::Dialogs::DiscardClicks(); }));

}  // namespace
}  // namespace scenario
