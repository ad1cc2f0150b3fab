/*
 * Drives the dialog that sends one test command to a network device and shows the sent and
 * returned bytes, with scripted TCP and UDP peers on the local machine standing in for the device.
 * A test fills a parameter object, starts a run on the dialog's screen, and then compares the
 * bytes stored in that parameter with what the peer received, the status text and the painted
 * pixels. A run goes on after the starting call returns, so its outcome is read only once the run
 * has ended and the screen has been ticked. The parameter is handed over by pointer and has to
 * outlive the run.
 */
#include "ThirdPartyFixture.h"
#include "ui/kit/XScrollWindow.h"

using morixtest::settle;
using nettest::ScriptedTcpPeer;

namespace
{
    // Built from pointer and size, so zero bytes and a trailing "\r" survive and comparisons cover
    // the exact byte count.
    std::string raw (const juce::MemoryBlock& block)
    {
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }
}

class ThirdPartyTestDialog : public ThirdPartyFixture
{
protected:
    XConsole3rdPartyTestScreen& screen() { return XConsole3rdPartyTestDialog::XgetInstance()->XgetScreen(); }

    // Starts the test as the control screen's buttons do, waits for its end and ticks.
    void runTest (XDSP3rdPartyParameterID& p, bool read)
    {
        auto* d = XConsole3rdPartyTestDialog::XgetInstance();
        d->XsetParameterID (&p);
        d->XgetScreen().XstartTest (&p, read);
        // An ASSERT leaves only this helper: after 8000 ms without an end the tick is skipped, yet
        // the calling test carries on with its own checks.
        ASSERT_TRUE (nettest::waitUntil ([&] { return ! screen().XisTestRunning(); }, 8000));
        screen().Xtick();
    }

    juce::String status()
    {
        // The screen returns the colour through this argument; it is kept in lastColour, so call
        // status() before checking the colour.
        juce::Colour colour;
        const auto text = screen().XgetStatusText (colour);
        lastColour = colour;
        return text;
    }

    // An ASCII command to 127.0.0.1:port.
    static void asciiCommands (XDSP3rdPartyParameterID& p, int transport, int port, const juce::String& write,
                               const juce::String& read, const juce::String& reply)
    {
        // The setters take this flag as a second argument, and no test reads it afterwards.
        // Transport 0 goes with the TCP peers and 1 with the UDP peer; a command that a test
        // doesn't need is passed as an empty string.
        bool c = false;
        p.XsetIPAddress ("127.0.0.1");
        p.XsetPort (port);
        p.XsetTransport (transport);
        p.XsetReadEnable (true, c);
        p.XsetWriteRawString (write, c);
        p.XsetReadRawString (read, c);
        p.XsetReadResultRawString (reply, c);
    }

    juce::Colour lastColour;
};

TEST_F (ThirdPartyTestDialog, TheDialogAndItsScreen)
{
    auto* d = XConsole3rdPartyTestDialog::XgetInstance();
    EXPECT_EQ (d->getWidth(), 700);
    EXPECT_EQ (d->getHeight(), 430);
    EXPECT_EQ (d->okButton.getButtonText(), "Ok");
    // Centred in the 700 wide dialog: 315 + 70 / 2 = 350.
    EXPECT_EQ (d->okButton.getBounds(), juce::Rectangle<int> (315, 391, 70, 30));
    EXPECT_EQ (d->XgetScrollWindow().getBounds(), juce::Rectangle<int> (0, 0, 696, 376));
    EXPECT_EQ (screen().getWidth(), 680);
    EXPECT_EQ (screen().getHeight(), 350);
    EXPECT_EQ (screen().sentHeading.getText(), "Message being send out to device");
    EXPECT_EQ (screen().replyHeading.getText(), "Message read back from device");
    EXPECT_EQ (screen().sentHeading.getBounds(), juce::Rectangle<int> (70, 35, 200, 15));
    EXPECT_EQ (screen().replyHexLabel.getBounds(), juce::Rectangle<int> (70, 219, 100, 14));

    thirdpartytest::ResultRecorder results;
    d->XaddResultListener (&results);
    d->okButton.triggerClick();
    // triggerClick() only posts the click, so the message loop has to run before the result can
    // arrive.
    settle();
    EXPECT_EQ (results.results, juce::Array<int> ({ 0 }));
    // The recorder is a local whose address the dialog holds, so it must be deregistered before
    // the scope ends.
    d->XremoveResultListener (&results);
}

