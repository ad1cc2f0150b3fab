/*
 * Pins the contents of UI rows 514 to 990. The expected empty cells of each column are put
 * together with set operations from id ranges, and a separate filled count cross-checks the
 * result. A few rows are kept out of that comparison and get looser checks of their own. Further
 * tests compare exact cell texts, check that translations keep the shape of the English text, and
 * finally go through the lookup with a language set, where empty cells must show English.
 */
#include "text/XLocalisedText.h"
#include "TextTableTestSupport.h"
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace uitexts514to990test
{

using namespace texttest;

namespace
{
    constexpr int firstId = 514;
    constexpr int lastId = 990;

    // Takes the first set by value, so the caller's set stays unchanged. Ids that are not in it
    // are ignored.
    std::set<int> minus (std::set<int> all, const std::set<int>& taken)
    {
        for (int id : taken)
            all.erase (id);
        return all;
    }

    // Rows that exist in the table but have no fixed wording in the row list.
    const std::set<int> unlistedIds { 808, 809, 810, 813, 814, 815, 818 };

    // 514 to 990 are 477 ids; without the 7 unlisted ones 470 remain, the size asserted below.
    std::set<int> listedIds() { return minus (idRange (firstId, lastId), unlistedIds); }

    class UITexts514To990 : public ::testing::Test
    {
    protected:
        void TearDown() override { XsetUITextLanguage (0); }
    };

    // Expectation for one column: the ids whose cells are empty and, stated independently, how
    // many listed cells hold a text.
    struct ColumnFill
    {
        int language;
        int filled;
        std::set<int> emptyIds;
    };
}

TEST_F (UITexts514To990, EachColumnIsFilledExceptInItsListedRows)
{
    // These groups are shared between columns, so moving a row from one group to another changes
    // the expectation of several languages at once. The filled counts below then have to be
    // adjusted too.
    const auto englishOnly = unite ({ { 722, 954 }, idRange (957, 959), idRange (961, 990) });
    const auto englishAndChinese = unite ({ idRange (789, 795), idRange (825, 827), { 841, 842 }, idRange (844, 953), { 960 } });
    // 2 ids plus the 35 of englishOnly make 37, and 470 - 37 gives the 433 filled cells of column
    // 1. Column 2 also lacks row 757, hence 432.
    const auto chineseEmpty = unite ({ { 603, 843 }, englishOnly });
    // Only rows 955 and 956 are translated from 712 on. The range also covers the unlisted ids,
    // which are taken out again before the comparison.
    const auto frenchAndSpanishEmpty = unite ({ idRange (597, 603), minus (idRange (712, 990), { 955, 956 }) });

    const ColumnFill columns[] = {
        { 0, 469, { 843 } },
        { 1, 433, chineseEmpty },
        { 2, 432, unite ({ chineseEmpty, { 757 } }) },
        { 3, 280, unite ({ idRange (594, 603), idRange (630, 641), { 655, 657, 658 }, idRange (661, 663), { 674 },
                           chineseEmpty, englishAndChinese, { 955, 956 } }) },
        { 4, 1, minus (listedIds(), { 569 }) },
        { 5, 193, frenchAndSpanishEmpty },
        { 6, 193, frenchAndSpanishEmpty },
    };

    const auto listed = listedIds();
    // The filled counts are only meaningful for exactly 470 listed rows, so the test stops here if
    // that number has changed.
    ASSERT_EQ (listed.size(), 470u);

    for (const auto& column : columns)
    {
        std::set<int> empty;
        for (int id : listed)
            if (XgetUITextCell (id, column.language).isEmpty())
                empty.insert (id);

        // The sets actually found contain listed ids only. Without removing the unlisted ones from
        // the expectation, rows such as 808 in the French range would be reported as differences.
        EXPECT_EQ (empty, minus (column.emptyIds, unlistedIds)) << "language " << column.language;
        EXPECT_EQ ((int) listed.size() - (int) empty.size(), column.filled) << "language " << column.language;
    }
}

TEST_F (UITexts514To990, UnlistedRowsHaveTextsAndShowEnglishWhereUntranslated)
{
    // These rows are filled in columns 0 to 3 and empty in 4 to 6, so Italian, French and Spanish
    // users get the English text for them.
    for (int id : unlistedIds)
    {
        EXPECT_TRUE (XgetUITextCell (id, 0).isNotEmpty()) << "row " << id;
        for (int language : { 1, 2, 3 })
            EXPECT_TRUE (XgetUITextCell (id, language).isNotEmpty()) << "row " << id << " language " << language;
        for (int language : { 4, 5, 6 })
            EXPECT_TRUE (XgetUITextCell (id, language).isEmpty()) << "row " << id << " language " << language;
    }

    // Rows whose English wording is described rather than quoted.
    for (int id : { 582, 603, 939 })
        EXPECT_TRUE (XgetUITextCell (id, 0).isNotEmpty()) << "row " << id;
    // Row 603 has to be a single word, apart from blanks around it.
    EXPECT_FALSE (XgetUITextCell (603, 0).trim().containsChar (' '));
    EXPECT_TRUE (XgetUITextCell (939, 0).contains ("Bernow"));
    EXPECT_TRUE (XgetUITextCell (939, 0).containsAnyOf ("0123456789"));
}

TEST_F (UITexts514To990, RowsGivenInEveryLanguageHoldExactly)
{
    // Reads stored cells, so row 757 is expected to be empty in column 2 although a lookup in that
    // language shows English. A language left out for a row, such as 4 for row 714, is not checked
    // here.
    struct Cell { int id; int language; const char* text; };
    const Cell cells[] = {
        { 517, 0, "Start \"Network View\"" }, { 517, 1, "开启 \"网络视图\"" }, { 517, 2, "開啟 \"網絡視圖\"" },
        { 517, 3, "Starte  \"Netzwerk Ansicht\"" }, { 517, 4, "" }, { 517, 5, "Lancer \"Network View\"" },
        { 517, 6, "Inicio \"Visualización Red\"" },
        { 569, 0, "Company :" }, { 569, 1, "公司名称：" }, { 569, 2, "公司名稱：" }, { 569, 3, "Firmen :" },
        { 569, 4, "Firma : " }, { 569, 5, "Société :" }, { 569, 6, "Empresa :" },
        { 669, 0, "All Parameters" }, { 669, 1, "执行从设备的所有参数的完全读取。" },
        { 669, 2, "執行從設備的所有參數的完全讀取。" }, { 669, 3, "Alle Parameter vom Gerät auslesen." },
        { 669, 5, "Effectuer une lecture intégrale de tous les paramètres de l'appareil." },
        { 669, 6, "Realizar la lectura completa de todos los parámetros del dispositivo" },
        { 675, 0, "    WARNING       Device Physical card configuration does not match with Design." },
        { 675, 1, "\t警告！！！！ 设备物理卡配置与设计不匹配！" }, { 675, 2, "\t警告！！！！ 設備物理卡配置與設計不匹配！" },
        { 675, 3, "WARNUNG ! ! ! Kartenkonfiguration des physikalischen Geräts stimmt nicht mit Ihrem Design überein!" },
        { 675, 5, "ATTENTION !!! La configuration de carte de l'appareil physique ne correspond pas au Design !" },
        { 675, 6, "¡¡¡Atención!!! La configuración de la tarjeta de Dispositivo Físico no coincide con el Diseño" },
        { 714, 0, "Language Setup" }, { 714, 1, "语言设置" }, { 714, 2, "語言設置" }, { 714, 3, "Sprache" },
        { 714, 5, "" }, { 714, 6, "" },
        { 726, 0, "Online\nStatus" }, { 726, 1, "在线\n状态" }, { 726, 2, "在線\n狀態" }, { 726, 3, "Online\nStatus" },
        { 726, 5, "" },
        { 757, 0, "Download Latest\nSoftware" }, { 757, 1, "下载最新\n软件" }, { 757, 2, "" },
        { 757, 3, "Lade aktuellste \nSoftware" }, { 757, 6, "" },
        { 954, 0, "Open Recent Project" }, { 954, 1, "" }, { 954, 2, "" }, { 954, 3, "" }, { 954, 5, "" },
        { 843, 0, "" }, { 843, 1, "" }, { 843, 3, "" },
    };

    for (const auto& c : cells)
        EXPECT_EQ (XgetUITextCell (c.id, c.language), utf8 (c.text)) << "row " << c.id << " language " << c.language;
}

TEST_F (UITexts514To990, EnglishCellsKeepBlanksBreaksAndQuotes)
{
    // Row 673 contains typographic quotes outside ASCII, so these English texts go through utf8 as
    // well. Leading blanks, as in " Startup", are part of the text.
    struct Row { int id; const char* text; };
    const Row rows[] = {
        { 514, "Display Startup Dialog :" },
        { 525, " Startup" },
        { 533, "Detected that this is the initial installation of the application!\n\nPlease select the region you are in." },
        { 601, "Detected new HW Mac Address " },
        { 621, " - Project Overview" },
        { 624, "FIRMWARE UPDATE IN PROGRESS.\nThis may take up to 10 minutes.\nDO NOT power off the device. When complete,\ndevice will come back online.\n \n " },
        { 673, "Parameter Read Mode sets type of data transfer from DSP to the Vistap UI. For complex Vistap designs that include more than 20 DSP-driven parameters, select ‘All Parameters’ to improve performance, otherwise select ‘Panel-Defined'" },
        { 722, "Instruction Mem " },
        { 723, "Drop in control\nobject as output\ncontrol" },
        { 748, " (Not Loaded Yet!)" },
        { 807, "No resource usage information avaialble for this device." },
        { 870, " CAN Bus ID" },
        { 925, " - Not Installed Yet." },
        { 990, "Device Resource Usage" },
    };

    for (const auto& r : rows)
        EXPECT_EQ (XgetUITextCell (r.id, 0), utf8 (r.text)) << "row " << r.id;
}

TEST_F (UITexts514To990, TranslationsAreTranslatedAndKeepTheirShape)
{
    // Words that are the same in the translation (cognates and the maker's name).
    const std::set<std::pair<int, int>> sameAsEnglish {
        { 547, 5 }, { 550, 3 }, { 552, 3 }, { 559, 5 }, { 572, 5 }, { 578, 5 },
        { 583, 1 }, { 583, 2 }, { 583, 3 }, { 583, 5 }, { 583, 6 }, { 726, 3 }, { 770, 3 }, { 802, 3 },
    };

    for (int id = firstId; id <= lastId; ++id)
    {
        const auto& english = XgetUITextCell (id, 0);
        for (int language = 1; language < XNUM_LANGUAGES; ++language)
        {
            const auto& cell = XgetUITextCell (id, language);
            if (cell.isEmpty())
                continue;

            // A translation equal to the English text usually means that a cell was filled with
            // the wrong column. The pairs above are exempt: row 726 reads "Online\nStatus" in
            // German too.
            if (sameAsEnglish.count ({ id, language }) == 0)
                EXPECT_NE (cell, english) << "row " << id << " language " << language;
            // Row 583 has the same text in both Chinese columns as in English, so it cannot be
            // expected to contain Chinese characters.
            if (language <= 2 && id != 583)
                EXPECT_TRUE (hasCjk (cell)) << "row " << id << " language " << language;
            if (language >= 3)
                EXPECT_FALSE (hasCjk (cell)) << "row " << id << " language " << language;
            // Only the number of breaks has to match, not their surroundings: German row 757 has a
            // blank in front of its break and still passes.
            EXPECT_EQ (lineBreaks (cell), lineBreaks (english)) << "row " << id << " language " << language;

            // Pieces that callers join with other texts keep their blank at the joint.
            // (675 is a whole warning whose indent the translations set their own way.)
            if (english.startsWith (" ") && id != 675)
                EXPECT_TRUE (cell.startsWith (" ")) << "row " << id << " language " << language;
            // A text ending in a line break and a blank, like row 624, uses that blank as padding
            // and not as a joint, so its translations may end differently.
            if (english.endsWith (" ") && ! english.endsWith ("\n "))
                EXPECT_TRUE (cell.endsWith (" ")) << "row " << id << " language " << language;
        }
    }
}

TEST_F (UITexts514To990, LookupShowsEnglishWhereACellIsEmpty)
{
    XsetUITextLanguage (4);
    // In these rows 569 has the only Italian text, so every other id must show its English cell.
    for (int id = firstId; id <= lastId; ++id)
        if (id != 569)
            EXPECT_EQ (XgetUIText (id), XgetUITextCell (id, 0)) << "row " << id;
    EXPECT_EQ (XgetUIText (569), "Firma : ");

    for (int language : { 5, 6 })
    {
        XsetUITextLanguage (language);
        for (int id = 712; id <= lastId; ++id)
            if (id != 955 && id != 956)
                EXPECT_EQ (XgetUIText (id), XgetUITextCell (id, 0)) << "row " << id << " language " << language;
        // The two translated rows must differ from English, which shows that the loop above
        // excludes them for a reason and that the language setting took effect.
        EXPECT_NE (XgetUIText (955), XgetUITextCell (955, 0));
        EXPECT_NE (XgetUIText (956), XgetUITextCell (956, 0));
    }

    // The two Chinese columns do not stand in for each other: an empty traditional cell shows
    // English even though the simplified one is filled.
    XsetUITextLanguage (2);
    EXPECT_EQ (XgetUIText (757), "Download Latest\nSoftware");
    XsetUITextLanguage (1);
    EXPECT_EQ (XgetUIText (757), utf8 ("下载最新\n软件"));

    for (int language = 0; language < XNUM_LANGUAGES; ++language)
    {
        XsetUITextLanguage (language);
        // Row 843 is empty in every column, English included, so a valid id gives an empty string
        // here and not the unknown text.
        EXPECT_EQ (XgetUIText (843), juce::String()) << "language " << language;
        EXPECT_EQ (XgetUIText (954), "Open Recent Project") << "language " << language;
        EXPECT_TRUE (XgetUIText (517).contains ("\"")) << "language " << language;
        // Spells out the lookup rule itself, so this check keeps holding if row 990 is translated
        // later; the column sets above would then need the change.
        EXPECT_EQ (XgetUIText (990), XgetUITextCell (990, language).isEmpty() ? XgetUITextCell (990, 0)
                                                                               : XgetUITextCell (990, language));
    }

    XsetUITextLanguage (0);
    EXPECT_EQ (XgetUIText (990), "Device Resource Usage");
    // The first id after the last row gives the fallback, which marks the upper end of the table.
    EXPECT_EQ (XgetUIText (991), "*** Unknown ***");
}

} // namespace uitexts514to990test
