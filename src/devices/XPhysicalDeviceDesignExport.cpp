// The design export of the two families' DSP processors: the schematic,
// presets (and, for the older family, netlist) that the proxy read from the
// device become a schematic file the editor opens. The schematic is made
// through the object factory and reached through the interfaces this folder
// owns (the DSP compiler implements them).
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "core/util/XUtility.h"
#include "project/XBaseContainer.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "records/XDSPBernowParameterID.h"
#include <memory>

namespace
{
    // The factory's type number for the schematic. makeSchematic relies on the object made for it
    // offering both interfaces that it casts to.
    constexpr int schematicObjectID = 130005;
    constexpr int exportSaveOption = 1;
    // Used as an exclusive bound, so the current family's presets are 0 to 199; the older family's
    // bound below gives 0 to 69.
    constexpr int numPresetsCurrent = 200;
    constexpr int numPresetsOlder = 70;
    // Inclusive, unlike the preset counts: the netlist search may still start at 4093.
    constexpr int lastNetlistIndex = 4093;
    constexpr int textProtocol = 1;

    // One export run: the schematic it made (deleted with the run) and the
    // log lines with the class's prefix.
    class ExportRun
    {
    public:
        explicit ExportRun (const char* prefix) : xprefix (prefix) {}

        // The schematic from the factory; false (logged) when none was made.
        bool makeSchematic()
        {
            // The unique_ptr owns the object, and the two casts only give other views of it. Both
            // must succeed, as load uses the container and the schematic side together.
            xobject.reset (XBaseObject::XcreateObject (schematicObjectID, nullptr));
            xcontainer = dynamic_cast<XBaseContainer*> (xobject.get());
            xschematic = dynamic_cast<XDSPSchematicInterface*> (xobject.get());
            if (xcontainer != nullptr && xschematic != nullptr)
                return true;
            return fail ("error creating schematic. Operation aborted!");
        }

        // Returns false at all times, so a step can log and give up in one return statement.
        bool fail (const char* ending) const
        {
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (xprefix) + ending);
            return false;
        }

        // The stored block loaded, then the current values made for the device.
        bool load (const void* data, int length, juce::uint64 deviceId)
        {
            // The order matters: the current values are rebuilt from the schematic just loaded,
            // and the || skips that step when loading failed. MemoryBlock takes its own copy of
            // the data.
            if (! xcontainer->XloadContainerXMLFromDataBuffer (juce::MemoryBlock (data, (size_t) length))
                || ! xschematic->XrebuildCurrentValueLists (deviceId))
                return fail ("Error updating schamatic with current value. operation aborted!");
            return true;
        }

        void setPresetValue (int preset, XDSPBernowParameterID& id, int value)
        {
            xschematic->XsetPresetValue (preset, id.XgetModuleID(), id.XgetModuleType(), id.XgetChannelID(), id.XgetAuxID(),
                                         id.XgetParameterNumber(), juce::var (value));
        }

        XDSPSchematicInterface& schematic() { return *xschematic; }

        bool save (const juce::String& filePath)
        {
            // The absolute path is checked first because juce::File expects one; a relative path
            // therefore ends in the logged failure and no file is written.
            const bool saved = juce::File::isAbsolutePath (filePath)
                               && xschematic->XsaveSchematicXML (juce::File (filePath), exportSaveOption);
            return saved || fail ("Error saving schematic to file. operation aborted!");
        }

    private:
        const char* xprefix;
        std::unique_ptr<XBaseObject> xobject;
        // Borrowed views into xobject. They stay null until makeSchematic succeeds, so load,
        // setPresetValue, schematic and save may be called only after that.
        XBaseContainer* xcontainer = nullptr;
        XDSPSchematicInterface* xschematic = nullptr;
    };
}

// Here the presets lead: each stored preset is read from start to end, and each parameter found is
// written into the schematic.
bool XDorvanDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile (const juce::String& filePath)
{
    ExportRun run ("XDorvanDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ");
    auto* proxy = xgetDorvanDSPProxy();
    if (proxy == nullptr)
        return run.fail ("error creating schematic. Operation aborted!");
    if (! run.makeSchematic())
        return false;

    int length = 0;
    const void* data = proxy->XgetDeviceSchematic().XgetData (length);
    const auto presets = proxy->XgetDevicePresets();
    // Presets are required too, so a device with a readable schematic but no presets gives no
    // file.
    if (presets == nullptr || data == nullptr || length <= 0)
        return run.fail ("cannot obtain device schematic or preset data. operation aborted!");
    if (! run.load (data, length, XgetDeviceID64()))
        return false;

    for (int preset = 0; preset < numPresetsCurrent; ++preset)
    {
        if (! presets->XhasPreset ((juce::uint16) preset))
            continue;
        // Starts at 0 again for each preset and is kept between the calls, so the loop can move
        // through that preset's buffer.
        juce::uint32 position = 0;
        XDSPBernowParameterID id;
        id.XsetDSPType (textProtocol);
        int value = 0;
        while (presets->XobtainParamIDAndDateFromBuffer ((juce::uint16) preset, position, id, value))
            run.setPresetValue (preset, id, value);
    }

    // Has to come after the presets are set and before the save, since the file is written from
    // the schematic as it stands then.
    run.schematic().XclearAllCardModulesFromSchematic();
    return run.save (filePath);
}

// Works the other way round from the Dorvan export: the netlist names the parameters, and each one
// is looked up in all 70 presets.
bool XHalvorinDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile (const juce::String& filePath)
{
    ExportRun run ("XHalvorinDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ");
    auto* proxy = xgetHalvorinDSPProxy();
    if (proxy == nullptr)
        return run.fail ("error creating schematic. Operation aborted!");
    if (! run.makeSchematic())
        return false;

    int length = 0;
    const void* data = proxy->XgetDeviceSchematic().XgetData (length);
    const auto presets = proxy->XgetDevicePresets();
    const auto netlist = proxy->XgetDeviceNetlist();
    if (presets == nullptr || netlist == nullptr || data == nullptr || length <= 0)
        return run.fail ("cannot obtain device schematic or preset data. operation aborted!");
    if (! run.load (data, length, XgetDeviceID64()))
        return false;

    XDSPBernowParameterID id;
    for (int index = 0; index <= lastNetlistIndex;)
    {
        // The return value is both the entry found and the index for the preset lookup; a negative
        // one ends the walk.
        const int found = netlist->XobtainNextParamID (index, id);
        if (found < 0)
            break;
        for (int preset = 0; preset < numPresetsOlder; ++preset)
        {
            int value = 0;
            // A preset without a value for this entry is skipped, so the schematic keeps what it
            // had loaded.
            if (presets->XgetPresetDataValue ((juce::uint16) preset, found, value))
                run.setPresetValue (preset, id, value);
        }
        // The search goes on behind the entry found. After a hit at 10 it starts at 11; after a
        // hit at 4093 the index is 4094 and the loop ends.
        index = found + 1;
    }
    return run.save (filePath);
}
