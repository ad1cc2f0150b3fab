#pragma once
// A project device of no family, and a network device it can be mapped to:
// a physical device with a proxy that owns a real identity record. Tests of
// the model, the project and the device model share them.
//
//     FakeNetworkDevice net (0x1122334455667788ull, "Stage Rack");
//     FakeProjectDevice device (net.physical.get());   // mapped
//     net.setOnline (true);
#include "devices/XBaseDevice.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XPhysicalDevice.h"
#include "model/XConnectivityComponent.h"
#include "proxies/XDeviceProxy.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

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

    // Project devices of the families the project tells apart, each its own
    // class so that the factory's class check knows them, each written under
    // the element name the project accepts for its family:
    //
    //     auto r = ScopedClassRegistration::withCreator<FakeSiteMasterDevice, XPhysicalDevice> (XClassKey::XHalvorinSMDevice);
    enum class FakeDeviceFamily { control, siteMaster, console, generic };

    template <FakeDeviceFamily family>
    class FakeFamilyDevice : public FakeProjectDevice
    {
    public:
        using FakeProjectDevice::FakeProjectDevice;
        bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override
        {
            return writeFamilyDevice (family, *this, out, withSubRecords, optionValue, optionFlag);
        }
    };

    // "\n<TAG", the connectivity component's element, "\n</TAG>".
    bool writeFamilyDevice (FakeDeviceFamily family, XConnectivityComponent& device, juce::OutputStream& out,
                            bool withSubRecords, int optionValue, bool optionFlag);

    // DORVAN_CONTROL_DEVICE
    using FakeControlDevice = FakeFamilyDevice<FakeDeviceFamily::control>;
    // HALVORIN_SITE_MANAGER_DEVICE
    using FakeSiteMasterDevice = FakeFamilyDevice<FakeDeviceFamily::siteMaster>;
    // KANDUCONSOLE_DEVICE (its kind is COMPILE_TYPE of its definition)
    using FakeConsoleDevice = FakeFamilyDevice<FakeDeviceFamily::console>;
    // GENERIC_DEVICE (addressed by control IP when its definition says CTL_MAP)
    using FakeGenericDevice = FakeFamilyDevice<FakeDeviceFamily::generic>;

    // A main-family DSP device whose schematic is a set of module component
    // ids; each module keeps its 3rd-party control entries (key -> name), at
    // most kMaxEntries on the device. Every add and remove is recorded.
    class FakeDorvanDSPDevice : public XDorvanDSPDevice
    {
    public:
        static constexpr int kMaxEntries = 4;

        using XDorvanDSPDevice::XDorvanDSPDevice;
        bool XaddThirdPartyControl (int key, int moduleCompId, const juce::String& name) override;
        bool XremoveThirdPartyControl (int key, int moduleCompId) override;

        std::vector<int> modules;
        std::map<int, std::map<int, juce::String>> entries;
        std::vector<std::string> calls;
    };

    // Device definitions served to the definition libraries for the life of
    // the object: current-family rows (attributes such as SCHEDULER="TRUE",
    // CONTROLLER="TRUE", CTL_MAP="TRUE") and older-family rows
    // (COMPILE_TYPE="HALVORIN_SITE_MANAGER"). The libraries are cleared again
    // on destruction.
    class ScopedDeviceDefinitions
    {
    public:
        struct Row
        {
            int id;
            std::string attributes;
            bool olderFamily = false;
        };
        explicit ScopedDeviceDefinitions (const std::vector<Row>& rows);
        ~ScopedDeviceDefinitions();
    };
}
