// The service answering as a PC panel: a TCP server of the older-family
// processor type on 127.0.0.1 with the service as its listener, and a peer on
// a plain socket that sends request frames built here byte by byte.
#include "HalvorinTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "net/NetTestFixtures.h"
#include "net/XTCPServer.h"
#include "net/XThreadStop.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "support/net/PlainTcpClient.h"
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

using namespace halvorintest;

namespace
{
    // The same address serves as destination in the requests and as expected source in the
    // replies, so both follow from this one constant.
    constexpr const char* kLocalMac = "00-1B-2C-AA-BB-CC";
    constexpr juce::uint8 kPeerMac[6] { 0x00, 0x1B, 0x2C, 0x00, 0x00, 0x42 };
    // The six bytes of kPeerMac read as one big-endian number. The DSP listener text shows it in
    // hex without leading zeros, as 1b2c000042.
    constexpr juce::uint64 kPeerId = 0x001B2C000042ull;

    // Values of byte 17, the payload type, which decides how the service reads the bytes from
    // offset 19 on.
    constexpr juce::uint8 kDSP = 0, kCPU = 1, kDSPMulti = 2, kPCData = 3;

    // Overwrites two bytes that must exist already, high byte first; append16 is the one that
    // makes the frame longer.
    void put16 (Bytes& b, size_t at, juce::uint16 v)
    {
        b[at] = (juce::uint8) (v >> 8);
        b[at + 1] = (juce::uint8) v;
    }

    void append16 (Bytes& b, juce::uint16 v)
    {
        b.push_back ((juce::uint8) (v >> 8));
        b.push_back ((juce::uint8) v);
    }

    void append32 (Bytes& b, juce::uint32 v)
    {
        // The shifts 24, 16, 8 and 0 send the highest byte first, so 17 becomes 00 00 00 11.
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back ((juce::uint8) (v >> shift));
    }

    // Reads high byte first and without a range check, so b must hold at least at + 2 bytes.
    juce::uint16 word (const Bytes& b, size_t at) { return (juce::uint16) ((b[at] << 8) | b[at + 1]); }

    // The low 8 bits of the sum of bytes 1..last without byte 3.
    juce::uint8 checksum (const Bytes& f, size_t last)
    {
        // Computed here and not with the message class, so that an error in the class's own sum
        // cannot hide by appearing on both sides. The start byte is left out, and callers pass N
        // as last, which leaves out the end byte too.
        unsigned sum = 0;
        for (size_t i = 1; i <= last; ++i)
            sum += i == 3 ? 0 : f[i];
        return (juce::uint8) sum;
    }

    // A request as a peer sends it: transport 1, the peer's MAC as source, the
    // local interface's as destination, result 0. An extended frame carries
    // 0xFFFF and its length L in the payload's words 2 and 3 (offsets 21-24).
    Bytes request (juce::uint8 type, const Bytes& payload, bool extended = false)
    {
        // Bytes 1 to 3 hold zeros until the length is known; the last byte given here is the
        // transport.
        Bytes f { 0x04, 0, 0, 0, 0x01 };
        f.insert (f.end(), kPeerMac, kPeerMac + 6);
        f.insert (f.end(), mac (kLocalMac), mac (kLocalMac) + 6);
        f.push_back (type);
        f.push_back (0);
        f.insert (f.end(), payload.begin(), payload.end());
        // Taken before the end byte is added: a CPU request without tail has 19 + 6 = 25 bytes at
        // this point, which gives N = 24 and 26 bytes once 0x05 is appended.
        const auto length = (juce::uint32) f.size() - 1;
        f.push_back (0x05);
        // Overwrites four payload bytes, so an extended payload must leave them free after its
        // command word, as pcData does with a 32-bit zero.
        if (extended)
        {
            put16 (f, 1, 0xFFFF);
            put16 (f, 21, (juce::uint16) (length >> 16));
            put16 (f, 23, (juce::uint16) length);
        }
        else
        {
            put16 (f, 1, (juce::uint16) length);
        }
        // Has to come last, because the sum covers the length bytes, including the 32-bit length
        // of an extended frame.
        f[3] = checksum (f, length);
        return f;
    }

    // Builds a CPU request from three words and a tail that starts at offset 25. The tail carries
    // segment data, a device name or an action byte, depending on the command.
    Bytes cpu (juce::uint16 command, juce::uint16 w1 = 0, juce::uint16 w2 = 0, const std::string& tail = {})
    {
        Bytes p;
        append16 (p, command);
        append16 (p, w1);
        append16 (p, w2);
        p.insert (p.end(), tail.begin(), tail.end());
        return request (kCPU, p);
    }

    std::string field (const std::string& text, size_t width)
    {
        // Longer text is cut and shorter text padded with zero bytes; a text of exactly width
        // characters therefore has no terminating zero.
        auto f = text.substr (0, width);
        f.resize (width, '\0');
        return f;
    }

    // A whole file in one extended frame: name (32 bytes), data length, data.
    Bytes pcData (juce::uint16 command, const std::string& name, const std::string& data)
    {
        // The fixed part takes 2 + 4 + 32 + 4 = 42 bytes: command at offset 19, frame length at
        // 21, name at 25, data length at 57, and the data from 61 on.
        Bytes p;
        append16 (p, command);
        // A place for the frame length, which request() fills in when it is told that the frame is
        // extended.
        append32 (p, 0);
        const auto n = field (name, 32);
        p.insert (p.end(), n.begin(), n.end());
        append32 (p, (juce::uint32) data.size());
        p.insert (p.end(), data.begin(), data.end());
        return request (kPCData, p, true);
    }

    // The 14 address bytes of a DSP parameter; bit 15 of the module id as given.
    Bytes address (const std::string& module, juce::uint8 type, juce::uint16 id, juce::uint8 channel, juce::uint8 aux,
                   juce::uint8 parameter)
    {
        // Eight name bytes, type, two id bytes, channel, aux and parameter make the 14 bytes; a
        // write adds a 32-bit value, which makes 18 per entry.
        const auto n = field (module, 8);
        Bytes a (n.begin(), n.end());
        a.push_back (type);
        append16 (a, id);
        a.push_back (channel);
        a.push_back (aux);
        a.push_back (parameter);
        return a;
    }

    // A reply frame as the peer reads it, with its fields.
    struct Reply
    {
        // Stays empty when no answer came. The accessors index without a check and need up to 25
        // bytes, so the size has to be known before they are used.
        Bytes bytes;
        juce::uint8 type() const { return bytes[17]; }
        int result() const { return bytes[18]; }
        juce::uint16 command() const { return word (bytes, 19); }
        juce::uint16 w1() const { return word (bytes, 21); }
        juce::uint16 w2() const { return word (bytes, 23); }
    };

