/*
 * Builds a netlist in a buffer of fixed sections and turns its parameter entries back into
 * parameter ids. For building, XinitializeNetlistHeader comes first: it allocates the buffer and
 * zeroes the counters, and the add methods return false without a buffer. Each add method writes
 * at its own counter, while the lookups go by index and do not consult the counters.
 * XsetNetlistSize fills the module name map from the buffer, and XobtainParamIDFromIndex takes the
 * names from that map.
 */
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XRecordText.h"
#include "core/util/XUtility.h"
#include <cstdio>
#include <cstring>

namespace
{
    constexpr int nameLength = 8;
}

XDSPHalvorinNetlist::XDSPHalvorinNetlist() = default;
XDSPHalvorinNetlist::~XDSPHalvorinNetlist() = default;

void XDSPHalvorinNetlist::XinitializeNetlistHeader (juce::uint64 deviceId, juce::uint32 numCores)
{
    if (numCores != 1)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPHalvorinNetlist::XinitializeNetlistHeader: number of core must be 1");
        return;
    }

    xmoduleLimit = kModuleLimit;
    XallocateNetlistBuffer (numCores);
    XDSPBernowNetlist::XinitializeNetlistHeader (deviceId, numCores);

    // Set after the base call, so these fixed offsets are the ones that stand afterwards.
    xpermSection = kPermIDSection;
    xdynamicSection = kDynamicIDSection;
    // The counters are also the write positions, so without this reset new entries would follow on
    // from those of an earlier netlist.
    xmoduleNumberCount = xchannelCount = xauxCount = xparameterNumberCount = 0;
    xmoduleTypeCount = xdefaultValueCount = xmoduleNameOffset = 0;
    xpermIdCount = xdynamicIdCount = 0;
}

void XDSPHalvorinNetlist::XallocateNetlistBuffer (juce::uint32 numCores)
{
    // For one core this is 0x1000 + 0xF000 = 0x10000 bytes.
    xallocate (numCores, kRegionSize, numCores * kRegionSize + kSectionsSize);
    // The sections sit at fixed offsets up to the end of the buffer, so the used size does not
    // depend on how many entries are added.
    xusedSize = xbufferSize;
}

void XDSPHalvorinNetlist::XsetNetlistSize (juce::uint32 length)
{
    XDSPBernowNetlist::XsetNetlistSize (length);
    if (! xhasCores())
        return;

    const int entries = xnumIDEntries();
    for (int k = 0; k < entries; ++k)
    {
        // Perm ID k and name k belong together by position: for k = 3 the id is read at 0xF406 and
        // the name at 0xE018.
        const int permId = xreadWord (kPermIDSection + 2 * (juce::uint32) k);
        const juce::uint32 at = kModuleNameSection + (juce::uint32) (nameLength * k);
        // The first name for an id wins, including one that was in the map before this call. The
        // second test keeps the 8-byte read inside the buffer.
        if (! xmoduleNameMap.contains (permId) && at + nameLength <= xbufferSize)
        {
            const juce::uint8* field = xbuffer.get() + at;
            xmoduleNameMap.set (permId, XRecordText::XtextFromBytes (field, (size_t) XUtility::XgetFixedFieldTextLength (field, nameLength)));
        }
    }
}

// --- per-parameter arrays -----------------------------------------------------------------

bool XDSPHalvorinNetlist::xappendWord (juce::uint32 section, juce::uint16& counter, juce::uint16 value)
{
    // 4094 words take 8188 bytes, so a full array stays within its 0x2000-byte section.
    if (xbuffer == nullptr || counter >= kMaxParameters)
        return false;
    xwriteWord (section + 2 * (juce::uint32) counter, value);
    ++counter;
    return true;
}

// The six per-parameter arrays are tied together by position alone. A caller must add one value to
// each of them for every parameter, because a skipped call shifts all later values of that array
// to the wrong parameter index.
bool XDSPHalvorinNetlist::XaddModuleNumber (juce::uint16 value)
{
    return xappendWord (kModuleNumberSection, xmoduleNumberCount, value);
}

bool XDSPHalvorinNetlist::XaddChannelNumber (juce::uint16 value)
{
    return xappendWord (kChannelNumberSection, xchannelCount, value);
}

bool XDSPHalvorinNetlist::XaddAuxNumber (juce::uint16 value)
{
    return xappendWord (kAuxNumberSection, xauxCount, value);
}

bool XDSPHalvorinNetlist::XaddParameterNumber (juce::uint16 value)
{
    return xappendWord (kParameterNumberSection, xparameterNumberCount, value);
}

bool XDSPHalvorinNetlist::XaddModuleType (juce::uint8 value)
{
    if (xbuffer == nullptr || xmoduleTypeCount >= kMaxParameters)
        return false;
    // One byte per entry, so the counter is the offset itself.
    xbuffer[kModTypeSection + xmoduleTypeCount] = value;
    ++xmoduleTypeCount;
    return true;
}

bool XDSPHalvorinNetlist::XaddDefaultValue (juce::uint32 value)
{
    if (xbuffer == nullptr || xdefaultValueCount >= kMaxParameters)
        return false;
    // Four bytes per entry: the last one, index 4093, ends at 16376, below the section's 0x4000.
    xwriteLong (kDefaultValueSection + 4 * (juce::uint32) xdefaultValueCount, value);
    ++xdefaultValueCount;
    return true;
}

