#pragma once
// A project device of no family, and a network device it can be mapped to:
// a physical device with a proxy that owns a real identity record. Tests of
// the model, the project and the device model share them.
//
//     FakeNetworkDevice net (0x1122334455667788ull, "Stage Rack");
//     FakeProjectDevice device (net.physical.get());   // mapped
//     net.setOnline (true);
#include "devices/XBaseDevice.h"
#include "devices/XPhysicalDevice.h"
#include "model/XConnectivityComponent.h"
#include "proxies/XDeviceProxy.h"
#include <memory>

namespace morixtest::fakes
{
    // A device found on the network: a proxy owning an identity record with
    // the id, name and model given, and the physical device over it.
    struct FakeNetworkDevice
    {
        FakeNetworkDevice (juce::uint64 id, const juce::String& name, const juce::String& model = "FAKE-MODEL");
        ~FakeNetworkDevice();

        void setOnline (bool online) { proxy->XsetOnlineFlag (online); }
        // Deletes the physical device (its listeners are told); the proxy stays.
        void removePhysical() { physical.reset(); }

        std::unique_ptr<XDeviceProxy> proxy;
        std::unique_ptr<XPhysicalDevice> physical;
    };

    // A project device: a connectivity component (kind bit 0x1, its own
    // component id as owner device id) that is also an XBaseDevice. Points
    // are added by the test.
    class FakeProjectDevice : public XConnectivityComponent, public XBaseDevice
    {
    public:
        explicit FakeProjectDevice (XPhysicalDevice* physicalDevice = nullptr);
        void XobjectInitialize() override;
        int XgetOwnerDeviceID() override { return XgetComponentID(); }
        bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;

        // Maps to the physical device under its record's id (listener once).
        void mapTo (XPhysicalDevice* device);
        // Maps under a given id, as a family's load does.
        void mapTo (XPhysicalDevice* device, juce::uint64 id) { xmapTo (device, id); }
        // The defaults of the definition-driven answers, for the tests.
        using XBaseDevice::xgetDeviceDefinition;
    };
}
