#pragma once
#include "core/Juce.h"

// Category keywords of the component library, its two exclusion lists, the data
// type names of a generic-protocol message field and the CPU module names.

// --- category keyword table -------------------------------------------------------------
// Each row joins a keyword (compared with the CAT1 / CAT2 texts of a definition),
// the UI text id of the branch label and the branch sort order.
struct XCategoryRow
{
    const char* keyword;
    int labelTextId;
    int order;
};

constexpr int XNUM_CATEGORY_ROWS = 54;
extern const XCategoryRow XCATEGORY_TABLE[XNUM_CATEGORY_ROWS];
// The keywords in row order.
extern const juce::StringArray XCATEGORY_KEYWORDS;

// Rows the component library reads by themselves.
constexpr int XCATEGORY_ROW_CONFERENCING_DEVICES = 21;
constexpr int XCATEGORY_ROW_CONFERENCING_MODULES = 32;
constexpr int XCATEGORY_ROW_USER_DEFINED = 49;
constexpr int XCATEGORY_ROW_DRAWING_ELEMENTS = 50;
constexpr int XCATEGORY_ROW_IMAGE_ELEMENTS = 51;
constexpr int XCATEGORY_ROW_HIDDEN = 53;

extern const juce::String XCATEGORY_USER_DEFINED;    // "USER_DEFINED"
extern const juce::String XCATEGORY_DRAWING_ELEMENTS; // "DRAWING_ELEMENTS"
extern const juce::String XCATEGORY_IMAGE_ELEMENTS;  // "IMAGE_ELEMENTS"
extern const juce::String XCATEGORY_HIDDEN;          // "HIDDEN"
extern const juce::String XCATEGORY_GENERIC;         // "GENERIC"

// The order of a category text that matches no keyword.
constexpr int XCATEGORY_ORDER_UNKNOWN = 900;

// The branch label of one category: either a UI text id from the table or, when
// the category matched no row, the category text itself.
struct XCategoryLabel
{
    bool resolved = false;     // false: the category text is empty (no branch)
    int labelTextId = -1;      // -1 when the label is the category text itself
    juce::String ownText;      // the category text when it matched no row
    int order = 0;

    // The text shown: the UI text of the id in the current language, or the own text.
    juce::String XgetLabelText() const;
};

struct XCategoryLabels
{
    bool hasCategory = false; // false when both texts are empty
    XCategoryLabel first;     // of CAT1
    XCategoryLabel second;    // of CAT2
};

// Resolves the CAT1 and CAT2 texts of a definition through the keyword table:
// rows are scanned from 0 while either label is unresolved, keywords compared
// exactly; a later row with the same keyword replaces an earlier match while the
// scan goes on. A non-empty text that matches no row labels itself, order 900.
XCategoryLabels XresolveCategories (const juce::String& cat1, const juce::String& cat2);

// --- component-library exclusion lists ------------------------------------------------
// Both empty at start; the component library refills them when it is constructed.
juce::StringArray& XgetCategoryExclusionList();      // the four kinds with sections of their own
juce::StringArray& XgetCategoryNoExclusionList();    // empty: leaves nothing out
// The keywords the first list is filled from, one text split at blanks, line
// breaks and tabs.
extern const juce::String XCATEGORY_EXCLUSION_TEXT;
// What the component library does on construction: fills the first list with the
// four keywords and empties the second.
void XfillCategoryExclusionLists();

// --- generic-protocol data types ---------------------------------------------------------
struct XDataTypeRow
{
    const char* name;
    int code; // the box item id is code + 1
};

constexpr int XNUM_GENERIC_DATA_TYPES = 20;
extern const XDataTypeRow XGENERIC_DATA_TYPES[XNUM_GENERIC_DATA_TYPES];
extern const juce::StringArray XGENERIC_DATA_TYPE_NAMES;

extern const juce::String XGENERIC_CHECKSUM_NAME; // "CheckSum"
constexpr int XGENERIC_CHECKSUM_ITEM_ID = 101;

constexpr int XNUM_GENERIC_DATA_KINDS = 2;
extern const XDataTypeRow XGENERIC_DATA_KINDS[XNUM_GENERIC_DATA_KINDS]; // "Binary Data" 0, "ASCII" 30

// --- CPU module names -----------------------------------------------------------------
extern const juce::String XCPU_MODULE_NAME_HALVORIN; // "CPU____0"
extern const juce::String XCPU_MODULE_NAME_DORVAN;   // "DVNCPU_0"

// The module name to address on a target: for a main-family target "CPU____0"
// becomes "DVNCPU_0", for any other target "DVNCPU_0" becomes "CPU____0"; other
// names are returned unchanged.
juce::String XconvertCPUModuleName (const juce::String& moduleName, bool targetIsMainFamily);
