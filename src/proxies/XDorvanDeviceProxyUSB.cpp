// USB serial work of XDorvanDeviceProxy: the recovery boot over the boot
// loader's console and the three upgrade dialogues (main board and I/O
// boards, processor board, wall-panel I/O), each a loop polled every 20 ms.
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "proxies/XDorvanUSBReplies.h"
#include "proxies/XSerialLink.h"
#include "proxies/XSerialReplyBuffer.h"
#include "records/XDorvanDeviceID.h"
#include "text/XLocalisedText.h"
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    using Replies = std::vector<const XDorvanUSBReplies::Bytes*>;
    using R = XDorvanUSBReplies;

    // Rows of the message table shown as the USB status.
    enum UsbText
    {
        textUserAborted = 247,
        textTimeout = 248,
        textInitializing = 249,
        textSending = 252,
        textSucceeded = 253,
        textSystemError = 254,
        textCPUBoardDetected = 299,
        textBootIDAccepted = 300,
        textBootIDNotSupported = 301,
        textSwitchToRecoveryPort = 302,
        textCannotOpenRecoveryPort = 303,
        textSendingRecoveryProgram = 304,
        textPreparingTransfer = 305,
        textTransferPrepared = 306,
        textErasing = 307,
        textRecoveryLoaded = 308,
        textVerificationError = 309,
        textCRCError = 310,
        textMainBoardRecovery = 311,
        textIOBoardsRecovery = 312,
        textWriteError = 313,
        textSPIError = 314,
        textRecoveryBootDetected = 315,
        textRecoveryStarted = 316,
        textPowerCycleForRecovery = 329,
        textBootDetected = 330,
        textBootSucceeded = 331,
        textDeviceReady = 480,
        textReconnected = 482,
        textEraseError = 484,
        textBootingToRecovery = 485
    };

    // awaitWith and pause count time in steps of this length, so a wait lasts at least its nominal
    // time and longer when the checks themselves are slow. The once-a-second erase displays also
    // need it to divide 1000 evenly.
    constexpr int kPollMs = 20;
    constexpr int kReceiveBufferSize = 32768;
    constexpr int kBootLoaderWaitMs = 240000;
    constexpr int kProcessorStepWaitMs = 60000;
    constexpr int kEraseWaitMs = 600000;
    constexpr int kFlashBlockWaitMs = 10000;
    constexpr int kRebootWaitMs = 999000;
    constexpr int kPanelEraseWaitMs = 500000;
    constexpr int kAutobootPauseMs = 3000;
    constexpr int kRecoveryRunWaitMs = 60000;
    constexpr int kTestRunWaitMs = 5000;
    constexpr int kIOBoardSecondBlockPauseMs = 1000;

    // A block sent is two bytes longer than the stride by which the blocks of an image are
    // counted.
    constexpr int kBoardBlockSize = 4098;
    constexpr int kBoardImageHeader = 256;
    constexpr int kBoardBlockStride = 4096;
    // Both flash layouts cover the same amount: 2048 blocks of 16384 bytes and 4096 blocks of 8192
    // bytes are each 33,554,432 bytes.
    constexpr int kFlashBlockSize = 16384;
    constexpr int kFlashBlockCount = 2048;
    constexpr int kPanelBlockSize = 8192;
    constexpr int kPanelBlockCount = 4096;
    constexpr int kReopenEveryBlocks = 100;
    // Given as a time-out, this makes awaitWith skip the time check, so the wait lasts until the
    // check succeeds or the user stops it.
    constexpr int kNoTimeout = 0;

    const juce::String mainBoardPrefix = "Main board ";
    const juce::String ioBoardPrefix = "I/O board ";
    const juce::String quickTestText = "Running diagnostic Quick Test mode";
    const juce::String fullTestText = "Running diagnostic Full Test mode";
    const char* const runRecoveryBoot = "run rcvboot\r";
}

// One dialogue with a boot loader: the link, the received bytes, the poll
// loop and the ways it ends.
class XDorvanDeviceProxy::XUSBDialogue
{
public:
    // What a wait ended with: the index of the reply found, or
    // `ended` when the user stopped or the time ran out (the dialogue has
    // then failed).
    static constexpr int ended = -1;

    XUSBDialogue (XDorvanDeviceProxy& owner, const juce::String& portName, int baudRate)
        : proxy (owner), link (portName, baudRate), received (kReceiveBufferSize)
    {
    }

