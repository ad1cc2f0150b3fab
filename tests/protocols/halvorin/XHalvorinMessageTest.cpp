/*
 * Checks how CPU and extended messages build, bind, validate and read frames, directly on byte
 * buffers. A message first gets a buffer, its own through initOwn or a caller's through bindFrame;
 * the loads then write command words and addresses into it, and the update comes last, with
 * length, checksum and end byte. A frame is 0x04, a big-endian length N, the checksum in byte 3,
 * the transport, two addresses, payload type, result code, payload and 0x05, so it takes N + 2
 * bytes. Refused calls are recognised by their return value and by the log line they leave.
 */
#include "HalvorinTestSupport.h"
#include <functional>

using namespace halvorintest;

namespace
{
    // The three CPU words alone (the command message of the catalogue).
    class CommandMessage : public XHalvorinCPUMessage
    {
    public:
        // Three words are six payload bytes, which gives N = 18 + 6 = 24 and a frame of 26 bytes.
        CommandMessage() { xsetPayload (std::make_unique<XHalvorinCPUPayload>()); }
    };

    // A payload counted only by extended frames, of a chosen size.
    class ExtendedPayload : public XHalvorinCPUPayload
    {
    public:
        // The size enters the length as 18 + size: 142 gives the 160 expected further down, while
        // 1200 gives 1218 and no longer fits the 1000-byte buffer there.
        juce::uint32 XgetExtendedPayloadSize() const override { return extendedSize; }
        juce::uint32 extendedSize = 42;
    };

    // Answers the extended mark for both 16-bit sizes. No buffer can be allocated from that, so
    // initOwn leaves the message without one, and the real length goes into a 32-bit field of the
    // frame.
    class ExtendedMessage : public XHalvorinCPUMessage
    {
    public:
        ExtendedMessage()
        {
            auto p = std::make_unique<ExtendedPayload>();
            // Taken before the move empties p; through this pointer a test changes extendedSize
            // after the message has received the payload.
            payload = p.get();
            xsetPayload (std::move (p));
        }
        juce::uint16 XgetMessageLength() const override { return XEXTENDED_MARK; }
        juce::uint16 XgetBufferSize() const override { return XEXTENDED_MARK; }
        ExtendedPayload* payload = nullptr;
    };

    // The length 0x0018 is 24 for 26 bytes. Bytes 1 to 24 without byte 3 add up to 1876, and 1876
    // - 7 * 256 = 84, the 0x54 in byte 3.
    const Bytes deviceInfoRequest = hex ("04 00 18 54 02 00 1B 2C 3D 4E 5F FF FF FF FF FF FF 01 00 00 0E 00 00 00 00 05");

    // Needs a LocalInterface alive in the caller: the source address comes from it, and without
    // one those six bytes would be zeros.
    Bytes buildDeviceInfoRequest (CommandMessage& m, juce::uint8 garbageInByte3 = 0)
    {
        initOwn (m);
        m.XloadCommand (0x000E, 0, 0);
        m.XloadMACAddresses (mac ("FF-FF-FF-FF-FF-FF"));
        m.XloadTransportType (XHalvorinMessage::XTRANSPORT_UDP);
        juce::uint32 size = 0;
        // Written after the loads and just before the update, so the sum is formed while the
        // garbage is still in place; a sum that took in byte 3 would change with it.
        m.XgetBuffer (size)[3] = garbageInByte3;
        EXPECT_EQ (m.XupdateMessageLengthAndCRC(), 24);
        return frameOf (m);
    }
}

TEST (HalvorinFrame, DeviceInfoRequestIsTheWorkedFrameWhateverByte3HeldBefore)
{
    LocalInterface local;
    for (const juce::uint8 garbage : { 0x00, 0x54, 0xA7, 0xFF })
    {
        CommandMessage m;
        EXPECT_EQ (buildDeviceInfoRequest (m, garbage), deviceInfoRequest) << (int) garbage;
        EXPECT_EQ (m.XreadMessageLength(), 24);
        EXPECT_EQ (m.XgetBufferSize(), 26);
        EXPECT_TRUE (m.XvalidateMessageCRC());
        EXPECT_EQ (m.XcalculateMessageCRC(), 0x54);
    }
}

