/*
 * Builds the IO name lists once, during static initialisation, from short codes and number ranges
 * instead of spelling out each name. The helpers in the unnamed namespace generate the lists, and
 * the public functions search them or compute a position in them. Position carries the meaning
 * throughout, so the generating loops and the index formula have to agree.
 */
#include "core/constants/XIOConstants.h"

namespace
{
    // Both ends are included, and empty texts pad the list up to totalEntries; the default 0 adds
    // none. With "IN_", 1, 128, 256, index 0 holds "IN_1", index 127 holds "IN_128", and 128 to
    // 255 are empty.
    juce::StringArray numbered (const char* prefix, int first, int last, int totalEntries = 0)
    {
        juce::StringArray a;
        for (int i = first; i <= last; ++i)
            a.add (juce::String (prefix) + juce::String (i));
        while (a.size() < totalEntries)
            a.add ({});
        return a;
    }

    juce::StringArray withSuffix (const juce::StringArray& codes, const char* suffix)
    {
        juce::StringArray a;
        // An empty code stays empty instead of becoming a bare suffix such as "_INOUT", which
        // would otherwise count as a real tag.
        for (auto& c : codes)
            a.add (c.isEmpty() ? juce::String() : c + suffix);
        return a;
    }

    XIOTagTables makeTables (const juce::StringArray& inOutCodes, const juce::StringArray& inOutTwoWay)
    {
        XIOTagTables t;
        t.inputTags = withSuffix (inOutCodes, "_IN");
        t.outputTags = withSuffix (inOutCodes, "_OUT");
        t.inOutTags = withSuffix (inOutTwoWay, "_INOUT");
        // The count comes from the first list alone, so inOutTwoWay is padded with empty codes to
        // the same length to keep the three tables parallel.
        t.count = inOutCodes.size();
        return t;
    }

    // Must stay above the tables built from it, since objects in one source file are initialised
    // in the order they are defined.
    const juce::StringArray systemCodes { "SA", "SL", "SC", "NA", "NL", "NC", "SE", "S232", "S485", "SPOT", "SUSB" };

    juce::StringArray portCountNames()
    {
        static const char* const directions[] = { "IN", "OUT", "INOUT" };
        juce::StringArray a;
        // Direction varies fastest, then type, then group; XgetPortCountNameIndex relies on
        // exactly this nesting.
        for (int g = 0; g < XNUM_IO_GROUPS; ++g)
            for (int t = 0; t < XNUM_IO_TYPES; ++t)
                for (int d = 0; d < XNUM_IO_DIRECTIONS; ++d)
                    a.add ("G_" + juce::String (g) + "_T_" + juce::String (t) + "_" + directions[d]);
        return a;
    }
}

bool XIOTagTables::XisIOTag (const juce::String& tag) const
{
    // The emptiness checks keep an empty tag from matching the padding entries.
    for (int i = 0; i < count; ++i)
        if ((inputTags[i].isNotEmpty() && inputTags[i] == tag)
            || (outputTags[i].isNotEmpty() && outputTags[i] == tag)
            || (inOutTags[i].isNotEmpty() && inOutTags[i] == tag))
            return true;
    return false;
}

const juce::StringArray XIO_TYPE_NAMES {
    "Audio", "Logic", "Dante", "Net Logic", "Audio", "Logic", "Control",
    "Net Control", "Control", "Network", "RS232", "RS485", "POT", "Dante Detail",
    "H/W Audio", "H/W Logic", "H/W Control", "Controller Logic", "Controller Numeric", "Controller Byte Stream", "USB"
};

const XIOTagTables XIO_TAGS_DSP_MODULE = makeTables (
    { "LA", "LL", "LC", "PA", "PL", "PC", "SA", "SL", "SC" },
    { "LA", "LL", "LC", "SA", "SL", "SC", "", "", "" });

const XIOTagTables XIO_TAGS_CTL_MODULE = makeTables ({ "CL", "CN", "CB" }, { "CL", "CN", "CB" });

const XIOTagTables XIO_TAGS_SYSTEM_COMPONENT = makeTables (systemCodes, systemCodes);
const XIOTagTables XIO_TAGS_PROJECT_DEVICE = makeTables (systemCodes, systemCodes);

const juce::StringArray XPORT_COUNT_NAMES = portCountNames();

int XgetPortCountNameIndex (int group, int ioType, int direction)
{
    // Group 1, type 2, direction 1 gives (1 * 21 + 2) * 3 + 1 = 70, the entry "G_1_T_2_OUT".
    // Arguments are not range-checked: direction 3 with group 0 and type 0 gives 3, which names
    // "G_0_T_1_IN".
    return (group * XNUM_IO_TYPES + ioType) * XNUM_IO_DIRECTIONS + direction;
}

const juce::StringArray XPORT_IN_NAMES = numbered ("IN_", 1, 128, 256);
const juce::StringArray XPORT_OUT_NAMES = numbered ("OUT_", 1, 128, 256);

const juce::StringArray XDSP_FREQUENCY_NAMES = numbered ("FRQ_", 1, 32);
const juce::StringArray XDSP_DELAY_NAMES = numbered ("DELAY_", 1, 8);

const juce::StringArray XVALUE_TEXT_NAMES = numbered ("STR_", 0, 256);

const juce::StringArray XDUPLICATE_POLICY_NAMES { "NONE", "MODULE", "CHANNEL", "AUX", "AUX_CHNL0", "CHANNEL_AUX" };

int XgetDuplicatePolicyCode (const juce::String& policyText)
{
    // Starts at 1 because "NONE" and an unknown text both end in the 0 below. The comparison is
    // case-sensitive.
    for (int code = 1; code < XDUPLICATE_POLICY_NAMES.size(); ++code)
        if (XDUPLICATE_POLICY_NAMES[code] == policyText)
            return code;
    return 0;
}

const juce::StringArray XPROCESSOR_SLOT_NAMES = numbered ("T_", 1, 16);

const juce::String XNO_PROCESSOR_DORVAN = "NO_PROCESSOR";
const juce::String XNO_PROCESSOR_HALVORIN = "NO_PROCESSOR";

const juce::String XIO_EMPTY_TEXT;
