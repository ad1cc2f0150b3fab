#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "core/app/XLog.h"
#include <atomic>
#include <cstring>
#if defined(__SSE2__)
 #include <immintrin.h>
#endif

namespace
{
    constexpr juce::uint8 mask = 0x0D;
    constexpr size_t fullRun = 254;
    constexpr juce::uint8 fullRunCode = 255;
    constexpr juce::uint64 mask64 = 0x0D0D0D0D0D0D0D0Dull;

    // The stuffing loops work on blocks of 64 bytes. A block type loads 64
    // bytes, stores them masked and tells where its zeros are; there is one
    // for each vector unit the loops are built for, and a portable one.
    constexpr size_t block = 64;

    // Eight 64-bit words: for processors without SSE2.
    struct WordBlock
    {
        juce::uint64 w[8];

        void load (const juce::uint8* in) { std::memcpy (w, in, block); }
        void storeMasked (juce::uint8* out) const
        {
            juce::uint64 m[8];
            for (int i = 0; i < 8; ++i)
                m[i] = w[i] ^ mask64;
            std::memcpy (out, m, block);
        }
        bool anyZero() const
        {
            // A byte of (x - 0x01..) & ~x & 0x80.. is set at the first zero byte of x.
            juce::uint64 any = 0;
            for (auto x : w)
                any |= (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
            return any != 0;
        }
        juce::uint64 zeros() const
        {
            juce::uint8 bytes[block];
            std::memcpy (bytes, w, block);
            juce::uint64 z = 0;
            for (size_t i = 0; i < block; ++i)
                z |= (juce::uint64) (bytes[i] == 0) << i;
            return z;
        }
    };

   #if defined(__SSE2__)
    // Four 16-byte vectors: every x86-64 processor.
    struct NarrowBlock
    {
        __m128i v[4];

