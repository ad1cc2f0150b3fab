// The project device base: mapping through the physical device manager, the
// Dante queries forwarded to the mapped device, labels from name tables and
// the lookups over the device's children.
#include "ProjectDeviceTestSupport.h"
#include "core/util/XUtilityXml.h"
#include "devices/XDantePhysicalDevice.h"
#include "model/XIO.h"
#include "project/XProjectScheduleContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "records/XDanteDeviceID.h"
#include "support/fakes/FakeDeviceProxies.h"

using namespace projectdevicetest;
using morixtest::fakes::FakeDanteDeviceProxy;
using morixtest::fakes::FakeSchematic;
using morixtest::fakes::makeDanteRecord;

namespace
{
    // Packs two counts into one number, status listeners in the tens and refresh listeners in the
    // units, so 11 means one entry in each list and 0 means none in either.
    int danteEntries (XPhysicalDevice& d) { return d.XgetNumDanteStatusListeners() * 10 + d.XgetNumDanteRefreshListeners(); }
}

TEST_F (ProjectDeviceTest, MappingTwiceKeepsOneEntryPerListAndUnknownIdsLeaveTheDeviceUnmapped)
{
    auto* plain = network (0x100, "Plain");
    auto* dante = network (0x200, "Dante", true);
    auto device = make<XGenericDevice> (configMapped);

    // The second call repeats an id that is already mapped. The count of 1 below shows that the
    // first entry was not doubled.
    ASSERT_TRUE (device->XmapPhysicalDevice (0x100));
    ASSERT_TRUE (device->XmapPhysicalDevice (0x100));
    EXPECT_EQ (plain->XgetNumStatusListeners(), 1);
    EXPECT_EQ (danteEntries (*plain), 0);
    EXPECT_EQ (device->XgetMappedDeviceID(), 0x100u);
    EXPECT_TRUE (device->XisMapped());

    // No unmap comes first, so mapping to a new id must itself take the device off the old one's
    // list. The plain count falls to 0, while the Dante device gains one entry in each of its
    // three lists.
    ASSERT_TRUE (device->XmapPhysicalDevice (0x200));
    ASSERT_TRUE (device->XmapPhysicalDevice (0x200));
    EXPECT_EQ (plain->XgetNumStatusListeners(), 0);
    EXPECT_EQ (dante->XgetNumStatusListeners(), 1);
    EXPECT_EQ (danteEntries (*dante), 11);

    // An id the manager does not hold: the old mapping is gone, no new one.
    EXPECT_FALSE (device->XmapPhysicalDevice (0x300));
    // The failed call still clears everything the earlier mapping left: the pointer, the id and
    // the entries in all three lists of the Dante device.
    EXPECT_EQ (device->XgetMappedPhysicalDevice(), nullptr);
    EXPECT_EQ (device->XgetMappedDeviceID(), 0u);
    EXPECT_EQ (dante->XgetNumStatusListeners(), 0);
    EXPECT_EQ (danteEntries (*dante), 0);
}

TEST_F (ProjectDeviceTest, DeletingTheMappedDeviceUnmapsAndAnotherChangesNothing)
{
    network (0x100, "Mapped");
    network (0x101, "Other");
    auto device = make<XGenericDevice> (configMapped);
    ASSERT_TRUE (device->XmapPhysicalDevice (0x100));

    // The unrelated device goes first, while the mapping still exists. After the mapped one had
    // gone, this step could no longer show that the ids are told apart.
    removeFromManager (0x101);
    EXPECT_EQ (device->XgetMappedDeviceID(), 0x100u);
    EXPECT_NE (device->XgetMappedPhysicalDevice(), nullptr);

    // The helper runs the message loop after the removal, so the deletion has been handled by the
    // time the mapping is read.
    removeFromManager (0x100);
    EXPECT_EQ (device->XgetMappedDeviceID(), 0u);
    EXPECT_EQ (device->XgetMappedPhysicalDevice(), nullptr);
}

