/*
 * Models a project's DSP device: a schematic, plus an optional embedded control device, an
 * optional CAN controller and links to other control devices. Loading, cloning and saving let
 * XDorvanDevice do its part and then handle the embedded device and the CAN controller, which sit
 * in members of their own. The links are kept twice, as ids for the file and as pointers for
 * lookups, and XrebuildLinkedControlDevices refills the pointers from the ids through the parent
 * container. The embedded device is listed under the reserved id kEmbeddedControlDeviceID, so
 * XsyncControllerMarker has to run after that device is set or removed.
 */
#include "devices/XDorvanDSPDevice.h"
#include "devices/XDSPSchematicEditors.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XPhysicalDevice.h"
#include "model/XModelXml.h"
#include "panels/XCANControllerContainer.h"
#include "project/XProjectContainer.h"
#include "proxies/XDeviceProxy.h"

namespace
{
    const bool registeredDorvanDSPDevice
        = XObjectFactory::XregisterClassWithCreator<XDorvanDSPDevice, XPhysicalDevice> (XClassKey::XDorvanDSPDevice);

    // The device's schematic is its only child element.
    const char* const childTagsDorvanDSPDevice[] = { "SCHEMATIC" };

    // Stands in for a missing DEF_ID when the embedded device is created; unless a control device
    // results, the load fails.
    constexpr int kNoObjectID = 9999999;

