// The network view panel: it shows the display, fills its parent, and opens
// (once per device), keeps and deletes the panels it shows for single
// devices: a processor's stored design and a fixed control panel.
#include "NetworkViewFixture.h"
#include "devices/XCorvindaleDSPPhysicalDevice.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "support/HostileXml.h"
#include "support/fakes/FakeFixedControlDevice.h"
#include "ui/editors/XControlDisplay.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XControlPanel.h"
#include "ui/editors/XEditorControlPanel.h"
#include "dsp/XSchematicContainer.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XEditorPanel.h"
#include "ui/editors/XNetworkViewPanel.h"
#include "ui/editors/XSchematicEditor.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/kit/XTitleBar.h"
#include "ui/app/XConsoleWanDeviceDialog.h"
#include "core/app/XDialogs.h"
#include "text/XLocalisedText.h"
#include <deque>
#include <functional>

using namespace nvviewtest;
using morixtest::fakes::FakeCorvindaleDSPDeviceProxy;
using morixtest::fakes::FakeDeviceProxy;
using morixtest::fakes::FakeDorvanDraskIODeviceProxy;
using morixtest::fakes::FakeFixedControlDevice;
using morixtest::fakes::FakeHalvorinDSPDeviceProxy;

namespace
{
    // The two halves differ so that the tests can see how the id is split into mode values: the
    // low 32 bits give 0x34, the high 32 bits 0x12, and the third value is 0.
    constexpr juce::uint64 kDeviceId = 0x0000001200000034ull;
    // The display shows in the view area, 2 right of the panel's left edge and
    // at its top (the panel has no title bar): a point of the unscrolled canvas
    // lies this far right on the panel.
    constexpr int kViewLeft = 2;
    // A small design the loader accepts: the root element with a schematic in it.
    const std::string kDesign = "<BERNOW><SCHEMATIC CONTAINER_WIDTH=\"1200\" CONTAINER_HEIGHT=\"800\"/></BERNOW>";

    // Adds a parent window and the panel to the display fixture. The panel is only lent the
    // display, which stays the fixture's own, so the two can be taken down one after the other.
    class NetworkViewPanel : public NetworkViewFixture
    {
    protected:
        void SetUp() override
        {
            NetworkViewFixture::SetUp();
            window.setBounds (0, 0, 1200, 800);
            panel = std::make_unique<XNetworkViewPanel>();
            window.addAndMakeVisible (*panel);
            panel->setBounds (0, 0, 1200, 800);
            makeDisplay (1200, 800);
            panel->XsetDisplay (display.get());
            // Kept in a member because the proxies are given a plain pointer to it.
            corvindaleModel = definitionWithId (701500);
        }

        void TearDown() override
        {
            // The panel goes first, while the display it listens to still exists. The loop then
            // runs for deletions put off until later, and only after that do the side panels and
            // the fixture go.
            panel.reset();
            morixtest::runMessageLoopFor (10);
            // A schematic editor's panel brings up the side panels.
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            NetworkViewFixture::TearDown();
        }

        // Builds a definition from a single XML element that carries the id. The caller owns it
        // and has to keep it for as long as a proxy points to it.
        static std::unique_ptr<XDorvanDeviceDefinition> definitionWithId (int id)
        {
            auto made = std::make_unique<XDorvanDeviceDefinition>();
            auto element = juce::parseXML ("<DEFINITION ID=\"" + juce::String (id) + "\" NAME=\"MODEL\"/>");
            made->XloadXML (element.get());
            return made;
        }

        // A Corvindale processor holding the design bytes; a non-zero kept
        // value marks a fixed control panel; with its model's definition.
        Placed corvindale (const std::string& design, juce::int32 kept = 0)
        {
            // Uses the same id as olderProcessor(), so a test can have only one of the two placed
            // at a time and has to remove it before placing the next.
            auto placed = place<XCorvindaleDSPPhysicalDevice, FakeCorvindaleDSPDeviceProxy> (kDeviceId, "Corvin");
            auto* proxy = dynamic_cast<XCorvindaleDSPDeviceProxy*> (placed.proxy);
            proxy->XgetDeviceSchematic().XsetData (design.data(), design.size(), "read");
            // This value decides what a design request opens: 0 leads to the schematic, anything
            // else to the fixed control panel.
            proxy->XsetKeptValue (kept);
            proxy->XsetDeviceDefinition (corvindaleModel.get());
            return placed;
        }

        Placed olderProcessor (const std::string& design)
        {
            auto placed = place<XHalvorinDSPPhysicalDevice, FakeHalvorinDSPDeviceProxy> (kDeviceId, "Hall DSP");
            dynamic_cast<XHalvorinDSPDeviceProxy*> (placed.proxy)->XgetDeviceSchematic().XsetData (design.data(), design.size(), {});
            return placed;
        }

        juce::Component window;
        std::unique_ptr<XNetworkViewPanel> panel;
        std::unique_ptr<XDorvanDeviceDefinition> corvindaleModel;
    };
}

// --- the display ----------------------------------------------------------------------------------

TEST_F (NetworkViewPanel, the_panel_shows_one_display_at_a_time_and_listens_to_it_once)
{
    auto* area = panel->XgetViewArea();
    ASSERT_NE (area, nullptr);
    EXPECT_EQ (area->getViewedComponent(), display.get());
    EXPECT_TRUE (display->XhasDisplayListener (panel.get()));
    // Setting the display that is already shown must not register the panel a second time;
    // otherwise each request would reach it twice.
    panel->XsetDisplay (display.get());
    EXPECT_EQ (display->XgetNumDisplayListeners(), 1);

    XNetworkViewDisplay other;
    // Changing displays has to take the panel off the old one as well as put it on the new one. If
    // it stayed on both, requests from a display no longer shown would still open panels.
    panel->XsetDisplay (&other);
    EXPECT_FALSE (display->XhasDisplayListener (panel.get()));
    EXPECT_TRUE (other.XhasDisplayListener (panel.get()));
    EXPECT_EQ (area->getViewedComponent(), &other);
    // The other display is a local that goes at the end of the test, so the panel has to let go of
    // it here, both as listener and as shown component.
    panel->XsetDisplay (nullptr);
    EXPECT_FALSE (other.XhasDisplayListener (panel.get()));
    EXPECT_NE (area->getViewedComponent(), &other);
}

