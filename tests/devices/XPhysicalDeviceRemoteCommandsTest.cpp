// The queued remote operations of the physical devices: every forwarder
// against a recording proxy of its kind (mode, number and typed arguments),
// against a proxy of another kind and without proxy (false, nothing queued),
// a refusing worker pool, and the pending status of the design and panel pushes.
#include "PhysicalDeviceTestSupport.h"
#include "devices/XDorvanControlPhysicalDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "devices/XDraskTemraPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XHalvorinPanelPhysicalDevices.h"
#include "devices/XKelpoPhysicalDevice.h"
#include "devices/XKovraPhysicalDevice.h"
#include "devices/XVistapPhysicalDevice.h"
#include "records/XDanteDeviceID.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include "records/XHalvorinPanelConfig.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "records/XHalvorinWebFileListConfig.h"
#include "records/XKovraDeviceID.h"
#include "support/ProxyPool.h"
#include "support/fakes/FakeDeviceProxies.h"
#include <gtest/gtest.h>
#include <map>

namespace physicaldeviceremotecommandstest
{

using namespace physicaltest;
using namespace morixtest::fakes;

namespace
{
    // The records a test hands the pushes, each known by a short name.
    struct Records
    {
        // The counted pointers keep every record alive for the whole test. Queued arguments are
        // recognised by address in nameOf, so a copy of a record made on the way would be reported
        // as a question mark and fail its row.
        XDSPDorvanNetlist::Ptr dorvanNetlist { new XDSPDorvanNetlist() };
        XDSPDorvanPreset::Ptr dorvanPresets { new XDSPDorvanPreset() };
        XDSPHalvorinNetlist::Ptr halvorinNetlist { new XDSPHalvorinNetlist() };
        XDSPHalvorinPreset::Ptr halvorinPresets { new XDSPHalvorinPreset() };
        juce::ReferenceCountedObjectPtr<XDSPBernowSchematic> schematic { new XDSPBernowSchematic() };
        juce::ReferenceCountedObjectPtr<XDSPDorvan3rdPartyControlConfig> dorvanThirdParty { new XDSPDorvan3rdPartyControlConfig() };
        juce::ReferenceCountedObjectPtr<XDSPHalvorin3rdPartyControlConfig> halvorinThirdParty { new XDSPHalvorin3rdPartyControlConfig() };
        juce::ReferenceCountedObjectPtr<XHalvorinPanelConfig> panel { new XHalvorinPanelConfig() };
        juce::ReferenceCountedObjectPtr<XHalvorinPanelImageConfig> images { new XHalvorinPanelImageConfig() };
        juce::ReferenceCountedObjectPtr<XHalvorinMiniPanelConfig> mini { new XHalvorinMiniPanelConfig() };
        juce::ReferenceCountedObjectPtr<XHalvorinWebFileListConfig> files { new XHalvorinWebFileListConfig() };
        XKovraDeviceID::Ptr serial { new XKovraDeviceID() };

        // The device is needed besides the records because the network configuration is held by
        // the device itself and has no entry in the map.
        std::string nameOf (juce::ReferenceCountedObject* o, XPhysicalDevice& device) const
        {
            // The Dorvan and Halvorin variants share a name because a row uses only one family; a
            // swap within one argument list still shows.
            const std::map<juce::ReferenceCountedObject*, std::string> names {
                { dorvanNetlist.get(), "netlist" }, { dorvanPresets.get(), "presets" },
                { halvorinNetlist.get(), "netlist" }, { halvorinPresets.get(), "presets" },
                { schematic.get(), "schematic" }, { dorvanThirdParty.get(), "3rd" }, { halvorinThirdParty.get(), "3rd" },
                { panel.get(), "panel" }, { images.get(), "images" }, { mini.get(), "mini" }, { files.get(), "files" },
                { serial.get(), "serial" }
            };
            // Compares with the configuration the device holds at this moment, so the answer is
            // config only if the queued object is the very one the device kept.
            if (auto* family = dynamic_cast<XHalvorinPhysicalDevice*> (&device); family != nullptr && o == family->XgetNetworkConfig())
                return "config";
            const auto it = names.find (o);
            return it != names.end() ? it->second : "?";
        }
    };

