#pragma once
// A project device of no family, and a network device it can be mapped to:
// a physical device with a proxy that owns a real identity record. Tests of
// the model, the project and the device model share them.
//
//     FakeNetworkDevice net (0x1122334455667788ull, "Stage Rack");
//     FakeProjectDevice device (net.physical.get());   // mapped
//     net.setOnline (true);
#include "devices/XBaseDevice.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XDorvanBaseDevice.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XPhysicalDevice.h"
#include "model/XConnectivityComponent.h"
#include "project/XDocumentContainer.h"
#include "project/XProjectControlDeviceTargets.h"
#include "project/XProjectDeviceIDMaps.h"
#include "project/XProjectLuaDriverInterfaces.h"
#include "project/XProjectPushContext.h"
#include "proxies/XDeviceProxy.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeModelObjects.h"
#include "records/XDeviceGenericParameterID.h"
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class XDorvanDeviceID;

namespace morixtest::fakes
{
    // A physical device whose firmware mode, Dante rate and family a test
    // sets (mode 1: the firmware matches).
    class FakePhysicalDevice : public XPhysicalDevice
    {
    public:
        using XPhysicalDevice::XPhysicalDevice;
        int XgetFirmwareMode() override { return firmwareMode; }
        bool XisDanteDevice() override { return dante; }
        juce::int64 XgetDanteSamplingRate() override { return danteRate; }
        bool XisMainFamilyDSPDevice() override { return mainFamilyDSP; }
        // As a main-family DSP device answers: from its proxy's main-family record.
        void XgetReportedRoles (bool& scheduler, bool& controller, juce::String& schedulerHash,
                                juce::String& controllerHash) override;

        int firmwareMode = 1;
        bool dante = false;
        juce::int64 danteRate = 0;
        bool mainFamilyDSP = false;
    };

    // A device found on the network: a proxy owning an identity record with
    // the id, name and model given, and the physical device over it. With
    // `mainFamilyRecord` the record is the main family's (roles and hashes).
    struct FakeNetworkDevice
    {
        FakeNetworkDevice (juce::uint64 id, const juce::String& name, const juce::String& model = "FAKE-MODEL",
                           bool mainFamilyRecord = false);
        ~FakeNetworkDevice();

        FakeDeviceProxy& fakeProxy() { return static_cast<FakeDeviceProxy&> (*proxy); }
        FakePhysicalDevice& fakePhysical() { return static_cast<FakePhysicalDevice&> (*physical); }
        // The main family's record; null unless made with one.
        XDorvanDeviceID* mainRecord();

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

    // What a fake device does in the project-wide operations: its compile
    // gives the results set here (or fails with the code and message), its
    // push and its online preparation pass unless told otherwise, and each
    // call is written to the shared journal as "compile NAME", "push NAME
    // option value number", "prepare NAME", "ready NAME" (the online-ready step). `configMap` replaces the
    // definition's CONF_MAP when set.
    struct FakeDeviceOperations
    {
        bool compile (const juce::String& name, bool& target, juce::String& name2, bool& online, int& statusOut,
                      juce::String& messages, int& errorCode);
        bool push (const juce::String& name, juce::uint8 option, juce::uint8 value, int number);
        bool prepare (const juce::String& name, int& errorCode, juce::String& messages);
        bool ready (const juce::String& name, int& level, juce::String& message);

        bool compilePasses = true;
        int compileCode = 2;
        juce::String compileMessage;
        bool targetFlag = true;
        juce::String targetName;
        bool onlineFlag = false;
        int status = 0;
        bool pushPasses = true;
        juce::String pushMessage;
        bool preparePasses = true;
        bool readyPasses = true;
        juce::String prepareMessage;
        std::optional<bool> configMap;
        std::vector<XProjectDeviceIDMaps> compiledWith;
        std::vector<juce::String> collectedTargets;   // names of the lists a control device was shown
        static inline std::vector<juce::String> journal;
    };

