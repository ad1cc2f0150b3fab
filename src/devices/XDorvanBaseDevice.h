#pragma once
#include "devices/XFamilyBaseDevice.h"
#include "model/XCardConnectivityComponent.h"

class XDeviceProcessorDefinition;
class XDeviceProxy;
class XDorvanDeviceDefinition;

// The base of every project device whose hardware a card-based device
// definition describes (XDorvanDeviceDefinition): the current family's
// processors and control devices, the older family's card-based devices,
// the wall devices, and the generic, 3rd-party and Dante devices. It joins
// the card-based component (master card, option slots, IO points) with the
// project device base and answers the device operations from the device
// definition, its processor definition (PROCESSOR) and its device model
// (BOOT_ID); without a definition each answer is its default.
//
// It adds the mapping to the device's element (MAPPED_DEVICE_ID, signed,
// only when not 0; MAPPED_CONTROL_IP, escaped, only when set), maps the
// device at the end of a load unless XdisableMapOnLoad was called (the
// design-import paths), the device's entry of the bill of materials with its
// card options ("3 x (A), 1 x (B)"), its drawing in the DXF export (image and
// "Mac : <IP>" line), the check of Dante output labels, and the property rows
// of manufacturer (20) and model (42). Mapping, unmapping and the control IP
// mark the component modified.
//
// Message thread only.
class XDorvanBaseDevice : public XFamilyBaseDevice<XCardConnectivityComponent, XDorvanDeviceDefinition>
{
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 300;
    // CTL_PCOL when there is no definition (also: no protocol).
    static constexpr int kNoProtocol = 9999999;

    explicit XDorvanBaseDevice (XPhysicalDevice* physicalDevice = nullptr);

    // --- component ----------------------------------------------------------------------
    // Map-on-load set, the card-based initialisation, then the network-view
    // point names and the project-device kind bit.
    void XobjectInitialize() override;
    // The card-based clone; a target of another class gets a level-1 line.
    // Mapping, control IP and children are not copied.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The card-based load; then, with map-on-load set and a stored id above 0
    // (as a signed number), the mapping. A device that ends the load unmapped
    // keeps no id. A failed mapping is not reported.
    bool XloadXML (const juce::XmlElement& element) override;
    // The card-based attributes, then MAPPED_DEVICE_ID (stored, not mapped)
    // and MAPPED_CONTROL_IP with its address.
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // The card-based rows, then 20 (manufacturer) and 42 (model).
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    void XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                       bool countPrimary, int& primaryCounter, int& secondaryCounter) override;
    // The component and its points, then every child of the device and theirs; true.
    bool XsetModifiedRecursive (bool modified) override;
    // Noted as walked: its clearing takes its children too.
    void XnoteModifiedRecursive (XModifiedNotes& notes) override;
    // A Dante output (type 2, output) refuses an empty label (message 224)
    // and a label another Dante output shows (225 + label); everything else
    // goes through the component's own propagation.
    bool XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text,
                               juce::String& message) override;
    bool XpropagateLabel (bool forward, XComponent* entryPoint, XComponent* originPoint, int reserved,
                          const juce::String& text) override;
    bool XpropagateCheck (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text) override;

    // --- device operations ----------------------------------------------------------------
    bool XisFixedModules() override;
    int XgetNetworkViewGUIObjectID() override;
    bool XisConfigMappable() override;
    void XupdateDanteIONamesFromPhysicalDevice (int& receiveCount, int& transmitCount) override;
    // With a Dante-capable mapped device, each walks the network-audio points
    // and asks the device for the channel names, subscriptions and transmit
    // enables that differ (the push does nothing when told to keep the Dante
    // settings); each answers true.
    bool XprepareDanteTransmitters (juce::String& errorText, int& status) override;
    bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                            juce::uint8 keepDante, juce::String& errorText) override;
    bool XcheckDeviceReady (int& level, juce::String& message) override;
    juce::String XgetDeviceImageName() override;
    // The component's point count of the type (card slot) and direction (item).
    int XgetCardSlotValue (int cardSlot, int item) override;
    juce::uint16 XgetMaxAudioIO() override;
    juce::uint16 XgetMaxNetworkIO() override;
    juce::uint16 XgetMaxLogicIO() override;
    juce::uint16 XgetMaxControlIO() override;
    juce::uint16 XgetMaxTriggerIO() override;
    juce::uint16 XgetMaxReservedIO() override;
    juce::uint16 XgetHWModuleID() override;
    juce::uint16 XgetCPUModuleID() override;
    juce::uint16 XgetSysModuleID() override;
    using XBaseDevice::XcompileDevice;
    // No target (status 1) for a configuration-mapped device that is not
    // mapped, or a control-mapped one without address (kind 3); otherwise
    // the mapped device (kind 0, its proxy's online flag and NAME) or the
    // control IP (kind 3).
    bool XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                         const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords, bool& targetFlag,
                         juce::String& targetText, bool& onlineFlag, int& targetKind, juce::String& errorText,
                         int& status) override;

    // --- plain operations -------------------------------------------------------------------
    // Loading from then on never maps (the argument is ignored).
    void XdisableMapOnLoad (int ignored = 0);
    bool XisMapOnLoad() const { return xmapOnLoad; }
    juce::uint16 XgetMaxPhantom();
    int XgetControlProtocolID();
    int XgetControlDriverType();
    bool XhasCAN();
    bool XhasController();
    bool XhasScheduler();
    // A mapped older-family device: 0 when bit 3 of its record's flags word
    // is set, else 1 with bit 2, else 2 (2 without record, 0 without proxy);
    // a mapped Dante device 2; otherwise 0.
    int XgetMappedDeviceMode();
    // An older-family proxy's answers: no device password or logged in; a password is set.
    bool XisMappedDevicePasswordAccepted();
    bool XisMappedDevicePasswordSet();
    // The mapped device when it carries a paired Dante proxy and its own
    // proxy is not of the current family; otherwise null and false.
    bool XgetMappedDanteModule (XPhysicalDevice*& device);
    // Passed to a Dante-capable mapped device.
    void XsetDanteUpdateFlag (juce::uint8 value);
    // SERIES_MODEL of the definition; empty without one.
    juce::StringArray XgetDefaultList();
    // The project rebuilds its list of device preset names.
    void XrefreshProjectPresetNames();

    XDorvanDeviceDefinition* XgetDorvanDefinition() const;

protected:
    XDeviceProcessorDefinition* xgetProcessor() const;
    // The proxy of a mapped older-family device when it is of that family; null otherwise.
    XDeviceProxy* xgetMappedOlderFamilyProxy();
    // "Mac : <IP>" or "Mac : Not Mapped" and its colour.
    void xgetMappingText (juce::String& text, juce::uint32& colour);

private:
    // Asks the mapped device for every Dante channel setting that differs from the design.
    void xwriteDanteChannels();

    bool xmapOnLoad = false;
};