    // The header every reply carries: whole, checksummed, transport 1, from
    // the local interface to the peer.
    void expectReplyHeader (const Reply& r, size_t expectedSize)
    {
        // A failed ASSERT leaves only this helper and not the test that called it, which is why
        // callers look at the size again before they read fields.
        ASSERT_EQ (r.bytes.size(), expectedSize);
        const auto n = word (r.bytes, 1);
        // The length word leaves out the start byte and the end byte: a CPU reply of 26 bytes
        // carries 24, a DSP reply of 34 bytes carries 32.
        EXPECT_EQ (n + 2u, r.bytes.size());
        EXPECT_EQ (r.bytes.front(), 0x04);
        EXPECT_EQ (r.bytes.back(), 0x05);
        EXPECT_EQ (r.bytes[3], checksum (r.bytes, n));
        EXPECT_EQ (r.bytes[4], 1);
        // Source and destination have changed places compared with request(): the local address
        // comes first, then the peer's.
        EXPECT_EQ (Bytes (r.bytes.begin() + 5, r.bytes.begin() + 11), Bytes (mac (kLocalMac), mac (kLocalMac) + 6));
        EXPECT_EQ (Bytes (r.bytes.begin() + 11, r.bytes.begin() + 17), Bytes (kPeerMac, kPeerMac + 6));
    }

    // One peer connection; frames are read whole, one at a time.
    class Peer
    {
    public:
        explicit Peer (int port) : client (port) {}

        // The explicit begin and end keep zero bytes, which a conversion from a C string would cut
        // off.
        bool send (const Bytes& frame) { return client.send (std::string (frame.begin(), frame.end())); }

        // The next whole frame (bounded wait); empty when none came.
        Bytes nextFrame()
        {
            for (;;)
            {
                // Three bytes are needed before the length word in bytes 1 and 2 can be read.
                if (pending.size() >= 3)
                {
                    // The casts to unsigned matter because pending holds char: a length byte of
                    // 0x80 or more could otherwise be sign-extended. Only frames with a 16-bit
                    // length can be read this way.
                    const size_t size = (size_t) (((juce::uint8) pending[1] << 8) | (juce::uint8) pending[2]) + 2;
                    if (pending.size() >= size)
                    {
                        Bytes frame (pending.begin(), pending.begin() + (long) size);
                        // Removes this frame alone. Bytes of a following frame that arrived in the
                        // same read stay in pending for the next call.
                        pending.erase (0, size);
                        return frame;
                    }
                }
                // Reached while the frame is incomplete. An empty result ends the wait, and
                // whatever part has arrived stays in pending.
                const auto more = client.receive (1);
                if (more.empty())
                    return {};
                pending += more;
            }
        }

        // Sends the frame and reads the reply.
        Reply exchange (const Bytes& frame)
        {
            // An unsent frame gives an empty Reply at once, without waiting for an answer that
            // cannot come.
            if (! send (frame))
                return {};
            return { nextFrame() };
        }

        // Public because the fixture and the tests ask it whether the connection was made.
        nettest::PlainTcpClient client;

    private:
        std::string pending;
    };

    // Every PC-panel and DSP call, as text.
    class PanelListener : public XHalvorinDeviceServiceListener, public XHalvorinDSPServiceListener
    {
    public:
        // The empty overrides satisfy the interface without recording, so a test that expects no
        // calls says nothing about these.
        void XDeviceHeartBeatReceived (juce::uint64, juce::uint16) override {}
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
        void XDeviceInfoReceived (juce::uint64, XHalvorinDeviceID&, bool) override {}
        void XDeviceCurrentValueChanged (juce::uint64) override {}
        void XDeviceOnlineCheckRequested (juce::uint64) override {}
        void XPCPanelConfigReceived() override { add ("panel config"); }
        void XPCControlFirmwareReceived() override { add ("control firmware"); }
        void XPCActionReceived (bool on) override { add (on ? "action on" : "action off"); }
        void XDeviceUDPTestResponseReceived (juce::uint64) override {}

        void XDSPHalvorinDataUpdated (juce::uint64 id, XDSPParameterID* p, juce::int32 value) override
        {
            // Builds one line per value, for example "dsp 1b2c000042 GAIN1 3 258 1 2 4 = -5":
            // sender, module name, type, id, channel, aux, parameter and value. Tests compare the
            // whole line.
            add ("dsp " + juce::String::toHexString ((juce::int64) id).toStdString() + " " + p->XgetModuleName().toStdString()
                 + " " + std::to_string (p->XgetModuleType()) + " " + std::to_string (p->XgetModuleID()) + " "
                 + std::to_string (p->XgetChannelID()) + " " + std::to_string (p->XgetAuxID()) + " "
                 + std::to_string (p->XgetParameterNumber()) + " = " + std::to_string (value));
        }
        // The answer goes back through the reference. With false, a multi write is still answered,
        // but none of its entries reaches the listeners.
        void XhasDeviceDSPProxies (juce::uint64, bool& result) override { result = hasProxies.load(); }

        // Returns a copy made under the lock, so a test can compare it while later calls are still
        // being added.
        std::vector<std::string> calls() const
        {
            std::lock_guard<std::mutex> l (lock);
            return recorded;
        }

        // Atomic because the test sets it while the service, driven by the server, may be reading
        // it.
        std::atomic<bool> hasProxies { true };

    private:
        void add (const std::string& call)
        {
            std::lock_guard<std::mutex> l (lock);
            recorded.push_back (call);
        }

        mutable std::mutex lock;
        std::vector<std::string> recorded;
    };

