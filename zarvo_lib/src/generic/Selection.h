// The host's selection: plain wrappers, and the class Selection that reads the
// selection filtered by element type.
#pragma once

#include "ACAPI_Selection.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

namespace zarvo::Selection {

GSErrCode DeselectAll();
// Adds the items to the selection (add true) or removes them (add false).
GSErrCode Select(const GS::Array<API_Neig>& items, bool add);

}  // namespace zarvo::Selection

// Reads the host selection (editable elements only) and keeps the items of the
// last read. Not copied: one reader per use.
class Selection {
public:
    Selection();  // no filter: every type
    explicit Selection(API_ElemTypeID type);
    explicit Selection(const GS::Array<API_ElemTypeID>& types);
    explicit Selection(GS::Array<API_ElemTypeID>&& types);  // copies; the argument keeps its contents
    ~Selection();
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // Reads the selection into the members; the marquee handle the host hands out
    // is freed at once. Throws std::logic_error "APIERR_NOSEL - The selection was
    // empty!" when nothing is selected. Any other failure only sets the last error
    // and leaves no items.
    void GetSelection();
    // The GUIDs of the selected elements of the filter's types, in selection order;
    // with `ungroup`, those elements are taken out of their groups. Empty when an
    // item's kind has no element type. Throws as GetSelection does.
    GS::Array<API_Guid> GetSelectionGuids(bool ungroup);

    const API_SelectionInfo& GetInfo() const { return selectionInfo; }
    const GS::Array<API_ElemTypeID>& GetTypeFilter() const { return typeFilter; }
    const GS::Array<API_Neig>& GetItems() const { return selectedItems; }
    GSErrCode GetLastError() const { return lastError; }

private:
    API_SelectionInfo selectionInfo;  // its marquee handle is always null or freed
    GS::Array<API_ElemTypeID> typeFilter;
    GS::Array<API_Neig> selectedItems;
    GSErrCode lastError;
};
