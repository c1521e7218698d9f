// Running a placed library part's parameter script.
#include "ElementParts.hpp"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "sim/Dispatch.hpp"
#include "sim/ElementRules.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"
#include "sim/Sim.hpp"

#include <functional>
#include <map>

namespace sim::elements {
namespace {

// Scripts set by SetParameterScript, keyed by library index. The map is allocated on the heap and
// never deleted, so it is still usable at static destruction. The reset hook empties it.
std::map<Int32, std::function<void(StoredParams&)>>& Scripts()
{
    static auto* scripts = new std::map<Int32, std::function<void(StoredParams&)>>;
    return *scripts;
}

// Runs during static initialization, so every reset clears the scripts set here.
const bool registered = [] {
    RegisterResetHook([] { Scripts().clear(); });
    return true;
}();

// The lookup and the library-part type check come before Change, so a refused call records no
// change. Each accepted run increments the count and stores the flags, even when no script is
// found for the library index.
GSErrCode RunScript(const API_Elem_Head* head, UInt32 flags)
{
    if (head == nullptr)
        return APIERR_BADPARS;
    const StoredElement* found = nullptr;
    if (GSErrCode err = Lookup(head->guid, found))
        return err;
    if (!HasLibPart(Elements::TypeOf(found->record)))
        return APIERR_BADELEMENTTYPE;
    StoredElement* stored = Elements::Change(head->guid);
    ScriptRuns& runs = Area().scriptRuns[head->guid];
    ++runs.count;
    runs.lastFlags = flags;
    const Int32 libInd = stored->record.object.libInd;
    auto it = Scripts().find(libInd);
    if (it != Scripts().end()) {
        // A script set for the index takes precedence over the library part's own. If the set
        // function is empty, neither runs.
        if (it->second)
            it->second(stored->params);
    } else if (const Library::PartSpec* part = Library::FindPart(libInd); part != nullptr && part->parameterScript) {
        part->parameterScript(stored->params);
    }
    return NoError;
}

#if PLIVET_HOST_VERSION <= 26
const bool dispatchRegistered = [] {
    RegisterDispatch("ACAPI_Goodies", 'RPAS', [](void* p1, void* p2, void*, void*, void*) -> GSErrCode {
        // The flags come from the second dispatch parameter, or are 0 when it is null.
        const UInt32 flags = p2 != nullptr ? *static_cast<const UInt32*>(p2) : 0;
        return RunScript(static_cast<const API_Elem_Head*>(p1), flags);
    });
    return true;
}();
#endif

}  // namespace
}  // namespace sim::elements

namespace sim::Elements {

// Replaces any earlier script for the index. An empty function blocks the library part's own
// script for that index.
void SetParameterScript(Int32 libInd, std::function<void(StoredParams&)> script)
{
    elements::Scripts()[libInd] = std::move(script);
}

// Gives 0 for an element that never ran a script.
std::size_t ParameterScriptRuns(const API_Guid& guid)
{
    const elements::ScriptRuns* runs = elements::ReadArea().scriptRuns.Find(guid);
    return runs == nullptr ? 0 : runs->count;
}

// Gives 0 for an element that never ran a script.
UInt32 LastParameterScriptFlags(const API_Guid& guid)
{
    const elements::ScriptRuns* runs = elements::ReadArea().scriptRuns.Find(guid);
    return runs == nullptr ? 0 : runs->lastFlags;
}

}  // namespace sim::Elements

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_LibraryManagement_RunGDLParScript(const API_Elem_Head* elemHead, UInt32 mask)
{
    if (GSErrCode err = sim::Enter("ACAPI_LibraryManagement_RunGDLParScript"))
        return err;
    return sim::elements::RunScript(elemHead, mask);
}
#endif
