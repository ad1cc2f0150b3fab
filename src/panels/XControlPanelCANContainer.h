#pragma once
#include "panels/XControlPanelContainer.h"

class XHalvorinMiniPanelConfig;

// A page on the CAN bus of a CAN controller (CAN_PANEL, object type 130024,
// XCANControllerContainer). Its bus id (BUS_ID, 0 to 15) is unique among the
// CAN pages of one controller and shows in its name as " (ID:n)"; RESOURCE
// names the embedded template the page was made from. Both are always
// written.
class XControlPanelCANContainer : public XControlPanelContainer
{
public:
    static constexpr juce::uint8 kHighestBusID = 15;

    XControlPanelCANContainer();

    juce::uint8 XgetBusID() const { return xbusID; }
    // Stores an id of 0 to 15, rebuilds the name suffix and leaves it once at
    // the end of the name (every earlier occurrence removed); any other id
    // is refused (false, id and name kept).
    bool XsetBusID (juce::uint8 busId);
    // " (ID:" + the bus id + ")".
    void XupdateBusIDSuffix();
    const juce::String& XgetBusIDSuffix() const { return xsuffix; }
    const juce::String& XgetResource() const { return xresource; }
    // The 16-bit number of the device that owns the page (the controller's
    // device), as the device's parameter ids carry it in their device field:
    // the first owner device id found up the parent chain; 0 without one.
    juce::uint16 XgetDeviceNumber() const;
    void XsetResource (const juce::String& resourceName) { xresource = resourceName; }

    bool XloadContainerXMLFromResource (const juce::String& resourceName) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    // A CAN page carries no hardware records: true, nothing written.
    bool XfillHardwarePanelBuffer (juce::HashMap<int, juce::int64>* componentToDevice, juce::HashMap<int, juce::int64>* deviceList,
                                   juce::HashMap<int, XDSPGenericParameterID*>* genericTable, juce::HashMap<int, int>* dspTypeTable,
                                   XHalvorinMiniPanelConfig* buffer, int& status, juce::String& errorText);

private:
    juce::uint8 xbusID = 0;
    juce::String xresource;
    juce::String xsuffix;
};