    bool isOpen() const { return link.XisOpen(); }

    // Opens the console line at the console's rate and runs a procedure's
    // dialogue on it; an exception of the line's streams ends it with the
    // system error. The line is closed when this returns.
    static bool run (XDorvanDeviceProxy& owner, const juce::String& portName, const std::function<bool (XUSBDialogue&)>& body)
    {
        // Declared outside the try block so that the handler can still reach it and close the
        // line.
        std::unique_ptr<XUSBDialogue> dialogue;
        try
        {
            dialogue = std::make_unique<XUSBDialogue> (owner, portName, XCONSOLE_BAUD);
            if (! dialogue->isOpen())
                return false;
            return body (*dialogue);
        }
        catch (const std::exception&)
        {
            // The port is let go before the failure is told, the same order as in fail, so a
            // listener that reacts by opening the port finds it free.
            dialogue.reset();
            owner.xsetUSBStatus (textSystemError, 0.0, XACTION_USB_FAILED);
            return false;
        }
    }

    void show (const juce::String& text, double progress) { proxy.xsetUSBStatusText (text, progress); }
    // Keeps the progress already shown, for steps that change only the text.
    void show (const juce::String& text) { show (text, proxy.XgetUSBUpgradeProgress()); }
    void show (int textId, double progress) { show (XgetMessageText (textId), progress); }
    void show (int textId) { show (XgetMessageText (textId)); }
    // Showing a text and announcing it are separate steps: a procedure sets the status first and
    // then calls this, so listeners read the new text when the action reaches them.
    void changed() { proxy.xsendAction (XACTION_USB_STATUS); }

    bool fail (const juce::String& text)
    {
        // The line is closed first and the action sent last, so whoever hears of the failure finds
        // the port free and the final text in place. The false result lets a procedure end with
        // "return d.fail (...)".
        link.Xclose();
        show (text, 0.0);
        proxy.xsendAction (XACTION_USB_FAILED);
        return false;
    }
    bool fail (int textId) { return fail (XgetMessageText (textId)); }
    // A later reopen that failed: the status as it is.
    bool failKeepingStatus() { return fail (proxy.XgetUSBUpgradeStatus()); }

    bool finish (int textId = textSucceeded)
    {
        // The same order as in fail: close, show, tell. The true result becomes the result of the
        // whole procedure.
        link.Xclose();
        show (textId, 1.0);
        proxy.xsendAction (XACTION_USB_DONE);
        return true;
    }

    void drain()
    {
        // Both places are emptied, the line's input and the bytes already taken from it. Bytes
        // left in either could be mistaken for the answer to the next command.
        XSerialReplyBuffer::Xdrain (link.XgetInput());
        received.Xclear();
    }

    void send (std::initializer_list<juce::uint8> bytes) { link.Xsend (bytes); }
    void send (const std::vector<juce::uint8>& bytes) { link.Xsend (bytes.data(), (int) bytes.size()); }
    // Sent without the terminating zero; a command that needs a carriage return carries it in its
    // text.
    void send (const char* text) { link.Xsend (text, (int) std::strlen (text)); }

    bool reopen (int baudRate) { return proxy.xreopenSerialPort (link.XgetPortName(), baudRate, link); }

    // Polls until `check` finds what it looks for (its result, 0 or above):
    // each poll pauses, checks the user's stop and the time left (none with
    // kNoTimeout), takes what arrived and checks; `idle` runs after a poll
    // that found nothing, with the milliseconds waited so far.
    int awaitWith (int timeoutMs, const std::function<int()>& check, const std::function<void (int waitedMs)>& idle = {})
    {
        // Counts down from the time-out. Without one it starts at 0 and runs negative, and
        // timeoutMs - remaining still gives the time waited: after two polls, 0 - (-40) is 40.
        int remaining = timeoutMs;
        for (;;)
        {
            // The pause comes first, so even bytes already in the buffer are looked at only after
            // 20 ms. A wait of 60,000 ms makes at most 2,999 checks, as the 3,000th poll finds no
            // time left and ends before checking.
            XClock::XsleepMs (kPollMs);
            remaining -= kPollMs;
            // Looked at before the time and the bytes, so the user's stop wins even over a reply
            // that arrived during the same poll.
            if (proxy.XisUSBStopRequested())
            {
                // The line must be drained before fail, which closes it.
                drain();
                fail (textUserAborted);
                return ended;
            }
            if (timeoutMs != kNoTimeout && remaining <= 0)
            {
                drain();
                fail (textTimeout);
                return ended;
            }
            received.XtakeFrom (link.XgetInput());
            const int found = check();
            // Index 0 is a valid find; only a negative result keeps the loop going.
            if (found >= 0)
                return found;
            // The time passed on is a multiple of the poll length: 20, 40, 60 and so on.
            if (idle)
                idle (timeoutMs - remaining);
        }
    }

