/*
 * Exports a module's current parameter values as XML and reads them back for a module of the same
 * shape, meaning the same definition name and the same input, output and aux counts. Both writing
 * methods go through writeBody, one into a given stream and one through a temporary file that then
 * replaces the target. Failures come back as short codes, with an empty string for success, and
 * XgetInternalErrorText turns a code into a message. Reading compares the shape first and only
 * then looks for the preset that carries the current values.
 */
#include "model/XModuleParameterFile.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "model/XModulePreset.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr int kInternalErrorMessage = 71;
    constexpr int kModulePresetObjectID = 230000;

    // The value goes in as given, so text has to be escaped by the caller, as the definition name
    // is; numbers need no escaping. A count of 4 gives NUM_IN_GROUP="4" after a blank.
    juce::String attribute (const char* name, const juce::String& value)
    {
        return juce::String (" ") + name + "=\"" + value + "\"";
    }

    // Writes header, opening tag, values, closing tag and footer in that order and stops at the
    // first failure. Each step has its own code, DSP0003 to DSP0007, so the code tells how far the
    // output got.
    bool writeBody (juce::OutputStream& out, const XModuleParameterFile::ModuleShape& shape,
                    XModulePreset& currentValues, juce::String& code)
    {
        // Cleared first, because XwriteParameterData returns the code alone and an empty one means
        // success.
        code = {};
        if (! XUtility::XwriteXMLFileHeader (out, XModuleParameterFile::kFileType))
        {
            XUtility::XwriteLog (1, "XCompilableComponent::XexportCurrentValueToFile: Error writing header");
            code = "DSP0003";
            return false;
        }
        if (! XUtility::XwriteStringToStream (out, "\n<DSP_PARAMETER"
                                                   + attribute ("DSP_DEF_NAME", XUtility::XescapeXMLText (shape.definitionName))
                                                   + attribute ("NUM_IN_GROUP", juce::String (shape.numIn))
                                                   + attribute ("NUM_OUT_GROUP", juce::String (shape.numOut))
                                                   + attribute ("NUM_AUX", juce::String (shape.numAux))
                                                   + ">"))
        {
            code = "DSP0004";
            return false;
        }
        if (! currentValues.XsaveXML (out, true, 0, false))
        {
            code = "DSP0005";
            return false;
        }
        if (! XUtility::XwriteStringToStream (out, "\n</DSP_PARAMETER>\n"))
        {
            code = "DSP0006";
            return false;
        }
        if (! XUtility::XwriteXMLFileFooter (out))
        {
            XUtility::XwriteLog (1, "XCompilableComponent::XexportCurrentValueToFile: Error writing footer");
            code = "DSP0007";
            return false;
        }
        return true;
    }
}

juce::String XModuleParameterFile::XgetInternalErrorText (const juce::String& code)
{
    return XgetMessageText (kInternalErrorMessage) + code + "\n";
}

juce::String XModuleParameterFile::XwriteParameterData (juce::OutputStream& out, const ModuleShape& shape,
                                                        XModulePreset& currentValues)
{
    // The bool of writeBody can be ignored, since each of its failures sets a code.
    juce::String code;
    writeBody (out, shape, currentValues, code);
    return code;
}

juce::String XModuleParameterFile::XexportToFile (const juce::File& target, const ModuleShape& shape,
                                                  XModulePreset& currentValues)
{
    const auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    // A relative folder would depend on the current directory, so it is refused with the same code
    // as a temporary file that cannot be made.
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
        return "DSP0009";

    const juce::File temp (folder + "/" + kTempFileName);
    // The kept option leaves this file behind after an export, so the next export usually meets
    // the one before it.
    if (temp.exists())
        temp.deleteFile();

    // The temporary file stays in the data folder; the target is replaced by
    // a checked copy made beside it, so no other file there is touched.
    XApplicationFolders::XSaveOptions options;
    options.temporaryFile = XApplicationFolders::XSaveOptions::XTemporaryFile::kept;
    juce::String code;
    using Result = XApplicationFolders::XSaveResult;
    // The callback can only answer true or false, so writeBody leaves its code in the captured
    // variable. It has run by the time the bodyFailed case returns that code.
    switch (XApplicationFolders::XsaveThroughTemporaryFile (temp, target, options, [&] (juce::OutputStream& out)
                                                            { return writeBody (out, shape, currentValues, code); }))
    {
        case Result::saved:
            return {};
        case Result::temporaryFileFailed:
            return "DSP0009";
        case Result::streamFailed:
            return "DSP0002";
        case Result::bodyFailed:
            return code;
        // The values were written, but the target could not be completed; these three outcomes
        // share one log line and one code.
        case Result::diskFailed:
        case Result::checkFailed:
        case Result::replaceFailed:
            break;
    }
    XUtility::XwriteLog (1, "XCompilableComponent::XexportCurrentValueToFile: Error copying temp file");
    return "DSP0008";
}

XModuleParameterFile::ReadResult XModuleParameterFile::XreadCurrentValues (const juce::XmlElement& root,
                                                                           const ModuleShape& shape,
                                                                           XBaseObject* parent,
                                                                           std::unique_ptr<XModulePreset>& result)
{
    for (auto* parameters : root.getChildWithTagNameIterator ("DSP_PARAMETER"))
    {
        // Missing numbers read as 0 and a missing name as empty, so they match only a shape with
        // those values. The first element that differs ends the search with a mismatch, even if a
        // later one would fit.
        if (XModelXml::XreadText (*parameters, "DSP_DEF_NAME", {}) != shape.definitionName
            || XModelXml::XreadInt (*parameters, "NUM_IN_GROUP", 0) != shape.numIn
            || XModelXml::XreadInt (*parameters, "NUM_OUT_GROUP", 0) != shape.numOut
            || XModelXml::XreadInt (*parameters, "NUM_AUX", 0) != shape.numAux)
            return ReadResult::mismatch;

        for (auto* presetElement : parameters->getChildWithTagNameIterator ("PRESET"))
        {
            // The factory returns the base type. If the object is not a preset, the cast gives
            // null and made deletes it on the way to the next element.
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (kModulePresetObjectID, parent));
            std::unique_ptr<XModulePreset> preset (dynamic_cast<XModulePreset*> (made.get()));
            if (preset == nullptr)
                continue;
            // Until here both pointers hold the same object; made has to let go, or it would be
            // deleted twice.
            made.release();
            // A preset that fails to load or has another id is deleted at the end of this pass.
            // The caller's result is assigned only on a hit and otherwise keeps what it held.
            if (preset->XloadXML (*presetElement) && preset->XgetPresetID() == kCurrentValuesPresetID)
            {
                result = std::move (preset);
                return ReadResult::found;
            }
        }
    }
    return ReadResult::notFound;
}
