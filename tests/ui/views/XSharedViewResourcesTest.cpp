/*
 * Follows the shared view resources through their life: lookups give null or a fallback colour
 * before set-up, the built shapes, colours, images and cursor after it, and null or the fallback
 * again after release. The resources are global, so SetUpResources ties creation and release to a
 * scope and one test does not leak into the next. Several tests begin by expecting the empty state
 * and would fail if an earlier one had left the resources in place. Expected values stand in
 * tables checked row by row. The last test covers the view fonts, which it asks for without any
 * set-up.
 */
#include "core/app/XResources.h"
#include "support/TestEnvironment.h"
#include "ui/kit/XPanelColours.h"
#include "ui/views/XSharedViewResources.h"
#include <gtest/gtest.h>

namespace
{
    // The destructor also runs when a failed ASSERT returns early from a test, so the release is
    // not skipped. Tests that check the state after release close a scope around it or make the
    // two calls themselves.
    struct SetUpResources
    {
        SetUpResources() { XcreateSharedViewResources(); }
        ~SetUpResources() { XreleaseSharedViewResources(); }
    };

    // One shape and what is expected of it: its number, counted from 1, its exact bounds, and
    // points that must or must not lie in its filled area. The points are in the shape's own
    // coordinates, with the box starting at 0, 0.
    struct PathRow
    {
        int number;
        juce::Rectangle<float> bounds;
        std::vector<juce::Point<float>> inside;
        std::vector<juce::Point<float>> outside;
    };

    const juce::Rectangle<float> box15x8 { 0, 0, 15, 8 };
    const juce::Rectangle<float> box15x10 { 0, 0, 15, 10 };

    // Points chosen where the shapes differ: the rounded ends of the bars
    // reach only x = 13.125 (left bar) or 1.875 (right bar) at mid height.
    const std::vector<PathRow> pathRows {
        { 1, box15x8, { { 1, 4 }, { 0.5f, 0.5f }, { 13, 4 } }, { { 14, 4 }, { 14.5f, 0.5f }, { -1, 4 } } },
        { 2, box15x8, { { 14.5f, 0.5f }, { 2, 4 }, { 14.5f, 7.5f } }, { { 1, 4 }, { 0.5f, 0.5f }, { 16, 4 } } },
        { 3, box15x8, { { 7.5f, 4 }, { 2, 4 }, { 13, 4 } }, { { 0.5f, 0.5f }, { 14.5f, 7.5f }, { 1, 4 } } },
        { 4, box15x8, { { 1, 4 }, { 14, 4 }, { 1, 0.5f } }, { { 14, 1 }, { 7, 1 }, { 7, 7 } } },
        { 5, box15x8, { { 14, 1 }, { 1, 4 }, { 14, 7 } }, { { 1, 1 }, { 7, 1 }, { 1, 7 } } },
        { 6, box15x8, { { 7.5f, 4 }, { 2, 4 }, { 7.5f, 1 } }, { { 1, 1 }, { 14, 7 }, { 14, 1 } } },
        { 7, box15x8, { { 7.5f, 4 }, { 1, 4 }, { 7.5f, 0.5f } }, { { 0.5f, 0.5f }, { 14.5f, 7.5f } } },
        { 8, box15x8, { { 7.5f, 4 }, { 14, 4 } }, { { 14.5f, 0.5f }, { 0.5f, 7.5f } } },
        { 9, box15x10, { { 7.5f, 5 }, { 7.5f, 9 }, { 1, 5 } }, { { 1, 1 }, { 14, 9 }, { 7.5f, 10.5f } } },
        { 10, box15x8, { { 7.5f, 4 } }, { { 0.5f, 0.5f } } },
        { 11, box15x8, { { 7.5f, 4 } }, { { 14.5f, 7.5f } } },
        { 12, box15x10, { { 7.5f, 9 } }, { { 14, 1 } } },
        { 13, { 0, 0, 15, 9 }, { { 1, 8.5f }, { 14, 4 }, { 1, 0.5f } }, { { 14, 1 }, { 14, 8 } } },
        { 14, { 0, 0, 15, 9 }, { { 14, 1 }, { 14, 8.5f }, { 1, 4 } }, { { 1, 1 }, { 1, 8 } } },
        { 15, box15x10, { { 7.5f, 5 }, { 14, 5 } }, { { 1, 9 }, { 14, 1 } } },
        { 16, box15x8, { { 0.5f, 0.5f }, { 14.5f, 7.5f } }, { { 7.5f, 8.5f }, { 15.5f, 4 } } },
        { 17, box15x8, { { 0.5f, 7.5f }, { 14.5f, 0.5f } }, { { -0.5f, 4 } } },
        { 18, box15x8, { { 7.5f, 4 } }, { { 7.5f, -0.5f } } },
        { 19, { 0, 0, 12, 20 }, { { 6, 19 }, { 0.5f, 0.5f }, { 11.5f, 13 } }, { { 1, 19 }, { 11, 19 }, { 12.5f, 5 } } },
        { 20, { 0, 0, 20, 12 }, { { 1, 6 }, { 19, 0.5f }, { 19, 11.5f } }, { { 1, 1 }, { 1, 11 }, { 20.5f, 6 } } },
        { 21, box15x8, { { 0.5f, 0.5f }, { 14.5f, 7.5f } }, { { 15.5f, 4 } } },
        { 22, box15x8, { { 0.5f, 7.5f }, { 14.5f, 0.5f } }, { { 7.5f, 8.5f } } },
    };
}

