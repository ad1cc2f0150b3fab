/*
 * Drives physical devices, project devices and the project-device query through fakes, checking
 * their answers with and without a proxy or a mapping. A physical device answers from its proxy,
 * and a project device that maps it registers on it as a status listener. Control runs both ways:
 * the project device asks the physical one for its state, and the physical one tells its listeners
 * when it is destroyed, on which the project device drops its mapping. Lifetimes matter for that
 * link, so the network side is declared before the project device and destroyed after it.
 */
#include "core/object/XObjectFactory.h"
#include "model/XProjectDeviceQuery.h"
#include "records/XDeviceID.h"
#include "support/LogFileCapture.h"
#include "support/fakes/FakeProjectDevice.h"
#include <gtest/gtest.h>

using morixtest::fakes::FakeNetworkDevice;
using morixtest::fakes::FakeProjectDevice;


TEST (XPhysicalDevice, TakesItsNameFromTheProxyRecordAndReadsTheProxy)
{
    FakeNetworkDevice net (0xA1B2C3D4E5F60708ull, "Stage Rack", "DX-8");
    EXPECT_EQ (net.physical->XgetName(), "Stage Rack");
    EXPECT_EQ (net.physical->XgetDeviceName(), "Stage Rack");
    EXPECT_EQ (net.physical->XgetModelName(), "DX-8");
    EXPECT_EQ (net.physical->XgetDeviceID64(), 0xA1B2C3D4E5F60708ull);
    EXPECT_FALSE (net.physical->XisOnline());
    net.setOnline (true);
    EXPECT_TRUE (net.physical->XisOnline());
    EXPECT_TRUE (net.physical->XisProxyOnline());
    EXPECT_EQ (net.physical->XgetDanteSampleRate(), 0);
}

TEST (XPhysicalDevice, WithoutProxyAnswersDefaultsAndRefusesCopies)
{
    morixtest::LogFileCapture log;
    XPhysicalDevice device (nullptr);
    device.XobjectInitialize();
    EXPECT_EQ (device.XgetDeviceName(), "");
    EXPECT_EQ (device.XgetDeviceID64(), 0u);
    EXPECT_EQ (device.XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (device.XgetManufacturerName(), "Unknown");
    EXPECT_FALSE (device.XisProxyOnline());
    EXPECT_EQ (device.XgetComponentWidth(), 200);
    EXPECT_EQ (device.XgetComponentHeight(), 300);

    // The target carries a name of its own, so a clone that touched it would show; the refused
    // call leaves the name and logs one error line.
    XPhysicalDevice other (nullptr);
    other.XsetName ("Kept");
    device.XobjectClone (&other, true);
    EXPECT_EQ (other.XgetName(), "Kept");
    EXPECT_EQ (log.levelAndTextLines (true),
               (std::vector<std::string> { "ERROR|XPhysicalDevice::XobjectClone: Does NOT support object clone for Physical Device!" }));
}

TEST (XPhysicalDevice, FactoryBuildsDeviceOverTheProxyItIsGiven)
{
    // The raw pointer is kept for the comparison below: the proxy must hand back this very record,
    // not an equal copy.
    auto* record = new XDeviceID();
    record->XsetName ("From Factory");
    record->XsetDeviceID (42);
    std::unique_ptr<XBaseObject> proxyObject (XBaseObject::XcreateObject (300000, nullptr, record));
    auto* proxy = dynamic_cast<XDeviceProxy*> (proxyObject.get());
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetDeviceID(), record);

    // The third argument carries the source object, here the proxy, as it carried the record
    // above. Declared after proxyObject, the device is destroyed before the proxy it points to.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XPhysicalDevice::XOBJECT_ID, nullptr, proxyObject.get()));
    auto* device = dynamic_cast<XPhysicalDevice*> (object.get());
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetProxy(), proxy);
    EXPECT_EQ (device->XgetName(), "From Factory");
    EXPECT_EQ (device->XgetDeviceID64(), 42u);
}

// The repeated add of first neither counts nor moves it: the list stays first, second, and walking
// it from the end gives 2, 1. Had it moved to the end, the result would be 1, 2.
TEST (XPhysicalDevice, TellsListenersLastToFirstWhenItGoes)
{
    std::vector<int> order;
    struct Ordered : XPhysicalDeviceStatusListener
    {
        Ordered (std::vector<int>& o, int i) : log (o), id (i) {}
        void XphysicalDeviceDeleted (XPhysicalDevice*) override { log.push_back (id); }
        std::vector<int>& log;
        int id;
    };
    // Both listeners live outside the inner block because the device calls them while it is
    // destroyed at the end of that block.
    Ordered first (order, 1), second (order, 2);
    {
        XPhysicalDevice device (nullptr);
        device.XaddStatusListener (&first);
        device.XaddStatusListener (&second);
        device.XaddStatusListener (&first);
        device.XaddStatusListener (nullptr);
        EXPECT_EQ (device.XgetNumStatusListeners(), 2);
    }
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));
}

