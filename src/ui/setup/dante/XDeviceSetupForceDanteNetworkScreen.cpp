/*
 * Shows the address, mask, gateway and DHCP state of a device's Dante interface 0, lets the user
 * edit them and sends them in one network command. The editing flag decides which side wins: while
 * it is false, xload copies the device's values into the fields at each change notice, and while
 * it is true xload returns at once so that typed input survives. The byte arrays and dhcp stand
 * between the controls and the device: xreadField parses text into them and xapply sends them.
 * Apply and Cancel both end in xleaveEditing, which locks the fields again.
 */
#include "ui/setup/dante/XDeviceSetupForceDanteNetworkScreen.h"
#include "core/util/XUtility.h"
#include "devices/XDorvanPhysicalDevice.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/setup/XSetupChangeRow.h"
#include "ui/setup/cards/XCardScreenDrawing.h"

namespace
{
    constexpr float kLabelFont = 15.0f;
    constexpr int kSectionHeight = 180;
    constexpr int kInvalidAddress = 53;

    juce::String messageDeviceSetupForceDanteNetworkScreen (int id) { return XgetMessageText (id); }

    void copyAddress (const juce::uint8* from, juce::uint8* to)
    {
        if (from != nullptr)
            std::copy_n (from, 4, to);
        else
            std::fill_n (to, 4, (juce::uint8) 0);
    }
}

XDeviceSetupForceDanteNetworkScreen::XDeviceSetupForceDanteNetworkScreen()
    : XDeviceSetupScreen ("Dante Network"),
      changeButton (XgetUIText (228)),
      applyButton (XgetUIText (225)),
      cancelButton (XgetUIText (80))
{
    for (auto* e : { &ipEditor, &maskEditor, &gatewayEditor })
    {
        e->setFont (juce::Font (kLabelFont));
        e->addListener (this);
    }
    // The casts give the list one element type; a toggle pointer and text button pointers would
    // not deduce to one.
    for (auto* b : { (juce::Button*) &dhcpToggle, (juce::Button*) &changeButton, (juce::Button*) &applyButton,
                     (juce::Button*) &cancelButton })
        b->addListener (this);
}

XDeviceSetupForceDanteNetworkScreen::~XDeviceSetupForceDanteNetworkScreen()
{
    // Runs before the members are destroyed, because leaving edit mode still touches the editors
    // and buttons. The qualified name states which version a destructor would reach anyway.
    XDeviceSetupForceDanteNetworkScreen::XreleasePhysicalDevice();
    for (auto* e : { &ipEditor, &maskEditor, &gatewayEditor })
        e->removeListener (this);
    for (auto* b : { (juce::Button*) &dhcpToggle, (juce::Button*) &changeButton, (juce::Button*) &applyButton,
                     (juce::Button*) &cancelButton })
        b->removeListener (this);
}

juce::String XDeviceSetupForceDanteNetworkScreen::XgetInterfaceHeading()
{
    return XgetUIText (168) + "1";
}

bool XDeviceSetupForceDanteNetworkScreen::xcanSend() const
{
    auto* device = XgetPhysicalDevice();
    // Both casts are needed: a device that is an XDorvanPhysicalDevice is turned down even if it
    // also passes as an XHalvorinPhysicalDevice.
    return device != nullptr && device->XisOnline() && dynamic_cast<XHalvorinPhysicalDevice*> (device) != nullptr
        && dynamic_cast<XDorvanPhysicalDevice*> (device) == nullptr;
}

void XDeviceSetupForceDanteNetworkScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    XDeviceSetupScreen::XsetPhysicalDevice (device);
    // Must come before xload, which would otherwise return early and leave the previous device's
    // values in the fields.
    editing = false;
    sectionShown = device != nullptr;
    if (sectionShown)
    {
        xshowChildren ({ &ipEditor, &maskEditor, &gatewayEditor, &dhcpToggle });
        xload();
        xsetEditingState (false);
        changeButton.setEnabled (xcanSend());
        XSetupChangeRow::Xshow (*this, changeButton, applyButton, cancelButton, false);
    }
    else
        for (auto* c : { (juce::Component*) &ipEditor, (juce::Component*) &maskEditor, (juce::Component*) &gatewayEditor,
                         (juce::Component*) &dhcpToggle, (juce::Component*) &changeButton, (juce::Component*) &applyButton,
                         (juce::Component*) &cancelButton })
            removeChildComponent (c);
    // The width is kept and only the height changes, 270 with a device and 80 without. setBounds
    // calls resized only when the size changes, so the explicit call covers rebinding at the same
    // size.
    setBounds (0, 0, getWidth(), sectionShown ? XHEIGHT : XHEIGHT_WITHOUT_DEVICE);
    resized();
    repaint();
}

