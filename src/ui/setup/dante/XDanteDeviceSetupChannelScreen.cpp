/*
 * Shows and edits the names, labels and mute states of a Dante device's channels, with requests
 * and answers on separate paths. Binding through XsetDevice reads the channel counts and lists of
 * the physical device, fills the widgets and only then starts listening for channel reports. An
 * edit or a mute click goes out as a request to the physical device; the two report handlers later
 * re-read the one channel that changed. The counts fixed at binding, shownReceive and
 * shownTransmit, limit the visible rows, the mute loops and the captions, while the widgets
 * themselves exist for the whole life of the screen.
 */
#include "ui/setup/dante/XDanteDeviceSetupChannelScreen.h"
#include "core/util/XUtility.h"
#include "devices/XPhysicalDevice.h"
#include "text/XLocalisedText.h"

namespace
{
    void logErrorDanteDeviceSetupChannelScreen (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Clamps a reported count to the widget arrays: 200 becomes 128 and -1 becomes 0. Loops that
    // run to a shown count therefore stay inside the arrays.
    int shownCount (int reported)
    {
        return juce::jlimit (0, XDanteDeviceSetupChannelScreen::XMAX_CHANNELS, reported);
    }
}

// Creates the widgets of all rows once, hidden, which matches the initial shown counts of 0.
// XsetDevice relies on that match, because it touches visibility only when a count changes.
XDanteDeviceSetupChannelScreen::XDanteDeviceSetupChannelScreen() : XDanteDeviceSetupScreen ("Dante Channel Setup")
{
    const auto fieldColour = getLookAndFeel().findColour (juce::TextEditor::backgroundColourId);
    for (int i = 0; i < XMAX_CHANNELS; ++i)
    {
        auto& receive = receiveNames[(size_t) i];
        // The index is how an edit finds its way back: XpropertyDataChangedHandler gets nothing
        // but this number to tell the side and the channel.
        receive.XsetPropertyIndex (XFIRST_RECEIVE_INDEX + i);
        receive.XaddListener (this);
        receive.XsetVisible (false);
        addChildComponent (receive.XgetComponent());

        auto& label = transmitLabels[(size_t) i];
        label.XsetPropertyIndex (XFIRST_TRANSMIT_INDEX + i);
        label.XaddListener (this);
        label.XsetVisible (false);
        addChildComponent (label.XgetComponent());

        auto& name = transmitNames[(size_t) i];
        // Gives the read-only name the background of a text editor, so it looks like the editable
        // fields beside it.
        name.setColour (juce::Label::backgroundColourId, fieldColour);
        addChildComponent (name);

        auto& mute = muteButtons[(size_t) i];
        mute.setButtonText (XgetUIText (288));
        mute.addListener (this);
        addChildComponent (mute);
    }
    muteAll.setButtonText (XgetUIText (290));
    unmuteAll.setButtonText (XgetUIText (291));
    for (auto* b : { &muteAll, &unmuteAll })
    {
        b->addListener (this);
        addChildComponent (b);
    }
    // The width set here stays in use, since binding changes just the height; 10 is the height
    // before a device is bound.
    setSize (480, 10);
}

XDanteDeviceSetupChannelScreen::~XDanteDeviceSetupChannelScreen()
{
    // Ends the channel reports first, so none can arrive while the widgets are being taken down.
    XreleaseDevice();
    for (auto& box : receiveNames)
        box.XremoveListener (this);
    for (auto& box : transmitLabels)
        box.XremoveListener (this);
}

void XDanteDeviceSetupChannelScreen::xshowText (XStringInputTextBox& box, const juce::String& text)
{
    // A placeholder text leaves the box with what it showed before; it does not clear it.
    if (text != XPropertyInputBox::mixedText)
        box.XsetPropertyValue (text);
}

// Changes the caption and nothing else. The state is not stored here, so buttonClicked has to ask
// the physical device for it.
void XDanteDeviceSetupChannelScreen::xshowMuteState (int channel, bool muted)
{
    muteButtons[(size_t) channel].setButtonText (XgetUIText (muted ? 289 : 288));
}

void XDanteDeviceSetupChannelScreen::XsetDevice (XDanteConnectionDetailDevice* device, bool standalone)
{
    // Leaves the reports of the earlier device while it is still the bound one; after the base
    // call XgetDevice() answers with the new device.
    if (XgetDevice() != nullptr)
        xstopListeningToChannels (this);
    XDanteDeviceSetupScreen::XsetDevice (device, standalone);
    if (device == nullptr)
        return;

    auto* physical = XgetPhysicalDevice();
    // Without a physical device both counts are 0, which hides every row and both mute-all
    // buttons.
    const int receive = shownCount (physical != nullptr ? physical->XgetDanteNumInputs() : 0);
    const int transmit = shownCount (physical != nullptr ? physical->XgetDanteNumOutputs() : 0);

    // Visibility is gone through only when the count differs from the last binding. Going from 16
    // to 8 receive channels hides boxes 8 to 15 and leaves the first eight visible.
    if (receive != shownReceive)
    {
        for (int i = 0; i < XMAX_CHANNELS; ++i)
            receiveNames[(size_t) i].XsetVisible (i < receive);
        shownReceive = receive;
    }
    if (transmit != shownTransmit)
    {
        for (int i = 0; i < XMAX_CHANNELS; ++i)
        {
            const bool show = i < transmit;
            transmitLabels[(size_t) i].XsetVisible (show);
            transmitNames[(size_t) i].setVisible (show);
            muteButtons[(size_t) i].setVisible (show);
        }
        shownTransmit = transmit;
    }
    muteAll.setVisible (shownTransmit >= 1);
    unmuteAll.setVisible (shownTransmit >= 1);

    if (physical != nullptr)
    {
        // The list is indexed by channel and must hold at least shownReceive entries. Without a
        // list the boxes keep their earlier texts.
        if (const auto* names = physical->XgetDanteReceiveChannelNameList())
            for (int i = 0; i < shownReceive; ++i)
                xshowText (receiveNames[(size_t) i], names[i]);
        const auto* names = physical->XgetDanteTransmitChannelNameList();
        const auto* labels = physical->XgetDanteTransmitChannelLabelList();
        const auto* muted = physical->XgetDanteTransmitChannelMuteStateList();
        // The transmit rows are filled from three parallel lists, and one missing list leaves all
        // three columns untouched.
        if (names != nullptr && labels != nullptr && muted != nullptr)
            for (int i = 0; i < shownTransmit; ++i)
            {
                xshowText (transmitLabels[(size_t) i], labels[i]);
                transmitNames[(size_t) i].setText (names[i], juce::dontSendNotification);
                xshowMuteState (i, muted[i]);
            }
    }

    // With 64 receive and 32 transmit channels the height is 23 x 64 + 115 = 1587. The last row
    // then starts at 95 + 63 x 23 = 1544 and ends at 1564, inside the frame that ends 10 above the
    // bottom.
    setSize (getWidth(), XROW_STEP * juce::jmax (shownReceive, shownTransmit) + 115);
    resized();
    // Listening starts after the fill, so a report always meets widgets that already hold the
    // state of this device.
    xlistenToChannels (this);
    repaint();
}

void XDanteDeviceSetupChannelScreen::XreleaseDevice()
{
    xstopListeningToChannels (this);
    XDanteDeviceSetupScreen::XreleaseDevice();
}

void XDanteDeviceSetupChannelScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    repaint();
}

