/*
 * Draws a segmented level bar with its value as text, repainting as little as possible. A refresh
 * copies the model's settings, lays out the segments and marks the cached count, peak and text
 * value as unknown. A value change goes to XtakeValue, which compares the new value with what was
 * last painted and invalidates only the difference. The cached count and text value are recorded
 * in paint, not in XtakeValue, so several changes before one paint are all measured against what
 * is on screen. The one-shot timer ends the peak hold.
 */
#include "ui/panelviews/XGUIControlMeterComponent.h"
#include "core/object/XObjectFactory.h"
#include "panels/controls/XControlIndicatorComponents.h"

namespace
{
    const bool registeredGUIControlMeterComponent = XObjectFactory::XregisterClassWithCreator<XGUIControlMeterComponent, XComponent> (
        XClassKey::XGUIControlMeterComponent);

    juce::Colour colourOrDefaultGUIControlMeterComponent (const juce::String& name, juce::uint32 fallback)
    {
        return name.isEmpty() ? juce::Colour (fallback) : XGUISizableComponent::XcolourFromName (name, juce::Colour (fallback));
    }
}

XGUIControlMeterComponent::XGUIControlMeterComponent (XComponent* model) : XGUIControlComponent (model)
{
    xminWidth = XMIN_WIDTH;
    xminHeight = XMIN_HEIGHT;
    xoffersDetailConfig = true;
}

XGUIControlMeterComponent::~XGUIControlMeterComponent()
{
    stopTimer();
}

XControlMeterComponent* XGUIControlMeterComponent::xgetMeterModel() const
{
    return dynamic_cast<XControlMeterComponent*> (xmodel);
}

void XGUIControlMeterComponent::XobjectInitialize()
{
    xmeterType = 0;
    xmodelSegmentCount = 0;
    xmaxText.clear();
    xminText.clear();
    XGUIControlComponent::XobjectInitialize();
    xlitCount = -1;
    xpeak = -1;
    xlitColour = juce::Colour (XDEFAULT_LIT_COLOUR);
    xunlitColour = juce::Colour (XDEFAULT_UNLIT_COLOUR);
}

void XGUIControlMeterComponent::XobtainDataFromModel()
{
    bool changed = false;
    if (auto* meter = xgetMeterModel())
    {
        // Compared before the two fields are overwritten below; afterwards the difference would be
        // lost and the layout would stay stale.
        changed = meter->XgetNumLEDs() != xmodelSegmentCount || meter->XgetMeterType() != xmeterType;
        xmodelSegmentCount = meter->XgetNumLEDs();
        xmeterType = meter->XgetMeterType();
        xlitColour = colourOrDefaultGUIControlMeterComponent (meter->XgetLEDColour(), XDEFAULT_LIT_COLOUR);
        xunlitColour = colourOrDefaultGUIControlMeterComponent (meter->XgetLEDOffColour(), XDEFAULT_UNLIT_COLOUR);
        xmaxText = meter->XgetMaxLabel();
        xminText = meter->XgetMinLabel();
    }
    XGUIControlComponent::XobtainDataFromModel();
    if (changed)
        xlayout();
    // A count of -1 lies below every real count and the marker matches no shown value, so the next
    // XtakeValue treats both bar and text as new.
    xlitCount = -1;
    xpeak = -1;
    xlastValue = XNO_LAST_VALUE;
    repaint();
}

void XGUIControlMeterComponent::resized()
{
    XGUIControlComponent::resized();
    xlayout();
}

void XGUIControlMeterComponent::xlayout()
{
    // Before the component has a size, the stored width and height stand in for it.
    const int width = getWidth() > 0 ? getWidth() : xwidth;
    const int height = getHeight() > 0 ? getHeight() : xheight;
    xareaWidth = width - 10;
    xareaHeight = height - xtextHeight - 10;
    int n = xmodelSegmentCount > 0 ? xmodelSegmentCount : XDEFAULT_SEGMENTS;
    if (xisVertical())
    {
        xsegmentWidth = xareaWidth;
        // The n segments have only n - 1 gaps of 2 pixels, hence the + 2. An area of 74 with 16
        // segments gives 44 / 16 = 2; with 30 segments it gives 16 / 30 = 0, so the rule below
        // switches to 18 segments of height 2.
        xsegmentHeight = (xareaHeight - 2 * n + 2) / n;
        if (xsegmentHeight <= 1)
        {
            xsegmentHeight = 2;
            n = xareaHeight / 4;
        }
    }
    else
    {
        xsegmentHeight = xareaHeight;
        xsegmentWidth = (xareaWidth - 2 * n + 2) / n;
        if (xsegmentWidth <= 1)
        {
            xsegmentWidth = 2;
            n = xareaWidth / 4;
        }
    }
    // A view smaller than its margins gives a negative count, which becomes an empty bar.
    xsegmentCount = juce::jmax (0, n);
}

juce::Rectangle<int> XGUIControlMeterComponent::XgetSegmentBounds (int index) const
{
    const int height = getHeight();
    // Counts upwards from the bottom: segment 1 ends 5 pixels above the text height, and higher
    // indexes have smaller y.
    if (xisVertical())
        return { 5, height - xtextHeight - 5 - index * (xsegmentHeight + 2) + 2, xsegmentWidth, xsegmentHeight };
    return { 5 + (index - 1) * (xsegmentWidth + 2), height - xtextHeight - xsegmentHeight, xsegmentWidth, xsegmentHeight };
}

