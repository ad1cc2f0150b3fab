#include "records/XDSPTargetPath.h"
#include "core/constants/XNetworkConstants.h"

const juce::String& XgetTargetPathPrefix (int processorType)
{
    switch (processorType)
    {
        case XDSP_CONTROL_PROCESSOR: return XTARGET_CTL;
        case XDSP_DATA_BLOCK:        return XTARGET_DSP_BINARY;
        default:                     return XTARGET_DSP;
    }
}

juce::String XcreateDSPParameterID (int processorType, const juce::String& moduleName, juce::uint16 moduleId,
                                    juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter)
{
    juce::String path;
    path.preallocateBytes ((size_t) moduleName.getNumBytesAsUTF8() + 32);
    path << XgetTargetPathPrefix (processorType) << moduleName
         << XTARGET_SEPARATOR << (int) moduleId
         << XTARGET_SEPARATOR << (int) moduleType
         << XTARGET_SEPARATOR << (int) channel
         << XTARGET_SEPARATOR << (int) aux
         << XTARGET_SEPARATOR << (int) parameter;
    return path;
}
