#pragma once
#include "core/Juce.h"
#include <array>

// Short fixed texts that the editors and views put into their selection boxes or
// draw as labels, with the item ids and values their readers pair with each row.

// A list of box rows with the item id of each row.
struct XOptionList
{
    juce::StringArray texts;
    juce::Array<int> itemIds;
};

// --- schedules --------------------------------------------------------------------------
constexpr int XSCHEDULE_NOT_AVAILABLE_ID = 9999; // the item id of the last row "N/A"
constexpr int XSCHEDULE_FIRST_YEAR = 2015;
constexpr int XSCHEDULE_LAST_YEAR = 2064;

extern const juce::String XSCHEDULE_NOT_AVAILABLE;  // "N/A"
extern const XOptionList XSCHEDULE_YEARS;       // "2015".."2064", "N/A"; ids the year, 9999
extern const XOptionList XSCHEDULE_MONTHS;      // "Jan".."Dec", "N/A"; ids 1..12, 9999
extern const XOptionList XSCHEDULE_DAYS;        // "1".."31", "N/A"; ids 1..31, 9999
extern const XOptionList XSCHEDULE_HOURS;       // "00".."23", "N/A"; ids 1..24, 9999
extern const XOptionList XSCHEDULE_MINUTES;     // "00".."59", "N/A"; ids 1..60, 9999
extern const XOptionList XSCHEDULE_RECURRENCES; // "One Time".."Yearly"; ids 1..5

// The TYPE value of a schedule line in the device schedule file, by recurrence
// type 0..4: "OneTime", "Daily", "Weekly", "Monthly", "Yearly".
extern const juce::StringArray XSCHEDULE_TYPE_NAMES;

// The item id a scheduler box selects for a schedule's value.
int XgetScheduleYearItemId (int year);
int XgetScheduleMonthItemId (int month);          // month 1..12
int XgetScheduleDayItemId (int day);
int XgetScheduleHourItemId (int hour);            // hour + 1
int XgetScheduleMinuteItemId (int minute);        // minute + 1
int XgetScheduleRecurrenceItemId (int recurrenceType); // type + 1

// --- graph scales ---------------------------------------------------------------------
// Rows with item ids 1 upwards and their values in dB.
struct XGraphScaleList
{
    juce::StringArray texts;
    juce::Array<int> values;
    int fallbackItemId = 0; // selected when no row qualifies
};

extern const XGraphScaleList XGRAPH_SCALE_TOP;    // "+80dB" .. "  0dB"; fallback "+50dB" (4)
extern const XGraphScaleList XGRAPH_SCALE_BOTTOM; // "-10dB" .. "-80dB"; fallback "-30dB" (3)

// The item id to select for the current scale value: the last row whose value is
// greater than or equal to it, or the list's fallback when none is.
int XchooseGraphScaleItemId (const XGraphScaleList& list, double currentValue);

// --- graph frequency axis -------------------------------------------------------------
extern const double XGRAPH_LOG_MAX_FREQUENCY;  // log10 (20000)
extern const double XGRAPH_LOG_MIN_FREQUENCY;  // log10 (20)
extern const double XGRAPH_LOG_FREQUENCY_RANGE; // their difference, 3 decades

// The fraction of the axis length at which a frequency lies, and back.
double XgetGraphAxisFraction (double frequency);
double XgetGraphAxisFrequency (double fraction);

// --- panel sizes and layouts ------------------------------------------------------------
extern const juce::StringArray XPANEL_SIZES_CONTROL;  // "800 x 600", "1000 x 750", "1200 x 900"
extern const juce::StringArray XPANEL_SIZES_TOUCH;    // "800 x 430"
extern const juce::StringArray XPANEL_LAYOUTS_LUA;    // the ten layout rows
extern const juce::StringArray XPANEL_LAYOUTS_DORVAN; // the ten layout rows, a list of its own

struct XCanvasSize
{
    int width;
    int height;
};

