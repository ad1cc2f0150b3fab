/*
 * Implements the project document: devices are its children, while presets, schedules and the
 * control schematic sit in separate lists that it owns. Loading reads the document part, then the
 * lists, then resolves device links, and clears the modified flags last; saving nests the same
 * parts in one PROJECT element. The lists come from the object factory and can be null, so the
 * code tests them before use. Adding a child may settle which DSP device schedules and which
 * controls the project. Relays find the addressed DSP child, pass the request on and tell the
 * listeners after a change.
 */
#include "project/XProjectContainer.h"
#include "core/app/XClock.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "model/XModelXml.h"
#include "project/XProjectDSPDeviceInterface.h"
#include "project/XProjectDeviceInterface.h"
#include "project/XProjectDorvanDSPRoles.h"
#include "records/XPropertyList.h"

namespace
{
    // Initialising this constant registers the class with the factory, so the registration needs
    // no explicit call.
    const bool registeredProjectContainer = XObjectFactory::XregisterClass<XProjectContainer> (XClassKey::XProjectContainer);

    // The element names of the project's children, in this order.
    const char* const childTagsProjectContainer[] = { "COMPONENT",
                                      "HALVORIN_DEVICE",
                                      "KANDUPANEL_MINI_DEVICE",
                                      "KANDUPANEL_TOUCH_DEVICE",
                                      "KANDUPANEL_PC_DEVICE",
                                      "HALVORIN_SITE_MASTER_DEVICE",
                                      "DANTE_DEVICE",
                                      "GENERIC_DEVICE",
                                      // Written by the 3rd-party devices: without it such a device
                                      // would be dropped when its project is read back.
                                      "THIRD_PARTY_DEVICE",
                                      "KANDUCONSOLE_DEVICE",
                                      "DORVAN_DSP_DEVICE",
                                      "DORVAN_CONTROL_DEVICE",
                                      "KELPO_DEVICE",
                                      "DORVAN_DRASK_IO_DEVICE",
                                      "DRASK_TEMRA_DEVICE",
                                      "CORVINDALE_DSP_DEVICE" };

    // Factory id of a single preset, used when presets are read without their list element.
    constexpr int presetObjectID = 78101;

    bool writeProjectContainer (juce::OutputStream& out, const juce::String& text)
    {
        return XUtility::XwriteStringToStream (out, text);
    }

    bool isOlderSiteMaster (const XBaseObject& object)
    {
        return XObjectFactory::XisOfClass (object, XClassKey::XHalvorinSMDevice);
    }

    // A console device whose definition is of the site-master kind.
    bool isSiteMasterConsole (XBaseObject& object)
    {
        // The class test comes first because the definition matters just for consoles; a console
        // without a definition, or with one of another type, counts as no site master.
        if (! XObjectFactory::XisOfClass (object, XClassKey::XKanduConsoleDevice))
            return false;
        auto* component = dynamic_cast<XComponent*> (&object);
        auto* definition = component != nullptr ? dynamic_cast<XHalvorinDeviceDefinition*> (component->XgetDefinition())
                                                : nullptr;
        return definition != nullptr
            && definition->XgetCompileType() == XHalvorinDeviceDefinition::compileHalvorinSiteManager;
    }

    bool hasRole (const XProjectDorvanDSPRoles& device, int role)
    {
        // Flag B holds the scheduler role and flag A the controller role. Any other role value
        // would read flag A, so the public methods check the role before they come here.
        return role == XProjectContainer::XROLE_SCHEDULER ? device.XgetOptionFlagB() : device.XgetOptionFlagA();
    }
}

XProjectContainer::XProjectContainer()
{
    juce::ignoreUnused (registeredProjectContainer);
    // The tag array has static storage, so the pointer handed over stays valid for the life of the
    // program.
    XsetAcceptedChildTags (childTagsProjectContainer, (int) std::size (childTagsProjectContainer));
    xsetGrowableCanvas (true);
    xsetSheet (true);

    xpresetContainer = xcreateList<XProjectPresetContainer> (kPresetContainerObjectID);
    // The project listens so that it can drop a power-on preset whose preset has gone; the
    // destructor undoes this registration.
    if (xpresetContainer != nullptr)
        xpresetContainer->XaddPresetListener (this);
    xscheduleContainer = xcreateList<XProjectScheduleContainer> (kScheduleContainerObjectID);
    // Testing for the registered class first keeps a program without it from logging an error for
    // each new project.
    if (XObjectFactory::XgetConstructor (XClassKey::XControlSchematicContainer).XisSet())
        xcontrolSchematic = xcreateList<XDocumentContainer> (kControlSchematicObjectID);
}

