// Speed of the current family's message codec:
// - a 1 MiB binary value stuffed into an "Upload" frame and read back, next to
//   memcpy and next to one XOR pass over the same bytes; the same for a value
//   of which one byte in eight is zero (a run, and its code, every few bytes);
// - the stuffing and the unstuffing of the random value apart, each a pass
//   that reads and writes about the value's size, as the XOR pass does;
// - a 20-segment reply built and parsed, next to the same bytes put together
//   plainly and split at ";" and ":".
#include "BenchRatio.h"
#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "protocols/dorvan/XDorvanNumericMessage.h"
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
    using V = XDorvanVocabulary;
    constexpr size_t valueSize = 1 << 20;

    // Uniform random bytes: a zero about every 256 bytes, as in firmware and preset data.
    const std::vector<char>& value()
    {
        static const std::vector<char> bytes = [] {
            std::mt19937 random (1234);
            std::vector<char> b (valueSize);
            for (auto& c : b)
                c = (char) (random() & 0xFF);
            return b;
        }();
        return bytes;
    }

    // Bytes of which about one in eight is zero, as in tables of small numbers.
    const std::vector<char>& denseValue()
    {
        static const std::vector<char> bytes = [] {
            std::mt19937 random (4321);
            std::vector<char> b (valueSize);
            for (auto& c : b)
                c = (char) (random() % 8 == 0 ? 0 : 1 + random() % 255);
            return b;
        }();
        return bytes;
    }

    void encodeDecode (benchmark::State& state, const std::vector<char>& v)
    {
        XDorvanBinaryMessage out, in;
        out.XinitializeMessage (V::XCMD_UPLOAD);
        for (auto _ : state)
        {
            out.XresetMessage (V::XCMD_UPLOAD);
            out.XaddSegment (V::XCMD_UPLOAD, 651, v.data(), (int) v.size());
            int length = 0;
            const char* frame = out.XgetMessageBuffer (length);
            in.XinterpretMessageBuffer (frame, length);
            const char *name, *read;
            int nameLength, readLength;
            in.XinterpretNextSegment (name, nameLength, read, readLength);
            benchmark::DoNotOptimize (read);
            if ((size_t) readLength != v.size())
                state.SkipWithError ("value not read back");
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) valueSize);
    }

    void BM_BinaryValueEncodeDecode (benchmark::State& state) { encodeDecode (state, value()); }
    BENCHMARK (BM_BinaryValueEncodeDecode);

    void BM_BinaryValueEncodeDecodeManyZeros (benchmark::State& state) { encodeDecode (state, denseValue()); }
    BENCHMARK (BM_BinaryValueEncodeDecodeManyZeros);

    // The two passes of the codec on their own: the stuffing into a buffer,
    // and the unstuffing of that buffer into the message's value block.
    struct CodecPasses : XDorvanBinaryMessage
    {
        static size_t stuff (const std::vector<char>& v, std::vector<juce::uint8>& out)
        {
            // Room for the longest stuffed form and what the loops write past its end.
            out.resize (XgetEncodedLengthLimit (v.size()) + 64);
            return xencodeBuffer (reinterpret_cast<const juce::uint8*> (v.data()), v.size(), out.data());
        }
        bool unstuff (const std::vector<juce::uint8>& encoded, size_t encodedLength, size_t& valueLength)
        {
            return xdecodeBuffer (encoded.data(), encodedLength, valueLength);
        }
    };

    void BM_BinaryValueEncode (benchmark::State& state)
    {
        const auto& v = value();
        std::vector<juce::uint8> out;
        CodecPasses::stuff (v, out);
        for (auto _ : state)
        {
            benchmark::DoNotOptimize (CodecPasses::stuff (v, out));
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) valueSize);
    }
    BENCHMARK (BM_BinaryValueEncode);

    void BM_BinaryValueDecode (benchmark::State& state)
    {
        const auto& v = value();
        std::vector<juce::uint8> encoded;
        const size_t encodedLength = CodecPasses::stuff (v, encoded);
        CodecPasses in;
        for (auto _ : state)
        {
            size_t valueLength = 0;
            const bool decoded = in.unstuff (encoded, encodedLength, valueLength);
            benchmark::ClobberMemory();
            if (! decoded || valueLength != v.size())
                state.SkipWithError ("value not read back");
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) valueSize);
    }
    BENCHMARK (BM_BinaryValueDecode);

    void BM_Memcpy (benchmark::State& state)
    {
        const auto& v = value();
        std::vector<char> copy (v.size());
        for (auto _ : state)
        {
            std::memcpy (copy.data(), v.data(), v.size());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) valueSize);
    }
    BENCHMARK (BM_Memcpy);

    void BM_XorPass (benchmark::State& state)
    {
        const auto& v = value();
        std::vector<char> out (v.size());
        for (auto _ : state)
        {
            for (size_t i = 0; i < v.size(); ++i)
                out[i] = (char) (v[i] ^ 0x0D);
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) valueSize);
    }
    BENCHMARK (BM_XorPass);

    // --- a 20-segment reply ----------------------------------------------------------

    struct Reply
    {
        std::vector<std::string> names, values;
        std::string frame;

        Reply()
        {
            XDorvanNumericMessage m;
            m.XinitializeMessage (V::XCMD_OK);
            for (int i = 0; i < 20; ++i)
            {
                names.push_back ("/DSP/" + std::to_string (1200 + i * 7) + "/" + std::to_string (i % 4) + "/3");
                values.push_back (std::to_string (-12.5 + i * 0.75).substr (0, 6));
                m.XaddSegment (V::XCMD_OK, names.back().data(), (int) names.back().size(),
                               values.back().data(), (int) values.back().size());
            }
            int length = 0;
            const char* bytes = m.XgetMessageBuffer (length);
            frame.assign (bytes, (size_t) length);
        }
    };

    const Reply& reply()
    {
        static const Reply r;
        return r;
    }

    void BM_Reply20BuildAndParse (benchmark::State& state)
    {
        const auto& r = reply();
        XDorvanNumericMessage out, in;
        out.XinitializeMessage (V::XCMD_OK);
        for (auto _ : state)
        {
            out.XresetMessage (V::XCMD_OK);
            for (size_t i = 0; i < r.names.size(); ++i)
                out.XaddSegment (V::XCMD_OK, r.names[i].data(), (int) r.names[i].size(),
                                 r.values[i].data(), (int) r.values[i].size());
            int length = 0;
            const char* frame = out.XgetMessageBuffer (length);

            in.XinterpretMessageBuffer (frame, length);
            const char *name, *v;
            int nameLength, valueLength, total = 0;
            while (in.XinterpretNextSegment (name, nameLength, v, valueLength))
                total += nameLength + valueLength;
            benchmark::DoNotOptimize (total);
        }
    }
    BENCHMARK (BM_Reply20BuildAndParse);

    // The same reply put together plainly (its head, each name, ":" and
    // value, ";" between segments, its end) and split at every ";" and ":".
    void BM_Reply20PlainBuildAndSplit (benchmark::State& state)
    {
        const auto& r = reply();
        const auto head = r.frame.substr (0, r.frame.find ('/'));
        const auto tail = r.frame.substr (r.frame.size() - 1);
        std::string built;
        built.reserve (r.frame.size());
        for (auto _ : state)
        {
            built.assign (head);
            for (size_t i = 0; i < r.names.size(); ++i)
            {
                if (i > 0)
                    built.push_back (';');
                built.append (r.names[i]);
                built.push_back (':');
                built.append (r.values[i]);
            }
            built.append (tail);

            // Field starts and lengths at every ";" and ":" of the frame.
            const char* p = built.data();
            const size_t n = built.size();
            int total = 0;
            size_t start = 0;
            for (size_t i = 0; i < n; ++i)
                if (p[i] == ';' || p[i] == ':')
                {
                    total += (int) (i - start);
                    start = i + 1;
                }
            benchmark::DoNotOptimize (total);
        }
        if (built != r.frame)
            state.SkipWithError ("the plain build made other bytes than the codec");
    }
    BENCHMARK (BM_Reply20PlainBuildAndSplit);
}

int main (int argc, char** argv)
{
    // The memcpy ratio, that of the value with many zeros and those of the
    // two passes apart are reported only: their limits are no target.
    return XrunBenchmarksWithRatios (argc, argv, {
        { "BM_BinaryValueEncodeDecode", "BM_XorPass", 3.0 },
        { "BM_BinaryValueEncodeDecode", "BM_Memcpy", 1000.0 },
        { "BM_BinaryValueEncodeDecodeManyZeros", "BM_XorPass", 1000.0 },
        { "BM_BinaryValueEncode", "BM_XorPass", 1000.0 },
        { "BM_BinaryValueDecode", "BM_XorPass", 1000.0 },
        { "BM_Reply20BuildAndParse", "BM_Reply20PlainBuildAndSplit", 2.0 },
    });
}