TEST_F (ThirdPartyTestDialog, WriteTestsOverTCPWithAndWithoutAnEndTypeAndOverUDP)
{
    // With an end type the device's answer up to the end byte is the reply.
    ScriptedTcpPeer device ({ ScriptedTcpPeer::reply ("PWR1", "OK\r") });
    XDSP3rdPartyParameterID p;
    bool c = false;
    asciiCommands (p, 0, device.port(), "PWR1", "", "");
    // End type 1 appends "\r" to the command, so "PWR1" goes out as five bytes; the stored reply
    // keeps its end byte too.
    p.XsetEndType (1, c);
    runTest (p, false);
    EXPECT_TRUE (device.waitForReceived ("PWR1\r"));
    EXPECT_EQ (raw (p.XgetTestCommandBytes()), "PWR1\r");
    EXPECT_EQ (raw (p.XgetTestReplyBytes()), "OK\r");
    EXPECT_EQ (screen().getHeight(), 385);
    EXPECT_TRUE (screen().replyHeading.isVisible());
    EXPECT_EQ (status(), "Reply received");
    EXPECT_EQ (lastColour, juce::Colours::red);

    // Without one nothing is read.
    p.XsetEndType (0, c);
    p.XsetWriteRawString ("PWR0", c);
    runTest (p, false);
    EXPECT_TRUE (device.waitForReceived ("PWR0"));
    EXPECT_EQ (raw (p.XgetTestCommandBytes()), "PWR0");
    // The previous run left "OK\r" in this same parameter, so an empty reply also proves that a
    // new run drops the old one.
    EXPECT_TRUE (p.XgetTestReplyBytes().isEmpty());
    EXPECT_EQ (status(), "No reply message detected yet ... ");

    // Over UDP: the message only, no reply rows and no status line.
    nettest::RecordingUdpPeer peer;
    XDSP3rdPartyParameterID u;
    asciiCommands (u, 1, peer.port(), "VOL 5", "", "");
    runTest (u, false);
    EXPECT_TRUE (peer.waitForCount (1));
    EXPECT_EQ (raw (u.XgetTestCommandBytes()), "VOL 5");
    EXPECT_FALSE (screen().replyHeading.isVisible());
    EXPECT_FALSE (screen().replyHexLabel.isVisible());
    EXPECT_EQ (status(), "");
}

TEST_F (ThirdPartyTestDialog, ReadTestsShowTheValueOrWhyThereIsNone)
{
    struct Case
    {
        const char* name;
        juce::String pattern;   // the expected reply
        // start counts from 1: in "V=12.34", start 3 and length 5 select "12.34". The rows without
        // a value format pass -1 for both.
        int format, decimals, start, length;
        std::string answer;
        const char* status;
        bool black;
    };
    const std::string ninetyNine (99, 'z'), hundred (100, 'z');
    // In the second row format 4 yields the byte's code rather than its digit: "7" is 0x37, hence
    // 55.
    const Case cases[] = {
        { "a value with two decimals and its unit", "V=00.00", 1, 2, 3, 5, "V=12.34", "Read back data value is : 12.34dB", true },
        { "a reply of one byte", "5", 4, 0, 1, 1, "7", "Read back data value is : 55dB", true },
        { "a reply that does not match", "V=00.00", 1, 2, 3, 5, "X=12.34", "Error: Cannot interpret reply value.", false },
        { "99 bytes without a value format", juce::String (ninetyNine), 0, 0, -1, -1, ninetyNine, "Error: Cannot interpret reply value.", false },
        { "100 bytes count as none", juce::String (hundred), 0, 0, -1, -1, hundred, "No reply message detected yet ... ", false },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // A fresh peer and parameter for each row keep bytes and settings from carrying over.
        ScriptedTcpPeer device ({ ScriptedTcpPeer::reply ("GET", k.answer) });
        XDSP3rdPartyParameterID p;
        bool c = false;
        asciiCommands (p, 0, device.port(), "", "GET", k.pattern);
        p.XsetValueFormat (k.format, c);
        p.XsetNumberOfDecimals (k.decimals, c);
        p.XsetDSPUnit ("dB", c);
        p.XsetReadResultValueLength (k.length, c);
        p.XsetReadResultValueStart (k.start, c);
        runTest (p, true);
        EXPECT_TRUE (device.waitForReceived ("GET"));
        EXPECT_EQ (raw (p.XgetTestCommandBytes()), "GET");
        // Holds for the 100-byte row as well: the bytes are stored in full although the status
        // reports no reply.
        EXPECT_EQ (raw (p.XgetTestReplyBytes()), k.answer);
        EXPECT_EQ (status(), k.status);
        EXPECT_EQ (lastColour, k.black ? juce::Colours::black : juce::Colours::red);
    }

    // Painted: the 99-byte reply's cells, none of the 100-byte one.
    const auto paintedReply = [this] (const std::string& answer)
    {
        ScriptedTcpPeer device ({ ScriptedTcpPeer::reply ("GET", answer) });
        XDSP3rdPartyParameterID p;
        asciiCommands (p, 0, device.port(), "", "GET", juce::String (answer));
        runTest (p, true);
        auto& s = screen();
        // Scale 1.0 makes image pixels match component coordinates, which the cell bounds rely on.
        const auto shot = s.createComponentSnapshot (s.getLocalBounds(), true, 1.0f);
        const auto cell = XThirdPartyByteCells::XcellBounds (0, XConsole3rdPartyTestScreen::XCELLS_X,
                                                           XConsole3rdPartyTestScreen::XFRAME_TOP + XConsole3rdPartyTestScreen::XREPLY_ROW);
        // Scans the 14 pixel band just below the first reply cell; one dark pixel is enough to
        // count as painted.
        for (int x = cell.getX(); x < cell.getRight(); ++x)
            for (int y = cell.getBottom(); y < cell.getBottom() + 14; ++y)
                if (shot.getPixelAt (x, y).getBrightness() < 0.3f)
                    return true;
        return false;
    };
    // The 99-byte case shows that the scan looks in the right place; without it the negative
    // result for 100 bytes would prove little.
    EXPECT_TRUE (paintedReply (ninetyNine));
    EXPECT_FALSE (paintedReply (hundred));
}

