#include "support/fakes/FakeProjectDevice.h"
#include "support/ctl/XCTLTestRows.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDeviceID.h"
#include "records/XDorvanDeviceID.h"

namespace morixtest::fakes
{
    FakeNetworkDevice::FakeNetworkDevice (juce::uint64 id, const juce::String& name, const juce::String& model,
                                          bool mainFamilyRecord)
    {
        // The record type decides what later casts find: with a plain XDeviceID, mainRecord()
        // gives null and the physical device reports no roles. The proxy must exist before the
        // physical device, which is built over its raw pointer.
        auto* record = mainFamilyRecord ? new XDorvanDeviceID() : new XDeviceID();
        record->XsetDeviceID (id);
        record->XsetName (name);
        record->XsetModelName (model);
        proxy = std::make_unique<FakeDeviceProxy> (record);
        proxy->XobjectInitialize();
        physical = std::make_unique<FakePhysicalDevice> (proxy.get());
        physical->XobjectInitialize();
    }

    void FakePhysicalDevice::XgetReportedRoles (bool& scheduler, bool& controller, juce::String& schedulerHash,
                                                juce::String& controllerHash)
    {
        // A missing proxy and a record of the other type both end as null here, so all four
        // outputs are still written: false flags and empty hashes.
        auto* record = XgetProxy() != nullptr ? dynamic_cast<XDorvanDeviceID*> (XgetProxy()->XgetDeviceID()) : nullptr;
        scheduler = record != nullptr && record->XgetScheduler();
        controller = record != nullptr && record->XgetController();
        schedulerHash = record != nullptr ? record->XgetSchedulerHash() : juce::String();
        controllerHash = record != nullptr ? record->XgetControllerHash() : juce::String();
    }

