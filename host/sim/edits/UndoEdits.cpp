// The user's undo and redo, with the notifications of what they brought back.
#include "EditStep.hpp"

#include "APIdefs_Errors.h"
#include "sim/Edits.hpp"
#include "sim/Notifications.hpp"
#include "sim/Undo.hpp"

#include <algorithm>
#include <map>

namespace sim::Edits {
namespace {

// Every element of the project now whose existence or record differs from
// before the last undo or redo, in creation order.
void NotifyTouched(API_NotifyElementID id)
{
    std::vector<std::pair<UInt64, API_Guid>> touched;
    for (const Undo::Restored& r : Undo::LastRestored()) {
        const StoredElement* e = Elements::FindAny(r.guid);
        if (e != nullptr && (!r.before || r.before->deleted != e->deleted ||
                             r.before->record.header.modiStamp != e->record.header.modiStamp))
            touched.emplace_back(e->creationSerial, r.guid);
    }
    std::sort(touched.begin(), touched.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& item : touched)
        Notifications::Notify(id, item.second, nullptr);
}

}  // namespace

GSErrCode Undo()
{
    if (!Undo::UndoLast())
        return APIERR_UNDOEMPTY;
    NotifyTouched(APINotifyElement_Undo);
    return NoError;
}

GSErrCode Redo()
{
    if (!Undo::RedoLast())
        return APIERR_UNDOEMPTY;
    NotifyTouched(APINotifyElement_Redo);
    return NoError;
}

}  // namespace sim::Edits
