/*
 * Checks how device tiles turn the state of their device into what the user sees: lock pictures,
 * tooltips, the open-panel button, condition icons and the cover shown during a firmware upgrade.
 * Most cases build a device over a fake proxy with makeDevice, create its tile with makeTile, then
 * change the online flag, connection state, passwords or condition bits and compare the tile's
 * controls or painted pixels. Tile, device and proxy are fixture members, and cases that run
 * several device kinds release them in that order before making the next. Clicks are delivered
 * through the message loop, so it has to run before their effect is checked.
 */
#include "NVTileFixture.h"
#include "devices/XCorvindaleDSPPhysicalDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "devices/XKelpoPhysicalDevice.h"
#include "records/XCorvindaleDeviceID.h"
#include "ui/views/XNVCorvindaleDSPDeviceGUIComponent.h"
#include "ui/views/XNVDorvanDraskIODeviceGUIComponent.h"
#include "ui/views/XNVTileMenus.h"
#include "ui/views/XNVHalvorinDSPDeviceGUIComponent.h"
#include "ui/views/XNVKelpoDeviceGUIComponent.h"
#include <thread>

using namespace nvtest;
namespace F = morixtest::fakes;

namespace
{
    class XNVTileControlState : public NVTileFixture
    {
    protected:
        // The first fully opaque pixel of the picture, or (-1, -1).
        static juce::Point<int> opaquePixel (const juce::Image& image)
        {
            // Rows are scanned from the top and each from the left. Only alpha 255 counts, because
            // such a pixel replaces what lies beneath it and can be compared exactly with the
            // painted tile; a translucent one would be mixed with the background.
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).getAlpha() == 255)
                        return { x, y };
            // A picture without an opaque pixel gives a negative x, which the caller rejects
            // before using the point.
            return { -1, -1 };
        }

        // The open-panel button of the tile, whatever its class.
        juce::TextButton& openPanelButton()
        {
            // The casts look at the tile's run-time class, so tiles derived from one of these
            // classes match as well. The reference belongs to the current tile and must be fetched
            // again after the tile is reset.
            if (auto* h = dynamic_cast<XNVHalvorinDSPDeviceGUIComponent*> (tile.get()))
                return h->XgetOpenPanelButton();
            if (auto* d = dynamic_cast<XNVDorvanDSPDeviceGUIComponent*> (tile.get()))
                return d->XgetOpenPanelButton();
            // The last cast is not checked: call this only while the tile is of one of the three
            // classes.
            return dynamic_cast<XNVCorvindaleDSPDeviceGUIComponent*> (tile.get())->XgetOpenPanelButton();
        }
    };
}

TEST_F (XNVTileControlState, a_locked_device_shows_the_lock_image_and_tooltip_26_and_a_logged_in_one_the_unlock_image)
{
    makeDevice<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord());
    // The first argument is the device's password, the second the one held locally. They differ
    // here, so the tile counts as locked.
    setPasswords ("PW", "");
    auto& t = makeTile();
    setOnline (true);
    EXPECT_EQ (t.getTooltip(), XgetDeviceMessageText (26));

    for (const char* name : { "LockIcon_png", "UnlockIcon_png" })
    {
        // The first pass checks the locked picture. The passwords are made equal at its end, so
        // the second pass finds the unlocked one.
        SCOPED_TRACE (name);
        auto* icon = XgetSharedViewImage (name);
        ASSERT_TRUE (icon != nullptr && icon->image.isValid());
        const auto p = opaquePixel (icon->image);
        ASSERT_GE (p.x, 0);
        const auto image = paintTile();
        // The picture sits 5 pixels from the right and bottom edges of a tile of 250 by 200. One
        // 20 pixels wide and high would start at (225, 175), and its opaque pixel p is looked up
        // relative to that corner.
        EXPECT_EQ (at (image, 250 - icon->width - 5 + p.x, 200 - icon->height - 5 + p.y), icon->image.getPixelAt (p.x, p.y).getARGB());
        setPasswords ("PW", "PW");
        t.XupdateControlState();
    }
    EXPECT_EQ (t.getTooltip(), XgetDeviceMessageText (32));

    // With no password on either side there is nothing to lock, so the tooltip is empty rather
    // than 26 or 32.
    setPasswords ("", "");
    t.XupdateControlState();
    EXPECT_EQ (t.getTooltip(), "");
}

