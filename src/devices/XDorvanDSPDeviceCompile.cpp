// XDorvanDSPDevice: the project compile into the four records, the hash
// comparison with the mapped device, the check before a save, the current
// values read back when going online, and the design push with its work files
// ("<id>temp_Schematic.xml", "<id>temp_VistapConfig.xml",
// "<id>temp_ControlGenericProtocol.xml" in the data folder).
#include "devices/XDorvanDSPDevice.h"
#include "core/app/XApplicationFolders.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "devices/XDSPDeviceCompileSupport.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XPanelDeviceSupport.h"
#include "model/XSystemIOKinds.h"
#include "project/XProjectContainer.h"
#include "project/XProjectControlSchematicInterface.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "text/XLocalisedText.h"

using namespace XPanelDeviceSupport;

namespace
{
    // Bounds both the loop that fills the preset record and the loop that compares preset hashes,
    // so ids 0 to 199 are covered by both. If the two ranges differed, a changed preset could go
    // unnoticed.
    constexpr int kPresetSlots = 200;
    // The limit acts differently on the two kinds of model: a hard-coded list above 24 is left out
    // whole, while configurable slots are simply cut off after slot 23.
    constexpr int kMaxCards = 24;
    constexpr int kNetworkEntries = XDSPDorvanNetlist::kNetworkEntries;
    constexpr int kTouchPanelFileType = 4;

    constexpr int kLoadFailedMessage = 67;
    constexpr int kNoCompiledDataMessage = 68;
    constexpr int kNoDesignMessage = 69;
    constexpr int kCannotSaveMessage = 70;

    void logErrorDorvanDSPDeviceCompile (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Gives null when there is no definition manager, so a caller has to test the result before
    // using it.
    XGenericProtocolDefinitionLibrary* protocolLibrary()
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        return manager != nullptr ? &manager->XgetGenericProtocolLibrary() : nullptr;
    }

    // A missing project and a control schematic of another type both come back as null, which lets
    // the callers test a single pointer.
    XProjectControlSchematicInterface* controlLogicOf (XProjectContainer* project)
    {
        return project != nullptr ? dynamic_cast<XProjectControlSchematicInterface*> (project->XgetControlSchematic())
                                  : nullptr;
    }

    bool hasSchematic (const juce::Array<XBaseObject*>& children)
    {
        for (auto* child : children)
            if (dynamic_cast<XDSPSchematicInterface*> (child) != nullptr)
                return true;
        return false;
    }
}

// Run after a failed compile step and on the ways out of a push. Once it has run, a push finds no
// records and is refused with message 68 until the device is compiled again.
void XDorvanDSPDevice::xreleaseRecords()
{
    XsetNetlistRecord (nullptr);
    XsetPresetRecord (nullptr);
    XsetSchematicRecord (nullptr);
    XsetThirdPartyConfigRecord (nullptr);
}

// --- compile -------------------------------------------------------------------------------------------

