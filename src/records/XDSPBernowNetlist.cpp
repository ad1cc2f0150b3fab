/*
 * Builds, loads and dumps the big-endian image of a netlist: one region per DSP core, followed by
 * the id sections. A build starts with XinitializeNetlistHeader, goes on with the header setters
 * and appended module words, and closes with XfinalizeNetlist. XsetNetlistSize must come after the
 * header setters because it reads the module counts back from the headers, and XgenerateHash after
 * XfinalizeNetlist because the hash covers the length words. A load copies finished bytes in and
 * joins at XsetNetlistSize. The buffer, the region size and the per-core write positions are the
 * state these steps share.
 */
#include "records/XDSPBernowNetlist.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include <cstdio>
#include <cstring>

namespace
{
    // Offsets of the core header fields.
    constexpr int headerModules = 0;
    constexpr int headerAudioIOBuffers = 2;
    constexpr int headerIOPins = 4;
    constexpr int headerIIR = 6;
    constexpr int headerEQ = 8;
    constexpr int headerBands = 10;
    // No setter here covers bytes 12 and 13; the zeroing in XinitializeNetlistHeader is what gives
    // them a defined value.
    constexpr int headerInterCoreBuffers = 14;
    // The one four-byte field: it fills bytes 16 to 19, right up to the logic count.
    constexpr int headerFIR = 16;
    constexpr int headerLogicIOBuffers = 20;
    // A single byte, the last of the 24-byte header.
    constexpr int headerSamplingRate = 23;
    // The length word: the last four bytes of a core region.
    constexpr juce::uint32 lengthWordSize = 4;
}

XDSPBernowNetlist::XDSPBernowNetlist() = default;
XDSPBernowNetlist::~XDSPBernowNetlist() = default;

// --- layout ---------------------------------------------------------------------

void XDSPBernowNetlist::XinitializeNetlistHeader (juce::uint64 deviceId, juce::uint32 numCores)
{
    // Stored before the buffer test, so the id and core count are kept even without a buffer; the
    // load functions rely on both.
    xdeviceId = deviceId;
    xnumCores = numCores;
    if (xbuffer == nullptr)
        return;
    // Needs xregionSize from xallocate. The core count is stored as given, so loops over the
    // two-entry per-core arrays also stop at kMaxCores. With regions of 4096 bytes, core 1's
    // header is bytes 4096 to 4119.
    for (juce::uint32 core = 0; core < numCores && core < (juce::uint32) kMaxCores; ++core)
        std::memset (xbuffer.get() + core * xregionSize, 0, kHeaderSize);
}

// Keeps the buffer, contents included, when both sizes match, so a repeated call for the same
// layout loses nothing.
void XDSPBernowNetlist::xallocate (juce::uint32 numCores, juce::uint32 regionSize, juce::uint32 bufferSize)
{
    const juce::uint32 regionTotal = numCores * regionSize;
    if (xbuffer == nullptr || regionTotal != xcoreRegionTotal || bufferSize != xbufferSize)
    {
        xbuffer.free();
        xbuffer.malloc (bufferSize);
        // malloc leaves the bytes undefined. The hash runs over whole core regions, unwritten
        // bytes included, so a fixed fill is needed for equal netlists to hash alike.
        std::memset (xbuffer.get(), 0xFF, bufferSize);
        xbufferSize = bufferSize;
    }
    // Set even when the buffer is kept, since equal totals can come from different layouts: 1 x
    // 8192 and 2 x 4096 bytes both give 8192, but only the second has a core 1 at 4096.
    xregionSize = regionSize;
    xcoreRegionTotal = regionTotal;
}

// Call it after the last module word: a word appended later moves the write position but not the
// stored length.
void XDSPBernowNetlist::XfinalizeNetlist()
{
    if (! xhasCores())
        return;
    for (juce::uint32 core = 0; core < xnumCores && core < (juce::uint32) kMaxCores; ++core)
    {
        // For core 1 with regions of 4096 bytes this is 4096 + 4096 - 4 = 8188.
        const juce::uint32 end = core * xregionSize + xregionSize - lengthWordSize;
        // The position counts from the region's start, header included, so a core without module
        // words stores 24, as the bytes 00 18 00 00.
        xwriteWord (end, xwritePositions[core]);
        xwriteWord (end + 2, 0);
    }
}

