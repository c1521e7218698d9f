// Parameter sets opened for reading and editing: one at a time.
#include "LibraryState.hpp"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"

#include <cstring>

namespace sim::library {
namespace {

GSErrCode Open(API_ParamOwnerType* owner)
{
    if (owner == nullptr)
        return APIERR_BADPARS;
    // A second Open before Close fails and leaves the open set as it was.
    if (Host().session)
        return APIERR_GENERAL;  // the host keeps one set open at a time
    ParameterSession session;
    // A non-zero libInd picks a library part and the guid is ignored. Zero picks the placed
    // element by guid, and its xRatio and yRatio become a and b.
    if (owner->libInd != 0) {
        const LoadedPart* part = FindLoaded(owner->libInd);
        if (part == nullptr)
            return APIERR_BADINDEX;
        session.libInd = owner->libInd;
        session.a = part->spec.a;
        session.b = part->spec.b;
        // Change edits session->params, and nothing in this file writes them back to the part or
        // the element.
        session.params = part->spec.params;
    } else {
        const StoredElement* element = Elements::Find(owner->guid);
        if (element == nullptr)
            return APIERR_BADID;
        session.guid = owner->guid;
        session.a = element->record.object.xRatio;
        session.b = element->record.object.yRatio;
        session.params = element->params;
    }
    // The session is stored only after every check has passed, so a failed Open leaves no session.
    Host().session = std::move(session);
    return NoError;
}

GSErrCode GetAct(API_GetParamsType* getParams)
{
    if (getParams == nullptr)
        return APIERR_BADPARS;
    if (!Host().session)
        return APIERR_GENERAL;
    getParams->a = Host().session->a;
    getParams->b = Host().session->b;
    // A null handle from ParamsToHandle is reported as APIERR_MEMFULL, although a and b are
    // already filled by then.
    getParams->params = ParamsToHandle(Host().session->params);
    return getParams->params != nullptr ? NoError : APIERR_MEMFULL;
}

GSErrCode Close()
{
    // Closing with nothing open is APIERR_GENERAL, so each Close pairs with one successful Open.
    if (!Host().session)
        return APIERR_GENERAL;
    Host().session.reset();
    return NoError;
}

// Changes one value of the open set: a simple parameter, or element [ind1][ind2] of an array.
GSErrCode Change(API_ChangeParamType* change)
{
    if (change == nullptr)
        return APIERR_BADPARS;
    if (!Host().session)
        return APIERR_GENERAL;
    for (StoredParam& param : Host().session->params) {
        // Names compare up to API_NameLen + 1 characters, so the terminator counts. The first
        // parameter with that name is the one changed.
        if (std::strncmp(param.record.name, change->name, API_NameLen + 1) != 0)
            continue;
        if (param.record.typeMod == API_ParArray) {
            // Array indexes are 1-based and checked against both dimensions. Any index out of
            // range gives APIERR_BADINDEX and changes nothing.
            if (change->ind1 < 1 || change->ind1 > param.record.dim1 || change->ind2 < 1 ||
                change->ind2 > param.record.dim2)
                return APIERR_BADINDEX;
            // Values are stored row by row. With dim2 = 3, ind1 = 2 and ind2 = 1, the offset is
            // (2-1)*3 + 0 = 3, the fourth value.
            param.array[std::size_t(change->ind1 - 1) * std::size_t(param.record.dim2) +
                        std::size_t(change->ind2 - 1)] = change->realValue;
        } else {
            // A parameter of any other type gets the real value, whatever its typeMod.
            param.record.value.real = change->realValue;
        }
        return NoError;
    }
    return APIERR_BADNAME;
}

}  // namespace
}  // namespace sim::library

using namespace sim::library;

#if PLIVET_HOST_VERSION >= 27
// Returns sim::Enter's error when it is non-zero, ending the function before the helper runs.
#define SIM_ENTER(name)                   \
    if (GSErrCode err = sim::Enter(name)) \
        return err;

GSErrCode ACAPI_LibraryPart_OpenParameters(API_ParamOwnerType* paramOwner)
{
    SIM_ENTER("ACAPI_LibraryPart_OpenParameters");
    return Open(paramOwner);
}
GSErrCode ACAPI_LibraryPart_GetActParameters(API_GetParamsType* getParams)
{
    SIM_ENTER("ACAPI_LibraryPart_GetActParameters");
    return GetAct(getParams);
}
GSErrCode ACAPI_LibraryPart_CloseParameters()
{
    SIM_ENTER("ACAPI_LibraryPart_CloseParameters");
    return Close();
}
GSErrCode ACAPI_LibraryPart_GetParamValues(API_GetParamValuesType*)
{
    SIM_ENTER("ACAPI_LibraryPart_GetParamValues");
    return NoError;
}
GSErrCode ACAPI_LibraryPart_ChangeAParameter(API_ChangeParamType* changeParam)
{
    SIM_ENTER("ACAPI_LibraryPart_ChangeAParameter");
    return Change(changeParam);
}
#else
namespace {
const bool dispatched = [] {
    // Older hosts reach the same helpers through dispatch codes on ACAPI_Goodies. Only the first
    // argument is used, as the request record.
    sim::RegisterDispatch("ACAPI_Goodies", 'OPAR', [](void* p1, void*, void*, void*, void*) {
        return Open(static_cast<API_ParamOwnerType*>(p1));
    });
    sim::RegisterDispatch("ACAPI_Goodies", 'GPAR', [](void* p1, void*, void*, void*, void*) {
        return GetAct(static_cast<API_GetParamsType*>(p1));
    });
    sim::RegisterDispatch("ACAPI_Goodies", 'CPAR', [](void*, void*, void*, void*, void*) { return Close(); });
    sim::RegisterDispatch("ACAPI_Goodies", 'GPVL', [](void*, void*, void*, void*, void*) { return NoError; });
    sim::RegisterDispatch("ACAPI_Goodies", 'CHGP', [](void* p1, void*, void*, void*, void*) {
        return Change(static_cast<API_ChangeParamType*>(p1));
    });
    return true;
}();
}  // namespace
#endif