bool XDorvanDSPDevice::XcompileDevice (const XDeviceTargets&, const XDeviceTargets& dspTargets, const XDeviceTypes&,
                                       const XGenericRecords&, bool& targetFlag, juce::String& targetText,
                                       bool& onlineFlag, int& targetKind, juce::String& errorText, int& status)
{
    // The cast is null both for no mapped device and for a device of another kind. Either way
    // there is nothing to compile, which counts as success: the result is true, and status 1 with
    // a false targetFlag tells the caller.
    auto* physical = dynamic_cast<XDorvanDSPPhysicalDevice*> (XgetMappedPhysicalDevice());
    if (XgetMappedDeviceID() == 0 || physical == nullptr)
    {
        targetFlag = false;
        status = 1;
        return true;
    }
    targetFlag = true;
    targetText = XgetMappedDeviceName();

    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    auto* presets = project != nullptr ? project->XgetPresetContainer() : nullptr;
    auto* definition = XgetDorvanDefinition();
    // Tested before any record is made, so this exit has nothing to release. A non-null preset
    // container also proves that the project is non-null, which the later uses of project rely on.
    if (presets == nullptr || definition == nullptr)
    {
        status = 2;
        return false;
    }

    const auto deviceId = XgetMappedDeviceID();
    // Only the ids of the target map are kept. The component ids that serve as its keys play no
    // part in the schematic record's device list.
    juce::Array<juce::uint64> dspIds;
    for (const auto& [componentId, id] : dspTargets)
        dspIds.add (id);

    // The local Ptr holds its own reference beside the one the device takes. The raw pointers
    // handed to the steps below therefore stay valid until this method returns, even after
    // xreleaseRecords has dropped the device's references.
    XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
    netlist->XinitializeNetlistHeader (deviceId, (juce::uint32) definition->XgetNumCores());
    XsetNetlistRecord (netlist.get());

    XDSPDorvanPreset::Ptr presetRecord = new XDSPDorvanPreset();
    presetRecord->XsetDeviceID (deviceId);
    XsetPresetRecord (presetRecord.get());

    XDSPBernowSchematic::Ptr schematicRecord = new XDSPBernowSchematic();
    schematicRecord->XsetSchematicData (deviceId, project->XgetProjectKey(), project->XgetPowerOnPreset());
    schematicRecord->XsetDeviceIDList (dspIds);
    XsetSchematicRecord (schematicRecord.get());

    XDSPDorvan3rdPartyControlConfig::Ptr config = new XDSPDorvan3rdPartyControlConfig();
    config->XsetDeviceID (deviceId);
    XsetThirdPartyConfigRecord (config.get());

    // Each slot is written one way or the other, so the record has a definite state for all ids.
    // Slot j is enabled only when both lookups find something and the listed name is not empty; a
    // listed slot 5 with an empty name is cleared.
    for (int j = 0; j < kPresetSlots; ++j)
    {
        auto* listed = presets->XgetTablePreset (j);
        auto* preset = presets->XgetPresetByID (j);
        if (listed != nullptr && listed->XgetName().isNotEmpty() && preset != nullptr)
            presetRecord->XenablePreset ((juce::uint16) j, listed->XgetName(), preset->XisNoMute());
        else
            presetRecord->XclearPreset ((juce::uint16) j);
    }

    // Has to come before the generic compile: the embedded control device can be among the linked
    // devices, and those are saved into the touch-panel file there.
    if (xcontrolDevice != nullptr)
        xcontrolDevice->XsetLocalParameterAddress (XgetComponentID(), deviceId);

    // Only the project controller carries the control logic, which goes into the same netlist that
    // the schematic compile fills next. On failure the logic has its own access to status and
    // errorText, so just the records are dropped here.
    if (auto* logic = controlLogicOf (project); logic != nullptr && xcontrollerOption)
    {
        juce::uint32 parameters = 0, meters = 0;
        if (! logic->XgenerateNetlistParam (parameters, meters, netlist.get(), status, errorText))
        {
            xreleaseRecords();
            return false;
        }
    }

    juce::String touchPanelDigest;
    if (! XgenericCompileDSPDevice (this, XgetChildren(), XgetName(), physical, netlist.get(), presetRecord.get(),
                                    schematicRecord.get(), config.get(), xlinkedDevices, touchPanelDigest, status,
                                    errorText))
    {
        xreleaseRecords();
        return false;
    }

    // The option flags and card ids go in after the schematic compile but before the comparison
    // below, so the netlist hash is read from a record that already has them.
    netlist->XsetNetlistFlags (xwebOption ? 1 : 0, xschedulerOption ? 1 : 0, xcontrollerOption ? 1 : 0);
    xwriteCardIDs (*netlist, *definition);

    // For a device that is offline, onlineFlag and targetKind keep whatever the caller put in
    // them.
    if (physical->XisOnline())
    {
        onlineFlag = true;
        targetKind = xcompareWithDevice (*physical, *netlist, *presetRecord, *schematicRecord, touchPanelDigest);
    }
    return true;
}

