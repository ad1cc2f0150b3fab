/*
 * Fills a workbook template with control rows and packs it into an Excel file. Preparing unpacks
 * the template and cuts its sheet into pieces around the place where rows go; adding a row only
 * collects text in memory; generating writes the string table and the sheet into the unpacked
 * folder and zips it. The sheet state is process-wide, and the texts go into the string table
 * shared with the other workbook writers. Every prepare empties that table, so one workbook must
 * be generated before another is prepared.
 */
#include "core/export/XMSExcel3rdPartyDocWriter.h"
#include "core/util/XUtility.h"
#include "text/XLocalisedText.h"

const juce::String XMSExcel3rdPartyDocWriter::XTEMPLATE_RESOURCE_NAME ("ThirdParty_Excel_xlsx");
const juce::String XMSExcel3rdPartyDocWriter::XTEMP_FOLDER_NAME ("ThirdParty_Excel_temp");
// Ends right after the last column's letter, because the sheet writer appends the last row number
// and closes the element. The O stands for the fifteen cells XaddControlRow passes; the two must
// change together.
const juce::String XMSExcel3rdPartyDocWriter::XCONTROL_DIMENSION_MARKER ("<dimension ref=\"A1:O");

namespace
{
    // A heading from the text table, escaped like every text in the workbook.
    juce::String headingMSExcel3rdPartyDocWriter (int uiTextId)
    {
        // Escaped here because the fixed texts enter the string table unchanged, unlike row texts,
        // which xaddRow escapes itself.
        return XUtility::XescapeXMLText (XgetUIText (uiTextId));
    }

    const char* const XCONTROL_SHEET_PART = "xl/worksheets/sheet1.xml";
    const char* const XSHARED_STRINGS_PARTMSExcel3rdPartyDocWriter = "xl/sharedStrings.xml";

    // Holds the split template sheet and the rows collected so far; prepare fills it,
    // XaddControlRow extends it and XwriteControlSheet reads it.
    XMSExcelDocWriter::XSheetState controlSheet;