namespace
{
    // Counts change callbacks. JUCE delivers change messages asynchronously and may merge several
    // into one, so run the message loop before reading the count and do not expect an exact number
    // of changes.
    struct ChangeCount : juce::ChangeListener
    {
        int count = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    };

    // MAPPED_DEVICE_ID of the element the device writes ("" when absent).
    juce::String writtenMappedId (XGenericDevice& device)
    {
        // Goes through the device's real save code and parses the text again, so the tests see
        // what a saved project would hold.
        const auto text = written ([&] (auto& o) { return device.XsaveXML (o, true, 0, false); });
        const auto element = XUtility::XreadXmlText (juce::String (text), "written");
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded here, and the text "unreadable" then also fails the caller's comparison, even
        // where the caller expects an empty string.
        EXPECT_NE (element, nullptr) << text;
        return element != nullptr ? element->getStringAttribute ("MAPPED_DEVICE_ID") : juce::String ("unreadable");
    }
}

// A project opened at start-up, before its devices answered on the network:
// the physical device manager exists and knows none of them yet.
TEST_F (ProjectDeviceTest, ADeviceLoadedBeforeItsDeviceIsFoundKeepsTheIdAndMapsWhenThatDeviceAppears)
{
    // Called only for its effect; the returned pointer is not needed.
    XPhysicalDeviceManager::getInstance();
    auto device = make<XGenericDevice> (configMapped);
    // The attribute holds the id in decimal: 66 is 4 * 16 + 2, the 0x42 used below.
    const auto element = XUtility::XreadXmlText ("<GENERIC_DEVICE DEF_ID=\"701006\" NAME=\"D\" MAPPED_DEVICE_ID=\"66\"/>", "test");
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (device->XloadXML (*element));
    EXPECT_FALSE (device->XisMapped());
    // The stored id is kept apart from the mapped one. While the device waits, the mapped id stays
    // 0 and only the awaited id carries the value.
    EXPECT_EQ (device->XgetMappedDeviceID(), 0u);
    EXPECT_EQ (device->XgetAwaitedDeviceID(), 0x42u);
    // Saved meanwhile, the project keeps the mapping.
    EXPECT_EQ (writtenMappedId (*device), "66");

    // Declared after the device, so it is destroyed before it. It therefore has to be taken off
    // the device's listeners at the end of the test.
    ChangeCount views;
    device->addChangeListener (&views);
    // Clears whatever loading left in the flag, so that the check after the late mapping measures
    // that mapping alone.
    device->XsetModified (false);

    // Another device answers first: it does not take the mapping.
    auto* other = network (0x43, "Other");
    // The waiting device reacts through the message loop. Without this run, the checks below would
    // pass merely because nothing had been delivered yet.
    morixtest::runMessageLoopFor (20);
    EXPECT_FALSE (device->XisMapped());
    EXPECT_EQ (device->XgetAwaitedDeviceID(), 0x42u);
    EXPECT_EQ (other->XgetNumStatusListeners(), 0);
    EXPECT_EQ (views.count, 0);

    // The awaited id appears after the load, and no mapping call is made here: the device must map
    // itself once messages run.
    auto* rack = network (0x42, "Rack");
    morixtest::runMessageLoopFor (20);
    EXPECT_TRUE (device->XisMapped());
    EXPECT_EQ (device->XgetMappedPhysicalDevice(), rack);
    EXPECT_EQ (device->XgetMappedDeviceID(), 0x42u);
    // The wait ends with the mapping, so the id moves from awaited to mapped and is not held in
    // both.
    EXPECT_EQ (device->XgetAwaitedDeviceID(), 0u);
    EXPECT_EQ (rack->XgetNumStatusListeners(), 1);
    EXPECT_EQ (other->XgetNumStatusListeners(), 0);
    // The file holds this mapping already: nothing to save, but the views are told.
    EXPECT_FALSE (device->XisModified());
    // At least one rather than exactly one, because the number of delivered change messages is not
    // fixed.
    EXPECT_GE (views.count, 1);
    EXPECT_EQ (writtenMappedId (*device), "66");

    // Mapped now as any device is: its going away unmaps it.
    removeFromManager (0x42);
    // Losing a device that was really mapped does not start a new wait for it here; the mapped id
    // simply returns to 0.
    EXPECT_FALSE (device->XisMapped());
    EXPECT_EQ (device->XgetMappedDeviceID(), 0u);
    device->removeChangeListener (&views);
}