void XDorvanDSPDevice::xwriteCardIDs (XDSPDorvanNetlist& netlist, const XDorvanDeviceDefinition& definition)
{
    // A model with neither kind of card leaves the netlist's card configuration untouched. When a
    // model has both, the hard-coded list wins, because it is tested first and returns.
    const bool hardCoded = definition.XhasHardCodedIOCards();
    if (! definition.XisIOCardConfigurable() && ! hardCoded)
        return;
    netlist.XclearCardConfig();
    if (hardCoded)
    {
        const auto& cards = definition.XgetHardCodedIOCards();
        // A list longer than the netlist holds is not sent at all.
        if (cards.size() <= kMaxCards)
            for (auto id : cards)
                netlist.XaddCardConfig ((juce::uint32) id);
        return;
    }
    // Ids are appended in slot order, including whatever id an unoccupied slot reports, so the
    // position in the list equals the slot number. With a model maximum of 30, slots 0 to 23 are
    // written.
    for (int slot = 0; slot < definition.XgetIOCardMax() && slot < kMaxCards; ++slot)
        netlist.XaddCardConfig ((juce::uint32) XgetSlotCardID (slot));
}

int XDorvanDSPDevice::xcompareWithDevice (XDorvanDSPPhysicalDevice& physical, XDSPDorvanNetlist& netlist,
                                          XDSPBernowPreset& presets, XDSPBernowSchematic& schematic,
                                          const juce::String& touchPanelDigest)
{
    // The sampling-rate index of the first schematic is tested first, because a different rate
    // outranks differing contents: the answer is 4 even if the hashes differ too.
    if (XgetSchematicField() != physical.XgetDeviceIDWord())
        return 4;
    if (netlist.XgetHash() != physical.XgetNetlistHash() || schematic.XgetHash() != physical.XgetSchematicHash()
        || touchPanelDigest != physical.XgetXTHash())
        return 2;
    // The preset hashes must be generated before the loop reads them. This is left until the
    // single-value tests have passed, and the first slot that differs settles the answer as 2.
    presets.XgenerateAllHashes();
    for (int j = 0; j < kPresetSlots; ++j)
        if (physical.XgetPresetHash ((juce::uint16) j) != presets.XgetHash ((juce::uint16) j))
            return 2;
    return 1;
}

bool XDorvanDSPDevice::XgenericCompileDSPDevice (XBaseDevice* device, const juce::Array<XBaseObject*>& children,
                                                 const juce::String& name, XPhysicalDevice* physical,
                                                 XDSPBernowNetlist* netlist, XDSPBernowPreset* presets,
                                                 XDSPBernowSchematic* schematicRecord,
                                                 XDSPBernow3rdPartyControlConfig* config,
                                                 const juce::Array<XBaseDevice*>& linkedControllers,
                                                 juce::String& touchPanelDigest, int& errorCode, juce::String& errorText)
{
    auto* dorvan = dynamic_cast<XDorvanDSPPhysicalDevice*> (physical);
    if (dorvan == nullptr)
    {
        errorText << XnotMappedText (name);
        return false;
    }
    const auto recordId = dorvan->XgetDeviceID64();
    // The device id is part of the file name, so compiling several devices one after the other
    // gives each its own work file.
    const auto schematicFile = XdeviceWorkFile (recordId, "Schematic.xml");

    XDSPSchematicInterface* schematic = nullptr;
    // The cast result is assigned inside the condition, so the pointer is null again after each
    // child that is no schematic. It is non-null after the loop only if the break was taken, and
    // later schematics are not compiled.
    for (auto* child : children)
        if ((schematic = dynamic_cast<XDSPSchematicInterface*> (child)) != nullptr)
            break;
    if (schematic == nullptr)
    {
        errorText << XmessageWithName (kNoDesignMessage, name);
        errorCode = 2;
        return false;
    }
    if (! XDSPDeviceCompileSupport::XcompileSchematicIntoRecords (*schematic, device, netlist, presets, config, schematicRecord,
                                                                  schematicFile, name, "XDorvanDSPDevice", errorCode, errorText))
        return false;

    // Cleared first so that a value left by the caller cannot pass for the result of this compile.
    // Without linked controllers that is the whole step: no file is written and the compile has
    // succeeded.
    touchPanelDigest.clear();
    if (linkedControllers.isEmpty())
        return true;
    return xwriteTouchPanelFile (XdeviceWorkFile (recordId, "VistapConfig.xml"), linkedControllers, name,
                                 touchPanelDigest, errorCode, errorText);
}

