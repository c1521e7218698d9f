#include "ACAPI_Undo.h"
#include "APIdefs_Errors.h"
#include "sim/Journal.hpp"
#include "sim/Project.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <optional>

namespace sim::Undo {
namespace {

struct Step {
    std::string title;
    Project before;
};

struct State {
    bool inCommand = false;
    bool inNotification = false;
    bool strict = true;
    std::vector<Step> steps;
    std::vector<Step> redo;  // undone steps, the last undone at the back; each holds the project after it
    std::optional<Step> userEdit;
    UInt64 changes = 0;
};

State& S()
{
    static State* state = new State;
    return *state;
}

const bool registered = [] {
    RegisterResetHook([] {
        S().inCommand = false;
        S().inNotification = false;
        S().strict = true;
        S().steps.clear();
        S().redo.clear();
        S().userEdit.reset();
        S().changes = 0;
    });
    return true;
}();

}  // namespace

bool InCommand() { return S().inCommand || S().userEdit.has_value(); }
bool InNotification() { return S().inNotification; }

NotificationScope::NotificationScope() : previous(S().inNotification) { S().inNotification = true; }
NotificationScope::~NotificationScope() { S().inNotification = previous; }

GSErrCode RequireScope()
{
    if (!S().strict || InCommand() || InNotification())
        return NoError;
    return APIERR_NEEDSUNDOSCOPE;
}

void SetStrict(bool strict) { S().strict = strict; }

std::vector<std::string> StepTitles()
{
    std::vector<std::string> titles;
    for (const auto& step : S().steps)
        titles.push_back(step.title);
    return titles;
}

std::size_t StepCount() { return S().steps.size(); }

std::string StepTitle(std::size_t index) { return index < S().steps.size() ? S().steps[index].title : std::string(); }

UInt64 HistoryChanges() { return S().changes; }

bool UndoLast()
{
    if (S().steps.empty())
        return false;
    Step step = std::move(S().steps.back());
    S().steps.pop_back();
    ++S().changes;
    S().redo.push_back(Step{step.title, CurrentProject()});
    ReplaceProject(std::move(step.before));
    return true;
}

bool RedoLast()
{
    if (S().redo.empty())
        return false;
    Step step = std::move(S().redo.back());
    S().redo.pop_back();
    S().steps.push_back(Step{step.title, CurrentProject()});
    ++S().changes;
    ReplaceProject(std::move(step.before));
    return true;
}

std::vector<std::string> RedoTitles()
{
    std::vector<std::string> titles;
    for (const auto& step : S().redo)
        titles.push_back(step.title);
    return titles;
}

bool InUserEdit() { return S().userEdit.has_value(); }

void BeginUserEdit(const std::string& title) { S().userEdit = Step{title, CurrentProject()}; }

void EndUserEdit()
{
    if (S().userEdit) {
        S().steps.push_back(std::move(*S().userEdit));
        S().userEdit.reset();
        ++S().changes;
        S().redo.clear();
    }
}

}  // namespace sim::Undo

GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString, const std::function<GSErrCode()>& command)
{
    using namespace sim::Undo;
    if (GSErrCode err = sim::Enter("ACAPI_CallUndoableCommand"))
        return err;
    // A user's edit (and the notifications inside it) is a step already.
    if (S().inCommand || S().userEdit)
        return APIERR_NESTING;
    if (!command)
        return APIERR_BADPARS;
    Step step{undoString.ToUtf8(), sim::CurrentProject()};
    S().inCommand = true;
    GSErrCode result = NoError;
    try {
        result = command();
    } catch (...) {
        // An exception must never cross into the host: the step is rolled back.
        result = APIERR_GENERAL;
    }
    S().inCommand = false;
    if (result != NoError) {
        sim::ReplaceProject(std::move(step.before));
        return result;
    }
    S().steps.push_back(std::move(step));
    ++S().changes;
    S().redo.clear();
    return NoError;
}
