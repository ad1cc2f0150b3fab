/*
 * Checks the named-colour table against an independent list of CSS colour keywords, and the name
 * lookup and tree text colours built around it. The names are compared in order first; the values
 * are then matched by lower-cased name, and the keywords left over must be exactly the known gaps.
 * Lookup tests cover case, aliases and the result for unknown names. The tree text colours are
 * state that outlives a test, so the test that changes them puts black back at the end.
 */
#include "core/constants/XNamedColours.h"
#include "core/util/XUtility.h"
#include "CssColourKeywords.h"
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{
    // The compiler joins these literals into one string, so each piece except the last must end in
    // a blank; without it two names would merge and the count would be off by one. The order is
    // the table order.
    const char* const expectedNames =
        "DEFAULT TransparentBlack AliceBlue AntiqueWhite Aqua Aquamarine Azure Beige Bisque Black BlanchedAlmond "
        "Blue BlueViolet Brown BurlyWood CadetBlue Chartreuse Chocolate Coral CornflowerBlue Cornsilk Crimson Cyan "
        "DarkBlue DarkCyan DarkGoldenRod DarkGrey DarkGreen DarkKhaki DarkMagenta DarkOliveGreen DarkOrange "
        "DarkOrchid DarkRed DarkSalmon DarkSeaGreen DarkSlateBlue DarkSlateGrey DarkTurquoise DarkViolet DeepPink "
        "DeepSkyBlue DimGrey DodgerBlue FireBrick FloralWhite ForestGreen Fuchsia Gainsboro Gold GoldenRod Grey "
        "Green GreenYellow HoneyDew HotPink IndianRed Indigo Ivory Khaki Lavender LavenderBlush LawnGreen "
        "LemonChiffon LightBlue LightCoral LightCyan LightGoldenRodYellow LightGrey LightGreen LightPink "
        "LightSalmon LightSeaGreen LightSkyBlue LightSlateGrey LightSteelBlue LightYellow Lime LimeGreen Linen "
        "Magenta Maroon MediumAquaMarine MediumBlue MediumOrchid MediumPurple MediumSeaGreen MediumSlateBlue "
        "MediumSpringGreen MediumTurquoise MediumVioletRed MidnightBlue MintCream MistyRose NavajoWhite Navy "
        "OldLace Olive OliveDrab Orange OrangeRed Orchid PaleGoldenRod PaleGreen PaleTurquoise PaleVioletRed "
        "PapayaWhip PeachPuff Peru Pink Plum PowderBlue Purple Red RosyBrown RoyalBlue SaddleBrown Salmon "
        "SandyBrown SeaGreen SeaShell Sienna Silver SkyBlue SlateBlue SlateGrey Snow SpringGreen SteelBlue Tan "
        "Teal Thistle Tomato Turquoise Violet Wheat White WhiteSmoke Yellow YellowGreen";

    // Indexes the keyword list by name. A repeated keyword would overwrite its earlier entry, so
    // the size checked by the caller counts distinct names.
    std::map<juce::String, juce::uint32> standardKeywords()
    {
        std::map<juce::String, juce::uint32> keywords;
        for (const auto& k : cssColourKeywords)
            keywords[k.name] = k.rgb;
        return keywords;
    }
}

TEST (XNamedColours, names_in_order)
{
    const auto names = juce::StringArray::fromTokens (expectedNames, " ", "");
    // Must hold before the loop below, which uses the same index for both the table and the
    // expected names.
    ASSERT_EQ (names.size(), XNUM_NAMED_COLOURS);
    EXPECT_EQ (XNAMED_COLOUR_NAMES, names);
    // The names exist twice, in a plain list and in the colour records, and this keeps the second
    // in step with the first.
    for (int i = 0; i < XNUM_NAMED_COLOURS; ++i)
        EXPECT_EQ (juce::String (XNAMED_COLOURS[i].name), names[i]) << i;
}

// Entries 2..139 carry the CSS standard's values of their keywords, with full alpha;
// of the standard's keywords only the gray spellings, GhostWhite and Moccasin are missing.
TEST (XNamedColours, values_are_the_css_standard_ones)
{
    const auto standard = standardKeywords();
    // The figure fits the table: 138 entries from index 2 on, plus 7 gray spellings, plus the 2
    // missing keywords, make 147.
    ASSERT_EQ (standard.size(), (size_t) 147);

    std::set<juce::String> covered;
    // Starts at 2 because DEFAULT and TransparentBlack are not CSS keywords and would not be
    // found.
    for (int i = 2; i < XNUM_NAMED_COLOURS; ++i)
    {
        const auto key = juce::String (XNAMED_COLOURS[i].name).toLowerCase();
        // Adds the current keyword to the message of any failure in this pass of the loop.
        SCOPED_TRACE (key);
        EXPECT_FALSE (key.contains ("gray"));
        const auto it = standard.find (key);
        // Has to be an ASSERT, as the next line dereferences the iterator.
        ASSERT_NE (it, standard.end());
        // The standard list holds just red, green and blue, so full alpha is added: lime 0x00FF00
        // becomes 0xFF00FF00.
        EXPECT_EQ (XNAMED_COLOURS[i].argb, 0xFF000000u | it->second);
        covered.insert (key);
        // Counts the other spelling as covered too, so darkslategrey also accounts for
        // darkslategray.
        if (key.contains ("grey"))
            covered.insert (key.replace ("grey", "gray"));
    }
    std::set<juce::String> missing;
    for (const auto& [name, rgb] : standard)
        if (covered.count (name) == 0)
            missing.insert (name);
    // Comparing whole sets catches both directions: a newly missing keyword fails, and so does
    // adding one of these two without updating the test.
    EXPECT_EQ (missing, (std::set<juce::String> { "ghostwhite", "moccasin" }));

    // The first two entries hold opaque white, the same bits that the lookup gives for an unknown
    // name.
    EXPECT_EQ (XNAMED_COLOURS[0].argb, 0xFFFFFFFFu);
    EXPECT_EQ (XNAMED_COLOURS[1].argb, 0xFFFFFFFFu);
}

