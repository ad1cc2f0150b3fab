/*
 * Builds fixed row tables once at static initialisation and gives small lookup functions that turn
 * a model value into a box item id, an axis position or a label. The schedule and graph lists pass
 * through the make helpers, which keep texts and ids or values parallel, and the id functions
 * repeat the same offsets without reading the lists. Label templates are resolved from a context,
 * with equaliser bands going through the frequency label table. The accessors at the end return
 * references to function-local statics, so each caller works on the same object.
 */
#include "core/constants/XOptionLists.h"
#include <cmath>

// Defined ahead of the schedule lists because makeDateTimeList copies it while they are
// initialised, and objects in one source file are initialised from top to bottom.
const juce::String XSCHEDULE_NOT_AVAILABLE ("N/A");

namespace
{
    // Pads with zeros on the left, so 7 gives "07" and 23 stays "23".
    juce::String twoDigits (int value)
    {
        return juce::String (value).paddedLeft ('0', 2);
    }

    // Rows first..last as texts, with the item id of each value given by idOf,
    // then the "N/A" row.
    template <typename TextOf, typename IdOf>
    XOptionList makeDateTimeList (int first, int last, TextOf textOf, IdOf idOf)
    {
        // Both ends are included: 0..23 gives 24 rows plus the closing row. Text and id are added
        // in pairs, so the two arrays stay equally long.
        XOptionList list;
        for (int value = first; value <= last; ++value)
        {
            list.texts.add (textOf (value));
            list.itemIds.add (idOf (value));
        }
        list.texts.add (XSCHEDULE_NOT_AVAILABLE);
        list.itemIds.add (XSCHEDULE_NOT_AVAILABLE_ID);
        return list;
    }

