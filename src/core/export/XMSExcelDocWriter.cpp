/*
 * Holds what the workbook writers share: unpacking a template, a process-wide string table,
 * splitting and rewriting a sheet, and packing the folder into an archive. A workbook starts with
 * XprepareTempDocument, which clears the table and refills the temporary folder. xsplitSheet then
 * cuts a sheet into head, middle and tail, xaddRow builds row text whose cells refer to the table
 * by index, and xwriteSheet joins the pieces with the rows between middle and tail.
 * XgenerateExcelFile finally zips the folder and lets the archive replace the target only after it
 * has been compared with the files.
 */
#include "core/export/XMSExcelDocWriter.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include <unordered_map>
#include <vector>

namespace
{
    // New rows go directly before the end marker, and the text from the views marker up to it is
    // kept from the template.
    const char* const XSHEET_VIEWS_MARKER = "<sheetViews>";
    const char* const XSHEET_DATA_END_MARKER = "</sheetData>";
    const char* const XSPREADSHEET_NAMESPACE = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

    // The process-wide shared-string table. Texts are found through their
    // hash; equal hashes of different texts share a bucket and stay apart.
    struct XSharedStringTable
    {
        // A text's position is the index that the cells store, so entries may only be added at the
        // end.
        juce::StringArray texts;
        // Counts every use of a text, repeats included, while uniqueCount counts the stored
        // entries.
        int totalCount = 0;
        int uniqueCount = 0;
        std::unordered_map<juce::uint64, std::vector<int>> indexMap;

        void clear()
        {
            texts.clearQuick();
            totalCount = 0;
            uniqueCount = 0;
            indexMap.clear();
        }

        int find (juce::uint64 hash, const juce::String& text) const
        {
            // The hash only picks the bucket; the texts themselves are compared, so two texts with
            // equal hashes never share an index.
            const auto it = indexMap.find (hash);

            if (it != indexMap.end())
                for (const int index : it->second)
                    if (texts[index] == text)
                        return index;

            return -1;
        }

        int append (juce::uint64 hash, const juce::String& text)
        {
            // Equals the position the text is about to get, because texts and uniqueCount grow and
            // are cleared together.
            const int index = uniqueCount;
            texts.add (text);
            ++uniqueCount;

            // The first index of a text is the one later additions find.
            if (find (hash, text) < 0)
                indexMap[hash].push_back (index);

            return index;
        }
    };

    XSharedStringTable& sharedStrings()
    {
        // Created on first use and kept until the program ends; callers get a reference and change
        // the same table.
        static XSharedStringTable table;
        return table;
    }

    bool write (juce::OutputStream& stream, const juce::String& text)
    {
        return XUtility::XwriteStringToStream (stream, text);
    }

    // Columns are single letters, so a row may have at most 26 cells.
    const char* const columnLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // Reads the archive just written and compares every entry with its file.
    bool archiveHoldsFiles (const juce::File& archiveFile, const juce::Array<juce::File>& files,
                            const juce::StringArray& storedNames)
    {
        juce::MemoryBlock archive;

        if (! archiveFile.loadFileAsData (archive) || archive.getSize() == 0)
            return false;

        {
            // The stream reads the block in place without copying it, so archive must outlive both
            // objects. The entry count is compared first, because the loop below looks only for
            // expected names and would not notice an extra entry.
            juce::MemoryInputStream source (archive, false);
            juce::ZipFile zip (source);

            if (zip.getNumEntries() != files.size())
                return false;
        }

        for (int i = 0; i < files.size(); ++i)
        {
            juce::MemoryBlock original;

            if (! files[i].loadFileAsData (original))
                return false;

            // An empty file has no content to compare; its entry must exist and state a size of 0.
            if (original.getSize() == 0)
            {
                juce::MemoryInputStream source (archive, false);
                juce::ZipFile zip (source);
                const auto* entry = zip.getEntry (storedNames[i]);

                if (entry == nullptr || entry->uncompressedSize != 0)
                    return false;

                continue;
            }

            juce::MemoryBlock packed;

            // Unpacks the entry and compares it byte by byte with the file on disk.
            if (! XUtility::XunzipEntry (archive.getData(), archive.getSize(), storedNames[i], packed)
                || packed != original)
                return false;
        }

        return true;
    }
}

//==============================================================================
void XMSExcelDocWriter::XSheetState::xreset()
{
    head.clear();
    middle.clear();
    tail.clear();
    rowCount = 0;
    rows.clearQuick();
}

juce::File XMSExcelDocWriter::xgetTempFolder (const juce::String& tempFolderName)
{
    const auto dataFolder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    const auto path = dataFolder + "/" + tempFolderName;

    // A juce::File must be built from an absolute path; for a relative one the callers get an
    // empty File and test for it.
    if (! juce::File::isAbsolutePath (path))
        return {};

    return juce::File (path);
}

