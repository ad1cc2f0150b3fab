/*
 * Holds the category and data-type tables and turns a pair of category keywords into display
 * labels with sort orders. Lookups scan the category table by exact keyword; text with no matching
 * row is kept as its own label with a fallback order. Keyword and type-name lists are derived from
 * the tables during static initialisation, so both follow row order. The two exclusion lists are
 * shared mutable state that starts empty and gets its content from the fill function. A small
 * helper swaps one CPU module name for its counterpart.
 */
#include "core/constants/XCategoryTables.h"
#include "text/XLocalisedText.h"

// Each row is keyword, label text id, order. Neither of the first two is unique: CONFERENCING has
// two rows, and text id 64 serves both MIXING_DEVICE and MIXERS. The orders are distinct and rise
// down the table, except for HIDDEN at 0.
const XCategoryRow XCATEGORY_TABLE[XNUM_CATEGORY_ROWS] = {
    { "Bernow", 583, 10 }, // 0
    { "DORVAN", 86, 100 }, // 1
    { "U7", 852, 101 }, // 2
    { "BERNOW_IO", 819, 102 }, // 3
    { "HALVORIN", 41, 103 }, // 4
    { "OVRIN", 45, 104 }, // 5
    { "NAX", 49, 105 }, // 6
    { "BERNOW_YV", 460, 106 }, // 7
    { "PROCESSOR", 575, 107 }, // 8
    { "AUDIO_PROCESSOR", 724, 108 }, // 9
    { "VIDEO_PROCESSOR", 725, 109 }, // 10
    { "DANTE_INTERFACE", 576, 110 }, // 11
    { "NETWORK_ENDPOINT", 982, 111 }, // 12
    { "MIXING_DEVICE", 64, 112 }, // 13
    { "AMPLIFIER", 577, 113 }, // 14
    { "MIC", 578, 114 }, // 15
    { "SPEAKER", 579, 115 }, // 16
    { "MEDIA_CENTER", 582, 116 }, // 17
    { "CONTROL", 50, 117 }, // 18
    { "USER_INTERFACE", 981, 118 }, // 19
    { "NETWORK", 580, 119 }, // 20
    { "CONFERENCING", 872, 120 }, // 21
    { "SPECIAL_PURPOSE", 581, 121 }, // 22
    { "LEGACY", 983, 201 }, // 23
    { "SIGNALS", 63, 202 }, // 24
    { "AUDIO_METERS", 65, 203 }, // 25
    { "DELAYS", 62, 204 }, // 26
    { "EQUALIZERS", 66, 205 }, // 27
    { "FILTERS", 67, 206 }, // 28
    { "MIXERS", 64, 207 }, // 29
    { "DYNAMICS", 68, 208 }, // 30
    { "GENERATORS", 69, 209 }, // 31
    { "CONFERENCING", 960, 210 }, // 32
    { "LOGICS", 70, 211 }, // 33
    { "CONTROLS", 73, 300 }, // 34
    { "SLIDERS", 74, 301 }, // 35
    { "TOGGLES", 75, 302 }, // 36
    { "METERS", 76, 303 }, // 37
    { "DIALS", 77, 304 }, // 38
    { "3RD_PARTY_CONTROL", 426, 400 }, // 39
    { "CTL_NETWORKIO", 103, 401 }, // 40
    { "CTL_LOGICS", 789, 402 }, // 41
    { "CTL_PERCENTS", 790, 403 }, // 42
    { "CTL_NUMERICS", 791, 404 }, // 43
    { "CTL_BINARYS", 792, 405 }, // 44
    { "CTL_CONVERTORS", 793, 406 }, // 45
    { "CTL_FEEDBACK", 795, 407 }, // 46
    { "CTL_UI", 794, 408 }, // 47
    { "CTL_SCRIPT", 874, 1000 }, // 48
    { "USER_DEFINED", 173, 1001 }, // 49
    { "DRAWING_ELEMENTS", 411, 1002 }, // 50
    { "IMAGE_ELEMENTS", 871, 1003 }, // 51
    { "OTHERS", 72, 1004 }, // 52
    { "HIDDEN", 60, 0 }, // 53
};

// The number is not the row index: "ASCII" sits at index 14 but carries 30. Code that starts from
// a position in the name list must go through the row to get the number.
const XDataTypeRow XGENERIC_DATA_TYPES[XNUM_GENERIC_DATA_TYPES] = {
    { "Binary Data", 0 },
    { "uint8", 10 },
    { "uint16", 11 },
    { "uint32", 12 },
    { "uint64", 13 },
    { "int8", 14 },
    { "int16", 15 },
    { "int32", 16 },
    { "int64", 17 },
    { "double", 18 },
    { "float", 19 },
    { "boolean (True/False)", 20 },
    { "boolean (Yes/No)", 21 },
    { "boolean (On/off)", 22 },
    { "ASCII", 30 },
    { "Quoted ASCII", 31 },
    { "Double Quoted ASCII", 32 },
    { "ASCII (Hex Byte)", 33 },
    { "ASCII (Double)", 34 },
    { "ASCII (int32)", 35 },
};

