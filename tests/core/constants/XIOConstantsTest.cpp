/*
 * Checks the constant tables that describe input and output: type names, tag tables, generated
 * port-count names, numbered attribute names and duplicate policies. Most of these tables are
 * addressed by position, so the tests check sizes and indexes along with the texts. Each test
 * compares the constants with literals or with names rebuilt by the same numbering rule, then
 * tries the small lookup functions with values that must match and values that must not.
 */
#include "core/constants/XIOConstants.h"
#include <gtest/gtest.h>

// The position in the list is the type number, from 0 to 20. Names repeat, for example "Audio" at
// 0 and 4 and "Control" at 6 and 8, so a name cannot be turned back into a unique type.
TEST (XIOConstants, io_type_names_by_type)
{
    EXPECT_EQ (XIO_TYPE_NAMES, juce::StringArray ({
        "Audio", "Logic", "Dante", "Net Logic", "Audio", "Logic", "Control", "Net Control", "Control", "Network",
        "RS232", "RS485", "POT", "Dante Detail", "H/W Audio", "H/W Logic", "H/W Control", "Controller Logic",
        "Controller Numeric", "Controller Byte Stream", "USB" }));
}

TEST (XIOConstants, tag_tables_entry_by_entry)
{
    struct Case { const XIOTagTables& t; int count; const char* in; const char* out; const char* inout; };
    // In the DSP row the two-way list has no PA, PL or PC tags and closes the gap: SA_INOUT is at
    // index 3, while SA_IN is at 6. An index from the input list therefore does not fit the
    // two-way list. The last two rows expect identical texts from two separate tables.
    const Case cases[] = {
        { XIO_TAGS_DSP_MODULE, 9,
          "LA_IN LL_IN LC_IN PA_IN PL_IN PC_IN SA_IN SL_IN SC_IN",
          "LA_OUT LL_OUT LC_OUT PA_OUT PL_OUT PC_OUT SA_OUT SL_OUT SC_OUT",
          "LA_INOUT LL_INOUT LC_INOUT SA_INOUT SL_INOUT SC_INOUT" },
        { XIO_TAGS_CTL_MODULE, 3, "CL_IN CN_IN CB_IN", "CL_OUT CN_OUT CB_OUT", "CL_INOUT CN_INOUT CB_INOUT" },
        { XIO_TAGS_SYSTEM_COMPONENT, 11,
          "SA_IN SL_IN SC_IN NA_IN NL_IN NC_IN SE_IN S232_IN S485_IN SPOT_IN SUSB_IN",
          "SA_OUT SL_OUT SC_OUT NA_OUT NL_OUT NC_OUT SE_OUT S232_OUT S485_OUT SPOT_OUT SUSB_OUT",
          "SA_INOUT SL_INOUT SC_INOUT NA_INOUT NL_INOUT NC_INOUT SE_INOUT S232_INOUT S485_INOUT SPOT_INOUT SUSB_INOUT" },
        { XIO_TAGS_PROJECT_DEVICE, 11,
          "SA_IN SL_IN SC_IN NA_IN NL_IN NC_IN SE_IN S232_IN S485_IN SPOT_IN SUSB_IN",
          "SA_OUT SL_OUT SC_OUT NA_OUT NL_OUT NC_OUT SE_OUT S232_OUT S485_OUT SPOT_OUT SUSB_OUT",
          "SA_INOUT SL_INOUT SC_INOUT NA_INOUT NL_INOUT NC_INOUT SE_INOUT S232_INOUT S485_INOUT SPOT_INOUT SUSB_INOUT" },
    };
    for (const auto& c : cases)
    {
        // Splits the names and pads with empty strings up to the row's count, so the six two-way
        // DSP tags become nine entries.
        auto split = [&] (const char* s) { juce::StringArray a; a.addTokens (s, " ", ""); while (a.size() < c.count) a.add ({}); return a; };
        EXPECT_EQ (c.t.count, c.count);
        EXPECT_EQ (c.t.inputTags, split (c.in));
        EXPECT_EQ (c.t.outputTags, split (c.out));
        EXPECT_EQ (c.t.inOutTags, split (c.inout));
    }
    // The DSP two-way table ends with three empty entries.
    EXPECT_EQ (XIO_TAGS_DSP_MODULE.inOutTags.size(), 9);
    // JUCE also returns an empty string for an index past the end, so it is the size check above
    // that proves slot 8 exists.
    EXPECT_TRUE (XIO_TAGS_DSP_MODULE.inOutTags[8].isEmpty());

    for (auto* tag : { "NC_IN", "NC_INOUT", "SUSB_IN" })
    {
        EXPECT_TRUE (XIO_TAGS_SYSTEM_COMPONENT.XisIOTag (tag)) << tag;
        EXPECT_TRUE (XIO_TAGS_PROJECT_DEVICE.XisIOTag (tag)) << tag;
    }
    // The padding entries are empty strings, yet an empty tag must not count as a match. The next
    // two checks show that a tag absent from the table is refused and that case matters.
    EXPECT_FALSE (XIO_TAGS_DSP_MODULE.XisIOTag (""));
    EXPECT_FALSE (XIO_TAGS_DSP_MODULE.XisIOTag ("PA_INOUT"));
    EXPECT_FALSE (XIO_TAGS_SYSTEM_COMPONENT.XisIOTag ("sa_in"));
}

