#include "records/XDSPTargetPath.h"
#include "core/constants/XNetworkConstants.h"
#include <charconv>
#include <string>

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
    // Put together as bytes and made a text once: appending the numbers made
    // a text of each first.
    const auto& prefix = XgetTargetPathPrefix (processorType);
    const auto prefixBytes = prefix.getNumBytesAsUTF8();
    const auto nameBytes = moduleName.getNumBytesAsUTF8();
    const auto separatorBytes = XTARGET_SEPARATOR.getNumBytesAsUTF8();
    std::string path;
    path.reserve (prefixBytes + nameBytes + 5 * (separatorBytes + 5));
    path.append (prefix.toRawUTF8(), prefixBytes);
    path.append (moduleName.toRawUTF8(), nameBytes);
    for (const unsigned number : { (unsigned) moduleId, (unsigned) moduleType, (unsigned) channel, (unsigned) aux,
                                   (unsigned) parameter })
    {
        path.append (XTARGET_SEPARATOR.toRawUTF8(), separatorBytes);
        char digits[8];
        const auto written = std::to_chars (digits, digits + sizeof (digits), number);
        path.append (digits, written.ptr);
    }
    return juce::String::fromUTF8 (path.data(), (int) path.size());
}
