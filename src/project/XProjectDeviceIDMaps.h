#pragma once
#include "core/Juce.h"
#include <map>

class XDeviceGenericParameterID;

// The four maps the project builds over its devices before a save and a
// compile, each keyed by a device's 16-bit component id. The devices, the
// control-logic schematic and the panel controls bind their parameter ids
// through them.
struct XProjectDeviceIDMaps
{
    // Every device: its mapped device id, or its control address when it is
    // addressed by control IP.
    std::map<juce::uint16, juce::uint64> deviceTargets;
    // The DSP devices only: the same id.
    std::map<juce::uint16, juce::uint64> dspTargets;
    // The DSP devices only: DSP_D_TYPE of the device definition.
    std::map<juce::uint16, int> dspTypes;
    // Every device: its generic parameter record (not owned; may be null).
    std::map<juce::uint16, XDeviceGenericParameterID*> genericParameters;
};
