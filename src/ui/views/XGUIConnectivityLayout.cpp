// XGUIConnectivityComponent: minimum size, point layout and painting.
#include "ui/views/XGUIConnectivityComponent.h"
#include "ui/views/XGUIIO.h"
#include <cmath>

namespace
{
    // Integer division drops the remainder, so adding 9 first lifts anything between tens: 41
    // gives 50 / 10 * 10 = 50, while 40 gives 49 / 10 * 10 = 40.
    int roundUpTo10 (int v)
    {
        return (v + 9) / 10 * 10;
    }
}

// Both sides feed the same running maxima, so inputs and outputs along one axis need the room of
// the longer list, not of the sum. With a first offset of 25, a step of 10 and 3 points in layout
// 3, the need is 25 + 4 * 10 = 65, rounded up to 70. Layout 5 adds nothing here.
void XGUIConnectivityComponent::xupdateMinimumSize()
{
    const int step = XgetPointStep();
    int vertical = 0, horizontal = 0;
    for (auto [layout, count] : { std::pair { xinputLayout, xnumInputs }, std::pair { xoutputLayout, xnumOutputs } })
    {
        if (layout == 3 || layout == 4)
            vertical = juce::jmax (vertical, xfirstPointOffset + (count + 1) * step);
        else if (layout == 1 || layout == 2)
            horizontal = juce::jmax (horizontal, xedgeOffset + (count + 1) * step);
    }
    xminWidth = juce::jmax (xbaseMinWidth, roundUpTo10 (horizontal));
    // The extra height is added after the maximum, so it comes on top of the base height as well:
    // base 50, rounded need 70 and extra 20 give 90.
    xminHeight = juce::jmax (xbaseMinHeight, roundUpTo10 (vertical)) + xextraHeight;
}

// The first non-null point, inputs before outputs, stands for the size of all of them. Without a
// point, 10 x 15 keeps the placing and label sums defined.
juce::Point<int> XGUIConnectivityComponent::xfirstPointSize() const
{
    for (auto* side : { &xinputPoints, &xoutputPoints })
        for (auto* point : *side)
            if (point != nullptr)
                return { point->XgetPointWidth(), point->XgetPointHeight() };
    return { 10, 15 };
}

void XGUIConnectivityComponent::resized()
{
    XGUINamedComponent::resized();
    xlayoutPoints();
}

void XGUIConnectivityComponent::xlayoutPoints()
{
    xpointsUnplaced = false;
    // A view smaller than its minimum is laid out as if it had the minimum size. paint() clamps
    // the same way, and the two must agree or the labels drift away from their points.
    const int w = juce::jmax (getWidth(), xminWidth);
    const int h = juce::jmax (getHeight(), xminHeight);
    const int step = XgetPointStep();

    const auto pointSize = xfirstPointSize();
    const int pointWidth = pointSize.x, pointHeight = pointSize.y;

    // The switch picks a start and a step per index, and the loop below applies them. In layout 4
    // with w = 100, an edge offset of 5 and a point width of 10, x is 85, and point 2 sits two
    // steps below point 0.
    const auto place = [&] (XPointViews& points, int layout, bool inputs) {
        int x = 0, y = 0, dx = 0, dy = 0;
        switch (layout)
        {
            case 1: x = xedgeOffset; y = xfirstPointOffset; dx = step; break;
            case 2: x = xedgeOffset; y = h - xfirstPointOffset - pointHeight; dx = step; break;
            case 3: x = xedgeOffset; y = xfirstPointOffset; dy = step; break;
            case 4: x = w - xedgeOffset - pointWidth; y = xfirstPointOffset; dy = step; break;
            // Inputs become rows stacked downwards from the left edge and outputs columns side by
            // side from the top, so the two sets cross as a grid.
            case 5:
                if (inputs) { x = 0; y = xfirstPointOffset; dy = step; }
                else { x = xedgeOffset; y = 0; dx = step; }
                break;
            default:
                // No layout places them: each keeps its place and takes its size.
                for (auto* point : points)
                    if (point != nullptr)
                        point->XsetPointSize (point->XgetPointWidth(), point->XgetPointHeight());
                // Leaving here skips the loop below, which would move the points to 0, 0 because
                // the start and step are still zero.
                return;
        }
        // getUnchecked does no range check, so this bound has to hold. A null entry still uses up
        // its index, which keeps the later points in their own slots.
        for (int i = 0; i < juce::jmin (XMAX_POINTS, points.size()); ++i)
        {
            if (auto* point = points.getUnchecked (i))
            {
                // Full-width rows and full-height columns are sized and
                // placed in one move.
                if (layout == 5)
                    point->XsetPointBounds (x + i * dx, y + i * dy, inputs ? w - 10 : 12, inputs ? 12 : h - 10);
                else
                    point->XsetPointPosition (x + i * dx, y + i * dy);
            }
        }
    };
    place (xinputPoints, xinputLayout, true);
    place (xoutputPoints, xoutputLayout, false);
}