// Online needs the whole chain. The parts below withhold the proxy's flag, then the id, then the
// proxy itself.
TEST (XBaseDevice, MappedDeviceIsOnlineOnlyWithIdDeviceProxyAndOnlineFlag)
{
    FakeNetworkDevice net (0x10, "Amp Rack");
    FakeProjectDevice device (net.physical.get());
    device.XobjectInitialize();
    EXPECT_EQ (device.XgetMappedDeviceID(), 0x10u);
    EXPECT_EQ (device.XgetMappedPhysicalDevice(), net.physical.get());
    EXPECT_TRUE (device.XisMapped());
    EXPECT_EQ (device.XgetMappedDeviceName(), "Amp Rack");
    EXPECT_EQ (device.XgetMappedProxyDeviceID(), 0x10u);
    EXPECT_FALSE (device.XisMappedDeviceOnline());
    net.setOnline (true);
    EXPECT_TRUE (device.XisMappedDeviceOnline());
    EXPECT_TRUE (device.XgetMappedDeviceOnline());

    // The same device under id 0 counts as not mapped.
    FakeProjectDevice zeroId;
    zeroId.mapTo (net.physical.get(), 0);
    EXPECT_FALSE (zeroId.XisMapped());
    EXPECT_FALSE (zeroId.XisMappedDeviceOnline());

    // A physical device without proxy is never online.
    XPhysicalDevice bare (nullptr);
    FakeProjectDevice noProxy;
    noProxy.mapTo (&bare, 7);
    EXPECT_FALSE (noProxy.XisMappedDeviceOnline());
    EXPECT_EQ (noProxy.XgetMappedDeviceName(), "");
}

// A project device may stand in the listener list once at most, or a single unmap would leave an
// entry pointing at it.
TEST (XBaseDevice, MappingTwiceListensOnceAndUnmappingLeaves)
{
    FakeNetworkDevice net (0x20, "Rack");
    FakeProjectDevice device;
    device.mapTo (net.physical.get());
    device.mapTo (net.physical.get());
    EXPECT_EQ (net.physical->XgetNumStatusListeners(), 1);
    EXPECT_TRUE (device.XunmapPhysicalDevice());
    EXPECT_EQ (net.physical->XgetNumStatusListeners(), 0);
    EXPECT_EQ (device.XgetMappedDeviceID(), 0u);
    EXPECT_EQ (device.XgetMappedPhysicalDevice(), nullptr);
    EXPECT_EQ (device.XgetDeviceImageName(), "device_default_png");
}

TEST (XBaseDevice, UnmapsWhenItsPhysicalDeviceGoesButNotForAnother)
{
    FakeNetworkDevice mapped (0x30, "Mapped"), other (0x31, "Other");
    FakeProjectDevice device (mapped.physical.get());
    // Registers the project device by hand on a device it is not mapped to, so the callback for
    // the wrong device really arrives and has to be told apart by its argument.
    other.physical->XaddStatusListener (&device);
    other.removePhysical();
    EXPECT_EQ (device.XgetMappedPhysicalDevice(), mapped.physical.get());
    mapped.setOnline (true);
    // Read while the mapping still stands; this true is the value the last check expects after id
    // and pointer have been cleared.
    EXPECT_TRUE (device.XgetMappedDeviceOnline());
    mapped.removePhysical();
    EXPECT_EQ (device.XgetMappedPhysicalDevice(), nullptr);
    EXPECT_EQ (device.XgetMappedDeviceID(), 0u);
    // Nothing mapped: the last flag read stays.
    EXPECT_TRUE (device.XgetMappedDeviceOnline());
}

// The physical device outlives the project device here, so the project device has to leave the
// listener list as it is destroyed; a later walk would otherwise call a dead object.
TEST (XBaseDevice, ProjectDeviceLeavesItsPhysicalDeviceWhenDeleted)
{
    FakeNetworkDevice net (0x40, "Rack");
    {
        FakeProjectDevice device (net.physical.get());
        EXPECT_EQ (net.physical->XgetNumStatusListeners(), 1);
    }
    EXPECT_EQ (net.physical->XgetNumStatusListeners(), 0);
}

