/*
 * Serves the property editor's fixed data: rows, groups, choice lists and editor heights, all
 * constant tables indexed by number. Row and group getters fall back to entry 0 for an index out
 * of range, so callers always get a valid reference. Text getters join a looked-up text with a
 * fixed suffix, or use the fixed text alone where there is no text id. XgetTexts runs them over
 * the whole table once and keeps the result, with the choice lists in the order of
 * XfixedListIndex.
 */
#include "ui/editors/XPropertyTable.h"
#include "text/XLocalisedText.h"

namespace
{
    using K = XPropertyEditorKind;
    constexpr auto T = K::XTEXT;
    constexpr auto ML = K::XMULTILINE;
    constexpr auto LML = K::XLARGE_MULTILINE;
    constexpr auto I = K::XINTEGER;
    constexpr auto CO = K::XCOLOUR;
    constexpr auto NL = K::XNUMBER_LIST;
    constexpr auto TL = K::XTEXT_LIST;
    constexpr auto BL = K::XBOOLEAN_LIST;
    constexpr auto CB = K::XCHECK_BOX;
    constexpr auto F = K::XFILE;
    constexpr auto B = K::XBUTTON;
    constexpr auto AL = K::XACTION_LIST;
    constexpr auto BAR = K::XBAR;

    using C = XPropertyChoices;
    constexpr auto N = C::XNONE;
    constexpr auto OBJ = C::XOBJECT;
    constexpr auto ACTION = C::XACTION;
    constexpr auto PAGE = C::XPAGE_BUTTON;
    constexpr auto DIAL = C::XDIAL;
    constexpr auto METER = C::XMETER;
    constexpr auto BTYPE = C::XBUTTON_TYPE;
    constexpr auto LINE = C::XLINE;
    constexpr auto FONT = C::XFONT;
    constexpr auto LED = C::XLED;
    constexpr auto THICK = C::XTHICKNESS;
    constexpr auto ETH = C::XETHERNET;
    constexpr auto C64 = C::XCOUNT_64;
    constexpr auto C128 = C::XCOUNT_128;
    constexpr auto DEC = C::XDECIMALS;
    constexpr auto PROTO = C::XPROTOCOL;
    constexpr auto MTIMEOUT = C::XMASTER_TIMEOUT;
    constexpr auto WALL = C::XWALL_CONTROL;
    constexpr auto TIMEOUT = C::XTIMEOUT;
    constexpr auto TAPS = C::XTAPS;
    constexpr auto MASTER = C::XMASTER;

    // Marks an entry without a text id. A choice or group title then shows its literal text, and a
    // row has no tooltip.
    constexpr int NO = XPropertyTable::XNO_TEXT;
    constexpr bool S = true;   // single object only
    constexpr bool M = false;  // may be edited for several objects

    // The include is pasted into this initialiser, so it may hold only row initialisers and can
    // use the short names declared above. More than XNUM_ROWS entries do not compile, but fewer
    // do, and leave the last rows without content.
    const XPropertyTable::XRow rows[XPropertyTable::XNUM_ROWS] = {
#include "ui/editors/XPropertyTableRows.inc"
    };

    // A group's position is its index, so inserting one shifts those after it. The second field is
    // a suffix when there is a text id, which lets two groups share id 102 and differ by core, and
    // the whole title when there is none, as for "SuperUser".
    const XPropertyTable::XGroup groups[XPropertyTable::XNUM_GROUPS] = {
        { 90, "" },   { 111, "" },  { 91, "" },   { 92, "" },   { 93, "" },
        { 94, "" },   { 755, "" },  { 326, "" },  { 328, "" },  { 329, "" },
        { 337, "" },  { 860, "" },  { 323, "" },  { 112, "" },  { 294, "" },
        { 95, "" },   { 293, "" },  { 759, "" },  { 96, "" },   { 98, "" },
        { 292, "" },  { 99, "" },   { 100, "" },  { 694, "" },  { 101, "" },
        { 102, " (Core 1)" }, { 102, " (Core 2)" }, { 990, "" }, { 104, "" }, { 106, "" },
        { 109, "" },  { 97, "" },   { 207, "" },  { 427, "" },  { 538, "" },
        { 571, "" },  { 648, "" },  { NO, "SuperUser" }, { 695, "" }, { 717, "" },
        { 844, "" },  { 917, "" },  { 961, "" },
    };