    std::string readFile (const juce::File& f)
    {
        juce::MemoryBlock block;
        // A file that is missing or cannot be read gives this marker, while an existing empty file
        // gives "". The transfer tests depend on the difference.
        if (! f.loadFileAsData (block))
            return "<missing>";
        // The size is passed along, so zero bytes inside the file take part in the comparison.
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    // Every file and folder below the folder (relative paths), without the log.
    std::set<std::string> listing (const juce::File& folder)
    {
        // A set makes two snapshots comparable, whatever order the directory iterator delivers.
        // The log is left out because it may change by itself between them.
        std::set<std::string> names;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            if (entry.getFile().getFileName() != "DorvanSystem.log")
                names.insert (entry.getFile().getRelativePathFrom (folder).toStdString());
        return names;
    }

    // The service behind a server of the older-family processor type on
    // 127.0.0.1, the data folder in the test's HOME, one peer connected.
    class PCPanelTest : public nettest::ThreadCountFixture
    {
    protected:
        void SetUp() override
        {
            // The base fixture is set up first, before attach starts the server thread.
            ThreadCountFixture::SetUp();
            // An empty function means that the endpoint limits stay as they are by default.
            attach ({});
        }

        void TearDown() override
        {
            // Service and server go first, so nothing is still using the system device when the
            // saved one is put back.
            detach();
            XSystemSettings::XgetSystemSettings().systemDeviceID = savedSystemDevice;
        }

        // Replaces the service (with the endpoints' limits changed) and its server.
        void attach (const std::function<void (XHalvorinService::XEndpoints&)>& change)
        {
            // Makes attach usable at any point of a test: the old peer, server and service are
            // gone before new ones exist. Transfers the old service had begun are gone with it,
            // but files in the data folder and the listener's recorded calls remain.
            detach();
            XHalvorinService::XEndpoints e;
            e.bindAddress = nettest::kLoopback;
            e.mainPort = e.dspPort = e.thirdPort = 0;
            e.broadcastAddress = nettest::kLoopback;
            if (change)
                change (e);
            // Made before the server, which takes it as its listener.
            service = std::make_unique<XHalvorinService> (e);
            service->XaddDeviceServiceListener (&listener);
            service->XaddDSPServiceListener (&listener);

            bool listening = false;
            server = std::make_unique<XTCPServer> (0, XTCPServer::XPROCESSOR_HALVORIN, listening, nettest::kLoopback);
            // The ASSERT leaves only attach, so the server thread is not started and no peer is
            // made when listening fails.
            ASSERT_TRUE (listening);
            // The server receives a plain pointer and does not own the service; detach therefore
            // ends the server first.
            server->XaddServerListener (service.get());
            server->startThread();
            // The server was created with port 0, so the number to connect to is known only from
            // XgetPort.
            peer = std::make_unique<Peer> (server->XgetPort());
            ASSERT_TRUE (peer->client.connected());
        }

        void detach()
        {
            // The order matters: the peer closes its connection, the server stops and its thread
            // gets a bounded time to end, and only then does the service go, which that thread may
            // have been calling.
            peer.reset();
            // There is no server yet when the first attach of a test calls this.
            if (server != nullptr)
            {
                server->XstopServer();
                XThreadStop::XstopBounded (*server, 10000);
                server.reset();
            }
            service.reset();
        }

        juce::File data (const juce::String& name) const { return morixtest::testHome().getChildFile (name); }

        // The service's result code for the frame, handed over directly, and the reply length it made.
        int resultOf (Bytes frame, int& replyLength)
        {
            // replyLength goes in as the room available, 256 bytes, and comes back as the length
            // of the reply made, 0 when there is none.
            juce::uint8 reply[256] {};
            replyLength = (int) sizeof (reply);
            // The length handed over is N, without start and end byte: a 26-byte frame is passed
            // as 24.
            const int length = (int) frame.size() - 2;
            return service->XhandleTCPFrame (frame.data(), length, reply, replyLength);
        }

        // Declared first and so destroyed last, which keeps the capture alive while the members
        // below are torn down. Level 4 is needed for the "Ignored." lines counted further down.
        nettest::LogCapture log { 4 };
        LocalInterface local { kLocalMac };
        // Saved while the fixture is constructed, before a test can replace it.
        std::shared_ptr<XHalvorinDeviceID> savedSystemDevice = XSystemSettings::XgetSystemSettings().systemDeviceID.get();
        PanelListener listener;
        std::unique_ptr<XHalvorinService> service;
        std::unique_ptr<XTCPServer> server;
        std::unique_ptr<Peer> peer;
    };

}

// --- segmented transfers -------------------------------------------------------------------------

TEST_F (PCPanelTest, presetTransferStoresItsSegmentsInOrderAndAnswersEachStep)
{
    struct Step
    {
        Bytes frame;
        juce::uint16 reply, w1, w2;
    };
    // Each reply repeats the command with bit 15 set, so 0x002C becomes 0x802C, along with both
    // words. The first word stays 5; the second is the segment number from 0, and in the end
    // command it is 3, the number of segments sent.
    const Step steps[] {
        { cpu (0x002C, 5, 0), 0x802C, 5, 0 },
        { cpu (0x002E, 5, 0, "abc"), 0x802E, 5, 0 },
        { cpu (0x002E, 5, 1, "defg"), 0x802E, 5, 1 },
        { cpu (0x002E, 5, 2, "hi"), 0x802E, 5, 2 },
        { cpu (0x0030, 5, 3), 0x8030, 5, 3 },
    };
    for (const auto& step : steps)
    {
        const auto r = peer->exchange (step.frame);
        expectReplyHeader (r, 26);
        // The ASSERT inside the helper does not end this test; without this return the accessors
        // would read past a short or empty reply.
        if (r.bytes.size() != 26)
            return;
        EXPECT_EQ (r.type(), kCPU);
        EXPECT_EQ (r.command(), step.reply);
        EXPECT_EQ (r.w1(), step.w1);
        EXPECT_EQ (r.w2(), step.w2);
        EXPECT_EQ (r.result(), 0);
    }
    EXPECT_EQ (readFile (data ("TempPresetReceiveBuffer")), "abcdefghi");
    // The slot is free again after the end command, while the file remains for whoever uses it
    // next.
    EXPECT_FALSE (service->XisReceiveInProgress (XHalvorinService::XSLOT_PRESET));
}

TEST_F (PCPanelTest, everySlotWritesItsOwnTempFile)
{
    struct Slot
    {
        int slot;
        juce::uint16 begin, segment, end;
        const char* file;
    };
    // The command numbers follow no common pattern: the mini panel begins with 0x0039, but its
    // segments are 0x0033. A slot's three commands can therefore not be derived from its first.
    const Slot slots[] {
        { XHalvorinService::XSLOT_NETLIST, 0x0014, 0x0016, 0x0018, "TempNetlistReceiveBuffer" },
        { XHalvorinService::XSLOT_SCHEMATIC, 0x001C, 0x001E, 0x0020, "TempSchematicReceiveBuffer" },
        { XHalvorinService::XSLOT_FIRMWARE, 0x0022, 0x0024, 0x0026, "TempDigitalUpgradeReceiveBuffer" },
        { XHalvorinService::XSLOT_PRESET, 0x002C, 0x002E, 0x0030, "TempPresetReceiveBuffer" },
        { XHalvorinService::XSLOT_FILE, 0x003D, 0x003F, 0x0041, "TempFileReceiveBuffer" },
        { XHalvorinService::XSLOT_MINI_PANEL, 0x0039, 0x0033, 0x003B, "TempPanelMiniReceiveBuffer" },
    };
    for (const auto& s : slots)
    {
        SCOPED_TRACE (s.file);
        // The file name is part of the data, so a segment that landed in another slot's file would
        // show in the comparison.
        const std::string first = std::string (s.file) + " first|";
        const std::string second = std::string ("second of ") + s.file;
        const std::pair<Bytes, juce::uint16> exchanges[] {
            { cpu (s.begin), (juce::uint16) (s.begin | 0x8000) },
            { cpu (s.segment, 0, 0, first), (juce::uint16) (s.segment | 0x8000) },
            { cpu (s.segment, 0, 1, second), (juce::uint16) (s.segment | 0x8000) },
        };
        for (const auto& [frame, replyCommand] : exchanges)
        {
            const auto r = peer->exchange (frame);
            ASSERT_EQ (r.bytes.size(), 26u);
            EXPECT_EQ (r.command(), replyCommand);
            EXPECT_EQ (r.result(), 0);
        }
        EXPECT_TRUE (service->XisReceiveInProgress (s.slot));
        // Segments 0 and 1 have been taken, so 2 is next; the end sets the number back to 0 for
        // the next transfer.
        EXPECT_EQ (service->XgetExpectedSequence (s.slot), 2);

        const auto r = peer->exchange (cpu (s.end));
        ASSERT_EQ (r.bytes.size(), 26u);
        EXPECT_EQ (r.command(), s.end | 0x8000);
        EXPECT_EQ (r.result(), 0);
        EXPECT_FALSE (service->XisReceiveInProgress (s.slot));
        EXPECT_EQ (service->XgetExpectedSequence (s.slot), 0);
        EXPECT_EQ (readFile (data (s.file)), first + second);
    }
}

TEST_F (PCPanelTest, theFirmwareEndOfTheSystemsOwnLoadIsAnUnexpectedCommand)
{
    // A firmware transfer is under way, so the refusal of 0x0025 cannot come from an empty slot,
    // and the 0x0026 after it still has something to finish.
    ASSERT_EQ (peer->exchange (cpu (0x0022)).result(), 0);
    ASSERT_EQ (peer->exchange (cpu (0x0024, 0, 0, "image")).result(), 0);

    // 0x0025 gets no reply: the next frame the peer reads answers 0x0026.
    ASSERT_TRUE (peer->send (cpu (0x0025)));
    const auto r = peer->exchange (cpu (0x0026));
    ASSERT_EQ (r.bytes.size(), 26u);
    EXPECT_EQ (r.command(), 0x8026);
    EXPECT_EQ (r.result(), 0);
    EXPECT_EQ (readFile (data ("TempDigitalUpgradeReceiveBuffer")), "image");
    // The command is printed in hex, padded with blanks to four places, hence the two spaces
    // before 25. The count is taken before the direct call below, so it covers the frame sent over
    // the socket.
    EXPECT_EQ (log.count (1, "XHalvorinService->xhandleTCPCPUMessage: Unexpected CPU command received :0x  25"), 1);

    int replyLength = 0;
    // Silence on the socket does not show a reason, so the same frame is handed over directly to
    // read its result code.
    EXPECT_EQ (resultOf (cpu (0x0025), replyLength), XHalvorinService::XRESULT_UNEXPECTED_COMMAND);
    EXPECT_EQ (replyLength, 0);
}

TEST_F (PCPanelTest, segmentsAndEndsOutOfTurnAreAnsweredWithTheirCodes)
{
    struct Step
    {
        Bytes frame;
        int result;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        const char* file;             // the preset slot's temp file afterwards
        const char* logLine;          // a level-1 line written, or null
    };
    // 133 answers a begin while the slot is busy, 134 a segment or end without a transfer, and 136
    // a wrong number or an empty segment. After a 136 the expected number stays: in the first case
    // segment 1 is refused, segment 0 is then taken, and the file holds only "ok".
    const Case cases[] {
        { "segment 1 when 0 is expected, then segment 0",
          { { cpu (0x002C), 0 }, { cpu (0x002E, 0, 1, "xyz"), 136 }, { cpu (0x002E, 0, 0, "ok"), 0 }, { cpu (0x0030), 0 } },
          "ok", "XHalvorinService->xhandleBulkDataLoadMessage: Invalid sequence with size:3 Expecting sequence:0 Got sequence:1" },
        { "a repeated segment",
          { { cpu (0x002C), 0 }, { cpu (0x002E, 0, 0, "a"), 0 }, { cpu (0x002E, 0, 0, "a"), 136 }, { cpu (0x0030), 0 } },
          "a", "XHalvorinService->xhandleBulkDataLoadMessage: Invalid sequence with size:1 Expecting sequence:1 Got sequence:0" },
        { "a segment without data",
          { { cpu (0x002C), 0 }, { cpu (0x002E, 0, 0), 136 }, { cpu (0x0030), 0 } },
          "", "XHalvorinService->xhandleBulkDataLoadMessage: Invalid sequence with size:0 Expecting sequence:0 Got sequence:0" },
        { "a second begin of the slot, a begin of another",
          { { cpu (0x002C), 0 }, { cpu (0x002E, 0, 0, "kept"), 0 }, { cpu (0x002C), 133 }, { cpu (0x0014), 0 },
            { cpu (0x002E, 0, 1, "!"), 0 }, { cpu (0x0030), 0 }, { cpu (0x0018), 0 } },
          "kept!", nullptr },
        { "an end without begin", { { cpu (0x0030), 134 } }, "<missing>", nullptr },
        { "a segment without begin", { { cpu (0x002E, 0, 0, "lost"), 134 } }, "<missing>", nullptr },
        { "a second end", { { cpu (0x002C), 0 }, { cpu (0x0030), 0 }, { cpu (0x0030), 134 } }, "", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new service starts with free slots, which matters because a case may leave one busy if
        // it fails halfway.
        attach ({});
        // Without this, cases that expect "<missing>" would find the file of an earlier case.
        data ("TempPresetReceiveBuffer").deleteFile();
        for (const auto& step : c.steps)
        {
            const auto r = peer->exchange (step.frame);
            ASSERT_EQ (r.bytes.size(), 26u);
            // A refused step is answered with its own command and bit 15 as well; only the result
            // code tells it from an accepted one.
            EXPECT_EQ (r.command(), word (step.frame, 19) | 0x8000);
            EXPECT_EQ (r.result(), step.result);
        }
        EXPECT_EQ (readFile (data ("TempPresetReceiveBuffer")), c.file);
        if (c.logLine != nullptr)
            EXPECT_EQ (log.count (1, c.logLine), 1);
    }
}

TEST_F (PCPanelTest, aWrongSegmentLeavesTheFileEmptyUntilTheRightOneComes)
{
    ASSERT_EQ (peer->exchange (cpu (0x002C)).result(), 0);
    ASSERT_EQ (peer->exchange (cpu (0x002E, 0, 1, "early")).result(), 136);
    // The refusal does not end the transfer: the slot stays busy and still waits for segment 0.
    EXPECT_TRUE (service->XisReceiveInProgress (XHalvorinService::XSLOT_PRESET));
    EXPECT_EQ (data ("TempPresetReceiveBuffer").getSize(), 0);
    EXPECT_EQ (service->XgetExpectedSequence (XHalvorinService::XSLOT_PRESET), 0);
}

TEST_F (PCPanelTest, aTempFileThatCannotBeReplacedOrOpenedEndsTheTransfer)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::function<juce::String()> expectedLine;
    };
    const auto path = [this] { return data ("TempSchematicReceiveBuffer").getFullPathName(); };
    // Each case breaks a different step. A folder that is not empty cannot be deleted as a file,
    // nothing can be opened below a plain file, and without a data folder there is no path, so
    // that log line ends at the colon.
    const Case cases[] {
        { "a folder with a file in it at the temp file's place",
          [&] { ASSERT_TRUE (data ("TempSchematicReceiveBuffer").getChildFile ("inside").create().wasOk()); },
          [&] { return "XHalvorinService->xhandleBulkDataLoadMessage: Error deleting old temp file :" + path(); } },
        { "a data folder that is a file",
          [&] {
              ASSERT_TRUE (data ("plain").replaceWithText ("not a folder"));
              XSystemSettings::XgetSystemSettings().dataFolder = data ("plain").getFullPathName();
          },
          [&] { return "XHalvorinService->xhandleBulkDataLoadMessage: Error opening temp file :"
                       + data ("plain").getChildFile ("TempSchematicReceiveBuffer").getFullPathName(); } },
        { "no data folder",
          [&] { XSystemSettings::XgetSystemSettings().dataFolder = juce::String(); },
          [&] { return juce::String ("XHalvorinService->xhandleBulkDataLoadMessage: Error opening temp file :"); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto folder = morixtest::testHome().getFullPathName();
        c.arrange();
        const auto line = c.expectedLine().toStdString();
        const auto r = peer->exchange (cpu (0x001C));
        // Restored before the first ASSERT, so that a failing check cannot leave the settings
        // pointing at the broken folder for later tests.
        XSystemSettings::XgetSystemSettings().dataFolder = folder;
        ASSERT_EQ (r.bytes.size(), 26u);
        EXPECT_EQ (r.command(), 0x801C);
        EXPECT_EQ (r.result(), 135);
        EXPECT_EQ (log.count (1, line), 1);
        EXPECT_FALSE (service->XisReceiveInProgress (XHalvorinService::XSLOT_SCHEMATIC));
        // The slot was cleared: a segment finds no transfer, a new begin starts one.
        EXPECT_EQ (peer->exchange (cpu (0x001E, 0, 0, "x")).result(), 134);
        // Takes away the obstacle of the first case, so that the begin below can succeed; in the
        // other cases there may be nothing to delete.
        data ("TempSchematicReceiveBuffer").deleteRecursively();
        EXPECT_EQ (peer->exchange (cpu (0x001C)).result(), 0);
        EXPECT_EQ (peer->exchange (cpu (0x0020)).result(), 0);
    }
}

TEST_F (PCPanelTest, aNewBeginReplacesTheCompletedTempFile)
{
    // The second text is the shorter one, so a file that was overwritten but not emptied would
    // still show the tail of the first.
    for (const std::string text : { "the first, longer transfer", "second" })
    {
        ASSERT_EQ (peer->exchange (cpu (0x003D)).result(), 0);
        ASSERT_EQ (peer->exchange (cpu (0x003F, 0, 0, text)).result(), 0);
        ASSERT_EQ (peer->exchange (cpu (0x0041)).result(), 0);
        EXPECT_EQ (readFile (data ("TempFileReceiveBuffer")), text);
    }
}

TEST_F (PCPanelTest, aTempFileNeverGrowsPastItsMaximum)
{
    struct Case
    {
        std::vector<std::string> segments;
        std::vector<int> results;
        const char* file;
    };
    // With a maximum of 8 bytes, 5 + 3 fits exactly, 5 + 4 is refused with the second segment, and
    // 9 at once with the first. A refusal removes the whole file, including the part already
    // accepted.
    const Case cases[] {
        { { "12345", "678" }, { 0, 0 }, "12345678" },
        { { "12345", "6789" }, { 0, 135 }, "<missing>" },
        { { "123456789" }, { 135 }, "<missing>" },
    };
    attach ([] (XHalvorinService::XEndpoints& e) { e.maxReceiveFileBytes = 8; });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.segments.size());
        ASSERT_EQ (peer->exchange (cpu (0x0014)).result(), 0);
        for (size_t i = 0; i < c.segments.size(); ++i)
            EXPECT_EQ (peer->exchange (cpu (0x0016, 0, (juce::uint16) i, c.segments[i])).result(), c.results[i]);
        // A cleared slot takes no end; a running one ends normally.
        EXPECT_EQ (peer->exchange (cpu (0x0018)).result(), c.results.back() == 0 ? 0 : 134);
        EXPECT_EQ (readFile (data ("TempNetlistReceiveBuffer")), c.file);
    }
    // Two of the three cases pass the maximum, and each leaves one line.
    EXPECT_EQ (log.count (1, "XHalvorinService->xhandleBulkDataLoadMessage: Temp file would pass its maximum of 8 bytes :"
                                 + data ("TempNetlistReceiveBuffer").getFullPathName().toStdString()), 2);
}

