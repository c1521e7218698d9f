/*
 * Wraps the host's selection calls, picking the call set for the host version at compile time. It
 * also implements Selection: GetSelection reads the editable selection into the members, and
 * GetSelectionGuids reads afresh, then filters the items by element type and can ungroup the
 * result.
 */
#include "generic/Selection.h"

#include "APIdefs_Errors.h"
#include "ErrorNames.h"
#include "generic/GenericHelpers.h"
#include "generic/Grouping.h"
#include "generic/HandleOwner.h"

#include <cstring>
#include <stdexcept>

namespace zarvo::Selection {

GSErrCode DeselectAll()
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Selection_DeselectAll();
#else
    return ACAPI_Element_DeselectAll();
#endif
}

GSErrCode Select(const GS::Array<API_Neig>& items, bool add)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Selection_Select(items, add);
#else
    return ACAPI_Element_Select(items, add);
#endif
}

}  // namespace zarvo::Selection

Selection::Selection() : selectionInfo(), lastError(NoError) {}

Selection::Selection(API_ElemTypeID type) : Selection() { typeFilter.Push(type); }

Selection::Selection(const GS::Array<API_ElemTypeID>& types) : Selection() { typeFilter = types; }

Selection::Selection(GS::Array<API_ElemTypeID>&& types) : Selection() { typeFilter = types; }

Selection::~Selection() = default;

void Selection::GetSelection()
{
    // A failed read must not leave the items of an earlier one behind.
    selectedItems.Clear();
    // Zeroed first so that the marquee handle is null unless the host hands one out.
    std::memset(static_cast<void*>(&selectionInfo), 0, sizeof selectionInfo);
    lastError = ACAPI_Selection_Get(&selectionInfo, &selectedItems, true, true, API_InsidePartially);
    // Taken over before the error check, so the marquee is freed on every path, the throw below
    // included, because the owner is destroyed while unwinding. Nulling the member keeps it from
    // pointing at freed memory.
    zarvo::HandleOwner<API_Coord> marquee(selectionInfo.marquee);
    selectionInfo.marquee = nullptr;
    if (lastError != NoError)
        selectedItems.Clear();
    if (lastError == APIERR_NOSEL)
        throw std::logic_error(zarvo::ErrToString(APIERR_NOSEL));
}

GS::Array<API_Guid> Selection::GetSelectionGuids(bool ungroup)
{
    GetSelection();
    GS::Array<API_Guid> guids;
    for (const API_Neig& item : selectedItems) {
        if (typeFilter.IsEmpty()) {
            guids.Push(item.guid);
            continue;
        }
        API_ElemTypeID type = API_ZombieElemID;
        // One item whose kind has no element type discards every GUID gathered so far.
        if (zarvo::NeigToElemID(item.neigID, type) != NoError)
            return GS::Array<API_Guid>();
        if (typeFilter.Contains(type))
            guids.Push(item.guid);
    }
    if (ungroup)
        zarvo::Grouping::GroupingTool(guids, 'UGRP', nullptr);
    return guids;
}