    void logErrorDorvanDSPDevice (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

XDorvanDSPDevice::XDorvanDSPDevice (XPhysicalDevice* physicalDevice) : XDorvanDevice (physicalDevice)
{
    // The registration happens in the static's initialiser; naming it here only keeps it from
    // being reported as unused.
    juce::ignoreUnused (registeredDorvanDSPDevice);
    XsetAcceptedChildTags (childTagsDorvanDSPDevice, 1);
}

XDorvanDSPDevice::~XDorvanDSPDevice()
{
    xcontrolDevice.reset();
    xcanController.reset();
    // The list can hold a plain pointer to the embedded device deleted above, so it is emptied
    // along with it.
    xlinkedDevices.clear();
    xlinkedIds.clear();
}

bool XDorvanDSPDevice::xisControlDevice (const XBaseObject* object)
{
    return object != nullptr && XObjectFactory::XisOfClass (*object, XClassKey::XDorvanControlDevice);
}

void XDorvanDSPDevice::xsetEmbeddedControlDevice (XDorvanControlDevice* device)
{
    // Takes ownership and deletes any earlier device. The new one's own-DSP addresses are then set
    // to this component's id with device id 0. The marker in xlinkedIds is not touched, so the
    // caller runs XsyncControllerMarker afterwards.
    xcontrolDevice.reset (device);
    if (device != nullptr)
        device->XsetLocalParameterAddress (XgetComponentID(), 0);
}

// --- component -------------------------------------------------------------------------------------

void XDorvanDSPDevice::XobjectInitialize()
{
    xwebOption = false;
    xschedulerOption = false;
    xcontrollerOption = false;
    // Stays true until attributes are read from XML, which tells a freshly created device from a
    // loaded one.
    xnewDevice = true;
    xlinkedIds.clear();
    xlinkedDevices.clear();
    xcontrolDevice.reset();
    xcanController.reset();
    XDorvanDevice::XobjectInitialize();
    // XhasCAN is asked only after the base initialisation has run.
    if (XhasCAN())
        xcanController.reset (dynamic_cast<XCANControllerContainer*> (
            XBaseObject::XcreateObject (kCANControllerObjectID, static_cast<XCardConnectivityComponent*> (this))));
}

void XDorvanDSPDevice::XobjectClone (XBaseObject* target, bool deep)
{
    XDorvanDevice::XobjectClone (target, deep);
    auto* device = dynamic_cast<XDorvanDSPDevice*> (target);
    if (device == nullptr)
    {
        logErrorDorvanDSPDevice ("XDorvanDSPDevice::XobjectClone: Invalid object type!");
        return;
    }

    // The linked ids name devices of this device's project, not of the copy's.
    device->xwebOption = xwebOption;
    device->xschedulerOption = xschedulerOption;
    device->xcontrollerOption = xcontrollerOption;

    // The target's old parts go first, so a source without a control device or CAN controller
    // leaves the target without one too.
    device->xcontrolDevice.reset();
    device->xcanController.reset();
    if (xcontrolDevice != nullptr)
    {
        auto* object = XBaseObject::XcreateObject (xcontrolDevice->XgetObjectID(),
                                                   static_cast<XCardConnectivityComponent*> (device));
        if (auto* copy = dynamic_cast<XDorvanControlDevice*> (object))
        {
            // Ownership passes to the target before the contents are copied. The embedded device
            // is cloned deep whatever the caller's flag says, while the CAN controller further
            // down follows the flag.
            device->xcontrolDevice.reset (copy);
            xcontrolDevice->XobjectClone (copy, true);
            // Has to follow the clone, so that the copied controls address the new device's
            // component id and not the source's.
            copy->XsetLocalParameterAddress (device->XgetComponentID(), 0);
        }
        else
        {
            delete object;
        }
    }
    // Since the linked ids are not copied, the marker is the only entry this method itself brings
    // into line on the target.
    device->XsyncControllerMarker();

    if (auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer()))
        project->XforEachDorvanDSPDevice();

    if (XhasCAN())
    {
        device->xcanController.reset (dynamic_cast<XCANControllerContainer*> (
            XBaseObject::XcreateObject (kCANControllerObjectID, static_cast<XCardConnectivityComponent*> (device))));
        if (device->xcanController != nullptr && xcanController != nullptr)
            xcanController->XobjectClone (device->xcanController.get(), deep);
    }
}

bool XDorvanDSPDevice::XloadXML (const juce::XmlElement& element)
{
    if (! XDorvanDevice::XloadXML (element))
        return false;

    int count = 0;
    XcountThirdPartyControls (count);
    xsetThirdPartyCount (count);
    XrebuildThirdPartyNames();

    // The loop stops once a control device is held, so the first DORVAN_CONTROL_DEVICE element is
    // used and later ones are ignored.
    for (auto* child = element.getFirstChildElement(); child != nullptr && xcontrolDevice == nullptr;
         child = child->getNextElement())
    {
        if (! child->hasTagName ("DORVAN_CONTROL_DEVICE"))
            continue;
        auto* object = XBaseObject::XcreateObject (child->getIntAttribute ("DEF_ID", kNoObjectID),
                                                   static_cast<XCardConnectivityComponent*> (this));
        auto* control = dynamic_cast<XDorvanControlDevice*> (object);
        if (control == nullptr || ! control->XloadXML (*child))
        {
            // Nothing owns the object yet at this point, so a wrong type or a failed load has to
            // delete it here; deleting null does nothing.
            delete object;
            return false;
        }
        xsetEmbeddedControlDevice (control);
    }
    // XwriteXMLAttributes leaves the marker out of VISTAP_ID, so it is restored here from the
    // presence of the embedded device.
    XsyncControllerMarker();

    // A controller left from initialisation is dropped and replaced only if a CAN_CONTROLLER
    // element exists. Without one the member stays null, and XsaveXML then writes none.
    xcanController.reset();
    if (! XhasCAN())
        return true;
    for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (! child->hasTagName ("CAN_CONTROLLER"))
            continue;
        xcanController.reset (dynamic_cast<XCANControllerContainer*> (
            XBaseObject::XcreateObject (kCANControllerObjectID, static_cast<XCardConnectivityComponent*> (this))));
        if (xcanController == nullptr || ! xcanController->XloadXML (*child))
            return false;
    }
    return true;
}

bool XDorvanDSPDevice::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDorvanDevice::XloadXMLAttribute (element))
        return false;
    xwebOption = XModelXml::XreadTrueFlag (element, "WEB_OPTION");
    xschedulerOption = XModelXml::XreadTrueFlag (element, "SCHEDULE_OPTION");
    xcontrollerOption = XModelXml::XreadTrueFlag (element, "CONTROLLER_OPTION");

    xlinkedIds.clear();
    juce::StringArray tokens;
    tokens.addTokens (XModelXml::XreadText (element, "VISTAP_ID", {}), " \n\r\t", "");
    // Consecutive separators produce empty tokens, which would otherwise be read as ids. "3  12"
    // with two blanks splits into "3", "" and "12" and ends as the ids 3 and 12.
    tokens.removeEmptyStrings();
    for (const auto& token : tokens)
        xlinkedIds.add ((juce::uint16) XUtility::XreadLeadingInteger (token));

    // Attributes were read, so the device comes from stored data and is no longer new.
    xnewDevice = false;
    return true;
}

