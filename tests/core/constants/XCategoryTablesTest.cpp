/*
 * Compares the category and data type tables with expected values written out here, and checks the
 * functions that work on them: resolving two category keywords to labels, filling the exclusion
 * lists and converting CPU module names. Row positions matter as much as contents, because the
 * resolution scans the rows in order and row constants point into the table. The interface
 * language and the exclusion lists are shared by the whole process, so the tests that change them
 * put them back.
 */
#include "core/constants/XCategoryTables.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>

namespace
{
    // One row as the table should hold it. The order is a sort key of its own and does not follow
    // the row position: HIDDEN is the last row but has order 0.
    struct ExpectedCategory
    {
        const char* keyword;
        int labelTextId;
        const char* englishLabel; // nullptr: not compared
        int order;
    };

    // CONFERENCING stands here twice, in rows 21 and 32, with different labels and orders.
    // MIXING_DEVICE and MIXERS share text 64, so neither a keyword nor a label id identifies a row
    // by itself.
    const ExpectedCategory expectedCategories[] = {
        { "Bernow", 583, "Bernow", 10 },
        { "DORVAN", 86, "Dorvan Processors", 100 },
        { "U7", 852, "U7 Processors", 101 },
        { "BERNOW_IO", 819, "I/O Expansion Frames", 102 },
        { "HALVORIN", 41, "Halvorin Processors", 103 },
        { "OVRIN", 45, "Ovrin Processors", 104 },
        { "NAX", 49, "Nax IO Box (Dante)", 105 },
        { "BERNOW_YV", 460, "YV/YW Processors", 106 },
        { "PROCESSOR", 575, "Processors", 107 },
        { "AUDIO_PROCESSOR", 724, "Audio Processors", 108 },
        { "VIDEO_PROCESSOR", 725, "Video Processors", 109 },
        { "DANTE_INTERFACE", 576, "Dante Interface Devices", 110 },
        { "NETWORK_ENDPOINT", 982, "Network Endpoints", 111 },
        { "MIXING_DEVICE", 64, "Mixers", 112 },
        { "AMPLIFIER", 577, "Amplifiers", 113 },
        { "MIC", 578, "Microphones", 114 },
        { "SPEAKER", 579, "Speakers", 115 },
        { "MEDIA_CENTER", 582, "Media Center", 116 },
        { "CONTROL", 50, "Control Devices", 117 },
        { "USER_INTERFACE", 981, "User Interfaces", 118 },
        { "NETWORK", 580, "Network Equipment", 119 },
        { "CONFERENCING", 872, "Conferencing Equipment", 120 },
        { "SPECIAL_PURPOSE", 581, "Special Purpose Devices", 121 },
        { "LEGACY", 983, "Legacy Devices", 201 },
        { "SIGNALS", 63, "Signals", 202 },
        { "AUDIO_METERS", 65, "Meters", 203 },
        { "DELAYS", 62, "Delays", 204 },
        { "EQUALIZERS", 66, "Equalizers", 205 },
        { "FILTERS", 67, "Filters", 206 },
        { "MIXERS", 64, "Mixers", 207 },
        { "DYNAMICS", 68, "Dynamics", 208 },
        { "GENERATORS", 69, "Generators", 209 },
        { "CONFERENCING", 960, "Conferencing", 210 },
        { "LOGICS", 70, "Logic", 211 },
        { "CONTROLS", 73, "Control", 300 },
        { "SLIDERS", 74, "Sliders", 301 },
        { "TOGGLES", 75, "Toggles", 302 },
        { "METERS", 76, "Meters", 303 },
        { "DIALS", 77, "Dials", 304 },
        { "3RD_PARTY_CONTROL", 426, "3rd Party Device Control Elements", 400 },
        { "CTL_NETWORKIO", 103, "Network IO", 401 },
        { "CTL_LOGICS", 789, "Logic Processing Modules", 402 },
        { "CTL_PERCENTS", 790, "Percentage Value Processing Modules", 403 },
        { "CTL_NUMERICS", 791, "Numeric Value Processing Modules", 404 },
        { "CTL_BINARYS", 792, "Byte Stream Processing Modules", 405 },
        { "CTL_CONVERTORS", 793, "Value Conversion Modules", 406 },
        { "CTL_FEEDBACK", 795, "Data Feedback Modules", 407 },
        { "CTL_UI", 794, "User Interface Modules", 408 },
        { "CTL_SCRIPT", 874, "Lua Script", 1000 },
        { "USER_DEFINED", 173, "User Defined Devices", 1001 },
        { "DRAWING_ELEMENTS", 411, "Drawing Elements", 1002 },
        { "IMAGE_ELEMENTS", 871, "Image Elements", 1003 },
        { "OTHERS", 72, "Others", 1004 },
        { "HIDDEN", 60, "Unknown", 0 },
    };
}

