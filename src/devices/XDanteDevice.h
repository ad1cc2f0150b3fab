#pragma once
#include "devices/XDorvanBaseDevice.h"

class XDorvanDeviceDefinition;
class XGenericParamDefinition;

// A Dante network audio device of any maker in a design (DANTE_DEVICE;
// definition ids 700057-700059, 701002, 900001-900006, 950000-1999999): a
// card-based project device of 250 by 120 whose master card follows the
// channel counts the mapped Dante physical device reports (configuration
// values 1 receive, 6 interfaces, 25 transmit; property rows 107 and 108).
//
// Its definition may name a control protocol (CTL_PCOL, 9999999 none): a
// generic protocol (CTL_DRIVER_TYPE 0) or a Lua driver (type 1). The device
// then keeps a generic parameter record, made on first use from the
// protocol's device attributes or the driver's device parameters and written
// as DEV_ATTR children after the card-based body; the design push registers
// the protocol or driver for the device's control IP.
//
// Default panels come from the panel configuration the definition's CHILD
// names (an embedded resource, else "ThirdPartyControlScreen/<CHILD>" of file
// type 4 in the data folder; a CHILD leading outside that folder is refused)
// or, for a Lua driver, from the LUA_PANEL elements of the driver's file.
//
// Message thread only.
class XDanteDevice : public XDorvanBaseDevice
{
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 120;
    static constexpr int kNetworkViewID = 410007;
    static constexpr int kPanelFileType = 4;
    static constexpr int kPanelObjectID = 130020;
    static constexpr int kDisplayObjectID = 215000;

    explicit XDanteDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XDanteDevice() override;

    // --- component ----------------------------------------------------------------------
    // The card-based initialisation, then the master card's Dante rows (107, 108) on.
    void XobjectInitialize() override;
    // The card-based load (with its mapping), then the generic parameter
    // record's values from the DEV_ATTR children when the device has one.
    bool XloadXML (const juce::XmlElement& element) override;
    // "\n<DANTE_DEVICE", the card-based element, the record's DEV_ATTR
    // children, "\n</DANTE_DEVICE>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;

    // Replaces the master card by a custom one with the counts; an interface
    // count below 0 takes the mapped device's (0 when none is mapped).
    virtual void XsetDanteChannelCounts (int interfaceCount, int receiveCount, int transmitCount);

    // --- device -------------------------------------------------------------------------
    // For display order 0, 1, ... up to the first order no child has: a
    // controller panel child gets a control display (215000) made with the
    // owner (first, an XBaseObject*); the display goes to the list (second,
    // a juce::Array<XBaseObject*>*) and the panel's NAME to the names
    // (third, a juce::StringArray*). True.
    bool XcreateObjectControlPanel (void* first, void* second, void* third) override;
    // The editors' way to the same displays (a double click on the device's
    // tile opens them as its device control panel).
    bool XcreateControlDisplays (XBaseObject* parentEditor, juce::Array<XBaseObject*>& displays,
                                 juce::StringArray& pageNames) override
    {
        return XcreateObjectControlPanel (parentEditor, &displays, &pageNames);
    }
    // The default panels; the last one added, or null.
    XBaseObject* XcreateDefaultChild() override;
    // True when not configuration-mapped; otherwise the mapped device's proxy online flag.
    bool XisMappedDeviceOnline() override;
    int XgetNetworkViewGUIObjectID() override { return kNetworkViewID; }
    // Made on first use (see above); null while the definition gives nothing.
    XDeviceGenericParameterID* XgetDeviceGenericParameterID() override;
    // A juce::Array<XGenericParamDefinition*>*: the protocol's device
    // attributes or the driver's device parameters; null for none.
    void* XgetControlProtocolData() override;
    juce::String XgetManufacturerName() override { return "Unknown"; }
    // The card-based push; then, for a control-mapped device with a control
    // IP and a protocol, the registration of that protocol or driver.
    bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                            juce::uint8 keepDante, juce::String& errorText) override;

    // --- Dante listener -------------------------------------------------------------------
    // New counts from the mapped device: the master card follows, then the change message.
    void XdanteChannelCountChanged (int receiveCount, int transmitCount) override;

private:
    XBaseObject* xcreatePanelsFromConfig (const XDorvanDeviceDefinition& definition);
    XBaseObject* xcreatePanelsFromLuaDriver (const XDorvanDeviceDefinition& definition);
    // Makes a controller panel, loads it from the element and adds it; null
    // (nothing added) when either step fails.
    XBaseObject* xaddPanel (const juce::XmlElement& element);

    juce::Array<XGenericParamDefinition*> xprotocolData;
};