TEST_F (XNVTileControlState, the_open_panel_button_of_the_dsp_tiles_tells_why_it_is_disabled)
{
    // One combination of inputs with the button state and message number it must lead to.
    struct Row
    {
        bool online;
        int state;
        juce::uint32 flags;     // condition bits 0x8 give firmware mode 0
        juce::String localPassword;
        bool enabled;
        // Number of the device message expected as tooltip: 0 to 3 name the reason for a disabled
        // button, 4 goes with an enabled one.
        int tooltip;
    };
    // Each disabled row has a single cause: offline gives 0, state 2 gives 1, bit 0x8 gives 2, an
    // empty local password gives 3. Bit 0x4 alone does not disable the button. No row combines two
    // causes, so the precedence between them is not covered here.
    const std::vector<Row> rows {
        { false, 1, 0, "PW", false, 0 }, { true, 2, 0, "PW", false, 1 }, { true, 1, 0x8, "PW", false, 2 },
        { true, 1, 0, "", false, 3 },    { true, 1, 0x4, "PW", true, 4 }, { true, 1, 0, "PW", true, 4 },
    };
    for (int viewId : { 410002, 410008, 410012 })
    {
        SCOPED_TRACE (viewId);
        // The tile is built on the device and the device on the proxy, so the dependent objects go
        // first.
        tile.reset();
        device.reset();
        proxy.reset();
        if (viewId == 410002)
            makeDevice<XHalvorinDSPPhysicalDevice, F::FakeHalvorinDSPDeviceProxy> (halvorinRecord());
        else if (viewId == 410008)
            makeDevice<XDorvanDSPPhysicalDevice, F::FakeDorvanDSPDeviceProxy> (dorvanRecord());
        else
            makeDevice<XDorvanDraskIOPhysicalDevice, F::FakeDorvanDraskIODeviceProxy> (dorvanRecord());
        auto& t = makeTile();
        EXPECT_EQ (openPanelButton().getButtonText(), XgetUIText (570));
        // In the bottom strip up to 4 before Identify, wide enough for its text.
        const auto bounds = openPanelButton().getBounds();
        // From y 170 with height 20 the button ends at 190, which leaves 10 pixels of the 200 high
        // tile below it.
        EXPECT_EQ (bounds.getY(), 170);
        EXPECT_EQ (bounds.getHeight(), 20);
        EXPECT_EQ (bounds.getRight(), t.XgetIdentifyButton().getX() - 4);
        EXPECT_GE (bounds.getWidth(), openPanelButton().getBestWidthForHeight (20));
        // The right edge is fixed by Identify, so a wider button can only grow to the left; it has
        // to reach x 60 or less.
        EXPECT_LE (bounds.getX(), 60);
        EXPECT_TRUE (t.XisShown (&openPanelButton()));
        for (const auto& row : rows)
        {
            setPasswords ("PW", row.localPassword);
            // All 32 bits are cleared before the row's own are set. Otherwise 0x8 from the third
            // row would still be there in the fourth, which expects message 3 and not 2.
            record()->XsetStateFlags (0xffffffffu, false);
            record()->XsetStateFlags (row.flags, true);
            setOnline (row.online);
            setState (row.state);
            // The flags were written straight to the record, so the update is asked for explicitly
            // once the whole row is in place.
            t.XupdateControlState();
            // The expected message number is added to a failure to tell which row it was.
            EXPECT_EQ (openPanelButton().isEnabled(), row.enabled) << row.tooltip;
            EXPECT_EQ (openPanelButton().getTooltip(), XgetDeviceMessageText (row.tooltip));
        }
    }
}

