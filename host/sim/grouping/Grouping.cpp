/*
 * Models element grouping in a project part that maps each group guid to its direct element
 * members, its parent group and a creation serial. Nesting is stored only as parent links, so a
 * group's children are found by scanning every group and sorting the matches by serial. The tool
 * command checks all its guids, requires an undo scope and then ungroups or locks. The query
 * operations only read the store. Removing a group's last member deletes that group and any
 * ancestors it leaves empty. The exported entry points call sim::Enter first and forward to these
 * operations; the names they take depend on the host version.
 */
#include "ACAPI_Grouping.h"
#include "APIdefs_Errors.h"
#include "sim/Dispatch.hpp"
#include "sim/Elements.hpp"
#include "sim/Grouping.hpp"
#include "sim/Journal.hpp"
#include "sim/Project.hpp"
#include "sim/Undo.hpp"

#include <algorithm>
#include <map>

namespace sim {
namespace {

// A group is never linked to its children; ChildGroups rebuilds that list from the parent fields.
struct Group {
    API_Guid parent = APINULLGuid;     // the group it nests in
    std::vector<API_Guid> elems;        // direct element members, in the order they joined
    UInt64 serial = 0;                  // creation order
};

// The map is ordered by guid, so scans over it, as in GroupOf, follow guid order rather than
// creation order.
struct GroupsPart : CopyablePart<GroupsPart> {
    std::map<API_Guid, Group> groups;
    // Serials start at 1 and only increase, so creation order holds even after groups are erased.
    UInt64 nextSerial = 1;
    bool suspended = false;
    bool FeedsModels() const override { return false; }
};

// Each call fetches the current project's part again, so the operations always act on whichever
// project is current.
GroupsPart& Store() { return CurrentProject().Part<GroupsPart>(); }

// The returned pointer stays valid only until its entry is erased from the map.
Group* FindGroup(const API_Guid& guid)
{
    auto it = Store().groups.find(guid);
    return it == Store().groups.end() ? nullptr : &it->second;
}

// Scans every group, then sorts by serial. A group created before another is listed first, even if
// its guid sorts later.
std::vector<API_Guid> ChildGroups(const API_Guid& parent)
{
    std::vector<std::pair<UInt64, API_Guid>> children;
    for (const auto& [guid, g] : Store().groups)
        if (g.parent == parent)
            children.emplace_back(g.serial, guid);
    std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<API_Guid> result;
    for (const auto& c : children)
        result.push_back(c.second);
    return result;
}

// Collects depth first: the group's own elements in the order they joined, then each child group's
// elements in creation order. For G = {e1, e2} with child H = {e3}, the result is e1, e2, e3.
// operator[] would add an empty group for an unknown guid, so GetGroupedElemsOp checks that the
// group exists first.
void CollectElems(const API_Guid& group, GS::Array<API_Guid>& out)
{
    for (const API_Guid& e : Store().groups[group].elems)
        out.Push(e);
    for (const API_Guid& child : ChildGroups(group))
        CollectElems(child, out);
}

// A group left without elements and without nested groups disappears, and so may its parent.
void DropIfEmpty(API_Guid group)
{
    // Climbs the parent links. For A ⊃ B ⊃ {e}, removing e erases B, and then A, which now has no
    // children, is erased too. The climb stops at the first group that still has an element or a
    // child.
    while (group != APINULLGuid) {
        Group* g = FindGroup(group);
        if (g == nullptr || !g->elems.empty() || !ChildGroups(group).empty())
            return;
        API_Guid parent = g->parent;
        Store().groups.erase(group);
        group = parent;
    }
}

// Removes the element from its direct group only. Enclosing groups are affected only through
// DropIfEmpty.
void Ungroup(const API_Guid& elem)
{
    API_Guid group = Grouping::GroupOf(elem);
    if (group == APINULLGuid)
        return;
    auto& elems = Store().groups[group].elems;
    elems.erase(std::remove(elems.begin(), elems.end(), elem), elems.end());
    DropIfEmpty(group);
}

// Follows parent links up to the top-level group; an element that is not in any group gives
// APINULLGuid.
API_Guid MainGroupOf(const API_Guid& elem)
{
    API_Guid group = Grouping::GroupOf(elem);
    while (group != APINULLGuid) {
        API_Guid parent = Store().groups[group].parent;
        if (parent == APINULLGuid)
            break;
        group = parent;
    }
    return group;
}

GSErrCode RunTool(const GS::Array<API_Guid>& elemGuids, API_ToolCmdID typeID)
{
    // The suspend command ignores elemGuids and flips the flag before any validation.
    if (typeID == APITool_SuspendGroups) {
        Store().suspended = !Store().suspended;
        return NoError;
    }
    // Any command not listed here is refused with APIERR_BADPARS.
    switch (typeID) {
        case APITool_Lock:
        case APITool_Unlock:
        case APITool_Ungroup:
        case APITool_BringToFront:
        case APITool_BringForward:
        case APITool_SendToBack:
        case APITool_SendBackward:
            break;
        default:
            return APIERR_BADPARS;
    }
    // Every guid is checked before anything changes, so one unknown guid makes the whole call fail
    // with no effect.
    for (const API_Guid& guid : elemGuids)
        if (Elements::Find(guid) == nullptr)
            return APIERR_BADID;
    // Drawing-order commands succeed once the guids are checked, and change nothing.
    if (typeID != APITool_Lock && typeID != APITool_Unlock && typeID != APITool_Ungroup)
        return NoError;  // the drawing order is not modelled
    // Only commands that change state need an undo scope; if there is none, its error is returned
    // before any change.
    if (GSErrCode err = Undo::RequireScope())
        return err;
    for (const API_Guid& guid : elemGuids) {
        if (typeID == APITool_Ungroup)
            Ungroup(guid);
        else
            Elements::ChangeFlags(guid)->locked = typeID == APITool_Lock;
    }
    return NoError;
}

GSErrCode GetGroupOp(const API_Guid& elemGuid, API_Guid* groupGuid)
{
    if (groupGuid == nullptr)
        return APIERR_BADPARS;
    if (Elements::Find(elemGuid) == nullptr)
        return APIERR_BADID;
    *groupGuid = Grouping::GroupOf(elemGuid);
    return NoError;
}

GSErrCode GetGroupedElemsOp(const API_Guid& groupGuid, GS::Array<API_Guid>* elemGuids)
{
    if (elemGuids == nullptr)
        return APIERR_BADPARS;
    if (FindGroup(groupGuid) == nullptr)
        return APIERR_BADID;
    // The output is cleared first, so results never accumulate across calls. The guid must name a
    // group; an element guid gives APIERR_BADID.
    elemGuids->Clear();
    CollectElems(groupGuid, *elemGuids);
    return NoError;
}

GSErrCode GetMainGroupOp(const API_Guid* elemGuid, API_Guid* mainGroupGuid)
{
    if (elemGuid == nullptr || mainGroupGuid == nullptr)
        return APIERR_BADPARS;
    if (Elements::Find(*elemGuid) == nullptr)
        return APIERR_BADID;
    *mainGroupGuid = MainGroupOf(*elemGuid);
    return NoError;
}

GSErrCode IsSuspendedOp(bool* on)
{
    if (on == nullptr)
        return APIERR_BADPARS;
    *on = Store().suspended;
    return NoError;
}

// Only windows, doors and openings carry an opening base with an owner; other types return null
// and so never count as connected.
const API_OpeningBase* OpeningBaseOf(const API_Element& record)
{
    switch (Elements::TypeOf(record)) {
        case API_WindowID:
            return &record.window.openingBase;
        case API_DoorID:
            return &record.door.openingBase;
        case API_OpeningID:
            return &record.opening.openingBase;
        default:
            return nullptr;
    }
}

// Scans every live element for the requested type, and for the variation too unless it is generic.
// It collects those whose opening owner is guid, in the order AllLive gives them.
GSErrCode ConnectedOp(const API_Guid& guid, API_ElemTypeID type, API_ElemVariationID variation,
                      GS::Array<API_Guid>* connected)
{
    if (connected == nullptr)
        return APIERR_BADPARS;
    if (Elements::Find(guid) == nullptr)
        return APIERR_BADID;
    connected->Clear();
    for (const API_Guid& candidate : Elements::AllLive()) {
        const StoredElement* e = Elements::Find(candidate);
        if (Elements::TypeOf(e->record) != type)
            continue;
        if (variation != APIVarId_Generic && Elements::VariationOf(e->record.header) != variation)
            continue;
        const API_OpeningBase* base = OpeningBaseOf(e->record);
        if (base != nullptr && base->owner == guid)
            connected->Push(candidate);
    }
    return NoError;
}

#if PLIVET_HOST_VERSION <= 26
// On hosts up to 26 these two operations are also reached through dispatch codes.
const bool registered = [] {
    RegisterDispatch("ACAPI_Environment", FourCC("ISSG"),
                     [](void* p1, void*, void*, void*, void*) { return IsSuspendedOp(static_cast<bool*>(p1)); });
    RegisterDispatch("ACAPI_Goodies", FourCC("GMGR"), [](void* p1, void* p2, void*, void*, void*) {
        return GetMainGroupOp(static_cast<const API_Guid*>(p1), static_cast<API_Guid*>(p2));
    });
    return true;
}();
#endif

}  // namespace

namespace Grouping {

// A member must be either a top-level group or an existing element that is not in a group. All
// members are checked before anything changes, so one invalid member returns APINULLGuid and
// leaves every group as it was.
API_Guid MakeGroup(const std::vector<API_Guid>& members)
{
    if (members.empty())
        return APINULLGuid;
    for (const API_Guid& m : members) {
        if (Group* g = FindGroup(m)) {
            if (g->parent != APINULLGuid)
                return APINULLGuid;
        } else if (Elements::Find(m) == nullptr || GroupOf(m) != APINULLGuid) {
            return APINULLGuid;
        }
    }
    // Groups take guids from the same source as elements, so one guid can never name both.
    API_Guid guid = Elements::NewGuid();
    Group& group = Store().groups[guid];
    group.serial = Store().nextSerial++;
    // Group members become nested groups through their parent link; element members join elems in
    // the order given. An element listed twice passes the check, because nothing is changed until
    // this loop, and so is added twice.
    for (const API_Guid& m : members) {
        if (Group* sub = FindGroup(m))
            sub->parent = guid;
        else
            group.elems.push_back(m);
    }
    return guid;
}

// A linear scan in guid order that returns the first group listing the element directly.
API_Guid GroupOf(const API_Guid& elem)
{
    for (const auto& [guid, g] : Store().groups)
        if (std::find(g.elems.begin(), g.elems.end(), elem) != g.elems.end())
            return guid;
    return APINULLGuid;
}

bool IsGroup(const API_Guid& guid) { return FindGroup(guid) != nullptr; }

bool SuspendedGroups() { return Store().suspended; }
void SetSuspendedGroups(bool on) { Store().suspended = on; }

}  // namespace Grouping
}  // namespace sim

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Grouping_Tool(const GS::Array<API_Guid>& elemGuids, API_ToolCmdID typeID, void*)
{
    // If Enter refuses the call, its error is returned before any grouping work is done; the
    // command id is passed along with the name.
    if (GSErrCode err = sim::Enter("ACAPI_Grouping_Tool", UInt32(typeID)))
        return err;
    return sim::RunTool(elemGuids, typeID);
}