    // An argument as "kind:value": b bool, i 32-bit integer, s text, o object.
    std::string describe (const juce::var& v, const Records& r, XPhysicalDevice& device)
    {
        // The checks ask for the exact type a var holds, so a number sent as a 64-bit integer or a
        // double ends as a question mark and does not match. Preset 0xFFFF must arrive as i:65535.
        if (v.isBool())
            return std::string ("b:") + ((bool) v ? "1" : "0");
        if (v.isInt())
            return "i:" + std::to_string ((int) v);
        if (v.isString())
            return "s:" + v.toString().toStdString();
        if (v.isObject())
            return "o:" + r.nameOf (v.getObject(), device);
        return "?";
    }

    using ProxyMaker = std::function<std::unique_ptr<XDeviceProxy>()>;
    template <class P>
    ProxyMaker proxyOf()
    {
        // A maker and not a proxy, because every row of every test needs a fresh one with nothing
        // recorded yet. The record is a dorvanRecord for all kinds, the adapter's and the older
        // family's included.
        return [] { return std::make_unique<P> (dorvanRecord (11, "Unit")); };
    }

    struct Row
    {
        const char* name;
        // Makers for the proxy kind the forwarder accepts and for one it must refuse. Both have to
        // be recording fakes, since the tests read the recorded commands of the wrong one too.
        ProxyMaker right, wrong;
        // Is also called with null, which gives the device without a proxy.
        std::function<std::unique_ptr<XPhysicalDevice> (XDeviceProxy*)> make;
        std::function<bool (XPhysicalDevice&, const Records&)> call;
        int command;
        // In queue order, which may differ from the order of the caller's arguments.
        std::vector<std::string> arguments;
        bool push = false;   // a design or panel push: the status goes pending
    };

    // Device is named once per row and used for both making and calling. The reference cast in the
    // call throws on another type, so a row's call must be given a device from the same row's
    // make.
    template <class Device, class Right, class Wrong>
    Row row (const char* name, std::function<bool (Device&, const Records&)> call, int command,
             std::vector<std::string> arguments, bool push = false)
    {
        return { name, proxyOf<Right>(), proxyOf<Wrong>(),
                 [] (XDeviceProxy* p) -> std::unique_ptr<XPhysicalDevice> { return std::make_unique<Device> (p); },
                 [call] (XPhysicalDevice& d, const Records& r) { return call (dynamic_cast<Device&> (d), r); },
                 command, std::move (arguments), push };
    }