    void logErrorMSExcel3rdPartyDocWriter (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

bool XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument (const juce::String& projectName,
                                                             const juce::String& companyName,
                                                             const juce::String& author)
{
    // This call also empties the shared-string table, which is why the fixed texts below start at
    // index 0.
    if (! XMSExcelDocWriter::XprepareTempDocument (XTEMPLATE_RESOURCE_NAME, XTEMP_FOLDER_NAME))
        return false;

    // Drops the rows and the row count of the previous document, so numbering starts again at the
    // first data row.
    controlSheet.xreset();

    const auto sheetFile = XMSExcelDocWriter::xgetTempFolder (XTEMP_FOLDER_NAME).getChildFile (XCONTROL_SHEET_PART);

    if (! sheetFile.existsAsFile())
    {
        logErrorMSExcel3rdPartyDocWriter ("XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument: Cannot locate sheet file");
        return false;
    }

    // The split must come before any writing of the sheet, since the head, middle and tail it
    // stores are all that XwriteControlSheet has of the template.
    switch (XMSExcelDocWriter::xsplitSheet (sheetFile, XCONTROL_DIMENSION_MARKER, controlSheet))
    {
        case XMSExcelDocWriter::XSplitResult::noDimension:
            logErrorMSExcel3rdPartyDocWriter ("XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument: Cannot locate sheet dimension");
            return false;
        case XMSExcelDocWriter::XSplitResult::noSheetData:
            logErrorMSExcel3rdPartyDocWriter ("XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument: Cannot locate sheet data");
            return false;
        case XMSExcelDocWriter::XSplitResult::ok:
            break;
    }

    // Indices 0 to 21, which the template's heading cells name.
    const juce::String fixedTexts[] = {
        headingMSExcel3rdPartyDocWriter (298),
        headingMSExcel3rdPartyDocWriter (569),
        XUtility::XescapeXMLText (projectName),
        companyName.isEmpty() ? juce::String ("N/A") : XUtility::XescapeXMLText (companyName),
        headingMSExcel3rdPartyDocWriter (401),
        author.isEmpty() ? juce::String ("Unknown") : XUtility::XescapeXMLText (author),
        headingMSExcel3rdPartyDocWriter (564), headingMSExcel3rdPartyDocWriter (131), headingMSExcel3rdPartyDocWriter (506), headingMSExcel3rdPartyDocWriter (547), headingMSExcel3rdPartyDocWriter (548),
        headingMSExcel3rdPartyDocWriter (549), headingMSExcel3rdPartyDocWriter (550), headingMSExcel3rdPartyDocWriter (493), headingMSExcel3rdPartyDocWriter (494), headingMSExcel3rdPartyDocWriter (159),
        headingMSExcel3rdPartyDocWriter (474), headingMSExcel3rdPartyDocWriter (475), headingMSExcel3rdPartyDocWriter (495), headingMSExcel3rdPartyDocWriter (496), headingMSExcel3rdPartyDocWriter (497),
        headingMSExcel3rdPartyDocWriter (498),
    };

    // Each text is appended even when an equal one is already there. Reusing an entry would move
    // every later text one index down, and the template's cells would show the wrong headings.
    for (const auto& text : fixedTexts)
        XMSExcelDocWriter::xappendFixedSharedString (text);

    return true;
}

bool XMSExcel3rdPartyDocWriter::XaddControlRow (const juce::String& deviceName, const juce::String& item,
                                                const juce::String& module, const juce::String& inputChannel,
                                                const juce::String& channelOrBand, const juce::String& parameter,
                                                const juce::String& controlName, const juce::String& dataType,
                                                const juce::String& capability, const juce::String& controlMax,
                                                const juce::String& controlMin, const juce::String& rawMax,
                                                const juce::String& rawMin, const juce::String& supportToggle,
                                                const juce::String& supportIncrement)
{
    // The position in this list decides the column: deviceName lands in A, supportIncrement in O.
    // The texts are passed unescaped, since xaddRow escapes them and doing it here too would
    // escape them twice.
    XMSExcelDocWriter::xaddRow (controlSheet,
                                { deviceName, item, module, inputChannel, channelOrBand, parameter, controlName,
                                  dataType, capability, controlMax, controlMin, rawMax, rawMin, supportToggle,
                                  supportIncrement });
    return true;
}

bool XMSExcel3rdPartyDocWriter::XwriteControlSheet (juce::OutputStream& stream)
{
    return XMSExcelDocWriter::xwriteSheet (stream, controlSheet, XCONTROL_DIMENSION_MARKER);
}

bool XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (const juce::String& targetPath)
{
    const auto folder = XMSExcelDocWriter::xgetTempFolder (XTEMP_FOLDER_NAME);

    // xgetTempFolder returns an empty File when the data folder gives no absolute path, so that
    // case is tested along with a missing folder.
    if (folder == juce::File() || ! folder.isDirectory())
    {
        logErrorMSExcel3rdPartyDocWriter ("XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile: directory does not exists: "
                  + XTEMP_FOLDER_NAME);
        return false;
    }

    // All rows must have been added by now: each one puts its texts into the table, and the sheet
    // refers to them by index.
    if (! XMSExcelDocWriter::xwritePart (folder.getChildFile (XSHARED_STRINGS_PARTMSExcel3rdPartyDocWriter), XMSExcelDocWriter::XwriteSharedStringFile))
    {
        logErrorMSExcel3rdPartyDocWriter ("XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile: cannot create share string file");
        return false;
    }

    if (! XMSExcelDocWriter::xwritePart (folder.getChildFile (XCONTROL_SHEET_PART), XwriteControlSheet))
    {
        logErrorMSExcel3rdPartyDocWriter ("XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile: cannot create equipment file");
        return false;
    }

    // Packs the whole folder, so the template parts that were not rewritten go into the workbook
    // as they were unpacked. A failure above returns before this point and leaves the target
    // untouched.
    return XMSExcelDocWriter::XgenerateExcelFile (targetPath, XTEMP_FOLDER_NAME);
}
