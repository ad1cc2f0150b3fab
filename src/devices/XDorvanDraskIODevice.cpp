/*
 * Registers the class with the object factory at static initialisation and makes its default
 * child, the template schematic, which comes back as null when it is no XBaseObject.
 */
#include "devices/XDorvanDraskIODevice.h"
#include "core/object/XObjectFactory.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XPhysicalDevice.h"

namespace
{
    const bool registeredDorvanDraskIODevice = XObjectFactory::XregisterClassWithCreator<XDorvanDraskIODevice, XPhysicalDevice> (
        XClassKey::XDorvanDraskIODevice);
}

XBaseObject* XDorvanDraskIODevice::XcreateDefaultChild()
{
    juce::ignoreUnused (registeredDorvanDraskIODevice);
    auto* schematic = xcreateTemplateSchematic ("XDorvanDraskIODevice::XcreateDefaultChild: Error creating child schematic");
    return dynamic_cast<XBaseObject*> (schematic);
}