XProjectContainer::~XProjectContainer()
{
    // Unregisters before the list is destroyed, so nothing that happens during its teardown can
    // call back into a half-destroyed project.
    if (xpresetContainer != nullptr)
        xpresetContainer->XremovePresetListener (this);
    xpresetContainer.reset();
    xscheduleContainer.reset();
    xcontrolSchematic.reset();
}

// Makes a list through the factory with the project as its parent and checks its type. When
// nothing is made or the type is wrong, it logs an error and returns an empty pointer, and the
// constructor carries on without that list.
template <class T>
std::unique_ptr<T> XProjectContainer::xcreateList (int objectId)
{
    auto* object = XBaseObject::XcreateObject (objectId, this);
    auto* list = dynamic_cast<T*> (object);
    if (list == nullptr)
    {
        // Frees an object of the wrong type; when the factory made nothing, deleting null does
        // nothing.
        delete object;
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XProjectContainer::xcreateList: Cannot create container:" + juce::String (objectId));
    }
    return std::unique_ptr<T> (list);
}

// Fills in just the pointers that are null, so existing lists keep their contents and a repeated
// call changes nothing once both exist.
void XProjectContainer::XcreateMissingContainers()
{
    if (xscheduleContainer == nullptr)
        xscheduleContainer = xcreateList<XProjectScheduleContainer> (kScheduleContainerObjectID);
    if (xcontrolSchematic == nullptr && XObjectFactory::XgetConstructor (XClassKey::XControlSchematicContainer).XisSet())
        xcontrolSchematic = xcreateList<XDocumentContainer> (kControlSchematicObjectID);
}

// --- container operations ---------------------------------------------------------------------------

XBaseObject* XProjectContainer::XcreateObjectEditorForChild (void* first, void* second)
{
    // Both arguments must have been converted from XBaseObject pointers, because a static cast
    // from void cannot adjust the address of another base class. The search compares addresses, so
    // an unknown pointer is refused without being dereferenced.
    auto* child = static_cast<XBaseObject*> (second);
    if (child == nullptr || ! XgetChildren().contains (child))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XProjectContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    // The child served as a check; the object handed to the editor's creator is the project
    // itself.
    return XBaseObject::XcreateObject (kEditorObjectID, static_cast<XBaseObject*> (first),
                                       XObjectCreator (static_cast<XBaseObject*> (this)));
}

bool XProjectContainer::XacceptsObjectKind (int kindBits)
{
    // Other bits do not matter: 5 (binary 101) is accepted, 6 (binary 110) is not.
    return (kindBits & 1) != 0;
}

void XProjectContainer::XaddChild (XBaseObject* child)
{
    XDocumentContainer::XaddChild (child);
    if (child != nullptr)
        xapplyRoleRules (child);
}

void XProjectContainer::xapplyRoleRules (XBaseObject* child)
{
    if (auto* device = dynamic_cast<XProjectDorvanDSPRoles*> (child))
    {
        // A device whose roles are already decided keeps its flags untouched, so the rules below
        // run for undecided devices alone.
        if (! device->XisOptionsUndecided())
            return;
        // The new device is among the children already: a copy that arrives
        // with a role does not keep it when another device (or itself) has it.
        device->XsetOptionFlagB (device->XisRoleAllowed (XROLE_SCHEDULER) && ! XhasOptionDevice (XROLE_SCHEDULER)
                                 && ! XhasOlderSchedulerDevice());
        // Older site masters block the scheduler role but not this one. For example, the first
        // undecided device that may hold both roles, added with clear flags to a project without
        // site masters, gets both; a second such device then gets neither.
        device->XsetOptionFlagA (device->XisRoleAllowed (XROLE_CONTROLLER) && ! XhasOptionDevice (XROLE_CONTROLLER));
        return;
    }
    // Only one device schedules the project.
    if (isOlderSiteMaster (*child))
        XclearOptionFlags (XROLE_SCHEDULER);
}

