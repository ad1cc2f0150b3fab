/*
 * Builds the mini panel data as a row of fixed-size records in one buffer, and keeps it in a cache
 * file per device. The setters fill the record at xposition, and XnextRecord then moves on and
 * lengthens the data. XgetSentSize turns that length into whole blocks, and both the hash and the
 * cache file cover exactly that many bytes, so the hash should be generated after the last record
 * is filled.
 */
#include "records/XHalvorinMiniPanelConfig.h"
#include "records/XDeviceCacheFile.h"
#include "core/util/XUtility.h"
#include <cstring>

namespace
{
    const XDeviceCacheFile::Messages miniPanelMessages {
        "XHalvorinMiniPanelConfig->XwriteToCacheFile: Cannot read, device ID 0",
        "XHalvorinMiniPanelConfig->XwriteToCacheFile: error removing old mini panel File:",
        "XHalvorinMiniPanelConfig->XloadFromCacheFile: Cannot load, device ID 0",
        "XHalvorinMiniPanelConfig->XloadFromCacheFile: File Not Found",
        "XHalvorinMiniPanelConfig->XwriteToCacheFile: error writing mini panel File:"
    };
}

XHalvorinMiniPanelConfig::XHalvorinMiniPanelConfig()
{
    XclearPanelData();
}

void XHalvorinMiniPanelConfig::XclearPanelData()
{
    // Bytes that no setter reaches stay 0xFF, including the padding up to the end of the last
    // block.
    std::memset (xdata, 0xFF, kDataSize);
    xposition = 0;
    xlength = 0;
}

void XHalvorinMiniPanelConfig::XsetPanelDataSize (juce::uint32 size)
{
    // Both move together, so the next record is placed directly after the given size.
    xposition = size;
    xlength = size;
}

juce::uint8* XHalvorinMiniPanelConfig::xrecord()
{
    // A record must fit as a whole. Otherwise the result is null and the setters, which all test
    // for it, write nothing.
    if (xposition > kDataSize - kRecordSize)
        return nullptr;
    return xdata + xposition;
}

void XHalvorinMiniPanelConfig::XclearCurrentRecord()
{
    if (auto* r = xrecord())
        std::memset (r, 0xFF, kRecordSize);
}

bool XHalvorinMiniPanelConfig::XnextRecord()
{
    xposition += kRecordSize;
    xlength += kRecordSize;
    // True also when the position lands exactly on the end: the records so far fit, but there is
    // no room for another.
    return xposition <= kDataSize;
}

void XHalvorinMiniPanelConfig::xwriteLong (juce::uint8* at, juce::uint32 value)
{
    // Most significant byte first, whatever the processor's own order: 0x01020304 is stored as 1,
    // 2, 3, 4.
    at[0] = (juce::uint8) (value >> 24);
    at[1] = (juce::uint8) (value >> 16);
    at[2] = (juce::uint8) (value >> 8);
    at[3] = (juce::uint8) value;
}

void XHalvorinMiniPanelConfig::XsetRecordValuePair (juce::uint32 a, juce::uint32 b)
{
    if (auto* r = xrecord())
    {
        // The pair is stored in reverse: b takes bytes 0 to 3 and a takes bytes 4 to 7.
        xwriteLong (r + 4, a);
        xwriteLong (r, b);
    }
}

void XHalvorinMiniPanelConfig::XsetRecordIdentity (juce::uint16 value, juce::uint8 byte, const juce::String& text)
{
    if (auto* r = xrecord())
    {
        r[8] = (juce::uint8) (value >> 8);
        r[9] = (juce::uint8) value;
        r[10] = byte;
        // The text has the eight bytes 11 to 18, since XsetRecordBytes starts at 19. The length
        // passed is in UTF-8 bytes, not characters.
        XUtility::XcopyToEightByteField (r + 11, reinterpret_cast<const juce::uint8*> (text.toRawUTF8()),
                                         (int) text.getNumBytesAsUTF8());
    }
}

void XHalvorinMiniPanelConfig::XsetRecordBytes (juce::uint8 first, juce::uint8 second, juce::uint8 third)
{
    if (auto* r = xrecord())
    {
        r[19] = first;
        r[20] = second;
        r[21] = third;
    }
}

void XHalvorinMiniPanelConfig::XsetRecordValues (juce::uint32 v1, juce::uint32 v2, juce::uint32 v3, juce::uint32 v4)
{
    if (auto* r = xrecord())
    {
        xwriteLong (r + 22, v1);
        xwriteLong (r + 26, v2);
        xwriteLong (r + 30, v3);
        xwriteLong (r + 34, v4);
    }
}

void XHalvorinMiniPanelConfig::XsetRecordByte38 (juce::uint8 value)
{
    if (auto* r = xrecord())
        r[38] = value;
}

void XHalvorinMiniPanelConfig::XsetRecordByte39 (juce::uint8 value)
{
    if (auto* r = xrecord())
        r[39] = value;
}

juce::uint32 XHalvorinMiniPanelConfig::XgetSentSize() const
{
    // Rounds up to a whole block: a length of 1 gives kBlockSize, and 0 stays 0. The sum is made
    // in 64 bits so that a length near the 32-bit limit cannot wrap before the cap applies.
    const juce::uint64 rounded = ((juce::uint64) xlength + kBlockSize - 1) / kBlockSize * kBlockSize;
    return (juce::uint32) juce::jmin (rounded, (juce::uint64) kDataSize);
}

juce::String XHalvorinMiniPanelConfig::XgenerateHash()
{
    xhash = XUtility::XgetMD5String (xdata, XgetSentSize());
    return xhash;
}

bool XHalvorinMiniPanelConfig::XwriteToCacheFile()
{
    return XDeviceCacheFile::XwriteCacheFile (xdeviceId, XDeviceCacheFile::kMiniPanelSuffix, miniPanelMessages,
                                              [this] (juce::OutputStream& out)
    {
        const auto size = XgetSentSize();
        // With no data, nothing is written and the result still counts as success.
        return size == 0 || out.write (xdata, size);
    });
}

bool XHalvorinMiniPanelConfig::XloadFromCacheFile()
{
    auto in = XDeviceCacheFile::XopenCacheFile (xdeviceId, XDeviceCacheFile::kMiniPanelSuffix, miniPanelMessages);
    if (in == nullptr)
        return false;
    return XloadFromCacheStream (*in, in->getTotalLength());
}

bool XHalvorinMiniPanelConfig::XloadFromCacheStream (juce::InputStream& in, juce::int64 length)
{
    if (length < 0 || length > (juce::int64) kDataSize)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XHalvorinMiniPanelConfig->XloadFromCacheFile: cache file size too large");
        xlength = 0;
        return false;
    }
    // Read into a local buffer first, so that a short read leaves the held data and length as they
    // were.
    juce::uint8 bytes[kDataSize];
    if (! XDeviceCacheFile::XreadFully (in, bytes, (size_t) length))
        return false;
    std::memcpy (xdata, bytes, (size_t) length);
    // Only the length follows the loaded data. The position, the stored hash and the bytes past
    // the length keep their earlier values.
    xlength = (juce::uint32) length;
    return true;
}