    // The wrong proxy is often a near relative: the Dorvan DSP forwarders get the plain Dorvan
    // proxy, the touch panel gets the PC one and vistap gets kelpo. Being of the right family is
    // thus not enough for these commands to be queued.
    std::vector<Row> rows()
    {
        using H = XHalvorinPhysicalDevice;
        using HP = FakeHalvorinDeviceProxy;
        using K = FakeKovraDeviceProxy;
        using DD = XDorvanDSPPhysicalDevice;
        using DDP = FakeDorvanDSPDeviceProxy;
        using DP = FakeDorvanDeviceProxy;
        using HD = XHalvorinDSPPhysicalDevice;
        using IO = XDorvanDraskIOPhysicalDevice;
        const juce::uint8 address[4] { 192, 168, 1, 2 };
        // These arrays are gone when rows() returns, so the lambdas that use them capture by copy
        // with [=]; a capture by reference would dangle by the time a test calls the row.
        const juce::uint8 a0[4] { 10, 0, 0, 1 }, m0[4] { 255, 0, 0, 0 }, g0[4] { 10, 0, 0, 254 };
        // The design rows fix a change of order: callers pass netlist, presets, schematic, but the
        // command carries netlist, schematic, presets. The last flag of those calls is not queued;
        // it picks command 14 instead of 13. The mini panel push carries a b:1 that its caller
        // does not pass. Command 19 is shared by four device types, with two arguments for the
        // control device and three for the others.
        return {
            row<H, HP, K> ("0", [] (H& d, const Records&) { return d.XrunRemoteCommand0(); }, 0, {}),
            row<H, HP, K> ("1", [] (H& d, const Records&) { return d.XsendCommand1 ("Foyer"); }, 1, { "s:Foyer" }),
            row<H, HP, K> ("2", [] (H& d, const Records&) { return d.XsendCommand2 (true); }, 2, { "b:1" }),
            row<H, HP, K> ("3", [] (H& d, const Records&) { return d.XsendCommand3 (false); }, 3, { "b:0" }),
            row<H, HP, K> ("4", [] (H& d, const Records&) { return d.XsendCommand4 ("pw"); }, 4, { "s:pw" }),
            row<H, HP, K> ("network", [=] (H& d, const Records&) { return d.XsetNetworkConfig (a0, m0, g0, true, nullptr, nullptr, nullptr, false); },
                           5, { "o:config" }),
            row<H, HP, K> ("control network", [=] (H& d, const Records&) { return d.XsetControlNetworkConfig (a0, m0, g0, false, address); },
                           5, { "o:config" }),
            row<H, HP, K> ("9", [] (H& d, const Records&) { return d.XrunRemoteCommand9(); }, 9, {}),
            row<H, HP, K> ("10", [] (H& d, const Records&) { return d.XrunRemoteCommand10(); }, 10, {}),
            row<H, HP, K> ("11", [] (H& d, const Records&) { return d.XsendCommand11 ("10.0.0.9"); }, 11, { "s:10.0.0.9" }),
            row<H, HP, K> ("12", [] (H& d, const Records&) { return d.XrunRemoteCommand12(); }, 12, {}),
            row<H, HP, K> ("16", [] (H& d, const Records&) { return d.XrunRemoteCommand16(); }, 16, {}),
            row<H, HP, K> ("25", [] (H& d, const Records&) { return d.XrunRemoteCommand25(); }, 25, {}),
            row<H, HP, K> ("26", [=] (H& d, const Records&) { return d.XsendCommand26 (address); }, 26, { "i:" + std::to_string ((int) 0xC0A80102u) }),
            row<H, HP, K> ("26 null", [] (H& d, const Records&) { return d.XsendCommand26 (nullptr); }, 26, { "i:0" }),
            row<H, HP, K> ("27", [] (H& d, const Records&) { return d.XsendCommand27 (true, "Europe/Paris"); }, 27, { "b:1", "s:Europe/Paris" }),
            row<HD, FakeHalvorinDSPDeviceProxy, HP> ("older recall", [] (HD& d, const Records&) { return d.XrecallPreset (0xFFFF); }, 21, { "i:65535" }),
            row<HD, FakeHalvorinDSPDeviceProxy, HP> ("older design", [] (HD& d, const Records& r)
                { return d.XloadDesignToDevice (r.halvorinNetlist.get(), r.halvorinPresets.get(), r.schematic.get(), r.halvorinThirdParty.get(), "Hall", false); },
                13, { "o:netlist", "o:schematic", "o:presets", "o:3rd", "s:Hall" }, true),
            row<HD, FakeHalvorinDSPDeviceProxy, HP> ("older design forced", [] (HD& d, const Records& r)
                { return d.XloadDesignToDevice (r.halvorinNetlist.get(), r.halvorinPresets.get(), r.schematic.get(), r.halvorinThirdParty.get(), "Hall", true); },
                14, { "o:netlist", "o:schematic", "o:presets", "o:3rd", "s:Hall" }, true),
            row<XHalvorinTouchPhysicalDevice, FakeHalvorinTouchDeviceProxy, FakeHalvorinPCDeviceProxy> ("touch panel",
                [] (XHalvorinTouchPhysicalDevice& d, const Records& r) { return d.XrequestPanelConfigPush (r.panel.get(), r.images.get(), "Lobby"); },
                17, { "o:panel", "o:images", "s:Lobby" }, true),
            row<XHalvorinPCPhysicalDevice, FakeHalvorinPCDeviceProxy, FakeHalvorinTouchDeviceProxy> ("pc panel",
                [] (XHalvorinPCPhysicalDevice& d, const Records& r) { return d.XrequestPanelConfigPush (r.panel.get(), r.images.get(), "Desk"); },
                17, { "o:panel", "o:images", "s:Desk" }, true),
            row<XHalvorinMiniPhysicalDevice, FakeHalvorinMiniDeviceProxy, FakeHalvorinSMDeviceProxy> ("mini panel",
                [] (XHalvorinMiniPhysicalDevice& d, const Records& r) { return d.XrequestPanelConfigPush (r.mini.get(), r.schematic.get(), "Wall"); },
                18, { "o:mini", "o:schematic", "s:Wall", "b:1" }, true),
            row<XHalvorinSMPhysicalDevice, FakeHalvorinSMDeviceProxy, FakeHalvorinMiniDeviceProxy> ("site manager",
                [] (XHalvorinSMPhysicalDevice& d, const Records& r) { return d.XrequestPanelConfigPush (r.files.get(), r.images.get(), "Site"); },
                20, { "o:files", "o:images", "s:Site" }, true),
            row<XDorvanControlPhysicalDevice, FakeDorvanControlDeviceProxy, HP> ("control device",
                [] (XDorvanControlPhysicalDevice& d, const Records& r) { return d.XrequestPanelConfigPush (r.panel.get(), "Ctl"); },
                19, { "o:panel", "s:Ctl" }, true),
            row<XVistapPhysicalDevice, FakeVistapDeviceProxy, FakeKelpoDeviceProxy> ("vistap",
                [] (XVistapPhysicalDevice& d, const Records& r) { return d.XrequestPanelConfigPush (r.panel.get(), "1 2", "Touch"); },
                19, { "o:panel", "s:1 2", "s:Touch" }, true),
            row<XKelpoPhysicalDevice, FakeKelpoDeviceProxy, FakeVistapDeviceProxy> ("kelpo",
                [] (XKelpoPhysicalDevice& d, const Records& r) { return d.XrequestPanelConfigPush (r.panel.get(), "7", "Wall"); },
                19, { "o:panel", "s:7", "s:Wall" }, true),
            row<XDraskTemraPhysicalDevice, FakeDraskTemraDeviceProxy, FakeVistapDeviceProxy> ("temra (a kelpo proxy)",
                [] (XDraskTemraPhysicalDevice& d, const Records& r) { return d.XrequestPanelConfigPush (r.panel.get(), "", "Temra"); },
                19, { "o:panel", "s:", "s:Temra" }, true),
            row<XDorvanPhysicalDevice, DP, HP> ("43", [] (XDorvanPhysicalDevice& d, const Records&) { return d.XsendCommand43 ("/tmp/log"); }, 43, { "s:/tmp/log" }),
            row<DD, DDP, DP> ("recall", [] (DD& d, const Records&) { return d.XrecallPreset (7); }, 21, { "i:7" }),
            row<DD, DDP, DP> ("design", [] (DD& d, const Records& r)
                { return d.XrequestDesignPush (r.dorvanNetlist.get(), r.dorvanPresets.get(), r.schematic.get(), r.dorvanThirdParty.get(), true, "Main", "/p/a.pjxml", false); },
                13, { "o:netlist", "o:schematic", "o:presets", "o:3rd", "b:1", "s:Main", "s:/p/a.pjxml" }, true),
            row<DD, DDP, DP> ("design with the mode flag", [] (DD& d, const Records& r)
                { return d.XrequestDesignPush (r.dorvanNetlist.get(), r.dorvanPresets.get(), r.schematic.get(), r.dorvanThirdParty.get(), false, "Main", "/p/a.pjxml", true); },
                14, { "o:netlist", "o:schematic", "o:presets", "o:3rd", "b:0", "s:Main", "s:/p/a.pjxml" }, true),
            row<DD, DDP, DP> ("31", [] (DD& d, const Records&) { return d.XsendCommand31 ("/a"); }, 31, { "s:/a" }),
            row<DD, DDP, DP> ("32", [] (DD& d, const Records&) { return d.XrunRemoteCommand32(); }, 32, {}),
            row<DD, DDP, DP> ("35", [] (DD& d, const Records&) { return d.XrunRemoteCommand35(); }, 35, {}),
            row<DD, DDP, DP> ("36", [] (DD& d, const Records&) { return d.XsendCommand36 (96000); }, 36, { "i:96000" }),
            row<DD, DDP, DP> ("37", [] (DD& d, const Records&) { return d.XsendCommand37 ("/b"); }, 37, { "s:/b" }),
            row<IO, FakeDorvanDraskIODeviceProxy, DDP> ("41", [] (IO& d, const Records&) { return d.XrunRemoteCommand41(); }, 41, {}),
            row<IO, FakeDorvanDraskIODeviceProxy, DDP> ("42", [] (IO& d, const Records&) { return d.XrunRemoteCommand42(); }, 42, {}),
            row<IO, FakeDorvanDraskIODeviceProxy, DDP> ("44", [] (IO& d, const Records&) { return d.XrunRemoteCommand44(); }, 44, {}),
            row<XKovraPhysicalDevice, K, HP> ("22", [] (XKovraPhysicalDevice& d, const Records& r) { return d.XsendCommand22 (r.serial.get()); },
                                              22, { "o:serial" }),
        };
    }