int XDSPBernowNetlist::xnumIDEntries() const
{
    // Relies on xmoduleCounts being up to date, and on the cap in XgetNumOfModules to bound the
    // result: 10 modules give 13 entries.
    const juce::uint16 m = XgetNumOfModules();
    return (int) m + 3;
}

void XDSPBernowNetlist::XsetNetlistSize (juce::uint32 length)
{
    // Stored without a check against the buffer size; XwriteToCacheFile clamps it when it writes.
    xusedSize = length;
    // Runs over the whole array so that cores beyond the count drop to 0 instead of keeping an
    // older value. It has to come before xnumIDEntries, which sums these counts.
    for (juce::uint32 core = 0; core < (juce::uint32) kMaxCores; ++core)
        xmoduleCounts[core] = (xhasCores() && core < xnumCores) ? xreadWord (core * xregionSize + headerModules) : 0;

    // Cleared ahead of the early return, so a netlist without a buffer doesn't keep old entries.
    xmoduleNameMap.clear();
    xidMap.clear();
    if (! xhasCores())
        return;

    const int entries = xnumIDEntries();
    for (int k = 0; k < entries; ++k)
    {
        // Entry k of both sections belongs together, two bytes per entry. A slot that was never
        // written reads as 0xFFFF and so appears in the map as id 65535.
        const int permId = xreadWord (xpermSection + 2 * (juce::uint32) k);
        // HashMap::set would replace an existing value, so this test is what makes the first entry
        // win.
        if (! xidMap.contains (permId))
            xidMap.set (permId, xreadWord (xdynamicSection + 2 * (juce::uint32) k));
    }
}

void XDSPBernowNetlist::XsetNetlistFlags (juce::uint8 first, juce::uint8 schedule, juce::uint8 controlLogic)
{
    xflags[0] = first;
    xflags[1] = schedule;
    xflags[2] = controlLogic;
}

juce::uint16 XDSPBernowNetlist::XgetNumOfModules() const
{
    juce::uint16 sum = 0;
    for (juce::uint32 core = 0; core < xnumCores && core < (juce::uint32) kMaxCores; ++core)
        sum = (juce::uint16) (sum + xmoduleCounts[core]);
    // Counts can come from loaded data, and the cap keeps them from driving the id loop too far.
    // With a limit of 100 on two cores, counts of 150 and 90 give 200, not 240. The result is 0
    // while the module limit is still 0.
    const auto limit = (juce::uint16) (xnumCores * xmoduleLimit);
    return sum < limit ? sum : limit;
}

// --- byte access ------------------------------------------------------------------

juce::uint16 XDSPBernowNetlist::xreadWord (juce::uint32 offset) const
{
    // Tested in this order so that the unsigned subtraction can't wrap, as offset + 2 could near
    // the top of the range. In a 10-byte buffer offset 8 is the last that passes. The 0xFFFF
    // result looks the same as an unwritten word.
    if (xbuffer == nullptr || offset > xbufferSize || xbufferSize - offset < 2)
        return 0xFFFF;
    return (juce::uint16) ((xbuffer[offset] << 8) | xbuffer[offset + 1]);
}

juce::uint32 XDSPBernowNetlist::xreadLong (juce::uint32 offset) const
{
    if (xbuffer == nullptr || offset > xbufferSize || xbufferSize - offset < 4)
        return 0xFFFFFFFFu;
    // Each byte is widened before the shift: it would otherwise promote to a signed int, and a
    // byte of 0x80 or more shifted by 24 doesn't fit there.
    return ((juce::uint32) xbuffer[offset] << 24) | ((juce::uint32) xbuffer[offset + 1] << 16)
         | ((juce::uint32) xbuffer[offset + 2] << 8) | (juce::uint32) xbuffer[offset + 3];
}

