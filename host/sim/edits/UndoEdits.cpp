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

struct Seen {
    bool deleted;
    UInt32 stamp;
};

std::map<API_Guid, Seen> Snapshot()
{
    std::map<API_Guid, Seen> seen;
    for (const auto& [guid, e] : Elements::Store().elements)
        seen[guid] = Seen{e.deleted, e.record.header.modiStamp};
    return seen;
}

// Every element of the project now whose existence or record differs from
// before, in creation order.
void NotifyTouched(const std::map<API_Guid, Seen>& before, API_NotifyElementID id)
{
    std::vector<std::pair<UInt64, API_Guid>> touched;
    for (const auto& [guid, e] : Elements::Store().elements) {
        auto it = before.find(guid);
        if (it == before.end() || it->second.deleted != e.deleted || it->second.stamp != e.record.header.modiStamp)
            touched.emplace_back(e.creationSerial, guid);
    }
    std::sort(touched.begin(), touched.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& item : touched)
        Notifications::Notify(id, item.second, nullptr);
}

}  // namespace

GSErrCode Undo()
{
    const auto before = Snapshot();
    if (!Undo::UndoLast())
        return APIERR_UNDOEMPTY;
    NotifyTouched(before, APINotifyElement_Undo);
    return NoError;
}

GSErrCode Redo()
{
    const auto before = Snapshot();
    if (!Undo::RedoLast())
        return APIERR_UNDOEMPTY;
    NotifyTouched(before, APINotifyElement_Redo);
    return NoError;
}

}  // namespace sim::Edits
