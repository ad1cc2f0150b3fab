// The Dante project devices: channel counts from the mapped device, the
// connection-detail device's event codes and listener lists, the default
// panels from resources, panel files and Lua driver files, the control
// displays, and the generic parameter record with its registration.
#include "DanteDeviceTestSupport.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "devices/XDanteDevice.h"
#include "ui/editors/XControlDisplay.h"
#include "panels/XDorvanControlPanelContainer.h"
#include "protocols/generic/XGenericDSPService.h"
#include "records/XDeviceGenericParameterID.h"
#include "records/XPropertyList.h"
#include "support/ListenerWalkTable.h"

namespace dantedevicetest
{

using namespace dantetest;
using morixtest::fakes::FakeDeviceProxy;
using morixtest::fakes::FakeDorvanPanel;

namespace
{
    enum : int { confMapped = 950001, plain = 950002, escaping = 950003, genericControlled = 950004, uncontrolled = 950005,
                 luaControlled = 950006, detail = 702000, officialDriver = 4100000 };
    constexpr juce::uint64 danteId = 0x77001122ull;

    // A Dante device on the network with two Dante interfaces.
    class TwoInterfaceDante : public morixtest::fakes::FakePhysicalDevice
    {
    public:
        using FakePhysicalDevice::FakePhysicalDevice;
        // The master card test finds this 2 again as the card's input count for kind 6.
        int XgetDanteNumInterfaces() override { return 2; }
    };

    // Counts the change messages of a component.
    struct ChangeCounter : juce::ChangeListener
    {
        // The counter takes itself off in its destructor, so it must be declared after the
        // broadcaster and go before it.
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        // The messages posted so far, delivered.
        int delivered()
        {
            // JUCE delivers change messages from the message loop, later than the call that sends
            // them, and merges those still pending; without running the loop the count would lag
            // behind.
            morixtest::runMessageLoopFor (5);
            return count;
        }
        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    struct Heard
    {
        bool input;
        int code;
        XBaseDevice* device;
        int channel;
        // Compares the device by address, so the event has to name the very device that sent it.
        bool operator== (const Heard& o) const
        {
            return input == o.input && code == o.code && device == o.device && channel == o.channel;
        }
    };

    // A connection and detail listener that writes down what it hears under
    // its name, and may run something while it is called.
    struct Listener : XDanteConnectionListener, XDanteDetailListener
    {
        // Several listeners share one log by reference, which is what records the order of calls
        // between them.
        Listener (std::vector<std::pair<std::string, Heard>>& l, std::string n) : log (l), name (std::move (n)) {}
        void XdanteConnectionInputModifiedHandler (int code, XBaseDevice* device, int channel) override
        {
            // Written before duringCall runs, so the entry is there even when the call removes
            // this listener.
            log.push_back ({ name, { true, code, device, channel } });
            if (duringCall)
                duringCall();
        }
        void XdanteConnectionOutputModifiedHandler (int code, XBaseDevice* device, int channel) override
        {
            log.push_back ({ name, { false, code, device, channel } });
        }
        void XdanteDetailRefreshed() override { ++refreshes; }

        std::vector<std::pair<std::string, Heard>>& log;
        std::string name;
        std::function<void()> duringCall;
        int refreshes = 0;
    };

    // A connection and detail listener that reports the input changes and
    // refreshes the walk tests run, and then returns at once.
    struct Probe : XDanteConnectionListener, XDanteDetailListener
    {
        // Keeps told by reference, so the callable passed in must outlive the probe.
        Probe (int i, const listenerwalk::Told& t) : id (i), told (t) {}
        void XdanteConnectionInputModifiedHandler (int, XBaseDevice*, int) override { told (id); }
        void XdanteConnectionOutputModifiedHandler (int, XBaseDevice*, int) override {}
        void XdanteDetailRefreshed() override { told (id); }
        const int id;
        const listenerwalk::Told& told;
    };

    // The OTHER element between the panels has to be skipped without ending the reading.
    const std::string twoPanels = "<?xml version=\"1.0\"?>\n<BERNOW>\n<DORVAN_PANEL NAME=\"Page A\"/>\n<OTHER/>\n"
                                  "<DORVAN_PANEL NAME=\"Page B\"/>\n</BERNOW>\n";
}

class DanteDeviceTest : public PanelDeviceTest
{
protected:
    std::unique_ptr<XDanteDevice> dante (int objectId, const juce::String& name = "Dante")
    {
        return make<XDanteDevice> (objectId, name);
    }

