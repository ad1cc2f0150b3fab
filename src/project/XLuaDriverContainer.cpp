/*
 * Keeps a Lua driver definition together with its panel pages, creates their editors and stores
 * both in one driver file. XsaveDriverXML hands XwriteDriverFile to the temporary-file helper;
 * that method updates the definition, binds the pages and then lets XsaveXML write both parts.
 * XloadDriverXML checks the file and passes its library element to XloadXML, which needs both
 * parts to succeed. The field setters mark the container modified only when a value really
 * changes, while a successful load or save clears the mark for the whole tree.
 */
#include "project/XLuaDriverContainer.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XNamedComponent.h"
#include "project/XControlPanelInterface.h"

namespace
{
    // The value itself is of little interest; the registration happens as a side effect of
    // initialising it.
    const bool registeredLuaDriverContainer = XObjectFactory::XregisterClass<XLuaDriverContainer> (XClassKey::XLuaDriverContainer);

    const char* const childTagsLuaDriverContainer[] = { "LUA_PANEL" };
    // Its pages are Lua panel containers only.
    const int childObjectIds[] = { XLuaDriverContainer::kLuaPanelObjectID };
    const char* const libraryTag = "LIBRARY";
    const char* const driverTag = "DRIVER_DEF";
    const char* const definitionTag = "DEFINITION";
    const char* const interfaceTag = "LUA_INTERFACE_DEF";
    constexpr int summaryRow = 203;

