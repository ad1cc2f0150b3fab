/*
 * Shows an amplifier's names, connection states and test controls, and sends the user's changes to
 * it. The settings member is the shared state: xloadAmpSettings() fills it from the device object
 * and pushes it into the widgets, xupdateControlStates() derives from it which controls are
 * enabled or visible, and paint() draws the rest. A user's change goes the other way, first into
 * settings and then to the device, because the send helpers take their values from there. editMode
 * says which name is being typed and also holds back the periodic read, so both must be kept in
 * step with the buttons.
 */
#include "ui/setup/XDeviceSetupPirelAmpScreen.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/setup/XDeviceSetupNameCheck.h"

namespace
{
    constexpr float kLabelFontDeviceSetupPirelAmpScreen = 15.0f;
    constexpr float kTitleFontDeviceSetupPirelAmpScreen = 12.0f;
    constexpr float kMarkFont = 11.0f;
    // Same order as sectionTops, which holds the y positions. Each frame has to end above the next
    // top: 10 + 80 = 90 lies before 100, 100 + 320 = 420 before 430, and the last one ends at 485,
    // inside XHEIGHT (500).
    constexpr int kFrameHeights[3] { 80, 320, 55 };
    constexpr const char* kSectionTitles[3] { "Microphone", "Loudspeakers", "Speaker Test" };

    // The warning prefix of each name, with its trailing blank.
    juce::String namePrefix (int index)
    {
        return index == 0 ? juce::String ("Mic ") : "Channel " + juce::String (index) + " ";
    }

    // Every non-zero state counts as on, so 1 and 2 both become 0 and only 0 becomes 1.
    juce::int32 toggled (juce::int32 state) { return state == 0 ? 1 : 0; }
}

XDeviceSetupPirelAmpScreen::XDeviceSetupPirelAmpScreen()
    : XDeviceSetupScreen ("Amp Config")
{
    for (size_t i = 0; i < XNUM_NAMES; ++i)
    {
        nameEditors[i].setFont (juce::Font (kLabelFontDeviceSetupPirelAmpScreen));
        nameEditors[i].addListener (this);
        modifyButtons[i].setButtonText (XgetUIText (220));
        applyButtons[i].setButtonText (XgetUIText (225));
        cancelButtons[i].setButtonText (XgetUIText (80));
        addAndMakeVisible (nameEditors[i]);
        for (auto* b : { &modifyButtons[i], &applyButtons[i], &cancelButtons[i] })
        {
            // The name being typed keeps the focus while its buttons are
            // clicked: "Apply" checks it itself.
            b->setWantsKeyboardFocus (false);
            b->addListener (this);
            addAndMakeVisible (*b);
        }
    }
    for (auto& b : testButtons)
    {
        b.setButtonText ("Test Tone");
        b.addListener (this);
        addAndMakeVisible (b);
    }
    // Item ids start at 1 because a JUCE combo box uses id 0 for "nothing selected". The device's
    // tone number is the id minus 1, so the order here fixes what is sent: "White Noise" is id 2
    // and goes out as 1.
    toneComboBox.addItem ("Pink Noise", 1);
    toneComboBox.addItem ("White Noise", 2);
    toneComboBox.addItem ("1KHz", 3);
    toneComboBox.addListener (this);
    addAndMakeVisible (toneComboBox);
    volumeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    volumeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The whole-number step matters: sliderValueChanged() casts the value to an integer.
    volumeSlider.setRange (0.0, 50.0, 1.0);
    volumeSlider.addListener (this);
    addAndMakeVisible (volumeSlider);
    speakerTestButton.setButtonText ("Initiate Speaker Test");
    speakerTestButton.addListener (this);
    addAndMakeVisible (speakerTestButton);
    setSize (getWidth(), XHEIGHT);
}

XDeviceSetupPirelAmpScreen::~XDeviceSetupPirelAmpScreen()
{
    // Naming the class makes plain which version runs, as a destructor does not dispatch to a
    // derived class. It comes first so that the timer is stopped while the widgets still exist.
    XDeviceSetupPirelAmpScreen::XreleasePhysicalDevice();
    for (size_t i = 0; i < XNUM_NAMES; ++i)
    {
        nameEditors[i].removeListener (this);
        for (auto* b : { &modifyButtons[i], &applyButtons[i], &cancelButtons[i] })
            b->removeListener (this);
    }
    for (auto& b : testButtons)
        b.removeListener (this);
    toneComboBox.removeListener (this);
    volumeSlider.removeListener (this);
    speakerTestButton.removeListener (this);
}

