/*
 * Fills a two-sheet workbook template with equipment and cable rows and packs it into an Excel
 * file. Preparing unpacks the template, splits both sheets around the place where rows go and
 * stores the fixed headings; the row methods collect finished rows in memory; generating writes
 * the string table and both sheets back into the folder and zips it. Each sheet has its own
 * process-wide state, but both draw their texts from the one string table shared by the workbook
 * writers. Preparing any workbook empties that table, so this one must be generated first.
 */
#include "core/export/XMSExcelBOMDocWriter.h"
#include "core/util/XUtility.h"
#include "text/XLocalisedText.h"

const juce::String XMSExcelBOMDocWriter::XTEMPLATE_RESOURCE_NAME ("BOM_Excel_xlsx");
const juce::String XMSExcelBOMDocWriter::XTEMP_FOLDER_NAME ("BOM_Excel_temp");
// Both markers stop after the last column's letter, where the sheet writer adds the last row
// number. G matches the seven cells of an equipment row and E the five of a cable row; a new
// column needs a new letter here and in the template.
const juce::String XMSExcelBOMDocWriter::XEQUIPMENT_DIMENSION_MARKER ("<dimension ref=\"A1:G");
const juce::String XMSExcelBOMDocWriter::XCABLE_DIMENSION_MARKER ("<dimension ref=\"A1:E");

namespace
{
    // A heading from the text table, escaped like every text in the workbook.
    juce::String headingMSExcelBOMDocWriter (int uiTextId)
    {
        // Escaped here because fixed texts are stored in the string table exactly as they are
        // given.
        return XUtility::XescapeXMLText (XgetUIText (uiTextId));
    }

    const char* const XEQUIPMENT_SHEET_PART = "xl/worksheets/sheet1.xml";
    const char* const XCABLE_SHEET_PART = "xl/worksheets/sheet2.xml";
    const char* const XSHARED_STRINGS_PARTMSExcelBOMDocWriter = "xl/sharedStrings.xml";

    // Rows are counted separately for each sheet, so both tables start at the same first data row
    // however the calls for the two are mixed.
    XMSExcelDocWriter::XSheetState equipmentSheet;
    XMSExcelDocWriter::XSheetState cableSheet;