bool XDorvanDSPDevice::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XDorvanDevice::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    const std::pair<const char*, bool> options[] = { { "WEB_OPTION", xwebOption },
                                                      { "SCHEDULE_OPTION", xschedulerOption },
                                                      { "CONTROLLER_OPTION", xcontrollerOption } };
    // Options that are off are not written at all; only "TRUE" ever appears as a value.
    for (const auto& [name, on] : options)
        if (on && ! XModelXml::XwriteAttribute (out, name, juce::String ("TRUE")))
            return false;

    // The marker is derived from the embedded device, which is saved as its own element, so it is
    // filtered out. With the marker, 4 and 9 in the list the attribute reads "4 9"; with the
    // marker alone it is omitted.
    juce::StringArray ids;
    for (auto id : xlinkedIds)
        if (id != kEmbeddedControlDeviceID)
            ids.add (juce::String (id));
    return ids.isEmpty() || XModelXml::XwriteAttribute (out, "VISTAP_ID", ids.joinIntoString (" "));
}

bool XDorvanDSPDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    if (! XUtility::XwriteStringToStream (out, "\n<DORVAN_DSP_DEVICE")
        || ! XDorvanDevice::XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    // Both parts are written before the closing tag, as XloadXML looks for them among the direct
    // children of this element.
    if (xcontrolDevice != nullptr && ! xcontrolDevice->XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    if (XhasCAN() && xcanController != nullptr
        && ! xcanController->XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    return XUtility::XwriteStringToStream (out, "\n</DORVAN_DSP_DEVICE>");
}

// --- 3rd-party requests of the modules ----------------------------------------------------------------

bool XDorvanDSPDevice::XrelayDeviceQuery (int, const juce::String& name)
{
    // This relay and the three after it drop the component id they are handed and pass this
    // device's own, so requests from its modules reach the base class under the device's id.
    return XDorvanDevice::XrelayDeviceQuery (XgetComponentID(), name);
}

int XDorvanDSPDevice::XrelayDeviceLookup (int)
{
    return XDorvanDevice::XrelayDeviceLookup (XgetComponentID());
}

bool XDorvanDSPDevice::XrelayDeviceCommand (int key, int, int moduleCompId, const juce::String& name)
{
    return XDorvanDevice::XrelayDeviceCommand (key, XgetComponentID(), moduleCompId, name);
}

bool XDorvanDSPDevice::XrelayDeviceSetting (int key, int, int moduleCompId)
{
    return XDorvanDevice::XrelayDeviceSetting (key, XgetComponentID(), moduleCompId);
}

bool XDorvanDSPDevice::XsetModifiedRecursive (bool modified)
{
    XDorvanDevice::XsetModifiedRecursive (modified);
    // The embedded device is held in a member, so the flag is passed on to it explicitly.
    if (xcontrolDevice != nullptr)
        xcontrolDevice->XsetModifiedRecursive (modified);
    return true;
}

void XDorvanDSPDevice::XnoteModifiedRecursive (XModifiedNotes& notes)
{
    XComponent::XnoteModifiedRecursive (notes);
}

// --- container and device ----------------------------------------------------------------------------

bool XDorvanDSPDevice::XcloneChildren (XBaseContainer* target)
{
    const bool cloned = XDorvanDevice::XcloneChildren (target);
    auto* device = dynamic_cast<XDorvanDSPDevice*> (target);
    // The embedded device's children are copied only when both sides have one; the result reports
    // the base class's cloning alone.
    if (device != nullptr && xcontrolDevice != nullptr && device->xcontrolDevice != nullptr)
        xcontrolDevice->XcloneChildren (device->xcontrolDevice.get());
    return cloned;
}

bool XDorvanDSPDevice::XcreateObjectEditor (void* first, void* second, void* third)
{
    return XDSPSchematicEditors::XcreateEditor (dynamic_cast<XBaseObject*> (xgetFirstSchematic()), first, second, third, "XDorvanDSPDevice");
}

XBaseObject* XDorvanDSPDevice::XcreateObjectEditorForChild (void* first, void* second)
{
    return XDSPSchematicEditors::XcreateEditorForChild (XgetChildren(), first, second, "XDorvanDSPDevice");
}

bool XDorvanDSPDevice::xrecallPresetOnline (int presetId)
{
    auto* physical = XgetMappedPhysicalDevice();
    // With no mapped main-family DSP device there is nothing to recall, which counts as success.
    // False means a missing proxy or a command it did not accept.
    if (physical == nullptr || ! physical->XisMainFamilyDSPDevice())
        return true;
    auto* proxy = physical->XgetProxy();
    // The preset id is cut to 16 bits before it is sent, so 65537 would go out as 1.
    return proxy != nullptr && proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 21, juce::var ((int) (juce::uint16) presetId));
}

// --- roles ---------------------------------------------------------------------------------------------

bool XDorvanDSPDevice::XisRoleAllowed (int role)
{
    if (role == 0)
        return XhasScheduler();
    if (role == 1)
        return XhasController();
    return false;
}

void XDorvanDSPDevice::XsetOptionFlagA (bool on)
{
    // Flag A is the controller option and flag B the scheduler, the reverse of the role numbers in
    // XisRoleAllowed, where 0 is the scheduler and 1 the controller.
    xcontrollerOption = on;
    XmarkModified (true);
}

void XDorvanDSPDevice::XsetOptionFlagB (bool on)
{
    xschedulerOption = on;
    XmarkModified (true);
}

// --- linked control devices -------------------------------------------------------------------------

void XDorvanDSPDevice::XsyncControllerMarker()
{
    if (xcontrolDevice != nullptr)
    {
        // The check keeps repeated calls from adding a second marker, which is why removing the
        // first match is enough in the other branch. The marker goes to the front: 4 and 9 become
        // marker, 4, 9.
        if (! xlinkedIds.contains (kEmbeddedControlDeviceID))
            xlinkedIds.insert (0, kEmbeddedControlDeviceID);
    }
    else
    {
        xlinkedIds.removeFirstMatchingValue (kEmbeddedControlDeviceID);
    }
}

bool XDorvanDSPDevice::XisLinkedControlDevice (XBaseObject* controlDevice) const
{
    auto* device = dynamic_cast<XBaseDevice*> (controlDevice);
    // Answers from the pointer list, so ids read from a file count only after
    // XrebuildLinkedControlDevices. Null is rejected first because that list may contain null
    // entries.
    return device != nullptr && xlinkedDevices.contains (device);
}

bool XDorvanDSPDevice::XaddLinkedControlDevice (XBaseObject* controlDevice)
{
    if (! xisControlDevice (controlDevice))
        return false;
    auto* device = dynamic_cast<XBaseDevice*> (controlDevice);
    // Either list is enough to refuse a duplicate: an id loaded from a file blocks the add even
    // before its pointer has been resolved.
    if (device == nullptr || xlinkedDevices.contains (device) || xlinkedIds.contains (controlDevice->XgetComponentID()))
        return false;
    xlinkedDevices.add (device);
    xlinkedIds.add (controlDevice->XgetComponentID());
    XsendChangeMessage();
    XmarkModified (true);
    return true;
}

bool XDorvanDSPDevice::XremoveLinkedControlDevice (XBaseObject* controlDevice)
{
    if (! xisControlDevice (controlDevice))
        return false;
    auto* device = dynamic_cast<XBaseDevice*> (controlDevice);
    if (device == nullptr || ! xlinkedDevices.contains (device) || ! xlinkedIds.contains (controlDevice->XgetComponentID()))
        return false;
    // Each list is searched by value, so the two entries need not stand at the same index.
    xlinkedDevices.removeFirstMatchingValue (device);
    xlinkedIds.removeFirstMatchingValue (controlDevice->XgetComponentID());
    XsendChangeMessage();
    XmarkModified (true);
    return true;
}

void XDorvanDSPDevice::XrebuildLinkedControlDevices()
{
    auto* container = dynamic_cast<XBaseContainer*> (XgetParent());
    if (container == nullptr)
        return;
    // Without a parent container the old list is kept; otherwise it is rebuilt with one entry per
    // id, in the same order. An id with no matching device gives a null entry: marker, 4 and 9
    // with 9 absent become the embedded device, child 4 and null.
    xlinkedDevices.clear();
    for (auto id : xlinkedIds)
        xlinkedDevices.add (id == kEmbeddedControlDeviceID
                                ? static_cast<XBaseDevice*> (xcontrolDevice.get())
                                : dynamic_cast<XBaseDevice*> (container->XgetChildByCompID (id)));
}

// The controller entry of the tile opens the project's control-logic schematic
// (the embedded control device is opened by the Vistap entry).
XBaseContainer* XDorvanDSPDevice::XgetSecondSubContainer() const
{
    // The const_cast is needed to call XgetProjectContainer from a const method. Outside a project
    // the result is null, which callers must expect.
    auto* project = dynamic_cast<XProjectContainer*> (const_cast<XDorvanDSPDevice*> (this)->XgetProjectContainer());
    return project != nullptr ? project->XgetControlSchematic() : nullptr;
}