// --- edits and buttons --------------------------------------------------------------------------------

void XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler (int propertyIndex, const juce::var& value)
{
    // The two ranges, 1001 to 1128 and 2001 to 2128, do not overlap, so the index alone decides
    // the side. Index 2005, for example, is the label of channel 4, counted from 0.
    const bool receive = propertyIndex >= XFIRST_RECEIVE_INDEX && propertyIndex < XFIRST_RECEIVE_INDEX + XMAX_CHANNELS;
    const bool transmit = propertyIndex >= XFIRST_TRANSMIT_INDEX && propertyIndex < XFIRST_TRANSMIT_INDEX + XMAX_CHANNELS;
    if (! receive && ! transmit)
    {
        logErrorDanteDeviceSetupChannelScreen ("XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler: Invalid Property ID:" + juce::String (propertyIndex));
        return;
    }
    const auto text = value.toString();
    // An edit without a Dante-capable device is dropped silently; the box keeps the typed text.
    if (XgetDevice() == nullptr || ! XisDanteCapable())
        return;
    auto* physical = XgetPhysicalDevice();
    if (receive)
        physical->XsetDanteReceiveChannelName (propertyIndex - XFIRST_RECEIVE_INDEX, text);
    else
        physical->XsetDanteTransmitChannelLabel (propertyIndex - XFIRST_TRANSMIT_INDEX, text);
}

