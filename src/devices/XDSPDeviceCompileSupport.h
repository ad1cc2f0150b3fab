#pragma once
#include "core/Juce.h"
#include "core/object/XBaseObject.h"
#include <memory>

class XBaseDevice;
class XBaseObject;
class XDSPBernow3rdPartyControlConfig;
class XDSPBernowNetlist;
class XDSPBernowPreset;
class XDSPBernowSchematic;
class XDSPSchematicInterface;

// The schematic step both DSP device families share in their compile.
namespace XDSPDeviceCompileSupport
{
    // Checks the schematic's modules against the device (message 125, the
    // quoted name, the modules' list and message 126 on a refusal), compiles
    // it into the records, saves it into the work file (message 70 and status
    // 2 when that fails; a work file gone afterwards is internal error 71
    // "CTX7136", logged as "<owner>::XgenericPushProjectToPhysicalDevice:
    // Schematic temp file not found. Abort!"), reads the file back into the
    // schematic record with its hash (message 68 and status 2 when it cannot
    // be read) and deletes the work file. False at the first failure.
    bool XcompileSchematicIntoRecords (XDSPSchematicInterface& schematic, XBaseDevice* device, XDSPBernowNetlist* netlist,
                                       XDSPBernowPreset* presets, XDSPBernow3rdPartyControlConfig* config,
                                       XDSPBernowSchematic* schematicRecord, const juce::File& workFile,
                                       const juce::String& name, const juce::String& owner, int& status,
                                       juce::String& errorText);

    // A new DSP schematic (object 130005, made with the creator) loaded from
    // the embedded template a definition's CHILD names (the resource of that
    // name, else the name with its separators replaced by "_"). Null, with
    // nothing made, when the schematic cannot be made, the name is empty or
    // the template does not load; the caller adds the schematic as a child.
    std::unique_ptr<XBaseObject> XloadSchematicTemplate (XBaseObject* creator, const juce::String& child);
}