    void logErrorLuaDriverContainer (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    bool writeLuaDriverContainer (juce::OutputStream& out, const juce::String& text)
    {
        return XUtility::XwriteStringToStream (out, text);
    }

    juce::String openTag (const char* name) { return juce::String ("\n<") + name + ">\n"; }
    juce::String closeTag (const char* name) { return juce::String ("\n</") + name + ">\n"; }
}

XLuaDriverContainer::XLuaDriverContainer()
{
    juce::ignoreUnused (registeredLuaDriverContainer);
    // The count passed here and in the next call is the array's length and has to change with it.
    XsetAcceptedChildTags (childTagsLuaDriverContainer, 1);
    XsetAcceptedChildObjectIDs (childObjectIds, 1);
}

// --- container part --------------------------------------------------------------------------

bool XLuaDriverContainer::XcloneChildren (XBaseContainer* target)
{
    const bool result = XNamedContainer::XcloneChildren (target);
    // The base copies the pages; the definition follows only when the target is a Lua driver
    // container too. The result speaks for the pages alone.
    if (auto* driver = dynamic_cast<XLuaDriverContainer*> (target))
        xdefinition.XcopyDefinition (&driver->xdefinition);
    return result;
}

bool XLuaDriverContainer::XcreateObjectEditor (void* first, void* second, void* third)
{
    // The casts are unchecked, so the caller must pass exactly these types: a parent view, an int
    // that receives 1, and an array for the editors. The last two may be null.
    auto* parentView = static_cast<XBaseObject*> (first);
    auto* editors = static_cast<juce::Array<XBaseObject*>*> (third);
    if (second != nullptr)
        *static_cast<int*> (second) = 1;
    // Clearing drops the pointers without deleting the editors they point to.
    if (editors != nullptr)
        editors->clear();

    // Creates one editor for the given object and skips it quietly when creation fails. Without an
    // array nobody would take the new editor over, so it is deleted at once.
    auto make = [&] (int objectId, XBaseObject* edited)
    {
        auto* editor = XBaseObject::XcreateObject (objectId, parentView, XObjectCreator (edited));
        if (editor == nullptr)
            return;
        if (editors != nullptr)
            editors->add (editor);
        else
            delete editor;
    };

    // The array order is driver editor, script editor, then one panel editor per page in child
    // order, so two pages give four entries if every creation succeeds.
    make (kDriverEditorObjectID, this);
    make (kScriptEditorObjectID, this);
    for (auto* child : XgetChildren())
        if (dynamic_cast<XControlPanelInterface*> (child) != nullptr)
            make (kPanelEditorObjectID, child);
    return true;
}

XBaseObject* XLuaDriverContainer::XcreateObjectEditorForChild (void* first, void* second)
{
    auto* child = static_cast<XBaseObject*> (second);
    // The membership test compares pointers only and comes before the calls on the child, so a
    // pointer that is not one of the children is never dereferenced.
    const bool isPage = child != nullptr && XgetChildren().contains (child)
                        && child->XgetObjectID() == kLuaPanelObjectID
                        && dynamic_cast<XControlPanelInterface*> (child) != nullptr;
    if (! isPage)
    {
        logErrorLuaDriverContainer ("XLuaDriverContainer::XcreateObjectEditorForChild: Child object not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (kPanelEditorObjectID, static_cast<XBaseObject*> (first), XObjectCreator (child));
}

XBaseObject* XLuaDriverContainer::XcreateDefaultChild()
{
    auto* page = XBaseObject::XcreateObject (kLuaPanelObjectID, this);
    if (page == nullptr)
    {
        logErrorLuaDriverContainer ("XLuaDriverContainer::XcreateDefaultChild: Error creating child panel");
        return nullptr;
    }
    // The name is set before the page joins the children, and it is the same whatever pages exist
    // already.
    if (auto* named = dynamic_cast<XNamedComponent*> (page))
        named->XsetName ("Page 1");
    XaddChild (page);
    return page;
}

// --- component part ----------------------------------------------------------------------------

bool XLuaDriverContainer::XloadXML (const juce::XmlElement& element)
{
    bool definitionLoaded = false;
    // Takes the first definition that loads, trying every DEFINITION in every DRIVER_DEF. The
    // inner break leaves only the inner loop, hence the second test of the flag.
    for (auto* driver : element.getChildWithTagNameIterator (driverTag))
    {
        for (auto* definition : driver->getChildWithTagNameIterator (definitionTag))
            if (xdefinition.XloadXML (definition) != 0)
            {
                definitionLoaded = true;
                break;
            }
        if (definitionLoaded)
            break;
    }
    if (! definitionLoaded)
    {
        logErrorLuaDriverContainer ("XLuaDriverContainer::XloadXML: Driver tag not found!");
        return false;
    }

    bool interfaceLoaded = false;
    // The base gets the interface element itself, as the pages are stored inside it and not
    // directly under the library.
    for (auto* panels : element.getChildWithTagNameIterator (interfaceTag))
        if (XNamedContainer::XloadXML (*panels))
        {
            interfaceLoaded = true;
            break;
        }
    if (! interfaceLoaded)
    {
        logErrorLuaDriverContainer ("XLuaDriverContainer::XloadXML: Interface tag not found!");
        return false;
    }

    // Comes last so that marks set while loading do not make a freshly loaded driver look edited.
    XsetModifiedRecursive (false);
    return true;
}

bool XLuaDriverContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The chain stops at the first failed write. The interface tag is opened without its closing
    // bracket because the output of the base's XsaveXML continues inside that start tag; using
    // openTag here would break the XML.
    return writeLuaDriverContainer (out, openTag (driverTag))
        && xdefinition.XwriteXMLAttributes (out)
        && writeLuaDriverContainer (out, closeTag (driverTag))
        && writeLuaDriverContainer (out, juce::String ("\n<") + interfaceTag)
        && XNamedContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && writeLuaDriverContainer (out, closeTag (interfaceTag));
}

bool XLuaDriverContainer::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XNamedContainer::XgetPropertyList (list, flagA, flagB))
        return false;
    list.XaddProperty (summaryRow, true, xpanelSummary);
    return true;
}

// --- the driver file ----------------------------------------------------------------------------

