// Firmware of the older-family proxy: network loads read back and compared,
// the touch panel's package, and the hex image patched with the model's base
// name and sent record by record to a boot loader on a pseudo-terminal.
#include "HalvorinProxyFixture.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "net/XBernowFirmware.h"
#include "net/XSerialPort.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "proxies/XRemoteCommands.h"
#include "support/fakes/FakeSerialBootLoader.h"
#include "text/XLocalisedText.h"
#include <thread>

using namespace halvorinproxytest;
using C = XHalvorinCPUCommands;
using R = XRemoteCommands;
using State = FakeHalvorinDevice::State;
using Bytes = std::vector<juce::uint8>;

namespace
{
    // An image of any kind, data and port text (the loaders refuse empty images).
    class TestFirmware : public XBernowFirmware
    {
    public:
        // The fields a loader reads are filled in directly, so no firmware file is opened. The
        // network tests leave the port empty; the USB tests pass the serial port's description in
        // it.
        TestFirmware (int kind, const void* data, size_t size, const juce::String& port = {})
        {
            type = kind;
            image.replaceAll (data, size);
            firmwareFilePath = port;
        }
        // The length comes from the string itself, so the image holds exactly its characters and
        // no terminating zero.
        TestFirmware (int kind, const std::string& text, const juce::String& port = {}) : TestFirmware (kind, text.data(), text.size(), port) {}
    };

    // Builds test bytes that a lost, repeated or swapped segment would change. The plain i * 7
    // repeats after 256 bytes, which would make every 512-byte segment alike; the i / 251 term
    // breaks that. With seed 1, b[0] is 1, while b[256] is 1792 + 1 + 1 = 1794, which is 2 modulo
    // 256.
    Bytes pattern (size_t size, int seed)
    {
        Bytes b (size);
        for (size_t i = 0; i < size; ++i)
            b[i] = (juce::uint8) ((i * 7 + (size_t) seed + i / 251) & 0xFF);
        return b;
    }

    const char* const hexDigits = "0123456789ABCDEF";
    // Takes only what hexDigits can produce: '7' gives 7 and 'C' gives 12. A lower-case letter
    // would come out as a wrong value, not as an error.
    int digitValue (char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; }

    // An older-family hex image: records of the bytes (their digits where the
    // firmware text places them), each with its checksum, and the trailer.
    struct HexImage
    {
        // Builds the text in one pass, each record placed and closed by its checksum before the
        // next begins. With 64 bytes in records of 16, count is 4 and recordLength 34, so the text
        // has 4 * 34 + 14 = 150 characters.
        HexImage (const Bytes& data, int bytesPerRecord, juce::uint8 boot1, juce::uint8 boot2) : bytes (data), perRecord (bytesPerRecord)
        {
            // Rounds up, so a last record that is only partly filled still counts. 65 bytes in
            // records of 16 would give 5.
            count = (int) ((data.size() + (size_t) bytesPerRecord - 1) / (size_t) bytesPerRecord);
            // Two digits for each byte plus the two checksum digits: 34 for 16 bytes, 8194 for
            // 4096.
            recordLength = 2 * bytesPerRecord + 2;
            for (int r = 0; r < count; ++r)
            {
                std::string record ((size_t) recordLength, '0');
                for (int k = 0; k < bytesPerRecord; ++k)
                {
                    const size_t at = (size_t) (r * bytesPerRecord + k);
                    // Past the end of the data the record is filled up with zero bytes, which
                    // keeps every record at full length.
                    const juce::uint8 value = at < data.size() ? data[at] : 0;
                    // The digits do not go in byte order: the arrangement class gives the position
                    // of each half of byte k within the record. decode() asks the same functions,
                    // so both directions agree on the layout.
                    record[(size_t) XFirmwareNibbleArrangement::XdigitOfHighNibble (k, bytesPerRecord)] = hexDigits[value >> 4];
                    record[(size_t) XFirmwareNibbleArrangement::XdigitOfLowNibble (k, bytesPerRecord)] = hexDigits[value & 15];
                }
                // Must follow the loop above, because the sum runs over the digits where they
                // finally stand. The last two places still hold '0' here and are left out of the
                // sum.
                record.replace ((size_t) (2 * bytesPerRecord), 2, checksum (record));
                text += record;
            }
            // The trailer has 14 characters: count and record length in four digits each, the two
            // boot bytes in two each, then "00". For 4 records of 34 with boot bytes 1 and 2 it
            // reads 00040022010200.
            text += juce::String::formatted ("%04X%04X%02X%02X00", count, recordLength, boot1, boot2).toStdString();
        }