// Every row of the keyword table in order, and each label id naming the English
// label the component library shows for it.
TEST (XCategoryTables, keyword_table_every_row_in_order)
{
    // The sizes are asserted first, because the loop uses one row number for all three arrays and
    // would read past the end of a shorter one.
    ASSERT_EQ (std::size (expectedCategories), (size_t) XNUM_CATEGORY_ROWS);
    ASSERT_EQ (XCATEGORY_KEYWORDS.size(), XNUM_CATEGORY_ROWS);
    for (int row = 0; row < XNUM_CATEGORY_ROWS; ++row)
    {
        const auto& expected = expectedCategories[row];
        const auto& actual = XCATEGORY_TABLE[row];
        SCOPED_TRACE (row);
        EXPECT_EQ (juce::String (actual.keyword), expected.keyword);
        // The keywords exist both inside the table rows and as a separate list, and the two must
        // agree row by row.
        EXPECT_EQ (XCATEGORY_KEYWORDS[row], expected.keyword);
        EXPECT_EQ (actual.labelTextId, expected.labelTextId);
        EXPECT_EQ (actual.order, expected.order);
        // Column 0 of the text table is the English one, so this check does not depend on the
        // current interface language.
        if (expected.englishLabel != nullptr)
            EXPECT_EQ (XgetUITextCell (actual.labelTextId, 0), expected.englishLabel);
    }
    // The named constants have to match the row constants. Inserting a row above them without
    // moving the row numbers would break these lines.
    EXPECT_EQ (XCATEGORY_USER_DEFINED, XCATEGORY_KEYWORDS[XCATEGORY_ROW_USER_DEFINED]);
    EXPECT_EQ (XCATEGORY_DRAWING_ELEMENTS, XCATEGORY_KEYWORDS[XCATEGORY_ROW_DRAWING_ELEMENTS]);
    EXPECT_EQ (XCATEGORY_IMAGE_ELEMENTS, XCATEGORY_KEYWORDS[XCATEGORY_ROW_IMAGE_ELEMENTS]);
    EXPECT_EQ (XCATEGORY_HIDDEN, XCATEGORY_KEYWORDS[XCATEGORY_ROW_HIDDEN]);
    // Both rows hold the same text, so code that means one of them has to use its row constant.
    EXPECT_EQ (XCATEGORY_KEYWORDS[XCATEGORY_ROW_CONFERENCING_DEVICES], "CONFERENCING");
    EXPECT_EQ (XCATEGORY_KEYWORDS[XCATEGORY_ROW_CONFERENCING_MODULES], "CONFERENCING");
}

