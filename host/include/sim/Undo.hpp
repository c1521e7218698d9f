// Undo history and the contexts in which the add-on may change the project.
#pragma once

#include "GSTypes.hpp"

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

// Undo steps, oldest first.
std::vector<std::string> StepTitles();
std::size_t StepCount();
// The title of step `index` (0 = the oldest); empty when there is none.
std::string StepTitle(std::size_t index);
// Grows by one with every step added, undone or redone, so that a
// watcher can tell what happened since it last looked without copying the
// history.
UInt64 HistoryChanges();
// Restores the project as it was before the last step; false when there is none.
// The undone step can be redone until a new step is recorded.
bool UndoLast();
// Restores the project as it was after the last undone step; false when there is none.
bool RedoLast();
// Undone steps that can be redone, the next to redo last.
std::vector<std::string> RedoTitles();

// Runs an edit of "the user" (test driver) as one undo step of its own.
void BeginUserEdit(const std::string& title);
void EndUserEdit();
bool InUserEdit();

}  // namespace sim::Undo
