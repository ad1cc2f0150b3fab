/*
 * Runs one command test on a worker thread and paints the bytes it records. Starting a test copies
 * the message layout out of the parameter id into members, empties the id's test bytes and starts
 * the worker and the timer. Each tick then moves the worker's results into the id, and painting
 * reads them from there, so the id must outlive its use here. The worker object stays after its
 * thread ends, and is replaced by the next test or let go in the destructor.
 */
#include "ui/protocolconfig/XConsole3rdPartyTestScreen.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XThreadStop.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "proxies/XDSP3rdPartyTestProcessor.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"

XConsole3rdPartyTestScreen::XConsole3rdPartyTestScreen()
{
    sentHeading.setText (XgetUIText (485), juce::dontSendNotification);   // "Message being send out to device"
    replyHeading.setText (XgetUIText (486), juce::dontSendNotification);  // "Message read back from device"
    for (auto* label : { &sentTextLabel, &replyTextLabel })
        label->setText ("ASCII String", juce::dontSendNotification);
    for (auto* label : { &sentHexLabel, &replyHexLabel })
        label->setText ("Hex", juce::dontSendNotification);
    for (auto* label : { &sentHeading, &sentTextLabel, &sentHexLabel, &replyHeading, &replyTextLabel, &replyHexLabel })
    {
        label->setColour (juce::Label::textColourId, juce::Colour (0xff323232));
        label->setFont (juce::Font (label == &sentHeading || label == &replyHeading ? 15.0f : 12.0f));
        addAndMakeVisible (label);
    }
    setSize (680, 350);
}

XConsole3rdPartyTestScreen::~XConsole3rdPartyTestScreen()
{
    stopTimer();
    if (worker == nullptr)
        return;
    // A worker whose thread has already ended skips the wait and is simply deleted below.
    if (worker->isThreadRunning() && ! XThreadStop::XstopBounded (*worker, XWORKER_WAIT_MS))
    {
        // Its waits end within the time-out; should one not, it is never deleted running.
        XUtility::XwriteLog (1, "XConsole3rdPartyTestScreen::~XConsole3rdPartyTestScreen: test worker still running, handed to the clean-up");
        // release() gives up ownership, so the member's own destructor cannot delete a thread that
        // is still running.
        XNetworkThreadCleanupManager::getInstance()->XaddThread (worker.release());
        return;
    }
    worker.reset();
}

bool XConsole3rdPartyTestScreen::XisTestRunning() const
{
    // A finished test leaves a worker whose thread no longer runs, which counts as not running
    // here.
    return worker != nullptr && worker->isThreadRunning();
}

void XConsole3rdPartyTestScreen::resized()
{
    const int top = XFRAME_TOP;
    sentHeading.setBounds (70, top + 25, 200, 15);
    sentTextLabel.setBounds (70, top + XSENT_ROW, 100, 14);
    sentHexLabel.setBounds (70, top + XSENT_ROW + 14, 100, 14);
    replyHeading.setBounds (70, top + 175, 200, 15);
    replyTextLabel.setBounds (70, top + XREPLY_ROW, 100, 14);
    replyHexLabel.setBounds (70, top + XREPLY_ROW + 14, 100, 14);
}

void XConsole3rdPartyTestScreen::XstartTest (XDSP3rdPartyParameterID* id, bool read)
{
    parameterId = id;
    readTest = read;
    // The timer stops before the null check, so a call with a null id also ends the ticking;
    // painting then draws only the frame and its heading.
    stopTimer();
    if (id == nullptr)
        return;

    // The paint copies.
    tcp = id->XgetTransport() == 0;
    // These copies fix the colouring of the cells at the start of the test, so later changes to
    // the id's layout do not alter it. Ranges are stored as start and start plus length: a start
    // of 5 with length 2 gives { 5, 7 }.
    sentRoles = {};
    sentRoles.startSet = id->XgetStartType() == 1;
    sentRoles.endSet = id->XgetEndType() != 0;
    sentRoles.checkSumSet = id->XgetCheckSumType() != 0;
    // For type 3 the position depends on how long the sent message is, which is not known yet; -3
    // marks it as open until paint works it out.
    if (id->XgetCheckSumType() == 3)
        sentRoles.checkSum = { -3, -3 };   // placed at paint time, from the message's length
    else
        sentRoles.checkSum = { id->XgetCheckSumStart(), id->XgetCheckSumStart() + id->XgetCheckSumLength() };
    // A value format of 0 turns off the value marking in both the sent message and the reply.
    valueFormatSet = id->XgetValueFormat() != 0;
    sentRoles.valueSet = valueFormatSet;
    sentRoles.value = { id->XgetWriteValueStart(), id->XgetWriteValueStart() + id->XgetWriteValueLength() };
    replyValue = { id->XgetReadResultValueStart(), id->XgetReadResultValueStart() + id->XgetReadResultValueLength() };
    for (auto* label : { &replyHeading, &replyTextLabel, &replyHexLabel })
        label->setVisible (tcp);

    setSize (getWidth(), XFRAME_TOP + 375);
    // setSize calls resized only when the size really changes, so a second test at the same size
    // needs this call to be laid out again.
    resized();

    // This check comes before the worker is replaced below, because resetting it would destroy an
    // object whose thread is still running.
    if (XisTestRunning())
    {
        // "Previous network test running. Please wait a while before retry."
        XshowWarningOkCancelBox (XgetMessageText (158));
        // The running test keeps showing what it records.
        startTimer (XTICK_MS);
        return;
    }
    worker.reset();
    // Emptying both blocks keeps the bytes of the previous test from being painted as the result
    // of this one before the first tick.
    id->XclearTestCommandBytes();
    id->XclearTestReplyBytes();
    worker = std::make_unique<XDSP3rdPartyTestProcessor> (
        read ? XDSP3rdPartyTestProcessor::XTEST_READ : XDSP3rdPartyTestProcessor::XTEST_WRITE, id);
    worker->startThread();
    startTimer (XTICK_MS);
    repaint();
}

