#pragma once
#include "definitions/XParameterDefinition.h"

// Where a parameter of a module is written in the netlist's parameter
// section: the compile walks channel passes 0..channels (the last one, equal
// to channels, is the module pass) and, in each, aux passes from 0. The
// parameter's duplicate policy says in which passes it is written and with
// which channel byte (255 for the module); false when not in this pass.
inline bool XparameterChannelByte (int policy, int pass, int channels, int aux, juce::uint8& channelByte)
{
    const bool modulePass = pass == channels;
    switch (policy)
    {
        case XParameterDefinition::policyModule:
            channelByte = 255;
            return modulePass && aux == 0;
        case XParameterDefinition::policyChannel:
            channelByte = (juce::uint8) pass;
            return ! modulePass && aux == 0;
        case XParameterDefinition::policyAux:
            channelByte = 255;
            return modulePass;
        case XParameterDefinition::policyAuxChannel0:
            channelByte = 0;
            return modulePass;
        case XParameterDefinition::policyChannelAux:
            channelByte = (juce::uint8) pass;
            return ! modulePass;
        default:
            return false;
    }
}
