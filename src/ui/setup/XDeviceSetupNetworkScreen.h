#pragma once
#include "ui/kit/XModalDialogResults.h"
#include "ui/setup/XDeviceSetupScreen.h"

class XDorvanDSPDeviceProxy;
class XHalvorinPhysicalDevice;

// The "Network" tab: for a device of the older family (current ones
// included) its control-network addresses (IP, mask, gateway, DHCP and, for a
// current-family device, the DNS server), read-only until "Change Network
// Configuration"; "Apply" checks and sends them with remote command 5;
// "Cancel" reads them again. The connectivity section (definition NET_TEST)
// runs the TCP and UDP tests (commands 9 and 10) and a UDP statistic
// (commands 11 and 12; with several local interfaces the interface selection
// dialog, dialog id 1, picks one) drawn as a bar chart of response times.
// While bound the screen polls a current-family DSP proxy's clock (command
// 40) once a second.
//
//   section              shown when                         frame   next section
//   "Control Network"    older-family device                180     190 lower
//   "DNS and Time Zone"  only when XsetTimeSectionShown     205     215 lower
//   "Connectivity Test"  older family and NET_TEST          240     250 lower
//
// The "DNS and Time Zone" section is built whole (the device clock, the DNS
// server of a device that is not of the current family, network time, the
// time zone from the 100-row table, a custom TZ string, daylight saving) with
// its own "Change Time Configuration" / "Apply" / "Cancel" (commands 26 and
// 27), but nothing in the console shows it.
//
// Message thread only.
class XDeviceSetupNetworkScreen : public XDeviceSetupScreen,
                                  public XModalDialogResultListener,
                                  private juce::TextEditor::Listener,
                                  private juce::ComboBox::Listener,
                                  private juce::ActionListener,
                                  private juce::Timer
{
public:
    // The shared colours come from XSetupLook (through XDeviceSetupScreen).
    static constexpr juce::uint32 XBAR = 0xffadd8e6;
    static constexpr juce::uint32 XRED = 0xffff0000;
    static constexpr int XTIMER_MS = 1000;
    static constexpr int XINTERFACE_DIALOG_ID = 1;
    static constexpr int XNUM_BUCKETS = 13;
    // The response-time column labels under columns 0 to 11 (column 12 is "Failed").
    static constexpr int XBUCKET_LABELS[12] { 1, 2, 3, 5, 10, 20, 30, 50, 100, 500, 1000, 2000 };

    XDeviceSetupNetworkScreen();
    ~XDeviceSetupNetworkScreen() override;

    void XsetPhysicalDevice (XPhysicalDevice* device) override;
    // Stops a running statistic on the device, releases it, leaves the
    // clock proxy's messages and stops the timer.
    void XreleasePhysicalDevice() override;
    // Restores the fields from the device (unless being edited).
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;
    void XmodalDialogResultCallback (int dialogId, int result) override;

    // Shows the "DNS and Time Zone" section from the next binding on.
    void XsetTimeSectionShown (bool shown) { timeSwitch = shown; }

    // --- what the screen shows and holds (tests and paint) ---------------------------------
    bool XisTimeSectionShown() const { return timeShown; }
    int XgetTimeTop() const { return timeTop; }
    bool XisTimeEditing() const { return timeEditing; }
    // The clock row as painted: the device's clock text, with " (" device
    // message 31 ")" when it is not within 30 days of the local date; empty
    // without a current-family DSP proxy.
    juce::String XgetClockText() const;
    bool XisClockOff() const;
    juce::TextEditor& XgetTimeDNSEditor() { return timeDNSEditor; }
    juce::ToggleButton& XgetNTPToggle() { return ntpToggle; }
    juce::ComboBox& XgetZoneComboBox() { return zoneComboBox; }
    juce::TextEditor& XgetCustomZoneEditor() { return customZoneEditor; }
    juce::ToggleButton& XgetDaylightToggle() { return daylightToggle; }
    juce::TextButton& XgetChangeTimeButton() { return changeTimeButton; }
    juce::TextButton& XgetApplyTimeButton() { return applyTimeButton; }
    juce::TextButton& XgetCancelTimeButton() { return cancelTimeButton; }
    bool XisControlNetworkShown() const { return networkShown; }
    bool XisConnectivityShown() const { return connectivityShown; }
    int XgetNetworkTop() const { return networkTop; }
    int XgetConnectivityTop() const { return connectivityTop; }
    bool XisNetworkEditing() const { return networkEditing; }
    bool XisStatisticRunning() const { return statisticRunning; }
    bool XisDHCP() const { return dhcp; }
    // The two test rows as painted (message texts), with a bound device.
    juce::String XgetTCPTestText() const;
    juce::String XgetUDPTestText() const;
    // The statistic's heading as painted.
    juce::String XgetStatisticText() const;
    juce::TextEditor& XgetIPEditor() { return ipEditor; }
    juce::TextEditor& XgetMaskEditor() { return maskEditor; }
    juce::TextEditor& XgetGatewayEditor() { return gatewayEditor; }
    juce::TextEditor& XgetDNSEditor() { return dnsEditor; }
    juce::ToggleButton& XgetDHCPToggle() { return dhcpToggle; }
    juce::TextButton& XgetChangeButton() { return changeButton; }
    juce::TextButton& XgetApplyButton() { return applyButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }
    juce::TextButton& XgetTCPTestButton() { return tcpButton; }
    juce::TextButton& XgetUDPTestButton() { return udpButton; }
    juce::TextButton& XgetStatisticButton() { return statisticButton; }

    // The timer's work, callable by tests; its period while bound (0 when stopped).
    void timerCallback() override;
    int XgetTimerInterval() const { return getTimerInterval(); }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void actionListenerCallback (const juce::String& message) override;

    XHalvorinPhysicalDevice* xfamilyDevice() const;
    bool xisDorvan() const;
    void xrestoreNetwork();
    void xsetEnabledStates (bool editing);
    void xleaveEditing();
    void xapply();
    void xstartStatistic (const juce::String& address);
    void xshowStatisticText();
    void xpaintChart (juce::Graphics& g, int y, int width);
    void xrestoreTime();
    void xsetTimeEnabledStates (bool editing);
    void xleaveTimeEditing();
    void xapplyTime();
    void xtakeZoneRow (int row);

    juce::TextEditor ipEditor, maskEditor, gatewayEditor, dnsEditor;
    juce::ToggleButton dhcpToggle;
    juce::TextButton changeButton, applyButton, cancelButton;
    juce::TextButton tcpButton, udpButton, statisticButton;
    juce::TextEditor timeDNSEditor, customZoneEditor;
    juce::ToggleButton ntpToggle, daylightToggle;
    juce::ComboBox zoneComboBox;
    juce::TextButton changeTimeButton, applyTimeButton, cancelTimeButton;

    juce::uint8 ip[4] {}, mask[4] {}, gateway[4] {}, dns[4] {};
    bool dhcp = false;
    bool ntp = false, daylight = false;
    juce::String timeZone;
    bool timeEditing = false, timeShown = false, timeSwitch = false;
    int timeTop = 10;
    bool networkEditing = false;
    bool statisticRunning = false;
    bool networkShown = false, connectivityShown = false;
    bool dnsInNetworkSection = false;
    bool networkSettable = false;
    int networkTop = 10, connectivityTop = 10;
    juce::StringArray localAddresses;
    XDorvanDSPDeviceProxy* clockProxy = nullptr;   // the bound device's, not owned

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupNetworkScreen)
};