void XProjectContainer::XremoveChild (XBaseObject* child)
{
    // The links are cut before the base removal, while the child is still in the project and can
    // be asked for its class. DSP devices would otherwise go on referring to a device that has
    // left.
    if (child != nullptr && XObjectFactory::XisOfClass (*child, XClassKey::XDorvanControlDevice))
        for (auto* device : xgetDorvanDSPDevices())
            device->XremoveLinkedControlDevice (child);
    XDocumentContainer::XremoveChild (child);
}

// --- XML ----------------------------------------------------------------------------------------------

bool XProjectContainer::XloadXML (const juce::XmlElement& element)
{
    if (! XDocumentContainer::XloadXML (element) || ! xloadLists (element))
        return false;
    // Links can be resolved only now that the children have been read, since a DSP device may
    // stand before the control device it refers to.
    XforEachDorvanDSPDevice();
    // Has to come last: adding children and filling lists sets modified flags, and a project just
    // read should not look edited.
    XsetModifiedRecursive (false);
    return true;
}

bool XProjectContainer::xloadLists (const juce::XmlElement& element)
{
    const auto* presetList = element.getChildByName ("PROJECT_PRESET_LIST");
    // A list that fails to load fails the whole project; a file without the element goes on to the
    // older form.
    if (presetList != nullptr && xpresetContainer != nullptr && ! xpresetContainer->XloadXML (*presetList))
        return false;

    // The older form: presets directly under PROJECT, read only without a list.
    if (presetList == nullptr && xpresetContainer != nullptr)
    {
        for (auto* child : element.getChildWithTagNameIterator ("PROJECT_PRESET"))
        {
            // The preset joins the list only after it has loaded. Until then it belongs to this
            // loop, which deletes it if it has the wrong type or cannot be read.
            auto* object = XBaseObject::XcreateObject (presetObjectID, xpresetContainer.get());
            auto* preset = dynamic_cast<XProjectPreset*> (object);
            if (preset == nullptr || ! preset->XloadXML (*child))
            {
                delete object;
                return false;
            }
            xpresetContainer->XaddChild (preset);
        }
        // Runs once after the loop instead of after each preset, and also when the file holds no
        // presets at all.
        xpresetContainer->XrebuildPresetLists();
    }

    for (auto* child : element.getChildWithTagNameIterator ("SCHEDULER"))
    {
        if (xscheduleContainer == nullptr)
            break;
        // Emptied first so that the element replaces the contents instead of adding to them; of
        // two SCHEDULER elements the last one wins.
        xscheduleContainer->XremoveAllChildren();
        if (! xscheduleContainer->XloadXML (*child))
            return false;
    }

    for (auto* child : element.getChildWithTagNameIterator ("CTL_SCHEMATIC"))
    {
        // A missing schematic is logged but does not fail the load, so the rest of the project
        // still opens.
        if (xcontrolSchematic == nullptr)
        {
            XUtility::XwriteLogString (XUtility::XLOG_WARNING,
                                       "XProjectContainer::XloadXML: No control schematic to read CTL_SCHEMATIC into");
            break;
        }
        // As with the schedules, the contents are replaced, so the last CTL_SCHEMATIC element
        // counts.
        xcontrolSchematic->XremoveAllChildren();
        if (! xcontrolSchematic->XloadXML (*child))
            return false;
    }
    return true;
}

bool XProjectContainer::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDocumentContainer::XloadXMLAttribute (element))
        return false;
    xprojectType = XModelXml::XreadInt (element, "PROJECT_TYPE", 0);
    xprojectID = XModelXml::XreadText (element, "PROJECT_ID", {});
    xcompanyName = XModelXml::XreadText (element, "COMPANY_NAME", {});
    xcompanyAddress = XModelXml::XreadText (element, "COMPANY_ADDRESS", {});
    xauthor = XModelXml::XreadText (element, "AUTHOR", {});
    xdescription = XModelXml::XreadText (element, "DESC", {});
    xnote = XModelXml::XreadText (element, "NOTE", {});
    xkey = XModelXml::XreadText (element, "KEY", {});
    // A missing attribute reads as 1000, the value for no preset, which matches the writer leaving
    // the attribute out in that case.
    xpowerOnPreset = (juce::uint16) XModelXml::XreadInt (element, "POWERON_PRESET", kNoPowerOnPreset);
    return true;
}

