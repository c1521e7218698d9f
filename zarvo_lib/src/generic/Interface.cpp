/*
 * Maps each dialog, highlight, interactive-input and menu wrapper onto the host at compile time.
 * From host 27, each wrapper calls a named dialog, user-input or menu-item function. Below that,
 * most wrappers call the interface dispatcher with a four-character selector, and menus are
 * registered and handled through their own register and install functions. Host 26 alone uses
 * named interface functions for the attribute picker and element highlight. Two local helpers turn
 * typed arguments into the dispatcher's untyped pointers, and the wrappers keep no state.
 */
#include "generic/Interface.h"

#include "ACAPI_Dispatchers.h"

namespace zarvo::Interface {

#if PLIVET_HOST_VERSION >= 27

GSErrCode SettingsDialog(API_ToolBoxItem* item, const API_Guid* elemGuid)
{
    // The host 27 call takes a third argument that is passed as null here.
    return ACAPI_Dialog_SettingsDialog(item, elemGuid, nullptr);
}

GSErrCode SetUserControlCallback(API_UCCallbackType* callback) { return ACAPI_Dialog_SetUserControlCallback(callback); }

GSErrCode CreateAttributePicker(const API_AttributePickerParams& params, GS::Owner<API_AttributePicker>& picker)
{
    return ACAPI_Dialog_CreateAttributePicker(params, picker);
}

GSErrCode ClearElementHighlight() { return ACAPI_UserInput_ClearElementHighlight(); }

GSErrCode SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>& colors,
                              const GS::Optional<bool>& wireframe3D,
                              const GS::Optional<API_RGBAColor>& nonHighlightedColor)
{
    return ACAPI_UserInput_SetElementHighlight(colors, wireframe3D, nonHighlightedColor);
}

GSErrCode GetPoint(API_GetPointType& request, void (*rubberLine)(const API_RubberLineInfo*),
                   void (*component3D)(const API_Get3DComponentType*))
{
    return ACAPI_UserInput_GetPoint(&request, rubberLine, component3D);
}

GSErrCode GetLine(API_GetLineType& request, void (*rubberLine)(const API_RubberLineInfo*))
{
    return ACAPI_UserInput_GetLine(&request, rubberLine);
}

GSErrCode GetArc(API_GetArcType& request, void (*rubberLine)(const API_RubberLineInfo*))
{
    return ACAPI_UserInput_GetArc(&request, rubberLine);
}

GSErrCode GetPoly(API_GetPolyType& request, API_RubberPolyCallbacks* callbacks)
{
    return ACAPI_UserInput_GetPoly(&request, callbacks);
}

// From host 27 each former interface selector is its own user-input function with the same
// arguments.
GSErrCode CancelUserInput() { return ACAPI_UserInput_CancelUserInput(); }
GSErrCode CompleteUserInput() { return ACAPI_UserInput_CompleteUserInput(); }
GSErrCode DrawRubberLine(API_RubberLineType* line) { return ACAPI_UserInput_DrawRubberLine(line); }
GSErrCode DrawRubberArc(API_RubberArcType* arc) { return ACAPI_UserInput_DrawRubberArc(arc); }
GSErrCode InitNeigFilter(char (*filter)[16], API_InitNeigFilterID init) { return ACAPI_UserInput_InitNeigFilter(filter, init); }
GSErrCode SetNeigFilter(char (*filter)[16], API_NeigID neig) { return ACAPI_UserInput_SetNeigFilter(filter, neig); }

GSErrCode RegisterMenu(short menuResID, short promptResID, APIMenuCodeID position, unsigned int flags)
{
    return ACAPI_MenuItem_RegisterMenu(menuResID, promptResID, position, flags);
}

GSErrCode InstallMenuHandler(short menuResID, int (*handler)(const API_MenuParams*))
{
    return ACAPI_MenuItem_InstallMenuHandler(menuResID, handler);
}

GSErrCode GetMenuItemText(const API_MenuItemRef* item, char* text, GS::UniString* uText)
{
    return ACAPI_MenuItem_GetMenuItemText(item, text, uText);
}

GSErrCode SetMenuItemText(const API_MenuItemRef* item, char* text, GS::UniString* uText)
{
    return ACAPI_MenuItem_SetMenuItemText(item, text, uText);
}

GSErrCode AddMenuItemText(const API_MenuItemRef* item, char* text, GS::UniString* uText)
{
    return ACAPI_MenuItem_AddMenuItemText(item, text, uText);
}

GSErrCode GetMenuItemFlags(const API_MenuItemRef* item, unsigned int* flags, GS::UniString* uText)
{
    return ACAPI_MenuItem_GetMenuItemFlags(item, flags, uText);
}

GSErrCode SetMenuItemFlags(const API_MenuItemRef* item, unsigned int* flags, GS::UniString* uText)
{
    return ACAPI_MenuItem_SetMenuItemFlags(item, flags, uText);
}

#else

namespace {

// The dispatcher takes untyped parameters; it only reads what a const argument points to.
template <typename T>
void* Par(const T* p)
{
    // Removes const only to fit the dispatcher's void* parameters; a null pointer stays null.
    return const_cast<T*>(p);
}

template <typename F>
void* FuncPar(F* f)
{
    // Turns a callback into the dispatcher's void* parameter; a null callback becomes a null
    // pointer.
    return reinterpret_cast<void*>(f);
}

}  // namespace

