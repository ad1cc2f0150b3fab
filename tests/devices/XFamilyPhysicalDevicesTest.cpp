// The family classes: what the factory makes for each type id (tile, size,
// manufacturer, image), the older family's audio-network addresses and the
// USB upgrade messages.
#include "PhysicalDeviceTestSupport.h"
#include "core/object/XObjectFactory.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XCorvindaleDSPPhysicalDevice.h"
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
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeProjectDevice.h"
#include <gtest/gtest.h>
#include <memory>

using namespace physicaltest;
using namespace morixtest::fakes;

namespace
{
    // Builds a definition from a one-element document in which only ID and NAME are fixed. The
    // attributes are spliced into the tag as they stand, so the caller writes complete
    // NAME="value" pairs with their quotes. The caller owns the result and must keep it alive for
    // as long as a proxy holds its address.
    std::unique_ptr<XDorvanDeviceDefinition> definition (const juce::String& attributes)
    {
        auto made = std::make_unique<XDorvanDeviceDefinition>();
        auto element = juce::parseXML ("<DEFINITION ID=\"700100\" NAME=\"DEF\" " + attributes + "/>");
        made->XloadXML (element.get());
        return made;
    }
}

TEST (XFamilyPhysicalDevices, ClassTable)
{
    // One row for each type id. The view id does not identify a class: 320009 and 320011 share
    // 410009, and 320012 and 320014 share 410011.
    const struct
    {
        int typeId;
        XClassKey key;
        int viewId, width, height;
        // A function rather than a ready proxy, so that each row's proxy is made and destroyed
        // within its own turn of the loop.
        std::function<XDeviceProxy*()> proxy;   // the kind the class works with
        bool family;                            // reads its definition's manufacturer
        // Where family is false this name is also expected with a proxy, so 320010 says "Bernow"
        // in both halves of the loop.
        const char* manufacturerWithoutProxy;
    } rows[] = {
        { 320000, XClassKey::XPhysicalDevice, 410000, 200, 300, [] { return new FakeDeviceProxy (new XDeviceID()); }, false, "Unknown" },
        { 320001, XClassKey::XHalvorinPhysicalDevice, 410001, 250, 120, [] { return new FakeHalvorinDeviceProxy (new XHalvorinDeviceID()); }, true, "Unknown" },
        { 320002, XClassKey::XHalvorinDSPPhysicalDevice, 410002, 250, 120, [] { return new FakeHalvorinDSPDeviceProxy (new XHalvorinDeviceID()); }, true, "Unknown" },
        { 320003, XClassKey::XHalvorinMiniPhysicalDevice, 410003, 250, 120, [] { return new FakeHalvorinMiniDeviceProxy (new XHalvorinDeviceID()); }, true, "Unknown" },
        { 320004, XClassKey::XHalvorinTouchPhysicalDevice, 410004, 250, 120, [] { return new FakeHalvorinTouchDeviceProxy (new XHalvorinDeviceID()); }, true, "Unknown" },
        { 320005, XClassKey::XHalvorinPCPhysicalDevice, 410005, 250, 120, [] { return new FakeHalvorinPCDeviceProxy (new XHalvorinDeviceID()); }, true, "Unknown" },
        { 320006, XClassKey::XHalvorinSMPhysicalDevice, 410006, 250, 120, [] { return new FakeHalvorinSMDeviceProxy (new XHalvorinDeviceID()); }, true, "Unknown" },
        { 320008, XClassKey::XDorvanDSPPhysicalDevice, 410008, 250, 120, [] { return new FakeDorvanDSPDeviceProxy (new XDorvanDeviceID()); }, true, "Unknown" },
        { 320009, XClassKey::XDorvanControlPhysicalDevice, 410009, 250, 120, [] { return new FakeDorvanControlDeviceProxy (new XHalvorinDeviceID()); }, true, "Unknown" },
        { 320010, XClassKey::XKovraPhysicalDevice, 410010, 250, 120, [] { return new FakeKovraDeviceProxy (new XDeviceID()); }, false, "Bernow" },
        { 320011, XClassKey::XVistapPhysicalDevice, 410009, 250, 120, [] { return new FakeVistapDeviceProxy (new XDorvanDeviceID()); }, true, "Unknown" },
        { 320012, XClassKey::XKelpoPhysicalDevice, 410011, 250, 120, [] { return new FakeKelpoDeviceProxy (new XDorvanDeviceID()); }, true, "Unknown" },
        { 320013, XClassKey::XDorvanDraskIOPhysicalDevice, 410012, 250, 120, [] { return new FakeDorvanDraskIODeviceProxy (new XDorvanDeviceID()); }, true, "Unknown" },
        { 320014, XClassKey::XDraskTemraPhysicalDevice, 410011, 250, 120, [] { return new FakeDraskTemraDeviceProxy (new XDorvanDeviceID()); }, true, "Unknown" },
        { 320015, XClassKey::XCorvindaleDSPPhysicalDevice, 410013, 200, 300, [] { return new FakeCorvindaleDSPDeviceProxy (new XDeviceID()); }, false, "Unknown" },
    };
    // Shared by all rows and declared before the loop, so it outlives every proxy that gets its
    // address. Both values differ from the defaults "Unknown" and "device_default_png", so finding
    // them later proves that the definition was read.
    const auto makers = definition ("MANUFACTURER=\"Makers Ltd\" IMAGE=\"rack_png\" BOOT_ID=\"0x5020\"");

    for (const auto& row : rows)
    {
        // First half of a row: without a proxy the object must still answer with its class's fixed
        // view id and size, and with the default picture.
        std::unique_ptr<XBaseObject> bare (XBaseObject::XcreateObject (row.typeId, nullptr, nullptr));
        // A fatal check, because the next line dereferences the pointer. It ends the whole test,
        // so the rows after a failing one are not tried; the streamed type id tells which row it
        // was.
        ASSERT_NE (bare, nullptr) << row.typeId;
        EXPECT_TRUE (XObjectFactory::XisOfClass (*bare, row.key)) << row.typeId;
        auto* device = dynamic_cast<XPhysicalDevice*> (bare.get());
        ASSERT_NE (device, nullptr) << row.typeId;
        EXPECT_EQ (device->XgetProxy(), nullptr);
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), row.viewId) << row.typeId;
        EXPECT_EQ (device->XgetComponentWidth(), row.width) << row.typeId;
        EXPECT_EQ (device->XgetComponentHeight(), row.height) << row.typeId;
        EXPECT_EQ (device->XgetManufacturerName(), row.manufacturerWithoutProxy) << row.typeId;
        EXPECT_EQ (device->XgetDeviceImageName(), "device_default_png") << row.typeId;

        // Declared before the device that uses it, so that at the end of the turn the device is
        // destroyed first and never outlives its proxy.
        std::unique_ptr<XDeviceProxy> proxy (row.proxy());
        // The cast has to succeed for every row whose family flag is true, or the manufacturer
        // check below would meet the class's default. The cache is filled before the device is
        // created, so it does not matter when the device reads it.
        if (auto* family = dynamic_cast<XHalvorinDeviceProxy*> (proxy.get()))
            family->XsetDeviceDefinitionCache (makers.get());
        std::unique_ptr<XBaseObject> withProxy (XBaseObject::XcreateObject (row.typeId, nullptr, proxy.get()));
        auto* mapped = dynamic_cast<XPhysicalDevice*> (withProxy.get());
        ASSERT_NE (mapped, nullptr) << row.typeId;
        EXPECT_EQ (mapped->XgetProxy(), proxy.get()) << row.typeId;
        EXPECT_EQ (mapped->XgetNetworkViewGUIObjectID(), row.viewId) << row.typeId;
        // A family row takes "Makers Ltd" from the cached definition; any other row keeps the name
        // it had without a proxy, although a proxy is now present.
        EXPECT_EQ (mapped->XgetManufacturerName(), row.family ? "Makers Ltd" : row.manufacturerWithoutProxy) << row.typeId;
        // The adapter's proxy names a picture of its own.
        const juce::String image = row.family ? "rack_png" : row.typeId == 320010 ? "device_kovra_png" : "device_default_png";
        EXPECT_EQ (mapped->XgetDeviceImageName(), image) << row.typeId;
        // Compares addresses, not contents: the device must hand out the very object that was put
        // in the proxy's cache.
        if (auto* family = dynamic_cast<XHalvorinPhysicalDevice*> (mapped))
            EXPECT_EQ (family->XgetDeviceDefinition(), makers.get()) << row.typeId;
    }

    // A class's own operations find nothing in a proxy of another kind.
    FakeDeviceProxy plain (new XDeviceID());
    // Built directly, with a proxy that carries no family definition. The answers are null and
    // "Unknown", the same name as with no proxy at all.
    XHalvorinPhysicalDevice older (&plain);
    EXPECT_EQ (older.XgetDeviceDefinition(), nullptr);
    EXPECT_EQ (older.XgetManufacturerName(), "Unknown");
}

