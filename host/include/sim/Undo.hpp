// Undo history and the contexts in which the add-on may change the project.
#pragma once

#include "GSTypes.hpp"
#include "sim/Elements.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sim::Undo {

bool InCommand();
bool InNotification();

// While it lives, the add-on runs in a notification callback: changes are
// allowed without an undo scope (they join the edit being notified).
class NotificationScope {
public:
    NotificationScope();
    ~NotificationScope();
    NotificationScope(const NotificationScope&) = delete;
    NotificationScope& operator=(const NotificationScope&) = delete;

private:
    bool previous;
};

// For host functions that change the project: NoError inside a command or a
// notification, APIERR_NEEDSUNDOSCOPE elsewhere (unless strict mode is off).
GSErrCode RequireScope();
void SetStrict(bool strict);  // on by default

// The history keeps this many steps, as a host keeps its undo levels; the
// oldest step is forgotten when a new one would exceed it.
constexpr std::size_t kDefaultDepth = 20;
void SetDepth(std::size_t depth);  // at least 1; back to the default on reset
std::size_t Depth();

// Undo steps, oldest first.
std::vector<std::string> StepTitles();
std::size_t StepCount();
// The title of step `index` (0 = the oldest); empty when there is none.
std::string StepTitle(std::size_t index);
// Grows by one with every step added, undone, redone or forgotten, so that
// a watcher can tell what happened since it last looked without copying the
// history.
UInt64 HistoryChanges();
struct HistoryEvent {
    enum Kind { Added, Undone, Forgotten } kind;  // a redone step is added again
    std::string title;
};
// The events after the first `changes` ones, in order; false when the host no
// longer remembers that far back (the watcher then starts over from StepTitles).
bool HistoryEventsSince(UInt64 changes, std::vector<HistoryEvent>& events);
// Restores the project as it was before the last step; false when there is none.
// The undone step can be redone until a new step is recorded.
bool UndoLast();
// Restores the project as it was after the last undone step; false when there is none.
bool RedoLast();
// Undone steps that can be redone, the next to redo last.
std::vector<std::string> RedoTitles();
// The elements the last undo or redo wrote, in GUID order, each as it was
// before (empty: it did not exist).
struct Restored {
    API_Guid guid;
    std::optional<StoredElement> before;
};
const std::vector<Restored>& LastRestored();

// Runs an edit of "the user" (test driver) as one undo step of its own.
void BeginUserEdit(const std::string& title);
void EndUserEdit();
bool InUserEdit();

}  // namespace sim::Undo