// Each row loads a device that waits for a stored id, applies one user choice, and only then lets
// the stored device appear. The late arrival must not override the choice.
TEST_F (ProjectDeviceTest, TheUsersMappingChoiceEndsTheWaitForAStoredDevice)
{
    network (0x50, "Chosen");
    const struct
    {
        // Shown with each failed check, to tell which row it came from.
        const char* name;
        std::function<void (XGenericDevice&)> choice;
        // The mapped id expected once the stored device has appeared: 0 where the choice leaves no
        // mapping.
        juce::uint64 mappedAfter;
        // The saved attribute is decimal, so 0x50 is written as "80". An empty string means the
        // attribute is absent. In the third row mapping fails, yet the wait still ends and the
        // stored id is no longer written.
        const char* writtenId;
    } cases[] = {
        { "unmapped", [] (XGenericDevice& d) { d.XunmapPhysicalDevice(); }, 0, "" },
        { "mapped to another device", [] (XGenericDevice& d) { d.XmapPhysicalDevice (0x50); }, 0x50, "80" },
        { "mapped to an id of no device", [] (XGenericDevice& d) { d.XmapPhysicalDevice (0x51); }, 0, "" },
    };
    // Raised before use, so the rows take 0x61, 0x62 and 0x63. Each row needs a fresh id because
    // the manager keeps the devices of earlier rows, and a reused id would already be present when
    // the next device loads.
    juce::uint64 storedId = 0x60;
    for (const auto& c : cases)
    {
        ++storedId;
        auto device = make<XGenericDevice> (configMapped);
        const auto element = XUtility::XreadXmlText ("<GENERIC_DEVICE DEF_ID=\"701006\" NAME=\"D\" MAPPED_DEVICE_ID=\""
                                                         + juce::String (storedId) + "\"/>",
                                                     "test");
        ASSERT_NE (element, nullptr);
        ASSERT_TRUE (device->XloadXML (*element));
        // Fatal, because a device that is not waiting would make the checks after the choice
        // meaningless.
        ASSERT_EQ (device->XgetAwaitedDeviceID(), storedId) << c.name;

        c.choice (*device);
        EXPECT_EQ (device->XgetAwaitedDeviceID(), 0u) << c.name;
        // Added after the choice on purpose: this is the moment at which a wait that was still
        // open would take the mapping.
        auto* stored = network (storedId, "Stored");
        morixtest::runMessageLoopFor (20);
        EXPECT_EQ (device->XgetMappedDeviceID(), c.mappedAfter) << c.name;
        EXPECT_EQ (stored->XgetNumStatusListeners(), 0) << c.name;
        EXPECT_EQ (writtenMappedId (*device), c.writtenId) << c.name;
        // Matters for the second row, which is still mapped to 0x50. That device stays in the
        // manager for the next row, while the project device is destroyed at the end of this one.
        device->XunmapPhysicalDevice();
    }
}