GSErrCode ACAPI_Grouping_GetGroup(const API_Guid& elemGuid, API_Guid* groupGuid)
{
    if (GSErrCode err = sim::Enter("ACAPI_Grouping_GetGroup"))
        return err;
    return sim::GetGroupOp(elemGuid, groupGuid);
}

GSErrCode ACAPI_Grouping_GetGroupedElems(const API_Guid& groupGuid, GS::Array<API_Guid>* elemGuids)
{
    if (GSErrCode err = sim::Enter("ACAPI_Grouping_GetGroupedElems"))
        return err;
    return sim::GetGroupedElemsOp(groupGuid, elemGuids);
}

GSErrCode ACAPI_Grouping_GetMainGroupGuid(const API_Guid* elemGuid, API_Guid* mainGroupGuid)
{
    if (GSErrCode err = sim::Enter("ACAPI_Grouping_GetMainGroupGuid"))
        return err;
    return sim::GetMainGroupOp(elemGuid, mainGroupGuid);
}

GSErrCode ACAPI_Grouping_ChangeSuspendGroup(bool suspendGroupOn)
{
    if (GSErrCode err = sim::Enter("ACAPI_Grouping_ChangeSuspendGroup"))
        return err;
    sim::Grouping::SetSuspendedGroups(suspendGroupOn);
    return NoError;
}

