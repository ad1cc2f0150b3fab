#pragma once
#include "devices/XDSPBaseDevice.h"
#include "devices/XDSPSchematicEditors.h"
#include "devices/XDorvanDevice.h"
#include "project/XProjectDorvanDSPRoles.h"
#include <memory>

class XCANControllerContainer;
class XDSPDorvanNetlist;
class XDorvanControlDevice;
class XDorvanDSPPhysicalDevice;
class XDorvanDeviceDefinition;
class XIO;
class XIOBoardDefinition;
class XProjectControlSchematicInterface;

// The project device of the main family's card-based DSP processor
// (DORVAN_DSP_DEVICE). Its one child is its DSP schematic (SCHEMATIC, made
// from the model's template when the device is made new); beside it the
// device may own an embedded control device (DORVAN_CONTROL_DEVICE, the
// processor's own control panels) and, when the model has CAN, a CAN
// controller (CAN_CONTROLLER).
//
// It keeps three per-device options (WEB_OPTION; SCHEDULE_OPTION, option
// flag B, the project's scheduler; CONTROLLER_OPTION, option flag A, the
// project controller), each written only as "TRUE"; whether its roles are
// still to be decided (set for a device made new, cleared when it is read
// from XML; the project decides them when the device is added); and its
// links to the project's main-family control devices (VISTAP_ID: component
// ids; 0xFFFF names the embedded control device and, when there is one,
// stands first, though it is never written).
//
// Through XDSPBaseDevice the project reaches the schematic's presets and
// 3rd-party control entries; a module's 3rd-party request travels up to the
// device, which puts its own component id in and passes it to the project,
// which hands it back to the device of that id (XrelayDevice...). Card
// changes of the device become card modules of the schematic
// (XDorvanDSPDeviceSchematic.cpp, with the default schematic, export and
// import); the property rows and the drawing are in XDorvanDSPDeviceOptions.cpp;
// the project compile, validation, design push and online check in
// XDorvanDSPDeviceCompile.cpp:
//
//     device->XcompileDevice (maps, dspMaps, types, generic, target, name, online, kind, errors, status);
//     device->XpushDeviceDesign (pushed, 0, 0, errors);   // command 13 with the records, then released
//
// Message thread only.
class XDorvanDSPDevice : public XDorvanDevice, public XDSPBaseDevice, public XProjectDorvanDSPRoles
{
public:
    static constexpr juce::uint16 kEmbeddedControlDeviceID = 0xFFFF;
    static constexpr int kSchematicObjectID = 130005;
    static constexpr int kSchematicEditorObjectID = XDSPSchematicEditors::kSchematicEditorObjectID;
    static constexpr int kControlDeviceObjectID = 701012;
    static constexpr int kCANControllerObjectID = 130025;
    static constexpr int kDesignFileType = 1;
    // Card slots of a main-family schematic.
    static constexpr int kNetworkAudioSlot = 31;
    static constexpr int kPresetTriggerSlot = 32;
    static constexpr int kNetworkLogicSlot = 33;
    static constexpr int kNetworkVoltageSlot = 34;
    static constexpr int kPresetTriggerModuleID = 0xFFF0;
    static constexpr int kPresetTriggerCount = 8;
    // Property rows.
    static constexpr int kSchedulerRow = 166;
    static constexpr int kControllerRow = 167;

    explicit XDorvanDSPDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XDorvanDSPDevice() override;

    // --- component ----------------------------------------------------------------------
    // Options off, roles undecided, no links, no embedded control device;
    // the card-based initialisation; a new CAN controller when the model has CAN.
    void XobjectInitialize() override;
    // The card-based clone; into a main-family DSP device also the options,
    // the embedded control device and the CAN controller (not the linked ids).
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The card-based load (the schematic), the 3rd-party registry rebuilt,
    // the first DORVAN_CONTROL_DEVICE (one that cannot be made or loaded
    // fails the load), the 0xFFFF marker, the CAN_CONTROLLER elements.
    bool XloadXML (const juce::XmlElement& element) override;
    // The card-based attributes; each option set exactly by "TRUE"; the
    // linked ids from VISTAP_ID; the roles decided.
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // The card-based attributes, then the options that are on and VISTAP_ID
    // (without 0xFFFF) when not empty.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // "\n<DORVAN_DSP_DEVICE", the card-based element, the embedded control
    // device, the CAN controller (model with CAN), "\n</DORVAN_DSP_DEVICE>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The card-based rows, then 166 (scheduler, model with SCHEDULER) and 167
    // (project controller, model with CONTROLLER): "Enable as Master" or "Disable".
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // Rows 166 and 167 through the project's rules (site manager: message
    // 286; another device has it: question 282 or 283).
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // The card-based drawing, then a label per option that is on.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    // The four 3rd-party requests of the modules: this device's component id put in, passed to the project.
    bool XrelayDeviceQuery (int deviceCompId, const juce::String& name) override;
    int XrelayDeviceLookup (int deviceCompId) override;
    bool XrelayDeviceCommand (int key, int deviceCompId, int moduleCompId, const juce::String& name) override;
    bool XrelayDeviceSetting (int key, int deviceCompId, int moduleCompId) override;
    // The device, its points and children, then the embedded control device likewise.
    bool XsetModifiedRecursive (bool modified) override;
    // Noted as walked: its clearing takes its control device too.
    void XnoteModifiedRecursive (XModifiedNotes& notes) override;
    // The first schematic's sampling-rate index.
    int XgetSampleRateMode() override { return XgetSchematicField(); }
    // The card changes become card modules of the first schematic.
    void XslotCardChanged (int slot, int definitionId, int channelCount) override;
    void XdanteCardChanged (int definitionId, int channelCount) override;
    void XnetworkLogicCardChanged (int definitionId, int channelCount) override;
    void XnetworkControlCardChanged (int definitionId, int channelCount) override;
    // The card-based operation; when it built the points, the definition goes to the schematics
    // (within a rebuild of all the points, once after the last card).
    bool XbuildCardPoints (XDeviceIOCard* card, int maximum, int slotNumber, int typeIndex, int pointType,
                           int direction, juce::Array<XIO*>& oldPoints, juce::Array<XIO*>& newPoints,
                           int& readPosition, int& writePosition) override;
    bool XreConstructIOPointsFromDefinition() override;

