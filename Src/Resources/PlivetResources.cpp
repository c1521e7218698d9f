// The add-on's resource file: every text, menu, dialog and icon it shows.
// Texts are UTF-8, in English.
#include "ACAPI_AddOn.h"
#include "Resources/ResourceIds.h"

namespace {

// Takes the array by reference so N is its element count, deduced at compile time; passing a
// pointer would not compile.
template <typename T, UInt32 N>
constexpr UInt32 CountOf(const T (&)[N])
{
    return N;
}

// Item 1 is the name and item 2 the description, the indexes CheckEnvironment reads; list items
// count from 1.
const char* const addOnInfo[] = {
    "Plivet",
    "Covers walls and slabs with tiles that follow the walls when they change.",
};

// Items 1 to 4 in this order, matching the four tool icons that start at FirstToolIcon.
const char* const paletteLabels[] = {
    "Wall Tiles",
    "Slab Tiles",
    "Roof Tiles",
    "Texture Folder",
};

// Unused slots stay empty so that the messages keep their numbers.
const char* const messages[] = {
    "",  // 1
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    // 10
    "The selection cannot be read, or nothing is selected. Select the walls or slabs to cover with tiles and "
    "try again.",
    "",
    "",
    // 13
    "Only walls and slabs can be covered with tiles. Remove the other elements from the selection and try again.",
    // 14
    "The Plivet tile object is not among the loaded libraries. Choose Plivet Palette in the Plivet menu to load "
    "the Plivet library, then try again.",
    "",
    // 16
    "The chosen object is not the Plivet tile. Choose the Plivet tile object in the settings dialog.",
    // 17
    "Tiles can be created only for walls and slabs; this element was skipped.",
    // 18
    "The Plivet library cannot be loaded: the folder zarvo_Plivet beside the add-on is missing or does not "
    "hold the Plivet tile objects.",
    // 19
    "The wall is not vertical. Only vertical walls can be covered with tiles.",
    // 20
    "The wall is curved. Only straight walls can be covered with tiles.",
    // 21
    "The texture folder's path is longer than 255 characters, so the tiles keep their texture folder: ",
    // 22
    "The texture folder cannot be added to the libraries: ",
    "",
    // 24
    "A newer version of Plivet is available.",
    // 25
    "Do you want to open its download page in your browser now?",
    // 26
    "Open Download Page",
    // 27
    "Not Now",
};

// Each entry pairs a list id with its text array and CountOf of that array, so adding a text needs
// no count changed by hand.
const RSStringListRes stringLists[] = {
    {PlivetRes::AddOnInfoStrings, addOnInfo, CountOf(addOnInfo)},
    {PlivetRes::PaletteLabels, paletteLabels, CountOf(paletteLabels)},
    {PlivetRes::Messages, messages, CountOf(messages)},
};

// Item numbers count every entry from 1, the "-" one included, so the user guide is item 3 and the
// about box item 4, as MenuUserGuide and MenuAbout expect; inserting an entry shifts both.
const char* const mainMenuItems[] = {
    "Plivet Palette",
    "-",
    "Plivet User Guide",
    "About Plivet...",
};

const char* const secondMenuItems[] = {
    "Plivet Tiles",
};

// One prompt per item of the second menu, in the same order.
const char* const secondMenuPrompts[] = {
    "Cover walls and slabs with tiles using the Plivet palette",
};

const RSMenuRes menus[] = {
    {PlivetRes::MainMenu, "Plivet", mainMenuItems, CountOf(mainMenuItems)},
    {PlivetRes::SecondMenu, "Plivet", secondMenuItems, CountOf(secondMenuItems)},
};

// Stored under the second menu's own id, which ties these prompts to that menu.
const RSStringListRes promptLists[] = {
    {PlivetRes::SecondMenu, secondMenuPrompts, CountOf(secondMenuPrompts)},
};

// Item ids 2 and 3 must stay equal to AboutVersionText and AboutCloseButton, which the about
// callback fills and waits for.
const RSDialogItemRes aboutItems[] = {
    {1, RSItem_StaticText, "Plivet: tiles for walls and slabs"},
    {PlivetRes::AboutVersionText, RSItem_StaticText, ""},  // filled when the dialog opens
    {PlivetRes::AboutCloseButton, RSItem_Button, "Close"},
};

const RSDialogRes dialogs[] = {
    {PlivetRes::AboutDialog, "About Plivet", 280, 110, aboutItems, CountOf(aboutItems)},
};

// Each icon is eight strings of eight characters; CountOf gives the row count stored with it.
const char* const wallIcon[] = {
    "########", "#...#...", "########", "..#...#.", "########", "#...#...", "########", "..#...#.",
};
const char* const slabIcon[] = {
    "########", "#..#..##", "#..#..##", "########", "#..#..##", "#..#..##", "########", "........",
};
const char* const roofIcon[] = {
    "...##...", "..#..#..", ".#.##.#.", "#.#..#.#", ".#....#.", ".#....#.", ".######.", "........",
};
const char* const folderIcon[] = {
    "###.....", "#..####.", "#......#", "#......#", "#......#", "#......#", "########", "........",
};

// Ids run upward from FirstToolIcon in the order of the palette labels.
const RSIconRes icons[] = {
    {PlivetRes::FirstToolIcon, "wall tiles", wallIcon, CountOf(wallIcon)},
    {PlivetRes::FirstToolIcon + 1, "slab tiles", slabIcon, CountOf(slabIcon)},
    {PlivetRes::FirstToolIcon + 2, "roof tiles", roofIcon, CountOf(roofIcon)},
    {PlivetRes::FirstToolIcon + 3, "texture folder", folderIcon, CountOf(folderIcon)},
};

// Each array is followed by its count, in the field order of RSResourceFile.
const RSResourceFile resourceFile = {
    stringLists, CountOf(stringLists), promptLists, CountOf(promptLists), menus, CountOf(menus),
    dialogs,     CountOf(dialogs),     icons,       CountOf(icons),
};

}  // namespace

// Returns a reference to a namespace-scope constant, so it stays valid for the whole run.
const RSResourceFile& AddOnResourceFile() { return resourceFile; }
