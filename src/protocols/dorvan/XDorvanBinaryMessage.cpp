#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "core/app/XLog.h"
#include <cstring>
#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    constexpr juce::uint8 mask = 0x0D;
    constexpr size_t fullRun = 254;
    constexpr juce::uint8 fullRunCode = 255;

    // Runs are copied in whole blocks of 64 bytes, then 16: past the end of
    // a run a copy writes bytes that later runs overwrite. A block is read
    // only where the input holds it; the output has room for every byte the
    // input holds past the run's start. The last bytes go one at a time.
    constexpr size_t block = 16;
    constexpr size_t wideBlock = 4 * block;
    constexpr juce::uint64 mask64 = 0x0D0D0D0D0D0D0D0Dull;

    inline void maskCopy (juce::uint8* out, const juce::uint8* in, size_t count, size_t inputAvailable)
    {
        size_t k = 0;
       #if defined(__SSE2__)
        const __m128i masks = _mm_set1_epi8 ((char) mask);
        for (; k < count && k + wideBlock <= inputAvailable; k += wideBlock)
        {
            const auto* from = reinterpret_cast<const __m128i*> (in + k);
            auto* to = reinterpret_cast<__m128i*> (out + k);
            const __m128i v0 = _mm_loadu_si128 (from), v1 = _mm_loadu_si128 (from + 1);
            const __m128i v2 = _mm_loadu_si128 (from + 2), v3 = _mm_loadu_si128 (from + 3);
            _mm_storeu_si128 (to, _mm_xor_si128 (v0, masks));
            _mm_storeu_si128 (to + 1, _mm_xor_si128 (v1, masks));
            _mm_storeu_si128 (to + 2, _mm_xor_si128 (v2, masks));
            _mm_storeu_si128 (to + 3, _mm_xor_si128 (v3, masks));
        }
       #endif
        for (; k < count && k + block <= inputAvailable; k += block)
        {
            juce::uint64 w[2];
            std::memcpy (w, in + k, block);
            w[0] ^= mask64;
            w[1] ^= mask64;
            std::memcpy (out + k, w, block);
        }
        for (; k < count; ++k)
            out[k] = (juce::uint8) (in[k] ^ mask);
    }

    // Copies masked bytes up to the first zero byte, at most `limit` of them;
    // returns the count (the zero's index when there is one).
    inline size_t maskCopyToZero (juce::uint8* out, const juce::uint8* in, size_t limit, size_t inputAvailable)
    {
        size_t k = 0;
       #if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i masks = _mm_set1_epi8 ((char) mask);
        // The zeros of four blocks as one word of bits: one test a step, and
        // the first zero's place straight from the word.
        for (; k < limit && k + wideBlock <= inputAvailable; k += wideBlock)
        {
            const auto* from = reinterpret_cast<const __m128i*> (in + k);
            auto* to = reinterpret_cast<__m128i*> (out + k);
            const __m128i v0 = _mm_loadu_si128 (from), v1 = _mm_loadu_si128 (from + 1);
            const __m128i v2 = _mm_loadu_si128 (from + 2), v3 = _mm_loadu_si128 (from + 3);
            _mm_storeu_si128 (to, _mm_xor_si128 (v0, masks));
            _mm_storeu_si128 (to + 1, _mm_xor_si128 (v1, masks));
            _mm_storeu_si128 (to + 2, _mm_xor_si128 (v2, masks));
            _mm_storeu_si128 (to + 3, _mm_xor_si128 (v3, masks));
            const auto zeros = (juce::uint64) (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (v0, zero))
                               | ((juce::uint64) (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (v1, zero)) << 16)
                               | ((juce::uint64) (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (v2, zero)) << 32)
                               | ((juce::uint64) (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (v3, zero)) << 48);
            if (zeros != 0)
                return juce::jmin (limit, k + (size_t) __builtin_ctzll (zeros));
        }
        for (; k < limit && k + block <= inputAvailable; k += block)
        {
            const __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in + k));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + k), _mm_xor_si128 (v, masks));
            const auto zeros = (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (v, zero));
            if (zeros != 0)
                return juce::jmin (limit, k + (size_t) __builtin_ctz (zeros));
        }
       #endif
        for (; k < limit && in[k] != 0; ++k)
            out[k] = (juce::uint8) (in[k] ^ mask);
        return juce::jmin (k, limit);
    }

    // A whole run's room: the 254 bytes of a full run, rounded up to four
    // blocks of 64. Where that many bytes can be read at the input and
    // written at the output, a run is unstuffed with a copy of this fixed size,
    // so the loop over its blocks (whose end falls where the data says, and
    // so is mispredicted once a run) is not needed.
    constexpr size_t wholeRun = 4 * wideBlock;
    static_assert (wholeRun >= fullRun);

    // Copies wholeRun masked bytes.
    inline void maskCopyWhole (juce::uint8* out, const juce::uint8* in)
    {
       #if defined(__SSE2__)
        const __m128i masks = _mm_set1_epi8 ((char) mask);
        for (size_t k = 0; k < wholeRun; k += block)
        {
            const __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in + k));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + k), _mm_xor_si128 (v, masks));
        }
       #else
        for (size_t k = 0; k < wholeRun; k += 8)
        {
            juce::uint64 w;
            std::memcpy (&w, in + k, 8);
            w ^= mask64;
            std::memcpy (out + k, &w, 8);
        }
       #endif
    }

    void logChopped()
    {
        XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR,
                                "XDorvanBinaryMessage::xdecodeBuffer: Got unexpected encoded message! message chopped");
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
    size_t codePosition = 0;   // the reserved code byte of the current run
    size_t runStart = 0;       // where the current run starts in the input

   #if defined(__SSE2__)
    // The value is copied in blocks of 64 bytes that follow one another
    // whatever the data holds: input byte k goes to output byte k + shift,
    // where shift is one (the first code) plus the full runs so far. A zero
    // of the block turns into the code of the run after it, so the codes are
    // put in afterwards, at the zeros the block's word of bits shows. A full
    // run adds a code byte, so the copy starts again at the byte after it
    // with the shift one larger.
    size_t shift = 1;
    const __m128i zero = _mm_setzero_si128();
    const __m128i masks = _mm_set1_epi8 ((char) mask);
    for (size_t k = 0; k + wideBlock <= n;)
    {
        const auto* from = reinterpret_cast<const __m128i*> (in + k);
        auto* to = reinterpret_cast<__m128i*> (out + k + shift);
        // The bytes eight blocks on are asked into the first-level cache: a
        // mispredicted zero test then waits for a block in that cache, not
        // for one from memory. (A prefetch past the end reads nothing.)
        _mm_prefetch (reinterpret_cast<const char*> (in + k) + 8 * wideBlock, _MM_HINT_T0);
        const __m128i v0 = _mm_loadu_si128 (from), v1 = _mm_loadu_si128 (from + 1);
        const __m128i v2 = _mm_loadu_si128 (from + 2), v3 = _mm_loadu_si128 (from + 3);
        _mm_storeu_si128 (to, _mm_xor_si128 (v0, masks));
        _mm_storeu_si128 (to + 1, _mm_xor_si128 (v1, masks));
        _mm_storeu_si128 (to + 2, _mm_xor_si128 (v2, masks));
        _mm_storeu_si128 (to + 3, _mm_xor_si128 (v3, masks));
        const size_t blockStart = k, blockEnd = k + wideBlock;
        const size_t fullEnd = runStart + fullRun;   // where the run is full if no zero comes first

        // Most blocks hold no zero (one byte in 256 is zero): one test for
        // the whole block, and the zeros' places only where there are some.
        const __m128i least = _mm_min_epu8 (_mm_min_epu8 (v0, v1), _mm_min_epu8 (v2, v3));
        juce::uint64 zeros = 0;
        size_t firstZero = blockEnd;
        if (_mm_movemask_epi8 (_mm_cmpeq_epi8 (least, zero)) != 0)
        {
            zeros = (juce::uint64) (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (v0, zero))
                    | ((juce::uint64) (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (v1, zero)) << 16)
                    | ((juce::uint64) (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (v2, zero)) << 32)
                    | ((juce::uint64) (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (v3, zero)) << 48);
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
   #else
    size_t o = 1;
   #endif

    // The last runs, one at a time (all of them without SSE2).
    size_t i = runStart;
    while (i < n)
    {
        // The run: the bytes up to the next zero, at most 254 of them.
        const size_t limit = juce::jmin (fullRun, n - i);
        const size_t run = maskCopyToZero (out + o, in + i, limit, n - i);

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

    // total counts the bytes produced; it never passes the input length, since
    // every run takes at least as many input bytes as it gives.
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
        if (code == 0 || total + produced >= encodedLength + 1 || run > encodedLength - i)
        {
            logChopped();
            return false;
        }
        // total is at most i - 1, so wholeRun bytes written at total stay
        // within the block wherever wholeRun bytes can be read at i.
        if (encodedLength - i >= wholeRun)
            maskCopyWhole (out + total, encoded + i);
        else
            maskCopy (out + total, encoded + i, run, encodedLength - i);
        // The zero that ends the run; after a full run the next run's bytes overwrite it.
        out[total + run] = 0;
        i += run;
        total += produced;
    }

    // The zero that closes the last run is not part of the value.
    valueLength = total >= 2 ? total - 1 : total;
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