void XGUIConnectivityComponent::paintOverChildren (juce::Graphics& g)
{
    XGUINamedComponent::paintOverChildren (g);
    if (xpointsHidden)
        return;
    const auto clip = g.getClipBounds();
    xforEachPointView ([&g, clip] (XGUIIO& point) {
        const auto bounds = point.XgetPointBounds();
        if (! bounds.intersects (clip))
            return;
        // The picture reads the component's size.
        point.XapplyPointBounds();
        // Restores the clip and origin when the lambda ends. Without it, each point's offset would
        // add to that of the point before.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (bounds);
        g.setOrigin (bounds.getPosition());
        point.XpaintPoint (g);
    });
}

// A plain body uses the fixed label colour. On a gradient the body is sampled at the given centre,
// and black or white is chosen, whichever contrasts more.
juce::Colour XGUIConnectivityComponent::XgetLabelColourAt (juce::Point<float> centre) const
{
    if (! xgradient)
        return xlabelColour;
    // The contrast ratio of each against the body (relative luminance, as
    // the readability guidelines for text measure it).
    const auto luminance = [] (juce::Colour c) {
        const auto linear = [] (juce::uint8 v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    };
    const double body = luminance (xbodyColourAt (centre));
    // Black has luminance 0 and white 1, which reduces the two ratios to these forms. A grey of
    // 128 has a luminance of about 0.216, giving 5.3 against black and 3.9 against white, so black
    // is chosen. A tie also gives black.
    const double againstBlack = (body + 0.05) / 0.05;
    const double againstWhite = 1.05 / (body + 0.05);
    return againstBlack >= againstWhite ? juce::Colours::black : juce::Colours::white;
}

void XGUIConnectivityComponent::paint (juce::Graphics& g)
{
    XGUINamedComponent::paint (g);
    // While the view moves, just the base painting is done; the band and labels are left out.
    if (xmoving)
        return;

    const int w = juce::jmax (getWidth(), xminWidth);
    const int h = juce::jmax (getHeight(), xminHeight);
    const int step = XgetPointStep();
    const int pointWidth = xfirstPointSize().x;

    const bool band = (xhighlightedInputs > 0 && xinputLayout == 3) || (xhighlightedOutputs > 0 && xoutputLayout == 4);
    if (band)
    {
        const int x = xedgeOffset + pointWidth;
        const int y = xfirstPointOffset - 1;
        // Ten pixels per highlighted row plus a margin of 2, taken from the larger count: 3 inputs
        // and 5 outputs give 52, unless the view's height caps it.
        const int height = juce::jmin (h - xfirstPointOffset - 3, 10 * juce::jmax (xhighlightedInputs, xhighlightedOutputs) + 2);
        g.setColour (juce::Colour (XHIGHLIGHT_BAND).withAlpha (0.5f));
        g.fillRoundedRectangle ((float) x, (float) y, (float) (w - 2 * x), (float) height, 4.0f);
    }

    g.setFont ((float) XLABEL_FONT_HEIGHT);
    const auto drawLabels = [&] (XPointViews& points, int x, int width, juce::Justification justification,
                                 int highlighted) {
        for (int i = 0; i < juce::jmin (XMAX_POINTS, points.size()); ++i)
        {
            auto* point = points.getUnchecked (i);
            if (point == nullptr)
                continue;
            const auto text = point->XgetLabel();
            if (text.isEmpty())
                continue;
            // Uses the same first offset and step as layouts 3 and 4 in xlayoutPoints(), so label
            // i stays beside point i even when earlier labels are empty.
            const int y = xfirstPointOffset - 1 + i * step;
            // The highlight colour depends on the band being drawn. Other labels take their
            // contrast from the middle of their 10-pixel-high box.
            g.setColour (band && i < highlighted ? juce::Colour (XHIGHLIGHT_LABEL)
                                                 : XgetLabelColourAt ({ (float) x + (float) width / 2.0f, (float) y + 5.0f }));
            g.drawText (text, x, y, width, 10, justification, false);
        }
    };
    if (xinputLayout == 3)
    {
        const int x = xedgeOffset + pointWidth;
        // With w = 100 and x = 15 the box is 32 wide and ends at 47, 3 pixels short of the middle
        // where the output labels begin.
        drawLabels (xinputPoints, x, w / 2 - x - 3, juce::Justification::centredLeft, xhighlightedInputs);
    }
    if (xoutputLayout == 3)
        drawLabels (xoutputPoints, w / 2, w / 2 - xedgeOffset - 3 - pointWidth, juce::Justification::centredRight,
                    xhighlightedOutputs);
    else if (xoutputLayout == 4)
        drawLabels (xoutputPoints, w / 2, w - w / 2 - 4 - pointWidth, juce::Justification::centredRight,
                    xhighlightedOutputs);

    xcontentBottom += juce::jmax (xnumInputs * 10, xnumOutputs * step) + xfirstPointOffset;
}
