#pragma once
#include "core/Juce.h"

class XDSPGenericParameterID;

// The three notifications of a Lua driver: a parameter value reported, a
// parameter value asked for, a log text. The DSP proxy manager listens; the
// driver registry relays.
class XLuaDeviceDriverListener
{
public:
    virtual ~XLuaDeviceDriverListener() = default;
    virtual void XLuaDeviceDriverDataUpdated (const XDSPGenericParameterID* parameterId, const juce::var& value,
                                              bool createProxy) = 0;
    virtual void XLuaDeviceDriverDataGetState (const XDSPGenericParameterID* parameterId, juce::var& value) = 0;
    virtual void XLuaDeviceDriverLogText (const juce::String& text) = 0;
};