        void load (const juce::uint8* in)
        {
            for (int i = 0; i < 4; ++i)
                v[i] = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in) + i);
        }
        void storeMasked (juce::uint8* out) const
        {
            const __m128i masks = _mm_set1_epi8 ((char) mask);
            for (int i = 0; i < 4; ++i)
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (out) + i, _mm_xor_si128 (v[i], masks));
        }
        // One compare of the vectors' least bytes.
        bool anyZero() const
        {
            const __m128i least = _mm_min_epu8 (_mm_min_epu8 (v[0], v[1]), _mm_min_epu8 (v[2], v[3]));
            return _mm_movemask_epi8 (_mm_cmpeq_epi8 (least, _mm_setzero_si128())) != 0;
        }
        juce::uint64 zeros() const
        {
            const __m128i zero = _mm_setzero_si128();
            juce::uint64 z = 0;
            for (int i = 0; i < 4; ++i)
                z |= (juce::uint64) (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (v[i], zero)) << (16 * i);
            return z;
        }
    };
   #endif

   #if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
    #define MORIX_DORVAN_WIDE_BLOCKS 1
    #define MORIX_WIDE __attribute__ ((target ("avx2")))
    // Two 32-byte vectors, for processors with AVX2 (asked at run time): half
    // the instructions of the narrow block, and the stuffing loops are bound
    // by the instructions they issue.
    struct WideBlock
    {
        __m256i v[2];

        MORIX_WIDE void load (const juce::uint8* in)
        {
            for (int i = 0; i < 2; ++i)
                v[i] = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (in) + i);
        }
        MORIX_WIDE void storeMasked (juce::uint8* out) const
        {
            const __m256i masks = _mm256_set1_epi8 ((char) mask);
            for (int i = 0; i < 2; ++i)
                _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out) + i, _mm256_xor_si256 (v[i], masks));
        }
        MORIX_WIDE bool anyZero() const
        {
            const __m256i zeroAt = _mm256_cmpeq_epi8 (_mm256_min_epu8 (v[0], v[1]), _mm256_setzero_si256());
            return _mm256_testz_si256 (zeroAt, zeroAt) == 0;
        }
        MORIX_WIDE juce::uint64 zeros() const
        {
            const __m256i zero = _mm256_setzero_si256();
            return (juce::uint64) (unsigned) _mm256_movemask_epi8 (_mm256_cmpeq_epi8 (v[0], zero))
                   | ((juce::uint64) (unsigned) _mm256_movemask_epi8 (_mm256_cmpeq_epi8 (v[1], zero)) << 32);
        }
    };
   #endif

    // Loads a block and stores it masked; the loaded block is handed back
    // for the zero tests of the caller.
    template <class Block>
    inline Block maskCopyBlock (juce::uint8* out, const juce::uint8* in)
    {
        Block b;
        b.load (in);
        b.storeMasked (out);
        return b;
    }

    // Copies `count` masked bytes. Past the end of a run a block copy writes
    // bytes that later runs overwrite; a block is read only where the input
    // holds it, and the output has room for every byte the input holds past
    // the run's start. The last bytes go one at a time.
    template <class Block>
    inline void maskCopy (juce::uint8* out, const juce::uint8* in, size_t count, size_t inputAvailable)
    {
        size_t k = 0;
        for (; k < count && k + block <= inputAvailable; k += block)
            maskCopyBlock<Block> (out + k, in + k);
        for (; k < count; ++k)
            out[k] = (juce::uint8) (in[k] ^ mask);
    }

    // Copies masked bytes up to the first zero byte, at most `limit` of them;
    // returns the count (the zero's index when there is one).
    template <class Block>
    inline size_t maskCopyToZero (juce::uint8* out, const juce::uint8* in, size_t limit, size_t inputAvailable)
    {
        size_t k = 0;
        for (; k < limit && k + block <= inputAvailable; k += block)
        {
            // The zeros of the block as one word of bits: the first zero's place straight from the word.
            if (const auto zeros = maskCopyBlock<Block> (out + k, in + k).zeros(); zeros != 0)
                return juce::jmin (limit, k + (size_t) __builtin_ctzll (zeros));
        }
        for (; k < limit && in[k] != 0; ++k)
            out[k] = (juce::uint8) (in[k] ^ mask);
        return juce::jmin (k, limit);
    }

    // A whole run's room: the 254 bytes of a full run, rounded up to four
    // blocks. Where that many bytes can be read at the input and written at
    // the output, a run is unstuffed with a copy of this fixed size (or of
    // one block, when it is shorter than that), so the loop over its blocks
    // (whose end falls where the data says, and so is mispredicted once a
    // run) is not needed.
    constexpr size_t wholeRun = 4 * block;
    static_assert (wholeRun >= fullRun);

    template <class Block>
    inline void maskCopyWhole (juce::uint8* out, const juce::uint8* in)
    {
        for (size_t k = 0; k < wholeRun; k += block)
            maskCopyBlock<Block> (out + k, in + k);
    }

    void logChopped()
    {
        XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR,
                                "XDorvanBinaryMessage::xdecodeBuffer: Got unexpected encoded message! message chopped");
    }

    // --- the loops, for each block type ------------------------------------------------

    // Stuffs n > 0 bytes (see XDorvanBinaryMessage::xencodeBuffer).
    //
    // The value is copied in blocks of 64 bytes that follow one another
    // whatever the data holds: input byte k goes to output byte k + shift,
    // where shift is one (the first code) plus the full runs so far. A zero
    // of the block turns into the code of the run after it, so the codes are
    // put in afterwards, at the zeros the block's word of bits shows. A full
    // run adds a code byte, so the copy starts again at the byte after it
    // with the shift one larger. The last runs go one at a time.
    template <class Block>
    inline size_t encodeWith (const juce::uint8* in, size_t n, juce::uint8* out)
    {
        size_t codePosition = 0;   // the reserved code byte of the current run
        size_t runStart = 0;       // where the current run starts in the input
        size_t shift = 1;
        for (size_t k = 0; k + block <= n;)
        {
            // The bytes eight blocks on are asked into the first-level cache: a
            // mispredicted zero test then waits for a block in that cache, not
            // for one from memory. (A prefetch past the end reads nothing.)
            __builtin_prefetch (in + k + 8 * block, 0, 3);
            const auto b = maskCopyBlock<Block> (out + k + shift, in + k);
            const size_t blockStart = k, blockEnd = k + block;
            const size_t fullEnd = runStart + fullRun;   // where the run is full if no zero comes first

            // Most blocks hold no zero (one byte in 256 is zero): one test for
            // the whole block, and the zeros' places only where there are some.
            // At random about one block in five holds a zero and this test is
            // then mispredicted; it stays a branch all the same. Taking the
            // block's first zero (or a full run's end) by selects instead, the
            // block stored again behind a full run's code so that the blocks
            // keep a fixed stride, mispredicts a tenth as often but runs more
            // than twice the instructions and is slower; so is selecting only
            // the zero, with the full runs left to their branch. The speculation
            // past this branch is also what keeps the next blocks' loads going:
            // where the next block's place waits on this block's zeros, each
            // block waits on its own load.
            juce::uint64 zeros = 0;
            size_t firstZero = blockEnd;
            if (b.anyZero())
            {
                zeros = b.zeros();
                firstZero = blockStart + (size_t) __builtin_ctzll (zeros);
            }

            // A full run that ends in this block, before any zero of it: its code,
            // then the copy starts again behind the new code, one byte further on.
            if (fullEnd <= blockEnd && firstZero >= fullEnd)
            {
                out[codePosition] = (juce::uint8) (fullRunCode ^ mask);
                runStart = fullEnd;
                codePosition = runStart + shift;
                ++shift;
                k = runStart;
                continue;
            }
            k = blockEnd;

            // Each zero ends a run, and its own place takes the next run's code.
            // After a zero no full run ends in this block.
            for (; zeros != 0; zeros &= zeros - 1)
            {
                const size_t zeroAt = blockStart + (size_t) __builtin_ctzll (zeros);
                out[codePosition] = (juce::uint8) ((zeroAt - runStart + 1) ^ mask);
                codePosition = zeroAt + shift;
                runStart = zeroAt + 1;
            }
        }

        size_t o = runStart + shift;
        size_t i = runStart;
        while (i < n)
        {
            // The run: the bytes up to the next zero, at most 254 of them.
            const size_t limit = juce::jmin (fullRun, n - i);
            const size_t run = maskCopyToZero<Block> (out + o, in + i, limit, n - i);

            // Its code is its length + 1: 255 for a full run, after which no zero is skipped.
            out[codePosition] = (juce::uint8) ((run + 1) ^ mask);
            if (run == limit && limit < fullRun)   // the input ends inside this run
                return o + run;
            codePosition = o + run;
            o += run + 1;
            i += run + (run < limit ? 1 : 0);
        }
        // After a zero or a full run at the very end: an empty last run.
        out[codePosition] = (juce::uint8) (1 ^ mask);
        return o;
    }

    // Unstuffs into out (room for encodedLength + kSlack bytes); false when a
    // code announces more bytes than the block holds.
    template <class Block>
    inline bool decodeWith (const juce::uint8* encoded, size_t encodedLength, juce::uint8* out, size_t& valueLength)
    {
        // total counts the bytes produced; it stays below i, the input read,
        // since every run takes at least as many input bytes as it gives.
        size_t total = 0;
        size_t i = 0;
        while (i < encodedLength)
        {
            const size_t code = (size_t) (encoded[i++] ^ mask);
            const size_t run = code - 1;                              // bytes that follow the code
            // With the zero after them; a full run (code 255, fullRun bytes) has
            // none. Counted without a branch: whether a run is full is not foreseeable.
            const size_t produced = code - (size_t) (code == fullRunCode);
            static_assert (fullRun == fullRunCode - 1);
            // One test for both faults: a code 0 wraps its run round to the
            // largest size, past any input. A run that fits leaves total +
            // produced <= i + run within the block.
            if (run > encodedLength - i)
                return false;
            jassert (total < i && total + produced <= encodedLength);
            // total is at most i - 1, so wholeRun bytes written at total stay
            // within the block wherever wholeRun bytes can be read at i. A run
            // shorter than a block (a value with many zeros is mostly such
            // runs) takes one block's copy, not the whole run's four: the
            // stores are what an unstuffed run costs, and whether a run is
            // short is well foreseen where most runs are alike.
            if (encodedLength - i >= wholeRun)
            {
                if (run < block)
                    maskCopyBlock<Block> (out + total, encoded + i);
                else
                    maskCopyWhole<Block> (out + total, encoded + i);
            }
            else
                maskCopy<Block> (out + total, encoded + i, run, encodedLength - i);
            // The zero that ends the run; after a full run the next run's bytes overwrite it.
            out[total + run] = 0;
            i += run;
            total += produced;
        }

        // The zero that closes the last run is not part of the value.
        valueLength = total >= 2 ? total - 1 : total;
        return true;
    }

   #if MORIX_DORVAN_WIDE_BLOCKS
    // The loops built for AVX2, with the block's calls put inline.
    MORIX_WIDE __attribute__ ((flatten)) size_t encodeWide (const juce::uint8* in, size_t n, juce::uint8* out)
    {
        return encodeWith<WideBlock> (in, n, out);
    }
    MORIX_WIDE __attribute__ ((flatten)) bool decodeWide (const juce::uint8* encoded, size_t encodedLength,
                                                          juce::uint8* out, size_t& valueLength)
    {
        return decodeWith<WideBlock> (encoded, encodedLength, out, valueLength);
    }
   #endif

    using XVectorUnit = XDorvanBinaryMessage::XVectorUnit;

    // The widest unit the processor runs, asked once.
    XVectorUnit widestUnit()
    {
        static const XVectorUnit widest = [] {
           #if MORIX_DORVAN_WIDE_BLOCKS
            __builtin_cpu_init();
            if (__builtin_cpu_supports ("avx2"))
                return XVectorUnit::XAVX2;
           #endif
           #if defined(__SSE2__)
            return XVectorUnit::XSSE2;
           #else
            return XVectorUnit::XWORDS;
           #endif
        }();
        return widest;
    }

    // The unit chosen with xuseVectorUnit, -1 for the widest.
    std::atomic<int> chosenUnit { -1 };

    XVectorUnit unitInUse()
    {
        const int chosen = chosenUnit.load (std::memory_order_relaxed);
        return chosen >= 0 ? (XVectorUnit) chosen : widestUnit();
    }
}

