// File transfer of the current family's service: chunked uploads and
// downloads of device files, file information and deletion, and the design
// blocks sent in one message each.
#include "protocols/dorvan/XDorvanService.h"
#include "core/util/XUtility.h"
#include "net/XTCPDorvanClient.h"
#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "protocols/dorvan/XDorvanValueText.h"
#include "records/XDorvanDeviceID.h"
#include "text/XLocalisedText.h"
#include <cstring>

using V = XDorvanVocabulary;

namespace
{
    constexpr const char* kSizeSegment = "/CPU/File/Info/size";
    constexpr const char* kHashSegment = "/CPU/File/Info/hash";

    // The lengths are compared first, so a longer name that merely begins with the wanted one does
    // not match and memcmp stays within both texts. A null name gives false.
    bool nameIs (const char* name, int length, const char* wanted)
    {
        const auto n = std::strlen (wanted);
        return name != nullptr && length == (int) n && std::memcmp (name, wanted, n) == 0;
    }

    // Divides and rounds up: a size of exactly one chunk gives 1, and one byte more gives 2. The
    // sum is formed in 64 bits because a size near the 32-bit limit would overflow when the chunk
    // length is added. Zero and negative sizes give 0.
    int numChunks (juce::int32 size)
    {
        return size <= 0 ? 0 : (int) (((juce::int64) size + XDorvanService::XFILE_CHUNK_BYTES - 1) / XDorvanService::XFILE_CHUNK_BYTES);
    }
}

// A transfer calls this with begin set and 0.0, then with neither flag after each chunk, and
// finally with end set and 1.0. A transfer that fails sends no end report; its caller learns of it
// from the return value.
void XDorvanService::xreportProgress (juce::uint64 id, bool begin, bool end, const juce::String& text, double fraction)
{
    const auto listeners = xdeviceListeners();
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XDeviceLocalProgressUpdate (id, begin, end, text, fraction);
}

juce::String XDorvanService::xownMACText() const
{
    return ownMAC;
}

// The range stands in the segment name, and end is the first byte not included. For path "f",
// start 0, end 1000 and total 2500 the name is "f[0 1000 2500]".
juce::String XDorvanService::XgetChunkName (const juce::String& path, juce::int64 start, juce::int64 end, juce::int64 total)
{
    return path + "[" + juce::String (start) + " " + juce::String (end) + " " + juce::String (total) + "]";
}

// Sends the chunks in order and waits for each reply before building the next, so a failure leaves
// the earlier chunks already sent. data must hold size bytes. With size 0 no chunk is sent, but
// the begin and end reports still go out and the result is true.
bool XDorvanService::XloadDeviceFile (const XDeviceID* device, const juce::String& path, const void* data, juce::int32 size)
{
    XDorvanBinaryMessage message;
    message.XinitializeMessage (V::XCMD_UPLOAD_FILE);
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    if (device == nullptr)
        return false;

    const auto id = device->XgetDeviceID();
    const auto& text = XgetUIText (281);
    xreportProgress (id, true, false, text, 0.0);

    const int chunks = numChunks (size);
    for (int i = 0; i < chunks; ++i)
    {
        // The index is widened before multiplying so that the offset is computed in 64 bits. The
        // last chunk is cut to what is left: for a size of two and a half chunks, i = 2 starts at
        // two chunks and ends at size.
        const juce::int64 start = (juce::int64) i * XFILE_CHUNK_BYTES;
        const juce::int64 end = juce::jmin (start + XFILE_CHUNK_BYTES, (juce::int64) size);
        // One message object serves all chunks. Without this reset, the segment of the previous
        // chunk would still be in it.
        message.XresetMessage (V::XCMD_UPLOAD_FILE);
        int replyLength = 0;
        // XaddSegment has to return 1, and because of the short circuit a message that could not
        // be built is not sent.
        if (message.XaddSegment (V::XCMD_UPLOAD_FILE, XgetChunkName (path, start, end, size),
                                 static_cast<const char*> (data) + start, (int) (end - start)) != 1
            || ! xtcpSendControlCommandAndGetReply (device, message, reply, replyLength))
        {
            XUtility::XwriteLog (1, "XDorvanService->XloadDeviceFile: Error sending message");
            return false;
        }
        // With four chunks this reports 0.25, 0.5, 0.75 and 1.0. The last chunk therefore reaches
        // 1.0 before the end report repeats it.
        xreportProgress (id, false, false, text, (double) (i + 1) / chunks);
    }
    xreportProgress (id, false, true, text, 1.0);
    return true;
}

