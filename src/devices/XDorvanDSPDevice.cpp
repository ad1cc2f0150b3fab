#include "devices/XDorvanDSPDevice.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XPhysicalDevice.h"
#include "proxies/XDeviceProxy.h"
#include "model/XModelXml.h"

namespace
{
    // The device's schematic is its only child element.
    const char* const childTags[] = { "SCHEMATIC" };
}

XDorvanDSPDevice::XDorvanDSPDevice (XPhysicalDevice* physicalDevice) : XBaseDevice (physicalDevice)
{
    XsetAcceptedChildTags (childTags, 1);
}

bool XDorvanDSPDevice::xisControlDevice (const XBaseObject* object)
{
    return object != nullptr && XObjectFactory::XisOfClass (*object, XClassKey::XDorvanControlDevice);
}

// --- component -------------------------------------------------------------------------------------

void XDorvanDSPDevice::XobjectInitialize()
{
    xwebOption = false;
    xschedulerOption = false;
    xcontrollerOption = false;
    xnewDevice = true;
    xlinkedIds.clear();
    xlinkedDevices.clear();
    XConnectivityComponent::XobjectInitialize();
    xsetObjectKindBits (XgetObjectKindBits() | 0x1);
}

bool XDorvanDSPDevice::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XConnectivityComponent::XloadXMLAttribute (element))
        return false;
    xwebOption = XModelXml::XreadTrueFlag (element, "WEB_OPTION");
    xschedulerOption = XModelXml::XreadTrueFlag (element, "SCHEDULE_OPTION");
    xcontrollerOption = XModelXml::XreadTrueFlag (element, "CONTROLLER_OPTION");

    xlinkedIds.clear();
    juce::StringArray tokens;
    tokens.addTokens (XModelXml::XreadText (element, "VISTAP_ID", {}), " \n\r\t", "");
    tokens.removeEmptyStrings();
    for (const auto& token : tokens)
        xlinkedIds.add ((juce::uint16) XUtility::XreadLeadingInteger (token));

    xnewDevice = false;
    return true;
}

bool XDorvanDSPDevice::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XConnectivityComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    const std::pair<const char*, bool> options[] = { { "WEB_OPTION", xwebOption },
                                                      { "SCHEDULE_OPTION", xschedulerOption },
                                                      { "CONTROLLER_OPTION", xcontrollerOption } };
    for (const auto& [name, on] : options)
        if (on && ! XModelXml::XwriteAttribute (out, name, juce::String ("TRUE")))
            return false;

    juce::StringArray ids;
    for (auto id : xlinkedIds)
        if (id != kEmbeddedControlDeviceID)
            ids.add (juce::String (id));
    return ids.isEmpty() || XModelXml::XwriteAttribute (out, "VISTAP_ID", ids.joinIntoString (" "));
}

bool XDorvanDSPDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<DORVAN_DSP_DEVICE")
        && XConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</DORVAN_DSP_DEVICE>");
}

// --- 3rd-party control entries -----------------------------------------------------------------------

bool XDorvanDSPDevice::XisThirdPartyNameFree (const juce::String& name)
{
    return ! xisThirdPartyNameRegistered (name);
}

int XDorvanDSPDevice::XgetThirdPartyControlCount()
{
    return xgetThirdPartyCount();
}

// --- roles ---------------------------------------------------------------------------------------------

bool XDorvanDSPDevice::XisRoleAllowed (int role)
{
    auto* definition = dynamic_cast<XDorvanDeviceDefinition*> (XgetDefinition());
    if (definition == nullptr)
        return false;
    if (role == 0)
        return definition->XcanSchedule();
    if (role == 1)
        return definition->XisController();
    return false;
}

void XDorvanDSPDevice::XsetOptionFlagA (bool on)
{
    xcontrollerOption = on;
    XmarkModified (true);
}

void XDorvanDSPDevice::XsetOptionFlagB (bool on)
{
    xschedulerOption = on;
    XmarkModified (true);
}

// --- linked control devices -------------------------------------------------------------------------

bool XDorvanDSPDevice::XisLinkedControlDevice (XBaseObject* controlDevice) const
{
    auto* device = dynamic_cast<XBaseDevice*> (controlDevice);
    return device != nullptr && xlinkedDevices.contains (device);
}

bool XDorvanDSPDevice::XaddLinkedControlDevice (XBaseObject* controlDevice)
{
    if (! xisControlDevice (controlDevice))
        return false;
    auto* device = dynamic_cast<XBaseDevice*> (controlDevice);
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
    xlinkedDevices.clear();
    for (auto id : xlinkedIds)
        xlinkedDevices.add (id == kEmbeddedControlDeviceID
                                ? nullptr
                                : dynamic_cast<XBaseDevice*> (container->XgetChildByCompID (id)));
}

bool XDorvanDSPDevice::xrecallPresetOnline (int presetId)
{
    auto* physical = XgetMappedPhysicalDevice();
    if (physical == nullptr || ! physical->XisMainFamilyDSPDevice())
        return true;
    auto* proxy = physical->XgetProxy();
    return proxy != nullptr && proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 21, juce::var ((int) (juce::uint16) presetId));
}

bool XDorvanDSPDevice::XisConfigMappable()
{
    auto* definition = dynamic_cast<XDorvanDeviceDefinition*> (XgetDefinition());
    return definition != nullptr && definition->XisConfMap();
}

bool XDorvanDSPDevice::XisControlMappable()
{
    auto* definition = dynamic_cast<XDorvanDeviceDefinition*> (XgetDefinition());
    return definition != nullptr && definition->XisCtlMap();
}

int XDorvanDSPDevice::XgetDSPDeviceType()
{
    auto* definition = dynamic_cast<XDorvanDeviceDefinition*> (XgetDefinition());
    return definition != nullptr ? definition->XgetDSPType() : 0;
}
