// XDorvanDSPDevice: the default schematic from the model's template, the
// model's limits handed to the schematic, the device's cards as card modules
// of the schematic, the point labels between the two, and the export and
// import of the schematic design file.
#include "devices/XDorvanDSPDevice.h"
#include "devices/XDSPDeviceCompileSupport.h"
#include "devices/XDevicePointLabels.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XDorvanControlDevice.h"
#include "model/XComponentPrompts.h"
#include "model/XIO.h"
#include "project/XProjectContainer.h"
#include <memory>
#include <utility>

namespace
{
    const char* const kWorkFileName = "temp_Schematic.xml";
    constexpr int kExportSaveOption = 1;
    constexpr int kNoCard = 9999999;

    void logErrorDorvanDSPDeviceSchematic (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // The DANTE_DEFAULT_TYPE entry of a sampling-rate index (0 outside 0-2).
    int defaultEntryOf (int rateIndex)
    {
        return rateIndex >= 0 && rateIndex < 3 ? rateIndex : 0;
    }
}

// Brings a channel count into the range of points the board supports. With a minimum of 1 and a
// maximum of 64, 0 becomes 1, 100 becomes 64 and 16 is returned as it is.
int XDorvanDSPDevice::xclampCount (int count, const XIOBoardDefinition& board)
{
    // Comparing as unsigned sends negative counts to the upper limit: -1 turns into 4294967295,
    // which passes the first test and returns the maximum, not the minimum.
    const auto value = (juce::uint32) count;
    if (value < (juce::uint32) board.XgetMinNumOfPoints())
        return board.XgetMinNumOfPoints();
    if (value > (juce::uint32) board.XgetNumOfPoints())
        return board.XgetNumOfPoints();
    return count;
}

// --- default schematic -------------------------------------------------------------------------------

XDSPSchematicInterface* XDorvanDSPDevice::xcreateTemplateSchematic (const char* logLine)
{
    auto* definition = XgetDorvanDefinition();
    auto object = XDSPDeviceCompileSupport::XloadSchematicTemplate (static_cast<XCardConnectivityComponent*> (this),
                                                                     definition != nullptr ? definition->XgetChild() : juce::String());
    auto* schematic = dynamic_cast<XDSPSchematicInterface*> (object.get());
    // On this path the object has not been attached, so it is freed on return and the device keeps
    // the children it had. The caller's log line tells which operation failed.
    if (schematic == nullptr)
    {
        logErrorDorvanDSPDeviceSchematic (logLine);
        return nullptr;
    }
    // Ownership passes to the device here. The schematic has to be attached before the next call,
    // which takes no argument and works through the device's own schematics.
    XaddChild (object.release());
    XapplyDefinitionToSchematics();
    xaddDefaultNetworkAudioCard (*schematic);
    return schematic;
}

// Gives the schematic the model's default network audio card. It acts only where the model offers
// no card option; where one exists, the choice is left to the device's own card setting.
void XDorvanDSPDevice::xaddDefaultNetworkAudioCard (XDSPSchematicInterface& schematic)
{
    auto* definition = XgetDorvanDefinition();
    if (definition == nullptr || definition->XisDanteOptionAvailable())
        return;
    // The default card depends on the sampling rate: index 2 picks the third entry, while -1 or 5
    // falls back to the first.
    const auto name = definition->XgetDefaultDanteCard (defaultEntryOf (XgetSchematicField()));
    auto* board = name.isNotEmpty() ? xfindCard (name) : nullptr;
    if (board == nullptr)
        return;
    // The count is kept clamped even where the model takes no card module.
    XsetDanteCount (xclampCount (XgetDanteCount(), *board));
    // The count is read back after being stored, so the module gets the clamped number and agrees
    // with the device.
    if (! definition->XisFixedArchitecture())
        schematic.XreplaceNetworkCardModuleToSchematic (board->XgetCardModuleID(), kNetworkAudioSlot, XgetDanteCount());
}

// Builds on the template schematic, which already has its limits and default audio card, and adds
// the network logic, network voltage and preset trigger modules the model allows. The device owns
// the result; the returned pointer is only another view of it.
XBaseObject* XDorvanDSPDevice::XcreateDefaultChild()
{
    auto* schematic = xcreateTemplateSchematic ("XDorvanDSPDevice::XcreateDefaultChild: Error creating child schematic");
    if (schematic == nullptr)
        return nullptr;
    auto* definition = XgetDorvanDefinition();
    if (! definition->XisFixedArchitecture() && definition->XisNetworkGPIOAvailable())
    {
        // The two network boards are looked up separately, so one that cannot be found leaves its
        // own slot alone and does not hold back the other.
        if (auto* board = xfindCard (definition->XgetNetworkLogicType()))
        {
            // Stored before the module is made, so that the device's count and the module's
            // channels start out equal and within the board's range.
            XsetNetworkLogicCount (xclampCount (XgetNetworkLogicCount(), *board));
            schematic->XreplaceNetworkCardModuleToSchematic (board->XgetCardModuleID(), kNetworkLogicSlot,
                                                             XgetNetworkLogicCount());
        }
        if (auto* board = xfindCard (definition->XgetNetworkVoltageType()))
        {
            XsetNetworkControlCount (xclampCount (XgetNetworkControlCount(), *board));
            schematic->XreplaceNetworkCardModuleToSchematic (board->XgetCardModuleID(), kNetworkVoltageSlot,
                                                             XgetNetworkControlCount());
        }
    }
    // The preset trigger depends on fixed modules, not on fixed architecture, so it stands outside
    // the block above and can be added even when the network cards are not.
    if (! definition->XisFixedModules() && definition->XhasPresetTrigger())
        schematic->XreplaceCardModuleToSchematic (kPresetTriggerModuleID, kPresetTriggerSlot, kPresetTriggerCount);
    return dynamic_cast<XBaseObject*> (schematic);
}

// Copies the model's names, channel counts, DSP type and memory limits into each schematic of the
// device. It must run again after a schematic is added or replaced; without a definition the
// schematics keep their values.
void XDorvanDSPDevice::XapplyDefinitionToSchematics()
{
    auto* definition = XgetDorvanDefinition();
    if (definition == nullptr)
        return;
    // The schematic takes exactly seven memory sizes. A definition listing four leaves the last
    // three at zero, and entries past the seventh are ignored.
    std::array<juce::uint32, 7> memories {};
    const auto& words = definition->XgetMaxMem();
    for (size_t i = 0; i < memories.size() && i < words.size(); ++i)
        memories[i] = (juce::uint32) words[i];
    for (auto* schematic : xgetSchematics())
    {
        schematic->XsetModelText (definition->XgetHWPanelName());
        schematic->XsetCPUComponentValues (definition->XgetMaxHWChannels(), definition->XgetMaxSysChannels(),
                                           definition->XgetMaxCPUChannels(), definition->XgetMaxHWMicPreChannels(),
                                           definition->XgetMaxHWLogicOutChannels());
        schematic->XsetDSPType (definition->XgetDSPType(), definition->XgetNumCores());
        schematic->XsetMemoryLimits ((juce::uint32) definition->XgetMaxMIPS(), memories, definition->XgetMaxAudioIO(),
                                     definition->XgetMaxNetworkIO(), definition->XgetSampleRates());
    }
}

// --- cards and points ----------------------------------------------------------------------------------

void XDorvanDSPDevice::XslotCardChanged (int slot, int definitionId, int channelCount)
{
    // A card in a numbered slot is passed on whatever the architecture, unlike the network cards
    // below. Only the first schematic receives card modules; without one the change has no effect
    // here.
    if (auto* schematic = xgetFirstSchematic())
        schematic->XreplaceCardModuleToSchematic (definitionId, slot, channelCount);
}

// Network card modules are part of a fixed architecture's design, so on such models the new card
// is not passed to the schematic. The logic and control variants below follow the same rule with
// their own slots.
void XDorvanDSPDevice::XdanteCardChanged (int definitionId, int channelCount)
{
    auto* definition = XgetDorvanDefinition();
    auto* schematic = xgetFirstSchematic();
    if (schematic != nullptr && definition != nullptr && ! definition->XisFixedArchitecture())
        schematic->XreplaceNetworkCardModuleToSchematic (definitionId, kNetworkAudioSlot, channelCount);
}

void XDorvanDSPDevice::XnetworkLogicCardChanged (int definitionId, int channelCount)
{
    auto* definition = XgetDorvanDefinition();
    auto* schematic = xgetFirstSchematic();
    if (schematic != nullptr && definition != nullptr && ! definition->XisFixedArchitecture())
        schematic->XreplaceNetworkCardModuleToSchematic (definitionId, kNetworkLogicSlot, channelCount);
}

void XDorvanDSPDevice::XnetworkControlCardChanged (int definitionId, int channelCount)
{
    auto* definition = XgetDorvanDefinition();
    auto* schematic = xgetFirstSchematic();
    if (schematic != nullptr && definition != nullptr && ! definition->XisFixedArchitecture())
        schematic->XreplaceNetworkCardModuleToSchematic (definitionId, kNetworkVoltageSlot, channelCount);
}

// Lets the base class build the card's points, then brings the schematics up to date, either at
// once or, during a full rebuild, through a single call at its end.
bool XDorvanDSPDevice::XbuildCardPoints (XDeviceIOCard* card, int maximum, int slotNumber, int typeIndex,
                                         int pointType, int direction, juce::Array<XIO*>& oldPoints,
                                         juce::Array<XIO*>& newPoints, int& readPosition, int& writePosition)
{
    // A failed build neither applies the definition nor marks it as pending; marks left by cards
    // built earlier in the same rebuild stay.
    if (! XDorvanDevice::XbuildCardPoints (card, maximum, slotNumber, typeIndex, pointType, direction, oldPoints,
                                           newPoints, readPosition, writePosition))
        return false;
    if (xrebuildingCardPoints)
        xdefinitionApplyPending = true;
    else
        XapplyDefinitionToSchematics();
    return true;
}

// Applying the definition leaves the schematics the same however often it is
// repeated, and no card's points depend on it: a rebuild of a few hundred card
// builds applies it once, after the last, rather than walking every module of
// every schematic after each.
bool XDorvanDSPDevice::XreConstructIOPointsFromDefinition()
{
    // A nested call goes straight to the base class. Starting afresh here would clear the pending
    // mark of the outer rebuild and lower its flag too early, so the remaining cards would each
    // apply the definition again.
    if (xrebuildingCardPoints)
        return XDorvanDevice::XreConstructIOPointsFromDefinition();
    xrebuildingCardPoints = true;
    xdefinitionApplyPending = false;
    const bool ok = XDorvanDevice::XreConstructIOPointsFromDefinition();
    // The flag drops before the definition is applied, so card builds from here on update the
    // schematics directly again.
    xrebuildingCardPoints = false;
    // Reads and clears the mark in one step. The result of the rebuild is not consulted: cards
    // built before a failure still need the schematics updated.
    if (std::exchange (xdefinitionApplyPending, false))
        XapplyDefinitionToSchematics();
    return ok;
}

// Carries a label from a device point to the matching card module point. The two sides share no
// pointer; they are matched by point type, direction and position among points of that type.
bool XDorvanDSPDevice::XsetModulePointLabelFromDevice (XIO* point, const juce::String& label)
{
    auto* schematic = xgetFirstSchematic();
    // A negative index means the point was not found, and the label is then dropped quietly: the
    // method returns true either way.
    if (const int index = XDevicePointLabels::XindexAmongType (*this, point); schematic != nullptr && index >= 0)
        schematic->XsetPhysicalIOCardModulePointLabel (point->XgetPointType(), point->XgetDirection(), index, label);
    return true;
}

bool XDorvanDSPDevice::XsetPointLabelFromModule (XIO* point, bool byKind, const juce::String& label)
{
    return XDevicePointLabels::XsetLabelFromModule (*this, point, byKind, label);
}

// --- design file ---------------------------------------------------------------------------------------

bool XDorvanDSPDevice::XexportSchematic (const juce::File& target)
{
    // Only the first schematic is exported. The cast crosses from the schematic interface to the
    // container side of the same object, which the cloning below needs.
    auto* source = dynamic_cast<XBaseContainer*> (xgetFirstSchematic());
    if (source == nullptr)
        return false;

    // The setting may be empty or relative, and juce::File expects an absolute path, so such text
    // is swapped for an empty one here and refused by the next test before a directory is created.
    const auto folderText = XSystemSettings::XgetSystemSettings().dataFolder.get();
    const juce::File folder (juce::File::isAbsolutePath (folderText) ? folderText : juce::String());
    if (! juce::File::isAbsolutePath (folderText) || ! folder.createDirectory())
    {
        logErrorDorvanDSPDeviceSchematic ("XDorvanDSPDevice::XexportSchematic: Error creating temp file");
        return false;
    }

    // The design travels without card modules: the importing device makes
    // them again from its own cards.
    std::unique_ptr<XBaseObject> object (
        XBaseObject::XcreateObject (kSchematicObjectID, static_cast<XCardConnectivityComponent*> (this)));
    // The copy stays with the unique_ptr and is never attached to the device, so each return below
    // frees it.
    auto* copy = dynamic_cast<XDSPSchematicInterface*> (object.get());
    auto* copyContainer = dynamic_cast<XBaseContainer*> (object.get());
    if (copy == nullptr || copyContainer == nullptr)
    {
        logErrorDorvanDSPDeviceSchematic ("XDorvanDSPDevice::XexportSchematic: Error writing schematic XML");
        return false;
    }
    // Cloning first means that clearing the card modules touches only the copy; the schematic in
    // use keeps its own.
    source->XcloneChildren (copyContainer);
    copy->XclearAllCardModulesFromSchematic();

    // Writes header, schematic, control device and footer in that order and stops at the first
    // failure. A device without a control device simply leaves that part out, which is not an
    // error.
    const auto body = [&] (juce::OutputStream& out)
    {
        return XUtility::XwriteXMLFileHeader (out, kDesignFileType)
            && object->XsaveXML (out, true, kExportSaveOption, false)
            && (xcontrolDevice == nullptr || xcontrolDevice->XsaveXML (out, true, 0, false))
            && XUtility::XwriteXMLFileFooter (out);
    };

    using Result = XApplicationFolders::XSaveResult;
    switch (XApplicationFolders::XsaveThroughTemporaryFile (folder.getChildFile (kWorkFileName), target, {}, body))
    {
        case Result::saved:
            return true;
        case Result::temporaryFileFailed:
            logErrorDorvanDSPDeviceSchematic ("XDorvanDSPDevice::XexportSchematic: Error creating temp file");
            return false;
        case Result::streamFailed:
            return false;
        case Result::bodyFailed:
            logErrorDorvanDSPDeviceSchematic ("XDorvanDSPDevice::XexportSchematic: Error writing schematic XML");
            return false;
        case Result::diskFailed:
        case Result::checkFailed:
        case Result::replaceFailed:
            break;
    }
    logErrorDorvanDSPDeviceSchematic ("XDorvanDSPDevice::XexportSchematic: Error copying temp file");
    return false;
}

// Makes the card modules again for a design that came without them, from the cards this device
// holds. The caller must have attached the schematic and checked the definition, which is used
// here without a test.
void XDorvanDSPDevice::xaddCardModulesAfterImport (XDSPSchematicInterface& schematic, int rateIndex)
{
    auto* definition = XgetDorvanDefinition();
    const bool fixed = definition->XisFixedArchitecture();
    // Slots count from 1 in the schematic but from 0 in the slot names, so slot 1 reads name 0.
    // Slots with an empty name or an unknown card are passed over.
    for (int slot = 1; slot <= XNUM_SLOTS; ++slot)
    {
        const auto name = XgetSlotName (slot - 1);
        if (auto* board = name.isNotEmpty() ? xfindCard (name) : nullptr)
            schematic.XreplaceCardModuleToSchematic (board->XgetCardModuleID(), slot, board->XgetNumOfPoints());
    }

    // A card chosen by the user keeps its stored count; a default card gets all its points. With
    // 32 stored and a board of 64 points, the module has 32 channels in the first case and 64 in
    // the second.
    const bool chosen = definition->XisDanteOptionAvailable();
    const auto networkName = chosen ? XgetDanteCardDefinitionName()
                                    : definition->XgetDefaultDanteCard (defaultEntryOf (rateIndex));
    auto* network = networkName.isNotEmpty() ? xfindCard (networkName) : nullptr;
    if (network != nullptr && ! fixed)
        schematic.XreplaceNetworkCardModuleToSchematic (network->XgetCardModuleID(), kNetworkAudioSlot,
                                                        chosen ? XgetDanteCount() : network->XgetNumOfPoints());

    // The counts go over as the device stores them, without clamping, so the import does not alter
    // the device's own settings.
    if (definition->XisNetworkGPIOAvailable() && ! fixed)
    {
        if (auto* board = xfindCard (definition->XgetNetworkLogicType()))
            schematic.XreplaceNetworkCardModuleToSchematic (board->XgetCardModuleID(), kNetworkLogicSlot,
                                                            XgetNetworkLogicCount());
        if (auto* board = xfindCard (definition->XgetNetworkVoltageType()))
            schematic.XreplaceNetworkCardModuleToSchematic (board->XgetCardModuleID(), kNetworkVoltageSlot,
                                                            XgetNetworkControlCount());
    }
    if (! definition->XisFixedModules() && definition->XhasPresetTrigger())
        schematic.XreplaceCardModuleToSchematic (kPresetTriggerModuleID, kPresetTriggerSlot, kPresetTriggerCount);
}

bool XDorvanDSPDevice::XimportSchematic (const juce::File& source, juce::String& errorText)
{
    // Read before the children are replaced: the device keeps its sampling rate, and the imported
    // design is adapted to it further down.
    const int rateIndex = XgetSchematicField();
    auto* definition = XgetDorvanDefinition();
    std::unique_ptr<XBaseObject> object (
        definition != nullptr
            ? XBaseObject::XcreateObject (kSchematicObjectID, static_cast<XCardConnectivityComponent*> (this))
            : nullptr);
    // Loads into an object that is not yet attached, so a failed import leaves the current
    // schematic and control device as they were.
    auto* schematic = xloadImportedSchematic (object.get(), source, 1, errorText);
    if (schematic == nullptr)
        return false;
    // The device takes over the object, and the schematic pointer stays valid because it refers to
    // that same object. From here on the import is no longer undone.
    xreplaceChildrenWith (object.release());
    XapplyDefinitionToSchematics();
    XrefreshProjectPresetNames();
    xaddCardModulesAfterImport (*schematic, rateIndex);

    // A design saved at index 1 and imported into a device at index 0 is set to 0. The estimate is
    // marked stale before it is updated, since it belonged to the other rate.
    if (rateIndex != schematic->XgetSamplingRateIndex())
    {
        schematic->XsetSamplingRateIndex (rateIndex);
        XsetCardMode (rateIndex);
        schematic->XsetEstimateStale (true);
        schematic->XupdateResourceEstimate (true);
        juce::String failing;
        // Modules that do not suit this device lead to a warning only; the import carries on and
        // still returns true.
        if (! schematic->XcheckModulesAgainstDevice (XgetProcessorName(), failing))
            XComponentPrompts::XshowWarningOkCancelBox (failing);
    }

    // The old control device goes first, so a design file without a usable one leaves the device
    // with none rather than with a leftover from the earlier design.
    xcontrolDevice.reset();
    auto* controlObject = XBaseObject::XcreateObject (kControlDeviceObjectID, static_cast<XCardConnectivityComponent*> (this));
    auto* control = dynamic_cast<XDorvanControlDevice*> (controlObject);
    // The same file is read a second time for the control device. On success the device takes the
    // object over; otherwise it is deleted here, which also covers a null pointer, and the import
    // still succeeds.
    if (control != nullptr && control->XloadDorvanControlDeviceXML (source))
        xsetEmbeddedControlDevice (control);
    else
        delete controlObject;

    XsyncControllerMarker();
    if (auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer()))
        project->XforEachDorvanDSPDevice();
    return true;
}