TEST_F (NetworkViewPanel, the_panel_fills_its_parent_and_gives_the_display_its_size)
{
    for (auto size : { juce::Point<int> (900, 500), juce::Point<int> (1280, 760), juce::Point<int> (300, 200) })
    {
        SCOPED_TRACE (size.toString());
        // Both are sized by hand: the window here is a plain component that lays out nothing.
        window.setSize (size.x, size.y);
        panel->setBounds (0, 0, size.x, size.y);
        EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, size.x, size.y));
        // The display is given the panel's full size, while the view area leaves out 2 on the
        // left, 2 on the right and 2 at the bottom: a panel of 900 x 500 has an area of 896 x 498.
        EXPECT_EQ (display->XgetDisplayArea(), size);
        EXPECT_EQ (panel->XgetViewArea()->getBounds(), juce::Rectangle<int> (2, 0, size.x - 4, size.y - 2));
    }
}

// --- show design ----------------------------------------------------------------------------------

TEST_F (NetworkViewPanel, a_corvindale_design_opens_a_read_only_schematic_once_and_closing_deletes_it)
{
    const auto placed = corvindale (kDesign);
    // The request carries a position on the canvas. With nothing scrolled, x 40 becomes 42 on the
    // panel and y 60 stays.
    display->XdeviceOpenPanelRequestHandler (placed.device, 40, 60);
    auto* design = panel->XgetDesignPanel (kDeviceId);
    ASSERT_NE (design, nullptr);
    EXPECT_EQ (design->getParentComponent(), panel.get());
    EXPECT_EQ (design->XgetTitle(), "Corvin");
    EXPECT_EQ (design->XgetNormalBounds(), juce::Rectangle<int> (40 + kViewLeft, 60, 500, 400));
    EXPECT_DOUBLE_EQ (design->XgetZoom(), 0.7);
    EXPECT_EQ (design->XgetMode(), 1);
    // The id goes in as its low 32 bits, then its high 32 bits, then 0.
    EXPECT_EQ (design->XgetModeValues(), (std::array<int, 3> { 0x34, 0x12, 0 }));
    auto* editor = dynamic_cast<XSchematicEditor*> (design->XgetEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_FALSE (editor->XisEditorEditable());
    // The container with the schematic is kept beside the panel under the same device id, and both
    // entries have to go when the panel closes.
    EXPECT_NE (panel->XgetDesignContainer (kDeviceId), nullptr);

    // A second request leaves the one panel.
    display->XdeviceOpenPanelRequestHandler (placed.device, 300, 300);
    EXPECT_EQ (panel->XgetNumDesignPanels(), 1);
    // The same pointer as before shows that the open panel was kept, not replaced by a new one at
    // the second position.
    EXPECT_EQ (panel->XgetDesignPanel (kDeviceId), design);

    // A SafePointer turns null when its component is deleted. The panel forgets the entry at once,
    // but the component is the one whose title button is being handled, so its end is checked only
    // after the loop has run.
    juce::Component::SafePointer<juce::Component> gone (design);
    design->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_CLOSE);
    EXPECT_EQ (panel->XgetDesignPanel (kDeviceId), nullptr);
    EXPECT_EQ (panel->XgetDesignContainer (kDeviceId), nullptr);
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (gone.getComponent(), nullptr);

    // Opened anew after closing.
    display->XdeviceOpenPanelRequestHandler (placed.device, 40, 60);
    EXPECT_NE (panel->XgetDesignPanel (kDeviceId), nullptr);
}