TEST_F (ProjectDeviceTest, AWaitingDeviceDeletedBeforeItsDeviceAppearsIsNotCalled)
{
    XPhysicalDeviceManager::getInstance();
    // The parsed element is loaded into two devices in turn, so both wait for the same id, 0x42.
    const auto element = XUtility::XreadXmlText ("<GENERIC_DEVICE DEF_ID=\"701006\" NAME=\"D\" MAPPED_DEVICE_ID=\"66\"/>", "test");
    ASSERT_NE (element, nullptr);
    {
        // Destroyed at the end of this block while still waiting. A notification sent to it later
        // would reach freed memory.
        auto gone = make<XGenericDevice> (configMapped);
        ASSERT_TRUE (gone->XloadXML (*element));
        ASSERT_EQ (gone->XgetAwaitedDeviceID(), 0x42u);
    }
    // A second one waits for the same device: it alone maps.
    auto waiting = make<XGenericDevice> (configMapped);
    ASSERT_TRUE (waiting->XloadXML (*element));
    auto* rack = network (0x42, "Rack");
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (waiting->XgetMappedPhysicalDevice(), rack);
    // One entry, not two: only the surviving device has registered.
    EXPECT_EQ (rack->XgetNumStatusListeners(), 1);

    // One left waiting when the manager goes ends without it.
    auto late = make<XGenericDevice> (configMapped);
    // The id 77 belongs to no device in this test, so this one is still waiting when the manager
    // is deleted.
    const auto lateElement = XUtility::XreadXmlText ("<GENERIC_DEVICE DEF_ID=\"701006\" NAME=\"L\" MAPPED_DEVICE_ID=\"77\"/>", "test");
    ASSERT_NE (lateElement, nullptr);
    ASSERT_TRUE (late->XloadXML (*lateElement));
    // This one is mapped to a device the manager holds, so it goes before the manager does.
    waiting.reset();
    morixtest::runMessageLoopFor (10);
    XPhysicalDeviceManager::deleteInstance();
    // Its destructor runs with the manager already deleted, so ending the wait must not depend on
    // one being there.
    late.reset();
}

TEST_F (ProjectDeviceTest, CardBasedMappingAndControlIPMarkTheDeviceModified)
{
    network (0x100, "Rack");
    auto device = make<XGenericDevice> (configMapped);
    // The order matters: unmap needs the mapping made by the first step, and clearing needs the
    // address set by the third.
    const std::pair<const char*, std::function<bool()>> steps[] = {
        { "map", [&] { return device->XmapPhysicalDevice (0x100); } },
        { "unmap", [&] { return device->XunmapPhysicalDevice(); } },
        { "set control IP", [&] { return device->XsetControlIP ("192.168.1.10"); } },
        { "clear control IP", [&] { return device->XclearControlIP(); } },
    };
    for (const auto& [what, step] : steps)
    {
        // Cleared before each step, so a flag left by the previous step cannot make this one pass.
        device->XsetModified (false);
        EXPECT_TRUE (step()) << what;
        EXPECT_TRUE (device->XisModified()) << what;
    }
    // A failed mapping marks nothing.
    device->XsetModified (false);
    // The device is already unmapped by the steps above, so this failure has no old mapping to
    // drop and nothing changes.
    EXPECT_FALSE (device->XmapPhysicalDevice (0x999));
    EXPECT_FALSE (device->XisModified());

    EXPECT_TRUE (device->XsetControlIP ("192.168.1.10"));
    // The low 32 bits are the address, one byte per part: 192 is C0, 168 is A8, 1 is 01 and 10 is
    // 0A. The top byte is 0F.
    EXPECT_EQ (device->XgetControlAddress(), 0x0F000000C0A8010Aull);
    EXPECT_TRUE (device->XsetControlIP ("abc"));
    EXPECT_EQ (device->XgetControlIP(), "abc");
    // Text that is no address is accepted and kept as it stands. The address part becomes zero but
    // the 0F on top remains, which differs from the cleared state, where the whole value is 0.
    EXPECT_EQ (device->XgetControlAddress(), 0x0F00000000000000ull);
    EXPECT_TRUE (device->XclearControlIP());
    EXPECT_EQ (device->XgetControlAddress(), 0u);
}

