#pragma once
#include "devices/XDanteConnectionDetailDevice.h"
#include "ui/setup/dante/XDanteDeviceSetupScreen.h"
#include <array>

// The "Dante Network Setup" tab: for each Dante interface of the device
// (primary and secondary, one column each) its MAC address, IP address,
// subnet mask, gateway and DHCP state, changed in one edit ("Change Network
// Configuration", then "Apply" or "Cancel"), and the transmit and receive
// utilisation and error counts. Groups:
//
//   group                    shown                frame   next group
//   "Dante Network Setup"    a device is bound     205     215 lower
//   "Interface Statistic"    a device is bound     105     115 lower
//
// Widgets and working values exist for two interfaces; a device that reports
// more shows the first two and nothing past them.
//
// "Apply" asks first, then reads the fields in order: a field that does not
// parse gets message 53, is filled again from the device, and the apply
// stops there with nothing sent (editing ends). The addresses are checked
// (351, 352: nothing sent, editing goes on). Then the values go either to an
// older-family processor's network configuration (remote command 5, with
// both Dante interfaces), when its Dante interface is a paired Dante proxy
// and it is not of the current family, or as the physical device's Dante
// requests, one interface at a time and only where it differs from the
// device. Message 231 is shown only for a configuration that was queued or
// a request that left; where no Dante request can leave the change button
// and "Reset error count" are disabled.
//
// The device's interface statistics are switched on while the tab is bound
// and off at release and before a send. Device notifications reload the
// fields except while editing. Message thread only.
class XDanteDeviceSetupNetworkScreen : public XDanteDeviceSetupScreen,
                                       public XDanteDetailListener,
                                       private juce::TextEditor::Listener
{
public:
    static constexpr int XNUM_COLUMNS = 2;
    static constexpr int XNETWORK_FRAME = 205;
    static constexpr int XSTATISTIC_FRAME = 105;

    XDanteDeviceSetupNetworkScreen();
    ~XDanteDeviceSetupNetworkScreen() override;

    void XsetDevice (XDanteConnectionDetailDevice* device, bool standalone) override;
    // Leaves the detail notices, switches the statistics off, ends editing and releases.
    void XreleaseDevice() override;
    // Reloads the working values (not while editing).
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void XdanteDetailRefreshed() override;
    void buttonClicked (juce::Button* button) override;

    // --- what the screen shows and holds (tests and paint) ---------------------------------
    bool XisNetworkShown() const { return networkShown; }
    bool XisStatisticShown() const { return statisticShown; }
    int XgetNetworkTop() const { return networkTop; }
    int XgetStatisticTop() const { return statisticTop; }
    bool XisEditing() const { return editing; }
    // The interface count the device reported at binding.
    int XgetNumInterfaces() const { return numInterfaces; }
    // The columns shown: the interfaces below the count, at most two.
    int XgetNumColumns() const;
    // The MAC address of a column as drawn (upper case, "-" between the pairs; empty for none).
    juce::String XgetMacText (int column) const;
    // The statistic texts of a column as drawn.
    juce::String XgetTransmitText (int column) const;
    juce::String XgetReceiveText (int column) const;
    // A utilisation in kbit/s as drawn: below 1000 "<n>Kbps", else "<n / 1000>Mbps".
    static juce::String XformatUtilisation (juce::int64 kbitPerSecond);

    juce::TextEditor& XgetIPEditor (int column) { return columns[(size_t) column].ip; }
    juce::TextEditor& XgetMaskEditor (int column) { return columns[(size_t) column].mask; }
    juce::TextEditor& XgetGatewayEditor (int column) { return columns[(size_t) column].gateway; }
    juce::ToggleButton& XgetDHCPToggle (int column) { return columns[(size_t) column].dhcpToggle; }
    juce::TextButton& XgetChangeButton() { return changeButton; }
    juce::TextButton& XgetApplyButton() { return applyButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }
    juce::TextButton& XgetResetButton() { return resetButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    struct Column
    {
        juce::TextEditor ip, mask, gateway;
        juce::ToggleButton dhcpToggle;
        juce::uint8 ipValue[4] {}, maskValue[4] {}, gatewayValue[4] {};
        bool dhcp = false;
    };
    // The three fields of a column: editor, working value, what the device holds.
    struct Field
    {
        juce::TextEditor* editor;
        juce::uint8* value;
        const juce::uint8* current;
    };

    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    std::array<Field, 3> xfieldsOf (int column);
    void xreload();
    void xsetEditingState (int column, bool editingNow);
    void xleaveEditing();
    void xapply();
    bool xsendsOlderFamilyConfiguration() const;
    void xsetStatistics (bool enabled);

    std::array<Column, XNUM_COLUMNS> columns;
    juce::TextButton changeButton, applyButton, cancelButton, resetButton;
    bool networkShown = false, statisticShown = false;
    bool editing = false;
    int numInterfaces = 0;
    int networkTop = 10, statisticTop = 10;

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupNetworkScreen)
};
