// The add-on's menu (menu 32700) and the commands it runs.
#pragma once

#include "ACAPI_Interface.h"
#include "GSRoot.hpp"

// The address of the user guide.
GS::UniString UserGuideAddress();

// The menu handler: runs the chosen item inside one undoable command "Plivet API
// Function" and returns that command's result (an error, with the step rolled
// back, when the item threw). Item 1 loads the tile library and shows the
// palette, item 3 opens the user
// guide, item 4 the about box; other items do nothing.
GSErrCode ZarvoPlivet(const API_MenuParams* menuParams);

// Opens the user guide in the default browser.
void Do_ReadManual();

// Creates the palette when there is none, and shows it.
void Do_Palette();
