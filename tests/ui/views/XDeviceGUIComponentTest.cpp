#include "ViewsFixture.h"
#include "core/app/XResources.h"
#include "devices/XPhysicalDeviceManager.h"
#include "records/XDeviceID.h"
#include "support/fakes/FakeProjectDevice.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XFontSizes.h"
#include "ui/views/XDeviceGUIComponent.h"
#include <algorithm>

namespace deviceguicomponenttest
{

using namespace viewtest;
using morixtest::fakes::FakeNetworkDevice;
using morixtest::fakes::FakeProjectDevice;

namespace
{
    // A project device whose two capabilities and picture name the test sets.
    class TileDevice : public FakeProjectDevice
    {
    public:
        bool XisConfigMappable() override { return mappable; }
        bool XisControlMappable() override { return ipCapable; }
        juce::String XgetDeviceImageName() override { return pictureName; }
        // An id kept from a saved project whose device is not on the network.
        using XBaseDevice::xsetStoredMappedDeviceID;

        bool mappable = false;
        bool ipCapable = false;
        // The fixture's resource override answers null for this name, so a tile has no icon unless
        // a test sets another name.
        juce::String pictureName = "no_such_picture_png";
    };

    using F = XDeviceGUIComponent::XMappingFamily;

    // A family tile as the families build theirs: the candidates given by
    // the test, the base's plain item text, the family's log texts.
    class StandInTile : public XDeviceGUIComponent
    {
    public:
        using XDeviceGUIComponent::XDeviceGUIComponent;
        using XDeviceGUIComponent::xextraHeight;
        using XDeviceGUIComponent::xgradient;
        using XDeviceGUIComponent::xmoving;

        // Puts the mapping submenu in first and the base's items after it, which is why it stands
        // above Copy. The first callback supplies the ids and reports whether there are any; on
        // false the submenu shows the disabled "No Device Available." item. The second turns a
        // device into its menu item.
        bool XfillPopupMenu (juce::PopupMenu& menu) override
        {
            xaddMappingSubmenu (
                menu,
                [this] (juce::Array<juce::uint64>& ids) {
                    ids.addArray (candidates);
                    return ! candidates.isEmpty();
                },
                [this] (XPhysicalDevice& device, int) {
                    XMappingItem item;
                    item.text = xplainMappingItemText (device);
                    auto* project = XgetProjectDevice();
                    // The tick needs a live mapping as well as the id, so an id merely kept from a
                    // saved project leaves the item unticked.
                    item.ticked = project->XisMapped() && project->XgetMappedDeviceID() == device.XgetDeviceID64();
                    return item;
                });
            return XDeviceGUIComponent::XfillPopupMenu (menu);
        }

        // The mapping code gets each id first and says whether it dealt with it; what it turns
        // down goes on to the base. Item 1000 counts as dealt with, since it logs its own line and
        // not the base's invalid-id error.
        void XperformPopupAction (int actionId) override
        {
            if (! xperformMappingAction (actionId, family, false))
                XDeviceGUIComponent::XperformPopupAction (actionId);
        }

        juce::Array<juce::uint64> candidates;
        // Selects whose texts are logged on a choice, so one tile can stand for each family in
        // turn.
        F family = F::halvorin;
    };

