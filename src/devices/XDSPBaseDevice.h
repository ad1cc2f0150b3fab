#pragma once
#include "project/XProjectDSPDeviceInterface.h"
#include "records/XUniqueName.h"

// The interface of the project devices that hold DSP schematics (main-family
// DSP and wall-panel I/O devices, older-family DSP devices, DSP console
// devices), carried beside XBaseDevice:
//
//     class XSomeDSPDevice : public <component>, public XBaseDevice, public XDSPBaseDevice
//
// Through it the project reaches a device's 3rd-party control entries
// without knowing its family (XProjectDSPDeviceInterface: name free, count,
// add or rename, remove). The device keeps the names of all its entries in a
// registry and their count; the families implement the operations over
// their schematics and keep both up to date through the helpers below.
class XDSPBaseDevice : public XProjectDSPDeviceInterface
{
public:
    XDSPBaseDevice() = default;
    // Clears the registry.
    ~XDSPBaseDevice() override;

    XDSPBaseDevice (const XDSPBaseDevice&) = delete;
    XDSPBaseDevice& operator= (const XDSPBaseDevice&) = delete;

    const XUniqueName& XgetThirdPartyNames() const { return xthirdPartyNames; }

protected:
    // An entry of the name joins the device (registered, count + 1).
    void xregisterThirdPartyEntry (const juce::String& name);
    // An entry of the name leaves the device (unregistered, count - 1, not below 0).
    void xunregisterThirdPartyEntry (const juce::String& name);
    // An entry changes its name.
    void xrenameThirdPartyEntry (const juce::String& oldName, const juce::String& newName);
    bool xisThirdPartyNameRegistered (const juce::String& name) const { return xthirdPartyNames.XhasName (name); }
    int xgetThirdPartyCount() const { return xthirdPartyCount; }
    // Empties the registry and sets the count to 0.
    void xclearThirdPartyEntries();

private:
    XUniqueName xthirdPartyNames;
    int xthirdPartyCount = 0;
};