void XDSPBernowNetlist::xwriteWord (juce::uint32 offset, juce::uint16 value)
{
    // A write that doesn't fit entirely is dropped without a log line, so no half word is left
    // behind.
    if (xbuffer == nullptr || offset > xbufferSize || xbufferSize - offset < 2)
        return;
    xbuffer[offset] = (juce::uint8) (value >> 8);
    xbuffer[offset + 1] = (juce::uint8) value;
}

void XDSPBernowNetlist::xwriteLong (juce::uint32 offset, juce::uint32 value)
{
    if (xbuffer == nullptr || offset > xbufferSize || xbufferSize - offset < 4)
        return;
    xbuffer[offset] = (juce::uint8) (value >> 24);
    xbuffer[offset + 1] = (juce::uint8) (value >> 16);
    xbuffer[offset + 2] = (juce::uint8) (value >> 8);
    xbuffer[offset + 3] = (juce::uint8) value;
}

// --- core headers -------------------------------------------------------------------

bool XDSPBernowNetlist::xcheckCore (juce::uint32 core, const char* operation) const
{
    // Both bounds are needed: the core count may have been set above kMaxCores, while the per-core
    // arrays have only that many entries.
    if (core < xnumCores && core < (juce::uint32) kMaxCores)
        return true;
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String ("XDSPBernowNetlist::") + operation
                                                         + ": Invalid core number :" + juce::String (core));
    return false;
}

// Without a buffer it returns silently, as xhasCores is tested before xcheckCore gets to log.
void XDSPBernowNetlist::xsetHeaderField (juce::uint32 core, const char* operation, int offset, int size, juce::uint32 value)
{
    if (! xhasCores() || ! xcheckCore (core, operation))
        return;
    // The EQ count of core 1 with 4096-byte regions lands at 4096 + 8 = 4104.
    const juce::uint32 at = core * xregionSize + (juce::uint32) offset;
    // This case indexes the buffer directly, so the buffer must be sized to hold every core
    // region. A size other than 1 or 2 is written as four bytes.
    if (size == 1)
        xbuffer[at] = (juce::uint8) value;
    else if (size == 2)
        xwriteWord (at, (juce::uint16) value);
    else
        xwriteLong (at, value);
}

void XDSPBernowNetlist::XsetHeaderNumOfModule (juce::uint32 core, juce::uint16 value)
{
    xsetHeaderField (core, "XsetHeaderNumOfModule", headerModules, 2, value);
}

void XDSPBernowNetlist::XsetHeaderNumOfAudioIOBuffer (juce::uint32 core, juce::uint16 value)
{
    xsetHeaderField (core, "XsetHeaderNumOfAudioIOBuffer", headerAudioIOBuffers, 2, value);
}

void XDSPBernowNetlist::XsetHeaderNumOfIOPin (juce::uint32 core, juce::uint16 value)
{
    xsetHeaderField (core, "XsetHeaderNumOfIOPin", headerIOPins, 2, value);
}

void XDSPBernowNetlist::XsetHeaderNumOfIIR (juce::uint32 core, juce::uint16)
{
    // The argument is ignored, but the write still takes place and replaces whatever the field
    // held.
    xsetHeaderField (core, "XsetHeaderNumOfIIR", headerIIR, 2, 0);
}

void XDSPBernowNetlist::XsetHeaderNumOfEQ (juce::uint32 core, juce::uint16)
{
    xsetHeaderField (core, "XsetHeaderNumOfEQ", headerEQ, 2, 0);
}

void XDSPBernowNetlist::XsetHeaderNumOfBand (juce::uint32 core, juce::uint16)
{
    xsetHeaderField (core, "XsetHeaderNumOfBand", headerBands, 2, 0);
}

void XDSPBernowNetlist::XsetHeaderNumOfInterCoreAudioBuffer (juce::uint32 core, juce::uint16 value)
{
    xsetHeaderField (core, "XsetHeaderNumOfInterCoreAudioBuffer", headerInterCoreBuffers, 2, value);
}

void XDSPBernowNetlist::XsetHeaderNumOfFIR (juce::uint32 core, juce::uint16)
{
    xsetHeaderField (core, "XsetHeaderNumOfFIR", headerFIR, 4, 0);
}

