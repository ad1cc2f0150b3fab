#pragma once
#include "core/Juce.h"
#include <initializer_list>

// What the spreadsheet exports share. A workbook template (an embedded named
// resource) is unpacked into a temporary folder of the data folder; the
// document writers split its worksheets around the dimension element and the
// sheet data, add their rows, write the shared-string part and the sheets
// back, and the folder is packed into the target file.
//
// No instances: static operations over process-wide state. Message thread
// only, one export at a time (prepare, rows, generate).
class XMSExcelDocWriter
{
public:
    XMSExcelDocWriter() = delete;

    // Empties the shared-string table and unpacks the named template resource
    // into <data folder>/<temporary folder name>, deleting what was there.
    static bool XprepareTempDocument (const juce::String& resourceName, const juce::String& tempFolderName);

    // Adds the text (kept exactly as given) and returns its index; a text that
    // is already listed keeps its first index. Both counts see every addition.
    static int XaddSharedString (const juce::String& text);

    // Writes the shared-string part; false when the stream refuses a write.
    static bool XwriteSharedStringFile (juce::OutputStream& stream);

    // Packs the temporary folder into the target file. The archive is built
    // beside the target, checked and then moved over it, so an existing target
    // survives every failure.
    static bool XgenerateExcelFile (const juce::String& targetPath, const juce::String& tempFolderName);

    // The packing step: every file below the folder, stored under its path
    // relative to the folder with '/' separators, deflated at level 9 with its
    // modification time.
    static bool XzipFolder (const juce::String& targetPath, const juce::File& folder);

    // --- shared by the document writers ------------------------------------------
    // One generated worksheet: the template cut around its dimension element and
    // its sheet data, and the data rows added since the last prepare.
    struct XSheetState
    {
        juce::String head;    // up to the dimension marker
        juce::String middle;  // from "<sheetViews>" up to "</sheetData>"
        juce::String tail;    // from "</sheetData>" to the end
        int rowCount = 0;
        juce::StringArray rows;

        void xreset();
    };

    enum class XSplitResult
    {
        ok,
        noDimension,
        noSheetData
    };

    // A cell of a data row: a text (escaped and added to the shared strings when
    // the row is added) or an integer.
    struct XCell
    {
        XCell (const juce::String& t) : text (t) {}
        XCell (const char* t) : text (juce::CharPointer_UTF8 (t)) {}
        XCell (int n) : isNumber (true), number (n) {}

        bool isNumber = false;
        juce::String text;
        int number = 0;
    };

    static constexpr int XFIRST_DATA_ROW = 8;

    // <data folder>/<name>.
    static juce::File xgetTempFolder (const juce::String& tempFolderName);

    // Appends a fixed text at the next index even when the text is listed
    // already, so the template's heading cells keep their indices whatever the
    // project's own texts are.
    static int xappendFixedSharedString (const juce::String& text);

    // Loads the worksheet and cuts it at the first dimension marker, the first
    // "<sheetViews>" and the first "</sheetData>".
    static XSplitResult xsplitSheet (const juce::File& sheetFile, const juce::String& dimensionMarker, XSheetState& sheet);

    // Appends one row with the cells in column order from A.
    static void xaddRow (XSheetState& sheet, std::initializer_list<XCell> cells);

    // head, the dimension element, middle, rows, tail; false at the first
    // write the stream refuses.
    static bool xwriteSheet (juce::OutputStream& stream, const XSheetState& sheet, const juce::String& dimensionMarker);

    // Deletes the part, creates its folder, writes it through the writer and
    // flushes it; false when the part cannot be made or a write fails.
    template <typename Writer>
    static bool xwritePart (const juce::File& part, Writer&& writer)
    {
        if (part.exists() && ! part.deleteRecursively (false))
            return false;

        part.getParentDirectory().createDirectory();

        juce::FileOutputStream stream (part);

        if (! part.existsAsFile() || ! stream.openedOk())
            return false;

        if (! writer (static_cast<juce::OutputStream&> (stream)))
            return false;

        stream.flush();
        return stream.getStatus().wasOk();
    }

    // --- for tests ----------------------------------------------------------------------
    static int xgetSharedStringTotalCount();
    static int xgetSharedStringUniqueCount();
    static juce::StringArray xgetSharedStrings();
    // The table's hash of a text: h = h * 101 + c over the code points, mod 2^64.
    static juce::uint64 xgetSharedStringHash (const juce::String& text);
};