TEST (XSharedViewResources, every_shape_has_its_box_and_outline)
{
    // Ties the table to the number of shapes: a shape added without a row stops the test here
    // instead of going unchecked.
    ASSERT_EQ ((int) pathRows.size(), XNUM_SHARED_VIEW_PATHS);
    for (auto& row : pathRows)
        EXPECT_EQ (XgetSharedViewPath (row.number), nullptr) << "before set-up " << row.number;

    SetUpResources resources;
    for (auto& row : pathRows)
    {
        SCOPED_TRACE ("shape " + std::to_string (row.number));
        const auto* shape = XgetSharedViewPath (row.number);
        ASSERT_NE (shape, nullptr);
        // The bounds alone can't tell many of these shapes apart, since most share the 15 by 8
        // box; the inside and outside points below do that.
        EXPECT_EQ (shape->getBounds(), row.bounds);
        EXPECT_FALSE (shape->isEmpty());
        // The 0.01 is the tolerance with which contains flattens curves into straight pieces. It
        // is far smaller than the distances that matter here, such as that from x = 13 to the
        // bar's end at 13.125.
        for (auto p : row.inside)
            EXPECT_TRUE (shape->contains (p, 0.01f)) << p.toString();
        for (auto p : row.outside)
            EXPECT_FALSE (shape->contains (p, 0.01f)) << p.toString();
    }
    // Valid numbers run from 1 to 22, so 0 and 23 are the nearest ones outside the range; both
    // must give null rather than a neighbouring shape.
    EXPECT_EQ (XgetSharedViewPath (0), nullptr);
    EXPECT_EQ (XgetSharedViewPath (23), nullptr);
}

TEST (XSharedViewResources, the_palette_reads_its_values_once_set_up)
{
    // Values are 0xAARRGGBB. XDEFAULT_BACKGROUND is fully transparent and so equals the colour
    // that XSELECTED_POINT gives before set-up; its row can't show that a value was set, the other
    // rows can.
    const std::vector<std::pair<XViewColour, juce::uint32>> stated {
        { XViewColour::XCONSOLE_BACKGROUND, 0xffcbcbcb },
        { XViewColour::XDROP_HIGHLIGHT_POINT, 0xffff0000 },
        { XViewColour::XSELECTED_POINT, 0xffc6802f },
        { XViewColour::XSELECTED_LINK, 0xffffa500 },
        { XViewColour::XSELECTION_OUTLINE, 0xffffa500 },
        { XViewColour::XHIGHLIGHT_OUTLINE, 0xffff0000 },
        { XViewColour::XTHUMB, 0xffff0000 },
        { XViewColour::XRUBBER_BAND, 0xffff0000 },
        { XViewColour::XDEFAULT_COMPONENT, 0xff000000 },
        { XViewColour::XDEFAULT_BORDER, 0xff2f4f4f },
        { XViewColour::XDEFAULT_TEXT, 0xffffffff },
        { XViewColour::XDEFAULT_BACKGROUND, 0x00000000 },
        { XViewColour::XDEFAULT_GRADIENT, 0xff000000 },
    };
    // Before set-up a palette role reads as transparent black, but the console background has an
    // opaque grey of its own to fall back on. The same two values must return after release.
    EXPECT_EQ (XgetSharedViewColour (XViewColour::XSELECTED_POINT), juce::Colours::transparentBlack);
    EXPECT_EQ (XgetConsoleBackgroundColour().getARGB(), 0xffd3d3d3u);

    // The kit's shared panel colours are set by the set-up.
    XsetPanelBackgroundColour (juce::Colours::blue);
    // Blue and green differ from the values expected below, so the later checks can pass only if
    // the set-up has written over them.
    XsetLightPanelColour (juce::Colours::green);
    {
        // The inner scope releases the resources at its closing brace, so that the checks after it
        // see the palette torn down.
        SetUpResources resources;
        for (auto& [role, argb] : stated)
            EXPECT_EQ (XgetSharedViewColour (role).getARGB(), argb) << (int) role;
        EXPECT_EQ (XgetConsoleBackgroundColour().getARGB(), 0xffcbcbcbu);
        EXPECT_EQ (XgetPanelBackgroundColour().getARGB(), 0xffcdcdcdu);
        EXPECT_EQ (XgetLightPanelColour().getARGB(), 0xffeaeaeau);
    }
    EXPECT_EQ (XgetSharedViewColour (XViewColour::XSELECTED_POINT), juce::Colours::transparentBlack);
    EXPECT_EQ (XgetConsoleBackgroundColour().getARGB(), 0xffd3d3d3u);
}