bool XProjectContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The tag is left open here because the document part adds the attributes and closes it before
    // writing the children.
    if (! writeProjectContainer (out, "\n<PROJECT") || ! XDocumentContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    if (xpresetContainer != nullptr && ! xpresetContainer->XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    if (xscheduleContainer != nullptr && ! xscheduleContainer->XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    if (xcontrolSchematic != nullptr && ! xcontrolSchematic->XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    // The end tag follows the lists, since loading looks for them as direct children of PROJECT.
    return writeProjectContainer (out, "\n</PROJECT>");
}

bool XProjectContainer::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XDocumentContainer::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    if (xcompanyName.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "COMPANY_NAME", xcompanyName))
        return false;
    // Written even when it is 0, unlike the texts, which are left out when empty and read back as
    // empty.
    if (! XModelXml::XwriteAttribute (out, "PROJECT_TYPE", xprojectType))
        return false;

    // Pairs each attribute name with the field it comes from, by pointer so no text is copied; the
    // order here is the order in the file. A new text also needs its line in XloadXMLAttribute.
    const std::pair<const char*, const juce::String*> texts[] = { { "PROJECT_ID", &xprojectID },
                                                                  { "COMPANY_ADDRESS", &xcompanyAddress },
                                                                  { "AUTHOR", &xauthor },
                                                                  { "DESC", &xdescription },
                                                                  { "NOTE", &xnote },
                                                                  { "KEY", &xkey } };
    for (const auto& [name, text] : texts)
        if (text->isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, name, *text))
            return false;

    if (xpowerOnPreset != kNoPowerOnPreset && ! XModelXml::XwriteAttribute (out, "POWERON_PRESET", (int) xpowerOnPreset))
        return false;
    return true;
}

// --- property panel and drawing --------------------------------------------------------------------

bool XProjectContainer::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XDocumentContainer::XgetPropertyList (list, flagA, flagB))
        return false;
    // The row appears just for project type 1; other types keep their stored preset but do not
    // show it.
    if (xpresetContainer != nullptr && xprojectType == 1)
    {
        list.XaddProperty (kPowerOnPresetProperty, ! flagA, xpresetContainer->XgetPresetName (xpowerOnPreset));
        // Choices can be attached only to the concrete list class; another implementation of the
        // interface gets the plain row.
        if (auto* table = dynamic_cast<XPropertyList*> (&list))
            table->XsetChoices (kPowerOnPresetProperty, xpresetContainer->XgetPresetNameList(),
                                xpresetContainer->XgetPresetChoiceIDs());
    }
    return true;
}

bool XProjectContainer::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The document part gets the first chance, and a property it accepts never reaches the preset
    // test below.
    if (XDocumentContainer::XsetPropertyValue (propertyId, value))
        return true;
    if (propertyId != kPowerOnPresetProperty || xpresetContainer == nullptr)
        return false;
    const auto id = xpresetContainer->XgetPresetIDByName (value.toString());
    // Choosing the current preset again returns false, the same as an unknown property, and leaves
    // the project unmodified.
    if (id == xpowerOnPreset)
        return false;
    xpowerOnPreset = id;
    XmarkModified (true);
    return true;
}

bool XProjectContainer::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                           int& handleCounter, juce::uint32)
{
    // The colour parameter is unnamed because it is not used; the fixed value has alpha FF and
    // zero red, green and blue.
    return XDocumentContainer::XwriteDXFEntities (out, origin, size, handleCounter, 0xFF000000u);
}

// --- relays -----------------------------------------------------------------------------------------