TEST (XFamilyPhysicalDevices, ImageWithoutProxyComesFromTheDevicesOwnDefinition)
{
    // Supplies a definition under the type id that is created below. ClassTable expects
    // "device_default_png" for this id without a proxy, so these definitions must not outlast this
    // test.
    ScopedDeviceDefinitions definitions ({ { 320008, "IMAGE=\"dsp_rack_png\"" } });
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (320008, nullptr, nullptr));
    auto* device = dynamic_cast<XPhysicalDevice*> (object.get());
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetDeviceImageName(), "dsp_rack_png");
}

TEST (XFamilyPhysicalDevices, OlderFamilyDanteAddressesWithAndWithoutAPairedProxy)
{
    morixtest::LogFileCapture log;
    auto* record = halvorinRecord (3, "Older");
    const juce::uint8 ip[] = { 192, 168, 5, 9 }, mask[] = { 255, 255, 255, 0 }, gateway[] = { 192, 168, 5, 1 };
    // Only interface 1 is filled in. The loop below still reads these values for 0, 2 and -1,
    // which shows that the device does not use the number.
    record->XsetDanteIPAddress (1, ip);
    record->XsetDanteSubnetMask (1, mask);
    record->XsetDanteGateway (1, gateway);
    record->XsetDanteDHCP (1, false);
    FakeHalvorinDSPDeviceProxy proxy (record);
    XHalvorinDSPPhysicalDevice device (&proxy);

    // Through the device itself, whatever the interface number, and no log line.
    for (int i : { 0, 1, 2, -1 })
    {
        // Fatal, since the next line indexes the returned array.
        ASSERT_NE (device.XgetDanteDeviceIp (i), nullptr);
        // The last bytes are enough to tell the three arrays apart: 9 for the address, 0 for the
        // mask and 1 for the gateway, so swapped getters would show.
        EXPECT_EQ (device.XgetDanteDeviceIp (i)[3], 9) << i;
        EXPECT_EQ (device.XgetDanteDeviceSubnetMask (i)[3], 0) << i;
        EXPECT_EQ (device.XgetDanteDeviceGateway (i)[3], 1) << i;
        EXPECT_FALSE (device.XgetDanteDeviceDHCP (i)) << i;
    }
    EXPECT_EQ (errorLines (log), Lines {});

    // A paired Dante proxy answers instead; it logs its own line for 2.
    FakeDanteDeviceProxy dante (makeDanteRecord ("DANTE_NUM_INTERFACE=\"1\" DANTE_IP_ADDRESS_0=\"10.1.1.7\" DANTE_DHCP_0=\"TRUE\""));
    device.XsetDanteProxy (&dante);
    EXPECT_EQ (device.XgetDanteDeviceIp (0)[3], 7);
    EXPECT_TRUE (device.XgetDanteDeviceDHCP (0));
    // With one interface reported, 2 is out of range. The result is null; the device does not fall
    // back to its own address ending in 9.
    EXPECT_EQ (device.XgetDanteDeviceIp (2), nullptr);
    EXPECT_EQ (errorLines (log), Lines { "XDanteDeviceProxy->XgetDanteDeviceIp: Invalid interface Number 2" });
    device.XsetDanteProxy (nullptr);   // the proxy goes first: unpair as the manager does

    // Neither: null and false.
    XHalvorinDSPPhysicalDevice none (nullptr);
    EXPECT_EQ (none.XgetDanteDeviceIp (0), nullptr);
    EXPECT_FALSE (none.XgetDanteDeviceDHCP (0));
}

