/*
 * Shows and edits the addresses and DHCP state of a device's first two Dante interfaces, and draws
 * their traffic figures. xreload carries the device's values into each column's working bytes and
 * widgets; xapply carries edits the other way, parsing every shown column, then validating them,
 * then sending. The editing flag ties these together: while it is set, xreload returns at once, so
 * a notification cannot overwrite typing. MAC and statistic texts are not stored but fetched at
 * each paint. XsetDevice has to run first, as it sets the interface count and section tops that
 * layout and painting share.
 */
#include "ui/setup/dante/XDanteDeviceSetupNetworkScreen.h"
#include "core/util/XUtility.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/setup/XDeviceSetupScreen.h"

namespace
{
    constexpr int kRowGapDanteDeviceSetupNetworkScreen = 25;

    juce::String messageDanteDeviceSetupNetworkScreen (int id) { return XgetMessageText (id); }

    // What the device holds for a field of an interface; zeros when it gives none.
    const juce::uint8* orZeros (const juce::uint8* address)
    {
        // Static, because callers keep the returned pointer in a Field after this function has
        // ended.
        static const juce::uint8 zeros[4] {};
        return address != nullptr ? address : zeros;
    }
}

XDanteDeviceSetupNetworkScreen::XDanteDeviceSetupNetworkScreen()
    : XDanteDeviceSetupScreen ("Dante Network Setup"),
      changeButton (XgetUIText (228)),
      applyButton (XgetUIText (225)),
      cancelButton (XgetUIText (80)),
      resetButton (XgetUIText (357))
{
    // Both columns are wired up here whatever the device offers; XsetDevice later decides which of
    // them become visible.
    for (auto& c : columns)
    {
        for (auto* e : { &c.ip, &c.mask, &c.gateway })
        {
            e->setFont (juce::Font (XLABEL_FONT));
            e->addListener (this);
        }
        c.dhcpToggle.addListener (this);
    }
    for (auto* b : { &changeButton, &applyButton, &cancelButton, &resetButton })
        b->addListener (this);
}

XDanteDeviceSetupNetworkScreen::~XDanteDeviceSetupNetworkScreen()
{
    // Runs while the columns and the base's record pointer still exist. The base destructor undoes
    // only its own registrations, so the detail listener and the statistics have to be dealt with
    // here.
    XDanteDeviceSetupNetworkScreen::XreleaseDevice();
    for (auto& c : columns)
    {
        for (auto* e : { &c.ip, &c.mask, &c.gateway })
            e->removeListener (this);
        c.dhcpToggle.removeListener (this);
    }
    for (auto* b : { &changeButton, &applyButton, &cancelButton, &resetButton })
        b->removeListener (this);
}

int XDanteDeviceSetupNetworkScreen::XgetNumColumns() const
{
    // Bounds every loop over the shown columns: a count of 3 gives 2, and a negative count gives
    // 0, so indexing into columns stays in range.
    return juce::jlimit (0, XNUM_COLUMNS, numInterfaces);
}

void XDanteDeviceSetupNetworkScreen::xsetStatistics (bool enabled)
{
    auto* physical = XgetPhysicalDevice();
    if (XBaseDevice::XisDanteCapable (physical))
        physical->XsetDanteInterfaceStatisticsEnabled (enabled);
}

bool XDanteDeviceSetupNetworkScreen::xsendsOlderFamilyConfiguration() const
{
    // True only for an XHalvorinPhysicalDevice that has a Dante proxy of a type other than
    // XDorvanDeviceProxy. A null physical device gives false, so xapply can use its own cast to
    // XHalvorinPhysicalDevice without a null test once this has answered true.
    auto* physical = XgetPhysicalDevice();
    return physical != nullptr && physical->XhasDanteProxy()
        && dynamic_cast<XDorvanDeviceProxy*> (physical->XgetProxy()) == nullptr
        && dynamic_cast<XHalvorinPhysicalDevice*> (physical) != nullptr;
}