void XDSPBernowNetlist::XsetHeaderNumOfLogicIOBuffer (juce::uint32 core, juce::uint16 value)
{
    xsetHeaderField (core, "XsetHeaderNumOfLogicIOBuffer", headerLogicIOBuffers, 2, value);
}

void XDSPBernowNetlist::XsetHeaderSamplingRate (juce::uint32 core, juce::uint16 value)
{
    // Only one byte is available, so 300 would be stored as 44.
    xsetHeaderField (core, "XsetHeaderSamplingRate", headerSamplingRate, 1, value & 0xFFu);
}

bool XDSPBernowNetlist::xwriteBinaryDataArrayChecked (juce::uint32 core, juce::uint16 word)
{
    // Counts as success, so a caller that stops on false carries on without a buffer.
    if (! xhasCores())
        return true;
    if (! xcheckCore (core, "XwriteBinaryDataArray"))
        return false;

    // The words stay below the length word, which XfinalizeNetlist writes.
    const juce::uint32 position = xwritePositions[core];
    // With a region of 4096 bytes the last word goes to 4090; at position 4092 the sum 4094
    // exceeds 4092 and the word is refused.
    if (position + 2 > xregionSize - lengthWordSize)
    {
        // Parking the position at the region size makes later words fail too, and XfinalizeNetlist
        // then stores that size as the length. Positions are 16 bits wide, so a region must stay
        // below 65536 bytes.
        xwritePositions[core] = (juce::uint16) xregionSize;
        return false;
    }
    xwriteWord (core * xregionSize + position, word);
    xwritePositions[core] = (juce::uint16) (position + 2);
    return true;
}

juce::uint16 XDSPBernowNetlist::XgetNetlistPos (juce::uint32 core) const
{
    // Positions start at 24, behind the header, so the 0 for a bad core can't be mistaken for a
    // fresh one.
    if (! xcheckCore (core, "XgetNetlistPos"))
        return 0;
    return xwritePositions[core];
}

// --- id sections ---------------------------------------------------------------------

// --- hash and load ------------------------------------------------------------------

juce::String XDSPBernowNetlist::XgenerateHash()
{
    // Changes in the id sections leave the hash as it is. Without a buffer the MD5 is taken over
    // zero bytes.
    const juce::uint32 count = juce::jmin (xcoreRegionTotal, xbufferSize);
    xhash = XUtility::XgetMD5String (xbuffer.get(), xbuffer != nullptr ? count : 0);
    return xhash;
}

bool XDSPBernowNetlist::XloadFromMemoryBuffer (const void* data, size_t length)
{
    if (xdeviceId == 0)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPBernowNetlist->XloadFromMemoryBuffer: Cannot load, device ID 0");
        return false;
    }

    // Has to precede the length test, which needs the region total and buffer size set here. A
    // rejected load may therefore already have replaced a buffer of another layout.
    XallocateNetlistBuffer (xnumCores);
    // With two 4096-byte regions in a 20000-byte buffer, lengths from 8192 to 20000 are accepted.
    if (xbuffer == nullptr || data == nullptr || length < xcoreRegionTotal || length > xbufferSize)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR,
                             "XDSPBernowNetlist->XloadFromMemoryBuffer: data less than netlist size or larger than buffer.");
        return false;
    }

    std::memcpy (xbuffer.get(), data, length);
    // Must follow the copy, since it reads counts and ids from the new bytes.
    XsetNetlistSize ((juce::uint32) length);
    return true;
}

// --- debug files -----------------------------------------------------------------------

juce::File XDSPBernowNetlist::XgetDebugFile (const juce::String& fileName)
{
    return juce::File (XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + fileName);
}

bool XDSPBernowNetlist::xwriteDebugText (const juce::String& fileName, const juce::MemoryBlock& text)
{
    const auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    // juce::File expects an absolute path, so the folder is created only for one.
    if (folder.isNotEmpty() && juce::File::isAbsolutePath (folder))
        juce::File (folder).createDirectory();
    return XApplicationFolders::XsaveThroughTemporaryFile (folder, fileName, [&text] (juce::OutputStream& out)
    {
        return out.write (text.getData(), text.getSize());
    });
}

