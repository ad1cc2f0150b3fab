#pragma once
#include "dsp/XDSPCompilableComponent.h"

// The module that carries signals between the two DSP cores of a
// current-family processor and breaks a signal loop for the hop ordering
// (definition 64000). It counts as two modules, one on each core: the
// compile calls its per-core count and its netlist writer twice, and two
// toggles (set by the compile initialisation) choose core 0 for the first
// call and core 1 for the second.
//
// Its hop count is 1 whatever feeds it, it is given buffers at hop 1 (its
// outputs) and at its own hop (its unlinked inputs), and it keeps its output
// buffers for the whole compile. Core 0's record maps channel words 128 + i
// to the output buffers, core 1's the input buffers to 128 + i:
//
//     150, NUM_IN_IO, NUM_IN_IO, 0, 128, b0, 129, b1, ...     (core 0)
//     150, NUM_IN_IO, NUM_IN_IO, 0, a0, 128, a1, 129, ...     (core 1)
class XDSPFeedbackModuleComponent : public XDSPCompilableComponent
{
public:
    static constexpr int XMODULE_WORD = 150;
    static constexpr int XFIRST_CHANNEL_WORD = 128;

    // Both toggles set, then the compilable initialisation twice.
    bool XcompileInitialization (int& moduleCount, int& entryCount) override;
    // Core 0 on the first call after initialisation, core 1 on the next.
    bool XcountPerCore (int* modules, int* entries) override;
    // A loop through this module is allowed.
    bool XcheckLoop (XComponent*, int, int) override { return true; }
    // Hop count 1 once the inputs are known, whatever their hops.
    bool XcompileObject() override;
    void XassignIOBufferAtHop (int hop, juce::Array<XDSPCompilableComponent*>& order, int& count,
                               juce::uint16& highestAudio, juce::uint16& highestLogic) override;
    // Placed at hop 1 as well as at its own hop count.
    bool XisPlacedAtOwnHopOnly() const override { return false; }
    void XassignIOBuffer (int hopCount, juce::uint16& highestAudio, juce::uint16& highestLogic) override;
    // The outputs keep their buffers for the whole compile.
    void XreleaseIOBuffers() override {}
    void XreMapInterCoreIOBuffers (IdMap& audioMap, int& nextAudio, IdMap& logicMap, int& nextLogic) override;
    void XreMapAllOutputIOBuffers (IdMap&, int&, IdMap&, int&) override {}
    juce::uint16 XwriteNetlistData (XDSPBernowNetlist* netlist, bool remap, IdMap& audioMap, IdMap& logicMap) override;

    bool XgetCountToggle() const { return xcountToggle; }
    bool XgetWriteToggle() const { return xwriteToggle; }

    XDSPFeedbackModuleComponent() { xbaseRelease = false; }

protected:
    bool xusesBaseNumbering() const override { return false; }

private:
    bool xcountToggle = true;
    bool xwriteToggle = true;
};