TEST_F (PCPanelTest, twoPeersLoadDifferentKindsAtOnce)
{
    Peer second (server->XgetPort());
    ASSERT_TRUE (second.client.connected());
    // Runs on its own thread for each peer and only counts failures; the checks are made after
    // both threads have ended. The begin, 20 segments and the end are sent one by one, each after
    // the reply to the one before.
    const auto load = [] (Peer& p, juce::uint16 begin, juce::uint16 segment, juce::uint16 end, char letter, std::atomic<int>& failures) {
        std::vector<Bytes> frames { cpu (begin) };
        // The letter changes with the segment number, a, b, c, a and so on, so swapped neighbours
        // or data from the other peer's letters would show in the file.
        for (int i = 0; i < 20; ++i)
            frames.push_back (cpu (segment, 0, (juce::uint16) i, std::string (50, (char) (letter + i % 3))));
        frames.push_back (cpu (end));
        for (const auto& f : frames)
        {
            const auto r = p.exchange (f);
            // The size is tested first, because result() reads byte 18 and an empty reply has
            // none.
            if (r.bytes.size() != 26 || r.result() != 0)
                ++failures;
        }
    };
    std::atomic<int> failures { 0 };
    std::thread a ([&] { load (*peer, 0x0039, 0x0033, 0x003B, 'a', failures); });
    std::thread b ([&] { load (second, 0x001C, 0x001E, 0x0020, 'x', failures); });
    a.join();
    b.join();
    EXPECT_EQ (failures.load(), 0);

    std::string expectedA, expectedB;
    for (int i = 0; i < 20; ++i)
    {
        expectedA += std::string (50, (char) ('a' + i % 3));
        expectedB += std::string (50, (char) ('x' + i % 3));
    }
    EXPECT_EQ (readFile (data ("TempPanelMiniReceiveBuffer")), expectedA);
    EXPECT_EQ (readFile (data ("TempSchematicReceiveBuffer")), expectedB);
}