bool XDSPBernowNetlist::XwriteCoreDebugFile (juce::uint32 core)
{
    if (! xhasCores() || ! xcheckCore (core, "XwriteCoreDebugFile"))
        return false;

    juce::MemoryOutputStream out;
    const juce::uint8* region = xbuffer.get() + core * xregionSize;
    char line[32];
    // The bytes 00 18 00 00 become "0x00180000,"; a remainder of fewer than four bytes is left
    // out.
    for (juce::uint32 i = 0; i + 4 <= xregionSize; i += 4)
    {
        std::snprintf (line, sizeof (line), "0x%02x%02x%02x%02x,\n", region[i], region[i + 1], region[i + 2], region[i + 3]);
        XDSPNetlistDebugText::append (out, line);
    }
    return xwriteDebugText ("DSP_debug_" + juce::String (core) + ".txt", out.getMemoryBlock());
}

bool XDSPBernowNetlist::XwriteParamDebugFile()
{
    juce::MemoryOutputStream out;
    if (! xformatParamDebugText (out))
        return false;
    return xwriteDebugText ("DSP_paramDebug.txt", out.getMemoryBlock());
}

bool XDSPBernowNetlist::XwriteDebugFilesWhenEnabled()
{
    if (! XSystemSettings::XgetSystemSettings().logDSPDebug.load())
        return false;
    bool ok = true;
    // The call stands before ok so that a failed file doesn't keep the later ones from being
    // written.
    for (juce::uint32 core = 0; core < xnumCores && core < (juce::uint32) kMaxCores; ++core)
        ok = XwriteCoreDebugFile (core) && ok;
    return XwriteParamDebugFile() && ok;
}

// --- debug text ---------------------------------------------------------------------------

void XDSPNetlistDebugText::append (juce::MemoryOutputStream& out, const char* text)
{
    const char* start = text;
    for (const char* c = text;; ++c)
    {
        if (*c != '\0' && *c != '\n')
            continue;
        // Writes the run between two line ends in one go; it is empty for "\n\n" or a leading
        // "\n". "a\nb" comes out as a, CR LF, b.
        if (c > start)
            out.write (start, (size_t) (c - start));
        if (*c == '\0')
            return;
        out.write ("\r\n", 2);
        start = c + 1;
    }
}

void XDSPNetlistDebugText::appendHexBytes (juce::MemoryOutputStream& out, const juce::uint8* b)
{
    // "%02x %02x %02x %02x  %02x %02x %02x %02x    %02x %02x %02x %02x  %02x %02x %02x %02x",
    // built by hand: a dump has thousands of these lines.
    static const char digits[] = "0123456789abcdef";
    // 52 characters are used: 32 digits, 15 single spaces, 3 more at bytes 4, 8 and 12, and 2 more
    // at byte 8. No terminator is stored; n carries the length.
    char line[64];
    size_t n = 0;
    for (int i = 0; i < 16; ++i)
    {
        if (i > 0)
        {
            line[n++] = ' ';
            if (i % 4 == 0)
                line[n++] = ' ';
            if (i == 8)
            {
                line[n++] = ' ';
                line[n++] = ' ';
            }
        }
        line[n++] = digits[b[i] >> 4];
        line[n++] = digits[b[i] & 0x0F];
    }
    out.write (line, n);
}

void XDSPNetlistDebugText::appendCountedLine (juce::MemoryOutputStream& out, int counter, const juce::uint8* b, const char* tail)
{
    char prefix[24];
    // The width of 6 is a minimum: larger counters print in full and still fit the prefix.
    std::snprintf (prefix, sizeof (prefix), "%06d: ", counter);
    append (out, prefix);
    appendHexBytes (out, b);
    append (out, tail);
}

void XDSPNetlistDebugText::appendSection (juce::MemoryOutputStream& out, const char* title, const juce::uint8* bytes, juce::uint32 size)
{
    append (out, title);
    for (juce::uint32 i = 0; i + 16 <= size; i += 16)
        appendCountedLine (out, (int) i, bytes + i);
}