    // One menu entry as "id text", "(off)" and "(ticked)" appended, "-" for a
    // separator, a submenu as "> text" followed by its entries indented.
    void describeMenu (const juce::PopupMenu& menu, std::vector<std::string>& lines, const std::string& indent = {})
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            if (item.isSeparator)
                lines.push_back (indent + "-");
            else if (item.subMenu != nullptr)
            {
                lines.push_back (indent + "> " + item.text.toStdString());
                describeMenu (*item.subMenu, lines, indent + "  ");
            }
            else
                lines.push_back (indent + std::to_string (item.itemID) + " " + item.text.toStdString()
                                 + (item.isEnabled ? "" : " (off)") + (item.isTicked ? " (ticked)" : ""));
        }
    }

    std::vector<std::string> describeMenu (const juce::PopupMenu& menu)
    {
        std::vector<std::string> lines;
        describeMenu (menu, lines);
        return lines;
    }

    juce::MemoryBlock pictureOf (int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics (image).fillAll (juce::Colours::orange);
        juce::MemoryBlock png;
        juce::MemoryOutputStream out (png, false);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return png;
    }

    class XDeviceGUIComponentTest : public ViewsFixture
    {
    protected:
        void SetUp() override
        {
            ViewsFixture::SetUp();
            // Encoded before the override is set, and kept in a member because the override
            // returns a pointer into it; the bytes must stay put while tiles may load their
            // picture.
            picture = pictureOf (40, 24);
            XResources::XsetOverride ([this] (const juce::String& name, int& size) -> const char* {
                if (name != "tile_picture_png")
                    return nullptr;
                size = (int) picture.getSize();
                return static_cast<const char*> (picture.getData());
            });
            device.XobjectInitialize();
            device.XsetName ("Rack");
            // The pixel positions in the tests rest on this size: the centre at (100, 75) and the
            // bottom status box at rows 135 to 149 of 150.
            device.XsetBounds (40, 30, 200, 150);
        }

        // The tile goes before the device it shows, and the device is unmapped while the manager
        // still exists. The network fakes are cleared after the manager, whose devices rely on
        // their proxies, with the message loop run on both sides of the deletion to deliver queued
        // work. The resource override and the font scale are global, so both are put back for the
        // tests that follow.
        void TearDown() override
        {
            tile.reset();
            device.XunmapPhysicalDevice();
            morixtest::runMessageLoopFor (10);
            XPhysicalDeviceManager::deleteInstance();
            morixtest::runMessageLoopFor (10);
            nets.clear();
            XResources::XresetOverride();
            XFontSizes::XgetFontSizes().XapplyScale (1.0f);
            ViewsFixture::TearDown();
        }

        // A network device with a proxy (MAC 00-1a-2b-3c-4d-<last>) held by the manager.
        XPhysicalDevice* network (juce::uint64 id, const juce::String& name, juce::uint8 last, bool online)
        {
            nets.push_back (std::make_unique<FakeNetworkDevice> (id, name));
            auto& net = *nets.back();
            const juce::uint8 mac[6] = { 0x00, 0x1a, 0x2b, 0x3c, 0x4d, last };
            net.proxy->XgetDeviceID()->XsetMACAddress (mac);
            net.setOnline (online);
            // The physical device passes to the manager, while its proxy stays with the fake in
            // nets. The returned pointer carries no ownership.
            auto* physical = net.physical.release();
            EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (id, physical));
            return physical;
        }

        // A network device without proxy, held by the manager.
        void bareNetworkDevice (juce::uint64 id)
        {
            // Without a proxy, name and address come out empty in the menu and the entry counts as
            // offline: "1000004  <> [OFF]".
            auto* physical = new XPhysicalDevice (nullptr);
            physical->XobjectInitialize();
            EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (id, physical));
        }

        StandInTile& makeTile()
        {
            tile = addedView<StandInTile> (&device, canvas);
            return *tile;
        }

        juce::Image paintTile()
        {
            // Starts fully transparent, so the alpha read back later is what the tile painted
            // itself.
            juce::Image image (juce::Image::ARGB, tile->getWidth(), tile->getHeight(), true);
            juce::Graphics g (image);
            tile->paint (g);
            return image;
        }

        std::vector<std::string> menu()
        {
            juce::PopupMenu m;
            EXPECT_TRUE (tile->XfillPopupMenu (m));
            return describeMenu (m);
        }

        juce::MemoryBlock picture;
        TileDevice device;
        std::vector<std::unique_ptr<FakeNetworkDevice>> nets;
        FakeViewCanvas canvas { 1000, 800 };
        std::unique_ptr<StandInTile> tile;
    };

    // Red must lead by more than 50 with green and blue equal, so the silver body and plain greys
    // do not match.
    bool isBrown (juce::Colour c) { return c.getAlpha() > 0 && c.getRed() > c.getGreen() + 50 && c.getGreen() == c.getBlue(); }
    bool isGreyText (juce::Colour c)
    {
        // Silver is 0xc0 and so fails the limit of 0xb0, and the centre of the dimmed body, at
        // alpha 153, fails the test for full opacity. Dark opaque text passes.
        return c.getAlpha() == 0xff && c.getRed() == c.getGreen() && c.getGreen() == c.getBlue() && c.getRed() < 0xb0;
    }

    // The first and last row of the status area (from row 100, the middle
    // columns, above the bottom border) holding a pixel that matches.
    template <class Match>
    std::pair<int, int> rowsOf (const juce::Image& image, Match&& match)
    {
        // Both stay -1 when nothing matches, which the tests use as the sign that no line was
        // drawn.
        int first = -1, last = -1;
        // For a tile of 200 by 150 this scans rows 100 to 146 and columns 10 to 189. One hit
        // settles a row, so the inner loop stops there.
        for (int y = 100; y < image.getHeight() - 3; ++y)
            for (int x = 10; x < image.getWidth() - 10; ++x)
                if (match (image.getPixelAt (x, y)))
                {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
        return { first, last };
    }
}