void XDeviceSetupForceDanteNetworkScreen::XreleasePhysicalDevice()
{
    // The test reads the bound device, so it comes before the base class releases it.
    if (XgetPhysicalDevice() != nullptr)
        xleaveEditing();
    XDeviceSetupScreen::XreleasePhysicalDevice();
}

void XDeviceSetupForceDanteNetworkScreen::xload()
{
    auto* device = XgetPhysicalDevice();
    if (editing || device == nullptr)
        return;
    copyAddress (device->XgetDanteDeviceIp (0), ip);
    copyAddress (device->XgetDanteDeviceSubnetMask (0), mask);
    copyAddress (device->XgetDanteDeviceGateway (0), gateway);
    dhcp = device->XgetDanteDeviceDHCP (0);
    // The values are set without notifying listeners, so that loading does not run buttonClicked
    // as if the user had switched DHCP.
    ipEditor.setText (XUtility::XipAddressToString (ip), false);
    maskEditor.setText (XUtility::XipAddressToString (mask), false);
    gatewayEditor.setText (XUtility::XipAddressToString (gateway), false);
    dhcpToggle.setToggleState (dhcp, juce::dontSendNotification);
}

void XDeviceSetupForceDanteNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    xload();
}

void XDeviceSetupForceDanteNetworkScreen::XdanteDetailRefreshed()
{
    xload();
    repaint();
}

// --- editing ---------------------------------------------------------------------------------------

void XDeviceSetupForceDanteNetworkScreen::xsetEditingState (bool editingNow)
{
    // With DHCP on, editing leaves the three addresses read-only while the toggle stays usable, so
    // the user can switch DHCP off to reach them.
    xsetFieldsEditable ({ &ipEditor, &maskEditor, &gatewayEditor }, editingNow && ! dhcp);
    dhcpToggle.setEnabled (editingNow);
}

// The fields are not reloaded here; Cancel does that itself before calling this.
void XDeviceSetupForceDanteNetworkScreen::xleaveEditing()
{
    editing = false;
    xsetEditingState (false);
    XSetupChangeRow::Xshow (*this, changeButton, applyButton, cancelButton, false);
}

const juce::uint8* XDeviceSetupForceDanteNetworkScreen::xcurrentOf (const juce::uint8* value) const
{
    auto* device = XgetPhysicalDevice();
    if (device == nullptr)
        return nullptr;
    // The field is recognised by the address of the array, not by its bytes. The argument must be
    // ip, mask or gateway itself, and whatever is neither of the first two counts as the gateway.
    return value == ip ? device->XgetDanteDeviceIp (0) : value == mask ? device->XgetDanteDeviceSubnetMask (0) : device->XgetDanteDeviceGateway (0);
}

bool XDeviceSetupForceDanteNetworkScreen::xreadField (juce::TextEditor& editor)
{
    juce::uint8* value = &editor == &ipEditor ? ip : &editor == &maskEditor ? mask : gateway;
    if (XUtility::XparseIPAddress (editor.getText(), value))
        return true;
    XshowWarningOkCancelBox (messageDeviceSetupForceDanteNetworkScreen (kInvalidAddress));
    // The array is refilled as well as the editor, so it does not matter what a failed parse left
    // in it. For maskEditor, value is mask and the device's subnet mask comes back.
    copyAddress (xcurrentOf (value), value);
    editor.setText (XUtility::XipAddressToString (value), false);
    return false;
}

void XDeviceSetupForceDanteNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // The result can be dropped, as a failed read has already warned the user and restored the
    // field.
    xreadField (editor);
}

