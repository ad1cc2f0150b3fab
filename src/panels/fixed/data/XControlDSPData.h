#pragma once
#include "panels/fixed/data/XControlParameterSet.h"
#include <memory>

// The control-config data of the fixed-panel processor: the embedded
// document "ControlConfig_Ostra_xml" held in memory as two parameter sets,
// inputs (direction 0) and outputs (direction 1), with the processor's
// channel counts. The front-panel pages find their groups and entries here,
// the preset and speaker-parameter files walk the groups, and the control
// components repeat a value on linked channels through it.
//
//     if (auto* data = XControlDSPData::getInstance())
//         if (auto* gain = data->XgetParameterGroup (1, 0, 0))   // outputs, GAIN, INDEX 0
//             ...
//
// One process-wide instance, loaded at its first use and never changed
// afterwards: values live in the device's DSP proxies, never here. A load
// that fails is not tried again in the run (getInstance gives null from then
// on) until deleteInstance. Built and read on the message thread only, no
// lock.
class XControlDSPData
{
public:
    static constexpr const char* XRESOURCE_NAME = "ControlConfig_Ostra_xml";

    // The data, loaded from the resource at the first call; null when that
    // load failed (then and at every later call, without loading again).
    static XControlDSPData* getInstance();

    // Deletes the data (inputs set first, then outputs) and forgets it and a
    // failed load: the next getInstance loads again. Called at shutdown.
    static void deleteInstance();

    XControlDSPData() = default;
    ~XControlDSPData();

    XControlDSPData (const XControlDSPData&) = delete;
    XControlDSPData& operator= (const XControlDSPData&) = delete;

    // Builds the data from the resource: the four counts of the root element
    // (whatever its name), then a new set for each "INPUTS" or "OUTPUTS"
    // child in order (a later one replaces an earlier one; other children are
    // skipped). False, with a level-1 log line naming the resource and the
    // parser's error, when the resource gives no document element.
    bool XloadControlDspXML();

    // The group of a direction (0 inputs, 1 outputs), kind number and INDEX,
    // as XControlParameterSet::XfindParameterGroup; null for another
    // direction or a side the document did not give.
    XParameterBase* XgetParameterGroup (int direction, int kind, int index) const;

    // The set of a direction, or null (another direction, or absent).
    XControlParameterSet* XgetParameterSet (int direction) const;

    juce::uint8 XgetInputNumber() const { return inputNumber; }
    juce::uint8 XgetOutputNumber() const { return outputNumber; }
    juce::uint8 XgetPhysicalInputNumber() const { return physicalInputNumber; }
    juce::uint8 XgetPhysicalOutputNumber() const { return physicalOutputNumber; }

private:
    juce::uint8 inputNumber = 0;           // IN_NUM
    juce::uint8 outputNumber = 0;          // OUT_NUM
    juce::uint8 physicalInputNumber = 0;   // PHYSICAL_IN
    juce::uint8 physicalOutputNumber = 0;  // PHYSICAL_OUT
    std::unique_ptr<XControlParameterSet> inputs;
    std::unique_ptr<XControlParameterSet> outputs;
};
