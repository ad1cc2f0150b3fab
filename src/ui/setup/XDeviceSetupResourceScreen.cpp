/*
 * Shows eight figures of a DSP device in labels and paints the frames and captions around them.
 * Binding tests the device's type once and keeps the answer in isDSPDevice, which afterwards
 * steers refilling, layout and painting. The labels are filled at once from the figures already
 * held, and again at each state change. Labels and captions are placed separately, in resized and
 * paint, from the same position constants, so both methods must change together.
 */
#include "ui/setup/XDeviceSetupResourceScreen.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "records/XDorvanDeviceID.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr float kCaptionFont = 15.0f;
    constexpr float kTitleFontDeviceSetupResourceScreen = 12.0f;

    constexpr int kNotice = 807;
    constexpr int kInformation = 802;
    constexpr int kErrorStatistic = 803;
    constexpr int kResourceUsage = 102;
    constexpr int kTemperature = 797;
    constexpr int kErrorCount = 801;
    // Row order must match the label pairs in XLabel and the heights in XMEMORY_ROW_Y: row 1 puts
    // text 799 at 210, beside XPROGRAM_CORE_1 and XPROGRAM_CORE_2.
    constexpr int kMemoryRows[3] { 798, 799, 800 };   // data, program, external

    // The framed sections: title, top, height.
    struct Section
    {
        int title, top, height;
    };
    // The sections leave gaps of 10: the first ends at 10 + 55 = 65 and the next starts at 75. The
    // last ends at 270, below the final memory row (235 + 18 = 253) and within the height of 310.
    constexpr Section kSections[] { { kInformation, 10, 55 }, { kErrorStatistic, 75, 55 }, { kResourceUsage, 140, 130 } };
}

XDeviceSetupResourceScreen::XDeviceSetupResourceScreen() : XDeviceSetupScreen ("Resource Usage")
{
    for (auto& label : labels)
    {
        label.setText ("0", juce::dontSendNotification);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (XFIELD));
        label.setFont (juce::Font (kCaptionFont));
        addAndMakeVisible (label);
    }
    // isDSPDevice starts true, so the resized call that this triggers already places the labels.
    setSize (480, XHEIGHT);
}

void XDeviceSetupResourceScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    XDeviceSetupScreen::XsetPhysicalDevice (device);
    auto* dsp = dynamic_cast<XDorvanDSPPhysicalDevice*> (device);
    isDSPDevice = dsp != nullptr;
    if (isDSPDevice)
    {
        // The figures come later, with the record's change notice; a request
        // that finds no worker is logged by the proxy and dropped.
        if (dsp->XisOnline() && dynamic_cast<XDorvanDSPDeviceProxy*> (dsp->XgetProxy()) != nullptr)
            dsp->XrunRemoteCommand32();
        for (auto& label : labels)
            label.setVisible (true);
        // Needs the base binding above, because xfillLabels fetches the device through
        // XgetPhysicalDevice.
        xfillLabels();
    }
    else
    {
        for (auto& label : labels)
            label.setVisible (false);
    }
    setBounds (0, 0, getWidth(), XHEIGHT);
    // setBounds calls resized only when the size changes. If the width changed while another kind
    // of device was bound, resized returned early, so this call places the labels for a DSP device
    // bound later at that same size.
    resized();
    repaint();
}

void XDeviceSetupResourceScreen::XphysicalDeviceStateChanged (XPhysicalDevice*)
{
    if (isDSPDevice)
        xfillLabels();
    repaint();
}

