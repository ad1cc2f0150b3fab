#include "core/export/XMSExcelBOMDocWriter.h"
#include "core/util/XUtility.h"
#include "text/XLocalisedText.h"

const juce::String XMSExcelBOMDocWriter::XTEMPLATE_RESOURCE_NAME ("BOM_Excel_xlsx");
const juce::String XMSExcelBOMDocWriter::XTEMP_FOLDER_NAME ("BOM_Excel_temp");
const juce::String XMSExcelBOMDocWriter::XEQUIPMENT_DIMENSION_MARKER ("<dimension ref=\"A1:G");
const juce::String XMSExcelBOMDocWriter::XCABLE_DIMENSION_MARKER ("<dimension ref=\"A1:E");

namespace
{
    // A heading from the text table, escaped like every text in the workbook.
    juce::String heading (int uiTextId)
    {
        return XUtility::XescapeXMLText (XgetUIText (uiTextId));
    }

    const char* const XEQUIPMENT_SHEET_PART = "xl/worksheets/sheet1.xml";
    const char* const XCABLE_SHEET_PART = "xl/worksheets/sheet2.xml";
    const char* const XSHARED_STRINGS_PART = "xl/sharedStrings.xml";

    XMSExcelDocWriter::XSheetState equipmentSheet;
    XMSExcelDocWriter::XSheetState cableSheet;

    void logError (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Splits one sheet at its markers; logs what is missing.
    bool splitSheet (const juce::File& sheetFile, const juce::String& dimensionMarker,
                     XMSExcelDocWriter::XSheetState& sheet, const char* noDimensionMessage)
    {
        switch (XMSExcelDocWriter::xsplitSheet (sheetFile, dimensionMarker, sheet))
        {
            case XMSExcelDocWriter::XSplitResult::noDimension:
                logError (noDimensionMessage);
                return false;
            case XMSExcelDocWriter::XSplitResult::noSheetData:
                logError ("XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate sheet data");
                return false;
            case XMSExcelDocWriter::XSplitResult::ok:
                break;
        }
        return true;
    }

    juce::String orFiller (const juce::String& text, const char* filler)
    {
        return text.isEmpty() ? juce::String (filler) : XUtility::XescapeXMLText (text);
    }
}

bool XMSExcelBOMDocWriter::XprepareBOMTempDocument (const juce::String& projectName,
                                                    const juce::String& companyName,
                                                    const juce::String& author)
{
    if (! XMSExcelDocWriter::XprepareTempDocument (XTEMPLATE_RESOURCE_NAME, XTEMP_FOLDER_NAME))
        return false;

    equipmentSheet.xreset();
    cableSheet.xreset();

    const auto folder = XMSExcelDocWriter::xgetTempFolder (XTEMP_FOLDER_NAME);
    const auto equipmentFile = folder.getChildFile (XEQUIPMENT_SHEET_PART);
    const auto cableFile = folder.getChildFile (XCABLE_SHEET_PART);

    if (! equipmentFile.existsAsFile() || ! cableFile.existsAsFile())
    {
        logError ("XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate sheet file");
        return false;
    }

    if (! splitSheet (equipmentFile, XEQUIPMENT_DIMENSION_MARKER, equipmentSheet,
                      "XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate equipment dimension")
        || ! splitSheet (cableFile, XCABLE_DIMENSION_MARKER, cableSheet,
                         "XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate cable dimension"))
        return false;

    // Indices 0 to 19, which the template's heading cells name.
    const juce::String fixedTexts[] = {
        heading (566), heading (506), heading (131), heading (111), heading (152),
        heading (555), heading (567), heading (568), heading (556), heading (557),
        heading (147), heading (558), heading (559), heading (298), heading (569),
        orFiller (projectName, " "), orFiller (companyName, "  "), heading (401), orFiller (author, "   "),
        heading (831),
    };

    for (const auto& text : fixedTexts)
        XMSExcelDocWriter::xappendFixedSharedString (text);

    return true;
}

bool XMSExcelBOMDocWriter::XaddEquipmentRow (const juce::String& item, const juce::String& deviceName,
                                             const juce::String& manufacturer, const juce::String& model,
                                             const juce::String& options, const juce::String& inputConnection,
                                             const juce::String& cable)
{
    XMSExcelDocWriter::xaddRow (equipmentSheet,
                                { item, deviceName, manufacturer, model, options, inputConnection, cable });
    return true;
}

bool XMSExcelBOMDocWriter::XaddCableRow (int cableNumber, const juce::String& wireType, const juce::String& cableID,
                                         const juce::String& length, const juce::String& description)
{
    XMSExcelDocWriter::xaddRow (cableSheet, { cableNumber, wireType, cableID, length, description });
    return true;
}

bool XMSExcelBOMDocWriter::XwriteEquipmentSheet (juce::OutputStream& stream)
{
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
        logError ("XMSExcelBOMDocWriter::XgenerateBOMExcelFile: directory does not exists: " + XTEMP_FOLDER_NAME);
        return false;
    }

    if (! XMSExcelDocWriter::xwritePart (folder.getChildFile (XSHARED_STRINGS_PART), XMSExcelDocWriter::XwriteSharedStringFile))
    {
        logError ("XMSExcelBOMDocWriter::XgenerateBOMExcelFile: cannot create share string file");
        return false;
    }

    if (! XMSExcelDocWriter::xwritePart (folder.getChildFile (XEQUIPMENT_SHEET_PART), XwriteEquipmentSheet))
    {
        logError ("XMSExcelBOMDocWriter::XgenerateBOMExcelFile: cannot create equipment file");
        return false;
    }

    if (! XMSExcelDocWriter::xwritePart (folder.getChildFile (XCABLE_SHEET_PART), XwriteCableSheet))
    {
        logError ("XMSExcelBOMDocWriter::XgenerateBOMExcelFile: cannot create cable file");
        return false;
    }

    return XMSExcelDocWriter::XgenerateExcelFile (targetPath, XTEMP_FOLDER_NAME);
}