    XDorvanDeviceID* FakeNetworkDevice::mainRecord()
    {
        return dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID());
    }

    bool FakeDeviceOperations::compile (const juce::String& name, bool& target, juce::String& name2, bool& online,
                                        int& statusOut, juce::String& messages, int& errorCode)
    {
        // Journalled before the outcome is decided, so refused compiles appear too. A failure
        // leaves the target, name, online and status outputs untouched and appends to messages; a
        // success leaves errorCode untouched.
        journal.push_back ("compile " + name);
        if (! compilePasses)
        {
            errorCode = compileCode;
            messages << compileMessage;
            return false;
        }
        target = targetFlag;
        name2 = targetName;
        online = onlineFlag;
        statusOut = status;
        return true;
    }

    bool FakeDeviceOperations::push (const juce::String& name, juce::uint8 option, juce::uint8 value, int number)
    {
        // The casts print the two bytes as decimal numbers: option 3, value 0 and number 7 for a
        // device named A give "push A 3 0 7".
        journal.push_back ("push " + name + " " + juce::String ((int) option) + " " + juce::String ((int) value) + " "
                           + juce::String (number));
        return pushPasses;
    }

    bool FakeDeviceOperations::prepare (const juce::String& name, int& errorCode, juce::String& messages)
    {
        journal.push_back ("prepare " + name);
        if (preparePasses)
            return true;
        errorCode = 2;
        messages << prepareMessage;
        return false;
    }

    bool FakeDeviceOperations::ready (const juce::String& name, int& level, juce::String& message)
    {
        journal.push_back ("ready " + name);
        if (readyPasses)
            return true;
        level = 2;
        // Shares its text with prepare(), so a test that makes both steps fail sees the same
        // message from each.
        message << prepareMessage;
        return false;
    }

    void FakeProjectDevice::XcollectTargetDeviceNames (const juce::Array<XBaseObject*>& devices)
    {
        // Null entries and objects that are not named components are skipped. One string is stored
        // per call, "A,B" for two devices and an empty one for an empty list, so the vector's size
        // equals the number of calls.
        juce::StringArray names;
        for (auto* device : devices)
            if (auto* named = dynamic_cast<XNamedComponent*> (device))
                names.add (named->XgetName());
        collectedTargets.push_back (names.joinIntoString (","));
    }

    FakeSchematicModule* FakeSchematic::addModule (juce::uint16 componentId, const juce::String& name)
    {
        auto* module = new FakeSchematicModule();
        module->XobjectInitialize();
        // Id and name are set before the module becomes a child, so it is never in the schematic
        // without them.
        module->XsetComponentID (componentId);
        module->XsetName (name);
        XaddChild (module);
        return module;
    }

    bool FakeSchematic::XremovePreset (int presetId)
    {
        if (! removePasses)
            return false;
        // Erasing an id that is not held changes nothing and still counts as success; only
        // removePasses makes this fail.
        presets.erase (presetId);
        return true;
    }

    bool FakeSchematic::XcopyPreset (int sourceId, int targetId)
    {
        if (! copyPasses)
            return false;
        // With presets {1}, copying 1 to 3 gives {1, 3}. Copying from an id that is not held adds
        // nothing, keeps an existing target and still returns true.
        if (presets.count (sourceId) != 0)
            presets.insert (targetId);
        return true;
    }

    bool FakeSchematic::XgetModuleParameterName (int moduleCompId, int parameterNumber, juce::String& name)
    {
        const auto it = parameterNames.find ({ moduleCompId, parameterNumber });
        if (it == parameterNames.end())
            return false;
        name = it->second;
        return true;
    }

    bool FakeSchematic::XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum,
                                                  double& minimum, int& rawMaximum, int& rawMinimum, juce::String& unit)
    {
        const auto it = parameterRanges.find ({ moduleCompId, parameterNumber });
        if (it == parameterRanges.end())
            return false;
        maximum = it->second.maximum;
        minimum = it->second.minimum;
        rawMaximum = it->second.rawMaximum;
        rawMinimum = it->second.rawMinimum;
        unit = it->second.unit;
        return true;
    }

    FakeNetworkDevice::~FakeNetworkDevice()
    {
        // The physical device goes first because it was built over the proxy's raw pointer. After
        // removePhysical() this reset does nothing.
        physical.reset();
        proxy.reset();
    }

    FakeProjectDevice::FakeProjectDevice (XPhysicalDevice* physicalDevice) : XBaseDevice (physicalDevice)
    {
    }

    void FakeProjectDevice::XobjectInitialize()
    {
        XConnectivityComponent::XobjectInitialize();
        // The bit is added to those the base initialisation has set, so this has to follow it and
        // must not replace them.
        xsetObjectKindBits (XgetObjectKindBits() | 0x1);
    }

    bool FakeProjectDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
    {
        return XUtility::XwriteStringToStream (out, "\n<FAKE_DEVICE")
            && XConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
            && XUtility::XwriteStringToStream (out, "\n</FAKE_DEVICE>");
    }

    bool FakeProjectDevice::XisConfigMappable()
    {
        // An explicit false counts as an answer too; only an unset configMap falls through to the
        // definition. A null definition fails both casts and gives false.
        if (configMap.has_value())
            return *configMap;
        auto* definition = XgetDefinition();
        if (auto* cardBased = dynamic_cast<XCardBasedDeviceDefinition*> (definition))
            return cardBased->XisConfMap();
        if (auto* older = dynamic_cast<XHalvorinDeviceDefinition*> (definition))
            return older->XisConfMap();
        return false;
    }

    bool FakeProjectDevice::XisControlMappable()
    {
        auto* definition = XgetDefinition();
        if (auto* cardBased = dynamic_cast<XCardBasedDeviceDefinition*> (definition))
            return cardBased->XisCtlMap();
        if (auto* older = dynamic_cast<XHalvorinDeviceDefinition*> (definition))
            return older->XisCtlMap();
        return false;
    }

    int FakeProjectDevice::XgetDSPDeviceType()
    {
        auto* definition = XgetDefinition();
        if (auto* current = dynamic_cast<XDorvanDeviceDefinition*> (definition))
            return current->XgetDSPType();
        if (auto* older = dynamic_cast<XHalvorinDeviceDefinition*> (definition))
            return older->XgetDSPType();
        return 0;
    }

    void FakeProjectDevice::mapTo (XPhysicalDevice* device)
    {
        // Null is ignored rather than treated as an unmap, so an existing mapping stays; the id is
        // read from the device and needs it non-null.
        if (device != nullptr)
            xmapTo (device, device->XgetDeviceID64());
    }

    bool writeFamilyDevice (FakeDeviceFamily family, XConnectivityComponent& device, juce::OutputStream& out,
                            bool withSubRecords, int optionValue, bool optionFlag)
    {
        // With a single enumerator there is nothing to choose. A further family would be written
        // under this same tag until the choice is made here.
        juce::ignoreUnused (family);
        return writeTaggedDevice ("DANTE_DEVICE", device, out, withSubRecords, optionValue, optionFlag);
    }

    bool writeTaggedDevice (const char* tag, XConnectivityComponent& device, juce::OutputStream& out, bool withSubRecords,
                            int optionValue, bool optionFlag)
    {
        // The qualified call bypasses virtual dispatch. FakeFamilyDevice::XsaveXML arrives here
        // through writeFamilyDevice, so a virtual call would recurse without end. The first failed
        // write stops the chain.
        return XUtility::XwriteStringToStream (out, juce::String ("\n<") + tag)
            && device.XConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
            && XUtility::XwriteStringToStream (out, juce::String ("\n</") + tag + ">");
    }

    bool FakeDorvanDSPDevice::XaddThirdPartyControl (int key, int moduleCompId, const juce::String& name)
    {
        calls.push_back ("add " + std::to_string (key) + " " + std::to_string (moduleCompId) + " " + name.toStdString());
        if (std::find (modules.begin(), modules.end(), moduleCompId) == modules.end())
            return false;
        // Indexing creates an empty list for a known module, even if the add is refused further
        // down.
        auto& list = entries[moduleCompId];
        const auto existing = list.find (key);
        if (existing != list.end())
        {
            if (existing->second == name)
                return true;
            if (xisThirdPartyNameRegistered (name))
                return false;
            // Must run before the assignment below, because the old name is still read from the
            // entry. The entry limit is not checked on this path, since a rename does not raise
            // the count.
            xrenameThirdPartyEntry (existing->second, name);
            existing->second = name;
            return true;
        }
        // Names must be unique across the device's registry, not just within the module. With
        // kMaxEntries at 4, a fifth new entry is refused.
        if (xisThirdPartyNameRegistered (name) || xgetThirdPartyCount() >= kMaxEntries)
            return false;
        list[key] = name;
        xregisterThirdPartyEntry (name);
        return true;
    }

    bool FakeDorvanDSPDevice::XremoveThirdPartyControl (int key, int moduleCompId)
    {
        calls.push_back ("remove " + std::to_string (key) + " " + std::to_string (moduleCompId));
        const auto removeFrom = [this, key] (std::map<int, juce::String>& list)
        {
            bool removed = false;
            // No increment in the loop header: erase already returns the next iterator, and
            // advancing again would skip an entry. Key -1 matches every entry.
            for (auto it = list.begin(); it != list.end();)
            {
                if (key == -1 || it->first == key)
                {
                    // The name is stored in the entry, so it has to be unregistered before the
                    // erase destroys it.
                    xunregisterThirdPartyEntry (it->second);
                    it = list.erase (it);
                    removed = true;
                }
                else
                {
                    ++it;
                }
            }
            return removed;
        };
        // Module id 0 means all modules and succeeds even if nothing matched.
        if (moduleCompId == 0)
        {
            for (auto& [module, list] : entries)
                removeFrom (list);
            return true;
        }
        if (std::find (modules.begin(), modules.end(), moduleCompId) == modules.end())
            return false;
        // The removal stands first so that it always runs. Key -1 succeeds on an already empty
        // list, while a specific key that is absent returns false.
        return removeFrom (entries[moduleCompId]) || key == -1;
    }

    std::map<std::string, std::string> ScopedDeviceDefinitions::libraries (const std::vector<Row>& rows)
    {
        std::string current, older;
        // Attributes are inserted verbatim, so a row must bring its own quotes. Id 7 is given the
        // name DEV7, in the text of the family its flag selects.
        for (const auto& row : rows)
            (row.olderFamily ? older : current) += "    <DEFINITION ID=\"" + std::to_string (row.id) + "\" NAME=\"DEV"
                                                   + std::to_string (row.id) + "\" " + row.attributes + "/>\n";
        return { { "BernowDorvanDeviceComponentConf_xml", current }, { "BernowHalvorinDeviceComponentConf_xml", older },
                 { "BernowCTLComponentConf_xml", morixtest::ctl::kTestRows } };
    }

    // libraries() is static, so it can run here before any member is constructed.
    ScopedDeviceDefinitions::ScopedDeviceDefinitions (const std::vector<Row>& rows) : definitions (libraries (rows))
    {
    }
}
