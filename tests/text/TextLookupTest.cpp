/*
 * Checks how a text id and a language index turn into the string shown on screen, and how a font
 * is picked for a language. Lookups go through separate UI, message and device message tables.
 * Each has its own current language index that outlives a single test, so the fixture puts all of
 * them back to 0 around its tests. An id outside a table yields that table's fallback string,
 * while an empty cell yields the English cell of the same row. The font tests pass the language as
 * an argument and so need no fixture.
 */
#include "text/XLocalisedText.h"
#include "core/app/XSystemSettings.h"
#include <gtest/gtest.h>
#include <climits>

namespace textlookuptest
{

namespace
{
    // JUCE's plain const char* constructor expects ASCII, so the Chinese expectations have to be
    // decoded as UTF-8 explicitly.
    juce::String utf8 (const char* s) { return juce::String (juce::CharPointer_UTF8 (s)); }

    // The three indices are independent, so a test that wants one language throughout has to set
    // each of them.
    void setAllLanguages (int index)
    {
        XsetUITextLanguage (index);
        XsetMessageTextLanguage (index);
        XsetDeviceMessageTextLanguage (index);
    }

    // Every test starts and ends in English.
    class TextLookup : public ::testing::Test
    {
    protected:
        void SetUp() override { setAllLanguages (0); }
        void TearDown() override { setAllLanguages (0); }
    };
}

TEST_F (TextLookup, IdsOutsideEachTableGiveThatTablesFallbackInEveryLanguage)
{
    for (int lang : { 0, 1, 3, 5 })
    {
        setAllLanguages (lang);
        // 991 directly follows row 990, the last one the other tests read; the INT_MIN and INT_MAX
        // ids catch a bounds check that does arithmetic on the id before comparing it.
        for (int id : { -1, 991, 1000, INT_MIN, INT_MAX })
            EXPECT_EQ (XgetUIText (id), "*** Unknown ***") << "UI id " << id << " language " << lang;
        for (int id : { -1, 497, INT_MAX })
            EXPECT_EQ (XgetMessageText (id), "*** Unknown Message ***") << "message id " << id;
        for (int id : { -1, 231, INT_MIN })
            EXPECT_EQ (XgetDeviceMessageText (id), "*** Unknown Message ***") << "device id " << id;
    }
}

TEST_F (TextLookup, EachMessageTableHoldsItsOwnFallbackObject)
{
    const juce::String& message = XgetMessageText (497);
    const juce::String& device = XgetDeviceMessageText (231);
    // The first check compares the wording and the second the addresses: equal text, but two
    // distinct objects.
    EXPECT_EQ (message, device);
    EXPECT_NE (&message, &device);
    // The same stored object every time, not a copy.
    EXPECT_EQ (&XgetUIText (-1), &XgetUIText (991));
    EXPECT_EQ (&XgetMessageText (-5), &message);
}

TEST_F (TextLookup, LookupHandsOutTheStoredCellAndTheEnglishCellForAnEmptyOne)
{
    XsetUITextLanguage (5);
    // Comparing addresses proves that the lookup returns a reference to the table cell itself,
    // which equal text alone would not show.
    EXPECT_EQ (&XgetUIText (35), &XgetUITextCell (35, 5));
    EXPECT_EQ (XgetUIText (35), "Effacer");

    XsetUITextLanguage (1);
    EXPECT_EQ (&XgetUIText (35), &XgetUITextCell (35, 0)); // empty Chinese cell: the English one
    EXPECT_EQ (XgetUIText (35), "Clear");
}

TEST_F (TextLookup, EmptyCellsShowEnglishPerLanguage)
{
    // Each case names the text the lookup must show, not what the cell holds: row 35 in language 3
    // has an empty cell, so "Clear" from column 0 is expected.
    struct Case { int id; int lang; const char* expected; };
    const Case cases[] = {
        { 35, 0, "Clear" },   { 35, 1, "Clear" }, { 35, 2, "Clear" }, { 35, 3, "Clear" },
        { 35, 4, "Clear" },   { 35, 5, "Effacer" }, { 35, 6, "Borrar" },
        { 0, 4, "Network View" },                     // Italian is empty here
        { 0, 3, "Netzwerk" },
        { 14, 1, "\xe5\x85\xb3\xe9\x97\xad\xe8\xbd\xaf\xe4\xbb\xb6" }, // 关闭软件
        { 313, 6, "Online Control" },                 // Spanish empty
        { 103, 5, "Network IO" },                     // English only
    };
    for (const auto& c : cases)
    {
        XsetUITextLanguage (c.lang);
        EXPECT_EQ (XgetUIText (c.id), utf8 (c.expected)) << "id " << c.id << " language " << c.lang;
    }
}

TEST_F (TextLookup, RowWithEveryCellEmptyGivesEmptyTextInEveryLanguage)
{
    // The English cell of row 107 is empty too, so the substitution ends in an empty string. A
    // valid id with no text must not turn into "*** Unknown ***".
    for (int lang = 0; lang < XNUM_LANGUAGES; ++lang)
    {
        XsetUITextLanguage (lang);
        EXPECT_TRUE (XgetUIText (107).isEmpty()) << "language " << lang;
    }
}

TEST_F (TextLookup, LanguageOutsideTheSevenColumnsReadsAsEnglish)
{
    // Valid columns are 0 to 6, so -1 and 7 are the nearest values outside. The id check still
    // applies under such a language: 991 gives the fallback string, not English text.
    for (int lang : { -1, 7, 8, 100, INT_MIN, INT_MAX })
    {
        setAllLanguages (lang);
        EXPECT_EQ (XgetUIText (0), "Network View") << "language " << lang;
        EXPECT_EQ (XgetUIText (35), "Clear") << "language " << lang;
        EXPECT_EQ (XgetUIText (991), "*** Unknown ***");
        EXPECT_EQ (XgetMessageText (497), "*** Unknown Message ***");
    }
}

TEST_F (TextLookup, EachTableReadsOnlyItsOwnLanguageIndex)
{
    // The UI index is left at the 0 from SetUp, so "Clear" shows that setting the other two did
    // not leak into the UI table.
    XsetMessageTextLanguage (5);
    XsetDeviceMessageTextLanguage (5);
    EXPECT_EQ (XgetUIText (35), "Clear");
    EXPECT_EQ (XgetMessageTextLanguage(), 5);
    EXPECT_EQ (XgetDeviceMessageTextLanguage(), 5);

    XsetUITextLanguage (5);
    EXPECT_EQ (XgetUIText (35), "Effacer");
}

TEST_F (TextLookup, SettingsResetPutsAllThreeIndicesBackToEnglish)
{
    setAllLanguages (3);
    // Proves that German is in effect before the reset; without it the checks below could pass
    // although the reset did nothing. ASSERT leaves the test body at once, but TearDown still
    // runs.
    ASSERT_EQ (XgetUIText (14), "Programm beenden");

    XSystemSettings::XresetSystemSettings();

    EXPECT_EQ (XSystemSettings::XgetSystemSettings().language.load(), 0);
    EXPECT_EQ (XgetUITextLanguage(), 0);
    EXPECT_EQ (XgetMessageTextLanguage(), 0);
    EXPECT_EQ (XgetDeviceMessageTextLanguage(), 0);
    EXPECT_EQ (XgetUIText (14), "Exit");
}

TEST_F (TextLookup, LanguageNamesInIndexOrder)
{
    // The position in this list is the language index used for the table columns: "German" is at
    // 3, and column 3 of row 0 holds "Netzwerk".
    const juce::StringArray expected { "English", "Simplify Chinese", "Traditional Chinese",
                                       "German", "Italian", "French", "Spanish" };
    EXPECT_EQ (XgetLanguageNames(), expected);
}

TEST (PreferredFonts, TablesHoldThreeCandidatesPerLanguage)
{
    const char* const expected[XNUM_LANGUAGES][3] = {
        { "Arial Unicode MS", "Arial", "Times New Roman" },
        { "Arial Unicode MS", "Microsoft YaHei", "KaiTi" },
        { "Arial Unicode MS", "Microsoft YaHei", "KaiTi" },
        { "Arial", "Courier New", "Times New Roman" },
        { "Arial", "Times New Roman", "Courier" },
        { "Arial", "Times New Roman", "Courier" },
        { "Arial", "Times New Roman", "Courier" },
    };
    // The touch-panel table differs only in the English row.
    const char* const touchEnglish[3] = { "Avenir", "Arial Unicode MS", "Arial" };
    const auto& app = XgetApplicationPreferredFonts();
    const auto& touch = XgetTouchPanelPreferredFonts();
    for (int lang = 0; lang < XNUM_LANGUAGES; ++lang)
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_STREQ (app[lang][c].faceName, expected[lang][c]) << lang << "/" << c;
            EXPECT_EQ (app[lang][c].sizeLevel, 2) << lang << "/" << c;
            // For language 0 the touch-panel row has its own candidates; every other language
            // shares the expectation of the application table.
            const char* touchExpected = lang == 0 ? touchEnglish[c] : expected[lang][c];
            EXPECT_STREQ (touch[lang][c], touchExpected) << lang << "/" << c;
        }
}

