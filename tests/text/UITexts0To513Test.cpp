/*
 * Pins the contents of UI rows 0 to 513 in all seven language columns. One group of tests reads
 * cells directly by id and column, which shows what is stored, including empty cells; the other
 * sets the UI language and uses the lookup, which replaces an empty cell by the English one. The
 * list of empty cells and the filled count per column describe the same table in two ways, so a
 * change to the data usually has to be made in both. The remaining tests check exact wordings and
 * rules that hold between a translation and its English cell.
 */
#include "text/XLocalisedText.h"
#include "TextTableTestSupport.h"
#include <gtest/gtest.h>
#include <set>

namespace uitexts0to513test
{

namespace
{
    juce::String utf8 (const char* s) { return juce::String (juce::CharPointer_UTF8 (s)); }

    constexpr int firstId = 0;
    constexpr int lastId = 513;
    // The order is the column order of the table, since these values are passed directly as
    // language indices.
    enum { en, zhs, zht, de, it, fr, es };

    // Which cells of rows 0..513 are empty: Italian everywhere, and these.
    bool cellShouldBeEmpty (int id, int lang)
    {
        // The sets do not overlap except for row 35, which is empty in both Chinese and German. A
        // row that loses or gains a text has to move here and in the counts of
        // FilledCellsPerColumn.
        static const std::set<int> allEmpty { 107, 108, 110, 125, 157, 158, 169, 303 };
        static const std::set<int> englishOnly { 103, 132, 133, 137 };
        static const std::set<int> englishAndChineseOnly { 153, 155, 156 };
        static const std::set<int> chineseEmpty { 35, 159 };
        static const std::set<int> germanEmpty { 35, 51, 52, 53, 55, 56, 57, 58, 59, 345, 484 };
        static const std::set<int> frenchEmpty { 344, 396 };
        static const std::set<int> spanishEmpty { 313 };

        // Has to come before the English case, because the rows in allEmpty lack even their
        // English cell.
        if (lang == it || allEmpty.count (id) > 0)
            return true;
        if (lang == en)
            return false;
        if (englishOnly.count (id) > 0)
            return true;
        // Settles these rows for every remaining language: row 153 is expected to be empty in
        // French and filled in both Chinese columns.
        if (englishAndChineseOnly.count (id) > 0)
            return lang != zhs && lang != zht;
        switch (lang)
        {
            case zhs: case zht: return chineseEmpty.count (id) > 0;
            case de: return germanEmpty.count (id) > 0;
            case fr: return frenchEmpty.count (id) > 0;
            case es: return spanishEmpty.count (id) > 0;
            default: return false;
        }
    }