TEST (XFamilyPhysicalDevices, CurrentFamilyAudioNetworkAddressesComeFromItsRecord)
{
    auto* record = dorvanRecord (4, "Current");
    const juce::uint8 ip[] = { 172, 16, 0, 44 };
    record->XsetDanteIPAddress (1, ip);
    record->XsetDanteDHCP (1, true);
    FakeDorvanDSPDeviceProxy proxy (record);
    XDorvanDSPPhysicalDevice device (&proxy);
    // The address is asked for with the interface number that was set, but DHCP with 0, although
    // only interface 1 was written: here too the number does not select the value.
    EXPECT_EQ (device.XgetDanteDeviceIp (1)[3], 44);
    EXPECT_TRUE (device.XgetDanteDeviceDHCP (0));
}

TEST (XFamilyPhysicalDevices, USBUpgradeMessages)
{
    morixtest::LogFileCapture log;
    std::vector<std::string> journal;
    // Both listeners write into one journal under their own prefix, so the order of calls between
    // them can be checked as well as the calls themselves.
    RecordingListener first (journal, "1"), second (journal, "2");
    FakeHalvorinTouchDeviceProxy proxy (halvorinRecord (8, "Touch"));
    XHalvorinTouchPhysicalDevice device (&proxy);
    device.XaddStatusListener (&first);
    device.XaddStatusListener (&second);
    ChangeCounter changes (device);

    // Listener 2 was added last and is expected first: the listeners are called in reverse order
    // of adding.
    const struct
    {
        const char* message;
        Lines calls;
    } rows[] = {
        { "l", { "2:usb 0 0", "1:usb 0 0" } },
        { "m", { "2:usb 1 0", "1:usb 1 0" } },
        { "n", { "2:usb 0 1", "1:usb 0 1" } },
    };
    for (const auto& row : rows)
    {
        // Emptied for each row, so that the comparison sees the calls of this message alone.
        journal.clear();
        device.actionListenerCallback (row.message);
        EXPECT_EQ (journal, row.calls) << row.message;
        // Expecting 1 for every row relies on take() starting the count again; each message makes
        // exactly one change notification, however many listeners there are.
        EXPECT_EQ (changes.take(), 1) << row.message;
    }

    // Other messages go to the base; a proxy of another kind sends none of these.
    journal.clear();
    device.actionListenerCallback ("e");
    EXPECT_EQ (journal, (Lines { "2:state", "1:state" }));
    FakeDeviceProxy plain (new XDeviceID());
    XHalvorinPhysicalDevice other (&plain);
    other.XaddStatusListener (&first);
    ChangeCounter otherChanges (other);
    journal.clear();
    // The same "m" gave "usb 1 0" above. With the plain proxy it reaches no listener, counts no
    // change and logs no error.
    other.actionListenerCallback ("m");
    EXPECT_EQ (journal, Lines {});
    EXPECT_EQ (otherChanges.take(), 0);
    EXPECT_EQ (errorLines (log), Lines {});
}
