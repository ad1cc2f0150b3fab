/*
 * Draws a button control and turns presses into values sent to its model. The model's type number
 * picks the family, which decides what press and release send, and the look that paint gives it.
 * Data refreshes copy type, colours, times and pictures from the model, while the on or off state
 * is read from the control's current value each time. Hold buttons share three absolute times
 * between press, release and the timer callback; a zero time means that step is not scheduled.
 * Values leave through xsendValue, and read-only buttons ignore the mouse.
 */
#include "ui/panelviews/XGUIControlButtonComponent.h"
#include "core/util/XTypeCast.h"
#include "core/app/XClock.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XImageDecoder.h"
#include "core/util/XUtility.h"
#include "panels/controls/XControlButtonComponent.h"
#include "ui/views/XSharedViewResources.h"

namespace
{
    // The constant exists for its initialiser, which registers the class under its key during
    // static initialisation.
    const bool registeredGUIControlButtonComponent = XObjectFactory::XregisterClassWithCreator<XGUIControlButtonComponent, XComponent> (
        XClassKey::XGUIControlButtonComponent);

    constexpr juce::int64 kMaxPictureBytes = 2097152;

    // A picture from its bytes (PNG or JPEG; a damaged one gives none);
    // nothing from bytes past the picture limit.
    juce::Image decode (const juce::MemoryBlock& bytes)
    {
        // The size is checked before decoding, so an oversized picture costs no decoding work;
        // exactly 2097152 bytes still passes.
        if (bytes.isEmpty() || (juce::int64) bytes.getSize() > kMaxPictureBytes)
            return {};
        return XImageDecoder::XdecodeImage (bytes.getData(), bytes.getSize());
    }

    // The neutral picture of image buttons without one of their own.
    juce::Image blankImage()
    {
        return decode (XResources::XgetResourceData ("BlankImage_png"));
    }
}

XGUIControlButtonComponent::XGUIControlButtonComponent (XComponent* model) : XGUIControlComponent (model)
{
    xoffersDetailConfig = true;
}

XGUIControlButtonComponent::~XGUIControlButtonComponent()
{
    xonImage = {};
    stopTimer();
}

XControlButtonComponent* XGUIControlButtonComponent::xgetButtonModel() const
{
    return XcachedDynamicCast<XControlButtonComponent> (xmodel);
}

bool XGUIControlButtonComponent::XgetDetailConfigFirstOption() const
{
    return XisToggleType (xbuttonType) || XisHoldType (xbuttonType);
}

int XGUIControlButtonComponent::xcurrentValue() const
{
    auto* control = XgetControlModel();
    return control != nullptr ? control->XgetCurrentValue() : 0;
}

// With a range of 0 to 127, a normal button gives 127 here and a reversed one gives 0;
// XgetOffValue returns the opposite end. Without a button model the button counts as not reversed.
int XGUIControlButtonComponent::XgetOnValue() const
{
    auto* button = xgetButtonModel();
    return button != nullptr && button->XisReverse() ? xminimum : xmaximum;
}

int XGUIControlButtonComponent::XgetOffValue() const
{
    auto* button = xgetButtonModel();
    return button != nullptr && button->XisReverse() ? xmaximum : xminimum;
}

// Anything but the off value counts as on, so in a range of 0 to 10 a value of 3 shows as on. With
// REVERSE the off value is 10, and 3 is still on.
bool XGUIControlButtonComponent::XisOnState() const
{
    return xcurrentValue() != XgetOffValue();
}

void XGUIControlButtonComponent::xsendValue (int value)
{
    if (auto* control = XgetControlModel())
        control->XupdateNetworkDSPValue (value);
}