XProjectDSPDeviceInterface* XProjectContainer::xfindDSPDevice (int deviceCompId) const
{
    // Children without the device interface, such as network-view components, are skipped. A match
    // must report itself as a DSP device, offer the DSP interface and carry the id; the first one
    // in child order is returned.
    for (auto* child : XgetChildren())
    {
        auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
        if (device == nullptr || ! device->XisDSPDevice())
            continue;
        auto* dsp = dynamic_cast<XProjectDSPDeviceInterface*> (child);
        if (dsp != nullptr && (int) child->XgetComponentID() == deviceCompId)
            return dsp;
    }
    return nullptr;
}

bool XProjectContainer::XrelayDeviceQuery (int deviceCompId, const juce::String& name)
{
    auto* device = xfindDSPDevice (deviceCompId);
    // An unknown device answers false, just like a name already taken, so the caller cannot tell
    // the two apart.
    return device != nullptr && device->XisThirdPartyNameFree (name);
}

int XProjectContainer::XrelayDeviceLookup (int deviceCompId)
{
    auto* device = xfindDSPDevice (deviceCompId);
    // Zero stands for an unknown device as well as for one without entries.
    return device != nullptr ? device->XgetThirdPartyControlCount() : 0;
}

bool XProjectContainer::XrelayDeviceCommand (int key, int deviceCompId, int moduleCompId, const juce::String& name)
{
    auto* device = xfindDSPDevice (deviceCompId);
    // Listeners are told only after the device has accepted the entry; a refused one leaves them
    // alone.
    if (device == nullptr || ! device->XaddThirdPartyControl (key, moduleCompId, name))
        return false;
    XnotifyProjectListeners();
    return true;
}

bool XProjectContainer::XrelayDeviceSetting (int key, int deviceCompId, int moduleCompId)
{
    auto* device = xfindDSPDevice (deviceCompId);
    // Removal follows the same rule: no notification unless an entry was really removed.
    if (device == nullptr || ! device->XremoveThirdPartyControl (key, moduleCompId))
        return false;
    XnotifyProjectListeners();
    return true;
}

bool XProjectContainer::XrelayAnyDeviceQuery (const juce::String& ipAddress, juce::String& message)
{
    // Asks only devices that have a control map, and stops at the first that reports the address,
    // so the message comes from that device.
    for (auto* child : XgetChildren())
        if (auto* device = dynamic_cast<XProjectDeviceInterface*> (child))
            if (device->XhasControlMap() && device->XisControlIPInUse (ipAddress, message))
                return true;
    return false;
}

bool XProjectContainer::XsetModifiedRecursive (bool modified)
{
    XsetModified (modified);
    XsetChildrenModified (modified);
    // The lists are not among the children, so the call above does not reach them. Skipping one
    // would leave its flags set after a load.
    if (xpresetContainer != nullptr)
        xpresetContainer->XsetModifiedRecursive (modified);
    if (xscheduleContainer != nullptr)
        xscheduleContainer->XsetModifiedRecursive (modified);
    if (xcontrolSchematic != nullptr)
        xcontrolSchematic->XsetModifiedRecursive (modified);
    return true;
}

// --- presets, password, listeners -----------------------------------------------------------------

void XProjectContainer::XpresetContainerChanged (XProjectPresetContainer* container)
{
    juce::ignoreUnused (container);
    // For example, with power-on preset 12, removing preset 12 sets the value to 1000, and the
    // next save writes no POWERON_PRESET. A project already at 1000 needs no lookup.
    if (xpowerOnPreset != kNoPowerOnPreset && xpresetContainer != nullptr
        && xpresetContainer->XgetPresetByID (xpowerOnPreset) == nullptr)
        xpowerOnPreset = kNoPowerOnPreset;
}

void XProjectContainer::XsetProjectKey (const juce::String& hashText)
{
    // Expects the result of XgetPasswordHashText; a plain password stored here would not match
    // when it is typed later.
    xkey = hashText;
    XmarkModified (true);
}

juce::String XProjectContainer::XgetPasswordHashText (const juce::String& password)
{
    // For example, "ab" gives 97 * 101 + 98 = 9895 and so the text "9895". Changing the hash would
    // make the keys in existing project files unmatchable.
    return juce::String (password.hashCode64());
}

bool XProjectContainer::XisPasswordAccepted (const juce::String& typedPassword) const
{
    // A hash text has at least one digit, so an empty KEY matches nothing typed. Callers must
    // therefore test for a project without a password themselves.
    return XgetPasswordHashText (typedPassword) == xkey;
}

