/*
 * Keeps a preset button's name in step with the project's presets, and saves and publishes that
 * name together with the preset id. Initialisation looks up the project's preset container and
 * registers with it twice, once for preset changes and once for its destruction. From then on each
 * change notice looks the stored id up again, replaces the name and posts a change message.
 * Loading, cloning and the web entry work on the stored name and id alone, without asking the
 * container. The update control adds nothing here but its factory registration.
 */
#include "panels/controls/XControlPresetComponents.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPParameterID.h"
#include "records/XPropertyList.h"

namespace
{
    // Initialising this constant is what runs the registration, at static initialisation; its
    // value is not read in this code.
    const bool registeredButton =
        XObjectFactory::XregisterClass<XControlPresetButtonComponent> (XClassKey::XControlPresetButtonComponent);
    const bool registeredUpdate =
        XObjectFactory::XregisterClass<XControlPresetUpdateComponent> (XClassKey::XControlPresetUpdateComponent);

    // The UI maximum, minimum and step rows: a preset button's value is its id.
    constexpr int removedRows[] = { 23, 24, 25 };
}

XControlPresetButtonComponent::~XControlPresetButtonComponent()
{
    // The container holds a plain pointer to this button, so the button must leave both lists
    // while it is still whole.
    xstopListening();
}

// --- listening to the project's presets ---------------------------------------------------------------

XProjectPresetContainer* XControlPresetButtonComponent::xfindProjectPresets()
{
    // The cast gives null both for a button without a project and for a container of another kind,
    // so callers must expect null.
    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    return project != nullptr ? project->XgetPresetContainer() : nullptr;
}

// Follows at most one container at a time. Asking for the current one again returns early, so the
// button is not registered twice; asking for null just ends the listening.
void XControlPresetButtonComponent::xlisten (XProjectPresetContainer* container)
{
    if (container == xlistened)
        return;
    xstopListening();
    if (container == nullptr)
        return;
    container->XaddPresetListener (this);
    container->XaddDestroyedListener (this);
    xlistened = container;
    // Converted to the component type now, while the container is alive, so that its destruction
    // can later be recognised by comparing pointers alone.
    xlistenedComponent = container;
}

// Does nothing when not listening, so it can be called repeatedly. Both registrations and both
// pointers go together: they are either all set or all clear.
void XControlPresetButtonComponent::xstopListening()
{
    if (xlistened == nullptr)
        return;
    xlistened->XremovePresetListener (this);
    xlistened->XremoveDestroyedListener (this);
    xlistened = nullptr;
    xlistenedComponent = nullptr;
}

void XControlPresetButtonComponent::XcomponentDestroyed (XComponent* component)
{
    // The base gets every notice first, since it may concern a component other than the preset
    // container.
    XControlBaseComponent::XcomponentDestroyed (component);
    if (component != nullptr && component == xlistenedComponent)
    {
        // Its lists are going with it: nothing to leave.
        xlistened = nullptr;
        xlistenedComponent = nullptr;
    }
}

void XControlPresetButtonComponent::XpresetContainerChanged (XProjectPresetContainer* container)
{
    // A button moved out of the project no longer follows its presets.
    if (container != nullptr && container == xlistened && xfindProjectPresets() != container)
    {
        // Leaves the lists from inside the container's own callback. The last name is kept and no
        // change message goes out.
        xstopListening();
        return;
    }

    // Cleared first, so an id the container does not know ends with an empty name. With id 1000
    // and a preset 1000 called Hall the name becomes Hall; once that preset is removed, the next
    // notice empties it.
    xpresetName.clear();
    if (container != nullptr)
    {
        // The container logs an id it does not know; such an id has no name.
        const auto name = container->XgetPresetName (xpresetID);
        if (container->XgetPresetByID (xpresetID) != nullptr)
            xpresetName = name;
    }
    XsendChangeMessage();
}

// --- initialisation and clone -----------------------------------------------------------------------------