TEST_F (XDeviceGUIComponentTest, the_factory_makes_the_tile_for_400000_with_its_sizes_colours_and_picture)
{
    // The name has to be set before the factory call, since the tile takes its picture while it is
    // being made.
    device.pictureName = "tile_picture_png";
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (400000, &canvas, &device));
    auto* view = dynamic_cast<XDeviceGUIComponent*> (made.get());
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->XgetMinimumWidth(), 100);
    EXPECT_EQ (view->XgetMaximumWidth(), 300);
    EXPECT_EQ (view->XgetMinimumHeight(), 70);
    EXPECT_EQ (view->XgetMaximumHeight(), 800);
    EXPECT_EQ (view->XgetBackgroundColour().getARGB(), 0xffc0c0c0u);
    EXPECT_EQ (view->XgetLabelColour(), juce::Colours::black);
    EXPECT_EQ (view->XgetIconWidth(), 40);
    EXPECT_EQ (view->XgetIconHeight(), 24);
    EXPECT_TRUE (view->XgetIcon().isValid());
    EXPECT_EQ (view->XgetProjectDevice(), &device);

    // A picture the resources lack: no icon, and nothing logged.
    log.clear();
    device.pictureName = "no_such_picture_png";
    std::unique_ptr<XBaseObject> bare (XBaseObject::XcreateObject (400000, &canvas, &device));
    auto* plain = dynamic_cast<XDeviceGUIComponent*> (bare.get());
    ASSERT_NE (plain, nullptr);
    EXPECT_FALSE (plain->XgetIcon().isValid());
    EXPECT_EQ (plain->XgetIconWidth(), 0);
    EXPECT_TRUE (logged().empty());
}

TEST_F (XDeviceGUIComponentTest, extra_height_is_ten_only_with_both_capabilities)
{
    const struct
    {
        bool mappable, ipCapable;
        int extra;
    } cases[] = { { false, false, 0 }, { true, false, 0 }, { false, true, 0 }, { true, true, 10 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.mappable) + std::to_string (c.ipCapable));
        device.mappable = c.mappable;
        device.ipCapable = c.ipCapable;
        auto& view = makeTile();
        EXPECT_EQ (view.xextraHeight, c.extra);
        // A change of the device is taken up on the next refresh from the model.
        device.ipCapable = ! c.ipCapable;
        view.XobtainDataFromModel();
        // After the flip, the row that began with mapping alone gives 10 and the row that began
        // with both falls back to 0; without mapping the result stays 0.
        EXPECT_EQ (view.xextraHeight, c.mappable && ! c.ipCapable ? 10 : 0);
    }
}

