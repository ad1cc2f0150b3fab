/*
 * Pins down the table of device message texts, with one row per message id and one column per
 * language. Two ways of reading it are compared: the cell lookup, which shows a gap as an empty
 * string, and the message lookup, which uses the language set before and puts the English text in
 * place of a gap. The tests check which cells are filled, the exact wording of chosen rows, the
 * form of the translations, and the lookup with its fallback and its limits.
 */
#include "text/XLocalisedText.h"
#include "TextTableTestSupport.h"
#include <gtest/gtest.h>
#include <set>

using namespace texttest;

namespace
{
    class DeviceMessageTexts : public ::testing::Test
    {
    protected:
        // The chosen language outlives a test, so it goes back to 0 (English) for the next one.
        void TearDown() override { XsetDeviceMessageTextLanguage (0); }
    };

    // What is expected of one column. The count and the ids are written down separately and must
    // add up to the number of rows.
    struct ColumnFill
    {
        int language;
        int filled;
        std::set<int> emptyIds;
    };
}

TEST_F (DeviceMessageTexts, EachColumnIsFilledExceptInItsListedRows)
{
    const std::set<int> everyRow = idRange (0, XNUM_DEVICE_MESSAGE_TEXTS - 1);
    // For column 3, 14 single ids and the 37 ids from 194 to 230 make 51 gaps, and 231 - 51 = 180
    // filled cells. Column 0 has no gaps and 231 filled cells, which also fixes the number of
    // rows. Adding, removing or filling a row means changing both figures here.
    const ColumnFill columns[] = {
        { 0, 231, {} },
        { 1, 221, idRange (221, 230) },
        { 2, 220, unite ({ { 38 }, idRange (221, 230) }) },
        { 3, 180, unite ({ { 72, 115, 118, 143, 144, 157, 158, 159, 163, 164, 165, 166, 170, 179 }, idRange (194, 230) }) },
        { 4, 0, everyRow },
        { 5, 34, idRange (34, 230) },
        { 6, 34, idRange (34, 230) },
    };

    for (const auto& column : columns)
    {
        std::set<int> empty;
        for (int id = 0; id < XNUM_DEVICE_MESSAGE_TEXTS; ++id)
            if (XgetDeviceMessageTextCell (id, column.language).isEmpty())
                empty.insert (id);

        // Comparing the sets shows in the failure output which ids differ; the count alone would
        // miss one gap traded for another.
        EXPECT_EQ (empty, column.emptyIds) << "language " << column.language;
        EXPECT_EQ (XNUM_DEVICE_MESSAGE_TEXTS - (int) empty.size(), column.filled) << "language " << column.language;
    }
}

TEST_F (DeviceMessageTexts, RowsGivenInEveryLanguageHoldExactly)
{
    struct Cell { int id; int language; const char* text; };
    // An empty text here expects a gap in the cell itself, not the English text that the message
    // lookup would give, as for row 38 in language 2.
    const Cell cells[] = {
        { 0, 0, "Device not Online." }, { 0, 1, "设备不在线." }, { 0, 2, "設備不在線." },
        { 0, 3, "Gerät nicht Online." }, { 0, 4, "" }, { 0, 5, "Appareil pas Online." },
        { 0, 6, "¡Dispositivo no OnLine." },
        { 1, 0, "Device not Ready." }, { 1, 1, "设备未准备." }, { 1, 2, "設備未準備." },
        { 1, 3, "noch kein Projekt hochgeladen." }, { 1, 5, "Aucun Projet chargé ." },
        { 1, 6, "¡Dispositivo no Preparado." },
        { 3, 0, "Device not login." }, { 3, 1, "设备未登录." }, { 3, 2, "設備未登錄." },
        { 3, 3, "Passwortschutz." }, { 3, 5, "Protection par mot de passe ." },
        { 3, 6, "¡Dispositivo protegido con contraseña." },
        { 38, 0, "Maximize Window" }, { 38, 1, "最大化窗口" }, { 38, 2, "" },
        { 38, 3, "Fenster maximieren" }, { 38, 5, "" }, { 38, 6, "" },
        { 84, 0, "DSP processing resource usage (MIPS) in core " }, { 84, 1, "DSP处理资源使用（MIPS）情况 " },
        { 84, 2, "DSP處理資源使用（MIPS）情況 " }, { 84, 3, "DSP Prozessorauslastung (MIPS) in Kern " },
        { 84, 5, "" },
        { 230, 0, "Estimated Phantom Power usage assuming maximum of 10mA per powered microphone." },
        { 230, 1, "" }, { 230, 2, "" }, { 230, 3, "" },
    };

    for (const auto& c : cells)
        EXPECT_EQ (XgetDeviceMessageTextCell (c.id, c.language), utf8 (c.text)) << "row " << c.id << " language " << c.language;
}

