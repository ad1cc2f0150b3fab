/*
 * Shows and edits the Bluetooth settings of a device, provided it is an
 * XDorvanDraskIOPhysicalDevice. Binding and state changes fill the controls through
 * xloadBluetoothSettings. The radio, pairing and LED toggles send their change at once, while
 * name, mode, profile and PIN settings are editable only after "Modify" and go out together
 * through xapply. The flag editing drives this split, and xupdateEditState must run after each
 * change to it so that the controls match.
 */
#include "ui/setup/XDeviceSetupBluetoothScreen.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/setup/XDeviceSetupNameCheck.h"

namespace
{
    constexpr float kLabelFontDeviceSetupBluetoothScreen = 15.0f;
    constexpr float kTitleFontDeviceSetupBluetoothScreen = 12.0f;

    juce::String stateText (bool on) { return XgetUIText (on ? 940 : 941); }

    // Only colours the button; the on or off state itself lives in the screen's flags, not in the
    // button's toggle state.
    void colourToggle (juce::TextButton& button, bool on)
    {
        button.setColour (juce::TextButton::buttonColourId,
                          juce::Colour (on ? XDeviceSetupBluetoothScreen::XENABLED : XDeviceSetupBluetoothScreen::XDISABLED));
    }
}

XDeviceSetupBluetoothScreen::XDeviceSetupBluetoothScreen()
    : XDeviceSetupScreen ("Bluetooth Configuration"),
      cancelButton (XgetUIText (80)),
      modifyButton (XgetUIText (615)),
      applyButton (XgetUIText (225)),
      clearButton (XgetUIText (963)),
      disconnectButton (XgetUIText (964))
{
    // Item IDs are the setting plus 1, because a combo box uses ID 0 for no selection. Loading
    // adds 1 and xapply takes it off again, so new items must keep this numbering.
    modeComboBox.addItem ("Manual - Always require pairing button press", 1);
    modeComboBox.addItem ("Reconnect - Allow reconnection from host device", 2);
    profileComboBox.addItem ("HFP", 1);
    profileComboBox.addItem ("A2DP + AVRCP", 2);
    profileComboBox.addItem ("HFP + A2DP + AVRCP", 3);
    for (auto* box : { &modeComboBox, &profileComboBox })
        box->addListener (this);
    pinEditor.setPasswordCharacter (XPIN_MASK);
    for (auto* e : { &nameEditor, &pinEditor })
    {
        e->setFont (juce::Font (kLabelFontDeviceSetupBluetoothScreen));
        e->addListener (this);
    }
    const std::pair<juce::TextButton*, const char*> toggles[] {
        { &radioButton, "Radio " }, { &pinButton, "PIN Code " }, { &pairingButton, "Pairing Button " }, { &ledButton, "Bluetooth LED " }
    };
    for (auto& [button, prefix] : toggles)
    {
        // Starts as off; the first load replaces text and colour with the device's state.
        button->setButtonText (prefix + stateText (false));
        colourToggle (*button, false);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    }
    for (auto* b : { &radioButton, &pinButton, &cancelButton, &modifyButton, &applyButton, &pairingButton, &ledButton,
                     &clearButton, &disconnectButton })
        b->addListener (this);
    // The name being typed keeps the focus while the edit row is clicked:
    // "Apply" checks it itself.
    for (auto* b : { &cancelButton, &modifyButton, &applyButton })
        b->setWantsKeyboardFocus (false);
}

XDeviceSetupBluetoothScreen::~XDeviceSetupBluetoothScreen()
{
    // The device is released while the controls still exist, because XphysicalDeviceStateChanged
    // writes to them.
    XDeviceSetupScreen::XreleasePhysicalDevice();
    for (auto* e : { &nameEditor, &pinEditor })
        e->removeListener (this);
    for (auto* box : { &modeComboBox, &profileComboBox })
        box->removeListener (this);
    for (auto* b : { &radioButton, &pinButton, &cancelButton, &modifyButton, &applyButton, &pairingButton, &ledButton,
                     &clearButton, &disconnectButton })
        b->removeListener (this);
}

XDorvanDraskIOPhysicalDevice* XDeviceSetupBluetoothScreen::xdraskDevice() const
{
    // Null without a device and also for a device of another type, so callers need only one test.
    return dynamic_cast<XDorvanDraskIOPhysicalDevice*> (XgetPhysicalDevice());
}

// --- binding -----------------------------------------------------------------------------------------

void XDeviceSetupBluetoothScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    // Must come first: xdraskDevice reads the device that the base class stores here.
    XDeviceSetupScreen::XsetPhysicalDevice (device);
    auto* drask = xdraskDevice();
    if (drask == nullptr)
        return;
    // Binding a device drops an edit left open on the previous one.
    editing = false;
    // Shows all the buttons, including "Apply" and "Cancel"; xupdateEditState below then hides
    // those that do not fit the edit state.
    xshowChildren ({ &radioButton, &nameEditor, &modeComboBox, &profileComboBox, &pinButton, &pinEditor,
                     &cancelButton, &modifyButton, &applyButton, &pairingButton, &ledButton, &clearButton,
                     &disconnectButton });
    // Queued on the wall-panel proxy (none: nothing read).
    if (drask->XisOnline())
        drask->XrunRemoteCommand41();
    xloadBluetoothSettings();
    xupdateEditState();
    // The height is fixed, while the width stays as the dialog set it.
    setBounds (0, 0, getWidth(), XHEIGHT);
}