// The scan goes through the rows from the top, lets a later match replace an earlier one, and ends
// as soon as both categories are resolved. With CONFERENCING and LOGICS, row 21 gives 872, row 32
// replaces it with 960, and row 33 resolves LOGICS. With DORVAN, found in row 1, the scan already
// ends at row 21 and 872 stays.
TEST (XCategoryTables, category_resolution)
{
    struct Case
    {
        const char* cat1;
        const char* cat2;
        // An id of -1 means that there is no table text. An unknown category then carries its own
        // text and order 900, while an empty one has no text and order 0.
        int firstId; const char* firstText; int firstOrder;
        int secondId; const char* secondText; int secondOrder;
    };
    const Case cases[] = {
        // An empty second category leaves the scan running to the end: the later
        // CONFERENCING row wins.
        { "CONFERENCING", "", 960, "", 210, -1, "", 0 },
        { "", "CONFERENCING", -1, "", 0, 960, "", 210 },
        // Both resolved once row 21 is reached: the scan stops there.
        { "CONFERENCING", "DORVAN", 872, "", 120, 86, "", 100 },
        // The other category resolves only after row 21: row 32 replaces row 21.
        { "CONFERENCING", "LOGICS", 960, "", 210, 70, "", 211 },
        { "FILTERS", "METERS", 67, "", 206, 76, "", 303 },
        // Keywords compare with regard to case; unknown texts label themselves.
        { "filters", "NO_SUCH", -1, "filters", 900, -1, "NO_SUCH", 900 },
        { "Bernow", "BERNOW", 583, "", 10, -1, "BERNOW", 900 },
        { "HIDDEN", "OTHERS", 60, "", 0, 72, "", 1004 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.cat1) + " / " + c.cat2);
        const auto labels = XresolveCategories (c.cat1, c.cat2);
        EXPECT_TRUE (labels.hasCategory);
        // Resolved means that a category was given, not that the table knows it: NO_SUCH counts as
        // resolved too. Order 0 is no substitute for this flag, because HIDDEN has that order as
        // well.
        EXPECT_EQ (labels.first.resolved, juce::String (c.cat1).isNotEmpty());
        EXPECT_EQ (labels.first.labelTextId, c.firstId);
        EXPECT_EQ (labels.first.ownText, c.firstText);
        EXPECT_EQ (labels.first.order, c.firstOrder);
        EXPECT_EQ (labels.second.resolved, juce::String (c.cat2).isNotEmpty());
        EXPECT_EQ (labels.second.labelTextId, c.secondId);
        EXPECT_EQ (labels.second.ownText, c.secondText);
        EXPECT_EQ (labels.second.order, c.secondOrder);
    }

    // With two empty categories nothing is resolved, and hasCategory is false; one non-empty
    // category is enough to make it true.
    const auto none = XresolveCategories ({}, {});
    EXPECT_FALSE (none.hasCategory);
    EXPECT_FALSE (none.first.resolved);
    EXPECT_FALSE (none.second.resolved);
}

// The labels are resolved once and hold a text id, which is looked up when the text is asked for.
// A change of language therefore shows without resolving again, while an unknown category keeps
// its own text. As "Custom Things" matches no row, the scan runs to the end and CONFERENCING gets
// 960 from its second row.
TEST (XCategoryTables, label_text_follows_the_ui_language)
{
    const auto labels = XresolveCategories ("CONFERENCING", "Custom Things");
    EXPECT_EQ (labels.first.XgetLabelText(), "Conferencing");
    EXPECT_EQ (labels.second.XgetLabelText(), "Custom Things");

    // The language is shared by the whole process, so it is remembered here and set back at the
    // end.
    const int before = XgetUITextLanguage();
    XsetUITextLanguage (3);
    EXPECT_EQ (labels.first.XgetLabelText(), XgetUIText (960));
    EXPECT_EQ (labels.second.XgetLabelText(), "Custom Things");
    XsetUITextLanguage (before);
}

// An unknown category (order 900) sorts after rows 0..47 and 53 and before rows 48..52.
TEST (XCategoryTables, unknown_order_sits_between_the_groups)
{
    for (int row = 0; row < XNUM_CATEGORY_ROWS; ++row)
    {
        SCOPED_TRACE (row);
        // The highest order in rows 0 to 47 is 408 and the lowest in rows 48 to 52 is 1000, so 900
        // falls between them. A new row with an order on the other side of 900 would change where
        // unknown categories are sorted.
        if (row >= 48 && row <= 52)
            EXPECT_GT (XCATEGORY_TABLE[row].order, XCATEGORY_ORDER_UNKNOWN);
        else
            EXPECT_LT (XCATEGORY_TABLE[row].order, XCATEGORY_ORDER_UNKNOWN);
    }
}

