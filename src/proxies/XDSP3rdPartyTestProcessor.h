#pragma once
#include "core/Juce.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include <atomic>

// A one-shot thread ("3rdPartyTest_Processor") that the 3rd-party control
// configuration screens start to try a parameter's commands on its device:
// a read test, a write test or a connection test.
//
// The test runs on a copy of the parameter id taken when the processor is
// made, so the screen may edit, rebind or show its own id meanwhile without
// sharing it with this thread. The results come back through the processor:
// the connection-test state through an atomic, the bytes sent and the reply
// received through a lock; the owner hands them to its id on its own thread
// (XhandResultsTo) and deletes the processor only after it ended.
//
//     XDSP3rdPartyTestProcessor test (XDSP3rdPartyTestProcessor::XTEST_CONNECTION, &id);
//     test.startThread();   ...   test.XhandResultsTo (id);   id.XgetTestStatus();
//
// Its socket waits end well within the owners' bounded waits (10000 ms for a
// connection test, 120000 ms for a command test): a connection try takes at
// most the TCP client's 3000 ms connect, a command the connect, the 3000 ms
// send and the service's reply limit (55000 ms).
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

    // Copies the id (nothing is tested without one).
    XDSP3rdPartyTestProcessor (juce::int32 kind, const XDSP3rdPartyParameterID* parameterId);
    // Waits (bounded) for a test still running.
    ~XDSP3rdPartyTestProcessor() override;

    // The test, once, on the copy.
    void run() override;

    juce::int32 XgetKind() const { return kind; }

    // The connection-test state the test reached (2 or 3) and not yet taken,
    // or -1; taking it leaves -1.
    int XtakeTestStatus() { return status.exchange (-1); }
    // The bytes sent and the reply received so far.
    void XgetTestBytes (juce::MemoryBlock& sent, juce::MemoryBlock& reply) const;
    // Gives the id the state not yet taken (when there is one) and the two
    // byte buffers as they stand. The owner's thread.
    void XhandResultsTo (XDSP3rdPartyParameterID& target);

private:
    void xreadTest();
    void xwriteTest();
    void xconnectionTest();
    void xpublish (const juce::MemoryBlock& sent, const juce::MemoryBlock& reply);

    const juce::int32 kind;
    const bool hasParameter;
    XDSP3rdPartyParameterID work;   // the test's own copy, touched by the test thread only

    std::atomic<int> status { -1 };
    mutable juce::CriticalSection resultLock;   // the two result buffers, written by the test, read by the owner
    juce::MemoryBlock sentBytes;
    juce::MemoryBlock replyBytes;

    JUCE_DECLARE_NON_COPYABLE (XDSP3rdPartyTestProcessor)
};
