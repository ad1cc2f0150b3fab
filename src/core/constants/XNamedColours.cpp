/*
 * Holds the colour name table and the two ways it is read: as a plain list of names and through a
 * lookup from name to ARGB value that ignores case. The name list is derived from the table at
 * start-up, so both share one order. Separately, it keeps one changeable text colour per tree
 * level in atomics, which the getter and setter reach only after checking the level.
 */
#include "core/constants/XNamedColours.h"
#include <array>
#include <atomic>

// Row order matters twice: the position gives the combo box item id, so inserting or moving a row
// shifts the ids after it, and the lookup returns the first match. Values are not unique, for
// example "Aqua" and "Cyan" are both 0xFF00FFFF, and "Fuchsia" and "Magenta" are both 0xFFFF00FF,
// so a value cannot always be turned back into the name it came from. When adding a row, raise
// XNUM_NAMED_COLOURS too, as it fixes the array size.
const XNamedColour XNAMED_COLOURS[XNUM_NAMED_COLOURS] = {
    { "DEFAULT", 0xFFFFFFFFu },
    { "TransparentBlack", 0xFFFFFFFFu },
    { "AliceBlue", 0xFFF0F8FFu },
    { "AntiqueWhite", 0xFFFAEBD7u },
    { "Aqua", 0xFF00FFFFu },
    { "Aquamarine", 0xFF7FFFD4u },
    { "Azure", 0xFFF0FFFFu },
    { "Beige", 0xFFF5F5DCu },
    { "Bisque", 0xFFFFE4C4u },
    { "Black", 0xFF000000u },
    { "BlanchedAlmond", 0xFFFFEBCDu },
    { "Blue", 0xFF0000FFu },
    { "BlueViolet", 0xFF8A2BE2u },
    { "Brown", 0xFFA52A2Au },
    { "BurlyWood", 0xFFDEB887u },
    { "CadetBlue", 0xFF5F9EA0u },
    { "Chartreuse", 0xFF7FFF00u },
    { "Chocolate", 0xFFD2691Eu },
    { "Coral", 0xFFFF7F50u },
    { "CornflowerBlue", 0xFF6495EDu },
    { "Cornsilk", 0xFFFFF8DCu },
    { "Crimson", 0xFFDC143Cu },
    { "Cyan", 0xFF00FFFFu },
    { "DarkBlue", 0xFF00008Bu },
    { "DarkCyan", 0xFF008B8Bu },
    { "DarkGoldenRod", 0xFFB8860Bu },
    { "DarkGrey", 0xFFA9A9A9u },
    { "DarkGreen", 0xFF006400u },
    { "DarkKhaki", 0xFFBDB76Bu },
    { "DarkMagenta", 0xFF8B008Bu },
    { "DarkOliveGreen", 0xFF556B2Fu },
    { "DarkOrange", 0xFFFF8C00u },
    { "DarkOrchid", 0xFF9932CCu },
    { "DarkRed", 0xFF8B0000u },
    { "DarkSalmon", 0xFFE9967Au },
    { "DarkSeaGreen", 0xFF8FBC8Fu },
    { "DarkSlateBlue", 0xFF483D8Bu },
    { "DarkSlateGrey", 0xFF2F4F4Fu },
    { "DarkTurquoise", 0xFF00CED1u },
    { "DarkViolet", 0xFF9400D3u },
    { "DeepPink", 0xFFFF1493u },
    { "DeepSkyBlue", 0xFF00BFFFu },
    { "DimGrey", 0xFF696969u },
    { "DodgerBlue", 0xFF1E90FFu },
    { "FireBrick", 0xFFB22222u },
    { "FloralWhite", 0xFFFFFAF0u },
    { "ForestGreen", 0xFF228B22u },
    { "Fuchsia", 0xFFFF00FFu },
    { "Gainsboro", 0xFFDCDCDCu },
    { "Gold", 0xFFFFD700u },
    { "GoldenRod", 0xFFDAA520u },
    { "Grey", 0xFF808080u },
    { "Green", 0xFF008000u },
    { "GreenYellow", 0xFFADFF2Fu },
    { "HoneyDew", 0xFFF0FFF0u },
    { "HotPink", 0xFFFF69B4u },
    { "IndianRed", 0xFFCD5C5Cu },
    { "Indigo", 0xFF4B0082u },
    { "Ivory", 0xFFFFFFF0u },
    { "Khaki", 0xFFF0E68Cu },
    { "Lavender", 0xFFE6E6FAu },
    { "LavenderBlush", 0xFFFFF0F5u },
    { "LawnGreen", 0xFF7CFC00u },
    { "LemonChiffon", 0xFFFFFACDu },
    { "LightBlue", 0xFFADD8E6u },
    { "LightCoral", 0xFFF08080u },
    { "LightCyan", 0xFFE0FFFFu },
    { "LightGoldenRodYellow", 0xFFFAFAD2u },
    { "LightGrey", 0xFFD3D3D3u },
    { "LightGreen", 0xFF90EE90u },
    { "LightPink", 0xFFFFB6C1u },
    { "LightSalmon", 0xFFFFA07Au },
    { "LightSeaGreen", 0xFF20B2AAu },
    { "LightSkyBlue", 0xFF87CEFAu },
    { "LightSlateGrey", 0xFF778899u },
    { "LightSteelBlue", 0xFFB0C4DEu },
    { "LightYellow", 0xFFFFFFE0u },
    { "Lime", 0xFF00FF00u },
    { "LimeGreen", 0xFF32CD32u },
    { "Linen", 0xFFFAF0E6u },
    { "Magenta", 0xFFFF00FFu },
    { "Maroon", 0xFF800000u },
    { "MediumAquaMarine", 0xFF66CDAAu },
    { "MediumBlue", 0xFF0000CDu },
    { "MediumOrchid", 0xFFBA55D3u },
    { "MediumPurple", 0xFF9370DBu },
    { "MediumSeaGreen", 0xFF3CB371u },
    { "MediumSlateBlue", 0xFF7B68EEu },
    { "MediumSpringGreen", 0xFF00FA9Au },
    { "MediumTurquoise", 0xFF48D1CCu },
    { "MediumVioletRed", 0xFFC71585u },
    { "MidnightBlue", 0xFF191970u },
    { "MintCream", 0xFFF5FFFAu },
    { "MistyRose", 0xFFFFE4E1u },
    { "NavajoWhite", 0xFFFFDEADu },
    { "Navy", 0xFF000080u },
    { "OldLace", 0xFFFDF5E6u },
    { "Olive", 0xFF808000u },
    { "OliveDrab", 0xFF6B8E23u },
    { "Orange", 0xFFFFA500u },
    { "OrangeRed", 0xFFFF4500u },
    { "Orchid", 0xFFDA70D6u },
    { "PaleGoldenRod", 0xFFEEE8AAu },
    { "PaleGreen", 0xFF98FB98u },
    { "PaleTurquoise", 0xFFAFEEEEu },
    { "PaleVioletRed", 0xFFDB7093u },
    { "PapayaWhip", 0xFFFFEFD5u },
    { "PeachPuff", 0xFFFFDAB9u },
    { "Peru", 0xFFCD853Fu },
    { "Pink", 0xFFFFC0CBu },
    { "Plum", 0xFFDDA0DDu },
    { "PowderBlue", 0xFFB0E0E6u },
    { "Purple", 0xFF800080u },
    { "Red", 0xFFFF0000u },
    { "RosyBrown", 0xFFBC8F8Fu },
    { "RoyalBlue", 0xFF4169E1u },
    { "SaddleBrown", 0xFF8B4513u },
    { "Salmon", 0xFFFA8072u },
    { "SandyBrown", 0xFFF4A460u },
    { "SeaGreen", 0xFF2E8B57u },
    { "SeaShell", 0xFFFFF5EEu },
    { "Sienna", 0xFFA0522Du },
    { "Silver", 0xFFC0C0C0u },
    { "SkyBlue", 0xFF87CEEBu },
    { "SlateBlue", 0xFF6A5ACDu },
    { "SlateGrey", 0xFF708090u },
    { "Snow", 0xFFFFFAFAu },
    { "SpringGreen", 0xFF00FF7Fu },
    { "SteelBlue", 0xFF4682B4u },
    { "Tan", 0xFFD2B48Cu },
    { "Teal", 0xFF008080u },
    { "Thistle", 0xFFD8BFD8u },
    { "Tomato", 0xFFFF6347u },
    { "Turquoise", 0xFF40E0D0u },
    { "Violet", 0xFFEE82EEu },
    { "Wheat", 0xFFF5DEB3u },
    { "White", 0xFFFFFFFFu },
    { "WhiteSmoke", 0xFFF5F5F5u },
    { "Yellow", 0xFFFFFF00u },
    { "YellowGreen", 0xFF9ACD32u },
};