// The older family opens an editor panel with a fixed editor in it, where the Corvindale design
// above opens a plain schematic. Both cases want 860 x 900, which is higher than the window
// allows.
TEST_F (NetworkViewPanel, a_family_processors_design_opens_the_fixed_front_panel_editor_over_its_schematic)
{
    struct Case
    {
        const char* name;
        int x, y;
        juce::Rectangle<int> bounds;   // in the 1200 x 800 panel, whose area is 1196 x 796 below y 2
    };
    // In the first case x 42 + 860 = 902 lies within 1196, so x stays. In the second 702 + 860 =
    // 1562 does not, so the panel moves left to 336. In both the height is cut to 796, which
    // leaves y 2 as the only place.
    const std::vector<Case> cases {
        { "room enough across", 40, 60, { 40 + kViewLeft, 2, 860, 796 } },   // 900 high does not fit: as high as the area
        { "near the corner", 700, 500, { 1196 - 860, 2, 860, 796 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto placed = olderProcessor (kDesign);
        auto model = definitionWithId (700100);
        auto element = juce::parseXML ("<DEFINITION ID=\"700100\" NAME=\"HX\" DSP_D_TYPE=\"1\" MAX_HW_CHNL=\"24\"/>");
        // Loads the definition again over the first, now with the type and channel figures. The
        // type is expected back from the schematic below, which shows that it came from the
        // definition.
        model->XloadXML (element.get());
        dynamic_cast<XHalvorinDeviceProxy*> (placed.proxy)->XsetDeviceDefinitionCache (model.get());

        display->XdeviceOpenPanelRequestHandler (placed.device, c.x, c.y);
        // The cast fails for a plain control panel, so it also checks which kind of panel was
        // opened.
        auto* design = dynamic_cast<XEditorControlPanel*> (panel->XgetDesignPanel (kDeviceId));
        ASSERT_NE (design, nullptr);
        EXPECT_NE (design->XgetFixedEditor(), nullptr);
        EXPECT_EQ (design->getParentComponent(), panel.get());
        EXPECT_EQ (design->XgetTitle(), "Hall DSP");
        // Its whole size as far as the room allows, moved in just enough to
        // lie inside the network view's area.
        EXPECT_EQ (design->getBounds(), c.bounds);
        EXPECT_EQ (design->XgetMode(), 1);
        EXPECT_EQ (design->XgetModeValues(), (std::array<int, 3> { 0x34, 0x12, 0 }));
        EXPECT_TRUE (design->XhasPanelListener (panel.get()));
        // The schematic read from the device, with the processor's figures.
        auto* schematic = dynamic_cast<XSchematicContainer*> (panel->XgetDesignContainer (kDeviceId));
        ASSERT_NE (schematic, nullptr);
        EXPECT_EQ (schematic->XgetDSPType(), 1);
        EXPECT_EQ (schematic->XgetCoreCount(), 1);

        // A second request with another position has to leave the panel where it is.
        display->XdeviceOpenPanelRequestHandler (placed.device, 10, 10);
        EXPECT_EQ (panel->XgetDesignPanel (kDeviceId), design);
        design->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_CLOSE);
        EXPECT_EQ (panel->XgetNumDesignPanels(), 0);
        morixtest::runMessageLoopFor (20);
        // The device goes only after its panel is closed and deleted. The next case places a new
        // one under the same id, and this case's definition ends with the loop body.
        XPhysicalDeviceManager::getInstance()->xremoveDevice (kDeviceId);
        morixtest::runMessageLoopFor (20);
    }
}

// "Open Device Panel" on a tile: the processor's front panel opens where its
// tile shows, and when it does not fit there it moves left and up just far
// enough to lie wholly in the window; a window smaller than the panel gives
// it the whole area, its top-left corner and title bar within reach.
TEST_F (NetworkViewPanel, a_front_panel_opened_from_any_tile_lies_wholly_in_the_window)
{
    // Rows of 220 wide tiles from x 20, 15 apart: four to a row in a 1200
    // wide window (the last at 725), two in a 700 wide one (the last at 255).
    struct Case
    {
        const char* name;
        int width, height;     // the window
        int tilesBefore;       // the tiles laid out before the processor's
        juce::Rectangle<int> bounds;
    };
    // At 1200 x 1000 the first tile puts the panel at x 22, where it ends at 882 and, from y 35,
    // at 935: nothing moves. The fourth tile would end it at 727 + 860 = 1587, so x becomes 336.
    // In the 700 high window 900 does not fit, so it starts at y 2 and is cut to 696. In the 700 x
    // 400 one it gets the whole 696 x 396.
    const std::vector<Case> cases {
        { "first tile, room for all of it", 1200, 1000, 0, { 20 + kViewLeft, 35, 860, 900 } },
        { "last tile of the first row", 1200, 1000, 3, { 1196 - 860, 35, 860, 900 } },
        { "last tile of the second row, no room below", 1200, 700, 7, { 1196 - 860, 2, 860, 696 } },
        { "window smaller than the panel", 700, 400, 0, { 0, 2, 696, 396 } },
        { "last tile of a row, window smaller than the panel", 700, 400, 1, { 0, 2, 696, 396 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        window.setBounds (0, 0, c.width, c.height);
        panel->setBounds (0, 0, c.width, c.height);
        std::vector<Placed> others;
        // The other devices are placed first, so the processor's tile gets the index tilesBefore
        // and with it the wanted place in its row.
        for (int i = 0; i < c.tilesBefore; ++i)
            others.push_back (place<XHalvorinDSPPhysicalDevice, FakeHalvorinDSPDeviceProxy> (0x100 + (juce::uint64) i, "Other"));
        const auto placed = olderProcessor (kDesign);
        auto* tile = tileOf (placed);
        ASSERT_NE (tile, nullptr);
        const int perRow = c.width == 1200 ? 4 : 2;
        // 235 is a tile's 220 plus the gap of 15. With seven tiles before it, 7 % 4 = 3 gives x
        // 725; with one before it in the narrow window, 1 % 2 = 1 gives 255.
        ASSERT_EQ (tile->getX(), 20 + (c.tilesBefore % perRow) * 235) << "the tile's place in its row";

        display->XdeviceOpenPanelRequestHandler (placed.device, tile->getX(), tile->getY());
        auto* design = dynamic_cast<XEditorControlPanel*> (panel->XgetDesignPanel (kDeviceId));
        ASSERT_NE (design, nullptr);
        EXPECT_EQ (design->getBounds(), c.bounds);
        EXPECT_TRUE (panel->getLocalBounds().contains (design->getBounds())) << design->getBounds().toString();
        // The intersection equals the title bar itself only when no part of the bar lies outside
        // the window, so the user can still reach its close button and drag it.
        EXPECT_EQ (design->XgetTitleBar()->getScreenBounds().getIntersection (window.getScreenBounds()),
                   design->XgetTitleBar()->getScreenBounds());

        // The panel is closed before its device is removed, and the other devices go as well, so
        // the next case starts from an empty canvas.
        design->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_CLOSE);
        morixtest::runMessageLoopFor (20);
        XPhysicalDeviceManager::getInstance()->xremoveDevice (kDeviceId);
        for (int i = 0; i < c.tilesBefore; ++i)
            XPhysicalDeviceManager::getInstance()->xremoveDevice (0x100 + (juce::uint64) i);
        morixtest::runMessageLoopFor (20);
        // A tile left over would shift the next case's tiles along the row, so the test stops here
        // rather than fail later on the wrong bounds.
        ASSERT_EQ (display->XgetNumTiles(), 0);
    }
}

// The canvas scrolls: a tile further down than the window shows has a canvas
// position below the window. Its panel opens where the tile shows, not where
// the canvas position would put it on the window.
TEST_F (NetworkViewPanel, a_panel_opens_where_the_tile_shows_on_a_scrolled_canvas)
{
    window.setBounds (0, 0, 1200, 600);
    panel->setBounds (0, 0, 1200, 600);
    // Ten rows of four; the processor's tile is the last of the sixth.
    std::vector<Placed> others;
    // 23 tiles before it give the processor index 23: row 23 / 4 = 5, counted from 0, and column
    // 23 % 4 = 3, so x 725.
    for (int i = 0; i < 23; ++i)
        others.push_back (place<XHalvorinDSPPhysicalDevice, FakeHalvorinDSPDeviceProxy> (0x100 + (juce::uint64) i, "Other"));
    const auto placed = corvindale (kDesign);
    // These sixteen make four more rows, so the canvas is long enough to scroll the tile up to 35.
    // With rows 130 apart the tile stands at 685 and needs a scroll of 650, and a canvas 1335 high
    // in a view of 598 allows 737.
    for (int i = 23; i < 39; ++i)
        others.push_back (place<XHalvorinDSPPhysicalDevice, FakeHalvorinDSPDeviceProxy> (0x100 + (juce::uint64) i, "Other"));
    auto* tile = tileOf (placed);
    ASSERT_NE (tile, nullptr);
    ASSERT_EQ (tile->getX(), 725);
    ASSERT_GT (tile->getY(), 600) << "below the window on the canvas";

    // Scrolled so that the tile shows 35 below the window's top.
    panel->XgetViewArea()->setViewPosition (0, tile->getY() - 35);
    // A viewport limits its position to what the canvas allows. If it had stopped short, the tile
    // would show lower than 35 and the bounds below would be wrong.
    ASSERT_EQ (panel->XgetViewArea()->getViewPositionY(), tile->getY() - 35);
    // The tile's canvas position is passed on as it is, so the panel has to take off the scrolled
    // distance itself, which brings y back to 35. Across, 727 + 500 = 1227 is over 1196, so x
    // becomes 696.
    display->XdeviceOpenPanelRequestHandler (placed.device, tile->getX(), tile->getY());
    auto* design = panel->XgetDesignPanel (kDeviceId);
    ASSERT_NE (design, nullptr);
    // 500 x 400 at the tile's height, moved left just enough to end at the area's edge.
    EXPECT_EQ (design->getBounds(), juce::Rectangle<int> (1196 - 500, 35, 500, 400));
}

// A device's fixed control panel, like its design panel, is fitted into the
// window again when the window becomes smaller.
TEST_F (NetworkViewPanel, a_control_panel_stays_in_the_window_when_it_shrinks)
{
    FakeFixedControlDevice::Registration fake;
    // The kept value 1 makes this a device with a fixed control panel, so the design request below
    // opens that instead of a schematic.
    const auto placed = corvindale (kDesign, 1);
    auto* tile = tileOf (placed);
    ASSERT_NE (tile, nullptr);
    display->XdeviceOpenPanelRequestHandler (placed.device, tile->getX(), tile->getY());
    auto* control = panel->XgetControlPanel (kDeviceId);
    ASSERT_NE (control, nullptr);
    // The panel has to have opened unshifted, at x 22, because the cases below work out their
    // expected bounds from where it stands now.
    ASSERT_EQ (control->getPosition(), juce::Point<int> (tile->getX() + kViewLeft, tile->getY()));
    const auto opened = control->getBounds();
    ASSERT_GT (opened.getWidth(), 396) << "wider than the smallest window's area";

    struct Case
    {
        const char* name;
        juce::Point<int> window;
        juce::Rectangle<int> bounds;
    };
    // In the first case the window ends 10 left of the panel's right edge and the area 4 further
    // in, so the panel moves 14 left, from x 22 to 8, and keeps its width. In the second only 396
    // are left, less than its width, so it goes to x 0 and is cut to 396.
    const std::vector<Case> cases {
        // The area ends 4 left of the window's edge.
        { "10 narrower than its right edge", { opened.getRight() - 10, 600 }, opened.translated (-14, 0) },
        { "the smallest window", { 400, 300 }, { 0, opened.getY(), 396, opened.getHeight() } },
    };
    // The order counts: the second case shrinks the panel from where the first one left it, not
    // from its opening place.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        window.setBounds (0, 0, c.window.x, c.window.y);
        panel->setBounds (0, 0, c.window.x, c.window.y);
        EXPECT_EQ (control->getBounds(), c.bounds);
        EXPECT_TRUE (panel->getLocalBounds().contains (control->getBounds())) << control->getBounds().toString();
    }
}

// Sends each text through both processor families and expects one log line from each, no panel and
// no container. The same device id is used throughout, so every round removes its device again.
TEST_F (NetworkViewPanel, hostile_design_texts_are_refused_with_their_line_and_open_nothing)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* line;   // the start of the logged line
    };
    // The line is cut off before the size, which differs from case to case. The cases hold
    // pointers into this string, so it has to live as long as they do.
    const std::string parse = "ERROR|XSchematicContainer->XloadContainerXMLFromDataBuffer: Cannot Parse XML from buffer. Buffer size:";
    std::string junk (10 * 1024 * 1024, '\0');
    // Repeats six characters over the whole length: four that mean something in XML, a plain
    // letter, and a byte that cannot occur in UTF-8.
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = (char) ("<&>\"x\xff"[i % 6]);
    // The last case is well-formed XML and gets past the parser. It fails one step later, when the
    // schematic element is looked up, and so expects another line than the rest.
    const std::vector<Case> cases {
        { "truncated", kDesign.substr (0, kDesign.size() / 2), parse.c_str() },
        { "10,000 levels", "<BERNOW>" + morixtest::repeatText ("<N>", 10000) + morixtest::repeatText ("</N>", 10000) + "</BERNOW>", parse.c_str() },
        { "10 MB of junk", junk, parse.c_str() },
        { "invalid UTF-8", "<BERNOW><SCHEMATIC NAME=\"\xc3\x28\xff\xfe\"/></BERNOW>", parse.c_str() },
        { "no schematic", "<BERNOW><OTHER/></BERNOW>", "ERROR|XSchematicContainer->XloadContainerXMLFromDataBuffer: Node NOT found:" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Made anew for each case, so the lines counted at the end belong to this text alone.
        morixtest::LogFileCapture log;
        for (auto design : { 0, 1 })
        {
            const auto placed = design == 0 ? corvindale (c.bytes) : olderProcessor (c.bytes);
            const auto started = juce::Time::getMillisecondCounterHiRes();
            display->XdeviceOpenPanelRequestHandler (placed.device, 10, 10);
            // A wide limit meant to catch a parse that runs away on the deep or the large text,
            // not to measure speed.
            EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 20000.0);
            EXPECT_EQ (panel->XgetNumDesignPanels(), 0);
            EXPECT_EQ (panel->XgetDesignContainer (kDeviceId), nullptr);
            XPhysicalDeviceManager::getInstance()->xremoveDevice (kDeviceId);
            morixtest::runMessageLoopFor (20);
        }
        const auto lines = log.levelAndTextLines (true);
        int matching = 0;
        for (const auto& l : lines)
            matching += l.rfind (c.line, 0) == 0 ? 1 : 0;
        // One from the Corvindale round and one from the older family's.
        EXPECT_EQ (matching, 2);
    }
}

