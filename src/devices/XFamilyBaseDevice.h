#pragma once
#include "devices/XBaseDevice.h"

class XPropertyListInterface;
struct XBOMData;

// What the device bases of both families answer alike: a component class
// joined with the project device base, its answers read from a device
// definition of the family's type (Definition; null when the component has
// none of that type, and then each answer is its default).
//
//     class XSomeFamilyDevice : public XFamilyBaseDevice<XCardConnectivityComponent, XSomeDefinition>
//
// Mapping, unmapping and the control IP mark the component modified. Built
// for the two families' pairs only (see the .cpp); message thread only.
template <class Component, class Definition>
class XFamilyBaseDevice : public Component, public XBaseDevice
{
public:
    explicit XFamilyBaseDevice (XPhysicalDevice* physicalDevice) : XBaseDevice (physicalDevice) {}

    int XgetOwnerDeviceID() override { return this->XgetComponentID(); }
    juce::uint16 XgetDeviceCompID() override { return this->XgetComponentID(); }
    // NAME of the definition; without one the mapped device's model name.
    juce::String XgetDeviceModelName() override;
    juce::String XgetPhysicalModelName() override;
    juce::String XgetProcessorName() override;
    // True without a definition.
    bool XisFixedArchitecture() override;
    // The device's own control IP text equals the address: messages 233, 234, 235.
    bool XcheckControlIPConflict (const juce::String& ipAddress, juce::String& message) override;
    bool XmapPhysicalDevice (juce::uint64 deviceId) override;
    bool XunmapPhysicalDevice() override;
    bool XsetControlIP (const juce::String& ipAddress) override;
    bool XclearControlIP() override;
    bool XcanExportDesign() override;
    bool XcanImportDesign() override;
    bool XisControlMappable() override;
    int XgetDSPDeviceType() override;
    juce::uint16 XgetMaxHWChannel() override;
    juce::uint16 XgetMaxCPUChannel() override;
    juce::uint16 XgetMaxSysChannel() override;

protected:
    Definition* xgetFamilyDefinition() const { return dynamic_cast<Definition*> (this->XgetDefinition()); }
    // Rows 20 (manufacturer) and 42 (model): the definition's, read-only,
    // when it names a maker other than "Unknown"; otherwise the user's texts
    // (the definition's where one is empty), editable unless flagA.
    void xaddMakerRows (XPropertyListInterface& list, bool flagA);
    // The entry's manufacturer and model: the user's texts, the definition's
    // where one is empty.
    void xsetMakerTexts (XBOMData& bomData);
};
