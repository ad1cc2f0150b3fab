/*
 * Guards the table of general message texts: which cells each language fills, the wording of
 * chosen rows, and the sentences that arise when callers join rows with names and numbers. Gaps
 * are examined through the cell lookup, which does not hide them, and the fallback to English
 * through the message lookup, which depends on the language set before. The expectations on gaps
 * come in two parts, ids 0 to 243 and 244 to 496, and the fill counts over the whole table must
 * agree with both.
 */
#include "text/XLocalisedText.h"
#include "TextTableTestSupport.h"
#include <gtest/gtest.h>
#include <set>

namespace messagetextstest
{

namespace
{
    // The values are the column numbers of the table, so they serve both as an argument to the
    // cell lookup and as an index into the arrays below.
    constexpr int english = 0, simplifiedChinese = 1, traditionalChinese = 2, german = 3, italian = 4,
                  french = 5, spanish = 6;

    // The literals hold characters outside ASCII, which juce::String does not decode as UTF-8 from
    // a plain char pointer.
    juce::String utf8 (const char* s) { return juce::String (juce::CharPointer_UTF8 (s)); }

    // Both ends are included: range (201, 204) gives 201, 202, 203 and 204. A last id below the
    // first gives an empty set.
    std::set<int> range (int first, int last)
    {
        std::set<int> ids;
        for (int i = first; i <= last; ++i)
            ids.insert (i);
        return ids;
    }

    // Takes the first set by value as its working copy, so the caller's set stays as it was. An id
    // found in both sets counts once.
    std::set<int> join (std::set<int> a, const std::set<int>& b)
    {
        a.insert (b.begin(), b.end());
        return a;
    }

    // Reads the cells and not the messages, since the fallback would show English text where a
    // translation is missing.
    std::set<int> emptyCells (int language, int first, int last)
    {
        std::set<int> ids;
        for (int id = first; id <= last; ++id)
            if (XgetMessageTextCell (id, language).isEmpty())
                ids.insert (id);
        return ids;
    }

    // Every test leaves the message language as it found it (English).
    class MessageTexts : public ::testing::Test
    {
    protected:
        void TearDown() override { XsetMessageTextLanguage (english); }
    };

