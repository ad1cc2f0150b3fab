#pragma once
#include "devices/XDSPBaseDevice.h"
#include "devices/XHalvorinBaseDevice.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include "records/XHalvorinPanelConfig.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "records/XHalvorinWebFileListConfig.h"

class XDSPSchematicInterface;

// The project device of every definition of the older family's legacy device
// library (KANDUCONSOLE_DEVICE, object ids 200000 to 200238). One class
// serves every kind in that library; the definition's COMPILE_TYPE decides
// the default children, the compile, the design push and whether the device
// is a DSP device:
//
//     1 DSP processor (one schematic)       4 PC panel (one page)
//     2 touch panel (one page)              5 site manager (web server, 3rd-party list, scheduler)
//     3 mini panel (one page)               6 main-family controller (one page)
//     anything else: nothing of its own
//
// Each kind runs the building blocks of the family's own device classes (the
// older-family DSP device's compile and push, the panel devices' uploads, the
// controller's panel compile) from this one class, and writes its panel
// device files itself: "<id>temp_PanelDevice.xml" and its like, read back
// into the records and gone afterwards. A push always leaves the records of
// its kind released, so a second push without a compile reports message 68.
//
// The DSP device interface answers only for the DSP kind; every other kind
// answers its defaults (false, 0, empty) and passes nothing on.
//
// Message thread only.
class XKanduConsoleDevice : public XHalvorinBaseDevice, public XDSPBaseDevice
{
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 120;
    static constexpr int kNetworkViewID = 410001;

    explicit XKanduConsoleDevice (XPhysicalDevice* physicalDevice = nullptr);
    // Releases the own records, clears the 3rd-party registry; the DSP
    // records go with the interface.
    ~XKanduConsoleDevice() override;

    // The definition's COMPILE_TYPE; 0 without an older-family definition.
    int XgetCompileType() const;
    bool XisDSPConsole() const;

    // --- component ----------------------------------------------------------------------
    // The module-based load (mapping included), the definition applied to the
    // schematics, the 3rd-party count and registry rebuilt.
    bool XloadXML (const juce::XmlElement& element) override;
    // "\n<KANDUCONSOLE_DEVICE", the connectivity element, "\n</KANDUCONSOLE_DEVICE>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // DSP kind: the module's 3rd-party requests go on with this device's
    // component id; any other kind answers 0 / false.
    bool XrelayDeviceQuery (int deviceCompId, const juce::String& name) override;
    int XrelayDeviceLookup (int deviceCompId) override;
    bool XrelayDeviceCommand (int key, int deviceCompId, int moduleCompId, const juce::String& name) override;
    bool XrelayDeviceSetting (int key, int deviceCompId, int moduleCompId) override;
    // DSP kind: the device's points and its schematic's IO modules follow
    // each other as on the older-family DSP device; false otherwise.
    bool XsetPointLabelFromModule (XIO* point, bool byKind, const juce::String& label) override;
    bool XsetModulePointLabelFromDevice (XIO* point, const juce::String& label) override;

    // --- device --------------------------------------------------------------------------------
    XBaseObject* XcreateDefaultChild() override;
    int XgetNetworkViewGUIObjectID() override { return kNetworkViewID; }
    bool XisDSPDevice() override { return XisDSPConsole(); }
    // MANUFACTURER of the definition; "Bernow" without one.
    juce::String XgetManufacturerName() override;
    // The mapped device's image, else the definition's IMAGE (also when
    // empty); "device_default_png" without a definition.
    juce::String XgetDeviceImageName() override;
    void XafterProjectSave (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                            const XGenericRecords& genericRecords) override;
    using XHalvorinBaseDevice::XcompileDevice;
    bool XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                         const XGenericRecords& genericRecords, bool& targetFlag, juce::String& targetText, bool& onlineFlag,
                         int& targetKind, juce::String& errorText, int& status) override;
    bool XvalidateDevice (int& level, juce::String& message) override;
    bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode, juce::uint8 keepDante,
                            juce::String& errorText) override;
    bool XcheckDeviceDesign (int& errorCode, juce::String& messages) override;

    // --- DSP device interface, answered for the DSP kind only ------------------------------------
    bool XexportSchematic (const juce::File& target) override;
    // A design file whose schematic is of DSP type 0 replaces the schematic.
    bool XimportSchematic (const juce::File& source, juce::String& errorText) override;
    juce::String XgetModuleName (int moduleCompId) override;
    juce::String XgetModuleParameterName (int moduleCompId, int parameterNumber) override;
    void XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum, double& minimum,
                                   int& rawMaximum, int& rawMinimum, juce::String& unit) override;
    bool XrecallPreset (bool online, int presetId) override;
    bool XhasPreset (int presetId) override;
    void XmarkHeldPresets (std::bitset<XModulePreset::kNumPresets>& held) override;
    bool XhasThirdPartyControls() override;
    bool XsetCurrentValueToPreset (int presetId) override;
    bool XcopyPreset (int sourceId, int targetId) override;
    bool XremovePreset (int presetId) override;
    bool XisThirdPartyNameFree (const juce::String& name) override;
    void XcountThirdPartyControls (int& total) override;
    void XrebuildThirdPartyNames() override;
    void XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list) override;
    void XcollectThirdPartyEntries (juce::Array<XDSP3rdPartyEntry*>& list) override;
    void XcollectPresetParameters (juce::Array<XModulePresetValue*>& list, int presetId) override;
    int XgetThirdPartyControlCount() override;
    bool XaddThirdPartyControl (int key, int moduleCompId, const juce::String& name) override;
    bool XremoveThirdPartyControl (int key, int moduleCompId) override;

    // DSP kind: panel name, channel counts, DSP type (one core) and, for DSP
    // type 0, the IO counts of kinds 4, 2 and 5 to every schematic; the
    // processor's limits to the last child when it is a schematic.
    void XapplyDefinitionToSchematic();

    // --- records of the last compile ----------------------------------------------------------
    XHalvorinPanelConfig* XgetPanelRecord() const { return xpanel.get(); }
    XHalvorinMiniPanelConfig* XgetMiniPanelRecord() const { return xminiPanel.get(); }
    XHalvorinPanelImageConfig* XgetImageRecord() const { return ximages.get(); }
    XHalvorinWebFileListConfig* XgetWebFileListRecord() const { return xwebFiles.get(); }

protected:
    // Remote command 21 on the mapped older-family DSP device; true when mapped to none.
    bool xrecallPresetOnline (int presetId) override;

private:
    bool xcompilePanelKind (int kind, const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                            const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords, int& status,
                            juce::String& errorText);
    bool xpushPanelKind (int kind, const juce::String& name, juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                         juce::String& errorText);
    void xreleaseDSPRecords();
    void xreleasePanelRecords();

    XHalvorinPanelConfig::Ptr xpanel;
    XHalvorinMiniPanelConfig::Ptr xminiPanel;
    XHalvorinPanelImageConfig::Ptr ximages;
    XHalvorinWebFileListConfig::Ptr xwebFiles;
};