    // Polls until one of the replies is received: its index. The bytes up to
    // and including it leave the buffer; the first reply of the list that is
    // there wins.
    int await (const Replies& replies, int timeoutMs, const std::function<void (int waitedMs)>& idle = {})
    {
        // Replies are tried in list order, not in order of arrival. A reply that begins with
        // another one must therefore stand before it, or the shorter one is taken first. Callers
        // also test the returned index, so changing a list means changing those tests.
        return awaitWith (timeoutMs, [&]
        {
            for (size_t i = 0; i < replies.size(); ++i)
                if (received.XtakeThrough (replies[i]->data(), (int) replies[i]->size()))
                    return (int) i;
            return -1;
        }, idle);
    }

    // Polls until bytes have arrived: 0 when they hold one of the
    // replies (taken through it), 1 when they do not.
    int awaitBytesHolding (const Replies& replies, int timeoutMs)
    {
        return awaitWith (timeoutMs, [&]
        {
            // The first poll that finds bytes decides, unlike await, which goes on past bytes it
            // does not know. That is how a wrong answer is told apart from silence. Bytes left
            // behind the reply an earlier await took count here as well.
            if (received.XgetSize() == 0)
                return -1;
            for (const auto* reply : replies)
                if (received.XtakeThrough (reply->data(), (int) reply->size()))
                    return 0;
            return 1;
        });
    }

    // The autoboot prompt answered: five carriage returns one at a time,
    // the pause, the recovery command.
    void runRecoveryFromPrompt()
    {
        for (int i = 0; i < 5; ++i)
            send ({ 0x0D });
        // A plain sleep: the user's stop is not looked at until the next wait that polls.
        XClock::XsleepMs (kAutobootPauseMs);
        send (runRecoveryBoot);
    }

    // Waits the milliseconds in polls, watching the user's stop: false
    // (the dialogue failed) when it came.
    bool pause (int milliseconds)
    {
        // For 60,000 ms this makes 3,000 polls. It only passes time and reads nothing from the
        // line unless the user stops it.
        for (int waited = 0; waited < milliseconds; waited += kPollMs)
        {
            XClock::XsleepMs (kPollMs);
            if (proxy.XisUSBStopRequested())
            {
                drain();
                fail (textUserAborted);
                return false;
            }
        }
        return true;
    }

    // The flash blocks: each framed and answered. True after the last one;
    // false when the dialogue failed. `afterBlock` runs after an accepted
    // block that is not the last, with the count sent; false from it ends.
    bool sendBlocks (const juce::uint8* data, int blockSize, int blockCount, int answerWaitMs, int verificationErrorText,
                     const std::function<bool (int sent)>& afterBlock)
    {
        // The positions matter: 0 and 1 are the errors tested below, and each later index means
        // the block was accepted.
        const Replies answers { &R::XVERIFY_ERROR, &R::XBLOCK_CRC_ERROR, &R::XACCEPTED[0], &R::XACCEPTED[1],
                                &R::XACCEPTED[2], &R::XACCEPTED[3] };
        // Kept outside the loop so that its memory is used again for each block.
        std::vector<juce::uint8> frame;
        for (int k = 0; k < blockCount; ++k)
        {
            // Clears what is left of the previous answer, since a late acknowledgement would
            // otherwise be taken as the answer to this block.
            drain();
            XframeFlashBlock (data + (juce::int64) k * blockSize, blockSize, frame);
            send (frame);
            const int answer = await (answers, answerWaitMs);
            if (answer == ended)
                return false;
            // The caller chooses this text, as the processor board and the wall panel name the
            // same answer differently.
            if (answer == 0)
                return fail (verificationErrorText);
            if (answer == 1)
                return fail (textCRCError);
            // After the last block the caller goes on at once with its own next status, so neither
            // progress nor afterBlock is needed.
            if (k + 1 < blockCount)
            {
                // The share of accepted blocks: after 1024 of 2048 the progress is 0.5.
                show (textSending, (double) (k + 1) / (double) blockCount);
                changed();
                if (! afterBlock (k + 1))
                    return false;
            }
        }
        return true;
    }

