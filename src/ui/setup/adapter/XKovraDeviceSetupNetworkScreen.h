#pragma once
#include "records/XKovraDeviceID.h"
#include "ui/setup/XDeviceSetupScreen.h"

class XKovraPhysicalDevice;

// The "Network" tab of the adapter's setup dialog: the adapter's IP address,
// Ethernet port, subnet mask and gateway in one section ("Device
// Communication Network", top 10, 155 high; the tab 175 high, 10 without an
// adapter), read-only until "Change Network Configuration". "Apply" checks
// the fields in the order IP, port, mask, gateway and stops at the first
// refused one (its warning, the field filled again, nothing sent); otherwise
// it writes them into the working copy of the adapter's record (the
// broadcast address follows the IP and mask) and sends the whole record with
// command 22: message 54 once queued, 55 and the adapter's values again when
// it could not be. Apply and Cancel both end editing. Return in a field
// checks that field alone.
//
// The tab follows the adapter's changes (outside editing) but not its online
// state: "Change Network Configuration" keeps the enabled state it got at
// binding. The working record is copied from the proxy's at each binding;
// the command gets a copy of its own, which the tab never writes again.
// Message thread only.
class XKovraDeviceSetupNetworkScreen : public XDeviceSetupScreen,
                                       private juce::TextEditor::Listener
{
public:
    static constexpr int XSECTION_TOP = 10;
    static constexpr int XHEIGHT = 175;
    static constexpr int XHEIGHT_WITHOUT_DEVICE = 10;

    XKovraDeviceSetupNetworkScreen();
    ~XKovraDeviceSetupNetworkScreen() override;

    void XsetPhysicalDevice (XPhysicalDevice* device) override;
    // Also drops the working record.
    void XreleasePhysicalDevice() override;
    // Reloads the fields (outside editing).
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;

    // The adapter's IP address, mask, gateway and port into the fields;
    // nothing while editing or without an adapter.
    void XloadFromDevice();

    // --- what the tab shows and holds (tests and paint) ------------------------------------
    bool XisEditing() const { return editing; }
    bool XisSectionShown() const { return sectionShown; }
    juce::uint16 XgetWorkingPort() const { return port; }
    const XKovraDeviceID* XgetWorkingRecord() const { return record.get(); }
    juce::TextEditor& XgetIPEditor() { return ipEditor; }
    juce::TextEditor& XgetPortEditor() { return portEditor; }
    juce::TextEditor& XgetMaskEditor() { return maskEditor; }
    juce::TextEditor& XgetGatewayEditor() { return gatewayEditor; }
    juce::TextButton& XgetChangeButton() { return changeButton; }
    juce::TextButton& XgetApplyButton() { return applyButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    XKovraPhysicalDevice* xadapter() const;
    // One field's check with its warning and refill; whether it passed.
    bool xcheckField (juce::TextEditor& editor);
    bool xcheckSettings();
    void xapply();
    void xleaveEditing();

    juce::TextEditor ipEditor, portEditor, maskEditor, gatewayEditor;
    juce::TextButton changeButton, applyButton, cancelButton;
    bool editing = false;
    bool sectionShown = false;
    juce::uint8 ip[4] {}, mask[4] {}, gateway[4] {};
    juce::uint16 port = 0;
    XKovraDeviceID::Ptr record;

    JUCE_DECLARE_NON_COPYABLE (XKovraDeviceSetupNetworkScreen)
};