    juce::File panelFolder() const { return dataFolder().getChildFile ("ThirdPartyControlScreen"); }

    // Children that are not named components are left out, so the list can be shorter than the
    // child count.
    std::vector<juce::String> childNames (XBaseContainer& device) const
    {
        std::vector<juce::String> names;
        for (auto* child : device.XgetChildren())
            if (auto* panel = dynamic_cast<XNamedComponent*> (child))
                names.push_back (panel->XgetName());
        return names;
    }
};

TEST_F (DanteDeviceTest, TheMasterCardFollowsTheChannelCountsOfTheMappedDevice)
{
    auto device = dante (confMapped);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetComponentWidth(), 250);
    EXPECT_EQ (device->XgetComponentHeight(), 120);
    EXPECT_TRUE (device->XisMasterDanteEditable());   // rows 107 and 108
    addPanel<TwoInterfaceDante, FakeDeviceProxy> (danteId, "Stage Box");
    ASSERT_TRUE (device->XmapPhysicalDevice (danteId));

    ChangeCounter changes (*device);
    // The call gives 8 inputs and 4 outputs; the interface count is not in it and comes from the
    // mapped device, whose XgetDanteNumInterfaces answers 2. The master card then has kind 1 at 8
    // in and 4 out, and kind 6 at 2 in.
    device->XdanteChannelCountChanged (8, 4);
    auto* master = device->XgetMasterCard();
    ASSERT_NE (master, nullptr);
    EXPECT_EQ (master->XgetInputCount (1), 8);
    EXPECT_EQ (master->XgetInputCount (6), 2);
    EXPECT_EQ (master->XgetOutputCount (1), 4);
    EXPECT_EQ (device->XgetPointCount (2, 0), 8);   // the Dante inputs as points
    // One delivery for the whole change of counts; pending messages merge, so this counts
    // deliveries, not sends.
    EXPECT_EQ (changes.delivered(), 1);

    // Unmapped, an interface count below 0 stands for none.
    device->XunmapPhysicalDevice();
    // The arguments are interfaces, inputs and outputs. The -1 becomes 0, while 3 and 5 are taken
    // as they are; the 3 is looked for again at the end of the test.
    device->XsetDanteChannelCounts (-1, 3, 5);
    EXPECT_EQ (device->XgetMasterCard()->XgetInputCount (6), 0);
    EXPECT_EQ (device->XgetMasterCard()->XgetOutputCount (1), 5);

    // The connection-detail device counts Dante detail points and no interfaces.
    auto detailDevice = make<XDanteConnectionDetailDevice> (detail);
    ASSERT_NE (detailDevice, nullptr);
    ASSERT_TRUE (detailDevice->XmapPhysicalDevice (danteId));
    // The same 8 and 4 land under kind 10 here; input kinds 1 and 6 stay at 0, although the mapped
    // device still has its two interfaces.
    detailDevice->XdanteChannelCountChanged (8, 4);
    master = detailDevice->XgetMasterCard();
    EXPECT_EQ (master->XgetInputCount (10), 8);
    EXPECT_EQ (master->XgetOutputCount (10), 4);
    EXPECT_EQ (master->XgetInputCount (6), 0);
    EXPECT_EQ (master->XgetInputCount (1), 0);
    EXPECT_TRUE (errors().empty());

