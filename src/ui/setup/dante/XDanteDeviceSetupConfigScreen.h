#pragma once
#include "devices/XDanteConnectionDetailDevice.h"
#include "ui/setup/dante/XDanteDeviceSetupScreen.h"
#include <array>

// The "Dante Config" tab: the audio format of a Dante device (sample rate
// and encoding), its clock status with the preferred-master setting, and its
// network latency. Groups (each a frame with its title, all shown while a
// device is bound):
//
//   group                    frame   next group        rows
//   "Device Configuration"   80      90 lower          sample rate, encoding (25 lower)
//   "Clock Status"           105     115 lower         clock state, second clock line, preferred master (50 lower)
//   "Unicast Latency"        155     165 lower         six latency toggles, 20 apart
//
// so a bound screen is 380 high (groups at 10, 100, 215), an unbound one 10.
//
// The two lists are copied from the physical device at binding; an empty
// list shows one placeholder item (id 99999) that chooses nothing. Choosing
// a value hands it to a Dante-capable physical device at once unless it is
// the current one; so do the preferred-master toggle and a latency toggle
// that turns on (the latency goes through the project device with the
// device's second latency value unchanged). The tab's widgets change only
// at binding and when the device reports new details (which refresh the
// toggles with the tab's listener off, so no request follows).
//
// Latency values of the physical device: the current latency, the second
// latency value and the minimum latency are its Dante clock values A, B and
// C, in microseconds; a minimum of 0 (or no physical device) counts as 200.
// Message thread only.
class XDanteDeviceSetupConfigScreen : public XDanteDeviceSetupScreen,
                                      public XDanteDetailListener,
                                      public juce::ComboBox::Listener
{
public:
    enum XGroup
    {
        XCONFIGURATION_GROUP,
        XCLOCK_GROUP,
        XLATENCY_GROUP,
        XNUM_GROUPS
    };
    static constexpr int XGROUP_TITLES[XNUM_GROUPS] { 197, 365, 364 };
    static constexpr int XGROUP_HEIGHTS[XNUM_GROUPS] { 80, 105, 155 };
    static constexpr int XGROUP_STEPS[XNUM_GROUPS] { 90, 115, 165 };
    static constexpr int XNUM_LATENCIES = 6;
    static constexpr int XLATENCIES[XNUM_LATENCIES] { 150, 250, 500, 1000, 2000, 5000 };
    static constexpr int XLATENCY_TEXTS[XNUM_LATENCIES] { 366, 367, 368, 369, 370, 371 };
    static constexpr int XLATENCY_RADIO_GROUP = 1234;
    static constexpr int XPLACEHOLDER_ITEM = 99999;
    static constexpr juce::int64 XRAW32_ENCODING = 4864;
    static constexpr juce::uint32 XGREEN = 0xff00ff00;
    static constexpr juce::uint32 XYELLOW = 0xffffff00;

    XDanteDeviceSetupConfigScreen();
    ~XDanteDeviceSetupConfigScreen() override;

    void XsetDevice (XDanteConnectionDetailDevice* device, bool standalone) override;
    // Leaves the detail notices and the preferred-master toggle, then releases.
    void XreleaseDevice() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    // The toggles follow the device again; nothing is requested.
    void XdanteDetailRefreshed() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;

    // "RAW 32" for 4864, else "PCM" and the sample width.
    static juce::String XgetEncodingText (juce::int64 code);

    // --- what the screen shows (tests and paint) -------------------------------------------
    juce::ComboBox& XgetSampleRateBox() { return sampleRateBox; }
    juce::ComboBox& XgetEncodingBox() { return encodingBox; }
    juce::ToggleButton& XgetPreferredMasterToggle() { return preferredMaster; }
    juce::ToggleButton& XgetLatencyToggle (int index) { return latencyToggles[(size_t) index]; }
    bool XisGroupShown (XGroup group) const { return shown[(size_t) group]; }
    int XgetGroupTop (XGroup group) const { return tops[(size_t) group]; }
    int XgetInterfaceCount() const { return interfaceCount; }
    // "SYNC" when an interface reports clock state 6, else the clock status text.
    juce::String XgetClockStateText();
    // Green with "SYNC" or clock status 3, else yellow.
    juce::Colour XgetClockIndicatorColour();
    // "Primary: ..." and, with two interfaces, "    Secondary: ..."; empty with none.
    juce::String XgetSecondClockLine();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void xfillBox (juce::ComboBox& box, const juce::Array<juce::int64>& values, juce::int64 current, bool encodings);
    // The preferred-master state and the latency toggle of the current
    // latency, the toggles below the minimum disabled; the listeners are
    // taken off for it and put back when asked.
    void xrefreshToggles (bool relisten);
    void xlistenToToggles (bool listen);
    bool xisSync();

    juce::ComboBox sampleRateBox;
    juce::ComboBox encodingBox;
    juce::ToggleButton preferredMaster;
    std::array<juce::ToggleButton, XNUM_LATENCIES> latencyToggles;
    std::array<bool, XNUM_GROUPS> shown {};
    std::array<int, XNUM_GROUPS> tops {};
    int interfaceCount = 0;
    juce::Array<juce::int64> sampleRates;
    juce::Array<juce::int64> encodings;
};