namespace
{
    // The attributes leave out subnet masks and gateways, which is why those read as zeros in the
    // mapped answers.
    const juce::String danteRecord =
        "NAME=\"Stage Box\" DANTE_VENDOR_NAME=\"Vendor\" DANTE_PRODUCT_TYPE=\"Box\" DANTE_PRODUCT_VERSION=\"4.2.1\" "
        "DANTE_MODEL_NAME=\"SB-16\" DANTE_SW_VERSION=\"3.1\" DANTE_FW_VERSION=\"2.9\" DANTE_SRATE=\"48000\" "
        "DANTE_AVAIL_SRATE=\"44100 48000\" DANTE_ENC=\"24\" DANTE_AVAIL_ENC=\"16 24\" DANTE_CAP_MASK=\"4660\" "
        "DANTE_CLOCK_PREFERRED_MASTER=\"TRUE\" DANTE_NUM_IN=\"16\" DANTE_NUM_OUT=\"8\" DANTE_NUM_INTERFACE=\"2\" "
        "DANTE_MAC_ADDRESS_0=\"00-1d-c1-00-00-01\" DANTE_IP_ADDRESS_0=\"169.254.1.2\" DANTE_MAC_ADDRESS_1=\"00-1d-c1-00-00-02\" "
        "DANTE_IP_ADDRESS_1=\"169.254.1.3\"";

    // Joins n bytes in decimal with dots, so a MAC byte 1d appears as 29. The caller must pass the
    // real length, since the pointer carries none; null gives "none", which stays distinct from an
    // array of zeros.
    juce::String bytes (const juce::uint8* b, int n)
    {
        if (b == nullptr)
            return "none";
        juce::StringArray parts;
        for (int i = 0; i < n; ++i)
            parts.add (juce::String (b[i]));
        return parts.joinIntoString (".");
    }

    juce::String list (const juce::Array<juce::int64>& values)
    {
        juce::StringArray texts;
        for (auto v : values)
            texts.add (juce::String (v));
        return "[" + texts.joinIntoString (",") + "]";
    }

    // Every forwarded answer of a source (the project device or the physical
    // device) as one text per row of the two tables.
    template <class Source>
    std::vector<std::string> danteRows (Source& s)
    {
        // The cast lets flags and integers of different types share one text form, so true prints
        // as 1.
        const auto n = [] (auto v) { return juce::String ((juce::int64) v); };
        // A null list gives "none". Otherwise the index is used unchecked, so the list must reach
        // that far.
        const auto t = [] (const juce::String* l, int i) { return l != nullptr ? l[i] : juce::String ("none"); };
        // Twelve rows, whose order the expected table of the test below must follow. The queries
        // ask for interface 1 (DHCP for 0) and channel index 2, so the proxy has to be filled at
        // those places.
        std::vector<juce::String> rows {
            s.XgetDanteDeviceName() + "|" + s.XgetDanteVendorName() + "|" + s.XgetDanteProductType() + "|"
                + s.XgetDanteProductVersion() + "|" + s.XgetDanteModelName() + "|" + s.XgetDanteSWVersion() + "|"
                + s.XgetDanteFWVersion() + "|" + s.XgetDanteClockText(),
            n (s.XgetDanteSamplingRate()) + " " + n (s.XgetDanteEncoding()) + " " + n (s.XgetDanteClockValueA()) + " "
                + n (s.XgetDanteClockValueB()) + " " + n (s.XgetDanteClockValueC()),
            list (s.XgetDanteAvailableSamplingRates()) + list (s.XgetDanteAvailableEncodings()),
            n (s.XgetDanteCapabilityMask()) + " " + n (s.XgetDanteClockValueF()) + " " + n (s.XgetDanteNumInterfaces()) + " "
                + n (s.XgetDanteNumInputs()) + " " + n (s.XgetDanteNumOutputs()),
            "status " + n (s.XgetDanteClockStatus()) + " master " + n (s.XgetDanteClockPreferredMaster()),
            n (s.XgetDanteDeviceClockState (1)) + " " + n (s.XgetDanteInterfaceTxUtil (1)) + " "
                + n (s.XgetDanteInterfaceTxError (1)) + " " + n (s.XgetDanteInterfaceRxUtil (1)) + " "
                + n (s.XgetDanteInterfaceRxError (1)),
            "state " + s.XgetDanteDeviceClockStateName (1),
            t (s.XgetDanteTransmitChannelNameList(), 2) + "|" + t (s.XgetDanteTransmitChannelLabelList(), 2) + "|"
                + (s.XgetDanteTransmitChannelMuteStateList() != nullptr ? n (s.XgetDanteTransmitChannelMuteStateList()[2]) : "none")
                + "|" + t (s.XgetDanteReceiveChannelNameList(), 2) + "|" + t (s.XgetDanteReceiveConnectionNameList(), 2),
            s.XgetDanteTransmitChannelName (2) + "|" + s.XgetDanteTransmitChannelLabel (2) + "|"
                + s.XgetDanteReceiveChannelName (2) + "|" + s.XgetDanteReceiveConnectionName (2),
            "mute " + n (s.XgetDanteTransmitChannelMuteState (2)),
            "ip " + bytes (s.XgetDanteDeviceIp (1), 4) + " mask " + bytes (s.XgetDanteDeviceSubnetMask (1), 4) + " gw "
                + bytes (s.XgetDanteDeviceGateway (1), 4) + " mac " + bytes (s.XgetDanteDeviceMac (1), 6),
            "dhcp " + n (s.XgetDanteDeviceDHCP (0)) + " online " + n (s.XgetDanteInterfaceOnline (1)) + " speed "
                + n (s.XgetDanteInterfaceSpeed (1)),
        };
        std::vector<std::string> result;
        for (auto& r : rows)
            result.push_back (r.toStdString());
        return result;
    }
}

