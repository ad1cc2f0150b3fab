#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// The bytes that delimit a frame, and the scans of the codec over them: a
// table of bits per byte value, the checks of a copy, and the delimiters of
// the parser as bit masks, 16 bytes at a time where the processor has SSE2
// (the checks eight bytes at a time in words otherwise).
struct XDorvanByteClasses
{
    XDorvanByteClasses() = delete;

    enum : std::uint8_t
    {
        nameRefused = 1,    // ":", ";", CR or NUL: not written in a name
        numericStop = 2,    // ";" or CR: the end of a numeric value, not written in one
        stringRefused = 4   // NUL or CR: not written in a string value
    };

    static constexpr std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t {};
        t[':'] = nameRefused;
        t[';'] = nameRefused | numericStop;
        t['\r'] = nameRefused | numericStop | stringRefused;
        t[0] = nameRefused | stringRefused;
        return t;
    }();

    // Copies count bytes to another place (the two do not overlap); false
    // when any of them is of one of the classes (the copy is then made and
    // must be discarded). Always inlined: the classes are a constant at
    // every call, and the checks fold to it.
    [[gnu::always_inline]] static bool copyWithout (char* out, const char* in, std::size_t count, std::uint8_t classes)
    {
        // Names and values are short: up to 16 bytes go as two words that
        // overlap (both read before either is written), checked as they are.
        if (count >= 8 && count <= 16)
        {
            const auto first = load8 (in), last = load8 (in + count - 8);
            std::memcpy (out, &first, 8);
            std::memcpy (out + count - 8, &last, 8);
           #if defined(__SSE2__)
            return vectorHits (_mm_set_epi64x ((long long) last, (long long) first), classes) == 0;
           #else
            return (wordHits (first, classes) | wordHits (last, classes)) == 0;
           #endif
        }
        if (count >= 4 && count < 8)
        {
            const std::uint32_t first = load4 (in), last = load4 (in + count - 4);
            std::memcpy (out, &first, 4);
            std::memcpy (out + count - 4, &last, 4);
           #if defined(__SSE2__)
            // Both words in the low eight lanes; the zero lanes above are not looked at.
            const auto both = (std::uint64_t) first | (std::uint64_t) last << 32;
            return (vectorHits (_mm_set_epi64x (0, (long long) both), classes) & 0xFFu) == 0;
           #else
            return (wordHits (first | filler, classes) | wordHits (last | filler, classes)) == 0;
           #endif
        }
        if (count < 4)
        {
            std::uint8_t seen = 0;
            for (std::size_t i = 0; i < count; ++i)
            {
                const char c = in[i];
                seen |= table[(std::uint8_t) c];
                out[i] = c;
            }
            return (seen & classes) == 0;
        }
       #if defined(__SSE2__)
        // Longer ones 16 bytes at a time, the last 16 as a block that
        // overlaps the one before; no call to the library, for which the
        // value writers would keep registers on every path.
        unsigned hits = 0;
        std::size_t k = 0;
        for (; k + 16 <= count; k += 16)
            hits |= copyBlock (out + k, in + k, classes);
        if (k < count)
            hits |= copyBlock (out + count - 16, in + count - 16, classes);
        return hits == 0;
       #else
        std::memmove (out, in, count);
        return ! containsAny (in, count, classes);
       #endif
    }

    // Whether any of the n bytes is of one of the classes (the check of long
    // copies where the processor has no SSE2). Eight bytes at a time: a word
    // holds a byte b where (word ^ b x 8) holds a zero byte, which
    // (v - 0x01..) & ~v & 0x80.. tells exactly. Fewer than eight bytes are
    // read as two words that overlap, or four bytes and a filler that is of
    // no class; fewer than four one at a time.
    static bool containsAny (const char* p, std::size_t n, std::uint8_t classes)
    {
        if (n >= 8)
        {
            std::uint64_t hits = 0;
            std::size_t k = 0;
            for (; k + 8 <= n; k += 8)
                hits |= wordHits (load8 (p + k), classes);
            if (k < n)
                hits |= wordHits (load8 (p + n - 8), classes);
            return hits != 0;
        }
        if (n >= 4)
            return (wordHits (load4 (p) | filler, classes) | wordHits (load4 (p + n - 4) | filler, classes)) != 0;
        std::uint8_t seen = 0;
        for (std::size_t i = 0; i < n; ++i)
            seen |= table[(std::uint8_t) p[i]];
        return (seen & classes) != 0;
    }

    // The delimiters of the parser among the bytes [from, from + 64) of a
    // frame of `length` bytes (fewer where it ends first): bit k of `colons`
    // stands for a ":" at from + k, of `stops` for a ";" or CR there. With
    // SSE2, 16 bytes at a time, and the last ones of a frame of 16 bytes or
    // more as the block that ends with it; otherwise a byte at a time.
    static void delimiterMasks (const char* frame, std::size_t length, std::size_t from,
                                std::uint64_t& colons, std::uint64_t& stops)
    {
        const std::size_t n = std::min<std::size_t> (64, length - from);
        const char* const p = frame + from;
        // Gathered in locals: stores through the references could be any
        // byte of the frame for all the compiler knows.
        std::uint64_t c = 0, s = 0;
       #if defined(__SSE2__)
        if (length >= 16)
        {
            const __m128i colon = _mm_set1_epi8 (':'), semicolon = _mm_set1_epi8 (';'), cr = _mm_set1_epi8 ('\r');
            // The lanes from `first` on of the block at `at`, as the bits from `bit` on.
            const auto add = [&] (const char* at, unsigned first, std::size_t bit) {
                const __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (at));
                c |= (std::uint64_t) ((unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (v, colon)) >> first) << bit;
                s |= (std::uint64_t) ((unsigned) _mm_movemask_epi8 (_mm_or_si128 (_mm_cmpeq_epi8 (v, semicolon),
                                                                                  _mm_cmpeq_epi8 (v, cr))) >> first) << bit;
            };
            std::size_t k = 0;
            for (; k + 16 <= n; k += 16)
                add (p + k, 0, k);
            // Short of 64 bytes only where the frame ends: the block ending with it.
            if (k < n)
                add (frame + length - 16, (unsigned) (16 - (n - k)), k);
        }
        else
       #endif
        {
            for (std::size_t k = 0; k < n; ++k)
            {
                c |= (std::uint64_t) (p[k] == ':') << k;
                s |= (std::uint64_t) (p[k] == ';' || p[k] == '\r') << k;
            }
        }
        colons = c;
        stops = s;
    }