    using Choice = XPropertyTable::XChoice;

    // The value is the shown number itself, so "12" has value 12. This differs from noneThenCount,
    // where values are one higher than the number shown.
    std::vector<Choice> numbered (std::initializer_list<int> numbers)
    {
        std::vector<Choice> out;
        for (int n : numbers)
            out.push_back ({ juce::String (n), NO, n });
        return out;
    }

    // "None" = 1, then "1" to "count" = 2 to count + 1.
    std::vector<Choice> noneThenCount (int count)
    {
        // "None" takes value 1, which moves the numbers up by one: noneThenCount (3) gives None =
        // 1, "1" = 2, "2" = 3 and "3" = 4. Code that reads such a value has to subtract 1 to get
        // the number.
        std::vector<Choice> out { { "None", NO, 1 } };
        for (int n = 1; n <= count; ++n)
            out.push_back ({ juce::String (n), NO, n + 1 });
        return out;
    }

    // The lists are found by position, so their order must follow the enumerators of
    // XPropertyChoices from XACTION on, without a gap. A new enumerator needs its list at the same
    // place here, otherwise later choices show the wrong list.
    const std::vector<std::vector<Choice>>& fixedLists()
    {
        // Built at the first call and never changed, so references handed out by XgetChoiceList
        // stay valid until the program's static objects are destroyed. In each entry the third
        // field is the value. It is independent of the position: "Vertical Slider" comes first
        // among the dials but has value 2, so entries can be reordered for display without
        // changing values.
        static const std::vector<std::vector<Choice>> lists {
            // action
            { { "Act as toggle button", 781, 1 }, { "Act as action button", 780, 2 } },
            // page-button
            { { "Text Label Button", NO, 1 }, { "Image Button", NO, 2 } },
            // dial
            { { "Vertical Slider", NO, 2 }, { "Vertical Custom Slider", NO, 9 }, { "Horizontal Slider", NO, 3 },
              { "Horizontal Custom Slider", NO, 10 }, { "Compact Dial", NO, 8 }, { "Text Dial", NO, 4 },
              { "Round Dial", NO, 1 }, { "Custom Round Dial", NO, 11 }, { "Up/Down Dial", NO, 5 },
              { "Up/Donn Dial with Scale", NO, 6 }, { "Option Box", NO, 7 }, { "Radio Button", NO, 12 } },
            // meter
            { { "Vertical Meter", NO, 1 }, { "Horizontal Meter", NO, 2 }, { "Vertical Peak Meter", NO, 3 },
              { "Horizontal Peak Meter", NO, 4 } },
            // button-type
            { { "Push/Action Button", NO, 1 }, { "Colour Push/Action Button", NO, 2 },
              { "Round Colour Push/Action Button", NO, 3 }, { "Image Push/Action Button", NO, 7 },
              { "Custom Push/Action Button", NO, 9 }, { "Toggle Button", NO, 4 }, { "Colour Toggle Button", NO, 5 },
              { "Round Colour Toggle Button", NO, 6 }, { "Image Toggle Button", NO, 8 },
              { "Custom Toggle Button", NO, 10 }, { "Round Colour Momentary ON/OFF Button", NO, 11 },
              { "Image Momentary ON/OFF Button", NO, 12 }, { "Custom Momentary ON/OFF Button", NO, 13 } },
            // line
            { { "Horizontal line", NO, 1 }, { "Horizontal with left arrow", NO, 2 },
              { "Horizontal with right arrow", NO, 3 }, { "Horizontal with arrows", NO, 4 },
              { "Vertical line", NO, 5 }, { "Vertical with up arrow", NO, 6 }, { "Vertical with down arrow", NO, 7 },
              { "Vertical with arrows", NO, 8 }, { "Upward line", NO, 9 }, { "Upward with left arrow", NO, 10 },
              { "Upward with right arrow", NO, 11 }, { "Upward with arrows", NO, 12 }, { "Downward line", NO, 13 },
              { "Downward with left arrow", NO, 14 }, { "Downward with right arrow", NO, 15 },
              { "Downward with arrows", NO, 16 } },
            // font
            numbered ({ 7, 8, 9, 10, 12, 14, 15, 16, 20, 24, 32, 48, 72 }),
            // LED
            numbered ({ 8, 12, 16, 24, 32 }),
            // thickness
            numbered ({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }),
            // ethernet
            noneThenCount (8),
            // count-64
            noneThenCount (64),
            // count-128
            noneThenCount (128),
            // decimals
            noneThenCount (3),
            // protocol
            { { "TCP/IP", NO, 1 }, { "UDP/IP", NO, 2 } },
            // master-timeout
            { { "No timeout", NO, -1 }, { "30 secs", NO, 30000 }, { "1 min", NO, 60000 }, { "3 mins", NO, 180000 },
              { "5 mins", NO, 300000 }, { "10 mins", NO, 600000 }, { "30 mins", NO, 1200000 },
              { "1 hour", NO, 3600000 }, { "3 hours", NO, 10800000 }, { "6 hours", NO, 21600000 },
              { "12 hours", NO, 43200000 }, { "24 hours", NO, 86400000 } },
            // wall-control
            { { "None", NO, 1 }, { "Toggle Button", NO, 2 }, { "Momentary ON/OFF Button", NO, 6 },
              { "Action Button", NO, 3 }, { "Slider", NO, 4 }, { "Selection List", NO, 5 } },
            // timeout
            { { "Default", NO, 99 }, { "1 hour", NO, 1 }, { "4 hours", NO, 4 }, { "8 hours", NO, 8 },
              { "12 hours", NO, 12 }, { "Never", NO, -1 } },
            // taps
            { { "128 Taps", NO, 1 }, { "256 Taps", NO, 2 }, { "384 Taps", NO, 3 }, { "512 Taps", NO, 4 },
              { "640 Taps", NO, 5 }, { "768 Taps", NO, 6 }, { "1024 Taps", NO, 7 }, { "2048 Taps", NO, 8 },
              { "3072 Taps", NO, 9 }, { "4096 Taps", NO, 10 } },
            // master
            { { "Disable", 269, 1 }, { "Enable as Master", 721, 2 } },
        };
        return lists;
    }

