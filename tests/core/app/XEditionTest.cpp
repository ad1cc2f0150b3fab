/*
 * Checks the edition tables: names, logos, texts, help addresses and offered regions for edition
 * indices 0 to 8. The current index is process-wide state, so tests that change it do so through a
 * scope object that restores it, while lookups taking an edition as an argument need no scope.
 * Index 9 serves both as the "not found" answer and as the first index outside the tables.
 */
#include "core/util/XUtility.h"
#include "core/app/XSystemSettings.h"
#include <gtest/gtest.h>

namespace
{
    // Sets the edition index for one test and puts the previous one back.
    struct EditionScope
    {
        // The old index is read in the initialiser, before the body overwrites it. An index
        // outside the tables is ignored by the setter, so such a scope would leave the current
        // edition in place.
        explicit EditionScope (int edition) : previous (XUtility::XgetEditionIndex()) { XUtility::XsetEditionIndex (edition); }
        ~EditionScope() { XUtility::XsetEditionIndex (previous); }
        int previous;
    };
}

TEST (XEdition, startsAtZeroUntilTheConsoleSetsIt)
{
    // Each test runs in a process of its own, so this is the process-start value.
    if (XUtility::XgetEditionIndex() != 0)
        GTEST_SKIP() << "edition index was set by an earlier test in this process";
    EXPECT_EQ (XUtility::XgetEditionName(), "Bernow");
    EXPECT_EQ (XUtility::XgetEditionLogoName(), "LogoWhiteOnBlack_png");
    EXPECT_EQ (XUtility::XgetEditionText (XUtility::XEDITION_TEXT_CONTROL_APP_TITLE), "Vistap");
}

TEST (XEdition, editionEightShowsThisSystemsEntries)
{
    EditionScope scope (8);
    EXPECT_EQ (XUtility::XgetEditionIndex(), 8);
    EXPECT_EQ (XUtility::XgetEditionName(), "");
    EXPECT_EQ (XUtility::XgetEditionLogoName(), "");
    EXPECT_EQ (XUtility::XgetEditionText (0), "Morix Console");
    EXPECT_EQ (XUtility::XgetEditionText (2), "Morix Console");
    EXPECT_EQ (XUtility::XgetEditionText (3), "");
    // Row 1 is checked only by its shape: two line feeds followed by at least one more character.
    EXPECT_TRUE (XUtility::XgetEditionText (1).startsWith ("\n\n"));
    EXPECT_GT (XUtility::XgetEditionText (1).length(), 2);
    EXPECT_EQ (XUtility::XgetRecoveryMenuName(), "");

    auto& settings = XSystemSettings::XgetSystemSettings();
    // The language is shared by the whole process, so it is saved and put back. The checks in the
    // loop are EXPECTs, which do not leave the test, so a failure still reaches the line that
    // restores it.
    const int savedLanguage = settings.language.load();
    for (int language = 0; language < XSystemSettings::kNumLanguages; ++language)
    {
        settings.language = language;
        EXPECT_EQ (XUtility::XgetHelpFileURL (8), "") << "language " << language;
    }
    settings.language = savedLanguage;
}

TEST (XEdition, rowsOutsideTheTextTableAreEmpty)
{
    EditionScope scope (8);
    EXPECT_EQ (XUtility::XgetEditionText (-1), "");
    EXPECT_EQ (XUtility::XgetEditionText (4), "");
}

TEST (XEdition, nameLookupReturnsFirstEqualEntryOrNine)
{
    // The search is an exact comparison from index 0 upwards. The empty text is not treated as
    // missing: it matches edition 8, whose name is empty, and so gives 8 instead of 9.
    const struct { const char* name; int expected; } cases[] = {
        { "Bernow", 0 },
        { "bernow", 9 },      // case counts
        { "No Such Edition", 9 },
        { "", 8 },            // the first entry equal to the empty text
    };
    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XgetEditionIndexOfName (c.name), c.expected) << "'" << c.name << "'";
}

TEST (XEdition, fixedEntriesOfOtherEditions)
{
    {
        EditionScope scope (0);
        EXPECT_EQ (XUtility::XgetRecoveryMenuName(), "Halvorin / Ovrin / Nax");
    }
    {
        EditionScope scope (7);
        EXPECT_EQ (XUtility::XgetEditionLogoName(), "LogoWhiteOnBlack_png");
        EXPECT_EQ (XUtility::XgetRecoveryMenuName(), "Halvorin / Ovrin / Nax");
    }
    for (int e = 2; e <= 6; ++e)
    {
        EditionScope scope (e);
        EXPECT_EQ (XUtility::XgetRecoveryMenuName(), "Device USB Firmware Recovery") << e;
        EXPECT_EQ (XUtility::XgetEditionLogoName(), "") << e;
    }
    // Every edition's name maps back to its own index, except that the empty
    // name of edition 8 is the only empty one.
    for (int e = 0; e < XUtility::kNumEditions; ++e)
    {
        // The round trip holds only while all names differ. If two editions shared a name, the
        // later one would get the earlier index back.
        EditionScope scope (e);
        EXPECT_EQ (XUtility::XgetEditionIndexOfName (XUtility::XgetEditionName()), e);
    }
}

TEST (XEdition, indicesOutsideTheTablesAreIgnored)
{
    EditionScope scope (8);
    // Both neighbours of the valid range 0 to 8 are tried, and each must leave the index at 8
    // instead of clamping or resetting it.
    XUtility::XsetEditionIndex (9);
    EXPECT_EQ (XUtility::XgetEditionIndex(), 8);
    XUtility::XsetEditionIndex (-1);
    EXPECT_EQ (XUtility::XgetEditionIndex(), 8);
    EXPECT_EQ (XUtility::XgetHelpFileURL (9), "");
    EXPECT_EQ (XUtility::XgetHelpFileURL (-1), "");
}

TEST (XEdition, regionsOfferedPerEdition)
{
    // Collects the regions from 0 to 7 that an edition offers, in rising order, so one comparison
    // checks both the offered and the refused ones. Edition 1, for example, gives 2, 6 and 7.
    // Region 0 is offered by none.
    auto offered = [] (int edition)
    {
        juce::Array<int> regions;
        for (int r = 0; r < 8; ++r)
            if (XUtility::XisRegionOfferedByEdition (edition, r))
                regions.add (r);
        return regions;
    };
    EXPECT_EQ (offered (0), juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (offered (1), juce::Array<int> ({ 2, 6, 7 }));
    for (int e = 2; e <= 7; ++e)
        EXPECT_EQ (offered (e), juce::Array<int> ({ 6 })) << e;
    EXPECT_TRUE (offered (8).isEmpty());
    // Region 8 and edition 9 each lie just past their range; the other argument is valid, so the
    // refusal comes from the one outside.
    EXPECT_FALSE (XUtility::XisRegionOfferedByEdition (0, 8));
    EXPECT_FALSE (XUtility::XisRegionOfferedByEdition (9, 6));
}