    void logErrorMSExcelBOMDocWriter (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Splits one sheet at its markers; logs what is missing.
    bool splitSheet (const juce::File& sheetFile, const juce::String& dimensionMarker,
                     XMSExcelDocWriter::XSheetState& sheet, const char* noDimensionMessage)
    {
        // The message for a missing dimension comes from the caller because it names the sheet;
        // the one for missing sheet data is the same for both sheets.
        switch (XMSExcelDocWriter::xsplitSheet (sheetFile, dimensionMarker, sheet))
        {
            case XMSExcelDocWriter::XSplitResult::noDimension:
                logErrorMSExcelBOMDocWriter (noDimensionMessage);
                return false;
            case XMSExcelDocWriter::XSplitResult::noSheetData:
                logErrorMSExcelBOMDocWriter ("XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate sheet data");
                return false;
            case XMSExcelDocWriter::XSplitResult::ok:
                break;
        }
        return true;
    }

    juce::String orFiller (const juce::String& text, const char* filler)
    {
        // The filler is used as it stands and must therefore contain nothing that needs escaping
        // in XML; only the given text is escaped.
        return text.isEmpty() ? juce::String (filler) : XUtility::XescapeXMLText (text);
    }
}

bool XMSExcelBOMDocWriter::XprepareBOMTempDocument (const juce::String& projectName,
                                                    const juce::String& companyName,
                                                    const juce::String& author)
{
    // Besides unpacking, this empties the shared-string table, so the first fixed text below gets
    // index 0.
    if (! XMSExcelDocWriter::XprepareTempDocument (XTEMPLATE_RESOURCE_NAME, XTEMP_FOLDER_NAME))
        return false;

    // Removes the rows and counts left from an earlier workbook before the new template is split.
    equipmentSheet.xreset();
    cableSheet.xreset();

    const auto folder = XMSExcelDocWriter::xgetTempFolder (XTEMP_FOLDER_NAME);
    const auto equipmentFile = folder.getChildFile (XEQUIPMENT_SHEET_PART);
    const auto cableFile = folder.getChildFile (XCABLE_SHEET_PART);

    // Both parts are looked for before either is split, so a template lacking one sheet is
    // reported as a missing file and not as a missing dimension.
    if (! equipmentFile.existsAsFile() || ! cableFile.existsAsFile())
    {
        logErrorMSExcelBOMDocWriter ("XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate sheet file");
        return false;
    }

    // The cable sheet is split only when the equipment sheet succeeded, so at most one message is
    // logged.
    if (! splitSheet (equipmentFile, XEQUIPMENT_DIMENSION_MARKER, equipmentSheet,
                      "XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate equipment dimension")
        || ! splitSheet (cableFile, XCABLE_DIMENSION_MARKER, cableSheet,
                         "XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate cable dimension"))
        return false;

    // Indices 0 to 19, which the template's heading cells name.
    const juce::String fixedTexts[] = {
        headingMSExcelBOMDocWriter (566), headingMSExcelBOMDocWriter (506), headingMSExcelBOMDocWriter (131), headingMSExcelBOMDocWriter (111), headingMSExcelBOMDocWriter (152),
        headingMSExcelBOMDocWriter (555), headingMSExcelBOMDocWriter (567), headingMSExcelBOMDocWriter (568), headingMSExcelBOMDocWriter (556), headingMSExcelBOMDocWriter (557),
        headingMSExcelBOMDocWriter (147), headingMSExcelBOMDocWriter (558), headingMSExcelBOMDocWriter (559), headingMSExcelBOMDocWriter (298), headingMSExcelBOMDocWriter (569),
        orFiller (projectName, " "), orFiller (companyName, "  "), headingMSExcelBOMDocWriter (401), orFiller (author, "   "),
        headingMSExcelBOMDocWriter (831),
    };

    // Appending skips the search for equal texts, so every entry keeps its place: projectName is
    // at index 15 and author at 18, even if two headings read the same.
    for (const auto& text : fixedTexts)
        XMSExcelDocWriter::xappendFixedSharedString (text);

    return true;
}

bool XMSExcelBOMDocWriter::XaddEquipmentRow (const juce::String& item, const juce::String& deviceName,
                                             const juce::String& manufacturer, const juce::String& model,
                                             const juce::String& options, const juce::String& inputConnection,
                                             const juce::String& cable)
{
    // Cells take their columns from the order of this list, item in A to cable in G; escaping is
    // left to xaddRow.
    XMSExcelDocWriter::xaddRow (equipmentSheet,
                                { item, deviceName, manufacturer, model, options, inputConnection, cable });
    return true;
}

bool XMSExcelBOMDocWriter::XaddCableRow (int cableNumber, const juce::String& wireType, const juce::String& cableID,
                                         const juce::String& length, const juce::String& description)
{
    // The int makes a number cell: cable 7 is stored as the value 7 itself and takes no entry in
    // the string table. The four texts after it are stored as table indices.
    XMSExcelDocWriter::xaddRow (cableSheet, { cableNumber, wireType, cableID, length, description });
    return true;
}

bool XMSExcelBOMDocWriter::XwriteEquipmentSheet (juce::OutputStream& stream)
{
    // The marker has to be the one the sheet was split with, because the split removes it from the
    // stored pieces and it is written back here.
    return XMSExcelDocWriter::xwriteSheet (stream, equipmentSheet, XEQUIPMENT_DIMENSION_MARKER);
}

bool XMSExcelBOMDocWriter::XwriteCableSheet (juce::OutputStream& stream)
{
    return XMSExcelDocWriter::xwriteSheet (stream, cableSheet, XCABLE_DIMENSION_MARKER);
}

bool XMSExcelBOMDocWriter::XgenerateBOMExcelFile (const juce::String& targetPath)
{
    const auto folder = XMSExcelDocWriter::xgetTempFolder (XTEMP_FOLDER_NAME);

    if (folder == juce::File() || ! folder.isDirectory())
    {
        logErrorMSExcelBOMDocWriter ("XMSExcelBOMDocWriter::XgenerateBOMExcelFile: directory does not exists: " + XTEMP_FOLDER_NAME);
        return false;
    }

    // Written once all rows of both sheets are in, since a row added later could use an index that
    // this part does not contain.
    if (! XMSExcelDocWriter::xwritePart (folder.getChildFile (XSHARED_STRINGS_PARTMSExcelBOMDocWriter), XMSExcelDocWriter::XwriteSharedStringFile))
    {
        logErrorMSExcelBOMDocWriter ("XMSExcelBOMDocWriter::XgenerateBOMExcelFile: cannot create share string file");
        return false;
    }

    if (! XMSExcelDocWriter::xwritePart (folder.getChildFile (XEQUIPMENT_SHEET_PART), XwriteEquipmentSheet))
    {
        logErrorMSExcelBOMDocWriter ("XMSExcelBOMDocWriter::XgenerateBOMExcelFile: cannot create equipment file");
        return false;
    }

    if (! XMSExcelDocWriter::xwritePart (folder.getChildFile (XCABLE_SHEET_PART), XwriteCableSheet))
    {
        logErrorMSExcelBOMDocWriter ("XMSExcelBOMDocWriter::XgenerateBOMExcelFile: cannot create cable file");
        return false;
    }

    // Reached only when all three parts were written; any earlier failure returns with the target
    // file unchanged.
    return XMSExcelDocWriter::XgenerateExcelFile (targetPath, XTEMP_FOLDER_NAME);
}
