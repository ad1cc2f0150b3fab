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
    XDeviceForceDanteSetupDialog* instance = nullptr;

    constexpr int kGeneral = 214;
    constexpr int kNetwork = 215;
    constexpr int kCardConfig = 674;
    constexpr int kResource = 102;

    juce::Component* bind (XPhysicalDevice& device)
    {
        auto* dialog = XDeviceForceDanteSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    const bool registered = XregisterNVSetupDialog (XNVSetupDialog::XFORCE_DANTE, &bind);
}

XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XDeviceForceDanteSetupDialog();
    return instance;
}

XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::XgetInstanceIfExists()
{
    return instance;
}

void XDeviceForceDanteSetupDialog::XdeleteInstance()
{
    delete std::exchange (instance, nullptr);
}

XDeviceForceDanteSetupDialog::XDeviceForceDanteSetupDialog() : XBaseSetupDialog ("ForceDanteSetupDialog", XCARD_CONFIG)
{
    // In XScreen order.
    xaddScreen (std::make_unique<XDeviceSetupGeneralScreen>());
    xaddScreen (std::make_unique<XDeviceSetupNetworkScreen>());
    xaddScreen (std::make_unique<XDeviceSetupCardConfigScreen>());
    xaddScreen (std::make_unique<XDeviceSetupResourceScreen>());
    xaddScreen (std::make_unique<XDeviceSetupForceDanteNetworkScreen>());
    xaddTab (XgetUIText (kGeneral), XGENERAL);
    xaddTab (XgetUIText (kNetwork), XNETWORK);
    xaddTab (XgetUIText (kCardConfig), XCARD_CONFIG);
    xaddTab (XgetUIText (kResource), XRESOURCE);
    setBounds (0, 0, XWIDTH, XHEIGHT);
}

XDeviceSetupForceDanteNetworkScreen* XDeviceForceDanteSetupDialog::XgetDanteNetworkScreen() const
{
    return static_cast<XDeviceSetupForceDanteNetworkScreen*> (XgetScreenAt (XDANTE_NETWORK));
}
