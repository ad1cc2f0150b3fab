#pragma once
#include "devices/XDSPBaseDevice.h"
#include "devices/XDSPSchematicEditors.h"
#include "devices/XHalvorinDevice.h"

class XDSPHalvorinPreset;
class XHalvorinDSPPhysicalDevice;
class XIO;
class XProjectContainer;

// The project device of an older-family DSP processor (HALVORIN_DEVICE). Its
// one child is its DSP schematic (SCHEMATIC, made from the model's template
// when the device is made new); the model's limits and IO counts go to the
// schematic whenever it is made, imported or loaded.
//
// The project compile turns the schematic into the family's four records
// (netlist of one core, 70 presets, the saved schematic, the 3rd-party
// configuration) and compares their hashes with those the mapped older-family
// DSP device reports; the push hands them to that device, which queues the
// upload on its proxy, and drops them whatever happens:
//
//     device->XcompileDevice (maps, dspMaps, types, generic, target, name, online, kind, errors, status);
//     device->XpushDeviceDesign (pushed, 0, 0, errors);   // command 13
//
// The compile, push and check are also free operations over a device's
// children and records (XgenericCompileDSPDevice, ...) that the console
// device runs on its own schematic.
//
// Message thread only.
class XHalvorinDSPDevice : public XHalvorinDevice, public XDSPBaseDevice
{
public:
    static constexpr int kSchematicObjectID = 130005;
    static constexpr int kSchematicEditorObjectID = XDSPSchematicEditors::kSchematicEditorObjectID;
    static constexpr int kPresetSlots = 70;
    // IO kinds of the IO modules whose counts the model gives.
    static constexpr int kAudioIOKind = 4;
    static constexpr int kNetworkIOKind = 2;
    static constexpr int kLogicIOKind = 5;

    explicit XHalvorinDSPDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XHalvorinDSPDevice() override;

    // --- component ----------------------------------------------------------------------
    // The card-based load (the schematic), the model applied to the
    // schematic, the 3rd-party count and registry rebuilt.
    bool XloadXML (const juce::XmlElement& element) override;
    // "\n<HALVORIN_DEVICE", the card-based element, "\n</HALVORIN_DEVICE>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The four 3rd-party requests of the modules: this device's component id put in, passed to the project.
    bool XrelayDeviceQuery (int deviceCompId, const juce::String& name) override;
    int XrelayDeviceLookup (int deviceCompId) override;
    bool XrelayDeviceCommand (int key, int deviceCompId, int moduleCompId, const juce::String& name) override;
    bool XrelayDeviceSetting (int key, int deviceCompId, int moduleCompId) override;

    // --- container and device ---------------------------------------------------------------
    // The schematic editor (220001) of the first child when it is a schematic.
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // The model's template schematic, added and set up; null (logged) otherwise.
    XBaseObject* XcreateDefaultChild() override;
    bool XisDSPDevice() override { return true; }

    // --- compile and design push (XHalvorinDSPDeviceCompile.cpp) ----------------------------------
    // Not mapped to an older-family DSP device: no target (status 1). Otherwise
    // the four records made anew and compiled; online, target kind 2 when the
    // device's netlist, schematic or a preset hash differs, 1 when it holds
    // the design. A failure releases the records.
    using XHalvorinDevice::XcompileDevice;
    bool XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                         const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords, bool& targetFlag,
                         juce::String& targetText, bool& onlineFlag, int& targetKind, juce::String& errorText,
                         int& status) override;
    bool XvalidateDevice (int& level, juce::String& message) override;
    // The records to the mapped device (command 14 with the mode set, else
    // 13), then released; the card-based push follows a queued one.
    bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                            juce::uint8 keepDante, juce::String& errorText) override;
    // Online: every schematic's current values read back for the mapped id;
    // false when one refuses.
    bool XcheckDeviceDesign (int& errorCode, juce::String& messages) override;

    // The compile after the mapping checks: the four records made anew on
    // the holder (the project's named presets enabled; the other slots
    // cleared when asked), the device's first schematic compiled into them;
    // a failure releases them. With the device online, target kind 2 when
    // its netlist or schematic hash differs (or, when asked, a preset hash),
    // else 1. Status 2 without the project's preset list.
    static bool XgenericCompileIntoRecords (XBaseDevice& device, XDSPBaseDevice& holder, XHalvorinDSPPhysicalDevice& physical,
                                            XProjectContainer& project, bool clearUnnamedSlots, bool comparePresets,
                                            bool& onlineFlag, int& targetKind, int& status, juce::String& errorText);
    // The first schematic validated, compiled into the records, saved to
    // "<id>temp_Schematic.xml" and read back into the schematic record.
    static bool XgenericCompileDSPDevice (XBaseDevice* device, const juce::Array<XBaseObject*>& children,
                                          const juce::String& name, XPhysicalDevice* physical,
                                          XDSPBernowNetlist* netlist, XDSPBernowPreset* presets,
                                          XDSPBernowSchematic* schematicRecord, XDSPBernow3rdPartyControlConfig* config,
                                          int& status, juce::String& errorText);
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& name, const juce::Array<XBaseObject*>& children,
                                                     XPhysicalDevice* physical, XDSPBernowNetlist* netlist,
                                                     XDSPBernowPreset* presets, XDSPBernowSchematic* schematic,
                                                     XDSPBernow3rdPartyControlConfig* config,
                                                     juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                     bool modeFlag, juce::String& errorText);
    // The resource estimate of every schematic child; the first false.
    static bool XgenericValidateDSPDevice (XBaseDevice* device, const juce::Array<XBaseObject*>& children, int& level,
                                           juce::String& message);

    // --- DSP device interface -----------------------------------------------------------------
    // The first schematic saved as a design file (save option 1).
    bool XexportSchematic (const juce::File& target) override;
    // A design file of the model's DSP type replaces the schematic; messages
    // 140, 260 and 261 (replacing the text) otherwise, the device unchanged.
    bool XimportSchematic (const juce::File& source, juce::String& errorText) override;

    // --- schematic set-up ---------------------------------------------------------------------
    // Panel name, channel counts, DSP type and cores (and for DSP type 0 the
    // IO counts of kinds 4, 2 and 5) to every schematic; the processor's
    // limits to the last one.
    void XapplyDefinitionToSchematic();
    // Labels the schematic's IO-module point that matches a point of this device.
    bool XsetModulePointLabelFromDevice (XIO* point, const juce::String& label);
    // Labels this device's point that matches an IO-module point (by kind: among points of its type).
    bool XsetPointLabelFromModule (XIO* point, bool byKind, const juce::String& label);

protected:
    // Remote command 21 on the mapped older-family DSP device; true when mapped to none.
    bool xrecallPresetOnline (int presetId) override;

private:
    void xreleaseRecords();
};
