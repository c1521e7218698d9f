// The host's dialog framework: alerts and modal dialogs run from the add-on's
// resources; panels, their items and the folder dialog (DGPanel.hpp).
#pragma once

#include "GSRoot.hpp"
#include "RS.hpp"

// ---- alerts -----------------------------------------------------------------------

// The kind of an alert, which picks its icon.
enum DGAlertType : short {
    DG_ERROR = -1,
    DG_INFORMATION = -2,
    DG_WARNING = -3,
};

// Shows an alert with up to three texts and up to three buttons (an empty label
// means no such button; with no label at all the alert has a single OK button).
// Returns the number of the button pressed, 1 for the first.
short DGAlert(short alertType, const GS::UniString& text1, const GS::UniString& text2,
              const GS::UniString& text3, const GS::UniString& button1 = GS::UniString(),
              const GS::UniString& button2 = GS::UniString(), const GS::UniString& button3 = GS::UniString());

// ---- modal dialogs ------------------------------------------------------------------

using DGUserData = long long;
using DGMessageData = long long;

// Messages of a modal dialog's callback.
enum DGMessage : short {
    DG_MSG_INIT = 1,   // the dialog opens; item is 0
    DG_MSG_CLOSE = 2,  // the dialog closes; item is the closing item (0: closed by the host)
    DG_MSG_CLICK = 4,  // an item was clicked; a non-zero result closes the dialog with that item
};

// The callback of a modal dialog: message, dialog id, item, user data, message data.
typedef short DGDialCallBack(short message, short dialId, short item, DGUserData userData, DGMessageData msgData);

// Runs dialog resId of dialModule as a modal dialog; the callback gets the dialog's
// messages. Returns the item that closed it, or 0 when the dialog did not open
// (unknown resource, null callback) or the host closed it.
short DGModalDialog(GSResModule dialModule, GSResID resId, GSResModule dialIconModule, DGDialCallBack* callback,
                    DGUserData userData);

// Sets the text of an item of the open dialog dialId; ignored when no such dialog
// is open or it has no such item.
void DGSetItemText(short dialId, short item, const GS::UniString& text);
// The text of an item of the open dialog dialId; empty when there is none.
GS::UniString DGGetItemText(short dialId, short item);

// Forgets the remembered positions and sizes of dialogs.
void DGResetDialogRectangles();

#include "DGPanel.hpp"