TEST (XSharedViewResources, every_image_decodes_with_its_size_and_the_cursor_has_its_hot_spot)
{
    const std::map<juce::String, std::pair<int, int>> sizes {
        { "NetworkInterface_png", { 32, 32 } }, { "RS232_png", { 32, 32 } }, { "RS485_png", { 32, 32 } },
        { "Pot_png", { 32, 32 } }, { "Usb_png", { 32, 32 } },
        { "PleaseWait_png", { 16, 16 } }, { "MuteIcon_png", { 16, 16 } }, { "WarningIcon_png", { 16, 16 } },
        { "ErrorIcon_png", { 16, 16 } }, { "ClockOkIcon_png", { 16, 16 } }, { "ClockWarningIcon_png", { 16, 16 } },
        { "LockIcon_png", { 16, 16 } }, { "UnlockIcon_png", { 16, 16 } },
        { "Tile_png", { 40, 40 } }, { "TransparentTileBlack_png", { 40, 40 } },
        { "Warning_png", { 24, 24 } }, { "Stop_png", { 24, 24 } }, { "Ready_png", { 24, 24 } },
        { "ModifiedIcon_png", { 16, 16 } }, { "device_dante_png", { 32, 32 } }, { "DanteIcon_png", { 16, 16 } },
        { "NetworkPortOn_png", { 16, 16 } }, { "NetworkPortOff_png", { 16, 16 } }, { "ReadyIcon_png", { 16, 16 } },
        { "StopCursor_png", { 21, 21 } },
    };
    // Equal counts, together with the lookup of each name below, make list and table match in both
    // directions, as long as the list repeats no name. An image added to one side alone fails.
    ASSERT_EQ (XSHARED_VIEW_IMAGE_NAMES.size(), (int) sizes.size());
    EXPECT_EQ (XgetSharedViewImage ("Tile_png"), nullptr);
    EXPECT_EQ (XgetStopCursor(), nullptr);

    SetUpResources resources;
    for (const auto& name : XSHARED_VIEW_IMAGE_NAMES)
    {
        SCOPED_TRACE (name);
        ASSERT_EQ (sizes.count (name), 1u);
        const auto* shared = XgetSharedViewImage (name);
        ASSERT_NE (shared, nullptr);
        ASSERT_TRUE (shared->image.isValid());
        EXPECT_EQ (shared->width, sizes.at (name).first);
        EXPECT_EQ (shared->height, sizes.at (name).second);
        // The stored width and height are compared with the decoded image as well as with the
        // table, since a user may read either and they must not drift apart.
        EXPECT_EQ (shared->image.getWidth(), shared->width);
        EXPECT_EQ (shared->image.getHeight(), shared->height);
    }
    // A name outside the list gives null even while the resources exist.
    EXPECT_EQ (XgetSharedViewImage ("CloseButton_png"), nullptr);

    // The canvas tile is opaque; the black one lets the canvas through.
    EXPECT_EQ (XgetSharedViewImage ("Tile_png")->image.getPixelAt (5, 5).getAlpha(), 255);
    // Below 128 means less than half opaque at that pixel, against the full 255 of the plain tile.
    EXPECT_LT (XgetSharedViewImage ("TransparentTileBlack_png")->image.getPixelAt (5, 5).getAlpha(), 128);

    const auto* cursor = XgetStopCursor();
    ASSERT_NE (cursor, nullptr);
    // The picture is 21 by 21, so its pixels run from 0 to 20 and (10, 10) is the middle one.
    EXPECT_EQ (cursor->hotSpot, juce::Point<int> (10, 10));
    EXPECT_NE (cursor->cursor, juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST (XSharedViewResources, a_missing_picture_stays_empty_and_a_missing_cursor_picture_gives_no_cursor)
{
    // Static, so that the pointer handed out by the override stays valid after the lambda returns,
    // and the captureless lambda can use it.
    static const char junk[] = "not a picture";
    // Put in place before the set-up, so the pictures are built from what it answers. It speaks
    // for three names; for the others it returns null, and the check of UnlockIcon_png below shows
    // that these still load normally.
    XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char* {
        if (name == "MuteIcon_png" || name == "StopCursor_png")
        {
            size = 0;   // present by name, but no bytes: as a missing resource
            return junk;
        }
        if (name == "LockIcon_png")
        {
            // Here the bytes exist but are no image: 13 characters and the closing zero make a
            // size of 14. This takes the case of failed decoding, apart from the case of no bytes
            // above.
            size = (int) sizeof (junk);
            return junk;
        }
        return nullptr;
    });
    {
        SetUpResources resources;
        for (const char* name : { "MuteIcon_png", "StopCursor_png", "LockIcon_png" })
        {
            const auto* shared = XgetSharedViewImage (name);
            // The entry itself exists and holds a null image with size 0, unlike the null pointer
            // for an unknown name or before set-up. Code that uses an image has to allow for both.
            ASSERT_NE (shared, nullptr) << name;
            EXPECT_TRUE (shared->image.isNull()) << name;
            EXPECT_EQ (shared->width, 0) << name;
            EXPECT_EQ (shared->height, 0) << name;
        }
        EXPECT_EQ (XgetStopCursor(), nullptr);
        // One bad picture must not stop the rest: other images and the shapes are still built.
        EXPECT_TRUE (XgetSharedViewImage ("UnlockIcon_png")->image.isValid());
        EXPECT_NE (XgetSharedViewPath (1), nullptr);
    }
    XResources::XresetOverride();
}

TEST (XSharedViewResources, tear_down_empties_everything_and_a_second_set_up_builds_it_again)
{
    // Calls the two functions directly instead of using SetUpResources, because the state between
    // release and a second creation is what this test looks at.
    XcreateSharedViewResources();
    ASSERT_TRUE (XareSharedViewResourcesCreated());
    ASSERT_NE (XgetStopCursor(), nullptr);
    XreleaseSharedViewResources();

    EXPECT_FALSE (XareSharedViewResourcesCreated());
    // Shape numbers start at 1, so the loop includes the upper bound.
    for (int number = 1; number <= XNUM_SHARED_VIEW_PATHS; ++number)
        EXPECT_EQ (XgetSharedViewPath (number), nullptr) << number;
    for (const auto& name : XSHARED_VIEW_IMAGE_NAMES)
        EXPECT_EQ (XgetSharedViewImage (name), nullptr) << name;
    EXPECT_EQ (XgetStopCursor(), nullptr);

    // Builds everything a second time in the same process, to show that release leaves nothing
    // behind that blocks it. This time the scope object does the release at the end of the test.
    SetUpResources again;
    EXPECT_NE (XgetSharedViewPath (22), nullptr);
    EXPECT_TRUE (XgetSharedViewImage ("ReadyIcon_png")->image.isValid());
}

// A view font is the framework's plain font of the height, also for more
// heights than are kept; what is done to a copy of it (a label's font
// changed) leaves the kept one and the other copies as they were.
TEST (XSharedViewResources, a_view_font_is_the_plain_font_of_its_height_and_a_changed_copy_changes_no_other)
{
    // Twelve entries with ten different heights, as 15 and 10 come twice. The second round asks
    // for the early heights again after the later ones have been through, so a height that was
    // dropped or replaced in between must still give the right font.
    const float heights[] = { 15.0f, 10.0f, 12.0f, 16.0f, 21.0f, 9.5f, 30.0f, 11.0f, 13.0f, 14.0f, 15.0f, 10.0f };
    for (int round = 0; round < 2; ++round)
        for (auto height : heights)
        {
            SCOPED_TRACE (height);
            EXPECT_EQ (XgetViewFont (height), juce::Font (height));
            EXPECT_EQ (XgetViewFont (height).getHeight(), height);
        }

    juce::Label first, second;
    first.setFont (XgetViewFont (15.0f));
    second.setFont (XgetViewFont (15.0f));
    // A copy of a juce::Font shares its data until one of the copies is changed. The three setters
    // below must therefore detach this copy and leave the kept font and both labels alone.
    auto changed = XgetViewFont (15.0f);
    changed.setHeight (40.0f);
    changed.setBold (true);
    changed.setTypefaceName ("Serif");
    // Changes a font in the way a view would, by taking the label's own and setting a derived one.
    // The checks below then look at the kept font, the untouched second label and the two changed
    // fonts, in that order.
    first.setFont (first.getFont().withHeight (25.0f).boldened());

    EXPECT_EQ (XgetViewFont (15.0f), juce::Font (15.0f));
    EXPECT_FALSE (XgetViewFont (15.0f).isBold());
    EXPECT_EQ (second.getFont(), juce::Font (15.0f));
    EXPECT_EQ (first.getFont().getHeight(), 25.0f);
    EXPECT_TRUE (first.getFont().isBold());
    EXPECT_EQ (changed.getHeight(), 40.0f);
}
