#pragma once
#include "ui/setup/XDeviceSetupScreen.h"

class XDorvanDraskIOPhysicalDevice;

// The "USB Config" tab of a wall-panel I/O device whose USB port connects a
// computer as an audio device ("DRASK-IO-USB"). Binding reads the port's
// settings (remote command 42 while online).
//
// The port toggle sends "/CPU/USB/Enable" at once (online only). The device
// name the port presents (1 to 32 characters) and the connection type are
// edited between "Modify Config" and "Apply" / "Cancel"; "Apply" sends
// "/CPU/USB/Name", "/CPU/USB/ID" (only when a type is chosen) and
// "/CPU/USB/ConfigApply", then reads the settings back (42): the stored
// name changes when that read returns.
//
// Message thread only.
class XDeviceSetupUSBScreen : public XDeviceSetupScreen,
                              private juce::TextEditor::Listener,
                              private juce::ComboBox::Listener
{
public:
    // The shared colours come from XSetupLook (through XDeviceSetupScreen).
    static constexpr juce::uint32 XPORT = 0xff808080;   // the port toggle, in both states
    static constexpr int XHEIGHT = 185;

    XDeviceSetupUSBScreen();
    ~XDeviceSetupUSBScreen() override;

    void XsetPhysicalDevice (XPhysicalDevice* device) override;
    // The settings were read: shown again, whichever device read them.
    void XphysicalDeviceStateChanged (XPhysicalDevice* device) override;
    void buttonClicked (juce::Button* button) override;

    // --- what the screen holds and shows (tests and paint) -----------------------------------
    bool XisPortEnabled() const { return portEnabled; }
    const juce::String& XgetStoredName() const { return storedName; }
    bool XisEditing() const { return editing; }
    juce::TextEditor& XgetNameEditor() { return nameEditor; }
    juce::ComboBox& XgetTypeComboBox() { return typeComboBox; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }
    juce::TextButton& XgetModifyButton() { return modifyButton; }
    juce::TextButton& XgetApplyButton() { return applyButton; }
    juce::TextButton& XgetPortButton() { return portButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    // A choice counts only when "Apply" sends it.
    void comboBoxChanged (juce::ComboBox*) override {}

    XDorvanDraskIOPhysicalDevice* xdraskDevice() const;
    void xloadUSBSettings();
    void xupdateEditState();
    // 1 to 32 characters pass; otherwise the warning, the stored name back
    // in the editor, and false.
    bool xcheckName();

    juce::TextEditor nameEditor;
    juce::ComboBox typeComboBox;
    juce::TextButton cancelButton, modifyButton, applyButton;
    juce::TextButton portButton;

    bool portEnabled = false;
    juce::String storedName;
    bool editing = false;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupUSBScreen)
};