        // The two checksum digits of a record: the 8-bit sum of its data digits.
        static std::string checksum (const std::string& record)
        {
            // Adds the character codes of the digits, not the values they stand for. For the data
            // digits "1F" that is 0x31 + 0x46 = 0x77, so the checksum digits are "77".
            unsigned sum = 0;
            // Written as d + 2 < size because size() - 2 is unsigned and would wrap to a huge
            // number for a record shorter than two characters.
            for (size_t d = 0; d + 2 < record.size(); ++d)
                sum += (juce::uint8) record[d];
            // Masking both halves keeps only the low eight bits, so a sum of 0x1A5 ends in "A5".
            return { hexDigits[(sum >> 4) & 15], hexDigits[sum & 15] };
        }

        // The bytes of records as sent, and whether every checksum holds.
        Bytes decode (const std::string& records, bool& checksumsHold) const
        {
            Bytes out;
            checksumsHold = true;
            // Only whole records are taken. A shorter remainder at the end is dropped without a
            // word, so callers check the total length themselves when it matters.
            for (size_t at = 0; at + (size_t) recordLength <= records.size(); at += (size_t) recordLength)
            {
                const auto record = records.substr (at, (size_t) recordLength);
                // One bad checksum keeps the flag false for the rest of the run, yet decoding goes
                // on, so the caller still gets all bytes to compare.
                checksumsHold = checksumsHold && record.substr (record.size() - 2) == checksum (record);
                for (int k = 0; k < perRecord; ++k)
                    out.push_back ((juce::uint8) (digitValue (record[(size_t) XFirmwareNibbleArrangement::XdigitOfHighNibble (k, perRecord)]) * 16
                                                  + digitValue (record[(size_t) XFirmwareNibbleArrangement::XdigitOfLowNibble (k, perRecord)])));
            }
            return out;
        }

        // The data as given, without the zero filling of a last record. Comparing it with decode()
        // therefore works only when its size is a multiple of perRecord, as it is in the tests
        // below.
        Bytes bytes;
        int perRecord = 0, count = 0, recordLength = 0;
        // The records come first and the trailer last, so text.size() - 14 is where the trailer
        // starts.
        std::string text;
    };

    std::string textOf (const Bytes& b) { return std::string (b.begin(), b.end()); }
}

// --- network --------------------------------------------------------------------------------------

TEST_F (HalvorinProxyTest, NetworkFirmwareIsLoadedReadBackComparedAndRun)
{
    // Both sizes need two full segments and a shorter third: 1300 is 512 + 512 + 276, and 9000 is
    // 4096 + 4096 + 808. That is why one list of expected commands fits both kinds.
    const struct { int kind; size_t size; size_t segment; } rows[] = { { 1, 1300, 512 }, { 2, 9000, 4096 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.kind);
        // A successful load leaves the upgrading state on. Without this reset the second row would
        // find it already set and its check below would prove nothing.
        record().XsetUpgrading (false);
        // Makes the fake hand the image back in pieces as large as those it was sent, so the
        // read-back also takes three data commands.
        fake.setFirmwareReadSegment ((int) row.segment);
        const auto data = pattern (row.size, row.kind);
        // Held by a counted pointer because juce::var takes a reference of its own to the object.
        // An image on the stack could not pass through a var, since the last reference released
        // would delete it.
        XBernowFirmware::Ptr image (new TestFirmware (row.kind, data.data(), data.size()));
        ActionRecorder actions (*proxy);
        // Frames and progress values pile up over the rows, so each row remembers where its own
        // begin.
        const size_t before = frameCount();
        const auto shownBefore = relay.progressShown().size();

        EXPECT_TRUE (proxy->XperformRemoteCommand (R::XNETWORK_FIRMWARE, juce::var (image.get())));
        // The whole image is loaded before any of it is read back, and the run command comes last,
        // once the comparison has succeeded.
        const std::vector<juce::uint16> expected {
            C::XFIRMWARE_LOAD_BEGIN, C::XFIRMWARE_LOAD_DATA, C::XFIRMWARE_LOAD_DATA, C::XFIRMWARE_LOAD_DATA, C::XFIRMWARE_LOAD_END,
            C::XFIRMWARE_READ_BEGIN, C::XFIRMWARE_READ_DATA, C::XFIRMWARE_READ_DATA, C::XFIRMWARE_READ_DATA, C::XFIRMWARE_READ_END,
            C::XRUN_FIRMWARE_UPGRADE
        };
        // The run command has no answer: it may reach the device a moment later.
        EXPECT_TRUE (nettest::waitUntil ([&] { return commandsFrom (before, true).size() >= expected.size(); }, 10000));
        EXPECT_EQ (commandsFrom (before, true), expected);
        const auto frames = framesFrom (before, true);
        ASSERT_EQ (frames.size(), expected.size());
        // Each data frame carries 26 bytes besides its data. In the first row the three frames are
        // 538, 538 and 302 bytes long.
        EXPECT_EQ (frames[1].bytes.size(), 26 + row.segment);
        EXPECT_EQ (frames[2].bytes.size(), 26 + row.segment);
        EXPECT_EQ (frames[3].bytes.size(), 26 + row.size - 2 * row.segment);
        EXPECT_EQ (fake.state (device).firmware, data);
        // The push flag ends with the transfer, but the upgrading state stays on after the run
        // command has gone out.
        EXPECT_TRUE (proxy->XisUpgrading());
        EXPECT_FALSE (proxy->XisPushInProgress());
        EXPECT_EQ (actions.take(), "ffffffj") << "one progress report per segment, then the upgrading state";

        // Two steps: the load fills the first half, the read-back the second, then the display clears.
        const auto shown = relay.progressShown();
        // The values follow the number of segments, not of bytes: three segments give 0, 1/2 and 1
        // of a step, halved to 0, 0.25 and 0.5. By bytes the second value would be 512 / 1300 / 2,
        // about 0.2. The read-back adds 0.5, and in place of its final 1.0 comes the -1.0 that
        // clears the display.
        EXPECT_EQ (std::vector<double> (shown.begin() + (long) shownBefore, shown.end()),
                   (std::vector<double> { 0.0, 0.25, 0.5, 0.5, 0.75, -1.0 }));
        EXPECT_EQ (record().XgetStateText(), "");
    }
}