//==============================================================================
bool XMSExcelDocWriter::XprepareTempDocument (const juce::String& resourceName, const juce::String& tempFolderName)
{
    const auto folder = xgetTempFolder (tempFolderName);

    // Indices of the previous workbook become invalid here, even if the unpacking below fails.
    sharedStrings().clear();

    // Everything found in the folder is packed later, so leftovers of an earlier run would end up
    // in the new workbook. The false keeps the deletion from following symbolic links.
    if (folder != juce::File() && folder.exists())
        folder.deleteRecursively (false);

    folder.createDirectory();

    int size = 0;
    const char* data = XResources::XgetNamedResource (resourceName, size);

    // The order matters: the resource and the folder are checked before XunzipToFolder uses them.
    if (data == nullptr || folder == juce::File() || ! XUtility::XunzipToFolder (data, (size_t) size, folder))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XMSExcelDocWriter::XprepareTempDocument: Error unzip resource: " + resourceName);
        return false;
    }

    return true;
}

//==============================================================================
juce::uint64 XMSExcelDocWriter::xgetSharedStringHash (const juce::String& text)
{
    juce::uint64 hash = 0;

    // Multiplies by 101 and adds the next character's code: "AB" gives 65 * 101 + 66 = 6631, and
    // an empty text gives 0. Long texts wrap around at 64 bits, which is harmless because find
    // compares the texts too.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        hash = hash * 101u + (juce::uint64) p.getAndAdvance();

    return hash;
}

int XMSExcelDocWriter::XaddSharedString (const juce::String& text)
{
    auto& table = sharedStrings();
    // Counted before the search, so a text added three times raises the total by 3 but takes one
    // entry, and all three calls return the same index.
    ++table.totalCount;

    const auto hash = xgetSharedStringHash (text);
    const int found = table.find (hash, text);

    if (found >= 0)
        return found;

    return table.append (hash, text);
}

int XMSExcelDocWriter::xappendFixedSharedString (const juce::String& text)
{
    // Skips the search, so two equal fixed texts take two entries and the indices the template
    // expects stay fixed. A later XaddSharedString of that text returns the first of them.
    auto& table = sharedStrings();
    ++table.totalCount;
    return table.append (xgetSharedStringHash (text), text);
}

int XMSExcelDocWriter::xgetSharedStringTotalCount()
{
    return sharedStrings().totalCount;
}

int XMSExcelDocWriter::xgetSharedStringUniqueCount()
{
    return sharedStrings().uniqueCount;
}

juce::StringArray XMSExcelDocWriter::xgetSharedStrings()
{
    return sharedStrings().texts;
}

bool XMSExcelDocWriter::XwriteSharedStringFile (juce::OutputStream& stream)
{
    const auto& table = sharedStrings();

    if (! write (stream, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")
        || ! write (stream, "\n")
        || ! write (stream, "<sst xmlns=\"")
        || ! write (stream, XSPREADSHEET_NAMESPACE)
        || ! write (stream, "\" ")
        || ! write (stream, "count=\"")
        || ! write (stream, juce::String (table.totalCount))
        || ! write (stream, "\" uniqueCount=\"")
        || ! write (stream, juce::String (table.uniqueCount))
        || ! write (stream, "\">"))
        return false;

    // Entries are written in index order and without escaping, so texts must already be escaped
    // when they enter the table.
    for (const auto& text : table.texts)
        if (! write (stream, "<si><t>" + text + "</t></si>"))
            return false;

    return write (stream, "</sst>");
}

//==============================================================================
XMSExcelDocWriter::XSplitResult XMSExcelDocWriter::xsplitSheet (const juce::File& sheetFile,
                                                                const juce::String& dimensionMarker,
                                                                XSheetState& sheet)
{
    // A file that cannot be read leaves no bytes; the text is then empty, no marker is found and
    // the result is noDimension.
    juce::MemoryBlock bytes;
    sheetFile.loadFileAsData (bytes);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());

    const int dimension = text.indexOf (dimensionMarker);

    if (dimension < 0)
        return XSplitResult::noDimension;

    // Ends before the dimension element. The middle starts only at the views, so the template's
    // old dimension is in neither piece and xwriteSheet puts a new one between them.
    sheet.head = text.substring (0, dimension);

    const int views = text.indexOf (XSHEET_VIEWS_MARKER);
    const int dataEnd = text.indexOf (XSHEET_DATA_END_MARKER);

    // A sheet without its views has no data end after them either.
    if (dataEnd < 0 || views < 0 || ! (views < dataEnd))
        return XSplitResult::noSheetData;

    // Rows that the template already has, such as its headings, stay at the end of the middle; the
    // tail begins with the closing sheetData tag.
    sheet.middle = text.substring (views, dataEnd);
    sheet.tail = text.substring (dataEnd);
    return XSplitResult::ok;
}

