// XHalvorinDSPDevice: the project compile into the older family's four
// records, the hash comparison with the mapped device, the check before a
// save, the current values read back when going online and the design push.
#include "devices/XHalvorinDSPDevice.h"
#include "core/util/XUtility.h"
#include "devices/XDSPDeviceCompileSupport.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XPanelDeviceSupport.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include "text/XLocalisedText.h"

using namespace XPanelDeviceSupport;

namespace
{
    // Message numbers that are combined with the device name: 67 when the device refuses the load,
    // 68 when a record is missing, 69 when no child is a schematic.
    constexpr int kLoadFailedMessage = 67;
    constexpr int kNoCompiledDataMessage = 68;
    constexpr int kNoDesignMessage = 69;

    // Keeps the child order and skips children of other kinds, so the first entry is the first
    // schematic even if something else stands before it. The static operations use it because they
    // receive a plain child list and have no device members to ask.
    juce::Array<XDSPSchematicInterface*> schematicsOf (const juce::Array<XBaseObject*>& children)
    {
        juce::Array<XDSPSchematicInterface*> result;
        for (auto* child : children)
            if (auto* schematic = dynamic_cast<XDSPSchematicInterface*> (child))
                result.add (schematic);
        return result;
    }
}

bool XHalvorinDSPDevice::XcompileDevice (const XDeviceTargets&, const XDeviceTargets&, const XDeviceTypes&,
                                         const XGenericRecords&, bool& targetFlag, juce::String& targetText,
                                         bool& onlineFlag, int& targetKind, juce::String& errorText, int& status)
{
    auto* physical = dynamic_cast<XHalvorinDSPPhysicalDevice*> (XgetMappedPhysicalDevice());
    // Covers both no mapping and a mapping to a device of another class. Neither counts as a
    // failure: the result is true with no error text, and the caller learns from the flag and
    // status that there is nothing to compile for.
    if (XgetMappedDeviceID() == 0 || physical == nullptr)
    {
        targetFlag = false;
        status = 1;
        return true;
    }
    // Set before the project is checked, so a failure with status 2 still names the device that
    // was the target.
    targetFlag = true;
    targetText = XgetMappedDeviceName();

    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    if (project == nullptr || project->XgetPresetContainer() == nullptr)
    {
        status = 2;
        return false;
    }
    // The device is passed twice in two roles: as the base device whose children and mapped id are
    // read, and as the holder that receives the records. The two true values ask for unnamed slots
    // to be cleared and for preset hashes to be compared.
    return XgenericCompileIntoRecords (*this, *this, *physical, *project, true, true, onlineFlag, targetKind, status,
                                       errorText);
}

