// Feeds arbitrary bytes to the current family's message codec: command
// extraction, binding and the segment walk in each message class, name
// lookup, and the binary value decoder; then builds frames from the bytes and
// reads them back. Every read must stay inside the input (AddressSanitizer
// checks the bytes, the checks below the returned pointers and lengths), and
// decoding the encoding of the input must give the input.
#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "protocols/dorvan/XDorvanNumericMessage.h"
#include "protocols/dorvan/XDorvanStringMessage.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    using V = XDorvanVocabulary;

    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    bool inside (const char* p, int length, const char* buffer, size_t size)
    {
        if (p == nullptr)
            return length == 0;
        return length > 0 && p >= buffer && (size_t) (p - buffer) + (size_t) length <= size;
    }

    // Binds the frame to a message of the class and walks every segment.
    void walk (XDorvanMessage& m, const char* frame, size_t size, bool valuesInFrame)
    {
        if (! m.XinterpretMessageBuffer (frame, (int) size))
            return;
        require (m.XgetCommand() == XDorvanMessage::XextractMessageCommand (frame, (int) size));
        for (size_t guard = 0; guard <= size; ++guard)
        {
            const char *name, *value;
            int nameLength, valueLength;
            if (! m.XinterpretNextSegment (name, nameLength, value, valueLength))
                return;
            require (inside (name, nameLength, frame, size) && nameLength >= 1 && name[0] == '/');
            if (valuesInFrame)
                require (inside (value, valueLength, frame, size));
            else
                require ((value == nullptr) == (valueLength == 0) && valueLength >= 0 && (size_t) valueLength <= size);
            if (value != nullptr)
                (void) std::memchr (value, 0x7f, (size_t) valueLength);   // touch every byte

            juce::int64 hash = 0;
            const int index = XDorvanMessage::XdetermineTargetID (name, nameLength, hash);
            require (index >= 0 && index <= V::kUnknownSegment);
            if (index < V::kUnknownSegment)
                require (V::XgetSegmentName (index) == juce::String::fromUTF8 (name, nameLength));
        }
        require (false);   // the walk made no progress
    }

    std::string frameOf (const XDorvanMessage& m)
    {
        int length = 0;
        const char* bytes = m.XgetMessageBuffer (length);
        return std::string (bytes, (size_t) length);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    // Exact-size copies, so that any read past the end is caught.
    const std::vector<char> bytes (data, data + size);
    const char* input = size > 0 ? bytes.data() : nullptr;

    // The input as a frame, in every class.
    const int command = XDorvanMessage::XextractMessageCommand (input, (int) size);
    require (command >= 0 && command < V::kNumCommands);
    {
        XDorvanNumericMessage numeric;
        walk (numeric, input, size, true);
        XDorvanStringMessage text;
        walk (text, input, size, true);
        XDorvanBinaryMessage binary;
        walk (binary, input, size, false);
    }

    // The input as a segment name.
    juce::int64 hash = 0;
    const int index = XDorvanMessage::XdetermineTargetID (input, (int) size, hash);
    require (index >= 0 && index <= V::kUnknownSegment);

    // The input as a stuffed block: decode whatever it holds.
    {
        std::vector<char> frame;
        const std::string head = "\x1b" "Download /CPU/File/Download:";
        frame.insert (frame.end(), head.begin(), head.end());
        frame.insert (frame.end(), bytes.begin(), bytes.end());
        frame.push_back ('\r');
        XDorvanBinaryMessage binary;
        walk (binary, frame.data(), frame.size(), false);
    }

    // The input as a binary value: the read gives it back.
    if (size > 0)
    {
        XDorvanBinaryMessage out;
        require (out.XinitializeMessage (V::XCMD_UPLOAD));
        require (out.XaddSegment (V::XCMD_UPLOAD, 651, input, (int) size) == 1);
        const std::string frame = frameOf (out);
        require (frame.size() <= 1 + 7 + 16 + 1 + XDorvanBinaryMessage::XgetEncodedLengthLimit (size) + 1);
        require (frame.find ('\r') == frame.size() - 1);

        XDorvanBinaryMessage in;
        require (in.XinterpretMessageBuffer (frame.data(), (int) frame.size()));
        const char *name, *value;
        int nameLength, valueLength;
        require (in.XinterpretNextSegment (name, nameLength, value, valueLength));
        require ((size_t) valueLength == size && std::memcmp (value, input, size) == 0);
    }

    // The input split into name and value of a numeric and a string segment:
    // refused, or read back exactly.
    if (size > 0)
    {
        const size_t split = data[0] % size;
        const std::string name = "/" + std::string (input + 1, split > 0 ? split - 1 : 0);
        const std::string value (input + split, size - split);

        XDorvanNumericMessage numeric;
        XDorvanStringMessage text;
        XDorvanMessage* messages[] = { &numeric, &text };
        const int commands[] = { V::XCMD_SET, V::XCMD_SET_STR };
        for (int k = 0; k < 2; ++k)
        {
            auto& m = *messages[k];
            require (m.XinitializeMessage (commands[k]));
            const int count = m.XaddSegment (commands[k], name.data(), (int) name.size(), value.data(), (int) value.size());
            const std::string frame = frameOf (m);
            if (count == 0)
            {
                require (frame == std::string ("\x1b") + std::string (V::XgetCommandWord (commands[k])) + " \r");
                continue;
            }
            require (count == 1);
            require (m.XinterpretMessageBuffer (frame.data(), (int) frame.size()));
            const char *n, *v;
            int nl, vl;
            require (m.XinterpretNextSegment (n, nl, v, vl));
            require (std::string (n, (size_t) nl) == name);
            require (std::string (v != nullptr ? v : "", (size_t) vl) == value);
            require (! m.XinterpretNextSegment (n, nl, v, vl));
        }
    }
    return 0;
}
