/*
 * Keeps a single dialog of five screens and four tabs, and registers a function that binds it to a
 * physical device. Registration only stores the function; the dialog is made when that function or
 * another caller first asks for the instance. Screens and tabs are matched by index, so the order
 * of the calls in the constructor matters.
 */
#include "ui/setup/dante/XDeviceForceDanteSetupDialog.h"
#include "text/XLocalisedText.h"
#include "ui/setup/XDeviceSetupGeneralScreen.h"
#include "ui/setup/XDeviceSetupNetworkScreen.h"
#include "ui/setup/XDeviceSetupResourceScreen.h"
#include "ui/setup/cards/XDeviceSetupCardConfigScreen.h"
#include "ui/setup/dante/XDeviceSetupForceDanteNetworkScreen.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XDeviceForceDanteSetupDialog* instanceDeviceForceDanteSetupDialog = nullptr;

    constexpr int kGeneral = 214;
    constexpr int kNetwork = 215;
    constexpr int kCardConfig = 674;
    constexpr int kResource = 102;

    juce::Component* bindDeviceForceDanteSetupDialog (XPhysicalDevice& device)
    {
        auto* dialog = XDeviceForceDanteSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    // The constant exists for its initialiser, which registers the function during static
    // initialisation, before a dialog is made.
    const bool registeredDeviceForceDanteSetupDialog = XregisterNVSetupDialog (XNVSetupDialog::XFORCE_DANTE, &bindDeviceForceDanteSetupDialog);
}

XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::XgetInstance()
{
    if (instanceDeviceForceDanteSetupDialog == nullptr)
        instanceDeviceForceDanteSetupDialog = new XDeviceForceDanteSetupDialog();
    return instanceDeviceForceDanteSetupDialog;
}

XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::XgetInstanceIfExists()
{
    return instanceDeviceForceDanteSetupDialog;
}

void XDeviceForceDanteSetupDialog::XdeleteInstance()
{
    // The pointer is cleared before the destructor runs, so XgetInstanceIfExists gives null
    // meanwhile. With no instance this deletes null, and a later XgetInstance makes a new dialog.
    delete std::exchange (instanceDeviceForceDanteSetupDialog, nullptr);
}

XDeviceForceDanteSetupDialog::XDeviceForceDanteSetupDialog() : XBaseSetupDialog ("ForceDanteSetupDialog", XCARD_CONFIG)
{
    // In XScreen order.
    xaddScreen (std::make_unique<XDeviceSetupGeneralScreen>());
    xaddScreen (std::make_unique<XDeviceSetupNetworkScreen>());
    xaddScreen (std::make_unique<XDeviceSetupCardConfigScreen>());
    xaddScreen (std::make_unique<XDeviceSetupResourceScreen>());
    xaddScreen (std::make_unique<XDeviceSetupForceDanteNetworkScreen>());
    // Each tab must be added in XScreen order too, as the first four enumerators double as tab
    // indexes.
    xaddTab (XgetUIText (kGeneral), XGENERAL);
    xaddTab (XgetUIText (kNetwork), XNETWORK);
    xaddTab (XgetUIText (kCardConfig), XCARD_CONFIG);
    xaddTab (XgetUIText (kResource), XRESOURCE);
    setBounds (0, 0, XWIDTH, XHEIGHT);
}

XDeviceSetupForceDanteNetworkScreen* XDeviceForceDanteSetupDialog::XgetDanteNetworkScreen() const
{
    // Unchecked cast: index 4 must stay the fifth screen added in the constructor.
    return static_cast<XDeviceSetupForceDanteNetworkScreen*> (XgetScreenAt (XDANTE_NETWORK));
}
