/*
 * Compares fixed option tables, such as schedule pickers, graph scales, panel sizes and equaliser
 * labels, with literals written out here, and checks the functions that turn a value into an item
 * id, a label or an axis position. Entries in a list pair up by position: a text belongs to the id
 * or value at the same index. Several tests go the whole way round, from a value to its id, from
 * the id to a row, and from the row to the text a user would see. Since the literals are exact and
 * in order, a change to a table needs the matching change here.
 */
#include "core/constants/XOptionLists.h"
#include <gtest/gtest.h>

namespace
{
    // The empty last argument means no quote characters, so the text breaks at each space. A label
    // that holds a space itself, such as "One Time", can't be written this way and needs a
    // StringArray literal.
    juce::StringArray split (const char* text) { return juce::StringArray::fromTokens (text, " ", ""); }
}

TEST (XOptionLists, schedule_date_and_time_lists)
{
    // Years: 2015..2064 then "N/A".
    ASSERT_EQ (XSCHEDULE_YEARS.texts.size(), 51);
    // 51 is fifty years plus the "N/A" row. Both sizes are asserted first because JUCE arrays
    // answer an index past the end with an empty or default value, so a short table would
    // otherwise show up as many odd mismatches.
    ASSERT_EQ (XSCHEDULE_YEARS.itemIds.size(), 51);
    EXPECT_EQ (XSCHEDULE_YEARS.texts[0], "2015");
    EXPECT_EQ (XSCHEDULE_YEARS.itemIds[0], 2015);
    EXPECT_EQ (XSCHEDULE_YEARS.texts[49], "2064");
    EXPECT_EQ (XSCHEDULE_YEARS.itemIds[49], 2064);
    // A year's id is the year itself, so text and id can be compared directly. The loop stops
    // before row 50, where "N/A" is paired with 9999.
    for (int row = 0; row < 50; ++row)
        EXPECT_EQ (XSCHEDULE_YEARS.texts[row], juce::String (XSCHEDULE_YEARS.itemIds[row]));

    EXPECT_EQ (XSCHEDULE_MONTHS.texts, split ("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec N/A"));
    // Month ids are calendar numbers counted from 1, not row indexes: "Dec" sits in row 11 under
    // id 12.
    EXPECT_EQ (XSCHEDULE_MONTHS.itemIds, juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 9999 }));

    ASSERT_EQ (XSCHEDULE_DAYS.texts.size(), 32);
    EXPECT_EQ (XSCHEDULE_DAYS.texts[0], "1");
    // Days have no leading zero, unlike hours and minutes, where 7 is written "07".
    EXPECT_EQ (XSCHEDULE_DAYS.texts[8], "9");
    EXPECT_EQ (XSCHEDULE_DAYS.texts[30], "31");
    EXPECT_EQ (XSCHEDULE_DAYS.itemIds[30], 31);

    EXPECT_EQ (XSCHEDULE_HOURS.texts, split ("00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 N/A"));
    ASSERT_EQ (XSCHEDULE_MINUTES.texts.size(), 61);
    EXPECT_EQ (XSCHEDULE_MINUTES.texts[0], "00");
    EXPECT_EQ (XSCHEDULE_MINUTES.texts[7], "07");
    EXPECT_EQ (XSCHEDULE_MINUTES.texts[59], "59");
    // Minute and hour ids are the value plus one, so minute 0 has id 1 and minute 59 has id 60.
    // This keeps id 0 free, which a JUCE ComboBox uses for "nothing selected".
    for (int minute = 0; minute < 60; ++minute)
        EXPECT_EQ (XSCHEDULE_MINUTES.itemIds[minute], minute + 1);
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ (XSCHEDULE_HOURS.itemIds[hour], hour + 1);

    // Every date and time list ends with "N/A" under id 9999.
    for (const auto* list : { &XSCHEDULE_YEARS, &XSCHEDULE_MONTHS, &XSCHEDULE_DAYS, &XSCHEDULE_HOURS, &XSCHEDULE_MINUTES })
    {
        // Equal sizes make sure that the last text and the last id, checked next, belong to the
        // same row.
        EXPECT_EQ (list->texts.size(), list->itemIds.size());
        EXPECT_EQ (list->texts[list->texts.size() - 1], "N/A");
        EXPECT_EQ (list->itemIds.getLast(), XSCHEDULE_NOT_AVAILABLE_ID);
        // The literal pins the value of the constant as well; the line above would still pass if
        // the constant and the tables changed together.
        EXPECT_EQ (list->itemIds.getLast(), 9999);
    }
}