TEST_F (XNVTileControlState, the_open_panel_button_asks_the_listeners_and_the_dorvan_dsp_double_click_only_when_ready)
{
    makeDevice<XDorvanDSPPhysicalDevice, F::FakeDorvanDSPDeviceProxy> (dorvanRecord());
    log.clear();   // the processor proxy's cache lines as it is made
    auto& t = makeTile();
    std::vector<std::string> lines;
    RecordingTileListener listener (lines, "l");
    t.XaddDeviceListener (&listener);

    // Calls the tile's handler directly with a left-button event at (100, 100) and a click count
    // of 2, so its effect can be checked without running the message loop.
    const auto doubleClick = [&] {
        t.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 100.0f, 100.0f },
                                              juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &t, &t,
                                              juce::Time::getCurrentTime(), { 100.0f, 100.0f }, juce::Time::getCurrentTime(), 2, false));
    };
    doubleClick();
    EXPECT_TRUE (lines.empty()) << "offline: nothing";
    // A double click on an offline device must be ignored silently: no listener call, no canvas
    // call 19 and no error.
    EXPECT_TRUE (canvas.callsOf (19).empty());
    EXPECT_TRUE (errors().empty()) << (errors().empty() ? std::string() : errors().front());

    setOnline (true);
    setState (1);
    doubleClick();
    // triggerClick only posts the click, so the message loop has to run before the listener can
    // have heard it.
    openPanelButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    // One line comes from the double click and one from the button; both ways must make the same
    // request.
    EXPECT_EQ (lines, (std::vector<std::string> { "l open 40 30", "l open 40 30" }));
    EXPECT_EQ (listener.device, device.get());
}

TEST_F (XNVTileControlState, the_corvindale_button_follows_online_and_ready)
{
    makeDevice<XCorvindaleDSPPhysicalDevice, F::FakeCorvindaleDSPDeviceProxy> (new XCorvindaleDeviceID());
    auto& t = makeTile();
    std::vector<std::string> lines;
    RecordingTileListener listener (lines, "l");
    t.XaddDeviceListener (&listener);
    // No password is set in this case, and a fresh device starts offline, hence message 0.
    EXPECT_FALSE (openPanelButton().isEnabled());
    EXPECT_EQ (openPanelButton().getTooltip(), XgetDeviceMessageText (0));
    setOnline (true);
    // Online but in a state other than 1 is still not ready, so the reason changes from message 0
    // to 1. The case itself asks for no control update after these changes.
    setState (3);
    EXPECT_FALSE (openPanelButton().isEnabled());
    EXPECT_EQ (openPanelButton().getTooltip(), XgetDeviceMessageText (1));
    setState (1);
    EXPECT_TRUE (openPanelButton().isEnabled());
    EXPECT_EQ (openPanelButton().getTooltip(), XgetDeviceMessageText (4));
    openPanelButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (lines, (std::vector<std::string> { "l open 40 30" }));
}

TEST_F (XNVTileControlState, the_wall_panel_io_button_reloads_the_settings_when_the_device_asks)
{
    makeDevice<XDorvanDraskIOPhysicalDevice, F::FakeDorvanDraskIODeviceProxy> (dorvanRecord());
    auto& t = makeTile();
    std::vector<std::string> lines;
    RecordingTileListener listener (lines, "l");
    t.XaddDeviceListener (&listener);
    setOnline (true);
    setState (1);

    // Kept to prove later that the button grows for the longer text and returns to exactly this
    // width.
    const int openPanelWidth = openPanelButton().getWidth();
    // Condition bit 0x80 turns the same button from opening the panel into reloading the settings.
    reportConditionBits (0x80, true);
    EXPECT_EQ (openPanelButton().getButtonText(), "Reload Device Settings");
    // The button widens for the longer text (the tile has the room for it), up to 4 before Identify.
    EXPECT_GE (openPanelButton().getWidth(), openPanelButton().getBestWidthForHeight (20));
    EXPECT_GT (openPanelButton().getWidth(), openPanelWidth);
    EXPECT_EQ (openPanelButton().getRight(), t.XgetIdentifyButton().getX() - 4);
    EXPECT_EQ (openPanelButton().getTooltip(), XgetDeviceMessageText (225));
    EXPECT_TRUE (openPanelButton().isEnabled());
    // Drops the commands sent while the device was set up, so the single one counted below comes
    // from the click.
    commands().clear();
    openPanelButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (489));
    ASSERT_EQ (commands().size(), 1u);
    EXPECT_EQ (commands()[0].command, 16);
    // While a reload is wanted the click shows message 489 and sends command 16, but must not open
    // the panel as well.
    EXPECT_TRUE (lines.empty());

    reportConditionBits (0x80, false);
    EXPECT_EQ (openPanelButton().getButtonText(), XgetUIText (570));
    EXPECT_EQ (openPanelButton().getWidth(), openPanelWidth);
    openPanelButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    // This tile reports "open2", where the DSP tiles report "open" for the same button.
    EXPECT_EQ (lines, (std::vector<std::string> { "l open2 40 30" }));
}