void XDanteDeviceSetupNetworkScreen::XsetDevice (XDanteConnectionDetailDevice* device, bool standalone)
{
    // Has to come before the base call: xstopListeningToDetails acts on the record bound at that
    // moment, and the base replaces it.
    if (XgetDevice() != nullptr)
        xstopListeningToDetails (this);
    XDanteDeviceSetupScreen::XsetDevice (device, standalone);

    const bool bound = device != nullptr;
    // Depends on the record alone. A record with no physical device still gets both frames and
    // their buttons, but its interface count is 0, so no column appears.
    networkShown = statisticShown = bound;
    auto* physical = XgetPhysicalDevice();
    // Read once per binding. The column count stays as it is until the next XsetDevice, even if
    // the device later reports another number.
    numInterfaces = bound && physical != nullptr ? physical->XgetDanteNumInterfaces() : 0;
    editing = false;

    for (int i = 0; i < XNUM_COLUMNS; ++i)
    {
        auto& c = columns[(size_t) i];
        if (bound && i < numInterfaces)
        {
            XshowSetupChildren (*this, { &c.ip, &c.mask, &c.gateway, &c.dhcpToggle });
            xsetEditingState (i, false);
        }
        else
            xhide ({ &c.ip, &c.mask, &c.gateway, &c.dhcpToggle });
    }
    // Needs the new interface count and a cleared editing flag, both set above; with the old
    // values it could return early or fill the wrong number of columns.
    xreload();

    // Running top of the next section. Bound, the network frame starts at 10, the statistic frame
    // at 10 + 205 + 10 = 225, and the screen ends at 225 + 105 + 10 = 340. Unbound, the height is
    // just 10.
    int y = 10;
    if (bound)
    {
        networkTop = y;
        XshowSetupChildren (*this, { &changeButton });
        xhide ({ &applyButton, &cancelButton });
        // The older-family configuration is queued as a remote command; the Dante requests must be able to leave.
        changeButton.setEnabled (xsendsOlderFamilyConfiguration() || XcanSendDanteRequests());
        y += XNETWORK_FRAME + 10;
        statisticTop = y;
        XshowSetupChildren (*this, { &resetButton });
        resetButton.setEnabled (XcanSendDanteRequests());
        y += XSTATISTIC_FRAME + 10;
    }
    else
        xhide ({ &changeButton, &applyButton, &cancelButton, &resetButton });

    setBounds (getX(), getY(), getWidth(), y);
    // Called directly because setBounds triggers resized only when the size changes, while the
    // section tops may have moved within an unchanged size.
    resized();
    if (bound)
    {
        xlistenToDetails (this);
        xsetStatistics (true);
    }
    repaint();
}

void XDanteDeviceSetupNetworkScreen::XreleaseDevice()
{
    // This and the statistics call reach the device through the base's record pointer, so both
    // must precede the base release, which clears it. When the record is being destroyed, the
    // base's guards turn the listener removal into a no-op and make the physical device null.
    xstopListeningToDetails (this);
    xsetStatistics (false);
    editing = false;
    XDanteDeviceSetupScreen::XreleaseDevice();
}

// Gives pointers, not copies: writing through value changes the column's working bytes, and
// current points at what the device holds, or at zeros. The column number is not checked, so
// callers must pass 0 or 1.
std::array<XDanteDeviceSetupNetworkScreen::Field, 3> XDanteDeviceSetupNetworkScreen::xfieldsOf (int column)
{
    auto& c = columns[(size_t) column];
    auto* d = XgetDevice();
    return { Field { &c.ip, c.ipValue, orZeros (d != nullptr ? d->XgetDanteDeviceIp (column) : nullptr) },
             Field { &c.mask, c.maskValue, orZeros (d != nullptr ? d->XgetDanteDeviceSubnetMask (column) : nullptr) },
             Field { &c.gateway, c.gatewayValue, orZeros (d != nullptr ? d->XgetDanteDeviceGateway (column) : nullptr) } };
}

void XDanteDeviceSetupNetworkScreen::xreload()
{
    auto* device = XgetDevice();
    if (editing || device == nullptr || XgetPhysicalDevice() == nullptr || numInterfaces <= 0)
        return;
    for (int i = 0; i < XgetNumColumns(); ++i)
    {
        for (const auto& f : xfieldsOf (i))
        {
            std::copy_n (f.current, 4, f.value);
            // The false here, and dontSendNotification below, keep a reload from calling back into
            // the listeners as if the user had made the change.
            f.editor->setText (XUtility::XipAddressToString (f.value), false);
        }
        auto& c = columns[(size_t) i];
        c.dhcp = device->XgetDanteDeviceDHCP (i);
        c.dhcpToggle.setToggleState (c.dhcp, juce::dontSendNotification);
    }
}

void XDanteDeviceSetupNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    xreload();
}

void XDanteDeviceSetupNetworkScreen::XdanteDetailRefreshed()
{
    xreload();
    // The reload only refreshes the widgets. MAC and statistic texts are drawn straight from the
    // device, so they need a repaint to follow.
    repaint();
}

void XDanteDeviceSetupNetworkScreen::xsetEditingState (int column, bool editingNow)
{
    auto& c = columns[(size_t) column];
    c.dhcpToggle.setEnabled (editingNow);
    // Addresses can be typed only while editing with DHCP off. With DHCP on, the toggle alone is
    // enabled, so the user can switch it off and open the three fields.
    for (auto* e : { &c.ip, &c.mask, &c.gateway })
        xsetFieldEditable (*e, editingNow && ! c.dhcp);
}

void XDanteDeviceSetupNetworkScreen::xleaveEditing()
{
    // Does not reload: the fields keep their present text until the next notification, which
    // xreload accepts again once this flag is cleared.
    editing = false;
    for (int i = 0; i < XNUM_COLUMNS; ++i)
        xsetEditingState (i, false);
    XshowSetupChildren (*this, { &changeButton });
    xhide ({ &applyButton, &cancelButton });
}

void XDanteDeviceSetupNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    for (int i = 0; i < XgetNumColumns(); ++i)
        for (const auto& f : xfieldsOf (i))
            if (f.editor == &editor && ! XUtility::XparseIPAddress (editor.getText(), f.value))
            {
                XshowWarningOkCancelBox (messageDanteDeviceSetupNetworkScreen (53));
                std::copy_n (f.current, 4, f.value);
                editor.setText (XUtility::XipAddressToString (f.value), false);
            }
}

// Has two kinds of ending. Declining, a field that does not parse, and a completed pass all go
// through xleaveEditing; a failed address check returns with editing still set, which
// buttonClicked uses to tell the cases apart.
void XDanteDeviceSetupNetworkScreen::xapply()
{
    auto* physical = XgetPhysicalDevice();
    const juce::String name = physical != nullptr ? physical->XgetDanteDeviceName() : juce::String();
    if (! XshowQuestionOkCancelBox (messageDanteDeviceSetupNetworkScreen (108) + name + messageDanteDeviceSetupNetworkScreen (36)))
    {
        xleaveEditing();
        return;
    }
    XgetDevice()->XsetDanteInterfaceStatisticsEnabled (false);

    // Every field in order; the first one that does not parse is filled
    // again from the device and nothing is sent: the rest of what is on
    // screen was not confirmed as it would go out.
    for (int i = 0; i < XgetNumColumns(); ++i)
    {
        for (const auto& f : xfieldsOf (i))
            if (! XUtility::XparseIPAddress (f.editor->getText(), f.value))
            {
                XshowWarningOkCancelBox (messageDanteDeviceSetupNetworkScreen (53));
                std::copy_n (f.current, 4, f.value);
                f.editor->setText (XUtility::XipAddressToString (f.value), false);
                xleaveEditing();
                return;
            }
        auto& c = columns[(size_t) i];
        c.dhcp = c.dhcpToggle.getToggleState();
    }

    // A separate pass, so that nothing is validated or sent until all shown columns have parsed.
    for (int i = 0; i < XgetNumColumns(); ++i)
    {
        const auto& c = columns[(size_t) i];
        juce::String refusal;
        // The gateway goes before the mask here, unlike the address, mask, gateway order used in
        // the rest of this class.
        if (! XUtility::XvalidateIPConfiguration (c.ipValue, c.gatewayValue, c.maskValue, c.dhcp, refusal))
        {
            XshowWarningOkCancelBox (refusal);
            return;   // still editing
        }
    }

    if (xsendsOlderFamilyConfiguration())
    {
        auto* family = dynamic_cast<XHalvorinPhysicalDevice*> (physical);
        const auto& a = columns[0];
        // Both columns travel in one call, unlike the Dante requests below, which go out per
        // interface.
        const auto& b = columns[1];
        const bool queued = family->XsetNetworkConfig (a.ipValue, a.maskValue, a.gatewayValue, a.dhcp, b.ipValue, b.maskValue,
                                                       b.gatewayValue, b.dhcp);
        XshowInformationBox (messageDanteDeviceSetupNetworkScreen (queued ? 231 : 55));
    }
    else
    {
        auto* device = XgetDevice();
        bool left = false;
        for (int i = 0; i < XgetNumColumns(); ++i)
        {
            const auto& c = columns[(size_t) i];
            const auto fields = xfieldsOf (i);
            bool same = c.dhcp == device->XgetDanteDeviceDHCP (i);
            for (const auto& f : fields)
                same = same && std::equal (f.value, f.value + 4, f.current);
            if (same || ! XBaseDevice::XisDanteCapable (physical))
                continue;
            // With DHCP on, the typed addresses are not sent. The request stands left of the || on
            // purpose: with left first, a success on interface 0 would short-circuit and interface
            // 1 would never be asked.
            if (c.dhcp)
                left = physical->XsetDanteDeviceDHCP (i) || left;
            else
                left = physical->XsetDanteDeviceStaticIP (i, XUtility::XaddressToUInt32 (c.ipValue),
                                                          XUtility::XaddressToUInt32 (c.maskValue), 0,
                                                          XUtility::XaddressToUInt32 (c.gatewayValue))
                    || left;
        }
        // Only a request that left is reported as done.
        if (left)
            XshowInformationBox (messageDanteDeviceSetupNetworkScreen (231));
    }
    xleaveEditing();
}

