/*
 * Shows and edits a device's addresses, DHCP, DNS, clock and time zone, and runs its connection
 * tests. Binding a device decides which sections exist, stacks them, and fills the widgets from
 * the device's record and proxy. Each editing section has its own flag: while it is set, device
 * changes do not overwrite the widgets, and Apply or Cancel clears it again. Typed values are
 * parsed into member arrays, and Apply sends those to the device; the one dns array serves
 * whichever section holds the DNS field. A timer queues clock reads, and the proxy's action
 * message brings the repaint.
 */
#include "ui/setup/XDeviceSetupNetworkScreen.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "devices/XDorvanPhysicalDevice.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDeviceID.h"
#include "records/XDorvanDeviceID.h"
#include "text/XLocalisedText.h"
#include "ui/app/XNetworkInterfaceSelectionDialog.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    constexpr float kLabelFontDeviceSetupNetworkScreen = 15.0f;
    constexpr float kTitleFontDeviceSetupNetworkScreen = 12.0f;
    constexpr float kSmallFont = 11.0f;
    // Five rows, 25 apart, start 20 below the frame's top; the buttons follow at 145 and end at
    // 170, which leaves 10 before the frame closes. A new row needs this height, resized() and
    // paint() changed together.
    constexpr int kNetworkFrame = 180;
    constexpr int kConnectivityFrame = 240;

    juce::String messageDeviceSetupNetworkScreen (int id) { return XgetMessageText (id); }

    // A text centred on a box and drawn whole: where it is wider than the box
    // it spreads evenly over both sides (drawText alone would cut it short).
    void drawCentred (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box)
    {
        // The font must be set on g before the call, because the text is measured with it. A text
        // 40 wide in a box of 30 gets an area of 42, reaching 6 past the box on both sides.
        const float width = juce::jmax ((float) box.getWidth(), g.getCurrentFont().getStringWidthFloat (text) + 2.0f);
        g.drawText (text, box.toFloat().withSizeKeepingCentre (width, (float) box.getHeight()), juce::Justification::centred, false);
    }

    juce::String statisticButtonText (bool running)
    {
        return XgetUIText (running ? 771 : 770) + XgetUIText (772);
    }
}

XDeviceSetupNetworkScreen::XDeviceSetupNetworkScreen()
    : XDeviceSetupScreen ("Network"),
      changeButton (XgetUIText (228)),
      applyButton (XgetUIText (225)),
      cancelButton (XgetUIText (80)),
      tcpButton (XgetUIText (226)),
      udpButton (XgetUIText (227)),
      statisticButton (statisticButtonText (false)),
      changeTimeButton (XgetUIText (691)),
      applyTimeButton (XgetUIText (225)),
      cancelTimeButton (XgetUIText (80))
{
    // Item ids are the row plus one, since JUCE keeps id 0 for "nothing selected": row 0 has id 1.
    // Code that reads the selection subtracts one again.
    for (int row = 0; row < XNUM_TIME_ZONES; ++row)
        zoneComboBox.addItem (XUtility::XgetTimeZoneDisplayName (row), row + 1);
    zoneComboBox.addListener (this);
    // Display only: the state follows from the chosen zone row, and neither enabled-state method
    // turns this toggle on.
    daylightToggle.setEnabled (false);
    for (auto* e : { &timeDNSEditor, &customZoneEditor })
    {
        e->setFont (juce::Font (kLabelFontDeviceSetupNetworkScreen));
        e->addListener (this);
    }
    for (auto* b : { (juce::Button*) &ntpToggle, (juce::Button*) &changeTimeButton, (juce::Button*) &applyTimeButton,
                     (juce::Button*) &cancelTimeButton })
        b->addListener (this);
    for (auto* e : { &ipEditor, &maskEditor, &gatewayEditor, &dnsEditor })
    {
        e->setFont (juce::Font (kLabelFontDeviceSetupNetworkScreen));
        e->addListener (this);
    }
    for (auto* b : { (juce::Button*) &dhcpToggle, (juce::Button*) &changeButton, (juce::Button*) &applyButton,
                     (juce::Button*) &cancelButton, (juce::Button*) &tcpButton, (juce::Button*) &udpButton,
                     (juce::Button*) &statisticButton })
        b->addListener (this);
}

XDeviceSetupNetworkScreen::~XDeviceSetupNetworkScreen()
{
    // The interface dialog may still be open when the screen goes; its result must not reach a
    // destroyed listener.
    XremoveModalDialogResultListener (this);
    // Named with its class because a destructor does not dispatch to overrides further down. It
    // runs while the members still exist, so a running statistic is stopped and the proxy loses
    // this listener.
    XDeviceSetupNetworkScreen::XreleasePhysicalDevice();
    for (auto* e : { &ipEditor, &maskEditor, &gatewayEditor, &dnsEditor, &timeDNSEditor, &customZoneEditor })
        e->removeListener (this);
    zoneComboBox.removeListener (this);
    for (auto* b : { (juce::Button*) &ntpToggle, (juce::Button*) &changeTimeButton, (juce::Button*) &applyTimeButton,
                     (juce::Button*) &cancelTimeButton })
        b->removeListener (this);
    for (auto* b : { (juce::Button*) &dhcpToggle, (juce::Button*) &changeButton, (juce::Button*) &applyButton,
                     (juce::Button*) &cancelButton, (juce::Button*) &tcpButton, (juce::Button*) &udpButton,
                     (juce::Button*) &statisticButton })
        b->removeListener (this);
}

