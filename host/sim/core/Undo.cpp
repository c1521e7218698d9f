// The undo history: each step keeps what it changed (every element and
// project part it wrote, as they were before it), so a step costs what it
// changed, not what the project holds. Undo exchanges those images with the
// project, which leaves the step holding what it had made: that is its redo.
#include "Changes.hpp"
#include "UndoRecord.hpp"

#include "ACAPI_Undo.h"
#include "APIdefs_Errors.h"
#include "sim/Journal.hpp"
#include "sim/Project.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_set>
#include <utility>

namespace sim::Undo {
namespace {

struct Step {
    std::string title;
    UInt64 nextSerial = 0;  // the element store's GUID counter
    // Each element the step changed as it was before (empty: it did not
    // exist), in the order they were met; in GUID order from the first
    // exchange on, the order undo restores them in.
    std::vector<std::pair<API_Guid, std::optional<StoredElement>>> elements;
    std::unordered_set<API_Guid, GuidHash> recorded;  // the GUIDs of `elements`, while the step is open
    bool sorted = true;
    std::vector<std::pair<std::type_index, std::unique_ptr<ProjectPart>>> parts;  // null: the part did not exist
};

struct State {
    bool inCommand = false;
    bool inNotification = false;
    bool strict = true;
    std::size_t depth = kDefaultDepth;
    std::deque<Step> steps;
    std::vector<Step> redo;  // undone steps, the last undone at the back; each holds the project after it
    std::optional<Step> open;  // the command or user edit being recorded
    bool userEdit = false;
    UInt64 changes = 0;  // events so far
    std::deque<HistoryEvent> events;  // the last kKeptEvents of them
    std::vector<Restored> restored;
};

State& S()
{
    static State* state = new State;
    return *state;
}

const bool registered = [] {
    RegisterResetHook([] {
        State& s = S();
        s.inCommand = false;
        s.inNotification = false;
        s.strict = true;
        s.depth = kDefaultDepth;
        s.steps.clear();
        s.redo.clear();
        s.open.reset();
        s.userEdit = false;
        s.changes = 0;
        s.events.clear();
        s.restored.clear();
    });
    return true;
}();

constexpr std::size_t kKeptEvents = 4096;

void Happened(HistoryEvent::Kind kind, const std::string& title)
{
    State& s = S();
    s.events.push_back(HistoryEvent{kind, title});
    if (s.events.size() > kKeptEvents)
        s.events.pop_front();
    ++s.changes;
}

void Forget()
{
    State& s = S();
    Happened(HistoryEvent::Forgotten, s.steps.front().title);
    s.steps.pop_front();
}

Step OpenStep(const std::string& title)
{
    Step step;
    step.title = title;
    step.nextSerial = Elements::detail::NextSerial();
    return step;
}

// Exchanges what the step holds with the project: the project gets the
// images, the step keeps what the project had.
void Exchange(Step& step)
{
    State& s = S();
    if (!step.sorted) {
        std::sort(step.elements.begin(), step.elements.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        step.sorted = true;
        step.recorded = {};
    }
    s.restored.clear();
    std::swap(step.nextSerial, Elements::detail::NextSerial());
    for (auto& [guid, image] : step.elements) {
        Elements::detail::Exchange(guid, image);
        s.restored.push_back(Restored{guid, image});
    }
    for (auto& [type, part] : step.parts) {
        CurrentProject().SwapPart(type, part);
        changes::PartChanged(type, part.get());
        changes::PartChanged(type, CurrentProject().FindPart(type));
    }
}

void Push(Step step)
{
    State& s = S();
    step.recorded = {};
    Happened(HistoryEvent::Added, step.title);
    s.steps.push_back(std::move(step));
    while (s.steps.size() > s.depth)
        Forget();
}

}  // namespace

namespace detail {

void RecordElement(const API_Guid& guid, const StoredElement* current)
{
    std::optional<Step>& open = S().open;
    if (!open || !open->recorded.insert(guid).second)
        return;
    open->elements.emplace_back(guid, current != nullptr ? std::optional<StoredElement>(*current) : std::nullopt);
    open->sorted = false;
}

void RecordPart(std::type_index type, const ProjectPart* current)
{
    std::optional<Step>& open = S().open;
    if (!open)
        return;
    for (const auto& kept : open->parts)
        if (kept.first == type)
            return;
    open->parts.emplace_back(type, current != nullptr ? current->Clone() : nullptr);
}

}  // namespace detail

bool InCommand() { return S().inCommand || S().userEdit; }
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

void SetDepth(std::size_t depth)
{
    State& s = S();
    s.depth = std::max<std::size_t>(depth, 1);
    while (s.steps.size() > s.depth)
        Forget();
    if (s.redo.size() > s.depth)
        s.redo.erase(s.redo.begin(), s.redo.end() - std::ptrdiff_t(s.depth));
}

std::size_t Depth() { return S().depth; }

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

bool HistoryEventsSince(UInt64 changes, std::vector<HistoryEvent>& events)
{
    const State& s = S();
    const UInt64 first = s.changes - s.events.size();
    if (changes < first || changes > s.changes)
        return false;
    events.insert(events.end(), s.events.begin() + std::ptrdiff_t(changes - first), s.events.end());
    return true;
}

bool UndoLast()
{
    State& s = S();
    if (s.steps.empty() || s.open)
        return false;
    Step step = std::move(s.steps.back());
    s.steps.pop_back();
    Happened(HistoryEvent::Undone, step.title);
    Exchange(step);
    s.redo.push_back(std::move(step));
    return true;
}

bool RedoLast()
{
    State& s = S();
    if (s.redo.empty() || s.open)
        return false;
    Step step = std::move(s.redo.back());
    s.redo.pop_back();
    Exchange(step);
    Push(std::move(step));
    return true;
}

std::vector<std::string> RedoTitles()
{
    std::vector<std::string> titles;
    for (const auto& step : S().redo)
        titles.push_back(step.title);
    return titles;
}

const std::vector<Restored>& LastRestored() { return S().restored; }

bool InUserEdit() { return S().userEdit; }

void BeginUserEdit(const std::string& title)
{
    State& s = S();
    if (s.open)
        return;
    s.open = OpenStep(title);
    s.userEdit = true;
}

void EndUserEdit()
{
    State& s = S();
    if (!s.userEdit)
        return;
    s.userEdit = false;
    Push(std::move(*s.open));
    s.open.reset();
    s.redo.clear();
}

}  // namespace sim::Undo

GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString, const std::function<GSErrCode()>& command)
{
    using namespace sim::Undo;
    if (GSErrCode err = sim::Enter("ACAPI_CallUndoableCommand"))
        return err;
    // A user's edit (and the notifications inside it) is a step already.
    if (S().open)
        return APIERR_NESTING;
    if (!command)
        return APIERR_BADPARS;
    S().open = OpenStep(undoString.ToUtf8());
    S().inCommand = true;
    GSErrCode result = NoError;
    try {
        result = command();
    } catch (...) {
        // An exception must never cross into the host: the step is rolled back.
        result = APIERR_GENERAL;
    }
    S().inCommand = false;
    Step step = std::move(*S().open);
    S().open.reset();
    if (result != NoError) {
        Exchange(step);
        return result;
    }
    Push(std::move(step));
    S().redo.clear();
    return NoError;
}
