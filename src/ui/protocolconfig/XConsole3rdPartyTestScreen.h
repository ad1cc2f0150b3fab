#pragma once
#include "ui/protocolconfig/XThirdPartyByteCells.h"
#include <memory>

class XDSP3rdPartyParameterID;
class XDSP3rdPartyTestProcessor;

// The screen of the 3rd-party command test: sends the write or the read
// command of a parameter id once (on a test worker) and shows, byte by byte,
// what went out and what came back, and for a read the value read. The
// worker runs on its own copy of the id; a tick every 1000 ms hands the bytes
// it recorded into the id (the last test message and reply) and repaints.
//
// A frame at the top 10, 355 high; the message sent from x 180 (characters
// at +45, "%02x" at +59), the reply at +195 and +209, the status line at
// (70, +320, 300 x 20). 680 x 350 when made, 385 high once a test started.
//
// At most one worker runs; the destructor waits for a running one up to
// 120000 ms, which its socket waits stay within, and hands one still running
// to the network clean-up manager rather than deleting it. Message thread only.
class XConsole3rdPartyTestScreen : public juce::Component,
                                   private juce::Timer
{
public:
    static constexpr int XFRAME_TOP = 10;
    static constexpr int XCELLS_X = 180;
    static constexpr int XSENT_ROW = 45;
    static constexpr int XREPLY_ROW = 195;
    static constexpr int XSTATUS_ROW = 320;
    static constexpr int XWORKER_WAIT_MS = 120000;
    static constexpr int XTICK_MS = 1000;

    XConsole3rdPartyTestScreen();
    ~XConsole3rdPartyTestScreen() override;

    // Starts one test of the id (the read command when readTest, else the write command).
    void XstartTest (XDSP3rdPartyParameterID* parameterId, bool readTest);

    // One tick (the timer's callback; tests call it): the worker's bytes into the id, a repaint.
    void Xtick();

    bool XisTestRunning() const;
    bool XisReadTest() const { return readTest; }
    XDSP3rdPartyParameterID* XgetParameterID() const { return parameterId; }

    // The status line as painted now ("" when none is painted), and its colour.
    juce::String XgetStatusText (juce::Colour& colour) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Label sentHeading, sentTextLabel, sentHexLabel, replyHeading, replyTextLabel, replyHexLabel;

private:
    void timerCallback() override { Xtick(); }

    XDSP3rdPartyParameterID* parameterId = nullptr;   // not owned
    std::unique_ptr<XDSP3rdPartyTestProcessor> worker;
    bool readTest = false;
    bool tcp = true;
    XByteCellRoles sentRoles;
    XByteRange replyValue;
    bool valueFormatSet = false;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyTestScreen)
};
