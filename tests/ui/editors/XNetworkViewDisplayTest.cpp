// The network view canvas over the real physical device manager: tiles
// follow its notices, lay out in a flowing grid, are selected by the tiles'
// requests, and the remove, identify, design and control-panel requests do
// what the network view owes them.
#include "NetworkViewFixture.h"
#include "core/object/XObjectFactory.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "devices/XDorvanPhysicalDevice.h"
#include "support/fakes/FakeModelObjects.h"
#include "ui/kit/PeerMouse.h"
#include "ui/views/XGUISizableComponent.h"

using namespace nvviewtest;
using morixtest::fakes::FakeDeviceProxy;
using morixtest::fakes::FakeDorvanDeviceProxy;
using morixtest::fakes::FakeHalvorinDeviceProxy;
using morixtest::fakes::ScopedClassRegistration;

namespace
{
    // The plain tile, counting its refreshes from the model.
    class CountingTile : public XNVDeviceGUIComponent
    {
    public:
        using XNVDeviceGUIComponent::XNVDeviceGUIComponent;
        // The count goes up before the call is handed on to the plain tile, so the tile still
        // takes the model's state and a test can check both how often it refreshed and what it
        // shows.
        void XrefreshFromModel() override
        {
            ++refreshes;
            XNVDeviceGUIComponent::XrefreshFromModel();
        }
        // The burst test sets this back to 0 once the tiles are placed, so refreshes made while
        // placing them don't count.
        int refreshes = 0;
    };

    using NetworkViewDisplay = NetworkViewFixture;

    // Collects the bounds in the display's own tile order, so one comparison with an expected list
    // checks number, order, position and size together.
    std::vector<juce::Rectangle<int>> tileBounds (const XNetworkViewDisplay& d)
    {
        std::vector<juce::Rectangle<int>> r;
        for (int i = 0; i < d.XgetNumTiles(); ++i)
            r.push_back (d.XgetTile (i)->getBounds());
        return r;
    }
}

// --- tiles follow the manager ---------------------------------------------------------------------

TEST_F (NetworkViewDisplay, tiles_come_and_go_with_the_managers_devices)
{
    // The display is made before the devices are placed, so the tiles below come from additions
    // made while it is already there, not from a list read at its creation.
    auto& d = makeDisplay();
    const auto a = place<XPhysicalDevice, FakeDeviceProxy> (0x101, "Amp");
    const auto b = place<XHalvorinPhysicalDevice, FakeHalvorinDeviceProxy> (0x102, "Hall");
    ASSERT_EQ (d.XgetNumTiles(), 2);
    for (const auto& placed : { a, b })
    {
        auto* tile = tileOf (placed);
        ASSERT_NE (tile, nullptr);
        EXPECT_EQ (tile->getWidth(), 220);
        EXPECT_EQ (tile->getHeight(), XNetworkViewDisplay::XgetTileHeight());
        EXPECT_EQ (tile->getParentComponent(), &d);
        EXPECT_TRUE (tile->isVisible());
    }
    // The class of a tile follows the class of its device: the Halvorin device gets the Halvorin
    // tile, which is looked up by its class key.
    EXPECT_TRUE (XObjectFactory::XisOfClass (*tileOf (b), XClassKey::XNVHalvorinDeviceGUIComponent));

    // A selected tile leaves the selection with its device.
    tileOf (a)->XtriggerContainerSelect();
    // Without this check the empty selection expected after the removal would prove nothing.
    ASSERT_EQ (d.XgetSelection().size(), 1);
    // Removal goes by the id given to place(), not by the device pointer. After it the test no
    // longer uses a's tile or device, only b's.
    XPhysicalDeviceManager::getInstance()->xremoveDevice ((juce::uint64) 0x101);
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (d.XgetNumTiles(), 1);
    EXPECT_TRUE (d.XgetSelection().isEmpty());
    EXPECT_EQ (d.XgetTile (0)->XgetPhysicalDevice(), b.device);
    // The one left moved up to the first place.
    EXPECT_EQ (d.XgetTile (0)->getPosition(), juce::Point<int> (20, 35));
}