void XDeviceSetupForceDanteNetworkScreen::buttonClicked (juce::Button* button)
{
    if (XgetPhysicalDevice() == nullptr)
        return;
    if (button == &dhcpToggle)
    {
        // dhcp is updated first because xsetEditingState reads it to decide whether the addresses
        // can be edited.
        dhcp = dhcpToggle.getToggleState();
        xsetEditingState (editing);
    }
    else if (button == &changeButton)
    {
        editing = true;
        xsetEditingState (true);
        XSetupChangeRow::Xshow (*this, changeButton, applyButton, cancelButton, true);
    }
    else if (button == &applyButton)
        xapply();
    else if (button == &cancelButton)
    {
        // Cleared ahead of xload, which does nothing while editing; in the other order the typed
        // values would stay on screen.
        editing = false;
        xload();
        xleaveEditing();
    }
}

void XDeviceSetupForceDanteNetworkScreen::xapply()
{
    auto* device = XgetPhysicalDevice();
    auto* family = dynamic_cast<XHalvorinPhysicalDevice*> (device);
    // The family test comes first and also covers a null device, since a cast of null gives null;
    // only then is the device's name read for the question.
    if (family == nullptr || ! XshowQuestionOkCancelBox (messageDeviceSetupForceDanteNetworkScreen (108) + device->XgetDanteDeviceName() + messageDeviceSetupForceDanteNetworkScreen (36)))
    {
        xleaveEditing();
        return;
    }
    // Every field in order; the first one that does not parse is filled
    // again from the device and nothing is sent: what would go out was not
    // what the user confirmed.
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
        if (! xreadField (*editor))
        {
            xleaveEditing();
            return;
        }
    // The three addresses have been parsed by now even with DHCP on, so unreadable text stops the
    // command in that case too.
    dhcp = dhcpToggle.getToggleState();
    const juce::uint8 none[4] {};
    const bool queued = family->XsetNetworkConfig (ip, mask, gateway, dhcp, none, none, none, true);
    // The result only picks the message; editing ends whether or not the command was queued.
    XshowInformationBox (messageDeviceSetupForceDanteNetworkScreen (queued ? 231 : 55));
    xleaveEditing();
}

// --- layout and painting ---------------------------------------------------------------------------

void XDeviceSetupForceDanteNetworkScreen::resized()
{
    const int w = getWidth();
    // For a width of 600 this is 335 / 2 = 167, less 5, so 162. The four rows start at y 125, 150,
    // 175 and 200, and the button row follows at 225.
    const int column = (w - 265) / 2 - 5;
    int i = 0;
    for (auto* c : { (juce::Component*) &ipEditor, (juce::Component*) &maskEditor, (juce::Component*) &gatewayEditor,
                     (juce::Component*) &dhcpToggle })
        c->setBounds (195, 125 + 25 * i++, column, 20);
    XSetupChangeRow::XlayOut (changeButton, applyButton, cancelButton, w, 225);
}

void XDeviceSetupForceDanteNetworkScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (XBACKGROUND));
    g.setColour (juce::Colour (XRED));
    g.setFont (juce::Font (kLabelFont));
    g.drawFittedText (XgetUIText (654), 50, 20, w - 100, 50, juce::Justification::centred, 3);
    // Without a device only the red explanation is painted, which fits the 80 high screen.
    if (! sectionShown)
        return;
    XCardScreenDrawing::XdrawSection (g, w, XSECTION_TOP, kSectionHeight, XgetUIText (187), juce::Colour (XFRAME),
                                      juce::Colour (XTITLE));
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (kLabelFont));
    // Repeats the column position and width from resized, so that the heading stays centred over
    // the fields; change both together.
    g.drawText (XgetInterfaceHeading(), 195, 100, (w - 265) / 2 - 5, 20, juce::Justification::centred);
    const int captions[] { 22, 231, 232, 233 };
    // The captions use the same 125 + 25 * i as the controls in resized, so caption and control
    // share a row.
    for (int i = 0; i < 4; ++i)
        XCardScreenDrawing::XdrawCaption (g, XgetUIText (captions[i]), 75, 125 + 25 * i, juce::Colour (XLABEL));
}