    // A project device: a connectivity component (kind bit 0x1, its own
    // component id as owner device id) that is also an XBaseDevice. Points
    // are added by the test.
    class FakeProjectDevice : public XConnectivityComponent,
                              public XBaseDevice,
                              public FakeSaveBehaviour,
                              public FakeDeviceOperations,
                              public XProjectControlDeviceTargets
    {
    public:
        bool XcompileDevice (const XProjectDeviceIDMaps& maps, bool& target, juce::String& name, bool& online,
                             int& statusOut, juce::String& messages, int& errorCode) override
        {
            compiledWith.push_back (maps);
            return compile (XgetName(), target, name, online, statusOut, messages, errorCode);
        }
        // As a device pushes: the mapped physical device joins the context's
        // list, a failure adds the push message to its error text.
        bool XpushDesign (XProjectPushContext* context, juce::uint8 option, juce::uint8 value, int number) override
        {
            const bool pushed = push (XgetName(), option, value, number);
            if (context != nullptr && XgetMappedPhysicalDevice() != nullptr)
                context->pushedDevices.add (XgetMappedPhysicalDevice());
            if (context != nullptr && ! pushed)
                context->errorText << pushMessage;
            return pushed;
        }
        bool XprepareOnline (int& errorCode, juce::String& messages) override
        {
            return prepare (XgetName(), errorCode, messages);
        }
        bool XcheckDeviceReady (int& level, juce::String& message) override { return ready (XgetName(), level, message); }
        // The families' answers from the definition of either family:
        // CONF_MAP (unless `configMap` is set), CTL_MAP and DSP_D_TYPE.
        bool XisConfigMappable() override;
        bool XisControlMappable() override;
        int XgetDSPDeviceType() override;
        // Records the names of the devices it was shown.
        void XcollectTargetDeviceNames (const juce::Array<XBaseObject*>& devices) override;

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

    // Project devices of the families the project tells apart (the generic
    // device, the controller and the site master are the real classes), each
    // its own class so that the factory's class check knows them, each
    // written under the element name the project accepts for its family:
    //
    //     auto r = ScopedClassRegistration::withCreator<FakeDanteDevice, XPhysicalDevice> (XClassKey::XDanteDevice);
    enum class FakeDeviceFamily { dante };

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

    // DANTE_DEVICE: a device of another maker whose operations a test programs
    // (addressed by control IP when its definition says CTL_MAP).
    using FakeDanteDevice = FakeFamilyDevice<FakeDeviceFamily::dante>;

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
    class FakeDorvanDSPDevice : public XDorvanDSPDevice, public FakeSaveBehaviour, public FakeDeviceOperations
    {
    public:
        bool XcompileDevice (const XProjectDeviceIDMaps& maps, bool& target, juce::String& name, bool& online,
                             int& statusOut, juce::String& messages, int& errorCode) override
        {
            compiledWith.push_back (maps);
            return compile (XgetName(), target, name, online, statusOut, messages, errorCode);
        }
        bool XpushDesign (XProjectPushContext*, juce::uint8 option, juce::uint8 value, int number) override
        {
            return push (XgetName(), option, value, number);
        }
        bool XprepareOnline (int& errorCode, juce::String& messages) override
        {
            return prepare (XgetName(), errorCode, messages);
        }
        bool XisConfigMappable() override { return configMap.value_or (XDorvanDSPDevice::XisConfigMappable()); }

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
        // Maps under a given id (a physical device without proxy has none).
        void mapTo (XPhysicalDevice* device, juce::uint64 id) { xmapTo (device, id); }
        bool XaddThirdPartyControl (int key, int moduleCompId, const juce::String& name) override;
        bool XremoveThirdPartyControl (int key, int moduleCompId) override;

        std::vector<int> modules;
        std::map<int, std::map<int, juce::String>> entries;
        std::vector<std::string> calls;
    };

    // Device definitions served to the definition libraries for the life of
    // the object: current-family rows (attributes such as SCHEDULER="TRUE",
    // CONTROLLER="TRUE", CTL_MAP="TRUE") and older-family rows
    // (COMPILE_TYPE="HALVORIN_SITE_MANAGER"), beside the control-logic test
    // rows of XCTLTestRows.h. The libraries are cleared again on destruction.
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

    private:
        static std::map<std::string, std::string> libraries (const std::vector<Row>& rows);
        ScopedDefinitions definitions;
    };

    // An older-family DSP device (HALVORIN_DSP_DEVICE): a DSP device with
    // the standard schematic behaviour of the device interface.
    class FakeOlderDSPDevice : public FakeProjectDevice, public XDSPBaseDevice
    {
    public:
        using FakeProjectDevice::FakeProjectDevice;
        bool XisDSPDevice() override { return true; }
        bool XisThirdPartyNameFree (const juce::String& name) override { return ! xisThirdPartyNameRegistered (name); }
        int XgetThirdPartyControlCount() override { return xgetThirdPartyCount(); }
        bool XaddThirdPartyControl (int, int, const juce::String&) override { return false; }
        bool XremoveThirdPartyControl (int, int) override { return false; }
        // Online: the device recalls the preset unless told otherwise.
        bool xrecallPresetOnline (int presetId) override
        {
            onlineRecalls.push_back (presetId);
            return onlineRecallPasses;
        }
        bool onlineRecallPasses = true;
        std::vector<int> onlineRecalls;
    };

    // A module of a fake schematic: a named component.
    class FakeSchematicModule : public XNamedComponent
    {
    };

    // A DSP schematic as a device's child: named modules, the preset slots
    // it holds, parameter names and ranges keyed by (module id, parameter)
    // and 3rd-party control entries. Remove and copy fail when told.
    class FakeSchematic : public XDocumentContainer, public XDSPSchematicInterface
    {
    public:
        struct Range
        {
            double maximum, minimum;
            int rawMaximum, rawMinimum;
            juce::String unit;
        };

