/*
 * Lets the user view and change the USB name, connection type and port state of a Drask I/O
 * device. Binding requests a read and loads the settings held so far; each state change loads them
 * again. Name and type are edited behind Modify and sent together by Apply, with the editing flag
 * deciding which widgets are enabled and which buttons show. The port button works outside that
 * cycle and sends its change at once.
 */
#include "ui/setup/XDeviceSetupUSBScreen.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/setup/XDeviceSetupNameCheck.h"

namespace
{
    constexpr float kLabelFontDeviceSetupUSBScreen = 15.0f;
    constexpr float kTitleFontDeviceSetupUSBScreen = 12.0f;

    juce::String portText (bool on) { return "USB port " + XgetUIText (on ? 940 : 941); }
}

XDeviceSetupUSBScreen::XDeviceSetupUSBScreen()
    : XDeviceSetupScreen ("USB Config"),
      cancelButton (XgetUIText (80)),
      modifyButton (XgetUIText (615)),
      applyButton (XgetUIText (225)),
      portButton (portText (false))
{
    // Item ids are the device's type number plus 1, because a combo box uses id 0 for no
    // selection. "Line In/Out" is type 2 and id 3, so reordering the items changes what is sent.
    typeComboBox.addItem ("Speakerphone: Disable Computer AEC", 1);
    typeComboBox.addItem ("Speakerphone: Enabled Computer AEC", 2);
    typeComboBox.addItem ("Line In/Out", 3);
    typeComboBox.addListener (this);
    nameEditor.setFont (juce::Font (kLabelFontDeviceSetupUSBScreen));
    nameEditor.addListener (this);
    portButton.setColour (juce::TextButton::buttonColourId, juce::Colour (XPORT));
    portButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (XPORT));
    portButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    portButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    for (auto* b : { &cancelButton, &modifyButton, &applyButton, &portButton })
        b->addListener (this);
    // The name being typed keeps the focus while the edit row is clicked:
    // "Apply" checks it itself.
    for (auto* b : { &cancelButton, &modifyButton, &applyButton })
        b->setWantsKeyboardFocus (false);
}

XDeviceSetupUSBScreen::~XDeviceSetupUSBScreen()
{
    // Leaves the device before the widgets go, so no notice can reach a screen that is half
    // destroyed. Calling the base version by name makes plain that no override is expected to run
    // here.
    XDeviceSetupScreen::XreleasePhysicalDevice();
    nameEditor.removeListener (this);
    typeComboBox.removeListener (this);
    for (auto* b : { &cancelButton, &modifyButton, &applyButton, &portButton })
        b->removeListener (this);
}

XDorvanDraskIOPhysicalDevice* XDeviceSetupUSBScreen::xdraskDevice() const
{
    // Gives null both while unbound and for another kind of device, so callers test the result
    // before using it.
    return dynamic_cast<XDorvanDraskIOPhysicalDevice*> (XgetPhysicalDevice());
}

// --- binding -----------------------------------------------------------------------------------------

void XDeviceSetupUSBScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    XDeviceSetupScreen::XsetPhysicalDevice (device);
    auto* drask = xdraskDevice();
    if (drask == nullptr)
        return;
    // Binding ends an edit in progress without sending it, and xupdateEditState below then shows
    // the read-only state.
    editing = false;
    xshowChildren ({ &nameEditor, &typeComboBox, &cancelButton, &modifyButton, &applyButton, &portButton });
    if (drask->XisOnline())
        drask->XrunRemoteCommand42();
    // Shows what is held already; figures that arrive later come in through
    // XphysicalDeviceStateChanged.
    xloadUSBSettings();
    xupdateEditState();
    setBounds (0, 0, getWidth(), XHEIGHT);
}

void XDeviceSetupUSBScreen::XphysicalDeviceStateChanged (XPhysicalDevice*)
{
    xloadUSBSettings();
    repaint();
}

// --- settings ----------------------------------------------------------------------------------------

void XDeviceSetupUSBScreen::xloadUSBSettings()
{
    auto* drask = xdraskDevice();
    if (drask == nullptr)
        return;
    // Without the proxy's record: no type to choose, the flag and the
    // stored name as they were.
    int type = -1;
    drask->XgetUSBSettings (portEnabled, storedName, type);
    // The false keeps the editor from notifying its listeners, as this is not a change by the
    // user.
    nameEditor.setText (storedName, false);
    portButton.setButtonText (portText (portEnabled));
    // Turns the type into an item id: type 2 selects id 3, while the initial -1 gives 0, which no
    // item has.
    XselectComboItemOrNothing (typeComboBox, type + 1);
}

void XDeviceSetupUSBScreen::xupdateEditState()
{
    // Apply and Cancel show only during an edit and Modify only outside one. The port button is
    // not touched, so it stays usable in both states.
    const auto background = juce::Colour (editing ? XEDITABLE : XREADONLY);
    nameEditor.setEnabled (editing);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, background);
    typeComboBox.setEnabled (editing);
    typeComboBox.setColour (juce::ComboBox::backgroundColourId, background);
    applyButton.setVisible (editing);
    cancelButton.setVisible (editing);
    modifyButton.setVisible (! editing);
}

