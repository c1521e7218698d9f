/*
 * DGAlert answers each alert from a queue of button numbers that QueueAlertAnswer fills, and logs
 * every alert with its texts, buttons and answer for Alerts to read back. The reset hook empties
 * both the queue and the log.
 */
#include "DG.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Journal.hpp"
#include "sim/Sim.hpp"

#include <deque>

namespace sim::Dialogs {
namespace {

struct State {
    std::deque<short> answers;
    std::vector<Alert> alerts;
};

State& S()
{
    // Never deleted, so it stays usable while static objects are being destroyed.
    static State* state = new State;
    return *state;
}

const bool registered = [] {
    RegisterResetHook([] {
        S().answers.clear();
        S().alerts.clear();
    });
    return true;
}();

}  // namespace

void QueueAlertAnswer(short button) { S().answers.push_back(button); }
const std::vector<Alert>& Alerts() { return S().alerts; }

std::size_t DiscardAlertAnswers()
{
    const std::size_t n = S().answers.size();
    S().answers.clear();
    return n;
}

}  // namespace sim::Dialogs

short DGAlert(short alertType, const GS::UniString& text1, const GS::UniString& text2, const GS::UniString& text3,
              const GS::UniString& button1, const GS::UniString& button2, const GS::UniString& button3)
{
    using namespace sim::Dialogs;
    sim::Enter("DGAlert");
    // A fault thrown here leaves no alert logged and no queued answer used.
    sim::FrameworkFaults::MaybeThrow("DGAlert");
    Alert alert;
    alert.type = alertType;
    alert.texts[0] = text1.ToUtf8();
    alert.texts[1] = text2.ToUtf8();
    alert.texts[2] = text3.ToUtf8();
    alert.buttons[0] = button1.ToUtf8();
    alert.buttons[1] = button2.ToUtf8();
    alert.buttons[2] = button3.ToUtf8();
    // Buttons are numbered by position; an alert without labels has one OK button.
    short lastButton = 1;
    // Scanning from button 3 down finds the highest labelled one: with labels "OK", "", "Cancel"
    // it is 3.
    for (short b = 3; b >= 1; --b)
        if (!alert.buttons[b - 1].empty()) {
            lastButton = b;
            break;
        }
    short answer = lastButton;
    alert.answerQueued = !S().answers.empty();
    if (alert.answerQueued) {
        answer = S().answers.front();
        S().answers.pop_front();
        bool noLabels = alert.buttons[0].empty() && alert.buttons[1].empty() && alert.buttons[2].empty();
        // A queued number for an unlabelled button falls back to lastButton: with "OK" and
        // "Cancel" only, a queued 3 becomes 2, and with no labels only 1 stands.
        bool exists = answer >= 1 && answer <= 3 && (!alert.buttons[answer - 1].empty() || (noLabels && answer == 1));
        if (!exists)
            answer = lastButton;
    }
    alert.answer = answer;
    S().alerts.push_back(alert);
    return answer;
}
