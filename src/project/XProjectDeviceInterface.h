#pragma once
#include "core/Juce.h"

class XDeviceGenericParameterID;
class XProjectPhysicalDeviceInterface;
struct XProjectDeviceIDMaps;
struct XProjectPushContext;

// What the project asks of every project device without knowing its family.
// The device model sits above this folder: its device base
// (devices/XBaseDevice) implements this interface, and the project finds
// the devices among its children through it.
class XProjectDeviceInterface
{
public:
    virtual ~XProjectDeviceInterface() = default;

    // Main-family DSP and wall-panel I/O devices, older-family DSP devices and
    // DSP console devices.
    virtual bool XisDSPDevice() = 0;
    // The device is addressed by its control IP address (CTL_MAP of its definition).
    virtual bool XhasControlMap() = 0;
    // True when the device's control IP text equals the address; the message
    // then names the address and the device.
    virtual bool XisControlIPInUse (const juce::String& ipAddress, juce::String& message) = 0;

    // --- what a save needs -------------------------------------------------------------
    // The device's checks before the project is written; on false the error
    // code says how bad (1 a warning, 2 an error) and the messages why.
    virtual bool XcheckBeforeSave (int& errorCode, juce::String& messages) = 0;
    // The 64-bit id of the mapped device (0 when not mapped).
    virtual juce::uint64 XgetMappedDeviceID() const = 0;
    // The control IP address as a number (0 when none).
    virtual juce::uint64 XgetControlAddress() const = 0;
    // DSP_D_TYPE of the device definition.
    virtual int XgetDSPDeviceType() = 0;
    // The values of the device's parameters for its generic control protocol, or null.
    virtual XDeviceGenericParameterID* XgetDeviceGenericParameterID() = 0;
    // The device binds its controls through the maps (panel and console devices).
    virtual void XapplyDeviceIDMaps (const XProjectDeviceIDMaps& maps) = 0;

    // --- what the project-wide device operations need -------------------------------------
    // Mapped (id not 0) to a physical device whose proxy is online; the
    // project calls such a device "in use".
    virtual bool XisMappedDeviceOnline() = 0;
    // CONF_MAP of the device definition: configured through a mapped device id.
    virtual bool XhasConfigMap() = 0;
    // Compiles the device's design against the maps. Outputs: whether the
    // device has the target it needs, the target's name, whether it is
    // online, and a status (1 up to date, 3 addressed by control IP). False
    // when the compile fails (messages and error code say why).
    virtual bool XcompileDevice (const XProjectDeviceIDMaps& maps, bool& targetFlag, juce::String& targetName,
                                 bool& onlineFlag, int& status, juce::String& messages, int& errorCode) = 0;
    // Uploads the compiled design to the mapped device: the device appends
    // the physical device it asked to the context's list and its failures
    // to the context's error text (the context may be null: nothing is
    // collected then). The option is the push's mode flag; a set value asks
    // the device to leave its Dante channels as they are.
    virtual bool XpushDesign (XProjectPushContext* context, juce::uint8 option, juce::uint8 value, int number) = 0;
    // Readies the device for going online.
    virtual bool XprepareOnline (int& errorCode, juce::String& messages) = 0;
    // The mapped physical device, or null when none.
    virtual XProjectPhysicalDeviceInterface* XgetMappedPhysicalDeviceInterface() const = 0;
};
