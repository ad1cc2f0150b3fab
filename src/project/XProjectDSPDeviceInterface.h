#pragma once
#include "core/Juce.h"
#include "model/XModulePreset.h"
#include "project/XProjectThirdPartyControlEntry.h"
#include <bitset>

class XDSP3rdPartyEntry;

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

    // --- presets of the device's schematics ---------------------------------------------
    // Offline: every schematic applies the preset; online: the device
    // recalls it. False when the device could not.
    virtual bool XrecallPreset (bool online, int presetId) = 0;
    // False at the first schematic that failed.
    virtual bool XremovePreset (int presetId) = 0;
    virtual bool XcopyPreset (int sourceId, int targetId) = 0;
    // True when any schematic holds the preset.
    virtual bool XhasPreset (int presetId) = 0;
    // Marks every slot (0..199) for which XhasPreset is true; a device
    // answers for all slots in one walk of its schematics.
    virtual void XmarkHeldPresets (std::bitset<XModulePreset::kNumPresets>& held)
    {
        for (int id = 0; id < XModulePreset::kNumPresets; ++id)
            if (XhasPreset (id))
                held.set ((size_t) id);
    }

    // --- lookups in the device's first schematic ----------------------------------------
    // The name of the module with the component id; empty when missing.
    virtual juce::String XgetModuleName (int moduleCompId) = 0;
    // The parameter's name in that DSP module; empty otherwise.
    virtual juce::String XgetModuleParameterName (int moduleCompId, int parameterNumber) = 0;
    // The parameter's range in that DSP module; nothing otherwise.
    virtual void XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum, double& minimum,
                                           int& rawMaximum, int& rawMinimum, juce::String& unit) = 0;

    // Appends every 3rd-party control entry of the device, numbered from 0.
    virtual void XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list) = 0;
    // Inserts the device's own entries (owned by its modules' lists) into the
    // sorted list, numbered from 1 over the device in collection order and
    // filled for the project's overview. A device without DSP modules adds none.
    virtual void XcollectThirdPartyEntries (juce::Array<XDSP3rdPartyEntry*>&) {}
};