bool XHalvorinDSPDevice::XgenericCompileIntoRecords (XBaseDevice& device, XDSPBaseDevice& holder,
                                                     XHalvorinDSPPhysicalDevice& physical, XProjectContainer& project,
                                                     bool clearUnnamedSlots, bool comparePresets, bool& onlineFlag,
                                                     int& targetKind, int& status, juce::String& errorText)
{
    auto* presets = project.XgetPresetContainer();
    // Checked again although XcompileDevice has done so, because this static operation can also be
    // called directly with another device and holder.
    if (presets == nullptr)
    {
        status = 2;
        return false;
    }
    const auto deviceId = device.XgetMappedDeviceID();
    // Each record is kept by a local Ptr as well as by the holder, so it stays valid to the end of
    // this method even when the failure path empties the holder's slots.
    XDSPHalvorinNetlist::Ptr netlist = new XDSPHalvorinNetlist();
    netlist->XinitializeNetlistHeader (deviceId, 1);
    holder.XsetNetlistRecord (netlist.get());

    XDSPHalvorinPreset::Ptr presetRecord = new XDSPHalvorinPreset();
    presetRecord->XsetDeviceID (deviceId);
    holder.XsetPresetRecord (presetRecord.get());

    XDSPBernowSchematic::Ptr schematicRecord = new XDSPBernowSchematic();
    // The schematic content is still empty here; the compile step further down supplies it.
    schematicRecord->XsetSchematicData (deviceId, {}, project.XgetPowerOnPreset());
    holder.XsetSchematicRecord (schematicRecord.get());

    XDSPHalvorin3rdPartyControlConfig::Ptr config = new XDSPHalvorin3rdPartyControlConfig();
    config->XsetDeviceID (deviceId);
    holder.XsetThirdPartyConfigRecord (config.get());

    // A slot is enabled only when its table entry has a name and a preset with the same number
    // exists. If slot 3 is named and present it is enabled under that name; if slot 4 has an empty
    // name it is cleared, or left as the new record made it when clearing was not asked for.
    for (int i = 0; i < kPresetSlots; ++i)
    {
        auto* listed = presets->XgetTablePreset (i);
        auto* preset = presets->XgetPresetByID (i);
        if (listed != nullptr && listed->XgetName().isNotEmpty() && preset != nullptr)
            presetRecord->XenablePreset ((juce::uint16) i, listed->XgetName(), preset->XisNoMute());
        else if (clearUnnamedSlots)
            presetRecord->XclearPreset ((juce::uint16) i);
    }

    // The name is reached through a cast because the parameter is a plain XBaseDevice; a device
    // that is not a named component gets an empty name in the messages.
    auto* component = dynamic_cast<XNamedComponent*> (&device);
    const auto name = component != nullptr ? component->XgetName() : juce::String();
    if (! XgenericCompileDSPDevice (&device, device.XgetChildren(), name, &physical, netlist.get(), presetRecord.get(),
                                    schematicRecord.get(), config.get(), status, errorText))
    {
        // Records that were only partly filled must not reach a push. With the slots empty, a
        // later push stops with message 68 instead of sending them.
        holder.XsetNetlistRecord (nullptr);
        holder.XsetPresetRecord (nullptr);
        holder.XsetSchematicRecord (nullptr);
        holder.XsetThirdPartyConfigRecord (nullptr);
        return false;
    }
    // There are no current hashes to compare with an offline device, so the online flag and target
    // kind keep the values the caller gave them. The records stay on the holder, ready for a push.
    if (! physical.XisOnline())
        return true;

    onlineFlag = true;
    // One difference is enough to settle the answer, so the preset hashes are not generated in
    // that case.
    if (netlist->XgetHash() != physical.XgetNetlistHash() || schematicRecord->XgetHash() != physical.XgetSchematicHash())
    {
        targetKind = 2;
        return true;
    }
    if (comparePresets)
    {
        // The hashes have to be generated before the loop reads them. The loop ends at the first
        // mismatch: if slots 0 to 11 agree and slot 12 differs, the target kind is 2 and slots 13
        // to 69 are not looked at.
        presetRecord->XgenerateAllHashes();
        for (int j = 0; j < kPresetSlots; ++j)
            if (physical.XgetPresetHash ((juce::uint16) j) != presetRecord->XgetHash ((juce::uint16) j))
            {
                targetKind = 2;
                return true;
            }
    }
    targetKind = 1;
    return true;
}

bool XHalvorinDSPDevice::XgenericCompileDSPDevice (XBaseDevice* device, const juce::Array<XBaseObject*>& children,
                                                   const juce::String& name, XPhysicalDevice* physical,
                                                   XDSPBernowNetlist* netlist, XDSPBernowPreset* presets,
                                                   XDSPBernowSchematic* schematicRecord,
                                                   XDSPBernow3rdPartyControlConfig* config, int& status,
                                                   juce::String& errorText)
{
    auto* older = dynamic_cast<XHalvorinDSPPhysicalDevice*> (physical);
    // Error text is appended, so messages from devices handled earlier are kept. The status is not
    // changed on this path, unlike the one for a missing schematic.
    if (older == nullptr)
    {
        errorText << XnotMappedText (name);
        return false;
    }
    // The name is built from the device's 64-bit id, which keeps the work files of different
    // devices apart.
    const auto file = XdeviceWorkFile (older->XgetDeviceID64(), "Schematic.xml");

    const auto schematics = schematicsOf (children);
    if (schematics.isEmpty())
    {
        errorText << XmessageWithName (kNoDesignMessage, name);
        status = 2;
        return false;
    }
    // Further schematics are not compiled. The call below takes the configuration before the
    // schematic record, the reverse of this method's own parameter order.
    auto* schematic = schematics.getFirst();
    if (! XDSPDeviceCompileSupport::XcompileSchematicIntoRecords (*schematic, device, netlist, presets, config, schematicRecord,
                                                                  file, name, "XHalvorinDSPDevice", status, errorText))
        return false;
    return true;
}