bool XDorvanBinaryMessage::XvalidateMessageCommandType (int commandIndex)
{
    return xacceptCommand (commandIndex, XDorvanVocabulary::XVALUE_BINARY,
                           "XDorvanBinaryMessage::XvalidateMessageCommandType: Invalid Command!");
}

int XDorvanBinaryMessage::XaddSegment (int segment)
{
    return XDorvanMessage::XaddSegment (XDorvanVocabulary::XCMD_DOWNLOAD, segment, nullptr, 0);
}

// --- writing ---------------------------------------------------------------------------

size_t XDorvanBinaryMessage::xencodeBuffer (const juce::uint8* in, size_t n, juce::uint8* out)
{
    switch (unitInUse())
    {
       #if MORIX_DORVAN_WIDE_BLOCKS
        case XVectorUnit::XAVX2:  return encodeWide (in, n, out);
       #endif
       #if defined(__SSE2__)
        case XVectorUnit::XSSE2:  return encodeWith<NarrowBlock> (in, n, out);
       #endif
        default:                  return encodeWith<WordBlock> (in, n, out);
    }
}

bool XDorvanBinaryMessage::xwriteBytes (const void* value, int valueLength)
{
    if (valueLength < 0)
        return false;
    if (value == nullptr || valueLength == 0)
        return xappendByte (kCR);

    // Stuffed straight into the frame, behind the name.
    const size_t n = (size_t) valueLength;
    if (! xensureCapacity ((size_t) length + XgetEncodedLengthLimit (n) + kSlack))
        return false;
    auto* out = reinterpret_cast<juce::uint8*> (frame.get() + length);
    length += (int) xencodeBuffer (static_cast<const juce::uint8*> (value), n, out);
    return xappendByte (kCR);
}

