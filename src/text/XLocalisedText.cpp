/*
 * Rows of UTF-8 literals compiled into the program become three tables of strings, built before
 * main, which free functions read by text id. A getter goes through its table's accessor to
 * lookup, which takes the cell of that table's current language, or the English one when it is
 * empty. After construction the cells stay as they are; the language index is what changes, and it
 * is atomic. The font pickers clamp a language index in the same way to choose a row of
 * candidates, then test that row against the installed faces.
 */
#include "text/XLocalisedText.h"
#include <atomic>

namespace
{
    // A language index outside 0..6 (a hand-edited settings file, an empty
    // chooser) reads as English.
    int clampLanguage (int index)
    {
        // A stored 9 or -1 gives 0 here, which keeps the index within a row of seven cells.
        return (index >= 0 && index < XNUM_LANGUAGES) ? index : 0;
    }

    // One row of a table as written in the data files: the id and the seven
    // cells as UTF-8 literals, in language order.
    struct RowSource
    {
        int id;
        const char* cells[XNUM_LANGUAGES];
    };

    // Closes each row list (id -1 is skipped), so a list may still be empty.
   #define endOfRows { -1, { "", "", "", "", "", "", "" } }
   // The macro brings its own trailing comma, so the rows of one include run straight on into the
   // next and endOfRows, which has none, can close the list.
   #define XTEXT_ROW(id, en, zhs, zht, de, it, fr, es) { id, { en, zhs, zht, de, it, fr, es } },

    const RowSource uiRows[] = {
       #include "text/data/ui_texts_0000_0513.inc"
       #include "text/data/ui_texts_0514_0990.inc"
        endOfRows
    };

    const RowSource messageRows[] = {
       #include "text/data/message_texts_0000_0243.inc"
       #include "text/data/message_texts_0244_0496.inc"
        endOfRows
    };

    const RowSource deviceMessageRows[] = {
       #include "text/data/device_message_texts.inc"
        endOfRows
    };

   #undef XTEXT_ROW
   #undef endOfRows

    // Holds the cells in one flat vector, seven to an id: the German cell (3) of id 2 is at 2 * 7
    // + 3 = 17. Constructor, lookup and cell must keep to the same formula.
    class TextTable
    {
    public:
        // N is deduced from the array, while rowCount sets the valid ids. An id without a source
        // row keeps its default empty strings, and of two rows with the same id the later one
        // wins.
        template <size_t N>
        TextTable (int rowCount, const RowSource (&rows)[N], const char* fallbackText)
            : numRows (rowCount),
              cells ((size_t) rowCount * XNUM_LANGUAGES),
              fallback (fallbackText)
        {
            for (const auto& r : rows)
            {
                // Drops the closing row: its id -1 would otherwise index before the start of the
                // vector.
                if (r.id < 0 || r.id >= numRows)
                    continue;
                for (int lang = 0; lang < XNUM_LANGUAGES; ++lang)
                    cells[(size_t) r.id * XNUM_LANGUAGES + (size_t) lang]
                        = juce::String (juce::CharPointer_UTF8 (r.cells[lang]));
            }
        }

        // The reference points into the table and stays valid after a language switch, but still
        // shows the text of the language it was looked up in.
        const juce::String& lookup (int id) const
        {
            if (id < 0 || id >= numRows)
                return fallback;
            // Relaxed order is enough, as the index is a lone value and the cells it selects were
            // filled during construction.
            const int lang = clampLanguage (language.load (std::memory_order_relaxed));
            const auto& cell = cells[(size_t) id * XNUM_LANGUAGES + (size_t) lang];
            if (cell.isNotEmpty())
                return cell;
            // When the English cell is empty too, the result is an empty string; the fallback text
            // is kept for ids outside the table.
            return cells[(size_t) id * XNUM_LANGUAGES];
        }

        const juce::String& cell (int id, int lang) const
        {
            // Static, because the function returns a reference that has to outlive the call.
            static const juce::String empty;
            if (id < 0 || id >= numRows || lang < 0 || lang >= XNUM_LANGUAGES)
                return empty;
            return cells[(size_t) id * XNUM_LANGUAGES + (size_t) lang];
        }

        std::atomic<int> language { 0 };

    private:
        int numRows;
        std::vector<juce::String> cells;
        juce::String fallback;
    };

    // A function-local static is built at its first use, so a static initialiser in another source
    // file that asks for a text before buildTablesAtStart has run still finds a complete table.
    TextTable& uiTable()
    {
        static TextTable t (XNUM_UI_TEXTS, uiRows, "*** Unknown ***");
        return t;
    }

    TextTable& messageTable()
    {
        static TextTable t (XNUM_MESSAGE_TEXTS, messageRows, "*** Unknown Message ***");
        return t;
    }