    // Held by reference: the proxy must outlive the dialogue, which run creates and destroys
    // within one call.
    XDorvanDeviceProxy& proxy;
    XSerialLink link;
    XSerialReplyBuffer received;
};

// --- recovery boot --------------------------------------------------------------------------------

bool XDorvanDeviceProxy::xbootDeviceIntoRecoveryMode (const juce::String& portName, int bootType)
{
    const juce::String prefix = "XDorvanDeviceProxy::xbootDeviceIntoRecoveryMode: ";
    if (portName.isEmpty())
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Invalid serial port");
        return false;
    }
    if (bootType != XBOOT_RECOVERY && bootType != XBOOT_QUICK_TEST && bootType != XBOOT_FULL_TEST)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Invalid boot type");
        return false;
    }
    // Clears a stop left from an earlier run, which would end this one at its first poll. It comes
    // before the busy flag is taken, so that a cancel let through by that flag is not wiped.
    XsetUSBStopRequest (false);
    // The user's cancel reaches the proxy only while its USB busy flag is
    // set (the boot waits for the power cycle without a time-out): held for
    // the boot unless an upgrade holds it already.
    struct BusyForBoot
    {
        explicit BusyForBoot (XDorvanDeviceProxy& p) : proxy (p), taken (p.xbeginUSBUpgrade()) {}
        ~BusyForBoot()
        {
            // Runs on each way out of the boot, early returns included. A flag that was already
            // held stays with its holder.
            if (taken)
                proxy.xendUSBUpgrade();
        }
        XDorvanDeviceProxy& proxy;
        const bool taken;
    } busy (*this);
    return XUSBDialogue::run (*this, portName, [&] (XUSBDialogue& d)
    {
        d.show (textPowerCycleForRecovery, 0.0);
        d.changed();

        if (bootType == XBOOT_RECOVERY)
        {
            // Either prompt will do, so only the end of the dialogue is tested and not the index.
            if (d.await ({ &R::XAUTOBOOT_ANY_KEY, &R::XAUTOBOOT_ENTER }, kNoTimeout) == XUSBDialogue::ended)
                return false;
            d.runRecoveryFromPrompt();
            d.show (textBootDetected, 1.0);
            d.changed();
        }
        else
        {
            // The test modes branch off at a different prompt from the recovery boot, and their
            // two-character commands go out without a carriage return.
            if (d.await ({ &R::XMAC_PROMPT }, kNoTimeout) == XUSBDialogue::ended)
                return false;
            d.send (bootType == XBOOT_QUICK_TEST ? "g1" : "g0");
            d.show (bootType == XBOOT_QUICK_TEST ? quickTestText : fullTestText, 1.0);
            d.changed();
            XClock::XsleepMs (kPollMs);
        }
        // No reply is awaited here. The boot counts as succeeded once 60 s have passed for
        // recovery, or 5 s for a test, unless the user stops it; the port and the busy flag are
        // held until then.
        if (! d.pause (bootType == XBOOT_RECOVERY ? kRecoveryRunWaitMs : kTestRunWaitMs))
            return false;
        return d.finish (textBootSucceeded);
    });
}

// --- entry ----------------------------------------------------------------------------------------

