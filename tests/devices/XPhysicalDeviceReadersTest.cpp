// The reading operations of the physical devices: each value from the proxy,
// its identity record or its device definition, and the default (in the
// Part's brackets) without proxy, with a proxy of another kind, without
// record or without definition; the project interface's answers joined to
// them; the Drask IO settings readers; passwords and the devices list.
#include "PhysicalDeviceManagerFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XCorvindaleDSPPhysicalDevice.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XKovraPhysicalDevice.h"
#include "records/XKovraDeviceID.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeModelObjects.h"
#include <gtest/gtest.h>
#include <filesystem>

using namespace physicaltest;
using namespace morixtest::fakes;

namespace
{
    const std::string processors = "<DEFINITION ID=\"250001\" NAME=\"PROC_X\" NUM_OF_DSP_CORE=\"2\"/>\n";
    // DEV_X sets its flags to TRUE because the readers answer false by default, so a reader that
    // finds no definition cannot pass by chance. DEV_PLAIN has DANTE but no
    // DANTE_OPTION_AVAILABLE, which separates the two in the Dante interface test.
    const std::string devices
        = "<DEFINITION ID=\"700300\" NAME=\"DEV_X\" PROCESSOR=\"PROC_X\" BOOT_ID=\"0x5020\" FWTYPE=\"Dorvan_xfw\""
          " DANTE=\"TRUE\" DANTE_OPTION_AVAILABLE=\"TRUE\" CHECK_CLOCK=\"TRUE\" BRELT_RECOVERY=\"TRUE\" IOFWUPGRADE=\"TRUE\""
          " FPFWUPGRADE=\"TRUE\" FWUPGRADE=\"TRUE\" MUTE=\"TRUE\" FLASH=\"TRUE\" CLEAR_DATA=\"TRUE\" SET_NET=\"TRUE\""
          " NET_TEST=\"TRUE\" SET_PASS=\"TRUE\" REMOTE_RST=\"TRUE\" INSTALL_ONLY=\"TRUE\" IOCARD_CONFIGURABLE=\"TRUE\""
          " IOCARD_MAX=\"6\"/>\n"
          "<DEFINITION ID=\"700301\" NAME=\"DEV_PLAIN\" DANTE=\"TRUE\"/>\n";

