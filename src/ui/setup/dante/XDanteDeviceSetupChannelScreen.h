#pragma once
#include "devices/XDanteConnectionDetailDevice.h"
#include "ui/kit/XInputTextBoxes.h"
#include "ui/setup/dante/XDanteDeviceSetupScreen.h"
#include <array>

// The "Dante Channel Setup" tab: the receive channels of a Dante device on
// the left (40 percent of the width) with their editable names, the
// transmit channels on the right with their names, editable labels and a
// mute button each, and "Mute All Channels" / "UnMute All Channels" for
// every shown transmit channel. Room for 128 channels a side; a device that
// reports more shows 128. Rows are 20 high, 23 apart from y 95; a bound
// screen is 23 x (the larger count) + 115 high.
//
// Box i of the receive side has property index 1001 + i, box i of the
// transmit labels 2001 + i; a committed edit is handed to a Dante-capable
// physical device as typed. The mute buttons ask for the opposite of the
// channel's mute state. The widgets change only at binding and when the
// project device reports a change of one channel (receive name 0/4,
// transmit name 7/12, label 8/13, mute 9/14); requests do not change them.
// The shown counts change only at binding. Without transmit channels both
// mute-all buttons are hidden. Message thread only.
class XDanteDeviceSetupChannelScreen : public XDanteDeviceSetupScreen,
                                       public XDanteConnectionListener,
                                       public XPropertyInputBoxListener
{
public:
    static constexpr int XMAX_CHANNELS = 128;
    static constexpr int XFIRST_RECEIVE_INDEX = 1001;
    static constexpr int XFIRST_TRANSMIT_INDEX = 2001;
    static constexpr int XFIRST_ROW = 95;
    static constexpr int XROW_STEP = 23;
    static constexpr int XROW_HEIGHT = 20;

    XDanteDeviceSetupChannelScreen();
    ~XDanteDeviceSetupChannelScreen() override;

    void XsetDevice (XDanteConnectionDetailDevice* device, bool standalone) override;
    // Leaves the record's channel reports, then releases it.
    void XreleaseDevice() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void XpropertyDataChangedHandler (int propertyIndex, const juce::var& value) override;
    void XdanteConnectionInputModifiedHandler (int kind, XBaseDevice* device, int channel) override;
    void XdanteConnectionOutputModifiedHandler (int kind, XBaseDevice* device, int channel) override;
    void buttonClicked (juce::Button* button) override;

    // --- what the screen shows (tests and paint) -------------------------------------------
    int XgetShownReceiveCount() const { return shownReceive; }
    int XgetShownTransmitCount() const { return shownTransmit; }
    XStringInputTextBox& XgetReceiveNameBox (int channel) { return receiveNames[(size_t) channel]; }
    XStringInputTextBox& XgetTransmitLabelBox (int channel) { return transmitLabels[(size_t) channel]; }
    juce::Label& XgetTransmitNameLabel (int channel) { return transmitNames[(size_t) channel]; }
    juce::TextButton& XgetMuteButton (int channel) { return muteButtons[(size_t) channel]; }
    juce::TextButton& XgetMuteAllButton() { return muteAll; }
    juce::TextButton& XgetUnmuteAllButton() { return unmuteAll; }
    // "Input 1", "Input 2", ... (or "Output ...") for every shown row of the side.
    juce::StringArray XgetRowCaptions (bool input) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // XStringInputTextBox's rule for texts from outside: the placeholder is never shown.
    static void xshowText (XStringInputTextBox& box, const juce::String& text);
    void xshowMuteState (int channel, bool muted);
    // Every shown transmit channel muted or not (through a Dante-capable device).
    void xmuteAll (bool muted);

    std::array<XStringInputTextBox, XMAX_CHANNELS> receiveNames;
    std::array<XStringInputTextBox, XMAX_CHANNELS> transmitLabels;
    std::array<juce::Label, XMAX_CHANNELS> transmitNames;
    std::array<juce::TextButton, XMAX_CHANNELS> muteButtons;
    juce::TextButton muteAll;
    juce::TextButton unmuteAll;
    int shownReceive = 0;
    int shownTransmit = 0;
};
