/*
 * Builds the shared shapes, pictures and cursors into one holder, hands out pointers and copies
 * from it, and drops them all on release. The set-up raises the created flag last. The colour
 * getters test that flag; the path, picture and cursor getters do not, because their slots are
 * empty before the set-up and after the release. Pointers handed out belong to the holder and end
 * with a release or another set-up. Fonts are kept apart, per thread, and need no set-up.
 */
#include "ui/views/XSharedViewResources.h"
#include "core/app/XResources.h"
#include "ui/kit/XPanelColours.h"
#include <array>
#include <map>
#include <memory>
#include <vector>

namespace
{
    constexpr juce::uint32 kUnsetConsoleBackground = 0xffd3d3d3;
    constexpr juce::uint32 kPanelBackground = 0xffcdcdcd;
    constexpr juce::uint32 kLightPanel = 0xffeaeaea;
    constexpr juce::Point<int> kStopCursorHotSpot { 10, 10 };

    struct SharedResources
    {
        std::array<std::unique_ptr<juce::Path>, XNUM_SHARED_VIEW_PATHS> paths;
        std::map<juce::String, XSharedViewImage> images;
        std::unique_ptr<XSharedViewCursor> stopCursor;
        std::unique_ptr<XSharedViewCursor> copyingCursor;
        // The framework's standard cursors the views and thumbs show, held so
        // that the system cursor of each is made once: the framework lets a
        // standard cursor go with the last component showing it and makes it
        // again (reading the cursor theme) for the next, as at every opening
        // of an editor or every selection that makes thumbs.
        std::vector<std::pair<juce::MouseCursor::StandardCursorType, juce::MouseCursor>> standardCursors;
        bool created = false;
    };

    // A black arrow outlined in white with a plus sign below its right side.
    juce::Image drawCopyingArrow()
    {
        juce::Image image (juce::Image::ARGB, 20, 20, true);
        juce::Graphics g (image);
        juce::Path arrow;
        arrow.startNewSubPath (1.0f, 1.0f);
        arrow.lineTo (1.0f, 14.0f);
        arrow.lineTo (4.5f, 10.5f);
        arrow.lineTo (7.0f, 16.0f);
        arrow.lineTo (9.0f, 15.0f);
        arrow.lineTo (6.5f, 9.5f);
        arrow.lineTo (11.0f, 9.5f);
        arrow.closeSubPath();
        g.setColour (juce::Colours::black);
        g.fillPath (arrow);
        g.setColour (juce::Colours::white);
        // Stroked after the fill: the one-unit line is centred on the edge, so half of it covers
        // the black and half lies outside.
        g.strokePath (arrow, juce::PathStrokeType (1.0f));
        g.setColour (juce::Colours::white);
        // The white square covers pixels 11 to 19 both ways; the black bars run from 12 to 18 and
        // cross at 15, which leaves one white pixel at each of their ends.
        g.fillRect (11, 11, 9, 9);
        g.setColour (juce::Colours::black);
        g.fillRect (15, 12, 1, 7);
        g.fillRect (12, 15, 7, 1);
        return image;
    }

    SharedResources& shared()
    {
        // Made on first use and kept until the program exits; without the release, the pictures
        // and cursors would be freed only during static destruction.
        static SharedResources resources;
        return resources;
    }

    juce::Path polygon (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path p;
        bool first = true;
        for (auto point : points)
        {
            // The first point opens the outline and the others add edges; closing adds the last
            // edge back, so the list need not repeat its first point.
            if (first)
                p.startNewSubPath (point);
            else
                p.lineTo (point);
            first = false;
        }
        p.closeSubPath();
        return p;
    }

    juce::Path ellipse15x8()
    {
        juce::Path p;
        p.addEllipse (0.0f, 0.0f, 15.0f, 8.0f);
        return p;
    }

    juce::Path rectangle15x8()
    {
        juce::Path p;
        p.addRectangle (0.0f, 0.0f, 15.0f, 8.0f);
        return p;
    }