TEST_F (HalvorinProxyTest, AFirmwareByteChangedOnTheDeviceFailsTheValidation)
{
    const auto data = pattern (1300, 5);
    XBernowFirmware::Ptr image (new TestFirmware (1, data.data(), data.size()));
    // The hook changes the stored image when the read-back begins, so the load itself has gone
    // through undisturbed. The size check keeps the index inside the image.
    fake.setBeforeCPURequest ([] (juce::uint16 command, State& st) {
        if (command == C::XFIRMWARE_READ_BEGIN && st.firmware.size() > 700)
            st.firmware[700] = 3;
    });
    const size_t before = frameCount();
    EXPECT_FALSE (proxy->xloadDeviceFirmware (image.get()));
    // With seed 5, byte 700 is 4900 + 5 + 2 = 4907, which is 43 modulo 256. It must differ from
    // the 3 written by the hook, or there would be no mismatch to report.
    EXPECT_EQ (log.levelAndTextLines (true),
               std::vector<std::string> { error ("XHalvorinDeviceProxy::xloadDeviceFirmware: Validation error at positoin :700 value:"
                                                 + std::to_string (data[700]) + " device value:3") });
    const auto commands = commandsFrom (before, true);
    // A mismatch must keep the device from running the image, yet the read-back is still closed
    // with its end command.
    EXPECT_EQ (std::count (commands.begin(), commands.end(), C::XRUN_FIRMWARE_UPGRADE), 0);
    EXPECT_EQ (commands.back(), C::XFIRMWARE_READ_END);
    EXPECT_FALSE (proxy->XisPushInProgress());
    EXPECT_FALSE (proxy->XisUpgrading());
}