namespace
{
    // Copies the names in table order, so index i here is row i of the table.
    juce::StringArray makeNamedColourNames()
    {
        juce::StringArray names;
        for (const auto& entry : XNAMED_COLOURS)
            names.add (entry.name);
        return names;
    }

    // Each level is a separate atomic, so a colour can be read on one thread while another sets it
    // without a torn value. Nothing ties the levels together: a reader may see a new colour for
    // one level and still the old one for the next.
    std::array<std::atomic<juce::uint32>, XNUM_TREE_LEVELS> treeTextColours {
        0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u
    };
}

// The table consists of constants only and is therefore ready before this call runs during static
// initialisation.
const juce::StringArray XNAMED_COLOUR_NAMES = makeNamedColourNames();

// The spellings differ in case from the table, which XgetColourFromName tolerates: "darkslategrey"
// finds "DarkSlateGrey" and gives 0xFF2F4F4F. "transparentWhite" and "transparent" have no row, so
// looking them up gives -1. Code that compares these names directly has to mind the case.
const juce::String XCOLOUR_NAME_BLACK ("black");
const juce::String XCOLOUR_NAME_DARK_SLATE_GREY ("darkslategrey");
const juce::String XCOLOUR_NAME_WHITE ("white");
const juce::String XCOLOUR_NAME_DEFAULT ("DEFAULT");
const juce::String XCOLOUR_NAME_TRANSPARENT_BLACK ("TransparentBlack");
const juce::String XCOLOUR_NAME_TRANSPARENT_BLACK_LOWER ("transparentBlack");
const juce::String XCOLOUR_NAME_TRANSPARENT_WHITE ("transparentWhite");
const juce::String XCOLOUR_NAME_TRANSPARENT ("transparent");