bool XDorvanDeviceProxy::xloadDeviceUSBFirmware (XBernowFirmware* firmware)
{
    const juce::String prefix = "XDorvanDeviceProxy::xloadDeviceUSBFirmware: ";
    auto* image = dynamic_cast<XDorvanRecoveryFirmware*> (firmware);
    // For this kind of image the file path holds the name of the serial port, which is why an
    // empty one is refused as a missing port.
    if (image == nullptr || image->XgetFirmwareFilePath().isEmpty())
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Null firmware data or null serial port passed in!");
        return false;
    }
    // Taken here, so that two workers cannot both start.
    if (! xbeginUSBUpgrade())
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Loading already in progress! Abort!");
        return false;
    }
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Invalid Device ID object");
        // From here on the busy flag is held, so each way out has to give it back, or later
        // upgrades would be refused.
        xendUSBUpgrade();
        return false;
    }

    // Marked before the action is sent, so that a listener reading the record already finds it
    // upgrading.
    record->XsetUpgrading (true);
    xsendAction (XACTION_UPGRADING);
    const auto& port = image->XgetFirmwareFilePath();
    // References into the image, not copies: the image has to stay alive until the upgrade below
    // returns, which it does on this same thread.
    const auto& block1 = image->XgetBlock (1);
    const auto& block2 = image->XgetBlock (2);
    const auto* data1 = static_cast<const juce::uint8*> (block1.getData());
    const auto* data2 = static_cast<const juce::uint8*> (block2.getData());
    bool done = false;
    switch (image->XgetRecoverySubtype())
    {
        case XUPGRADE_MAIN_BOARD:
        case XUPGRADE_IO_BOARDS:
        case XUPGRADE_IO_BOARDS_2:
            // An empty block is passed as null, which the procedure refuses with a log line before
            // it opens the port.
            done = xprocessDorvanUSBMainIOFirmwareUpgrade (image->XgetRecoverySubtype(), port, block1.isEmpty() ? nullptr : data1,
                                                           (int) block1.getSize(), image->XgetBootIDHigh(), image->XgetBootIDLow());
            break;
        case XUPGRADE_PROCESSOR_BOARD:
            // This board needs both blocks: the first is the recovery program, the second the
            // flash content sent after it.
            done = xprocessDorvanUSBDSPFirmwareUpgrade (port, block1.isEmpty() ? nullptr : data1, (int) block1.getSize(),
                                                        block2.isEmpty() ? nullptr : data2, (int) block2.getSize());
            break;
        default:
            // A subtype without a procedure leaves done false and still reaches the clean-up
            // below.
            break;
    }
    // The mark is cleared before the busy flag is released. In the other order, a new upgrade
    // could start in between and have its own mark cleared by this one.
    record->XsetUpgrading (false);
    xendUSBUpgrade();
    return done;
}

bool XDorvanDeviceProxy::xrunDraskUSBUpgrade (XDorvanRecoveryFirmware& image, const juce::String& logPrefix)
{
    // Follows the same steps as xloadDeviceUSBFirmware: take the flag, mark the record, run, then
    // undo both in reverse. The image comes in already typed and as a single buffer.
    if (! xbeginUSBUpgrade())
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, logPrefix + "Loading already in progress! Abort!");
        return false;
    }
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
    {
        xendUSBUpgrade();
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, logPrefix + "Invalid Device ID object");
        return false;
    }
    record->XsetUpgrading (true);
    xsendAction (XACTION_UPGRADING);
    int length = 0;
    // Fills length as well as returning the data, so it must run before the procedure is called
    // with both.
    const auto* data = image.XgetBufferData (0, length);
    const bool done = xprocessDraskUSBFirmwareUpgrade (image.XgetFirmwareFilePath(), data, length);
    record->XsetUpgrading (false);
    xendUSBUpgrade();
    return done;
}

void XDorvanDeviceProxy::XframeFlashBlock (const juce::uint8* block, int size, std::vector<juce::uint8>& frame)
{
    // The frame is rebuilt from nothing on each call, since sendBlocks passes the same vector
    // every time.
    frame.clear();
    bool erased = true;
    // Stops at the first byte that is not 0xFF, so a block with content is usually recognised
    // early.
    for (int i = 0; i < size && erased; ++i)
        erased = block[i] == 0xFF;
    if (erased)
    {
        frame.push_back (0x02);
        return;
    }
    const juce::uint32 crc = ~XUtility::XcalculateCRC32 (block, size);
    // One marker byte and four of checksum come on top of the data: a panel block of 8,192 bytes
    // makes a frame of 8,197.
    frame.reserve ((size_t) size + 5);
    frame.push_back (0x01);
    frame.insert (frame.end(), block, block + size);
    // The checksum goes out with its highest byte first: 0x12345678 is sent as 12 34 56 78.
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back ((juce::uint8) (crc >> shift));
}

bool XDorvanDeviceProxy::xreopenSerialPort (const juce::String& portName, int baudRate, XSerialLink& link)
{
    // The link reopens the port it was made with, so the name passed in is only compared with it,
    // and only in debug builds.
    jassert (portName == link.XgetPortName());
    juce::ignoreUnused (portName);
    return link.Xreopen (baudRate);
}

// --- main board and I/O boards ----------------------------------------------------------------------

