/*
 * Gives the device its fixed size, registers its class for creation by key and wraps the inherited
 * XML in its own element.
 */
#include "devices/X3rdPartyDevice.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "devices/XPhysicalDevice.h"

namespace
{
    const bool registeredX3rdPartyDevice = XObjectFactory::XregisterClassWithCreator<X3rdPartyDevice, XPhysicalDevice> (XClassKey::X3rdPartyDevice);
}

X3rdPartyDevice::X3rdPartyDevice (XPhysicalDevice* physicalDevice) : XDorvanBaseDevice (physicalDevice)
{
    XsetSize (kWidth, kHeight);
}

bool X3rdPartyDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The chain stops at the first failed write, so false can leave a partly written element
    // behind.
    return XUtility::XwriteStringToStream (out, "\n<THIRD_PARTY_DEVICE")
        && XCardConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</THIRD_PARTY_DEVICE>");
}