// Relies on nothing having filled the two lists earlier in the same process, since both are
// shared.
TEST (XCategoryTables, exclusion_lists_start_empty_and_are_refilled)
{
    EXPECT_TRUE (XgetCategoryExclusionList().isEmpty());
    EXPECT_TRUE (XgetCategoryNoExclusionList().isEmpty());

    // The extra entries show that filling replaces the old content. The second list must lose its
    // entry too, although nothing is put into it.
    XgetCategoryExclusionList().add ("LEFTOVER");
    XgetCategoryNoExclusionList().add ("LEFTOVER");
    XfillCategoryExclusionLists();
    EXPECT_EQ (XgetCategoryExclusionList(),
               juce::StringArray ({ "GENERIC", "DRAWING_ELEMENTS", "IMAGE_ELEMENTS", "USER_DEFINED" }));
    EXPECT_TRUE (XgetCategoryNoExclusionList().isEmpty());

    // A second fill must give four entries again, not eight.
    XfillCategoryExclusionLists();
    EXPECT_EQ (XgetCategoryExclusionList().size(), 4);
    // Leaves the list empty, so that the first expectation also holds when the tests are repeated
    // in one process.
    XgetCategoryExclusionList().clear();
}

// The item ids expected here are the codes plus one: Binary Data has code 0 and id 1, uint8 code
// 10 and id 11, ASCII code 30 and id 31. The codes leave gaps between the groups, so they cannot
// be worked out from the row number.
TEST (XCategoryTables, generic_data_types_names_and_codes)
{
    const char* names[] = { "Binary Data", "uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32",
                            "int64", "double", "float", "boolean (True/False)", "boolean (Yes/No)",
                            "boolean (On/off)", "ASCII", "Quoted ASCII", "Double Quoted ASCII",
                            "ASCII (Hex Byte)", "ASCII (Double)", "ASCII (int32)" };
    const int itemIds[] = { 1, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 31, 32, 33, 34, 35, 36 };
    ASSERT_EQ (XGENERIC_DATA_TYPE_NAMES.size(), XNUM_GENERIC_DATA_TYPES);
    for (int row = 0; row < XNUM_GENERIC_DATA_TYPES; ++row)
    {
        SCOPED_TRACE (row);
        EXPECT_EQ (juce::String (XGENERIC_DATA_TYPES[row].name), names[row]);
        EXPECT_EQ (XGENERIC_DATA_TYPE_NAMES[row], names[row]);
        EXPECT_EQ (XGENERIC_DATA_TYPES[row].code + 1, itemIds[row]);
    }

    EXPECT_EQ (XGENERIC_CHECKSUM_NAME, "CheckSum");
    // Lies outside the ids of the table, which end at 36, so the checksum entry cannot be mistaken
    // for a data type.
    EXPECT_EQ (XGENERIC_CHECKSUM_ITEM_ID, 101);
    // The two kinds use the same codes, 0 and 30, as the table rows of the same names.
    EXPECT_EQ (juce::String (XGENERIC_DATA_KINDS[0].name), "Binary Data");
    EXPECT_EQ (XGENERIC_DATA_KINDS[0].code, 0);
    EXPECT_EQ (juce::String (XGENERIC_DATA_KINDS[1].name), "ASCII");
    EXPECT_EQ (XGENERIC_DATA_KINDS[1].code, 30);
}

// The second argument picks the target: true gives "DVNCPU_0" and false "CPU____0", whichever of
// the two comes in. A name that already fits is returned as it is, and so is any other tested
// text, including the lower-case spelling and the empty one.
TEST (XCategoryTables, cpu_module_names_follow_the_target_family)
{
    EXPECT_EQ (XCPU_MODULE_NAME_HALVORIN, "CPU____0");
    EXPECT_EQ (XCPU_MODULE_NAME_DORVAN, "DVNCPU_0");

    struct Case { const char* name; bool mainFamily; const char* expected; };
    const Case cases[] = {
        { "CPU____0", false, "CPU____0" },
        { "CPU____0", true, "DVNCPU_0" },
        { "DVNCPU_0", false, "CPU____0" },
        { "DVNCPU_0", true, "DVNCPU_0" },
        { "cpu____0", true, "cpu____0" },
        { "MIXER__1", true, "MIXER__1" },
        { "", false, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XconvertCPUModuleName (c.name, c.mainFamily), c.expected) << c.name << " " << c.mainFamily;

    // There and back again.
    EXPECT_EQ (XconvertCPUModuleName (XconvertCPUModuleName ("CPU____0", true), false), "CPU____0");
}