TEST_F (NetworkViewPanel, devices_without_a_design_or_of_another_kind_open_nothing)
{
    // This device is no processor, so neither request has anything to open for it.
    const auto plain = place<XPhysicalDevice, FakeDeviceProxy> (0x77, "Amp");
    display->XdeviceOpenPanelRequestHandler (plain.device, 10, 10);
    display->XdeviceOpenRequest2Handler (plain.device, 10, 10);
    // The right kind of device, but with an empty design and the kept value 0, so there is neither
    // a schematic to read nor a fixed panel to show.
    const auto empty = corvindale ({});
    display->XdeviceOpenPanelRequestHandler (empty.device, 10, 10);
    EXPECT_EQ (panel->XgetNumDesignPanels(), 0);
    EXPECT_EQ (panel->XgetNumControlPanels(), 0);
}

// --- open control panel ---------------------------------------------------------------------------

TEST_F (NetworkViewPanel, a_corvindale_fixed_panel_opens_from_its_template_online_and_closing_frees_all_three)
{
    FakeFixedControlDevice::Registration fake;
    fake.name = "IGNORED";   // the Corvindale processor's template and counts are its own
    // Set to values the Corvindale panel must not take over. What it shows has to come from its
    // own template, as the container's name below confirms.
    fake.inputCount = fake.outputCount = 8;
    const auto placed = corvindale (kDesign, 1);

    // Its design request opens the control panel instead.
    display->XdeviceOpenPanelRequestHandler (placed.device, 50, 70);
    EXPECT_EQ (panel->XgetNumDesignPanels(), 0);
    auto* control = panel->XgetControlPanel (kDeviceId);
    ASSERT_NE (control, nullptr);
    auto* container = dynamic_cast<XExpandableControlPanelContainer*> (panel->XgetControlContainer (kDeviceId));
    ASSERT_NE (container, nullptr);
    EXPECT_EQ (container->XgetName(), "Corvindale DSP");   // from "Bernow_CORVINDALE_xml"
    // Counts the fake device objects that exist now. It is how the test sees that a device object
    // is created once per panel and goes with it.
    EXPECT_EQ (FakeFixedControlDevice::alive, 1);
    EXPECT_NE (dynamic_cast<FakeFixedControlDevice*> (panel->XgetControlDevice (kDeviceId)), nullptr);
    EXPECT_EQ (control->getParentComponent(), panel.get());
    EXPECT_TRUE (control->isVisible());
    EXPECT_EQ (control->XgetTitle(), "Corvin");
    // The panel is sized from its container plus a frame, 4 across and 27 down, and opens at the
    // requested place, moved right by the view's offset.
    EXPECT_EQ (control->XgetNormalBounds(),
               juce::Rectangle<int> (50 + kViewLeft, 70, container->XgetContainerWidth() + 4, container->XgetContainerHeight() + 27));
    EXPECT_DOUBLE_EQ (control->XgetZoom(), 1.0);
    EXPECT_EQ (control->XgetMode(), 1);
    EXPECT_EQ (control->XgetModeValues(), (std::array<int, 3> { 0x34, 0x12, 0 }));
    ASSERT_NE (control->XgetDisplay(), nullptr);
    // The container is cast to its XBaseObject part so that both sides of the comparison are
    // pointers to the same base.
    EXPECT_EQ (control->XgetDisplay()->XgetPanel(), static_cast<XBaseObject*> (container));
    EXPECT_TRUE (control->XhasPanelListener (panel.get()));

    // The control panel request finds the panel that the design request opened, so both ways share
    // one panel for each device and no second device object is made.
    display->XdeviceOpenRequest2Handler (placed.device, 0, 0);
    EXPECT_EQ (panel->XgetNumControlPanels(), 1);
    EXPECT_EQ (FakeFixedControlDevice::alive, 1);

    // Closing and opening again: the device object goes with the panel each time.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        // Every round starts with a panel open and ends by opening the next one, so after the last
        // round one is still open for the deletion below.
        juce::Component::SafePointer<juce::Component> gone (panel->XgetControlPanel (kDeviceId));
        ASSERT_NE (gone.getComponent(), nullptr);
        panel->XgetControlPanel (kDeviceId)->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_CLOSE);
        // Panel, container and device object are kept separately under the device id. All three
        // entries have to be gone as soon as the button is handled, before the loop runs.
        EXPECT_EQ (panel->XgetControlPanel (kDeviceId), nullptr);
        EXPECT_EQ (panel->XgetControlContainer (kDeviceId), nullptr);
        EXPECT_EQ (panel->XgetControlDevice (kDeviceId), nullptr);
        morixtest::runMessageLoopFor (20);
        EXPECT_EQ (gone.getComponent(), nullptr);
        EXPECT_EQ (FakeFixedControlDevice::alive, 0);
        display->XdeviceOpenRequest2Handler (placed.device, 50, 70);
        EXPECT_EQ (FakeFixedControlDevice::alive, 1);
    }
    // Here the device object has to be gone at once: the loop does not run between the deletion
    // and the check.
    panel.reset();
    EXPECT_EQ (FakeFixedControlDevice::alive, 0);
}

