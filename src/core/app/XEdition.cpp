/*
 * Holds the fixed names, texts, logos and region choices of the editions and answers from the
 * entry that the process-wide index selects. XsetEditionIndex stores only indices inside the
 * tables, so the getters of the current edition use it unchecked, while an edition, row or region
 * passed by a caller is checked first. The index has to be set before texts are fetched, or they
 * are those of edition 0.
 */
#include "core/app/XEdition.h"
#include "core/app/XEditionBrand.h"
#include "core/app/XSystemSettings.h"
#include <atomic>

namespace
{
    constexpr int kEditions = XUtilityEdition::kNumEditions;
    constexpr int kRegions = 8;

    // Atomic so that one thread can set it while others read. Each getter loads it once, so a
    // single answer never mixes two editions, though two calls in a row may differ.
    std::atomic<int> editionIndex { 0 };

    // Accepts 0..8. The value 9 for an unknown name fails, so passing that result on to
    // XsetEditionIndex leaves the current edition in place.
    bool isEdition (int e) { return e >= 0 && e < kEditions; }

    // The tables are plain C texts so that they exist before any static
    // constructor runs; they are never changed.
    const char* const editionNames[kEditions] = {
        "Bernow", "OEM1", "OEM2", "OEM3", "OEM4", "OEM5", "OEM6", "OEM7", ""
    };

    // The brand the component library finds in a definition's OEM text; the
    // shipped edition carries none.
    const char* const brandTexts[kEditions] = {
        "Bernow", "OEM1", "OEM2", "OEM3", "OEM4", "OEM5", "OEM6", "OEM7", ""
    };

    // The firm behind edition 1, whose own category the library folds away.
    const char* const editionOneFirmName = "Lumora";

    // Editions 2 to 6 and 8 have no logo name, so callers must expect an empty string.
    const char* const logoNames[kEditions] = {
        "LogoWhiteOnBlack_png", "LogoOEM1_png", "", "", "", "", "", "LogoWhiteOnBlack_png", ""
    };

    // The first index is the row in XEditionTextRow order, the second the edition: [2][1] is "OEM1
    // Console". A new row or edition needs its entries in the same order.
    const char* const editionTexts[XUtilityEdition::XEDITION_TEXT_NUM_ROWS][kEditions] = {
        // control application title
        { "Vistap", "OEM1 Control", "OEM2 Control", "OEM3 Control", "OEM4 Control",
          "OEM5 Control", "OEM6 Control", "OEM7 Control", "Morix Console" },
        // notice line of the About box
        { "\n\nCopyright Bernow 2026", "\n\nCopyright OEM1 2026", "\n\nCopyright OEM2 2026",
          "\n\nCopyright OEM3 2026", "\n\nCopyright OEM4 2026", "\n\nCopyright OEM5 2026",
          "\n\nCopyright OEM6 2026", "\n\nCopyright OEM7 2026", "\n\nCopyright Morix 2026" },
        // application title
        { "Bernow Console", "OEM1 Console", "OEM2 Console", "OEM3 Console", "OEM4 Console",
          "OEM5 Console", "OEM6 Console", "OEM7 Console", "Morix Console" },
        // nothing
        { "", "", "", "", "", "", "", "", "" }
    };

    const char* const recoveryMenuNames[kEditions] = {
        "Halvorin / Ovrin / Nax",
        "OEM1 USB Firmware Recovery",
        "Device USB Firmware Recovery",
        "Device USB Firmware Recovery",
        "Device USB Firmware Recovery",
        "Device USB Firmware Recovery",
        "Device USB Firmware Recovery",
        "Halvorin / Ovrin / Nax",
        ""
    };

    // No edition of this build carries a help address.
    const char* const helpBaseAddresses[kEditions] = { "", "", "", "", "", "", "", "", "" };
    // One flat array with kNumLanguages entries for each edition. All entries are null pointers
    // here, which text() turns into empty strings.
    const char* const helpFileNames[kEditions * XSystemSettings::kNumLanguages] = {};

    // Edition by region: "All", "Europe", "North_America", "South_America",
    // "Africa", "Asia_Pacific", "China", "Others".
    const bool regionOffered[kEditions][kRegions] = {
        { false, true, true, true, true, true, true, true },
        { false, false, true, false, false, false, true, true },
        { false, false, false, false, false, false, true, false },
        { false, false, false, false, false, false, true, false },
        { false, false, false, false, false, false, true, false },
        { false, false, false, false, false, false, true, false },
        { false, false, false, false, false, false, true, false },
        { false, false, false, false, false, false, true, false },
        { false, false, false, false, false, false, false, false }
    };

    // The null check also covers table entries left out of an initialiser, which C++ sets to null.
    juce::String text (const char* t) { return juce::String::fromUTF8 (t != nullptr ? t : ""); }
}

int XUtilityEdition::XgetEditionIndex()
{
    return editionIndex.load();
}

void XUtilityEdition::XsetEditionIndex (int index)
{
    if (isEdition (index))
        editionIndex.store (index);
}

int XUtilityEdition::XgetEditionIndexOfName (const juce::String& name)
{
    for (int e = 0; e < kEditions; ++e)
        if (name == text (editionNames[e]))
            return e;
    return kUnknownEdition;
}

juce::String XUtilityEdition::XgetEditionName()
{
    return text (editionNames[XgetEditionIndex()]);
}

juce::String XEditionBrand::XgetEditionBrandText()
{
    return text (brandTexts[XUtilityEdition::XgetEditionIndex()]);
}

juce::String XEditionBrand::XgetEditionOneFirmName()
{
    return text (editionOneFirmName);
}

juce::String XUtilityEdition::XgetEditionLogoName()
{
    return text (logoNames[XgetEditionIndex()]);
}

juce::String XUtilityEdition::XgetEditionText (int row)
{
    // Only the row needs a check, as the stored index is always in range.
    if (row < 0 || row >= XEDITION_TEXT_NUM_ROWS)
        return {};
    return text (editionTexts[row][XgetEditionIndex()]);
}

juce::String XUtilityEdition::XgetRecoveryMenuName()
{
    return text (recoveryMenuNames[XgetEditionIndex()]);
}

juce::String XUtilityEdition::XgetHelpFileURL (int edition)
{
    if (! isEdition (edition))
        return {};
    // The language index is used unchecked, so it must lie in 0..kNumLanguages - 1; a larger one
    // would reach into the next edition's entries or past the table. Edition 2 starts at 2 *
    // kNumLanguages.
    const int language = XSystemSettings::XgetSystemSettings().XgetLanguageIndex();
    return text (helpBaseAddresses[edition])
           + text (helpFileNames[edition * XSystemSettings::kNumLanguages + language]);
}

bool XUtilityEdition::XisRegionOfferedByEdition (int edition, int region)
{
    if (! isEdition (edition) || region < 0 || region >= kRegions)
        return false;
    // For example, edition 1 offers regions 2, 6 and 7 only. Region 0, "All", is false in every
    // row.
    return regionOffered[edition][region];
}
