/*
 * Holds the control-logic document: its children, its XML form, its file on disk and the driver
 * ids its blocks depend on. Loading and saving pass through the base class first and then handle
 * the two attributes this class adds, the buffer maximum and the installed drivers. The compile
 * fills both values, so a save writes what the last successful compile or load left. The file is
 * built in a temporary file and then put in place of the target, and modified flags are cleared
 * only after that succeeds. The remaining methods walk the children and pick out, by cast, the
 * kinds they apply to.
 */
#include "controllogic/XControlSchematicContainer.h"
#include "controllogic/XCTLCompilableComponent.h"
#include "controllogic/XCTLIOModuleComponent.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "panels/XControlBaseComponent.h"
#include "protocols/generic/XDSPGenericParameterID.h"

namespace
{
    // Registers the class with the factory during static initialization; the value itself serves
    // no other purpose, which is why the constructor marks it as unused.
    const bool registeredControlSchematicContainer = XObjectFactory::XregisterClass<XControlSchematicContainer> (XClassKey::XControlSchematicContainer);

    const char* const childTags[] = { "COMPONENT" };

    void logErrorControlSchematicContainer (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // The generic binding of an IO-bridge block, or null.
    XDSPGenericParameterID* genericBindingOf (XBaseObject* child)
    {
        // A null child, another kind of block, a bridge without a binding and a binding that is
        // not generic all end as null, so callers need a single test.
        auto* bridge = dynamic_cast<XCTLIOModuleComponent*> (child);
        return bridge != nullptr ? dynamic_cast<XDSPGenericParameterID*> (bridge->XgetBinding()) : nullptr;
    }

    constexpr const char* kSaveLine = "XControlSchematicContainer::XsaveControlSchematicXML: ";
}

XControlSchematicContainer::XControlSchematicContainer()
{
    juce::ignoreUnused (registeredControlSchematicContainer);
    // The count must match the length of childTags.
    XsetAcceptedChildTags (childTags, 1);
    xsetGrowableCanvas (true);
}

XControlSchematicContainer::~XControlSchematicContainer()
{
    xinstalledDrivers.clear();
}

// --- container operations -------------------------------------------------------------------------

bool XControlSchematicContainer::XcreateObjectEditor (void* parent, void* editorKind, void* editorList)
{
    // The untyped pointers are cast without a check: parent must really be an XBaseObject,
    // editorKind an int and editorList an array of XBaseObject pointers.
    auto* editor = XBaseObject::XcreateObject (XEDITOR_OBJECT_ID, static_cast<XBaseObject*> (parent),
                                               XObjectCreator (static_cast<XBaseObject*> (this)));
    if (editor == nullptr)
        return false;
    // Without a list nobody would take the editor, so it is deleted at once. The call still
    // reports success and the editor kind, which lets a caller ask for the kind alone.
    if (editorList != nullptr)
        static_cast<juce::Array<XBaseObject*>*> (editorList)->add (editor);
    else
        delete editor;
    if (editorKind != nullptr)
        *static_cast<int*> (editorKind) = XEDITOR_KIND;
    return true;
}

bool XControlSchematicContainer::XacceptsObjectKind (int kindBits)
{
    return (kindBits & XCTLModuleComponent::XKIND_BIT) != 0;
}

void XControlSchematicContainer::XaddChild (XBaseObject* child)
{
    // The type is set before the base class adds the block, so the block already carries it when
    // it joins the document.
    if (auto* module = dynamic_cast<XCTLCompilableComponent*> (child))
        module->XsetDSPType (1);
    XDocumentContainer::XaddChild (child);
}

bool XControlSchematicContainer::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDocumentContainer::XloadXMLAttribute (element))
        return false;
    xmaxIOBuffer = XModelXml::XreadInt (element, "MAX_IO_BUF", 0);
    // Emptied even when the attribute is absent, so a second load does not add to the ids of the
    // first.
    xinstalledDrivers.clear();
    const auto drivers = XModelXml::XreadText (element, "INSTALLED_DRIVERS", {});
    if (drivers.isNotEmpty())
    {
        juce::StringArray parts;
        // Any run of blanks or line breaks separates ids, because the empty parts are removed: "12
        // 40 7" gives 12, 40 and 7. A part that is not a number is read as 0.
        parts.addTokens (drivers, " \n\r\t", {});
        parts.removeEmptyStrings();
        for (const auto& part : parts)
            xinstalledDrivers.add (part.getIntValue());
    }
    return true;
}

bool XControlSchematicContainer::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XDocumentContainer::XwriteXMLAttributes (out, optionValue, optionFlag)
        || ! XModelXml::XwriteAttribute (out, "MAX_IO_BUF", xmaxIOBuffer))
        return false;
    // An empty list writes no attribute, which loading reads back as an empty list.
    if (xinstalledDrivers.isEmpty())
        return true;
    juce::StringArray ids;
    for (int id : xinstalledDrivers)
        ids.add (juce::String (id));
    return XModelXml::XwriteAttribute (out, "INSTALLED_DRIVERS", ids.joinIntoString (" "));
}

// The opening tag is left without its closing bracket, since the attributes follow from the base
// class. The first write that fails stops the rest.
bool XControlSchematicContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<CTL_SCHEMATIC")
        && XDocumentContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</CTL_SCHEMATIC>");
}

// --- the file -----------------------------------------------------------------------------------------

bool XControlSchematicContainer::XsaveControlSchematicXML (const juce::String& targetPath, juce::String& fileText)
{
    return XsaveControlSchematicXML (juce::File (targetPath), fileText, true);
}