    juce::Path diamond15x10()
    {
        return polygon ({ { 7.5f, 0.0f }, { 0.0f, 5.0f }, { 7.5f, 10.0f }, { 15.0f, 5.0f } });
    }

    // The shape of each number, in set-up order.
    juce::Path makePath (int number)
    {
        juce::Path p;
        switch (number)
        {
            case XVIEW_PATH_AUDIO_INPUT:
                p.startNewSubPath (0.0f, 0.0f);
                p.lineTo (11.25f, 0.0f);
                // The control point at x 15 pulls the curve without lying on it: halfway along, x
                // is 0.25 * 11.25 + 0.5 * 15 + 0.25 * 11.25 = 13.125.
                p.quadraticTo (15.0f, 4.0f, 11.25f, 8.0f);
                p.lineTo (0.0f, 8.0f);
                p.closeSubPath();
                return p;
            case XVIEW_PATH_AUDIO_OUTPUT:
                p.startNewSubPath (15.0f, 0.0f);
                p.lineTo (15.0f, 8.0f);
                p.lineTo (3.75f, 8.0f);
                p.quadraticTo (0.0f, 4.0f, 3.75f, 0.0f);
                p.closeSubPath();
                return p;
            case XVIEW_PATH_AUDIO_INOUT:
                p.startNewSubPath (7.5f, 0.0f);
                p.lineTo (11.25f, 0.0f);
                p.quadraticTo (15.0f, 4.0f, 11.25f, 8.0f);
                p.lineTo (3.75f, 8.0f);
                p.quadraticTo (0.0f, 4.0f, 3.75f, 0.0f);
                p.closeSubPath();
                return p;
            case XVIEW_PATH_LOGIC_INPUT:
                return polygon ({ { 0.0f, 0.0f }, { 15.0f, 4.0f }, { 0.0f, 8.0f } });
            case XVIEW_PATH_LOGIC_OUTPUT:
                return polygon ({ { 0.0f, 4.0f }, { 15.0f, 0.0f }, { 15.0f, 8.0f } });
            case XVIEW_PATH_LOGIC_INOUT:
                return polygon ({ { 0.0f, 4.0f }, { 7.5f, 0.0f }, { 15.0f, 4.0f }, { 7.5f, 8.0f } });
            case XVIEW_PATH_CONTROL_INPUT:
            case XVIEW_PATH_CONTROL_OUTPUT:
            case XVIEW_PATH_SPARE_ELLIPSE_A:
            case XVIEW_PATH_SPARE_ELLIPSE_B:
                return ellipse15x8();
            case XVIEW_PATH_CONTROL_INOUT:
            case XVIEW_PATH_SPARE_DIAMOND:
            case XVIEW_PATH_NUMERIC_INOUT:
                return diamond15x10();
            case XVIEW_PATH_NUMERIC_INPUT:
                // The wide side is 9 units high (0 to 9) and the narrow one 5 (2 to 7), both
                // centred on y 4.5.
                return polygon ({ { 0.0f, 0.0f }, { 15.0f, 2.0f }, { 15.0f, 7.0f }, { 0.0f, 9.0f } });
            case XVIEW_PATH_NUMERIC_OUTPUT:
                return polygon ({ { 0.0f, 2.0f }, { 15.0f, 0.0f }, { 15.0f, 9.0f }, { 0.0f, 7.0f } });
            case XVIEW_PATH_BYTES_INPUT:
            case XVIEW_PATH_BYTES_OUTPUT:
            case XVIEW_PATH_BYTES_INOUT:
            case XVIEW_PATH_PHYSICAL_INPUT:
            case XVIEW_PATH_PHYSICAL_OUTPUT:
                return rectangle15x8();
            case XVIEW_PATH_PENTAGON_DOWN:
                return polygon ({ { 12.0f, 0.0f }, { 12.0f, 13.33f }, { 6.0f, 20.0f }, { 0.0f, 13.33f }, { 0.0f, 0.0f } });
            case XVIEW_PATH_PENTAGON_LEFT:
                return polygon ({ { 20.0f, 0.0f }, { 20.0f, 12.0f }, { 6.67f, 12.0f }, { 0.0f, 6.0f }, { 6.67f, 0.0f } });
            default:
                return p;
        }
    }

