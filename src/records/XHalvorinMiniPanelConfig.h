#pragma once
#include "core/Juce.h"

// The records of a mini panel's hardware controls: 240 records of 64 bytes
// (15,360 bytes, 0xFF when new or cleared), written one record at a time at
// the record position; every number is big-endian. What the fields mean is
// the panel model's. Cached as "<device id>_MiniPanel.dat" (the data up to the
// length rounded up to 1024 bytes, as the device receives it). Shared by
// reference count.
class XHalvorinMiniPanelConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XHalvorinMiniPanelConfig>;

    static constexpr juce::uint32 kDataSize = 15360;
    static constexpr juce::uint32 kRecordSize = 64;
    static constexpr juce::uint32 kBlockSize = 1024;

    XHalvorinMiniPanelConfig();
    ~XHalvorinMiniPanelConfig() override = default;

    // All bytes 0xFF; position and length 0.
    void XclearPanelData();
    bool XisPanelDataFull() const { return xposition >= kDataSize; }
    // Position and length both become the value.
    void XsetPanelDataSize (juce::uint32 size);
    // The 64 bytes at the position become 0xFF.
    void XclearCurrentRecord();
    // Position and length grow by 64; true while the new position is at most 15,360.
    bool XnextRecord();

    // --- the current record's fields -----------------------------------------------
    // a at bytes 4-7, b at bytes 0-3.
    void XsetRecordValuePair (juce::uint32 a, juce::uint32 b);
    // The value at 8-9, the byte at 10, the text's first 8 bytes at 11-18 (zero-padded).
    void XsetRecordIdentity (juce::uint16 value, juce::uint8 byte, const juce::String& text);
    // Bytes 19, 20 and 21.
    void XsetRecordBytes (juce::uint8 first, juce::uint8 second, juce::uint8 third);
    // Bytes 22-25, 26-29, 30-33 and 34-37.
    void XsetRecordValues (juce::uint32 v1, juce::uint32 v2, juce::uint32 v3, juce::uint32 v4);
    void XsetRecordByte38 (juce::uint8 value);
    void XsetRecordByte39 (juce::uint8 value);

    // MD5 text of the data up to the length rounded up to 1024 bytes.
    juce::String XgenerateHash();
    const juce::String& XgetHash() const { return xhash; }

    bool XwriteToCacheFile();
    // A file above 15,360 bytes is refused (length 0); otherwise it becomes
    // the data and its size the length.
    bool XloadFromCacheFile();
    bool XloadFromCacheStream (juce::InputStream& in, juce::int64 length);

    juce::uint64 XgetDeviceID() const { return xdeviceId; }
    void XsetDeviceID (juce::uint64 deviceId) { xdeviceId = deviceId; }
    const juce::String& XgetText() const { return xtext; }
    void XsetText (const juce::String& text) { xtext = text; }
    const juce::uint8* XgetData() const { return xdata; }
    juce::uint32 XgetRecordPosition() const { return xposition; }
    juce::uint32 XgetLength() const { return xlength; }
    // The length rounded up to a multiple of 1024, at most 15,360.
    juce::uint32 XgetSentSize() const;

private:
    // The current record, or null when the position leaves no whole record.
    juce::uint8* xrecord();
    static void xwriteLong (juce::uint8* at, juce::uint32 value);

    juce::uint64 xdeviceId = 0;
    juce::String xhash;
    juce::String xtext;
    juce::uint8 xdata[kDataSize];
    juce::uint32 xposition = 0;
    juce::uint32 xlength = 0;

    JUCE_DECLARE_NON_COPYABLE (XHalvorinMiniPanelConfig)
};
