/*
 * Keeps a simulated element selection for the current project and serves the selection API calls
 * from it. The selected items and the marquee corners live in a SelectionPart of the current
 * project. SelectOp, DeselectAllOp and the Selection namespace functions rewrite the items, and
 * each of them calls Changed when the items change, which reports the last item to the
 * notifications layer and then to an optional test listener. ACAPI_Selection_Get filters the
 * stored items by each element's current state when it reads them, and hands out the marquee as a
 * newly allocated handle. Every API entry calls sim::Enter first and returns its error if there is
 * one.
 */
#include "ACAPI_Selection.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Notifications.hpp"
#include "sim/Project.hpp"
#include "sim/Selection.hpp"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

struct SelectionPart : CopyablePart<SelectionPart> {
    // Kept in insertion order, and back() is the item that Changed reports as the last one.
    std::vector<API_Neig> items;
    std::vector<API_Coord> marquee;
    bool FeedsModels() const override { return false; }
};

// Selection state belongs to whichever project is current, so switching projects switches
// selections.
SelectionPart& Store() { return CurrentProject().Part<SelectionPart>(); }

std::function<void(const API_Neig*)>& Listener()
{
    // Allocated once and never deleted, so the returned reference stays valid even while other
    // statics are being destroyed.
    static auto* listener = new std::function<void(const API_Neig*)>;
    return *listener;
}

// The add-on's selection handler hears of every change, then the test listener.
void Changed()
{
    const auto& items = Store().items;
    // A copy: a handler may change the selection.
    const bool empty = items.empty();
    // When the selection is empty, both receivers get nullptr instead of an item.
    const API_Neig last = empty ? API_Neig() : items.back();
    Notifications::SelectionChanged(empty ? nullptr : &last);
    // An empty std::function means no listener is set. The listener gets the same copy even if the
    // notification handler changed the selection meanwhile.
    if (Listener())
        Listener()(empty ? nullptr : &last);
}

bool Contains(const std::vector<API_Neig>& items, const API_Guid& guid)
{
    // Linear scan that matches by guid alone. An element selected with a different neigID still
    // counts as present.
    return std::any_of(items.begin(), items.end(), [&](const API_Neig& n) { return n.guid == guid; });
}

// Items of elements deleted since they were selected drop out; items of no element stay.
bool Visible(const API_Neig& item, bool onlyEditable)
{
    // FindAny also finds deleted elements, which lets them be told apart from guids with no
    // element at all.
    const StoredElement* any = Elements::FindAny(item.guid);
    if (any == nullptr)
        return true;
    if (any->deleted)
        return false;
    // Locked elements are hidden only when onlyEditable is set.
    return !(onlyEditable && any->locked);
}

API_Coord** MarqueeHandle()
{
    const auto& corners = Store().marquee;
    // With no marquee the size is 0, so an empty zeroed handle is returned rather than null. The
    // caller owns the handle.
    auto handle =
        reinterpret_cast<API_Coord**>(BMAllocateHandle(Int32(corners.size() * sizeof(API_Coord)), ALLCLEAR, 0));
    if (handle != nullptr && !corners.empty())
        std::memcpy(*handle, corners.data(), corners.size() * sizeof(API_Coord));
    return handle;
}

GSErrCode SelectOp(const GS::Array<API_Neig>& selNeigs, bool add)
{
    auto& items = Store().items;
    bool changed = false;
    // Taken by value, so filling in neigID never touches the caller's array.
    for (API_Neig neig : selNeigs) {
        const StoredElement* e = Elements::Find(neig.guid);
        // Unlike Visible, selecting or deselecting skips guids with no live element.
        if (e == nullptr)
            continue;
        if (add) {
            if (Contains(items, neig.guid))
                continue;
            // A missing neig is derived from the element type, e.g. a wall's guid gets
            // APINeig_Wall.
            if (neig.neigID == APINeig_None)
                neig.neigID = Selection::NeigOf(Elements::TypeOf(e->record));
            items.push_back(neig);
            changed = true;
        } else {
            // Removes every stored item with this guid, whatever its neigID.
            auto it = std::remove_if(items.begin(), items.end(), [&](const API_Neig& n) { return n.guid == neig.guid; });
            changed = changed || it != items.end();
            items.erase(it, items.end());
        }
    }
    if (changed)
        Changed();
    return NoError;
}

GSErrCode DeselectAllOp()
{
    // Deselecting an empty selection sends no notification.
    bool changed = !Store().items.empty();
    Store().items.clear();
    if (changed)
        Changed();
    return NoError;
}

}  // namespace

