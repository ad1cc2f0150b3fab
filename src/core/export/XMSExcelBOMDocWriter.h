#pragma once
#include "core/export/XMSExcelDocWriter.h"

// The bill-of-materials workbook: the equipment sheet (columns A to G, text
// cells) and the cable sheet (a cable number in A, texts in B to E), from the
// template "BOM_Excel_xlsx" in the temporary folder "BOM_Excel_temp".
// Calling order: prepare; when it succeeded the rows; then generate.
class XMSExcelBOMDocWriter
{
public:
    XMSExcelBOMDocWriter() = delete;

    static const juce::String XTEMPLATE_RESOURCE_NAME;   // "BOM_Excel_xlsx"
    static const juce::String XTEMP_FOLDER_NAME;         // "BOM_Excel_temp"
    static const juce::String XEQUIPMENT_DIMENSION_MARKER;
    static const juce::String XCABLE_DIMENSION_MARKER;

    // Unpacks the template, splits both sheets and adds the twenty fixed texts
    // at indices 0 to 19. Empty project, company and author texts become one,
    // two and three blanks.
    static bool XprepareBOMTempDocument (const juce::String& projectName, const juce::String& companyName,
                                         const juce::String& author);

    static bool XaddEquipmentRow (const juce::String& item, const juce::String& deviceName,
                                  const juce::String& manufacturer, const juce::String& model,
                                  const juce::String& options, const juce::String& inputConnection,
                                  const juce::String& cable);

    static bool XaddCableRow (int cableNumber, const juce::String& wireType, const juce::String& cableID,
                              const juce::String& length, const juce::String& description);

    // False when the stream refuses a write.
    static bool XwriteEquipmentSheet (juce::OutputStream& stream);
    static bool XwriteCableSheet (juce::OutputStream& stream);

    // Writes the shared strings and both sheets into the temporary folder, then
    // packs it into the target file.
    static bool XgenerateBOMExcelFile (const juce::String& targetPath);
};