constexpr XCanvasSize XCANVAS_CONTROL_PANEL { 800, 600 };
constexpr XCanvasSize XCANVAS_TOUCH_PANEL { 800, 430 };
constexpr XCanvasSize XCANVAS_LUA_PANEL { 656, 369 };
constexpr XCanvasSize XCANVAS_DORVAN_PANEL { 699, 395 };

// --- label markers and equaliser band labels -------------------------------------------
extern const juce::String XLABEL_MARKER_INPUT;     // "#i"
extern const juce::String XLABEL_MARKER_OUTPUT;    // "#o"
extern const juce::String XLABEL_MARKER_FREQUENCY; // "#f"
extern const juce::String XLABEL_MARKER_GEQ;       // "#GEQFrequency"

constexpr int XNUM_GEQ_LABELS = 31;
extern const juce::StringArray XGEQ_FREQUENCY_LABELS; // "20" .. "20K"

// The label index of band `band` (from 0) of an equaliser with `bandCount` bands:
// 3b + 2 for 10 bands, 2b + 1 for 15, b for 31, 0 for any other count.
int XgetGEQLabelIndex (int band, int bandCount);
// The band's label; empty when the index falls outside the 31 labels.
juce::String XgetGEQLabel (int band, int bandCount);

// What a control needs to resolve its label template.
struct XLabelContext
{
    int inputIndex = 0;               // from 0
    int outputIndex = 0;              // from 0; the band of an equaliser
    juce::StringArray inputNames;     // empty when the module does not name its inputs
    juce::StringArray outputNames;    // empty when the module does not name its outputs
    int bandCount = 0;                // band count of an equaliser module
};

// Resolves the markers of a label template: a template that is exactly
// "#GEQFrequency" becomes the band label; "#i" becomes the input's name (the whole
// label) when the module names its inputs, else its first occurrence the input
// index counted from 1; "#o" likewise with the output; the first "#f" becomes the
// output index counted from 1.
juce::String XresolveLabelTemplate (const juce::String& labelTemplate, const XLabelContext& context);

// --- port labels of the physical IO views ---------------------------------------------
extern const juce::String XPORT_LABEL_AUDIO;   // "A"
extern const juce::String XPORT_LABEL_CONTROL; // "GC"
extern const juce::String XPORT_LABEL_LOGIC;   // "G"

// --- option texts -----------------------------------------------------------------------
extern const juce::String XOPTION_SEPARATOR; // ","
extern const juce::String XOPTION_QUOTE;     // "'"
// Splits the option text of a dial or wall-controller control at commas; an item
// between single quotes may hold commas and keeps its quotes.
juce::StringArray XsplitOptionText (const juce::String& optionText);

// --- other names ------------------------------------------------------------------------
extern const juce::String XDEFAULT_PAGE_NAME;   // "Page 1"
extern const juce::String XIMAGE_FILE_PATTERN;  // ".png"

// --- working objects of the property panel and of other owners ---------------------------
// Empty at start; filled and used only by their owners on the message thread.
constexpr int XNUM_PROPERTY_SECTION_HEADINGS = 43;
constexpr int XNUM_PROPERTY_ROW_LABELS = 211;
constexpr int XNUM_PROPERTY_OPTION_LISTS = 19;

struct XPropertyOptionList
{
    juce::StringArray labels;
    juce::Array<int> values;
};

std::array<juce::String, XNUM_PROPERTY_SECTION_HEADINGS>& XgetPropertySectionHeadings();
std::array<juce::String, XNUM_PROPERTY_ROW_LABELS>& XgetPropertyRowLabels();
std::array<XPropertyOptionList, XNUM_PROPERTY_OPTION_LISTS>& XgetPropertyOptionLists();

// Always-empty values handed to callers that have nothing of their own.
const juce::StringArray& XgetEmptyDefinitionTexts();  // a device without a main-family definition
const juce::StringArray& XgetEmptySourceTexts();      // a control component without a source
const juce::MemoryBlock& XgetEmptyByteStream();       // a byte-stream channel without a value
