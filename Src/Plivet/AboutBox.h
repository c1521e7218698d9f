// The about box: dialog 32501 of the add-on's resources, with the version line.
#pragma once

#include "DG.hpp"

// "Version: 3.9.1.1 Date: 2025-12-09"
GS::UniString AboutVersionLine();

// Runs the about box as a modal dialog; returns the item that closed it
// (0 when it could not open).
short Do_About();

// The about dialog's callback: on opening puts the version line into item 2;
// a click on item 3 closes the dialog (result 1); every other message gives 0.
short AboutCallBack(short message, short dialId, short item, DGUserData userData, DGMessageData msgData);