// Counting tiles replace the plain ones, their counts start from 0, and a hundred notices are sent
// without running the message loop in between. The display has to gather them on its timer into
// one pass over all its tiles.
TEST_F (NetworkViewDisplay, a_burst_of_change_notices_refreshes_every_tile_once)
{
    // The registration has to stand before the first device is placed, because the tiles are
    // created from this class key. It is held in a local, so it lasts through the whole test.
    auto registration = ScopedClassRegistration::withCreator<CountingTile, XComponent> (XClassKey::XNVDeviceGUIComponent);
    auto& d = makeDisplay();
    const auto a = place<XPhysicalDevice, FakeDeviceProxy> (0x201, "A");
    place<XPhysicalDevice, FakeDeviceProxy> (0x202, "B");
    ASSERT_EQ (d.XgetNumTiles(), 2);
    std::vector<CountingTile*> tiles;
    for (int i = 0; i < 2; ++i)
    {
        // The cast gives null if the display built a plain tile in place of the registered one.
        // The assertion then stops the test before the count is reset through that pointer.
        tiles.push_back (dynamic_cast<CountingTile*> (d.XgetTile (i)));
        ASSERT_NE (tiles.back(), nullptr);
        tiles.back()->refreshes = 0;
    }

    // The status word changes on the way: the one pass shows it.
    a.proxy->XsetDeviceStatusFlags (0x4);
    // Each notice names only a, yet both tiles are expected to refresh: the pass covers the whole
    // display, not just the device that was reported.
    for (int i = 0; i < 100; ++i)
        d.XphysicalDeviceUpdated (a.device);
    // The message loop has not run since the notices, so a count above 0 here would mean that a
    // notice refreshes the tile directly.
    EXPECT_EQ (tiles[0]->refreshes, 0);
    // The pass comes on the display's timer (late on a loaded machine); after
    // it, nothing more comes of the burst.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! d.isTimerRunning() && tiles[1]->refreshes > 0; }, 3000));
    // Another 100 ms gives a wrongly restarted timer the chance to show itself, as a count of 2 in
    // the check below.
    morixtest::runMessageLoopFor (100);
    for (auto* t : tiles)
        EXPECT_EQ (t->refreshes, 1);
    EXPECT_EQ (tiles[0]->XgetStatusFlags(), 0x4u);
    EXPECT_FALSE (d.isTimerRunning());

    // A later notice makes another pass.
    d.XphysicalDeviceUpdated (a.device);
    // With the timer stopped after the first pass, this one notice has to start it again. The
    // count goes from 1 to 2.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return tiles[1]->refreshes == 2; }, 3000));
    EXPECT_EQ (tiles[1]->refreshes, 2);
}

TEST_F (NetworkViewDisplay, a_display_that_is_gone_hears_nothing_more_from_the_manager)
{
    makeDisplay();
    display.reset();
    // A device announced afterwards reaches no display (the sanitizer would see one).
    place<XPhysicalDevice, FakeDeviceProxy> (0x301, "Late");
    // The manager keeps the device although no display is left to show it.
    EXPECT_EQ (XPhysicalDeviceManager::getInstance()->XgetNumDevices(), 1);
}

// --- layout ---------------------------------------------------------------------------------------

