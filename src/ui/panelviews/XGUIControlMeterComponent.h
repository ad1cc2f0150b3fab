#pragma once
#include "ui/panelviews/XGUIControlComponent.h"

class XControlMeterComponent;

// The view of a meter control: a bar of segments with the value as text
// below it. Types 1 vertical, 2 horizontal, 3 vertical with peak, 4
// horizontal with peak. The bar follows each value at once; with a peak type
// the highest segment reached is drawn red and held until 2000 ms after the
// last rise.
//
// Layout, W x H the view, T the text height, n the model's segment count
// (16 when not positive): the area is W - 10 by H - T - 10; segments are 2
// pixels apart, one segment (area - 2n + 2) / n long; when that is 1 or
// less, segments are 2 long and there is one per 4 pixels of the area.
// Vertical segment i (from 1) lies at (5, H - T - 5 - i (h + 2) + 2),
// horizontal at (5 + (i - 1)(w + 2), H - T - h). The text strip is
// (5, H - T - 1, W - 10, T).
//
// lit = n (value - minimum) / (maximum - minimum) in 64 bits, within 0..n;
// a range of zero width lights nothing. A value change repaints only the
// segments between the old and the new count, and the text strip only when
// the shown value changes. Message thread only.
class XGUIControlMeterComponent : public XGUIControlComponent,
                                  public juce::Timer
{
public:
    static constexpr int XDEFAULT_SEGMENTS = 16;
    static constexpr int XPEAK_HOLD_MS = 2000;
    static constexpr juce::uint32 XDEFAULT_LIT_COLOUR = 0xFF00A0DC;
    static constexpr juce::uint32 XDEFAULT_UNLIT_COLOUR = 0xFF003232;
    static constexpr juce::uint32 XPEAK_COLOUR = 0xFFFF0000;
    static constexpr int XMIN_WIDTH = 20;
    static constexpr int XMIN_HEIGHT = 40;

    explicit XGUIControlMeterComponent (XComponent* model);
    // Stops the timer before the base goes.
    ~XGUIControlMeterComponent() override;

    void XobjectInitialize() override;
    // Segment count, type, colours and texts; a new count or type lays the
    // meter out again; then no lit count, no peak, no last value; repaint.
    void XobtainDataFromModel() override;
    // XtakeValue while the meter is showing.
    void XcontrolValueChanged (XControlBaseComponent* control) override;
    // The model's value: the peak of a rise, and the repaint of the text
    // strip (a new shown value) and of the segments between the counts.
    void XtakeValue();
    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The lit segment count of a value (see above).
    int XlitCountFor (juce::int64 value) const;
    // Segment i, counted from 1.
    juce::Rectangle<int> XgetSegmentBounds (int index) const;
    juce::Rectangle<int> XgetTextStrip() const;

    int XgetSegmentCount() const { return xsegmentCount; }
    int XgetMeterType() const { return xmeterType; }
    int XgetLitCount() const { return xlitCount; }
    int XgetPeak() const { return xpeak; }
    int XgetSegmentWidth() const { return xsegmentWidth; }
    int XgetSegmentHeight() const { return xsegmentHeight; }
    juce::Colour XgetLitColour() const { return xlitColour; }
    juce::Colour XgetUnlitColour() const { return xunlitColour; }

protected:
    // Every partial repaint of the meter goes through here.
    virtual void xrepaintArea (juce::Rectangle<int> area);

private:
    XControlMeterComponent* xgetMeterModel() const;
    void xlayout();
    bool xisVertical() const { return xmeterType == 1 || xmeterType == 3; }
    bool xhasPeak() const { return xmeterType == 3 || xmeterType == 4; }
    // The model's value within [minimum, maximum].
    double xshownValue() const;

    int xmodelSegmentCount = 0;   // as the model gave it, before the thin-segment rule
    int xsegmentCount = XDEFAULT_SEGMENTS;
    int xmeterType = 0;
    juce::String xmaxText;
    juce::String xminText;
    int xlitCount = -1;
    int xpeak = -1;
    int xsegmentWidth = 0;
    int xsegmentHeight = 0;
    int xareaWidth = 0;
    int xareaHeight = 0;
    juce::Colour xlitColour { XDEFAULT_LIT_COLOUR };
    juce::Colour xunlitColour { XDEFAULT_UNLIT_COLOUR };
};