void XDeviceSetupBluetoothScreen::XphysicalDeviceStateChanged (XPhysicalDevice*)
{
    xloadBluetoothSettings();
    repaint();
}

// --- settings ----------------------------------------------------------------------------------------

void XDeviceSetupBluetoothScreen::xloadBluetoothSettings()
{
    auto* drask = xdraskDevice();
    if (drask == nullptr)
        return;
    // Without the proxy's record nothing is read: no list choice, no PIN
    // code, the flags and the stored name as they were.
    int mode = -1, profile = -1;
    // Mode and profile start at -1, so if they are not filled in, the lists get ID 0 and show no
    // choice.
    juce::String pinCode;
    drask->XgetBluetoothSettings (radioEnabled, storedName, pairingEnabled, ledEnabled, mode, profile, pinRequired, pinCode);

    radioButton.setButtonText ("Radio " + stateText (radioEnabled));
    pairingButton.setButtonText ("Pairing Button " + stateText (pairingEnabled));
    ledButton.setButtonText ("Bluetooth LED " + stateText (ledEnabled));
    pinButton.setButtonText ("PIN Code " + stateText (pinRequired));
    colourToggle (radioButton, radioEnabled);
    colourToggle (pairingButton, pairingEnabled);
    colourToggle (ledButton, ledEnabled);
    colourToggle (pinButton, radioEnabled);

    nameEditor.setText (storedName, true);
    pinEditor.setText (pinCode, true);
    // Mode 1 selects ID 2, the "Reconnect" entry.
    XselectComboItemOrNothing (modeComboBox, mode + 1);
    XselectComboItemOrNothing (profileComboBox, profile + 1);
}

void XDeviceSetupBluetoothScreen::xupdateEditState()
{
    // The background colour follows the same flag as the enabled state, so a field that looks
    // editable is editable.
    const auto background = juce::Colour (editing ? XEDITABLE : XREADONLY);
    for (auto* e : { &nameEditor, &pinEditor })
    {
        e->setEnabled (editing);
        e->setColour (juce::TextEditor::backgroundColourId, background);
    }
    for (auto* box : { &modeComboBox, &profileComboBox })
    {
        box->setEnabled (editing);
        box->setColour (juce::ComboBox::backgroundColourId, background);
    }
    pinButton.setEnabled (editing);
    // "Modify" gives way to "Apply" and "Cancel" during an edit, so an edit cannot be started
    // twice.
    applyButton.setVisible (editing);
    cancelButton.setVisible (editing);
    modifyButton.setVisible (! editing);
}

// --- the user's changes ------------------------------------------------------------------------------

void XDeviceSetupBluetoothScreen::buttonClicked (juce::Button* button)
{
    auto* drask = xdraskDevice();
    // Apply and Cancel are handled before the online test, so an open edit can be ended while the
    // device is offline.
    const bool online = drask != nullptr && drask->XisOnline();
    if (button == &applyButton)
    {
        // A refused name keeps the edit open and sends nothing.
        if (xcheckName())
        {
            // The edit closes before anything is sent. The fields are then disabled but keep their
            // contents, which xapply reads. Offline, the edit still closes and nothing is sent.
            editing = false;
            xupdateEditState();
            if (online)
                xapply (drask);
        }
    }
    else if (button == &cancelButton)
    {
        editing = false;
        // Loading again replaces the typed values and a PIN requirement that was flipped but not
        // applied.
        if (online)
            xloadBluetoothSettings();
        xupdateEditState();
    }
    else if (! online)
    {
        // From here on the device is known to be online, so the branches below use drask without a
        // null test.
        return;
    }
    else if (button == &radioButton)
    {
        // The flag is flipped locally, shown and then sent, without waiting for the device; the
        // next load overwrites it with the value read.
        radioEnabled = ! radioEnabled;
        radioButton.setButtonText (stateText (radioEnabled));   // the prefix returns with the next load
        colourToggle (radioButton, radioEnabled);
        drask->XsetBluetoothEnable (radioEnabled);
    }
    else if (button == &pairingButton)
    {
        pairingEnabled = ! pairingEnabled;
        pairingButton.setButtonText ("Pairing Button " + stateText (pairingEnabled));
        colourToggle (pairingButton, pairingEnabled);
        drask->XsetBluetoothPairing (pairingEnabled);
    }
    else if (button == &ledButton)
    {
        ledEnabled = ! ledEnabled;
        ledButton.setButtonText ("LED " + stateText (ledEnabled));   // the full prefix returns with the next load
        colourToggle (ledButton, ledEnabled);
        drask->XsetBluetoothLED (ledEnabled);
    }
    else if (button == &pinButton)
    {
        // The button is disabled outside an edit as well; this test keeps the flag unchanged even
        // if a click still arrives.
        if (! editing)
            return;
        // Goes out with "Apply".
        pinRequired = ! pinRequired;
        pinButton.setButtonText ("PIN Code " + stateText (pinRequired));
        colourToggle (pinButton, pinRequired);
    }
    else if (button == &clearButton)
    {
        drask->XclearBluetoothPairing();
    }
    else if (button == &disconnectButton)
    {
        drask->XdisconnectBluetooth();
    }
    else if (button == &modifyButton)
    {
        // Sends nothing; it only unlocks the fields.
        editing = true;
        xupdateEditState();
    }
    else
    {
        // An unknown button skips the repaint.
        return;
    }
    repaint();
}