bool XLuaDriverContainer::XwriteDriverFile (juce::OutputStream& out)
{
    // Sign, date and bindings must be set before XsaveXML runs, or the file would carry the old
    // ones. The sign is generated while the previous modification date is still in place. These
    // changes stay in memory even if the writing fails.
    xdefinition.XsetSign (xdefinition.XgenerateSign());
    xdefinition.XsetModificationDate (XUtility::XgetCurrentDateTimeString());
    // Binding is repeated at each write, which is how an id changed by XsetDriverID reaches the
    // controls of the pages.
    for (auto* child : XgetChildren())
        if (auto* panel = dynamic_cast<XControlPanelInterface*> (child))
            panel->XbindControlsToLuaDriver (xdefinition.XgetID());

    // The container data is nested in a library element because XloadDriverXML looks for that
    // element directly under the root.
    if (! XUtility::XwriteXMLFileHeader (out, XLuaDeviceDriverDefinition::kDriverFileType)
        || ! writeLuaDriverContainer (out, openTag (libraryTag)))
    {
        logErrorLuaDriverContainer ("XLuaDriverContainer::XsaveDriverXML: Error writing header");
        return false;
    }
    if (! XsaveXML (out, true, 0, false))
    {
        logErrorLuaDriverContainer ("XLuaDriverContainer::XsaveDriverXML: Error writing container data");
        return false;
    }
    if (! writeLuaDriverContainer (out, closeTag (libraryTag)) || ! XUtility::XwriteXMLFileFooter (out))
    {
        logErrorLuaDriverContainer ("XLuaDriverContainer::XsaveDriverXML: Error writing end tag and footer");
        return false;
    }
    return true;
}

bool XLuaDriverContainer::XsaveDriverXML (const juce::File& target)
{
    const auto copyFailed = []
    {
        logErrorLuaDriverContainer ("XLuaDriverContainer::XsaveDriverXML: Error copying temp file");
        return false;
    };

    // Without a data folder there is no place for the temporary file.
    const auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    // juce::File expects an absolute path, so an empty or relative setting has to stop here.
    if (! juce::File::isAbsolutePath (folder))
        return copyFailed();
    const juce::File temp (folder + "/" + kTempFileName);

    // These two flags tell the failures apart afterwards. Started but not written means
    // XwriteDriverFile failed and has logged why; written but not saved means the trouble came
    // after a complete body, so the copy message is due.
    bool bodyStarted = false;
    bool bodyWritten = false;
    const bool saved = XApplicationFolders::XsaveThroughTemporaryFile (temp, target, [&] (juce::OutputStream& out)
    {
        bodyStarted = true;
        bodyWritten = XwriteDriverFile (out);
        return bodyWritten;
    });

    if (! saved)
    {
        // A body that failed has written its own line; a temporary file that
        // could be made but not opened fails without one.
        if (bodyWritten || (! bodyStarted && ! temp.existsAsFile()))
            return copyFailed();
        return false;
    }
    // Reached only after a successful save, so a failed one leaves the driver marked as modified.
    XsetModifiedRecursive (false);
    return true;
}

bool XLuaDriverContainer::XloadDriverXML (const juce::String& path)
{
    // The path is tested as text first, so no juce::File is built from a relative one.
    if (! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
    {
        logErrorLuaDriverContainer ("XLuaDriverContainer::XloadDriverXML: Driver file does not exists :" + path);
        return false;
    }

    const juce::File file (path);
    juce::String errorText;
    auto root = XUtility::XreadXmlFile (file, errorText);
    if (root == nullptr)
    {
        // Logs only the part after the last separator: for "/a/b/x.xml" the line names "x.xml".
        logErrorLuaDriverContainer ("XLuaDriverContainer::XloadDriverXML: Cannot Parse XML from file:"
                  + path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false)
                  + " *** Error : " + errorText);
        return false;
    }
    // A wrong root tag or an absent library element gives false without a log line, unlike the
    // failures before and after.
    if (root->getTagName() != "BERNOW")
        return false;
    auto* library = root->getChildByName (libraryTag);
    if (library == nullptr)
        return false;
    return XloadXML (*library);
}

// --- the definition's fields ----------------------------------------------------------------------

template <class T, class Getter, class Setter>
void XLuaDriverContainer::xsetField (const T& value, Getter get, Setter set)
{
    // Setting the value already held does nothing, so an editor may write its fields back without
    // marking the driver modified. Getter and setter are separate template types because their
    // signatures differ and some belong to base classes of the definition.
    if ((xdefinition.*get)() == value)
        return;
    (xdefinition.*set) (value);
    XmarkModified (true);
}

void XLuaDriverContainer::XsetDriverText (const juce::String& script)
{
    xsetField (script, &XLuaDeviceDriverDefinition::XgetScript, &XLuaDeviceDriverDefinition::XsetScript);
}