juce::String XProjectContainer::XgenerateProjectKey()
{
    // Changes PROJECT_ID and not KEY, and does not mark the project modified. Two calls within the
    // same millisecond give the same id.
    xprojectID = juce::String (XClock::XgetCurrentTime().toMilliseconds());
    return xprojectID;
}

// The project keeps the bare pointer and does not own it, so a listener must remove itself before
// it is destroyed.
void XProjectContainer::XaddProject3rdPartyConfigListener (XProject3rdPartyConfigListener* listener)
{
    if (listener != nullptr)
        x3rdPartyListeners.addIfNotAlreadyThere (listener);
}

void XProjectContainer::XremoveProject3rdPartyConfigListener (XProject3rdPartyConfigListener* listener)
{
    x3rdPartyListeners.removeFirstMatchingValue (listener);
}

void XProjectContainer::XnotifyProjectListeners()
{
    // Counting down lets a listener remove itself: with three, the one at index 2 leaves and index
    // 1 is still the next. The size test covers a listener that removes several; if all three go
    // at once, indexes 1 and 0 are skipped.
    for (int i = x3rdPartyListeners.size(); --i >= 0;)
        if (i < x3rdPartyListeners.size())
            x3rdPartyListeners.getUnchecked (i)->XthirdPartyConfigChanged();
}

// --- roles --------------------------------------------------------------------------------------------

juce::Array<XProjectDorvanDSPRoles*> XProjectContainer::xgetDorvanDSPDevices() const
{
    // Collects the pointers into an array of its own, in child order, so callers can work on the
    // devices without walking the child list. The project still owns the devices.
    juce::Array<XProjectDorvanDSPRoles*> devices;
    for (auto* child : XgetChildren())
        if (auto* device = dynamic_cast<XProjectDorvanDSPRoles*> (child))
            devices.add (device);
    return devices;
}

bool XProjectContainer::XhasOptionDevice (int role)
{
    // Without this test an unknown role would be answered from the controller flag.
    if (role != XROLE_SCHEDULER && role != XROLE_CONTROLLER)
        return false;
    for (auto* device : xgetDorvanDSPDevices())
        if (hasRole (*device, role))
            return true;
    return false;
}

juce::uint16 XProjectContainer::XfindOptionDevice (int role)
{
    if (role != XROLE_SCHEDULER && role != XROLE_CONTROLLER)
        return 0;
    // Walks the children directly because the component id belongs to the child object, while the
    // flags come from its roles interface.
    for (auto* child : XgetChildren())
        if (auto* device = dynamic_cast<XProjectDorvanDSPRoles*> (child))
            if (hasRole (*device, role))
                return child->XgetComponentID();
    return 0;
}

XProjectDorvanDSPRoles* XProjectContainer::XgetMarkedDorvanDSPDevice()
{
    // Flag A is the controller role, so this finds the same device as XfindOptionDevice does for
    // that role, but returns the device itself.
    for (auto* device : xgetDorvanDSPDevices())
        if (device->XgetOptionFlagA())
            return device;
    return nullptr;
}

void XProjectContainer::XclearOptionFlags (int role)
{
    // Setters are called only on devices that hold the role, so the others are not touched; an
    // unknown role changes nothing.
    for (auto* device : xgetDorvanDSPDevices())
    {
        if (role == XROLE_SCHEDULER && device->XgetOptionFlagB())
            device->XsetOptionFlagB (false);
        else if (role == XROLE_CONTROLLER && device->XgetOptionFlagA())
            device->XsetOptionFlagA (false);
    }
}

bool XProjectContainer::XhasOlderSchedulerDevice()
{
    // Either kind keeps a newly added DSP device from taking the scheduler role.
    for (auto* child : XgetChildren())
        if (isOlderSiteMaster (*child) || isSiteMasterConsole (*child))
            return true;
    return false;
}

void XProjectContainer::XforEachDorvanDSPDevice()
{
    // Each device rebuilds its own links; this needs the control devices to be among the children
    // already.
    for (auto* device : xgetDorvanDSPDevices())
        device->XrebuildLinkedControlDevices();
}