bool XDorvanBinaryMessage::xwriteData (const juce::String&)
{
    XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR,
                            "XDorvanBinaryMessage::xwriteData: Binary message does not support string data");
    return false;
}

// --- reading ---------------------------------------------------------------------------

bool XDorvanBinaryMessage::xdecodeBuffer (const juce::uint8* encoded, size_t encodedLength, size_t& valueLength)
{
    valueLength = 0;
    rawBlock.ensureSize (encodedLength + kSlack);
    auto* out = static_cast<juce::uint8*> (rawBlock.getData());

    bool decoded = false;
    switch (unitInUse())
    {
       #if MORIX_DORVAN_WIDE_BLOCKS
        case XVectorUnit::XAVX2:  decoded = decodeWide (encoded, encodedLength, out, valueLength); break;
       #endif
       #if defined(__SSE2__)
        case XVectorUnit::XSSE2:  decoded = decodeWith<NarrowBlock> (encoded, encodedLength, out, valueLength); break;
       #endif
        default:                  decoded = decodeWith<WordBlock> (encoded, encodedLength, out, valueLength); break;
    }
    if (! decoded)
        logChopped();
    return decoded;
}

XDorvanBinaryMessage::XVectorUnit XDorvanBinaryMessage::xgetWidestVectorUnit()
{
    return widestUnit();
}

bool XDorvanBinaryMessage::xuseVectorUnit (XVectorUnit unit)
{
    if ((int) unit < 0 || (int) unit > (int) widestUnit())
        return false;
    chosenUnit.store ((int) unit, std::memory_order_relaxed);
    return true;
}

bool XDorvanBinaryMessage::xreadData (const char*& value, int& valueLength)
{
    if (readBuffer[readLength - 1] != kCR)
    {
        XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR,
                                "XDorvanBinaryMessage::xreadData: Cannot find message Stop byte! Abort read");
        return false;
    }
    if (readLength - readPosition <= 1)
        return true;

    const juce::uint32 last = readLength - 1;
    size_t decoded = 0;
    const bool ok = xdecodeBuffer (reinterpret_cast<const juce::uint8*> (readBuffer + readPosition),
                                   last - readPosition, decoded);
    readPosition = last;
    if (! ok)
        return false;

    valueLength = (int) decoded;
    value = decoded > 0 ? static_cast<const char*> (rawBlock.getData()) : nullptr;
    return true;
}

#undef MORIX_WIDE
#undef MORIX_DORVAN_WIDE_BLOCKS