TEST_F (NetworkViewPanel, a_wall_panel_unit_takes_the_template_and_counts_its_container_names)
{
    FakeFixedControlDevice::Registration fake;
    struct Case
    {
        const char* name;
        // False makes the fake build nothing, which is a different failure from building with a
        // template name that does not exist.
        bool builds;
        juce::String templateName;
        bool opens;
        juce::String containerName;
    };
    // The template name leads to the container's name: "AGC____0" gives "Auto Gain Control". The
    // third case keeps that good name, so only the failed build can be what stops the panel.
    const std::vector<Case> cases {
        { "built, template present", true, "AGC____0", true, "Auto Gain Control" },
        { "built, no such template", true, "NO_SUCH_PANEL", false, {} },
        { "nothing built", false, "AGC____0", false, {} },
    };
    // Made outside the loop, because each case's proxy holds a plain pointer to it.
    auto model = definitionWithId (701500);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fake.builds = c.builds;
        fake.name = c.templateName;
        fake.inputCount = 2;
        fake.outputCount = 3;
        auto placed = place<XDorvanDraskIOPhysicalDevice, FakeDorvanDraskIODeviceProxy> (kDeviceId, "Wall");
        dynamic_cast<XHalvorinDeviceProxy*> (placed.proxy)->XsetDeviceDefinitionCache (model.get());
        display->XdeviceOpenRequest2Handler (placed.device, 30, 40);
        EXPECT_EQ (panel->XgetNumControlPanels(), c.opens ? 1 : 0);
        // A device object that built nothing, or whose template is missing, is not kept.
        EXPECT_EQ (FakeFixedControlDevice::alive, c.opens ? 1 : 0);
        if (c.opens)
        {
            auto* container = dynamic_cast<XExpandableControlPanelContainer*> (panel->XgetControlContainer (kDeviceId));
            ASSERT_NE (container, nullptr);
            EXPECT_EQ (container->XgetName(), c.containerName);
            // Every case uses the same device id. A panel left open would make the next request
            // look like one for a panel already shown.
            panel->XgetControlPanel (kDeviceId)->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_CLOSE);
            morixtest::runMessageLoopFor (20);
        }
        XPhysicalDeviceManager::getInstance()->xremoveDevice (kDeviceId);
        morixtest::runMessageLoopFor (20);
    }
    EXPECT_EQ (FakeFixedControlDevice::alive, 0);
}