    TextTable& deviceMessageTable()
    {
        static TextTable t (XNUM_DEVICE_MESSAGE_TEXTS, deviceMessageRows, "*** Unknown Message ***");
        return t;
    }

    template <typename Candidate, typename NameOf>
    int firstInstalled (const Candidate (&row)[3], const juce::StringArray& installedFaces, NameOf nameOf)
    {
        // The position in the row is the order of preference. With Courier New and Times New Roman
        // installed but not Arial, the German row gives 1.
        for (int i = 0; i < 3; ++i)
            if (installedFaces.contains (juce::String (nameOf (row[i])), false))
                return i;
        return -1;
    }

    // Built before main, in the order UI, messages, device messages, language
    // names, application fonts, touch-panel fonts.
    struct BuildTablesAtStart
    {
        BuildTablesAtStart()
        {
            uiTable();
            messageTable();
            deviceMessageTable();
            XgetLanguageNames();
            XgetApplicationPreferredFonts();
            XgetTouchPanelPreferredFonts();
        }
    } buildTablesAtStart;
}

const juce::String& XgetUIText (int id) { return uiTable().lookup (id); }
const juce::String& XgetMessageText (int id) { return messageTable().lookup (id); }
const juce::String& XgetDeviceMessageText (int id) { return deviceMessageTable().lookup (id); }

// Values outside 0..6 (a settings file may hold any integer) read as English.
void XsetUITextLanguage (int index) { uiTable().language.store (index); }
void XsetMessageTextLanguage (int index) { messageTable().language.store (index); }
void XsetDeviceMessageTextLanguage (int index) { deviceMessageTable().language.store (index); }

// Returns the index as stored, not clamped: after setting 9 it gives 9, although lookups then read
// English.
int XgetUITextLanguage() { return uiTable().language.load(); }
int XgetMessageTextLanguage() { return messageTable().language.load(); }
int XgetDeviceMessageTextLanguage() { return deviceMessageTable().language.load(); }

const juce::String& XgetUITextCell (int id, int lang) { return uiTable().cell (id, lang); }
const juce::String& XgetMessageTextCell (int id, int lang) { return messageTable().cell (id, lang); }
const juce::String& XgetDeviceMessageTextCell (int id, int lang) { return deviceMessageTable().cell (id, lang); }

const juce::StringArray& XgetLanguageNames()
{
    static const juce::StringArray names { "English", "Simplify Chinese", "Traditional Chinese",
                                           "German", "Italian", "French", "Spanish" };
    return names;
}

// Returning a reference to the array keeps both dimensions in the type; firstInstalled relies on
// the 3 to accept a row.
const XPreferredFont (&XgetApplicationPreferredFonts())[XNUM_LANGUAGES][3]
{
    static const XPreferredFont fonts[XNUM_LANGUAGES][3] = {
        { { "Arial Unicode MS", 2 }, { "Arial", 2 }, { "Times New Roman", 2 } },
        { { "Arial Unicode MS", 2 }, { "Microsoft YaHei", 2 }, { "KaiTi", 2 } },
        { { "Arial Unicode MS", 2 }, { "Microsoft YaHei", 2 }, { "KaiTi", 2 } },
        { { "Arial", 2 }, { "Courier New", 2 }, { "Times New Roman", 2 } },
        { { "Arial", 2 }, { "Times New Roman", 2 }, { "Courier", 2 } },
        { { "Arial", 2 }, { "Times New Roman", 2 }, { "Courier", 2 } },
        { { "Arial", 2 }, { "Times New Roman", 2 }, { "Courier", 2 } },
    };
    return fonts;
}

const char* const (&XgetTouchPanelPreferredFonts())[XNUM_LANGUAGES][3]
{
    static const char* const fonts[XNUM_LANGUAGES][3] = {
        { "Avenir", "Arial Unicode MS", "Arial" },
        { "Arial Unicode MS", "Microsoft YaHei", "KaiTi" },
        { "Arial Unicode MS", "Microsoft YaHei", "KaiTi" },
        { "Arial", "Courier New", "Times New Roman" },
        { "Arial", "Times New Roman", "Courier" },
        { "Arial", "Times New Roman", "Courier" },
        { "Arial", "Times New Roman", "Courier" },
    };
    return fonts;
}

int XpickApplicationFontCandidate (int languageIndex, const juce::StringArray& installedFaces)
{
    // The result is a position, not a face name, so a caller has to read the name from this same
    // clamped row, and check for -1 first.
    return firstInstalled (XgetApplicationPreferredFonts()[clampLanguage (languageIndex)], installedFaces,
                           [] (const XPreferredFont& f) { return f.faceName; });
}

int XpickTouchPanelFontCandidate (int languageIndex, const juce::StringArray& installedFaces)
{
    return firstInstalled (XgetTouchPanelPreferredFonts()[clampLanguage (languageIndex)], installedFaces,
                           [] (const char* name) { return name; });
}