    XSharedViewImage decodeImage (const juce::String& name)
    {
        XSharedViewImage result;
        int size = 0;
        const char* data = XResources::XgetNamedResource (name, size);
        // Checked before the cast to size_t, where a negative size would become a huge one.
        if (data == nullptr || size <= 0)
            return result;
        result.image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        if (result.image.isValid())
        {
            result.width = result.image.getWidth();
            result.height = result.image.getHeight();
        }
        return result;
    }

    juce::uint32 paletteValue (XViewColour role)
    {
        namespace P = XViewPalette;
        // No default case, so a compiler that checks enum switches can point out a role added
        // without a colour; the 0 after the switch is for values outside the enum.
        switch (role)
        {
            case XViewColour::XCONSOLE_BACKGROUND:   return P::XCONSOLE_BACKGROUND;
            case XViewColour::XDROP_HIGHLIGHT_POINT: return P::XDROP_HIGHLIGHT_POINT;
            case XViewColour::XSELECTED_POINT:       return P::XSELECTED_POINT;
            case XViewColour::XSELECTED_LINK:        return P::XSELECTED_LINK;
            case XViewColour::XSELECTION_OUTLINE:    return P::XSELECTION_OUTLINE;
            case XViewColour::XHIGHLIGHT_OUTLINE:    return P::XHIGHLIGHT_OUTLINE;
            case XViewColour::XTHUMB:                return P::XTHUMB;
            case XViewColour::XRUBBER_BAND:          return P::XRUBBER_BAND;
            case XViewColour::XDEFAULT_COMPONENT:    return P::XDEFAULT_COMPONENT;
            case XViewColour::XDEFAULT_BORDER:       return P::XDEFAULT_BORDER;
            case XViewColour::XDEFAULT_TEXT:         return P::XDEFAULT_TEXT;
            case XViewColour::XDEFAULT_BACKGROUND:   return P::XDEFAULT_BACKGROUND;
            case XViewColour::XDEFAULT_GRADIENT:     return P::XDEFAULT_GRADIENT;
        }
        return 0;
    }
}

// The set-up looks up "StopCursor_png" among the pictures decoded from these names, so dropping
// that name would leave the stop cursor null.
const juce::StringArray XSHARED_VIEW_IMAGE_NAMES {
    "NetworkInterface_png", "RS232_png", "RS485_png", "Pot_png", "Usb_png",
    "PleaseWait_png", "MuteIcon_png", "WarningIcon_png", "ErrorIcon_png",
    "ClockOkIcon_png", "ClockWarningIcon_png",
    "LockIcon_png", "UnlockIcon_png",
    "Tile_png", "TransparentTileBlack_png",
    "Warning_png", "Stop_png", "Ready_png", "ModifiedIcon_png", "device_dante_png", "DanteIcon_png",
    "NetworkPortOn_png", "NetworkPortOff_png", "ReadyIcon_png",
    "StopCursor_png"
};