bool XDorvanDeviceProxy::xprocessDorvanUSBMainIOFirmwareUpgrade (int upgradeType, const juce::String& portName,
                                                                 const juce::uint8* image, int length,
                                                                 juce::uint8 bootIdFirst, juce::uint8 bootIdSecond)
{
    const juce::String invalid = "XDorvanDeviceProxy::xprocessDorvanUSBMainIOFirmwareUpgrade: Invalid firmware data or serial port";
    const bool mainBoard = upgradeType == XUPGRADE_MAIN_BOARD;
    // Blocks of 4098 bytes every 4096 past a 256-byte header: an image too
    // short for the blocks it counts is refused, so nothing is read past it.
    const int blockCount = length > kBoardImageHeader ? (length - kBoardImageHeader) / kBoardBlockStride : 0;
    // A length of 41,236 gives (41,236 - 256) / 4096 = 10 blocks, which need 40,980 bytes and fit.
    // The product is taken in 64 bits so that a large count cannot overflow. A count of 0 is let
    // through, and the loop below then finishes on the first acknowledgement.
    if (portName.isEmpty() || image == nullptr || length <= 0 || (juce::int64) blockCount * kBoardBlockSize > length
        || (! mainBoard && upgradeType != XUPGRADE_IO_BOARDS && upgradeType != XUPGRADE_IO_BOARDS_2))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, invalid);
        return false;
    }
    // Cleared for each run, or a stop left from the last dialogue would end this one at its first
    // poll.
    XsetUSBStopRequest (false);
    return XUSBDialogue::run (*this, portName, [&] (XUSBDialogue& d)
    {
        d.show (textInitializing, 0.0);
        d.show (mainBoard ? textMainBoardRecovery : textIOBoardsRecovery, 0.0);
        d.changed();
        d.drain();
        // Each kind of board has its own opening command. The I/O boards are sent the boot ID with
        // it, while the main board sends its own ID back, which is compared further down.
        if (mainBoard)
            d.send ({ 0x05, 0x03, 0x08 });
        else if (upgradeType == XUPGRADE_IO_BOARDS)
            d.send ({ 0x06, 0x09, 0x02, bootIdFirst, bootIdSecond });
        else
            d.send ({ 0x08, 0x02, 0x07, bootIdFirst, bootIdSecond });
        if (d.await ({ &R::XREADY }, kBootLoaderWaitMs) == XUSBDialogue::ended)
            return false;

        if (mainBoard)
        {
            d.show (mainBoardPrefix + XgetMessageText (textRecoveryBootDetected));
            d.changed();
            // The main board is expected to send the two ID bytes in the opposite order to the I/O
            // command: for 0x12 and 0x34 this looks for 34 12.
            const XDorvanUSBReplies::Bytes echo { bootIdSecond, bootIdFirst };
            const int answer = d.awaitBytesHolding ({ &echo }, kBootLoaderWaitMs);
            if (answer == XUSBDialogue::ended)
                return false;
            // Bytes came, but not the expected ID: the image is refused before any block has been
            // sent.
            if (answer != 0)
                return d.fail (textBootIDNotSupported);
            d.show (mainBoardPrefix + XgetMessageText (textRecoveryStarted));
            d.changed();
        }
        else
        {
            d.show (ioBoardPrefix + XgetMessageText (textRecoveryStarted), 0.0);
            d.changed();
        }

        // The error answers first: they begin with the shortened acknowledgement.
        const Replies answers { &R::XWRITE_ERROR, &R::XCRC_ERROR, &R::XSPI_ERROR, &R::XBLOCK_ACKS[0], &R::XBLOCK_ACKS[1],
                                &R::XBLOCK_ACKS[2], &R::XBLOCK_ACKS[3], &R::XBLOCK_ACKS[4] };
        // Indexed by the position in answers, so the first three entries of both lists have to
        // stay in the same order.
        const int errorTexts[] { textWriteError, textCRCError, textSPIError };
        // An acknowledgement is awaited before each block, the first included, so n blocks take n
        // + 1 of them. Two blocks run as: answer, block 0, answer, block 1, answer, finish.
        for (int sent = 0;; ++sent)
        {
            const int answer = d.await (answers, kBootLoaderWaitMs);
            if (answer == XUSBDialogue::ended)
                return false;
            if (answer < 3)
                return d.fail (errorTexts[answer]);
            // Tested after the answer has been read, so success is reported only once the last
            // block is acknowledged.
            if (sent == blockCount)
                return d.finish();
            d.show (textSending, (double) sent / (double) blockCount);
            d.changed();
            d.link.Xsend (image + (juce::int64) sent * kBoardBlockSize, kBoardBlockSize);
            // Only this type of upgrade pauses, once, after its second block (index 1), before the
            // answer is looked for.
            if (upgradeType == XUPGRADE_IO_BOARDS && sent == 1)
                XClock::XsleepMs (kIOBoardSecondBlockPauseMs);
        }
    });
}