TEST (HalvorinFrame, ByteThreeAlteredAfterTheUpdateFailsValidationWithStoredThenComputed)
{
    nettest::LogCapture log;
    LocalInterface local;
    CommandMessage m;
    buildDeviceInfoRequest (m);
    juce::uint32 size = 0;
    // 0x55 is 85, one more than the computed 84; the log line names the stored value first.
    m.XgetBuffer (size)[3] = 0x55;
    EXPECT_FALSE (m.XvalidateMessageCRC());
    EXPECT_EQ (log.count (1, "XHalvorinMessage->XvalidateMessageCRC: Invalid CRC value 85 expected 84"), 1);
}

TEST (HalvorinFrame, ValidationNeverReadsPastTheBufferWhenTheLengthClaimsMore)
{
    nettest::LogCapture log;
    // A 26-byte frame whose length word claims 2000 bytes.
    Bytes received = deviceInfoRequest;
    // 0x07D0 is 2000. Binding accepts the frame all the same, so the validation itself has to
    // compare the claimed length with the 26 bytes of the buffer before it sums anything.
    received[1] = 0x07;
    received[2] = 0xD0;
    CommandMessage m;
    bindFrame (m, received);
    ASSERT_TRUE (m.XhasBuffer());
    EXPECT_FALSE (m.XvalidateMessageCRC());
    EXPECT_EQ (log.countStartingWith ("XHalvorinMessage->XvalidateMessageCRC: Message length 2000"), 1);
    juce::uint32 size = 0;
    EXPECT_EQ (m.XgetMessageBuffer (size), received.data());
    EXPECT_EQ (size, 26u);
}

TEST (HalvorinFrame, CallerBufferOfNPlusOneFailsAndNPlusTwoSucceeds)
{
    nettest::LogCapture log;
    // With N = 24 the end byte belongs at index 25, so 26 bytes are the least that fit; 25 would
    // hold everything but the end byte.
    for (const size_t size : { (size_t) 25, (size_t) 26 })
    {
        Bytes buffer (size, 0xEE);
        CommandMessage m;
        bindFrame (m, buffer);
        m.XloadCommand (0x000E, 0, 0);
        const auto n = m.XupdateMessageLengthAndCRC();
        if (size == 25)
        {
            EXPECT_EQ (n, 0);
            // The fill value is still in byte 0, so the size is tested before the start byte is
            // written.
            EXPECT_EQ (buffer[0], 0xEE) << "nothing written on failure";
            EXPECT_EQ (log.count (1, "XHalvorinMessage->XupdateMessageLengthAndCRC: Message length larger than buffer"), 1);
        }
        else
        {
            EXPECT_EQ (n, 24);
            EXPECT_EQ (buffer[0], 0x04);
            EXPECT_EQ (buffer[25], 0x05);
        }
    }
}

TEST (HalvorinFrame, ExtendedMessageNeedsACallerBufferLargeEnough)
{
    nettest::LogCapture log;
    {
        ExtendedMessage m;
        initOwn (m);
        EXPECT_FALSE (m.XhasBuffer());
        EXPECT_EQ (log.count (1, "XHavlorinMessage->XinitializeMessage: Message cannot create buffer for Extended message. Need to provie buffer to this message."), 1);
        EXPECT_EQ (m.XupdateExtendedMessageLengthAndCRC(), 0u);
        EXPECT_EQ (log.count (1, "XHalvorinMessage->XupdateExtendedMessageLengthAndCRC: Invalid Buffer"), 1);
    }
    {
        Bytes buffer (1000, 0);
        ExtendedMessage m;
        m.payload->extendedSize = 1200;
        bindFrame (m, buffer);
        EXPECT_EQ (m.XupdateExtendedMessageLengthAndCRC(), 0u);
        EXPECT_EQ (log.count (1, "XHalvorinMessage->XupdateExtendedMessageLengthAndCRC: Message length larger than buffer"), 1);
        EXPECT_EQ (buffer[0], 0);
    }
    {
        Bytes buffer (1000, 0);
        ExtendedMessage m;
        m.payload->extendedSize = 42 + 100;
        bindFrame (m, buffer);
        // This load writes zeros into the second and third word. The update has to follow it,
        // because it puts the 32-bit length into the same four bytes, 21 to 24.
        m.XloadCommand (0x8200, 0, 0);
        const auto l = m.XupdateExtendedMessageLengthAndCRC();
        ASSERT_EQ (l, 160u);
        EXPECT_EQ (Bytes (buffer.begin(), buffer.begin() + 3), hex ("04 FF FF"));
        EXPECT_EQ (Bytes (buffer.begin() + 21, buffer.begin() + 25), hex ("00 00 00 A0"));
        // 19 header bytes and 142 payload bytes put the end byte at index 161, one past the length
        // of 160.
        EXPECT_EQ (buffer[161], 0x05);
        EXPECT_EQ (buffer[3], XHalvorinMessage::XcomputeChecksum (buffer.data(), 160));
        EXPECT_EQ (m.XcalculateExtendedMessageCRC(), buffer[3]);
        EXPECT_EQ (m.XreadExtendedMessageLength(), 160u);
    }
}