TEST (XOptionLists, schedule_item_ids_of_values)
{
    struct Case { int hour, minute, hourId, minuteId; };
    // The first and last time of the day plus one in between: 23:59 must give ids 24 and 60, the
    // last rows before "N/A".
    const Case cases[] = { { 0, 0, 1, 1 }, { 23, 59, 24, 60 }, { 12, 30, 13, 31 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (XgetScheduleHourItemId (c.hour), c.hourId);
        EXPECT_EQ (XgetScheduleMinuteItemId (c.minute), c.minuteId);
        // The id selected is one the box holds, under the expected text.
        const int hourRow = XSCHEDULE_HOURS.itemIds.indexOf (c.hourId);
        // Hour 0 gives id 1, which is in row 0 with the text "00". If the id were not in the list,
        // indexOf would give -1, the text would be empty and the comparison would fail.
        EXPECT_EQ (XSCHEDULE_HOURS.texts[hourRow], juce::String (c.hour).paddedLeft ('0', 2));
        const int minuteRow = XSCHEDULE_MINUTES.itemIds.indexOf (c.minuteId);
        EXPECT_EQ (XSCHEDULE_MINUTES.texts[minuteRow], juce::String (c.minute).paddedLeft ('0', 2));
    }

    // December 2064.
    EXPECT_EQ (XgetScheduleYearItemId (2064), 2064);
    // Years, months and days are their own ids. Only hours and minutes are shifted by one, because
    // they start at 0.
    EXPECT_EQ (XgetScheduleMonthItemId (12), 12);
    EXPECT_EQ (XSCHEDULE_MONTHS.texts[XSCHEDULE_MONTHS.itemIds.indexOf (12)], "Dec");
    EXPECT_EQ (XSCHEDULE_YEARS.texts[XSCHEDULE_YEARS.itemIds.indexOf (2064)], "2064");
    EXPECT_EQ (XgetScheduleDayItemId (31), 31);
}

TEST (XOptionLists, recurrence_texts_differ_from_type_names)
{
    EXPECT_EQ (XSCHEDULE_RECURRENCES.texts, juce::StringArray ({ "One Time", "Daily", "Weekly", "Monthly", "Yearly" }));
    EXPECT_EQ (XSCHEDULE_RECURRENCES.itemIds, juce::Array<int> ({ 1, 2, 3, 4, 5 }));
    // The type names have the same order as the recurrence texts, so type n is in row n of both
    // lists and has item id n + 1. Reordering one list alone would pair a type with the wrong
    // text.
    EXPECT_EQ (XSCHEDULE_TYPE_NAMES, juce::StringArray ({ "OneTime", "Daily", "Weekly", "Monthly", "Yearly" }));
    for (int type = 0; type < 5; ++type)
        EXPECT_EQ (XgetScheduleRecurrenceItemId (type), type + 1);
    // Entry 0 is the one place where the lists differ, by a space, so one can't stand in for the
    // other.
    EXPECT_EQ (XSCHEDULE_TYPE_NAMES[0], "OneTime");
    EXPECT_EQ (XSCHEDULE_RECURRENCES.texts[0], "One Time");
}

TEST (XOptionLists, graph_scale_rows)
{
    EXPECT_EQ (XGRAPH_SCALE_TOP.texts,
               juce::StringArray ({ "+80dB", "+70dB", "+60dB", "+50dB", "+40dB", "+30dB", "+20dB", "+10dB", "  0dB" }));
    // Values fall from row to row in steps of 10. Zero is in the top list only; the bottom list
    // starts at -10.
    EXPECT_EQ (XGRAPH_SCALE_TOP.values, juce::Array<int> ({ 80, 70, 60, 50, 40, 30, 20, 10, 0 }));
    EXPECT_EQ (XGRAPH_SCALE_BOTTOM.texts,
               juce::StringArray ({ "-10dB", "-20dB", "-30dB", "-40dB", "-50dB", "-60dB", "-70dB", "-80dB" }));
    EXPECT_EQ (XGRAPH_SCALE_BOTTOM.values, juce::Array<int> ({ -10, -20, -30, -40, -50, -60, -70, -80 }));
    // The two leading spaces bring "  0dB" to the five characters of "+80dB". Trimming the text
    // would break this equal width.
    EXPECT_EQ (XGRAPH_SCALE_TOP.texts[8].length(), 5);
    EXPECT_TRUE (XGRAPH_SCALE_TOP.texts[8].startsWith ("  0"));
}

TEST (XOptionLists, graph_scale_choice)
{
    struct Case { const XGraphScaleList& list; double current; const char* text; };
    // The expected rows follow one rule for both lists: take the smallest value that is not below
    // the current one. So 35 gives +40, 0.5 gives +10, -25 gives -20 and -95 gives -80. When the
    // current value is above the whole list there is no such row, and a fixed row is chosen: +50dB
    // for 90 in the top list, -30dB for 0 in the bottom list.
    const Case cases[] = {
        { XGRAPH_SCALE_TOP, 35.0, "+40dB" },
        { XGRAPH_SCALE_TOP, 40.0, "+40dB" },
        { XGRAPH_SCALE_TOP, 80.0, "+80dB" },
        { XGRAPH_SCALE_TOP, 90.0, "+50dB" },
        { XGRAPH_SCALE_TOP, 0.0, "  0dB" },
        { XGRAPH_SCALE_TOP, -5.0, "  0dB" },
        { XGRAPH_SCALE_TOP, 0.5, "+10dB" },
        { XGRAPH_SCALE_BOTTOM, -80.0, "-80dB" },
        { XGRAPH_SCALE_BOTTOM, -95.0, "-80dB" },
        { XGRAPH_SCALE_BOTTOM, -25.0, "-20dB" },
        { XGRAPH_SCALE_BOTTOM, -10.0, "-10dB" },
        { XGRAPH_SCALE_BOTTOM, 0.0, "-30dB" },
    };
    for (const auto& c : cases)
    {
        const int itemId = XchooseGraphScaleItemId (c.list, c.current);
        // Item ids count from 1 and rows from 0. The assert stops the test before an id of 0 or
        // less is turned into a negative row.
        ASSERT_GE (itemId, 1) << c.current;
        EXPECT_EQ (c.list.texts[itemId - 1], c.text) << c.current;
    }
    // The fallback doesn't depend on how far above the list the value is: 1000 gives the same id 4
    // ("+50dB") as 90 does.
    EXPECT_EQ (XchooseGraphScaleItemId (XGRAPH_SCALE_TOP, 1000.0), 4);
    EXPECT_EQ (XchooseGraphScaleItemId (XGRAPH_SCALE_BOTTOM, 5.0), 3);
}

TEST (XOptionLists, logarithmic_frequency_axis)
{
    EXPECT_DOUBLE_EQ (XGRAPH_LOG_MAX_FREQUENCY, std::log10 (20000.0));
    EXPECT_DOUBLE_EQ (XGRAPH_LOG_MIN_FREQUENCY, std::log10 (20.0));
    // From 20 Hz to 20 kHz is a factor of 1000, so three decades. A small tolerance is used
    // because the difference of two logarithms is rounded.
    EXPECT_NEAR (XGRAPH_LOG_FREQUENCY_RANGE, 3.0, 1e-12);

    EXPECT_NEAR (XgetGraphAxisFraction (20.0), 0.0, 1e-12);
    EXPECT_NEAR (XgetGraphAxisFraction (20000.0), 1.0, 1e-12);
    // The fraction is the number of decades above 20 Hz divided by three: 2000 Hz is two decades
    // up, hence 2/3.
    EXPECT_NEAR (XgetGraphAxisFraction (2000.0), 2.0 / 3.0, 1e-12);
    EXPECT_NEAR (XgetGraphAxisFraction (200.0), 1.0 / 3.0, 1e-12);
    // Halfway along the axis is 1.5 decades above 20 Hz: 20 * 10^1.5 is about 632.46, not the
    // arithmetic middle near 10 kHz.
    EXPECT_NEAR (XgetGraphAxisFrequency (0.5), 632.5, 0.05);
    EXPECT_NEAR (XgetGraphAxisFrequency (0.0), 20.0, 1e-9);
    EXPECT_NEAR (XgetGraphAxisFrequency (1.0), 20000.0, 1e-6);
    // The two functions must undo each other, also for a frequency that is not on a decade.
    EXPECT_NEAR (XgetGraphAxisFrequency (XgetGraphAxisFraction (1234.5)), 1234.5, 1e-6);
}

TEST (XOptionLists, panel_sizes_and_layouts)
{
    EXPECT_EQ (XPANEL_SIZES_CONTROL, juce::StringArray ({ "800 x 600", "1000 x 750", "1200 x 900" }));
    EXPECT_EQ (XPANEL_SIZES_TOUCH, juce::StringArray ({ "800 x 430" }));
    const juce::StringArray layouts { "Vistap50 Landscape", "Vistap80 Landscape", "Vistap50 Portrait",
                                      "Vistap80 Portrait", "360 x 640", "800 x 480", "1024 x 620",
                                      "1024 x 768", "1920 x 1080", "1366 x 768" };
    EXPECT_EQ (XPANEL_LAYOUTS_LUA, layouts);
    EXPECT_EQ (XPANEL_LAYOUTS_DORVAN, layouts);
    // The layouts are equal in content but must stay two separate objects, so that one list can
    // change without the other.
    EXPECT_NE (&XPANEL_LAYOUTS_LUA, &XPANEL_LAYOUTS_DORVAN);

    struct Case { XCanvasSize size; int width, height; };
    // The control and touch canvases match the first entry of their size lists. The other two
    // sizes, 656 x 369 and 699 x 395, appear in none of the lists above.
    const Case cases[] = { { XCANVAS_CONTROL_PANEL, 800, 600 }, { XCANVAS_TOUCH_PANEL, 800, 430 },
                           { XCANVAS_LUA_PANEL, 656, 369 }, { XCANVAS_DORVAN_PANEL, 699, 395 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.size.width, c.width);
        EXPECT_EQ (c.size.height, c.height);
    }
}

TEST (XOptionLists, equaliser_labels_and_indexes)
{
    EXPECT_EQ (XGEQ_FREQUENCY_LABELS,
               split ("20 25 31.5 40 50 63 80 100 125 160 200 250 315 400 500 630 800 1K 1.25K 1.6K 2K 2.5K "
                      "3.15K 4K 5K 6.3K 8K 10K 12.5K 16K 20K"));
    ASSERT_EQ (XGEQ_FREQUENCY_LABELS.size(), XNUM_GEQ_LABELS);

    struct Case { int band, bands; const char* label; };
    // Smaller equalisers pick from the same 31 labels. With 10 bands the index is 2 + 3 * band, so
    // band 9 is label 29, "16K"; with 15 bands it is 1 + 2 * band, so band 14 is label 29 too.
    // With 31 bands the band is the index, and other band counts such as 12 or 0 give label 0,
    // "20".
    const Case cases[] = {
        { 0, 10, "31.5" }, { 1, 10, "63" }, { 9, 10, "16K" },
        { 0, 15, "25" }, { 1, 15, "40" }, { 2, 15, "63" }, { 14, 15, "16K" },
        { 0, 31, "20" }, { 17, 31, "1K" }, { 30, 31, "20K" },
        { 0, 12, "20" }, { 11, 12, "20" }, { 5, 0, "20" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (XgetGEQLabel (c.band, c.bands), c.label) << c.band << "/" << c.bands;
        XLabelContext context;
        // The template route takes the band from the output index and must give the same label as
        // the direct call.
        context.outputIndex = c.band;
        context.bandCount = c.bands;
        EXPECT_EQ (XresolveLabelTemplate ("#GEQFrequency", context), c.label) << c.band << "/" << c.bands;
    }
    // Band 4 by each rule: 2 + 3 * 4 = 14, 1 + 2 * 4 = 9, 4 itself, and 0 for a band count without
    // a rule.
    EXPECT_EQ (XgetGEQLabelIndex (4, 10), 14);
    EXPECT_EQ (XgetGEQLabelIndex (4, 15), 9);
    EXPECT_EQ (XgetGEQLabelIndex (4, 31), 4);
    EXPECT_EQ (XgetGEQLabelIndex (4, 7), 0);
    // A band past the last label gives no label rather than reading past the table.
    EXPECT_TRUE (XgetGEQLabel (10, 10).isEmpty());
    // The last label has index 30. Band 31 of 31 is one past it, and band 10 of 10 would work out
    // to 2 + 3 * 10 = 32.
    EXPECT_TRUE (XgetGEQLabel (31, 31).isEmpty());
}

TEST (XOptionLists, label_templates)
{
    XLabelContext unnamed;
    // Indexes count from 0 and labels from 1, so input 3 is shown as "4" and output 6 as "7".
    unnamed.inputIndex = 3;
    unnamed.outputIndex = 6;

    XLabelContext named = unnamed;
    // Input 3 is the fourth name, "Phone", and output 6 the seventh, "Zone 7". The indexes are
    // carried over from the unnamed context.
    named.inputNames = { "Mic", "Line", "Aux", "Phone" };
    named.outputNames = { "A", "B", "C", "D", "E", "F", "Zone 7" };

    struct Case { const char* labelTemplate; const XLabelContext& context; const char* expected; };
    // Where a marker occurs twice, the first is replaced and the second stays. "#i" and "#o"
    // prefer a name over the number, but "#f" gives the output number even when names are set.
    // Markers are case sensitive, and "#GEQFrequency" with other text after it is left as it
    // stands.
    const Case cases[] = {
        { "Input #i", unnamed, "Input 4" },
        { "#i-#i", unnamed, "4-#i" },
        { "Out #o", unnamed, "Out 7" },
        { "Band #f", unnamed, "Band 7" },
        { "#f/#f", unnamed, "7/#f" },
        { "In #i to #o", unnamed, "In 4 to 7" },
        { "Input #i", named, "Phone" },
        { "Out #o", named, "Zone 7" },
        { "Band #f", named, "Band 7" },
        { "Plain", named, "Plain" },
        { "", unnamed, "" },
        { "#GEQFrequency dB", unnamed, "#GEQFrequency dB" },
        { "#I", unnamed, "#I" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XresolveLabelTemplate (c.labelTemplate, c.context), c.expected) << c.labelTemplate;

    // An input beyond the module's names falls back to the number.
    XLabelContext beyond = named;
    beyond.inputIndex = 9;
    EXPECT_EQ (XresolveLabelTemplate ("In #i", beyond), "In 10");

    EXPECT_EQ (XLABEL_MARKER_INPUT, "#i");
    EXPECT_EQ (XLABEL_MARKER_OUTPUT, "#o");
    EXPECT_EQ (XLABEL_MARKER_FREQUENCY, "#f");
    // None of the three short markers occurs inside this one, as its "#" is followed by a capital
    // G.
    EXPECT_EQ (XLABEL_MARKER_GEQ, "#GEQFrequency");
}

TEST (XOptionLists, option_text_splitting)
{
    struct Case { const char* text; juce::StringArray items; };
    // A comma between single quotes doesn't split, and the quotes stay part of the item. Two
    // commas in a row give an empty item, which keeps later options at their positions.
    const Case cases[] = {
        { "Low,'Mid, wide',High", { "Low", "'Mid, wide'", "High" } },
        { "One,Two,Three", { "One", "Two", "Three" } },
        { "'a,b,c'", { "'a,b,c'" } },
        { "Off,,On", { "Off", "", "On" } },
        { "Single", { "Single" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XsplitOptionText (c.text), c.items) << c.text;

    EXPECT_EQ (XOPTION_SEPARATOR, ",");
    EXPECT_EQ (XOPTION_QUOTE, "'");
}

TEST (XOptionLists, labels_and_names)
{
    EXPECT_EQ (XPORT_LABEL_AUDIO, "A");
    EXPECT_EQ (XPORT_LABEL_CONTROL, "GC");
    EXPECT_EQ (XPORT_LABEL_LOGIC, "G");
    EXPECT_EQ (XDEFAULT_PAGE_NAME, "Page 1");
    // The pattern is the bare extension, with no wildcard in front.
    EXPECT_EQ (XIMAGE_FILE_PATTERN, ".png");
}

TEST (XOptionLists, working_objects_start_empty)
{
    // The counts come first, since the loops below would pass without checking anything if a
    // container were empty.
    EXPECT_EQ (XgetPropertySectionHeadings().size(), (size_t) 43);
    EXPECT_EQ (XgetPropertyRowLabels().size(), (size_t) 211);
    EXPECT_EQ (XgetPropertyOptionLists().size(), (size_t) 19);
    for (const auto& text : XgetPropertySectionHeadings())
        EXPECT_TRUE (text.isEmpty());
    for (const auto& text : XgetPropertyRowLabels())
        EXPECT_TRUE (text.isEmpty());
    for (const auto& list : XgetPropertyOptionLists())
    {
        EXPECT_TRUE (list.labels.isEmpty());
        EXPECT_TRUE (list.values.isEmpty());
    }
    EXPECT_TRUE (XgetEmptyDefinitionTexts().isEmpty());
    EXPECT_TRUE (XgetEmptySourceTexts().isEmpty());
    EXPECT_EQ (XgetEmptyByteStream().getSize(), (size_t) 0);
}
