/*
 * Takes down the application's dialog singletons in one fixed sequence and lets an observer follow
 * it. XdestroyAllDialogs names each dialog class in turn, and the release template does the same
 * three things for each: check that it exists, tell the hook, delete it. The hook is shared state
 * of the file and stays set between calls until it is replaced.
 */
#include "ui/app/XDialogSingletons.h"
#include "panels/fixed/ui/XSpeakerParameterDialog.h"
#include "ui/app/XAboutDialog.h"
#include "ui/app/XAsyncCANPanelConfigDialog.h"
#include "ui/app/XAsyncControlPageSizeDialog.h"
#include "ui/app/XAsyncUserInputDialog.h"
#include "ui/app/XAsyncUserSelectionDialog.h"
#include "ui/app/XConsoleDeviceIPMappingDialog.h"
#include "ui/app/XConsoleDeviceUSBUpgradeDialog.h"
#include "ui/app/XConsoleDocumentDataDialog.h"
#include "ui/app/XConsoleGoOnlineDialog.h"
#include "ui/app/XConsoleNewPresetDialog.h"
#include "ui/app/XConsoleStartUpDialog.h"
#include "ui/app/XConsoleWanDeviceDialog.h"
#include "ui/app/XNetworkInterfaceSelectionDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyControlConfigDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyControlManagerDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyTestDialog.h"
#include "ui/protocolconfig/XConsoleGenericControlDialog.h"
#include "ui/protocolconfig/XConsoleNativeControlStringDialog.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyBuilderDialog.h"
#include "ui/setup/dante/XDanteDeviceSetupDialog.h"
#include "ui/setup/cards/XDeviceCardConfigDialog.h"
#include "ui/setup/cards/XDeviceCardConfigWarningDialog.h"
#include "ui/setup/dante/XDeviceForceDanteSetupDialog.h"
#include "ui/setup/XDeviceSetupDialog.h"
#include "ui/setup/dante/XDeviceWithDanteSetupDialog.h"
#include "ui/setup/adapter/XKovraDeviceSetupDialog.h"

namespace
{
    // Empty at the start, in which case dialogs are deleted without anyone being told.
    XDialogReleaseHook releaseHook;

    // Deletes the dialog of the class when it exists, telling the hook first.
    template <class Dialog>
    void release (const char* name)
    {
        // Asks only for an existing instance, so shutting down does not create a dialog just to
        // delete it.
        if (Dialog::XgetInstanceIfExists() == nullptr)
            return;
        // The dialog is still alive while the hook runs, and a dialog that was never made is not
        // reported.
        if (releaseHook)
            releaseHook (name);
        Dialog::XdeleteInstance();
    }
}

void XsetDialogReleaseHook (XDialogReleaseHook hook)
{
    // Replaces the earlier hook; there is only one at a time.
    releaseHook = std::move (hook);
}

void XdestroyAllDialogs()
{
    // Class and text must be changed together, as the hook is given the text and nothing ties it
    // to the template argument. If only the About and the speaker parameter dialogs exist, the
    // hook hears "XAboutDialog", then "XSpeakerParameterDialog".
    release<XAsyncCANPanelConfigDialog> ("XAsyncCANPanelConfigDialog");
    release<XAsyncUserInputDialog> ("XAsyncUserInputDialog");
    release<XAsyncUserSelectionDialog> ("XAsyncUserSelectionDialog");
    release<XAsyncControlPageSizeDialog> ("XAsyncControlPageSizeDialog");
    release<XDeviceSetupDialog> ("XDeviceSetupDialog");
    release<XDeviceForceDanteSetupDialog> ("XDeviceForceDanteSetupDialog");
    release<XDeviceWithDanteSetupDialog> ("XDeviceWithDanteSetupDialog");
    release<XDanteDeviceSetupDialog> ("XDanteDeviceSetupDialog");
    release<XKovraDeviceSetupDialog> ("XKovraDeviceSetupDialog");
    release<XConsoleStartUpDialog> ("XConsoleStartUpDialog");
    release<XAboutDialog> ("XAboutDialog");
    release<XConsoleDeviceUSBUpgradeDialog> ("XConsoleDeviceUSBUpgradeDialog");
    release<XConsoleDeviceIPMappingDialog> ("XConsoleDeviceIPMappingDialog");
    release<XConsoleDocumentDataDialog> ("XConsoleDocumentDataDialog");
    release<XConsoleNewPresetDialog> ("XConsoleNewPresetDialog");
    release<XNetworkInterfaceSelectionDialog> ("XNetworkInterfaceSelectionDialog");
    release<XConsole3rdPartyBuilderDialog> ("XConsole3rdPartyBuilderDialog");
    // The test dialog may show the working copy of the 3rd-party dialog: it goes first.
    release<XConsole3rdPartyTestDialog> ("XConsole3rdPartyTestDialog");
    release<XConsole3rdPartyDialog> ("XConsole3rdPartyDialog");
    release<XConsoleGenericControlDialog> ("XConsoleGenericControlDialog");
    release<XConsole3rdPartyControlConfigDialog> ("XConsole3rdPartyControlConfigDialog");
    release<XConsole3rdPartyControlManagerDialog> ("XConsole3rdPartyControlManagerDialog");
    release<XConsoleNativeControlStringDialog> ("XConsoleNativeControlStringDialog");
    release<XDeviceCardConfigDialog> ("XDeviceCardConfigDialog");
    release<XDeviceCardConfigWarningDialog> ("XDeviceCardConfigWarningDialog");
    release<XConsoleGoOnlineDialog> ("XConsoleGoOnlineDialog");
    // The remote device search screen goes with its dialog, and its destructor hands the last
    // query proxy over for deletion.
    release<XConsoleWanDeviceDialog> ("XConsoleWanDeviceDialog");
    release<XSpeakerParameterDialog> ("XSpeakerParameterDialog");
}