GSErrCode ACAPI_View_IsSuspendGroupOn(bool* isSuspendGroupOn)
{
    if (GSErrCode err = sim::Enter("ACAPI_View_IsSuspendGroupOn"))
        return err;
    return sim::IsSuspendedOp(isSuspendGroupOn);
}

GSErrCode ACAPI_Grouping_GetConnectedElements(const API_Guid& guid, const API_ElemType& connectedElemType,
                                              GS::Array<API_Guid>* connectedElements, UInt32, const API_Guid&)
{
    if (GSErrCode err = sim::Enter("ACAPI_Grouping_GetConnectedElements"))
        return err;
    return sim::ConnectedOp(guid, connectedElemType.typeID, connectedElemType.variationID, connectedElements);
}
#else
// On hosts before 27 the same operations are exported under the older Element and ElementGroup
// names.
GSErrCode ACAPI_Element_Tool(const GS::Array<API_Guid>& elemGuids, API_ToolCmdID typeID, void*)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_Tool", UInt32(typeID)))
        return err;
    return sim::RunTool(elemGuids, typeID);
}

GSErrCode ACAPI_ElementGroup_GetGroup(const API_Guid& elemGuid, API_Guid* groupGuid)
{
    if (GSErrCode err = sim::Enter("ACAPI_ElementGroup_GetGroup"))
        return err;
    return sim::GetGroupOp(elemGuid, groupGuid);
}

