/*
 * Maps a button kind to its image and tooltip through one table and builds the finished button
 * from them. A kind without a usable image yields an invalid image from XloadImage, and
 * XcreateImageButton turns that into null, so a caller needs just one null check at the end of the
 * chain.
 */
#include "ui/kit/XTitleBarButtons.h"
#include "core/app/XResources.h"
#include "text/XLocalisedText.h"

namespace
{
    struct Kind
    {
        const char* resource;
        int tooltip;
    };

    // The position in the table is the kind, so rows cannot be reordered or removed without
    // changing what callers show and what bars report. An empty resource name marks a kind without
    // an image, -1 one without a tooltip.
    const Kind kinds[XTitleBarButtons::XNUM_KINDS] = {
        { "CloseButton_png", 37 },
        { "SaveButton_png", 17 },
        { "PinButton_png", -1 },
        { "PinnedButton_png", -1 },
        { "TileButton_png", 21 },
        { "TileResumeButton_png", 22 },
        { "MuteButton_png", 18 },
        { "UnmuteButton_png", 19 },
        { "MaximizeButton_png", 38 },
        { "MinimizeButton_png", 40 },
        { "ResumeButton_png", 39 },
        { "", -1 },
        { "", -1 },
        { "DeviceResource_png", 41 },
    };
}

juce::String XTitleBarButtons::XgetImageResourceName (int kind)
{
    // The range check comes before the table access; an outside kind gives the same empty name as
    // kinds 11 and 12.
    return juce::isPositiveAndBelow (kind, XNUM_KINDS) ? juce::String (kinds[kind].resource) : juce::String();
}

int XTitleBarButtons::XgetTooltipTextId (int kind)
{
    return juce::isPositiveAndBelow (kind, XNUM_KINDS) ? kinds[kind].tooltip : -1;
}

juce::Image XTitleBarButtons::XloadImage (int kind)
{
    const auto name = XgetImageResourceName (kind);
    if (name.isEmpty())
        return {};
    int size = 0;
    const char* data = XResources::XgetNamedResource (name, size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

std::unique_ptr<juce::ImageButton> XTitleBarButtons::XcreateImageButton (const juce::Image& image, int size,
                                                                         juce::Button::Listener* listener,
                                                                         int tooltipTextId)
{
    if (! image.isValid())
        return nullptr;
    auto button = std::make_unique<juce::ImageButton>();
    const juce::Colour noTint = juce::Colours::transparentBlack;
    // The first flag keeps the button from taking the image's size, since the bounds are set
    // below; the other two scale the image to the button and keep its proportions.
    button->setImages (false, true, true,
                       image, 0.7f, noTint,
                       image, 1.0f, noTint,
                       image, 0.7f, noTint);
    button->setBounds (0, 0, size, size);
    XkeepKeyboardFocusAway (*button);
    if (listener != nullptr)
        button->addListener (listener);
    // The text is looked up once, here: a button already made keeps its tooltip if the language
    // changes later.
    if (tooltipTextId >= 0)
        button->setTooltip (XgetDeviceMessageText (tooltipTextId));
    return button;
}

void XTitleBarButtons::XkeepKeyboardFocusAway (juce::Button& button)
{
    // A click on a bar's button leaves the keys where they were: Ctrl+Z after
    // the save button still reaches the editor below the bar. The buttons are
    // clicked with the mouse only, so they are not in the Tab order either.
    button.setWantsKeyboardFocus (false);
    button.setMouseClickGrabsKeyboardFocus (false);
}