void XGUIControlButtonComponent::xsetCursor()
{
    const auto* stop = XgetStopCursor();
    if (xreadOnly && stop != nullptr)
        setMouseCursor (stop->cursor);
    else
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// --- data -----------------------------------------------------------------------------------------

void XGUIControlButtonComponent::XobjectInitialize()
{
    // The base goes first because the off colour below falls back to the component colour.
    XGUIControlComponent::XobjectInitialize();
    xpressed = false;
    xgradient = true;
    xoffColour = xcomponentColour;
    xholdTime = XDEFAULT_HOLD_MS;
    xrepeatTime = 0;
    // With all three times at zero, a timer tick still to come matches no branch in timerCallback
    // and ends without sending.
    xreleaseTime = xnextOn = xnextOff = 0;
    if (auto* button = xgetButtonModel())
    {
        xbuttonType = button->XgetButtonType();
        xoffColour = XcolourFromName (button->XgetOffColour(), xcomponentColour);
        xloadImages();
    }
    if (xbuttonType == 9 || xbuttonType == 10 || xbuttonType == 13)
        xgradient = false;
    xsetCursor();
}

void XGUIControlButtonComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();
    if (auto* button = xgetButtonModel())
    {
        // Compared before the type is overwritten, as the layout is redone below only when the
        // type really changed.
        const bool changed = button->XgetButtonType() != xbuttonType;
        xbuttonType = button->XgetButtonType();
        xoffColour = button->XgetOffColour().isEmpty() ? xcomponentColour : XcolourFromName (button->XgetOffColour(), xcomponentColour);
        // The times return to their defaults first, so a button that stops being a hold type does
        // not keep the old hold and repeat times.
        xholdTime = XDEFAULT_HOLD_MS;
        xrepeatTime = 0;
        if (XisHoldType (xbuttonType))
        {
            xholdTime = button->XgetMinHoldTime();
            xrepeatTime = button->XgetRepeatTime();
        }
        xloadImages();
        if (changed)
            resized();
    }
    xsetCursor();
    xgradient = ! (xbuttonType == 9 || xbuttonType == 10 || xbuttonType == 13);
    repaint();
}

// Picks each picture in order: the model's own bytes if they are not a system picture, then one
// loaded by name, then the blank picture. The load puts its bytes into the model, so they are read
// again afterwards. Needs xbuttonType to be current, since the type decides which pictures are
// wanted.
void XGUIControlButtonComponent::xloadImages()
{
    auto* button = xgetButtonModel();
    // Both are dropped first, so a type without pictures, or with an off picture only, keeps none
    // from an earlier type.
    xoffImage = {};
    xonImage = {};
    if (button == nullptr || ! XControlButtonComponent::XhasOffImageType (xbuttonType))
        return;
    // The error text is not used; a failed load shows up as the blank picture.
    juce::String error;
    if (! button->XgetOffImageData().isEmpty() && ! button->XisOffImageSystem())
        xoffImage = decode (button->XgetOffImageData());
    else if (button->XgetOffImageName().isNotEmpty() && button->XloadOffImage (error))
        xoffImage = decode (button->XgetOffImageData());
    if (xoffImage.isNull())
        xoffImage = blankImage();
    if (! XControlButtonComponent::XhasOnImageType (xbuttonType))
        return;
    if (! button->XgetOnImageData().isEmpty() && ! button->XisOnImageSystem())
        xonImage = decode (button->XgetOnImageData());
    else if (button->XgetOnImageName().isNotEmpty() && button->XloadOnImage (error))
        xonImage = decode (button->XgetOnImageData());
    if (xonImage.isNull())
        xonImage = blankImage();
}

// --- mouse and schedule -------------------------------------------------------------------------

void XGUIControlButtonComponent::XoperatingMouseDown (const juce::MouseEvent&)
{
    if (xreadOnly)
        return;
    // Type 0, the value kept when there is no button model, also ends here.
    if (xbuttonType < 1 || xbuttonType > 13)
    {
        XUtility::XwriteLogString (1, "XGUIControlButtonComponent->xcontrolMouseDown: Unknown button type :" + juce::String (xbuttonType));
        return;
    }
    xpressed = true;
    if (XisHoldType (xbuttonType))
    {
        xsendValue (XgetOnValue());
        // Cancels the delayed off of an earlier press, which would otherwise cut this new hold
        // short.
        stopTimer();
        const auto now = XClock::XgetMillisecondCounter();
        // Earliest moment the off value may be sent. Without a repeat time no timer starts here,
        // and the button stays on until the mouse is released.
        xreleaseTime = now + xholdTime;
        if (xrepeatTime >= 1)
        {
            // The period is at least twice the hold time, so the off phase is never shorter than
            // the on phase. Hold 50 with repeat 80 gives 100: on at 0, off at 50, on again at 100.
            // Hold 100 with repeat 300 stays 300.
            const int period = juce::jmax (xrepeatTime, 2 * xholdTime);
            xnextOff = now + xholdTime;
            xnextOn = now + period;
            startTimer (juce::jmax (1, xholdTime));
        }
    }
    repaint();
}