bool XDorvanDSPDevice::xwriteTouchPanelFile (const juce::File& file, const juce::Array<XBaseDevice*>& linkedControllers,
                                             const juce::String& name, juce::String& digest, int& errorCode,
                                             juce::String& errorText)
{
    if (file == juce::File() || ! XrecreateEmptyFile (file))
        return false;
    // The save reports only whether it worked, so this flag, captured by reference, carries the
    // cause out of the writer. It separates a controller that could not be written, which gets
    // message 70 and code 2, from the other failures.
    bool controllerFailed = false;
    const auto body = [&] (juce::OutputStream& out)
    {
        if (! XUtility::XwriteXMLFileHeader (out, kTouchPanelFileType))
        {
            logErrorDorvanDSPDeviceCompile ("XDorvanDSPDevice::XgenericCompileDSPDevice: Error writing header");
            return false;
        }
        // A controller element that is not written whole would reach the
        // device as a broken configuration with a matching digest.
        for (auto* linked : linkedControllers)
            if (auto* controller = dynamic_cast<XDorvanControlDevice*> (linked))
                if (! controller->XsaveXML (out, true, 0, false))
                {
                    controllerFailed = true;
                    return false;
                }
        if (! XUtility::XwriteXMLFileFooter (out))
        {
            logErrorDorvanDSPDeviceCompile ("XDorvanDSPDevice::XgenericCompileDSPDevice: Error writing footer");
            return false;
        }
        return true;
    };
    // The temporary file sits in the same folder under a prefixed name: for
    // "7temp_VistapConfig.xml" it is "temp_7temp_VistapConfig.xml". One left over from an
    // interrupted save is removed before writing starts.
    const auto temp = file.getSiblingFile ("temp_" + file.getFileName());
    temp.deleteFile();
    const auto result = XApplicationFolders::XsaveThroughTemporaryFile (temp, file, {}, body);
    if (result == XApplicationFolders::XSaveResult::saved)
    {
        digest = XUtility::XreadFileAsString (file.getFullPathName());
        return true;
    }
    if (controllerFailed)
    {
        errorText << XmessageWithName (kCannotSaveMessage, name);
        errorCode = 2;
    }
    return false;
}

// --- check, online and push -------------------------------------------------------------------------

bool XDorvanDSPDevice::XvalidateDevice (int& level, juce::String& message)
{
    // Stops at the first schematic that fails, so level and message are those of that one. A
    // device without a schematic passes.
    for (auto* schematic : xgetSchematics())
        if (! schematic->XestimateResource (this, level, message))
            return false;
    return true;
}

bool XDorvanDSPDevice::XcheckDeviceDesign (int&, juce::String&)
{
    auto* physical = dynamic_cast<XDorvanDSPPhysicalDevice*> (XgetMappedPhysicalDevice());
    if (physical == nullptr || ! physical->XisOnline() || XgetChildren().isEmpty())
        return true;
    // Nothing is reported through the two unnamed parameters; the call is made for its effect on
    // the schematics' value lists.
    for (auto* schematic : xgetSchematics())
        schematic->XrebuildCurrentValueLists (XgetMappedDeviceID());
    return true;
}

