/*
 * Presents the sampling rate, encoding, clock role and latency of a Dante device and turns user
 * choices into requests. XsetDevice stacks three groups from top to bottom, stores their positions
 * in tops, fills the widgets and then listens for detail reports; resized and paint both work from
 * those positions. A detail report refreshes the toggles alone, whereas the two combo boxes are
 * filled only at binding. The arrays sampleRates and encodings stay in the order of the box items,
 * because comboBoxChanged turns an item id back into a value through them.
 */
#include "ui/setup/dante/XDanteDeviceSetupConfigScreen.h"
#include "devices/XPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/setup/XDeviceSetupScreen.h"

namespace
{
    constexpr int kCaptionX = 75;
    constexpr int kWidgetX = 195;
    constexpr int kRowHeight = 20;
    constexpr int kFirstRow = 20;        // below a group's top
    constexpr int kLatencyStep = 20;
    constexpr int kMasterRow = 50;       // below the clock state row
    constexpr int kSecondClockLine = 25;
    // Lowest selectable latency when the device reports none, in the same unit as XLATENCIES.
    constexpr juce::int64 kDefaultMinimum = 200;
}

XDanteDeviceSetupConfigScreen::XDanteDeviceSetupConfigScreen() : XDanteDeviceSetupScreen ("Dante Config")
{
    preferredMaster.setButtonText (XgetUIText (361));
    for (size_t i = 0; i < XNUM_LATENCIES; ++i)
    {
        latencyToggles[i].setButtonText (XgetUIText (XLATENCY_TEXTS[i]));
        // The shared group id makes the latencies exclusive: switching one on switches the others
        // off.
        latencyToggles[i].setRadioGroupId (XLATENCY_RADIO_GROUP);
    }
    sampleRateBox.addListener (this);
    encodingBox.addListener (this);
    xlistenToToggles (true);
    setSize (480, 10);
}

XDanteDeviceSetupConfigScreen::~XDanteDeviceSetupConfigScreen()
{
    // Detail reports stop before the widget listeners are removed.
    XreleaseDevice();
    sampleRateBox.removeListener (this);
    encodingBox.removeListener (this);
    xlistenToToggles (false);
}

// Every code but XRAW32_ENCODING is written as a number, so 24 gives "PCM24".
juce::String XDanteDeviceSetupConfigScreen::XgetEncodingText (juce::int64 code)
{
    return code == XRAW32_ENCODING ? juce::String ("RAW 32") : "PCM" + juce::String (code);
}

void XDanteDeviceSetupConfigScreen::xlistenToToggles (bool listen)
{
    for (auto* toggle : { &preferredMaster, &latencyToggles[0], &latencyToggles[1], &latencyToggles[2], &latencyToggles[3],
                          &latencyToggles[4], &latencyToggles[5] })
    {
        // Removing before adding keeps a single registration however often this runs, so
        // XsetDevice can call it at every binding.
        toggle->removeListener (this);
        if (listen)
            toggle->addListener (this);
    }
}

// Fills a box without notifying, so that showing the device's state is not taken for a user's
// choice and sent back as a request.
void XDanteDeviceSetupConfigScreen::xfillBox (juce::ComboBox& box, const juce::Array<juce::int64>& values, juce::int64 current,
                                               bool encodingList)
{
    const auto text = [encodingList] (juce::int64 v) { return encodingList ? XgetEncodingText (v) : juce::String (v); };
    box.clear (juce::dontSendNotification);
    if (values.isEmpty())
    {
        // With no list to choose from, the box shows the current value as its single item, or a
        // message text when that value is 0. Picking this item sends nothing, because
        // comboBoxChanged finds the value array empty.
        const auto placeholder = current != 0 ? text (current) : XgetMessageText (encodingList ? 107 : 106);
        box.addItem (placeholder, XPLACEHOLDER_ITEM);
        box.setSelectedId (XPLACEHOLDER_ITEM, juce::dontSendNotification);
        return;
    }
    // Item ids are the array index plus 1, since a combo box uses id 0 for no selection. With
    // values 44100 and 48000 and a current rate of 48000, the match is index 1 and id 2 is
    // selected. A current value that is not in the list leaves the box without a selection.
    for (int i = 0; i < values.size(); ++i)
        box.addItem (text (values.getUnchecked (i)), i + 1);
    const int match = values.indexOf (current);
    if (match >= 0)
        box.setSelectedId (match + 1, juce::dontSendNotification);
}