XHalvorinPhysicalDevice* XDeviceSetupNetworkScreen::xfamilyDevice() const
{
    // The cast gives null both for no device and for a device of another kind, so one null test
    // covers both for the callers.
    return dynamic_cast<XHalvorinPhysicalDevice*> (XgetPhysicalDevice());
}

bool XDeviceSetupNetworkScreen::xisDorvan() const
{
    return dynamic_cast<XDorvanPhysicalDevice*> (XgetPhysicalDevice()) != nullptr;
}

void XDeviceSetupNetworkScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    // The base class comes first: xfamilyDevice() and xisDorvan() below ask it for the bound
    // device.
    XDeviceSetupScreen::XsetPhysicalDevice (device);
    auto* family = xfamilyDevice();
    auto* proxy = device != nullptr ? device->XgetProxy() : nullptr;
    // Decides which section holds the DNS field. It has to be known before the restore methods
    // run, since they fill one DNS editor or the other by it.
    dnsInNetworkSection = xisDorvan();
    // The screen can be bound again without a release in between, so the listener leaves the
    // former proxy before the pointer is replaced.
    if (clockProxy != nullptr)
        clockProxy->removeActionListener (this);
    clockProxy = dynamic_cast<XDorvanDSPDeviceProxy*> (proxy);
    if (clockProxy != nullptr)
        clockProxy->addActionListener (this);

    // Cleared before xrestoreNetwork() is called, which does nothing while an edit is open; the
    // new device's addresses would otherwise not show.
    networkEditing = false;
    networkShown = family != nullptr;
    connectivityShown = family != nullptr && family->XisNetTestSupported();
    networkSettable = family != nullptr && family->XisSetNetSupported();
    // The proxy's state counts where there is one, the device's own otherwise. It is read once
    // here, so the buttons keep this state until the next binding.
    const bool online = proxy != nullptr ? proxy->XisOnline() : (device != nullptr && device->XisOnline());

    // y runs down the shown sections, each adding its height and a gap of 10. With all three shown
    // the tops are 10, 200 and 415, and the screen ends up 665 high; a hidden section adds
    // nothing.
    int y = 10;
    if (networkShown)
    {
        networkTop = y;
        for (auto* c : { (juce::Component*) &ipEditor, (juce::Component*) &maskEditor, (juce::Component*) &gatewayEditor,
                         (juce::Component*) &dhcpToggle })
            addAndMakeVisible (c);
        if (dnsInNetworkSection)
            addAndMakeVisible (dnsEditor);
        else
            removeChildComponent (&dnsEditor);
        xrestoreNetwork();
        xsetEnabledStates (false);
        xrestoreNetwork();
        addAndMakeVisible (changeButton);
        changeButton.setEnabled (online && networkSettable);
        // The tooltip tells why the button is grey on a device that cannot be set; an offline
        // device that could be set gets none.
        changeButton.setTooltip (networkSettable ? juce::String() : XgetDeviceMessageText (177));
        removeChildComponent (&applyButton);
        removeChildComponent (&cancelButton);
        y += kNetworkFrame + 10;
    }
    else
    {
        for (auto* c : { (juce::Component*) &ipEditor, (juce::Component*) &maskEditor, (juce::Component*) &gatewayEditor,
                         (juce::Component*) &dhcpToggle, (juce::Component*) &dnsEditor, (juce::Component*) &changeButton,
                         (juce::Component*) &applyButton, (juce::Component*) &cancelButton })
        {
            removeChildComponent (c);
            c->setVisible (false);
        }
    }

    // Cleared before xrestoreTime() for the same reason as networkEditing above.
    timeEditing = false;
    timeShown = timeSwitch && family != nullptr;
    const std::initializer_list<juce::Component*> timeWidgets { &timeDNSEditor, &ntpToggle, &zoneComboBox, &customZoneEditor,
                                                                &daylightToggle, &changeTimeButton, &applyTimeButton,
                                                                &cancelTimeButton };
    if (timeShown)
    {
        timeTop = y;
        for (auto* c : { (juce::Component*) &ntpToggle, (juce::Component*) &zoneComboBox, (juce::Component*) &customZoneEditor,
                         (juce::Component*) &daylightToggle, (juce::Component*) &changeTimeButton })
            addAndMakeVisible (c);
        // Just one of the two DNS editors is a child at a time, because both write to the same dns
        // array.
        if (dnsInNetworkSection)
            removeChildComponent (&timeDNSEditor);
        else
            addAndMakeVisible (timeDNSEditor);
        removeChildComponent (&applyTimeButton);
        removeChildComponent (&cancelTimeButton);
        changeTimeButton.setEnabled (online);
        xrestoreTime();
        xsetTimeEnabledStates (false);
        // 205 is the time frame's height: its buttons end at 195. paint() repeats the number, so
        // both must change together.
        y += 205 + 10;
    }
    else
        for (auto* c : timeWidgets)
        {
            removeChildComponent (c);
            c->setVisible (false);
        }

    statisticRunning = false;
    statisticButton.setButtonText (statisticButtonText (false));
    if (connectivityShown)
    {
        connectivityTop = y;
        for (auto* b : { &tcpButton, &udpButton, &statisticButton })
        {
            addAndMakeVisible (b);
            b->setEnabled (online);
        }
        y += kConnectivityFrame + 10;
    }
    else
        for (auto* b : { &tcpButton, &udpButton, &statisticButton })
            removeChildComponent (b);

    // A copy taken at binding. The dialog is filled from it and its result indexes it, so both
    // sides see the same order.
    localAddresses = XSystemSettings::XgetSystemSettings().localAddresses.get();
    startTimer (XTIMER_MS);
    setBounds (0, 0, getWidth(), y);
    // JUCE calls resized() from setBounds() only when the size changes. Two devices can give the
    // same height, so the widgets are placed explicitly from the new tops.
    resized();
    repaint();
}

