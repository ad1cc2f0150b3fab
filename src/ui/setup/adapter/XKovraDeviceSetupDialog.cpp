/*
 * Builds the three-tab dialog and keeps its single instance. The registered bind() fetches that
 * instance, gives it the device and returns it as a plain component. Screens and tabs are joined
 * by index, and the typed getters depend on that same order.
 */
#include "ui/setup/adapter/XKovraDeviceSetupDialog.h"
#include "text/XLocalisedText.h"
#include "ui/setup/adapter/XKovraDeviceSetupGeneralScreen.h"
#include "ui/setup/adapter/XKovraDeviceSetupNetworkScreen.h"
#include "ui/setup/adapter/XKovraDeviceSetupSerialScreen.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XKovraDeviceSetupDialog* instance = nullptr;

    constexpr int kGeneral = 214;
    constexpr int kNetwork = 215;
    constexpr int kSerial = 605;

    juce::Component* bind (XPhysicalDevice& device)
    {
        auto* dialog = XKovraDeviceSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    // The initialiser exists for its side effect: it registers bind() during static
    // initialisation.
    const bool registeredKovraDeviceSetupDialog = XregisterNVSetupDialog (XNVSetupDialog::XKOVRA, &bind);
}

XKovraDeviceSetupDialog* XKovraDeviceSetupDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XKovraDeviceSetupDialog();
    return instance;
}

XKovraDeviceSetupDialog* XKovraDeviceSetupDialog::XgetInstanceIfExists()
{
    return instance;
}

void XKovraDeviceSetupDialog::XdeleteInstance()
{
    // The pointer is already null while the destructor runs, so XgetInstanceIfExists cannot return
    // a half-destroyed dialog.
    delete std::exchange (instance, nullptr);
}

XKovraDeviceSetupDialog::XKovraDeviceSetupDialog() : XBaseSetupDialog ("KovraDeviceSetupDialog", -1)
{
    // The screens must be added in XScreen order: general 0, network 1, serial 2. The tabs below
    // refer to them by these numbers.
    xaddScreen (std::make_unique<XKovraDeviceSetupGeneralScreen>());
    xaddScreen (std::make_unique<XKovraDeviceSetupNetworkScreen>());
    xaddScreen (std::make_unique<XKovraDeviceSetupSerialScreen>());
    xaddTab (XgetUIText (kGeneral), XGENERAL);
    xaddTab (XgetUIText (kNetwork), XNETWORK);
    xaddTab (XgetUIText (kSerial), XSERIAL);
    setBounds (0, 0, XWIDTH, XHEIGHT);
}

XKovraDeviceSetupGeneralScreen* XKovraDeviceSetupDialog::XgetGeneralScreen() const
{
    // The cast is unchecked and holds because the constructor put this type at this index.
    return static_cast<XKovraDeviceSetupGeneralScreen*> (XgetScreenAt (XGENERAL));
}

XKovraDeviceSetupNetworkScreen* XKovraDeviceSetupDialog::XgetNetworkScreen() const
{
    return static_cast<XKovraDeviceSetupNetworkScreen*> (XgetScreenAt (XNETWORK));
}

XKovraDeviceSetupSerialScreen* XKovraDeviceSetupDialog::XgetSerialScreen() const
{
    return static_cast<XKovraDeviceSetupSerialScreen*> (XgetScreenAt (XSERIAL));
}