TEST (XBaseDevice, ControlAddressFromTheText)
{
    struct Case { const char* text; juce::uint64 address; };
    const Case cases[] = {
        { "192.168.1.10", 0x0F000000C0A8010Aull },
        { "10.0.0.1", 0x0F0000000A000001ull },
        { "255.255.255.255", 0x0F000000FFFFFFFFull },
        { "abc", 0x0F00000000000000ull },
        { "192.168.1", 0x0F00000000000000ull },
        { "192.168.1.256", 0x0F00000000000000ull },
        { "1.2.3.4.5", 0x0F00000000000000ull },
        { "1.2..4", 0x0F00000000000000ull },
        { "-1.2.3.4", 0x0F00000000000000ull },
    };
    for (const auto& c : cases)
    {
        FakeProjectDevice device;
        // Malformed text is accepted too: the call returns true and stores it unchanged, so
        // XhasControlIP tells that a text is there, not that it parses. Clearing takes the address
        // to 0, without the top byte.
        EXPECT_TRUE (device.XsetControlIP (c.text));
        EXPECT_EQ (device.XgetControlIP(), c.text);
        EXPECT_TRUE (device.XhasControlIP());
        EXPECT_EQ (device.XgetControlAddress(), c.address) << c.text;
        EXPECT_TRUE (device.XclearControlIP());
        EXPECT_EQ (device.XgetControlAddress(), 0u);
        EXPECT_FALSE (device.XhasControlIP());
    }
}

TEST (XBaseDevice, ADeviceOfNoFamilyUsesNoControlIP)
{
    // The card-based devices answer the conflict (XDorvanBaseDeviceTest).
    FakeProjectDevice device;
    device.XobjectInitialize();
    device.XsetName ("Lobby DSP");
    device.XsetControlIP ("10.0.0.5");
    juce::String message = "untouched";
    EXPECT_FALSE (device.XisControlIPInUse ("10.0.0.5", message));
    EXPECT_FALSE (device.XcheckControlIPConflict ("10.0.0.5", message));
    EXPECT_EQ (message, "untouched");
}

TEST (XBaseDevice, DefaultsOfADeviceOfNoFamily)
{
    FakeProjectDevice device;
    device.XobjectInitialize();
    int code = 0;
    juce::String messages;
    EXPECT_FALSE (device.XisDSPDevice());
    EXPECT_FALSE (device.XhasConfigMap());
    EXPECT_FALSE (device.XhasControlMap());
    EXPECT_EQ (device.XgetDSPDeviceType(), 0);
    EXPECT_EQ (device.XgetDeviceGenericParameterID(), nullptr);
    EXPECT_EQ (device.XgetManufacturerName(), "Unknown");
    EXPECT_TRUE (device.XcheckBeforeSave (code, messages));
    EXPECT_TRUE (device.XprepareOnline (code, messages));
    EXPECT_TRUE (device.XpushDesign (nullptr, 0, 0, 0));
    EXPECT_EQ (code, 0);
    EXPECT_EQ (messages, "");
    EXPECT_EQ (device.XgetObjectKindBits() & 0x1, 0x1);
}

// The return value tells whether the component is a project device, not whether it is mapped: an
// unmapped one gives true with id 0 and an empty name.
TEST (XProjectDeviceQuery, AnswersForProjectDevicesOnly)
{
    FakeNetworkDevice net (0x55, "Ceiling Amp");
    FakeProjectDevice mapped (net.physical.get());
    FakeProjectDevice unmapped;
    XConnectivityComponent plain;

    XProjectDeviceQuery::XMapping mapping;
    ASSERT_TRUE (XProjectDeviceQuery::XqueryProjectDevice (&mapped, mapping));
    EXPECT_EQ (mapping.deviceId, 0x55u);
    EXPECT_EQ (mapping.deviceName, "Ceiling Amp");

    // Stale values are planted so that the query is seen to overwrite them on success and, below,
    // to leave the id 9 alone when it returns false.
    mapping = { 9, "stale" };
    ASSERT_TRUE (XProjectDeviceQuery::XqueryProjectDevice (&unmapped, mapping));
    EXPECT_EQ (mapping.deviceId, 0u);
    EXPECT_EQ (mapping.deviceName, "");

    mapping = { 9, "stale" };
    EXPECT_FALSE (XProjectDeviceQuery::XqueryProjectDevice (&plain, mapping));
    EXPECT_FALSE (XProjectDeviceQuery::XqueryProjectDevice (nullptr, mapping));
    EXPECT_EQ (mapping.deviceId, 9u);
}
