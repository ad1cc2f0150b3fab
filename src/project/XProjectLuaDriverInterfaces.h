#pragma once
#include "core/Juce.h"
#include <map>

// A Dante device driven by a custom Lua driver (the device model's
// XDanteLuaDevice implements it). Its object type id is the driver's id;
// setting a new one (XsetObjectID) looks the definition up again, rebuilds
// the device's points and binds its panels to the new driver.
class XProjectLuaDriverDevice
{
public:
    virtual ~XProjectLuaDriverDevice() = default;

    // False (with the error text) when the device's driver is not a Lua
    // device definition; otherwise the driver id to use and whether it
    // differs from the present one.
    virtual bool XcheckValidCustomLuaDriver (int& newDriverId, bool& changed, juce::String& errorText) = 0;
};

// An object bound to generic parameters of devices (panel controls,
// control-logic IO modules): after Lua driver ids changed it takes the new
// driver id of each device it addresses.
class XProjectGenericParameterUser
{
public:
    virtual ~XProjectGenericParameterUser() = default;

    // Map from a device's 16-bit component id to its new driver id.
    virtual void XlookupGenericParameter (const std::map<juce::uint16, int>& driverIds) = 0;
};
