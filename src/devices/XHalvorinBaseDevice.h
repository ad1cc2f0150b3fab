#pragma once
#include "devices/XFamilyBaseDevice.h"
#include "model/XModuleConnectivityComponent.h"

class XHalvorinDeviceDefinition;
class XIO;

// The base of the older family's module-based project devices (the console
// device of the legacy device library derives from it). The device is a
// module component whose points follow from its XHalvorinDeviceDefinition,
// joined with the project device base; every definition-driven answer reads
// that definition directly and falls back to its default without one.
//
// It adds the mapping to the device's element (MAPPED_DEVICE_ID, signed,
// only when not 0; MAPPED_CONTROL_IP, escaped, only when set), maps the
// device at the end of a load when the stored id is positive, refuses empty
// and duplicate network-audio output labels (messages 224, 225), draws the
// device image in the DXF export (no mapping line), fills its bill of
// materials entry and property rows 20 and 42 from the definition or the
// user's texts, and opens the editor of its first child. Mapping, unmapping
// and the control IP mark the component modified.
//
//     device->XmapPhysicalDevice (id);          // modified when it maps
//     device->XgetCardSlotValue (4, 0);         // NUM_IN of the definition
//
// Never made on its own. Message thread only.
class XHalvorinBaseDevice : public XFamilyBaseDevice<XModuleConnectivityComponent, XHalvorinDeviceDefinition>
{
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 300;
    // Editors by child kind.
    static constexpr int kSchematicEditorID = 220001;
    static constexpr int kPCPanelEditorID = 220004;
    static constexpr int kMiniPanelEditorID = 220005;
    static constexpr int kTouchPanelEditorID = 220011;
    static constexpr int kWebPanelEditorID = 220013;

    explicit XHalvorinBaseDevice (XPhysicalDevice* physicalDevice = nullptr);

    // --- component ----------------------------------------------------------------------
    // The module initialisation, then the network-view point names and the
    // project-device kind bit.
    void XobjectInitialize() override;
    // The module clone; a target of another class gets a level-1 line.
    // Mapping and control IP are not copied.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The connectivity load, then the mapping when the stored id is above 0
    // (as a signed number). A failed mapping leaves the device unmapped.
    bool XloadXML (const juce::XmlElement& element) override;
    // The module attributes, then MAPPED_DEVICE_ID (stored, not mapped) and
    // MAPPED_CONTROL_IP with its address (low part 0 when it does not parse).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // The module rows, then 20 (manufacturer) and 42 (model).
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // The drawing (colour 0xFF000000) and the device image below the name bar.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    void XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                       bool countPrimary, int& primaryCounter, int& secondaryCounter) override;
    // The component and its points, then every child of the device; true.
    bool XsetModifiedRecursive (bool modified) override;
    // Noted as walked: its clearing takes its children too.
    void XnoteModifiedRecursive (XModifiedNotes& notes) override;
    // Network-audio outputs refuse an empty or duplicate label (224, 225).
    bool XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text,
                               juce::String& message) override;

    // The IO labels that pass between the device's points and its schematic's
    // IO modules: this base passes nothing on (true).
    virtual bool XsetPointLabelFromModule (XIO* point, bool byKind, const juce::String& label);
    virtual bool XsetModulePointLabelFromDevice (XIO* point, const juce::String& label);

    // --- device operations ----------------------------------------------------------------
    // The first child's editor(s): a schematic (220001) or mini panel (220005)
    // one, kind 0; every PC page (220004) or touch / controller page (220011)
    // by display order, kind 1. Anything else: false and a level-1 line.
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    int XgetNetworkViewGUIObjectID() override;
    bool XisConfigMappable() override;
    void XupdateDanteIONamesFromPhysicalDevice (int& receiveCount, int& transmitCount) override;
    // Slot 4: NUM_IN / NUM_OUT, slot 2: NUM_NET_IN / NUM_NET_OUT, slot 5:
    // NUM_LOG_IN / NUM_LOG_OUT (items 0 / 1); otherwise the mapped device's value.
    int XgetCardSlotValue (int cardSlot, int item) override;
    juce::uint16 XgetMaxAudioIO() override;
    juce::uint16 XgetMaxNetworkIO() override;
    juce::uint16 XgetMaxLogicIO() override;
    juce::uint16 XgetMaxReservedIO() override;
    juce::uint16 XgetHWModuleID() override;
    juce::uint16 XgetCPUModuleID() override;
    juce::uint16 XgetSysModuleID() override;
    bool XprepareDanteTransmitters (juce::String& errorText, int& status) override;
    bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                            juce::uint8 keepDante, juce::String& errorText) override;
    bool XcheckDeviceReady (int& level, juce::String& message) override;

    XHalvorinDeviceDefinition* XgetHalvorinDefinition() const;
};
