#pragma once
#include "core/Juce.h"
#include <memory>

// The image buttons of the title bars. A kind (0..13) names an image among the
// named resources and a tooltip of the device-message table; the kind is also
// the index a bar reports for a click:
//
//   kind  image resource            tooltip (device message)
//   0     "CloseButton_png"         37 Close Window
//   1     "SaveButton_png"          17 Save Project
//   2     "PinButton_png"           -
//   3     "PinnedButton_png"        -
//   4     "TileButton_png"          21 Arrange opened windows in Tile mode (two lines)
//   5     "TileResumeButton_png"    22
//   6     "MuteButton_png"          18
//   7     "UnmuteButton_png"        19
//   8     "MaximizeButton_png"      38 Maximize Window
//   9     "MinimizeButton_png"      40 Minimize Window
//   10    "ResumeButton_png"        39 Resume Window
//   11,12 no button (12 is the index of the project and driver bars' toggle)
//   13    "DeviceResource_png"      41 Device Resource Monitor
namespace XTitleBarButtons
{
    constexpr int XNUM_KINDS = 14;
    constexpr int XTOGGLE_INDEX = 12;

    // The kind's resource name; empty for 11, 12 and kinds outside 0..13.
    juce::String XgetImageResourceName (int kind);
    // The kind's device-message text id; -1 when it has no tooltip.
    int XgetTooltipTextId (int kind);

    // The kind's image decoded from the named resources; invalid when the
    // kind has none, the resource is missing or does not decode.
    juce::Image XloadImage (int kind);

    // A bar's button never takes the keyboard focus, neither by a click nor
    // by Tab: the keys stay with the editor or field that had them.
    void XkeepKeyboardFocusAway (juce::Button& button);

    // An image button showing the image at opacity 0.7 normally, 1.0 under
    // the mouse and 0.7 pressed, without a tint, the given size at (0, 0), with
    // the listener and, when tooltipTextId >= 0, that device message of the
    // current language as its tooltip; it keeps the keyboard focus away
    // (XkeepKeyboardFocusAway). Null for an invalid image.
    std::unique_ptr<juce::ImageButton> XcreateImageButton (const juce::Image& image, int size,
                                                           juce::Button::Listener* listener,
                                                           int tooltipTextId);
}