    XDorvanDeviceDefinition* definitionOf (int id)
    {
        return dynamic_cast<XDorvanDeviceDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (id));
    }

    // A current-family record with a value in every field the readers hand out.
    XDorvanDeviceID* fullDorvanRecord()
    {
        // The record is handed out as a raw pointer and every caller passes it straight to a
        // proxy's constructor; nothing here deletes it afterwards.
        auto* r = dorvanRecord (21, "Full");
        r->XsetDanteCardID (600005);
        // Slots run from 0 to 23 and each gets its own id, so slot 23 must read 600100 + 23 =
        // 600123. The reader rows also ask for 24 and -1, one step outside each end, and expect 0.
        for (int slot = 0; slot < 24; ++slot)
            r->XsetSlotCardID (slot, 600100 + slot);
        r->XsetUpgrading (true);
        r->XsetRecoveryModule (true);
        r->XsetTimeZone ("Europe/Rome");
        r->XsetNTP (true);
        const juce::uint8 dns[4] { 9, 9, 9, 9 };
        r->XsetDNSAddress (dns);
        r->XsetSamplingRate (2);
        r->XsetXTHash ("xt");
        r->XsetControllerHash ("ctl");
        r->XsetSchedulerHash ("sch");
        r->XsetNetlistHash ("net");
        r->XsetSchematicHash ("schem");
        r->XsetController (true);
        r->XsetScheduler (true);
        r->XsetPresetHash (3, "p3");
        // Six different numbers, so that two readings handed out in the wrong order change the
        // joined text of the identity values row.
        r->XsetResourceReadings (1, 2, 3, 4, 5, 6);
        r->XsetTemperature (41);
        r->XsetDSPWriteErrorCount (7);
        return r;
    }

    // A wall-panel proxy (so every family, current-family and DSP reader
    // applies) whose test states, kept values and flags a test sets.
    class ReaderProxy : public FakeDorvanDraskIODeviceProxy
    {
    public:
        using FakeDorvanDraskIODeviceProxy::FakeDorvanDraskIODeviceProxy;
        // The tcp state comes back through XgetNetworkTestStateTextID and the udp state through
        // XgetUDPTestStateTextID, so swapping the two arguments swaps the expected text ids.
        void setTestStates (int tcp, int udp)
        {
            xsetTcpTestState (tcp);
            xsetUdpTestState (udp);
        }
    };

    // The defaults describe a complete setup, so a test names only what it takes away and empty
    // braces give everything. Designated initialisers must follow the order of the members, which
    // matters when a field is moved or added.
    struct Setup
    {
        bool proxy = true;        // false: no proxy at all
        bool wrongKind = false;   // a proxy of no family (an adapter's)
        bool record = true;
        bool definition = true;
    };

    // A wall-panel device over a reader proxy as the setup asks.
    struct Made
    {
        // Declared before the device because members are destroyed in reverse order: the device is
        // built over a raw pointer to this proxy and has to go first. Moving the struct moves only
        // the smart pointers, so the raw pointer stays valid.
        std::unique_ptr<XDeviceProxy> proxy;
        std::unique_ptr<XDorvanDraskIOPhysicalDevice> device;
    };

    Made make (const Setup& s)
    {
        Made m;
        // Checked before the proxy flag, so wrongKind wins, and the record and definition flags
        // then have no effect. This proxy does carry a record, of its own kind, so the readers are
        // tested on the kind and not on an absent record.
        if (s.wrongKind)
            m.proxy = std::make_unique<FakeKovraDeviceProxy> (new XKovraDeviceID());
        else if (s.proxy)
        {
            auto p = std::make_unique<ReaderProxy> (s.record ? fullDorvanRecord() : nullptr);
            if (s.definition)
            {
                // Has to come before the two hashes are set again, because caching the definition
                // empties them. Without a definition this block is skipped and the hashes from
                // fullDorvanRecord are still in place.
                p->XsetDeviceDefinitionCache (definitionOf (700300));
                // No cache files here: the definition cleared both hashes.
                if (auto* r = dynamic_cast<XDorvanDeviceID*> (p->XgetDeviceID()))
                {
                    r->XsetNetlistHash ("net");
                    r->XsetSchematicHash ("schem");
                }
            }
            // Two different states, so a reader that looks at the other one is caught: 2 gives
            // text id 57 for the network test and 1 gives 60 for the UDP test.
            p->setTestStates (2, 1);
            p->XsetKeptValuePair (-4, 9);
            p->XsetKeptText ("kept");
            p->XsetKeptDataBlock ("abc", 3, 77);
            p->XsetRuntimeLog (true);
            p->XsetFlagByte (0x5A);
            p->XgetDeviceSchematic().XsetData ("<S/>", 4, "read at ten");
            m.proxy = std::move (p);
        }
        // In the setup without a proxy m.proxy is still empty, so the device is built over a null
        // pointer.
        m.device = std::make_unique<XDorvanDraskIOPhysicalDevice> (m.proxy.get());
        return m;
    }

    // What a reader needs beside the proxy.
    enum class Needs { record, definition, both, proxyOnly };

    struct Row
    {
        const char* name;
        // Decides which of the two partial setups must give the default; in the other one the full
        // value is still expected.
        Needs needs;
        std::function<std::string (XDorvanDraskIOPhysicalDevice&)> read;
        std::string value;     // with everything
        std::string missing;   // the default
    };

    std::string b (bool v) { return v ? "true" : "false"; }
    std::string n (juce::int64 v) { return std::to_string (v); }
    // A null address is written as a word, so it cannot be confused with an address made of zeros.
    std::string ip (const juce::uint8* a) { return a == nullptr ? "null" : XUtility::XipAddressToString (a).toStdString(); }

    std::vector<Row> rows()
    {
        using D = XDorvanDraskIOPhysicalDevice;
        const auto R = Needs::record, F = Needs::definition, B = Needs::both, P = Needs::proxyOnly;
        // Three rows expect the same text with and without everything: slot 24 and slot -1 lie
        // outside the filled slots, and preset hash 4 was not set. Not all defaults are zero or
        // empty: the test states fall back to text id 59 and the processor to NO_PROCESSOR.
        return {
            { "boot id", F, [] (D& d) { return n (d.XgetBootID()); }, n (0x5020), "0" },
            { "firmware type", F, [] (D& d) { return n (d.XgetFirmwareTypeCode()); }, n (XDeviceCapabilities::fwDorvanXfw), "0" },
            { "dante interface", F, [] (D& d) { return b (d.XhasDanteInterface()); }, "true", "false" },
            { "upgrading", R, [] (D& d) { return b (d.XisUpgrading()); }, "true", "false" },
            { "clock check", F, [] (D& d) { return b (d.XisClockCheckSupported()); }, "true", "false" },
            { "feature", B, [] (D& d) { return b (d.XisFeatureEnabled()); }, "true", "false" },
            { "io firmware", F, [] (D& d) { return b (d.XisIOFirmwareUpgradeSupported()); }, "true", "false" },
            { "fp firmware", F, [] (D& d) { return b (d.XisFPFirmwareUpgradeSupported()); }, "true", "false" },
            { "firmware", F, [] (D& d) { return b (d.XisFirmwareUpgradeSupported()); }, "true", "false" },
            { "mute", F, [] (D& d) { return b (d.XisMuteSupported()); }, "true", "false" },
            { "flash", F, [] (D& d) { return b (d.XisFlashSupported()); }, "true", "false" },
            { "clear data", F, [] (D& d) { return b (d.XisClearDataSupported()); }, "true", "false" },
            { "set net", F, [] (D& d) { return b (d.XisSetNetSupported()); }, "true", "false" },
            { "net test", F, [] (D& d) { return b (d.XisNetTestSupported()); }, "true", "false" },
            { "set password", F, [] (D& d) { return b (d.XisSetPasswordSupported()); }, "true", "false" },
            { "remote reset", F, [] (D& d) { return b (d.XisRemoteResetSupported()); }, "true", "false" },
            { "time zone", R, [] (D& d) { return d.XgetTimeZone().toStdString(); }, "Europe/Rome", "" },
            { "ntp", R, [] (D& d) { return b (d.XisNTPEnabled()); }, "true", "false" },
            { "dns", R, [] (D& d) { return ip (d.XgetProxyNetworkSetting()); }, "9.9.9.9", "null" },
            { "udp test (state 1)", P, [] (D& d) { return n (d.XgetUDPTestStateTextID()); }, "60", "59" },
            { "network test (state 2)", P, [] (D& d) { return n (d.XgetNetworkTestStateTextID()); }, "57", "59" },
            { "value pair", P, [] (D& d) { juce::int32 a = 1, c = 1; d.XgetProxyValuePair (a, c); return n (a) + "," + n (c); }, "-4,9", "0,0" },
            { "text", P, [] (D& d) { juce::String t = "x"; d.XgetProxyText (t); return t.toStdString(); }, "kept", "" },
            { "data block", P, [] (D& d) {
                  // Starts as a non-null pointer with ones beside it, so the row shows that
                  // without a proxy the reader itself writes null, 0 and 0.
                  const void* data = &d;
                  juce::int32 length = 1, tag = 1;
                  d.XgetProxyDataBlock (data, length, tag);
                  return (data == nullptr ? std::string ("null") : std::string ((const char*) data, (size_t) length)) + "," + n (length) + "," + n (tag); },
              "abc,3,77", "null,0,0" },
            { "dante card", R, [] (D& d) { return n (d.XgetDanteCardID()); }, "600005", "0" },
            { "slot 0", R, [] (D& d) { return n (d.XgetSlotCardID (0)); }, "600100", "0" },
            { "slot 23", R, [] (D& d) { return n (d.XgetSlotCardID (23)); }, "600123", "0" },
            { "slot 24", R, [] (D& d) { return n (d.XgetSlotCardID (24)); }, "0", "0" },
            { "slot -1", R, [] (D& d) { return n (d.XgetSlotCardID (-1)); }, "0", "0" },
            { "io card max", F, [] (D& d) { return n (d.XgetIOCardMax()); }, "6", "0" },
            { "dante option", F, [] (D& d) { return b (d.XisDanteOptionAvailable()); }, "true", "false" },
            { "io card configurable", F, [] (D& d) { return b (d.XisIOCardConfigurable()); }, "true", "false" },
            { "install only", F, [] (D& d) { return b (d.XisInstallOnly()); }, "true", "false" },
            { "file flag", P, [] (D& d) { return b (d.XgetProxyFileFlag()); }, "true", "false" },
            { "id word", R, [] (D& d) { return n (d.XgetDeviceIDWord()); }, "2", "0" },
            { "dante card present", R, [] (D& d) { return b (d.XhasDanteCard()); }, "true", "false" },
            { "xt hash", R, [] (D& d) { return d.XgetXTHash().toStdString(); }, "xt", "" },
            { "ctl hash", R, [] (D& d) { return d.XgetCTLHash().toStdString(); }, "ctl", "" },
            { "sch hash", R, [] (D& d) { return d.XgetSCHHash().toStdString(); }, "sch", "" },
            { "netlist hash", R, [] (D& d) { return d.XgetNetlistHash().toStdString(); }, "net", "" },
            { "schematic hash", R, [] (D& d) { return d.XgetSchematicHash().toStdString(); }, "schem", "" },
            { "controller", R, [] (D& d) { return b (d.XhasController()); }, "true", "false" },
            { "scheduler", R, [] (D& d) { return b (d.XhasScheduler()); }, "true", "false" },
            { "preset hash 3", R, [] (D& d) { return d.XgetPresetHash (3).toStdString(); }, "p3", "" },
            { "preset hash 4", R, [] (D& d) { return d.XgetPresetHash (4).toStdString(); }, "", "" },
            { "processor text", F, [] (D& d) { return d.XgetProcessorText().toStdString(); }, "PROC_X", "NO_PROCESSOR" },
            { "identity values", R, [] (D& d) {
                  // Unlike the value pair, which is set to zero, these six arguments are expected
                  // to stay as the caller left them when there is no record; the -1 values make
                  // that visible.
                  juce::int32 v[6] { -1, -1, -1, -1, -1, -1 };
                  d.XgetIdentityValues (v[0], v[1], v[2], v[3], v[4], v[5]);
                  std::string s;
                  for (auto x : v)
                      s += n (x) + " ";
                  return s; },
              "1 2 3 4 5 6 ", "-1 -1 -1 -1 -1 -1 " },
            { "identity value a", R, [] (D& d) { return n (d.XgetIdentityValueA()); }, "41", "0" },
            { "identity value b", R, [] (D& d) { return n (d.XgetIdentityValueB()); }, "7", "0" },
            { "flag byte", P, [] (D& d) { return n (d.XgetProxyFlagByte()); }, n (0x5A), "0" },
            { "schematic data", P, [] (D& d) {
                  int length = -1;
                  const void* data = d.XgetDeviceSchematicData (length);
                  return (data == nullptr ? std::string ("null") : std::string ((const char*) data, (size_t) length)) + "," + n (length); },
              "<S/>,4", "null,0" },
            { "schematic text", P, [] (D& d) { return d.XgetDeviceSchematicText().toStdString(); }, "read at ten", "" },
            { "roles", R, [] (D& d) {
                  bool s = false, c = false;
                  // The question marks have to be gone in both cases: without a record the reader
                  // empties the two texts, which leaves just the two flags in the result.
                  juce::String sh = "?", ch = "?";
                  d.XgetReportedRoles (s, c, sh, ch);
                  return b (s) + b (c) + sh.toStdString() + ch.toStdString(); },
              "truetrueschctl", "falsefalse" },
        };
    }

    struct ReadersTest : ::testing::Test
    {
        // googletest builds a new fixture for each test, so both tables are in place before a test
        // body calls definitionOf. The keys name the tables and the values are their XML rows.
        ScopedDefinitions definitions { std::map<std::string, std::string> {
            { "BernowDeviceProcessorConf_xml", processors }, { "BernowDorvanDeviceComponentConf_xml", devices } } };
    };
}

