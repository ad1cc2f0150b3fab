#pragma once
#include "ui/kit/XPropertyInputBox.h"

// Shows a read-only percentage as a bar with the text "12.50%" (two decimals,
// a point whatever the process locale; empty before the first value). The
// bar turns yellow at the warning threshold and red at the alarm threshold
// (fractions, equality counts; 0 leaves a threshold unused), grey otherwise.
// Never reports.
class XBasePercentageBar : public XPropertyInputBox
{
public:
    static constexpr juce::uint32 normalColour = 0xff808080;
    static constexpr juce::uint32 warningColour = 0xffffff00;
    static constexpr juce::uint32 alarmColour = 0xffff0000;

    XBasePercentageBar();
    ~XBasePercentageBar() override;

    XPROPERTY_BOX_PLACING (*bar)
    void XsetEnabled (bool shouldBeEnabled) override { bar->setEnabled (shouldBeEnabled); }
    juce::Component* XgetComponent() override { return bar.get(); }
    // Empties the bar; the text stays.
    void XshowMixedValues() override { progress = 0.0; }

    void XsetValue (double percent);
    void XsetThresholds (double warning, double alarm);

    // "%4.2f" then "%", in the C locale.
    static juce::String XformatPercent (double percent);

    double XgetProgress() const { return progress; }
    const juce::String& XgetText() const { return text; }
    juce::Colour XgetBarColour() const { return bar->findColour (juce::ProgressBar::foregroundColourId); }
    juce::ProgressBar& XgetBar() { return *bar; }

private:
    double progress = 0.0;
    double warningThreshold = 0.0;
    double alarmThreshold = 0.0;
    juce::String text;
    std::unique_ptr<juce::ProgressBar> bar;
};
