/*
 * Owns a buffer of fixed capacity and gives derived classes the helpers that fill its entries. The
 * hash and the cache file cover the whole capacity, so unwritten 0xFF bytes count in both.
 * XresetConfig also zeroes the device id, which must be set again before XwriteToCacheFile can
 * name the device's file.
 */
#include "records/XDSPBernow3rdPartyControlConfig.h"
#include "records/XDeviceCacheFile.h"
#include "core/util/XUtility.h"
#include <cstring>

namespace
{
    constexpr size_t nameSize = 33;
}

XDSPBernow3rdPartyControlConfig::XDSPBernow3rdPartyControlConfig (int maxEntries, juce::uint32 capacity)
    : xmaxEntries (maxEntries), xcapacity (capacity)
{
    xallocate();
}

XDSPBernow3rdPartyControlConfig::~XDSPBernow3rdPartyControlConfig() = default;

void XDSPBernow3rdPartyControlConfig::xallocate()
{
    // Pointers taken earlier from XgetBuffer are invalid after this.
    xbuffer.free();
    xbuffer.malloc (xcapacity);
    // The entry count's bytes become 0xFF too, so the count has to be set to 0 afterwards.
    std::memset (xbuffer.get(), 0xFF, xcapacity);
}

void XDSPBernow3rdPartyControlConfig::XresetConfig()
{
    xallocate();
    xdeviceId = 0;
}

juce::String XDSPBernow3rdPartyControlConfig::XgetHash() const
{
    return XUtility::XgetMD5String (xbuffer.get(), xcapacity);
}

void XDSPBernow3rdPartyControlConfig::xwriteEntryHead (juce::uint8* entry, const juce::String& name, juce::uint8 flags,
                                                       juce::uint8 stringType, juce::uint8 further)
{
    std::memset (entry, 0, nameSize);
    // A name of 33 bytes or more fills the field and leaves no terminating zero; a shorter one is
    // followed by the zeros set above.
    std::memcpy (entry, name.toRawUTF8(), juce::jmin (nameSize, name.getNumBytesAsUTF8()));
    // These three bytes directly follow the name, so an entry needs at least 36 bytes.
    entry[33] = flags;
    entry[34] = stringType;
    entry[35] = further;
}

void XDSPBernow3rdPartyControlConfig::xwriteLong (juce::uint8* at, juce::uint32 value)
{
    // Highest byte first, whatever the host's byte order: 0x01020304 is stored as 01 02 03 04.
    at[0] = (juce::uint8) (value >> 24);
    at[1] = (juce::uint8) (value >> 16);
    at[2] = (juce::uint8) (value >> 8);
    at[3] = (juce::uint8) value;
}

bool XDSPBernow3rdPartyControlConfig::XwriteToCacheFile() const
{
    static const XDeviceCacheFile::Messages messages {
        "XDSPBernow3rdPartyControlConfig->XwriteToCacheFile: Cannot read, device ID 0",
        "XDSPBernow3rdPartyControlConfig->XwriteToCacheFile: error removing old 3rd Party Config File:",
        "", "",
        "XDSPBernow3rdPartyControlConfig->XwriteToCacheFile: error writing 3rd Party Config File:"
    };
    return XDeviceCacheFile::XwriteCacheFile (xdeviceId, XDeviceCacheFile::kThirdPartySuffix, messages,
                                              [this] (juce::OutputStream& out) { return out.write (xbuffer.get(), xcapacity); });
}