    // --- container and device ---------------------------------------------------------------
    // Copies the children; when both this device and the target have an
    // embedded control device, those copy theirs too.
    bool XcloneChildren (XBaseContainer* target) override;
    // The schematic editor (220001) of the first schematic, appended to the list (third).
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // The model's template schematic with the model's limits and cards, added.
    XBaseObject* XcreateDefaultChild() override;
    bool XisDSPDevice() override { return true; }

    // --- compile and design push (XDorvanDSPDeviceCompile.cpp) -----------------------------------
    // Not mapped to a main-family DSP device: no target (status 1), nothing
    // made. Otherwise the four records made anew from the project (presets,
    // KEY, power-on preset, the DSP devices' ids; the control logic's
    // parameters when the device is the project controller), the first
    // schematic compiled into them, the option bytes and card ids set; online,
    // the target kind says whether the device holds the design (1), must be
    // loaded (2) or runs at another sampling rate (4). A failure releases the
    // records (status 2 where no step set its own).
    using XDorvanDevice::XcompileDevice;
    bool XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                         const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords, bool& targetFlag,
                         juce::String& targetText, bool& onlineFlag, int& targetKind, juce::String& errorText,
                         int& status) override;
    // The resource estimate of every schematic; the first false.
    bool XvalidateDevice (int& level, juce::String& message) override;
    // Network tables, generic protocol library and installed drivers into
    // the netlist, then the records to the mapped device (command 13, or 14
    // with the mode set); the records are released whatever happens.
    bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                            juce::uint8 keepDante, juce::String& errorText) override;
    // Online: every schematic's current values read back for the mapped id; true.
    bool XcheckDeviceDesign (int& errorCode, juce::String& messages) override;

    // The first schematic validated, compiled into the records, saved to
    // "<id>temp_Schematic.xml" and read back into the schematic record (the
    // file deleted); with linked controllers "<id>temp_VistapConfig.xml" is
    // written (kept) and its MD5 given back.
    static bool XgenericCompileDSPDevice (XBaseDevice* device, const juce::Array<XBaseObject*>& children,
                                          const juce::String& name, XPhysicalDevice* physical,
                                          XDSPBernowNetlist* netlist, XDSPBernowPreset* presets,
                                          XDSPBernowSchematic* schematicRecord, XDSPBernow3rdPartyControlConfig* config,
                                          const juce::Array<XBaseDevice*>& linkedControllers,
                                          juce::String& touchPanelDigest, int& errorCode, juce::String& errorText);
    // Messages 12/15, 68, 69 or 67 (refused) and false; otherwise the device
    // is appended to the list and its push queued.
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& name, const juce::String& projectPath,
                                                     const juce::Array<XBaseObject*>& children,
                                                     XPhysicalDevice* physical, XDSPBernowNetlist* netlist,
                                                     XDSPBernowPreset* presets, XDSPBernowSchematic* schematic,
                                                     XDSPBernow3rdPartyControlConfig* config, bool linkedControllers,
                                                     juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                     bool modeFlag, juce::String& errorText);

    // --- DSP device interface -----------------------------------------------------------------
    // The first schematic without card modules (and the embedded control
    // device) as a design file of type 1.
    bool XexportSchematic (const juce::File& target) override;
    // A design file of the main family replaces the schematic and the
    // embedded control device; messages 140, 260, 261 otherwise.
    bool XimportSchematic (const juce::File& source, juce::String& errorText) override;

    // --- schematic set-up ---------------------------------------------------------------------
    // Model text, CPU values, DSP type and cores, limits and rates of the model, to every schematic.
    void XapplyDefinitionToSchematics();
    // Labels the schematic's card-module point that matches a point of this device.
    bool XsetModulePointLabelFromDevice (XIO* point, const juce::String& label);
    // Labels this device's point that matches a card-module point (by kind: among points of its type).
    bool XsetPointLabelFromModule (XIO* point, bool byKind, const juce::String& label);

    // --- roles ------------------------------------------------------------------------------
    // SCHEDULER (role 0) or CONTROLLER (role 1) of the device definition.
    bool XisRoleAllowed (int role) override;
    bool XgetOptionFlagA() const override { return xcontrollerOption; }
    bool XgetOptionFlagB() const override { return xschedulerOption; }
    void XsetOptionFlagA (bool on) override;
    void XsetOptionFlagB (bool on) override;
    bool XisOptionsUndecided() const override { return xnewDevice; }
    bool XgetWebOption() const { return xwebOption; }

    // --- embedded control device and CAN controller ------------------------------------------
    XDorvanControlDevice* XgetEmbeddedControlDevice() const { return xcontrolDevice.get(); }
    XCANControllerContainer* XgetCANController() const { return xcanController.get(); }
    // The controller entry of the device tile opens the embedded control device.
    XBaseContainer* XgetSecondSubContainer() const override;

    // --- linked control devices ------------------------------------------------------------
    // 0xFFFF first in the ids exactly when there is an embedded control device.
    void XsyncControllerMarker();
    // Links a main-family control device: false for another kind of object
    // or one linked already; else appended, a change message sent and the
    // device marked modified.
    bool XaddLinkedControlDevice (XBaseObject* controlDevice);
    bool XremoveLinkedControlDevice (XBaseObject* controlDevice) override;
    bool XisLinkedControlDevice (XBaseObject* controlDevice) const;
    // The devices rebuilt from the ids through the parent container: one entry
    // per id, null where the id names no device (0xFFFF: the embedded control
    // device). Nothing without a parent.
    void XrebuildLinkedControlDevices() override;
    juce::Array<juce::uint16> XgetLinkedControlIDs() const { return xlinkedIds; }
    juce::Array<XBaseDevice*> XgetLinkedControlDevices() const { return xlinkedDevices; }
    // Both lists are non-empty.
    bool XhasLinkedControlDevices() const { return ! xlinkedIds.isEmpty() && ! xlinkedDevices.isEmpty(); }