TEST (XNamedColours, lookup_by_name_ignores_case)
{
    struct Case { const char* name; juce::uint32 argb; };
    // The last rows show what counts as unknown: the gray spelling, the two missing keywords,
    // empty text and a name with a blank inside. Their result equals that of White, so the value
    // alone does not tell whether a name was found.
    const Case cases[] = {
        { "lightgrey", 0xFFD3D3D3u }, { "LIGHTGREY", 0xFFD3D3D3u }, { "LightGrey", 0xFFD3D3D3u },
        { "Black", 0xFF000000u }, { "black", 0xFF000000u }, { "White", 0xFFFFFFFFu },
        { "DarkSlateGrey", 0xFF2F4F4Fu }, { "darkslategrey", 0xFF2F4F4Fu }, { "Lime", 0xFF00FF00u },
        { "YellowGreen", 0xFF9ACD32u }, { "Grey", 0xFF808080u }, { "Green", 0xFF008000u },
        { "Maroon", 0xFF800000u }, { "Purple", 0xFF800080u },
        { "Cyan", 0xFF00FFFFu }, { "Aqua", 0xFF00FFFFu }, { "Magenta", 0xFFFF00FFu }, { "Fuchsia", 0xFFFF00FFu },
        { "DEFAULT", 0xFFFFFFFFu }, { "default", 0xFFFFFFFFu }, { "TransparentBlack", 0xFFFFFFFFu },
        { "LightGray", 0xFFFFFFFFu }, { "GhostWhite", 0xFFFFFFFFu }, { "Moccasin", 0xFFFFFFFFu },
        { "", 0xFFFFFFFFu }, { "transparent", 0xFFFFFFFFu }, { "Light Grey", 0xFFFFFFFFu },
    };
    // The cast lets the signed result be compared with an ARGB literal; -1 becomes 0xFFFFFFFF.
    for (const auto& c : cases)
        EXPECT_EQ ((juce::uint32) XUtility::XgetColourFromName (c.name), c.argb) << c.name;

    EXPECT_EQ (XUtility::XgetColourFromName ("LightGray"), -1);
    EXPECT_EQ (XUtility::XgetColourFromName ("DEFAULT"), -1);
}

TEST (XNamedColours, colour_name_constants)
{
    EXPECT_EQ (XCOLOUR_NAME_BLACK, "black");
    EXPECT_EQ (XCOLOUR_NAME_DARK_SLATE_GREY, "darkslategrey");
    EXPECT_EQ (XCOLOUR_NAME_WHITE, "white");
    EXPECT_EQ (XCOLOUR_NAME_DEFAULT, "DEFAULT");
    EXPECT_EQ (XCOLOUR_NAME_TRANSPARENT_BLACK, "TransparentBlack");
    // Differs from the constant before it only in its small first letter, so an exact comparison
    // tells the two apart.
    EXPECT_EQ (XCOLOUR_NAME_TRANSPARENT_BLACK_LOWER, "transparentBlack");
    EXPECT_EQ (XCOLOUR_NAME_TRANSPARENT_WHITE, "transparentWhite");
    EXPECT_EQ (XCOLOUR_NAME_TRANSPARENT, "transparent");
    // The default names of components resolve through the table.
    EXPECT_EQ ((juce::uint32) XUtility::XgetColourFromName (XCOLOUR_NAME_DARK_SLATE_GREY), 0xFF2F4F4Fu);
}

TEST (XNamedColours, tree_text_colours_start_black_and_can_be_set)
{
    // Relies on no earlier code in the process having left another colour behind.
    for (int level = 0; level < XNUM_TREE_LEVELS; ++level)
        EXPECT_EQ (XgetTreeTextColour (level).getARGB(), 0xFF000000u) << level;

    XsetTreeTextColour (2, juce::Colour (0xFF123456u));
    XsetTreeTextColour (4, juce::Colour (0xFF654321u));
    EXPECT_EQ (XgetTreeTextColour (2).getARGB(), 0xFF123456u);
    EXPECT_EQ (XgetTreeTextColour (1).getARGB(), 0xFF000000u);
    // Level 4 was set above but still reads black, so the write had no effect, whereas level 2
    // kept its colour.
    EXPECT_EQ (XgetTreeTextColour (4).getARGB(), 0xFF000000u);
    // Restores black; otherwise the loop at the top would fail if the test were repeated in the
    // same process.
    XsetTreeTextColour (2, juce::Colour (0xFF000000u));
}
