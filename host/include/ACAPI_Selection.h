// The selection of the current window: an ordered list of items.
#pragma once

#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

typedef enum {
    API_SelEmpty = 0,
    API_SelElems = 1,
    API_MarqueePoly = 2,
    API_MarqueeHorBox = 3,
    API_MarqueeRotBox = 4,
} API_SelTypeID;

typedef enum {
    API_InsidePartially = 0,
    API_InsideEntirely = 1,
    API_OutsidePartially = 2,
    API_OutsideEntirely = 3,
} API_SelRelativePosID;

struct API_SelectionInfo {
    API_SelTypeID typeID;
    Int32 sel_nElem;        // items selected
    Int32 sel_nElemEdit;    // of them editable
    // The marquee's corners (coordinates from index 0). A successful read always
    // puts a new handle here (empty without a marquee): the caller frees it with
    // BMKillHandle. Null after a failed read.
    API_Coord** marquee;
};

// Reads the selection: the items in the order they were selected. With
// onlyEditable, items of locked elements are left out. Items of deleted elements
// never appear. An empty result gives APIERR_NOSEL (info zero-filled, items
// cleared). The partial-selection flag and the relative position are accepted as given.
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* selectionInfo, GS::Array<API_Neig>* selNeigs, bool onlyEditable,
                              bool ignorePartialSelection = true,
                              API_SelRelativePosID relativePosToMarquee = API_InsidePartially);

// Adds the items to the selection (add true) or takes them out (add false).
// Items whose GUID is no live element are skipped; an item without a neig kind
// gets the kind of its element's type. Every change calls the selection-change
// handler with the last selected item (null when the selection became empty).
// Clearing the selection does the same.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Selection_Select(const GS::Array<API_Neig>& selNeigs, bool add);
GSErrCode ACAPI_Selection_DeselectAll();
#else
GSErrCode ACAPI_Element_Select(const GS::Array<API_Neig>& selNeigs, bool add);
GSErrCode ACAPI_Element_DeselectAll();
#endif
