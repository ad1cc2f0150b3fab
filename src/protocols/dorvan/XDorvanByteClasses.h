#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// The bytes that delimit a frame, and the scans of the codec over them: a
// table of bits per byte value, and the checks of a copy and the searches of
// the parser 16 bytes at a time where the processor has SSE2 (eight bytes at
// a time in words otherwise).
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

    // Copies count bytes; false when any of them is of one of the classes
    // (the copy is then made and must be discarded). Always inlined: the
    // classes are a constant at every call, and the checks fold to it.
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
            return (vectorHits (_mm_cvtsi64_si128 ((long long) both), classes) & 0xFFu) == 0;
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
        std::memmove (out, in, count);
        return ! containsAny (in, count, classes);
    }

    // Whether any of the n bytes is of one of the classes. Sixteen bytes at a
    // time where the processor has SSE2, the last block overlapping the one
    // before; otherwise eight bytes at a time: a word holds a byte b where
    // (word ^ b x 8) holds a zero byte, which (v - 0x01..) & ~v & 0x80.. tells
    // exactly. Fewer than eight bytes are read as two words that overlap, or
    // four bytes and a filler that is of no class; fewer than four one at a time.
    static bool containsAny (const char* p, std::size_t n, std::uint8_t classes)
    {
       #if defined(__SSE2__)
        if (n >= 16)
        {
            unsigned hits = 0;
            std::size_t k = 0;
            for (; k + 16 <= n; k += 16)
                hits |= vectorHits (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + k)), classes);
            if (k < n)
                hits |= vectorHits (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + n - 16)), classes);
            return hits != 0;
        }
       #endif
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

    // The index of the first ":", ";" or CR among n bytes, n when there is none.
    static std::size_t findNameEnd (const char* p, std::size_t n) { return find (p, n, ':', ';', '\r'); }

    // The index of the first ";" or CR among n bytes, n when there is none.
    static std::size_t findNumericStop (const char* p, std::size_t n) { return find (p, n, ';', '\r', '\r'); }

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
   #endif

    static std::size_t find (const char* p, std::size_t n, char a, char b, char c)
    {
       #if defined(__SSE2__)
        if (n >= 16)
        {
            const __m128i va = _mm_set1_epi8 (a), vb = _mm_set1_epi8 (b), vc = _mm_set1_epi8 (c);
            const auto hits = [&] (std::size_t at) {
                const __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + at));
                return (unsigned) _mm_movemask_epi8 (_mm_or_si128 (_mm_or_si128 (_mm_cmpeq_epi8 (v, va), _mm_cmpeq_epi8 (v, vb)),
                                                                   _mm_cmpeq_epi8 (v, vc)));
            };
            std::size_t k = 0;
            for (; k + 16 <= n; k += 16)
                if (const unsigned bits = hits (k); bits != 0)
                    return k + (std::size_t) __builtin_ctz (bits);
            // The last bytes in a block that overlaps the one before, its lanes already seen dropped.
            if (k < n)
                if (const unsigned bits = hits (n - 16) >> (16 - (n - k)); bits != 0)
                    return k + (std::size_t) __builtin_ctz (bits);
            return n;
        }
       #endif
        for (std::size_t k = 0; k < n; ++k)
            if (p[k] == a || p[k] == b || p[k] == c)
                return k;
        return n;
    }
};

struct XDorvanByteClassesCheck
{
    static_assert (XDorvanByteClasses::listsMatchTable(), "the word test's byte lists and the table disagree");
};