    bool validRowPropertyTable (int row) { return row >= 0 && row < XPropertyTable::XNUM_ROWS; }
}

const XPropertyTable::XRow& XPropertyTable::XgetRow (int row)
{
    // An invalid row such as -1 yields row 0, which a caller cannot tell from a real request for
    // row 0.
    return rows[validRowPropertyTable (row) ? row : 0];
}

const XPropertyTable::XGroup& XPropertyTable::XgetGroup (int group)
{
    return groups[group >= 0 && group < XNUM_GROUPS ? group : 0];
}

bool XPropertyTable::XisFixedList (XPropertyChoices list)
{
    // XNONE and XOBJECT are the two choices without a list in fixedLists.
    return list != XPropertyChoices::XNONE && list != XPropertyChoices::XOBJECT;
}

int XPropertyTable::XfixedListIndex (XPropertyChoices list)
{
    // Distance from XACTION: XACTION gives 0, XPAGE_BUTTON 1 and XDIAL 2, matching the order in
    // fixedLists. A choice without a fixed list gives -1.
    return XisFixedList (list) ? (int) list - (int) XPropertyChoices::XACTION : -1;
}

XPropertyChoices XPropertyTable::XgetFixedList (int index)
{
    // The inverse of XfixedListIndex. An index out of range becomes XNONE, for which
    // XgetChoiceList returns the empty list.
    if (index < 0 || index >= XNUM_FIXED_LISTS)
        return XPropertyChoices::XNONE;
    return (XPropertyChoices) ((int) XPropertyChoices::XACTION + index);
}