    // A sideways cast from the device proxy to its recording base. It gives null for a proxy that
    // does not record, and the tests use the result unchecked, so every fake named in the rows has
    // to be a recorder.
    ProxyCommandRecorder* recorderOf (XDeviceProxy* proxy) { return dynamic_cast<ProxyCommandRecorder*> (proxy); }
}

TEST (XPhysicalDeviceRemoteCommands, EveryForwarderQueuesItsCommandWithTypedArgumentsInOrder)
{
    Records records;
    for (const auto& r : rows())
    {
        SCOPED_TRACE (r.name);
        // The proxy is created before the device and therefore destroyed after it, as the device
        // is given only a plain pointer.
        auto proxy = r.right();
        auto device = r.make (proxy.get());
        // A failed ASSERT leaves the whole test, so rows after the first refused one are not run;
        // the checks below need the recorded command.
        ASSERT_TRUE (r.call (*device, records));
        const auto& commands = recorderOf (proxy.get())->commands;
        ASSERT_EQ (commands.size(), 1u);
        EXPECT_EQ (commands[0].mode, 0);
        EXPECT_EQ (commands[0].command, r.command);
        std::vector<std::string> arguments;
        // Arguments are turned into text only after the call, when the device holds its new
        // network configuration and nameOf can recognise it.
        for (const auto& a : commands[0].arguments)
            arguments.push_back (describe (a, records, *device));
        EXPECT_EQ (arguments, r.arguments);
        // Only the pushes mark the status pending.
        EXPECT_EQ (device->XgetCachedStatus(), r.push ? 3 : 0);
        // The status is visible in two places, cached in the device and in the proxy, and a push
        // has to set both to 3.
        EXPECT_EQ (proxy->XgetStatusValue(), r.push ? 3 : 0);
    }
}

TEST (XPhysicalDeviceRemoteCommands, AnotherProxyKindOrNoProxyGetsFalseAndNothingQueued)
{
    Records records;
    for (const auto& r : rows())
    {
        SCOPED_TRACE (r.name);
        auto wrong = r.wrong();
        auto device = r.make (wrong.get());
        EXPECT_FALSE (r.call (*device, records));
        EXPECT_TRUE (recorderOf (wrong.get())->commands.empty());
        // Holds for the push rows as well: the status stays 0 because no command reached a proxy.
        EXPECT_EQ (device->XgetCachedStatus(), 0);

        // With no proxy there is no recorder to look at; the false answer and the unchanged status
        // are all that can be checked.
        auto none = r.make (nullptr);
        EXPECT_FALSE (r.call (*none, records));
        EXPECT_EQ (none->XgetCachedStatus(), 0);
    }
}

TEST (XPhysicalDeviceRemoteCommands, ARefusedQueueingLeavesThePushStatusAlone)
{
    Records records;
    for (const auto& r : rows())
    {
        SCOPED_TRACE (r.name);
        auto proxy = r.right();
        // Set before the call. The proxy is of the right kind, so the forwarder gets as far as
        // queueing and the false answer comes from there.
        recorderOf (proxy.get())->refuses = true;
        auto device = r.make (proxy.get());
        EXPECT_FALSE (r.call (*device, records));
        // If a push set the status without regard to the queueing result, its row would show 3
        // here although nothing is under way.
        EXPECT_EQ (device->XgetCachedStatus(), 0);
        EXPECT_EQ (proxy->XgetStatusValue(), 0);
    }
}

TEST (XPhysicalDeviceRemoteCommands, AnExhaustedWorkerPoolLogsOnceAndAnswersFalse)
{
    morixtest::LogFileCapture log { 1 };
    // Not one of the recording fakes: the refusal has to be met in the proxy's own queueing, which
    // is where the logged message comes from.
    XHalvorinDeviceProxy proxy (halvorinRecord (5, "Old"));
    XHalvorinPhysicalDevice device (&proxy);
    {
        // Limited to this block, so the refusal has ended before the pool is drained at the end of
        // the test.
        morixtest::ScopedProcessorRefusal refusal;
        EXPECT_FALSE (device.XrunRemoteCommand0());
    }
    // Compares the full list of error lines, so a second message would fail as well.
    EXPECT_EQ (errorLines (log), (Lines { "XBaseProxy->XprocessRemoteCommand: Cannot create processor. command operation aborted!" }));
    EXPECT_TRUE (morixtest::drainProxyPool());
}

TEST (XPhysicalDeviceRemoteCommands, TheNetworkRecordTakesTheControlInterfaceFromTheProxy)
{
    // The record gets its own control addresses, different from all the arguments of the call, so
    // the source of each field in the result can be told.
    auto* record = dorvanRecord (9, "Net");
    const juce::uint8 ip[4] { 192, 168, 0, 20 }, mask[4] { 255, 255, 255, 0 }, gateway[4] { 192, 168, 0, 1 };
    record->XsetIPAddress (ip);
    record->XsetSubnetMask (mask);
    record->XsetGateway (gateway);
    record->XsetDHCP (false);
    FakeDorvanDeviceProxy proxy (record);
    XDorvanPhysicalDevice device (&proxy);

    // Arguments for interface 0, used with DHCP on; the set after it is for interface 1, with DHCP
    // off. The expected flags are then 1 and 0, so mixing up the interfaces shows.
    const juce::uint8 a0[4] { 10, 0, 0, 1 }, m0[4] { 255, 0, 0, 0 }, g0[4] { 10, 0, 0, 254 };
    const juce::uint8 a1[4] { 172, 16, 0, 1 }, m1[4] { 255, 255, 0, 0 }, g1[4] { 172, 16, 0, 254 };
    ASSERT_TRUE (device.XsetNetworkConfig (a0, m0, g0, true, a1, m1, g1, false));
    auto* c = device.XgetNetworkConfig();
    ASSERT_NE (c, nullptr);
    using A = XBernowNetworkConfig::XAddress;
    EXPECT_EQ (c->ipAddress, (A { 192, 168, 0, 20 }));
    EXPECT_EQ (c->subnetMask, (A { 255, 255, 255, 0 }));
    EXPECT_EQ (c->gateway, (A { 192, 168, 0, 1 }));
    // The DHCP fields hold numbers, 0 or 1, not the bool the caller passes.
    EXPECT_EQ (c->dhcp, 0);
    // This call takes no DNS server, so the field is expected to hold zeros;
    // XsetControlNetworkConfig is the one that fills it.
    EXPECT_EQ (c->dnsServer, (A {}));
    EXPECT_EQ (c->audioNetworkIPAddress[0], (A { 10, 0, 0, 1 }));
    EXPECT_EQ (c->audioNetworkSubnetMask[0], (A { 255, 0, 0, 0 }));
    EXPECT_EQ (c->audioNetworkGateway[0], (A { 10, 0, 0, 254 }));
    EXPECT_EQ (c->audioNetworkDHCP[0], 1);
    EXPECT_EQ (c->audioNetworkIPAddress[1], (A { 172, 16, 0, 1 }));
    EXPECT_EQ (c->audioNetworkSubnetMask[1], (A { 255, 255, 0, 0 }));
    EXPECT_EQ (c->audioNetworkGateway[1], (A { 172, 16, 0, 254 }));
    EXPECT_EQ (c->audioNetworkDHCP[1], 0);
    ASSERT_EQ (proxy.commands.size(), 1u);
    // Pointer equality: the command carries the same record the device keeps, not a copy, so a
    // change made to that record after the call is also seen through the queued command.
    EXPECT_EQ (proxy.commands[0].object<XBernowNetworkConfig>(), c);

    // Without a family proxy the record stays as it was.
    XDorvanPhysicalDevice lone (nullptr);
    // False and still no record. XsetControlNetworkConfig differs here: the next test shows that
    // it leaves a filled record behind even when it answers false.
    EXPECT_FALSE (lone.XsetNetworkConfig (a0, m0, g0, true, a1, m1, g1, false));
    EXPECT_EQ (lone.XgetNetworkConfig(), nullptr);
}

TEST (XPhysicalDeviceRemoteCommands, TheControlRecordTakesTheDanteInterfacesTheDanteProxyReports)
{
    // Here the sources are reversed: the control interface comes from these arguments and the
    // audio interfaces from the paired Dante proxy.
    const juce::uint8 ip[4] { 192, 168, 5, 5 }, mask[4] { 255, 255, 255, 0 }, gateway[4] { 192, 168, 5, 1 }, dns[4] { 8, 8, 4, 4 };
    using A = XBernowNetworkConfig::XAddress;

    // The Dante proxy's interface count decides which interfaces are read.
    for (int count : { 1, 2 })
    {
        SCOPED_TRACE (count);
        FakeDanteDeviceProxy dante (makeDanteRecord (
            "NAME=\"Dn\" DANTE_NUM_INTERFACE=\"" + juce::String (count) + "\" DANTE_IP_ADDRESS_0=\"169.254.1.2\""
            " DANTE_SUBNET_0=\"255.255.0.0\" DANTE_GATEWAY_0=\"169.254.0.1\" DANTE_DHCP_0=\"TRUE\""
            " DANTE_IP_ADDRESS_1=\"169.254.9.9\" DANTE_DHCP_1=\"TRUE\""));
        FakeDorvanDeviceProxy proxy (dorvanRecord (9, "Net"));
        XDorvanPhysicalDevice device (&proxy);
        // Has to be paired before the configuration is made, because the result is checked right
        // after that one call.
        device.XsetDanteProxy (&dante);
        ASSERT_TRUE (device.XsetControlNetworkConfig (ip, mask, gateway, true, dns));
        auto* c = device.XgetNetworkConfig();
        ASSERT_NE (c, nullptr);
        EXPECT_EQ (c->ipAddress, (A { 192, 168, 5, 5 }));
        EXPECT_EQ (c->subnetMask, (A { 255, 255, 255, 0 }));
        EXPECT_EQ (c->gateway, (A { 192, 168, 5, 1 }));
        EXPECT_EQ (c->dhcp, 1);
        EXPECT_EQ (c->dnsServer, (A { 8, 8, 4, 4 }));
        EXPECT_EQ (c->audioNetworkIPAddress[0], (A { 169, 254, 1, 2 }));
        EXPECT_EQ (c->audioNetworkSubnetMask[0], (A { 255, 255, 0, 0 }));
        EXPECT_EQ (c->audioNetworkGateway[0], (A { 169, 254, 0, 1 }));
        EXPECT_EQ (c->audioNetworkDHCP[0], 1);
        EXPECT_EQ (c->audioNetworkIPAddress[1], count == 2 ? (A { 169, 254, 9, 9 }) : (A {}));
        EXPECT_EQ (c->audioNetworkDHCP[1], count == 2 ? 1 : 0);
        ASSERT_EQ (proxy.commands.size(), 1u);
        EXPECT_EQ (proxy.commands[0].command, 5);
        EXPECT_EQ (proxy.commands[0].object<XBernowNetworkConfig>(), c);
        device.XsetDanteProxy (nullptr);
    }

    // Without a paired Dante proxy the interfaces stay zero (not the
    // device's own audio-network addresses).
    auto* record = dorvanRecord (9, "Net");
    const juce::uint8 own[4] { 10, 1, 1, 1 };
    record->XsetDanteIPAddress (1, own);
    FakeDorvanDeviceProxy proxy (record);
    XDorvanPhysicalDevice unpaired (&proxy);
    // Succeeds without a pairing: an absent Dante proxy is not an error and does not keep the
    // command from being queued.
    ASSERT_TRUE (unpaired.XsetControlNetworkConfig (ip, mask, gateway, false, dns));
    EXPECT_EQ (unpaired.XgetNetworkConfig()->audioNetworkIPAddress[0], (A {}));

    // Without a family proxy: a new record all the same, kept; false.
    FakeKovraDeviceProxy other (new XKovraDeviceID());
    XHalvorinPhysicalDevice lone (&other);
    // The Kovra proxy is not of the family, so the answer is false, yet the device afterwards
    // holds a record filled from the arguments. A caller must not take false to mean that
    // XgetNetworkConfig is unchanged.
    EXPECT_FALSE (lone.XsetControlNetworkConfig (ip, mask, gateway, false, dns));
    ASSERT_NE (lone.XgetNetworkConfig(), nullptr);
    EXPECT_EQ (lone.XgetNetworkConfig()->ipAddress, (A { 192, 168, 5, 5 }));
    EXPECT_TRUE (other.commands.empty());
}

} // namespace physicaldeviceremotecommandstest