// --- CPU requests --------------------------------------------------------------------------------

TEST_F (PCPanelTest, resetAndCommand36AreAnsweredLikeARemoteReset)
{
    // Both commands are answered with 0x8001; 0x0036 is thus an exception to the rule that a reply
    // repeats its command with bit 15 set. The two words come back unchanged.
    for (const juce::uint16 command : { 0x0001, 0x0036 })
    {
        SCOPED_TRACE (command);
        const auto r = peer->exchange (cpu (command, 0x0102, 0xA0B0));
        expectReplyHeader (r, 26);
        if (r.bytes.size() != 26)
            return;
        EXPECT_EQ (r.command(), 0x8001);
        EXPECT_EQ (r.w1(), 0x0102);
        EXPECT_EQ (r.w2(), 0xA0B0);
        EXPECT_EQ (r.result(), 0);
    }
    EXPECT_TRUE (listener.calls().empty());
}

TEST_F (PCPanelTest, aNameRequestRenamesAndSavesTheSystemDevice)
{
    // The test keeps its own pointer to the record, so it can see that the service changed this
    // very object.
    auto record = std::make_shared<XHalvorinDeviceID>();
    record->XsetName ("Before");
    XSystemSettings::XgetSystemSettings().systemDeviceID = record;

    const auto r = peer->exchange (cpu (0x000B, 3, 4, field ("Lobby", 32)));
    expectReplyHeader (r, 26);
    ASSERT_EQ (r.bytes.size(), 26u);
    EXPECT_EQ (r.command(), 0x800B);
    EXPECT_EQ (r.w1(), 3);
    EXPECT_EQ (r.w2(), 4);
    EXPECT_EQ (r.result(), 0);
    {
        // The record is shared with the service, so its name is read under the system device lock;
        // the block releases the lock before the file is read.
        std::lock_guard<std::recursive_mutex> l (XSystemSettings::XgetSystemDeviceLock());
        EXPECT_EQ (record->XgetName(), "Lobby");
    }
    const auto saved = readFile (data ("SystemDevice.xml"));
    EXPECT_NE (saved.find ("NAME=\"Lobby\""), std::string::npos) << saved;
    EXPECT_EQ (saved.find ("Before"), std::string::npos);
}

