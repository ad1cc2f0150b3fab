/*
 * Keeps a list of fixed-size entries in one byte buffer whose first byte is the entry count. The
 * count is read from that byte each time: the reset zeroes it, and an append uses it to find the
 * next free place, then raises it.
 */
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "core/util/XUtility.h"

XDSPHalvorin3rdPartyControlConfig::XDSPHalvorin3rdPartyControlConfig()
    : XDSPBernow3rdPartyControlConfig (kMaxEntries, kCapacity)
{
    xbuffer[0] = 0;
}

void XDSPHalvorin3rdPartyControlConfig::XresetConfig()
{
    XDSPBernow3rdPartyControlConfig::XresetConfig();
    // Zeroed after the base reset, so the list is empty whatever that left in byte 0.
    xbuffer[0] = 0;
}

int XDSPHalvorin3rdPartyControlConfig::XgetNumOfConfig() const
{
    return xbuffer[0];
}

bool XDSPHalvorin3rdPartyControlConfig::XwriteHalvorinNextConfigValue (const juce::String& name, juce::uint8 flags,
                                                                       juce::uint8 stringType, juce::uint8 further,
                                                                       const std::array<juce::uint32, 7>& values)
{
    const int count = XgetNumOfConfig();
    if (count >= xmaxEntries)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDSPHalvorin3rdPartyControlConfig->XwriteHalvorinNextConfigValue: reached max number of 3rd Party control config :"
                                   + juce::String (xmaxEntries));
        return false;
    }

    // With two entries held, the third starts at 1 + 64 * 2 = 129.
    juce::uint8* entry = xbuffer.get() + 1 + kEntrySize * (juce::uint32) count;
    xwriteEntryHead (entry, name, flags, stringType, further);
    for (size_t i = 0; i < values.size(); ++i)
        xwriteLong (entry + 36 + 4 * i, values[i]);
    xbuffer[0] = (juce::uint8) (count + 1);
    return true;
}