// Names go in per module, not per parameter, and must follow the order of the Perm ID entries,
// since XsetNetlistSize pairs them by position. The offset counts bytes, so 512 names fill the
// section. Only the buffer changes here, not the name map.
bool XDSPHalvorinNetlist::XaddModuleName (const juce::String& name)
{
    if (xbuffer == nullptr || xmoduleNameOffset >= kModuleNameSectionSize)
        return false;
    const auto* bytes = reinterpret_cast<const juce::uint8*> (name.toRawUTF8());
    XUtility::XcopyToEightByteField (xbuffer.get() + kModuleNameSection + xmoduleNameOffset, bytes, (int) name.getNumBytesAsUTF8());
    xmoduleNameOffset = (juce::uint16) (xmoduleNameOffset + nameLength);
    return true;
}

bool XDSPHalvorinNetlist::XobtainParamIDFromIndex (int index, XDSPBernowParameterID& id)
{
    if (index < 0 || index >= kMaxParameters)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDSPHalvorinNetlist->XobtainParamIDFromIndex: Index out of range."
                                   + juce::String (" Max number of module:") + juce::String (XgetNumOfModules())
                                   + " index:" + juce::String (index));
        return false;
    }
    if (xbuffer == nullptr)
        return false;

    const auto i = (juce::uint32) index;
    const juce::uint16 moduleNumber = xreadWord (kModuleNumberSection + 2 * i);
    // 0xFFFF marks an index without a parameter; the test comes before the first setter, so the id
    // is still untouched on this return.
    if (moduleNumber == 0xFFFF)
        return false;

    id.XsetDevicePhysicalID ((juce::int64) xdeviceId);
    id.XsetModuleID (moduleNumber);
    id.XsetModuleType (xbuffer[kModTypeSection + i]);
    // The sections hold 16-bit words but the id takes one byte for each of these three, so only
    // the low byte is passed on.
    id.XsetChannelID ((juce::uint8) xreadWord (kChannelNumberSection + 2 * i));
    id.XsetAuxID ((juce::uint8) xreadWord (kAuxNumberSection + 2 * i));
    id.XsetParameterNumber ((juce::uint8) xreadWord (kParameterNumberSection + 2 * i));
    // A name is optional: an index whose module is not in the map still succeeds.
    if (xmoduleNameMap.contains (moduleNumber))
        id.XsetModuleName (xmoduleNameMap[moduleNumber]);
    // Called for its effect on the id's key, not for its result, so it has to follow the setters.
    id.XgetPackedID();
    return true;
}

// To walk all parameters, start at 0 and pass the last result plus one. With entries at 0 and 5
// only, index 0 gives 0, index 1 gives 5 and index 6 gives -1.
int XDSPHalvorinNetlist::XobtainNextParamID (int index, XDSPBernowParameterID& id)
{
    if (xbuffer == nullptr || index < 0)
        return -1;
    for (int i = index; i < kMaxParameters; ++i)
        if (xreadWord (kModuleNumberSection + 2 * (juce::uint32) i) != 0xFFFF)
            return XobtainParamIDFromIndex (i, id) ? i : -1;
    return -1;
}

// --- debug dump ---------------------------------------------------------------------------

bool XDSPHalvorinNetlist::xformatParamDebugText (juce::MemoryOutputStream& out) const
{
    if (xbuffer == nullptr)
        return false;

    using Text = XDSPNetlistDebugText;
    const juce::uint8* bytes = xbuffer.get();

    Text::appendSection (out, "******** Module Number Section *********** \n", bytes + kModuleNumberSection, 0x2000);
    Text::appendSection (out, "\n\n******** Channel Number Section *********** \n", bytes + kChannelNumberSection, 0x2000);
    Text::appendSection (out, "\n\n******** Aux Number Section *********** \n", bytes + kAuxNumberSection, 0x2000);
    Text::appendSection (out, "\n\n******** Parameter Number Section *********** \n", bytes + kParameterNumberSection, 0x2000);
    Text::appendSection (out, "\n\n******** Mod Type Section *********** \n", bytes + kModTypeSection, 0x1000);

    Text::append (out, "\n\n******** Default Value Section *********** \n");
    // An int prints in at most 11 characters, so the longest text is 58 characters and the
    // terminator, well within 96.
    char tail[96];
    // Sixteen bytes a line hold four default values, so the first line shows parameter indices 0
    // to 3.
    for (juce::uint32 i = 0; i < 0x4000; i += 16)
    {
        const juce::uint32 at = kDefaultValueSection + i;
        std::snprintf (tail, sizeof (tail), "     (%10d, %10d, %10d, %10d)\n",
                       (int) xreadLong (at), (int) xreadLong (at + 4), (int) xreadLong (at + 8), (int) xreadLong (at + 12));
        Text::appendCountedLine (out, (int) i, bytes + at, tail);
    }

    Text::append (out, "\n\n******** Module Name Section *********** \n");
    for (juce::uint32 i = 0; i < kModuleNameSectionSize; i += 16)
    {
        const juce::uint8* b = bytes + kModuleNameSection + i;
        // The bracket opened here is closed below, after the two names that share the line.
        Text::appendCountedLine (out, (int) i, b, "     (");
        // The names' bytes as they are (%c).
        out.write (b, 8);
        out.writeByte (' ');
        out.write (b + 8, 8);
        Text::append (out, ")\n");
    }

    Text::appendSection (out, "\n\n******** Network Config Section *********** \n", bytes + kNetworkConfigSection, 0x400);
    Text::appendSection (out, "\n\n******** Perm ID Section *********** \n", bytes + kPermIDSection, 0x400);
    Text::appendSection (out, "\n\n******** Dynamic ID Section *********** \n", bytes + kDynamicIDSection, 0x800);

    return true;
}