TEST_F (HalvorinProxyTest, NetworkFirmwareRefusals)
{
    const auto data = pattern (600, 1);
    const std::string prefix = "XHalvorinDeviceProxy::xloadDeviceFirmware: ";
    // This proxy stands on a plain XDeviceID instead of a record of the older family, which the
    // loader turns down before it sends anything.
    XHalvorinDeviceProxy foreign (new XDeviceID());
    // Declared outside the rows because the last row starts it from inside a hook and the end of
    // the test joins it. A std::thread destroyed while still joinable ends the program.
    std::thread stopper;
    // An empty list of lines means that the refusal is silent, as it is for a wrong image kind.
    // The sent flag tells refusals made before the first frame from failures in the middle of the
    // exchange.
    const struct Row
    {
        const char* name;
        std::function<bool()> run;
        std::vector<std::string> lines;
        bool sent;
    } rows[] = {
        { "no image", [&] { return proxy->xloadDeviceFirmware (nullptr); }, { error (prefix + "Null firmware data passed in!") }, false },
        { "kind 4", [&] { TestFirmware f (4, data.data(), data.size()); return proxy->xloadDeviceFirmware (&f); }, {}, false },
        { "kind 3 by name", [&] { TestFirmware f (3, data.data(), data.size()); return proxy->xloadDeviceFirmware (&f); }, {}, false },
        { "record of no family", [&] { TestFirmware f (1, data.data(), data.size()); return foreign.xloadDeviceFirmware (&f); },
          { error (prefix + "Invalid Device ID object") }, false },
        { "empty image", [&] { TestFirmware f (1, nullptr, 0); return proxy->xloadDeviceFirmware (&f); },
          { error (prefix + "Invalid buffer size!") }, false },
        { "load refused", [&] { fake.queueTcpResults ({ 0, 1 }); TestFirmware f (1, data.data(), data.size()); return proxy->xloadDeviceFirmware (&f); },
          { error (prefix + "error loading device firmware!") }, true },
        { "run command not sent", [&] {
              // The service loses its clients while the device answers the last read-back step.
              auto ends = std::make_shared<int> (0);
              // The hook stays installed after this row's function has returned, so the counter
              // lives in a shared pointer held by the hook and not in a local variable.
              fake.setBeforeCPURequest ([&, ends] (juce::uint16 command, State&) {
                  // The load and the read-back end with the same command word.
                  if (command == C::XFIRMWARE_READ_END && ++*ends == 2 && ! stopper.joinable())
                  {
                      // The stop runs on its own thread while the hook holds up the answer until
                      // the TCP client is gone, for at most 10 seconds. The run command that
                      // follows then has no client to go through.
                      stopper = std::thread ([&] { service->XstopNetworkClients(); });
                      nettest::waitUntil ([&] { return service->XgetTCPClient() == nullptr; }, 10000);
                  }
              });
              TestFirmware f (1, data.data(), data.size());
              return proxy->xloadDeviceFirmware (&f);
          },
          { error ("XHalvorinService->XsendDeviceFirmwareUpgradeRunRequest: Error sending firmware upgrade run command to device"),
            error (prefix + "error sending upgrade run command!") }, true },
    };
    // The order of the rows matters: the last one takes the network clients away, so a row that
    // needs to reach the device has to stand before it.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        log.clear();
        const size_t before = frameCount();
        EXPECT_FALSE (row.run());
        auto lines = log.levelAndTextLines (true);
        // The service's own lines about the refused reply come first; the proxy's line ends the run.
        if (std::string (row.name) == "load refused" && lines.size() > row.lines.size())
            lines.erase (lines.begin(), lines.end() - (long) row.lines.size());
        EXPECT_EQ (lines, row.lines);
        const auto commands = commandsFrom (before, true);
        EXPECT_EQ (! commands.empty(), row.sent);
        // Whatever the reason for the refusal, the run command must not have gone out, or the
        // device would start an image that was not accepted.
        EXPECT_EQ (std::count (commands.begin(), commands.end(), C::XRUN_FIRMWARE_UPGRADE), 0);
        EXPECT_FALSE (proxy->XisPushInProgress());
        EXPECT_FALSE (proxy->XisUpgrading());
    }
    if (stopper.joinable())
        stopper.join();
    // The hook refers to locals of this test, while the fake belongs to the fixture and lives
    // longer, so the hook has to go before the test body ends.
    fake.setBeforeCPURequest ({});
}

TEST_F (HalvorinProxyTest, TheTouchPanelPackageGoesAsAndroidAppZip)
{
    const std::string prefix = "XHalvorinDeviceProxy::xloadAndroidDeviceFirmware: ";
    XHalvorinDeviceProxy foreign (new XDeviceID());
    // Fourteen bytes are the smallest package the loader takes here: the row with 13 of these
    // bytes is refused for its size, and all 14 go through at the end.
    const auto fourteen = pattern (14, 9);
    const struct Row
    {
        const char* name;
        std::function<bool()> run;
        bool result;
        std::vector<std::string> lines;
    } rows[] = {
        { "no image", [&] { return proxy->xloadAndroidDeviceFirmware (nullptr); }, false, { error (prefix + "Null firmware data passed in!") } },
        { "kind 1", [&] { TestFirmware f (1, fourteen.data(), 14); return proxy->xloadAndroidDeviceFirmware (&f); }, false, {} },
        { "record of no family", [&] { TestFirmware f (3, fourteen.data(), 14); return foreign.xloadAndroidDeviceFirmware (&f); }, false,
          { error (prefix + "Invalid Device ID object") } },
        { "13 bytes", [&] { TestFirmware f (3, fourteen.data(), 13); return proxy->xloadAndroidDeviceFirmware (&f); }, false,
          { error (prefix + "Invalid buffer size!") } },
        { "40,000,001 bytes", [&] { std::vector<juce::uint8> big (40000001, 1); TestFirmware f (3, big.data(), big.size()); return proxy->xloadAndroidDeviceFirmware (&f); },
          false, { error (prefix + "Invalid buffer size!") } },
        { "refused by the device", [&] { fake.queueTcpResults ({ 1 }); TestFirmware f (3, fourteen.data(), 14); return proxy->xloadAndroidDeviceFirmware (&f); },
          false, { error ("XHalvorinService->XloadAndroidFirmwareToDevice: Error sending Android Firmware upgrade Request to device!"),
                   error (prefix + "error loading Android device firmware!") } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        log.clear();
        const size_t before = frameCount();
        EXPECT_EQ (row.run(), row.result);
        // Only the firmware path's lines (a slow 40 MB row may also see the network timer's watchdog).
        std::vector<std::string> lines;
        // A line has its level, a bar and then the text, so this keeps the lines whose text starts
        // with XHalvorin, those of the service as well as those of the proxy.
        for (const auto& line : log.levelAndTextLines (true))
            if (line.find ("|XHalvorin") != std::string::npos)
                lines.push_back (line);
        // Beside the service's own line an exchange may log how the reply failed.
        if (lines.size() > row.lines.size() && ! row.lines.empty())
            lines.erase (lines.begin(), lines.end() - (long) row.lines.size());
        // A row that expects no lines is not trimmed above, so an unexpected line from the
        // firmware path still fails it.
        EXPECT_EQ (lines, row.lines);
        // The device can only refuse what it has received, so that row does send a frame. The
        // other rows must stop before the network.
        if (std::string (row.name) != "refused by the device")
            EXPECT_TRUE (commandsFrom (before, true).empty());
        EXPECT_FALSE (proxy->XisUpgrading());
    }

    // Through command 23: 14 bytes sent whole as "AndroidApp.zip".
    XBernowFirmware::Ptr package (new TestFirmware (3, fourteen.data(), 14));
    // The same remote command carries the CPU images and the panel package; the kind of the image
    // decides which loader handles it. Kind 3 goes to the panel.
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XNETWORK_FIRMWARE, juce::var (package.get())));
    const auto st = fake.state (device);
    // Stops the test here if nothing arrived, because at() below would throw on a missing entry.
    ASSERT_EQ (st.pcData.count (C::XPC_PANEL_FIRMWARE), 1u);
    EXPECT_EQ (st.pcData.at (C::XPC_PANEL_FIRMWARE).name, "AndroidApp.zip");
    EXPECT_EQ (st.pcData.at (C::XPC_PANEL_FIRMWARE).data, fourteen);
    EXPECT_TRUE (proxy->XisUpgrading());
}