TEST_F (XNVTileControlState, condition_icons_of_the_family_tiles)
{
    // CHECK_CLOCK in the device definition is what makes the tile show a clock icon at all; the
    // later case without it sees neither.
    makeDevice<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord(), "CHECK_CLOCK=\"TRUE\"");
    auto& t = makeTile();
    ASSERT_TRUE (t.XisShown (t.XgetClockOkIcon()));
    EXPECT_EQ (t.XgetClockOkIcon()->getTooltip(), XgetDeviceMessageText (30));
    EXPECT_EQ (t.XgetClockOkIcon()->getImage(), XgetSharedViewImage ("ClockOkIcon_png")->image);
    EXPECT_FALSE (t.XisShown (t.XgetClockWarningIcon()));

    // Bit 0x2 swaps the two clock icons, so exactly one of them is shown at a time.
    reportConditionBits (0x2, true);
    ASSERT_TRUE (t.XisShown (t.XgetClockWarningIcon()));
    EXPECT_EQ (t.XgetClockWarningIcon()->getTooltip(), XgetDeviceMessageText (31));
    EXPECT_EQ (t.XgetClockWarningIcon()->getImage(), XgetSharedViewImage ("ClockWarningIcon_png")->image);
    EXPECT_FALSE (t.XisShown (t.XgetClockOkIcon()));

    reportConditionBits (0x4, true);
    ASSERT_TRUE (t.XisShown (t.XgetOutdatedFirmwareIcon()));
    EXPECT_EQ (t.XgetOutdatedFirmwareIcon()->getTooltip(), XgetDeviceMessageText (24));
    EXPECT_EQ (t.XgetOutdatedFirmwareIcon()->getImage(), XgetSharedViewImage ("WarningIcon_png")->image);
    // Bit 0x4 is still set here: the outdated and the incompatible icon are independent and can
    // stand side by side.
    reportConditionBits (0x8, true);
    ASSERT_TRUE (t.XisShown (t.XgetIncompatibleFirmwareIcon()));
    EXPECT_EQ (t.XgetIncompatibleFirmwareIcon()->getTooltip(), XgetDeviceMessageText (25));
    EXPECT_EQ (t.XgetIncompatibleFirmwareIcon()->getImage(), XgetSharedViewImage ("ErrorIcon_png")->image);

    // The clock icons close the icon row.
    t.XupdateStatusFlags (0x4);
    // The row's height is taken from the mute picture: at 16 pixels high the icons would start at
    // y 200 - 16 - 7 = 177.
    const int m = XgetSharedViewImage ("MuteIcon_png")->height;
    EXPECT_EQ (t.XgetMutedIcon()->getX(), 8);
    // The row starts at x 8 and each icon begins where the one before it ends: mute, outdated,
    // incompatible, clock.
    EXPECT_EQ (t.XgetOutdatedFirmwareIcon()->getX(), 8 + t.XgetMutedIcon()->getWidth());
    EXPECT_EQ (t.XgetIncompatibleFirmwareIcon()->getX(), t.XgetOutdatedFirmwareIcon()->getRight());
    EXPECT_EQ (t.XgetClockWarningIcon()->getX(), t.XgetIncompatibleFirmwareIcon()->getRight());
    EXPECT_EQ (t.XgetClockWarningIcon()->getY(), 200 - m - 7);

    reportConditionBits (0x4 | 0x8, false);
    EXPECT_FALSE (t.XisShown (t.XgetOutdatedFirmwareIcon()));
    EXPECT_FALSE (t.XisShown (t.XgetIncompatibleFirmwareIcon()));
}