// Uses up the result of the last compile: the records are released when the device is not mapped,
// when the load fails and when it succeeds. Pushing again therefore needs another compile first.
bool XHalvorinDSPDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                            juce::uint8 mode, juce::uint8 keepDante, juce::String& errorText)
{
    const auto name = XgetName();
    if (! XisMapped())
    {
        xreleaseRecords();
        errorText << XnotMappedText (name);
        return false;
    }
    const bool pushed = XgenericPushProjectToPhysicalDevice (name, XgetChildren(), XgetMappedPhysicalDevice(),
                                                             XgetNetlistRecord(), XgetPresetRecord(), XgetSchematicRecord(),
                                                             XgetThirdPartyConfigRecord(), pushedDevices, mode != 0,
                                                             errorText);
    // Must wait until the call above has returned, since that call works with plain pointers taken
    // from these slots. It comes before the result is tested so that a failed push releases them
    // too.
    xreleaseRecords();
    if (! pushed)
        return false;
    // Reached only once the device has accepted the design, so a refused design also holds back
    // the base class's part of the push.
    return XHalvorinDevice::XpushDeviceDesign (pushedDevices, mode, keepDante, errorText);
}

bool XHalvorinDSPDevice::XgenericPushProjectToPhysicalDevice (const juce::String& name,
                                                              const juce::Array<XBaseObject*>& children,
                                                              XPhysicalDevice* physical, XDSPBernowNetlist* netlist,
                                                              XDSPBernowPreset* presets, XDSPBernowSchematic* schematic,
                                                              XDSPBernow3rdPartyControlConfig* config,
                                                              juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                              bool modeFlag, juce::String& errorText)
{
    auto* older = dynamic_cast<XHalvorinDSPPhysicalDevice*> (physical);
    if (older == nullptr)
    {
        errorText << XnotMappedText (name);
        return false;
    }
    // A null here means that no compile has succeeded since the records were last released; all
    // four are required, not just those that changed.
    if (netlist == nullptr || presets == nullptr || schematic == nullptr || config == nullptr)
    {
        errorText << XmessageWithName (kNoCompiledDataMessage, name);
        return false;
    }
    if (schematicsOf (children).isEmpty())
    {
        errorText << XmessageWithName (kNoDesignMessage, name);
        return false;
    }
    // Added before the load is tried, so a device that refuses the design is still in the list
    // when false is returned. The earlier checks return before this point and leave the list
    // alone.
    pushedDevices.add (older);
    if (! older->XloadDesignToDevice (netlist, presets, schematic, config, name, modeFlag))
    {
        errorText << XmessageWithName (kLoadFailedMessage, name);
        return false;
    }
    return true;
}

bool XHalvorinDSPDevice::XgenericValidateDSPDevice (XBaseDevice* device, const juce::Array<XBaseObject*>& children,
                                                    int& level, juce::String& message)
{
    // Stops at the first schematic that refuses, leaving level and message as that estimate set
    // them. With no schematic among the children the loop does nothing and the result is true.
    for (auto* schematic : schematicsOf (children))
        if (! schematic->XestimateResource (device, level, message))
            return false;
    return true;
}

bool XHalvorinDSPDevice::XvalidateDevice (int& level, juce::String& message)
{
    return XgenericValidateDSPDevice (this, XgetChildren(), level, message);
}

// Neither output is written, so a refusal shows only in the false result, without a code or text.
bool XHalvorinDSPDevice::XcheckDeviceDesign (int&, juce::String&)
{
    auto* physical = dynamic_cast<XHalvorinDSPPhysicalDevice*> (XgetMappedPhysicalDevice());
    // An unmapped or offline device has no current values to read back, which counts as success so
    // that it does not hold up the caller.
    if (physical == nullptr || ! physical->XisOnline())
        return true;
    for (auto* schematic : xgetSchematics())
        if (! schematic->XrebuildCurrentValueLists (XgetMappedDeviceID()))
            return false;
    return true;
}
