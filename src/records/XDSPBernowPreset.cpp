/*
 * Keeps one lazily allocated byte buffer per preset slot, along with its hash text, data length
 * and a fill mark telling how many leading bytes hold real content. Code that appends bytes raises
 * the mark through xmarkWritten, and code that hashes or hands out bytes first calls
 * xensureFilled, which turns the untouched part into 0xFF. Hashing comes last, because it covers
 * the slot's content and writes its result into the slot itself. The value-appending methods here
 * only log and refuse, so a derived class has to override those it uses.
 */
#include "records/XDSPBernowPreset.h"
#include "core/util/XUtility.h"
#include <cstring>

namespace
{
    constexpr int nameFieldSize = 32;
    constexpr int hashFieldSize = 32;
    // A new slot buffer is filled at once when it is small; of a larger one
    // only the first bytes (the header) are.
    constexpr juce::uint32 smallSlot = 0x8000;
    constexpr juce::uint32 headerFill = 0x100;
}

XDSPBernowPreset::XDSPBernowPreset() = default;
XDSPBernowPreset::~XDSPBernowPreset() = default;

bool XDSPBernowPreset::xcheckID (juce::uint16 presetId, const char* operationText) const
{
    // Both limits count: xslotCount is a changeable member, while kMaxSlots is the real length of
    // the arrays. With the default of 200 slots, id 199 passes and id 200 is refused.
    if ((int) presetId < xslotCount && presetId < kMaxSlots)
        return true;
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (operationText) + " Invalid preset ID:" + juce::String (presetId));
    return false;
}

juce::uint8* XDSPBernowPreset::xcreateBuffer (juce::uint16 presetId)
{
    auto& buffer = xbuffers[presetId];
    if (buffer == nullptr)
    {
        buffer.malloc (xslotSize);
        xfilledTo[presetId] = 0;
        // malloc leaves the bytes undefined, so the mark is zeroed first and filling starts at
        // byte 0. The default slot of 0x5200 bytes is filled whole; one of 0x100000 bytes gets
        // only its first 0x100.
        xensureFilled (presetId, xslotSize <= smallSlot ? xslotSize : headerFill);
        xdataLengths[presetId] = 0;
    }
    return buffer.get();
}

void XDSPBernowPreset::xensureFilled (juce::uint16 presetId, juce::uint32 end)
{
    if (presetId >= kMaxSlots || xbuffers[presetId] == nullptr)
        return;
    end = juce::jmin (end, xslotSize);
    // Only the gap above the mark is written, so content below it survives. With the mark at 0x100
    // and an end of 0x180, just 0x80 bytes are set.
    if (end > xfilledTo[presetId])
    {
        std::memset (xbuffers[presetId].get() + xfilledTo[presetId], 0xFF, end - xfilledTo[presetId]);
        xfilledTo[presetId] = end;
    }
}

// The mark only ever rises here. The caller must have written without a gap from the old mark,
// since xensureFilled skips everything below the new one and would leave a hole undefined.
void XDSPBernowPreset::xmarkWritten (juce::uint16 presetId, juce::uint32 end)
{
    if (presetId < kMaxSlots && xbuffers[presetId] != nullptr)
        xfilledTo[presetId] = juce::jmax (xfilledTo[presetId], juce::jmin (end, xslotSize));
}

void XDSPBernowPreset::XresetPresets (juce::uint64 deviceId)
{
    xdeviceId = deviceId;
    for (int i = 0; i < xslotCount && i < kMaxSlots; ++i)
    {
        xhashes[i] = {};
        // Wiping up to the mark is enough: the bytes above it were never counted as content and
        // become 0xFF when xensureFilled reaches them. The mark itself stays valid.
        if (xbuffers[i] != nullptr)
            std::memset (xbuffers[i].get(), 0xFF, xfilledTo[i]);
        xdataLengths[i] = 0;
    }
}

bool XDSPBernowPreset::XenablePreset (juce::uint16 presetId, const juce::String&, bool)
{
    if (! xcheckID (presetId, "XDSPBernowPreset->XenablePreset:"))
        return false;
    // A buffer that already exists is kept with its old bytes; only the hash and length start
    // over.
    xcreateBuffer (presetId);
    xhashes[presetId] = {};
    xdataLengths[presetId] = 0;
    return true;
}

bool XDSPBernowPreset::XhasPreset (juce::uint16 presetId)
{
    if (! xcheckID (presetId, "XDSPBernowPreset->XhasPreset:"))
        return false;
    return xbuffers[presetId] != nullptr;
}

bool XDSPBernowPreset::XwriteNextPresetValue (juce::uint16, const juce::String&, int)
{
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPBernowPreset::XwriteNextPresetValue: Program error, should not be called");
    return false;
}

