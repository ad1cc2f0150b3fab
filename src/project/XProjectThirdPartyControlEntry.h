#pragma once
#include "core/Juce.h"

// One 3rd-party control entry of a DSP device as the project lists them for
// the control manager and the spreadsheet export: numbered from 0 over the
// device, tagged with the device's component id and name.
struct XProjectThirdPartyControlEntry
{
    int number = 0;
    juce::uint16 deviceCompId = 0;
    juce::String deviceName;
    int moduleCompId = 0;
    juce::int64 key = 0;   // the parameter's 32-bit key
    juce::String name;     // the 3rd-party control name
};
