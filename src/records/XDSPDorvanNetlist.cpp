/*
 * Builds a device netlist in one buffer: core regions first, then the id tables, the action
 * trigger pages and a growing run of text segments. Initialising allocates the buffer and fixes
 * the section offsets, so it has to come before triggers or segments are written. Each segment
 * call appends at the parameter byte count and then moves the used size along with it. The card
 * words, network tables and generic data live outside the buffer and are set independently. The
 * debug dump reads the sections back, bounded by the used size instead of the byte count.
 */
#include "records/XDSPDorvanNetlist.h"
#include "core/util/XUtility.h"
#include <charconv>
#include <cstdio>
#include <cstring>

namespace
{
    constexpr juce::uint32 permSectionOffset = 0;
    // This and the other section offsets count from the end of the core regions, so they are added
    // to xcoreRegionTotal before use.
    constexpr juce::uint32 dynamicSectionOffset = 0x1000;
    constexpr juce::uint32 idSectionSize = 0x1000;
    constexpr juce::uint32 actionTriggerOffset = 0x2000;
    constexpr juce::uint32 actionTriggerPageSize = 256;
}

XDSPDorvanNetlist::XDSPDorvanNetlist() = default;
XDSPDorvanNetlist::~XDSPDorvanNetlist() = default;

void XDSPDorvanNetlist::XinitializeNetlistHeader (juce::uint64 deviceId, juce::uint32 numCores)
{
    // Tested before anything is touched, so a refused call leaves an earlier netlist intact.
    if (numCores > (juce::uint32) kMaxCores)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPDorvanNetlist::XinitializeNetlistHeader: exceed max number of core");
        return;
    }

    xmoduleLimit = kModuleLimit;
    // Allocation sets the used size to 0, so the real starting value is assigned further down.
    // With two cores the perm ids start at 16384, the dynamic ids at 20480 and the segments at
    // 40960, which is also the first used size.
    XallocateNetlistBuffer (numCores);
    XDSPBernowNetlist::XinitializeNetlistHeader (deviceId, numCores);

    xpermSection = xcoreRegionTotal + permSectionOffset;
    xdynamicSection = xcoreRegionTotal + dynamicSectionOffset;
    xpermIdCount = 0;
    xdynamicIdCount = 0;
    xparameterBytesUsed = 0;
    xusedSize = xcoreRegionTotal + kParameterSectionOffset;
    // Of the data kept beside the buffer, just the card words are cleared here; the network
    // tables, generic protocol data and driver list keep their contents.
    XclearCardConfig();
}

void XDSPDorvanNetlist::XallocateNetlistBuffer (juce::uint32 numCores)
{
    xallocate (numCores, kRegionSize, numCores * kRegionSize + kSectionsSize);
    xusedSize = 0;
}

juce::uint32 XDSPDorvanNetlist::xparameterCapacity() const
{
    const juce::uint32 base = xcoreRegionTotal + kParameterSectionOffset;
    // The comparison keeps the unsigned subtraction from wrapping when the buffer is missing or
    // ends before the parameter section; the capacity is then 0 and no segment fits.
    return xbufferSize > base ? xbufferSize - base : 0;
}

bool XDSPDorvanNetlist::XsetActionTrigger (juce::uint8 channel, juce::uint8 kind, juce::uint16 value)
{
    if (channel >= kNumChannels || xbuffer == nullptr)
        return false;
    // Channel 3 has its page at 0x2000 + 3 * 256 = 0x2300 after the core regions.
    juce::uint8* page = xbuffer.get() + xcoreRegionTotal + actionTriggerOffset + channel * actionTriggerPageSize;
    std::memset (page + 3, 0xFF, actionTriggerPageSize - 3);
    page[0] = kind;
    page[1] = (juce::uint8) (value >> 8);
    page[2] = (juce::uint8) value;
    return true;
}