// --- processor board ------------------------------------------------------------------------------

bool XDorvanDeviceProxy::xprocessDorvanUSBDSPFirmwareUpgrade (const juce::String& portName, const juce::uint8* program,
                                                              int programLength, const juce::uint8* flash, int flashLength)
{
    // The flash content must have exactly the expected size, because sendBlocks reads a fixed
    // number of blocks and has no length to check against.
    if (portName.isEmpty() || program == nullptr || programLength <= 0 || flash == nullptr
        || flashLength != XDorvanRecoveryFirmware::XBLOCK2_SIZE)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDorvanDeviceProxy::xprocessDorvanUSBDSPFirmwareUpgrade: Invalid firmware data or serial port");
        return false;
    }
    XsetUSBStopRequest (false);
    return XUSBDialogue::run (*this, portName, [&] (XUSBDialogue& d)
    {
        d.show (textInitializing, 0.0);
        d.changed();
        d.drain();
        d.send ({ 0x07, 0x01, 0x06 });
        if (d.await ({ &R::XREADY }, kProcessorStepWaitMs) == XUSBDialogue::ended)
            return false;

        d.show (textCPUBoardDetected);
        d.changed();
        // No time limit here: the wait lasts until bytes arrive or the user stops it. The first
        // bytes decide whether the board is one of the two known ones.
        const int hardware = d.awaitBytesHolding ({ &R::XHARDWARE_IDS[0], &R::XHARDWARE_IDS[1] }, kNoTimeout);
        if (hardware == XUSBDialogue::ended)
            return false;
        if (hardware != 0)
            return d.fail (textBootIDNotSupported);
        d.show (textBootIDAccepted);
        d.changed();

        // The dialogue changes speed as it goes: console rate, recovery port rate, transfer rate,
        // then back to the console. Each change reopens the same port, and the steps between rely
        // on the rate set last.
        if (! d.reopen (XRECOVERY_PORT_BAUD))
            return d.fail (textCannotOpenRecoveryPort);
        XClock::XsleepMs (kAutobootPauseMs);
        d.send ({ 0x40 });
        d.show (textSwitchToRecoveryPort);
        d.changed();
        if (d.await ({ &R::XRECOVERY_PORT_READY }, kProcessorStepWaitMs) == XUSBDialogue::ended)
            return false;

        // The recovery program four bytes a millisecond; the boot loader
        // takes whole groups only.
        d.show (textSendingRecoveryProgram);
        d.changed();
        // The pause after each group sets the pace: 100,000 bytes are 25,000 groups and take at
        // least 25 s.
        for (int at = 0; at + 4 <= programLength; at += 4)
        {
            d.link.Xsend (program + at, 4);
            XClock::XsleepMs (1);
        }
        if (! d.reopen (XTRANSFER_BAUD))
            return d.fail (textCannotOpenRecoveryPort);
        d.show (textPreparingTransfer);
        d.changed();
        // The byte is repeated after each empty poll, about every 20 ms, until the board answers.
        if (d.await ({ &R::XTRANSFER_READY }, kProcessorStepWaitMs, [&d] (int) { d.send ({ 0x7E }); }) == XUSBDialogue::ended)
            return false;

        d.send ({ 0x02, 0x50, 0x20, 0x03 });
        d.show (textTransferPrepared);
        d.changed();
        const int erased = d.await ({ &R::XACCEPTED[0], &R::XERASE_ERROR }, kEraseWaitMs, [&d] (int waitedMs)
        {
            // The time waited grows in steps of 20 ms and so meets each full second exactly. At
            // 75,000 ms the text ends in "1:15".
            if (waitedMs % 1000 != 0)
                return;
            const int seconds = waitedMs / 1000;
            d.show (XgetMessageText (textErasing) + juce::String::formatted ("%d:%02d", seconds / 60, seconds % 60));
            d.changed();
        });
        if (erased == XUSBDialogue::ended)
            return false;
        if (erased == 1)
            return d.fail (textBootIDNotSupported);

        // The callback returns true without touching the line unless the count is a multiple of
        // 100, so the 2,048 blocks bring 20 reopenings. When one fails, failKeepingStatus ends the
        // dialogue and its false stops the sending.
        const bool sent = d.sendBlocks (flash, kFlashBlockSize, kFlashBlockCount, kFlashBlockWaitMs, textVerificationError,
                                        [&d] (int count)
        {
            // The line is opened afresh every 100 blocks.
            return count % kReopenEveryBlocks != 0 || d.reopen (XTRANSFER_BAUD) || d.failKeepingStatus();
        });
        if (! sent)
            return false;

        d.show (textRecoveryLoaded);
        d.changed();
        // The restarted board speaks on its console again, so the rate must go back before the
        // prompt can be read. The wait that follows allows more than 16 minutes for the restart.
        if (! d.reopen (XCONSOLE_BAUD))
            return d.fail (textCannotOpenRecoveryPort);
        if (d.await ({ &R::XAUTOBOOT_ANY_KEY, &R::XAUTOBOOT_ENTER }, kRebootWaitMs) == XUSBDialogue::ended)
            return false;
        // The procedure ends once the command is sent and does not wait for the recovery boot to
        // run.
        d.runRecoveryFromPrompt();
        return d.finish();
    });
}

