// The host's dialogs, interactive input and menus. Each wrapper returns the
// host's error code unchanged; a dialog answers 0 when the user accepted and
// non-zero when it was cancelled or failed.
#pragma once

#include "ACAPI_Elements.h"
#include "ACAPI_Interface.h"
#include "GSRoot.hpp"

namespace zarvo::Interface {

// ---- dialogs -----------------------------------------------------------------

// The object settings dialog on the record as given. On accept the record's
// addPars is a new handle the caller owns.
GSErrCode ShowObjectSettings(API_ObjectSettingsPars* settings);
// The dialog on a record of its own for that element type, preset to the
// library part with unique ID `unId` (null or empty: none); the record and its
// parameter handle are released before this returns. APIERR_BADPARS, without
// a dialog, when unId does not fit the record.
GSErrCode ShowObjectSettings(API_ElemTypeID type, const char* unId);
// Zero-fills `settings`, sets its element type and opens the dialog; the record
// then holds the user's choice (its addPars the caller's to dispose).
GSErrCode ShowObjectSettings(API_ObjectSettingsPars& settings, API_ElemTypeID type);
// As above, preset to a library part; APIERR_BADPARS, without a dialog and
// with the record zero-filled but for its type, when unId does not fit.
GSErrCode ShowObjectSettings(API_ObjectSettingsPars& settings, API_ElemTypeID type, const char* unId);
// The settings dialog of a tool (of one element when elemGuid is given).
GSErrCode SettingsDialog(API_ToolBoxItem* item, const API_Guid* elemGuid);
GSErrCode SetUserControlCallback(API_UCCallbackType* callback);
#if PLIVET_HOST_VERSION >= 26
// The picker is the caller's through `picker`.
GSErrCode CreateAttributePicker(const API_AttributePickerParams& params, GS::Owner<API_AttributePicker>& picker);
#endif

// ---- element highlight ---------------------------------------------------------

GSErrCode ClearElementHighlight();
// Hosts up to 25 do not take the colour of the elements left unhighlighted.
GSErrCode SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>& colors,
                              const GS::Optional<bool>& wireframe3D,
                              const GS::Optional<API_RGBAColor>& nonHighlightedColor);

// ---- interactive input ----------------------------------------------------------

// Positions are in metres. The callbacks may be null.
GSErrCode GetPoint(API_GetPointType& request, void (*rubberLine)(const API_RubberLineInfo*),
                   void (*component3D)(const API_Get3DComponentType*));
GSErrCode GetLine(API_GetLineType& request, void (*rubberLine)(const API_RubberLineInfo*));
GSErrCode GetArc(API_GetArcType& request, void (*rubberLine)(const API_RubberLineInfo*));
GSErrCode GetPoly(API_GetPolyType& request, API_RubberPolyCallbacks* callbacks);
GSErrCode CancelUserInput();
GSErrCode CompleteUserInput();
// Only from inside an input callback.
GSErrCode DrawRubberLine(API_RubberLineType* line);
GSErrCode DrawRubberArc(API_RubberArcType* arc);
GSErrCode InitNeigFilter(char (*filter)[16], API_InitNeigFilterID init);
GSErrCode SetNeigFilter(char (*filter)[16], API_NeigID neig);

// ---- menus ------------------------------------------------------------------------

// Only while the host runs the add-on's RegisterInterface. promptResID 0: no prompt.
GSErrCode RegisterMenu(short menuResID, short promptResID, APIMenuCodeID position, unsigned int flags);
// For a menu registered under menuResID.
GSErrCode InstallMenuHandler(short menuResID, int (*handler)(const API_MenuParams*));
GSErrCode GetMenuItemText(const API_MenuItemRef* item, char* text, GS::UniString* uText);
GSErrCode SetMenuItemText(const API_MenuItemRef* item, char* text, GS::UniString* uText);
GSErrCode AddMenuItemText(const API_MenuItemRef* item, char* text, GS::UniString* uText);
GSErrCode GetMenuItemFlags(const API_MenuItemRef* item, unsigned int* flags, GS::UniString* uText);
GSErrCode SetMenuItemFlags(const API_MenuItemRef* item, unsigned int* flags, GS::UniString* uText);

}  // namespace zarvo::Interface
