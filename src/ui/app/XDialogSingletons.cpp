#include "ui/app/XDialogSingletons.h"
#include "ui/app/XAboutDialog.h"
#include "ui/app/XAsyncUserInputDialog.h"
#include "ui/app/XAsyncUserSelectionDialog.h"
#include "ui/app/XConsoleDeviceIPMappingDialog.h"
#include "ui/app/XConsoleDeviceUSBUpgradeDialog.h"
#include "ui/app/XConsoleGoOnlineDialog.h"
#include "ui/app/XConsoleNewPresetDialog.h"
#include "ui/app/XConsoleStartUpDialog.h"
#include "ui/app/XNetworkInterfaceSelectionDialog.h"
#include "panels/fixed/ui/XSpeakerParameterDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyControlConfigDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyControlManagerDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyTestDialog.h"
#include "ui/protocolconfig/XConsoleGenericControlDialog.h"
#include "ui/protocolconfig/XConsoleNativeControlStringDialog.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyBuilderDialog.h"
#include "ui/setup/XDanteDeviceSetupDialog.h"
#include "ui/setup/XDeviceCardConfigWarningDialog.h"
#include "ui/setup/XDeviceForceDanteSetupDialog.h"
#include "ui/setup/XDeviceSetupDialog.h"
#include "ui/setup/XDeviceWithDanteSetupDialog.h"
#include "ui/setup/XKovraDeviceSetupDialog.h"

void XdestroyAllDialogs()
{
    XAsyncUserInputDialog::XdeleteInstance();
    XAsyncUserSelectionDialog::XdeleteInstance();
    XDeviceSetupDialog::XdeleteInstance();
    XDeviceForceDanteSetupDialog::XdeleteInstance();
    XDeviceWithDanteSetupDialog::XdeleteInstance();
    XDanteDeviceSetupDialog::XdeleteInstance();
    XKovraDeviceSetupDialog::XdeleteInstance();
    XConsoleStartUpDialog::XdeleteInstance();
    XAboutDialog::XdeleteInstance();
    XConsoleDeviceUSBUpgradeDialog::XdeleteInstance();
    XConsoleDeviceIPMappingDialog::XdeleteInstance();
    XConsoleNewPresetDialog::XdeleteInstance();
    XNetworkInterfaceSelectionDialog::XdeleteInstance();
    XDeviceCardConfigWarningDialog::XdeleteInstance();
    XConsoleGoOnlineDialog::XdeleteInstance();
    XConsole3rdPartyBuilderDialog::XdeleteInstance();
    // The test dialog may show the working copy of the 3rd-party dialog: it goes first.
    XConsole3rdPartyTestDialog::XdeleteInstance();
    XConsole3rdPartyDialog::XdeleteInstance();
    XConsoleGenericControlDialog::XdeleteInstance();
    XConsoleNativeControlStringDialog::XdeleteInstance();
    XConsole3rdPartyControlConfigDialog::XdeleteInstance();
    XConsole3rdPartyControlManagerDialog::XdeleteInstance();
    XSpeakerParameterDialog::deleteInstance();
}
