// Element observers: a flag of the stored element, so undo restores it.
#include "ElementParts.hpp"

#include "ACAPI_Notification.h"
#include "APIdefs_Errors.h"
#include "sim/Journal.hpp"
#include "sim/Observers.hpp"
#include "sim/Undo.hpp"

namespace sim::Observers {

// An unknown guid gives false.
bool IsObserved(const API_Guid& guid)
{
    const StoredElement* element = Elements::FindAny(guid);
    return element != nullptr && element->observed;
}

// Returns, in AllLive order, the live elements whose flag is set.
std::vector<API_Guid> All()
{
    std::vector<API_Guid> observed;
    for (const API_Guid& guid : Elements::AllLive())
        if (Elements::Find(guid)->observed)
            observed.push_back(guid);
    return observed;
}

// Does no checks. An unknown guid, for which ChangeFlags gives null, is ignored.
void Attach(const API_Guid& guid)
{
    if (StoredElement* element = Elements::ChangeFlags(guid))
        element->observed = true;
}

}  // namespace sim::Observers

// The checks run in order: entry, undo scope, then lookup. ChangeFlags is dereferenced only after
// Lookup succeeds, so a refused call records nothing. notifyFlags is ignored.
GSErrCode ACAPI_Element_AttachObserver(const API_Guid& elemGuid, GSFlags /*notifyFlags*/)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_AttachObserver"))
        return err;
    if (GSErrCode err = sim::Undo::RequireScope())
        return err;
    const sim::StoredElement* found = nullptr;
    if (GSErrCode err = sim::elements::Lookup(elemGuid, found))
        return err;
    sim::Elements::ChangeFlags(elemGuid)->observed = true;
    return NoError;
}