void XDanteDeviceSetupChannelScreen::xmuteAll (bool muted)
{
    // Sends one request per shown channel, whatever its present state. The captions follow later,
    // as each channel reports its change.
    for (int k = 0; k < shownTransmit; ++k)
        if (XisDanteCapable())
            XgetPhysicalDevice()->XsetDanteTransmitChannelMute (k, muted);
}

void XDanteDeviceSetupChannelScreen::buttonClicked (juce::Button* button)
{
    if (XgetDevice() == nullptr)
        return;
    if (button == &muteAll || button == &unmuteAll)
    {
        xmuteAll (button == &muteAll);
        return;
    }
    // Finds the channel by comparing addresses. Hidden buttons are left out, as the search ends at
    // the shown count.
    for (int k = 0; k < shownTransmit; ++k)
        if (button == &muteButtons[(size_t) k])
        {
            auto* physical = XgetPhysicalDevice();
            if (physical == nullptr || ! XisDanteCapable())
                return;
            // Without a Dante proxy there is no table: the channel's own answer (muted).
            const auto* table = physical->XgetDanteTransmitChannelMuteStateList();
            const bool muted = table != nullptr ? table[k] : physical->XgetDanteTransmitChannelMuteState (k);
            physical->XsetDanteTransmitChannelMute (k, ! muted);
            return;
        }
}

// --- channel reports ----------------------------------------------------------------------------------------

void XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler (int kind, XBaseDevice* device, int channel)
{
    // The channel is checked before the kind, so an index below 0 or from 128 up is logged even
    // for a kind this screen ignores. A channel past the shown count but below 128 passes and
    // updates its hidden box.
    if (! juce::isPositiveAndBelow (channel, XMAX_CHANNELS))
    {
        logErrorDanteDeviceSetupChannelScreen ("XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler: channel number too large:" + juce::String (channel));
        return;
    }
    if (kind != 0 && kind != 4)
        return;
    auto* physical = device != nullptr ? device->XgetMappedPhysicalDevice() : nullptr;
    // The name is read from the device named in the report, not from the bound one; without a
    // physical device the box is emptied.
    xshowText (receiveNames[(size_t) channel], physical != nullptr ? physical->XgetDanteReceiveChannelName (channel) : juce::String());
}

void XDanteDeviceSetupChannelScreen::XdanteConnectionOutputModifiedHandler (int kind, XBaseDevice* device, int channel)
{
    if (! juce::isPositiveAndBelow (channel, XMAX_CHANNELS))
    {
        logErrorDanteDeviceSetupChannelScreen ("XDanteDeviceSetupChannelScreen::XdanteConnectionOutputModifiedHandler: channel number too large:" + juce::String (channel));
        return;
    }
    auto* physical = device != nullptr ? device->XgetMappedPhysicalDevice() : nullptr;
    switch (kind)
    {
        case 7:
        case 12:
            // The transmit name comes from the reporting device itself, while label and mute state
            // below come from its physical device.
            transmitNames[(size_t) channel].setText (device != nullptr ? device->XgetDanteTransmitChannelName (channel) : juce::String(),
                                                     juce::dontSendNotification);
            break;
        case 8:
        case 13:
            xshowText (transmitLabels[(size_t) channel],
                       physical != nullptr ? physical->XgetDanteTransmitChannelLabel (channel) : juce::String());
            break;
        case 9:
        case 14:
            // Without a physical device the channel is shown as muted.
            xshowMuteState (channel, physical == nullptr || physical->XgetDanteTransmitChannelMuteState (channel));
            break;
        default:
            break;
    }
}