GSErrCode ACAPI_ElementGroup_GetGroupedElems(const API_Guid& groupGuid, GS::Array<API_Guid>* elemGuids)
{
    if (GSErrCode err = sim::Enter("ACAPI_ElementGroup_GetGroupedElems"))
        return err;
    return sim::GetGroupedElemsOp(groupGuid, elemGuids);
}

#if PLIVET_HOST_VERSION == 26
GSErrCode ACAPI_Element_GetConnectedElements(const API_Guid& guid, const API_ElemType& connectedElemType,
                                             GS::Array<API_Guid>* connectedElements, UInt32, const API_Guid&)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_GetConnectedElements"))
        return err;
    return sim::ConnectedOp(guid, connectedElemType.typeID, connectedElemType.variationID, connectedElements);
}
#else
// Hosts before 26 pass the type and the variation as separate arguments instead of one
// API_ElemType.
GSErrCode ACAPI_Element_GetConnectedElements(const API_Guid& guid, API_ElemTypeID connectedElemTypeID,
                                             GS::Array<API_Guid>* connectedElements, UInt32,
                                             API_ElemVariationID variationID, const API_Guid&)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_GetConnectedElements"))
        return err;
    return sim::ConnectedOp(guid, connectedElemTypeID, variationID, connectedElements);
}
#endif
#endif
