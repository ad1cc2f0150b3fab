#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include <filesystem>
#include <memory>

namespace
{
    const char* const libraryStartTag = "\n<LIBRARY>\n";
    const char* const libraryEndTag = "\n</LIBRARY>\n";

    void logError (const char* text)
    {
        XUtility::XwriteLog (1, text);
    }

    bool writeHeader (juce::OutputStream& stream)
    {
        return XUtility::XwriteXMLFileHeader (stream, XObjectDefinitionLibrary::kLibraryFileType)
            && XUtility::XwriteStringToStream (stream, libraryStartTag);
    }
}

XGenericProtocolDefinitionLibrary::~XGenericProtocolDefinitionLibrary()
{
    names.XclearAll();
}

void XGenericProtocolDefinitionLibrary::XclearDefinitions()
{
    XObjectDefinitionLibrary::XclearDefinitions();
    names.XclearAll();
}

void XGenericProtocolDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    // The base refuses (and may delete) a definition whose id is taken; only
    // a definition that enters the library has its NAME registered.
    const bool enters = definition != nullptr && ! idIndex.contains (definition->XgetID());
    const juce::String name = definition != nullptr ? definition->XgetName() : juce::String();
    XObjectDefinitionLibrary::xaddDefinition (definition);
    if (enters)
        names.XaddName (name);
}

void XGenericProtocolDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (definition != nullptr)
        names.XremoveName (definition->XgetName());
    XObjectDefinitionLibrary::xremoveDefinition (definition);
}

bool XGenericProtocolDefinitionLibrary::xloadComponentDefinition (const juce::XmlElement* element)
{
    auto definition = std::make_unique<XGenericProtocolDefinition>();
    if (definition->XloadXML (element) != 0)
    {
        xaddDefinition (definition.release());
        return true;
    }
    xlogInvalidDefinition ("XGenericProtocolDefinitionLibrary");
    return false;
}

bool XGenericProtocolDefinitionLibrary::XhasName (const juce::String& name) const
{
    return names.XhasName (name);
}

juce::String XGenericProtocolDefinitionLibrary::XmakeUniqueName (const juce::String& name) const
{
    auto unique = names.XmakeUniqueName (name);
    while (names.XhasName (unique))
        unique = names.XmakeUniqueName (unique);
    return unique;
}

bool XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLHeader (juce::OutputStream* stream) const
{
    if (stream == nullptr)
        return false;
    if (writeHeader (*stream))
        return true;
    logError ("XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLHeader: Error writing header");
    return false;
}

bool XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML (juce::OutputStream* stream, int id) const
{
    if (stream == nullptr)
        return false;
    auto* definition = XgetDefinition (id);
    if (definition == nullptr)
        return false;
    auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (definition);
    if (protocol == nullptr)
        return true;
    if (protocol->XwriteXMLAttributes (*stream))
        return true;
    logError ("XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error writing protocol XML");
    return false;
}

bool XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter (juce::OutputStream* stream) const
{
    if (stream == nullptr)
        return false;
    // The stream is the caller's: a failure is reported, never deleted here.
    if (! XUtility::XwriteStringToStream (*stream, libraryEndTag))
    {
        logError ("XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing end tag");
        return false;
    }
    if (! XUtility::XwriteXMLFileFooter (*stream))
    {
        logError ("XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing footer");
        return false;
    }
    return true;
}

bool XGenericProtocolDefinitionLibrary::XwriteCustomGenericProtocolXML (juce::OutputStream& stream) const
{
    if (! writeHeader (stream))
    {
        logError ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing header");
        return false;
    }

    for (juce::HashMap<int, XObjectDefinition*>::Iterator i (idIndex); i.next();)
    {
        auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (i.getValue());
        if (protocol == nullptr || ! protocol->XisCustom())
            continue;
        if (! protocol->XwriteXMLAttributes (stream))
        {
            logError ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing protocol XML");
            return false;
        }
    }

    if (! XUtility::XwriteStringToStream (stream, libraryEndTag))
    {
        logError ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing end tag");
        return false;
    }
    if (! XUtility::XwriteXMLFileFooter (stream))
    {
        logError ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing footer");
        return false;
    }
    return true;
}

bool XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML() const
{
    const juce::String dataFolder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    const juce::String folder = dataFolder + "/" + "ConfigXML";
    const juce::String tempPath = folder + "/" + "temp_" + kCustomFileName;
    const juce::String targetPath = folder + "/" + kCustomFileName;

    // Without a data folder the paths would name the root of the file system.
    if (dataFolder.isEmpty() || ! juce::File::isAbsolutePath (dataFolder))
    {
        logError ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error creating temp file");
        return false;
    }
    const juce::File temp (tempPath);
    const juce::File target (targetPath);

    if (temp.exists())
        temp.deleteFile();
    temp.create(); // with its folder
    if (! temp.existsAsFile())
    {
        logError ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error creating temp file");
        return false;
    }

    juce::int64 written = 0;
    {
        juce::FileOutputStream out (temp);
        if (! out.openedOk())
            return false;
        out.setPosition (0);
        out.truncate();
        if (! XwriteCustomGenericProtocolXML (out))
            return false;
        out.flush(); // also forces the bytes to disk
        if (out.getStatus().failed())
        {
            logError ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing footer");
            return false;
        }
        written = out.getPosition();
    }
    if (temp.getSize() != written)
    {
        logError ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing footer");
        return false;
    }

    // One rename replaces the target: it is at every moment the old file or the new one.
    std::error_code error;
    std::filesystem::rename (std::filesystem::path (temp.getFullPathName().toStdString()),
                             std::filesystem::path (target.getFullPathName().toStdString()), error);
    if (error)
    {
        logError ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error copying temp file");
        return false;
    }
    return true;
}
