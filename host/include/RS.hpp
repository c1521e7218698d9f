// Resources of add-ons: the compiled form of an add-on's resource file and the
// host's readers of localized strings.
#pragma once

#include "GSRoot.hpp"

// Identifies the resource module of one loaded add-on. 0 is no module.
using GSResModule = Int32;
constexpr GSResModule InvalidResModule = 0;
using GSResID = short;

// ---- the compiled resource file --------------------------------------------------
// Plain data, so that the host can copy it out of the add-on's memory at load.
// Every text is UTF-8; item k (1-based) of a list is items[k - 1].

struct RSStringListRes {
    GSResID id;
    const char* const* items;
    UInt32 count;
};

// A menu: its title, then its items; item k of the menu is items[k - 1].
// An item "-" is a separator.
struct RSMenuRes {
    GSResID id;
    const char* title;
    const char* const* items;
    UInt32 count;
};

enum RSDialogItemKind : Int32 {
    RSItem_StaticText = 1,
    RSItem_Button = 2,
    RSItem_Icon = 3,
};

struct RSDialogItemRes {
    short item;  // 1-based item id within its dialog
    RSDialogItemKind kind;
    const char* text;  // initial text (the icon's description for an icon)
};

struct RSDialogRes {
    GSResID id;
    const char* title;
    short width;  // client size in dialog pixels
    short height;
    const RSDialogItemRes* items;
    UInt32 count;
};

// An icon: a small picture of rows of characters ('#' ink, '.' background).
struct RSIconRes {
    GSResID id;
    const char* description;
    const char* const* rows;
    UInt32 rowCount;
};

struct RSResourceFile {
    const RSStringListRes* stringLists;
    UInt32 stringListCount;
    const RSStringListRes* promptLists;  // status-bar prompts of menu items
    UInt32 promptListCount;
    const RSMenuRes* menus;
    UInt32 menuCount;
    const RSDialogRes* dialogs;
    UInt32 dialogCount;
    const RSIconRes* icons;
    UInt32 iconCount;
};

// ---- readers ----------------------------------------------------------------------

// Item `index` (1-based) of string list resID of the module into *str. True on
// success; on failure (null str, unknown module, list or index) false and *str
// is left as it was.
bool RSGetIndString(GS::UniString* str, GSResID resID, Int32 index, GSResModule resModule);
