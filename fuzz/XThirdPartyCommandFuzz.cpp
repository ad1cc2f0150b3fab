// Raw 3rd-party commands as the control screen and the 3rd-party service
// handle them: the first 16 bytes choose the framing (string format, start
// and end bytes, checksum kind and place, value format, decimals and value
// places, and a value), the rest holds the write, read and reply texts and
// the bytes of a reply, separated by 0xFF bytes. Everything runs through the
// text parser, the command builders, XcomputeChecksum, XverifyChecksum and
// XextractReadResultValue. Besides running clean, checks that an outgoing
// one-byte checksum verifies, that the binary value formats read back what
// they wrote, and that the element written reads back to the same text.
#include "core/util/XUtility.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
    constexpr size_t settingsBytes = 16;

    juce::String savedText (XDSP3rdPartyParameterID& id)
    {
        juce::MemoryOutputStream out;
        if (! id.XsaveXML (out))
            std::abort();
        return out.toString();
    }

    // Small signed numbers around the places that matter (-1 is unset).
    int place (std::uint8_t b) { return (int) (b % 40) - 2; }

    void checkValueCoding (const XDSP3rdPartyParameterID& id, int value)
    {
        struct { int format; int length; int expected; } const binary[] = {
            { 2, 4, value }, { 3, 2, value & 0xFFFF }, { 4, 1, (int) (juce::int8) value },
        };
        for (const auto& b : binary)
        {
            juce::uint8 bytes[4] = {};
            int back = 0;
            if (! id.XencodeValue (b.format, bytes, b.length, value) || ! id.XdecodeValue (b.format, bytes, b.length, back)
                || back != b.expected)
                std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size < settingsBytes)
        return 0;
    const std::uint8_t* s = data;
    XDSP3rdPartyParameterID id;
    bool c = false;
    id.XsetReadEnable (true, c);
    id.XsetStringFormat (s[0] % 6, c);
    id.XsetStartType (s[1] % 3, c);
    id.XsetStartRawByte (s[2], c);
    id.XsetEndType (s[3] % 6, c);
    id.XsetEndRawByte (s[4], c);
    id.XsetCheckSumType (s[5] % 5, c);
    id.XsetCheckSumStart (place (s[6]), c);
    id.XsetCheckSumLength (s[7] % 5 - 1, c);
    id.XsetValueFormat (s[8] % 7, c);
    id.XsetNumberOfDecimals (s[9] % 6, c);
    const int value = (int) ((juce::uint32) s[12] << 24 | (juce::uint32) s[13] << 16 | (juce::uint32) s[14] << 8 | s[15]);

    // The texts and the reply: pieces between 0xFF bytes.
    std::vector<juce::MemoryBlock> pieces (4);
    size_t piece = 0;
    for (size_t i = settingsBytes; i < size; ++i)
    {
        if (data[i] == 0xFF && piece + 1 < pieces.size())
            ++piece;
        else
            pieces[piece].append (data + i, 1);
    }
    // Texts come from the screen or from XML: valid UTF-8, so each is cut
    // at its first invalid byte.
    const auto text = [&pieces] (int i)
    {
        const auto& p = pieces[(size_t) i];
        const auto valid = XUtility::XfindInvalidUTF8 (p.getData(), p.getSize());
        return juce::String::fromUTF8 (static_cast<const char*> (p.getData()), (int) valid);
    };
    id.XsetWriteRawString (text (0), c);
    id.XsetReadRawString (text (1), c);
    id.XsetReadResultRawString (text (2), c);
    id.XsetWriteValueStart (place (s[10]), c);
    id.XsetWriteValueLength (s[11] % 8 - 1, c);
    id.XsetReadResultValueStart (place (s[11]), c);
    id.XsetReadResultValueLength (s[10] % 8 - 1, c);
    id.XupdateDerivedSettings();
    id.XgetWriteTokens();
    id.XgetReadTokens();
    id.XgetReadResultTokens();

    juce::MemoryBlock command;
    const bool built = id.XgetWriteCommandWithValue (command, value);
    // An outgoing one-byte checksum of kinds 1 and 2 is the one a reply is checked with.
    if (built && (id.XgetCheckSumType() == 1 || id.XgetCheckSumType() == 2) && id.XgetCheckSumLength() == 1
        && ! id.XverifyChecksum (static_cast<const juce::uint8*> (command.getData()), (int) command.getSize()))
        std::abort();
    juce::MemoryBlock read;
    id.XgetReadCommand (read);
    id.XcomputeChecksum (pieces[3]);

    int result = 0;
    id.XverifyChecksum (static_cast<const juce::uint8*> (pieces[3].getData()), (int) pieces[3].getSize());
    id.XextractReadResultValue (pieces[3], result);
    id.XextractReadResultValue (id.XgetReadResultRawData(), result);
    juce::MemoryBlock reply;
    int expected = 0;
    bool usesEnd = false;
    juce::uint8 end = 0;
    id.XgetReadCommandBuffer (reply, expected, usesEnd, end);
    if ((int) reply.getSize() < expected)
        std::abort();

    int low = 0, high = 0, shortest = 0, longest = 0;
    id.XgetWriteValueRange (low, high, shortest, longest);
    id.XgetReadResultValueRange (low, high, shortest, longest);
    id.XgetCheckSumRange (low, high, shortest, longest);
    checkValueCoding (id, value);
    id.XgetControlValueText (value, (int) s[9], value ^ 0x5555);
    id.XgetControlValueFromDouble (value, ~value, (double) value / 7.0);
    id.XformatValue (value);

    // The element reads back to the same text.
    id.XgetPackedID();
    const auto first = savedText (id);
    // (The guarded reader refuses texts with characters XML cannot carry.)
    auto element = XUtility::XreadXmlText (first, "fuzz");
    if (element == nullptr)
        return 0;
    XDSP3rdPartyParameterID back;
    back.XloadXML (*element);
    if (savedText (back) != first)
        std::abort();
    return 0;
}