void XDeviceSetupNetworkScreen::XreleasePhysicalDevice()
{
    // The stop command goes out while the device is still bound, since xfamilyDevice() needs it.
    // The flag is cleared first, so a second release sends nothing.
    if (statisticRunning)
    {
        statisticRunning = false;
        if (auto* family = xfamilyDevice())
            family->XrunRemoteCommand12();
    }
    XDeviceSetupScreen::XreleasePhysicalDevice();
    if (clockProxy != nullptr)
        clockProxy->removeActionListener (this);
    // Nulled so that neither a later timer tick nor painting reaches a proxy this screen no longer
    // listens to.
    clockProxy = nullptr;
    stopTimer();
}

void XDeviceSetupNetworkScreen::xrestoreNetwork()
{
    // A change message can arrive in the middle of an edit; returning here keeps the typed text.
    // Callers that want the device's values back must clear networkEditing first.
    if (networkEditing)
        return;
    auto* device = XgetPhysicalDevice();
    auto* record = device != nullptr ? device->XgetDeviceIDRecord() : nullptr;
    if (record == nullptr)
        return;
    // The arrays are filled along with the editors, so they hold the device's values when an edit
    // begins. The texts are set without notification.
    std::copy_n (record->XgetIPAddress(), 4, ip);
    std::copy_n (record->XgetSubnetMask(), 4, mask);
    std::copy_n (record->XgetGateway(), 4, gateway);
    dhcp = record->XgetDHCP();
    ipEditor.setText (XUtility::XipAddressToString (ip), false);
    maskEditor.setText (XUtility::XipAddressToString (mask), false);
    gatewayEditor.setText (XUtility::XipAddressToString (gateway), false);
    dhcpToggle.setToggleState (dhcp, juce::dontSendNotification);
    // DNS comes from the proxy's network setting, not from the ID record. While that is null, the
    // array and the editor stay as they are.
    if (dnsInNetworkSection)
        if (auto* family = xfamilyDevice())
            if (const auto* address = family->XgetProxyNetworkSetting())
            {
                std::copy_n (address, 4, dns);
                dnsEditor.setText (XUtility::XipAddressToString (dns), false);
            }
}

void XDeviceSetupNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Both are called, and each checks its own edit flag: an open network edit does not stop the
    // time section from following the device, nor the other way round.
    xrestoreNetwork();
    xrestoreTime();
}

// --- the time section ------------------------------------------------------------------------------

void XDeviceSetupNetworkScreen::xrestoreTime()
{
    // Same guard as in xrestoreNetwork(): clear timeEditing first to get the device's values back.
    if (timeEditing)
        return;
    auto* family = xfamilyDevice();
    if (family == nullptr)
        return;
    // With DNS in the network section, xrestoreNetwork() owns the dns array and this method leaves
    // it alone.
    if (! dnsInNetworkSection)
        if (const auto* address = family->XgetProxyNetworkSetting())
        {
            std::copy_n (address, 4, dns);
            timeDNSEditor.setText (XUtility::XipAddressToString (dns), false);
        }
    ntp = family->XisNTPEnabled();
    timeZone = family->XgetTimeZone();
    ntpToggle.setToggleState (ntp, juce::dontSendNotification);
    const int row = XUtility::XfindTimeZoneIndex (timeZone);
    // Silent, so comboBoxChanged() does not run and take the row for a choice by the user. The
    // editor below shows the device's own zone string, whatever row was found.
    zoneComboBox.setSelectedId (row + 1, juce::dontSendNotification);
    customZoneEditor.setText (timeZone, false);
    daylight = XUtility::XisTimeZoneDaylightSaving (row);
    daylightToggle.setToggleState (daylight, juce::dontSendNotification);
}