namespace Selection {

// Types not listed map to APINeig_None. Slabs map to APINeig_Ceil and objects to APINeig_Symb.
API_NeigID NeigOf(API_ElemTypeID type)
{
    switch (type) {
        case API_WallID: return APINeig_Wall;
        case API_ColumnID: return APINeig_Colu;
        case API_BeamID: return APINeig_Beam;
        case API_WindowID: return APINeig_Wind;
        case API_DoorID: return APINeig_Door;
        case API_ObjectID: return APINeig_Symb;
        case API_SlabID: return APINeig_Ceil;
        case API_RoofID: return APINeig_Roof;
        case API_MeshID: return APINeig_Mesh;
        case API_MorphID: return APINeig_Morph;
        case API_OpeningID: return APINeig_Opening;
        default: return APINeig_None;
    }
}

// Replaces the whole selection. Unknown and repeated guids are dropped, and the first occurrence
// keeps its place.
void SelectElements(const std::vector<API_Guid>& guids)
{
    std::vector<API_Neig> items;
    for (const API_Guid& guid : guids) {
        const StoredElement* e = Elements::Find(guid);
        if (e == nullptr || Contains(items, guid))
            continue;
        API_Neig neig(guid);
        neig.neigID = NeigOf(Elements::TypeOf(e->record));
        items.push_back(neig);
    }
    SetItems(items);
}

void SetItems(const std::vector<API_Neig>& items)
{
    // No comparison with the old items, so listeners hear of this even when nothing differs.
    Store().items = items;
    Changed();
}

std::vector<API_Neig> Items() { return Store().items; }

// Setting the marquee sends no change notification.
void SetMarquee(const std::vector<API_Coord>& corners) { Store().marquee = corners; }

// Passing an empty function turns the listener off.
void SetChangeListener(std::function<void(const API_Neig*)> listener) { Listener() = std::move(listener); }

}  // namespace Selection
}  // namespace sim

GSErrCode ACAPI_Selection_Get(API_SelectionInfo* selectionInfo, GS::Array<API_Neig>* selNeigs, bool onlyEditable,
                              bool, API_SelRelativePosID)
{
    const GSErrCode injected = sim::Enter("ACAPI_Selection_Get");
    if (selectionInfo == nullptr || selNeigs == nullptr)
        return injected != NoError ? injected : APIERR_BADPARS;
    std::memset(static_cast<void*>(selectionInfo), 0, sizeof *selectionInfo);
    selNeigs->Clear();
    if (injected != NoError) {
        // A host may fill the record before the failure shows: the marquee's
        // handle comes with the error, and the caller must free it all the same.
        selectionInfo->marquee = sim::MarqueeHandle();
        return injected;
    }
    // With three stored items, one deleted and one locked, and onlyEditable set: all is 2,
    // editable is 1, and only the unlocked item is pushed.
    Int32 all = 0;
    Int32 editable = 0;
    for (const API_Neig& item : sim::Store().items) {
        if (!sim::Visible(item, false))
            continue;
        ++all;
        const bool canEdit = sim::Visible(item, true);
        editable += canEdit ? 1 : 0;
        if (canEdit || !onlyEditable)
            selNeigs->Push(item);
    }
    if (selNeigs->IsEmpty())
        return APIERR_NOSEL;
    const bool hasMarquee = !sim::Store().marquee.empty();
    selectionInfo->typeID = hasMarquee ? API_MarqueePoly : API_SelElems;
    selectionInfo->sel_nElem = all;
    selectionInfo->sel_nElemEdit = editable;
    selectionInfo->marquee = sim::MarqueeHandle();
    // On allocation failure both outputs are cleared, leaving the caller nothing to release.
    if (selectionInfo->marquee == nullptr) {
        std::memset(static_cast<void*>(selectionInfo), 0, sizeof *selectionInfo);
        selNeigs->Clear();
        return APIERR_MEMFULL;
    }
    return NoError;
}

#if PLIVET_HOST_VERSION >= 27
// Version 27 and later use the Selection names, older versions the Element names, and both pairs
// share one implementation.
GSErrCode ACAPI_Selection_Select(const GS::Array<API_Neig>& selNeigs, bool add)
{
    if (GSErrCode err = sim::Enter("ACAPI_Selection_Select"))
        return err;
    return sim::SelectOp(selNeigs, add);
}

GSErrCode ACAPI_Selection_DeselectAll()
{
    if (GSErrCode err = sim::Enter("ACAPI_Selection_DeselectAll"))
        return err;
    return sim::DeselectAllOp();
}
#else
GSErrCode ACAPI_Element_Select(const GS::Array<API_Neig>& selNeigs, bool add)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_Select"))
        return err;
    return sim::SelectOp(selNeigs, add);
}

GSErrCode ACAPI_Element_DeselectAll()
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_DeselectAll"))
        return err;
    return sim::DeselectAllOp();
}
#endif