// Runs every row through five setups: all present, no proxy, a proxy of another kind, no record,
// no definition. The default has to be the same whichever of these causes it.
TEST_F (ReadersTest, EveryReaderWithAndWithoutProxyRecordAndDefinition)
{
    // Stops here if the definition is not loaded; otherwise a null would be cached and each
    // definition row would fail with a misleading value.
    ASSERT_NE (definitionOf (700300), nullptr);
    for (const auto& r : rows())
    {
        SCOPED_TRACE (r.name);
        // The temporary from make lives until the end of the whole expression, so the proxy and
        // the device both still exist while the reader runs.
        EXPECT_EQ (r.read (*make ({}).device), r.value);
        EXPECT_EQ (r.read (*make ({ .proxy = false }).device), r.missing);
        EXPECT_EQ (r.read (*make ({ .wrongKind = true }).device), r.missing);
        // Only what the reader needs is taken away.
        const bool record = r.needs == Needs::record || r.needs == Needs::both;
        const bool definition = r.needs == Needs::definition || r.needs == Needs::both;
        // Example: the boot id needs the definition, so without a record it must still be 20512
        // (0x5020), while the next check, without the definition, expects 0. The feature row needs
        // both and expects false in each.
        EXPECT_EQ (r.read (*make ({ .record = false }).device), record ? r.missing : r.value);
        EXPECT_EQ (r.read (*make ({ .definition = false }).device), definition ? r.missing : r.value);
    }
}

