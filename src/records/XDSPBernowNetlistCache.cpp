// The netlist's per-device cache file.
#include "records/XDSPBernowNetlist.h"
#include "records/XDeviceCacheFile.h"
#include "core/util/XUtility.h"
#include <cstring>

namespace
{
    // Filled by position, so the order must follow the fields of XDeviceCacheFile::Messages.
    const XDeviceCacheFile::Messages netlistMessages {
        "XDSPBernowNetlist->XwriteToCacheFile: Cannot read, device ID 0",
        "XDSPBernowNetlist->XwriteToCacheFile: error removing old netlist File:",
        "XDSPBernowNetlist->XloadFromCacheFile: Cannot load, device ID 0",
        "XDSPBernowNetlist->XloadFromCacheFile: File Not Found",
        "XDSPBernowNetlist->XwriteToCacheFile: error writing netlist File:"
    };
}

bool XDSPBernowNetlist::XwriteToCacheFile()
{
    return XDeviceCacheFile::XwriteCacheFile (xdeviceId, XDeviceCacheFile::kNetlistSuffix, netlistMessages,
                                              [this] (juce::OutputStream& out)
    {
        // The used size is 0 until XsetNetlistSize has run, so that call must come before caching.
        // The clamp keeps a used size above the buffer from reading past its end.
        const size_t count = xbuffer != nullptr ? juce::jmin (xusedSize, xbufferSize) : 0;
        return count == 0 || out.write (xbuffer.get(), count);
    });
}

bool XDSPBernowNetlist::XloadFromCacheFile()
{
    auto in = XDeviceCacheFile::XopenCacheFile (xdeviceId, XDeviceCacheFile::kNetlistSuffix, netlistMessages);
    if (in == nullptr)
        return false;
    return XloadFromCacheStream (*in, in->getTotalLength(), in->getFile().getFileName());
}

bool XDSPBernowNetlist::XloadFromCacheStream (juce::InputStream& in, juce::int64 length, const juce::String& fileName)
{
    // Sets the region total and buffer size that the length is tested against, so it can't move
    // below the test.
    XallocateNetlistBuffer (xnumCores);
    // Compared as signed 64-bit values, so a negative length from a stream of unknown size is
    // refused.
    if (xbuffer == nullptr || length < (juce::int64) xcoreRegionTotal || length > (juce::int64) xbufferSize)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDSPBernowNetlist->XloadFromCacheFile: File data less than netlist size or larger than buffer. Invalid netlist file "
                                   + fileName);
        return false;
    }

    // Read into a separate block first: a stream that ends early then leaves the netlist's own
    // bytes untouched.
    juce::HeapBlock<juce::uint8> bytes ((size_t) length);
    if (! XDeviceCacheFile::XreadFully (in, bytes.get(), (size_t) length))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDSPBernowNetlist->XloadFromCacheFile: File data less than netlist size or larger than buffer. Invalid netlist file "
                                   + fileName);
        return false;
    }
    std::memcpy (xbuffer.get(), bytes.get(), (size_t) length);
    // Comes after the copy because it rebuilds the counts and the id map from the buffer.
    XsetNetlistSize ((juce::uint32) length);
    return true;
}