void XMSExcelDocWriter::xaddRow (XSheetState& sheet, std::initializer_list<XCell> cells)
{
    ++sheet.rowCount;
    // The first row added gets the number XFIRST_DATA_ROW, the second one more, and so on.
    const int r = sheet.rowCount + XFIRST_DATA_ROW - 1;
    const juce::String rowNumber (r);

    juce::String row;
    row << "<row r=\"" << rowNumber << "\" spans=\"1:" << (int) cells.size() << "\" x14ac:dyDescent=\"0.45\">";

    int column = 0;

    for (const auto& cell : cells)
    {
        row << "<c r=\"" << juce::String::charToString ((juce::juce_wchar) columnLetters[column++]) << rowNumber;

        // A number is written as the cell's value. A text is replaced by its index in the
        // shared-string table, and t="s" tells the reader to look it up there.
        if (cell.isNumber)
            row << "\"><v>" << cell.number;
        else
            row << "\" t=\"s\"><v>" << XaddSharedString (XUtility::XescapeXMLText (cell.text));

        row << "</v></c>";
    }

    row << "</row>";
    sheet.rows.add (row);
}

bool XMSExcelDocWriter::xwriteSheet (juce::OutputStream& stream, const XSheetState& sheet,
                                     const juce::String& dimensionMarker)
{
    // The dimension ends at the last used row: with 3 rows that is XFIRST_DATA_ROW + 2, with none
    // the row just above the first data row.
    if (! write (stream, sheet.head)
        || ! write (stream, dimensionMarker + juce::String (sheet.rowCount + XFIRST_DATA_ROW - 1) + "\"/>")
        || ! write (stream, sheet.middle))
        return false;

    for (const auto& row : sheet.rows)
        if (! write (stream, row))
            return false;

    return write (stream, sheet.tail);
}

//==============================================================================
bool XMSExcelDocWriter::XgenerateExcelFile (const juce::String& targetPath, const juce::String& tempFolderName)
{
    const auto folder = xgetTempFolder (tempFolderName);

    // The target is left alone here: the packing replaces it only once the
    // new archive is complete.
    if (folder != juce::File() && folder.isDirectory())
        return XzipFolder (targetPath, folder);

    XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                               "XMSExcelDocWriter::XgenerateExcelFile: directory does not exists: " + tempFolderName);
    return false;
}

bool XMSExcelDocWriter::XzipFolder (const juce::String& targetPath, const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return false;

    // Tested before the juce::File is made, since that needs an absolute path.
    if (targetPath.isEmpty() || ! juce::File::isAbsolutePath (targetPath))
        return false;

    const juce::File target (targetPath);

    // The target's folder must already exist; it is not created here.
    if (target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;

    // An exception while files are listed, loaded or packed becomes a plain false for the caller.
    try
    {
        juce::Array<juce::File> files;
        juce::StringArray storedNames;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        {
            files.add (entry.getFile());
            // Names inside the archive are relative to the folder and use forward slashes, as the
            // ZIP format requires: "xl\worksheets\sheet1.xml" is stored as
            // "xl/worksheets/sheet1.xml".
            storedNames.add (entry.getFile().getRelativePathFrom (folder).replaceCharacter ('\\', '/'));
        }

        // Our own archive writer: the framework's builder stores the seconds of
        // each entry's time without halving them, so every time reads back wrong.
        std::vector<XUtility::XZipEntry> entries;

        for (int i = 0; i < files.size(); ++i)
        {
            XUtility::XZipEntry entry { storedNames[i], {}, files[i].getLastModificationTime() };

            // The size is compared as well, so a file read only in part stops the packing.
            if (! files[i].loadFileAsData (entry.content) || (juce::int64) entry.content.getSize() != files[i].getSize())
                return false;

            entries.push_back (std::move (entry));
        }

        juce::MemoryBlock archive;

        if (! XUtility::XbuildZipArchive (entries, archive))
            return false;

        // The archive is read back from the temporary file before it replaces anything.
        juce::TemporaryFile temp (target);
        XApplicationFolders::XSaveOptions options;
        // The captures are references to locals, which is fine because the save finishes before
        // this function returns.
        options.beforeReplace = [&] (const juce::File& written) { return archiveHoldsFiles (written, files, storedNames); };
        // Only the result saved counts as success. The juce::TemporaryFile deletes its file when
        // it goes out of scope, so a failed run leaves no partial archive beside the target.
        return XApplicationFolders::XsaveThroughTemporaryFile (temp.getFile(), target, options, [&archive] (juce::OutputStream& out)
                                                               { return out.write (archive.getData(), archive.getSize()); })
               == XApplicationFolders::XSaveResult::saved;
    }
    catch (...)
    {
        return false;
    }
}
