#pragma once
// Tables of run-time cases for one control-logic block kind, run through the
// engine harness: stored values, parameter writes, inputs and time per step,
// and the outputs and reports expected after each cycle. The module issues
// each fill one table per kind.
#include "support/ctl/XCTLEngineHarness.h"

namespace morixtest::ctl
{
    struct XCTLStoredValue
    {
        int moduleType, channel, aux, parameter;
        juce::var value;
    };

    struct XCTLParameterWrite
    {
        int channel, aux, parameter;
        juce::String text;
    };

    struct XCTLCaseStep
    {
        juce::int64 advanceMs = 0;                              // the clock moves first
        std::vector<XCTLParameterWrite> writes;                 // then the writes
        std::vector<std::pair<int, juce::var>> inputs;          // then the inputs (valid and updated)
        std::vector<std::pair<int, juce::var>> outputs;         // valid outputs expected after the cycle
        std::vector<int> invalidOutputs;                        // outputs expected not valid
        std::vector<std::pair<std::string, std::string>> reports;   // (key, text) of the cycle, in order
        bool checkReports = true;
    };

    struct XCTLKindCase
    {
        std::string name;
        int definitionId = 0;
        int numIn = -1;        // NUM_IN / NUM_OUT when set
        int numOut = -1;
        std::vector<XCTLStoredValue> stored;
        std::vector<XCTLCaseStep> steps;
    };

    // Runs the case on a fresh document (the block named "M"); empty when
    // everything matched, else one line per mismatch. Needs the block's
    // definition loaded and its class registered.
    std::string runKindCase (const XCTLKindCase& kindCase);

}