TEST_F (XNVTileControlState, without_check_clock_no_clock_icon)
{
    makeDevice<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord());
    auto& t = makeTile();
    // The bit that would raise the clock warning is set on purpose: without CHECK_CLOCK even a
    // reported clock problem shows no icon.
    reportConditionBits (0x2, true);
    EXPECT_FALSE (t.XisShown (t.XgetClockOkIcon()));
    EXPECT_FALSE (t.XisShown (t.XgetClockWarningIcon()));
}

TEST_F (XNVTileControlState, the_upgrade_cover_is_white_at_70_percent_with_text_624_in_red)
{
    EXPECT_EQ (XgetUIText (624), "FIRMWARE UPDATE IN PROGRESS.\nThis may take up to 10 minutes.\nDO NOT power off the device. When complete,\n"
                                 "device will come back online.\n \n ");
    for (int family = 0; family < 2; ++family)
    {
        SCOPED_TRACE (family);
        tile.reset();
        device.reset();
        proxy.reset();
        if (family == 0)
            makeDevice<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord());
        else
            makeDevice<XKelpoPhysicalDevice, F::FakeKelpoDeviceProxy> (dorvanRecord());
        // The upgrade flag is set on the record before the tile exists, so the cover must come
        // from the state the tile finds, not from a change it is told of.
        dynamic_cast<XFamilyDeviceFields*> (record())->XsetUpgrading (true);
        auto& t = makeTile();
        setOnline (true);
        const auto image = snapshot();
        const auto corner = image.getPixelAt (0, 0);
        // 70 percent of 255 is 178.5, and 0xb2 is 178; the tolerance of 1 covers either rounding.
        EXPECT_NEAR (corner.getAlpha(), 0xb2, 1);
        EXPECT_NEAR (corner.getRed(), 255, 3);
        EXPECT_NEAR (corner.getBlue(), 255, 3);
        bool redText = false;
        // The break below leaves only the inner loop, so the outer condition ends the search once
        // red is found.
        for (int y = 0; y < image.getHeight() && ! redText; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                if (p.getRed() > 200 && p.getGreen() < 60 && p.getBlue() < 60)
                {
                    redText = true;
                    break;
                }
            }
        EXPECT_TRUE (redText);
        // The cover lies over the tile's buttons too: under 70 % white no
        // pixel of the Identify button (its dark caption included) is darker
        // than 70 % of full white, except where the red text crosses it.
        const auto button = t.XgetIdentifyButton().getBounds();
        // A hidden button would have no dark pixels to find, and the count below would prove
        // nothing.
        ASSERT_TRUE (t.XgetIdentifyButton().isVisible());
        int dark = 0;
        for (int y = button.getY(); y < button.getBottom(); ++y)
            for (int x = button.getX(); x < button.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Looser limits than in the search above, so that blended edges of the red letters
                // are not counted as dark.
                const bool red = p.getRed() > 150 && p.getGreen() < 120;
                // White at 70 percent over pure black still gives about 178 in each channel, so a
                // value under 170 means the cover is not over that pixel.
                if (! red && juce::jmin (p.getRed(), p.getGreen(), p.getBlue()) < 170)
                    ++dark;
            }
        EXPECT_EQ (dark, 0) << "pixels of the Identify button not covered";
        if (family == 0)
            saveScreenshot (image, "nv_tile_upgrading");
    }
}