TEST_F (ProjectDeviceTest, DanteQueriesAnswerTheMappedDevicesValuesAndTheirDefaultsUnmapped)
{
    // The proxy is declared before the physical device that keeps its address, so it is destroyed
    // after it.
    FakeDanteDeviceProxy proxy (makeDanteRecord (danteRecord));
    proxy.setClock (11, 12, 13, 14, 15, 16, 2, "Locked");
    auto& i = proxy.interfaceState (1);
    i.clockState = 3;
    i.clockStateName = "Follower";
    i.online = true;
    i.linkSpeed = 1000;
    i.txUtilisation = 7;
    i.txErrors = 1;
    i.rxUtilisation = 9;
    i.rxErrors = 2;
    // Index 2 is the third channel, hence the names ending in 3. The mute answer has to come out
    // as 0, because an unmapped device answers 1 and every row must differ from its default.
    proxy.setTransmit (2, "Tx 3", "Lead", 48000, true, false);
    proxy.setReceive (2, "Rx 3", "Tx 1@Desk", 96000, false);
    XDantePhysicalDevice physical (&proxy);
    physical.XobjectInitialize();

    TestCardDevice device;
    device.XobjectInitialize();
    // Without a mapping, numbers are 0, texts empty and pointers null. The exceptions are the
    // clock status, 6, and the transmit mute state, which counts as muted.
    const std::vector<std::string> unmapped {
        "|||||||", "0 0 0 0 0", "[][]", "0 0 0 0 0", "status 6 master 0", "0 0 0 0 0", "state ",
        "none|none|none|none|none", "|||", "mute 1", "ip none mask none gw none mac none", "dhcp 0 online 0 speed 0",
    };
    EXPECT_EQ (danteRows (device), unmapped);

    // Maps directly, without the manager; the id is just a number handed in along with the
    // pointer.
    device.xmapTo (&physical, 0x55);
    const auto mapped = danteRows (device);
    // Comparing the device with its source shows the forwarding. By itself it would also pass if
    // both gave defaults, which the loop below rules out row by row, though not field by field.
    EXPECT_EQ (mapped, danteRows (physical));
    // The values are the proxy's, not the defaults, in every row.
    for (size_t row = 0; row < mapped.size(); ++row)
        EXPECT_NE (mapped[row], unmapped[row]) << row;
    EXPECT_EQ (mapped[0], "Stage Box|Vendor|Box|4.2.1|SB-16|3.1|2.9|Locked");
    // The stored MAC 00-1d-c1-00-00-02 in decimal: 1d is 29 and c1 is 193. Mask and gateway are
    // arrays of zeros here, not null as in the unmapped case.
    EXPECT_EQ (mapped[10], "ip 169.254.1.3 mask 0.0.0.0 gw 0.0.0.0 mac 0.29.193.0.0.2");
    device.xunmap();
}