    // Without the custom master card's definition the card stays (logged).
    ASSERT_TRUE (manager().XgetLibrary (XDefinitionLibraryManager::Member::ioBoard).XremoveDefinitionByID (600000));
    // The definition is taken away last because the calls above need it. The 16 and 16 are not
    // applied: input kind 1 still has the 3 from the call with -1, 3, 5.
    device->XsetDanteChannelCounts (1, 16, 16);
    EXPECT_EQ (device->XgetMasterCard()->XgetInputCount (1), 3);
    EXPECT_EQ (errors(), (std::vector<std::string> {
                             "XCardConnectivityComponent::XsetCustomMasterCardConfig: Cannot obtain custom master card definition" }));
}

TEST_F (DanteDeviceTest, TheDetailDeviceTellsEveryListenerStillInAListOnceWhateverTheCallsRemove)
{
    auto device = make<XDanteConnectionDetailDevice> (detail, "Detail");
    ASSERT_NE (device, nullptr);

    // The walk helper gets four callables: make a probe, add it, remove it, and run one event.
    // Probe implements both interfaces, so the same class serves both lists.
    listenerwalk::Walk<XDanteConnectionListener> channels;
    channels.make = [] (int id, const listenerwalk::Told& told) { return std::make_unique<Probe> (id, told); };
    channels.add = [&] (XDanteConnectionListener* l) { device->XaddDanteChannelListener (l); };
    channels.remove = [&] (XDanteConnectionListener* l) { device->XremoveDanteChannelListener (l); };
    // This has to be a receive event: it reaches the input handler, the one in which Probe
    // reports. A transmit event would leave the probes silent.
    channels.run = [&] { device->XdanteReceiveChannelMuteChanged (false, 3, true); };
    listenerwalk::check (channels);

    listenerwalk::Walk<XDanteDetailListener> details;
    details.make = [] (int id, const listenerwalk::Told& told) { return std::make_unique<Probe> (id, told); };
    details.add = [&] (XDanteDetailListener* l) { device->XaddDanteDetailListener (l); };
    details.remove = [&] (XDanteDetailListener* l) { device->XremoveDanteDetailListener (l); };
    details.run = [&] { device->XdanteInformationRefreshed(); };
    listenerwalk::check (details);
}

TEST_F (DanteDeviceTest, TheDetailDevicePassesEveryChannelChangeOnAsItsEventCode)
{
    auto device = make<XDanteConnectionDetailDevice> (detail, "Detail");
    ASSERT_NE (device, nullptr);
    EXPECT_FALSE (device->XisEditable());
    EXPECT_EQ (device->XgetTitle(), "");
    std::vector<std::pair<std::string, Heard>> log;
    Listener first (log, "first"), second (log, "second");
    device->XaddDanteChannelListener (&first);
    device->XaddDanteChannelListener (&second);
    device->XaddDanteChannelListener (&first);   // held once
    device->XaddDanteChannelListener (nullptr);
    ChangeCounter changes (*device);
    XBaseDevice* self = device.get();

    using Call = std::function<void (XDanteConnectionDetailDevice&, int)>;
    // Codes 0 to 6 come from receive events and go to the input handler, 7 to 15 from transmit
    // events and go to the output handler. The leading bool picks between two codes for the same
    // kind of change, as receive mute gives 1 with false and 5 with true; the sampling rate calls
    // have no such bool and one code per direction. changeMessage is set for info, name, label and
    // transmit mute, but not for receive mute.
    const struct
    {
        int code;
        bool input;
        bool changeMessage;
        Call call;
    } rows[] = {
        { 0, true, true, [] (auto& d, int c) { d.XdanteReceiveChannelInfoChanged (false, c, "x"); } },
        { 1, true, false, [] (auto& d, int c) { d.XdanteReceiveChannelMuteChanged (false, c, true); } },
        { 2, true, false, [] (auto& d, int c) { d.XdanteReceiveChannelSamplingRateChanged (c, 48000); } },
        { 3, true, false, [] (auto& d, int c) { d.XdanteReceiveChannelConnectionChanged (false, c, "x"); } },
        { 4, true, true, [] (auto& d, int c) { d.XdanteReceiveChannelInfoChanged (true, c, "x"); } },
        { 5, true, false, [] (auto& d, int c) { d.XdanteReceiveChannelMuteChanged (true, c, false); } },
        { 6, true, false, [] (auto& d, int c) { d.XdanteReceiveChannelConnectionChanged (true, c, "x"); } },
        { 7, false, true, [] (auto& d, int c) { d.XdanteTransmitChannelNameChanged (false, c, "x"); } },
        { 8, false, true, [] (auto& d, int c) { d.XdanteTransmitChannelLabelChanged (false, c, "x"); } },
        { 9, false, true, [] (auto& d, int c) { d.XdanteTransmitChannelMuteChanged (false, c, true); } },
        { 10, false, false, [] (auto& d, int c) { d.XdanteTransmitChannelSamplingRateChanged (c, 96000); } },
        { 11, false, false, [] (auto& d, int c) { d.XdanteTransmitChannelEnableChanged (false, c, true); } },
        { 12, false, true, [] (auto& d, int c) { d.XdanteTransmitChannelNameChanged (true, c, "x"); } },
        { 13, false, true, [] (auto& d, int c) { d.XdanteTransmitChannelLabelChanged (true, c, "x"); } },
        { 14, false, true, [] (auto& d, int c) { d.XdanteTransmitChannelMuteChanged (true, c, false); } },
        { 15, false, false, [] (auto& d, int c) { d.XdanteTransmitChannelEnableChanged (true, c, false); } },
    };
    for (const auto& row : rows)
    {
        log.clear();
        // Delivers what is still pending from before, so the difference counts this row's message
        // alone.
        const int before = changes.delivered();
        // The channel is the code plus 20, so code 4 comes with channel 24 and a mix-up of the two
        // would show.
        row.call (*device, row.code + 20);
        const Heard heard { row.input, row.code, self, row.code + 20 };
        // The last added first.
        EXPECT_EQ (log, (std::vector<std::pair<std::string, Heard>> { { "second", heard }, { "first", heard } })) << row.code;
        EXPECT_EQ (changes.delivered() - before, row.changeMessage ? 1 : 0) << row.code;
    }

    // A listener that removes another during the walk: the walk goes on below.
    Listener third (log, "third");
    device->XaddDanteChannelListener (&third);
    // The list is first, second, third and is walked from the end. third is called and takes out
    // second below it, then the walk goes on to first, so two entries are logged and second hears
    // nothing.
    third.duringCall = [&] { device->XremoveDanteChannelListener (&second); };
    log.clear();
    device->XdanteReceiveChannelMuteChanged (false, 3, true);
    ASSERT_EQ (log.size(), 2u);
    EXPECT_EQ (log[0].first, "third");
    EXPECT_EQ (log[1].first, "first");

    // One that removes itself: the others are still called, each once.
    third.duringCall = [&] { device->XremoveDanteChannelListener (&third); };
    // Added again behind third, so that third sits in the middle when it removes itself. The walk
    // must neither skip first nor call second twice: it gives second, third, first. The next walk
    // has only second and first left.
    device->XaddDanteChannelListener (&second);   // first, third, second
    log.clear();
    device->XdanteReceiveChannelMuteChanged (false, 3, true);
    ASSERT_EQ (log.size(), 3u);
    EXPECT_EQ (log[0].first, "second");
    EXPECT_EQ (log[1].first, "third");
    EXPECT_EQ (log[2].first, "first");
    log.clear();
    device->XdanteReceiveChannelMuteChanged (false, 3, true);
    ASSERT_EQ (log.size(), 2u);
    EXPECT_EQ (log[0].first, "second");

    // The refresh reaches the detail listeners; the device's information renames it.
    device->XaddDanteDetailListener (&first);
    device->XaddDanteDetailListener (&first);
    device->XaddDanteDetailListener (nullptr);
    device->XdanteInformationRefreshed();
    // One refresh although the listener was added twice: this list holds a listener once as well,
    // and adding null has no effect.
    EXPECT_EQ (first.refreshes, 1);
    device->XremoveDanteDetailListener (&first);
    device->XdanteInformationRefreshed();
    EXPECT_EQ (first.refreshes, 1);
    const int before = changes.delivered();
    device->XdanteDeviceInfoChanged ("Stage Left", "Vendor", "Model");
    EXPECT_EQ (device->XgetName(), "Stage Left");
    EXPECT_EQ (changes.delivered() - before, 1);

    // The clone copies the title, not the listeners.
    device->XsetTitle ("Tile");
    auto copy = make<XDanteConnectionDetailDevice> (detail, "Copy");
    device->XobjectClone (copy.get(), false);
    EXPECT_EQ (copy->XgetTitle(), "Tile");
    log.clear();
    // first and second still listen at the source; had the clone taken the list along, their
    // entries would appear in the log.
    copy->XdanteReceiveChannelMuteChanged (false, 1, true);
    EXPECT_TRUE (log.empty());
    auto other = dante (plain);
    device->XobjectClone (other.get(), false);
    // An XDanteDevice is not a detail device, so the clone into it is refused. The exact list also
    // shows that nothing earlier in the test logged an error.
    EXPECT_EQ (errors(), (std::vector<std::string> { "XDanteConnectionDetailDevice::XobjectClone: Invalid object type!" }));
}

TEST_F (DanteDeviceTest, OnlineManufacturerAndTile)
{
    // Not configuration-mapped: always online.
    auto free = dante (plain);
    EXPECT_TRUE (free->XisMappedDeviceOnline());
    EXPECT_EQ (free->XgetManufacturerName(), "Unknown");
    EXPECT_EQ (free->XgetNetworkViewGUIObjectID(), 410007);

    auto device = dante (confMapped);
    EXPECT_FALSE (device->XisMappedDeviceOnline());
    // The final false leaves the proxy offline at the start. Three states follow for a
    // configuration-mapped device: unmapped is offline, mapped to an offline proxy is still
    // offline, and the proxy's flag turns it online.
    auto* physical = addPanel<TwoInterfaceDante, FakeDeviceProxy> (danteId, "Stage Box", false);
    ASSERT_TRUE (device->XmapPhysicalDevice (danteId));
    EXPECT_FALSE (device->XisMappedDeviceOnline());
    physical->XgetProxy()->XsetOnlineFlag (true);
    EXPECT_TRUE (device->XisMappedDeviceOnline());
    EXPECT_EQ (device->XgetManufacturerName(), "Unknown");
}

TEST_F (DanteDeviceTest, DefaultPanelsComeFromTheResourceOrThePanelFile)
{
    // A resource named by CHILD with "-" and "." made "_".
    {
        // Served within this block only; the devices after it have to get their panels from the
        // file.
        ServedResources served ({ { "Dante_Panel_v1_xml", twoPanels } });
        auto device = dante (confMapped);
        auto* last = device->XcreateDefaultChild();
        ASSERT_NE (last, nullptr);
        EXPECT_EQ (childNames (*device), (std::vector<juce::String> { "Page A", "Page B" }));
        // Page B, the last one loaded, is what the call returns; the earlier panel is reached
        // through the children.
        EXPECT_EQ (last, device->XgetChildren().getLast());
        EXPECT_NE (dynamic_cast<XDorvanControlPanelContainer*> (last), nullptr);
    }

    // Otherwise the panel file, which must say file type 4.
    auto device = dante (plain);
    EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (errors().back(), "XDanteDevice::XcreateDefaultChild: Cannot locate panel config. Aborted!");
    // File type 3 is refused although the file is in the right place, and adds one line: 2 in all,
    // counting the one for the missing file.
    writeTypedFile (panelFolder().getChildFile ("dante.xml"), 3, "<DORVAN_PANEL NAME=\"Wrong\"/>");
    EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (errors().size(), 2u);
    writeTypedFile (panelFolder().getChildFile ("dante.xml"), 4, "<DORVAN_PANEL NAME=\"File A\"/>");
    EXPECT_NE (device->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (childNames (*device), (std::vector<juce::String> { "File A" }));

    // A failing panel: its line; the panels before it stay.
    {
        // While this registration stands, the factory builds FakeDorvanPanel for the panel key,
        // and the FAIL attribute makes its load fail. It ends with the block.
        auto panels = ScopedClassRegistration::of<FakeDorvanPanel> (XClassKey::XDorvanControlPanelContainer);
        writeTypedFile (panelFolder().getChildFile ("dante.xml"), 4,
                        "<DORVAN_PANEL NAME=\"Kept\"/><DORVAN_PANEL NAME=\"Bad\" FAIL=\"TRUE\"/><DORVAN_PANEL NAME=\"Never\"/>");
        auto fresh = dante (plain);
        // The reading stops at Bad: null is returned, Kept stays a child of the device, and Never
        // is not reached.
        EXPECT_EQ (fresh->XcreateDefaultChild(), nullptr);
        EXPECT_EQ (childNames (*fresh), (std::vector<juce::String> { "Kept" }));
        EXPECT_EQ (errors().back(), "XDanteDevice::XcreateDefaultChild: Error loading panel. Aborted!");
    }

    // A CHILD leading out of the panel folder is refused, though the file exists.
    writeTypedFile (dataFolder().getChildFile ("escape.xml"), 4, "<DORVAN_PANEL NAME=\"Outside\"/>");
    // The underscore keeps the variable apart from the enumerator: without it, the name in the
    // initialiser would mean the variable itself.
    auto escaping_ = dante (escaping);
    EXPECT_EQ (escaping_->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (escaping_->XgetNumChildren(), 0);
    // From the panel folder, sub/.. cancels out and the next .. leads to the data folder, where
    // escape.xml lies. The path has to be resolved to see this, as it begins with an inner folder.
    EXPECT_EQ (errors().back(), "XDanteDevice::XcreateDefaultChild: Panel file outside the panel folder refused: sub/../../escape.xml");
}

TEST_F (DanteDeviceTest, ALuaDriverGivesThePanelsOfItsFile)
{
    const auto driverFile = juce::File (XLuaDeviceDriverDefinition::XgetDriverFilePath (officialDriver));
    auto device = dante (luaControlled);
    // No file: nothing, no line.
    EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (errors().empty());

    const juce::String library = "<LIBRARY><LUA_INTERFACE_DEF><LUA_PANEL NAME=\"Lua A\"/><OTHER/><LUA_PANEL NAME=\"Lua B\"/>"
                                 "</LUA_INTERFACE_DEF></LIBRARY><LIBRARY><LUA_INTERFACE_DEF><LUA_PANEL NAME=\"Lua C\"/>"
                                 "</LUA_INTERFACE_DEF></LIBRARY>";
    // A wrong file type gives null without a line here, unlike the panel file, which logs one.
    writeTypedFile (driverFile, 4, library);   // not a driver file
    EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
    writeTypedFile (driverFile, 15, library);
    auto* last = device->XcreateDefaultChild();
    ASSERT_NE (last, nullptr);
    // Panels are taken from both LIBRARY elements in file order, and OTHER is passed over. The
    // three names also show that the type 4 attempt left no child behind.
    EXPECT_EQ (childNames (*device), (std::vector<juce::String> { "Lua A", "Lua B", "Lua C" }));
    EXPECT_EQ (last, device->XgetChildren().getLast());
    EXPECT_TRUE (errors().empty());

    // A panel that does not load: its own line.
    auto panels = ScopedClassRegistration::of<FakeDorvanPanel> (XClassKey::XDorvanControlPanelContainer);
    writeTypedFile (driverFile, 15, "<LIBRARY><LUA_INTERFACE_DEF><LUA_PANEL NAME=\"Ok\"/><LUA_PANEL FAIL=\"TRUE\"/>"
                                    "</LUA_INTERFACE_DEF></LIBRARY>");
    auto fresh = dante (luaControlled);
    EXPECT_EQ (fresh->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (childNames (*fresh), (std::vector<juce::String> { "Ok" }));
    EXPECT_EQ (errors(), (std::vector<std::string> { "XDanteDevice::XcreateDefaultChild: Error loading Lua driver panel. Aborted!" }));

    // CTL_PCOL 9999999: no panels, no record.
    auto none = dante (uncontrolled);
    EXPECT_EQ (none->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (none->XgetDeviceGenericParameterID(), nullptr);
    EXPECT_EQ (none->XgetControlProtocolData(), nullptr);
    // Removed because the first check of this test needs the driver file to be absent, and a later
    // run in the same folder would find it.
    driverFile.deleteFile();
}

TEST_F (DanteDeviceTest, EachControllerPanelGetsADisplayInDisplayOrder)
{
    auto device = dante (plain);
    std::vector<XBaseObject*> panels;
    for (const char* name : { "Zero", "One", "Three" })
    {
        auto* panel = morixtest::fakes::addPage<XDorvanControlPanelContainer> (*device, name);
        panels.push_back (panel);
    }
    // The display order differs from that of creation: One is 0, Zero is 1, Three is 3. Order 2 is
    // free, so the pages end there and Three is left out.
    panels[0]->XsetDisplayOrder (1);
    panels[1]->XsetDisplayOrder (0);
    panels[2]->XsetDisplayOrder (3);   // after the gap: not shown

    XBaseObject owner;
    juce::Array<XBaseObject*> displays;
    juce::StringArray names;
    EXPECT_TRUE (device->XcreateObjectControlPanel (&owner, &displays, &names));
    EXPECT_EQ (names, (juce::StringArray { "One", "Zero" }));
    ASSERT_EQ (displays.size(), 2);
    for (int i = 0; i < displays.size(); ++i)
    {
        auto* display = dynamic_cast<XControlDisplay*> (displays[i]);
        ASSERT_NE (display, nullptr);
        EXPECT_EQ (display->XgetParent(), &owner);
        // One was created second and comes first, so display 0 shows panels[1] and display 1 shows
        // panels[0].
        EXPECT_EQ (display->XgetPanel(), panels[(size_t) (1 - i)]);
        EXPECT_EQ (display->XgetObjectID(), 215000);
    }
    // The caller deletes the displays although owner is set as their parent; this happens before
    // owner, declared earlier, goes out of scope.
    for (auto* display : displays)
        delete display;

    // The editors ask the device through their own entry (a double click
    // on the tile): the same pages come.
    juce::Array<XBaseObject*> opened;
    juce::StringArray openedNames;
    EXPECT_TRUE (device->XcreateControlDisplays (&owner, opened, openedNames));
    EXPECT_EQ (openedNames, (juce::StringArray { "One", "Zero" }));
    ASSERT_EQ (opened.size(), 2);
    // The displays are new objects over the same panels: panels[1], named One, again comes first.
    EXPECT_EQ (dynamic_cast<XControlDisplay*> (opened[0])->XgetPanel(), panels[1]);
    for (auto* display : opened)
        delete display;
}

} // namespace dantedevicetest