GSErrCode SettingsDialog(API_ToolBoxItem* item, const API_Guid* elemGuid)
{
    // The item is passed as given and the element GUID through Par, so a null elemGuid reaches the
    // host as null.
    return ACAPI_Interface('SETD', item, Par(elemGuid));
}

GSErrCode SetUserControlCallback(API_UCCallbackType* callback) { return ACAPI_Interface('SUCC', callback); }

#if PLIVET_HOST_VERSION == 26
GSErrCode CreateAttributePicker(const API_AttributePickerParams& params, GS::Owner<API_AttributePicker>& picker)
{
    return ACAPI_Interface_CreateAttributePicker(params, picker);
}

GSErrCode ClearElementHighlight() { return ACAPI_Interface_ClearElementHighlight(); }

GSErrCode SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>& colors,
                              const GS::Optional<bool>& wireframe3D,
                              const GS::Optional<API_RGBAColor>& nonHighlightedColor)
{
    return ACAPI_Interface_SetElementHighlight(colors, wireframe3D, nonHighlightedColor);
}
#else
// The same selector that SetElementHighlight uses below, called here with no parameters.
GSErrCode ClearElementHighlight() { return ACAPI_Interface('HGEL'); }

GSErrCode SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>& colors,
                              const GS::Optional<bool>& wireframe3D, const GS::Optional<API_RGBAColor>&)
{
    // Only the colour table and the wireframe option are passed; this selector has no slot for the
    // third argument, which is ignored.
    return ACAPI_Interface('HGEL', Par(&colors), Par(&wireframe3D));
}
#endif

GSErrCode GetPoint(API_GetPointType& request, void (*rubberLine)(const API_RubberLineInfo*),
                   void (*component3D)(const API_Get3DComponentType*))
{
    // Both callbacks go through FuncPar, so either may be null, and the request record goes by its
    // address.
    return ACAPI_Interface('IPOI', &request, FuncPar(rubberLine), FuncPar(component3D));
}

GSErrCode GetLine(API_GetLineType& request, void (*rubberLine)(const API_RubberLineInfo*))
{
    return ACAPI_Interface('ILIN', &request, FuncPar(rubberLine));
}

GSErrCode GetArc(API_GetArcType& request, void (*rubberLine)(const API_RubberLineInfo*))
{
    return ACAPI_Interface('IARC', &request, FuncPar(rubberLine));
}

GSErrCode GetPoly(API_GetPolyType& request, API_RubberPolyCallbacks* callbacks)
{
    // The callbacks record is passed as given, so a null pointer reaches the host as null.
    return ACAPI_Interface('IPOL', &request, callbacks);
}

GSErrCode CancelUserInput() { return ACAPI_Interface('INCA'); }
GSErrCode CompleteUserInput() { return ACAPI_Interface('INOK'); }
GSErrCode DrawRubberLine(API_RubberLineType* line) { return ACAPI_Interface('DRLI', line); }
GSErrCode DrawRubberArc(API_RubberArcType* arc) { return ACAPI_Interface('DRAR', arc); }
// The init kind and the neig id go by the address of their by-value parameter copies, since the
// dispatcher takes only pointers.
GSErrCode InitNeigFilter(char (*filter)[16], API_InitNeigFilterID init) { return ACAPI_Interface('INFI', filter, &init); }
GSErrCode SetNeigFilter(char (*filter)[16], API_NeigID neig) { return ACAPI_Interface('SNFI', filter, &neig); }

GSErrCode RegisterMenu(short menuResID, short promptResID, APIMenuCodeID position, unsigned int flags)
{
    return ACAPI_Register_Menu(menuResID, promptResID, position, flags);
}

GSErrCode InstallMenuHandler(short menuResID, int (*handler)(const API_MenuParams*))
{
    return ACAPI_Install_MenuHandler(menuResID, handler);
}

GSErrCode GetMenuItemText(const API_MenuItemRef* item, char* text, GS::UniString* uText)
{
    // The menu item reference goes through Par because the dispatcher takes it as non-const; text
    // and uText are passed as given, either of them possibly null.
    return ACAPI_Interface('GMIT', Par(item), text, uText);
}

GSErrCode SetMenuItemText(const API_MenuItemRef* item, char* text, GS::UniString* uText)
{
    return ACAPI_Interface('SMIT', Par(item), text, uText);
}

GSErrCode AddMenuItemText(const API_MenuItemRef* item, char* text, GS::UniString* uText)
{
    return ACAPI_Interface('AMIT', Par(item), text, uText);
}

GSErrCode GetMenuItemFlags(const API_MenuItemRef* item, unsigned int* flags, GS::UniString* uText)
{
    return ACAPI_Interface('GMIF', Par(item), flags, uText);
}

GSErrCode SetMenuItemFlags(const API_MenuItemRef* item, unsigned int* flags, GS::UniString* uText)
{
    return ACAPI_Interface('SMIF', Par(item), flags, uText);
}

#endif

}  // namespace zarvo::Interface