// --- USB ------------------------------------------------------------------------------------------

class HalvorinUSBTest : public HalvorinProxyTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the clock and the proxy used below are its own.
        HalvorinProxyTest::SetUp();
        ASSERT_TRUE (loader.isOpen());
        start = clock.now().toMilliseconds();
        // The upgrade dialogue waits by sleeping on the fixture's clock, and each sleep runs this
        // hook on the thread that loads. Tests use it to watch the dialogue from within and to
        // step in at a chosen time, and a time-out of 120 seconds needs no real waiting.
        clock.setOnSleep ([this] (int) {
            loader.settle();
            noteStatus();
            if (onPoll)
                onPoll (clock.now().toMilliseconds() - start);
        });
    }
    void TearDown() override
    {
        // The hook uses the proxy and this fixture, so it is taken off before the base fixture is
        // torn down.
        clock.setOnSleep ({});
        HalvorinProxyTest::TearDown();
    }

    // Every status text shown, in order, once each time it changed.
    void noteStatus()
    {
        const auto status = proxy->XgetUSBUpgradeStatus();
        // The load may run on a second thread, as in the test of two loads, while the test's own
        // thread asks for the texts.
        const std::lock_guard<std::mutex> l (statusLock);
        // Empty texts and repeats are dropped. A text that comes and goes between two polls is not
        // seen at all.
        if (status.isNotEmpty() && (statuses.empty() || statuses.back() != status))
            statuses.push_back (status);
        progress.push_back (proxy->XgetUSBUpgradeProgress());
    }
    std::vector<juce::String> shown()
    {
        // The closing status is set after the dialogue's last sleep, when no poll follows, so it
        // has to be picked up here.
        noteStatus();
        const std::lock_guard<std::mutex> l (statusLock);
        return statuses;
    }
    // Turns message numbers into the texts shown, so the tests can name a status by its number and
    // do not depend on the wording.
    static std::vector<juce::String> texts (std::initializer_list<int> ids)
    {
        std::vector<juce::String> t;
        for (int id : ids)
            t.push_back (XgetMessageText (id));
        return t;
    }
    // Whether the line can be opened again (the dialogue closed it).
    bool portFree() const
    {
        // The call hands back a port object even when opening fails, so the result is asked for
        // with XisOpen() and the object is closed in either case.
        XSerialPort* port = XopenSerialPort (loader.description(), { 115200, 8, 0, 0, 0 });
        const bool open = port->XisOpen();
        XcloseSerialPort (port);
        return open;
    }

    FakeSerialBootLoader loader { "COM7" };
    juce::int64 start = 0;
    // Set by a test that needs it and otherwise empty. It gets the milliseconds since SetUp and
    // runs inside the load, so blocking in it holds the load up.
    std::function<void (juce::int64 elapsedMs)> onPoll;
    std::mutex statusLock;
    std::vector<juce::String> statuses;
    std::vector<double> progress;
};