TEST_F (ThirdPartyTestDialog, CharactersAreShownOnlyForPrintableBytes)
{
    // The values sit on both sides of the limits: 32 and 127 give no text, 33 and 126 do.
    struct Case { int byte; const char* text; };
    for (const auto& k : { Case { 0, "" }, Case { 32, "" }, Case { 33, "!" }, Case { 65, "A" }, Case { 126, "~" },
                           Case { 127, "" }, Case { 200, "" } })
        EXPECT_EQ (XThirdPartyByteCells::XcharacterText ((juce::uint8) k.byte), k.text) << k.byte;

    // The message sent: the start byte in the frame colour, no red above a blank.
    ScriptedTcpPeer device;
    XDSP3rdPartyParameterID p;
    bool c = false;
    asciiCommands (p, 0, device.port(), "A B", "", "");
    p.XsetStartRawByte (0x02, c);
    // Start type 1 puts the start byte in front, so "A B" fills four cells: 02, A, blank, B.
    p.XsetStartType (1, c);
    runTest (p, false);
    auto& s = screen();
    const auto shot = s.createComponentSnapshot (s.getLocalBounds(), true, 1.0f);
    saveScreenshot (shot, "third_party_test_screen");
    const int top = XConsole3rdPartyTestScreen::XFRAME_TOP + XConsole3rdPartyTestScreen::XSENT_ROW;
    const auto textCell = [&] (int i) { return XThirdPartyByteCells::XcellBounds (i, XConsole3rdPartyTestScreen::XCELLS_X, top); };
    EXPECT_EQ (shot.getPixelAt (textCell (0).getX() + 1, textCell (0).getBottom() + 1), XThirdPartyByteCells::XFRAME_BYTE_COLOUR);
    // The limits accept strong red only: white fails on green and blue, and pale edge pixels of a
    // glyph don't count.
    const auto redIn = [&] (juce::Rectangle<int> r)
    {
        for (int x = r.getX(); x < r.getRight(); ++x)
            for (int y = r.getY(); y < r.getBottom(); ++y)
            {
                const auto k = shot.getPixelAt (x, y);
                if (k.getRed() > 180 && k.getGreen() < 90 && k.getBlue() < 90)
                    return true;
            }
        return false;
    };
    EXPECT_FALSE (redIn (textCell (0)));   // 02
    EXPECT_TRUE (redIn (textCell (1)));    // A
    EXPECT_FALSE (redIn (textCell (2)));   // blank
    EXPECT_TRUE (redIn (textCell (3)));    // B
}

TEST_F (ThirdPartyTestDialog, ASecondTestWhileOneRunsGives158AndShowsTheEarlierBytes)
{
    // A device that answers late: the replies are awaited 2000 ms.
    service.XreleaseNetwork();
    service.XsetReplyTimeout (2000);
    service.XprepareNetwork();
    ScriptedTcpPeer device ({ ScriptedTcpPeer::silent ("R1"), ScriptedTcpPeer::silent ("R2") });
    XDSP3rdPartyParameterID p;
    asciiCommands (p, 0, device.port(), "", "R1", "OK");
    auto* d = XConsole3rdPartyTestDialog::XgetInstance();
    d->XsetParameterID (&p);
    // Started directly because runTest() would wait for the end, and the second start has to fall
    // within the first run.
    screen().XstartTest (&p, true);
    ASSERT_TRUE (screen().XisTestRunning());
    ASSERT_TRUE (device.waitForReceived ("R1"));

    bool c = false;
    // A different command makes the runs distinguishable: "R1" in the stored bytes and at the
    // device shows that the second start sent nothing.
    p.XsetReadRawString ("R2", c);
    screen().XstartTest (&p, true);
    EXPECT_EQ (boxes, juce::StringArray (message (158)));
    screen().Xtick();
    EXPECT_EQ (raw (p.XgetTestCommandBytes()), "R1");

    // Deleted while the device still keeps silent: the dialog waits for its worker, within the worker's own limit.
    const auto started = juce::Time::getMillisecondCounter();
    // The parameter and the device are still in scope here, so the worker ends before the objects
    // it uses are destroyed.
    XConsole3rdPartyTestDialog::XdeleteInstance();
    // Unsigned subtraction gives the right elapsed time even if the millisecond counter wraps in
    // between.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 10000u);
    EXPECT_EQ (countMentioning ("handed to the clean-up"), 0);
    EXPECT_EQ (device.allReceived(), "R1");
}