void XDanteDeviceSetupNetworkScreen::buttonClicked (juce::Button* button)
{
    if (XgetDevice() == nullptr)
        return;
    for (int i = 0; i < XNUM_COLUMNS; ++i)
        if (button == &columns[(size_t) i].dhcpToggle)
        {
            // Stored before xsetEditingState runs, because that method reads dhcp to decide
            // whether the address fields open.
            columns[(size_t) i].dhcp = columns[(size_t) i].dhcpToggle.getToggleState();
            xsetEditingState (i, editing);
        }
    if (button == &changeButton)
    {
        editing = true;
        for (int i = 0; i < XgetNumColumns(); ++i)
            xsetEditingState (i, true);
        xhide ({ &changeButton });
        XshowSetupChildren (*this, { &applyButton, &cancelButton });
    }
    else if (button == &cancelButton)
    {
        // Cleared before xreload, which would otherwise return early and leave the abandoned text
        // in the fields.
        editing = false;
        xreload();
        xleaveEditing();
    }
    else if (button == &applyButton)
    {
        const bool wasEditing = editing;
        xapply();
        if (wasEditing && editing)
            return;   // stopped by the address check: no repaint
    }
    else if (button == &resetButton)
    {
        auto* physical = XgetPhysicalDevice();
        if (XBaseDevice::XisDanteCapable (physical))
            physical->XresetDanteInterfaceErrorCount();
    }
    repaint();
}

// --- what is shown ----------------------------------------------------------------------------------

juce::String XDanteDeviceSetupNetworkScreen::XgetMacText (int column) const
{
    auto* device = XgetDevice();
    if (device == nullptr || column < 0 || column >= XgetNumColumns())
        return {};
    return XUtility::XmacAddressToString (device->XgetDanteDeviceMac (column)).toUpperCase();
}

juce::String XDanteDeviceSetupNetworkScreen::XformatUtilisation (juce::int64 kbitPerSecond)
{
    // Whole-number division drops the remainder: 999 gives "999Kbps", and both 1000 and 1999 give
    // "1Mbps".
    return kbitPerSecond < 1000 ? juce::String (kbitPerSecond) + "Kbps" : juce::String (kbitPerSecond / 1000) + "Mbps";
}

juce::String XDanteDeviceSetupNetworkScreen::XgetTransmitText (int column) const
{
    auto* p = XgetPhysicalDevice();
    if (p == nullptr || column < 0 || column >= XgetNumColumns())
        return {};
    // The uint32 casts keep a figure with its top bit set from showing as negative: with all bits
    // set, the rate reads 4294967Mbps.
    return XformatUtilisation ((juce::uint32) p->XgetDanteInterfaceTxUtil (column)) + "  Error: "
         + juce::String ((juce::uint32) p->XgetDanteInterfaceTxError (column));
}