// Needs a device that is not null; buttonClicked calls it only when online and after the name
// check has passed.
void XDeviceSetupBluetoothScreen::xapply (XDorvanDraskIOPhysicalDevice* drask)
{
    // One request-reply exchange each, in this order; the results are not
    // examined (a refused value shows again at the next binding).
    storedName = nameEditor.getText();
    drask->XsetBluetoothBroadcastName (storedName);
    // With nothing selected the ID is 0 and the mode is left alone on the device. ID 2 sends mode
    // 1. The profile below works the same way.
    if (const int mode = modeComboBox.getSelectedId(); mode >= 1)
        drask->XsetBluetoothConnectionMode (mode - 1);
    if (const int profile = profileComboBox.getSelectedId(); profile >= 1)
        drask->XsetBluetoothSupportedProfile (profile - 1);
    drask->XsetBluetoothPinCode (pinEditor.getText());
    drask->XsetBluetoothPIN (pinRequired);
    // Comes last, once the values it is to apply have been sent.
    drask->XapplyBluetoothConfig();
}

// --- the name check ----------------------------------------------------------------------------------

bool XDeviceSetupBluetoothScreen::xcheckName()
{
    // A true result lets "Apply" go on. storedName holds the name last loaded or sent.
    return XcheckDeviceSettingName (nameEditor, "Bluetooth ", storedName);
}

// Either editor checks the broadcast name.
void XDeviceSetupBluetoothScreen::textEditorReturnKeyPressed (juce::TextEditor&) { xcheckName(); }
void XDeviceSetupBluetoothScreen::textEditorEscapeKeyPressed (juce::TextEditor&) { xcheckName(); }
void XDeviceSetupBluetoothScreen::textEditorFocusLost (juce::TextEditor&) { xcheckName(); }

// --- drawing -----------------------------------------------------------------------------------------

void XDeviceSetupBluetoothScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (XBACKGROUND));
    g.setColour (juce::Colour (XFRAME));
    // Both frames follow the width, unlike the controls, which resized puts at fixed places. At a
    // width of 576 the outer frame runs from x 50 to 526 and the inner from 70 to 476, so the name
    // editor and the lists, ending at 460, stay inside.
    g.drawRoundedRectangle (juce::Rectangle<int> (50, 10, w - 100, 280).toFloat(), 5.0f, 1.0f);
    g.drawRoundedRectangle (juce::Rectangle<int> (70, 50, w - 170, 140).toFloat(), 5.0f, 1.0f);
    g.setColour (juce::Colour (XTITLE));
    g.setFont (juce::Font (kTitleFontDeviceSetupBluetoothScreen));
    g.drawText ("Bluetooth Configuration", 55, 12, 200, 15, juce::Justification::centredLeft);
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (kLabelFontDeviceSetupBluetoothScreen));
    // One caption each for the name, mode and profile rows. The PIN row needs none, as its button
    // carries its own text.
    const int captions[] { 966, 968, 970 };
    // The rows fall at y 55, 80 and 105, the same as the three controls in resized, so a moved row
    // must change in both places. The captions end at x 193, just before the controls at 195.
    for (int k = 0; k < 3; ++k)
        g.drawText (XgetUIText (captions[k]), 75, 55 + 25 * k, 118, 18, juce::Justification::centredLeft);
}

void XDeviceSetupBluetoothScreen::resized()
{
    // These positions do not depend on the component's size, so a wider screen leaves more room on
    // the right.
    radioButton.setBounds (195, 30, 100, 18);
    nameEditor.setBounds (195, 55, 265, 18);
    modeComboBox.setBounds (195, 80, 265, 18);
    profileComboBox.setBounds (195, 105, 265, 18);
    pinButton.setBounds (195, 130, 100, 18);
    pinEditor.setBounds (305, 130, 155, 18);
    cancelButton.setBounds (155, 160, 100, 20);
    modifyButton.setBounds (155 + 170, 160, 100, 20);
    applyButton.setBounds (155 + 2 * 170, 160, 100, 20);
    pairingButton.setBounds (195, 205, 265, 18);
    ledButton.setBounds (195, 230, 265, 18);
    clearButton.setBounds (195, 255, 130, 18);
    disconnectButton.setBounds (330, 255, 130, 18);
}