TEST_F (HalvorinUSBTest, TheImageIsPatchedWithTheBaseNameAndSentRecordByRecord)
{
    // The shipped 2 x 2 processor's base model name goes into the image.
    ShippedDefinitions definitions;
    auto* definition = definitions.older ("OLD_HV46900");
    ASSERT_NE (definition, nullptr);
    const std::string base = definition->XgetBaseName().toStdString();
    // An empty name would make the comparisons of the patched places succeed without testing
    // anything.
    ASSERT_FALSE (base.empty());
    proxy->XsetHalvorinDefinitionCache (definition);
    // Five records of 4096 bytes are needed because the name goes to offsets 16384 and 16432. The
    // first is 4 * 4096, so both places lie in the fifth record, at 0 and 48.
    const HexImage hex (pattern (5 * 4096, 3), 4096, 0x12, 0x34);
    // The device speaks up after 100 ms, within the first second, so the request for a power cycle
    // does not appear. The answer it expects carries the two boot bytes of the trailer between
    // 0x02 and 0x03.
    loader.after (100).send ({ 0x03, 0x03 }).expect ({ 0x02, 0x12, 0x34, 0x03 }).send ({ 0x06, 0x02, 0x03 });
    for (int r = 0; r < hex.count; ++r)
        loader.expectCount ((size_t) hex.recordLength).send ({ 0x06, 0x02, 0x03 });
    XBernowFirmware::Ptr image (new TestFirmware (1, hex.text, loader.description()));
    ActionRecorder actions (*proxy);

    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XUSB_FIRMWARE, juce::var (image.get())));
    EXPECT_TRUE (loader.scriptDone());
    const auto received = textOf (loader.received());
    // Four opening bytes and 5 * 8194 characters of records, 40974 in all. The trailer only steers
    // the upload and is not sent.
    ASSERT_EQ (received.size(), 4 + (size_t) (hex.count * hex.recordLength));
    EXPECT_EQ (received.substr (0, 4), std::string ("\x02\x12\x34\x03", 4));
    bool checksumsHold = false;
    auto sent = hex.decode (received.substr (4), checksumsHold);
    // The patch changes digits in the fifth record, so this holds only if that record's checksum
    // was worked out again afterwards.
    EXPECT_TRUE (checksumsHold);
    const auto n = (long) base.size();
    EXPECT_EQ (std::string (sent.begin() + 16384, sent.begin() + 16384 + n), base);
    EXPECT_EQ (std::string (sent.begin() + 16432, sent.begin() + 16432 + n), base);
    // Nothing else changed, and the caller's image is as it was.
    auto expected = hex.bytes;
    // Just the characters of the name are replaced. No terminating zero is expected after them, so
    // the following bytes keep the pattern.
    std::copy_n (base.begin(), n, expected.begin() + 16384);
    std::copy_n (base.begin(), n, expected.begin() + 16432);
    EXPECT_EQ (sent, expected);
    EXPECT_EQ (std::string (static_cast<const char*> (image->XgetImageData()), (size_t) image->XgetImageSize()), hex.text);

    EXPECT_EQ (shown(), texts ({ 249, 252, 253 }));
    EXPECT_EQ (proxy->XgetUSBUpgradeProgress(), 1.0);
    EXPECT_FALSE (proxy->XisUSBUpgradeBusy());
    // Unlike a network load, a finished USB load leaves the upgrading state off.
    EXPECT_FALSE (proxy->XisUpgrading());
    EXPECT_TRUE (portFree());
    // The letters at both ends are fixed and the reports in between are left open. A load that
    // fails ends in n, as the cancel and time-out tests show.
    const auto letters = actions.take();
    EXPECT_TRUE (letters.startsWith ("jl")) << letters;
    EXPECT_TRUE (letters.endsWith ("m")) << letters;
    EXPECT_FALSE (letters.containsChar ('n'));
}

