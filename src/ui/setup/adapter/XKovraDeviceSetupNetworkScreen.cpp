/*
 * Shows and edits an adapter's IP address, port, subnet mask and gateway. Values pass from the
 * device into the working members ip, port, mask and gateway, and from there into the editors. On
 * "Apply" each editor is checked and parsed back into those members, which are written to the
 * screen's own copy of the adapter's record, and a copy of that is sent. The editing flag blocks
 * reloading from the device, so it must be cleared before any reload that is meant to take effect.
 */
#include "ui/setup/adapter/XKovraDeviceSetupNetworkScreen.h"
#include "core/util/XUtility.h"
#include "devices/XKovraPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/setup/XSetupChangeRow.h"
#include "ui/setup/adapter/XKovraSetupRecord.h"
#include "ui/setup/cards/XCardScreenDrawing.h"

namespace
{
    constexpr float kLabelFontKovraDeviceSetupNetworkScreen = 15.0f;
    constexpr int kSectionHeight = 155;
    constexpr int kInvalidAddressKovraDeviceSetupNetworkScreen = 53;
    constexpr int kInvalidPortKovraDeviceSetupNetworkScreen = 143;

    void copyAddress (const juce::uint8* from, juce::uint8* to)
    {
        if (from != nullptr)
            std::copy_n (from, 4, to);
        else
            std::fill_n (to, 4, (juce::uint8) 0);
    }
}

XKovraDeviceSetupNetworkScreen::XKovraDeviceSetupNetworkScreen()
    : XDeviceSetupScreen ("Network"),
      changeButton (XgetUIText (228)),
      applyButton (XgetUIText (225)),
      cancelButton (XgetUIText (80))
{
    for (auto* e : { &ipEditor, &portEditor, &maskEditor, &gatewayEditor })
    {
        e->setFont (juce::Font (kLabelFontKovraDeviceSetupNetworkScreen));
        e->addListener (this);
    }
    for (auto* b : { &changeButton, &applyButton, &cancelButton })
        b->addListener (this);
}

XKovraDeviceSetupNetworkScreen::~XKovraDeviceSetupNetworkScreen()
{
    // Runs first, while the record and editors still exist. The class is named because a virtual
    // call in a destructor would not reach a derived class anyway.
    XKovraDeviceSetupNetworkScreen::XreleasePhysicalDevice();
    for (auto* e : { &ipEditor, &portEditor, &maskEditor, &gatewayEditor })
        e->removeListener (this);
    for (auto* b : { &changeButton, &applyButton, &cancelButton })
        b->removeListener (this);
}

XKovraPhysicalDevice* XKovraDeviceSetupNetworkScreen::xadapter() const
{
    return dynamic_cast<XKovraPhysicalDevice*> (XgetPhysicalDevice());
}

void XKovraDeviceSetupNetworkScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    XDeviceSetupScreen::XsetPhysicalDevice (device);
    // A record of an earlier adapter must never be sent to this one.
    record = XKovraSetupRecord::XcopyOf (device);
    // Must come before XloadFromDevice, which returns at once while editing and would leave the
    // previous adapter's values in the fields.
    editing = false;
    auto* adapter = xadapter();
    // A device of another kind counts as none here: the cast gives null and the section is hidden.
    sectionShown = adapter != nullptr;
    if (sectionShown)
    {
        xshowChildren ({ &ipEditor, &portEditor, &maskEditor, &gatewayEditor });
        XloadFromDevice();
        xsetFieldsEditable ({ &ipEditor, &portEditor, &maskEditor, &gatewayEditor }, false);
        changeButton.setEnabled (adapter->XisOnline());
        XSetupChangeRow::Xshow (*this, changeButton, applyButton, cancelButton, false);
    }
    else
        for (auto* c : { (juce::Component*) &ipEditor, (juce::Component*) &portEditor, (juce::Component*) &maskEditor,
                         (juce::Component*) &gatewayEditor, (juce::Component*) &changeButton, (juce::Component*) &applyButton,
                         (juce::Component*) &cancelButton })
            removeChildComponent (c);
    setBounds (0, 0, getWidth(), sectionShown ? XHEIGHT : XHEIGHT_WITHOUT_DEVICE);
    // Needed when the size stays the same, because setBounds then does not call it.
    resized();
    repaint();
}

void XKovraDeviceSetupNetworkScreen::XreleasePhysicalDevice()
{
    XDeviceSetupScreen::XreleasePhysicalDevice();
    record = nullptr;
}

void XKovraDeviceSetupNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Any change the device announces refreshes the fields, unless an edit is in progress.
    XloadFromDevice();
}

void XKovraDeviceSetupNetworkScreen::XloadFromDevice()
{
    auto* adapter = xadapter();
    // Guards what the user is typing: a change arriving in the middle of an edit must not
    // overwrite it.
    if (editing || adapter == nullptr)
        return;
    copyAddress (adapter->XgetIPAddress(), ip);
    copyAddress (adapter->XgetNetworkSettingA(), mask);
    copyAddress (adapter->XgetNetworkSettingB(), gateway);
    port = adapter->XgetDevicePort();
    // Set without notifying listeners, as this is not user input.
    ipEditor.setText (XUtility::XipAddressToString (ip), false);
    portEditor.setText (juce::String (port), false);
    maskEditor.setText (XUtility::XipAddressToString (mask), false);
    gatewayEditor.setText (XUtility::XipAddressToString (gateway), false);
}

