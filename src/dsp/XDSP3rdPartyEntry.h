#pragma once
#include "core/Juce.h"
#include "records/XDSPParameterAddress.h"

class XDSPModuleDefinition;

// One module parameter published as a 3rd-party control: the name the user
// gave it and the parameter's address inside the module. Only these two are
// saved; the other fields describe the entry in the project's overview and
// are filled when the entries are collected (XcollectEntry).
//
// Owned by the module's XDSP3rdPartyControlList.
class XDSP3rdPartyEntry
{
public:
    XDSP3rdPartyEntry() = default;
    XDSP3rdPartyEntry (const juce::String& entryName, const XDSPParameterAddress& entryAddress);

    // The packed address (module type << 24 | channel << 16 | aux << 8 |
    // parameter), computed and kept when it is still -1.
    int XgetKey();
    int XgetCachedKey() const { return key; }

    // Fills the collected fields from the device and module that hold the
    // entry (number, names, ids, channel, aux, the parameter's name, type,
    // range texts and 3rd-party flags).
    void XcollectEntry (int runningNumber, juce::uint16 deviceObjectId, const juce::String& deviceName,
                        juce::uint16 moduleCompId, const juce::String& moduleName, const XDSPModuleDefinition* definition);

    // Device name, module name (text comparison), then channel, aux and
    // parameter id: negative, 0 or positive.
    static int XcompareCollected (const XDSP3rdPartyEntry& first, const XDSP3rdPartyEntry& second);

    // --- persistent ---------------------------------------------------------------------------
    juce::String name;                  // N
    XDSPParameterAddress address;       // MT, C, A, P

    // --- filled at collection -------------------------------------------------------------------
    int number = 0;
    juce::String deviceName;
    juce::String moduleName;
    juce::uint16 deviceObjectId = 0;
    bool collected = false;
    juce::uint16 moduleObjectId = 0;
    int channel = 0;
    int aux = 0;
    juce::String parameterName;
    juce::uint8 thirdPartyType = 0;
    bool readOnly = false;
    juce::String maximumText;
    juce::String minimumText;
    int maximum = 0;
    int minimum = 0;
    bool toggle = false;
    bool increment = false;

private:
    int key = -1;
};
