/*
 * Turns a percentage into a two-decimal text and a fraction that the framework's bar reads by
 * reference, and colours the bar by two thresholds.
 */
#include "ui/kit/XBasePercentageBar.h"
#include <charconv>

XBasePercentageBar::XBasePercentageBar()
    : bar (std::make_unique<juce::ProgressBar> (progress))
{
    bar->setPercentageDisplay (false);
    bar->setTextToDisplay (text);
    bar->setColour (juce::ProgressBar::foregroundColourId, juce::Colour (normalColour));
}

XBasePercentageBar::~XBasePercentageBar() = default;

juce::String XBasePercentageBar::XformatPercent (double percent)
{
    // to_chars never reads the locale, unlike printf.
    char digits[400];
    const auto result = std::to_chars (digits, digits + sizeof (digits), percent, std::chars_format::fixed, 2);
    juce::String s (digits, (size_t) (result.ptr - digits));
    // Two decimals give at least four characters ("0.00"), so padding reaches only texts such as
    // "inf".
    while (s.length() < 4)
        s = " " + s;
    return s + "%";
}

void XBasePercentageBar::XsetThresholds (double warning, double alarm)
{
    warningThreshold = warning;
    alarmThreshold = alarm;
}

void XBasePercentageBar::XsetValue (double percent)
{
    text = XformatPercent (percent);
    bar->setTextToDisplay (text);

    progress = percent / 100.0;
    // 12.5 gives 0.125. A full bar is held at 0.9999, since the framework may draw 1 or more as a
    // busy animation.
    if (progress >= 1.0)
        progress = 0.9999;

    // The alarm is tested first, so it wins where both thresholds are reached.
    auto colour = normalColour;
    if (alarmThreshold > 0.0 && progress >= alarmThreshold)
        colour = alarmColour;
    else if (warningThreshold > 0.0 && progress >= warningThreshold)
        colour = warningColour;
    bar->setColour (juce::ProgressBar::foregroundColourId, juce::Colour (colour));
}
