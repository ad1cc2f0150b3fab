// The older family's preset cache file.
#include "records/XDSPHalvorinPreset.h"
#include "records/XDeviceCacheFile.h"
#include "core/util/XUtility.h"
#include <cstring>

namespace
{
    const XDeviceCacheFile::Messages presetMessagesDSPHalvorinPresetCache {
        "XDSPHalvorinPreset->XwriteToCacheFile: Cannot read, device ID 0",
        "XDSPHalvorinPreset->XwriteToCacheFile: error removing old preset File:",
        "XDSPHalvorinPreset->XloadFromCacheFile: Cannot load, device ID 0",
        "XDSPHalvorinPreset->XloadFromCacheFile: File Not Found",
        "XDSPHalvorinPreset->XwriteToCacheFile: error writing preset File:"
    };
}

// The file carries no slot numbers, so slot i is found only by its place at i * 0x5200. Empty
// slots must therefore be written too, which makes a complete file 70 * 20992 = 1469440 bytes.
bool XDSPHalvorinPreset::XwriteToCacheFile()
{
    return XDeviceCacheFile::XwriteCacheFile (xdeviceId, XDeviceCacheFile::kPresetSuffix, presetMessagesDSPHalvorinPresetCache,
                                              [this] (juce::OutputStream& out)
    {
        juce::HeapBlock<juce::uint8> empty (kSlotSize);
        // The leading 0xFF is also what makes the loader treat the slot as empty.
        std::memset (empty.get(), 0xFF, kSlotSize);
        for (int i = 0; i < kNumSlots; ++i)
        {
            const juce::uint8* slot = xbuffers[i] != nullptr ? xbuffers[i].get() : empty.get();
            if (! out.write (slot, kSlotSize))
                return false;
        }
        return true;
    });
}

bool XDSPHalvorinPreset::XloadFromCacheFile()
{
    auto in = XDeviceCacheFile::XopenCacheFile (xdeviceId, XDeviceCacheFile::kPresetSuffix, presetMessagesDSPHalvorinPresetCache);
    if (in == nullptr)
        return false;
    XloadFromCacheStream (*in);
    return true;
}

void XDSPHalvorinPreset::XloadFromCacheStream (juce::InputStream& in)
{
    // Each slot is read whole before any slot changes, so a short file leaves
    // the slot it ends in as it was.
    juce::HeapBlock<juce::uint8> read (kSlotSize);
    for (int i = 0; i < kNumSlots; ++i)
    {
        if (! XDeviceCacheFile::XreadFully (in, read.get(), kSlotSize))
            return;
        if (read[0] == 0x00)
        {
            // A buffer already there is reused, since the copy below overwrites every byte of it.
            if (xbuffers[i] == nullptr)
                xbuffers[i].malloc (kSlotSize);
            std::memcpy (xbuffers[i].get(), read.get(), kSlotSize);
            // The fill mark starts over and then covers the whole slot, because all of its bytes
            // came from the file.
            xfilledTo[i] = 0;
            xmarkWritten ((juce::uint16) i, kSlotSize);
        }
        else
        {
            // A preset held in memory is dropped when the file has none at its place, so each slot
            // that was read mirrors the file.
            xbuffers[i].free();
            xfilledTo[i] = 0;
        }
    }
}
