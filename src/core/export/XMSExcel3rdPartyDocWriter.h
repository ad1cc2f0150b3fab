#pragma once
#include "core/export/XMSExcelDocWriter.h"

// The 3rd-party control list workbook: one sheet of control elements, columns
// A to O, every cell a text, from the template "ThirdParty_Excel_xlsx" in the
// temporary folder "ThirdParty_Excel_temp".
// Calling order: prepare; when it succeeded the rows; then generate.
class XMSExcel3rdPartyDocWriter
{
public:
    XMSExcel3rdPartyDocWriter() = delete;

    static const juce::String XTEMPLATE_RESOURCE_NAME;   // "ThirdParty_Excel_xlsx"
    static const juce::String XTEMP_FOLDER_NAME;         // "ThirdParty_Excel_temp"
    static const juce::String XCONTROL_DIMENSION_MARKER;

    // Unpacks the template, splits the sheet and adds the twenty-two fixed
    // texts at indices 0 to 21. An empty company becomes "N/A", an empty author
    // "Unknown"; an empty project name stays empty.
    static bool Xprepare3rdPartyTempDocument (const juce::String& projectName, const juce::String& companyName,
                                              const juce::String& author);

    static bool XaddControlRow (const juce::String& deviceName, const juce::String& item,
                                const juce::String& module, const juce::String& inputChannel,
                                const juce::String& channelOrBand, const juce::String& parameter,
                                const juce::String& controlName, const juce::String& dataType,
                                const juce::String& capability, const juce::String& controlMax,
                                const juce::String& controlMin, const juce::String& rawMax,
                                const juce::String& rawMin, const juce::String& supportToggle,
                                const juce::String& supportIncrement);

    // False when the stream refuses a write.
    static bool XwriteControlSheet (juce::OutputStream& stream);

    // Writes the shared strings and the sheet into the temporary folder, then
    // packs it into the target file.
    static bool Xgenerate3rdPartyExcelFile (const juce::String& targetPath);
};
