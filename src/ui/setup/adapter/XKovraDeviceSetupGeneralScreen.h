#pragma once
#include "ui/setup/XDeviceSetupScreen.h"

class XKovraPhysicalDevice;

// The "General" tab of the adapter's setup dialog: its name and who it is
// (MAC address, model, firmware version).
//
//   section             top   height
//   "Device Name"        10     55    editor, "Modify"/"Apply", "Cancel" while editing
//   "Device Identity"    75    105
//
// The tab is 190 high with a device and 125 without. It reads the device
// only when bound: it follows neither the device's changes nor its status
// notifications, so "Modify" keeps the enabled state (the adapter online)
// it got at binding. A rename is checked and confirmed but sends nothing:
// the adapter's configuration message carries no name, so after the
// question the field shows the adapter's name again. Message thread only.
class XKovraDeviceSetupGeneralScreen : public XDeviceSetupScreen,
                                       private juce::TextEditor::Listener
{
public:
    static constexpr int XNAME_TOP = 10;
    static constexpr int XIDENTITY_TOP = 75;
    static constexpr int XHEIGHT = 190;
    static constexpr int XHEIGHT_WITHOUT_DEVICE = 125;

    XKovraDeviceSetupGeneralScreen();
    ~XKovraDeviceSetupGeneralScreen() override;

    // Stores the device without listening to it and shows it read-only.
    void XsetPhysicalDevice (XPhysicalDevice* device) override;
    void buttonClicked (juce::Button* button) override;

    // --- what the tab shows (tests and paint) ----------------------------------------------
    bool XisEditing() const { return editing; }
    bool XareSectionsShown() const { return sectionsShown; }
    // The identity rows' values: the MAC address, the model, the firmware version.
    juce::StringArray XgetIdentityValues() const;
    juce::TextEditor& XgetNameEditor() { return nameEditor; }
    juce::TextButton& XgetModifyButton() { return modifyButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    XKovraPhysicalDevice* xadapter() const;
    // NAME of the record the adapter's proxy holds; empty without one.
    juce::String xrecordName() const;
    // Checks the typed name and asks; sends nothing. Whether the name passed.
    bool xrenameDevice();
    void xcancelRename();
    void xshowReadOnly();

    juce::TextEditor nameEditor;
    juce::TextButton modifyButton, cancelButton;
    bool editing = false;
    bool sectionsShown = false;

    JUCE_DECLARE_NON_COPYABLE (XKovraDeviceSetupGeneralScreen)
};
