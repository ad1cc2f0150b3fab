#pragma once
#include "ui/setup/XDeviceSetupScreen.h"
#include <array>

// "Resource Usage": the health of a current-family DSP processor (the
// main family's wall-panel I/O devices count as one) in three framed
// sections: its temperature, its DSP error count, and the data, program and
// external memory in use on each of its two DSP cores.
//
// Every binding asks an online device with a current-family DSP proxy for
// fresh figures (remote command 32, queued on a proxy worker) and shows what
// the identity record holds meanwhile; the figures arrive with the record's
// change notice (XphysicalDeviceStateChanged), which fills the labels again.
// A failed read changes nothing. Any other device gets the one-line notice
// "No resource usage information avaialble for this device." (UI 807) and
// nothing is sent. The screen is 310 high.
//
// The figures are copied from the record under the proxy's record guard
// (through the physical device). Message thread only.
class XDeviceSetupResourceScreen : public XDeviceSetupScreen
{
public:
    // The labels, in the order they are made.
    enum XLabel
    {
        XTEMPERATURE,
        XERROR_COUNT,
        XDATA_CORE_1,
        XDATA_CORE_2,
        XPROGRAM_CORE_1,
        XPROGRAM_CORE_2,
        XEXTERNAL_CORE_1,
        XEXTERNAL_CORE_2,
        XNUM_LABELS
    };

    static constexpr int XHEIGHT = 310;
    static constexpr int XVALUE_X = 245;
    static constexpr int XVALUE_WIDTH = 100;
    static constexpr int XVALUE_HEIGHT = 18;
    static constexpr int XCAPTION_X = 75;
    static constexpr int XTEMPERATURE_Y = 30;
    static constexpr int XERROR_COUNT_Y = 95;
    static constexpr int XCOLUMN_TITLE_Y = 160;
    static constexpr int XMEMORY_ROW_Y[3] { 185, 210, 235 };

    static constexpr juce::uint32 XBACKGROUND = 0xffbfc6cd;
    static constexpr juce::uint32 XFRAME = 0xffdddddd;
    static constexpr juce::uint32 XTITLE = 0xff5d5d5d;
    static constexpr juce::uint32 XLABEL = 0xff323232;
    static constexpr juce::uint32 XFIELD = 0xffaaaaaa;

    XDeviceSetupResourceScreen();

    // The base binding; then, for a current-family DSP device: command 32
    // when online with a DSP proxy, the labels shown and filled from the
    // record. Otherwise the labels are hidden. Height 310.
    void XsetPhysicalDevice (XPhysicalDevice* device) override;
    // The record changed (fresh figures among others): fills the labels
    // again when the bound device is a DSP processor, then repaints.
    void XphysicalDeviceStateChanged (XPhysicalDevice* device) override;

    bool XisDSPDevice() const { return isDSPDevice; }
    juce::Label& XgetLabel (XLabel which) { return labels[(size_t) which]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void xfillLabels();

    std::array<juce::Label, XNUM_LABELS> labels;
    bool isDSPDevice = true;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupResourceScreen)
};
