/*
 * Keeps a register of names in step with the protocols stored by the base class, and writes
 * protocols out as XML. Adding, removing and clearing go through overrides that update both, and
 * the loader joins the same path by handing its new object to xaddDefinition. Output runs header,
 * definitions, end tag, footer: either through separate export calls, which the caller must make
 * in that order, or in one pass for the custom protocols. The rewrite of the user file sends that
 * pass through a temporary file, so the target is replaced only once the content has been written.
 */
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include <memory>

namespace
{
    const char* const libraryStartTag = "\n<LIBRARY>\n";
    const char* const libraryEndTag = "\n</LIBRARY>\n";

    void logErrorGenericProtocolDefinitionLibrary (const char* text)
    {
        XUtility::XwriteLog (1, text);
    }

    // Shared by the export and the user file's rewrite so that both open alike. When the file
    // header fails, the start tag is not attempted.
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
    // The name is copied before the base call because the definition may be gone afterwards. A
    // second definition with an id already present, say 2,500,001 twice, makes enters false and
    // leaves the register untouched. Null is still passed to the base but registers nothing.
    const juce::String name = definition != nullptr ? definition->XgetName() : juce::String();
    XObjectDefinitionLibrary::xaddDefinition (definition);
    if (enters)
        names.XaddName (name);
}

void XGenericProtocolDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    // The name is taken out before the base call, so nothing here reads the definition after the
    // base has dealt with it.
    if (definition != nullptr)
        names.XremoveName (definition->XgetName());
    XObjectDefinitionLibrary::xremoveDefinition (definition);
}

bool XGenericProtocolDefinitionLibrary::xloadComponentDefinition (const juce::XmlElement* element)
{
    // Held by the unique_ptr until the load succeeds: an id of 0 lets it delete the object on
    // return, while any other id releases the object to xaddDefinition.
    auto definition = std::make_unique<XGenericProtocolDefinition>();
    if (definition->XloadXML (element) != 0)
    {
        xaddDefinition (definition.release());
        // True means that the element was read, even when its id was already taken and the base
        // refused the definition.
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
    // A derived name may itself be registered, so each result is fed back in until a free one
    // comes out. Since the register is not changed, two calls without an add between them can give
    // the same name.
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
    logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLHeader: Error writing header");
    return false;
}

bool XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML (juce::OutputStream* stream, int id) const
{
    if (stream == nullptr)
        return false;
    auto* definition = XgetDefinition (id);
    // This quiet false differs from the write failure below, which leaves a log line; a caller
    // that needs to tell them apart must check the id beforehand.
    if (definition == nullptr)
        return false;
    auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (definition);
    if (protocol == nullptr)
        return true;
    if (protocol->XwriteXMLAttributes (*stream))
        return true;
    logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error writing protocol XML");
    return false;
}

bool XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter (juce::OutputStream* stream) const
{
    if (stream == nullptr)
        return false;
    // The stream is the caller's: a failure is reported, never deleted here.
    if (! XUtility::XwriteStringToStream (*stream, libraryEndTag))
    {
        logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing end tag");
        return false;
    }
    // Comes after the end tag because the footer closes the file around the LIBRARY element; when
    // the tag fails, the footer is not attempted.
    if (! XUtility::XwriteXMLFileFooter (*stream))
    {
        logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing footer");
        return false;
    }
    return true;
}

bool XGenericProtocolDefinitionLibrary::XwriteCustomGenericProtocolXML (juce::OutputStream& stream) const
{
    if (! writeHeader (stream))
    {
        logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing header");
        return false;
    }

    // Goes through the whole index, skipping other kinds of definition and protocols without the
    // custom flag. The first failed write ends the walk, with the earlier protocols already on the
    // stream.
    for (juce::HashMap<int, XObjectDefinition*>::Iterator i (idIndex); i.next();)
    {
        auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (i.getValue());
        if (protocol == nullptr || ! protocol->XisCustom())
            continue;
        if (! protocol->XwriteXMLAttributes (stream))
        {
            logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing protocol XML");
            return false;
        }
    }

    // Reached even when no protocol was custom, so the file is then a library without definitions
    // rather than an empty file.
    if (! XUtility::XwriteStringToStream (stream, libraryEndTag))
    {
        logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing end tag");
        return false;
    }
    if (! XUtility::XwriteXMLFileFooter (stream))
    {
        logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing footer");
        return false;
    }
    return true;
}

bool XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML() const
{
    const juce::String dataFolder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    const juce::String folder = dataFolder + "/" + "ConfigXML";

    // Without a data folder the paths would name the root of the file system.
    if (dataFolder.isEmpty() || ! juce::File::isAbsolutePath (dataFolder))
    {
        logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error creating temp file");
        return false;
    }
    const juce::File temp (folder + "/" + "temp_" + kCustomFileName);
    const juce::File target (folder + "/" + kCustomFileName);
    // A temporary file left behind by an earlier attempt is removed, so that the new content does
    // not meet old content.
    if (temp.exists())
        temp.deleteFile();

    using Result = XApplicationFolders::XSaveResult;
    // The callback writes the content to the stream it is given; its false return reports a failed
    // body, and the target then keeps its old content.
    const auto result = XApplicationFolders::XsaveThroughTemporaryFile (
        temp, target, {}, [this] (juce::OutputStream& out) { return XwriteCustomGenericProtocolXML (out); });
    // Picks the log line for the stage that failed; a failed check and a failed replacement share
    // one text. A stream failure adds no line here, so the return value is what tells the caller.
    switch (result)
    {
        case Result::temporaryFileFailed:
            logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error creating temp file");
            break;
        case Result::diskFailed:
            logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing footer");
            break;
        case Result::checkFailed:
        case Result::replaceFailed:
            logErrorGenericProtocolDefinitionLibrary ("XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error copying temp file");
            break;
        case Result::saved:
        case Result::streamFailed:
        case Result::bodyFailed:   // the body has logged its own line
            break;
    }
    return result == Result::saved;
}