TEST_F (ProjectDeviceTest, InterfaceQueriesRefuseNumbersOtherThanZeroAndOne)
{
    FakeDanteDeviceProxy proxy (makeDanteRecord (danteRecord));
    XDantePhysicalDevice physical (&proxy);
    TestCardDevice device;
    device.XobjectInitialize();

    // Not mapped: the default, no line.
    EXPECT_EQ (device.XgetDanteDeviceIp (2), nullptr);
    EXPECT_TRUE (lines ("XBaseDevice->").empty());

    device.xmapTo (&physical, 0x55);
    EXPECT_NE (device.XgetDanteDeviceIp (0), nullptr);
    // One number just above the valid range and one just below it. Each refused query answers the
    // same value as an unmapped device would.
    for (int number : { 2, -1 })
    {
        EXPECT_EQ (device.XgetDanteDeviceIp (number), nullptr);
        EXPECT_EQ (device.XgetDanteDeviceSubnetMask (number), nullptr);
        EXPECT_EQ (device.XgetDanteDeviceGateway (number), nullptr);
        EXPECT_EQ (device.XgetDanteDeviceMac (number), nullptr);
        EXPECT_FALSE (device.XgetDanteDeviceDHCP (number));
        EXPECT_FALSE (device.XgetDanteInterfaceOnline (number));
        EXPECT_EQ (device.XgetDanteInterfaceSpeed (number), 0);
    }
    // Built in the order of the calls above, number outside and query inside, giving 2 * 7 = 14
    // lines. Comparing whole lists also catches extra or reordered lines, such as one from the
    // valid query for interface 0.
    std::vector<std::string> expected;
    for (const char* number : { "2", "-1" })
        for (const char* name : { "XgetDanteDeviceIp", "XgetDanteDeviceSubnetMask", "XgetDanteDeviceGateway", "XgetDanteDeviceMac",
                                  "XgetDanteDeviceDHCP", "XgetDanteInterfaceOnline", "XgetDanteInterfaceSpeed" })
            expected.push_back (std::string ("ERROR|XBaseDevice->") + name + ": Invalid interface Number " + number);
    EXPECT_EQ (lines ("XBaseDevice->"), expected);
    device.xunmap();
}

