#pragma once
#include "core/Juce.h"

// The 3rd-party control entries of a device that holds DSP schematics, as
// the project reaches them for the objects inside the device (the device
// model's XDSPBaseDevice implements it). The device keeps the names of its
// entries and their count.
class XProjectDSPDeviceInterface
{
public:
    virtual ~XProjectDSPDeviceInterface() = default;

    // True when no 3rd-party control entry of the device has the name.
    virtual bool XisThirdPartyNameFree (const juce::String& name) = 0;
    // The number of 3rd-party control entries of the device.
    virtual int XgetThirdPartyControlCount() = 0;
    // The module with the component id adds an entry for the key under the
    // name, or renames its entry of that key; false when no module has the
    // id, the name is used on the device or the list is full.
    virtual bool XaddThirdPartyControl (int key, int moduleCompId, const juce::String& name) = 0;
    // Removes the module's entry of the key (module 0: from every module,
    // then true; key -1: every entry of the module); false when the module
    // or the entry is missing.
    virtual bool XremoveThirdPartyControl (int key, int moduleCompId) = 0;
};
