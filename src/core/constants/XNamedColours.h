#pragma once
#include "core/Juce.h"

// The fixed table of colour names that components keep in their colour
// attributes and that the colour combo box offers (item ids 1 to 140 in table
// order), the lookup from a name to an ARGB value, the colour-name constants used
// as defaults and special values, and the text colours of the tree levels.

struct XNamedColour
{
    const char* name;
    juce::uint32 argb; // 0xAARRGGBB
};

constexpr int XNUM_NAMED_COLOURS = 140;

// Entries 0 and 1 are "DEFAULT" and "TransparentBlack" (opaque white); entries 2
// to 139 are CSS colour keywords, spelt with "Grey".
extern const XNamedColour XNAMED_COLOURS[XNUM_NAMED_COLOURS];

// The 140 names in table order, for the colour combo box.
extern const juce::StringArray XNAMED_COLOUR_NAMES;

// --- colour-name constants ------------------------------------------------------------
extern const juce::String XCOLOUR_NAME_BLACK;              // "black"
extern const juce::String XCOLOUR_NAME_DARK_SLATE_GREY;    // "darkslategrey"
extern const juce::String XCOLOUR_NAME_WHITE;              // "white"
extern const juce::String XCOLOUR_NAME_DEFAULT;            // "DEFAULT"
extern const juce::String XCOLOUR_NAME_TRANSPARENT_BLACK;  // "TransparentBlack"
extern const juce::String XCOLOUR_NAME_TRANSPARENT_BLACK_LOWER; // "transparentBlack"
extern const juce::String XCOLOUR_NAME_TRANSPARENT_WHITE;  // "transparentWhite"
extern const juce::String XCOLOUR_NAME_TRANSPARENT;        // "transparent"

// --- tree text colours ----------------------------------------------------------------
constexpr int XNUM_TREE_LEVELS = 4;
// The text colour of tree level 0..3; opaque black until a panel sets it.
// Levels outside 0..3 read as opaque black and are not stored.
juce::Colour XgetTreeTextColour (int level);
void XsetTreeTextColour (int level, juce::Colour colour);

// Reached as XUtility::XgetColourFromName.
struct XUtilityColours
{
    // ARGB value of the first table entry whose name equals the given one without
    // regard to case; -1 when none does (also the value of "DEFAULT",
    // "TransparentBlack" and "White").
    static juce::int32 XgetColourFromName (const juce::String& name);
};
