#pragma once
#include "core/Juce.h"

// The images, colours and shapes that every view shares. The console sets
// them up once at start-up, before any panel or canvas exists, and releases
// them at shutdown after the panels; in between they do not change. Views
// read them directly. While set up, the framework's pointing-hand, crosshair
// and resize cursors the views set are held too, so that setting one is a
// look-up rather than a load. Message thread only.
//
//     if (auto* shape = XgetSharedViewPath (XVIEW_PATH_AUDIO_INPUT))
//         g.fillPath (*shape, juce::AffineTransform::translation (x, y));
void XcreateSharedViewResources();
void XreleaseSharedViewResources();
bool XareSharedViewResourcesCreated();

// --- shapes ----------------------------------------------------------------------------------
// Twenty-two closed outlines in pixels, numbered 1 to 22 in set-up order. A
// point view fills the shape of its signal type and direction at its origin.
constexpr int XNUM_SHARED_VIEW_PATHS = 22;
enum XSharedViewPathNumber
{
    XVIEW_PATH_AUDIO_INPUT = 1,            // 15 x 8 bar rounded on the right
    XVIEW_PATH_AUDIO_OUTPUT = 2,           // 15 x 8 bar rounded on the left
    XVIEW_PATH_AUDIO_INOUT = 3,            // 15 x 8 capsule
    XVIEW_PATH_LOGIC_INPUT = 4,            // triangle pointing right
    XVIEW_PATH_LOGIC_OUTPUT = 5,           // triangle pointing left
    XVIEW_PATH_LOGIC_INOUT = 6,            // diamond 15 x 8
    XVIEW_PATH_CONTROL_INPUT = 7,          // ellipse 15 x 8
    XVIEW_PATH_CONTROL_OUTPUT = 8,         // ellipse 15 x 8
    XVIEW_PATH_CONTROL_INOUT = 9,          // diamond 15 x 10
    XVIEW_PATH_SPARE_ELLIPSE_A = 10,       // ellipse 15 x 8, drawn by no view
    XVIEW_PATH_SPARE_ELLIPSE_B = 11,       // ellipse 15 x 8, drawn by no view
    XVIEW_PATH_SPARE_DIAMOND = 12,         // diamond 15 x 10, drawn by no view
    XVIEW_PATH_NUMERIC_INPUT = 13,         // trapezoid, wide on the left
    XVIEW_PATH_NUMERIC_OUTPUT = 14,        // trapezoid, wide on the right
    XVIEW_PATH_NUMERIC_INOUT = 15,         // diamond 15 x 10
    XVIEW_PATH_BYTES_INPUT = 16,           // rectangle 15 x 8
    XVIEW_PATH_BYTES_OUTPUT = 17,          // rectangle 15 x 8
    XVIEW_PATH_BYTES_INOUT = 18,           // rectangle 15 x 8
    XVIEW_PATH_PENTAGON_DOWN = 19,         // 12 x 20, drawn by no view
    XVIEW_PATH_PENTAGON_LEFT = 20,         // 20 x 12, drawn by no view
    XVIEW_PATH_PHYSICAL_INPUT = 21,        // rectangle 15 x 8
    XVIEW_PATH_PHYSICAL_OUTPUT = 22        // rectangle 15 x 8 (output and in-out)
};

// The shape of that number; null outside 1..22 and while not set up.
const juce::Path* XgetSharedViewPath (int number);

// --- colours ---------------------------------------------------------------------------------
// The shared palette, ARGB. The resizable views start from the defaults.
namespace XViewPalette
{
    constexpr juce::uint32 XCONSOLE_BACKGROUND = 0xffcbcbcb;
    constexpr juce::uint32 XDROP_HIGHLIGHT_POINT = 0xffff0000;    // red
    constexpr juce::uint32 XSELECTED_POINT = 0xffc6802f;
    constexpr juce::uint32 XSELECTED_LINK = 0xffffa500;           // orange
    constexpr juce::uint32 XSELECTION_OUTLINE = 0xffffa500;       // orange
    constexpr juce::uint32 XHIGHLIGHT_OUTLINE = 0xffff0000;       // red
    constexpr juce::uint32 XTHUMB = 0xffff0000;                   // red
    constexpr juce::uint32 XRUBBER_BAND = 0xffff0000;             // red
    constexpr juce::uint32 XDEFAULT_COMPONENT = 0xff000000;       // black
    constexpr juce::uint32 XDEFAULT_BORDER = 0xff2f4f4f;          // dark slate grey
    constexpr juce::uint32 XDEFAULT_TEXT = 0xffffffff;            // white
    constexpr juce::uint32 XDEFAULT_BACKGROUND = 0x00000000;      // transparent black
    constexpr juce::uint32 XDEFAULT_GRADIENT = 0xff000000;        // black
}

// The palette as the views read it after set-up.
enum class XViewColour
{
    XCONSOLE_BACKGROUND,
    XDROP_HIGHLIGHT_POINT,
    XSELECTED_POINT,
    XSELECTED_LINK,
    XSELECTION_OUTLINE,
    XHIGHLIGHT_OUTLINE,
    XTHUMB,
    XRUBBER_BAND,
    XDEFAULT_COMPONENT,
    XDEFAULT_BORDER,
    XDEFAULT_TEXT,
    XDEFAULT_BACKGROUND,
    XDEFAULT_GRADIENT
};

// The colour of the role; transparent black while not set up.
juce::Colour XgetSharedViewColour (XViewColour role);

// The console's background: 0xffcbcbcb after the set-up; before it (and
// after the release) the framework's light grey 0xffd3d3d3.
juce::Colour XgetConsoleBackgroundColour();

// --- images ----------------------------------------------------------------------------------
// The embedded pictures the views draw, each with its size in pixels.
struct XSharedViewImage
{
    juce::Image image;   // null when the resource is missing or does not decode
    int width = 0;
    int height = 0;
};

// The 25 resource names decoded at set-up.
extern const juce::StringArray XSHARED_VIEW_IMAGE_NAMES;

// The picture of that resource name; null for other names and while not set
// up. A missing resource gives an entry with no image and size 0 x 0.
const XSharedViewImage* XgetSharedViewImage (const juce::String& resourceName);

// --- cursor ----------------------------------------------------------------------------------
// The cursor of the control-panel widgets (dials, buttons, slider and graph
// thumbs), made from "StopCursor_png".
struct XSharedViewCursor
{
    juce::MouseCursor cursor;
    juce::Point<int> hotSpot;
};

// The stop cursor; null when its picture is missing and while not set up.
const XSharedViewCursor* XgetStopCursor();

// The copying arrow (an arrow with a plus sign, hot spot at its tip) of the
// selected point views and of links where a drag inserts a bend; drawn here
// rather than taken from the framework, whose own copying cursor is decoded
// from a picture its decoder reads out of bounds. Null while not set up.
const XSharedViewCursor* XgetCopyingCursor();

// A framework cursor of that type: the one held while set up (a copy of it
// is a counted reference, where making one asks the framework's table under
// its lock), else a new one.
juce::MouseCursor XgetStandardCursor (juce::MouseCursor::StandardCursorType type);

// --- fonts -----------------------------------------------------------------------------------
// A plain font of the default typeface at that height, as juce::Font (height)
// makes it. The last heights asked for on the thread are kept, and a copy of
// a kept font shares its data (a view's label takes the same few heights
// hundreds of times); changing a copy changes only that copy.
juce::Font XgetViewFont (float height);