void XDorvanDSPDevice::xwriteNetworkTables (XDSPDorvanNetlist& netlist)
{
    // The two tables are filled independently, each with its own index. Inputs in the order logic,
    // control, logic give logic entries 0 and 1 and voltage entry 0.
    int logic = 0, voltage = 0;
    for (int k = 0; k < XgetNumberOfInputs(); ++k)
    {
        auto* point = XgetInputPoint (k);
        // Starting from 0 means that anything the route call leaves unset goes out as device id 0
        // and value 0, the same as an unused entry.
        juce::uint64 deviceId = 0;
        int value = 0;
        // When the logic table is full, a further logic point fails this test and, not being a
        // control point either, is skipped. The voltage table is bounded in the same way.
        if (auto* logicPoint = dynamic_cast<XSystemNetworkLogicIO*> (point); logicPoint != nullptr && logic < kNetworkEntries)
        {
            logicPoint->XgetIncomingRouteSource (deviceId, value);
            netlist.XsetNetworkLogicConfig (logic++, deviceId, (juce::uint32) value);
        }
        else if (auto* controlPoint = dynamic_cast<XSystemNetworkControlIO*> (point);
                 controlPoint != nullptr && voltage < kNetworkEntries)
        {
            controlPoint->XgetIncomingRouteSource (deviceId, value);
            netlist.XsetNetworkVoltageConfig (voltage++, deviceId, (juce::uint32) value);
        }
    }
    // Both loops go on from where the points ended, so entries from an earlier fill of the same
    // netlist cannot survive when fewer points remain.
    for (; logic < kNetworkEntries; ++logic)
        netlist.XsetNetworkLogicConfig (logic, 0, 0);
    for (; voltage < kNetworkEntries; ++voltage)
        netlist.XsetNetworkVoltageConfig (voltage, 0, 0);
}

bool XDorvanDSPDevice::xwriteGenericProtocols (XDSPDorvanNetlist& netlist, XProjectControlSchematicInterface& logic,
                                               const juce::File& file, const juce::String& name, juce::String& errorText)
{
    juce::Array<int> protocols;
    logic.XcollectGenericProtocols (protocols);
    // Cleared before the test for an empty list, so a control logic that uses no generic protocols
    // leaves the netlist without any.
    netlist.XclearGenericProtocolData();

    if (! protocols.isEmpty())
    {
        auto* library = protocolLibrary();
        // Every write must succeed: a library cut short must never reach the device.
        const auto body = [&] (juce::OutputStream& out)
        {
            // A missing library is treated like a failed write. It makes the save fail, and the
            // caller of the save then reports message 70.
            if (library == nullptr || ! library->XexportGenericProtocolXMLHeader (&out))
                return false;
            // An id that names no generic protocol definition is passed over without failing the
            // export; only a write that goes wrong ends it.
            for (auto id : protocols)
                if (dynamic_cast<XGenericProtocolDefinition*> (library->XgetDefinition (id)) != nullptr
                    && ! library->XexportGenericProtocolXML (&out, id))
                    return false;
            return library->XexportGenericProtocolXMLFooter (&out);
        };
        juce::MemoryBlock data;
        const auto temp = file.getSiblingFile ("temp_" + file.getFileName());
        temp.deleteFile();
        // The order matters, since each step needs the one before: a usable path, its folder, the
        // complete save, then the read back. Data is used only when all four have succeeded.
        if (file == juce::File() || ! file.getParentDirectory().createDirectory()
            || XApplicationFolders::XsaveThroughTemporaryFile (temp, file, {}, body) != XApplicationFolders::XSaveResult::saved
            || ! XreadWholeFile (file, data))
        {
            errorText << XmessageWithName (kCannotSaveMessage, name);
            return false;
        }
        // The netlist provides the buffer and the file's bytes are copied into it. With no buffer
        // or an empty file nothing is copied.
        if (auto* bytes = netlist.XallocateGenericProtocolData ((juce::uint32) data.getSize());
            bytes != nullptr && data.getSize() > 0)
            memcpy (bytes, data.getData(), data.getSize());
    }

    // Done whether or not there are protocols, but not reached when their export failed. Ids 3 and
    // 17 become the text "3 17".
    juce::Array<int> drivers;
    logic.XgetInstalledDrivers (drivers);
    juce::StringArray texts;
    for (auto id : drivers)
        texts.add (juce::String (id));
    netlist.XsetLuaDriverList (texts.joinIntoString (" "));
    return true;
}

