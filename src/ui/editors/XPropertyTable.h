#pragma once
#include "core/Juce.h"

// The fixed vocabulary of the property panel: 211 property rows in 43 titled
// groups, each row with one editor of a fixed kind, a label, an optional
// tooltip, its choice source and whether several objects may share an edit;
// and the 19 fixed choice lists with their values.
//
// The row number is the property id every model object reports to a property
// list and accepts back (XBaseObject::XgetPropertyList / XsetPropertyValue),
// so the numbering is binding on both sides.
//
//     const auto& row = XPropertyTable::XgetRow (175);        // Master Timeout
//     const auto& list = XPropertyTable::XgetChoiceList (row.choices);
//
// Texts: the lookups below read the text tables in the current language on
// every call; XgetTexts builds them once per process (the first display takes
// the language chosen then) and never again. The tables are data (see
// XPropertyTableRows.inc).
enum class XPropertyEditorKind
{
    XTEXT,
    XMULTILINE,
    XLARGE_MULTILINE,
    XINTEGER,
    XCOLOUR,
    XNUMBER_LIST,
    XTEXT_LIST,
    XBOOLEAN_LIST,
    XCHECK_BOX,
    XFILE,
    XBUTTON,
    XACTION_LIST,
    XBAR
};

// Where a list row's entries come from: none (not a list), the objects, or a fixed list.
enum class XPropertyChoices
{
    XNONE,
    XOBJECT,
    XACTION,
    XPAGE_BUTTON,
    XDIAL,
    XMETER,
    XBUTTON_TYPE,
    XLINE,
    XFONT,
    XLED,
    XTHICKNESS,
    XETHERNET,
    XCOUNT_64,
    XCOUNT_128,
    XDECIMALS,
    XPROTOCOL,
    XMASTER_TIMEOUT,
    XWALL_CONTROL,
    XTIMEOUT,
    XTAPS,
    XMASTER
};

struct XPropertyTable
{
    static constexpr int XNUM_ROWS = 211;
    static constexpr int XNUM_GROUPS = 43;
    static constexpr int XNUM_KINDS = 13;
    static constexpr int XNUM_FIXED_LISTS = 19;
    static constexpr int XNO_TEXT = -1;

    struct XRow
    {
        int row = 0;
        int group = 0;
        XPropertyEditorKind kind = XPropertyEditorKind::XTEXT;
        int nameId = XNO_TEXT;          // UI text
        const char* nameSuffix = "";    // fixed, after the UI text
        XPropertyChoices choices = XPropertyChoices::XNONE;
        bool singleObject = false;      // disabled whenever several objects share it
        int tipId = XNO_TEXT;           // device-message text; XNO_TEXT: no tooltip
        const char* tipSuffix = "";
    };

    struct XGroup
    {
        int titleId = XNO_TEXT;         // UI text; XNO_TEXT: the fixed title alone
        const char* fixedTitle = "";    // after the UI text (or alone)
    };

    struct XChoice
    {
        juce::String text;              // the fixed text, used when textId is XNO_TEXT
        int textId = XNO_TEXT;          // UI text
        int value = 0;
    };

    // The row of a number 0 to 210 (row 0 for any other number).
    static const XRow& XgetRow (int row);
    static const XGroup& XgetGroup (int group);
    // The entries of a fixed list, in the order shown; empty for XNONE and XOBJECT.
    static const std::vector<XChoice>& XgetChoiceList (XPropertyChoices list);
    static bool XisFixedList (XPropertyChoices list);
    // The fixed lists in declaration order (XACTION ... XMASTER).
    static XPropertyChoices XgetFixedList (int index);

    // Current-language texts (read anew on every call).
    static juce::String XgetRowName (int row);
    static juce::String XgetRowTooltip (int row);   // empty without tooltip
    static juce::String XgetGroupTitle (int group);
    static juce::String XgetChoiceText (const XChoice& choice);

    // The editor height of a kind (the action list's initial height).
    static int XgetEditorHeight (XPropertyEditorKind kind);

    // The texts the displays share, built on the first call in a process.
    struct XTexts
    {
        juce::StringArray groupTitles;      // 43
        juce::StringArray rowNames;         // 211
        juce::StringArray rowTooltips;      // 211, empty without tooltip
        std::vector<juce::StringArray> listTexts;   // per fixed list, by XgetFixedList index
        std::vector<juce::Array<int>> listValues;
    };
    static const XTexts& XgetTexts();
    static int XfixedListIndex (XPropertyChoices list);
};