        // A module of the name under the component id, added.
        FakeSchematicModule* addModule (juce::uint16 componentId, const juce::String& name);

        bool XapplyPreset (int presetId) override
        {
            applied.push_back (presetId);
            return true;
        }
        bool XremovePreset (int presetId) override;
        bool XcopyPreset (int sourceId, int targetId) override;
        bool XhasPreset (int presetId) override { return presets.count (presetId) != 0; }
        bool XgetModuleParameterName (int moduleCompId, int parameterNumber, juce::String& name) override;
        bool XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum, double& minimum,
                                       int& rawMaximum, int& rawMinimum, juce::String& unit) override;
        void XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list) override
        {
            for (const auto& entry : entries)
                list.add (entry);
        }
        int XgetSamplingRateIndex() const override { return samplingRate; }
        void XsetSamplingRateIndex (int index) override { samplingRate = index; }
        void XgetSchematicInfo (int& type, int& rate, int& cores) const override
        {
            type = dspType;
            rate = samplingRate;
            cores = coreCount;
        }

        // The stored-design operations the device model's export uses; a
        // fake schematic holds no modules of the compiler, so it refuses them.
        bool XrebuildCurrentValueLists (juce::uint64) override { return false; }
        bool XsetPresetValue (int, juce::uint16, juce::uint8, juce::uint8, juce::uint8, juce::uint8, const juce::var&) override
        {
            return false;
        }
        bool XclearAllCardModulesFromSchematic() override { return false; }
        bool XsaveSchematicXML (const juce::File&, int) override { return false; }

        // Presets and entries over the fake's own sets; the set-up and file
        // operations of the compiler's schematic are refused or ignored.
        bool XsetCurrentValueToPreset (int presetId) override
        {
            presets.insert (presetId);
            return true;
        }
        void XcollectPresetParameters (juce::Array<XModulePresetValue*>&, int, const juce::String&) override {}
        bool XhasThirdPartyControls() override { return ! entries.empty(); }
        void XcountThirdPartyControls (int& total) override { total += (int) entries.size(); }
        void XregisterThirdPartyNames (XUniqueName& registry) override
        {
            for (const auto& entry : entries)
                registry.XaddName (entry.name);
        }
        bool XaddThirdPartyControl (int, juce::uint16, const juce::String&, XUniqueName&, int&) override { return false; }
        bool XremoveThirdPartyControl (int, juce::uint16, XUniqueName&, int&) override { return false; }
        void XsetModelText (const juce::String& text) override { modelText = text; }
        void XsetCPUComponentValues (juce::uint16, juce::uint16, juce::uint16, juce::uint16, juce::uint16) override {}
        void XsetDSPType (int type, int cores) override
        {
            dspType = type;
            coreCount = cores;
        }
        void XsetMemoryLimits (juce::uint32, const std::array<juce::uint32, 7>&, int, int, const juce::Array<int>&) override {}
        bool XreplaceCardModuleToSchematic (int, int, int) override { return false; }
        bool XreplaceNetworkCardModuleToSchematic (int, int, int) override { return false; }
        void XsetPhysicalIOCardModulePointLabel (int, int, int, const juce::String&) override {}
        void XsetEstimateStale (bool) override {}
        void XupdateResourceEstimate (bool) override {}
        bool XcheckModulesAgainstDevice (const juce::String&, juce::String&) override { return true; }
        bool XloadSchematicXML (const juce::File&) override { return false; }
        void XsetIOModuleChannelCounts (int, int, int) override {}
        void XsetIOModulePointLabel (int, int, int, const juce::String&) override {}
        // A fake schematic has nothing to compile: the device compile is refused.
        bool XvalidateDSPModules (XBaseDevice*, juce::String&) override { return true; }
        bool XcompileSchematic (XBaseDevice*, XDSPBernowNetlist*, XDSPBernowPreset*, XDSPBernow3rdPartyControlConfig*,
                                int& errorCode, juce::String&) override
        {
            errorCode = 2;
            return false;
        }
        bool XestimateResource (XBaseDevice*, int&, juce::String&) override { return true; }

        juce::String modelText;

        int samplingRate = 0;
        int dspType = 1;
        int coreCount = 1;

        std::set<int> presets;
        std::vector<int> applied;
        bool removePasses = true;
        bool copyPasses = true;
        std::map<std::pair<int, int>, juce::String> parameterNames;
        std::map<std::pair<int, int>, Range> parameterRanges;
        std::vector<XProjectThirdPartyControlEntry> entries;
    };

    // A current-family processor with its cards, as the console makes one
    // from a network device: the card-based project device over the
    // processor's definition (the processor class itself holds no cards yet).
    class FakeCardBasedDSPDevice : public XDorvanBaseDevice
    {
    public:
        using XDorvanBaseDevice::XDorvanBaseDevice;
    };
}