protected:
    // Remote command 21 with the preset id, queued on the proxy of a mapped
    // main-family DSP device (false without a proxy or when not queued);
    // true when the device is mapped to nothing of that kind.
    bool xrecallPresetOnline (int presetId) override;
    // The template of the model into a new schematic, added and set up (the
    // network audio card too); null with the line of the class otherwise.
    XDSPSchematicInterface* xcreateTemplateSchematic (const char* logLine);
    // The network audio card of the default schematic (steps common to both classes).
    void xaddDefaultNetworkAudioCard (XDSPSchematicInterface& schematic);

private:
    static bool xisControlDevice (const XBaseObject* object);
    // The four records dropped (a queued push keeps its own references).
    void xreleaseRecords();
    // Card ids of a model with IOCARD_CONFIGURABLE or IOCARD_HARDCODE.
    void xwriteCardIDs (XDSPDorvanNetlist& netlist, const XDorvanDeviceDefinition& definition);
    // The target kind against the hashes the device reports: 4, 2 or 1.
    int xcompareWithDevice (XDorvanDSPPhysicalDevice& physical, XDSPDorvanNetlist& netlist, XDSPBernowPreset& presets,
                            XDSPBernowSchematic& schematic, const juce::String& touchPanelDigest);
    // The touch-panel configuration of the linked controllers; a controller
    // element that cannot be written fails with message 70 and code 2.
    static bool xwriteTouchPanelFile (const juce::File& file, const juce::Array<XBaseDevice*>& linkedControllers,
                                      const juce::String& name, juce::String& digest, int& errorCode,
                                      juce::String& errorText);
    // The 64 network logic and 64 network voltage entries from the input points.
    void xwriteNetworkTables (XDSPDorvanNetlist& netlist);
    // The generic protocol library of the control logic (message 70 when it
    // cannot be written whole) and the installed-driver text.
    static bool xwriteGenericProtocols (XDSPDorvanNetlist& netlist, XProjectControlSchematicInterface& logic,
                                       const juce::File& file, const juce::String& name, juce::String& errorText);
    // The count clamped to the board's minimum and maximum (as unsigned numbers).
    static int xclampCount (int count, const XIOBoardDefinition& board);
    // Shows the refusal or asks; true when the option may be turned on.
    bool xmayTakeRole (int row);
    void xsetEmbeddedControlDevice (XDorvanControlDevice* device);
    // The import's card modules from this device's cards and the model.
    void xaddCardModulesAfterImport (XDSPSchematicInterface& schematic, int rateIndex);

    // Set while every card's points are rebuilt: the definition is applied to
    // the schematics once at the end, when some card's points were built.
    bool xrebuildingCardPoints = false;
    bool xdefinitionApplyPending = false;
    bool xwebOption = false;
    bool xschedulerOption = false;
    bool xcontrollerOption = false;
    bool xnewDevice = true;
    juce::Array<juce::uint16> xlinkedIds;
    juce::Array<XBaseDevice*> xlinkedDevices;   // not owned
    std::unique_ptr<XDorvanControlDevice> xcontrolDevice;
    std::unique_ptr<XCANControllerContainer> xcanController;
};