bool XDSPDorvanNetlist::XaddNextNumericSegment (const juce::String& target, int value)
{
    if (xbuffer == nullptr)
        return false;
    const juce::uint32 base = xcoreRegionTotal + kParameterSectionOffset;
    // The value's decimal text without a temporary string (a compile writes
    // thousands of segments); std::to_chars does not depend on the locale.
    char digits[16];
    // The longest int text, "-2147483648", takes 11 characters, so 16 are enough and the
    // conversion cannot run out of room.
    const auto converted = std::to_chars (digits, digits + sizeof (digits), value);
    const size_t valueLength = (size_t) (converted.ptr - digits);
    const char* name = target.toRawUTF8();
    const size_t nameLength = std::strlen (name);
    const juce::uint32 capacity = xparameterCapacity();
    char* section = reinterpret_cast<char*> (xbuffer.get() + base);

    // The usual segment, a "/DSP" target that fits, is put together here:
    // name, ":", digits, CR, with the CR before it turned into ";". A byte
    // data target (logged) and one that does not fit take the general path.
    const bool byteDataTarget = nameLength >= 4 && (std::memcmp (name, "/CTL", 4) == 0 || std::memcmp (name, "/D_B", 4) == 0);
    // Traced from an empty section: "/DSP/x" with 12 writes "/DSP/x:12" and CR, 10 bytes. Adding
    // "/DSP/y" with 7 turns the CR at index 9 into ";" and writes 9 more bytes, giving
    // "/DSP/x:12;/DSP/y:7" and CR with a count of 19.
    const juce::uint32 position = xparameterBytesUsed;
    // position <= capacity is tested first so that capacity - position cannot wrap. The 2 stands
    // for the colon and the CR.
    if (! byteDataTarget && position <= capacity && nameLength + valueLength + 2 <= capacity - position)
    {
        if (position != 0)
            section[position - 1] = ';';
        char* out = section + position;
        std::memcpy (out, name, nameLength);
        out += nameLength;
        *out++ = ':';
        for (size_t i = 0; i < valueLength; ++i)
            *out++ = digits[i];
        *out++ = '\r';
        xparameterBytesUsed = (juce::uint32) (out - section);
        // The used size is counted from the start of the whole buffer, the byte count from the
        // start of the parameter section; both must move together, as the dump relies on the
        // first.
        xusedSize = base + xparameterBytesUsed;
        return true;
    }

    const bool ok = XUtility::XaddNextNumericSegmentToBuffer (section, capacity, xparameterBytesUsed,
                                                              name, nameLength, digits, valueLength);
    xusedSize = base + xparameterBytesUsed;
    return ok;
}

bool XDSPDorvanNetlist::XaddNextStringSegmentToBuffer (const juce::String& target, const juce::String& data)
{
    if (xbuffer == nullptr)
        return false;
    const juce::uint32 base = xcoreRegionTotal + kParameterSectionOffset;
    const bool ok = XUtility::XaddNextStringSegmentToBuffer (reinterpret_cast<char*> (xbuffer.get() + base),
                                                             xparameterCapacity(), xparameterBytesUsed,
                                                             target.toRawUTF8(), target.getNumBytesAsUTF8(),
                                                             data.toRawUTF8(), data.getNumBytesAsUTF8());
    // The used size follows only on success, so a refused segment does not change what the dump
    // covers.
    if (ok)
        xusedSize = base + xparameterBytesUsed;
    return ok;
}

// --- card, network, protocol and driver configuration -----------------------------------

int XDSPDorvanNetlist::XsetCardConfig (int count, const juce::uint32* words, int numWordsGiven)
{
    // The request is taken whole or not at all: 25 words, or 10 asked with 8 given, leave the old
    // configuration in place. A count of 0 is valid, accepts a null pointer and empties the list.
    if (count < 0 || count > kMaxCardConfig || count > numWordsGiven || (count > 0 && words == nullptr))
        return 0;
    for (int i = 0; i < count; ++i)
        xcardConfig[i] = words[i];
    // Words beyond the new count keep their old values in the array, so readers must go by the
    // count.
    xcardConfigCount = count;
    return count;
}

bool XDSPDorvanNetlist::XaddCardConfig (juce::uint32 word)
{
    if (xcardConfigCount >= kMaxCardConfig)
        return false;
    xcardConfig[xcardConfigCount++] = word;
    return true;
}

void XDSPDorvanNetlist::XclearCardConfig()
{
    std::memset (xcardConfig, 0, sizeof (xcardConfig));
    xcardConfigCount = 0;
}

