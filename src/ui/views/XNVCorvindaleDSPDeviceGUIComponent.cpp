/*
 * Adds to the device tile a button that asks the device listeners to open the device's panel.
 * XupdateControlState ties the button to the device's connection, clicks leave through the base's
 * listener list, and resized() fits the button in beside the Identify button.
 */
#include "ui/views/XNVCorvindaleDSPDeviceGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "devices/XPhysicalDevice.h"
#include "text/XLocalisedText.h"

namespace
{
    const bool registeredNVCorvindaleDSPDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XNVCorvindaleDSPDeviceGUIComponent, XComponent> (
        XClassKey::XNVCorvindaleDSPDeviceGUIComponent);
}

XNVCorvindaleDSPDeviceGUIComponent::XNVCorvindaleDSPDeviceGUIComponent (XComponent* model)
    : XNVDeviceGUIComponent (model), xopenPanelButton (XgetUIText (570))
{
    xopenPanelButton.setEnabled (false);
    xopenPanelButton.addListener (this);
    xkeepPainted (xopenPanelButton);
    addAndMakeVisible (xopenPanelButton);
}

XNVCorvindaleDSPDeviceGUIComponent::~XNVCorvindaleDSPDeviceGUIComponent()
{
    xopenPanelButton.removeListener (this);
}

void XNVCorvindaleDSPDeviceGUIComponent::XupdateControlState()
{
    auto* device = XgetPhysicalDevice();
    // 4 marks "may open" and is also the number of the tooltip text. A device that is online with
    // a proxy status other than 1 gives 1: disabled, with text 1.
    int reason = 4;
    if (device == nullptr || ! device->XisProxyOnline())
        reason = 0;
    else if (device->XgetProxyStatus() != 1)
        reason = 1;
    xopenPanelButton.setEnabled (reason == 4);
    xopenPanelButton.setTooltip (XgetDeviceMessageText (reason));
}

void XNVCorvindaleDSPDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    if (button != &xopenPanelButton)
    {
        XNVDeviceGUIComponent::buttonClicked (button);
        return;
    }
    if (auto* device = XgetPhysicalDevice())
    {
        const int x = XgetComponentX(), y = XgetComponentY();
        xcallDeviceListeners ([device, x, y] (XNVDeviceGUIComponentListener& l) { l.XdeviceOpenPanelRequestHandler (device, x, y); });
    }
}

void XNVCorvindaleDSPDeviceGUIComponent::resized()
{
    XNVDeviceGUIComponent::resized();
    // Needs the base's layout first: the bounds are measured from the Identify button and the
    // icons it has just placed.
    xopenPanelButton.setBounds (XgetOpenPanelButtonBounds (xopenPanelButton));
}