void XControlPresetButtonComponent::XobjectInitialize()
{
    xpresetName.clear();
    xpresetID = XDEFAULT_PRESET_ID;
    XControlBaseComponent::XobjectInitialize();
    // Set after the base initialisation, so that these values stand over whatever the base puts
    // there.
    xalwaysSend = true;
    xonline = false;
    XsetSize (80, 40);
    if (auto* presets = xfindProjectPresets())
        xlisten (presets);
}

// Copies name and id but not the listening state: the target keeps whatever registration its own
// initialisation made.
void XControlPresetButtonComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XControlBaseComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlPresetButtonComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XControlPresetButtonComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xpresetName = xpresetName;
    other->xpresetID = xpresetID;
}

// --- XML ------------------------------------------------------------------------------------------------

bool XControlPresetButtonComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    // The name from the element stands until the next change notice replaces it; loading does not
    // ask the container.
    xpresetName = element.getStringAttribute ("PRESET_NAME");
    xpresetID = (juce::uint16) XModelXml::XreadInt (element, "PRESET_ID", XDEFAULT_PRESET_ID);
    return true;
}

bool XControlPresetButtonComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    if (! XControlBaseComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData))
        return false;
    // An empty name is left out, because reading a missing attribute gives an empty string again.
    // The id is written even when it equals the default.
    if (xpresetName.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "PRESET_NAME", xpresetName))
        return false;
    return XModelXml::XwriteAttribute (out, "PRESET_ID", (int) xpresetID);
}

// --- property rows --------------------------------------------------------------------------------------

bool XControlPresetButtonComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XControlBaseComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // The base must have filled the table before its rows can be reset. A list of another type
    // keeps these rows.
    if (auto* table = dynamic_cast<XPropertyList*> (&list))
        for (int row : removedRows)
            table->XresetRow (row);
    return true;
}

// --- web entry ------------------------------------------------------------------------------------------

bool XControlPresetButtonComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                                       XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    const juce::String id (XgetComponentID());
    // Opens the script object that the base and the code below fill. The counter moves on by one
    // only when an entry is really written.
    if (scriptStream != nullptr)
        XUtility::XwriteStringToStream (*scriptStream, "G_objectList[" + juce::String (entryCounter++) + "] =\n{\n"
                                                           + "objType:\"PresetButton\", " + "objName:\"X_" + id + "\", \n");
    if (! XControlBaseComponent::XgenerateWebFiles (pageStream, scriptStream, pageMap, pageIndex, entryCounter))
        return false;
    if (! XhasParameterIDs())
        return false;

    // Starts with a comma because these fields continue the list the base has just written.
    juce::String fields (",\n");
    if (xtoAllDevices && ! xallDeviceIDs.isEmpty())
    {
        juce::StringArray devices;
        // Padded to twelve digits; the prefix is added after the upper-casing, so its x stays
        // small. Device 6699 becomes 0x000000001A2B.
        for (auto device : xallDeviceIDs)
            devices.add ("0x" + juce::String::toHexString (device).toUpperCase().paddedLeft ('0', 12));
        fields << "toAllDevice:true, deviceList:[" << devices.joinIntoString (", ") << "],\n";
    }
    // Escaped for the script string: a quote or line break in a preset name
    // would otherwise end the string and break the whole page script.
    fields << "presetID:" << (int) xpresetID << ", presetNameString:\"" << XescapeScriptText (xpresetName) << "\"\n"
           << "\n};\n";
    XUtility::XwriteStringToStream (*scriptStream, fields);

    // The element ids begin with the same X_ and component id as objName, which ties the markup to
    // its script entry.
    juce::String html ("   <!-- Preset Button -->\n");
    html << "   <div class=\"XPresetObject\" id=\"X_" << id << "_Obj\" >\n"
         << "   <div class=\"XPresetNumber\" id=\"X_" << id << "_Number\"></div>\n"
         << "   <div class=\"XPresetName\" id=\"X_" << id << "_Name\"></div>\n"
         << "   <div class=\"XPresetAction\" id=\"X_" << id << "_Action\"></div>\n   </div>\n";
    XUtility::XwriteStringToStream (*pageStream, html);
    return true;
}