    // Joins rows and values the way the callers build their messages, in the
    // current message language.
    juce::String compose (std::initializer_list<juce::var> pieces)
    {
        juce::String text;
        // An int piece stands for a row id, and other pieces are taken as text. A number meant as
        // a value must therefore be passed as a string: "8" is put in as it stands, while 8 would
        // fetch row 8.
        for (const auto& piece : pieces)
            text << (piece.isInt() ? XgetMessageText ((int) piece) : piece.toString());
        return text;
    }
}

TEST_F (MessageTexts, empty_cells_of_ids_0_to_243_per_language)
{
    struct Case { int language; std::set<int> empty; };
    const std::set<int> chinese = { 23, 171, 202, 203, 204, 212, 217, 219 };
    // Works out to eight ids: 171, 201 to 204, 212, 219 and 221.
    const std::set<int> frenchSpanish = join ({ 171, 212, 219, 221 }, range (201, 204));
    // The three English gaps recur in each other column, so these ids have no text in any
    // language. German comes to 15 gaps: seven single ids and two runs of four.
    const Case cases[] = {
        { english, { 171, 212, 219 } },
        { simplifiedChinese, chinese },
        { traditionalChinese, chinese },
        { german, join ({ 23, 171, 212, 219, 221, 233, 235 }, join (range (201, 204), range (228, 231))) },
        { italian, range (0, 243) },
        { french, frenchSpanish },
        { spanish, frenchSpanish },
    };
    for (const auto& c : cases)
        EXPECT_EQ (emptyCells (c.language, 0, 243), c.empty) << "language " << c.language;
}

TEST_F (MessageTexts, filled_cells_per_language_over_the_whole_table)
{
    // Follows from the gaps listed in the two tests on empty cells, out of 497 rows. English lacks
    // 3 + 2, which leaves 492. Each Chinese column lacks 8 + 27, leaving 462, and German 15 + 104,
    // leaving 378. French lacks 8 + 217 and Spanish 8 + 216, hence 272 and 273. A cell filled or
    // emptied on purpose changes the number here and the set there.
    const int expected[] = { 492, 462, 462, 378, 0, 272, 273 };
    for (int language = 0; language < XNUM_LANGUAGES; ++language)
    {
        int filled = 0;
        for (int id = 0; id < XNUM_MESSAGE_TEXTS; ++id)
            if (XgetMessageTextCell (id, language).isNotEmpty())
                ++filled;
        EXPECT_EQ (filled, expected[language]) << "language " << language;
    }
}

TEST_F (MessageTexts, placeholder_rows_show_one_english_word_everywhere)
{
    // These ids are gaps in each column but the English one, so the same word has to come back
    // whatever language is set.
    for (int id : { 202, 203, 204 })
    {
        const auto& word = XgetMessageTextCell (id, english);
        // A blank or a line break would mean that the row has become a real message, which would
        // then need translations.
        EXPECT_TRUE (word.isNotEmpty() && ! word.containsAnyOf (" \n\t")) << id;
        EXPECT_EQ (word, XgetMessageTextCell (202, english));
        for (int language = 0; language < XNUM_LANGUAGES; ++language)
        {
            XsetMessageTextLanguage (language);
            EXPECT_EQ (XgetMessageText (id), word) << id << " language " << language;
        }
    }
    XsetMessageTextLanguage (english);
    // Here English is empty as well, so the fallback has nothing to offer for these ids.
    for (int id : { 171, 212, 219 })
        for (int language = 0; language < XNUM_LANGUAGES; ++language)
            EXPECT_TRUE (XgetMessageTextCell (id, language).isEmpty()) << id;
}

TEST_F (MessageTexts, empty_cells_of_ids_244_to_496_per_language)
{
    struct Case { int language; std::set<int> empty; };
    // From 281 on, French and Spanish show English, the rows 367-370 and 374-380
    // (absent from the listed rows) included.
    const std::set<int> frenchSpanishTail = range (281, 496);
    // French has one gap more than Spanish, row 254. The Chinese columns end at 472 and the German
    // one at 400, so rows above 472 exist in English alone.
    const Case cases[] = {
        { english, { 297, 438 } },
        { simplifiedChinese, join ({ 297, 397, 438 }, range (473, 496)) },
        { traditionalChinese, join ({ 297, 397, 438 }, range (473, 496)) },
        { german, join ({ 259, 290, 297, 312, 313, 315, 360, 361 }, range (401, 496)) },
        { italian, range (244, 496) },
        { french, join ({ 254 }, frenchSpanishTail) },
        { spanish, frenchSpanishTail },
    };
    for (const auto& c : cases)
        EXPECT_EQ (emptyCells (c.language, 244, 496), c.empty) << "language " << c.language;
}

TEST_F (MessageTexts, fill_counts_of_listed_ids_244_to_496)
{
    // The rows listed for 244..496 leave out 367-370 and 374-380.
    const std::set<int> omitted = join (range (367, 370), range (374, 380));
    // 253 ids less the 11 left out are 242. English lacks 297 and 438, which gives 240. For
    // French, the 11 rows left out are gaps themselves, so 217 - 11 = 206 gaps remain and 242 -
    // 206 = 36 cells are filled.
    const int expected[] = { 240, 215, 215, 138, 0, 36, 37 };
    for (int language = 0; language < XNUM_LANGUAGES; ++language)
    {
        int filled = 0;
        for (int id = 244; id <= 496; ++id)
            if (omitted.count (id) == 0 && XgetMessageTextCell (id, language).isNotEmpty())
                ++filled;
        EXPECT_EQ (filled, expected[language]) << "language " << language;
    }
    // The rows left out of the count must still have English text, because French and Spanish fall
    // back to it there.
    for (int id : omitted)
        EXPECT_TRUE (XgetMessageTextCell (id, english).isNotEmpty()) << id;
}

TEST_F (MessageTexts, english_of_network_and_coefficient_file_messages)
{
    // Row 403 ends in a blank and row 404 begins with one, which leaves room for a number between
    // them: "... data is : 300 which is larger ...". Trimming either text would run the words
    // together.
    const std::pair<int, const char*> rows[] = {
        { 351, "IP or gateway or subnet mask address cannot be 0.0.0.0. Please fix the issue and try again." },
        { 352, "IP and gateway need to be on the same network segment. Please fix the issue and try again." },
        { 401, "Cannot open file : " },
        { 402, "No coefficient data available in file! Please select the correct file and retry." },
        { 403, "Number of coefficient data is : " },
        { 404, " which is larger than the max number of Tap defined in FIR filter. Either increase the number of Tap or decrease the number of coefficients in file." },
    };
    // Each row is read both ways. The message lookup needs English to be the current language,
    // which the fixture restores after each test.
    for (const auto& [id, text] : rows)
    {
        EXPECT_EQ (XgetMessageTextCell (id, english), juce::String (text)) << id;
        EXPECT_EQ (XgetMessageText (id), juce::String (text)) << id;
    }
}

TEST_F (MessageTexts, rows_given_in_every_language)
{
    // The cells stand in column order, so the index is the language. The empty strings expect a
    // real gap and have to be kept, or the texts after them would move to the wrong language.
    struct Row { int id; const char* cells[XNUM_LANGUAGES]; };
    const Row rows[] = {
        { 1, { "Open Project Error", "打开项目错误", "開啟項目錯誤", "Fehler beim Öffnen des Projekts", "",
               "Erreur lors de l'ouverture du Projet", "Error de Apertura de Proyecto" } },
        { 8, { "\n\nError Setting Project ONLINE:\n\nPlease fix the following error and retry.\n\n",
               "\n\n错误设置项目联机：\n\n请修正以下错误，然后重试！\n\n",
               "\n\n錯誤設置項目聯機：\n\n請修正以下錯誤，然後重試！\n\n",
               "\n\nFehler beim ONLINE schalten des Projekts:\n\nBitte beheben Sie folgende Fehler und versuchen Sie es dann erneut!\n\n",
               "",
               "\n\nErreur lors du passage ONLINE du Projet :\n\nVeuillez corriger l'erreur suivante et réessayer !\n\n",
               "\n\nError Configurando el Proyecto ONLINE:\n\nPor favor solucione el siguiente error y vuélvalo a intentar\n\n" } },
        { 12, { "Device \"", "设备 \"", "設備 \"", "Gerät \"", "", "Appareil \"", "Dispositivo \"" } },
        { 65, { "Parameter count exceed system limit. Count is: ", "参数数量超出系统限制。计数是：", "參數數量超出系統限制。計數是：",
                "Parameteranzahl überschreitet Systemlimit. Anzahl ist: ", "",
                "Le nombre de Paramètres dépasse les limites du système. Il est de :",
                "El conteo de parámetros excede el límite del sistema. El número es: " } },
        { 100, { " to ", " 到 ", " 到 ", " zu ", "", " vers ", " a " } },
        { 247, { "Upgrade failure, user aborted.", "升级失败，用户中止！", "升級失敗，用戶中止！",
                 "Upgrade Fehler - Benutzerabbruch", "", "Échec de la mise à jour, abandon par l'utilisateur .",
                 "¡Fallo de actualización, abortado por el usuario." } },
        { 310, { "CRC Check error. Abort.", "CRC校验错误。中止！", "CRC校驗錯誤。中止！", "CRC Check Error. Abbruch.", "", "", "" } },
        { 401, { "Cannot open file : ", "不能打开文件 : ", "不能打開文件 : ", "", "", "", "" } },
        { 414, { ".", ". 无法在卡中添加更多模拟点。", ". 無法在卡中添加更多模擬點。", "", "", "", "" } },
        { 495, { "Estimated phantom power usage exceeds device maximum of ", "", "", "", "", "", "" } },
    };
    for (const auto& row : rows)
        for (int language = 0; language < XNUM_LANGUAGES; ++language)
            EXPECT_EQ (XgetMessageTextCell (row.id, language), utf8 (row.cells[language]))
                << "id " << row.id << " language " << language;
}

TEST_F (MessageTexts, lookup_falls_back_to_english_and_past_the_last_row)
{
    // Row 414 is just a full stop in English, while Chinese adds a sentence of its own. German has
    // a gap there and so gets only the full stop.
    XsetMessageTextLanguage (german);
    EXPECT_EQ (XgetMessageText (414), juce::String ("."));
    XsetMessageTextLanguage (french);
    EXPECT_EQ (XgetMessageText (310), juce::String ("CRC Check error. Abort."));
    // Row 254 is a gap in French but filled in Spanish.
    EXPECT_EQ (XgetMessageText (254), juce::String ("Upgrade failure: System Error."));
    XsetMessageTextLanguage (simplifiedChinese);
    EXPECT_EQ (XgetMessageText (414), utf8 (". 无法在卡中添加更多模拟点。"));

    for (int language = 0; language < XNUM_LANGUAGES; ++language)
    {
        XsetMessageTextLanguage (language);
        // 496 is the last row, so 497 and -1 test both limits, and do so in each language since
        // the unknown text does not depend on it.
        EXPECT_TRUE (XgetMessageText (496).isNotEmpty());
        EXPECT_EQ (XgetMessageText (497), juce::String ("*** Unknown Message ***"));
        EXPECT_EQ (XgetMessageText (-1), juce::String ("*** Unknown Message ***"));
        // An id inside the table whose English cell is empty gives an empty string, not the text
        // for unknown ids.
        EXPECT_TRUE (XgetMessageText (297).isEmpty());
        EXPECT_TRUE (XgetMessageText (438).isEmpty());
    }

    // The Italian column is empty throughout, so this loop takes each row through the fallback.
    XsetMessageTextLanguage (italian);
    for (int id = 0; id < XNUM_MESSAGE_TEXTS; ++id)
        ASSERT_EQ (XgetMessageText (id), XgetMessageTextCell (id, english)) << id;
}

// Pieces that callers join keep the line breaks at their ends in every language,
// or the joined message would lose or gain blank lines.
TEST_F (MessageTexts, translations_keep_line_breaks_at_both_ends)
{
    // The number of line breaks is the length lost by trimming them: "\n\nError" has 7 characters,
    // 5 after trimming, so 2 lead.
    auto leading = [] (const juce::String& s) { return s.length() - s.trimCharactersAtStart ("\n").length(); };
    auto trailing = [] (const juce::String& s) { return s.length() - s.trimCharactersAtEnd ("\n").length(); };
    for (int id = 0; id < XNUM_MESSAGE_TEXTS; ++id)
    {
        const auto& reference = XgetMessageTextCell (id, english);
        for (int language = 1; language < XNUM_LANGUAGES; ++language)
        {
            const auto& cell = XgetMessageTextCell (id, language);
            // A gap has no line breaks of its own to compare; the lookup gives the English text
            // with its own.
            if (cell.isEmpty())
                continue;
            EXPECT_EQ (leading (cell), leading (reference)) << "id " << id << " language " << language;
            EXPECT_EQ (trailing (cell), trailing (reference)) << "id " << id << " language " << language;
        }
    }
}

TEST_F (MessageTexts, compositions_quote_names_in_every_language)
{
    for (int language = 0; language < XNUM_LANGUAGES; ++language)
    {
        XsetMessageTextLanguage (language);
        // The names are passed without quotes, so these must come from the rows: 386 ends with the
        // opening one, 387 closes it and opens the next, and 388 begins with the closing one. A
        // translation that drops a quote fails here.
        const auto panel = compose ({ 386, "Lobby", 387, "DSP-1", 388 });
        EXPECT_TRUE (panel.contains ("\"Lobby\"")) << panel;
        EXPECT_TRUE (panel.contains ("\"DSP-1\"")) << panel;

        // Row 12 brings the opening quote and row 15 has to begin with the closing one.
        const auto unmapped = compose ({ 12, "Amp 4", 15 });
        EXPECT_TRUE (unmapped.startsWith (XgetMessageText (12) + "Amp 4\"")) << unmapped;
        EXPECT_TRUE (unmapped.endsWith (XgetMessageText (15))) << unmapped;

        // Row 415 follows the same name, so it also begins with the closing quote, and it has to
        // end in a blank line, whichever language is set.
        const auto overLimit = compose ({ 12, "Amp 4", 415 });
        EXPECT_TRUE (overLimit.contains ("\"Amp 4\"")) << overLimit;
        EXPECT_TRUE (overLimit.endsWith ("\n\n")) << overLimit;

        // Here the caller supplies the quotes and the rows must not add any next to them. In
        // English the middle reads "Old" to "New", each name in its quotes, and row 36 has to
        // start with a line break.
        const auto rename = compose ({ 99, "\"Old\"", 100, "\"New\"", 36 });
        EXPECT_TRUE (rename.contains ("\"Old\"" + XgetMessageText (100) + "\"New\"\n")) << rename;

        const auto templates = compose ({ 416, "Amp 4", 417 });
        EXPECT_TRUE (templates.contains ("\"Amp 4\"")) << templates;

        // The quotes belong to rows 421 and 422 here, as they do to 416 and 417 above.
        const auto interfaceSwitch = compose ({ 421, "eth0", 422 });
        EXPECT_TRUE (interfaceSwitch.contains ("\"eth0\"")) << interfaceSwitch;
    }

    XsetMessageTextLanguage (german);
    // Compares the whole sentence, so a blank missing or doubled where the pieces meet shows up as
    // well.
    EXPECT_EQ (compose ({ 12, "Amp 4", 15 }),
               utf8 ("Gerät \"Amp 4\" ist noch KEINEM physischen Gerät zugeordnet. Bitte ordnen Sie das Gerät einem physischen Gerät zu."));

    // Row 65 ends in a colon without a blank in French and Chinese, with one in English.
    XsetMessageTextLanguage (french);
    EXPECT_TRUE (compose ({ 65, "4100" }).endsWith (":4100"));
    XsetMessageTextLanguage (english);
    EXPECT_TRUE (compose ({ 65, "4100" }).endsWith (": 4100"));

    XsetMessageTextLanguage (simplifiedChinese);
    // Joins two translated rows around the value; the full stop and the blank after the 8 are the
    // start of row 414.
    EXPECT_EQ (compose ({ 412, "8", 414 }), utf8 ("模拟输入通道数最多限制为 8. 无法在卡中添加更多模拟点。"));
    XsetMessageTextLanguage (german);
    // German has gaps in both rows, so the whole sentence is English, and the English row 414 adds
    // only the full stop.
    EXPECT_EQ (compose ({ 412, "8", 414 }), juce::String ("The number of analog input channels is limited to a maximum of 8."));
}

TEST_F (MessageTexts, translations_stay_in_their_columns)
{
    for (int id = 0; id < XNUM_MESSAGE_TEXTS; ++id)
    {
        // Starts behind the English column, which is the reference and not a translation.
        for (int language = simplifiedChinese; language < XNUM_LANGUAGES; ++language)
        {
            const auto& cell = XgetMessageTextCell (id, language);
            // 61 is the product's name, the same in every language.
            if (cell.isEmpty() || id == 61)
                continue;
            const bool chinese = language == simplifiedChinese || language == traditionalChinese;
            // A Chinese text in a European column fails, and so does a European text in a Chinese
            // one. Gaps are skipped above, as they say nothing about the column.
            EXPECT_EQ (texttest::hasCjk (cell), chinese) << "id " << id << " language " << language;
        }
    }
    // Row 61 is left out of the loop, so its one rule is checked here: the Chinese cell repeats
    // the English one, where the loop would have demanded Chinese characters.
    EXPECT_EQ (XgetMessageTextCell (61, simplifiedChinese), XgetMessageTextCell (61, english));
}

} // namespace messagetextstest
