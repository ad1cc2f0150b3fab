#pragma once
#include "devices/XDanteConnectionDetailDevice.h"
#include "ui/setup/dante/XDanteDeviceSetupScreen.h"

// The "Dante" tab: who the Dante device is (its Dante name, maker, product,
// model and versions, read afresh from the physical device at each use),
// renaming a device that is a Dante device in its own right, asking it to
// identify itself and a soft reset where it supports one. Groups (each a
// frame with its title; only shown ones take space):
//
//   group               shown                frame   next group
//   "Device Name"       a device is bound     55      65 lower
//   "Device Identity"   a device is bound     230     240 lower
//   "Device Reset"      a device is bound     55      65 lower
//
// Renaming ("Modify", then "Apply" or Return) is offered only in the Dante
// dialog (the standalone flag); the combined dialog shows "Fixed Dante Name."
// in red instead. A soft reset is offered only there too, for a device whose
// Dante capability mask has bit value 2; otherwise the reset group shows why
// not. A Dante name holds only ASCII letters, digits and '-'.
//
// A request to the device (rename, identify, soft reset) is made only for a
// Dante-capable device, and its confirmation box appears only when the
// request left; the three buttons are enabled only while the device's
// requests can leave (XDanteDeviceSetupScreen::XcanSendDanteRequests).
// Detail changes repaint; they never replace typed text. Message thread only.
class XDanteDeviceSetupGeneralScreen : public XDanteDeviceSetupScreen,
                                       public XDanteDetailListener,
                                       private juce::TextEditor::Listener
{
public:
    enum XGroup
    {
        XNAME_GROUP,
        XIDENTITY_GROUP,
        XRESET_GROUP,
        XNUM_GROUPS
    };
    // Each group's title (UI text) and frame height.
    static constexpr int XGROUP_TITLES[XNUM_GROUPS] { 131, 196, 198 };
    static constexpr int XGROUP_HEIGHTS[XNUM_GROUPS] { 55, 230, 55 };
    static constexpr juce::uint32 XRED = 0xffff0000;

    XDanteDeviceSetupGeneralScreen();
    ~XDanteDeviceSetupGeneralScreen() override;

    void XsetDevice (XDanteConnectionDetailDevice* device, bool standalone) override;
    // Leaves the record's detail notices, then releases it.
    void XreleaseDevice() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void XdanteDetailRefreshed() override;
    void buttonClicked (juce::Button* button) override;

    // Hands the edited name to the device when it passes the checks and the
    // user agrees; true when it was handed over (the edit then ends).
    bool XrenameDevice();
    // Ends the edit: the editor shows the device's name again, read-only.
    void XcancelEdit();

    // --- what the screen shows (tests and paint) -------------------------------------------
    bool XisGroupShown (XGroup g) const { return shown[g]; }
    int XgetGroupTop (XGroup g) const { return tops[g]; }
    bool XcanRename() const { return renameAllowed; }
    bool XhasSoftReset() const { return softResetAllowed; }
    bool XisEditing() const { return editing; }
    // The identity rows: captions and values, in order (the six of the device's record).
    juce::StringArray XgetIdentityLabels() const;
    juce::StringArray XgetIdentityValues() const;
    // What the reset group shows instead of the button (message 109 or 110);
    // empty when the button is offered or no device is bound.
    juce::String XgetResetNotice() const;
    juce::TextEditor& XgetNameEditor() { return nameEditor; }
    juce::TextButton& XgetModifyButton() { return modifyButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }
    juce::TextButton& XgetIdentifyButton() { return identifyButton; }
    juce::TextButton& XgetSoftResetButton() { return softResetButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    juce::String xdanteName() const;
    void xupdateRequestButtons();
    void xapplyOrCancel();

    juce::TextButton identifyButton, cancelButton, modifyButton, softResetButton;
    juce::TextEditor nameEditor;
    bool shown[XNUM_GROUPS] {};
    int tops[XNUM_GROUPS] { 10, 10, 10 };
    bool renameAllowed = false;
    bool softResetAllowed = false;
    bool editing = false;

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupGeneralScreen)
};
