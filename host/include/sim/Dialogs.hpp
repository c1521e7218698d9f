// The user at the host's alerts and modal dialogs: scripted answers, and what
// the add-on showed.
#pragma once

#include "DG.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim::Dialogs {

// ---- alerts -----------------------------------------------------------------------
struct Alert {
    short type = 0;
    std::string texts[3];
    std::string buttons[3];  // empty: no such button
    short answer = 0;        // the button the user pressed
    bool answerQueued = true;  // false: nothing was queued, so the last button
};
// The next alert is answered with that button. With nothing queued the user
// presses the alert's last button (its "no" or "cancel"). An answer naming a
// button the alert does not have presses the last one.
void QueueAlertAnswer(short button);
const std::vector<Alert>& Alerts();
// Throws away the queued answers no alert took; returns how many there were.
std::size_t DiscardAlertAnswers();

// ---- modal dialogs ------------------------------------------------------------------
// The next run of dialog dialogId: the user clicks the items in order until the
// callback closes the dialog; when the clicks run out the host closes it
// (DG_MSG_CLOSE with item 0, result 0).
void QueueClicks(GSResID dialogId, std::vector<short> items);
// Throws away the queued click lists no dialog took; returns how many there were.
std::size_t DiscardClicks();

struct DialogRun {
    GSResID dialogId = 0;
    std::vector<short> clicksSent;
    std::map<short, std::string> itemTexts;  // the items' texts when the dialog closed
    short result = 0;                        // the closing item, 0 when the host closed it
    bool answerQueued = true;                // false: no clicks were queued for it
};
const std::vector<DialogRun>& Runs();
// Dialogs open right now, innermost last.
std::vector<GSResID> OpenDialogs();

std::size_t DialogRectangleResets();

// ---- the folder dialog ------------------------------------------------------------
// The next folder dialog: the user confirms the folder at `path` (taken as
// given, like a typed path), or cancels. `whileOpen`, when set, runs while the
// dialog is open: the host going on with other work meanwhile (for example
// sending palette messages). With nothing queued the user cancels.
void QueueFolderChoice(const std::string& path, std::function<void()> whileOpen = {});
void QueueFolderCancel(std::function<void()> whileOpen = {});

struct FolderDialogRun {
    std::string startFolder;                // the folder preset before Invoke; empty for none
    std::vector<std::string> typeManagers;  // names of the file type managers alive meanwhile
    std::optional<std::string> chosen;      // the confirmed folder; empty when cancelled
    bool answerQueued = true;               // false: nothing was queued, so the user cancelled
};
const std::vector<FolderDialogRun>& FolderDialogs();
// Throws away the folder answers no dialog took; returns how many there were.
std::size_t DiscardFolderAnswers();

}  // namespace sim::Dialogs

namespace sim::FrameworkFaults {
// The next call of the framework function (RSGetIndString, DGAlert,
// DGModalDialog, DGSetItemText, ...) throws GS::GSException with the message,
// as the real frameworks do when they run out of memory.
void ThrowOnNextCall(const std::string& function, const std::string& message);
// The next call of the function throws a ForeignException, which is no
// std::exception (as a framework's own exception types need not be).
struct ForeignException {
    std::string message;
};
void ThrowForeignOnNextCall(const std::string& function, const std::string& message);
// Throws when an injection for the function is pending (used by the framework code).
void MaybeThrow(const char* function);
}  // namespace sim::FrameworkFaults
