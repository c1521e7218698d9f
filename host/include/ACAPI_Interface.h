// Dialogs, interactive user input and menus.
#pragma once

#include "ACAPI_Elements.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

// ---- dialogs ----------------------------------------------------------------

// API_ObjectSettingsPars lives with the element records (ACAPI_Elements.h).

// Handed to SetUserControlCallback: a dialog item that the host fills.
typedef void APIUserControlCallBackProc(Int32 dialogId, Int32 item, Int32 message);
struct API_UCCallbackType {
    Int32 dialogID;
    short itemID;
    Int32 type;
    APIUserControlCallBackProc* callBackProc;
};

#if PLIVET_HOST_VERSION >= 26
struct API_AttributePickerParams {
    Int32 attributeType;
    Int32 initialIndex;
    short dialogItem;
};
// An attribute picker made by the host; the caller owns it.
class API_AttributePicker {
public:
    virtual ~API_AttributePicker() = default;
    virtual Int32 GetSelectedIndex() const { return selected; }

protected:
    Int32 selected = 0;
};
#endif

// ---- user input -----------------------------------------------------------------

// Cursor shapes shown while the user moves over kinds of items.
typedef Int32 API_CursorFormID;
constexpr API_CursorFormID APICursor_Default = 0;

// One cursor form per kind of thing under the cursor.
struct API_CursorSet {
    API_CursorFormID nothingOnCursor;
    API_CursorFormID pointOnCursor;
    API_CursorFormID lineOnCursor;
    API_CursorFormID arcOnCursor;
    API_CursorFormID refPointOnCursor;
    API_CursorFormID crossOnCursor;
    API_CursorFormID normalOnCursor;
    API_CursorFormID tangentOnCursor;
};

// A point input. Clear it, set the prompt and options; pos holds the click
// (metres) when the input returns NoError.
struct API_GetPointType {
    char prompt[256];           // UTF-8, shown to the user
    bool allowFilterChange;     // first option flag after the prompt
    bool allowPlaneChange;      // second option flag after the prompt
    bool allowQuickSelection;
    bool hideInfoBox;
    API_CursorSet cursorSet;    // eight cursor forms
    API_Coord3D pos;            // out: the clicked point
    API_Guid clickedElement;    // out: the element under the cursor, null when none
    Int32 reserved[4];
};

// What a rubber-line callback gets while the cursor moves.
struct API_RubberLineInfo {
    Int32 drawIndex;            // 1 for the first call of one cursor position
    API_Coord3D cursorPos;      // the cursor's position (metres)
};

struct API_RubberLineType {
    API_Coord3D c1;
    API_Coord3D c2;
    Int32 drawMode;             // how the line is drawn (2: the standard rubber line)
    Int32 reserved[5];
};

struct API_RubberArcType {
    API_Coord3D origC;
    double r;
    double begAng;
    double endAng;
    Int32 drawMode;
    Int32 reserved[5];
};

struct API_Get3DComponentType;  // a 3D component under the cursor (model access)

struct API_GetLineType {
    char prompt[256];
    API_Coord3D startCoord;     // in/out
    API_Coord3D pos;            // out: the end point
    Int32 reserved[4];
};

struct API_GetArcType {
    char prompt[256];
    API_Coord3D origo;          // in/out: the centre
    API_Coord3D startCoord;
    API_Coord3D pos;            // out
    bool negArc;
    Int32 reserved[4];
};

struct API_GetPolyType {
    char prompt[256];
    API_Coord** coords;         // out: a new handle the caller owns, points from index 1
    Int32 nCoords;
    Int32 reserved[4];
};

typedef void RubberLineInfoProc(const API_RubberLineInfo* info);
typedef void Get3DComponentProc(const API_Get3DComponentType* component);
struct API_RubberPolyCallbacks {
    RubberLineInfoProc* rubberLineInfoProc;
    void* reserved[3];
};

// Kinds of clickable items, one bit each in a 16-byte filter.
typedef char API_NeigFilter[16];
typedef enum {
    APIInitNeigFilter_Empty = 0,
    APIInitNeigFilter_Full = 1,
    APIInitNeigFilter_On = 2,
    APIInitNeigFilter_Node = 3,
} API_InitNeigFilterID;

// ---- menus -------------------------------------------------------------------

// Where a registered menu appears. Other values name other places of the host.
typedef Int32 APIMenuCodeID;
constexpr APIMenuCodeID MenuCode_UserDef = 0;

struct API_MenuItemRef {
    short menuResID;   // the menu's string resource id
    Int32 itemIndex;   // 1-based
};

struct API_MenuParams {
    API_MenuItemRef menuItemRef;
    Int32 reserved[4];
};

typedef GSErrCode APIMenuCommandProc(const API_MenuParams* menuParams);

// Menu item flags.
constexpr UInt32 API_MenuItemDisabled = 0x00000001;
constexpr UInt32 API_MenuItemChecked = 0x00000002;