// --- wall-panel I/O -------------------------------------------------------------------------------

bool XDorvanDeviceProxy::xprocessDraskUSBFirmwareUpgrade (const juce::String& portName, const juce::uint8* image, int length)
{
    // At least 33,554,432 bytes are needed, as sendBlocks reads that many without checking. A
    // longer image is accepted and the rest of it is not sent.
    if (portName.isEmpty() || image == nullptr || (juce::int64) length < (juce::int64) kPanelBlockCount * kPanelBlockSize)
    {
        // The line names the main-board procedure, as the device tools know it.
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDorvanDeviceProxy::xprocessDorvanUSBMainIOFirmwareUpgrade: Invalid firmware data or serial port");
        return false;
    }
    XsetUSBStopRequest (false);
    return XUSBDialogue::run (*this, portName, [&] (XUSBDialogue& d)
    {
        d.show (textInitializing, 0.0);
        d.changed();
        d.drain();
        d.show (textBootingToRecovery);
        d.changed();
        // As with the processor board, the byte is repeated after each empty poll until the panel
        // answers.
        if (d.await ({ &R::XREADY }, kBootLoaderWaitMs, [&d] (int) { d.send ({ 0x7E }); }) == XUSBDialogue::ended)
            return false;
        d.show (textRecoveryBootDetected);
        d.changed();
        if (d.await ({ &R::XDEVICE_READY }, kBootLoaderWaitMs) == XUSBDialogue::ended)
            return false;

        d.show (textDeviceReady);
        d.changed();
        // Must go out before the reopening below, while the line still runs at the console rate.
        d.send ({ 0x08, 0x61, 0x20, 0x05 });
        if (! d.reopen (XTRANSFER_BAUD))
            return d.fail (textCannotOpenRecoveryPort);
        const auto showErase = [&d] (int waitedMs)
        {
            if (waitedMs % 1000 != 0)
                return;
            d.show (XgetMessageText (textReconnected) + juce::String (waitedMs / 1000) + "s");
            d.changed();
        };
        // Shows "0s" straight away; the polls reach their first full second only at 1,000 ms.
        showErase (0);
        // Any of the four accepted forms ends the wait well. The error stands last, at index 4,
        // which the test below relies on.
        const int erased = d.await ({ &R::XACCEPTED[0], &R::XACCEPTED[1], &R::XACCEPTED[2], &R::XACCEPTED[3], &R::XERASE_ERROR },
                                    kPanelEraseWaitMs, showErase);
        if (erased == XUSBDialogue::ended)
            return false;
        if (erased == 4)
            return d.fail (textEraseError);
        d.show (textSending);
        d.changed();

        // The panel's line stays open throughout, so the callback has nothing to do but let the
        // sending go on. Each block may take up to 240 s to be answered, against 10 s for the
        // processor board.
        if (! d.sendBlocks (image, kPanelBlockSize, kPanelBlockCount, kBootLoaderWaitMs, textWriteError, [] (int) { return true; }))
            return false;
        return d.finish();
    });
}
