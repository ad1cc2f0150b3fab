#pragma once
#include "core/Juce.h"

// Names of IO points and ports, reached by index: the IO type names, the element
// tags by which components recognise their IO points, and the attribute names
// under which the definition libraries give port counts, flags, value texts and
// processor slots.

constexpr int XNUM_IO_TYPES = 21;
constexpr int XNUM_IO_GROUPS = 4;
constexpr int XNUM_IO_DIRECTIONS = 3; // IN, OUT, INOUT
constexpr int XNUM_PORT_COUNT_NAMES = XNUM_IO_GROUPS * XNUM_IO_TYPES * XNUM_IO_DIRECTIONS; // 252

// "Audio", "Logic", "Dante", ... indexed by IO type 0..20.
extern const juce::StringArray XIO_TYPE_NAMES;

// A set of three parallel tag tables (input, output, two-way) of common length.
struct XIOTagTables
{
    juce::StringArray inputTags;
    juce::StringArray outputTags;
    juce::StringArray inOutTags;
    int count = 0;

    // True when the tag is one of the first `count` entries of any of the three tables.
    bool XisIOTag (const juce::String& tag) const;
};

extern const XIOTagTables XIO_TAGS_DSP_MODULE;        // 9 entries; two-way table ends with 3 empty entries
extern const XIOTagTables XIO_TAGS_CTL_MODULE;        // 3 entries
extern const XIOTagTables XIO_TAGS_SYSTEM_COMPONENT;  // 11 entries
extern const XIOTagTables XIO_TAGS_PROJECT_DEVICE;    // 11 entries, a set of its own

// "G_0_T_0_IN" ... "G_3_T_20_INOUT"; index (g * 21 + t) * 3 + d.
extern const juce::StringArray XPORT_COUNT_NAMES;
int XgetPortCountNameIndex (int group, int ioType, int direction);

// 256 entries each: "IN_1".."IN_128" then empty texts; likewise "OUT_n".
extern const juce::StringArray XPORT_IN_NAMES;
extern const juce::StringArray XPORT_OUT_NAMES;

extern const juce::StringArray XDSP_FREQUENCY_NAMES; // "FRQ_1".."FRQ_32"
extern const juce::StringArray XDSP_DELAY_NAMES;     // "DELAY_1".."DELAY_8"

// "STR_0".."STR_256": entry v names the value v.
extern const juce::StringArray XVALUE_TEXT_NAMES;

// Indexed by policy code: "NONE", "MODULE", "CHANNEL", "AUX", "AUX_CHNL0", "CHANNEL_AUX".
extern const juce::StringArray XDUPLICATE_POLICY_NAMES;
// Entries 1..5 are compared; any other text gives 0.
int XgetDuplicatePolicyCode (const juce::String& policyText);

// "T_1".."T_16".
extern const juce::StringArray XPROCESSOR_SLOT_NAMES;

// The "PROCESSOR" default of the two device definition readers.
extern const juce::String XNO_PROCESSOR_DORVAN;
extern const juce::String XNO_PROCESSOR_HALVORIN;

// The text of an object or entry that does not exist.
extern const juce::String XIO_EMPTY_TEXT;
