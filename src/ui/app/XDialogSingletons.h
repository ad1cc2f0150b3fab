#pragma once

// Deletes every application dialog singleton that exists, in the fixed
// release order (the user input dialog, the user selection dialog, the
// five device setup dialogs, the start-up dialog, the About dialog, the USB recovery dialog, the device control IP dialog, the new-preset dialog, the interface selection dialog, the card
// conflict warning, then the go-online dialog; the other dialogs join the order with their own classes).
// A dialog never created is skipped. Called once, by the console's destructor.
void XdestroyAllDialogs();