TEST_F (ReadersTest, TheTestStateTextIdsFollowTheStates)
{
    const struct { int state, text; } cases[] = { { 0, 56 }, { 1, 60 }, { 2, 57 }, { 3, 58 }, { 4, 59 } };
    for (const auto& c : cases)
    {
        ReaderProxy proxy (fullDorvanRecord());
        // The other state is held at 0, whose text id is 56, so a reader using the wrong state
        // fails for states 1 to 4. The device exists before the second change, so the state must
        // be looked up at each call.
        proxy.setTestStates (c.state, 0);
        XDorvanDraskIOPhysicalDevice device (&proxy);
        EXPECT_EQ (device.XgetNetworkTestStateTextID(), c.text) << c.state;
        proxy.setTestStates (0, c.state);
        EXPECT_EQ (device.XgetUDPTestStateTextID(), c.text) << c.state;
    }
}

TEST_F (ReadersTest, DeviceModeFromTheFlagsWordAndTheProjectAnswersJoinedToIt)
{
    // Bit 3 (value 8) wins over bit 2 (value 4): 8 + 4 gives mode 0 just like 8 alone, 4 alone
    // gives 1, and neither bit gives 2. A proxy without a record answers as if no bit were set.
    const struct { const char* name; juce::uint32 flags; bool record; int mode; } cases[] = {
        { "bits 3 and 2", 8u | 4u, true, 0 }, { "bit 3", 8u, true, 0 }, { "bit 2", 4u, true, 1 },
        { "neither", 0u, true, 2 }, { "no record", 0u, false, 2 },
    };
    for (const auto& c : cases)
    {
        auto* record = c.record ? dorvanRecord (4, "M") : nullptr;
        if (record != nullptr)
            record->XsetStateFlags (c.flags, true);
        FakeDorvanDeviceProxy proxy (record);
        XDorvanPhysicalDevice device (&proxy);
        EXPECT_EQ (device.XgetDeviceMode(), c.mode) << c.name;
        EXPECT_EQ (device.XgetFirmwareMode(), c.mode) << c.name;
    }
    // No proxy is not the same as no record: here the mode is 0, the same answer as for bit 3,
    // while a proxy without a record gives 2.
    XHalvorinPhysicalDevice none (nullptr);
    EXPECT_EQ (none.XgetDeviceMode(), 0);
    EXPECT_EQ (none.XgetFirmwareMode(), 0);
}