TEST (XIOConstants, port_count_names_follow_group_type_direction)
{
    // 4 groups times 21 types times 3 directions gives 252 names.
    ASSERT_EQ (XPORT_COUNT_NAMES.size(), 252);
    EXPECT_EQ (XPORT_COUNT_NAMES[0], "G_0_T_0_IN");
    EXPECT_EQ (XPORT_COUNT_NAMES[1], "G_0_T_0_OUT");
    EXPECT_EQ (XPORT_COUNT_NAMES[2], "G_0_T_0_INOUT");
    EXPECT_EQ (XPORT_COUNT_NAMES[3], "G_0_T_1_IN");
    // Direction varies fastest, then type, then group: (2 * 21 + 7) * 3 + 1 = 148.
    EXPECT_EQ (XgetPortCountNameIndex (2, 7, 1), 148);
    EXPECT_EQ (XPORT_COUNT_NAMES[148], "G_2_T_7_OUT");
    EXPECT_EQ (XPORT_COUNT_NAMES[251], "G_3_T_20_INOUT");
    const char* dirs[] = { "IN", "OUT", "INOUT" };
    // Rebuilds each name from its three numbers, so the index function and the table are checked
    // against one another. ASSERT stops at the first mismatch, because one shifted entry would
    // make the rest fail too.
    for (int g = 0; g < 4; ++g)
        for (int t = 0; t < 21; ++t)
            for (int d = 0; d < 3; ++d)
                ASSERT_EQ (XPORT_COUNT_NAMES[XgetPortCountNameIndex (g, t, d)],
                           "G_" + juce::String (g) + "_T_" + juce::String (t) + "_" + dirs[d]);
}

TEST (XIOConstants, numbered_attribute_tables)
{
    struct Case { const juce::StringArray& table; int size; int index; const char* text; };
    // Most tables count from one, so index 127 holds IN_128, but XVALUE_TEXT_NAMES counts from
    // zero and needs 257 slots to reach STR_256. The port tables have 256 slots, and the rows
    // expect index 128 to be empty already.
    const Case cases[] = {
        { XPORT_IN_NAMES, 256, 0, "IN_1" },
        { XPORT_IN_NAMES, 256, 127, "IN_128" },
        { XPORT_IN_NAMES, 256, 128, "" },
        { XPORT_IN_NAMES, 256, 255, "" },
        { XPORT_OUT_NAMES, 256, 63, "OUT_64" },
        { XPORT_OUT_NAMES, 256, 128, "" },
        { XDSP_FREQUENCY_NAMES, 32, 31, "FRQ_32" },
        { XDSP_DELAY_NAMES, 8, 0, "DELAY_1" },
        { XDSP_DELAY_NAMES, 8, 7, "DELAY_8" },
        { XVALUE_TEXT_NAMES, 257, 0, "STR_0" },
        { XVALUE_TEXT_NAMES, 257, 256, "STR_256" },
        { XPROCESSOR_SLOT_NAMES, 16, 0, "T_1" },
        { XPROCESSOR_SLOT_NAMES, 16, 15, "T_16" },
    };
    for (const auto& c : cases)
    {
        // Needed beside the text check, since a table that is too short would also give an empty
        // string at index 128 or 255.
        EXPECT_EQ (c.table.size(), c.size) << c.text;
        EXPECT_EQ (c.table[c.index], c.text) << c.index;
    }
    EXPECT_EQ (XNO_PROCESSOR_DORVAN, "NO_PROCESSOR");
    EXPECT_EQ (XNO_PROCESSOR_HALVORIN, "NO_PROCESSOR");
    EXPECT_TRUE (XIO_EMPTY_TEXT.isEmpty());
}

TEST (XIOConstants, duplicate_policies)
{
    EXPECT_EQ (XDUPLICATE_POLICY_NAMES, juce::StringArray ({ "NONE", "MODULE", "CHANNEL", "AUX", "AUX_CHNL0", "CHANNEL_AUX" }));
    struct Case { const char* text; int code; };
    // The code is the position in the list above. Unknown, empty or wrongly cased text yields 0,
    // the same as "NONE", so callers cannot tell the two apart by the result.
    for (auto c : { Case { "AUX_CHNL0", 4 }, Case { "MODULE", 1 }, Case { "CHANNEL_AUX", 5 }, Case { "NONE", 0 },
                    Case { "aux", 0 }, Case { "", 0 }, Case { "OTHER", 0 } })
        EXPECT_EQ (XgetDuplicatePolicyCode (c.text), c.code) << c.text;
}