bool XDSPBernowPreset::XwriteNextPresetValue (juce::uint16, int)
{
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPBernowPreset::XwriteNextPresetValue: Program error, should not be called");
    return false;
}

bool XDSPBernowPreset::XwriteNextDisabledPresetValue (juce::uint16)
{
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPBernowPreset::XwriteNextDisabledPresetValue: Program error, should not be called");
    return false;
}

void XDSPBernowPreset::XclearPreset (juce::uint16 presetId)
{
    if (! xcheckID (presetId, "XDSPBernowPreset->XclearPreset:"))
        return;
    // Freeing also sets the pointer to null, which is what XhasPreset and xcreateBuffer test.
    xbuffers[presetId].free();
    xfilledTo[presetId] = 0;
    xhashes[presetId] = {};
    xdataLengths[presetId] = 0;
}

void XDSPBernowPreset::XclearAllPresets()
{
    for (int i = 0; i < xslotCount && i < kMaxSlots; ++i)
        XclearPreset ((juce::uint16) i);
}

juce::String XDSPBernowPreset::XgetHash (juce::uint16 presetId) const
{
    if (! xcheckID (presetId, "XDSPBernowPreset->XgetHash:"))
        return {};
    return xhashes[presetId];
}

void XDSPBernowPreset::XgenerateAllHashes()
{
    for (int i = 0; i < xslotCount && i < kMaxSlots; ++i)
        XgenerateHash ((juce::uint16) i);
}

juce::uint8* XDSPBernowPreset::XgetEntirePresetBuffer (juce::uint16 presetId, juce::uint32& size)
{
    if (! xcheckID (presetId, "XDSPBernowPreset->XgetEntirePresetBuffer:"))
        return nullptr;
    size = xslotSize;
    xcreateBuffer (presetId);
    // The caller may read the full slot size, so even a large slot has to be filled to its end
    // here.
    xensureFilled (presetId, xslotSize);
    return xbuffers[presetId].get();
}

juce::uint8* XDSPBernowPreset::XgetFilledPresetBuffer (juce::uint16 presetId, juce::uint32& size)
{
    // On either null return, size is left unset, so the caller must test the pointer first.
    if (! xcheckID (presetId, "XDSPBernowPreset->XgetFilledPresetBuffer:"))
        return nullptr;
    if (xbuffers[presetId] == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPBernowPreset->XgetFilledPresetBuffer: Null buffer detected");
        return nullptr;
    }
    size = XgetFilledPresetSize (presetId);
    xensureFilled (presetId, size);
    return xbuffers[presetId].get();
}

bool XDSPBernowPreset::XupdatePresetDataSize (juce::uint16 presetId, juce::uint32 length)
{
    if (! xcheckID (presetId, "XDSPBernowPreset->XupdatePresetDataSize:"))
        return false;
    // A longer length would make the hash, the filled size and the decoder
    // read past the slot.
    if (length > XgetMaxDataLength())
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XDSPBernowPreset->XupdatePresetDataSize: Data size too large:"
                                                             + juce::String (length) + " max:" + juce::String (XgetMaxDataLength()));
        return false;
    }
    // Stored before the fill below, so that an XgetFilledPresetSize that depends on the length
    // sees the new value.
    xdataLengths[presetId] = length;
    if (xbuffers[presetId] != nullptr)
        xensureFilled (presetId, XgetFilledPresetSize (presetId));
    return true;
}

juce::String XDSPBernowPreset::xstoreHash (juce::uint16 presetId, juce::uint32 hashOffset, juce::uint32 hashedBytes)
{
    // The slot must already have a buffer. The larger end is taken because the hash field may lie
    // beyond the hashed bytes: 0x100 hashed bytes with the field at 0x120 fill up to 0x140.
    xensureFilled (presetId, juce::jmax (hashedBytes, hashOffset + (juce::uint32) hashFieldSize));
    juce::uint8* buffer = xbuffers[presetId].get();
    // Neutralises any earlier hash in the field, so hashing unchanged content again gives the same
    // text.
    std::memset (buffer + hashOffset, 0xFF, hashFieldSize);
    const auto hash = XUtility::XgetMD5String (buffer, hashedBytes);
    std::memset (buffer + hashOffset, 0, hashFieldSize);
    std::memcpy (buffer + hashOffset, hash.toRawUTF8(), juce::jmin ((size_t) hashFieldSize, hash.getNumBytesAsUTF8()));
    xhashes[presetId] = hash;
    return hash;
}

void XDSPBernowPreset::xwriteNameField (juce::uint8* field, const juce::String& name)
{
    std::memset (field, 0, nameFieldSize);
    // The cut is made by bytes, not characters, and a name of 32 bytes or more leaves no
    // terminating zero.
    std::memcpy (field, name.toRawUTF8(), juce::jmin ((size_t) nameFieldSize, name.getNumBytesAsUTF8()));
}