TEST_F (ReadersTest, TheDanteInterfaceOfBothRecordKinds)
{
    // A current-family record needs both a card id other than 0 and the option in the definition.
    // With an older record the card does not count, so card 0 with 700301 is still true. This fits
    // the reader table, where the answer stays true without a record.
    const struct { const char* name; bool dorvan; int definition; int danteCard; bool expected; } cases[] = {
        { "current family, card, option available", true, 700300, 600005, true },
        { "current family, no card", true, 700300, 0, false },
        { "current family, option not available", true, 700301, 600005, false },
        { "older family: DANTE of the definition alone", false, 700301, 0, true },
        { "older family, no definition", false, 0, 0, false },
    };
    for (const auto& c : cases)
    {
        XDeviceID* record = nullptr;
        if (c.dorvan)
        {
            auto* r = dorvanRecord (1, "D");
            r->XsetDanteCardID (c.danteCard);
            record = r;
        }
        else
            record = halvorinRecord (1, "H");
        // The same proxy and device classes serve both record kinds, so the outcome can depend
        // only on the record and the definition.
        FakeHalvorinDeviceProxy proxy (record);
        proxy.XsetDeviceDefinitionCache (c.definition != 0 ? definitionOf (c.definition) : nullptr);
        XHalvorinPhysicalDevice device (&proxy);
        EXPECT_EQ (device.XhasDanteInterface(), c.expected) << c.name;
    }
}

TEST_F (ReadersTest, FeatureNeedsTheFlagInBothDefinitionAndCurrentFamilyRecord)
{
    // The definition is 700300 in all three cases, so only the record decides. In the last case
    // recordFlag is true but has no effect, since only the Dorvan branch copies it into a record.
    const struct { bool recordFlag; bool dorvan; bool expected; } cases[] = {
        { true, true, true }, { false, true, false }, { true, false, false },
    };
    for (const auto& c : cases)
    {
        XDeviceID* record = halvorinRecord (1, "H");
        if (c.dorvan)
        {
            auto* r = dorvanRecord (1, "D");
            r->XsetRecoveryModule (c.recordFlag);
            // The older record was created first and has not been given to a proxy yet, so it is
            // freed here before the pointer is reused.
            delete record;
            record = r;
        }
        FakeHalvorinDeviceProxy proxy (record);
        proxy.XsetDeviceDefinitionCache (definitionOf (700300));
        XHalvorinPhysicalDevice device (&proxy);
        EXPECT_EQ (device.XisFeatureEnabled(), c.expected);
    }
}