TEST_F (ProjectDeviceTest, UnmappedDefaultsOfTheBase)
{
    morixtest::fakes::FakeProjectDevice device;
    device.XobjectInitialize();
    EXPECT_EQ (device.XgetDanteClockStatus(), 6);
    EXPECT_TRUE (device.XgetDanteTransmitChannelMuteState (0));
    EXPECT_EQ (device.XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (device.XgetNetworkViewGUIObjectID(), 410000);
    EXPECT_EQ (device.XgetDeviceModelName(), "");
    EXPECT_TRUE (device.XisFixedArchitecture());
    EXPECT_FALSE (device.XisFixedModules());
    EXPECT_FALSE (device.XacceptsObjectKind (0xFF));
    EXPECT_EQ (device.XgetCardSlotValue (2, 0), 0);
    EXPECT_EQ (device.XgetMappedDeviceMac(), nullptr);
    // Filled beforehand, so that an overwritten message would be noticed.
    juce::String message = "kept";
    // The device gets the very address that is then checked, and the base still reports no
    // conflict.
    device.XsetControlIP ("10.0.0.5");
    EXPECT_FALSE (device.XcheckControlIPConflict ("10.0.0.5", message));
    EXPECT_EQ (message, "kept");
    juce::String text;
    // These start at values other than false and 0, so the check after the call shows that the
    // base leaves its output arguments alone.
    bool flag = true, online = true;
    int kind = 7, status = 9;
    // The qualified name bypasses virtual dispatch, so the base's own body runs even if a derived
    // class overrides it.
    EXPECT_TRUE (device.XBaseDevice::XcompileDevice ({}, {}, {}, {}, flag, text, online, kind, text, status));
    EXPECT_TRUE (flag && online && kind == 7 && status == 9);
}

TEST_F (ProjectDeviceTest, LabelsFromNameTablesStopAtThePointCountAndTheTableSize)
{
    auto device = make<XGenericDevice> (configMapped);
    ASSERT_TRUE (device->XsetDanteCard (danteCard));
    // Makes sure the loop below has points to check; with no inputs it would pass without testing
    // anything.
    ASSERT_GT (device->XgetNumberOfInputs(), 4);
    // Only bare pointers go to the label setters, without a length, so the tables are given their
    // full 128 entries. The loop also indexes names by point number.
    std::array<juce::String, 128> names, labels;
    for (int k = 0; k < 128; ++k)
        names[(size_t) k] = "N" + juce::String (k);
    // The single filled label; the other entries stay empty.
    labels[1] = "L1";

    device->XsetInputLabels (names.data());
    for (int k = 0; k < device->XgetNumberOfInputs(); ++k)
        EXPECT_EQ (device->XgetInputPoint (k)->XgetLabel(), names[(size_t) k]);
    // A filled label wins over the name, and an empty one falls back to it: point 1 gets "L1",
    // while points 0 and 2 get "N0" and "N2".
    device->XsetOutputLabels (names.data(), labels.data());
    EXPECT_EQ (device->XgetOutputPoint (0)->XgetLabel(), "N0");
    EXPECT_EQ (device->XgetOutputPoint (1)->XgetLabel(), "L1");
    EXPECT_EQ (device->XgetOutputPoint (2)->XgetLabel(), "N2");
}

TEST_F (ProjectDeviceTest, ChildLookupsTakeTheFirstChildOfEachKind)
{
    auto device = make<XGenericDevice> (controlMapped);
    // Starting at 9 makes the zeros below prove that the call wrote them.
    int type = 9, rate = 9, cores = 9;
    device->XgetSchematicInfo (type, rate, cores);
    EXPECT_EQ (type + rate + cores, 0);
    EXPECT_EQ (device->XgetSchematicField(), 0);
    device->XsetSchematicField (2);   // nothing to set
    EXPECT_EQ (device->XgetThirdPartyControlContainer(), nullptr);
    EXPECT_EQ (device->XgetScheduleContainer(), nullptr);
    EXPECT_EQ (device->XgetWebServerContainer(), nullptr);

    // Made by type id through the factory. The lookups below show which container each id stands
    // for.
    auto* list = XBaseObject::XcreateObject (130016, device.get());
    auto* schedules = XBaseObject::XcreateObject (130017, device.get());
    auto* first = new FakeSchematic();
    auto* second = new FakeSchematic();
    first->samplingRate = 1;
    first->dspType = 1;
    first->coreCount = 4;
    second->samplingRate = 2;
    // The first schematic comes second in the list, behind a container. This separates lookups
    // that search all children from the one that looks only at the front child.
    for (auto* child : std::initializer_list<XBaseObject*> { list, first, schedules, second })
        device->XaddChild (child);

    // Both sides are compared as base pointers, because the lookup returns a more derived type
    // than the factory does.
    EXPECT_EQ (static_cast<XBaseObject*> (device->XgetThirdPartyControlContainer()), list);
    EXPECT_EQ (static_cast<XBaseObject*> (device->XgetScheduleContainer()), schedules);
    // The first schematic holds 1 and the second 2, so the answer shows which one was read.
    EXPECT_EQ (device->XgetSchematicField(), 1);
    device->XsetSchematicField (2);
    EXPECT_EQ (first->samplingRate, 2);
    // The schematic figures come only from a first child that is a schematic.
    device->XgetSchematicInfo (type, rate, cores);
    EXPECT_EQ (type + rate + cores, 0);
    // With the container gone, the first schematic moves to the front and its figures become
    // visible.
    device->XremoveChild (list);
    device->XgetSchematicInfo (type, rate, cores);
    // The rate is 2 because the setter above replaced the original 1; type 1 and core count 4 are
    // as filled in at the start.
    EXPECT_EQ (std::vector<int> ({ type, rate, cores }), std::vector<int> ({ 1, 2, 4 }));
}