void XDeviceSetupResourceScreen::xfillLabels()
{
    // Releasing the device leaves isDSPDevice as it was, so the flag alone does not prove that a
    // device is bound.
    auto* dsp = dynamic_cast<XDorvanDSPPhysicalDevice*> (XgetPhysicalDevice());
    if (dsp == nullptr)
        return;
    juce::int32 data1 = 0, data2 = 0, program1 = 0, program2 = 0, external1 = 0, external2 = 0;
    juce::int32 temperature = 0, errors = 0;
    // Without a DSP proxy or its record every figure reads 0.
    if (auto* proxy = dynamic_cast<XDorvanDSPDeviceProxy*> (dsp->XgetProxy());
        proxy != nullptr && dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID()) != nullptr)
    {
        dsp->XgetIdentityValues (data1, data2, program1, program2, external1, external2);
        temperature = dsp->XgetIdentityValueA();
        errors = dsp->XgetIdentityValueB();
    }
    const auto show = [this] (XLabel which, const juce::String& text)
    { labels[(size_t) which].setText (text, juce::dontSendNotification); };
    show (XTEMPERATURE, juce::String (temperature) + "C");
    show (XERROR_COUNT, juce::String (errors));
    show (XDATA_CORE_1, juce::String (data1));
    show (XDATA_CORE_2, juce::String (data2));
    show (XPROGRAM_CORE_1, juce::String (program1));
    show (XPROGRAM_CORE_2, juce::String (program2));
    show (XEXTERNAL_CORE_1, juce::String (external1));
    show (XEXTERNAL_CORE_2, juce::String (external2));
}

void XDeviceSetupResourceScreen::resized()
{
    if (! isDSPDevice)
        return;
    // The second column starts halfway between XVALUE_X and the right edge, in whole pixels: at
    // width 480 it is 245 + 235 / 2 = 362.
    const int second = XVALUE_X + (getWidth() - XVALUE_X) / 2;
    const auto place = [this] (XLabel which, int x, int y)
    { labels[(size_t) which].setBounds (x, y, XVALUE_WIDTH, XVALUE_HEIGHT); };
    place (XTEMPERATURE, XVALUE_X, XTEMPERATURE_Y);
    place (XERROR_COUNT, XVALUE_X, XERROR_COUNT_Y);
    // Relies on XLabel listing core 1 and core 2 in turn for each kind of memory. Row 1 gives
    // XDATA_CORE_1 + 2 = XPROGRAM_CORE_1 and XDATA_CORE_2 + 2 = XPROGRAM_CORE_2, both at y 210.
    for (int row = 0; row < 3; ++row)
    {
        place ((XLabel) (XDATA_CORE_1 + 2 * row), XVALUE_X, XMEMORY_ROW_Y[row]);
        place ((XLabel) (XDATA_CORE_2 + 2 * row), second, XMEMORY_ROW_Y[row]);
    }
}

void XDeviceSetupResourceScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND));
    if (! isDSPDevice)
    {
        g.setColour (juce::Colour (XLABEL));
        g.setFont (kCaptionFont);
        g.drawText (XgetUIText (kNotice), 20, 10, juce::jmax (0, getWidth() - 40), 20, juce::Justification::centredLeft);
        return;
    }

    // Leaves 50 at each side, so width 480 gives frames 380 wide; the floor of 0 keeps a narrow
    // screen from giving a negative width.
    const int width = juce::jmax (0, getWidth() - 100);
    for (const auto& s : kSections)
    {
        g.setColour (juce::Colour (XFRAME));
        g.drawRoundedRectangle (50.0f, (float) s.top, (float) width, (float) s.height, 5.0f, 1.0f);
        g.setColour (juce::Colour (XTITLE));
        g.setFont (kTitleFontDeviceSetupResourceScreen);
        g.drawText (XgetUIText (s.title), 55, s.top + 2, 400, 15, juce::Justification::centredLeft);
    }

    g.setColour (juce::Colour (XLABEL));
    g.setFont (kCaptionFont);
    // A caption starting at XCAPTION_X ends at 75 + 160 = 235, short of the values at 245.
    const auto caption = [&g] (const juce::String& text, int x, int y)
    { g.drawText (text, x, y, 160, XVALUE_HEIGHT, juce::Justification::centredLeft); };
    caption (XgetUIText (kTemperature), XCAPTION_X, XTEMPERATURE_Y);
    caption (XgetUIText (kErrorCount), XCAPTION_X, XERROR_COUNT_Y);
    caption ("Core 1", XVALUE_X, XCOLUMN_TITLE_Y);
    // The same expression as the second column in resized; if one changes alone, the title no
    // longer stands over its values.
    caption ("Core 2", XVALUE_X + (getWidth() - XVALUE_X) / 2, XCOLUMN_TITLE_Y);
    for (int row = 0; row < 3; ++row)
        caption (XgetUIText (kMemoryRows[row]), XCAPTION_X, XMEMORY_ROW_Y[row]);
}
