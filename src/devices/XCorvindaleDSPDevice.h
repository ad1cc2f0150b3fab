#pragma once
#include "devices/XBaseDevice.h"
#include "model/XModuleConnectivityComponent.h"

class XDorvanDeviceDefinition;

// The project devices of the Corvindale line: module components whose points
// follow from their definition (a main-family XDorvanDeviceDefinition, of
// which PHYSICAL_MODEL, CONF_MAP and CHILD are read), joined with the project
// device base. They are not DSP devices for the project: compile,
// validation, design push and design check keep the project device's
// defaults, so the project compile and push pass over them.
//
// XCorvindaleBasedDevice adds the mapping to the element (MAPPED_DEVICE_ID,
// MAPPED_CONTROL_IP; the control address is never derived from the text),
// maps on load when the stored id is positive, and marks the component
// modified when a mapping or unmapping succeeds. It is never made on its own.
//
// XCorvindaleDSPDevice (CORVINDALE_DSP_DEVICE, object ids 701500 and 701501)
// holds one DSP schematic loaded from the template its definition's CHILD
// names; nothing of the definition is applied to it.
//
// Message thread only.
class XCorvindaleBasedDevice : public XModuleConnectivityComponent, public XBaseDevice
{
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 300;

    explicit XCorvindaleBasedDevice (XPhysicalDevice* physicalDevice = nullptr);

    // --- component ----------------------------------------------------------------------
    // The module initialisation alone; the size the class gave survives it.
    void XobjectInitialize() override;
    // The module clone; a target of another class gets a level-1 line.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The connectivity load, then the mapping when the stored id is above 0.
    bool XloadXML (const juce::XmlElement& element) override;
    // The module attributes, MAPPED_DEVICE_ID (stored, not mapped) and the
    // MAPPED_CONTROL_IP text (the address left as it is).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    int XgetOwnerDeviceID() override { return XgetComponentID(); }

    // --- device operations ----------------------------------------------------------------
    // PHYSICAL_MODEL of the definition; empty without one.
    juce::String XgetPhysicalModelName() override;
    bool XmapPhysicalDevice (juce::uint64 deviceId) override;
    bool XunmapPhysicalDevice() override;
    // CONF_MAP of the definition; false without one.
    bool XisConfigMappable() override;

    XDorvanDeviceDefinition* XgetDorvanDefinition() const;
};

class XCorvindaleDSPDevice : public XCorvindaleBasedDevice
{
public:
    static constexpr int kSchematicObjectID = 130005;

    explicit XCorvindaleDSPDevice (XPhysicalDevice* physicalDevice = nullptr);

    // The base's clone and line, then a second line for a target that is not
    // a Corvindale DSP device.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // "\n<CORVINDALE_DSP_DEVICE", the connectivity element, "\n</CORVINDALE_DSP_DEVICE>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The schematic of the CHILD template, added; null with a level-1 line.
    XBaseObject* XcreateDefaultChild() override;
};