// Sends the value for action and toggle buttons, and for hold buttons ends the repeat and sends
// off now or after the rest of the hold time. A toggle compares with the plain minimum, so REVERSE
// does not change what it sends.
void XGUIControlButtonComponent::XoperatingMouseUp (const juce::MouseEvent&)
{
    if (xreadOnly)
        return;
    if (xbuttonType < 1 || xbuttonType > 13)
    {
        XUtility::XwriteLogString (1, "XGUIControlButtonComponent->xcontrolMouseUp: Unknown button type :" + juce::String (xbuttonType));
        return;
    }
    xpressed = false;
    if (XisToggleType (xbuttonType))
        xsendValue (xcurrentValue() == xminimum ? xmaximum : xminimum);
    else if (XisHoldType (xbuttonType))
    {
        stopTimer();
        // Clearing these ends the repeat, so the next timer tick can only reach the release branch
        // of timerCallback.
        xnextOn = xnextOff = 0;
        // A release during the off phase of a repeat finds the control already off and sends
        // nothing.
        if (xcurrentValue() != XgetOffValue())
        {
            const auto now = XClock::XgetMillisecondCounter();
            // A short click still gets the full hold time: with a hold of 500, pressed at 1000 and
            // released at 1200, the timer runs for 300 and sends off at 1500.
            if (now < xreleaseTime)
                startTimer ((int) juce::jmax ((juce::int64) 1, xreleaseTime - now));
            else
            {
                xsendValue (XgetOffValue());
                xreleaseTime = 0;
            }
        }
    }
    else
        xsendValue (xvalue);
    repaint();
}

// Runs one step of the hold schedule, chosen by the control's actual value: off with a next on
// time switches on, on with a next off time switches off, and otherwise a pending release time
// sends off and clears the schedule.
void XGUIControlButtonComponent::timerCallback()
{
    // Makes each tick a single shot; a branch that still has something to wait for starts the
    // timer again with its own delay.
    stopTimer();
    const auto now = XClock::XgetMillisecondCounter();
    const int value = xcurrentValue();
    // Turns an absolute time into a delay, at least 1 ms even when the moment has already passed.
    const auto restartFor = [this, now] (juce::int64 at) { startTimer ((int) juce::jmax ((juce::int64) 1, at - now)); };
    if (value == XgetOffValue() && xnextOn != 0)
    {
        // A tick that comes too early waits for the remainder instead of switching ahead of time.
        if (now < xnextOn)
            return restartFor (xnextOn);
        xsendValue (XgetOnValue());
        // Later times count from this tick, not from the planned one, so a late tick shifts the
        // rest of the repeat and does not shorten a phase.
        const int period = juce::jmax (xrepeatTime, 2 * xholdTime);
        xnextOff = now + xholdTime;
        xnextOn = now + period;
        xreleaseTime = now + xholdTime;
        startTimer (juce::jmax (1, xholdTime));
        repaint();
    }
    else if (value == XgetOnValue() && xnextOff != 0)
    {
        if (now < xnextOff)
            return restartFor (xnextOff);
        xsendValue (XgetOffValue());
        // The next on time stays set, and that is what carries the repeat through the off phase.
        xnextOff = 0;
        xreleaseTime = 0;
        if (xnextOn != 0)
            restartFor (xnextOn);
        repaint();
    }
    else if (xreleaseTime != 0)
    {
        if (now < xreleaseTime)
            return restartFor (xreleaseTime);
        xsendValue (XgetOffValue());
        xreleaseTime = xnextOn = xnextOff = 0;
        repaint();
    }
}

// --- paint ------------------------------------------------------------------------------------------

juce::Rectangle<float> XGUIControlButtonComponent::XgetFrame() const
{
    auto frame = getLocalBounds().toFloat();
    // A border colour equal to the shared default, or a transparent one, leaves the full bounds.
    // Otherwise a 100 by 40 view gives a frame of 98 by 38 starting at (1, 1).
    if (xborderColour != XgetSharedViewColour (XViewColour::XDEFAULT_BORDER) && ! xborderColour.isTransparent())
        frame = frame.reduced (1.0f);
    return frame;
}

