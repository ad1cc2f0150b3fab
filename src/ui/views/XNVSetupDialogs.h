#pragma once
#include "core/Juce.h"

class XPhysicalDevice;

// The setup dialogs the network-view tiles open (and the progress dialog of
// a USB firmware recovery). The dialogs live in the
// setup screens' folder, above the views, so the tiles reach them through
// here: each dialog registers, from its own source, how it binds itself to a
// device and which component is shown for it.
//
//     const bool registered = XregisterNVSetupDialog (XNVSetupDialog::XDEVICE, &bindDeviceSetupDialog);
//
// A tile asks for the dialog bound to its device and shows the component in
// a modal dialog window. A kind nobody registered gives null.
enum class XNVSetupDialog
{
    XDEVICE,              // XDeviceSetupDialog
    XDEVICE_WITH_DANTE,   // XDeviceWithDanteSetupDialog
    XFORCE_DANTE,         // XDeviceForceDanteSetupDialog
    XDANTE,               // XDanteDeviceSetupDialog
    XKOVRA,               // XKovraDeviceSetupDialog
    XUSB_RECOVERY         // XConsoleDeviceUSBUpgradeDialog, bound with recovery kind 0
};

// Binds the dialog singleton (made on first use) to the device and returns
// the component to show.
using XNVSetupDialogBinder = juce::Component* (*) (XPhysicalDevice& device);

// Replaces the binder of the kind; true.
bool XregisterNVSetupDialog (XNVSetupDialog kind, XNVSetupDialogBinder binder);
// The dialog of the kind bound to the device; null when none is registered.
juce::Component* XbindNVSetupDialog (XNVSetupDialog kind, XPhysicalDevice& device);

// The choice-from-a-list dialog (XAsyncUserSelectionDialog) the tiles fill
// for a serial-port choice: it registers how it is filled (prompt and
// choices; the component to show is returned) and how its selected index is
// read. Without a registration a tile gets null and -1.
struct XNVSelectionDialog
{
    juce::Component* (*fill) (const juce::String& prompt, const juce::StringArray& choices) = nullptr;
    int (*selectedIndex)() = nullptr;
};

bool XregisterNVSelectionDialog (XNVSelectionDialog dialog);
juce::Component* XfillNVSelectionDialog (const juce::String& prompt, const juce::StringArray& choices);
int XgetNVSelectionDialogIndex();