juce::Rectangle<int> XGUIControlMeterComponent::XgetTextStrip() const
{
    return { 5, getHeight() - xtextHeight - 1, getWidth() - 10, xtextHeight };
}

int XGUIControlMeterComponent::XlitCountFor (juce::int64 value) const
{
    const juce::int64 range = (juce::int64) xmaximum - xminimum;
    if (range == 0)
        return 0;
    // Multiplies before dividing and truncates: with 16 segments over 0 to 100, 50 lights 8 and 99
    // lights 15, so the last segment needs the full maximum. A reversed range also works, as both
    // signs cancel: from 100 down to 0, 25 gives 16 * -75 / -100 = 12.
    const juce::int64 lit = (juce::int64) xsegmentCount * (value - xminimum) / range;
    return (int) juce::jlimit ((juce::int64) 0, (juce::int64) xsegmentCount, lit);
}

double XGUIControlMeterComponent::xshownValue() const
{
    auto* control = XgetControlModel();
    const int value = control != nullptr ? control->XgetCurrentValue() : 0;
    // jlimit requires ordered limits, so a reversed range passes the value through unclamped.
    if (xmaximum < xminimum)
        return (double) value;
    return (double) juce::jlimit (xminimum, xmaximum, value);
}

void XGUIControlMeterComponent::xrepaintArea (juce::Rectangle<int> area)
{
    repaint (area);
}

void XGUIControlMeterComponent::XcontrolValueChanged (XControlBaseComponent*)
{
    // Values that arrive while hidden leave no peak; paint reads the current value itself once the
    // meter is visible again.
    if (isShowing())
        XtakeValue();
}

void XGUIControlMeterComponent::XtakeValue()
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return;
    const int lit = XlitCountFor (control->XgetCurrentValue());
    // Only a rise above the held peak moves it and restarts the hold; a smaller rise beneath it
    // leaves the running timer alone.
    if (xhasPeak() && lit > xlitCount && lit > xpeak)
    {
        xpeak = lit;
        startTimer (XPEAK_HOLD_MS);
    }
    if (xshownValue() != xlastValue || xlastValue == XNO_LAST_VALUE)
        xrepaintArea (XgetTextStrip());
    if (lit != xlitCount)
    {
        // Segments up to the smaller count keep their colour, so going from 8 to 5, or from 5 to
        // 8, repaints 6 to 8. An unknown count of -1 starts at segment 1, and a new count of 0
        // then leaves nothing to repaint.
        const int low = juce::jmax (1, juce::jmin (lit, xlitCount) + 1);
        const int high = juce::jmax (lit, xlitCount);
        if (low <= high)
            xrepaintArea (XgetSegmentBounds (low).getUnion (XgetSegmentBounds (high)));
    }
}

void XGUIControlMeterComponent::timerCallback()
{
    // A JUCE timer repeats until stopped, and the hold must expire only once.
    stopTimer();
    if (xpeak < 0)
        return;
    auto area = XgetSegmentBounds (xpeak);
    area = xisVertical() ? area.withHeight (area.getHeight() + 2) : area.withWidth (area.getWidth() + 2);
    // Cleared before the repaint is requested, so the segment returns to its ordinary lit or unlit
    // colour.
    xpeak = -1;
    xrepaintArea (area);
}

void XGUIControlMeterComponent::paint (juce::Graphics& g)
{
    XGUIControlComponent::paint (g);
    auto* control = XgetControlModel();
    if (control == nullptr)
        return;

    const auto clip = g.getClipBounds();
    const int value = control->XgetCurrentValue();
    const int lit = XlitCountFor (value);
    for (int i = 1; i <= xsegmentCount; ++i)
    {
        const auto segment = XgetSegmentBounds (i);
        if (! clip.intersects (segment))
            continue;
        g.setColour (i <= lit ? xlitColour : xunlitColour);
        g.fillRoundedRectangle (segment.toFloat(), 2.0f);
    }
    // This becomes the baseline for XtakeValue's next comparison.
    xlitCount = lit;
    // The peak is drawn over the bar, so it shows red even when that segment is lit. A peak of 0
    // has no segment to draw.
    if (xhasPeak() && xpeak > 0)
    {
        const auto segment = XgetSegmentBounds (xpeak);
        if (clip.intersects (segment))
        {
            g.setColour (juce::Colour (XPEAK_COLOUR));
            g.fillRoundedRectangle (segment.toFloat(), 2.0f);
        }
    }

    const double shown = xshownValue();
    const auto strip = XgetTextStrip();
    if (shown == xlastValue && ! clip.intersects (strip))
        return;
    xlastValue = shown;
    juce::String text;
    // The end labels take precedence, the maximum first. Without a label, a value beyond a limit
    // shows that limit's text: 120 in a range of 0 to 100 is written as 100.
    if (value >= xmaximum && xmaxText.isNotEmpty())
        text = xmaxText;
    else if (value <= xminimum && xminText.isNotEmpty())
        text = xminText;
    else if (value > xmaximum)
        text = control->XgetRawValueText (xmaximum);
    else if (value < xminimum)
        text = control->XgetRawValueText (xminimum);
    else
        text = control->XgetValueText();
    g.setColour (xtextColour);
    g.setFont (juce::Font ((float) control->XgetFontSize()));
    g.drawText (text, strip, juce::Justification::centred, false);
}
