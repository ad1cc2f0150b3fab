/*
 * Ties a setup tab to one device record and gives it shared drawing helpers. XsetDevice swaps the
 * registrations from the old record to the new one, and XreleaseDevice undoes them; both go
 * through xunregister. A destroyed notice runs the virtual release with xdeviceGoing set, and that
 * flag makes the physical device and listener helpers back off from the dying record.
 */
#include "ui/setup/dante/XDanteDeviceSetupScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "devices/XPhysicalDevice.h"
#include "ui/setup/cards/XCardScreenDrawing.h"

XDanteDeviceSetupScreen::XDanteDeviceSetupScreen (const juce::String& name)
{
    setName (name);
}

XDanteDeviceSetupScreen::~XDanteDeviceSetupScreen()
{
    // Not the virtual release: the tab's part is gone already.
    XDanteDeviceSetupScreen::XreleaseDevice();
}

void XDanteDeviceSetupScreen::XcomponentDestroyed (XComponent* component)
{
    // Ignores notices about components other than the bound one.
    if (component == nullptr || component != xdeviceComponent)
        return;
    // Must be set around the virtual call, so a tab's override cannot reach the record's own
    // parts; cleared afterwards so the next binding works normally.
    xdeviceGoing = true;
    XreleaseDevice();
    xdeviceGoing = false;
}

// Leaves both pointers as they are; each caller overwrites them afterwards.
void XDanteDeviceSetupScreen::xunregister()
{
    if (xdeviceComponent == nullptr)
        return;
    // Both lists belong to the component part, which outlives the destroyed notice.
    xdeviceComponent->removeChangeListener (this);
    xdeviceComponent->XremoveDestroyedListener (this);
}

void XDanteDeviceSetupScreen::XsetDevice (XDanteConnectionDetailDevice* device, bool standalone)
{
    juce::ignoreUnused (standalone);
    // Comes before the pointers change, or the old record would keep this screen in its lists.
    xunregister();
    xdevice = device;
    xdeviceComponent = device;
    if (xdeviceComponent == nullptr)
        return;
    xdeviceComponent->XaddDestroyedListener (this);   // kept once
    xdeviceComponent->addChangeListener (this);        // a broadcaster keeps each listener once
}

void XDanteDeviceSetupScreen::XreleaseDevice()
{
    xunregister();
    xdevice = nullptr;
    xdeviceComponent = nullptr;
}

XPhysicalDevice* XDanteDeviceSetupScreen::XgetPhysicalDevice() const
{
    return xdevice != nullptr && ! xdeviceGoing ? xdevice->XgetMappedPhysicalDevice() : nullptr;
}

bool XDanteDeviceSetupScreen::XisDanteCapable() const
{
    return XBaseDevice::XisDanteCapable (XgetPhysicalDevice());
}

bool XDanteDeviceSetupScreen::XcanSendDanteRequests() const
{
    auto* physical = XgetPhysicalDevice();
    // The capability test comes first, so the call through physical is reached only when it
    // passes.
    return XBaseDevice::XisDanteCapable (physical) && physical->XcanSendDanteRequests();
}

void XDanteDeviceSetupScreen::xlistenToDetails (XDanteDetailListener* listener)
{
    if (xdevice != nullptr && ! xdeviceGoing)
        xdevice->XaddDanteDetailListener (listener);
}

void XDanteDeviceSetupScreen::xstopListeningToDetails (XDanteDetailListener* listener)
{
    if (xdevice != nullptr && ! xdeviceGoing)
        xdevice->XremoveDanteDetailListener (listener);
}

void XDanteDeviceSetupScreen::xlistenToChannels (XDanteConnectionListener* listener)
{
    if (xdevice != nullptr && ! xdeviceGoing)
        xdevice->XaddDanteChannelListener (listener);
}

void XDanteDeviceSetupScreen::xstopListeningToChannels (XDanteConnectionListener* listener)
{
    if (xdevice != nullptr && ! xdeviceGoing)
        xdevice->XremoveDanteChannelListener (listener);
}

void XDanteDeviceSetupScreen::xdrawSection (juce::Graphics& g, int top, int height, const juce::String& title) const
{
    XCardScreenDrawing::XdrawSection (g, getWidth(), top, height, title, juce::Colour (XFRAME), juce::Colour (XTITLE));
}

void XDanteDeviceSetupScreen::xdrawCaption (juce::Graphics& g, const juce::String& text, int y)
{
    XCardScreenDrawing::XdrawCaption (g, text, 75, y, juce::Colour (XLABEL));
}

void XDanteDeviceSetupScreen::xsetFieldEditable (juce::TextEditor& editor, bool editable)
{
    editor.setEnabled (editable);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (editable ? XEDITABLE : XREADONLY));
}

void XDanteDeviceSetupScreen::xhide (std::initializer_list<juce::Component*> components)
{
    // Components stay children of the screen and keep their listeners; the pointers must not be
    // null.
    for (auto* c : components)
        c->setVisible (false);
}