TEST (PreferredFonts, FirstInstalledCandidateIsTakenWithExactCase)
{
    // The last two fields are positions in the candidate row, or -1 when no candidate is
    // installed. With "Times New Roman" and "Arial" installed in language 0, the application row
    // first matches at 1 ("Arial"), while the touch-panel row finds "Arial" only at 2.
    struct Case { int lang; juce::StringArray installed; int application; int touchPanel; };
    const Case cases[] = {
        { 0, { "Arial Unicode MS", "Arial", "Avenir" }, 0, 0 },
        { 0, { "Times New Roman", "Arial" }, 1, 2 },                  // first missing, second present
        { 0, { "Times New Roman" }, 2, -1 },
        { 1, { "KaiTi", "Microsoft YaHei" }, 1, 1 },                  // list order does not matter
        { 1, { "arial unicode ms", "microsoft yahei", "KaiTi" }, 2, 2 }, // case must match
        { 3, { "Courier", "Times New Roman" }, 2, 2 },
        { 5, { "Courier" }, 2, 2 },
        { 6, {}, -1, -1 },                                            // nothing installed
        { -1, { "Arial" }, 1, 2 },                                    // out of range: English row
        { 9, { "Avenir" }, -1, 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (XpickApplicationFontCandidate (c.lang, c.installed), c.application)
            << "language " << c.lang << " installed " << c.installed.joinIntoString (",");
        EXPECT_EQ (XpickTouchPanelFontCandidate (c.lang, c.installed), c.touchPanel)
            << "language " << c.lang << " installed " << c.installed.joinIntoString (",");
    }
}

TEST_F (TextLookup, ItalianRowAndLastRowOfTheUpperUITexts)
{
    // Rows 514 and later come with their own data file; without it the check
    // cannot run.
    if (XgetUITextCell (990, 0).isEmpty() && XgetUITextCell (569, 0).isEmpty())
        GTEST_SKIP() << "UI rows 514 to 990 are not in the table yet";

    // The guard above skips only when both rows are empty, so having just one of them filled still
    // runs these checks.
    EXPECT_NE (XgetUIText (990), "*** Unknown ***");
    EXPECT_EQ (XgetUIText (990), XgetUITextCell (990, 0));
    XsetUITextLanguage (4);
    EXPECT_EQ (XgetUIText (569), "Firma : ");
    EXPECT_EQ (XgetUIText (0), "Network View");
}

} // namespace textlookuptest