TEST_F (PCPanelTest, aNameThatCannotBeSavedIsAnsweredAsAFileError)
{
    // Without a system device there is nothing to rename or save. The request is still answered,
    // with 137, and no file appears.
    XSystemSettings::XgetSystemSettings().systemDeviceID = nullptr;
    const auto r = peer->exchange (cpu (0x000B, 0, 0, field ("Lobby", 32)));
    ASSERT_EQ (r.bytes.size(), 26u);
    EXPECT_EQ (r.command(), 0x800B);
    EXPECT_EQ (r.result(), 137);
    EXPECT_EQ (log.count (1, "XHalvorinService->xhandleTCPCPUMessage: Error saving the system device file"), 1);
    EXPECT_FALSE (data ("SystemDevice.xml").exists());
}

TEST_F (PCPanelTest, anActionRequestReachesTheListenersWithItsByte)
{
    // Only the value 1 means on; 2 counts as off, just like 0.
    const std::pair<juce::uint8, const char*> cases[] { { 1, "action on" }, { 0, "action off" }, { 2, "action off" } };
    std::vector<std::string> expected;
    for (const auto& [action, call] : cases)
    {
        const auto r = peer->exchange (cpu (0x000D, 0, 0, std::string (1, (char) action)));
        ASSERT_EQ (r.bytes.size(), 26u);
        EXPECT_EQ (r.command(), 0x800D);
        EXPECT_EQ (r.result(), 0);
        expected.push_back (call);
    }
    EXPECT_EQ (listener.calls(), expected);
}

