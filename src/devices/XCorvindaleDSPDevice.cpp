/*
 * Ties a project component to a mapped physical device and lets the component's definition decide
 * the model name, whether a configuration can be mapped, and the default schematic. Loading works
 * in two stages: XloadXMLAttribute only stores the mapping values, and XloadXML does the mapping
 * once the element has loaded. A definition of another class counts as none, so the getters then
 * give an empty name or false, and no child is created. A new schematic comes from
 * XDSPDeviceCompileSupport and is added to the device before the caller receives it.
 */
#include "devices/XCorvindaleDSPDevice.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDSPDeviceCompileSupport.h"
#include "devices/XPhysicalDevice.h"

namespace
{
    // Registration is the initialiser of this constant, so it runs during static initialisation
    // and needs no explicit call.
    const bool registeredCorvindaleDSPDevice
        = XObjectFactory::XregisterClassWithCreator<XCorvindaleDSPDevice, XPhysicalDevice> (XClassKey::XCorvindaleDSPDevice);

    void logErrorCorvindaleDSPDevice (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }
}

XCorvindaleBasedDevice::XCorvindaleBasedDevice (XPhysicalDevice* physicalDevice) : XBaseDevice (physicalDevice)
{
    XsetSize (kWidth, kHeight);
}

XDorvanDeviceDefinition* XCorvindaleBasedDevice::XgetDorvanDefinition() const
{
    // Null both without a definition and with one of another class, so each caller tests the
    // result before using it.
    return dynamic_cast<XDorvanDeviceDefinition*> (XgetDefinition());
}

void XCorvindaleBasedDevice::XobjectInitialize()
{
    // Read before the module initialisation, which may set a size of its own, and put back after
    // it. With the constructor's values, 200 by 300 is what remains.
    const int width = XgetComponentWidth(), height = XgetComponentHeight();
    XModuleConnectivityComponent::XobjectInitialize();
    XsetSize (width, height);
}

void XCorvindaleBasedDevice::XobjectClone (XBaseObject* target, bool deep)
{
    XModuleConnectivityComponent::XobjectClone (target, deep);
    // The result of the cast is used only for the log line. The module clone has already run on
    // the target by then, and the caller gets no failure value.
    if (dynamic_cast<XCorvindaleBasedDevice*> (target) == nullptr)
        logErrorCorvindaleDSPDevice ("XCorvindaleBasedDevice::XobjectClone: Invalid object type!");
}

bool XCorvindaleBasedDevice::XloadXML (const juce::XmlElement& element)
{
    if (! XConnectivityComponent::XloadXML (element))
        return false;
    // Has to follow the load above, because it works from the id stored while reading. A failed
    // load returns earlier and maps nothing.
    xmapStoredDevice (true);
    return true;
}

bool XCorvindaleBasedDevice::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XModuleConnectivityComponent::XloadXMLAttribute (element))
        return false;
    // A missing attribute arrives here as an empty string, so older elements without a mapping
    // still load and return true.
    xsetStoredMappedDeviceID (XparseMappedDeviceID (element.getStringAttribute ("MAPPED_DEVICE_ID")));
    xstoreControlIPText (element.getStringAttribute ("MAPPED_CONTROL_IP"));
    return true;
}

bool XCorvindaleBasedDevice::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XModuleConnectivityComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    return xwriteMappingAttributes (out);
}

juce::String XCorvindaleBasedDevice::XgetPhysicalModelName()
{
    auto* definition = XgetDorvanDefinition();
    return definition != nullptr ? definition->XgetPhysicalModel() : juce::String();
}

bool XCorvindaleBasedDevice::XmapPhysicalDevice (juce::uint64 deviceId)
{
    if (! XBaseDevice::XmapPhysicalDevice (deviceId))
        return false;
    // Set only after the base has accepted the mapping; a refused one leaves the modified state as
    // it was.
    XmarkModified (true);
    return true;
}

bool XCorvindaleBasedDevice::XunmapPhysicalDevice()
{
    if (! XBaseDevice::XunmapPhysicalDevice())
        return false;
    XmarkModified (true);
    return true;
}

bool XCorvindaleBasedDevice::XisConfigMappable()
{
    auto* definition = XgetDorvanDefinition();
    return definition != nullptr && definition->XisConfMap();
}

// --- the DSP device ------------------------------------------------------------------------------------

XCorvindaleDSPDevice::XCorvindaleDSPDevice (XPhysicalDevice* physicalDevice) : XCorvindaleBasedDevice (physicalDevice)
{
    juce::ignoreUnused (registeredCorvindaleDSPDevice);
}

void XCorvindaleDSPDevice::XobjectClone (XBaseObject* target, bool deep)
{
    XCorvindaleBasedDevice::XobjectClone (target, deep);
    if (dynamic_cast<XCorvindaleDSPDevice*> (target) == nullptr)
        logErrorCorvindaleDSPDevice ("XCorvindaleDSPDevice::XobjectClone: Invalid object type!");
}

bool XCorvindaleDSPDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The start tag is written without its closing bracket, so the connectivity save has to
    // complete it. The chain stops at the first failed write, and the text already written stays
    // in the stream.
    return XUtility::XwriteStringToStream (out, "\n<CORVINDALE_DSP_DEVICE")
        && XConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</CORVINDALE_DSP_DEVICE>");
}

XBaseObject* XCorvindaleDSPDevice::XcreateDefaultChild()
{
    auto* definition = XgetDorvanDefinition();
    // Without a definition the child name is empty, for which the loader returns null, so that
    // case ends in the same error branch as a template that fails to load.
    auto object = XDSPDeviceCompileSupport::XloadSchematicTemplate (static_cast<XModuleConnectivityComponent*> (this),
                                                                     definition != nullptr ? definition->XgetChild()
                                                                                           : juce::String());
    if (object == nullptr)
    {
        logErrorCorvindaleDSPDevice ("XCorvindaleDSPDevice::XcreateDefaultChild: Error creating child schematic");
        return nullptr;
    }
    // From here no unique_ptr deletes the schematic. The raw pointer goes to XaddChild, and the
    // caller receives the same one to use.
    auto* schematic = object.release();
    XaddChild (schematic);
    return schematic;
}
