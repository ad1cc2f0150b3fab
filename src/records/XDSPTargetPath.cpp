/*
 * Builds the slash-separated text path of a DSP parameter and a hash of it. XsetModule has to come
 * first and lays down the part shared by a module's parameters; Xbuild then replaces the three
 * numbers behind it, and XgetBuiltHash covers the path as it stands after the last of these calls.
 * XcreateDSPParameterID runs the first two steps on a temporary builder for a single path.
 */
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

namespace
{
    void appendNumber (std::string& text, unsigned number)
    {
        text.append (XTARGET_SEPARATOR.toRawUTF8(), XTARGET_SEPARATOR.getNumBytesAsUTF8());
        // Eight characters are enough, as the largest number passed is a 16-bit id, at most 65535.
        // No terminator is written, so the end pointer gives the length.
        char digits[8];
        const auto written = std::to_chars (digits, digits + sizeof (digits), number);
        text.append (digits, written.ptr);
    }

    // The framework's text hash (String::hashCode64), carried on over more
    // characters: it runs over code points, not bytes.
    juce::uint64 continueHash (juce::uint64 hash, const char* begin, const char* end)
    {
        // Starting from 0, "/1" gives 47, then 101 * 47 + 49 = 4796. Large values wrap, as the
        // arithmetic is unsigned.
        for (juce::CharPointer_UTF8 t (begin); t.getAddress() < end;)
            hash = 101 * hash + (juce::uint64) t.getAndAdvance();
        return hash;
    }
}

void XDSPTargetPathBuilder::XsetModule (int processorType, const juce::String& moduleName, juce::uint16 moduleId,
                                        juce::uint8 moduleType)
{
    // Put together as bytes and made a text once: appending the numbers made
    // a text of each first.
    const auto& prefix = XgetTargetPathPrefix (processorType);
    const auto prefixBytes = prefix.getNumBytesAsUTF8();
    const auto nameBytes = moduleName.getNumBytesAsUTF8();
    xtext.clear();
    // Room for five separators and five numbers of up to five digits, so Xbuild need not grow the
    // buffer.
    xtext.reserve (prefixBytes + nameBytes + 5 * (XTARGET_SEPARATOR.getNumBytesAsUTF8() + 5));
    xtext.append (prefix.toRawUTF8(), prefixBytes);
    xtext.append (moduleName.toRawUTF8(), nameBytes);
    appendNumber (xtext, moduleId);
    appendNumber (xtext, moduleType);
    xmoduleBytes = xtext.size();
    // The kept hash belongs to the previous module's text.
    xmoduleHashed = false;
}

juce::String XDSPTargetPathBuilder::Xbuild (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter)
{
    // Cuts off the last path's numbers: of "/CTL/LOGIC_01/12/3/0/1/7" the part up to "/12/3"
    // stays.
    xtext.resize (xmoduleBytes);
    appendNumber (xtext, channel);
    appendNumber (xtext, aux);
    appendNumber (xtext, parameter);
    return juce::String::fromUTF8 (xtext.data(), (int) xtext.size());
}

juce::int64 XDSPTargetPathBuilder::XgetBuiltHash()
{
    const char* const text = xtext.data();
    if (! xmoduleHashed)
    {
        xmoduleHash = continueHash (0, text, text + xmoduleBytes);
        xmoduleHashed = true;
    }
    // The hash runs from left to right, so carrying on from the module's value equals hashing the
    // whole path.
    return (juce::int64) continueHash (xmoduleHash, text + xmoduleBytes, text + xtext.size());
}

juce::String XcreateDSPParameterID (int processorType, const juce::String& moduleName, juce::uint16 moduleId,
                                    juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter)
{
    XDSPTargetPathBuilder builder;
    builder.XsetModule (processorType, moduleName, moduleId, moduleType);
    return builder.Xbuild (channel, aux, parameter);
}