void XDeviceSetupNetworkScreen::xsetTimeEnabledStates (bool editing)
{
    timeDNSEditor.setEnabled (editing);
    timeDNSEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (editing ? XEDITABLE : XREADONLY));
    ntpToggle.setEnabled (editing);
    zoneComboBox.setEnabled (editing);
    // The zone string can be typed just for the custom row; for a listed zone the editor merely
    // shows that zone's string. This depends on the current selection, so the method has to run
    // again after the selection changes.
    const bool custom = editing && zoneComboBox.getSelectedId() == XTIME_ZONE_CUSTOM_ROW + 1;
    customZoneEditor.setEnabled (custom);
    customZoneEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (custom ? XEDITABLE : XREADONLY));
}

void XDeviceSetupNetworkScreen::xtakeZoneRow (int row)
{
    if (row == XTIME_ZONE_CUSTOM_ROW)
    {
        // The custom row starts from whatever the editor shows, such as the string of the zone
        // selected before, which the user can then alter. No daylight saving is known for it, so
        // that is off.
        timeZone = customZoneEditor.getText();
        daylight = false;
    }
    else
    {
        timeZone = XUtility::XgetTimeZoneString (row);
        customZoneEditor.setText (timeZone, false);
        daylight = XUtility::XisTimeZoneDaylightSaving (row);
    }
    daylightToggle.setToggleState (daylight, juce::dontSendNotification);
}

// Reached by the user's choice; the restore method sets the selection silently.
void XDeviceSetupNetworkScreen::comboBoxChanged (juce::ComboBox*)
{
    const int row = zoneComboBox.getSelectedId() - 1;
    // Nothing selected is id 0, hence row -1, which has no zone to take.
    if (row < 0)
        return;
    xtakeZoneRow (row);
    // Moving to or from the custom row locks or unlocks the zone editor.
    xsetTimeEnabledStates (timeEditing);
}

void XDeviceSetupNetworkScreen::xleaveTimeEditing()
{
    // Ends the edit without touching the values. A caller that wants to drop them clears the flag
    // and runs xrestoreTime() before this.
    timeEditing = false;
    xsetTimeEnabledStates (false);
    addAndMakeVisible (changeTimeButton);
    removeChildComponent (&applyTimeButton);
    removeChildComponent (&cancelTimeButton);
    repaint();
}

void XDeviceSetupNetworkScreen::xapplyTime()
{
    auto* family = xfamilyDevice();
    if (family == nullptr)
        return;
    // Up to two commands make one Apply: the DNS address if this section holds it, then NTP with
    // the zone. The result is good when both were accepted.
    bool queued = true;
    if (! dnsInNetworkSection)
    {
        // DNS is checked before anything is sent, so a bad address also holds back the NTP and
        // zone command. The proxy's address goes back into the array and the editor, and the edit
        // ends.
        if (! XUtility::XparseIPAddress (timeDNSEditor.getText(), dns))
        {
            XshowWarningOkCancelBox (messageDeviceSetupNetworkScreen (53));
            if (const auto* current = family->XgetProxyNetworkSetting())
                std::copy_n (current, 4, dns);
            timeDNSEditor.setText (XUtility::XipAddressToString (dns), false);
            xleaveTimeEditing();
            return;
        }
        queued = family->XsendCommand26 (dns);
    }
    ntp = ntpToggle.getToggleState();
    const int row = zoneComboBox.getSelectedId() - 1;
    // Return may not have been pressed in the zone editor, so its text is read now. For a listed
    // row comboBoxChanged() has already stored the string; with nothing selected the device's
    // string is kept.
    if (row == XTIME_ZONE_CUSTOM_ROW)
        timeZone = customZoneEditor.getText();
    // The send stands left of && on purpose: with queued first, a refused DNS command would keep
    // this one from being sent at all.
    queued = family->XsendCommand27 (ntp, timeZone) && queued;
    if (queued)
        XshowInformationBox (messageDeviceSetupNetworkScreen (486));
    else
    {
        XshowInformationBox (messageDeviceSetupNetworkScreen (55));
        // xrestoreTime() returns at once while the flag is set, so it is cleared before the
        // device's values are brought back.
        timeEditing = false;
        xrestoreTime();
    }
    xleaveTimeEditing();
}

// The clock text is the proxy's copy: a worker's clock read writes it while the tab paints.
juce::String XDeviceSetupNetworkScreen::XgetClockText() const
{
    if (clockProxy == nullptr || dynamic_cast<const XDorvanDeviceID*> (clockProxy->XgetDeviceID()) == nullptr)
        return {};
    // Kept in a local so that the text tested is the text shown, even if the proxy's copy changes
    // in between. Message 31 is appended in brackets when the clock is not within thirty days.
    const auto clock = clockProxy->XgetDeviceClockText();
    return ! XUtility::XisTimeWithinThirtyDays (clock) ? clock + " (" + XgetDeviceMessageText (31) + ")" : clock;
}