TEST_F (DeviceMessageTexts, EnglishCellsKeepTheirExactForm)
{
    EXPECT_EQ (XgetDeviceMessageTextCell (21, 0),
               "Arrange opened windows in Tile mode\n(Available only when opened windows is less than or equal to 4)");
    EXPECT_EQ (XgetDeviceMessageTextCell (24, 0),
               "Detected outdated firmware version, may still be compatible with the software, recommend to upgrade device firmware.\n");
    EXPECT_EQ (XgetDeviceMessageTextCell (152, 0),
               "When enabled for a password protected page, the page will auto logout after the specified time period. ");
    // Cuts out what stands between the first "Otherwise a " and the next " text", so only the
    // arrow is compared and not the long text around it.
    EXPECT_EQ (XgetDeviceMessageTextCell (172, 0).fromFirstOccurrenceOf ("Otherwise a ", false, false).upToFirstOccurrenceOf (" text", false, false),
               "<-->");
    EXPECT_EQ (XgetDeviceMessageTextCell (173, 0).fromLastOccurrenceOf ("which ", false, false),
               "send '0' or '1' to the target.");
    EXPECT_TRUE (XgetDeviceMessageTextCell (179, 0).endsWith ("\n\nNote: that each channel can only be connected to one and only one other channel"));
    EXPECT_EQ (XgetDeviceMessageTextCell (224, 0), "The timeout period for the master password. ");
}

TEST_F (DeviceMessageTexts, TranslationsAreTranslatedAndKeepLineBreaksAndJoins)
{
    for (int id = 0; id < XNUM_DEVICE_MESSAGE_TEXTS; ++id)
    {
        const auto& english = XgetDeviceMessageTextCell (id, 0);
        for (int language = 1; language < XNUM_LANGUAGES; ++language)
        {
            const auto& cell = XgetDeviceMessageTextCell (id, language);
            if (cell.isEmpty())
                continue;

            // A cell that merely repeats the English fails: a missing translation has to stay
            // empty and leave the rest to the fallback.
            EXPECT_NE (cell, english) << "row " << id << " language " << language;
            EXPECT_EQ (lineBreaks (cell), lineBreaks (english))
                << "row " << id << " language " << language;
            // Holds in both directions: columns 1 and 2 must contain Chinese characters, columns 3
            // and up must not, which catches text put in the wrong column.
            EXPECT_EQ (language <= 2, hasCjk (cell)) << "row " << id << " language " << language;
            // Rows that callers complete with a value keep the blank at their end.
            if (english.endsWith (" ") && id >= 84 && id <= 87)
                EXPECT_TRUE (cell.endsWith (" ")) << "row " << id << " language " << language;
        }
    }
}

TEST_F (DeviceMessageTexts, LookupFallsBackToEnglishAndOutsideTheTable)
{
    // Column 4 has no text at all, so each of these lookups has to come from the English column.
    XsetDeviceMessageTextLanguage (4);
    for (int id = 0; id < XNUM_DEVICE_MESSAGE_TEXTS; ++id)
        EXPECT_EQ (XgetDeviceMessageText (id), XgetDeviceMessageTextCell (id, 0)) << "row " << id;

    // Within one language the fallback works row by row: 38 is a gap in column 2, while row 0 is
    // filled.
    XsetDeviceMessageTextLanguage (2);
    EXPECT_EQ (XgetDeviceMessageText (38), "Maximize Window");
    EXPECT_EQ (XgetDeviceMessageText (0), utf8 ("設備不在線."));

    XsetDeviceMessageTextLanguage (1);
    for (int id = 221; id <= 230; ++id)
        EXPECT_EQ (XgetDeviceMessageText (id), XgetDeviceMessageTextCell (id, 0)) << "row " << id;
    // The row's own blank at the end separates the text from the appended value.
    EXPECT_EQ (XgetDeviceMessageText (84) + "1.", utf8 ("DSP处理资源使用（MIPS）情况 1."));

    XsetDeviceMessageTextLanguage (5);
    EXPECT_EQ (XgetDeviceMessageText (1), utf8 ("Aucun Projet chargé ."));
    // 34 is the first gap in column 5, just behind its last filled row.
    EXPECT_EQ (XgetDeviceMessageText (34), "Edit Project Web Interface Configuration");

    XsetDeviceMessageTextLanguage (0);
    EXPECT_EQ (XgetDeviceMessageText (84) + "1.", "DSP processing resource usage (MIPS) in core 1.");
    // 231 is the first id past the end and -1 the last before the start; both give the fixed text
    // instead of a cell.
    EXPECT_EQ (XgetDeviceMessageText (231), "*** Unknown Message ***");
    EXPECT_EQ (XgetDeviceMessageText (-1), "*** Unknown Message ***");
    EXPECT_EQ (XgetDeviceMessageText (230), "Estimated Phantom Power usage assuming maximum of 10mA per powered microphone.");
}
