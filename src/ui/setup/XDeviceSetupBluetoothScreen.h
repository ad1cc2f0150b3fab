#pragma once
#include "ui/setup/XDeviceSetupScreen.h"

class XDorvanDraskIOPhysicalDevice;

// The "Bluetooth Configuration" tab of a wall-panel I/O device with a
// Bluetooth receiver ("DRASK-IO-BT"). Binding reads the receiver's settings
// (remote command 41 while online) and shows them.
//
// Sent at once, one Set under "/CPU/BT/" each (online only):
//   the radio ("Enable"), the pairing button ("Pairing") and the LED ("LED")
//   toggles, "Clear Pairing History" ("ClearPairing") and "Disconnect Host"
//   ("Disconnect"), also while the configuration is being edited.
// Edited between "Modify Config" and "Apply" / "Cancel":
//   the broadcast name (1 to 32 characters), the connection mode, the
//   supported profiles, the PIN requirement and the PIN code (shown masked);
//   "Apply" sends BroadcastName, ConnectionMode and SupportedProfile (each
//   only when chosen), PinCode, PIN, then ConfigApply.
//
// A toggle is blue while enabled and grey while disabled, with white text;
// the PIN toggle takes its colour from the radio on every load.
//
// Message thread only.
class XDeviceSetupBluetoothScreen : public XDeviceSetupScreen,
                                    private juce::TextEditor::Listener,
                                    private juce::ComboBox::Listener
{
public:
    // The shared colours come from XSetupLook (through XDeviceSetupScreen).
    static constexpr juce::uint32 XENABLED = 0xff0000ff;
    static constexpr juce::uint32 XDISABLED = 0xff808080;
    static constexpr juce::juce_wchar XPIN_MASK = 0x2022;
    static constexpr int XHEIGHT = 310;

    XDeviceSetupBluetoothScreen();
    ~XDeviceSetupBluetoothScreen() override;

    void XsetPhysicalDevice (XPhysicalDevice* device) override;
    // The settings were read: shown again, whichever device read them.
    void XphysicalDeviceStateChanged (XPhysicalDevice* device) override;
    void buttonClicked (juce::Button* button) override;

    // --- what the screen holds and shows (tests and paint) -----------------------------------
    bool XisRadioEnabled() const { return radioEnabled; }
    bool XisPairingEnabled() const { return pairingEnabled; }
    bool XisLEDEnabled() const { return ledEnabled; }
    bool XisPINRequired() const { return pinRequired; }
    const juce::String& XgetStoredName() const { return storedName; }
    bool XisEditing() const { return editing; }
    juce::TextButton& XgetRadioButton() { return radioButton; }
    juce::TextEditor& XgetNameEditor() { return nameEditor; }
    juce::ComboBox& XgetModeComboBox() { return modeComboBox; }
    juce::ComboBox& XgetProfileComboBox() { return profileComboBox; }
    juce::TextButton& XgetPINButton() { return pinButton; }
    juce::TextEditor& XgetPINEditor() { return pinEditor; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }
    juce::TextButton& XgetModifyButton() { return modifyButton; }
    juce::TextButton& XgetApplyButton() { return applyButton; }
    juce::TextButton& XgetPairingButton() { return pairingButton; }
    juce::TextButton& XgetLEDButton() { return ledButton; }
    juce::TextButton& XgetClearPairingButton() { return clearButton; }
    juce::TextButton& XgetDisconnectButton() { return disconnectButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    // A choice counts only when "Apply" sends it.
    void comboBoxChanged (juce::ComboBox*) override {}

    XDorvanDraskIOPhysicalDevice* xdraskDevice() const;
    void xloadBluetoothSettings();
    void xupdateEditState();
    // The broadcast name: 1 to 32 characters pass; otherwise the warning,
    // the stored name back in the editor, and false.
    bool xcheckName();
    void xapply (XDorvanDraskIOPhysicalDevice* device);

    juce::TextButton radioButton;
    juce::TextEditor nameEditor;
    juce::ComboBox modeComboBox, profileComboBox;
    juce::TextButton pinButton;
    juce::TextEditor pinEditor;
    juce::TextButton cancelButton, modifyButton, applyButton;
    juce::TextButton pairingButton, ledButton;
    juce::TextButton clearButton, disconnectButton;

    bool radioEnabled = false, pairingEnabled = false, ledEnabled = false, pinRequired = false;
    juce::String storedName;
    bool editing = false;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupBluetoothScreen)
};
