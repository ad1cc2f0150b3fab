#pragma once
#include "core/Juce.h"

// A device found on the network as the project's device-wide operations see
// it (the device model's XPhysicalDevice implements it): its name, its
// firmware mode, its Dante sampling rate, the login state of its proxy and
// the roles the device reports.
class XProjectPhysicalDeviceInterface
{
public:
    virtual ~XProjectPhysicalDeviceInterface() = default;

    // NAME of the identity record; empty without one.
    virtual juce::String XgetDeviceName() const = 0;
    // 0, 1 or 2 for the devices of both families (from their identity
    // record), 2 for a Dante device, 0 for any other kind. 0 means the
    // firmware does not match this application.
    virtual int XgetFirmwareMode() = 0;
    // A Dante device, or one carrying a Dante interface.
    virtual bool XisDanteDevice() = 0;
    // DANTE_SRATE of the paired Dante identity; 0 without one.
    virtual juce::int64 XgetDanteSampleRate() = 0;
    // The proxy reports a password-protected device.
    virtual bool XisPasswordProtected() = 0;
    // The proxy has logged into the device.
    virtual bool XisLoggedIn() = 0;
    // A DSP processor of the main family.
    virtual bool XisMainFamilyDSPDevice() = 0;
    // SCHEDULER, CONTROLLER, SCH_HASH and CTL_HASH of the identity record
    // that the proxy holds; false, false and empty texts without a proxy or
    // without a main-family record.
    virtual void XgetReportedRoles (bool& scheduler, bool& controller, juce::String& schedulerHash,
                                    juce::String& controllerHash) = 0;
};