// Paints in layers: the base background, the round body, the dark wash, the picture or text, and
// the pressed tint on top. An unknown type draws nothing, not even the background.
void XGUIControlButtonComponent::paint (juce::Graphics& g)
{
    if (xbuttonType < 1 || xbuttonType > 13)
    {
        XUtility::XwriteLogString (1, "XGUIControlButtonComponent->paint: Unknown button type :" + juce::String (xbuttonType));
        return;
    }
    auto* button = xgetButtonModel();
    const bool on = XisOnState();
    const auto sharedDefault = XgetSharedViewColour (XViewColour::XDEFAULT_COMPONENT);
    // The background's fill and the colour its gradient runs to, for this paint only.
    const auto savedFill = xbackgroundColour;
    // The base paint takes its colours from these members, so they are swapped for the call and
    // must be put back, or the next paint would start from this type's colours.
    const auto savedSecond = xgradientColour;
    const auto white = juce::Colour (0xFFFFFFFF);
    switch (xbuttonType)
    {
        case 1: xbackgroundColour = juce::Colour (0xFF008000); xgradientColour = white; break;
        case 2: xbackgroundColour = xcomponentColour; xgradientColour = white; break;
        case 4: xbackgroundColour = juce::Colour (0xFFFF0000); xgradientColour = juce::Colour (0xFF630000); break;
        case 5: xbackgroundColour = on ? xcomponentColour : xoffColour; xgradientColour = white; break;
        case 9: xbackgroundColour = xcomponentColour; break;
        case 10:
        case 13: xbackgroundColour = on ? xcomponentColour : xoffColour; break;
        // Round and picture types get the same colour at both ends, so no gradient shows behind
        // their own drawing.
        default: xbackgroundColour = sharedDefault; xgradientColour = sharedDefault; break;
    }
    XGUIControlComponent::paint (g);
    xbackgroundColour = savedFill;
    xgradientColour = savedSecond;

    const auto frame = XgetFrame();
    if (XisRoundType (xbuttonType))
    {
        // The radial gradient reaches white at the frame's bottom left corner, which lies outside
        // the ellipse. In a 100 by 100 frame the corner is about 71 from the centre and the edge
        // 50, so the rim is about 70 percent of the way to white.
        g.setGradientFill (juce::ColourGradient (on ? xcomponentColour : xoffColour, frame.getCentreX(), frame.getCentreY(),
                                                 juce::Colour (0xFFFFFFFF), frame.getX(), frame.getBottom(), true));
        g.fillEllipse (frame);
    }

    const int value = xcurrentValue();
    // An action button is darkened while the control holds a value other than the one it sends: a
    // button for 5 is dark at 3 and clear at 5. A button value of -1 turns this off.
    const bool actionWash = xvalue != -1 && xvalue != value;
    g.setColour (juce::Colour (XWASH_COLOUR).withAlpha (XWASH_ALPHA));
    if ((xbuttonType == 4 && ! on) || ((xbuttonType == 1 || xbuttonType == 2 || xbuttonType == 9) && actionWash))
        g.fillRoundedRectangle (frame, 5.0f);
    else if (xbuttonType == 3 && actionWash)
        g.fillEllipse (frame);

    if (xbuttonType == 7 || xbuttonType == 8 || xbuttonType == 12)
    {
        const auto& image = (xbuttonType != 7 && on) ? xonImage : xoffImage;
        // The wash colour set above is half transparent, and pictures are drawn with the current
        // opacity, so it must be restored first.
        g.setOpacity (1.0f);
        if (image.isValid())
            g.drawImage (image, frame, juce::RectanglePlacement::stretchToFit);
    }
    else if (button != nullptr)
    {
        // Action buttons keep their off text in either state, as they send one value and have no
        // on state to name.
        const bool actionText = xbuttonType <= 3 || xbuttonType == 9;
        g.setColour (xtextColour);
        g.setFont (juce::Font ((float) button->XgetFontSize()));
        g.drawFittedText (on && ! actionText ? button->XgetOnText() : button->XgetOffText(), frame.toNearestInt(),
                          juce::Justification::centred, 10);
    }

    if (xpressed)
    {
        g.setColour (juce::Colour (XPRESSED_COLOUR).withAlpha (XPRESSED_ALPHA));
        if (XisRoundType (xbuttonType))
            g.fillEllipse (frame);
        else
            g.fillRoundedRectangle (frame, 5.0f);
    }
}
