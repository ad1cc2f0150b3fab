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
#include "project/XProjectDeviceIDMaps.h"
#include "project/XProjectLuaDriverInterfaces.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDeviceGenericParameterID.h"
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

    // What a fake device does when the project saves: its check before the
    // save passes unless told otherwise (then it adds its message and code),
    // it keeps every set of device-id maps it is handed, and it may hold a
    // generic parameter record.
    struct FakeSaveBehaviour
    {
        bool check (int& errorCode, juce::String& messages) const
        {
            if (checkPasses)
                return true;
            errorCode = checkCode;
            messages << checkMessage;
            return false;
        }

        bool checkPasses = true;
        int checkCode = 0;
        juce::String checkMessage;
        std::vector<XProjectDeviceIDMaps> receivedMaps;
        std::unique_ptr<XDeviceGenericParameterID> genericParameters;
    };

    // A project device: a connectivity component (kind bit 0x1, its own
    // component id as owner device id) that is also an XBaseDevice. Points
    // are added by the test.
    class FakeProjectDevice : public XConnectivityComponent, public XBaseDevice, public FakeSaveBehaviour
    {
    public:
        explicit FakeProjectDevice (XPhysicalDevice* physicalDevice = nullptr);
        void XobjectInitialize() override;
        bool XcheckBeforeSave (int& errorCode, juce::String& messages) override { return check (errorCode, messages); }
        void XapplyDeviceIDMaps (const XProjectDeviceIDMaps& maps) override { receivedMaps.push_back (maps); }
        XDeviceGenericParameterID* XgetDeviceGenericParameterID() override
        {
            return genericParameters != nullptr ? genericParameters.get() : XBaseDevice::XgetDeviceGenericParameterID();
        }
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
    enum class FakeDeviceFamily { control, siteMaster, generic, wallController };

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
    bool writeTaggedDevice (const char* tag, XConnectivityComponent& device, juce::OutputStream& out, bool withSubRecords,
                            int optionValue, bool optionFlag);
    bool writeFamilyDevice (FakeDeviceFamily family, XConnectivityComponent& device, juce::OutputStream& out,
                            bool withSubRecords, int optionValue, bool optionFlag);

    // DORVAN_CONTROL_DEVICE
    using FakeControlDevice = FakeFamilyDevice<FakeDeviceFamily::control>;
    // HALVORIN_SITE_MANAGER_DEVICE
    using FakeSiteMasterDevice = FakeFamilyDevice<FakeDeviceFamily::siteMaster>;
    // GENERIC_DEVICE (addressed by control IP when its definition says CTL_MAP)
    using FakeGenericDevice = FakeFamilyDevice<FakeDeviceFamily::generic>;
    // KELPO_DEVICE
    using FakeWallControllerDevice = FakeFamilyDevice<FakeDeviceFamily::wallController>;

    // KANDUCONSOLE_DEVICE: a console device carries the DSP device interface;
    // it is a DSP device when its definition's COMPILE_TYPE is 1.
    class FakeConsoleDevice : public FakeProjectDevice, public XDSPBaseDevice
    {
    public:
        using FakeProjectDevice::FakeProjectDevice;
        bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
        bool XisDSPDevice() override;
        bool XisThirdPartyNameFree (const juce::String& name) override { return ! xisThirdPartyNameRegistered (name); }
        int XgetThirdPartyControlCount() override { return xgetThirdPartyCount(); }
        bool XaddThirdPartyControl (int, int, const juce::String&) override { return false; }
        bool XremoveThirdPartyControl (int, int) override { return false; }
    };

    // DANTE_DEVICE driven by a custom Lua driver (4000000-5999999). Its
    // driver check fails for the ids in `invalidDrivers` ("<name>: Object ID
    // not Lua device") and moves the ids in `driverMoves` to their new id.
    class FakeDanteLuaDevice : public FakeProjectDevice, public XProjectLuaDriverDevice
    {
    public:
        using FakeProjectDevice::FakeProjectDevice;
        bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
        bool XcheckValidCustomLuaDriver (int& newDriverId, bool& changed, juce::String& errorText) override;
        void XsetObjectID (int objectId) override;

        static inline std::map<int, int> driverMoves;
        static inline std::vector<int> invalidDrivers;
        static inline int checks = 0;
        std::vector<int> retyped;
    };

    // A panel control or control-logic module bound to generic parameters;
    // keeps the driver-id maps it was handed.
    class FakeGenericParameterControl : public XNamedComponent, public XProjectGenericParameterUser
    {
    public:
        void XlookupGenericParameter (const std::map<juce::uint16, int>& driverIds) override { received.push_back (driverIds); }
        std::vector<std::map<juce::uint16, int>> received;
    };

    // A main-family DSP device whose schematic is a set of module component
    // ids; each module keeps its 3rd-party control entries (key -> name), at
    // most kMaxEntries on the device. Every add and remove is recorded.
    class FakeDorvanDSPDevice : public XDorvanDSPDevice, public FakeSaveBehaviour
    {
    public:
        static constexpr int kMaxEntries = 4;

        using XDorvanDSPDevice::XDorvanDSPDevice;
        bool XcheckBeforeSave (int& errorCode, juce::String& messages) override { return check (errorCode, messages); }
        void XapplyDeviceIDMaps (const XProjectDeviceIDMaps& maps) override { receivedMaps.push_back (maps); }
        // Maps to the physical device under its record's id.
        void mapTo (XPhysicalDevice* device)
        {
            if (device != nullptr)
                xmapTo (device, device->XgetDeviceID64());
        }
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