// The counterpart of XloadDeviceFile: each request names a range and the reply brings its bytes.
// The destination needs room for size bytes. When a later chunk fails, the chunks already copied
// remain there, so the contents are complete only if the result is true.
bool XDorvanService::XreadDeviceFile (const XDeviceID* device, const juce::String& path, void* destination, juce::int32 size)
{
    XDorvanBinaryMessage request, parsed;
    request.XinitializeMessage (V::XCMD_DOWNLOAD_FILE);
    juce::MemoryBlock reply ((size_t) XFILE_CHUNK_BYTES);

    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLog (1, "XDorvanService::XreadDeviceFile: Null device to send to! Operation aborted!");
        return false;
    }
    const auto id = d->XgetDeviceID();
    const auto& text = XgetUIText (282);
    xreportProgress (id, true, false, text, 0.0);

    const int chunks = numChunks (size);
    for (int i = 0; i < chunks; ++i)
    {
        const juce::int64 start = (juce::int64) i * XFILE_CHUNK_BYTES;
        const juce::int64 end = juce::jmin (start + XFILE_CHUNK_BYTES, (juce::int64) size);
        request.XresetMessage (V::XCMD_DOWNLOAD_FILE);
        // The segment has no value, since the range in its name already says which bytes are
        // wanted.
        request.XaddSegment (V::XCMD_DOWNLOAD_FILE, XgetChunkName (path, start, end, size), nullptr, 0);

        int replyLength = 0;
        if (! xexchange (*d, request, reply, replyLength))
        {
            XUtility::XwriteLog (1, "XDorvanService->XreadDeviceFile: Error writing TCP message to remote. Checking whether need to retry...");
            return false;
        }

        // A reply that cannot be read, or a chunk of another length, fails the
        // transfer: the destination must never hold a chunk that did not come.
        const char* name = nullptr;
        const char* value = nullptr;
        int nameLength = 0, valueLength = 0;
        if (! parsed.XinterpretMessageBuffer (reply.getData(), replyLength)
            || ! parsed.XinterpretNextSegment (name, nameLength, value, valueLength)
            || value == nullptr || (juce::int64) valueLength != end - start)
        {
            XUtility::XwriteLog (1, "XDorvanService->XreadDeviceFile: Error reading back firmware data");
            return false;
        }
        // The length check above makes this copy end exactly at end, which never exceeds size, so
        // it stays inside the destination.
        std::memcpy (static_cast<char*> (destination) + start, value, (size_t) valueLength);
        xreportProgress (id, false, false, text, (double) (i + 1) / chunks);
    }
    xreportProgress (id, false, true, text, 1.0);
    return true;
}