void XDanteDeviceSetupConfigScreen::XsetDevice (XDanteConnectionDetailDevice* device, bool standalone)
{
    // Detail reports of the earlier device end before the base call replaces it.
    if (XgetDevice() != nullptr)
        xstopListeningToDetails (this);
    XDanteDeviceSetupScreen::XsetDevice (device, standalone);

    const bool bound = device != nullptr;
    shown.fill (bound);
    auto* physical = XgetPhysicalDevice();
    // Read once per binding; the clock lines go by this count until the next one.
    interfaceCount = bound && physical != nullptr ? physical->XgetDanteNumInterfaces() : 0;

    // y runs down the groups: each takes the current y as its top and adds its own step. The final
    // y is the height of the screen, which stays at 10 without a device.
    int y = 10;
    if (bound)
    {
        tops[XCONFIGURATION_GROUP] = y;
        sampleRates = physical != nullptr ? physical->XgetDanteAvailableSamplingRates() : juce::Array<juce::int64>();
        xfillBox (sampleRateBox, sampleRates, physical != nullptr ? physical->XgetDanteSamplingRate() : 0, false);
        encodings = physical != nullptr ? physical->XgetDanteAvailableEncodings() : juce::Array<juce::int64>();
        xfillBox (encodingBox, encodings, physical != nullptr ? physical->XgetDanteEncoding() : 0, true);
        XshowSetupChildren (*this, { &sampleRateBox, &encodingBox });
        y += XGROUP_STEPS[XCONFIGURATION_GROUP];

        tops[XCLOCK_GROUP] = y;
        XshowSetupChildren (*this, { &preferredMaster });
        preferredMaster.setToggleState (physical != nullptr && physical->XgetDanteClockPreferredMaster(), juce::dontSendNotification);
        y += XGROUP_STEPS[XCLOCK_GROUP];

        tops[XLATENCY_GROUP] = y;
        for (auto& toggle : latencyToggles)
            XshowSetupChildren (*this, { &toggle });
        // The listeners are not taken off here, since the call below registers them again in any
        // case.
        xrefreshToggles (false);
        y += XGROUP_STEPS[XLATENCY_GROUP];
        // Needed at each binding because XreleaseDevice takes the listener off preferredMaster.
        xlistenToToggles (true);
    }
    else
    {
        sampleRates.clear();
        encodings.clear();
        xhide ({ &sampleRateBox, &encodingBox, &preferredMaster });
        for (auto& toggle : latencyToggles)
            xhide ({ &toggle });
    }
    setSize (getWidth(), y);
    // Called directly because setSize lays out again only when the size really changes, and the
    // group tops may be new at an unchanged size.
    resized();
    if (bound)
        xlistenToDetails (this);
    repaint();
}

void XDanteDeviceSetupConfigScreen::XreleaseDevice()
{
    xstopListeningToDetails (this);
    if (shown[XCLOCK_GROUP])
        preferredMaster.removeListener (this);
    XDanteDeviceSetupScreen::XreleaseDevice();
}

void XDanteDeviceSetupConfigScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    repaint();
}

void XDanteDeviceSetupConfigScreen::XdanteDetailRefreshed()
{
    xrefreshToggles (true);
}

// Brings the toggles in line with the device. With relisten the listeners are off during the
// update and back on afterwards, so the update cannot end up in buttonClicked.
void XDanteDeviceSetupConfigScreen::xrefreshToggles (bool relisten)
{
    if (relisten)
        xlistenToToggles (false);
    auto* physical = XgetPhysicalDevice();
    preferredMaster.setToggleState (physical != nullptr && physical->XgetDanteClockPreferredMaster(), juce::dontSendNotification);

    const juce::int64 latency = physical != nullptr ? physical->XgetDanteClockValueA() : 0;
    juce::int64 minimum = physical != nullptr ? physical->XgetDanteClockValueC() : 0;
    // A reported minimum of 0 counts as not known and becomes 200, which disables the latencies
    // below 200.
    if (minimum == 0 || physical == nullptr)
        minimum = kDefaultMinimum;

    // Picks the first entry that is not below the reported latency, which relies on XLATENCIES
    // rising. A value between entries 1 and 2 selects entry 2; one above all entries before the
    // last selects the last.
    size_t selected = XNUM_LATENCIES - 1;
    for (size_t i = 0; i + 1 < XNUM_LATENCIES; ++i)
        if (latency <= XLATENCIES[i])
        {
            selected = i;
            break;
        }
    latencyToggles[selected].setToggleState (true, juce::dontSendNotification);
    // Enabling does not touch the selection, so a latency below the minimum stays marked while its
    // toggle is disabled.
    for (size_t i = 0; i < XNUM_LATENCIES; ++i)
        latencyToggles[i].setEnabled (XLATENCIES[i] >= minimum);

    if (relisten)
        xlistenToToggles (true);
    repaint();
}

void XDanteDeviceSetupConfigScreen::comboBoxChanged (juce::ComboBox* box)
{
    auto* device = XgetDevice();
    if (device == nullptr || (box != &sampleRateBox && box != &encodingBox))
        return;
    const bool rate = box == &sampleRateBox;
    const auto& values = rate ? sampleRates : encodings;
    // Reverses the id rule of xfillBox. No selection gives -1 and is turned away by the range
    // check.
    const int index = box->getSelectedId() - 1;
    if (! juce::isPositiveAndBelow (index, values.size()))
        return;
    const auto value = values.getUnchecked (index);
    // Choosing the value the device already has sends no request.
    if (value == (rate ? device->XgetDanteSamplingRate() : device->XgetDanteEncoding()))
        return;
    if (! XisDanteCapable())
        return;
    auto* physical = XgetPhysicalDevice();
    if (rate)
        physical->XsetDanteSampleRate (value);
    else
        physical->XsetDanteEncoding (value);
}