TEST_F (NetworkViewPanel, the_panels_deletion_takes_every_device_panel_with_it)
{
    FakeFixedControlDevice::Registration fake;
    const auto fixed = corvindale (kDesign, 1);
    display->XdeviceOpenRequest2Handler (fixed.device, 10, 10);
    ASSERT_EQ (panel->XgetNumControlPanels(), 1);
    juce::Component::SafePointer<juce::Component> control (panel->XgetControlPanel (kDeviceId));
    // Deletes the panel with a device panel still open. Both are checked without running the loop,
    // so nothing may be put off until later.
    panel.reset();
    EXPECT_EQ (control.getComponent(), nullptr);
    EXPECT_EQ (FakeFixedControlDevice::alive, 0);
    EXPECT_FALSE (display->XhasDisplayListener (nullptr));
    // The display belongs to the fixture and lives on, so the panel has to have taken itself off
    // its listener list.
    EXPECT_EQ (display->XgetNumDisplayListeners(), 0);
}

// --- the popup menu ---------------------------------------------------------------------------------

namespace
{
    // Writes one line per call into a journal that all listeners share, so the order in which they
    // were called can be read from the order of the lines.
    struct RecordingNewProjectListener : XNetworkViewPanelListener
    {
        RecordingNewProjectListener (std::vector<std::string>& journal, std::string tag) : lines (journal), name (std::move (tag)) {}
        void XnetworkViewNewProjectHandler (const juce::Array<juce::uint64>& ids) override
        {
            std::string line = name + " new project";
            // The ids are written in hex without leading zeros, so 0x0000005600000078 appears as
            // 5600000078. Their order is the one in which the panel passed them.
            for (auto id : ids)
                line += " " + juce::String::toHexString ((juce::int64) id).toStdString();
            lines.push_back (line);
        }
        std::vector<std::string>& lines;
        std::string name;
    };

    struct MenuItemState
    {
        int id = 0;
        std::string text;
        bool enabled = false;
    };

    // Copies what the tests compare out of the menu. The iterator stands before the first item, so
    // next() comes ahead of each read.
    std::vector<MenuItemState> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuItemState> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.push_back ({ it.getItem().itemID, it.getItem().text.toStdString(), it.getItem().isEnabled });
        return items;
    }
}