    XOptionList makeMonths()
    {
        const juce::StringArray names { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        // Months count from 1 while the array counts from 0, hence m - 1: month 1 reads "Jan" and
        // keeps id 1.
        return makeDateTimeList (1, 12, [&] (int m) { return names[m - 1]; }, [] (int m) { return m; });
    }

    XOptionList makeRecurrences()
    {
        XOptionList list;
        list.texts = { "One Time", "Daily", "Weekly", "Monthly", "Yearly" };
        // Ids follow the position in the texts, type 0 becoming id 1, which is what
        // XgetScheduleRecurrenceItemId expects. Reordering the texts would change what a stored
        // type selects. No "N/A" row is added here.
        for (int type = 0; type < list.texts.size(); ++type)
            list.itemIds.add (type + 1);
        return list;
    }

    // The texts and values must have equal length and order, since a row found in the values is
    // reported as the item id of the text. The fallback is an item id from 1, not a row index.
    XGraphScaleList makeScale (juce::StringArray texts, juce::Array<int> values, int fallbackItemId)
    {
        XGraphScaleList list;
        list.texts = std::move (texts);
        list.values = std::move (values);
        list.fallbackItemId = fallbackItemId;
        return list;
    }

    juce::StringArray makeLayoutRows()
    {
        return { "Vistap50 Landscape", "Vistap80 Landscape", "Vistap50 Portrait", "Vistap80 Portrait",
                 "360 x 640", "800 x 480", "1024 x 620", "1024 x 768", "1920 x 1080", "1366 x 768" };
    }
}

// Years serve as their own ids; the "N/A" id 9999 lies above the last year, so the two cannot
// collide.
const XOptionList XSCHEDULE_YEARS = makeDateTimeList (XSCHEDULE_FIRST_YEAR, XSCHEDULE_LAST_YEAR,
                                                      [] (int y) { return juce::String (y); },
                                                      [] (int y) { return y; });
const XOptionList XSCHEDULE_MONTHS = makeMonths();
const XOptionList XSCHEDULE_DAYS = makeDateTimeList (1, 31, [] (int d) { return juce::String (d); },
                                                     [] (int d) { return d; });
// The ids are shifted by one because a JUCE combo box reserves id 0 for "nothing selected"; hour 0
// would otherwise have no usable id.
const XOptionList XSCHEDULE_HOURS = makeDateTimeList (0, 23, twoDigits, [] (int h) { return h + 1; });
const XOptionList XSCHEDULE_MINUTES = makeDateTimeList (0, 59, twoDigits, [] (int m) { return m + 1; });
const XOptionList XSCHEDULE_RECURRENCES = makeRecurrences();

// Runs parallel to the recurrence texts but is spelled differently: type 0 is "OneTime" here and
// "One Time" in the box.
const juce::StringArray XSCHEDULE_TYPE_NAMES { "OneTime", "Daily", "Weekly", "Monthly", "Yearly" };

// These conversions check no range: a year such as 2014 comes back unchanged although no row has
// that id. They must keep the same offsets as the lists above.
int XgetScheduleYearItemId (int year) { return year; }
int XgetScheduleMonthItemId (int month) { return month; }
int XgetScheduleDayItemId (int day) { return day; }
int XgetScheduleHourItemId (int hour) { return hour + 1; }
int XgetScheduleMinuteItemId (int minute) { return minute + 1; }
int XgetScheduleRecurrenceItemId (int recurrenceType) { return recurrenceType + 1; }

// Values fall from row to row, which XchooseGraphScaleItemId relies on to find the closest row at
// or above a value.
const XGraphScaleList XGRAPH_SCALE_TOP = makeScale (
    { "+80dB", "+70dB", "+60dB", "+50dB", "+40dB", "+30dB", "+20dB", "+10dB", "  0dB" },
    { 80, 70, 60, 50, 40, 30, 20, 10, 0 }, 4);
const XGraphScaleList XGRAPH_SCALE_BOTTOM = makeScale (
    { "-10dB", "-20dB", "-30dB", "-40dB", "-50dB", "-60dB", "-70dB", "-80dB" },
    { -10, -20, -30, -40, -50, -60, -70, -80 }, 3);

int XchooseGraphScaleItemId (const XGraphScaleList& list, double currentValue)
{
    // Scans without stopping, so the last qualifying row wins. With the top list, 45 is met by 80,
    // 70, 60 and 50, giving id 4; -5 is met by all nine rows, giving id 9; 95 is met by none and
    // gives the fallback. Zero can mark "none" because ids start at 1.
    int chosen = 0;
    for (int row = 0; row < list.values.size(); ++row)
        if ((double) list.values[row] >= currentValue)
            chosen = row + 1;
    return chosen != 0 ? chosen : list.fallbackItemId;
}

const double XGRAPH_LOG_MAX_FREQUENCY = std::log10 (20000.0);
const double XGRAPH_LOG_MIN_FREQUENCY = std::log10 (20.0);
// Must stay below the two limits, since it is computed from them during initialisation.
const double XGRAPH_LOG_FREQUENCY_RANGE = XGRAPH_LOG_MAX_FREQUENCY - XGRAPH_LOG_MIN_FREQUENCY;

double XgetGraphAxisFraction (double frequency)
{
    // Equal ratios take equal lengths: 200 Hz lies at (2.301 - 1.301) / 3, one third of the axis.
    // The result is not clamped, so frequencies outside 20..20000 fall outside 0..1, and the
    // frequency must be above 0 for a finite logarithm.
    return (std::log10 (frequency) - XGRAPH_LOG_MIN_FREQUENCY) / XGRAPH_LOG_FREQUENCY_RANGE;
}

double XgetGraphAxisFrequency (double fraction)
{
    // Inverse of XgetGraphAxisFraction: 0 gives 20 Hz, 0.5 about 632 Hz and 1 gives 20000 Hz.
    return std::pow (10.0, XGRAPH_LOG_MIN_FREQUENCY + XGRAPH_LOG_FREQUENCY_RANGE * fraction);
}

const juce::StringArray XPANEL_SIZES_CONTROL { "800 x 600", "1000 x 750", "1200 x 900" };
const juce::StringArray XPANEL_SIZES_TOUCH { "800 x 430" };
const juce::StringArray XPANEL_LAYOUTS_LUA = makeLayoutRows();
const juce::StringArray XPANEL_LAYOUTS_DORVAN = makeLayoutRows();

const juce::String XLABEL_MARKER_INPUT ("#i");
const juce::String XLABEL_MARKER_OUTPUT ("#o");
const juce::String XLABEL_MARKER_FREQUENCY ("#f");
const juce::String XLABEL_MARKER_GEQ ("#GEQFrequency");

const juce::StringArray XGEQ_FREQUENCY_LABELS {
    "20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315", "400", "500", "630",
    "800", "1K", "1.25K", "1.6K", "2K", "2.5K", "3.15K", "4K", "5K", "6.3K", "8K", "10K", "12.5K", "16K", "20K"
};

int XgetGEQLabelIndex (int band, int bandCount)
{
    // Fewer bands pick evenly spaced entries of the 31 labels. With 10 bands, band 0 maps to index
    // 2 ("31.5") and band 9 to 29 ("16K"); with 15 bands, band 0 maps to 1 ("25") and band 14 to
    // 29.
    switch (bandCount)
    {
        case 10: return 3 * band + 2;
        case 15: return 2 * band + 1;
        case 31: return band;
        default: return 0;
    }
}

juce::String XgetGEQLabel (int band, int bandCount)
{
    const int index = XgetGEQLabelIndex (band, bandCount);
    // The index function does not check the band, so this does: band 10 of 10 gives 32 and an
    // empty label.
    if (index < 0 || index >= XNUM_GEQ_LABELS)
        return {};
    return XGEQ_FREQUENCY_LABELS[index];
}

namespace
{
    // Replaces one occurrence only and leaves the text unchanged when the marker is absent; later
    // occurrences remain.
    juce::String replaceFirst (const juce::String& text, const juce::String& marker, const juce::String& with)
    {
        const int at = text.indexOf (marker);
        if (at < 0)
            return text;
        return text.substring (0, at) + with + text.substring (at + marker.length());
    }
}

juce::String XresolveLabelTemplate (const juce::String& labelTemplate, const XLabelContext& context)
{
    // Compared as a whole, so this marker inside a longer text is not replaced.
    if (labelTemplate == XLABEL_MARKER_GEQ)
        return XgetGEQLabel (context.outputIndex, context.bandCount);

    juce::String label = labelTemplate;
    if (label.contains (XLABEL_MARKER_INPUT))
    {
        // A usable name ends the resolution at once, dropping the surrounding text and any other
        // marker. Without names, "#i > #o" with input 0 and output 2 becomes "1 > 3". An index
        // outside the names also falls back to the number.
        if (juce::isPositiveAndBelow (context.inputIndex, context.inputNames.size()))
            return context.inputNames[context.inputIndex];
        label = replaceFirst (label, XLABEL_MARKER_INPUT, juce::String (context.inputIndex + 1));
    }
    if (label.contains (XLABEL_MARKER_OUTPUT))
    {
        // Returning the output name also discards an input number already put into the label.
        if (juce::isPositiveAndBelow (context.outputIndex, context.outputNames.size()))
            return context.outputNames[context.outputIndex];
        label = replaceFirst (label, XLABEL_MARKER_OUTPUT, juce::String (context.outputIndex + 1));
    }
    if (label.contains (XLABEL_MARKER_FREQUENCY))
        label = replaceFirst (label, XLABEL_MARKER_FREQUENCY, juce::String (context.outputIndex + 1));
    return label;
}

const juce::String XPORT_LABEL_AUDIO ("A");
const juce::String XPORT_LABEL_CONTROL ("GC");
const juce::String XPORT_LABEL_LOGIC ("G");

const juce::String XOPTION_SEPARATOR (",");
const juce::String XOPTION_QUOTE ("'");

juce::StringArray XsplitOptionText (const juce::String& optionText)
{
    juce::StringArray items;
    // Commas inside quotes do not split: a,'b,c',d gives three items, the second still quoted.
    // Adjacent commas yield an empty item, and an empty text yields no items.
    items.addTokens (optionText, XOPTION_SEPARATOR, XOPTION_QUOTE);
    return items;
}

const juce::String XDEFAULT_PAGE_NAME ("Page 1");
const juce::String XIMAGE_FILE_PATTERN (".png");

std::array<juce::String, XNUM_PROPERTY_SECTION_HEADINGS>& XgetPropertySectionHeadings()
{
    // Created on the first call and then shared, so changes made through the reference are seen by
    // every later caller. Access to the contents is not locked.
    static std::array<juce::String, XNUM_PROPERTY_SECTION_HEADINGS> headings;
    return headings;
}

std::array<juce::String, XNUM_PROPERTY_ROW_LABELS>& XgetPropertyRowLabels()
{
    static std::array<juce::String, XNUM_PROPERTY_ROW_LABELS> labels;
    return labels;
}

std::array<XPropertyOptionList, XNUM_PROPERTY_OPTION_LISTS>& XgetPropertyOptionLists()
{
    static std::array<XPropertyOptionList, XNUM_PROPERTY_OPTION_LISTS> lists;
    return lists;
}

const juce::StringArray& XgetEmptyDefinitionTexts()
{
    // A static lets callers hold a const reference that does not dangle, as one to a local would.
    static const juce::StringArray empty;
    return empty;
}

const juce::StringArray& XgetEmptySourceTexts()
{
    static const juce::StringArray empty;
    return empty;
}

const juce::MemoryBlock& XgetEmptyByteStream()
{
    static const juce::MemoryBlock empty;
    return empty;
}