TEST (HalvorinFrame, OwnBufferIsReplacedOnReinitialisationAndABorrowedOneNeverReleased)
{
    Bytes borrowed (40, 0xAB);
    {
        CommandMessage m;
        initOwn (m);
        EXPECT_TRUE (m.XownsBuffer());
        initOwn (m);   // the first own buffer is released (the sanitizer checks the rest)
        EXPECT_TRUE (m.XownsBuffer());
        bindFrame (m, borrowed);
        EXPECT_FALSE (m.XownsBuffer());
        juce::uint32 size = 0;
        EXPECT_EQ (m.XgetBuffer (size), borrowed.data());
        EXPECT_EQ (size, 40u);
        initOwn (m);
        EXPECT_NE (m.XgetBuffer (size), borrowed.data());
        // Bound once more so that the destructor runs while the message holds the borrowed buffer,
        // which is the case the checks after the block are about.
        bindFrame (m, borrowed);
    }   // destroying the message leaves the borrowed bytes alone
    EXPECT_EQ (borrowed[0], 0xAB);
    EXPECT_EQ (borrowed[17], 1) << "the CPU branch writes its payload type";
    EXPECT_EQ (borrowed[18], 0) << "binding clears the result code";
    EXPECT_EQ (borrowed[39], 0xAB);
}

TEST (HalvorinFrame, ReceivedFrameShorterThanHeaderAndEndByteIsNotBound)
{
    nettest::LogCapture log;
    // The length 0x11 is 17 and agrees with 19 bytes, so the frame is refused for its size alone:
    // the smallest one has 19 header bytes and the end byte, 20 in all.
    Bytes shortFrame = hex ("04 00 11 00 02 00 1B 2C 3D 4E 5F FF FF FF FF FF FF 01 05");   // 19 bytes
    const Bytes before = shortFrame;
    CommandMessage m;
    bindFrame (m, shortFrame);
    EXPECT_FALSE (m.XhasBuffer());
    EXPECT_EQ (shortFrame, before) << "nothing written into a frame that was refused";
    // 7 is a marker: a read that finds no words leaves its arguments as they were.
    juce::uint16 command = 7, preset = 7, sequence = 7;
    m.XreadCommand (command, preset, sequence);
    EXPECT_EQ (command, 7);
    EXPECT_EQ (log.count (1, "XHalvorinMessage->XinitializeMessage: Message buffer too short 19"), 1);
}

TEST (HalvorinFrame, ReadsOfAFrameShorterThanThePayloadStayInsideIt)
{
    // A 20-byte frame (N = 18, no payload) bound as a command message: the words are not there.
    Bytes frame = hex ("04 00 12 00 02 00 00 00 00 00 01 00 00 00 00 00 00 01 00 05");
    CommandMessage m;
    bindFrame (m, frame);
    ASSERT_TRUE (m.XhasBuffer());
    juce::uint16 command = 7, preset = 7, sequence = 7;
    m.XreadCommand (command, preset, sequence);
    EXPECT_EQ (command, 7);
    // The command word would start at offset 19, where this frame has its end byte; its high byte
    // 0x00 would then replace the 0x05.
    m.XloadCommand (1, 2, 3);
    EXPECT_EQ (frame[19], 0x05) << "nothing written over the end byte";
}

TEST (HalvorinFrame, ResizeRebindsThePayloadToABufferOfTheMessageLength)
{
    CommandMessage m;
    Bytes borrowed (100, 0);
    bindFrame (m, borrowed);
    m.XresizeMessageBuffer();
    EXPECT_TRUE (m.XownsBuffer());
    // The new size follows from the message length, 24 + 2, and not from the 100 bytes bound
    // before.
    EXPECT_EQ (wholeBuffer (m).size(), 26u);
    m.XloadCommand (0x0031, 5, 0);
    m.XloadMACAddresses (nullptr);
    ASSERT_EQ (m.XupdateMessageLengthAndCRC(), 24);
    const auto frame = frameOf (m);
    EXPECT_EQ (Bytes (frame.begin() + 19, frame.begin() + 25), hex ("00 31 00 05 00 00"));
    EXPECT_EQ (frame[17], 0) << "the payload type of the new buffer stays 0";
    EXPECT_EQ (borrowed[19], 0) << "the borrowed buffer no longer written";
}

