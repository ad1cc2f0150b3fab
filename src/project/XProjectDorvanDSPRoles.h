#pragma once
#include "core/Juce.h"

class XBaseObject;

// The project's side of a main-family DSP device (the device model's
// XDorvanDSPDevice implements it): the two roles the project hands out, the
// scheduler (option flag B: the device runs the project's schedules and
// receives the project file) and the project controller (option flag A: the
// device runs the project-level control-logic schematic), whether the device
// has had its roles decided, and its links to control devices.
class XProjectDorvanDSPRoles
{
public:
    virtual ~XProjectDorvanDSPRoles() = default;

    // Whether the device definition allows the role (0 scheduler, 1 controller).
    virtual bool XisRoleAllowed (int role) = 0;
    virtual bool XgetOptionFlagA() const = 0;
    virtual bool XgetOptionFlagB() const = 0;
    // Each stores the option and marks the device modified.
    virtual void XsetOptionFlagA (bool on) = 0;
    virtual void XsetOptionFlagB (bool on) = 0;
    // Set on a device made new, clear on one read from a file.
    virtual bool XisOptionsUndecided() const = 0;
    // Drops a main-family control device from the device's links; false when
    // it was not linked.
    virtual bool XremoveLinkedControlDevice (XBaseObject* controlDevice) = 0;
    // Resolves the linked control-device ids into the project's devices.
    virtual void XrebuildLinkedControlDevices() = 0;
};