// Both rows repeat a name and number from the longer table, so a number means the same in either.
const XDataTypeRow XGENERIC_DATA_KINDS[XNUM_GENERIC_DATA_KINDS] = {
    { "Binary Data", 0 },
    { "ASCII", 30 },
};

namespace
{
    // N is deduced from the array reference, so the list always has exactly one entry per row, in
    // table order.
    template <typename Row, size_t N, typename Field>
    juce::StringArray column (const Row (&rows)[N], Field field)
    {
        juce::StringArray texts;
        for (const auto& row : rows)
            texts.add (row.*field);
        return texts;
    }
}

// Initialisers in one source file run from top to bottom, so these lists must stay below the
// tables they copy from.
const juce::StringArray XCATEGORY_KEYWORDS = column (XCATEGORY_TABLE, &XCategoryRow::keyword);
const juce::StringArray XGENERIC_DATA_TYPE_NAMES = column (XGENERIC_DATA_TYPES, &XDataTypeRow::name);

const juce::String XCATEGORY_USER_DEFINED ("USER_DEFINED");
const juce::String XCATEGORY_DRAWING_ELEMENTS ("DRAWING_ELEMENTS");
const juce::String XCATEGORY_IMAGE_ELEMENTS ("IMAGE_ELEMENTS");
const juce::String XCATEGORY_HIDDEN ("HIDDEN");
const juce::String XCATEGORY_GENERIC ("GENERIC");

const juce::String XCATEGORY_EXCLUSION_TEXT ("GENERIC DRAWING_ELEMENTS IMAGE_ELEMENTS USER_DEFINED");

const juce::String XGENERIC_CHECKSUM_NAME ("CheckSum");

const juce::String XCPU_MODULE_NAME_HALVORIN ("CPU____0");
const juce::String XCPU_MODULE_NAME_DORVAN ("DVNCPU_0");

juce::String XCategoryLabel::XgetLabelText() const
{
    // The id wins over ownText; -1 marks a label that carries its own text.
    if (labelTextId >= 0)
        return XgetUIText (labelTextId);
    return ownText;
}

XCategoryLabels XresolveCategories (const juce::String& cat1, const juce::String& cat2)
{
    XCategoryLabels labels;
    if (cat1.isEmpty() && cat2.isEmpty())
        return labels;
    labels.hasCategory = true;

    bool firstFound = false;
    bool secondFound = false;
    // Stops early only once both keywords are found. An empty or unknown one keeps the scan going
    // to the last row, and a later duplicate then overwrites an earlier match: CONFERENCING alone
    // ends with 960 and 210, but paired with DORVAN it stops at 872 and 120.
    for (int row = 0; row < XNUM_CATEGORY_ROWS && ! (firstFound && secondFound); ++row)
    {
        const auto& entry = XCATEGORY_TABLE[row];
        if (cat1 == entry.keyword)
        {
            labels.first.labelTextId = entry.labelTextId;
            labels.first.order = entry.order;
            firstFound = true;
        }
        if (cat2 == entry.keyword)
        {
            labels.second.labelTextId = entry.labelTextId;
            labels.second.order = entry.order;
            secondFound = true;
        }
    }

    auto finish = [] (XCategoryLabel& label, bool found, const juce::String& text)
    {
        // An empty keyword leaves its label unresolved, even when the other one was found.
        if (text.isEmpty())
            return;
        label.resolved = true;
        if (! found)
        {
            label.labelTextId = -1;
            label.ownText = text;
            label.order = XCATEGORY_ORDER_UNKNOWN;
        }
    };
    finish (labels.first, firstFound, cat1);
    finish (labels.second, secondFound, cat2);
    return labels;
}

juce::StringArray& XgetCategoryExclusionList()
{
    static juce::StringArray list;
    return list;
}

juce::StringArray& XgetCategoryNoExclusionList()
{
    static juce::StringArray list;
    return list;
}

void XfillCategoryExclusionLists()
{
    auto& excluded = XgetCategoryExclusionList();
    // Cleared first because addTokens appends; a repeated call would otherwise double the entries.
    excluded.clear();
    excluded.addTokens (XCATEGORY_EXCLUSION_TEXT, " \r\n\t", "");
    excluded.removeEmptyStrings();
    XgetCategoryNoExclusionList().clear();
}

juce::String XconvertCPUModuleName (const juce::String& moduleName, bool targetIsMainFamily)
{
    if (targetIsMainFamily && moduleName == XCPU_MODULE_NAME_HALVORIN)
        return XCPU_MODULE_NAME_DORVAN;
    if (! targetIsMainFamily && moduleName == XCPU_MODULE_NAME_DORVAN)
        return XCPU_MODULE_NAME_HALVORIN;
    // Names other than these two, or already in the target form, pass through unchanged, so
    // converting twice is harmless.
    return moduleName;
}