// --- the user's changes ------------------------------------------------------------------------------

void XDeviceSetupUSBScreen::buttonClicked (juce::Button* button)
{
    auto* drask = xdraskDevice();
    // True only with a non-null device, so the branches guarded by it can use drask without
    // another test.
    const bool online = drask != nullptr && drask->XisOnline();
    if (button == &applyButton)
    {
        // A refused name keeps the edit open and sends nothing.
        if (! xcheckName())
        {
            repaint();
            return;
        }
        editing = false;
        xupdateEditState();
        if (online)
        {
            // The results are not examined: the read afterwards shows what the device kept.
            drask->XsetUSBName (nameEditor.getText());
            // Id 0 means no type is selected, and then none is sent. Otherwise the id is turned
            // back into the type number: id 3 sends 2.
            if (const int id = typeComboBox.getSelectedId(); id >= 1)
                drask->XsetUSBID (id - 1);
            // Comes after both setters so that it covers the new name and type, and before the
            // read so that the read follows the change.
            drask->XapplyUSBConfig();
            drask->XrunRemoteCommand42();
        }
    }
    else if (button == &cancelButton)
    {
        // Nothing was sent during the edit, so leaving it takes no command. When online, loading
        // the settings puts the stored name and type back over what was typed or chosen.
        editing = false;
        if (online)
            xloadUSBSettings();
        xupdateEditState();
    }
    else if (! online)
    {
        // Stands after Apply and Cancel, so an edit can still be closed when the device has gone
        // offline, and before the port and Modify branches, which need the device.
        return;
    }
    else if (button == &portButton)
    {
        // The flag and the button text change at once, without waiting for the device; the next
        // xloadUSBSettings passes portEnabled to the device again to be filled.
        portEnabled = ! portEnabled;
        portButton.setButtonText (portText (portEnabled));
        drask->XsetUSBEnable (portEnabled);
    }
    else if (button == &modifyButton)
    {
        editing = true;
        xupdateEditState();
    }
    else
    {
        return;
    }
    repaint();
}

// --- the name check ----------------------------------------------------------------------------------

bool XDeviceSetupUSBScreen::xcheckName()
{
    // storedName is the name from the last load, not the text now in the editor.
    return XcheckDeviceSettingName (nameEditor, "USB ", storedName);
}

// Return, Escape and loss of focus all run the same check and ignore its result; none of them
// sends the name or ends the edit. Apply alone acts on a refusal.
void XDeviceSetupUSBScreen::textEditorReturnKeyPressed (juce::TextEditor&) { xcheckName(); }
void XDeviceSetupUSBScreen::textEditorEscapeKeyPressed (juce::TextEditor&) { xcheckName(); }
void XDeviceSetupUSBScreen::textEditorFocusLost (juce::TextEditor&) { xcheckName(); }

// --- drawing -----------------------------------------------------------------------------------------

void XDeviceSetupUSBScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (XBACKGROUND));
    g.setColour (juce::Colour (XFRAME));
    // The outer frame reaches down to 165 and holds all three rows. The inner one ends at 27 + 90
    // = 117, so it takes in the name and type rows but not the port row at 130. Both follow the
    // screen's width.
    g.drawRoundedRectangle (juce::Rectangle<int> (50, 10, w - 100, 155).toFloat(), 5.0f, 1.0f);
    g.drawRoundedRectangle (juce::Rectangle<int> (65, 27, w - 170, 90).toFloat(), 5.0f, 1.0f);
    g.setColour (juce::Colour (XTITLE));
    g.setFont (juce::Font (kTitleFontDeviceSetupUSBScreen));
    g.drawText ("USB Configuration", 55, 12, 200, 14, juce::Justification::centredLeft);
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (kLabelFontDeviceSetupUSBScreen));
    // Captions share the heights 30, 55 and 130 with the fields in resized, and end at 70 + 123 =
    // 193, just before the fields at 195.
    g.drawText ("USB Device Name", 70, 30, 123, 18, juce::Justification::centredLeft);
    g.drawText ("Connection Type", 70, 55, 123, 18, juce::Justification::centredLeft);
    g.drawText ("USB Port Enable", 70, 130, 123, 18, juce::Justification::centredLeft);
}

void XDeviceSetupUSBScreen::resized()
{
    // Positions are fixed and ignore the screen's width; the edit buttons stand 170 apart,
    // starting at 155.
    nameEditor.setBounds (195, 30, 265, 18);
    typeComboBox.setBounds (195, 55, 265, 18);
    cancelButton.setBounds (155, 85, 100, 20);
    modifyButton.setBounds (155 + 170, 85, 100, 20);
    applyButton.setBounds (155 + 2 * 170, 85, 100, 20);
    portButton.setBounds (195, 130, 265, 18);
}