// Each row sets up the device, paints a new tile and checks three things against the table: the
// status texts, whether the body is dimmed, and where and in which colour the status lines appear.
TEST_F (XDeviceGUIComponentTest, paint_cases_body_and_status_lines)
{
    network (0x1001, "Stage", 0x5e, true);
    enum Mapping { none, present, absent };
    const struct
    {
        const char* name;
        bool mappable, ipCapable;
        Mapping mapping;
        const char* controlIP;
        // Dimming goes with a mappable device that has no live mapping. A device with the IP
        // capability alone keeps the plain body even when its address is missing.
        bool dimmed;
        const char* macLine;
        const char* ipLine;
    } cases[] = {
        { "unmapped", true, false, none, "", true, "Mac : Not Mapped", "" },
        { "mapped", true, false, present, "", false, "Mac : 00-1A-2B-3C-4D-5E", "" },
        { "mapped_absent", true, false, absent, "", true, "Mac : Not Mapped", "" },
        { "both_unset", true, true, none, "", true, "Mac : Not Mapped", "Control IP : Not Defined" },
        { "both_mapped_ip", true, true, present, "192.168.1.20", false, "Mac : 00-1A-2B-3C-4D-5E", "Control IP : 192.168.1.20" },
        { "ip_only_unset", false, true, none, "", false, "", "Control IP : Not Defined" },
        { "ip_only_set", false, true, none, "192.168.1.20", false, "", "Control IP : 192.168.1.20" },
        { "neither", false, false, none, "", false, "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        device.mappable = c.mappable;
        device.ipCapable = c.ipCapable;
        device.XunmapPhysicalDevice();
        if (c.mapping == present)
            ASSERT_TRUE (device.XmapPhysicalDevice (0x1001));
        // No network device has id 0x2002, so the device holds an id without a live mapping and
        // must look just like an unmapped one.
        if (c.mapping == absent)
            device.xsetStoredMappedDeviceID (0x2002);
        if (juce::String (c.controlIP).isEmpty())
            device.XclearControlIP();
        else
            device.XsetControlIP (c.controlIP);

        auto& view = makeTile();
        EXPECT_EQ (view.XgetMappingStatusText(), juce::String (c.macLine));
        EXPECT_EQ (view.XgetControlIPStatusText(), juce::String (c.ipLine));

        const auto image = paintTile();
        saveScreenshot (image, juce::String ("project_tile_") + c.name);
        EXPECT_EQ (view.xgradient, c.dimmed);
        // The body's centre: the dimmed colour at alpha 153 (the gradient starts
        // there), or silver.
        const auto centre = image.getPixelAt (100, 75);
        if (c.dimmed)
        {
            EXPECT_NEAR (centre.getAlpha(), 153, 3);
            EXPECT_NEAR (centre.getRed(), 0xa0, 3);
            EXPECT_EQ (centre.getRed(), centre.getBlue());
            // Darker towards the edge: the radial gradient.
            EXPECT_LT (image.getPixelAt (100, 120).getRed(), centre.getRed());
        }
        else
        {
            EXPECT_EQ (centre.getARGB(), 0xffc0c0c0u);
        }
        // The silver body keeps its colour for the next paint.
        EXPECT_EQ (view.XgetBackgroundColour().getARGB(), 0xffc0c0c0u);

        // Where the lines are drawn and in which colour: the bottom box is
        // rows 135..149, the one above it rows 125..139.
        const auto brown = rowsOf (image, isBrown);
        const auto grey = rowsOf (image, isGreyText);
        const bool macSet = c.mapping == present;
        const bool ipSet = juce::String (c.controlIP).isNotEmpty();
        const int macTop = 135;
        // The address line moves up ten rows when the MAC line takes the bottom box, and has the
        // bottom box to itself otherwise.
        const int ipTop = c.mappable ? 125 : 135;
        // Sorts the expected lines by colour. For "both_mapped_ip" grey gets 135 and 125 and brown
        // stays empty; for "both_unset" it is the other way round.
        std::vector<int> brownTops, greyTops;
        if (c.mappable)
            (macSet ? greyTops : brownTops).push_back (macTop);
        if (c.ipCapable)
            (ipSet ? greyTops : brownTops).push_back (ipTop);
        // No expected line of a colour means no pixel of it at all. Otherwise the matches must lie
        // within the boxes: tops 125 and 135 allow rows 125 up to but not including 150. With two
        // lines the last match must also reach row 140, just past the upper box, or the lower line
        // is missing.
        auto expectLines = [] (std::pair<int, int> rows, const std::vector<int>& tops, const char* what) {
            if (tops.empty())
            {
                EXPECT_EQ (rows.first, -1) << what;
                return;
            }
            const int top = *std::min_element (tops.begin(), tops.end());
            const int bottom = *std::max_element (tops.begin(), tops.end()) + 15;
            EXPECT_GE (rows.first, top) << what;
            EXPECT_LT (rows.second, bottom) << what;
            // Two lines of a colour reach into the lower box.
            if (tops.size() == 2)
                EXPECT_GE (rows.second, 140) << what;
        };
        expectLines (brown, brownTops, "brown");
        expectLines (grey, greyTops, "grey");
        tile.reset();
    }
}

TEST_F (XDeviceGUIComponentTest, while_moving_only_the_card_look_is_painted)
{
    device.mappable = true;
    device.ipCapable = true;
    auto& view = makeTile();
    const auto still = paintTile();
    EXPECT_NE (rowsOf (still, isBrown).first, -1);

    // The still paint has just dimmed this unmapped device and set the flag. Clearing it here lets
    // the last check show that a paint while moving leaves it alone.
    view.xgradient = false;
    view.xmoving = true;
    const auto moving = paintTile();
    saveScreenshot (moving, "project_tile_moving");
    EXPECT_EQ (rowsOf (moving, isBrown).first, -1);
    EXPECT_EQ (moving.getPixelAt (100, 75).getARGB(), 0xffc0c0c0u);
    EXPECT_FALSE (view.xgradient);
}

TEST_F (XDeviceGUIComponentTest, status_font_follows_the_font_scale_and_long_texts_end_in_an_ellipsis)
{
    device.ipCapable = true;
    auto& view = makeTile();
    const auto normal = rowsOf (paintTile(), isBrown);
    // The tile is not rebuilt, so the new scale has to reach one that already exists.
    XFontSizes::XgetFontSizes().XapplyScale (1.3f);
    const auto larger = rowsOf (paintTile(), isBrown);
    EXPECT_GT (larger.second - larger.first, normal.second - normal.first);

    // A text wider than the tile ends in an ellipsis: the last columns it
    // draws hold dots only, a few rows high, where digits are 7 or more.
    XFontSizes::XgetFontSizes().XapplyScale (1.0f);
    device.XsetControlIP ("192.168.100.200 with a very long note that never fits");
    view.XsetComponentSize (100, 150);
    // Makes sure that the text really is too wide at size 11, or the ellipsis check would prove
    // nothing.
    EXPECT_GT (juce::Font (11.0f).getStringWidth (view.XgetControlIPStatusText()), 100);
    const auto image = paintTile();
    saveScreenshot (image, "project_tile_ellipsis");
    // Measures how tall the text is within columns fromX up to but not including toX, counting
    // from the first to the last matching row. Matches at rows 138 and 144 give 7; none at all
    // gives 0.
    auto rowsInColumns = [&image] (int fromX, int toX) {
        int first = -1, last = -1;
        for (int y = 130; y < 150; ++y)
            for (int x = fromX; x < toX; ++x)
                if (isGreyText (image.getPixelAt (x, y)))
                {
                    if (first < 0)
                        first = y;
                    last = y;
                }
        return first < 0 ? 0 : last - first + 1;
    };
    int rightmost = -1;
    for (int y = 130; y < 150; ++y)
        for (int x = 0; x < 100; ++x)
            if (isGreyText (image.getPixelAt (x, y)))
                rightmost = juce::jmax (rightmost, x);
    // Past column 50 there is certainly text, and the window of seven columns ending at the
    // rightmost pixel lies inside the image.
    ASSERT_GT (rightmost, 50);
    EXPECT_LE (rowsInColumns (rightmost - 6, rightmost + 1), 3);
    EXPECT_GE (rowsInColumns (0, 30), 7);
}

TEST_F (XDeviceGUIComponentTest, base_popup_items_and_their_requests)
{
    device.mappable = false;
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (400000, &canvas, &device));
    auto* view = dynamic_cast<XDeviceGUIComponent*> (made.get());
    ASSERT_NE (view, nullptr);

    juce::PopupMenu m;
    EXPECT_TRUE (view->XfillPopupMenu (m));
    const std::vector<std::string> items { "41 Copy", "40 Delete", "-", "42 Move to Top", "43 Move to Back" };
    EXPECT_EQ (describeMenu (m), items);

    // Mode 1 and a false flag each suffice to leave the menu empty; the fill still reports true.
    for (auto mode : { std::pair<int, bool> { 1, true }, { 0, false }, { 1, false } })
    {
        view->XsetDisplayMode (mode.first, mode.second);
        juce::PopupMenu none;
        EXPECT_TRUE (view->XfillPopupMenu (none));
        EXPECT_EQ (none.getNumItems(), 0);
    }

    // Each id to every canvas, the last added first.
    FakeViewCanvas first, second;
    view->XaddComponentListener (&first);
    view->XaddComponentListener (&second);
    std::vector<std::string> order;
    first.onCall = [&] (const FakeViewCanvas::Call& call) { order.push_back ("first " + std::to_string (call.operation)); };
    second.onCall = [&] (const FakeViewCanvas::Call& call) { order.push_back ("second " + std::to_string (call.operation)); };
    for (int id : { 40, 41, 42, 43 })
        view->XperformPopupAction (id);
    // Ids 40, 41, 42 and 43 arrive as operations 34, 35, 37 and 38, so the two number ranges do
    // not differ by a fixed offset.
    const std::vector<std::string> expected { "second 34", "first 34", "second 35", "first 35",
                                              "second 37", "first 37", "second 38", "first 38" };
    EXPECT_EQ (order, expected);

    log.clear();
    view->XperformPopupAction (44);
    EXPECT_EQ (errors(), std::vector<std::string> { "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=44" });
    // The two canvases are declared after the view and so are destroyed before it; removing them
    // keeps the view from holding pointers to dead objects.
    view->XremoveComponentListener (&first);
    view->XremoveComponentListener (&second);
}

