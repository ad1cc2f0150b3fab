#pragma once
#include "proxies/XDorvanDSPDeviceProxy.h"

// The online proxy of the current family's wall-panel I/O devices (object
// type 300013): a DSP proxy whose device runs a fixed processing netlist
// unless a design was pushed to it.
class XDorvanDraskIODeviceProxy : public XDorvanDSPDeviceProxy
{
public:
    explicit XDorvanDraskIODeviceProxy (XDeviceID* identity);
    ~XDorvanDraskIODeviceProxy() override;

    // The amplifier settings of the identity record: the five texts
    // (microphone name, channel 1 to 4 names) and the twelve readings
    // (input status, output 1 to 4 status, channel 1 to 4 tests, test tone,
    // test volume, test start), in the record's order. False, and nothing
    // changed, without a current-family record.
    bool XgetIODeviceSettings (juce::String& micName, juce::String& channel1Name, juce::String& channel2Name,
                               juce::String& channel3Name, juce::String& channel4Name, juce::int32& inputStatus,
                               juce::int32& output1Status, juce::int32& output2Status, juce::int32& output3Status,
                               juce::int32& output4Status, juce::int32& channel1Test, juce::int32& channel2Test,
                               juce::int32& channel3Test, juce::int32& channel4Test, juce::int32& testTone,
                               juce::int32& testVolume, juce::int32& startTest) const;
};
