/*
 * Turns mouse, button and slider input on the bar into listener calls, and places and paints the
 * bar's parts. Buttons and slider are made on demand, each with a shown flag that XupdateLayout
 * reads to give room only to what is visible. Showing or hiding changes the flag but moves
 * nothing, so a caller follows a batch of such calls with one XupdateLayout.
 */
#include "ui/kit/XTitleBar.h"
#include "core/util/XUtility.h"

namespace
{
    constexpr double minimumZoom = 0.3;
    constexpr double maximumZoom = 1.0;
    constexpr int buttonSize = 13;
    // One more than the button size, which leaves a 1-pixel gap between neighbours.
    constexpr int buttonStep = 14;
}

XTitleBar::XTitleBar() = default;

XTitleBar::~XTitleBar()
{
    if (zoomSlider != nullptr)
        zoomSlider->removeListener (this);
}

void XTitleBar::XaddListener (XTitleBarListener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void XTitleBar::XremoveListener (XTitleBarListener* listener)
{
    listeners.remove (listener);
}

void XTitleBar::XcallListeners (const std::function<void (XTitleBarListener&)>& call)
{
    listeners.call ([&call] (XTitleBarListener& l) { call (l); });
}

void XTitleBar::XsetTitle (const juce::String& newTitle)
{
    title = newTitle;
    repaint();
}

void XTitleBar::XsetBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    repaint();
}

void XTitleBar::XsetActive (bool isActive)
{
    active = isActive;
    repaint();
}

bool XTitleBar::XisButtonShown (int kind) const
{
    return juce::isPositiveAndBelow (kind, XTitleBarButtons::XNUM_KINDS) && buttonShown[(size_t) kind];
}

juce::ImageButton* XTitleBar::XgetButton (int kind) const
{
    return juce::isPositiveAndBelow (kind, XTitleBarButtons::XNUM_KINDS) ? buttons[(size_t) kind].get() : nullptr;
}

void XTitleBar::XshowButton (int kind)
{
    if (! juce::isPositiveAndBelow (kind, XTitleBarButtons::XNUM_KINDS))
        return;
    auto& button = buttons[(size_t) kind];
    if (button == nullptr)
    {
        button = XTitleBarButtons::XcreateImageButton (XTitleBarButtons::XloadImage (kind), buttonSize, this,
                                                       XTitleBarButtons::XgetTooltipTextId (kind));
        // The slot stays empty and the shown flag false, so a later call tries to make the button
        // again.
        if (button == nullptr)
            return;
        addAndMakeVisible (*button);
    }
    buttonShown[(size_t) kind] = true;
    button->setVisible (true);
}

void XTitleBar::XhideButton (int kind)
{
    auto* button = XgetButton (kind);
    if (button == nullptr)
        return;
    buttonShown[(size_t) kind] = false;
    button->setVisible (false);
}

void XTitleBar::XshowZoomSlider()
{
    if (zoomSlider == nullptr)
    {
        zoomSlider = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        zoomSlider->setRange (minimumZoom, maximumZoom, 0.01);
        // Set before the bar listens, but delivered asynchronously, so the bar does receive this
        // first value.
        zoomSlider->setValue (1.0, juce::sendNotificationAsync);
        zoomSlider->setSize (70, 13);
        zoomSlider->addListener (this);
        addAndMakeVisible (*zoomSlider);
        // Replaces a factor stored before the slider existed; to start at another zoom, call
        // XsetZoomFactor after the first show.
        zoomFactor = 1.0;
    }
    zoomSliderShown = true;
    zoomSlider->setVisible (true);
}

void XTitleBar::XhideZoomSlider()
{
    if (zoomSlider == nullptr)
        return;
    zoomSliderShown = false;
    zoomSlider->setVisible (false);
}