// Both results are cleared first, so a failed exchange leaves 0 and an empty text. If the reply
// holds only one of the two values, that one is filled in although the result is false.
bool XDorvanService::XreadDeviceFileInfo (const XDeviceID* device, const juce::String& path, juce::int32& size, juce::String& hash)
{
    size = 0;
    hash = {};
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    XDorvanStringMessage request;
    request.XinitializeMessage (V::XCMD_GET_FILE_INFO);
    request.XaddSegment (V::XCMD_GET_FILE_INFO, path, juce::String ("0"));

    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLog (1, "XDorvanService::XreadDeviceFileInfo: Null device to send to! Operation aborted!");
        return false;
    }
    int replyLength = 0;
    if (! xexchange (*d, request, reply, replyLength))
    {
        XUtility::XwriteLog (1, "XDorvanService->XreadDeviceFileInfo: Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }

    XDorvanStringMessage parsed;
    if (! parsed.XinterpretMessageBuffer (reply.getData(), replyLength))
        return false;

    bool sizeFound = false, hashFound = false;
    const char* name = nullptr;
    const char* value = nullptr;
    int nameLength = 0, valueLength = 0;
    while (parsed.XinterpretNextSegment (name, nameLength, value, valueLength))
    {
        // A segment without a value does not count as found, so an empty hash makes the whole read
        // fail.
        if (value == nullptr || valueLength <= 0)
            continue;
        if (nameIs (name, nameLength, kSizeSegment))
        {
            size = XDorvanValueText::XtoNumber (value, valueLength);
            sizeFound = true;
        }
        else if (nameIs (name, nameLength, kHashSegment))
        {
            hash = XDorvanValueText::XtoText (value, valueLength);
            hashFound = true;
        }
    }
    return sizeFound && hashFound;
}

// True means that the message was built and the control command with its reply succeeded. The
// reply's contents are not examined here.
bool XDorvanService::XdeleteDeviceFile (const XDeviceID* device, const juce::String& path)
{
    if (device == nullptr)
        return false;
    XDorvanStringMessage message;
    message.XinitializeMessage (V::XCMD_DELETE_FILE);
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    int replyLength = 0;
    if (message.XaddSegment (V::XCMD_DELETE_FILE, path, juce::String ("0")) != 1
        || ! xtcpSendControlCommandAndGetReply (device, message, reply, replyLength))
    {
        XUtility::XwriteLog (1, "XDorvanService->XdeleteDeviceFile: Error sending file delete message");
        return false;
    }
    return true;
}

// --- single-message uploads ---------------------------------------------------------------------------

bool XDorvanService::xloadSingle (const XDeviceID* device, int command, const juce::String& segment, int textID,
                                  const void* data, juce::int32 size)
{
    // The whole block travels in one message, so there are only two progress reports, 0.0 before
    // and 1.0 after sending. A null device is refused before the first of them. textID selects the
    // text shown with both.
    if (device == nullptr)
        return false;
    const auto id = device->XgetDeviceID();
    const auto& text = XgetUIText (textID);
    xreportProgress (id, true, false, text, 0.0);
    if (! XsendTCPBinaryCommand (device, command, segment, data, size))
        return false;
    xreportProgress (id, false, true, text, 1.0);
    return true;
}

bool XDorvanService::XloadDevicePreset (const XDeviceID* device, juce::uint16 preset, const void* data, juce::int32 size)
{
    // Only presets 0 to 199 have a segment; a larger number would name another one.
    if (preset >= XNUM_PRESETS)
    {
        XUtility::XwriteLogString (1, "XDorvanService->XloadDevicePreset: Error invalid preset number " + juce::String ((int) preset));
        return false;
    }
    // Presets count from 0 in the program and from 1 in the segment names: preset 0 goes to
    // "/Dev/Preset/1" and preset 199 to "/Dev/Preset/200".
    return xloadSingle (device, V::XCMD_UPLOAD, "/Dev/Preset/" + juce::String ((int) preset + 1), 261, data, size);
}

bool XDorvanService::XloadDeviceCardConfig (const XDeviceID* device, const void* data, juce::int32 size)
{
    return xloadSingle (device, V::XCMD_UPLOAD, "/Dev/SlotInfo", 832, data, size);
}

bool XDorvanService::XloadDevice3rdPartyConfig (const XDeviceID* device, const void* data, juce::int32 size)
{
    return xloadSingle (device, V::XCMD_UPLOAD, "/Dev/3rdPartyConfig", 489, data, size);
}

// Goes out under XCMD_PROJECT_GROUP, while the other single-message uploads here use XCMD_UPLOAD.
bool XDorvanService::XloadDeviceGroupID (const XDeviceID* device, const void* data, juce::int32 size)
{
    return xloadSingle (device, V::XCMD_PROJECT_GROUP, "/Dev/GroupID", 697, data, size);
}

bool XDorvanService::XloadDeviceSchematic (const XDeviceID* device, const void* data, juce::int32 size)
{
    return xloadSingle (device, V::XCMD_UPLOAD, "/Dev/Schematic", 259, data, size);
}

// Like the other blocks it is not split into chunks, however large it is; only XloadDeviceFile
// does that.
bool XDorvanService::XloadDeviceNetlist (const XDeviceID* device, const void* data, juce::int32 size)
{
    return xloadSingle (device, V::XCMD_UPLOAD, "/Dev/Netlist", 257, data, size);
}