TEST_F (XDeviceGUIComponentTest, mapping_submenu_items_gaps_and_the_empty_list)
{
    device.mappable = true;
    network (0x1001, "Stage", 0x5e, true);
    network (0x1003, "Hall", 0x01, false);
    bareNetworkDevice (0x1004);
    auto& view = makeTile();

    // The manager holds no 0x1002. It gets no item, but its number is left out rather than reused,
    // so 1000003 still means the third id. An item id is 1000000 plus the place in this list,
    // counted from one.
    view.candidates = { 0x1001, 0x1002, 0x1003, 0x1004 };
    const std::vector<std::string> items { "> Map Physical Device ...",
                                           "  1000001 Stage <00-1A-2B-3C-4D-5E>",
                                           "  1000003 Hall <00-1A-2B-3C-4D-01> [OFF]",
                                           "  1000004  <> [OFF]",
                                           "-", "41 Copy", "40 Delete", "-", "42 Move to Top", "43 Move to Back" };
    EXPECT_EQ (menu(), items);
    EXPECT_EQ (view.XgetMappingCandidates(), (juce::Array<juce::uint64> { 0x1001, 0x1002, 0x1003, 0x1004 }));
    // One flag per candidate: 0 for the second, which has no item, and 1 for those shown.
    EXPECT_EQ (view.XgetCandidateFlags(), (juce::Array<juce::uint8> { 1, 0, 1, 1 }));
    EXPECT_EQ (XgetUIText (246), "Map Physical Device ...");

    // The family's tick rule marks the mapped candidate.
    ASSERT_TRUE (device.XmapPhysicalDevice (0x1003));
    EXPECT_EQ (menu()[2], "  1000003 Hall <00-1A-2B-3C-4D-01> [OFF] (ticked)");

    view.candidates.clear();
    const std::vector<std::string> empty { "> Map Physical Device ...", "  1000 No Device Available. (off)", "-",
                                           "41 Copy", "40 Delete", "-", "42 Move to Top", "43 Move to Back" };
    EXPECT_EQ (menu(), empty);
    EXPECT_TRUE (view.XgetMappingCandidates().isEmpty());
}