TEST_F (ReadersTest, OlderFamilyDSPCorvindaleAndAdapterReaders)
{
    auto* older = halvorinRecord (3, "Old");
    older->XsetSchematicHash ("os");
    older->XsetNetlistHash ("on");
    older->XsetPresetHash (69, "p69");
    FakeHalvorinDSPDeviceProxy olderProxy (older);
    olderProxy.XgetDeviceSchematic().XsetData ("<O/>", 4, "older");
    XHalvorinDSPPhysicalDevice olderDevice (&olderProxy);
    int length = 0;
    EXPECT_EQ (std::string ((const char*) olderDevice.XgetDeviceSchematicData (length), 4), "<O/>");
    EXPECT_EQ (length, 4);
    EXPECT_EQ (olderDevice.XgetDeviceSchematicText(), "older");
    EXPECT_EQ (olderDevice.XgetSchematicHash(), "os");
    EXPECT_EQ (olderDevice.XgetNetlistHash(), "on");
    EXPECT_EQ (olderDevice.XgetPresetHash (69), "p69");
    // A proxy of the right family but not of the DSP kind, which is what the schematic reader asks
    // for.
    FakeHalvorinDeviceProxy plain (halvorinRecord (3, "Old"));
    XHalvorinDSPPhysicalDevice wrongKind (&plain);
    // Set to 5 so that the expected 0 proves the reader writes the length even when it returns
    // null.
    length = 5;
    EXPECT_EQ (wrongKind.XgetDeviceSchematicData (length), nullptr);
    EXPECT_EQ (length, 0);
    EXPECT_EQ (wrongKind.XgetSchematicHash(), "");
    EXPECT_EQ (wrongKind.XgetPresetHash (69), "");

    FakeCorvindaleDSPDeviceProxy corvindale (new XDeviceID());
    corvindale.XgetDeviceSchematic().XsetData ("<C/>", 4, "corv");
    corvindale.XsetKeptValue (-12);
    XCorvindaleDSPPhysicalDevice corvindaleDevice (&corvindale);
    EXPECT_EQ (std::string ((const char*) corvindaleDevice.XgetDeviceSchematicData (length), 4), "<C/>");
    EXPECT_EQ (corvindaleDevice.XgetDeviceSchematicText(), "corv");
    EXPECT_EQ (corvindaleDevice.XgetProxyValue(), -12);
    XCorvindaleDSPPhysicalDevice corvindaleNone (nullptr);
    EXPECT_EQ (corvindaleNone.XgetDeviceSchematicData (length), nullptr);
    EXPECT_EQ (corvindaleNone.XgetProxyValue(), 0);

    auto* serial = new XKovraDeviceID();
    // Every value differs from the default expected below, and the two ports differ from each
    // other, so neither a default nor a swap can pass unnoticed.
    serial->XsetLineParameters (7);
    serial->XsetBaudRate (115200);
    serial->XsetMode (2);
    serial->XsetTargetPort (4001);
    serial->XsetDevicePort (4002);
    const juce::uint8 target[4] { 192, 168, 1, 50 };
    serial->XsetTargetIPAddress (target);
    FakeKovraDeviceProxy adapter (serial);
    XKovraPhysicalDevice adapterDevice (&adapter);
    XKovraPhysicalDevice adapterNone (nullptr);
    FakeDorvanDeviceProxy notAnAdapter (dorvanRecord (1, "D"));
    XKovraPhysicalDevice adapterWrong (&notAnAdapter);
    const auto all = [] (XKovraPhysicalDevice& d)
    {
        const auto a = d.XgetTargetIP();
        return std::vector<int> { d.XgetSerialParameters(), d.XgetBaudRate(), d.XgetSerialMode(), d.XgetTargetPort(),
                                  d.XgetDevicePort(), a[0], a[1], a[2], a[3] };
    };
    EXPECT_EQ (all (adapterDevice), (std::vector<int> { 7, 115200, 2, 4001, 4002, 192, 168, 1, 50 }));
    // The defaults are not all zero: line parameters 3, baud rate 600 and mode 1 come first, then
    // zeros for the ports and the address.
    EXPECT_EQ (all (adapterNone), (std::vector<int> { 3, 600, 1, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ (all (adapterWrong), (std::vector<int> { 3, 600, 1, 0, 0, 0, 0, 0, 0 }));
}

TEST_F (ReadersTest, TheDraskIOSettingsReadersCopyTheRecord)
{
    auto* record = dorvanRecord (8, "IO");
    using R = XDorvanDeviceID;
    // Needs at least XNUM_AMP_TEXTS entries, since the next loop indexes it up to that constant;
    // the checks further down go through five.
    const juce::String texts[] { "Mic", "One", "Two", "Three", "Four" };
    for (int i = 0; i < R::XNUM_AMP_TEXTS; ++i)
        record->XsetAmpText (i, texts[i]);
    // Reading i holds 100 + i, so the twelfth out argument, v[11], must come back as 111 and a
    // shifted argument shows up.
    for (int i = 0; i < R::XNUM_AMP_READINGS; ++i)
        record->XsetAmpReading (i, 100 + i);
    record->XsetUSBEnabled (true);
    record->XsetUSBName ("Stick");
    record->XsetUSBID (12);
    record->XsetBluetoothEnabled (true);
    record->XsetBluetoothName ("Room");
    // The one Bluetooth flag set to false. Its out variable below starts as true, so a copied
    // false can be told from an untouched argument.
    record->XsetBluetoothPairing (false);
    record->XsetBluetoothLED (true);
    record->XsetBluetoothConnectionMode (3);
    record->XsetBluetoothProfile (5);
    record->XsetBluetoothPINRequired (true);
    record->XsetBluetoothPINCode ("0000");
    FakeDorvanDraskIODeviceProxy proxy (record);
    XDorvanDraskIOPhysicalDevice device (&proxy);
    XDorvanDraskIOPhysicalDevice none (nullptr);

    // Both devices go through the same calls. With the record each argument takes its value;
    // without a proxy the readers must leave every argument as it was.
    for (auto* d : { &device, &none })
    {
        const bool full = d == &device;
        juce::String t[5] { "-", "-", "-", "-", "-" };
        juce::int32 v[12] {};
        std::fill (std::begin (v), std::end (v), -1);
        d->XgetIODeviceSettings (t[0], t[1], t[2], t[3], t[4], v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (t[i], full ? texts[i] : "-") << i;
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (v[i], full ? 100 + i : -1) << i;

        bool usb = false;
        juce::String usbName = "-";
        int usbId = -1;
        d->XgetUSBSettings (usb, usbName, usbId);
        EXPECT_EQ (usb, full);
        EXPECT_EQ (usbName, full ? "Stick" : "-");
        EXPECT_EQ (usbId, full ? 12 : -1);

        bool enabled = false, pairing = true, led = false, pin = false;
        int mode = -1, profile = -1;
        juce::String name = "-", code = "-";
        d->XgetBluetoothSettings (enabled, name, pairing, led, mode, profile, pin, code);
        EXPECT_EQ (enabled, full);
        EXPECT_EQ (name, full ? "Room" : "-");
        EXPECT_EQ (pairing, ! full);
        EXPECT_EQ (led, full);
        EXPECT_EQ (mode, full ? 3 : -1);
        EXPECT_EQ (profile, full ? 5 : -1);
        EXPECT_EQ (pin, full);
        EXPECT_EQ (code, full ? "0000" : "-");
    }
}

TEST_F (ReadersTest, TheProxysOwnOperations)
{
    FakeDorvanDeviceProxy proxy (dorvanRecord (2, "Op"));
    XDorvanPhysicalDevice device (&proxy);
    proxy.XsetOnlineFlag (true);
    EXPECT_TRUE (device.XsetProxyOffline());
    EXPECT_FALSE (proxy.XisOnline());
    EXPECT_FALSE (device.XisProxyOperationRunning());
    // With no operation running the request answers false and must leave no stop mark on the
    // proxy.
    EXPECT_FALSE (device.XsetProxyStopRequest());
    EXPECT_FALSE (proxy.XisUSBStopRequested());

    XDorvanPhysicalDevice none (nullptr);
    EXPECT_FALSE (none.XsetProxyOffline());
    EXPECT_FALSE (none.XisProxyOperationRunning());
}

// --- passwords and the devices list ------------------------------------------------------------

namespace
{
    struct PasswordTest : PhysicalDeviceManagerTest
    {
        // The record is built by a lambda called on the spot, so the password is already in it
        // when the proxy's constructor receives it.
        FakeDorvanDeviceProxy proxy { [] {
            auto* r = dorvanRecord (0x77, "Locked");
            r->XsetPassword ("s3cret");
            return r;
        }() };

        // Read from disk at every call. JUCE gives an empty text when the file cannot be opened,
        // so a list that was not written fails the check for the device's name.
        juce::String file() const { return devicesFile().loadFileAsString(); }
    };

    constexpr auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

    // The mask covers the set-id and sticky bits as well as the nine access bits, so the
    // comparison with ownerOnly holds only for exactly 0600.
    std::filesystem::perms permissionsOf (const juce::File& file)
    {
        return std::filesystem::status (file.getFullPathName().toStdString()).permissions() & std::filesystem::perms::all;
    }
}

TEST_F (PasswordTest, TheLocalPasswordIsStoredAndTheListRewrittenEveryTime)
{
    auto* device = new XDorvanPhysicalDevice (&proxy);
    ASSERT_TRUE (manager->XaddDevice (0x77, device));
    EXPECT_TRUE (device->XhasDevicePassword());
    EXPECT_TRUE (device->XisPasswordProtected());
    EXPECT_EQ (device->XgetDevicePassword(), "s3cret");

    // The cases run in this order on one device. A wrong password is refused; the right one is
    // accepted and unlocks; a different one with force is accepted but leaves the device locked
    // again. Being accepted and matching the device's password are thus separate results.
    const struct { const char* password; bool force; bool accepted; bool unlocked; } cases[] = {
        { "wr0ng-Pw", false, false, false },
        { "s3cret", false, true, true },
        { "0ther-Pw", true, true, false },
    };
    for (const auto& c : cases)
    {
        // Removed before each call, so finding the file afterwards proves that this call wrote it,
        // even when the password was refused.
        devicesFile().deleteFile();
        EXPECT_EQ (device->XupdateProxyAndSaveDeviceList (c.password, c.force), c.accepted) << c.password;
        EXPECT_EQ (device->XisDeviceUnlocked(), c.unlocked) << c.password;
        EXPECT_EQ (device->XisLoggedIn(), c.unlocked) << c.password;
        // The list is written again, owner-only and without either password.
        const auto text = file();
        EXPECT_TRUE (text.contains ("NAME=\"Locked\"")) << c.password;
        // Searches for the text just given, the device's own password and two attribute names, so
        // neither a value nor an empty password attribute may reach the file.
        for (const char* secret : { c.password, "s3cret", "LOCAL_PASS", "PASSWORD0" })
            EXPECT_FALSE (text.contains (secret)) << c.password << ": " << secret;
        EXPECT_EQ (permissionsOf (devicesFile()), ownerOnly) << c.password;
    }
    for (const auto& line : log.levelAndTextLines (false))
        EXPECT_EQ (line.find ("s3cret"), std::string::npos) << line;

    // No device password: any text is accepted and the device is unlocked.
    FakeDorvanDeviceProxy open (dorvanRecord (0x78, "Open"));
    XDorvanPhysicalDevice openDevice (&open);
    EXPECT_FALSE (openDevice.XhasDevicePassword());
    EXPECT_TRUE (openDevice.XisDeviceUnlocked());
    EXPECT_TRUE (openDevice.XupdateProxyAndSaveDeviceList ("any", false));
}

TEST_F (PasswordTest, WithoutProxyTheListIsRewrittenAndTheAnswerIsFalse)
{
    // The registered device gives the list its content. The device lone below is not added to the
    // manager, so the entry for Locked shows that the manager's list is written whichever device
    // asks for it.
    ASSERT_TRUE (manager->XaddDevice (0x77, new XDorvanPhysicalDevice (&proxy)));
    devicesFile().deleteFile();
    XDorvanPhysicalDevice lone (nullptr);
    EXPECT_FALSE (lone.XupdateProxyAndSaveDeviceList ("s3cret", true));
    EXPECT_TRUE (file().contains ("NAME=\"Locked\""));
    // No proxy and no password are different cases: openDevice in the test above has no password
    // and counts as unlocked, while this device does not.
    EXPECT_FALSE (lone.XisDeviceUnlocked());
    EXPECT_FALSE (lone.XhasDevicePassword());
    EXPECT_EQ (lone.XgetDevicePassword(), "");
}
