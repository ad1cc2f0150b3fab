#pragma once
#include "devices/XPhysicalDeviceStatusListener.h"
#include "project/XBaseContainer.h"
#include <memory>

class XComponent;
class XDeviceGenericParameterID;
class XObjectDefinition;
class XPhysicalDevice;

// The part of every project device that maps it to a device found on the
// network. A project device class derives from a component class first and
// from XBaseDevice second:
//
//     class XSomeDevice : public XModuleConnectivityComponent, public XBaseDevice
//
// The device is a container of its own children (schematics, panels, lists),
// it may be mapped to one physical device by that device's 64-bit id and
// follows it as status listener (the mapping ends when the physical device
// goes), or it may be addressed by a control IP address instead. It also
// carries the operations that the project calls on every device without
// knowing its family; each family overrides what applies to it and the
// defaults below answer otherwise.
//
// Message thread only; no locks.
class XBaseDevice : public XBaseContainer, public XPhysicalDeviceStatusListener
{
public:
    // Mapped to the device when one is given: its id comes from the
    // identity record of the device's proxy (0 without proxy).
    explicit XBaseDevice (XPhysicalDevice* physicalDevice = nullptr);
    // Unmaps itself (this class's own unmapping), then the container part
    // deletes the children.
    ~XBaseDevice() override;

    // --- operations of the device, with the defaults of a device of no family -------------

    virtual juce::uint16 XgetDeviceCompID() { return 0; }
    // True only when the mapped device id is not 0, a physical device is
    // mapped, it has a proxy and the proxy reports the device online.
    virtual bool XisMappedDeviceOnline();
    // When the control IP text equals the address: the message names the
    // address and this device (messages 233, 234 and 235) and the answer is
    // true; otherwise false.
    virtual bool XisControlIPInUse (const juce::String& ipAddress, juce::String& message);
    // Leaves the mapped physical device (no longer its listener); true.
    virtual bool XunmapPhysicalDevice();
    // Stores the text and its address (see XgetControlAddress); true.
    virtual bool XsetControlIP (const juce::String& ipAddress);
    // Empties the text and the address; true.
    virtual bool XclearControlIP();
    virtual bool XisDSPDevice() { return false; }
    // CONF_MAP of the device definition; false without one.
    virtual bool XhasConfigMap();
    // CTL_MAP of the device definition; false without one.
    virtual bool XhasControlMap();
    // The device's generic parameter record; null unless a family made one.
    virtual XDeviceGenericParameterID* XgetDeviceGenericParameterID() { return xgenericParameters.get(); }
    virtual juce::String XgetManufacturerName() { return "Unknown"; }
    // The mapped physical device's image name; "device_default_png" when not mapped.
    virtual juce::String XgetDeviceImageName();
    // DSP_D_TYPE of the device definition; 0 without one.
    virtual int XgetDSPDeviceType();
    // The checks before a project save; error code 1 a warning, 2 an error.
    virtual bool XcheckBeforeSave (int& errorCode, juce::String& messages);
    // Readies the device for going online.
    virtual bool XprepareOnline (int& errorCode, juce::String& messages);
    // Uploads the compiled design to the mapped physical device.
    virtual bool XpushDesign (void* context, juce::uint8 option, juce::uint8 value, int number);

    // --- XPhysicalDeviceStatusListener -----------------------------------------------------
    // The mapped physical device goes: the device unmaps (virtually).
    void XphysicalDeviceDeleted (XPhysicalDevice* device) override;

    // --- plain accessors -------------------------------------------------------------------
    juce::uint64 XgetMappedDeviceID() const { return xmappedDeviceId; }
    XPhysicalDevice* XgetMappedPhysicalDevice() const { return xmappedDevice; }
    // A non-zero mapped id and a mapped physical device.
    bool XisMapped() const { return xmappedDeviceId != 0 && xmappedDevice != nullptr; }
    const juce::String& XgetControlIP() const { return xcontrolIP; }
    bool XhasControlIP() const { return xcontrolIP.isNotEmpty(); }
    // Low 32 bits: the IPv4 address, first octet most significant (0 when
    // the text does not parse); high 32 bits 0x0F000000. 0 without a control IP.
    juce::uint64 XgetControlAddress() const { return xcontrolAddress; }
    // The id in the mapped physical device's identity record; 0 when not mapped or without proxy.
    juce::uint64 XgetMappedProxyDeviceID() const;
    // NAME in the mapped physical device's identity record; empty when not mapped.
    juce::String XgetMappedDeviceName() const;
    // Reads (and caches) the mapped device's proxy online flag; the cached
    // flag when nothing is mapped.
    bool XgetMappedDeviceOnline();

protected:
    // The device's component part and its definition (null when none).
    XComponent* xgetDeviceComponent();
    XObjectDefinition* xgetDeviceDefinition();
    // Maps to the device (listener added once); the id is taken as given.
    void xmapTo (XPhysicalDevice* device, juce::uint64 deviceId);
    // Leaves the mapped device without any override running.
    void xunmap();

private:
    juce::uint64 xmappedDeviceId = 0;
    XPhysicalDevice* xmappedDevice = nullptr;   // not owned
    juce::String xcontrolIP;
    juce::uint64 xcontrolAddress = 0;
    std::unique_ptr<XDeviceGenericParameterID> xgenericParameters;
    bool xcachedOnline = false;
};