// --- checks ----------------------------------------------------------------------------------------

bool XKovraDeviceSetupNetworkScreen::xcheckField (juce::TextEditor& editor)
{
    auto* adapter = xadapter();
    if (&editor == &portEditor)
    {
        // Zero is the reader's sign for unusable text, so port 0 itself cannot be entered.
        const auto value = XKovraSetupRecord::XreadPort (editor.getText());
        if (value != 0)
        {
            port = value;
            return true;
        }
        XshowWarningOkCancelBox (XgetMessageText (kInvalidPortKovraDeviceSetupNetworkScreen));
        editor.setText (juce::String (port), false);
        return false;
    }
    // Points at the member array that belongs to the editor, so the parser writes straight into
    // it; the gateway is the remaining case.
    juce::uint8* value = &editor == &ipEditor ? ip : &editor == &maskEditor ? mask : gateway;
    if (XUtility::XparseIPAddress (editor.getText(), value))
        return true;
    XshowWarningOkCancelBox (XgetMessageText (kInvalidAddressKovraDeviceSetupNetworkScreen));
    // The array is refilled from the device, so nothing a failed parse may have left in it
    // survives. Without an adapter it becomes 0.0.0.0.
    const juce::uint8* current = nullptr;
    if (adapter != nullptr)
        current = value == ip ? adapter->XgetIPAddress() : value == mask ? adapter->XgetNetworkSettingA() : adapter->XgetNetworkSettingB();
    copyAddress (current, value);
    editor.setText (XUtility::XipAddressToString (value), false);
    return false;
}

bool XKovraDeviceSetupNetworkScreen::xcheckSettings()
{
    // Stops at the first bad field, so a single attempt raises at most one warning. With a bad
    // port and a bad mask, just the port is reported.
    for (auto* editor : { &ipEditor, &portEditor, &maskEditor, &gatewayEditor })
        if (! xcheckField (*editor))
            return false;
    return true;
}

void XKovraDeviceSetupNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return checks and takes over this one field; sending still needs "Apply".
    xcheckField (editor);
}

// --- buttons ---------------------------------------------------------------------------------------

void XKovraDeviceSetupNetworkScreen::buttonClicked (juce::Button* button)
{
    if (button == &changeButton)
    {
        editing = true;
        xsetFieldsEditable ({ &ipEditor, &portEditor, &maskEditor, &gatewayEditor }, true);
        if (ipEditor.isShowing())
            ipEditor.grabKeyboardFocus();
        XSetupChangeRow::Xshow (*this, changeButton, applyButton, cancelButton, true);
    }
    else if (button == &applyButton)
        xapply();
    else if (button == &cancelButton)
    {
        // Cleared before the reload, which would otherwise return early and keep the typed values.
        editing = false;
        XloadFromDevice();
        xleaveEditing();
    }
}

void XKovraDeviceSetupNetworkScreen::xapply()
{
    auto* adapter = xadapter();
    // The check stands last because it can raise a warning box; without an adapter or record it is
    // not reached.
    if (adapter != nullptr && record != nullptr && xcheckSettings())
    {
        record->XsetIPAddress (ip);
        // The mask renews the broadcast address from both.
        record->XsetSubnetMask (mask);
        record->XsetGateway (gateway);
        record->XsetDevicePort (port);
        // When sending fails, the fields return to what the device holds, again with the flag
        // cleared first so that the reload works.
        if (! XKovraSetupRecord::XsendCopy (*adapter, *record))
        {
            editing = false;
            XloadFromDevice();
        }
    }
    xleaveEditing();
}

// Returns the fields and the button row to their read-only form. It does not touch the texts, so a
// caller that wants the device's values back must reload them itself.
void XKovraDeviceSetupNetworkScreen::xleaveEditing()
{
    editing = false;
    xsetFieldsEditable ({ &ipEditor, &portEditor, &maskEditor, &gatewayEditor }, false);
    XSetupChangeRow::Xshow (*this, changeButton, applyButton, cancelButton, false);
}

// --- layout and painting ---------------------------------------------------------------------------

void XKovraDeviceSetupNetworkScreen::resized()
{
    const int w = getWidth();
    const int y = XSECTION_TOP;
    int i = 0;
    for (auto* e : { &ipEditor, &portEditor, &maskEditor, &gatewayEditor })
        e->setBounds (195, y + 20 + 25 * i++, w - 265, 20);
    XSetupChangeRow::XlayOut (changeButton, applyButton, cancelButton, w, y + 120);
}

void XKovraDeviceSetupNetworkScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND));
    if (! sectionShown)
        return;
    XCardScreenDrawing::XdrawSection (g, getWidth(), XSECTION_TOP, kSectionHeight, XgetUIText (604), juce::Colour (XFRAME),
                                      juce::Colour (XTITLE));
    // In the same order as the editors in resized, since both place row i at 20 + 25 * i.
    const int captions[] { 22, 612, 231, 232 };
    for (int i = 0; i < 4; ++i)
        XCardScreenDrawing::XdrawCaption (g, XgetUIText (captions[i]), 75, XSECTION_TOP + 20 + 25 * i, juce::Colour (XLABEL));
}