    class UITexts0To513 : public ::testing::Test
    {
    protected:
        // The UI language index survives the test, so it goes back to English for whatever runs
        // next in the same process.
        void TearDown() override { XsetUITextLanguage (0); }
    };
}

TEST_F (UITexts0To513, FilledCellsPerColumn)
{
    // The counts follow from the sets above. English has 514 rows less the 8 empty ones, 506.
    // German loses another 4 English-only rows, 3 English-and-Chinese rows and 11 of its own,
    // which leaves 488.
    const int expected[XNUM_LANGUAGES] = { 506, 500, 500, 488, 0, 497, 498 };
    for (int lang = 0; lang < XNUM_LANGUAGES; ++lang)
    {
        int filled = 0;
        for (int id = firstId; id <= lastId; ++id)
            filled += XgetUITextCell (id, lang).isNotEmpty() ? 1 : 0;
        EXPECT_EQ (filled, expected[lang]) << "language " << lang;
    }
}

TEST_F (UITexts0To513, EmptyCellsAreExactlyTheListedOnes)
{
    // The comparison works in both directions: a text that turns up in a cell listed as empty
    // fails just like a missing one.
    for (int id = firstId; id <= lastId; ++id)
        for (int lang = 0; lang < XNUM_LANGUAGES; ++lang)
            EXPECT_EQ (XgetUITextCell (id, lang).isEmpty(), cellShouldBeEmpty (id, lang))
                << "id " << id << " language " << lang << " cell \"" << XgetUITextCell (id, lang) << "\"";
}

TEST_F (UITexts0To513, RowsGivenInAllSevenLanguages)
{
    // An empty string here means that the stored cell is empty; no English text is substituted
    // when a cell is read directly. Blanks count as well, such as the one at the end of the French
    // text of row 177.
    struct Row { int id; const char* cells[XNUM_LANGUAGES]; };
    const Row rows[] = {
        { 0, { "Network View", "网络模式", "網絡模式", "Netzwerk", "", "Vue Réseau", "Visualización Red" } },
        { 14, { "Exit", "关闭软件", "關閉軟件", "Programm beenden", "", "Sortir de Console", "Salir de la Consola" } },
        { 35, { "Clear", "", "", "", "", "Effacer", "Borrar" } },
        { 177, { "Drag & Move Device to change display order.\nRight mouse click on device to setup.",
                 "拖放移动设备改变显示顺序。\n鼠标右键点击设备设置。",
                 "拖放移動設備改變顯示順序。\n鼠標右鍵點擊設備設置。",
                 "Anklicken & ziehen, um die Anordnung der Geräte zu ändern.\nRechtsklick auf das Gerät für Einstellungen",
                 "",
                 "Glissez/Déposez l'Appareil pour modifier l'ordre d'affichage.\nClic droit sur l'Appareil pour le configurer ",
                 "Arrastrar y Mover Dispositivo para cambiar el orden de visualización. \nClick botón derecho ratón sobre dispositivo para configurar" } },
        { 218, { "Reboot Device", "远程重启设备", "遠程重啟設備", "Remote Reset / Zurücksetzen", "",
                 "Réinitialisation à distance de l'Appareil", "Reinicio Remoto Dispositivo" } },
        { 313, { "Online Control", "在线控制", "在線控制", "Control Online", "", "Contrôle Online", "" } },
        { 499, { "Change 3rd Party Control Object Name : \"", "更改第三方控制对象名称： \"", "更改第三方控制對象名稱： \"",
                 "3rd Party Control Object Name ändern : \"", "", "Changer Nom Objet Contrôle tierce partie",
                 "Cambiar Nombre Objeto de Control de Terceros" } },
    };
    for (const auto& r : rows)
        for (int lang = 0; lang < XNUM_LANGUAGES; ++lang)
            EXPECT_EQ (XgetUITextCell (r.id, lang), utf8 (r.cells[lang])) << "id " << r.id << " language " << lang;
}

TEST_F (UITexts0To513, EnglishCellsKeepBlanksBreaksAndQuotes)
{
    // The comparison is exact, so a trailing blank as in "Data Mem " or a double line break as in
    // row 275 is part of the expected text and must survive edits to the table.
    struct Row { int id; const char* english; };
    const Row rows[] = {
        { 38, "Remove Device From Reriveri" },
        { 122, "# of Input" },
        { 161, "Data Mem " },
        { 168, "Interface " },
        { 176, "Network View: Devices detected on all network interfaces: " },
        { 184, "You can Drag & Drop single or multiple IO points to connect up Dante flow.\n\nOr you can click on the matrix point to connect or disconnect flow" },
        { 274, "Under ONLINE mode\nSelection Not Available" },
        { 275, "Preparing to go online with hardware.\n\nPlease wait..." },
        { 284, "Input " },
        { 298, "Project: " },
        { 323, "Control Appearence / Functionality" },
        { 338, "Card Slot " },
        { 346, "-   Zoom   +" },
        { 457, "CR+LF <0x0d 0x0f>" },
        { 513, "Failed. Please check IP or port." },
    };
    for (const auto& r : rows)
        EXPECT_EQ (XgetUITextCell (r.id, en), utf8 (r.english)) << "id " << r.id;
}

TEST_F (UITexts0To513, LookupsOfTheRange)
{
    // Mixes filled cells with empty ones that fall back. French row 35 has its own "Effacer",
    // while French row 344 is empty and shows the English "Product Version :".
    struct Case { int lang; int id; const char* expected; };
    const Case cases[] = {
        { zhs, 35, "Clear" },   { zhs, 159, "Capability" }, { fr, 35, "Effacer" },
        { es, 313, "Online Control" }, { fr, 344, "Product Version :" },
        { de, 14, "Programm beenden" }, { de, 218, "Remote Reset / Zurücksetzen" },
        { de, 345, "Fixed Dante Name." }, { fr, 153, "never" }, { zht, 103, "Network IO" },
    };
    for (const auto& c : cases)
    {
        XsetUITextLanguage (c.lang);
        EXPECT_EQ (XgetUIText (c.id), utf8 (c.expected)) << "id " << c.id << " language " << c.lang;
    }
    for (int lang = 0; lang < XNUM_LANGUAGES; ++lang)
    {
        XsetUITextLanguage (lang);
        EXPECT_TRUE (XgetUIText (107).isEmpty()) << "language " << lang;
    }
}

TEST_F (UITexts0To513, ItalianShowsEnglishInEveryRow)
{
    XsetUITextLanguage (it);
    // Compares addresses, so even a row whose English text is empty, such as 107, must return its
    // English cell and not some other empty string.
    for (int id = firstId; id <= lastId; ++id)
        EXPECT_EQ (&XgetUIText (id), &XgetUITextCell (id, en)) << "id " << id;
}

TEST_F (UITexts0To513, ObjectNamePieceEndsInBlankAndQuoteExceptFrenchAndSpanish)
{
    // The first four languages end with an opening quote that a name can follow. The French and
    // Spanish cells hold no quote at all, so code that adds a closing quote cannot treat all
    // languages alike.
    for (int lang : { en, zhs, zht, de })
        EXPECT_TRUE (XgetUITextCell (499, lang).endsWith (" \"")) << "language " << lang;
    for (int lang : { fr, es })
        EXPECT_FALSE (XgetUITextCell (499, lang).containsChar ('"')) << "language " << lang;
}

TEST_F (UITexts0To513, FirmGroupTitlesFollowTheirPattern)
{
    // Checks the ending and returns the text in front of it, so that rows can be compared by that
    // name. The suffixes are plain ASCII, which makes strlen equal to the number of characters to
    // drop. A wrong ending is reported but does not stop the lambda, so a comparison after it may
    // fail as well.
    auto firm = [] (int id, const char* suffix)
    {
        const auto& text = XgetUITextCell (id, en);
        EXPECT_TRUE (text.endsWith (suffix)) << "id " << id << ": " << text;
        return text.dropLastCharacters ((int) strlen (suffix));
    };
    EXPECT_TRUE (firm (51, " Processors").isNotEmpty());
    EXPECT_TRUE (firm (53, " Processors").isNotEmpty());

    // Row 52 supplies the reference name, and rows 55 to 57 must start with exactly the same one.
    const auto second = firm (52, " Processors (Hardware)");
    EXPECT_TRUE (second.isNotEmpty());
    EXPECT_EQ (firm (55, " Amplifiers"), second);
    EXPECT_EQ (firm (56, " Speakers"), second);
    EXPECT_EQ (firm (57, " Misc. Products"), second);

    const auto shortName = firm (58, " Processors");
    EXPECT_EQ (shortName.length(), 2);
    // The longer suffix is needed here: dropping only " Processors" would leave " Network"
    // attached to the name.
    EXPECT_EQ (firm (59, " Network Processors"), shortName);
}

TEST_F (UITexts0To513, TranslationsStayInTheirColumnsAndKeepTheirJoints)
{
    for (int id = firstId; id <= lastId; ++id)
    {
        const auto& english = XgetUITextCell (id, en);
        // Starts behind the English column, because English is the reference each translation is
        // measured against.
        for (int lang = zhs; lang < XNUM_LANGUAGES; ++lang)
        {
            const auto& cell = XgetUITextCell (id, lang);
            if (cell.isEmpty())
                continue;
            // Chinese cells in the Chinese columns only.
            EXPECT_EQ (texttest::hasCjk (cell), lang == zhs || lang == zht) << "id " << id << " language " << lang;
            EXPECT_EQ (texttest::lineBreaks (cell), texttest::lineBreaks (english)) << "id " << id << " language " << lang;
            // Labels and pieces that are joined with a value keep the blank at the joint.
            if (english.startsWith (" "))
                EXPECT_TRUE (cell.startsWith (" ")) << "id " << id << " language " << lang;
            if (english.endsWith (" "))
                EXPECT_TRUE (cell.endsWith (" ")) << "id " << id << " language " << lang;
        }
    }
}

} // namespace uitexts0to513test