void XLuaDriverContainer::XsetDriverInfoText (const juce::String& name)
{
    // The info text is kept as the definition's name, and the note text below as its description.
    xsetField (name, &XObjectDefinition::XgetName, &XObjectDefinition::XsetName);
}

void XLuaDriverContainer::XsetDriverNoteText (const juce::String& description)
{
    xsetField (description, &XObjectDefinition::XgetDescription, &XObjectDefinition::XsetDescription);
}

void XLuaDriverContainer::XsetDriverCategory1 (const juce::String& text)
{
    xsetField (text, &XObjectDefinition::XgetCategory1, &XObjectDefinition::XsetCategory1);
}

void XLuaDriverContainer::XsetDriverCategory2 (const juce::String& text)
{
    xsetField (text, &XObjectDefinition::XgetCategory2, &XObjectDefinition::XsetCategory2);
}

void XLuaDriverContainer::XsetDriverManufacturer (const juce::String& text)
{
    xsetField (text, &XManufacturerDefinition::XgetManufacturer, &XManufacturerDefinition::XsetManufacturer);
}

void XLuaDriverContainer::XsetDriverVersion (const juce::String& text)
{
    xsetField (text, &XLuaDeviceDriverDefinition::XgetVersion, &XLuaDeviceDriverDefinition::XsetVersion);
}

void XLuaDriverContainer::XsetDriverAuthor (const juce::String& text)
{
    xsetField (text, &XLuaDeviceDriverDefinition::XgetAuthor, &XLuaDeviceDriverDefinition::XsetAuthor);
}

void XLuaDriverContainer::XsetNumberOfInputs (juce::uint16 count)
{
    // The plain channel counts leave the Dante flag alone; only the two network counts refresh it.
    xsetField (count, &XLuaDeviceDriverDefinition::XgetNumInputs, &XLuaDeviceDriverDefinition::XsetNumInputs);
}

void XLuaDriverContainer::XsetNumberOfOutputs (juce::uint16 count)
{
    xsetField (count, &XLuaDeviceDriverDefinition::XgetNumOutputs, &XLuaDeviceDriverDefinition::XsetNumOutputs);
}

void XLuaDriverContainer::xupdateNetworkPorts()
{
    // The flag is derived from both counts, so it must be refreshed after the new count is stored.
    // With 2 inputs and 0 outputs it is on; setting the inputs to 0 then turns it off.
    xdefinition.XsetDante (xdefinition.XgetNumNetworkInputs() != 0 || xdefinition.XgetNumNetworkOutputs() != 0);
}

void XLuaDriverContainer::XsetNumberOfNetworkInputs (juce::uint16 count)
{
    // Compares by hand instead of using xsetField, because the flag has to be refreshed as well
    // when the count changes.
    if (xdefinition.XgetNumNetworkInputs() == count)
        return;
    xdefinition.XsetNumNetworkInputs (count);
    xupdateNetworkPorts();
    XmarkModified (true);
}

void XLuaDriverContainer::XsetNumberOfNetworkOutputs (juce::uint16 count)
{
    if (xdefinition.XgetNumNetworkOutputs() == count)
        return;
    xdefinition.XsetNumNetworkOutputs (count);
    xupdateNetworkPorts();
    XmarkModified (true);
}

void XLuaDriverContainer::XsetDriverID (int id)
{
    // Both ids must match before the call is skipped. If the id is already 5 but the protocol id
    // is 0, setting 5 still writes both and brings them back in step.
    if (xdefinition.XgetID() == id && xdefinition.XgetCtlProtocolID() == id)
        return;
    xdefinition.XsetID (id);
    xdefinition.XsetCtlProtocolID (id);
    XmarkModified (true);
}

XGenericParamDefinition* XLuaDriverContainer::XaddDriverParameter (int& index)
{
    auto* parameter = xdefinition.XaddDeviceParam();
    // Read after the addition, so the index is that of the last entry: with three parameters
    // present before, the new one gets 3.
    index = xdefinition.XgetNumDeviceParams() - 1;
    XmarkModified (true);
    return parameter;
}
