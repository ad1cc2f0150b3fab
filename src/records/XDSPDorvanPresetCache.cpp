// The current family's preset cache file.
#include "records/XDSPDorvanPreset.h"
#include "records/XDeviceCacheFile.h"
#include "core/util/XUtility.h"
#include <cstring>

namespace
{
    const XDeviceCacheFile::Messages presetMessagesDSPDorvanPresetCache {
        "XDSPDorvanPreset->XwriteToCacheFile: Cannot read, device ID 0",
        "XDSPDorvanPreset->XwriteToCacheFile: error removing old preset File:",
        "XDSPDorvanPreset->XloadFromCacheFile: Cannot load, device ID 0",
        "XDSPDorvanPreset->XloadFromCacheFile: File Not Found",
        "XDSPDorvanPreset->XwriteToCacheFile: error writing preset File:"
    };
}

// Slots that are skipped leave no gap in the file, so records have no fixed place and the loader
// goes by the id in each header. A failed write returns false from the callback at once, with the
// remaining slots unwritten.
bool XDSPDorvanPreset::XwriteToCacheFile()
{
    return XDeviceCacheFile::XwriteCacheFile (xdeviceId, XDeviceCacheFile::kPresetSuffix, presetMessagesDSPDorvanPresetCache,
                                              [this] (juce::OutputStream& out)
    {
        for (int i = 0; i < xslotCount && i < kMaxSlots; ++i)
        {
            const juce::uint8* slot = xbuffers[i].get();
            const juce::uint32 length = xdataLengths[i];
            // The id is stored high byte first, so slot 258 must begin with 01 02 to be written.
            if (slot == nullptr || length == 0 || length > kDataCapacity || ((slot[0] << 8) | slot[1]) != i)
                continue;
            // Slot bytes are filled lazily, so the range about to be written is completed first.
            xensureFilled ((juce::uint16) i, kHeaderSize + length);
            if (! out.write (slot, kHeaderSize + length))
                return false;
        }
        return true;
    });
}

bool XDSPDorvanPreset::XloadFromCacheFile()
{
    auto in = XDeviceCacheFile::XopenCacheFile (xdeviceId, XDeviceCacheFile::kPresetSuffix, presetMessagesDSPDorvanPresetCache);
    if (in == nullptr)
        return false;
    XloadFromCacheStream (*in);
    return true;
}

void XDSPDorvanPreset::XloadFromCacheStream (juce::InputStream& in)
{
    juce::uint8 header[kHeaderSize];
    for (;;)
    {
        if (! XDeviceCacheFile::XreadFully (in, header, kHeaderSize))
            return;

        // Both numbers are big-endian: 00 05 gives id 5, and a length of 00 00 01 2C gives 300, a
        // record of 380 bytes.
        const int presetId = (header[0] << 8) | header[1];
        const juce::uint32 length = ((juce::uint32) header[2] << 24) | ((juce::uint32) header[3] << 16)
                                  | ((juce::uint32) header[4] << 8) | (juce::uint32) header[5];
        // Not a record this slot table can take: the next 80 bytes are read
        // as the next header.
        if (presetId >= xslotCount || presetId >= kMaxSlots || length > kDataCapacity)
            continue;

        // The slot's bytes after its data are filled with 0xFF when used.
        juce::HeapBlock<juce::uint8> slot (kSlotSize);
        std::memcpy (slot.get(), header, kHeaderSize);
        if (! XDeviceCacheFile::XreadFully (in, slot.get() + kHeaderSize, length))
        {
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, "Cannot read in full data segment of size :" + juce::String (length));
            return;
        }

        // Swapped in only after the data has been read whole, so a record cut short leaves the
        // earlier slot in place. The old buffer is released with the local one.
        xbuffers[presetId].swapWith (slot);
        // The new buffer is uninitialised past the bytes just read, so the old fill mark must not
        // carry over.
        xfilledTo[presetId] = 0;
        xmarkWritten ((juce::uint16) presetId, kHeaderSize + length);
        xslotSize = kSlotSize;
        xdataLengths[presetId] = length;
        // Comes last because the hash covers the buffer and data length set above.
        XgenerateHash ((juce::uint16) presetId);
    }
}
