#pragma once
#include "core/Juce.h"

class XDSP3rdPartyParameterID;

// A one-shot thread ("3rdPartyTest_Processor") that the 3rd-party control
// configuration screen starts to try a parameter's commands on its device:
// a read test, a write test or a connection test. The results stay in the
// parameter id's test fields (command and reply bytes, status), which the
// screen shows; the processor writes nothing else. The screen keeps the id
// alive while the test runs and deletes the processor after it ended.
//
//     XDSP3rdPartyTestProcessor test (XDSP3rdPartyTestProcessor::XTEST_CONNECTION, &id);
//     test.startThread();   ...   id.XgetTestStatus();
class XDSP3rdPartyTestProcessor : public juce::Thread
{
public:
    enum XTestKind : juce::int32
    {
        XTEST_READ = 0,
        XTEST_WRITE = 1,
        XTEST_CONNECTION = 2
    };
    // Test status of a connection test.
    static constexpr int XSTATUS_CONNECTED = 2;
    static constexpr int XSTATUS_NOT_CONNECTED = 3;

    XDSP3rdPartyTestProcessor (juce::int32 kind, XDSP3rdPartyParameterID* parameterId);
    // Waits (bounded) for a test still running.
    ~XDSP3rdPartyTestProcessor() override;

    // The test, once; nothing without a parameter id.
    void run() override;

private:
    void xreadTest();
    void xwriteTest();
    void xconnectionTest();

    const juce::int32 kind;
    XDSP3rdPartyParameterID* const parameterId;   // not owned

    JUCE_DECLARE_NON_COPYABLE (XDSP3rdPartyTestProcessor)
};
