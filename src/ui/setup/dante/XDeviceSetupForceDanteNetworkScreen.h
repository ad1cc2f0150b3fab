#pragma once
#include "devices/XDanteConnectionDetailDevice.h"
#include "ui/setup/XDeviceSetupScreen.h"

// The screen of the force-Dante dialog for forcing the network settings of
// the device's first Dante interface when its Dante device cannot be found
// (the dialog makes it but gives it no tab). Under a red explanation (UI
// 654, y 20 to 70) the section "Dante Network Setup" (top 80, 180 high)
// shows "Interface 1" with its IP address, subnet mask, gateway and DHCP
// state; the screen is 270 high with a device and 80 without.
//
// The values are the device's first Dante interface, read at binding and on
// every change of the device except while editing. "Change Network
// Configuration" (enabled for an online processor of the older family only:
// a current-family processor's network command carries no Dante interface)
// makes the fields editable (the addresses only with DHCP off). "Apply" asks
// first (message 108 with the paired Dante device's name), then reads the
// fields in order: one that does not parse gets message 53, is filled again
// from the device and nothing is sent. Otherwise the processor's network
// command goes out with these values for the first Dante interface and the
// second on DHCP (0.0.0.0): message 231 once queued, 55 when it could not
// be. Apply and Cancel end editing; Return in an address field checks it.
// Message thread only.
class XDeviceSetupForceDanteNetworkScreen : public XDeviceSetupScreen,
                                            public XDanteDetailListener,
                                            private juce::TextEditor::Listener
{
public:
    static constexpr int XSECTION_TOP = 80;
    static constexpr int XHEIGHT = 270;
    static constexpr int XHEIGHT_WITHOUT_DEVICE = 80;
    static constexpr juce::uint32 XRED = 0xffff0000;

    XDeviceSetupForceDanteNetworkScreen();
    ~XDeviceSetupForceDanteNetworkScreen() override;

    void XsetPhysicalDevice (XPhysicalDevice* device) override;
    // Ends editing, then releases.
    void XreleasePhysicalDevice() override;
    // Reloads the fields (outside editing).
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void XdanteDetailRefreshed() override;
    void buttonClicked (juce::Button* button) override;

    // --- what the screen shows and holds (tests and paint) ---------------------------------
    bool XisSectionShown() const { return sectionShown; }
    bool XisEditing() const { return editing; }
    // The heading of the interface column: "Interface 1".
    static juce::String XgetInterfaceHeading();
    juce::TextEditor& XgetIPEditor() { return ipEditor; }
    juce::TextEditor& XgetMaskEditor() { return maskEditor; }
    juce::TextEditor& XgetGatewayEditor() { return gatewayEditor; }
    juce::ToggleButton& XgetDHCPToggle() { return dhcpToggle; }
    juce::TextButton& XgetChangeButton() { return changeButton; }
    juce::TextButton& XgetApplyButton() { return applyButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    // An online processor of the older family, whose network command carries the Dante interfaces.
    bool xcanSend() const;
    void xload();
    // The address the device reports for the field's value (null: zeros).
    const juce::uint8* xcurrentOf (const juce::uint8* value) const;
    // Parses the editor into its value; otherwise message 53 and the device's value again.
    bool xreadField (juce::TextEditor& editor);
    void xsetEditingState (bool editingNow);
    void xleaveEditing();
    void xapply();

    juce::TextEditor ipEditor, maskEditor, gatewayEditor;
    juce::ToggleButton dhcpToggle;
    juce::TextButton changeButton, applyButton, cancelButton;
    bool editing = false;
    bool sectionShown = false;
    juce::uint8 ip[4] {}, mask[4] {}, gateway[4] {};
    bool dhcp = false;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupForceDanteNetworkScreen)
};