TEST_F (NetworkViewDisplay, tiles_flow_in_rows_and_the_display_takes_its_size_from_them)
{
    // Rows are a tile's height and 10 apart; a new tile is as tall as its
    // bands need, at least the rows, name bar and buttons of a plain tile.
    const int h = XNetworkViewDisplay::XgetTileHeight();
    // The sum is 120, so whatever the real height is, a tile may not be lower than that.
    ASSERT_GE (h, 2 + 15 + 13 + 4 * 15 + 30);
    // The distance from one row's top to the next. A height of 120 would give 130, with rows at y
    // 35, 165 and 295.
    const int step = h + 10;
    struct Case
    {
        const char* name;
        int width, height, tiles;
        // One top-left corner for each tile in the order placed, then the size the display gives
        // itself, which differs from the area it is given.
        std::vector<juce::Point<int>> positions;
        juce::Point<int> size;
    };
    // A tile stays in the row while x + 240 is at most the width less 25. At width 1000 the limit
    // is 975: the fourth tile at 725 reaches 965 and stays, a fifth at 960 would reach 1200 and
    // wraps. The display is 5 smaller than its area each way, so 1000 x 600 gives 995 x 595. When
    // the rows run over the height it gives up 25 across instead, so 500 gives 475, and its height
    // becomes 35 plus the rows.
    const std::vector<Case> cases {
        // x + 220 + 20 may reach W - 25: four in the first row, the fifth below.
        { "wide", 1000, 600, 5, { { 20, 35 }, { 255, 35 }, { 490, 35 }, { 725, 35 }, { 20, 35 + step } }, { 995, 595 } },
        // 255 + 240 = 495 = 520 - 25 still fits; one pixel less wraps.
        { "exact fit", 520, 400, 2, { { 20, 35 }, { 255, 35 } }, { 515, 395 } },
        { "one short", 519, 400, 2, { { 20, 35 }, { 20, 35 + step } }, { 514, 395 } },
        // Narrower than one tile: a row each, the first from y 20.
        { "narrow", 200, 900, 3, { { 20, 20 }, { 20, 20 + step }, { 20, 20 + 2 * step } }, { 195, 895 } },
        // Rows below the area: room for the scroll bar, as high as the rows.
        { "overflow", 500, 150, 3, { { 20, 35 }, { 20, 35 + step }, { 20, 35 + 2 * step } }, { 475, 35 + 3 * step } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& d = makeDisplay (c.width, c.height);
        for (int i = 0; i < c.tiles; ++i)
            place<XPhysicalDevice, FakeDeviceProxy> ((juce::uint64) (0x400 + i), "T" + juce::String (i));
        ASSERT_EQ (d.XgetNumTiles(), c.tiles);
        std::vector<juce::Rectangle<int>> expected;
        for (auto p : c.positions)
            expected.push_back ({ p.x, p.y, 220, h });
        EXPECT_EQ (tileBounds (d), expected);
        EXPECT_EQ (d.getWidth(), c.size.x);
        EXPECT_EQ (d.getHeight(), c.size.y);
        // The order matters: the display that listens to the manager goes first, then the manager,
        // and the proxies last, since the devices are built over them. The next case starts with
        // an empty manager and can use the ids from 0x400 again.
        display.reset();
        XPhysicalDeviceManager::deleteInstance();
        morixtest::runMessageLoopFor (10);
        proxies.clear();
    }
}

TEST_F (NetworkViewDisplay, a_new_area_lays_the_tiles_out_again)
{
    auto& d = makeDisplay (1000, 600);
    for (int i = 0; i < 3; ++i)
        place<XPhysicalDevice, FakeDeviceProxy> ((juce::uint64) (0x500 + i), "T");
    // At width 1000 all three tiles stand in one row, the last reaching 490 + 240 = 730 of 975. At
    // 300 the limit is 275: a first tile reaches 260 and fits, a second would reach 495, so each
    // gets its own row.
    d.XsetDisplayArea (300, 600);
    const int h = XNetworkViewDisplay::XgetTileHeight();
    EXPECT_EQ (tileBounds (d), (std::vector<juce::Rectangle<int>> { { 20, 35, 220, h }, { 20, 45 + h, 220, h }, { 20, 55 + 2 * h, 220, h } }));
    // The area is given back as it was set, not as the smaller size the display takes for itself.
    EXPECT_EQ (d.XgetDisplayArea(), juce::Point<int> (300, 600));
}

// --- header ---------------------------------------------------------------------------------------

TEST_F (NetworkViewDisplay, the_header_names_the_interfaces_found_at_start_up)
{
    // The text is fetched from the table and then pinned to its wording, so the cases below can
    // build on it and a changed entry fails here rather than in each case.
    const auto intro = XgetUIText (176);
    ASSERT_EQ (intro, "Network View: Devices detected on all network interfaces: ");
    struct Case
    {
        juce::StringArray interfaces;
        juce::String text;
    };
    // Each interface adds two spaces and its address in square brackets, in list order. An empty
    // list gives a sentence in place of the brackets.
    const std::vector<Case> cases {
        { {}, intro + "No interface detected." },
        { { "10.0.0.2" }, intro + "  [10.0.0.2]" },
        { { "10.0.0.2", "192.168.1.5" }, intro + "  [10.0.0.2]  [192.168.1.5]" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The addresses are set before the display is made, so that they are there when it
        // composes its header.
        XSystemSettings::XgetSystemSettings().localAddresses.set (c.interfaces);
        auto& d = makeDisplay (800, 600);
        auto& header = d.XgetHeaderLabel();
        EXPECT_EQ (header.getText(), c.text);
        // The width follows the display's own width, not the 800 of the area: a display 795 wide
        // would have a label of 675.
        EXPECT_EQ (header.getBounds(), juce::Rectangle<int> (20, 2, d.getWidth() - 120, 15));
        EXPECT_EQ (header.findColour (juce::Label::textColourId), juce::Colour (0xff808080));
        EXPECT_EQ (header.getFont().getHeight(), 15.0f);
    }
}

// --- selection ------------------------------------------------------------------------------------

TEST_F (NetworkViewDisplay, the_tiles_requests_select_and_every_change_is_reported)
{
    auto& d = makeDisplay();
    RecordingDisplayListener first (lines, "first"), second (lines, "second");
    d.XaddDisplayListener (&first);
    d.XaddDisplayListener (&second);
    // Adding a listener again must not move it to the end of the list. Later listeners are called
    // first, so second's line must still come before first's in the steps below.
    d.XaddDisplayListener (&first);
    auto* a = tileOf (place<XPhysicalDevice, FakeDeviceProxy> (0x601, "A"));
    auto* b = tileOf (place<XPhysicalDevice, FakeDeviceProxy> (0x602, "B"));
    auto* c = tileOf (place<XPhysicalDevice, FakeDeviceProxy> (0x603, "C"));

    struct Step
    {
        const char* name;
        std::function<void()> request;
        // The expected selection in the order the tiles were chosen, not in the order they stand
        // on the display: c before a after "toggle a adds".
        std::vector<XNVDeviceGUIComponent*> selection;
        // A flag and not a number: it is "1" for one selected tile as well as for two, and "0"
        // when none is left.
        const char* reported;
    };
    // Each step starts from the selection the one before it left, so they can't be reordered or
    // dropped singly. Selecting a tile that is already selected keeps the others; selecting one
    // that isn't drops them. From { a, b }, selecting c gives { c }, toggling a gives { c, a } and
    // toggling c leaves { a }.
    const std::vector<Step> steps {
        { "select a", [&] { d.XguiComponentSelectRequestHandler (a); }, { a }, "1" },
        { "toggle b keeps a", [&] { d.XguiComponentToggleSelectRequestHandler (b); }, { a, b }, "1" },
        { "select a again keeps both", [&] { d.XguiComponentSelectRequestHandler (a); }, { a, b }, "1" },
        { "select c clears the rest", [&] { d.XguiComponentSelectRequestHandler (c); }, { c }, "1" },
        { "toggle a adds", [&] { d.XguiComponentToggleSelectRequestHandler (a); }, { c, a }, "1" },
        { "toggle c removes", [&] { d.XguiComponentToggleSelectRequestHandler (c); }, { a }, "1" },
        { "deselect b (not selected)", [&] { d.XguiComponentDeSelectRequestHandler (b); }, { a }, "1" },
        { "deselect a", [&] { d.XguiComponentDeSelectRequestHandler (a); }, {}, "0" },
        { "toggle b, then clear", [&] { d.XguiComponentToggleSelectRequestHandler (b); d.XclearSelection(); }, {}, "0" },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.name);
        lines.clear();
        s.request();
        EXPECT_EQ (d.XgetSelection().size(), (int) s.selection.size());
        for (size_t i = 0; i < s.selection.size(); ++i)
            EXPECT_EQ (d.XgetSelection()[(int) i], s.selection[i]);
        // The selected flag on a tile and the display's list are separate state and have to agree
        // for all three tiles, including those the step didn't name.
        for (auto* t : { a, b, c })
            EXPECT_EQ (t->XisSelected(), d.XgetSelection().contains (t));
        // Even a step that changes nothing, such as deselecting b while only a is selected, has to
        // report. Only the last two lines are compared below, because a step may make more than
        // one change, as toggling b and then clearing does.
        ASSERT_FALSE (lines.empty());
        // The last registered listener first, each once.
        EXPECT_EQ (lines[lines.size() - 2], std::string ("second selected ") + s.reported);
        EXPECT_EQ (lines.back(), std::string ("first selected ") + s.reported);
    }
}

TEST_F (NetworkViewDisplay, a_press_on_the_background_clears_the_selection_and_one_on_a_tile_selects_it)
{
    auto& d = makeDisplay (800, 600);
    RecordingDisplayListener l (lines, "l");
    d.XaddDisplayListener (&l);
    auto* a = tileOf (place<XPhysicalDevice, FakeDeviceProxy> (0x701, "A"));
    auto* b = tileOf (place<XPhysicalDevice, FakeDeviceProxy> (0x702, "B"));
    peermouse::OnDesktop desk (d);
    // The first tile starts at x 20 and is 220 wide, so the press comes down at x 130, 30 above
    // the tile's middle.
    peermouse::pressDragRelease (d, a->getBounds().getCentre().toFloat() + juce::Point<float> (0, -30));
    EXPECT_EQ (d.XgetSelection(), juce::Array<XNVDeviceGUIComponent*> ({ a }));
    // Toggling adds b to a, so the press on the background has two tiles to let go. The lines are
    // cleared after it, so that only the reports of that press are left.
    d.XguiComponentToggleSelectRequestHandler (b);
    lines.clear();
    // The second tile ends at x 255 + 220 = 475, so a press at x 700 meets the bare canvas.
    peermouse::pressDragRelease (d, { 700.0f, 500.0f });
    EXPECT_TRUE (d.XgetSelection().isEmpty());
    EXPECT_FALSE (a->XisSelected() || b->XisSelected());
    // One report for the whole clearing, not one for each of the two tiles.
    EXPECT_EQ (lines, (std::vector<std::string> { "l selected 0" }));
}

TEST_F (NetworkViewDisplay, a_request_about_a_view_that_is_no_tile_is_logged_and_skipped)
{
    morixtest::LogFileCapture log;
    auto& d = makeDisplay();
    RecordingDisplayListener l (lines, "l");
    d.XaddDisplayListener (&l);
    auto* a = tileOf (place<XPhysicalDevice, FakeDeviceProxy> (0x801, "A"));
    d.XguiComponentSelectRequestHandler (a);
    lines.clear();
    // A sizable component can be passed to the request handlers but is no device tile, so they
    // have to find that out at run time.
    XGUISizableComponent stranger (nullptr);
    d.XguiComponentToggleSelectRequestHandler (&stranger);
    d.XguiComponentDeSelectRequestHandler (&stranger);
    EXPECT_EQ (d.XgetSelection(), juce::Array<XNVDeviceGUIComponent*> ({ a }));
    EXPECT_TRUE (lines.empty());
    const auto logged = log.levelAndTextLines (true);
    EXPECT_EQ (logged, (std::vector<std::string> {
        "ERROR|XNetworkViewDisplay::XguiComponentToggleSelectRequestHandler: Trying to handle non-GUI object. Skipped!",
        "ERROR|XNetworkViewDisplay::XguiComponentDeSelectRequestHandler: Trying to handle non-GUI object. Skipped!" }));
    // The removed-view notice only reports the selection again.
    d.XguiComponentRemovedHandler (a);
    // The notice does not take the tile out of the selection: a still counts, so the flag stays 1.
    EXPECT_EQ (lines, (std::vector<std::string> { "l selected 1" }));
    // Starts as true so that the false expected below can only come from the handler's answer.
    bool open = true;
    d.XguiComponentEditorOpenQueryHandler (a, open);
    EXPECT_FALSE (open);
}

TEST_F (NetworkViewDisplay, display_listeners_are_added_once_and_the_list_gives_back_room_down_to_sixteen)
{
    auto& d = makeDisplay();
    std::vector<std::unique_ptr<RecordingDisplayListener>> many;
    for (int i = 0; i < 40; ++i)
    {
        many.push_back (std::make_unique<RecordingDisplayListener> (lines, "l"));
        // The display takes plain pointers and the vector owns the listeners. Each is added twice,
        // so 80 calls have to give 40 entries.
        d.XaddDisplayListener (many.back().get());
        d.XaddDisplayListener (many.back().get());
    }
    EXPECT_EQ (d.XgetNumDisplayListeners(), 40);
    const int grown = d.XgetDisplayListenerCapacity();
    for (int i = 0; i < 39; ++i)
    {
        d.XremoveDisplayListener (many[(size_t) i].get());
        const int capacity = d.XgetDisplayListenerCapacity();
        EXPECT_GE (capacity, 16);
        // Above the floor of 16 the list may hold at most about twice the room it needs. With 20
        // listeners left a capacity of 41 passes, since 41 / 2 is 20, and 42 does not.
        EXPECT_TRUE (capacity == 16 || d.XgetNumDisplayListeners() >= capacity / 2) << capacity;
    }
    EXPECT_EQ (d.XgetNumDisplayListeners(), 1);
    // The list had room for 40 listeners before, so reaching 16 means that it really shrank.
    EXPECT_LT (d.XgetDisplayListenerCapacity(), grown);
    EXPECT_EQ (d.XgetDisplayListenerCapacity(), 16);
    EXPECT_TRUE (d.XhasDisplayListener (many.back().get()));
}

// --- the tiles' requests --------------------------------------------------------------------------

TEST_F (NetworkViewDisplay, remove_asks_the_manager_only_for_an_offline_device_and_reports_a_failure)
{
    auto& d = makeDisplay();
    RecordingDisplayListener l (lines, "l");
    d.XaddDisplayListener (&l);
    auto* offline = tileOf (place<XPhysicalDevice, FakeDeviceProxy> (0x901, "Old Amp"));
    auto* online = tileOf (place<XPhysicalDevice, FakeDeviceProxy> (0x902, "Live Amp", true));
    // With the online device selected, both halves of the test expect the flag 1, whatever becomes
    // of the offline one.
    d.XguiComponentSelectRequestHandler (online);
    lines.clear();

    // No family's proxy manager holds the fake proxy: the removal fails.
    offline->XperformPopupAction (XNVDeviceGUIComponent::XREMOVE_DEVICE_ACTION);
    EXPECT_EQ (boxes, (std::vector<std::string> { "Error removing device : Old Amp" }));
    EXPECT_EQ (lines, (std::vector<std::string> { "l selected 1" }));

    boxes.clear();
    lines.clear();
    // Called on the display directly and not through the tile's menu, so it is the display itself
    // that turns the request down for an online device. No box appears and both devices stay, but
    // the selection is still reported.
    d.XdeviceRemoveRequestHandler (online);
    morixtest::runMessageLoopFor (20);
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (d.XgetNumTiles(), 2);
    EXPECT_EQ (XPhysicalDeviceManager::getInstance()->XgetNumDevices(), 2);
    EXPECT_EQ (lines, (std::vector<std::string> { "l selected 1" }));
}

TEST_F (NetworkViewDisplay, identify_flashes_the_asked_device_and_stops_the_others_that_flash)
{
    auto& d = makeDisplay (1200, 600);
    struct Device
    {
        const char* name;
        bool online;
        bool flashing;
        // Picks the family the device is placed as: Halvorin when true, Dorvan when false.
        bool older;
        Placed placed;
    };
    std::vector<Device> devices {
        { "asked", true, false, true, {} },
        { "flashing", true, true, true, {} },
        { "quiet", true, false, true, {} },
        { "offline flashing", false, true, true, {} },
        { "current family flashing", true, true, false, {} },
    };
    juce::uint64 id = 0xA01;
    for (auto& dev : devices)
    {
        dev.placed = dev.older ? place<XHalvorinPhysicalDevice, FakeHalvorinDeviceProxy> (id++, dev.name, dev.online)
                               : place<XDorvanPhysicalDevice, FakeDorvanDeviceProxy> (id++, dev.name, dev.online);
        if (dev.flashing)
            dev.placed.proxy->XsetDeviceStatusFlags (XNetworkViewDisplay::XFLASHING_BIT);
    }
    // The tiles need a turn of the message loop to take over the flashing bits. What a tile shows
    // decides later which devices are told to stop.
    morixtest::runMessageLoopFor (20);
    ASSERT_EQ (d.XgetNumTiles(), 5);

    // Turns each recorded command into its number and first argument: "2 1" starts the flashing,
    // "2 0" stops it. A command without arguments gives the number alone.
    auto commandsOf = [] (const Placed& p)
    {
        std::vector<std::string> r;
        for (const auto& c : p.recorder->commands)
            r.push_back (std::to_string (c.command) + (c.arguments.empty() ? "" : " " + c.arguments[0].toString().toStdString()));
        return r;
    };

    // triggerClick only posts the click, so the loop has to run before the recorders are read.
    tileOf (devices[0].placed)->XgetIdentifyButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (commandsOf (devices[0].placed), (std::vector<std::string> { "2 1" }));
    EXPECT_EQ (commandsOf (devices[1].placed), (std::vector<std::string> { "2 0" }));
    EXPECT_TRUE (commandsOf (devices[2].placed).empty());
    EXPECT_TRUE (commandsOf (devices[3].placed).empty());
    // The current family's devices are of the same device class and flash the same way.
    EXPECT_EQ (commandsOf (devices[4].placed), (std::vector<std::string> { "2 0" }));

    // Asked again while its tile shows it flashing: it is left as it is.
    for (auto& dev : devices)
        dev.placed.recorder->commands.clear();
    devices[0].placed.proxy->XsetDeviceStatusFlags (XNetworkViewDisplay::XFLASHING_BIT);
    morixtest::runMessageLoopFor (20);
    // Identify does not work as a switch: a device already shown flashing gets neither a start nor
    // a stop. The other one is told to stop again, because nothing in the test has cleared its
    // bit.
    d.XdeviceIdentifyRequestHandler (devices[0].placed.device);
    EXPECT_TRUE (commandsOf (devices[0].placed).empty());
    EXPECT_EQ (commandsOf (devices[1].placed), (std::vector<std::string> { "2 0" }));
}

TEST_F (NetworkViewDisplay, design_and_control_panel_requests_go_to_the_display_listeners_last_first)
{
    auto& d = makeDisplay();
    RecordingDisplayListener first (lines, "first"), second (lines, "second");
    d.XaddDisplayListener (&first);
    d.XaddDisplayListener (&second);
    const auto a = place<XPhysicalDevice, FakeDeviceProxy> (0xB01, "Rack");
    // The two handler names don't tell them apart: the first request is passed on as the design,
    // the second as the control panel. The coordinates reach the listeners unchanged.
    d.XdeviceOpenPanelRequestHandler (a.device, 20, 35);
    d.XdeviceOpenRequest2Handler (a.device, 255, 135);
    EXPECT_EQ (lines, (std::vector<std::string> { "second design Rack 20 35", "first design Rack 20 35",
                                                  "second panel Rack 255 135", "first panel Rack 255 135" }));
    d.XremoveDisplayListener (&second);
    lines.clear();
    d.XdeviceOpenRequest2Handler (a.device, 1, 2);
    EXPECT_EQ (lines, (std::vector<std::string> { "first panel Rack 1 2" }));
}