bool XDeviceSetupNetworkScreen::XisClockOff() const
{
    // Same condition as the bracketed remark in XgetClockText(); paint() uses it to draw the text
    // red. No proxy, or an ID of another type, counts as not off.
    return clockProxy != nullptr && dynamic_cast<const XDorvanDeviceID*> (clockProxy->XgetDeviceID()) != nullptr
        && ! XUtility::XisTimeWithinThirtyDays (clockProxy->XgetDeviceClockText());
}

void XDeviceSetupNetworkScreen::xsetEnabledStates (bool editing)
{
    // With DHCP on, the three address fields stay locked even during an edit, while DHCP itself
    // and DNS can still be changed.
    const bool addresses = editing && ! dhcp;
    for (auto* e : { &ipEditor, &maskEditor, &gatewayEditor })
    {
        e->setEnabled (addresses);
        e->setColour (juce::TextEditor::backgroundColourId, juce::Colour (addresses ? XEDITABLE : XREADONLY));
    }
    dhcpToggle.setEnabled (editing);
    dnsEditor.setEnabled (editing);
    dnsEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (editing ? XEDITABLE : XREADONLY));
}

// Closes the edit and swaps the buttons back but restores no values; see xleaveTimeEditing().
void XDeviceSetupNetworkScreen::xleaveEditing()
{
    networkEditing = false;
    xsetEnabledStates (false);
    addAndMakeVisible (changeButton);
    removeChildComponent (&applyButton);
    removeChildComponent (&cancelButton);
    // Enabling without asking for the online state agrees with the binding: an edit starts from
    // the change button, which is enabled just for a device that was online then.
    for (auto* b : { &tcpButton, &udpButton, &statisticButton })
        b->setEnabled (true);
    repaint();
}

void XDeviceSetupNetworkScreen::xapply()
{
    auto* family = xfamilyDevice();
    if (family == nullptr)
        return;
    // Each field in order; the first that does not parse is filled again and nothing is sent.
    auto* record = family->XgetDeviceIDRecord();
    // Pairs each editor with the member array it is parsed into, so one loop serves all three and
    // the first bad one ends the Apply.
    const std::pair<juce::TextEditor*, juce::uint8*> fields[] { { &ipEditor, ip }, { &maskEditor, mask }, { &gatewayEditor, gateway } };
    for (auto [editor, value] : fields)
    {
        if (! XUtility::XparseIPAddress (editor->getText(), value))
        {
            XshowWarningOkCancelBox (messageDeviceSetupNetworkScreen (53));
            if (record != nullptr)
            {
                const juce::uint8* current = editor == &ipEditor ? record->XgetIPAddress()
                                             : editor == &maskEditor ? record->XgetSubnetMask() : record->XgetGateway();
                // The array was the parser's target, so the record's address is put back before
                // the array is shown again in the editor.
                std::copy_n (current, 4, value);
            }
            editor->setText (XUtility::XipAddressToString (value), false);
            xleaveEditing();
            return;
        }
    }
    dhcp = dhcpToggle.getToggleState();
    // Here DNS is part of this Apply, so a bad address stops it as well; the replacement comes
    // from the proxy because the ID record is not its source.
    if (dnsInNetworkSection && ! XUtility::XparseIPAddress (dnsEditor.getText(), dns))
    {
        XshowWarningOkCancelBox (messageDeviceSetupNetworkScreen (53));
        if (const auto* current = family->XgetProxyNetworkSetting())
            std::copy_n (current, 4, dns);
        dnsEditor.setText (XUtility::XipAddressToString (dns), false);
        xleaveEditing();
        return;
    }
    juce::String refusal;
    // Each address is valid by itself by now; this checks them together and supplies the text of
    // the refusal. Unlike the parse failures it leaves the edit open with the typed values, so the
    // user can correct them.
    if (! XUtility::XvalidateIPConfiguration (ip, gateway, mask, dhcp, refusal))
    {
        XshowWarningOkCancelBox (refusal);
        return;
    }
    // The command carries a DNS address in any case. When the field belongs to the time section,
    // the proxy's current one is sent along, so an unfinished entry there does not go out with the
    // network settings.
    if (! dnsInNetworkSection)
        if (const auto* current = family->XgetProxyNetworkSetting())
            std::copy_n (current, 4, dns);
    if (family->XsetControlNetworkConfig (ip, mask, gateway, dhcp, dns))
        XshowInformationBox (messageDeviceSetupNetworkScreen (54));
    else
    {
        XshowInformationBox (messageDeviceSetupNetworkScreen (55));
        // As in xapplyTime(), the flag must fall before the restore, or the refused values would
        // stay in the editors.
        networkEditing = false;
        xrestoreNetwork();
    }
    xleaveEditing();
}

