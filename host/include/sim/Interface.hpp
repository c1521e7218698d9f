// The user of the simulated host: scripted dialog answers and clicks, and the
// menus an add-on registered.
#pragma once

#include "ACAPI_Interface.h"
#include "sim/Elements.hpp"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace sim::Interface {

// ---- dialogs ----------------------------------------------------------------
// Each dialog takes the next queued answer; with none queued the user cancels
// (its record says that nothing was queued).

struct DialogAnswer {
    enum Kind { Accept, ChooseLibPart, Cancel };
    Kind kind = Accept;
    std::string unId;  // ChooseLibPart: unique ID of the loaded part the user picks

    static DialogAnswer Accepted() { return {Accept, {}}; }
    static DialogAnswer Cancelled() { return {Cancel, {}}; }
    static DialogAnswer Choose(std::string unId) { return {ChooseLibPart, std::move(unId)}; }
};

// The tool settings dialog. Choosing a part makes it the Object tool's default
// (library index, A, B and parameters); a part that is not loaded makes the
// dialog fail with APIERR_BADINDEX and changes nothing.
void QueueSettingsDialog(DialogAnswer answer);
std::size_t SettingsDialogsShown();
// Every settings dialog shown: the tool asked for, the user's answer (Cancel
// when nothing was queued) and the dialog's result.
struct SettingsDialogCall {
    API_ElemTypeID type;
    API_ElemVariationID variation;
    DialogAnswer answer;
    GSErrCode result;
    bool answerQueued;  // false: nothing was queued, so the user cancelled
};
const std::vector<SettingsDialogCall>& SettingsDialogCalls();

// The object settings dialog. On accept the record gets the default of the
// part chosen (or, for Accept, of the part preset in subtypeID, when it is
// loaded): elemDefaults with libInd, A and B, and a new parameter handle.
void QueueObjectSettings(DialogAnswer answer);
struct ObjectSettingsCall {
    API_ElemTypeID type;     // elemDefaults' header type as given
    std::string presetUnId;  // subtypeID as given
    DialogAnswer answer;     // Cancel when nothing was queued
    GSErrCode result;
    bool answerQueued;
};
const std::vector<ObjectSettingsCall>& ObjectSettingsCalls();

// ---- point input --------------------------------------------------------------

// The user moves the cursor over the positions, in order (the rubber-line
// callback is called once for each), then clicks `click`, or cancels when it
// is empty. With nothing queued the user cancels at once.
struct PointAnswer {
    std::vector<API_Coord3D> cursorPositions;
    std::optional<API_Coord3D> click;
};
void QueuePointInput(PointAnswer answer);
// The requests of every point input so far, as the add-on gave them.
const std::deque<API_GetPointType>& PointRequests();
// Every point input so far with what the user did: the rubber lines drawn
// meanwhile are RubberLines()[firstRubberLine, endRubberLine).
struct PointInput {
    API_GetPointType request;
    std::vector<API_Coord3D> cursorPositions;
    std::optional<API_Coord3D> click;  // empty: cancelled
    std::size_t firstRubberLine;
    std::size_t endRubberLine;
    bool answerQueued;  // false: nothing was queued, so the user cancelled
};
const std::deque<PointInput>& PointInputs();
// Rubber lines drawn from inside input callbacks, in order.
const std::deque<API_RubberLineType>& RubberLines();
bool InInputCallback();

// Throw away the queued answers no dialog or point input took; each returns
// how many there were.
std::size_t DiscardSettingsAnswers();
std::size_t DiscardObjectSettingsAnswers();
std::size_t DiscardPointAnswers();

// ---- menus ------------------------------------------------------------------------

// The host's RegisterInterface phase: only then are menus accepted.
void SetRegistrationPhase(bool running);
bool InRegistrationPhase();

// A menu is built from the menu resource of that id in the add-on's own
// resource module (sim::AddOn::SetOwnResModule); registering one the module
// lacks fails with APIERR_BADID.
struct MenuRegistration {
    short menuResID;
    short promptResID;
    APIMenuCodeID menuPosCode;
    GSFlags flags;
    APIMenuCommandProc* handler;  // null until one is installed
    Int32 itemCount;              // the items of its resource, numbered from 1
};
const std::vector<MenuRegistration>& Menus();
// The user chooses item itemIndex (1-based) of the menu: calls its handler
// and returns its result. APIERR_BADID for a menu that was never registered
// or an item it does not have (0, negative or past its last), without calling
// the handler; APIERR_GENERAL when it has no handler.
GSErrCode ChooseMenuItem(short menuResID, Int32 itemIndex);

}  // namespace sim::Interface