TEST_F (XDeviceGUIComponentTest, choosing_a_candidate_maps_then_unmaps_and_bad_ids_only_log)
{
    device.mappable = true;
    network (0x1001, "Stage", 0x5e, true);
    network (0x1003, "Hall", 0x01, true);
    auto& view = makeTile();
    view.candidates = { 0x1001, 0x1002, 0x1003 };
    // Fills the tile's candidate list; without it the item ids below would have nothing to index.
    menu();

    view.XperformPopupAction (1000003);
    EXPECT_EQ (device.XgetMappedDeviceID(), 0x1003u);
    EXPECT_TRUE (device.XisMapped());
    view.XperformPopupAction (1000001);
    EXPECT_EQ (device.XgetMappedDeviceID(), 0x1001u);
    // The mapped candidate again: unmapped.
    view.XperformPopupAction (1000001);
    EXPECT_EQ (device.XgetMappedDeviceID(), 0u);
    EXPECT_FALSE (device.XisMapped());

    // Out of range (and below the first candidate) for each family: its
    // refusal at level 4, the mapping unchanged.
    ASSERT_TRUE (device.XmapPhysicalDevice (0x1003));
    const struct
    {
        F family;
        const char* refusal;
        const char* item;
    } families[] = {
        { F::halvorin, "XHalvorinDeviceGUIComponent->XperformPopupAction Unable to map device : ",
          "XHalvorinDeviceGUIComponent->XperformPopupAction ID pressed : " },
        { F::dorvanControl, "XDorvanControlDeviceGUIComponent->XperformPopupAction Unable to map device : ",
          "XDorvanControlDeviceGUIComponent->XperformPopupAction ID pressed : " },
        { F::kelpo, "XKelpoDeviceGUIComponent->XperformPopupAction Unable to map device : ",
          "XKelpoDeviceGUIComponent->XperformPopupAction ID pressed : " },
        { F::corvindale, "XCorvindaleDSPDeviceGUIComponent->XperformPopupAction Unable to map device : ",
          "XCorvindaleDSPDeviceGUIComponent->XperformPopupAction ID pressed : " },
        { F::dante, "XDanteDeviceGUIComponent->XperformPopupAction Unable to map device : ",
          "XDanteDeviceGUIComponent->XperformPopupAction ID pressed : " },
    };
    for (const auto& f : families)
    {
        SCOPED_TRACE (f.refusal);
        EXPECT_EQ (XDeviceGUIComponent::XgetMappingRefusalText (f.family), juce::String (f.refusal));
        EXPECT_EQ (XDeviceGUIComponent::XgetMappingItemText (f.family), juce::String (f.item));
        view.family = f.family;
        log.clear();
        // 1000004 is one past the three candidates and 1000500 far past them, while 1500 lies
        // below the first at 1000001, so these three are refused. 1000 is the id of the "No Device
        // Available." item, which just logs that it was pressed.
        view.XperformPopupAction (1000004);
        view.XperformPopupAction (1000500);
        view.XperformPopupAction (1500);
        view.XperformPopupAction (1000);
        const std::string refused = std::string ("DEBUG|") + f.refusal;
        const std::vector<std::string> expected { refused, refused, refused, std::string ("DEBUG|") + f.item + "1000" };
        EXPECT_EQ (logged(), expected);
        EXPECT_EQ (device.XgetMappedDeviceID(), 0x1003u);
    }
}

} // namespace deviceguicomponenttest