bool XDorvanDSPDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                                          juce::uint8 keepDante, juce::String& errorText)
{
    const auto name = XgetName();
    if (! XisMapped())
    {
        xreleaseRecords();
        errorText << XnotMappedText (name);
        return false;
    }

    // A missing netlist is not reported here. The steps that need it are skipped, and the generic
    // push below refuses with message 68.
    auto* netlist = dynamic_cast<XDSPDorvanNetlist*> (XgetNetlistRecord());
    if (netlist != nullptr)
        xwriteNetworkTables (*netlist);

    // Removed even when this device is not the project controller, so a protocol file from an
    // earlier push does not stay behind. Only the step below writes it again.
    const auto protocolFile = XdeviceWorkFile (XgetMappedDeviceID(), "ControlGenericProtocol.xml");
    if (protocolFile.existsAsFile())
        protocolFile.deleteFile();

    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    auto* logic = controlLogicOf (project);
    // For a device that is not the controller, or a project without control logic, the protocol
    // step is skipped and the push goes on.
    if (xcontrollerOption && netlist != nullptr && logic != nullptr
        && ! xwriteGenericProtocols (*netlist, *logic, protocolFile, name, errorText))
    {
        xreleaseRecords();
        return false;
    }

    const auto projectPath = project != nullptr ? project->XgetFilePath() : juce::String();
    // The mode is reduced to a flag here: 0 gives false, any other value true. The base class call
    // at the end still gets the full number, together with keepDante.
    const bool pushed = XgenericPushProjectToPhysicalDevice (
        name, projectPath, XgetChildren(), XgetMappedPhysicalDevice(), XgetNetlistRecord(), XgetPresetRecord(),
        XgetSchematicRecord(), XgetThirdPartyConfigRecord(), ! xlinkedDevices.isEmpty(), pushedDevices, mode != 0, errorText);
    // Released before the result is looked at, so success and refusal both end without records.
    // The base class step runs only after the push was queued.
    xreleaseRecords();
    if (! pushed)
        return false;
    return XDorvanDevice::XpushDeviceDesign (pushedDevices, mode, keepDante, errorText);
}

bool XDorvanDSPDevice::XgenericPushProjectToPhysicalDevice (
    const juce::String& name, const juce::String& projectPath, const juce::Array<XBaseObject*>& children,
    XPhysicalDevice* physical, XDSPBernowNetlist* netlist, XDSPBernowPreset* presets, XDSPBernowSchematic* schematic,
    XDSPBernow3rdPartyControlConfig* config, bool linkedControllers,
    juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, bool modeFlag, juce::String& errorText)
{
    auto* dorvan = dynamic_cast<XDorvanDSPPhysicalDevice*> (physical);
    if (dorvan == nullptr)
    {
        errorText << XnotMappedText (name);
        return false;
    }
    // All four records are required, and a single missing one means the device was not compiled or
    // its records were already released. These checks come before the device list is touched.
    if (netlist == nullptr || presets == nullptr || schematic == nullptr || config == nullptr)
    {
        errorText << XmessageWithName (kNoCompiledDataMessage, name);
        return false;
    }
    // Checked again although the compile checks it too, because the children are passed in afresh
    // and the compiled records do not show whether a schematic is still there.
    if (! hasSchematic (children))
    {
        errorText << XmessageWithName (kNoDesignMessage, name);
        return false;
    }
    pushedDevices.add (dorvan);
    if (! dorvan->XrequestDesignPush (netlist, presets, schematic, config, linkedControllers, name, projectPath, modeFlag))
    {
        errorText << XmessageWithName (kLoadFailedMessage, name);
        return false;
    }
    return true;
}
