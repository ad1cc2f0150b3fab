/*
 * Adds panel opening and design export to the family tile. An item placed by XfillPopupMenu or
 * switched on in xgetMenuRows comes back as an id in XperformPopupAction, and ids not handled here
 * go on to the base. XupdateControlState refreshes the base first and then lets
 * XupdateOpenPanelButton judge the device. That helper is static and works on the button and
 * device passed in, so another tile class can share it.
 */
#include "ui/views/XNVHalvorinDSPDeviceGUIComponent.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVDeviceOperations.h"

namespace
{
    // The initialiser does the registration by class key; without it the factory would not learn
    // of this tile here.
    const bool registeredNVHalvorinDSPDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XNVHalvorinDSPDeviceGUIComponent, XComponent> (
        XClassKey::XNVHalvorinDSPDeviceGUIComponent);

    namespace M = XNVTileMenus;
}

XNVHalvorinDSPDeviceGUIComponent::XNVHalvorinDSPDeviceGUIComponent (XComponent* model)
    : XNVHalvorinDeviceGUIComponent (model), xopenPanelButton (XgetUIText (570))
{
    // No click gets through before the first XupdateControlState has judged the device.
    xopenPanelButton.setEnabled (false);
    xopenPanelButton.addListener (this);
    xkeepPainted (xopenPanelButton);
    addAndMakeVisible (xopenPanelButton);
}

XNVHalvorinDSPDeviceGUIComponent::~XNVHalvorinDSPDeviceGUIComponent()
{
    xopenPanelButton.removeListener (this);
}

XNVTileMenus::XMenuRows XNVHalvorinDSPDeviceGUIComponent::xgetMenuRows() const
{
    auto rows = XNVHalvorinDeviceGUIComponent::xgetMenuRows();
    rows.mute = true;
    return rows;
}

bool XNVHalvorinDSPDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = xgetFamilyProxy();
    // Export asks less than the open-panel button: the firmware mode and the login are not tested.
    // The item is added either way and only disabled when the device is not ready.
    const bool ready = device != nullptr && device->XisProxyOnline() && proxy != nullptr && proxy->XgetStatusValue() == 1;
    menu.addItem (M::XEXPORT_DESIGN, XgetUIText (250), ready);
    menu.addSeparator();
    return XNVHalvorinDeviceGUIComponent::XfillPopupMenu (menu);
}

void XNVHalvorinDSPDeviceGUIComponent::XperformPopupAction (int actionId)
{
    if (actionId == M::XMUTE || actionId == M::XUNMUTE)
        xmute (actionId == M::XMUTE);
    else if (actionId == M::XEXPORT_DESIGN)
        xexportDesign();
    else
        XNVHalvorinDeviceGUIComponent::XperformPopupAction (actionId);
}

void XNVHalvorinDSPDeviceGUIComponent::xexportDesign()
{
    auto* device = XgetPhysicalDevice();
    if (device == nullptr)
        return;
    auto& settings = XSystemSettings::XgetSystemSettings();
    XDialogs::FileRequest request;
    request.title = XgetMessageText (135);
    request.startFolder = juce::File (settings.browseFolder.get());
    request.pattern = "*.sxml";
    request.save = true;
    const auto answer = XDialogs::XchooseFile (request);
    if (! answer.has_value())
        return;
    // The answer is fitted to the pattern here; an empty result ends the export before the folder
    // is remembered or anything is written.
    const auto chosen = XwithPatternExtension (*answer, request.pattern);
    if (! chosen.has_value())
        return;
    settings.browseFolder = chosen->getParentDirectory().getFullPathName();
    if (XNVDeviceOperations::XexportDeviceSchamaticAndPresetToFile (device, *chosen))
        XshowInformationBox (XgetMessageText (137));
    else
        XshowWarningOkCancelBox (XgetMessageText (136));
}

void XNVHalvorinDSPDeviceGUIComponent::XupdateOpenPanelButton (juce::TextButton& button, XPhysicalDevice* device)
{
    auto* proxy = XNVDeviceOperations::XgetFamilyProxy (device);
    // The first test that fails gives the reason. A device that is offline and also not logged in
    // gets 0, not 3; one that passes them all keeps 4. The order also keeps device and proxy from
    // being dereferenced while null.
    int reason = 4;
    if (device == nullptr || ! device->XisProxyOnline())
        reason = 0;
    else if (proxy == nullptr || proxy->XgetStatusValue() != 1)
        reason = 1;
    else if (XNVDeviceOperations::XgetDeviceMode (device) == 0)
        reason = 2;
    else if (! proxy->XisPasswordAccepted())
        reason = 3;
    button.setEnabled (reason == 4);
    button.setTooltip (XgetDeviceMessageText (reason));
}

void XNVHalvorinDSPDeviceGUIComponent::XupdateControlState()
{
    XNVHalvorinDeviceGUIComponent::XupdateControlState();
    XupdateOpenPanelButton (xopenPanelButton, XgetPhysicalDevice());
}

void XNVHalvorinDSPDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    if (button != &xopenPanelButton)
    {
        XNVHalvorinDeviceGUIComponent::buttonClicked (button);
        return;
    }
    if (auto* device = XgetPhysicalDevice())
    {
        // Captured by value, so the callback needs nothing from the tile itself.
        const int x = XgetComponentX(), y = XgetComponentY();
        xcallDeviceListeners ([device, x, y] (XNVDeviceGUIComponentListener& l) { l.XdeviceOpenPanelRequestHandler (device, x, y); });
    }
}

void XNVHalvorinDSPDeviceGUIComponent::resized()
{
    XNVHalvorinDeviceGUIComponent::resized();
    xopenPanelButton.setBounds (XgetOpenPanelButtonBounds (xopenPanelButton));
}