TEST_F (HalvorinUSBTest, APowerCycledDeviceTakesRecordsAcknowledgedEveryWay)
{
    const HexImage hex (pattern (4 * 16, 8), 16, 0xA0, 0x0B);
    // The first bytes come after 1500 ms, later than the one second the dialogue waits before it
    // asks for a power cycle. That brings in texts 250 and 251.
    loader.after (1500).send ({ 0x03, 0x03 }).expect ({ 0x02, 0xA0, 0x0B, 0x03 }).send ({ 0x06, 0x02, 0x03 });
    // One form of acknowledgement for each of the four records: complete, without 0x02, without
    // 0x06 and without 0x03. The list must stay as long as the image has records.
    for (const Bytes& ack : { Bytes { 0x06, 0x02, 0x03 }, Bytes { 0x06, 0x03 }, Bytes { 0x02, 0x03 }, Bytes { 0x06, 0x02 } })
        loader.expectCount ((size_t) hex.recordLength).send (ack);
    XBernowFirmware::Ptr image (new TestFirmware (1, hex.text, loader.description()));

    EXPECT_TRUE (proxy->xloadDeviceUSBFirmware (image.get()));
    EXPECT_EQ (shown(), texts ({ 249, 250, 251, 252, 253 }));
    // One step for each of the four records. Quarters are exact in a double, so searching by
    // equality works.
    for (double step : { 0.25, 0.5, 0.75 })
        EXPECT_NE (std::find (progress.begin(), progress.end(), step), progress.end()) << step;
    EXPECT_EQ (proxy->XgetUSBUpgradeProgress(), 1.0);
    bool checksumsHold = false;
    // The whole image is 64 bytes long and ends far before offset 16384, so it arrives as it was,
    // without a model name in it.
    EXPECT_EQ (hex.decode (textOf (loader.received()).substr (4), checksumsHold), hex.bytes);
    EXPECT_TRUE (checksumsHold);
}

TEST_F (HalvorinUSBTest, ACancelEndsWithStatus247)
{
    const HexImage hex (pattern (64, 1), 16, 1, 2);
    // The user cancels through the physical device, which asks only while the load runs.
    XHalvorinPhysicalDevice device (proxy.get());
    // A request made while nothing is loading must leave no flag behind, or the next load would be
    // cancelled at its start.
    EXPECT_FALSE (device.XsetProxyStopRequest());
    EXPECT_FALSE (proxy->XisUSBStopRequested());
    // The comparison is exact because the clock moves on by 20 ms for each poll and 5000 is a
    // multiple of that. With a step that misses 5000 no cancel would come and the load would run
    // into its time-out.
    onPoll = [&] (juce::int64 elapsed) {
        if (elapsed == 5000)
            EXPECT_TRUE (device.XsetProxyStopRequest());
    };
    XBernowFirmware::Ptr image (new TestFirmware (1, hex.text, loader.description()));
    ActionRecorder actions (*proxy);
    EXPECT_FALSE (proxy->xloadDeviceUSBFirmware (image.get()));
    EXPECT_EQ (shown(), texts ({ 249, 250, 247 }));
    EXPECT_EQ (proxy->XgetUSBUpgradeProgress(), 0.0);
    EXPECT_TRUE (actions.take().endsWith ("n"));
    EXPECT_TRUE (portFree());
    EXPECT_FALSE (proxy->XisUSBUpgradeBusy());
    EXPECT_FALSE (proxy->XisUpgrading());
}

TEST_F (HalvorinUSBTest, ASilentDeviceTimesOut120SecondsAfterThePowerCycleRequest)
{
    const HexImage hex (pattern (64, 1), 16, 1, 2);
    juce::int64 powerCycleAt = -1;
    // Remembers only the first poll that sees text 250; -1 stands for not seen yet.
    onPoll = [&] (juce::int64 elapsed) {
        if (powerCycleAt < 0 && proxy->XgetUSBUpgradeStatus() == XgetMessageText (250))
            powerCycleAt = elapsed;
    };
    XBernowFirmware::Ptr image (new TestFirmware (1, hex.text, loader.description()));
    ActionRecorder actions (*proxy);
    EXPECT_FALSE (proxy->xloadDeviceUSBFirmware (image.get()));
    EXPECT_EQ (shown(), texts ({ 249, 250, 248 }));
    // Shown when the first second ran out, seen by the poll after it; the
    // time-out comes 120 s after it was shown.
    EXPECT_EQ (powerCycleAt, 1000 + 20);
    // The 120 seconds count from 1000, when the text was set, and not from 1020, when a poll first
    // saw it.
    EXPECT_EQ (clock.now().toMilliseconds() - start, 1000 + 120000);
    EXPECT_EQ (proxy->XgetUSBUpgradeProgress(), 0.0);
    EXPECT_TRUE (actions.take().endsWith ("n"));
    EXPECT_TRUE (portFree());
    // The loader has to speak first. As long as it is silent, not one byte may go out on the line.
    EXPECT_TRUE (loader.received().empty());
}

