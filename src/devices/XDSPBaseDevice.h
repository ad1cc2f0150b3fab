#pragma once
#include "project/XProjectDSPDeviceInterface.h"
#include "records/XDSPBernow3rdPartyControlConfig.h"
#include "records/XDSPBernowNetlist.h"
#include "records/XDSPBernowPreset.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XUniqueName.h"

class XBaseContainer;
class XBaseObject;
class XDSPSchematicInterface;
class XModulePresetValue;

// The interface of the project devices that hold DSP schematics (main-family
// DSP and wall-panel I/O devices, older-family DSP devices, DSP console
// devices), carried beside XBaseDevice:
//
//     class XSomeDSPDevice : public <component>, public XBaseDevice, public XDSPBaseDevice
//
// Through it the project, the preset screens and the 3rd-party control
// screens reach a device's schematics without knowing its family: presets,
// module names and parameter ranges, the device-wide registry of 3rd-party
// control names and their count, and the export and import of the
// schematic file. The operations below act on every schematic child of the
// device in child order (or on child 0 when it is a schematic, for the
// lookups); a family overrides what it does otherwise.
//
// It also holds the four records of the device's last compile (netlist,
// presets, schematic copy, 3rd-party configuration). They are shared: a
// device proxy that uploads them keeps its own reference, and setting a new
// record releases the previous one.
class XDSPBaseDevice : public XProjectDSPDeviceInterface
{
public:
    XDSPBaseDevice() = default;
    // Clears the registry, then releases the configuration, the schematic
    // record, the presets and the netlist, in this order.
    ~XDSPBaseDevice() override;

    XDSPBaseDevice (const XDSPBaseDevice&) = delete;
    XDSPBaseDevice& operator= (const XDSPBaseDevice&) = delete;

    // --- the device's operations, in their fixed order -------------------------------------
    // The schematic design file; false here (no schematic file of this device).
    virtual bool XexportSchematic (const juce::File& target);
    virtual bool XimportSchematic (const juce::File& source, juce::String& errorText);
    // From child 0 when it is a schematic; empty otherwise.
    juce::String XgetModuleName (int moduleCompId) override;
    // The DSP module's parameter entry of the definition id; empty (outputs
    // untouched) without such a module.
    juce::String XgetModuleParameterName (int moduleCompId, int parameterNumber) override;
    void XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum, double& minimum,
                                   int& rawMaximum, int& rawMinimum, juce::String& unit) override;
    // Offline: every schematic applies the preset, true. Online: the family
    // recalls it on the device (xrecallPresetOnline).
    bool XrecallPreset (bool online, int presetId) override;
    // True when any schematic holds the slot.
    bool XhasPreset (int presetId) override;
    void XmarkHeldPresets (std::bitset<XModulePreset::kNumPresets>& held) override;
    virtual bool XhasThirdPartyControls();
    // Every schematic; false at the first failure.
    virtual bool XsetCurrentValueToPreset (int presetId);
    bool XcopyPreset (int sourceId, int targetId) override;
    bool XremovePreset (int presetId) override;
    // Not in the device's registry.
    bool XisThirdPartyNameFree (const juce::String& name) override;
    // Adds the entry counts of every schematic to the total.
    virtual void XcountThirdPartyControls (int& total);
    // The registry emptied, then every schematic registers its entries' names.
    virtual void XrebuildThirdPartyNames();
    // Every schematic's entries, numbered from 0 over the device and tagged
    // with its component id and name.
    void XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list) override;
    void XcollectThirdPartyEntries (juce::Array<XDSP3rdPartyEntry*>& list) override;
    // The preset's parameter entries of every schematic, tagged with the device's name.
    virtual void XcollectPresetParameters (juce::Array<XModulePresetValue*>& list, int presetId);
    int XgetThirdPartyControlCount() override;
    // Each schematic's component of the id adds or renames the entry; false
    // as soon as one refuses.
    bool XaddThirdPartyControl (int key, int moduleCompId, const juce::String& name) override;
    // Component 0: every component of every schematic (key -1: every entry), true.
    bool XremoveThirdPartyControl (int key, int moduleCompId) override;

    // --- records of the last compile --------------------------------------------------------
    const XUniqueName& XgetThirdPartyNames() const { return xthirdPartyNames; }
    XDSPBernowNetlist* XgetNetlistRecord() const { return xnetlist.get(); }
    void XsetNetlistRecord (XDSPBernowNetlist* netlist) { xnetlist = netlist; }
    XDSPBernowPreset* XgetPresetRecord() const { return xpresets.get(); }
    void XsetPresetRecord (XDSPBernowPreset* presets) { xpresets = presets; }
    XDSPBernowSchematic* XgetSchematicRecord() const { return xschematic.get(); }
    void XsetSchematicRecord (XDSPBernowSchematic* schematic) { xschematic = schematic; }
    XDSPBernow3rdPartyControlConfig* XgetThirdPartyConfigRecord() const { return xconfig.get(); }
    void XsetThirdPartyConfigRecord (XDSPBernow3rdPartyControlConfig* config) { xconfig = config; }

protected:
    // The online recall of the family; true here (nothing to recall on).
    virtual bool xrecallPresetOnline (int presetId);
    // The device's children, when the device is a container.
    XBaseContainer* xgetDeviceContainer();
    juce::Array<XDSPSchematicInterface*> xgetSchematics();
    // The first child, when it is a schematic.
    XDSPSchematicInterface* xgetFirstSchematic();
    // The import of a design file, in the two steps every family takes. The
    // first loads the file into the new schematic object and checks its DSP
    // type: the schematic, or null with message 140 (no schematic object:
    // the device imports nothing), 260 (the file does not load) or 261 (a
    // schematic of another DSP type) as the error text.
    static XDSPSchematicInterface* xloadImportedSchematic (XBaseObject* object, const juce::File& source,
                                                           int dspType, juce::String& errorText);
    // The second: every child leaves the device and the object takes their place.
    void xreplaceChildrenWith (XBaseObject* object);
    // The device's own name (empty when it is not a named component).
    juce::String xgetDeviceName();
    // An entry of the name joins the device (registered, count + 1).
    void xregisterThirdPartyEntry (const juce::String& name);
    // An entry of the name leaves the device (unregistered, count - 1, not below 0).
    void xunregisterThirdPartyEntry (const juce::String& name);
    // An entry changes its name.
    void xrenameThirdPartyEntry (const juce::String& oldName, const juce::String& newName);
    bool xisThirdPartyNameRegistered (const juce::String& name) const { return xthirdPartyNames.XhasName (name); }
    int xgetThirdPartyCount() const { return xthirdPartyCount; }
    void xsetThirdPartyCount (int count) { xthirdPartyCount = count; }
    // Empties the registry and sets the count to 0.
    void xclearThirdPartyEntries();

private:
    XDSPBernowNetlist::Ptr xnetlist;
    XDSPBernowPreset::Ptr xpresets;
    XDSPBernowSchematic::Ptr xschematic;
    XDSPBernow3rdPartyControlConfig::Ptr xconfig;
    XUniqueName xthirdPartyNames;
    int xthirdPartyCount = 0;
};