void XTitleBar::XsetZoomFactor (double zoom)
{
    // 0.1 becomes 0.3 and 1.5 becomes 1.0. Without a slider the factor is only stored and no
    // listener hears of it.
    zoomFactor = juce::jlimit (minimumZoom, maximumZoom, zoom);
    if (zoomSlider == nullptr)
        return;
    // Not listening while the value is set; the slider's own notification is
    // delivered later, when the bar listens again.
    zoomSlider->removeListener (this);
    // The slider snaps to its 0.01 steps. When this changes its value, the later notification
    // stores the snapped one: 0.456 ends as 0.46.
    zoomSlider->setValue (zoomFactor, juce::sendNotificationAsync);
    zoomSlider->addListener (this);
}

// Works from the right edge inwards. At width 300 with two buttons shown they land at x 286 and
// 272, and the slider takes 201 to 271. At width 120 the last button is at 92 and the slider would
// start at 21, so it starts at 40 instead and shrinks to 51 pixels, keeping the left end for the
// title.
void XTitleBar::XupdateLayout()
{
    int x = getWidth();
    for (size_t kind = 0; kind < buttons.size(); ++kind)
    {
        if (buttons[kind] == nullptr || ! buttonShown[kind])
            continue;
        x -= buttonStep;
        buttons[kind]->setTopLeftPosition (x, 1);
    }
    if (zoomSlider != nullptr && zoomSliderShown)
    {
        const int sx = x - 71;
        if (sx >= 40)
            zoomSlider->setBounds (sx, 1, 70, 10);
        else
            zoomSlider->setBounds (40, 1, x - 41, 10);
    }
}

void XTitleBar::resized()
{
    XupdateLayout();
}

void XTitleBar::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    // Laid over the background but under the title, so the text stays fully white. The default
    // 0xff555555 pales to about 0xffaaaaaa.
    if (! active)
        g.fillAll (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    if (title.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.drawText (title, 10, 0, 400, getHeight(), juce::Justification::centredLeft, true);
    }
}

void XTitleBar::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    // The order matters: a listener that clears the active state while handling the press is
    // overruled by the next step, and the drag starts on an active bar. A listener must not delete
    // the bar here, as it is still used afterwards.
    XcallListeners ([] (XTitleBarListener& l) { l.XtitleBarPressed(); });
    XsetActive (true);
    XcallListeners ([] (XTitleBarListener& l) { l.XtitleBarDragStarted(); });
}

void XTitleBar::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    // Measured from the press point, not from the previous event: a press at (20, 5) now at (32.6,
    // 4) reports 13 and -1. Listeners must not add the values up.
    const auto offset = e.position - e.mouseDownPosition;
    const int dx = juce::roundToInt (offset.x);
    const int dy = juce::roundToInt (offset.y);
    XcallListeners ([dx, dy] (XTitleBarListener& l) { l.XtitleBarDragged (dx, dy); });
}

void XTitleBar::mouseUp (const juce::MouseEvent& e)
{
    // A mouse-up event still carries the button being released, so this lets a left release
    // through.
    if (! e.mods.isLeftButtonDown())
        return;
    XcallListeners ([] (XTitleBarListener& l) { l.XtitleBarDragEnded(); });
}

void XTitleBar::buttonClicked (juce::Button* button)
{
    for (size_t kind = 0; kind < buttons.size(); ++kind)
    {
        if (button != nullptr && buttons[kind].get() == button)
        {
            // The slot number is the kind, and that is what listeners receive. A button found in
            // no slot is only logged.
            const int index = (int) kind;
            XcallListeners ([index] (XTitleBarListener& l) { l.XtitleButtonActionHandler (index); });
            return;
        }
    }
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XTitleBar::buttonClicked: Unknown Button clicked!");
}

void XTitleBar::sliderValueChanged (juce::Slider* slider)
{
    if (slider != zoomSlider.get() || slider == nullptr)
        return;
    zoomFactor = slider->getValue();
    // A copy, so every listener gets the same value even if one of them sets another zoom during
    // the call.
    const double zoom = zoomFactor;
    XcallListeners ([zoom] (XTitleBarListener& l) { l.XtitleBarZoomChanged (zoom); });
}