void XDeviceSetupNetworkScreen::buttonClicked (juce::Button* button)
{
    auto* family = xfamilyDevice();
    if (button == &dhcpToggle)
    {
        // Taken at the click rather than at Apply, because xsetEnabledStates() reads dhcp to lock
        // or free the address fields. The toggle is enabled during an edit only, hence the fixed
        // true.
        dhcp = dhcpToggle.getToggleState();
        xsetEnabledStates (true);
    }
    else if (button == &changeButton)
    {
        networkEditing = true;
        xsetEnabledStates (true);
        // JUCE expects a component to be on screen when it takes the focus, so a tab that is not
        // showing skips this.
        if (ipEditor.isShowing())
            ipEditor.grabKeyboardFocus();
        removeChildComponent (&changeButton);
        addAndMakeVisible (applyButton);
        addAndMakeVisible (cancelButton);
        // The tests wait until the edit is over; xleaveEditing() enables them again.
        for (auto* b : { &tcpButton, &udpButton, &statisticButton })
            b->setEnabled (false);
        repaint();
    }
    else if (button == &applyButton)
        xapply();
    else if (button == &cancelButton)
    {
        // Flag, restore, leave: in another order the restore would be skipped and the typed
        // addresses would remain.
        networkEditing = false;
        xrestoreNetwork();
        xleaveEditing();
    }
    else if (button == &ntpToggle)
        ntp = ntpToggle.getToggleState();
    else if (button == &changeTimeButton)
    {
        timeEditing = true;
        xsetTimeEnabledStates (true);
        removeChildComponent (&changeTimeButton);
        addAndMakeVisible (applyTimeButton);
        addAndMakeVisible (cancelTimeButton);
        repaint();
    }
    else if (button == &applyTimeButton)
        xapplyTime();
    else if (button == &cancelTimeButton)
    {
        timeEditing = false;
        xrestoreTime();
        xleaveTimeEditing();
    }
    else if (button == &tcpButton || button == &udpButton)
    {
        // The test is queued on the proxy, so the click does not wait for its outcome; the state
        // text is read again at each paint.
        if (auto* device = XgetPhysicalDevice())
            if (auto* proxy = dynamic_cast<XHalvorinDeviceProxy*> (device->XgetProxy()))
                proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, button == &tcpButton ? XRemoteCommands::XTCP_TEST
                                                                                            : XRemoteCommands::XUDP_TEST);
        repaint();
    }
    else if (button == &statisticButton && family != nullptr)
    {
        // The button both starts and stops. One local address is used directly, several bring up
        // the dialog, and with none nothing starts.
        if (statisticRunning)
        {
            statisticRunning = false;
            family->XrunRemoteCommand12();
        }
        else if (localAddresses.size() == 1)
            xstartStatistic (localAddresses[0]);
        else if (localAddresses.size() > 1)
        {
            auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
            dialog->XgetScreen()->XsetInterfaces (messageDeviceSetupNetworkScreen (366), localAddresses);
            // The answer comes through XmodalDialogResultCallback(), which takes the listener off
            // again.
            XaddModalDialogResultListener (this);
            XlaunchDialogWindow (dialog->XgetContent(), XgetUIText (206), true, false, XINTERFACE_DIALOG_ID);
        }
        // With the dialog just launched the statistic is not running yet, so the button keeps its
        // start text; the callback updates it after a choice.
        xshowStatisticText();
    }
}

void XDeviceSetupNetworkScreen::xstartStatistic (const juce::String& address)
{
    auto* family = xfamilyDevice();
    if (family == nullptr)
        return;
    // Just sets the flag and sends the address; callers follow with xshowStatisticText() so the
    // button and the chart agree with the flag.
    statisticRunning = true;
    family->XsendCommand11 (address);
}

void XDeviceSetupNetworkScreen::xshowStatisticText()
{
    statisticButton.setButtonText (statisticButtonText (statisticRunning));
    repaint();
}

void XDeviceSetupNetworkScreen::XmodalDialogResultCallback (int dialogId, int result)
{
    XremoveModalDialogResultListener (this);
    if (dialogId != XINTERFACE_DIALOG_ID)
        return;
    // Results count from 1 in the order of the list given to the dialog: with two addresses, 2
    // picks localAddresses[1]. Anything outside the list, 0 included, starts nothing and shows
    // message 365.
    if (result >= 1 && result <= localAddresses.size())
    {
        xstartStatistic (localAddresses[result - 1]);
        xshowStatisticText();
    }
    else
        XshowQuestionOkCancelBox (messageDeviceSetupNetworkScreen (365));
}

void XDeviceSetupNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // The zone text is no address and must not reach the parser below. It is stored just while the
    // custom row is selected.
    if (&editor == &customZoneEditor)
    {
        if (zoneComboBox.getSelectedId() == XTIME_ZONE_CUSTOM_ROW + 1)
            timeZone = customZoneEditor.getText();
        return;
    }
    // Return checks and stores a single address; sending waits for Apply. Both DNS editors fall
    // through to dns.
    juce::uint8* value = &editor == &ipEditor ? ip : &editor == &maskEditor ? mask : &editor == &gatewayEditor ? gateway : dns;
    if (XUtility::XparseIPAddress (editor.getText(), value))
        return;
    XshowWarningOkCancelBox (messageDeviceSetupNetworkScreen (53));
    auto* device = XgetPhysicalDevice();
    auto* record = device != nullptr ? device->XgetDeviceIDRecord() : nullptr;
    const juce::uint8* current = nullptr;
    // The arrays are compared by pointer to find the source again: the proxy for DNS, the ID
    // record for the others.
    if (value == dns)
        current = xfamilyDevice() != nullptr ? xfamilyDevice()->XgetProxyNetworkSetting() : nullptr;
    else if (record != nullptr)
        current = value == ip ? record->XgetIPAddress() : value == mask ? record->XgetSubnetMask() : record->XgetGateway();
    // With no source at hand the array stays as it is, and the editor shows its content.
    if (current != nullptr)
        std::copy_n (current, 4, value);
    editor.setText (XUtility::XipAddressToString (value), false);
}