bool XControlSchematicContainer::XsaveControlSchematicXML (const juce::File& target, juce::String& fileText, bool full)
{
    fileText.clear();
    // Without a real data folder the temporary file would land in the root
    // or the working folder: treat it as a temporary file that cannot be made.
    const auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
    {
        logErrorControlSchematicContainer (juce::String (kSaveLine) + "Error creating temp file");
        return false;
    }
    const juce::File temp (folder + "/" + "temp_" + XFILE_NAME);
    // Removing the old file and creating a new one tests that the folder can be written before any
    // XML is produced. A directory with that name is left alone and fails the next check.
    if (temp.existsAsFile())
        temp.deleteFile();
    if (! temp.isDirectory())
        temp.create();
    if (! temp.existsAsFile())
    {
        logErrorControlSchematicContainer (juce::String (kSaveLine) + "Error creating temp file");
        return false;
    }

    // Set inside the callback and read after the save, so that the log can name the part that
    // failed. It stays null as long as each part is written.
    const char* failure = nullptr;
    XApplicationFolders::XSaveOptions options;
    // Keeps the temporary file in the data folder after the save.
    options.temporaryFile = XApplicationFolders::XSaveOptions::XTemporaryFile::kept;
    const auto result = XApplicationFolders::XsaveThroughTemporaryFile (temp, target, options, [&] (juce::OutputStream& out)
    {
        if (! XUtility::XwriteXMLFileHeader (out, 1))
            failure = "Error writing header";
        else if (! XsaveXML (out, full, 0, false))
            failure = "Error writing schematic XML";
        else if (! XUtility::XwriteXMLFileFooter (out))
            failure = "Error writing footer";
        return failure == nullptr;
    });

    using Result = XApplicationFolders::XSaveResult;
    switch (result)
    {
        case Result::saved:
            break;
        case Result::temporaryFileFailed:
            logErrorControlSchematicContainer (juce::String (kSaveLine) + "Error creating temp file");
            return false;
        // No log line is added here for this result, unlike the other failures.
        case Result::streamFailed:
            return false;
        case Result::bodyFailed:
            logErrorControlSchematicContainer (juce::String (kSaveLine) + (failure != nullptr ? failure : "Error writing schematic XML"));
            return false;
        // These three come after the content was written, so they share one message about putting
        // the file in place.
        case Result::diskFailed:
        case Result::checkFailed:
        case Result::replaceFailed:
            logErrorControlSchematicContainer (juce::String (kSaveLine) + "Error copying temp file");
            return false;
    }

    // Reached only once the target has been replaced. Clearing the flags earlier would mark the
    // document as saved after a failed write.
    XsetModifiedRecursive (false);
    // Read back from the target, so the caller gets what is on disk.
    fileText = target.loadFileAsString();
    return true;
}

// --- installed drivers and generic protocols ----------------------------------------------------------

void XControlSchematicContainer::XupdateInstalledDrivers()
{
    // Built aside and then put in place of the whole list, so ids that were loaded or added by
    // hand are dropped unless a bridge still uses them.
    juce::Array<int> collected;
    for (auto* child : XgetChildren())
        if (auto* generic = genericBindingOf (child))
            collected.addIfNotAlreadyThere (generic->XgetProtocolID());
    xinstalledDrivers = collected;
}

// The id lasts until the next compile or load, both of which rebuild the list.
void XControlSchematicContainer::XaddInstalledDriver (int id)
{
    xinstalledDrivers.addIfNotAlreadyThere (id);
}

void XControlSchematicContainer::XgetInstalledDrivers (juce::Array<int>& list) const
{
    // Ids already in the caller's list stay, so several sources can be merged into one: 12 and 40
    // added to a list holding 40 and 7 give 40, 7, 12.
    for (int id : xinstalledDrivers)
        list.addIfNotAlreadyThere (id);
}

void XControlSchematicContainer::XupdateGenericProtocols (const std::map<juce::uint16, int>& protocols)
{
    for (auto* child : XgetChildren())
        if (auto* bridge = dynamic_cast<XCTLIOModuleComponent*> (child))
            bridge->XupdateGenericProtocol (protocols);
}

void XControlSchematicContainer::XcollectGenericProtocols (juce::Array<int>& list) const
{
    for (auto* child : XgetChildren())
        if (auto* bridge = dynamic_cast<XCTLIOModuleComponent*> (child))
            bridge->XcollectGenericProtocol (list);
}

void XControlSchematicContainer::XupdateControlGenericIDs (const juce::HashMap<int, int>& componentToDefinition)
{
    for (auto* child : XgetChildren())
        if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
            control->XupdateGenericDefinitionID (componentToDefinition);
}

namespace
{
    // Takes a control only if its binding kind matches and its first parameter is a generic one.
    // The list is added to without duplicates and is not cleared.
    void collectProtocolsOfKind (const juce::Array<XBaseObject*>& children, int kind, juce::Array<int>& list)
    {
        for (auto* child : children)
            if (auto* control = dynamic_cast<XControlBaseComponent*> (child); control != nullptr && control->XgetBindingKind() == kind)
                if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (control->XgetFirstParameterID()))
                    list.addIfNotAlreadyThere (generic->XgetProtocolID());
    }
}

void XControlSchematicContainer::XcollectLuaDriverIDs (juce::Array<int>& list) const
{
    collectProtocolsOfKind (XgetChildren(), 4, list);
}

void XControlSchematicContainer::XcollectGenericDeviceIDs (juce::Array<int>& list) const
{
    collectProtocolsOfKind (XgetChildren(), 3, list);
}

// Applies to compilable blocks only; other children keep their values.
void XControlSchematicContainer::XregenerateCurrentValues (juce::uint64 deviceId)
{
    for (auto* child : XgetChildren())
        if (auto* module = dynamic_cast<XCTLCompilableComponent*> (child))
            module->xreGenerateCurrentValueList (false, true, deviceId);
}
