/*
 * Holds one device's schematic as a raw byte block with its size and hash, and moves it to and
 * from a per-device cache file. A caller sets the device id, gets a block from XallocateData,
 * fills it, then hashes or writes it. Only the raw bytes reach the file, so loading resets the
 * project id and power-on preset.
 */
#include "records/XDSPBernowSchematic.h"
#include "records/XDeviceCacheFile.h"
#include "core/util/XUtility.h"
#include <limits>

namespace
{
    const XDeviceCacheFile::Messages schematicMessages {
        "XDSPBernowSchematic->XwriteToCacheFile: Cannot read, device ID 0",
        "XDSPBernowSchematic->XwriteToCacheFile: error removing old schematic File:",
        "XDSPBernowSchematic->XloadFromCacheFile: Cannot load, device ID 0",
        "XDSPBernowSchematic->XloadFromCacheFile: File Not Found",
        "XDSPBernowSchematic->XwriteToCacheFile: error writing schematic File:"
    };
}

void XDSPBernowSchematic::XsetSchematicData (juce::uint64 deviceId, const juce::String& projectId, juce::uint16 powerOnPreset)
{
    xdeviceId = deviceId;
    xprojectId = projectId;
    xpowerOnPreset = powerOnPreset;
}

juce::uint8* XDSPBernowSchematic::XallocateData (juce::uint32 size)
{
    xdata.free();
    // At least one byte is requested even for size 0, while xdataSize keeps the true size. The new
    // bytes are undefined until the caller fills them, and earlier pointers become invalid.
    xdata.malloc (juce::jmax ((juce::uint32) 1, size));
    xdataSize = size;
    return xdata.get();
}

juce::String XDSPBernowSchematic::XgenerateHash()
{
    xhash = XUtility::XgetMD5String (xdata.get(), xdata != nullptr ? xdataSize : 0);
    return xhash;
}

bool XDSPBernowSchematic::XwriteToCacheFile()
{
    return XDeviceCacheFile::XwriteCacheFile (xdeviceId, XDeviceCacheFile::kSchematicSuffix, schematicMessages,
                                              [this] (juce::OutputStream& out)
    {
        // An empty schematic writes nothing and still counts as success.
        return xdataSize == 0 || xdata == nullptr || out.write (xdata.get(), xdataSize);
    });
}

bool XDSPBernowSchematic::XloadFromCacheFile()
{
    auto in = XDeviceCacheFile::XopenCacheFile (xdeviceId, XDeviceCacheFile::kSchematicSuffix, schematicMessages);
    if (in == nullptr)
        return false;
    return XloadFromCacheStream (*in, in->getTotalLength());
}

bool XDSPBernowSchematic::XloadFromCacheStream (juce::InputStream& in, juce::int64 length)
{
    // The size must fit the 32-bit xdataSize; the largest length accepted is 4294967294.
    if (length < 0 || length > (juce::int64) std::numeric_limits<juce::uint32>::max() - 1)
        return false;
    // Reading into a separate block keeps the current schematic intact if the read fails.
    juce::HeapBlock<juce::uint8> bytes ((size_t) juce::jmax ((juce::int64) 1, length));
    if (! XDeviceCacheFile::XreadFully (in, bytes.get(), (size_t) length))
        return false;
    xdata.swapWith (bytes);
    xdataSize = (juce::uint32) length;
    // The hash is not recomputed here; XgenerateHash does that for the new bytes.
    xprojectId = {};
    xpowerOnPreset = kNoPowerOnPreset;
    return true;
}