XDorvanDraskIOPhysicalDevice* XDeviceSetupPirelAmpScreen::xampDevice() const
{
    // Null when nothing is bound and also when the bound device is of another type, so every
    // caller tests the result before using it.
    return dynamic_cast<XDorvanDraskIOPhysicalDevice*> (XgetPhysicalDevice());
}

bool XDeviceSetupPirelAmpScreen::xisOnlineAmp() const
{
    auto* device = xampDevice();
    return device != nullptr && device->XisOnline();
}

// --- binding -----------------------------------------------------------------------------------------

void XDeviceSetupPirelAmpScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    // The base class has to take the device first, since xampDevice() asks it for the bound one.
    XDeviceSetupScreen::XsetPhysicalDevice (device);
    // Set before setBounds() below, because resized() and paint() compute their rows from these.
    sectionTops = { 10, 100, 430 };
    auto* amp = xampDevice();
    if (amp == nullptr)
        return;
    editMode = 0;
    // An offline amplifier gets no command, but its settings are still loaded below from what the
    // device object holds.
    if (amp->XisOnline())
        amp->XrunRemoteCommand44();
    xloadAmpSettings();
    xupdateControlStates();
    startTimer (XTIMER_MS);
    setBounds (0, 0, getWidth(), XHEIGHT);
}

void XDeviceSetupPirelAmpScreen::XreleasePhysicalDevice()
{
    stopTimer();
    XDeviceSetupScreen::XreleasePhysicalDevice();
}

void XDeviceSetupPirelAmpScreen::XphysicalDeviceStateChanged (XPhysicalDevice*)
{
    // Load first: the control states depend on the startTest and channelTest values just read.
    xloadAmpSettings();
    xupdateControlStates();
}

void XDeviceSetupPirelAmpScreen::timerCallback()
{
    // A tick that finds the screen hidden ends the polling but still runs the read below. Within
    // this class only XsetPhysicalDevice() starts the timer again.
    if (! isShowing())
        stopTimer();
    auto* amp = xampDevice();
    // No read while a name is being edited, because a load writes the stored names into all five
    // editors and would replace the text being typed.
    if (amp != nullptr && editMode == 0 && amp->XisOnline())
        amp->XrunRemoteCommand44();
}

// --- settings ----------------------------------------------------------------------------------------

void XDeviceSetupPirelAmpScreen::xloadAmpSettings()
{
    auto* amp = xampDevice();
    if (amp == nullptr)
        return;
    auto& s = settings;
    amp->XgetIODeviceSettings (s.names[0], s.names[1], s.names[2], s.names[3], s.names[4], s.inputStatus,
                               s.outputStatus[0], s.outputStatus[1], s.outputStatus[2], s.outputStatus[3],
                               s.channelTest[0], s.channelTest[1], s.channelTest[2], s.channelTest[3], s.testTone,
                               s.testVolume, s.startTest);
    // The false here and dontSendNotification below keep the listeners quiet. Otherwise showing a
    // value that was just read would count as a user's change and send it back to the device.
    for (size_t i = 0; i < XNUM_NAMES; ++i)
        nameEditors[i].setText (s.names[i], false);
    XselectComboItemOrNothing (toneComboBox, s.testTone + 1);
    volumeSlider.setValue ((double) s.testVolume, juce::dontSendNotification);
    repaint();
}

