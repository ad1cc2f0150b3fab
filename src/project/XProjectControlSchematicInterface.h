#pragma once
#include "core/Juce.h"

class XDSPBernowNetlist;
class XUniqueAudioIOBufferID;
class XUniqueLogicIOBufferID;
struct XProjectDeviceIDMaps;

// What the project asks of its control-logic schematic before a save (the
// control-logic subsystem's XControlSchematicContainer implements it).
class XProjectControlSchematicInterface
{
public:
    virtual ~XProjectControlSchematicInterface() = default;

    // Checks the control logic as its compile would, with the given
    // allocators current; on false the error code is 2 for an error and the
    // messages say why.
    virtual bool xpreCompileSchematic (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic, int& errorCode,
                                       juce::String& messages) = 0;
    // Compiles the control logic for the project into the file: pre-compile
    // with the main family's allocators, generic parameter ids bound through
    // the maps, the file written; gives back its hash. Error code 2 on an error.
    virtual bool XcompileProjectSchematic (const juce::File& file, const XProjectDeviceIDMaps& maps, juce::String& hash,
                                           int& errorCode, juce::String& messages) = 0;
    // Every compilable control-logic module rebuilds its current values from
    // the device with the id (the controller device, going online).
    virtual void XregenerateCurrentValues (juce::uint64 deviceId) = 0;

    // --- what the main-family DSP device compile and push need ----------------------------
    // Every block's parameters into the device's netlist; the two counters
    // start at 0 and grow (at most 100 parameters and 100 meters). On false
    // the error code is set and the messages say why.
    virtual bool XgenerateNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount, XDSPBernowNetlist* netlist,
                                        int& errorCode, juce::String& messages) = 0;
    // Appends each installed driver id (INSTALLED_DRIVERS) the list does not hold yet.
    virtual void XgetInstalledDrivers (juce::Array<int>& list) const = 0;
    // Appends the protocol id of each generic parameter id bound to an IO
    // module, in child order, each once.
    virtual void XcollectGenericProtocols (juce::Array<int>& list) const = 0;
};
