/*
 * Appends fixed-size entries to a byte buffer whose first two bytes hold the entry count, high
 * byte first. That stored count is the one record of how full the buffer is: it picks the place of
 * the next entry and is raised after the entry is written. Resetting therefore has to zero it
 * after the base reset.
 */
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "core/util/XUtility.h"
#include <cstring>

namespace
{
    constexpr size_t targetSize = 64;
}

XDSPDorvan3rdPartyControlConfig::XDSPDorvan3rdPartyControlConfig()
    : XDSPBernow3rdPartyControlConfig (kMaxEntries, kCapacity)
{
    xbuffer[0] = 0;
    xbuffer[1] = 0;
}

void XDSPDorvan3rdPartyControlConfig::XresetConfig()
{
    XDSPBernow3rdPartyControlConfig::XresetConfig();
    xbuffer[0] = 0;
    xbuffer[1] = 0;
}

int XDSPDorvan3rdPartyControlConfig::XgetNumOfConfig() const
{
    // Bytes 0x01 and 0x2C give 1 * 256 + 44 = 300 entries.
    return (xbuffer[0] << 8) | xbuffer[1];
}

bool XDSPDorvan3rdPartyControlConfig::XwriteDorvanNextConfigValue (const juce::String& name, juce::uint8 flags,
                                                                   juce::uint8 stringType, juce::uint8 further,
                                                                   juce::uint32 value1, juce::uint32 value2,
                                                                   juce::uint32 value3, const juce::String& target)
{
    const int count = XgetNumOfConfig();
    if (count >= xmaxEntries)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDSPDorvan3rdPartyControlConfig->XwriteDorvanNextConfigValue: reached max number of 3rd Party control config :"
                                   + juce::String (xmaxEntries));
        return false;
    }

    // With three entries held, the next starts at 2 + 128 * 3 = 386.
    juce::uint8* entry = xbuffer.get() + 2 + kEntrySize * (juce::uint32) count;
    xwriteEntryHead (entry, name, flags, stringType, further);
    xwriteLong (entry + 36, value1);
    xwriteLong (entry + 40, value2);
    xwriteLong (entry + 44, value3);
    std::memset (entry + 48, 0, targetSize);
    // Longer text is cut at 64 bytes, counted in UTF-8; text that fills the field has no zero byte
    // after it.
    std::memcpy (entry + 48, target.toRawUTF8(), juce::jmin (targetSize, target.getNumBytesAsUTF8()));

    const int newCount = count + 1;
    xbuffer[0] = (juce::uint8) (newCount >> 8);
    xbuffer[1] = (juce::uint8) newCount;
    return true;
}