void XDeviceSetupPirelAmpScreen::xupdateControlStates()
{
    auto* amp = xampDevice();
    if (amp != nullptr && ! amp->XisOnline())
        editMode = 0;   // the typed text stays until the next load
    // A running all-speakers test locks the names, the channel tests, the tone and the volume;
    // only its own button stays usable, apart from the "Apply" and "Cancel" of an edit already
    // begun.
    const bool testOff = settings.startTest == 0;
    for (size_t i = 0; i < XNUM_NAMES; ++i)
    {
        // editMode is the name index plus one, so that 0 can mean no edit: with editMode 3 this is
        // true for i = 2, channel 2.
        const bool own = editMode == (int) i + 1;
        const bool editable = own && testOff;
        nameEditors[i].setEnabled (editable);
        nameEditors[i].setColour (juce::TextEditor::backgroundColourId, juce::Colour (editable ? XEDITABLE : XREADONLY));
        // "Modify" and "Apply" lie on the same spot, so their conditions must exclude each other:
        // one needs own to be false, the other needs it true.
        modifyButtons[i].setVisible (! own && testOff);
        applyButtons[i].setVisible (own);
        cancelButtons[i].setVisible (own);
    }
    for (size_t c = 0; c < XNUM_CHANNELS; ++c)
    {
        testButtons[c].setEnabled (testOff);
        testButtons[c].setButtonText (settings.channelTest[c] == 0 ? "Test Tone" : "Testing");
    }
    toneComboBox.setEnabled (testOff);
    volumeSlider.setEnabled (testOff);
    // Stays enabled: a second click stops the test.
    speakerTestButton.setButtonText (testOff ? "Initiate Speaker Test" : "All Speakers Test in Progress");
}

// --- the user's changes ------------------------------------------------------------------------------

bool XDeviceSetupPirelAmpScreen::xsendName (XDorvanDraskIOPhysicalDevice& amp, int index)
{
    // Sends the stored name, not the editor's text, so the caller has to update settings.names
    // first.
    const auto& name = settings.names[(size_t) index];
    switch (index)
    {
        case 0: return amp.XsetAmpMicName (name);
        case 1: return amp.XsetAmpChannel1Name (name);
        case 2: return amp.XsetAmpChannel2Name (name);
        case 3: return amp.XsetAmpChannel3Name (name);
        default: return amp.XsetAmpChannel4Name (name);
    }
}

bool XDeviceSetupPirelAmpScreen::xsendChannelTest (XDorvanDraskIOPhysicalDevice& amp, int channel)
{
    // Channels count from 1 and the array from 0. The state must already be toggled when this
    // runs, as it is sent as it stands.
    const auto state = settings.channelTest[(size_t) channel - 1];
    switch (channel)
    {
        case 1: return amp.XsetAmpChannel1Test (state);
        case 2: return amp.XsetAmpChannel2Test (state);
        case 3: return amp.XsetAmpChannel3Test (state);
        default: return amp.XsetAmpChannel4Test (state);
    }
}

void XDeviceSetupPirelAmpScreen::buttonClicked (juce::Button* button)
{
    auto* amp = xampDevice();
    if (amp == nullptr || ! amp->XisOnline())
        return;
    // Set by the first match, which ends the loops; a button that matches nothing leaves the
    // states and the picture untouched.
    bool handled = false;
    for (int i = 0; i < XNUM_NAMES && ! handled; ++i)
    {
        const auto k = (size_t) i;
        if (button == &modifyButtons[k])
        {
            editMode = i + 1;
            handled = true;
        }
        else if (button == &applyButtons[k])
        {
            // A refused name leaves the edit as it is and sends nothing.
            if (xcheckName (i))
            {
                editMode = 0;
                settings.names[k] = nameEditors[k].getText();
                xsendName (*amp, i);   // also stored in the record; the next read shows what the device kept
            }
            handled = true;
        }
        else if (button == &cancelButtons[k])
        {
            // Nothing is sent: the name last loaded or applied goes back into the editor.
            editMode = 0;
            nameEditors[k].setText (settings.names[k], false);
            handled = true;
        }
    }
    for (int c = 1; c <= XNUM_CHANNELS && ! handled; ++c)
    {
        if (button == &testButtons[(size_t) c - 1])
        {
            // A reference, so the toggle lands in settings, where xsendChannelTest() and the
            // button caption pick it up. From 0 the state becomes 1, 1 is sent, and the button
            // reads "Testing" without waiting for the next read.
            auto& state = settings.channelTest[(size_t) c - 1];
            state = toggled (state);
            xsendChannelTest (*amp, c);
            handled = true;
        }
    }
    if (! handled && button == &speakerTestButton)
    {
        // Stored before xupdateControlStates() runs below, which locks or frees the other controls
        // by this value.
        settings.startTest = toggled (settings.startTest);
        amp->XstartAmpTest (settings.startTest);
        handled = true;
    }
    if (! handled)
        return;
    xupdateControlStates();
    repaint();
}

void XDeviceSetupPirelAmpScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &toneComboBox)
        return;
    auto* amp = xampDevice();
    if (amp == nullptr || ! amp->XisOnline())
    {
        // Reloading puts the stored tone back in the box, so the screen does not show a choice the
        // amplifier never received.
        xloadAmpSettings();
        return;
    }
    settings.testTone = toneComboBox.getSelectedId() - 1;
    amp->XsetAmpTestTone (settings.testTone);
}

void XDeviceSetupPirelAmpScreen::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &volumeSlider)
        return;
    auto* amp = xampDevice();
    if (amp == nullptr || ! amp->XisOnline())
    {
        xloadAmpSettings();
        return;
    }
    settings.testVolume = (juce::int32) volumeSlider.getValue();
    amp->XsetAmpTestVolume (settings.testVolume);
    // The level text beside the slider is drawn by paint(), not by a widget, so it needs a repaint
    // to follow.
    repaint();
}

// --- the name check ----------------------------------------------------------------------------------

int XDeviceSetupPirelAmpScreen::xindexOf (const juce::TextEditor& editor) const
{
    for (size_t i = 0; i < XNUM_NAMES; ++i)
        if (&editor == &nameEditors[i])
            return (int) i;
    return -1;
}

bool XDeviceSetupPirelAmpScreen::xcheckName (int index)
{
    return XcheckDeviceSettingName (nameEditors[(size_t) index], namePrefix (index), settings.names[(size_t) index]);
}

void XDeviceSetupPirelAmpScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return only checks the name. It neither sends it nor ends the edit; that takes "Apply".
    if (const int i = xindexOf (editor); i >= 0)
        xcheckName (i);
}

void XDeviceSetupPirelAmpScreen::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    // Escape checks like Return; it does not cancel the edit.
    if (const int i = xindexOf (editor); i >= 0)
        xcheckName (i);
}

void XDeviceSetupPirelAmpScreen::textEditorFocusLost (juce::TextEditor& editor)
{
    // The name buttons do not take the focus, so a click on "Apply" does not come through here
    // first and a bad name is not checked twice.
    if (const int i = xindexOf (editor); i >= 0)
        xcheckName (i);
}

// --- drawing -----------------------------------------------------------------------------------------

int XDeviceSetupPirelAmpScreen::xchannelRowTop (int channel) const
{
    // With the section at 100, channel 1 lies at 120 and channel 4 at 285. Channel 5 does not
    // exist, but paint() and resized() pass it to place the tone row at 340.
    return sectionTops[1] + 20 + XROW_SPACING * (channel - 1);
}

juce::Rectangle<int> XDeviceSetupPirelAmpScreen::XgetStateCircle (int index) const
{
    // The state stands on a second line below the name: 30 pixels down for the microphone, 25 for
    // a channel. Channel 2 has its row at 175, its line at 200 and its circle at 202.
    const int line = index == 0 ? sectionTops[0] + 50 : xchannelRowTop (index) + 25;
    return { 195, line + 2, 16, 16 };
}

juce::String XDeviceSetupPirelAmpScreen::XgetVolumeText() const
{
    return juce::String (settings.testVolume - 50) + "dB";
}

void XDeviceSetupPirelAmpScreen::xpaintState (juce::Graphics& g, int index, int state) const
{
    const auto circle = XgetStateCircle (index);
    // An outline of width 2 reaches one pixel outside its path, so the path is drawn one pixel in
    // to stay within the 16 by 16 circle.
    const auto ring = circle.toFloat().reduced (1.0f);
    const juce::Rectangle<int> text (circle.getRight() + 6, circle.getY() - 2, 120, 20);
    const auto green = juce::Colour (XGREEN);
    juce::String caption;
    juce::String mark;
    auto textColour = juce::Colour (XLABEL);
    // The microphone and the channels number their states differently: 1 is a good state for index
    // 0 but a cable fault for a channel. A state outside the known ones leaves the caption empty
    // and draws nothing.
    if (index == 0)
    {
        if (state == 0)
        {
            g.setColour (green);
            g.drawEllipse (ring, 2.0f);
            caption = "PoE Power off";
        }
        else if (state == 1)
        {
            g.setColour (green);
            g.fillEllipse (circle.toFloat());
            caption = "PoE Active";
        }
    }
    else
    {
        switch (state)
        {
            case 0:
                g.setColour (green);
                g.drawEllipse (ring, 2.0f);
                caption = "Not Connected";
                break;
            case 1:
                g.setColour (juce::Colour (XRED));
                g.drawEllipse (ring, 2.0f);
                caption = "Cable Fault";
                textColour = juce::Colour (XRED);
                break;
            case 2:
            case 3:
                g.setColour (green);
                g.fillEllipse (circle.toFloat());
                // The mark is not the state number: state 2 shows "2", but state 3 shows "1".
                mark = state == 2 ? "2" : "1";
                caption = "Connected";
                break;
            default:
                break;
        }
    }
    // Drawn after the circle is filled, as the white digit would otherwise be covered.
    if (mark.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (kMarkFont, juce::Font::bold));
        g.drawText (mark, circle, juce::Justification::centred);
    }
    if (caption.isNotEmpty())
    {
        g.setColour (textColour);
        g.setFont (juce::Font (kLabelFontDeviceSetupPirelAmpScreen));
        g.drawText (caption, text, juce::Justification::centredLeft);
    }
}

void XDeviceSetupPirelAmpScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (XBACKGROUND));
    for (size_t s = 0; s < 3; ++s)
    {
        g.setColour (juce::Colour (XFRAME));
        g.drawRoundedRectangle (juce::Rectangle<int> (50, sectionTops[s], w - 100, kFrameHeights[s]).toFloat(), 5.0f, 1.0f);
        g.setColour (juce::Colour (XTITLE));
        g.setFont (juce::Font (kTitleFontDeviceSetupPirelAmpScreen));
        g.drawText (kSectionTitles[s], 55, sectionTops[s] + 2, 200, 15, juce::Justification::centredLeft);
    }
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (kLabelFontDeviceSetupPirelAmpScreen));
    g.drawText ("Microphone Name :", 55, sectionTops[0] + 20, 135, 20, juce::Justification::centredRight);
    xpaintState (g, 0, settings.inputStatus);

    for (int c = 1; c <= XNUM_CHANNELS; ++c)
    {
        const int row = xchannelRowTop (c);
        // Colour and font are set again for each row because xpaintState() and the separator line
        // leave their own behind.
        g.setColour (juce::Colour (XLABEL));
        g.setFont (juce::Font (kLabelFontDeviceSetupPirelAmpScreen));
        g.drawText ("Channel " + juce::String (c) + " :", 55, row, 135, 20, juce::Justification::centredRight);
        xpaintState (g, c, settings.outputStatus[(size_t) c - 1]);
        g.setColour (juce::Colour (XFRAME));
        // Rows are 55 apart, so the line falls 5 pixels above the next one; the line of channel 4,
        // at 335, parts it from the tone row at 340.
        g.drawHorizontalLine (row + 50, 60.0f, (float) (w - 60));
    }
    const int toneRow = xchannelRowTop (XNUM_CHANNELS + 1);
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (kLabelFontDeviceSetupPirelAmpScreen));
    g.drawText ("Test Tone :", 55, toneRow, 135, 20, juce::Justification::centredRight);
    g.drawText ("Test Volume :", 55, toneRow + 30, 135, 20, juce::Justification::centredRight);
    g.drawText (XgetVolumeText(), 400, toneRow + 30, 60, 20, juce::Justification::centredLeft);
}

void XDeviceSetupPirelAmpScreen::resized()
{
    const int w = getWidth();
    for (int i = 0; i < XNUM_NAMES; ++i)
    {
        const auto k = (size_t) i;
        const int y = i == 0 ? sectionTops[0] + 20 : xchannelRowTop (i);
        nameEditors[k].setBounds (195, y, 200, 20);
        modifyButtons[k].setBounds (405, y, 50, 20);
        // Same place as "Modify", which it replaces during an edit; "Cancel" appears to its right.
        applyButtons[k].setBounds (405, y, 50, 20);
        cancelButtons[k].setBounds (465, y, 50, 20);
    }
    for (int c = 1; c <= XNUM_CHANNELS; ++c)
        testButtons[(size_t) c - 1].setBounds (335, xchannelRowTop (c) + 25, 60, 20);
    const int toneRow = xchannelRowTop (XNUM_CHANNELS + 1);
    toneComboBox.setBounds (195, toneRow, 200, 20);
    volumeSlider.setBounds (195, toneRow + 30, 200, 20);
    // Centred on the current width: at 700 wide it starts at 290.
    speakerTestButton.setBounds ((w - 120) / 2, sectionTops[2] + 22, 120, 20);
}