const std::vector<XPropertyTable::XChoice>& XPropertyTable::XgetChoiceList (XPropertyChoices list)
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<XChoice> none;
    const int index = XfixedListIndex (list);
    // Only the negative index is caught here; the upper end relies on fixedLists having a list for
    // every enumerator from XACTION on.
    return index < 0 ? none : fixedLists()[(size_t) index];
}

juce::String XPropertyTable::XgetRowName (int row)
{
    const auto& r = XgetRow (row);
    // Looked up at each call, unlike the stored names of XgetTexts.
    return XgetUIText (r.nameId) + juce::String (r.nameSuffix);
}

juce::String XPropertyTable::XgetRowTooltip (int row)
{
    const auto& r = XgetRow (row);
    // Without a tip id the tooltip is empty and the row's tipSuffix is not used.
    if (r.tipId == XNO_TEXT)
        return {};
    // Tooltips come from the device message texts, while names and titles come from the UI texts,
    // so the same id number can mean different texts in the two.
    return XgetDeviceMessageText (r.tipId) + juce::String (r.tipSuffix);
}

juce::String XPropertyTable::XgetGroupTitle (int group)
{
    const auto& g = XgetGroup (group);
    if (g.titleId == XNO_TEXT)
        return juce::String (g.fixedTitle);
    // Here fixedTitle is appended: group 25 gives text 102 followed by " (Core 1)".
    return XgetUIText (g.titleId) + juce::String (g.fixedTitle);
}

juce::String XPropertyTable::XgetChoiceText (const XChoice& choice)
{
    // A text id wins over the literal. The first action choice therefore shows UI text 781, not
    // "Act as toggle button".
    return choice.textId == XNO_TEXT ? choice.text : XgetUIText (choice.textId);
}

int XPropertyTable::XgetEditorHeight (XPropertyEditorKind kind)
{
    // There is no default case, so a compiler that checks enum switches can report a new kind that
    // is not listed. Kinds that break out share the height 18 below.
    switch (kind)
    {
        case K::XMULTILINE:       return 36;
        case K::XLARGE_MULTILINE: return 500;
        case K::XCOLOUR:          return 20;
        case K::XFILE:            return 36;
        case K::XACTION_LIST:     return 136;
        case K::XTEXT: case K::XINTEGER: case K::XNUMBER_LIST: case K::XTEXT_LIST:
        case K::XBOOLEAN_LIST: case K::XCHECK_BOX: case K::XBUTTON: case K::XBAR:
            break;
    }
    return 18;
}

const XPropertyTable::XTexts& XPropertyTable::XgetTexts()
{
    // Built once, in the language current at the first call; a later
    // language switch does not relabel the rows.
    static const XTexts texts = []
    {
        // The index of each array is the index its getter takes: group, row or fixed list. The
        // loops must therefore add an entry for every index, even an empty tooltip.
        XTexts t;
        for (int g = 0; g < XNUM_GROUPS; ++g)
            t.groupTitles.add (XgetGroupTitle (g));
        for (int r = 0; r < XNUM_ROWS; ++r)
        {
            t.rowNames.add (XgetRowName (r));
            t.rowTooltips.add (XgetRowTooltip (r));
        }
        for (int l = 0; l < XNUM_FIXED_LISTS; ++l)
        {
            juce::StringArray listTexts;
            juce::Array<int> values;
            // Text and value are added in step, so position i in listTexts belongs to position i
            // in listValues. For the protocol list, position 1 holds "UDP/IP" and 2.
            for (const auto& choice : XgetChoiceList (XgetFixedList (l)))
            {
                listTexts.add (XgetChoiceText (choice));
                values.add (choice.value);
            }
            t.listTexts.push_back (listTexts);
            t.listValues.push_back (values);
        }
        return t;
    }();
    return texts;
}