void XcreateSharedViewResources()
{
    auto& r = shared();

    // Shape numbers start at 1 and array indices at 0: shape 22 goes to index 21. Assigning frees
    // the path of an earlier set-up, so pointers to it must not be kept across one.
    for (int number = 1; number <= XNUM_SHARED_VIEW_PATHS; ++number)
        r.paths[(size_t) (number - 1)] = std::make_unique<juce::Path> (makePath (number));

    r.images.clear();
    for (const auto& name : XSHARED_VIEW_IMAGE_NAMES)
        r.images[name] = decodeImage (name);

    // Reset first, so a picture that does not decode leaves null and not the cursor of an earlier
    // set-up.
    r.stopCursor.reset();
    const auto& cursorImage = r.images["StopCursor_png"].image;
    if (cursorImage.isValid())
        r.stopCursor.reset (new XSharedViewCursor { juce::MouseCursor (cursorImage, kStopCursorHotSpot.x, kStopCursorHotSpot.y),
                                                    kStopCursorHotSpot });

    // The hot spot (1, 1) is the first point of the drawn arrow, its tip; the two have to move
    // together.
    r.copyingCursor.reset (new XSharedViewCursor { juce::MouseCursor (drawCopyingArrow(), 1, 1), { 1, 1 } });

    // Cleared first, or a second set-up would add each type twice.
    r.standardCursors.clear();
    using C = juce::MouseCursor;
    for (auto type : { C::PointingHandCursor, C::CrosshairCursor, C::UpDownLeftRightResizeCursor, C::TopLeftCornerResizeCursor,
                       C::TopRightCornerResizeCursor, C::BottomLeftCornerResizeCursor, C::BottomRightCornerResizeCursor,
                       C::LeftRightResizeCursor, C::UpDownResizeCursor })
        r.standardCursors.emplace_back (type, juce::MouseCursor (type));

    // The release leaves these two panel colours as they are set here.
    XsetPanelBackgroundColour (juce::Colour (kPanelBackground));
    XsetLightPanelColour (juce::Colour (kLightPanel));
    r.created = true;
}

void XreleaseSharedViewResources()
{
    auto& r = shared();
    for (auto& p : r.paths)
        p.reset();
    r.images.clear();
    r.stopCursor.reset();
    r.copyingCursor.reset();
    r.standardCursors.clear();
    r.created = false;
}

bool XareSharedViewResourcesCreated()
{
    return shared().created;
}

const juce::Path* XgetSharedViewPath (int number)
{
    // Tested before the subtraction: 0 would otherwise become -1 and then a huge unsigned index.
    if (number < 1 || number > XNUM_SHARED_VIEW_PATHS)
        return nullptr;
    return shared().paths[(size_t) (number - 1)].get();
}

juce::Colour XgetSharedViewColour (XViewColour role)
{
    // XDEFAULT_BACKGROUND is transparent black in the palette too, so that result alone does not
    // tell whether the set-up has run.
    return shared().created ? juce::Colour (paletteValue (role)) : juce::Colours::transparentBlack;
}

juce::Colour XgetConsoleBackgroundColour()
{
    return juce::Colour (shared().created ? XViewPalette::XCONSOLE_BACKGROUND : kUnsetConsoleBackground);
}

const XSharedViewImage* XgetSharedViewImage (const juce::String& resourceName)
{
    auto& images = shared().images;
    // Uses find and not operator[], which would add an empty entry for an unknown name and so
    // return non-null for it.
    auto found = images.find (resourceName);
    return found != images.end() ? &found->second : nullptr;
}

const XSharedViewCursor* XgetStopCursor()
{
    return shared().stopCursor.get();
}

const XSharedViewCursor* XgetCopyingCursor()
{
    return shared().copyingCursor.get();
}

juce::MouseCursor XgetStandardCursor (juce::MouseCursor::StandardCursorType type)
{
    // A linear search, short because the set-up holds nine types. Before the set-up and after the
    // release the list is empty and a new cursor is made each time.
    for (const auto& [held, cursor] : shared().standardCursors)
        if (held == type)
            return cursor;
    return juce::MouseCursor (type);
}

// Kept fonts sit in eight slots per thread, filled in turn. A ninth different height overwrites
// slot 0, the oldest entry, however often it was asked for, since a hit does not change the order.
// Being thread-local, the slots need no lock.
juce::Font XgetViewFont (float height)
{
    struct Kept
    {
        float height = -1.0f;
        juce::Font font;
    };
    thread_local std::array<Kept, 8> kept {};
    thread_local size_t next = 0;
    // Heights are compared exactly, so 14.0 and 14.01 take two slots.
    for (const auto& k : kept)
        if (k.height == height)
            return k.font;
    kept[next] = { height, juce::Font (height) };
    // Taken before next moves on, since kept[next] would then be another slot; the return copies
    // the font.
    const auto& made = kept[next].font;
    next = (next + 1) % kept.size();
    return made;
}