juce::Colour XgetTreeTextColour (int level)
{
    // The check must come before the cast to size_t, where a negative level would become a huge
    // index.
    if (level < 0 || level >= XNUM_TREE_LEVELS)
        return juce::Colour (0xFF000000u);
    return juce::Colour (treeTextColours[(size_t) level].load());
}

void XsetTreeTextColour (int level, juce::Colour colour)
{
    // Stored as a packed 0xAARRGGBB value, the form the getter passes back to juce::Colour, so
    // alpha is kept as well. A level out of range is ignored silently.
    if (level >= 0 && level < XNUM_TREE_LEVELS)
        treeTextColours[(size_t) level].store (colour.getARGB());
}

// Scans the table from the top and returns the value as a signed number. As each row is opaque,
// the results are negative: "Red", 0xFFFF0000, comes back as -65536, and "Black", 0xFF000000, as
// -16777216. Cast the result to uint32 before building a juce::Colour from it. Since -1 is also
// opaque white, it does not prove that a name is missing; search XNAMED_COLOUR_NAMES to find that
// out.
juce::int32 XUtilityColours::XgetColourFromName (const juce::String& name)
{
    for (const auto& entry : XNAMED_COLOURS)
        if (name.equalsIgnoreCase (entry.name))
            return (juce::int32) entry.argb;
    return -1;
}
