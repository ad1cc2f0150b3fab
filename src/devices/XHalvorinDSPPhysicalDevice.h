#pragma once
#include "devices/XHalvorinPhysicalDevice.h"

class XDSPBernow3rdPartyControlConfig;
class XDSPBernowNetlist;
class XDSPBernowPreset;
class XDSPBernowSchematic;
class XHalvorinDSPDeviceProxy;

// An older-family DSP processor (object type 320002, proxy XHalvorinDSPDeviceProxy).
class XHalvorinDSPPhysicalDevice : public XHalvorinPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410002;

    explicit XHalvorinDSPPhysicalDevice (XDeviceProxy* proxy);
    ~XHalvorinDSPPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }

    // --- remote operations (queued on the older-family DSP proxy; false without one) ------------
    // Command 21: the preset number as a 32-bit integer.
    bool XrecallPreset (juce::uint16 presetNumber);
    // Command 14 (last argument true) or 13 with netlist, schematic, preset
    // and 3rd-party records and the device name; once queued the status is
    // set pending.
    bool XloadDesignToDevice (XDSPBernowNetlist* netlist, XDSPBernowPreset* presets, XDSPBernowSchematic* schematic,
                              XDSPBernow3rdPartyControlConfig* thirdPartyConfig, const juce::String& deviceName,
                              bool forced);

    // Readers of the older-family record [empty without].
    juce::String XgetPresetHash (juce::uint16 presetNumber);
    juce::String XgetSchematicHash();
    juce::String XgetNetlistHash();
    // The schematic the proxy read from the device and its text [null and 0, empty].
    const void* XgetDeviceSchematicData (int& length);
    juce::String XgetDeviceSchematicText();

    // Turns the schematic, netlist and presets the proxy read from the device
    // into a schematic file (XPhysicalDeviceDesignExport.cpp): true when the
    // file was written.
    bool XexportDeviceSchamaticAndPresetToFile (const juce::String& filePath);

protected:
    XHalvorinDSPDeviceProxy* xgetHalvorinDSPProxy() const;
};
