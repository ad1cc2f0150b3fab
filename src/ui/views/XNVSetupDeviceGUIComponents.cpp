/*
 * Puts a setup item ahead of the base menu and opens the matching dialog when it is chosen. A
 * concrete tile passes its dialog kind and title text to the shared base and supplies a cast as
 * the test of its device kind. The base runs that test before it opens the dialog, and hands other
 * action ids on to the general tile.
 */
#include "ui/views/XNVSetupDeviceGUIComponents.h"
#include "core/object/XObjectFactory.h"
#include "devices/XDantePhysicalDevice.h"
#include "devices/XKovraPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/views/XNVTileMenus.h"

namespace
{
    using F = XObjectFactory;
    const bool registeredNVSetupDeviceGUIComponents = F::XregisterClassWithCreator<XNVKovraDeviceGUIComponent, XComponent> (XClassKey::XNVKovraDeviceGUIComponent)
                            && F::XregisterClassWithCreator<XNVDanteDeviceGUIComponent, XComponent> (XClassKey::XNVDanteDeviceGUIComponent);
}

XNVSetupDeviceGUIComponent::XNVSetupDeviceGUIComponent (XComponent* model, XNVSetupDialog dialog, int titleTextId)
    : XNVDeviceGUIComponent (model), xdialog (dialog), xtitleTextId (titleTextId)
{
}

bool XNVSetupDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    menu.addItem (XNVTileMenus::XDEVICE_SETUP, XgetUIText (29), true);
    menu.addSeparator();
    return XNVDeviceGUIComponent::XfillPopupMenu (menu);
}

void XNVSetupDeviceGUIComponent::XperformPopupAction (int actionId)
{
    if (actionId != XNVTileMenus::XDEVICE_SETUP)
    {
        XNVDeviceGUIComponent::XperformPopupAction (actionId);
        return;
    }
    // The item is enabled without looking at the device, so the test is made here: no device, or
    // one of another kind, leaves the action without effect. The null test comes first because
    // xacceptsDevice takes a reference.
    if (auto* device = XgetPhysicalDevice(); device != nullptr && xacceptsDevice (*device))
        XNVTileMenus::XshowSetupDialog (xdialog, *device, xtitleTextId);
}

XNVKovraDeviceGUIComponent::XNVKovraDeviceGUIComponent (XComponent* model)
    : XNVSetupDeviceGUIComponent (model, XNVSetupDialog::XKOVRA, 216)
{
}

bool XNVKovraDeviceGUIComponent::xacceptsDevice (XPhysicalDevice& device) const
{
    return dynamic_cast<XKovraPhysicalDevice*> (&device) != nullptr;
}

XNVDanteDeviceGUIComponent::XNVDanteDeviceGUIComponent (XComponent* model)
    : XNVSetupDeviceGUIComponent (model, XNVSetupDialog::XDANTE, 185)
{
}

bool XNVDanteDeviceGUIComponent::xacceptsDevice (XPhysicalDevice& device) const
{
    return dynamic_cast<XDantePhysicalDevice*> (&device) != nullptr;
}
