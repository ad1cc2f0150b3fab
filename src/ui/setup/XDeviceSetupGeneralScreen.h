#pragma once
#include "ui/setup/XDeviceSetupScreen.h"

class XHalvorinPhysicalDevice;

// The "General" tab: who the device is (name, serial number, MAC address,
// model, firmware version) and the device-wide actions: rename, set or clear
// the password, download the diagnostic report, the runtime log and the
// project backup into a file the user picks, and reboot. Sections (each a
// frame with its title; only shown ones take space):
//
//   "Device Name"                  a device is bound; editor, "Modify"/"Apply", "Cancel" while editing
//   "Device Identity"              a device is bound; 105 high, 130 with a serial number
//   "Device Security"              older-family device (current ones included) with SET_PASS
//   "Device Backup Data"           only when XsetBackupSectionShown turned it on
//   "Device Diagnostic Information" current-family DSP device whose proxy found "/root/report"
//   "Device Log Information"       current-family device whose proxy found the runtime log
//   "Device Reset"                 older family, REMOTE_RST, and the device unlocked
//
// Layout and enabled states are worked out when the screen is bound; the
// change callback only repaints. Commands go to the device's proxy as queued
// remote commands (1 name, 4 password, 0 reboot, 31 report, 43 log, 37
// backup); the messages confirm the queueing. Message thread only.
class XDeviceSetupGeneralScreen : public XDeviceSetupScreen,
                                  private juce::TextEditor::Listener
{
public:
    enum XSection
    {
        XNAME,
        XIDENTITY,
        XSECURITY,
        XBACKUP,
        XDIAGNOSTIC,
        XLOG,
        XRESET,
        XNUM_SECTIONS
    };
    // Each section's title (UI text).
    static constexpr int XSECTION_TITLES[XNUM_SECTIONS] { 131, 196, 217, 820, 821, 979, 198 };
    // The shared colours come from XSetupLook (through XDeviceSetupScreen).

    XDeviceSetupGeneralScreen();
    ~XDeviceSetupGeneralScreen() override;

    void XsetPhysicalDevice (XPhysicalDevice* device) override;
    // Ends a name edit, then releases the device.
    void XreleasePhysicalDevice() override;
    // The device changed: the password state follows it (a password set or
    // cleared here shows, and the next change asks for the current one);
    // the rest is repainted as it is.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;

    // The "Device Backup Data" section is built whole but shown only when
    // this is set (nothing in the console sets it); takes effect at the next binding.
    void XsetBackupSectionShown (bool shown) { backupSwitch = shown; }

    // Sends the edited name (true when the rename was queued).
    bool XapplyDeviceName();
    void XcancelDeviceNameEdit();

    // --- what the screen shows (tests and paint) -------------------------------------------
    bool XisSectionShown (XSection s) const { return shown[s]; }
    int XgetSectionTop (XSection s) const { return tops[s]; }
    int XgetSectionHeight (XSection s) const { return s == XIDENTITY ? identityHeight : 55; }
    bool XisEditing() const { return editing; }
    bool XhasPassword() const { return hasPassword; }
    // The identity rows shown: (label, value) in order.
    juce::StringArray XgetIdentityLabels() const;
    juce::StringArray XgetIdentityValues() const;
    juce::String XgetSecurityText() const;
    juce::TextEditor& XgetNameEditor() { return nameEditor; }
    juce::TextButton& XgetModifyButton() { return modifyButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }
    juce::TextButton& XgetClearPasswordButton() { return clearPasswordButton; }
    juce::TextButton& XgetPasswordButton() { return passwordButton; }
    juce::TextButton& XgetBackupButton() { return backupButton; }
    juce::TextButton& XgetDiagnosticButton() { return diagnosticButton; }
    juce::TextButton& XgetLogButton() { return logButton; }
    juce::TextButton& XgetRebootButton() { return rebootButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    XHalvorinPhysicalDevice* xfamilyDevice() const;
    juce::String xrecordName() const;
    void xendEditing();
    void xreboot();
    void xdownload (int command, int titleText, const juce::String& pattern, bool ask);
    bool xcheckCurrentPassword();
    // Has-password, the password button's text and "Clear Password" from the device.
    void xreadPasswordState();
    void xclearPassword();
    void xchangePassword();
    void xsetPassword (const juce::String& password, int successMessage);

    juce::TextEditor nameEditor;
    juce::TextButton modifyButton, cancelButton, clearPasswordButton, passwordButton;
    juce::TextButton backupButton, diagnosticButton, logButton, rebootButton;

    bool shown[XNUM_SECTIONS] {};
    int tops[XNUM_SECTIONS] {};
    int identityHeight = 105;
    bool hasSerialNumber = false;
    bool hasPassword = false;
    bool boundOnline = false;   // the online state when the device was bound
    bool editing = false;
    bool backupSwitch = false;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupGeneralScreen)
};
