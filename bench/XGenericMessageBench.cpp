// Generic messages: the generic service generates a message for every value
// a control writes and interprets every reply and notification a device
// sends. A six-field message with a CRC-16 field:
//   start byte 02, the command key as 4 text bytes, the channel key as one
//   byte, the value as a 16-bit big-endian integer, the CRC-16 of the four
//   fields before it (little-endian), stop byte 03;
// generated from a parameter id and a value, and interpreted with one
// process proxy applied, each against a hand-written encoder or decoder of
// the same bytes (the least any implementation must do).
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericMessage.h"
#include "protocols/generic/XGenericProtocolDescription.h"
#include "core/util/XUtility.h"
#include "BenchRatio.h"
#include <cstring>
#include <memory>

namespace
{
    const char* const protocolText =
        "<DEFINITION ID=\"2500003\">"
        "<MSG ID=\"1\">"
        "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"02\"/>"
        "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"0\" WIDTH=\"4\" FIELD_D_TYPE=\"30\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"1\" FIELD_D_TYPE=\"10\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"11\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\" BYTE_ORDER_LE=\"TRUE\"/>"
        "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"03\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"1 2\" VALUE_FIELD=\"3\"/>"
        "</MSG>"
        "</DEFINITION>";

    std::unique_ptr<XGenericProtocolDescription> protocol()
    {
        auto d = std::make_unique<XGenericProtocolDescription>();
        const std::string text (protocolText);
        if (auto element = XUtility::XreadXmlData (text.data(), text.size(), "bench"))
            d->XloadXML (*element);
        return d;
    }

    void fill (XDSPGenericParameterID& id)
    {
        id.XaddKeyStringValue ("GAIN");
        id.XaddKeyUInt8Value (3);
    }

    juce::uint16 crc16 (juce::uint16 crc, const juce::uint8* bytes, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            crc ^= bytes[i];
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1u) != 0 ? (juce::uint16) ((crc >> 1) ^ 0xA001u) : (juce::uint16) (crc >> 1);
        }
        return crc;
    }

    // The same bytes as the description gives, written by hand.
    int encode (juce::uint8* out, const char* command, juce::uint8 channel, int value)
    {
        out[0] = 0x02;
        std::memcpy (out + 1, command, 4);
        out[5] = channel;
        out[6] = (juce::uint8) (value >> 8);
        out[7] = (juce::uint8) value;
        const auto crc = crc16 (0, out + 1, 7);
        out[8] = (juce::uint8) crc;
        out[9] = (juce::uint8) (crc >> 8);
        out[10] = 0x03;
        return 11;
    }

    bool decode (const juce::uint8* in, int length, char* command, juce::uint8& channel, int& value)
    {
        if (length < 11)
            return false;
        std::memcpy (command, in + 1, 4);
        channel = in[5];
        value = (in[6] << 8) | in[7];
        const auto crc = crc16 (0, in + 1, 7);
        return in[8] == (juce::uint8) crc && in[9] == (juce::uint8) (crc >> 8);
    }

    void GenerateMessage (benchmark::State& state)
    {
        const auto d = protocol();
        XDSPGenericParameterID id;
        fill (id);
        int next = 0;
        for (auto _ : state)
        {
            XGenericMessage m (d->XgetMessage (1));
            int sequence = 0, length = 0;
            m.XloadMessageParamID (&id, nullptr, juce::var (next++ & 0x7FFF), juce::var(), sequence);
            const auto* bytes = m.XgenerateMessageBuffer (length);
            if (bytes == nullptr || length != 11)
                state.SkipWithError ("not generated");
            benchmark::DoNotOptimize (bytes);
        }
    }
    BENCHMARK (GenerateMessage);

    void EncodeByHand (benchmark::State& state)
    {
        juce::uint8 out[32];
        int next = 0;
        for (auto _ : state)
        {
            const int length = encode (out, "GAIN", 3, next++ & 0x7FFF);
            benchmark::DoNotOptimize (out);
            benchmark::DoNotOptimize (length);
        }
    }
    BENCHMARK (EncodeByHand);

    void InterpretMessage (benchmark::State& state)
    {
        const auto d = protocol();
        const auto* description = d->XgetMessage (1);
        juce::uint8 received[32];
        const int length = encode (received, "GAIN", 3, 1234);
        XDSPGenericParameterID id;
        fill (id);
        juce::var value;
        for (auto _ : state)
        {
            XGenericMessage m (description);
            if (! m.XinterpretMessageBuffer (received, length)
                || ! m.XreadMessageProxyParam (description->XgetProcessProxy (0), &id, value))
                state.SkipWithError ("no match");
            benchmark::DoNotOptimize (value);
        }
        if ((int) value != 1234)
            state.SkipWithError ("wrong value");
    }
    BENCHMARK (InterpretMessage);

    void DecodeByHand (benchmark::State& state)
    {
        juce::uint8 received[32];
        const int length = encode (received, "GAIN", 3, 1234);
        char command[4];
        juce::uint8 channel = 0;
        int value = 0;
        for (auto _ : state)
        {
            if (! decode (received, length, command, channel, value))
                state.SkipWithError ("no match");
            benchmark::DoNotOptimize (command);
            benchmark::DoNotOptimize (value);
        }
    }
    BENCHMARK (DecodeByHand);
}

// A guide only: the ratios printed are what counts.
int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "GenerateMessage", "EncodeByHand", 20.0 },
                                                    { "InterpretMessage", "DecodeByHand", 20.0 } });
}
