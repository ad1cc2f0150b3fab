// What a compilable DSP module writes for its parameters: the netlist's
// parameter entries and module entry, the values of each preset and the
// 3rd-party control configuration.
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XParameterPasses.h"
#include "dsp/XDSP3rdPartyControlList.h"
#include "dsp/XDSPCompilableComponent.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPTargetPath.h"

namespace
{
    void logErrorDSPCompilableParameters (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Module types whose values the processor reports back (meters).
    bool isMeter (int moduleType)
    {
        return moduleType == 1 || moduleType == 5 || moduleType == 9;
    }

    constexpr const char* netlistFailed = "XDSPCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed";
    constexpr const char* unknownNetlist = "XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to";
    constexpr const char* moduleEntryFailed = "XDSPCompilableComponent::XwriteNetlistParam: Cannot write module ID or name. Netlist build failed";
}

void XDSPCompilableComponent::xchannelAndAuxCounts (int& channels, int& auxes, int& parameterLimit, int& meterLimit)
{
    parameterLimit = XOLDER_PARAMETER_LIMIT;
    meterLimit = XOLDER_METER_LIMIT;
    if (xdspType == 1)
    {
        channels = juce::jmax (XgetNumIn(), 1);
        parameterLimit = XCURRENT_PARAMETER_LIMIT;
        meterLimit = XCURRENT_METER_LIMIT;
    }
    else if (xdspType == 0)
    {
        const int activeOutputs = XgetActiveOutputCount();
        const int activeInputs = XgetActiveInputCount();
        if (activeOutputs >= 1 && activeOutputs != xnumInputs)
            channels = activeOutputs;
        else if (activeInputs >= 1 && activeInputs != xnumOutputs)
            channels = activeInputs;
        else
            channels = juce::jmax (XgetNumIn(), 1);
    }
    else
    {
        channels = 0;
    }
    auxes = XgetNumOut() >= 1 ? XgetNumOut() : juce::jmax ((int) xbandCount, 1);
}

bool XDSPCompilableComponent::xchannelByteOf (int policy, int pass, int channels, int aux, juce::uint8& channelByte)
{
    return XparameterChannelByte (policy, pass, channels, aux, channelByte);
}

bool XDSPCompilableComponent::xforEachParameterInstance (int channels, int auxes, bool forPresets, const char* missingLine,
                                                         const InstanceVisitor& visit)
{
    auto* definition = XgetDSPModuleDefinition();
    for (int k = 0; k <= channels; ++k)
        for (int a = 0; a < auxes; ++a)
            for (const int p : definition->XgetParameterIDList())
            {
                auto* parameter = dynamic_cast<const XDSPParameterDefinition*> (definition->XgetParameterDefinition (p));
                if (parameter == nullptr)
                {
                    logErrorDSPCompilableParameters (juce::String (missingLine) + juce::String (p));
                    continue;
                }
                if (! parameter->XisCurrentValue())
                    continue;
                if (forPresets)
                {
                    if (parameter->XisNotInPreset())
                        continue;
                }
                else
                {
                    if (parameter->XisMicPreParameter() && k >= xmicPreChannels)
                        continue;
                    if (parameter->XisHWLogicOutParameter() && k >= xhardwareLogicOutputs)
                        continue;
                    if (parameter->XisUSBControlParameter() && (k >= xmicPreChannels || k % 2 != 0))
                        continue;
                }
                juce::uint8 channelByte = 0;
                if (! xchannelByteOf (parameter->XgetDuplicatePolicy(), k, channels, a, channelByte))
                    continue;
                if (! visit (*parameter, p, channelByte, a))
                    return false;
            }
    return true;
}

juce::String XDSPCompilableComponent::xtargetOf (const XDSPParameterDefinition& parameter, int parameterId,
                                                 juce::uint8 channelByte, int aux) const
{
    auto* definition = XgetDSPModuleDefinition();
    return XcreateDSPParameterID (parameter.XgetValueType() == 4 ? XDSP_DATA_BLOCK : XDSP_PROCESSOR,
                                  definition != nullptr ? definition->XgetName() : juce::String(), XgetComponentID(),
                                  (juce::uint8) parameter.XgetModuleType(), channelByte, (juce::uint8) aux,
                                  (juce::uint8) parameterId);
}

bool XDSPCompilableComponent::XwriteNetlistParam (int& parameterCount, int& meterCount, XDSPBernowNetlist* netlist)
{
    auto* definition = XgetDSPModuleDefinition();
    if (definition == nullptr || netlist == nullptr)
    {
        logErrorDSPCompilableParameters (netlistFailed);
        return false;
    }
    int channels = 0, auxes = 1, parameterLimit = 0, meterLimit = 0;
    xchannelAndAuxCounts (channels, auxes, parameterLimit, meterLimit);
    auto* older = xdspType == 0 ? dynamic_cast<XDSPHalvorinNetlist*> (netlist) : nullptr;
    auto* current = xdspType == 1 ? dynamic_cast<XDSPDorvanNetlist*> (netlist) : nullptr;
    const auto compId = XgetComponentID();

    const bool written = xforEachParameterInstance (
        channels, auxes, false, "XDSPCompilableComponent::XwriteNetlistParam: Not able to locate parameter Definition for ID:",
        [&] (const XDSPParameterDefinition& parameter, int p, juce::uint8 channelByte, int a)
        {
            if (++parameterCount > parameterLimit)
                return false;
            const auto moduleType = (juce::uint8) parameter.XgetModuleType();
            juce::var value;
            if (xcurrentValues == nullptr
                || ! xcurrentValues->XgetValue (moduleType, channelByte, (juce::uint8) a, (juce::uint8) p, value))
                value = parameter.XgetDefaultValue();

            if (older != nullptr)
            {
                if (! older->XaddModuleNumber (compId) || ! older->XaddModuleType (moduleType)
                    || ! older->XaddChannelNumber (channelByte) || ! older->XaddAuxNumber ((juce::uint16) a)
                    || ! older->XaddParameterNumber ((juce::uint16) p) || ! older->XaddDefaultValue ((juce::uint32) (int) value))
                    return false;
            }
            else if (current != nullptr)
            {
                const auto target = xtargetOf (parameter, p, channelByte, a);
                if (parameter.XgetValueType() == 0)
                {
                    if (! current->XaddNextNumericSegment (target, (int) value))
                        return false;
                }
                else
                {
                    auto text = XUtility::XconvertVarToString (parameter.XgetValueType(), value);
                    if (text.isEmpty())
                        text = " ";
                    if (! current->XaddNextStringSegmentToBuffer (target, text))
                        return false;
                }
            }
            else
            {
                logErrorDSPCompilableParameters (unknownNetlist);
                return false;
            }
            if (isMeter (moduleType) && ++meterCount > meterLimit)
                return false;
            return true;
        });
    if (! written)
        return false;

    if (! netlist->XaddPermID (compId) || ! netlist->XaddDynamicID (xdynamicId))
    {
        logErrorDSPCompilableParameters (moduleEntryFailed);
        return false;
    }
    if (xdspType == 0 && older != nullptr && ! older->XaddModuleName (definition->XgetName()))
    {
        logErrorDSPCompilableParameters (moduleEntryFailed);
        return false;
    }
    return true;
}

bool XDSPCompilableComponent::XwritePresetData (int presetId, XDSPBernowPreset* preset)
{
    auto* definition = XgetDSPModuleDefinition();
    if (definition == nullptr || preset == nullptr)
    {
        logErrorDSPCompilableParameters ("XDSPCompilableComponent::XwritePresetData: Cannot obtain Module Definition. Preset build failed");
        return false;
    }
    int channels = 0, auxes = 1, parameterLimit = 0, meterLimit = 0;
    xchannelAndAuxCounts (channels, auxes, parameterLimit, meterLimit);
    auto* modulePreset = XgetPreset (presetId);
    auto* current = xdspType == 1 ? dynamic_cast<XDSPDorvanPreset*> (preset) : nullptr;
    const auto slot = (juce::uint16) presetId;

    return xforEachParameterInstance (
        channels, auxes, true, "XDSPCompilableComponent::XwritePresetData: Not able to locate parameter Definition for ID:",
        [&] (const XDSPParameterDefinition& parameter, int p, juce::uint8 channelByte, int a)
        {
            juce::var value;
            const bool hasValue = modulePreset != nullptr
                               && modulePreset->XgetValue ((juce::uint8) parameter.XgetModuleType(), channelByte,
                                                           (juce::uint8) a, (juce::uint8) p, value);
            if (xdspType == 1)
            {
                if (hasValue && current != nullptr)
                    return current->XwriteNextPresetValue (slot, xtargetOf (parameter, p, channelByte, a), (int) value);
                return true;
            }
            if (xdspType == 0)
                return hasValue ? preset->XwriteNextPresetValue (slot, (int) value) : preset->XwriteNextDisabledPresetValue (slot);
            return true;
        });
}

bool XDSPCompilableComponent::Xwrite3rdPartyControlConfigData (XDSPBernow3rdPartyControlConfig* config)
{
    auto* definition = XgetDSPModuleDefinition();
    if (definition == nullptr || config == nullptr)
    {
        logErrorDSPCompilableParameters ("XDSPCompilableComponent::Xwrite3rdPartyControlConfigData: Cannot obtain Module Definition. "
                  "3rd party control config build failed");
        return false;
    }
    if (xthirdPartyList == nullptr || xthirdPartyList->XisEmpty())
        return true;
    return xthirdPartyList->XwriteConfigData (XgetComponentID(), config, definition);
}
