/*
 * Lets one button serve two actions, chosen by a condition bit. XupdateControlState first lets the
 * DSP tile set the button by its usual rules and then overrides text, tooltip and enabling when a
 * reload is due; xopenPanelClicked tests the same bit again at the click.
 */
#include "ui/views/XNVDorvanDraskIODeviceGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "devices/XPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVDeviceOperations.h"

namespace
{
    const bool registeredNVDorvanDraskIODeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XNVDorvanDraskIODeviceGUIComponent, XComponent> (
        XClassKey::XNVDorvanDraskIODeviceGUIComponent);
}

void XNVDorvanDraskIODeviceGUIComponent::XupdateControlState()
{
    XNVDorvanDSPDeviceGUIComponent::XupdateControlState();
    const auto shownText = xopenPanelButton.getButtonText();
    auto* device = XgetPhysicalDevice();
    if (device != nullptr && device->XisProxyOnline() && (XgetConditionFlags() & XRELOAD_SETTINGS_BIT) != 0)
    {
        xopenPanelButton.setButtonText (XgetUIText (978));
        xopenPanelButton.setTooltip (XgetDeviceMessageText (225));
        // Enabled even where the base rules refused it, say for a missing login, so that a reload
        // stays possible.
        xopenPanelButton.setEnabled (true);
    }
    else
    {
        // Only the text needs resetting: the base call above has already set the tooltip and the
        // enabled state afresh.
        xopenPanelButton.setButtonText (XgetUIText (570));
    }
    // The button's width follows its text.
    if (xopenPanelButton.getButtonText() != shownText)
        resized();
}

void XNVDorvanDraskIODeviceGUIComponent::xopenPanelClicked()
{
    auto* device = XgetPhysicalDevice();
    if (device == nullptr)
        return;
    if ((XgetConditionFlags() & XRELOAD_SETTINGS_BIT) != 0)
    {
        if (XshowQuestionOkCancelBox (XgetMessageText (489)))
            XNVDeviceOperations::XrunRemoteCommand16 (device);
        return;
    }
    const int x = XgetComponentX(), y = XgetComponentY();
    xcallDeviceListeners ([device, x, y] (XNVDeviceGUIComponentListener& l) { l.XdeviceOpenRequest2Handler (device, x, y); });
}