private:
    // The bytes of each class, as the word test looks for them; the table
    // above is checked to say the same of every byte value.
    static constexpr std::uint8_t nameBytes[] = { ':', ';', '\r', 0 };
    static constexpr std::uint8_t numericBytes[] = { ';', '\r' };
    static constexpr std::uint8_t stringBytes[] = { 0, '\r' };
    // Four bytes of 'A' (of no class) above four loaded ones.
    static constexpr std::uint64_t filler = 0x4141414100000000ull;

    static constexpr bool listsMatchTable()
    {
        for (int b = 0; b < 256; ++b)
        {
            const auto in = [b] (const auto& list) {
                for (auto x : list)
                    if (x == b)
                        return true;
                return false;
            };
            const std::uint8_t listed = (std::uint8_t) ((in (nameBytes) ? nameRefused : 0)
                                                        | (in (numericBytes) ? numericStop : 0)
                                                        | (in (stringBytes) ? stringRefused : 0));
            if (listed != table[(std::size_t) b])
                return false;
        }
        return table['A'] == 0;
    }
    friend struct XDorvanByteClassesCheck;

    static std::uint64_t load8 (const char* p)
    {
        std::uint64_t w;
        std::memcpy (&w, p, 8);
        return w;
    }
    static std::uint32_t load4 (const char* p)
    {
        std::uint32_t w;
        std::memcpy (&w, p, 4);
        return w;
    }

    // Non-zero when the word holds the byte.
    static std::uint64_t byteHits (std::uint64_t word, std::uint8_t byte)
    {
        const std::uint64_t v = word ^ (0x0101010101010101ull * byte);
        return (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
    }

    // Non-zero when the word holds a byte of one of the classes.
    static std::uint64_t wordHits (std::uint64_t word, std::uint8_t classes)
    {
        std::uint64_t hits = 0;
        if ((classes & nameRefused) != 0)
            for (auto b : nameBytes)
                hits |= byteHits (word, b);
        if ((classes & numericStop) != 0)
            for (auto b : numericBytes)
                hits |= byteHits (word, b);
        if ((classes & stringRefused) != 0)
            for (auto b : stringBytes)
                hits |= byteHits (word, b);
        return hits;
    }

   #if defined(__SSE2__)
    // One bit per lane of the 16 that holds a byte of one of the classes.
    static unsigned vectorHits (__m128i v, std::uint8_t classes)
    {
        __m128i hits = _mm_setzero_si128();
        const auto add = [&] (std::uint8_t b) { hits = _mm_or_si128 (hits, _mm_cmpeq_epi8 (v, _mm_set1_epi8 ((char) b))); };
        if ((classes & nameRefused) != 0)
            for (auto b : nameBytes)
                add (b);
        if ((classes & numericStop) != 0)
            for (auto b : numericBytes)
                add (b);
        if ((classes & stringRefused) != 0)
            for (auto b : stringBytes)
                add (b);
        return (unsigned) _mm_movemask_epi8 (hits);
    }

    [[gnu::always_inline]] static unsigned copyBlock (char* out, const char* in, std::uint8_t classes)
    {
        const __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out), v);
        return vectorHits (v, classes);
    }
   #endif
};

struct XDorvanByteClassesCheck
{
    static_assert (XDorvanByteClasses::listsMatchTable(), "the word test's byte lists and the table disagree");
};
