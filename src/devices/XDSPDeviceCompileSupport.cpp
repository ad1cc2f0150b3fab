/*
 * Turns a schematic into the records of a compile and builds new schematics from resource
 * templates. A compile validates the modules, fills the netlist, presets and 3rd-party
 * configuration, then saves the schematic to a work file and reads the bytes back into the
 * schematic record. Each step depends on the one before, so the first failure returns false with
 * an error text, and records filled earlier are not reset here.
 */
#include "devices/XDSPDeviceCompileSupport.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "project/XBaseContainer.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XPanelDeviceSupport.h"
#include "records/XDSPBernowSchematic.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr int kCompileSaveOption = 0;
    constexpr int kUnsupportedModulesMessage = 125;
    constexpr int kRemoveModulesMessage = 126;
    constexpr int kNoCompiledDataMessage = 68;
    constexpr int kCannotSaveMessage = 70;
    constexpr int kInternalErrorMessage = 71;
}

bool XDSPDeviceCompileSupport::XcompileSchematicIntoRecords (XDSPSchematicInterface& schematic, XBaseDevice* device,
                                                             XDSPBernowNetlist* netlist, XDSPBernowPreset* presets,
                                                             XDSPBernow3rdPartyControlConfig* config,
                                                             XDSPBernowSchematic* schematicRecord, const juce::File& workFile,
                                                             const juce::String& name, const juce::String& owner, int& status,
                                                             juce::String& errorText)
{
    using namespace XPanelDeviceSupport;
    // Validation leaves its own details in errorText, which are then wrapped: message 125, the
    // quoted name, a blank line, the details, message 126. The status is not set on this path,
    // whereas the file failures below set it to 2.
    if (! schematic.XvalidateDSPModules (device, errorText))
    {
        errorText = XgetMessageText (kUnsupportedModulesMessage) + "\"" + name + "\"\n\n" + errorText
                  + XgetMessageText (kRemoveModulesMessage);
        return false;
    }
    if (! schematic.XcompileSchematic (device, netlist, presets, config, status, errorText))
        return false;

    // Starts the save from an empty file, so that content left by an earlier compile cannot end up
    // in the record.
    XrecreateEmptyFile (workFile);
    if (! schematic.XsaveSchematicXML (workFile, kCompileSaveOption))
    {
        workFile.deleteFile();
        errorText << XmessageWithName (kCannotSaveMessage, name);
        status = 2;
        return false;
    }
    // A save can report success and still leave no file, so this is tested separately; there is
    // nothing to delete in this branch.
    if (! workFile.existsAsFile())
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   owner + "::XgenericPushProjectToPhysicalDevice: Schematic temp file not found. Abort!");
        errorText << XgetMessageText (kInternalErrorMessage) << "CTX7136" << "\n";
        status = 2;
        return false;
    }
    juce::MemoryBlock data;
    if (! XreadWholeFile (workFile, data))
    {
        workFile.deleteFile();
        errorText << XmessageWithName (kNoCompiledDataMessage, name);
        status = 2;
        return false;
    }
    // The record allocates exactly the size that was read and the bytes are copied into that
    // space. The hash must come after the copy, since it is to describe the new content.
    XcopyInto (schematicRecord->XallocateData ((juce::uint32) data.getSize()), data);
    schematicRecord->XgenerateHash();
    workFile.deleteFile();
    return true;
}

std::unique_ptr<XBaseObject> XDSPDeviceCompileSupport::XloadSchematicTemplate (XBaseObject* creator, const juce::String& child)
{
    constexpr int kSchematicObjectID = 130005;
    auto resource = child;
    // The name is tried as given first, and only an unknown one has its separators replaced. The
    // replaced name is not looked up again; if it is unknown too, the load below fails.
    if (resource.isNotEmpty() && ! XResources::XhasResource (resource))
        resource = XUtility::XreplaceSeparatorsWithUnderscore (resource);
    if (resource.isEmpty())
        return nullptr;
    // Held by a unique_ptr so that each early return below deletes the object, even when it is
    // only partly loaded.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kSchematicObjectID, creator));
    auto* container = dynamic_cast<XBaseContainer*> (object.get());
    // Both casts are tested before the load, so the container pointer is never used when null and
    // an object that is no schematic loads nothing.
    if (container == nullptr || dynamic_cast<XDSPSchematicInterface*> (object.get()) == nullptr
        || ! container->XloadContainerXMLFromResource (resource))
        return nullptr;
    return object;
}
