#pragma once
#include "definitions/XManufacturerDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

// One hardware model as the network sees it: its 16-bit boot id, the proxy
// class and tile view that serve it (object type ids), the firmware versions
// paired with it, the specific model names sharing the boot id ("T_1" to
// "T_16", absent and empty ones skipped) and, for the current family, the
// table turning a reported card type code 0-22 into an IO card definition id.
class XDeviceModelDefinition : public XManufacturerDefinition
{
public:
    static constexpr int kNumModelNames = 16;
    static constexpr int kNumCardTypeCodes = 23;

    int XloadXML (const juce::XmlElement* element) override;

    // A copy of the model names, in attribute order; the caller keeps it.
    juce::StringArray XgetModelNameList() const { return modelNames; }
    const juce::String& XgetCPUFirmwareVersion() const { return cpuFirmware; }
    const juce::String& XgetAnalogFirmwareVersion() const { return analogFirmware; }
    const juce::String& XgetPanelFirmwareVersion() const { return panelFirmware; }
    juce::uint16 XgetBootID() const { return bootId; }
    int XgetProxyID() const { return proxyId; }
    int XgetNVGUIID() const { return tileViewId; }
    // The card definition id of a card type code; 0 for an unused code and
    // for a code outside 0-22 (codes come from devices over the network).
    int XgetIOBoardID (int cardTypeCode) const;

private:
    juce::StringArray modelNames;
    juce::String cpuFirmware;
    juce::String analogFirmware;
    juce::String panelFirmware;
    juce::uint16 bootId = 0;
    int proxyId = 0;
    int tileViewId = 0;
    int cardTable[kNumCardTypeCodes] {};
};

// The device models, from "BernowDeviceModelComponentConf_xml", with an index
// by boot id beside the id and name indexes. A second model of one boot id is
// logged and stays findable by id and name only; the first keeps the boot id.
// Clearing the library empties the boot id index too.
class XDeviceModelDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    ~XDeviceModelDefinitionLibrary() override;
    void XclearDefinitions() override;

    // The model of that boot id, null when none (no log line).
    XDeviceModelDefinition* XgetDefinitionByBootID (juce::uint16 bootId) const;

protected:
    bool xloadComponentDefinition (const juce::XmlElement* element) override;

private:
    juce::HashMap<int, XDeviceModelDefinition*> bootIdIndex;
};