TEST_F (NetworkViewPanel, the_new_project_item_is_enabled_by_a_selection_and_sends_the_selected_ids_to_every_listener)
{
    constexpr juce::uint64 kOther = 0x0000005600000078ull;
    const auto first = place<XHalvorinDSPPhysicalDevice, FakeHalvorinDSPDeviceProxy> (kDeviceId, "First");
    const auto second = place<XHalvorinDSPPhysicalDevice, FakeHalvorinDSPDeviceProxy> (kOther, "Second");
    ASSERT_NE (tileOf (first), nullptr);
    ASSERT_NE (tileOf (second), nullptr);
    RecordingNewProjectListener older (lines, "older"), newer (lines, "newer");
    panel->XaddListener (&older);
    panel->XaddListener (&newer);

    struct Case
    {
        const char* what;
        std::function<void()> select;
        bool enabled;
        // The full journal expected from one request. An empty list means that no listener may be
        // called at all.
        std::vector<std::string> heard;
    };
    // The third case starts with second still selected. Selecting it again keeps it and the toggle
    // adds first, so the ids come in the order chosen, although first was placed earlier. The
    // later listener, newer, hears each request before older.
    const std::vector<Case> cases {
        { "nothing selected", [&] { display->XclearSelection(); }, false, {} },
        { "one device", [&] { display->XguiComponentSelectRequestHandler (tileOf (second)); }, true,
          { "newer new project 5600000078", "older new project 5600000078" } },
        { "two devices, in the order chosen",
          [&] {
              display->XguiComponentSelectRequestHandler (tileOf (second));
              display->XguiComponentToggleSelectRequestHandler (tileOf (first));
          },
          true, { "newer new project 5600000078 1200000034", "older new project 5600000078 1200000034" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.select();
        // A new menu for each case, because the item's enabled state is settled when the menu is
        // filled.
        juce::PopupMenu menu;
        panel->XfillPopupMenu (menu);
        const auto items = itemsOf (menu);
        ASSERT_FALSE (items.empty());
        EXPECT_EQ (items[0].id, XNetworkViewPanel::XNEW_PROJECT_ACTION);
        EXPECT_EQ (items[0].text, "Create New Project from Selected Device(s)");
        EXPECT_EQ (items[0].enabled, c.enabled);

        lines.clear();
        panel->XperformPopupAction (0);   // the menu dismissed
        EXPECT_TRUE (lines.empty());
        // Performed even when the item is disabled: with nothing selected the panel itself has to
        // hold the request back, not just the greyed item.
        panel->XperformPopupAction (XNetworkViewPanel::XNEW_PROJECT_ACTION);
        EXPECT_EQ (lines, c.heard);
    }

    // A listener that left hears nothing more.
    panel->XremoveListener (&newer);
    lines.clear();
    panel->XperformPopupAction (XNetworkViewPanel::XNEW_PROJECT_ACTION);
    // The two devices chosen in the last case are still selected, so older hears both ids again.
    EXPECT_EQ (lines, (std::vector<std::string> { "older new project 5600000078 1200000034" }));
    // The panel outlives this local listener, so it has to be taken off before the test ends.
    panel->XremoveListener (&older);
}

// --- the popup --------------------------------------------------------------------------------------

TEST_F (NetworkViewPanel, the_popup_offers_the_clock_sync_the_remote_device_search_and_a_way_to_a_project)
{
    std::vector<std::pair<int, juce::String>> items;
    juce::PopupMenu menu;
    panel->XfillPopupMenu (menu);
    // A separator has no text or id of its own to compare, so it is written as "-" with id 0. That
    // way its place in the order is checked too.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.emplace_back (it.getItem().itemID, it.getItem().isSeparator ? juce::String ("-") : it.getItem().text);
    EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>> {
                          { XNetworkViewPanel::XNEW_PROJECT_ACTION, "Create New Project from Selected Device(s)" },
                          { XNetworkViewPanel::XPOPUP_SYNC_CLOCK, "Sync Clock to All Devices" },
                          { XNetworkViewPanel::XPOPUP_REMOTE_SEARCH, "Search for Remote Device" },
                          { 0, "-" },
                          { XNetworkViewPanel::XPOPUP_NEW_PROJECT, "New Project" },
                          { XNetworkViewPanel::XPOPUP_OPEN_PROJECT, "Open Project..." } }));
    // With nothing selected (the start-up menu switched off, no project yet) the two are still offered.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == XNetworkViewPanel::XPOPUP_NEW_PROJECT || it.getItem().itemID == XNetworkViewPanel::XPOPUP_OPEN_PROJECT)
            EXPECT_TRUE (it.getItem().isEnabled) << it.getItem().text;
}

