#pragma once
#include "project/XProjectDSPDeviceInterface.h"
#include "records/XDSPBernowNetlist.h"
#include "records/XUniqueName.h"

class XBaseContainer;
class XDSPSchematicInterface;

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

    // The netlist record of the last compile; null until a compile sets it.
    // Setting releases the previous one.
    XDSPBernowNetlist* XgetNetlistRecord() const { return xnetlist.get(); }
    void XsetNetlistRecord (XDSPBernowNetlist* netlist) { xnetlist = netlist; }

    // --- standard behaviour over the device's schematic children ------------------------------
    // Offline: every schematic applies the preset, true. Online: the family
    // recalls it on the device (xrecallPresetOnline).
    bool XrecallPreset (bool online, int presetId) override;
    // Every schematic; false at the first failure.
    bool XremovePreset (int presetId) override;
    bool XcopyPreset (int sourceId, int targetId) override;
    // True when any schematic holds the slot.
    bool XhasPreset (int presetId) override;
    // From the device's first child when it is a schematic; empty otherwise.
    juce::String XgetModuleName (int moduleCompId) override;
    juce::String XgetParameterName (int moduleCompId, int parameterNumber) override;
    void XgetParameterRange (int moduleCompId, int parameterNumber, double& maximum, double& minimum, int& rawMaximum,
                             int& rawMinimum, juce::String& unit) override;
    // Every schematic's entries, numbered from 0 over the device and tagged
    // with its component id and name.
    void XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list) override;

protected:
    // The online recall of the family; true here (nothing to recall on).
    virtual bool xrecallPresetOnline (int presetId);
    // The device's children, when the device is a container.
    XBaseContainer* xgetDeviceContainer();
    juce::Array<XDSPSchematicInterface*> xgetSchematics();
    // The first child, when it is a schematic.
    XDSPSchematicInterface* xgetFirstSchematic();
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
    XDSPBernowNetlist::Ptr xnetlist;
    XUniqueName xthirdPartyNames;
    int xthirdPartyCount = 0;
};
