/*
 * Holds one published parameter and supplies the three things its list needs: a packed key, the
 * descriptive fields and a sort order. XcollectEntry has to run before XcompareCollected, which
 * reads the device name, module name, channel and aux it stores. The key is independent of
 * collection and is computed from the address on first use.
 */
#include "dsp/XDSP3rdPartyEntry.h"
#include "definitions/XDSPModuleDefinition.h"

namespace
{
    // The value as the parameter shows it: its text when the value has one,
    // else the scaled number in the parameter's format followed by the unit.
    juce::String shownValue (const XParameterDefinition& parameter, int raw)
    {
        if (auto text = parameter.XgetStoredValueText (raw); text.isNotEmpty())
            return text;
        // With unit "dB" and number text "-6" the result is "-6 dB"; without a unit no trailing
        // blank is added.
        auto number = parameter.XgetNumberText (raw);
        return parameter.XgetUnit().isEmpty() ? number : number + " " + parameter.XgetUnit();
    }
}

XDSP3rdPartyEntry::XDSP3rdPartyEntry (const juce::String& entryName, const XDSPParameterAddress& entryAddress)
    : name (entryName)
{
    address.XcopyFrom (&entryAddress);
}

int XDSP3rdPartyEntry::XgetKey()
{
    // Once kept, the key does not follow later changes to the address.
    if (key == -1)
        key = XDSPParameterAddress::XpackBytes (address.XgetModuleType(), address.XgetChannelID(), address.XgetAuxID(),
                                                address.XgetParameterNumber());
    return key;
}

void XDSP3rdPartyEntry::XcollectEntry (int runningNumber, juce::uint16 deviceId, const juce::String& device,
                                       juce::uint16 moduleCompId, const juce::String& module,
                                       const XDSPModuleDefinition* definition)
{
    number = runningNumber;
    deviceName = device;
    moduleName = module;
    deviceObjectId = deviceId;
    collected = true;
    moduleObjectId = moduleCompId;
    channel = address.XgetChannelID();
    // -1 marks a module without aux, which keeps it apart from aux 0 and sorts it ahead.
    aux = definition != nullptr && definition->XisUseAux() ? (int) address.XgetAuxID() : -1;
    readOnly = address.XgetModuleType() == 1;

    // Without a definition or parameter, the entry still counts as collected, and the parameter
    // fields below keep their previous values.
    auto* parameter = definition != nullptr ? definition->XgetParameterDefinition (address.XgetParameterNumber()) : nullptr;
    if (parameter == nullptr)
        return;
    parameterName = parameter->XgetName();
    maximum = parameter->XgetMax();
    minimum = parameter->XgetMin();
    maximumText = shownValue (*parameter, maximum);
    minimumText = shownValue (*parameter, minimum);
    // The 3rd-party flags exist only on DSP parameters; for another kind of definition they stay
    // unchanged.
    if (auto* dsp = dynamic_cast<const XDSPParameterDefinition*> (parameter))
    {
        thirdPartyType = dsp->XgetThirdPartyType();
        toggle = dsp->XisThirdPartyToggle();
        increment = dsp->XisThirdPartyIncrement();
    }
}

int XDSP3rdPartyEntry::XcompareCollected (const XDSP3rdPartyEntry& first, const XDSP3rdPartyEntry& second)
{
    // The first difference decides, so channel 2 precedes channel 10 numerically, but only within
    // the same device and module.
    if (const int c = first.deviceName.compare (second.deviceName); c != 0)
        return c;
    if (const int c = first.moduleName.compare (second.moduleName); c != 0)
        return c;
    if (first.channel != second.channel)
        return first.channel < second.channel ? -1 : 1;
    if (first.aux != second.aux)
        return first.aux < second.aux ? -1 : 1;
    const int p1 = first.address.XgetParameterNumber(), p2 = second.address.XgetParameterNumber();
    return p1 == p2 ? 0 : (p1 < p2 ? -1 : 1);
}