// ---- functions ------------------------------------------------------------------

// Dialog results: NoError when the user accepted, APIERR_CANCEL when cancelled.
// Menus can only be registered while the host runs the add-on's RegisterInterface;
// a handler can only be installed for a registered menu.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Dialog_ObjectSettings(API_ObjectSettingsPars* pars);
GSErrCode ACAPI_Dialog_SettingsDialog(API_ToolBoxItem* item, const API_Guid* elemGuid, void* reserved);
GSErrCode ACAPI_UserInput_ClearElementHighlight();
GSErrCode ACAPI_UserInput_SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>& colors,
                                              const GS::Optional<bool>& wireframe3D,
                                              const GS::Optional<API_RGBAColor>& nonHighlightedColor);
GSErrCode ACAPI_UserInput_GetPoint(API_GetPointType* pointInfo, RubberLineInfoProc* rubberLineInfoProc,
                                   Get3DComponentProc* get3DComponentProc);
GSErrCode ACAPI_UserInput_GetLine(API_GetLineType* lineInfo, RubberLineInfoProc* rubberLineInfoProc);
GSErrCode ACAPI_UserInput_GetArc(API_GetArcType* arcInfo, RubberLineInfoProc* rubberLineInfoProc);
GSErrCode ACAPI_UserInput_GetPoly(API_GetPolyType* polyInfo, API_RubberPolyCallbacks* callbacks);
GSErrCode ACAPI_UserInput_CancelUserInput();
GSErrCode ACAPI_UserInput_CompleteUserInput();
// Only from inside a rubber-line callback of a running input.
GSErrCode ACAPI_UserInput_DrawRubberLine(API_RubberLineType* line);
GSErrCode ACAPI_UserInput_DrawRubberArc(API_RubberArcType* arc);
GSErrCode ACAPI_UserInput_InitNeigFilter(API_NeigFilter* filter, API_InitNeigFilterID initId);
GSErrCode ACAPI_UserInput_SetNeigFilter(API_NeigFilter* filter, API_NeigID neigId);
GSErrCode ACAPI_MenuItem_RegisterMenu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode,
                                      GSFlags menuFlags);
GSErrCode ACAPI_MenuItem_InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);
GSErrCode ACAPI_MenuItem_GetMenuItemText(const API_MenuItemRef* menuItemRef, char* itemText,
                                         GS::UniString* itemUText);
GSErrCode ACAPI_MenuItem_SetMenuItemText(const API_MenuItemRef* menuItemRef, char* itemText,
                                         GS::UniString* itemUText);
GSErrCode ACAPI_MenuItem_AddMenuItemText(const API_MenuItemRef* menuItemRef, char* itemText,
                                         GS::UniString* itemUText);
GSErrCode ACAPI_MenuItem_GetMenuItemFlags(const API_MenuItemRef* menuItemRef, GSFlags* itemFlags,
                                          GS::UniString* itemUText);
GSErrCode ACAPI_MenuItem_SetMenuItemFlags(const API_MenuItemRef* menuItemRef, GSFlags* itemFlags,
                                          GS::UniString* itemUText);
GSErrCode ACAPI_Dialog_SetUserControlCallback(API_UCCallbackType* callback);
GSErrCode ACAPI_Dialog_CreateAttributePicker(const API_AttributePickerParams& params,
                                             GS::Owner<API_AttributePicker>& picker);
#else
// Older hosts reach the dialogs and the user input through ACAPI_Interface
// (ACAPI_Dispatchers.h) with these codes; the parameters follow in the order
// of the newer functions, each passed by address:
//   'OBJS' pars | 'SETD' item, elemGuid | 'HGEL' colors, wireframe3D (all null: clear)
//   'IPOI' pointInfo, rubberLineInfoProc, get3DComponentProc | 'ILIN' lineInfo, proc
//   'IARC' arcInfo, proc | 'IPOL' polyInfo, callbacks | 'INCA' | 'INOK'
//   'DRLI' line | 'DRAR' arc | 'GMIT' 'SMIT' 'AMIT' menuItemRef, itemText, itemUText
//   'GMIF' 'SMIF' menuItemRef, itemFlags, itemUText | 'INFI' filter, &initId
//   'SNFI' filter, &neigId | 'SUCC' callback
GSErrCode ACAPI_Register_Menu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode,
                              GSFlags menuFlags);
GSErrCode ACAPI_Install_MenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);
#if PLIVET_HOST_VERSION == 26
GSErrCode ACAPI_Interface_ClearElementHighlight();
GSErrCode ACAPI_Interface_SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>& colors,
                                              const GS::Optional<bool>& wireframe3D,
                                              const GS::Optional<API_RGBAColor>& nonHighlightedColor);
GSErrCode ACAPI_Interface_CreateAttributePicker(const API_AttributePickerParams& params,
                                                GS::Owner<API_AttributePicker>& picker);
#endif
#endif