void XDanteDeviceSetupConfigScreen::buttonClicked (juce::Button* button)
{
    auto* device = XgetDevice();
    if (device == nullptr)
        return;
    if (button == &preferredMaster)
    {
        if (XisDanteCapable())
            XgetPhysicalDevice()->XsetDanteClockPreferredMaster (preferredMaster.getToggleState());
        return;
    }
    for (size_t i = 0; i < XNUM_LATENCIES; ++i)
        if (button == &latencyToggles[i])
        {
            // A radio group also reports the toggle it switches off, so only the one that is now
            // on sends its latency.
            if (button->getToggleState())
                device->XsetDanteLatency (XLATENCIES[i], device->XgetDanteClockValueB());
            return;
        }
}

// --- clock lines ---------------------------------------------------------------------------------------

bool XDanteDeviceSetupConfigScreen::xisSync()
{
    auto* physical = XgetPhysicalDevice();
    if (physical == nullptr)
        return false;
    // One interface in state 6 is enough; with no interfaces the answer is false.
    for (int i = 0; i < interfaceCount; ++i)
        if (physical->XgetDanteDeviceClockState (i) == 6)
            return true;
    return false;
}

juce::String XDanteDeviceSetupConfigScreen::XgetClockStateText()
{
    if (xisSync())
        return "SYNC";
    auto* physical = XgetPhysicalDevice();
    return physical != nullptr ? physical->XgetDanteClockText() : juce::String();
}

juce::Colour XDanteDeviceSetupConfigScreen::XgetClockIndicatorColour()
{
    auto* physical = XgetPhysicalDevice();
    // Without a physical device the status falls back to 6, which is not 3, so the indicator is
    // yellow.
    const int status = physical != nullptr ? physical->XgetDanteClockStatus() : 6;
    return juce::Colour (xisSync() || status == 3 ? XGREEN : XYELLOW);
}

juce::String XDanteDeviceSetupConfigScreen::XgetSecondClockLine()
{
    auto* physical = XgetPhysicalDevice();
    if (physical == nullptr || interfaceCount < 1)
        return {};
    auto line = "Primary: " + physical->XgetDanteDeviceClockStateName (0);
    // Names at most two interfaces, even when the device has more.
    if (interfaceCount >= 2)
        line << "    Secondary: " << physical->XgetDanteDeviceClockStateName (1);
    return line;
}

// --- layout and painting ---------------------------------------------------------------------------------

void XDanteDeviceSetupConfigScreen::resized()
{
    // The margin of 265 is the widget start at 195 plus 70 at the right; at width 480 the fields
    // are 215 wide. Narrow screens give 0, not a negative width.
    const int width = juce::jmax (0, getWidth() - 265);
    const int configurationRow = tops[XCONFIGURATION_GROUP] + kFirstRow;
    sampleRateBox.setBounds (kWidgetX, configurationRow, width, kRowHeight);
    encodingBox.setBounds (kWidgetX, configurationRow + 25, width, kRowHeight);
    preferredMaster.setBounds (kWidgetX, tops[XCLOCK_GROUP] + kFirstRow + kMasterRow, width, kRowHeight);
    for (size_t i = 0; i < XNUM_LATENCIES; ++i)
        latencyToggles[i].setBounds (kWidgetX, tops[XLATENCY_GROUP] + kFirstRow + (int) i * kLatencyStep, width, kRowHeight);
}

void XDanteDeviceSetupConfigScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND));
    if (XgetDevice() == nullptr)
        return;
    for (size_t i = 0; i < XNUM_GROUPS; ++i)
        if (shown[i])
            xdrawSection (g, tops[i], XGROUP_HEIGHTS[i], XgetUIText (XGROUP_TITLES[i]));

    // The captions are drawn at the rows where resized puts the widgets, so an offset changed in
    // one place must change in the other. With the first group at 10, the rows are at 30 and 55.
    const int configurationRow = tops[XCONFIGURATION_GROUP] + kFirstRow;
    xdrawCaption (g, XgetUIText (200), configurationRow);
    xdrawCaption (g, XgetUIText (201), configurationRow + 25);

    const int clockRow = tops[XCLOCK_GROUP] + kFirstRow;
    xdrawCaption (g, XgetUIText (359), clockRow);
    xdrawCaption (g, XgetUIText (360), clockRow + kMasterRow);
    g.setColour (XgetClockIndicatorColour());
    g.fillRoundedRectangle ((float) kWidgetX, (float) clockRow + 2.0f, 15.0f, 15.0f, 5.0f);
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (XLABEL_FONT));
    const int textWidth = juce::jmax (0, getWidth() - 265);
    g.drawText (XgetClockStateText(), kWidgetX + 20, clockRow, textWidth, kRowHeight, juce::Justification::centredLeft);
    g.drawText (XgetSecondClockLine(), kWidgetX, clockRow + kSecondClockLine, textWidth + 20, kRowHeight,
                juce::Justification::centredLeft);

    xdrawCaption (g, XgetUIText (202), tops[XLATENCY_GROUP] + kFirstRow);
}