void XDeviceSetupNetworkScreen::timerCallback()
{
    // The read is queued, so the timer does not wait for the device. Without a clock proxy the
    // tick does nothing.
    if (clockProxy != nullptr)
        clockProxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XREAD_DEVICE_CLOCK);
}

void XDeviceSetupNetworkScreen::actionListenerCallback (const juce::String& text)
{
    // The proxy reports other things through the same channel; just the clock message matters
    // here, and the repaint fetches the new text.
    if (text == XDeviceProxy::XACTION_TEXTS[(size_t) XDeviceProxy::XACTION_DEVICE_CLOCK])
        repaint();
}

juce::String XDeviceSetupNetworkScreen::XgetTCPTestText() const
{
    // Message 59 stands in when no family device is bound, so the method can be called at any
    // time.
    auto* family = xfamilyDevice();
    return messageDeviceSetupNetworkScreen (family != nullptr ? family->XgetNetworkTestStateTextID() : 59);
}

juce::String XDeviceSetupNetworkScreen::XgetUDPTestText() const
{
    auto* family = xfamilyDevice();
    return messageDeviceSetupNetworkScreen (family != nullptr ? family->XgetUDPTestStateTextID() : 59);
}

juce::String XDeviceSetupNetworkScreen::XgetStatisticText() const
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? dynamic_cast<XHalvorinDeviceProxy*> (device->XgetProxy()) : nullptr;
    // Without a suitable proxy both counts read 0, and the line still has its usual form.
    const int sent = proxy != nullptr ? proxy->XgetProbesSent() : 0;
    const int failed = proxy != nullptr ? proxy->XgetProbesLost() : 0;
    return XgetUIText (767) + juce::String (sent) + "      " + XgetUIText (768) + " : " + juce::String (failed);
}

void XDeviceSetupNetworkScreen::resized()
{
    // Two widths recur: c centres a button 150 wide, h is the middle for the pair. At w = 500 the
    // change button starts at 175, while apply ends at 200 and cancel begins at 300, each 50 from
    // the middle.
    const int w = getWidth();
    const int c = (w - 150) / 2;
    const int h = w / 2;
    // Rows sit at 20 + 25 * k below the section's top, the same steps paint() uses for the labels;
    // moving one without the other separates a field from its caption.
    int y = networkTop;
    ipEditor.setBounds (195, y + 20, w - 265, 20);
    maskEditor.setBounds (195, y + 45, w - 265, 20);
    gatewayEditor.setBounds (195, y + 70, w - 265, 20);
    dhcpToggle.setBounds (195, y + 95, w - 265, 20);
    dnsEditor.setBounds (195, y + 120, w - 265, 20);
    changeButton.setBounds (c, y + 145, 150, 25);
    applyButton.setBounds (h - 130, y + 145, 80, 25);
    cancelButton.setBounds (h + 50, y + 145, 80, 25);
    // Row 0 has no widget, because paint() draws the clock text there; the fields begin with DNS
    // in row 1.
    y = timeTop;
    timeDNSEditor.setBounds (195, y + 45, w - 265, 20);
    ntpToggle.setBounds (195, y + 70, w - 265, 20);
    zoneComboBox.setBounds (195, y + 95, w - 265, 20);
    customZoneEditor.setBounds (195, y + 120, w - 265, 20);
    daylightToggle.setBounds (195, y + 145, w - 265, 20);
    changeTimeButton.setBounds (c, y + 170, 150, 25);
    applyTimeButton.setBounds (h - 130, y + 170, 80, 25);
    cancelTimeButton.setBounds (h + 50, y + 170, 80, 25);
    y = connectivityTop;
    tcpButton.setBounds (75, y + 20, 100, 20);
    udpButton.setBounds (75, y + 45, 100, 20);
    statisticButton.setBounds (75, y + 70, 100, 20);
}

void XDeviceSetupNetworkScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (XBACKGROUND));
    // Draws a frame, its title and one label per row. It leaves the label font and colour set on
    // g, and the time section's own labels rely on that font, even when the list passed is empty.
    auto section = [&] (int top, int height, int title, std::initializer_list<int> labels) {
        g.setColour (juce::Colour (XFRAME));
        g.drawRoundedRectangle (juce::Rectangle<int> (50, top, w - 100, height).toFloat(), 5.0f, 1.0f);
        g.setColour (juce::Colour (XTITLE));
        g.setFont (juce::Font (kTitleFontDeviceSetupNetworkScreen));
        g.drawText (XgetUIText (title), 55, top + 2, 400, 15, juce::Justification::centredLeft);
        g.setColour (juce::Colour (XLABEL));
        g.setFont (juce::Font (kLabelFontDeviceSetupNetworkScreen));
        int k = 0;
        for (int id : labels)
            g.drawText (XgetUIText (id), 75, top + 20 + 25 * k++, 120, 20, juce::Justification::centredLeft);
    };
    if (networkShown)
    {
        if (dnsInNetworkSection)
            section (networkTop, kNetworkFrame, 229, { 22, 231, 232, 233, 686 });
        else
            section (networkTop, kNetworkFrame, 229, { 22, 231, 232, 233 });
    }
    if (timeShown)
    {
        section (timeTop, 205, 685, {});
        g.setColour (juce::Colour (XLABEL));
        const int labels[] { 350, 686, 687, 688, 689, 690 };
        // Row 1 is the DNS label. When DNS sits in the network section, the row is left blank
        // rather than closed up, so the fixed positions in resized() still fit.
        for (int k = 0; k < 6; ++k)
            if (k != 1 || ! dnsInNetworkSection)
                g.drawText (XgetUIText (labels[k]), 75, timeTop + 20 + 25 * k, 120, 20, juce::Justification::centredLeft);
        if (clockProxy != nullptr)
        {
            g.setColour (juce::Colour (XisClockOff() ? XRED : XLABEL));
            g.drawText (XgetClockText(), 195, timeTop + 20, w - 265, 20, juce::Justification::centredLeft);
        }
    }
    if (! connectivityShown)
        return;
    section (connectivityTop, kConnectivityFrame, 230, {});
    if (XgetPhysicalDevice() == nullptr)
        return;
    const int y = connectivityTop;
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (kLabelFontDeviceSetupNetworkScreen));
    g.drawText (XgetTCPTestText(), 195, y + 20, w - 265, 20, juce::Justification::centredLeft);
    g.drawText (XgetUDPTestText(), 195, y + 45, w - 265, 20, juce::Justification::centredLeft);
    // The counts and the chart are shown during a run only; stopping it removes both at the next
    // paint.
    if (statisticRunning)
        xpaintChart (g, y, w);
}

void XDeviceSetupNetworkScreen::xpaintChart (juce::Graphics& g, int y, int w)
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? dynamic_cast<XHalvorinDeviceProxy*> (device->XgetProxy()) : nullptr;
    const int b = w - 265;
    // The width is split into 13 equal columns, twelve with bucket labels and a last one for
    // caption 768. At w = 655, b is 390 and q is 30; a remainder of the division stays empty at
    // the right edge.
    const int q = b / 13;
    const int sent = proxy != nullptr ? proxy->XgetProbesSent() : 0;
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (kLabelFontDeviceSetupNetworkScreen));
    g.drawText (XgetStatisticText(), 195, y + 70, b, 20, juce::Justification::centredLeft);
    g.setColour (juce::Colours::white);
    g.fillRect (195, y + 95, b, 115);
    g.setColour (juce::Colours::black);
    g.drawRect (195, y + 95, b, 115, 1);

    g.setFont (juce::Font (kSmallFont));
    g.setColour (juce::Colour (XLABEL));
    g.drawText (XgetUIText (769), 75, y + 210, 120, 20, juce::Justification::centredRight);
    for (int k = 0; k < 12; ++k)
        drawCentred (g, juce::String (XBUCKET_LABELS[k]), { 195 + k * q, y + 210, q, 20 });
    g.setColour (juce::Colour (XRED));
    drawCentred (g, XgetUIText (768), { 195 + 12 * q, y + 210, q, 20 });
    // Avoids dividing by zero before the first probe. It also covers a missing proxy, which gives
    // sent = 0, so the pointer can be used below.
    if (sent <= 0)
        return;
    for (int k = 0; k < XNUM_BUCKETS; ++k)
    {
        const int n = proxy->XgetResponseCount (k);
        // A bar is its share of 98 pixels: 1 of 3 probes gives 32. At the full 98 the bar starts
        // at y + 111 and its label at y + 96, just inside the box that begins at y + 95. The
        // 64-bit product keeps large counts from overflowing.
        const int height = (int) ((juce::int64) n * 98 / sent);
        g.setColour (juce::Colour (k < 10 ? XBAR : XRED));
        // Grows upwards from y + 209, just above the box's lower edge; q - 2 leaves a gap between
        // neighbouring bars.
        g.fillRect (196 + k * q, y + 209 - height, q - 2, height);
        if (n > 0)
        {
            const int share = (int) ((juce::int64) n * 100 / sent);
            g.setColour (juce::Colour (XLABEL));
            // Sits 15 above the bar's top. A percentage wider than the column is still drawn whole
            // by drawCentred(), and empty buckets get no label.
            drawCentred (g, juce::String::formatted ("%.1f", (double) share) + "%", { 196 + k * q, y + 194 - height, q, 20 });
        }
    }
}
