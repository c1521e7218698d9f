// The tool settings and object settings dialogs, answered from the script.
#include "InterfaceState.hpp"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "sim/Dispatch.hpp"
#include "sim/ElementRules.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"
#include "sim/Sim.hpp"

#include <cstring>

namespace sim::interface {

// Created on first use and never freed, so the reference stays valid for as long as the program
// runs.
State& S()
{
    static State* state = new State;
    return *state;
}

namespace {

const bool registered = [] {
    // A reset replaces all interface state, including queued answers and recorded calls, with a
    // default-built State.
    RegisterResetHook([] { S() = State(); });
    return true;
}();

// An empty queue counts as the user cancelling the dialog.
Interface::DialogAnswer NextAnswer(std::deque<Interface::DialogAnswer>& answers)
{
    if (answers.empty())
        return Interface::DialogAnswer::Cancelled();
    Interface::DialogAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

// Cancel gives APIERR_CANCEL and Accept keeps the current defaults. A library-part choice writes
// the part's index, its a and b sizes and its parameters into the stored tool defaults. An unknown
// part gives APIERR_BADINDEX and changes nothing.
GSErrCode ChooseInSettings(const API_ToolBoxItem& item, const Interface::DialogAnswer& answer)
{
    if (answer.kind == Interface::DialogAnswer::Cancel)
        return APIERR_CANCEL;
    if (answer.kind == Interface::DialogAnswer::Accept)
        return NoError;
    Int32 index = Library::IndexOf(answer.unId);
    const Library::PartSpec* part = Library::FindPart(index);
    if (part == nullptr)
        return APIERR_BADINDEX;
    StoredElement* defaults = Elements::ToolDefaults(Elements::TypeOf(item), Elements::VariationOf(item));
    if (defaults == nullptr)
        return APIERR_BADELEMENTTYPE;
    defaults->record.object.libInd = index;
    defaults->record.object.xRatio = part->a;
    defaults->record.object.yRatio = part->b;
    defaults->params = part->params;
    return NoError;
}

GSErrCode SettingsDialog(API_ToolBoxItem* item, const API_Guid*)
{
    // A null item returns before an answer is consumed or the call is recorded.
    if (item == nullptr)
        return APIERR_BADPARS;
    const bool answerQueued = !S().settingsAnswers.empty();
    Interface::DialogAnswer answer = NextAnswer(S().settingsAnswers);
    const GSErrCode result = ChooseInSettings(*item, answer);
    // Every call that gets this far is recorded, failed ones included, with whether its answer
    // came from the queue or was the default cancel.
    S().settingsCalls.push_back(
        {Elements::TypeOf(*item), Elements::VariationOf(*item), answer, result, answerQueued});
    return result;
}

GSErrCode AnswerObjectSettings(API_ObjectSettingsPars* pars, const std::string& preset,
                               const Interface::DialogAnswer& answer)
{
    const API_Elem_Head& head = pars->elemDefaults.header;
    if (answer.kind == Interface::DialogAnswer::Cancel)
        return APIERR_CANCEL;
    // The index comes from the chosen part's unId, or else from a non-empty preset subtype. Index
    // 0 means no part, so if FindPart finds nothing, the defaults pass through unchanged.
    Int32 index = 0;
    if (answer.kind == Interface::DialogAnswer::ChooseLibPart) {
        index = Library::IndexOf(answer.unId);
        if (index == 0)
            return APIERR_BADINDEX;
    } else if (!preset.empty()) {
        index = Library::IndexOf(preset);
    }
    // Starts from the caller's defaults; stored tool defaults replace them but keep the caller's
    // header, and a found part then overrides the library fields and the parameters.
    API_Element result = pars->elemDefaults;
    StoredParams params;
    if (const StoredElement* defaults = Elements::ToolDefaults(Elements::TypeOf(head), Elements::VariationOf(head))) {
        result = defaults->record;
        result.header = head;
        params = defaults->params;
    }
    if (const Library::PartSpec* part = Library::FindPart(index)) {
        result.object.libInd = index;
        result.object.xRatio = part->a;
        result.object.yRatio = part->b;
        params = part->params;
    }
    pars->elemDefaults = result;
    pars->addPars = ParamsToHandle(params);
    // ParamsToHandle returning null is reported as APIERR_MEMFULL, but elemDefaults has already
    // been overwritten by then.
    return pars->addPars != nullptr ? NoError : APIERR_MEMFULL;
}

GSErrCode ObjectSettings(API_ObjectSettingsPars* pars)
{
    if (pars == nullptr)
        return APIERR_BADPARS;
    // strnlen is bounded because subtypeID may fill its array with no terminator.
    const std::size_t presetLength = strnlen(pars->subtypeID, sizeof pars->subtypeID);
    const std::string preset(pars->subtypeID, presetLength);
    const API_ElemTypeID type = Elements::TypeOf(pars->elemDefaults.header);
    const bool answerQueued = !S().objectSettingsAnswers.empty();
    Interface::DialogAnswer answer = NextAnswer(S().objectSettingsAnswers);
    const GSErrCode result = AnswerObjectSettings(pars, preset, answer);
    S().objectSettingsCalls.push_back({type, preset, answer, result, answerQueued});
    return result;
}

}  // namespace
}  // namespace sim::interface

namespace sim::Interface {

void QueueSettingsDialog(DialogAnswer answer) { interface::S().settingsAnswers.push_back(std::move(answer)); }
std::size_t SettingsDialogsShown() { return interface::S().settingsCalls.size(); }
const std::vector<SettingsDialogCall>& SettingsDialogCalls() { return interface::S().settingsCalls; }

namespace {
// Returns how many queued answers were dropped, so a script can check that none were left unused.
template <typename Queue>
std::size_t Discard(Queue& queue)
{
    const std::size_t n = queue.size();
    queue.clear();
    return n;
}
}  // namespace

std::size_t DiscardSettingsAnswers() { return Discard(interface::S().settingsAnswers); }
std::size_t DiscardObjectSettingsAnswers() { return Discard(interface::S().objectSettingsAnswers); }
std::size_t DiscardPointAnswers() { return Discard(interface::S().pointAnswers); }
void QueueObjectSettings(DialogAnswer answer) { interface::S().objectSettingsAnswers.push_back(std::move(answer)); }
const std::vector<ObjectSettingsCall>& ObjectSettingsCalls() { return interface::S().objectSettingsCalls; }

}  // namespace sim::Interface

// Enter's error is returned from the calling function; each interface file defines this macro
// itself.
#define SIM_ENTER(name)                   \
    if (GSErrCode err = sim::Enter(name)) \
        return err;

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Dialog_ObjectSettings(API_ObjectSettingsPars* pars)
{
    SIM_ENTER("ACAPI_Dialog_ObjectSettings");
    return sim::interface::ObjectSettings(pars);
}
GSErrCode ACAPI_Dialog_SettingsDialog(API_ToolBoxItem* item, const API_Guid* elemGuid, void*)
{
    SIM_ENTER("ACAPI_Dialog_SettingsDialog");
    return sim::interface::SettingsDialog(item, elemGuid);
}
GSErrCode ACAPI_Dialog_SetUserControlCallback(API_UCCallbackType*)
{
    SIM_ENTER("ACAPI_Dialog_SetUserControlCallback");
    return NoError;
}
GSErrCode ACAPI_Dialog_CreateAttributePicker(const API_AttributePickerParams&, GS::Owner<API_AttributePicker>& picker)
{
    SIM_ENTER("ACAPI_Dialog_CreateAttributePicker");
    picker.reset(new API_AttributePicker);
    return NoError;
}
#else
#if PLIVET_HOST_VERSION == 26
GSErrCode ACAPI_Interface_CreateAttributePicker(const API_AttributePickerParams&,
                                                GS::Owner<API_AttributePicker>& picker)
{
    SIM_ENTER("ACAPI_Interface_CreateAttributePicker");
    picker.reset(new API_AttributePicker);
    return NoError;
}
#endif
namespace {
// Hosts before 27 reach the object-settings and settings dialogs through these dispatch codes.
const bool dispatched = [] {
    sim::RegisterDispatch("ACAPI_Interface", 'OBJS', [](void* p1, void*, void*, void*, void*) {
        return sim::interface::ObjectSettings(static_cast<API_ObjectSettingsPars*>(p1));
    });
    sim::RegisterDispatch("ACAPI_Interface", 'SETD', [](void* p1, void* p2, void*, void*, void*) {
        return sim::interface::SettingsDialog(static_cast<API_ToolBoxItem*>(p1), static_cast<const API_Guid*>(p2));
    });
    return true;
}();
}  // namespace
#endif
