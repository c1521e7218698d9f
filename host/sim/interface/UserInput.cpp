// Interactive input: the scripted user moves the cursor and clicks or cancels.
#include "InterfaceState.hpp"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"

#include <cstring>

namespace sim::interface {
namespace {

// Rubber lines may only be drawn while an input callback runs.
class CallbackScope {
public:
    // Saves the previous flag and restores it on exit, so nested scopes unwind correctly. Copying
    // is deleted so the restore happens exactly once.
    CallbackScope() : previous(S().inInputCallback) { S().inInputCallback = true; }
    ~CallbackScope() { S().inInputCallback = previous; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    bool previous;
};

// Records the request and then takes the next queued answer, or a default answer when the queue is
// empty. A default answer has no click, so the call ends in APIERR_CANCEL.
GSErrCode GetPoint(API_GetPointType* info, RubberLineInfoProc* rubberLineProc, Get3DComponentProc*)
{
    if (info == nullptr)
        return APIERR_BADPARS;
    S().pointRequests.push_back(*info);
    Interface::PointAnswer answer;
    const bool answerQueued = !S().pointAnswers.empty();
    if (answerQueued) {
        answer = std::move(S().pointAnswers.front());
        S().pointAnswers.pop_front();
    }
    // Taken before the callbacks run, so the recorded range shows which rubber lines this input
    // drew. With 4 lines already drawn and 2 drawn now, the range is 4 to 6.
    const std::size_t firstRubberLine = S().rubberLines.size();
    for (const API_Coord3D& position : answer.cursorPositions) {
        // Without a callback the cursor positions draw nothing, but they are still recorded with
        // the input.
        if (rubberLineProc == nullptr)
            break;
        API_RubberLineInfo rubber{};
        rubber.drawIndex = 1;
        rubber.cursorPos = position;
        // The scope covers only this callback call, so DrawRubberLine is accepted inside it and
        // refused after it.
        CallbackScope scope;
        rubberLineProc(&rubber);
    }
    S().pointInputs.push_back(
        {*info, answer.cursorPositions, answer.click, firstRubberLine, S().rubberLines.size(), answerQueued});
    // On cancel, info->pos is left as the caller set it.
    if (!answer.click)
        return APIERR_CANCEL;
    info->pos = *answer.click;
    return NoError;
}

// Lines are recorded only while an input callback runs; otherwise the call is refused.
GSErrCode DrawRubberLine(API_RubberLineType* line)
{
    if (line == nullptr)
        return APIERR_BADPARS;
    if (!S().inInputCallback)
        return APIERR_REFUSEDCMD;
    S().rubberLines.push_back(*line);
    return NoError;
}

// Arcs get the same scope check, but nothing is recorded.
GSErrCode DrawRubberArc(API_RubberArcType* arc)
{
    if (arc == nullptr)
        return APIERR_BADPARS;
    return S().inInputCallback ? NoError : APIERR_REFUSEDCMD;
}

// A full filter sets every bit; any other init value clears every bit.
GSErrCode InitNeigFilter(API_NeigFilter* filter, API_InitNeigFilterID initId)
{
    if (filter == nullptr)
        return APIERR_BADPARS;
    std::memset(*filter, initId == APIInitNeigFilter_Full ? 0xFF : 0, sizeof *filter);
    return NoError;
}

// Neig id n sets bit n % 8 of byte n / 8; for example, id 10 sets bit 2 of byte 1.
GSErrCode SetNeigFilter(API_NeigFilter* filter, API_NeigID neigId)
{
    // Compared as a number: a caller may pass any value cast to the enum.
    if (filter == nullptr || Int32(neigId) < 0 || Int32(neigId) >= Int32(8 * sizeof *filter))
        return APIERR_BADPARS;
    (*filter)[neigId / 8] = char((*filter)[neigId / 8] | (1 << (neigId % 8)));
    return NoError;
}

}  // namespace
}  // namespace sim::interface

namespace sim::Interface {

// Answers are used in order, one for each GetPoint call.
void QueuePointInput(PointAnswer answer) { interface::S().pointAnswers.push_back(std::move(answer)); }
const std::deque<API_GetPointType>& PointRequests() { return interface::S().pointRequests; }
const std::deque<API_RubberLineType>& RubberLines() { return interface::S().rubberLines; }
// Each record keeps the request, the scripted positions, the click, the range of rubber lines
// drawn and whether an answer was queued.
const std::deque<PointInput>& PointInputs() { return interface::S().pointInputs; }
bool InInputCallback() { return interface::S().inInputCallback; }

}  // namespace sim::Interface

using namespace sim::interface;

#define SIM_ENTER(name)                   \
    if (GSErrCode err = sim::Enter(name)) \
        return err;

#if PLIVET_HOST_VERSION >= 27
// Highlighting has no effect here beyond the Enter check.
GSErrCode ACAPI_UserInput_ClearElementHighlight()
{
    SIM_ENTER("ACAPI_UserInput_ClearElementHighlight");
    return NoError;
}
GSErrCode ACAPI_UserInput_SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>&,
                                              const GS::Optional<bool>&, const GS::Optional<API_RGBAColor>&)
{
    SIM_ENTER("ACAPI_UserInput_SetElementHighlight");
    return NoError;
}
GSErrCode ACAPI_UserInput_GetPoint(API_GetPointType* pointInfo, RubberLineInfoProc* rubberLineInfoProc,
                                   Get3DComponentProc* get3DComponentProc)
{
    SIM_ENTER("ACAPI_UserInput_GetPoint");
    return GetPoint(pointInfo, rubberLineInfoProc, get3DComponentProc);
}
// Line, arc and polygon input are recorded only: nothing scripts them.
GSErrCode ACAPI_UserInput_GetLine(API_GetLineType*, RubberLineInfoProc*)
{
    // These calls always return APIERR_CANCEL, as if the user cancelled.
    SIM_ENTER("ACAPI_UserInput_GetLine");
    return APIERR_CANCEL;
}
GSErrCode ACAPI_UserInput_GetArc(API_GetArcType*, RubberLineInfoProc*)
{
    SIM_ENTER("ACAPI_UserInput_GetArc");
    return APIERR_CANCEL;
}
GSErrCode ACAPI_UserInput_GetPoly(API_GetPolyType*, API_RubberPolyCallbacks*)
{
    SIM_ENTER("ACAPI_UserInput_GetPoly");
    return APIERR_CANCEL;
}
// Cancelling or completing input changes nothing here.
GSErrCode ACAPI_UserInput_CancelUserInput()
{
    SIM_ENTER("ACAPI_UserInput_CancelUserInput");
    return NoError;
}
GSErrCode ACAPI_UserInput_CompleteUserInput()
{
    SIM_ENTER("ACAPI_UserInput_CompleteUserInput");
    return NoError;
}
GSErrCode ACAPI_UserInput_DrawRubberLine(API_RubberLineType* line)
{
    SIM_ENTER("ACAPI_UserInput_DrawRubberLine");
    return DrawRubberLine(line);
}
GSErrCode ACAPI_UserInput_DrawRubberArc(API_RubberArcType* arc)
{
    SIM_ENTER("ACAPI_UserInput_DrawRubberArc");
    return DrawRubberArc(arc);
}
GSErrCode ACAPI_UserInput_InitNeigFilter(API_NeigFilter* filter, API_InitNeigFilterID initId)
{
    SIM_ENTER("ACAPI_UserInput_InitNeigFilter");
    return InitNeigFilter(filter, initId);
}
GSErrCode ACAPI_UserInput_SetNeigFilter(API_NeigFilter* filter, API_NeigID neigId)
{
    SIM_ENTER("ACAPI_UserInput_SetNeigFilter");
    return SetNeigFilter(filter, neigId);
}
#else
#if PLIVET_HOST_VERSION == 26
GSErrCode ACAPI_Interface_ClearElementHighlight()
{
    SIM_ENTER("ACAPI_Interface_ClearElementHighlight");
    return NoError;
}
GSErrCode ACAPI_Interface_SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>&,
                                              const GS::Optional<bool>&, const GS::Optional<API_RGBAColor>&)
{
    SIM_ENTER("ACAPI_Interface_SetElementHighlight");
    return NoError;
}
#endif
namespace {
// Hosts before 27 reach input through dispatch codes. For INFI and SNFI the second argument points
// to the value, and a null pointer gives APIERR_BADPARS.
const bool dispatched = [] {
    sim::RegisterDispatch("ACAPI_Interface", 'IPOI', [](void* p1, void* p2, void* p3, void*, void*) {
        return GetPoint(static_cast<API_GetPointType*>(p1), reinterpret_cast<RubberLineInfoProc*>(p2),
                        reinterpret_cast<Get3DComponentProc*>(p3));
    });
    for (UInt32 code : {UInt32('ILIN'), UInt32('IARC'), UInt32('IPOL')})
        sim::RegisterDispatch("ACAPI_Interface", code,
                              [](void*, void*, void*, void*, void*) { return APIERR_CANCEL; });
    // Recorded only.
    for (UInt32 code : {UInt32('HGEL'), UInt32('INCA'), UInt32('INOK'), UInt32('GMIT'), UInt32('SMIT'), UInt32('AMIT'),
                        UInt32('GMIF'), UInt32('SMIF'), UInt32('SUCC')})
        sim::RegisterDispatch("ACAPI_Interface", code, [](void*, void*, void*, void*, void*) { return NoError; });
    sim::RegisterDispatch("ACAPI_Interface", 'DRLI', [](void* p1, void*, void*, void*, void*) {
        return DrawRubberLine(static_cast<API_RubberLineType*>(p1));
    });
    sim::RegisterDispatch("ACAPI_Interface", 'DRAR', [](void* p1, void*, void*, void*, void*) {
        return DrawRubberArc(static_cast<API_RubberArcType*>(p1));
    });
    sim::RegisterDispatch("ACAPI_Interface", 'INFI', [](void* p1, void* p2, void*, void*, void*) {
        return p2 != nullptr ? InitNeigFilter(static_cast<API_NeigFilter*>(p1), *static_cast<API_InitNeigFilterID*>(p2))
                             : APIERR_BADPARS;
    });
    sim::RegisterDispatch("ACAPI_Interface", 'SNFI', [](void* p1, void* p2, void*, void*, void*) {
        return p2 != nullptr ? SetNeigFilter(static_cast<API_NeigFilter*>(p1), *static_cast<API_NeigID*>(p2))
                             : APIERR_BADPARS;
    });
    return true;
}();
}  // namespace
#endif