juce::String XDanteDeviceSetupNetworkScreen::XgetReceiveText (int column) const
{
    auto* p = XgetPhysicalDevice();
    if (p == nullptr || column < 0 || column >= XgetNumColumns())
        return {};
    return XformatUtilisation ((juce::uint32) p->XgetDanteInterfaceRxUtil (column)) + "  Error : "
         + juce::String ((juce::uint32) p->XgetDanteInterfaceRxError (column));
}

// --- layout and painting ----------------------------------------------------------------------------

void XDanteDeviceSetupNetworkScreen::resized()
{
    const int w = getWidth();
    // Splits what is left after the caption area and right margin. At width 865 each column gets
    // 300, so the fields start at 195 and 495 and are 295 wide. In a narrow window jmax stops the
    // width from going negative.
    const int columnWidth = (w - 265) / 2;
    const int first = networkTop + 20 + 2 * kRowGapDanteDeviceSetupNetworkScreen;   // under the header and the MAC row
    for (int i = 0; i < XNUM_COLUMNS; ++i)
    {
        auto& c = columns[(size_t) i];
        const int x = 195 + i * columnWidth;
        const int width = juce::jmax (0, columnWidth - 5);
        c.ip.setBounds (x, first, width, 20);
        c.mask.setBounds (x, first + kRowGapDanteDeviceSetupNetworkScreen, width, 20);
        c.gateway.setBounds (x, first + 2 * kRowGapDanteDeviceSetupNetworkScreen, width, 20);
        c.dhcpToggle.setBounds (x, first + 3 * kRowGapDanteDeviceSetupNetworkScreen, width, 20);
    }
    // The change button shares this row with Apply and Cancel, which works because the two sets
    // are never visible together.
    const int buttons = first + 4 * kRowGapDanteDeviceSetupNetworkScreen + 5;
    changeButton.setBounds ((w - 150) / 2, buttons, 150, 25);
    applyButton.setBounds (w / 2 - 130, buttons, 80, 25);
    cancelButton.setBounds (w / 2 + 50, buttons, 80, 25);
    resetButton.setBounds ((w - 150) / 2, statisticTop + 20 + 2 * kRowGapDanteDeviceSetupNetworkScreen + 5, 150, 20);
}

void XDanteDeviceSetupNetworkScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND));
    if (! networkShown)
        return;
    const int w = getWidth();
    // Must match the arithmetic in resized, or the headings and MAC texts drift away from the
    // fields below them.
    const int columnWidth = (w - 265) / 2;
    const int textWidth = juce::jmax (0, columnWidth - 5);

    xdrawSection (g, networkTop, XNETWORK_FRAME, XgetUIText (187));
    int y = networkTop + 20;
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (XLABEL_FONT));
    for (int i = 0; i < XgetNumColumns(); ++i)
    {
        const int x = 195 + i * columnWidth;
        g.drawText (XgetUIText (168) + juce::String (i + 1), x, y, textWidth, 20, juce::Justification::centredLeft);
        g.drawText (XgetMacText (i), x, y + kRowGapDanteDeviceSetupNetworkScreen, textWidth, 20, juce::Justification::centredLeft);
    }
    const int captions[] { 21, 22, 231, 232, 233 };
    // y moves down before each caption is drawn. With networkTop at 10 the captions land at 55,
    // 80, 105, 130 and 155: the MAC row first, then the four rows where resized puts the widgets.
    for (int id : captions)
        xdrawCaption (g, XgetUIText (id), y += kRowGapDanteDeviceSetupNetworkScreen);

    if (! statisticShown)
        return;
    xdrawSection (g, statisticTop, XSTATISTIC_FRAME, XgetUIText (358));
    y = statisticTop + 20;
    xdrawCaption (g, XgetUIText (355), y);
    xdrawCaption (g, XgetUIText (356), y + kRowGapDanteDeviceSetupNetworkScreen);
    // Set again because the section and caption helpers have drawn on the same Graphics with their
    // own colours.
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (XLABEL_FONT));
    for (int i = 0; i < XgetNumColumns(); ++i)
    {
        const int x = 195 + i * columnWidth;
        g.drawText (XgetTransmitText (i), x, y, textWidth, 20, juce::Justification::centredLeft);
        g.drawText (XgetReceiveText (i), x, y + kRowGapDanteDeviceSetupNetworkScreen, textWidth, 20, juce::Justification::centredLeft);
    }
}