// The cover's text stays inside the tile, its first line included, at a
// network-view tile's size and at smaller ones (a narrower tile wraps into
// more lines): painted onto a larger image, no red falls outside the tile,
// and the text still spans several lines (it is not one squeezed line).
TEST_F (XNVTileControlState, the_upgrade_text_fits_the_tile_first_line_included)
{
    // At least 100 pixels stay free on every side of the rectangles: the widest ends at x 320 of
    // 420, the tallest at y 190 of 300. Text that runs over is therefore visible instead of being
    // cut off by the image edge.
    const juce::Rectangle<int> tiles[] { { 100, 100, 220, 90 }, { 100, 100, 160, 90 }, { 100, 100, 220, 60 } };
    for (const auto& tile : tiles)
    {
        SCOPED_TRACE (tile.toString());
        juce::Image image (juce::Image::ARGB, 420, 300, true);
        {
            // The graphics context lives in its own block, so painting is finished before the
            // pixels are read.
            juce::Graphics g (image);
            XNVTileMenus::XpaintUpgradeOverlay (g, tile);
        }
        const auto red = [&] (int x, int y) {
            const auto p = image.getPixelAt (x, y);
            return p.getAlpha() > 100 && p.getRed() > 150 && p.getGreen() < 100 && p.getBlue() < 100;
        };
        // top starts below the image and bottom above it. If no red is found they stay at 300 and
        // -1, and the check of bottom against top fails.
        int outside = 0, top = image.getHeight(), bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (red (x, y))
                {
                    if (! tile.contains (x, y))
                        ++outside;
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }
        EXPECT_EQ (outside, 0);
        ASSERT_GE (bottom, top) << "no text drawn";
        EXPECT_GE (top, tile.getY());
        // The red must span more than 30 pixels in a tile 90 high and more than 20 in one 60 high.
        EXPECT_GT (bottom - top, tile.getHeight() / 3);
    }
}

// Proxy workers change the words, the progress, the online flag and the
// connection state while the tile follows them on the message thread.
TEST_F (XNVTileControlState, the_tile_follows_a_proxy_changed_from_a_worker)
{
    makeDevice<XHalvorinDSPPhysicalDevice, F::FakeHalvorinDSPDeviceProxy> (halvorinRecord(), "CHECK_CLOCK=\"TRUE\" MUTE=\"TRUE\"");
    auto& t = makeTile();
    std::atomic<bool> done { false };
    std::thread worker ([&] {
        for (int i = 0; i < 400; ++i)
        {
            // Gives a different bit pattern in each round, such as 0x1021 for i = 1 and 0x2042 for
            // i = 2.
            proxy->XsetDeviceStatusFlags ((juce::uint32) ((i * 0x1021) & 0x3fffff));
            // Both bits are set in odd rounds and cleared in even ones, while the online flag
            // below changes every second round and the state runs through 1, 2, 3.
            proxy->XsetDeviceStatusBits (0x2 | 0x40, (i & 1) != 0);
            proxy->XupdateLocalProgress (false, "Step " + juce::String (i), (i % 10) / 10.0);
            proxy->XsetOnlineFlag ((i & 2) != 0);
            proxy->XsetStatusValue (1 + i % 3);
        }
        // The loop leaves changing values behind, so fixed ones are written last, before done is
        // set. The checks after the join rely on them.
        proxy->XsetDeviceStatusFlags (0x4);
        proxy->XsetDeviceStatusBits (0x2 | 0x40, false);
        done = true;
    });
    while (! done)
    {
        morixtest::runMessageLoopFor (5);
        // Filling the menu and painting read the device's data while the worker is still writing
        // it, which is the point of this case.
        juce::PopupMenu menu;
        t.XfillPopupMenu (menu);
        paintTile();
    }
    worker.join();
    // Changes the worker reported last may still be queued after the join; this lets them reach
    // the tile before it is checked.
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (t.XgetStatusFlags(), 0x4u);
    EXPECT_EQ (t.XgetConditionFlags() & 0x42u, 0u);
    EXPECT_TRUE (t.XisShown (t.XgetMutedIcon()));
    EXPECT_TRUE (t.XisShown (t.XgetClockOkIcon()));
}
