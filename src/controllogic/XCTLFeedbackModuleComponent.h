#pragma once
#include "controllogic/XCTLCompilableComponent.h"

// The base of the feedback blocks, which hand a value back to blocks earlier
// in the execution order: a link loop through one is allowed (the loop
// check answers true), and the engine never steps one for its inputs; it
// collects their inputs with XcollectFeedbackInput (same arguments as a
// process step), and the next step writes them out.
class XCTLFeedbackModuleComponent : public XCTLCompilableComponent
{
public:
    bool XcheckLoop (XComponent*, int, int) override { return true; }
    bool XisProcessRequired (const FlagTable&) override { return false; }
    // Frame: nothing; the feedback kinds fill it in.
    virtual void XcollectFeedbackInput (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                        KeyList& changedKeys, juce::StringArray& changedValues)
    {
        juce::ignoreUnused (values, valid, updated, reserved, changedKeys, changedValues);
    }
};