void XConsole3rdPartyTestScreen::Xtick()
{
    // Ticking goes on after the worker has finished, until the next start or the destructor stops
    // it. Results recorded late are therefore still picked up, and handing over the same ones
    // again is part of the normal course.
    startTimer (XTICK_MS);
    if (worker != nullptr && parameterId != nullptr)
        worker->XhandResultsTo (*parameterId);
    repaint();
}

juce::String XConsole3rdPartyTestScreen::XgetStatusText (juce::Colour& colour) const
{
    // Red is the default for whatever text follows; only a read value that could be extracted
    // turns it black, so "Reply received" is also red.
    colour = juce::Colours::red;
    if (parameterId == nullptr || ! tcp)
        return {};
    const auto& reply = parameterId->XgetTestReplyBytes();
    const int n = (int) reply.getSize();
    // These limits match those in paint: a reply of 99 bytes is drawn and interpreted, while one
    // of 100 bytes is reported as not detected and its cells are not drawn. Change both places
    // together.
    if (n == 0 || n >= 100)
        return "No reply message detected yet ... ";
    if (readTest)
    {
        int value = 0;
        if (parameterId->XextractReadResultValue (reply, value))
        {
            colour = juce::Colours::black;
            return "Read back data value is : " + parameterId->XgetDisplayValueString (value)
                   + parameterId->XgetDSPUnit();
        }
        return "Error: Cannot interpret reply value.";
    }
    return "Reply received";
}

void XConsole3rdPartyTestScreen::paint (juce::Graphics& g)
{
    const int top = XFRAME_TOP;
    g.fillAll (juce::Colour (0xffbfc6cd));
    g.setColour (juce::Colour (0xffdddddd));
    g.drawRoundedRectangle (juce::Rectangle<int> (50, top, getWidth() - 100, 355).toFloat(), 5.0f, 1.0f);
    g.setColour (juce::Colour (0xff5d5d5d));
    g.setFont (juce::Font (12.0f));
    g.drawText (XgetUIText (481), 55, top + 2, getWidth() - 110, 15, juce::Justification::centredLeft, true);
    if (parameterId == nullptr)
        return;

    // Makes one text per byte, in byte order, so that index i of the texts belongs to cell i. An
    // empty block gives an empty list without its data pointer being read.
    const auto characters = [] (const juce::MemoryBlock& block)
    {
        juce::StringArray texts;
        for (size_t i = 0; i < block.getSize(); ++i)
            texts.add (XThirdPartyByteCells::XcharacterText (static_cast<const juce::uint8*> (block.getData())[i]));
        return texts;
    };

    // The message sent.
    const auto& sent = parameterId->XgetTestCommandBytes();
    const int n = (int) sent.getSize();
    // Working on a copy keeps the -3 mark in sentRoles, so the position is worked out afresh on
    // each paint from the bytes present then.
    auto roles = sentRoles;
    if (roles.checkSumSet && roles.checkSum.first == -3)
    {
        // With 12 bytes sent, the range is { 11, 12 } when an end byte is set and { 12, 13 } when
        // none is.
        const int at = roles.endSet ? n - 1 : n;
        roles.checkSum = { at, at + 1 };
    }
    XThirdPartyByteCells::XpaintCells (g, static_cast<const juce::uint8*> (sent.getData()), n, characters (sent),
                                       [top] (int i) { return XThirdPartyByteCells::XcellBounds (i, XCELLS_X, top + XSENT_ROW); },
                                       roles);
    // For other transports the reply labels were hidden at the start of the test, so neither reply
    // cells nor a status line are drawn.
    if (! tcp)
        return;

    // The reply.
    const auto& reply = parameterId->XgetTestReplyBytes();
    const int r = (int) reply.getSize();
    if (r >= 1 && r <= 99)
    {
        XByteCellRoles replyRoles;
        replyRoles.valueSet = valueFormatSet;
        replyRoles.value = replyValue;
        XThirdPartyByteCells::XpaintCells (g, static_cast<const juce::uint8*> (reply.getData()), r, characters (reply),
                                           [top] (int i) { return XThirdPartyByteCells::XcellBounds (i, XCELLS_X, top + XREPLY_ROW); },
                                           replyRoles);
    }

    juce::Colour colour;
    const auto status = XgetStatusText (colour);
    g.setColour (colour);
    g.setFont (juce::Font (15.0f));
    g.drawText (status, 70, top + XSTATUS_ROW, 300, 20, juce::Justification::centredLeft, true);
}