TEST_F (HalvorinUSBTest, ASecondLoadWhileBusyIsRefused)
{
    const HexImage hex (pattern (64, 1), 16, 1, 2);
    // Both flags are shared by two threads: held reports that the first load has reached a poll,
    // and hold keeps it there until the test lets go.
    std::atomic<bool> hold { true }, held { false };
    onPoll = [&] (juce::int64) {
        while (hold.load())
        {
            held = true;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    };
    XBernowFirmware::Ptr image (new TestFirmware (1, hex.text, loader.description()));
    // Starts as true, so that the false checked at the end can only have come from the load.
    bool firstResult = true;
    std::thread first ([&] { firstResult = proxy->xloadDeviceUSBFirmware (image.get()); });
    ASSERT_TRUE (nettest::waitUntil ([&] { return held.load(); }, 10000));
    // Cleared only once the first load is parked, so the lines compared below belong to the second
    // call alone.
    log.clear();
    EXPECT_TRUE (proxy->XisUSBUpgradeBusy());
    EXPECT_FALSE (proxy->xloadDeviceUSBFirmware (image.get()));
    EXPECT_EQ (log.levelAndTextLines (true),
               std::vector<std::string> { error ("XHalvorinDeviceProxy::xloadDeviceUSBFirmware: Loading already in progress! Abort!") });
    EXPECT_TRUE (proxy->XisUSBUpgradeBusy()) << "the first load still runs";
    // The request is set before the first load is let go, so the load finds it when it goes on and
    // ends there instead of running to its time-out.
    proxy->XsetUSBStopRequest (true);
    hold = false;
    // Joining comes before firstResult is read, because the other thread writes it without a lock.
    first.join();
    EXPECT_FALSE (firstResult);
    EXPECT_FALSE (proxy->XisUSBUpgradeBusy());
}

TEST_F (HalvorinUSBTest, RefusedImagesSendNothing)
{
    const std::string prefix = "XHalvorinDeviceProxy::xloadDeviceUSBFirmware: ";
    const HexImage hex (pattern (64, 1), 16, 1, 2);
    XHalvorinDeviceProxy foreign (new XDeviceID());
    // A trailer that claims more records than the text holds.
    auto overlong = hex.text;
    // The first four digits of the trailer are the record count. Raised from 4 to 9 it claims 9 *
    // 34 = 306 characters of records, while the text holds 136.
    overlong.replace (overlong.size() - 14, 4, "0009");
    // The rows cover each check made before the dialogue starts. The text of 13 characters is one
    // short of a trailer, and a wrong kind or a port that does not open is refused without a line.
    const struct Row
    {
        const char* name;
        std::function<bool()> run;
        std::vector<std::string> lines;
    } rows[] = {
        { "no image", [&] { return proxy->xloadDeviceUSBFirmware (nullptr); }, { error (prefix + "Null firmware data or null serial port passed in!") } },
        { "no port", [&] { TestFirmware f (1, hex.text); return proxy->xloadDeviceUSBFirmware (&f); },
          { error (prefix + "Null firmware data or null serial port passed in!") } },
        { "kind 2", [&] { TestFirmware f (2, hex.text, loader.description()); return proxy->xloadDeviceUSBFirmware (&f); }, {} },
        { "record of no family", [&] { TestFirmware f (1, hex.text, loader.description()); return foreign.xloadDeviceUSBFirmware (&f); },
          { error (prefix + "Invalid Device ID object") } },
        { "empty", [&] { TestFirmware f (1, nullptr, 0, loader.description()); return proxy->xloadDeviceUSBFirmware (&f); },
          { error (prefix + "Invalid buffer size or invalid buffer data!") } },
        { "13 characters", [&] { TestFirmware f (1, hex.text.substr (hex.text.size() - 13), loader.description()); return proxy->xloadDeviceUSBFirmware (&f); },
          { error (prefix + "Invalid buffer size or invalid buffer data!") } },
        { "records past the text", [&] { TestFirmware f (1, overlong, loader.description()); return proxy->xloadDeviceUSBFirmware (&f); },
          { error (prefix + "Invalid buffer size or invalid buffer data!") } },
        { "procedure without port", [&] { return proxy->xprocessHalvorinUSBFirmwareUpgrade ({}, hex.text.data(), 4, 34, 1, 2); },
          { error ("XHalvorinDeviceProxy::xprocessHalvorinUSBFirmwareUpgrade: Invalid firmware data or serial port") } },
        { "port that does not open", [&] { TestFirmware f (1, hex.text, "Nothing (COM99)"); return proxy->xloadDeviceUSBFirmware (&f); }, {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        log.clear();
        EXPECT_FALSE (row.run());
        EXPECT_EQ (log.levelAndTextLines (true), row.lines);
        // The status is never reset between the rows, so one row that got as far as the dialogue
        // would also show up in those after it.
        EXPECT_TRUE (proxy->XgetUSBUpgradeStatus().isEmpty()) << "the dialogue never began";
        EXPECT_FALSE (proxy->XisUSBUpgradeBusy());
        EXPECT_FALSE (proxy->XisUpgrading());
    }
    // Checked once for all rows: no refused image may have put a byte on the line.
    EXPECT_TRUE (loader.received().empty());
}