TEST_F (PCPanelTest, framesWithoutAnAnswerGetNoReply)
{
    // Ten payload bytes make a frame of 19 + 10 + 1 = 30, while a DSP write needs 14 address and 4
    // value bytes, 38 in all.
    Bytes shortDSP = request (kDSP, Bytes (10, 0));
    struct Case
    {
        const char* name;
        Bytes frame;
        int result;
        int level;
        const char* line;
    };
    // Unknown commands and payload types have codes of their own and a level-1 line; frames that
    // are too short give XRESULT_NONE and a level-4 line. The name request needs 19 + 6 + 32 + 1 =
    // 58 bytes, but with "Lob" it has only 29.
    const Case cases[] {
        { "an unknown CPU command", cpu (0x0099), 131, 1,
          "XHalvorinService->xhandleTCPCPUMessage: Unexpected CPU command received :0x  99" },
        { "an unknown payload type", request (7, Bytes (6, 0)), 130, 1, "XHalvorinService->XtcpMessageHandler: Unexpected Payload :7" },
        { "an unknown PC-data command", pcData (0x8206, "x", "data"), 131, 1,
          "XHalvorinService->xhandleTCPPCConfigMessage: Unexpected CPU command received :0x8206" },
        { "a DSP write without its value", shortDSP, XHalvorinService::XRESULT_NONE, 4,
          "XHalvorinService->XtcpMessageHandler: DSP write frame of 30 bytes shorter than 38. Ignored." },
        { "a name request without its name", cpu (0x000B, 0, 0, "Lob"), XHalvorinService::XRESULT_NONE, 4,
          "XHalvorinService->XtcpMessageHandler: Device name frame of 29 bytes shorter than 58. Ignored." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Only the second frame is answered.
        ASSERT_TRUE (peer->send (c.frame));
        // The 77 marks this request. A reply to the frame before it would be read first and would
        // not carry the 77, so the silence is proved without waiting for a timeout.
        const auto r = peer->exchange (cpu (0x0001, 0, 77));
        ASSERT_EQ (r.bytes.size(), 26u);
        EXPECT_EQ (r.command(), 0x8001);
        EXPECT_EQ (r.w2(), 77);
        EXPECT_EQ (log.count (c.level, c.line), 1);

        int replyLength = -1;
        // The direct call shows the code the peer never sees, and a reply length of 0 confirms
        // that no answer was built.
        EXPECT_EQ (resultOf (c.frame, replyLength), c.result);
        EXPECT_EQ (replyLength, 0);
    }
    EXPECT_TRUE (listener.calls().empty());
    EXPECT_FALSE (data ("x").exists());
}

// --- DSP writes ----------------------------------------------------------------------------------

TEST_F (PCPanelTest, aDSPWriteReachesTheListenersAndIsAnsweredWithItsAddress)
{
    // 0x8102 without bit 15 is 0x0102, or 258: this is the id in the reply and in the listener's
    // line.
    auto written = address ("GAIN1", 3, 0x8102, 1, 2, 4);     // bit 15: the write flag
    Bytes payload = written;
    // The value travels as 32 bits, FF FF FF FB for -5, and has to reach the listener as a signed
    // number again.
    append32 (payload, (juce::uint32) -5);

    const auto r = peer->exchange (request (kDSP, payload));
    // 19 header bytes, 14 address bytes and the end byte; the reply does not repeat the value.
    expectReplyHeader (r, 34);
    ASSERT_EQ (r.bytes.size(), 34u);
    EXPECT_EQ (r.type(), kDSP);
    EXPECT_EQ (r.result(), 0);
    EXPECT_EQ (Bytes (r.bytes.begin() + 19, r.bytes.begin() + 33), address ("GAIN1", 3, 0x0102, 1, 2, 4));
    EXPECT_EQ (listener.calls(), std::vector<std::string> { "dsp 1b2c000042 GAIN1 3 258 1 2 4 = -5" });
}

TEST_F (PCPanelTest, aDSPMultiWriteReportsAtMost70EntriesAndAnswersWithTheLast)
{
    struct Case
    {
        const char* name;
        bool proxies;
        int announced, carried;
        int reported;                  // entries that reach the listeners; the last one answers
    };
    // The number of entries reported is limited by 70, by the announced count and by the data
    // present: 5 announced with 2 carried gives 2. Without proxies none is reported, whatever the
    // frame holds.
    const Case cases[] {
        { "100 announced and carried", true, 100, 100, 70 },
        { "3 entries", true, 3, 3, 3 },
        { "5 announced, 2 carried", true, 5, 2, 2 },
        { "nobody has proxies", false, 3, 3, 0 },
        { "no entries", true, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        attach ({});
        listener.hasProxies = c.proxies;
        // The listener outlives each attach and keeps its old calls, so only the growth since this
        // point is compared.
        const auto before = listener.calls().size();

        Bytes payload;
        append16 (payload, (juce::uint16) c.announced);
        for (int i = 0; i < c.carried; ++i)
        {
            // Name, id, channel and value all depend on i, so the reply and the last call show
            // exactly which entry was handled last. Of 100 entries that is M69, with id 269,
            // channel 69 and value 1069.
            const auto a = address ("M" + std::to_string (i), 1, (juce::uint16) (200 + i), (juce::uint8) i, 0, 9);
            payload.insert (payload.end(), a.begin(), a.end());
            append32 (payload, (juce::uint32) (1000 + i));
        }
        const auto r = peer->exchange (request (kDSPMulti, payload));
        expectReplyHeader (r, 34);
        ASSERT_EQ (r.bytes.size(), 34u);
        EXPECT_EQ (r.type(), kDSP);
        EXPECT_EQ (r.result(), 0);
        // Is -1 when nothing was reported; the conditions below keep it from being used then, and
        // 14 zero bytes are expected in place of an address.
        const auto last = c.reported - 1;
        EXPECT_EQ (Bytes (r.bytes.begin() + 19, r.bytes.begin() + 33),
                   c.reported == 0 ? Bytes (14, 0) : address ("M" + std::to_string (last), 1, (juce::uint16) (200 + last), (juce::uint8) last, 0, 9));

        const auto calls = listener.calls();
        ASSERT_EQ (calls.size() - before, (size_t) c.reported);
        if (c.reported > 0)
            EXPECT_EQ (calls.back(), "dsp 1b2c000042 M" + std::to_string (last) + " 1 " + std::to_string (200 + last) + " "
                                         + std::to_string (last) + " 0 9 = " + std::to_string (1000 + last));
    }
}

// --- PC data -------------------------------------------------------------------------------------

TEST_F (PCPanelTest, pcDataFilesReplaceTheirFilesAndTellTheListeners)
{
    struct Case
    {
        juce::uint16 command;
        const char* name;
        const char* file;
        juce::uint16 reply;
        const char* call;
    };
    // The reply is the command plus one, since bit 15 is already set in the request. Only 0x8202
    // uses the name in the frame; the other two write to fixed names, and the "ignored" ones must
    // not appear.
    const Case cases[] {
        { 0x8200, "ignored.xml", "ControlPanelConfig.xml", 0x8201, "panel config" },
        { 0x8202, "logo.png", "logo.png", 0x8203, "panel config" },
        { 0x8204, "ignored.zip", "DorvanControlFW.zip", 0x8205, "control firmware" },
    };
    std::vector<std::string> expectedCalls;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        // The old content is longer than the new, so a file that was only partly overwritten would
        // fail the comparison.
        ASSERT_TRUE (data (c.file).replaceWithText ("an older and much longer file that the load replaces"));
        std::string content = std::string ("content of ") + c.file;
        // The explicit length keeps the leading zero byte. 0x05 and 0x04 are also the end and
        // start bytes of a frame, so the data must be delimited by its length and not by searching
        // for them.
        content += std::string ("\0\x05\x04\xFF", 4);

        const auto r = peer->exchange (pcData (c.command, c.name, content));
        expectReplyHeader (r, 26);
        ASSERT_EQ (r.bytes.size(), 26u);
        EXPECT_EQ (r.type(), kCPU);
        EXPECT_EQ (r.command(), c.reply);
        EXPECT_EQ (r.w1(), 0);
        EXPECT_EQ (r.w2(), 0);
        EXPECT_EQ (r.result(), 0);
        EXPECT_EQ (readFile (data (c.file)), content);
        EXPECT_FALSE (data (juce::String ("temp_") + c.file).exists());
        expectedCalls.push_back (c.call);
        // The list grows with each round, which also shows that one file leads to exactly one
        // call.
        EXPECT_EQ (listener.calls(), expectedCalls);
    }
    EXPECT_FALSE (data ("ignored.xml").exists());
    EXPECT_FALSE (data ("ignored.zip").exists());
}

TEST_F (PCPanelTest, anImageNameThatIsNotOnePlainFileNameIsRefused)
{
    // The folder exists, so "sub/inner.png" could really be written there; the refusal must come
    // from the name and not from a missing folder.
    ASSERT_TRUE (data ("sub").createDirectory().wasOk());
    const auto before = listing (morixtest::testHome());
    // The second text is the name as logged: control characters appear as question marks, so a
    // name from the network cannot break the log line. The other names are shown unchanged.
    const std::pair<std::string, std::string> names[] {
        { "../escaped.png", "../escaped.png" },
        { "/escaped.png", "/escaped.png" },
        { "sub/inner.png", "sub/inner.png" },
        { "sub\\inner.png", "sub\\inner.png" },
        { "C:escaped.png", "C:escaped.png" },
        { ".", "." },
        { "..", ".." },
        { "", "" },
        { "bad\x01one.png", "bad?one.png" },
        { "bad\x1Ftwo.png", "bad?two.png" },
        { "bad\x7Fthree.png", "bad?three.png" },
    };
    for (const auto& [name, shown] : names)
    {
        SCOPED_TRACE (name);
        const auto r = peer->exchange (pcData (0x8202, name, "image bytes"));
        ASSERT_EQ (r.bytes.size(), 26u);
        EXPECT_EQ (r.command(), 0x8203);
        EXPECT_EQ (r.result(), 137);
        EXPECT_EQ (log.count (1, "XHalvorinService::xhandleTCPPCConfigMessage: refused file name:" + shown), 1);
    }
    EXPECT_EQ (listing (morixtest::testHome()), before);
    // The listing covers only what lies below the data folder, so the place "../escaped.png" would
    // reach is looked at separately.
    EXPECT_FALSE (morixtest::testHome().getParentDirectory().getChildFile ("escaped.png").exists());
    EXPECT_TRUE (listener.calls().empty());
}

TEST_F (PCPanelTest, aPCDataFileBeyondItsMaximumIsRefusedAndTheOldOneKept)
{
    attach ([] (XHalvorinService::XEndpoints& e) { e.maxPCDataFileBytes = 16; });
    ASSERT_TRUE (data ("DorvanControlFW.zip").replaceWithText ("old firmware"));

    // 17 bytes are one over the limit of 16, and the 16 bytes sent further down are accepted, so
    // the limit itself is allowed. The refusal leaves the old file and tells no listener.
    EXPECT_EQ (peer->exchange (pcData (0x8204, "", std::string (17, 'z'))).result(), 137);
    EXPECT_EQ (readFile (data ("DorvanControlFW.zip")), "old firmware");
    EXPECT_TRUE (listener.calls().empty());
    EXPECT_EQ (log.count (1, "XHalvorinService::xhandleTCPPCConfigMessage: file of 17 bytes larger than the maximum of 16 bytes:DorvanControlFW.zip"), 1);

    EXPECT_EQ (peer->exchange (pcData (0x8204, "", std::string (16, 'z'))).result(), 0);
    EXPECT_EQ (readFile (data ("DorvanControlFW.zip")), std::string (16, 'z'));
    EXPECT_EQ (listener.calls(), std::vector<std::string> { "control firmware" });
}

TEST_F (PCPanelTest, aPCDataFileThatCannotBeReplacedKeepsWhatWasThere)
{
    struct Case
    {
        const char* name;
        juce::uint16 command;
        const char* file;
        const char* line;
        const char* blocker;           // a folder (with a file in it) made at this name
    };
    // The new data goes to a file with the prefix temp_ first and then replaces the target. The
    // first case blocks the temporary name, the other two the target itself; the log line is
    // worded as a removal error in all three.
    const Case cases[] {
        { "the temporary file cannot be made", 0x8200, "ControlPanelConfig.xml",
          "XHalvorinService::xhandleTCPPCConfigMessage: error removing old config File:ControlPanelConfig.xml", "temp_ControlPanelConfig.xml" },
        { "the image cannot be replaced", 0x8202, "logo.png",
          "XHalvorinService::xhandleTCPPCConfigMessage: error removing old iamge File:logo.png", "logo.png" },
        { "the firmware cannot be replaced", 0x8204, "DorvanControlFW.zip",
          "XHalvorinService::xhandleTCPPCConfigMessage: error removing old firmware File:DorvanControlFW.zip", "DorvanControlFW.zip" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A folder with a file in it can neither be opened as a file nor be replaced by one, so it
        // blocks the name.
        ASSERT_TRUE (data (c.blocker).getChildFile ("inside").create().wasOk());
        ASSERT_TRUE (data (c.blocker).getChildFile ("inside").replaceWithText ("blocker"));
        // True only when the temporary name is blocked; in the other cases the target's name is
        // taken by the folder, and there is no old file whose content could be compared.
        const bool targetIsFile = juce::String (c.blocker) != c.file;
        if (targetIsFile)
            ASSERT_TRUE (data (c.file).replaceWithText ("what was there"));

        const auto r = peer->exchange (pcData (c.command, c.file, "new bytes"));
        ASSERT_EQ (r.bytes.size(), 26u);
        EXPECT_EQ (r.command(), c.command + 1);
        EXPECT_EQ (r.result(), 137);
        EXPECT_EQ (log.count (1, c.line), 1);
        if (targetIsFile)
            EXPECT_EQ (readFile (data (c.file)), "what was there");
        // The obstacle must survive as well: a replacement that deleted the folder and its content
        // would be just as wrong as a lost file.
        EXPECT_EQ (readFile (data (c.blocker).getChildFile ("inside")), "blocker");
        data (c.blocker).deleteRecursively();
    }
    EXPECT_TRUE (listener.calls().empty());
}

TEST (HalvorinPCPanelNames, onlyOnePlainFileNameIsAccepted)
{
    // Only "." and ".." are special among the names made of dots, so "..." and "a..b" pass.
    // Separators of both kinds, the colon and control characters are refused anywhere in the name.
    const std::pair<const char*, bool> cases[] {
        { "logo.png", true }, { "Panel Image 1.jpg", true }, { ".hidden", true }, { "...", true }, { "a..b", true },
        { "", false }, { ".", false }, { "..", false }, { "a/b", false }, { "/a", false }, { "a\\b", false },
        { "C:a", false }, { "tab\there", false }, { "new\nline", false }, { "del\x7f", false },
    };
    for (const auto& [name, accepted] : cases)
        EXPECT_EQ (XHalvorinService::XisPlainFileName (name), accepted) << name;
    // 0x85 is a control character above the ASCII range, while the ü in the next name lies above
    // it too and is accepted; characters outside ASCII are thus not refused as such.
    EXPECT_FALSE (XHalvorinService::XisPlainFileName (juce::String::charToString ((juce::juce_wchar) 0x85)));
    EXPECT_TRUE (XHalvorinService::XisPlainFileName (juce::String::fromUTF8 ("B\xc3\xbchne.png")));
}