// Writes both numbers high byte first whatever the host's byte order: the value 0x01020304 becomes
// 01 02 03 04 at bytes 8 to 11. The index is not checked here; both callers do that. The last
// entry, 63, ends at 63 * 12 + 12 = 768, exactly the table size.
void XDSPDorvanNetlist::xsetNetworkEntry (juce::uint8* table, int index, juce::uint64 number, juce::uint32 value)
{
    juce::uint8* entry = table + index * kNetworkEntrySize;
    for (int i = 0; i < 8; ++i)
        entry[i] = (juce::uint8) (number >> (56 - 8 * i));
    for (int i = 0; i < 4; ++i)
        entry[8 + i] = (juce::uint8) (value >> (24 - 8 * i));
}

void XDSPDorvanNetlist::XsetNetworkLogicConfig (int index, juce::uint64 number, juce::uint32 value)
{
    if (index < 0 || index >= kNetworkEntries)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XDSPDorvanNetlist->XsetNetworkLogicConfig: Invalid Index : " + juce::String (index));
        return;
    }
    xsetNetworkEntry (xlogicConfig, index, number, value);
}

void XDSPDorvanNetlist::XsetNetworkVoltageConfig (int index, juce::uint64 number, juce::uint32 value)
{
    if (index < 0 || index >= kNetworkEntries)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XDSPDorvanNetlist->XsetNetworkVoltageConfig: Invalid Index : " + juce::String (index));
        return;
    }
    xsetNetworkEntry (xvoltageConfig, index, number, value);
}

juce::uint8* XDSPDorvanNetlist::XallocateGenericProtocolData (juce::uint32 size)
{
    xgenericData.free();
    // Asks for at least one byte, so a size of 0 still requests a block while the recorded size
    // stays 0. Pointers from an earlier call are invalid from here on.
    xgenericData.malloc (juce::jmax ((juce::uint32) 1, size));
    xgenericDataSize = size;
    return xgenericData.get();
}

void XDSPDorvanNetlist::XclearGenericProtocolData()
{
    xgenericData.free();
    xgenericDataSize = 0;
}

// --- debug dump ---------------------------------------------------------------------------

bool XDSPDorvanNetlist::xformatParamDebugText (juce::MemoryOutputStream& out) const
{
    if (xbuffer == nullptr)
        return false;

    using Text = XDSPNetlistDebugText;
    const juce::uint8* bytes = xbuffer.get();

    Text::appendSection (out, "\n\n******** Perm ID Section *********** \n", bytes + xpermSection, idSectionSize);
    Text::appendSection (out, "\n\n******** Dynamic ID Section *********** \n", bytes + xdynamicSection, idSectionSize);

    Text::append (out, "******** Action Trigger section *********** \n");
    char line[128];
    for (int channel = 0; channel < kNumChannels; ++channel)
    {
        std::snprintf (line, sizeof (line), "     * Channel : %d\n", channel);
        Text::append (out, line);
        const juce::uint8* page = bytes + xcoreRegionTotal + actionTriggerOffset + channel * actionTriggerPageSize;
        // Each page prints as 16 rows of 16 bytes.
        for (juce::uint32 i = 0; i < actionTriggerPageSize; i += 16)
        {
            Text::append (out, "        ");
            Text::appendHexBytes (out, page + i);
            Text::append (out, "\n");
        }
    }

    Text::append (out, "******** Parameter section *********** \n");
    const juce::uint32 base = xcoreRegionTotal + kParameterSectionOffset;
    const juce::uint32 capacity = xparameterCapacity();
    // The segments end with the used size (loaded netlists carry no byte count).
    const juce::uint32 used = xusedSize > base ? juce::jmin (xusedSize - base, capacity) : 0;
    const char* section = reinterpret_cast<const char*> (bytes + base);
    juce::uint32 position = 0;
    const char* name = nullptr;
    const char* value = nullptr;
    int nameLength = 0, valueLength = 0;
    // The reader moves position forward itself, and the loop ends when it finds no further
    // segment.
    while (XUtility::XreadNextSegmentFromBuffer (section, used, position, name, nameLength, value, valueLength))
    {
        // Names and values are slices of the buffer without a closing zero, so they are written by
        // length.
        if (name != nullptr && nameLength > 0)
            out.write (name, (size_t) nameLength);
        else
            Text::append (out, "Null Target");
        Text::append (out, " : ");
        if (value != nullptr && valueLength > 0)
            out.write (value, (size_t) valueLength);
        else
            Text::append (out, "Null Data");
        Text::append (out, "\n");
    }

    return true;
}
