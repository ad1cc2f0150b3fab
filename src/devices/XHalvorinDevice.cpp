/*
 * Gives the card-based device a fixed size and reads the maker's name from the definition, with a
 * fallback.
 */
#include "devices/XHalvorinDevice.h"
#include "definitions/XDorvanDeviceDefinition.h"

XHalvorinDevice::XHalvorinDevice (XPhysicalDevice* physicalDevice) : XDorvanBaseDevice (physicalDevice)
{
    XsetSize (kWidth, kHeight);
}

juce::String XHalvorinDevice::XgetManufacturerName()
{
    if (auto* definition = XgetDorvanDefinition())
        return definition->XgetManufacturer();
    return "Bernow";
}
