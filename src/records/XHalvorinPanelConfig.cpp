/*
 * Keeps two byte buffers that callers fill through the returned pointers, hashes the first and
 * writes it to the device's cache file. The protocol buffer takes no part in the hash or the file.
 * New buffers hold indeterminate bytes, so fill the first one before hashing or writing it.
 */
#include "records/XHalvorinPanelConfig.h"
#include "records/XDeviceCacheFile.h"
#include "core/util/XUtility.h"

juce::uint8* XHalvorinPanelConfig::XallocateCacheRecordData (juce::uint32 size)
{
    // Pointers handed out by an earlier call end here.
    xdata.free();
    // Size 0 still allocates one byte, while xdataSize stays 0.
    xdata.malloc (juce::jmax ((juce::uint32) 1, size));
    xdataSize = size;
    return xdata.get();
}

juce::uint8* XHalvorinPanelConfig::XallocateProtocolData (juce::uint32 size)
{
    xprotocolData.free();
    xprotocolData.malloc (juce::jmax ((juce::uint32) 1, size));
    xprotocolDataSize = size;
    return xprotocolData.get();
}

void XHalvorinPanelConfig::XclearProtocolData()
{
    xprotocolData.free();
    xprotocolDataSize = 0;
}

juce::String XHalvorinPanelConfig::XgetCacheDataHash()
{
    xhash = XUtility::XgetMD5String (xdata.get(), xdata != nullptr ? xdataSize : 0);
    return xhash;
}

bool XHalvorinPanelConfig::XwriteToCacheFile()
{
    static const XDeviceCacheFile::Messages messages {
        "XHalvorinPanelConfig->XwriteToCacheFile: Cannot read, device ID 0",
        "XHalvorinPanelConfig->XwriteToCacheFile: error removing old panel File:",
        "", "",
        "XHalvorinPanelConfig->XwriteToCacheFile: error writing panel File:"
    };
    return XDeviceCacheFile::XwriteCacheFile (xdeviceId, XDeviceCacheFile::kPanelSuffix, messages,
                                              [this] (juce::OutputStream& out)
    {
        // An empty configuration counts as success without writing a byte.
        return xdataSize == 0 || xdata == nullptr || out.write (xdata.get(), xdataSize);
    });
}