// --- layout and painting -----------------------------------------------------------------------------------

juce::StringArray XDanteDeviceSetupChannelScreen::XgetRowCaptions (bool input) const
{
    juce::StringArray captions;
    const int count = input ? shownReceive : shownTransmit;
    // Channels count from 0 in the code and from 1 on screen.
    for (int i = 0; i < count; ++i)
        captions.add (XgetUIText (input ? 284 : 285) + juce::String (i + 1));
    return captions;
}

void XDanteDeviceSetupChannelScreen::resized()
{
    const int w = getWidth();
    const int receiveSide = (int) (0.4 * w);
    const int transmitSide = (int) (0.6 * w);
    // At width 480 the sides are 192 and 288 wide and each transmit column is (288 - 160) / 2 =
    // 64. Names then start at 282, labels at 356, and the labels end at 420, exactly where the
    // mute buttons begin. paint repeats this arithmetic for the headings, so both must change
    // together.
    const int columnWidth = (transmitSide - 160) / 2;
    // All 128 rows are placed, hidden ones too, so rows that become visible at a later binding
    // already have their bounds.
    for (int i = 0; i < XMAX_CHANNELS; ++i)
    {
        const int y = XFIRST_ROW + i * XROW_STEP;
        receiveNames[(size_t) i].XsetBounds (90, y, receiveSide - 120, XROW_HEIGHT);
        transmitNames[(size_t) i].setBounds (receiveSide + 90, y, columnWidth, XROW_HEIGHT);
        transmitLabels[(size_t) i].XsetBounds (receiveSide + columnWidth + 100, y, columnWidth, XROW_HEIGHT);
        muteButtons[(size_t) i].setBounds (w - 60, y, 40, XROW_HEIGHT);
    }
    muteAll.setBounds (w - 120, 30, 100, XROW_HEIGHT);
    unmuteAll.setBounds (w - 120, 50, 100, XROW_HEIGHT);
}

void XDanteDeviceSetupChannelScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND));
    if (XgetDevice() == nullptr)
        return;
    const int w = getWidth(), h = getHeight();
    const int receiveSide = (int) (0.4 * w);
    const int transmitSide = (int) (0.6 * w);
    const int columnWidth = (transmitSide - 160) / 2;

    g.setColour (juce::Colour (XFRAME));
    g.drawRoundedRectangle (10.0f, 10.0f, (float) (receiveSide - 20), (float) (h - 20), 5.0f, 1.0f);
    g.drawRoundedRectangle ((float) (receiveSide + 10), 10.0f, (float) (transmitSide - 20), (float) (h - 20), 5.0f, 1.0f);

    g.setColour (juce::Colour (XTITLE));
    g.setFont (juce::Font (XLABEL_FONT, juce::Font::bold));
    g.drawText (XgetUIText (286), 10, 10, receiveSide - 20, 20, juce::Justification::centred);
    g.drawText (XgetUIText (287), receiveSide + 10, 10, transmitSide - 20, 20, juce::Justification::centred);

    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (XTITLE_FONT));
    g.drawText (XgetUIText (114), 90, 75, receiveSide - 120, 20, juce::Justification::centred);
    g.drawText (XgetUIText (114), receiveSide + 90, 75, columnWidth, 20, juce::Justification::centred);
    g.drawText (XgetUIText (112), receiveSide + columnWidth + 100, 75, columnWidth, 20, juce::Justification::centred);

    // The captions use the colour and font set for the column headings above. Rows outside the
    // clip area are skipped, which saves text drawing when only part of a long list needs
    // repainting.
    const auto clip = g.getClipBounds();
    for (const bool input : { true, false })
    {
        const auto captions = XgetRowCaptions (input);
        const int x = input ? 25 : receiveSide + 25;
        for (int i = 0; i < captions.size(); ++i)
        {
            const int y = XFIRST_ROW + i * XROW_STEP;
            if (y > clip.getBottom() || y + XROW_HEIGHT < clip.getY())
                continue;
            g.drawText (captions[i], x, y, 60, XROW_HEIGHT, juce::Justification::centredLeft);
        }
    }
}