TEST (HalvorinFrame, AddressesWithoutDeviceOrLocalInterfaceAreZeros)
{
    CommandMessage m;
    initOwn (m);
    juce::uint32 size = 0;
    auto* buffer = m.XgetBuffer (size);
    // Filled with 0x77 first, so that zeros found afterwards were written by the call and were not
    // there from the start.
    std::fill (buffer + 5, buffer + 17, (juce::uint8) 0x77);
    m.XloadMACAddresses (nullptr);
    EXPECT_EQ (Bytes (buffer + 5, buffer + 17), Bytes (12, 0));
    EXPECT_FALSE (XHalvorinMessage::XisMessageFromLocalInterface (buffer));

    // From here on a local address exists: it goes into bytes 5 to 10 as the source, and the given
    // address into bytes 11 to 16.
    LocalInterface local;
    m.XloadMACAddresses (mac ("00-1B-2C-00-00-01"));
    EXPECT_EQ (Bytes (buffer + 5, buffer + 17), hex ("00 1B 2C 3D 4E 5F 00 1B 2C 00 00 01"));
    EXPECT_TRUE (XHalvorinMessage::XisMessageFromLocalInterface (buffer));
    EXPECT_EQ (m.XgetSourceMACAddress(), buffer + 5);
}

TEST (HalvorinFrame, StaticGettersCheckTheLengthFirst)
{
    nettest::LogCapture log;
    Bytes frame = hex ("04 00 18 00 02 00 1B 2C 3D 4E 5F FF FF FF FF FF FF 01 14 80 00 00 01 01 02 05");
    const auto* b = frame.data();

    // One getter, tried with a length it refuses and one it accepts. Results are held in 64 bits
    // because the device ID takes 48 of them.
    struct Row
    {
        std::function<juce::uint64 (juce::uint32)> get;
        juce::uint32 shortLength;
        juce::uint64 failure;
        juce::uint32 okLength;
        juce::uint64 value;
        std::string line;
    };
    // The failure value differs between getters: 99 for the payload type, 0xFFFF for the command,
    // 0 for the others. The percent sign in front of some lengths is part of the expected log
    // text.
    const std::vector<Row> rows {
        { [&] (juce::uint32 n) { return XHalvorinMessage::XgetResultCode (b, n); }, 17, 0, 18, 20,
          "XHalvorinMessage->XgetResultCode: Message length too short 17" },
        { [&] (juce::uint32 n) { return XHalvorinMessage::XgetPayloadType (b, n); }, 17, 99, 18, 1,
          "XHalvorinMessage->XgetPayloadType: Message length too short 17" },
        { [&] (juce::uint32 n) { return XHalvorinMessage::XgetDeviceID (b, n); }, 10, 0, 11, 0x001B2C3D4E5Full,
          "XHalvorinMessage->XgetDeviceID: Message length too short %10" },
        { [&] (juce::uint32 n) { return XHalvorinCPUMessage::XgetCPUCommand (b, n); }, 18, 0xFFFF, 19, 0x8000,
          "XHalvorinCPUMessage->XgetCPUCommand: Message length too short %18" },
        { [&] (juce::uint32 n) { return XHalvorinCPUMessage::XgetCPUPresetNumber (b, n); }, 18, 0, 21, 1,
          "XHalvorinCPUMessage->XgetCPUPresetNumber: Message length too short %18" },
        { [&] (juce::uint32 n) { return XHalvorinCPUMessage::XgetCPUPayloadSequence (b, n); }, 18, 0, 23, 0x0102,
          "XHalvorinCPUMessage->XgetCPUPayloadSequence: Message length too short %18" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.get (row.shortLength), row.failure) << row.line;
        EXPECT_EQ (log.count (1, row.line), 1) << row.line;
        EXPECT_EQ (row.get (row.okLength), row.value) << row.line;
    }
    // The edges of the preset and sequence words.
    EXPECT_EQ (XHalvorinCPUMessage::XgetCPUPresetNumber (b, 20), 0);
    // The sequence word starts at offset 23, so a length of 22 ends before it and yields 0, while
    // 23 in the table above yields 0x0102.
    EXPECT_EQ (XHalvorinCPUMessage::XgetCPUPayloadSequence (b, 22), 0);
}