TEST_F (NetworkViewPanel, the_project_items_ask_every_listener_newest_first_for_an_empty_project_or_a_file)
{
    struct ProjectRequests : XNetworkViewPanelListener
    {
        ProjectRequests (std::vector<std::string>& journal, std::string tag) : lines (journal), name (std::move (tag)) {}
        // Recorded with words of its own, so a project item that wrongly took the way of the
        // selected devices would show up in the journal.
        void XnetworkViewNewProjectHandler (const juce::Array<juce::uint64>&) override { lines.push_back (name + " from devices"); }
        void XnetworkViewProjectRequest (bool open) override { lines.push_back (name + (open ? " open" : " new")); }
        std::vector<std::string>& lines;
        std::string name;
    };
    ProjectRequests older (lines, "older"), newer (lines, "newer");
    panel->XaddListener (&older);
    panel->XaddListener (&newer);
    // Item 0 is what a dismissed menu gives and 99 is an id the menu does not have. Both have to
    // pass without a call.
    const struct
    {
        int item;
        std::vector<std::string> heard;
    } rows[] = {
        { XNetworkViewPanel::XPOPUP_NEW_PROJECT, { "newer new", "older new" } },
        { XNetworkViewPanel::XPOPUP_OPEN_PROJECT, { "newer open", "older open" } },
        { 0, {} },
        { 99, {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.item);
        lines.clear();
        panel->XperformPopupAction (row.item);
        EXPECT_EQ (lines, row.heard);
    }
    panel->XremoveListener (&newer);
    panel->XremoveListener (&older);
}

// One general question comes first, then one for each tile. A "no" to the first ends everything,
// while a "no" to a tile's question concerns only its own device.
TEST_F (NetworkViewPanel, the_clock_sync_asks_once_then_each_tile_updates_its_device_clock_in_order)
{
    // Two online devices of the older family whose definition checks the clock and whose clock is off.
    auto clockDefinition = std::make_unique<XDorvanDeviceDefinition>();
    auto element = juce::parseXML ("<DEFINITION ID=\"700100\" NAME=\"DEF\" CHECK_CLOCK=\"TRUE\"/>");
    clockDefinition->XloadXML (element.get());
    const auto first = place<XHalvorinDSPPhysicalDevice, FakeHalvorinDSPDeviceProxy> (kDeviceId, "Hall DSP", true);
    const auto second = place<XHalvorinDSPPhysicalDevice, FakeHalvorinDSPDeviceProxy> (kDeviceId + 1, "Foyer DSP", true);
    // The clock sync goes through the tiles, so both have to exist before their devices are
    // prepared.
    morixtest::runMessageLoopUntil ([&] { return tileOf (first) != nullptr && tileOf (second) != nullptr; }, 2000);
    for (const auto* placed : { &first, &second })
    {
        auto* family = dynamic_cast<XHalvorinDeviceProxy*> (placed->proxy);
        family->XsetDeviceDefinitionCache (clockDefinition.get());
        family->XsetDeviceStatusBits (0x2, true);
    }
    morixtest::runMessageLoopFor (20);
    // The clock's commands (set the clock and reboot, or reboot) each device got from now on.
    for (const auto* placed : { &first, &second })
        dynamic_cast<FakeHalvorinDSPDeviceProxy*> (placed->proxy)->commands.clear();
    // Keeps only the two clock commands, 25 and 0. Anything else the devices were sent in the
    // meantime is left out of the comparison.
    const auto commands = [] (const Placed& p)
    {
        std::vector<int> numbers;
        for (auto& c : dynamic_cast<FakeHalvorinDSPDeviceProxy*> (p.proxy)->commands)
            if (c.command == 25 || c.command == 0)
                numbers.push_back (c.command);
        return numbers;
    };

    // Cancelled: nothing more is asked, nothing sent.
    std::deque<int> answers { 0 };
    // Notes each question and answers from the front of the queue. Once the queue is empty it
    // answers 1, so a question too many is confirmed and shows as an extra box or command.
    XDialogs::XsetResponder ([&] (const XDialogs::Request& r) {
        boxes.push_back (r.message.toStdString());
        const int answer = answers.empty() ? 1 : answers.front();
        if (! answers.empty())
            answers.pop_front();
        return answer;
    });
    panel->XperformPopupAction (XNetworkViewPanel::XPOPUP_SYNC_CLOCK);
    // Only the general question appears: after the 0 no tile gets to ask for its own device.
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetDeviceMessageText (42).toStdString() }));
    EXPECT_TRUE (commands (first).empty());

    // Confirmed: each tile in list order asks for its own device; the second is cancelled.
    boxes.clear();
    // Yes to the general question, yes to the first tile, no to the second.
    answers = { 1, 1, 0 };
    panel->XperformPopupAction (XNetworkViewPanel::XPOPUP_SYNC_CLOCK);
    ASSERT_EQ (boxes.size(), 3u);
    EXPECT_EQ (boxes[0], XgetDeviceMessageText (42).toStdString());
    // The names are read from the display's tile list, so the test does not assume which of the
    // two devices comes first.
    const auto nameAt = [this] (int i) { return display->XgetTile (i)->XgetPhysicalDevice()->XgetDeviceName().toStdString(); };
    // Only the start is compared: the message, the device's name and the arrow. What follows the
    // arrow is left open.
    EXPECT_EQ (boxes[1].rfind (XgetMessageText (397).toStdString() + nameAt (0) + " -> ", 0), 0u) << boxes[1];
    EXPECT_EQ (boxes[2].rfind (XgetMessageText (397).toStdString() + nameAt (1) + " -> ", 0), 0u) << boxes[2];
    // The first tile got the yes, so its device is the one expected to have the command. The
    // comparison of addresses in the next line works because both names are references to the
    // originals.
    const auto& asked = display->XgetTile (0)->XgetPhysicalDevice() == first.device ? first : second;
    const auto& refused = &asked == &first ? second : first;
    // The clock with the reboot after it, as one job.
    EXPECT_EQ (commands (asked), (std::vector<int> { 25 }));
    EXPECT_TRUE (commands (refused).empty());
}

TEST_F (NetworkViewPanel, the_remote_device_search_opens_the_remote_device_dialog)
{
    panel->XperformPopupAction (XNetworkViewPanel::XPOPUP_REMOTE_SEARCH);
    morixtest::runMessageLoopFor (20);
    // The modal component is the window around the dialog, so the dialog is fetched through its
    // own accessor and then looked for inside that window.
    auto* modal = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (modal, nullptr);
    EXPECT_EQ (modal->getName(), "Search for Remote Device");
    auto* dialog = XConsoleWanDeviceDialog::XgetInstanceIfExists();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (modal->isParentOf (dialog));
    // Ends the modal state so that it does not reach into later tests. The loop then runs to let
    // the window go before the single dialog instance is deleted.
    modal->exitModalState (-1);
    morixtest::runMessageLoopFor (20);
    XConsoleWanDeviceDialog::XdeleteInstance();
}
