#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// The bytes that delimit a frame, and the scans of the codec over them: a
// table of bits per byte value for copies, and 16 bytes at a time for the
// searches of the parser where the processor has SSE2.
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
    // (the copy is then partly made and must be discarded).
    static bool copyWithout (char* out, const char* in, std::size_t count, std::uint8_t classes)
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

    // The index of the first ":", ";" or CR among n bytes, n when there is none.
    static std::size_t findNameEnd (const char* p, std::size_t n) { return find (p, n, ':', ';', '\r'); }

    // The index of the first ";" or CR among n bytes, n when there is none.
    static std::size_t findNumericStop (const char* p, std::size_t n) { return find (p, n, ';', '\r', '\r'); }

private:
    static std::size_t find (const char* p, std::size_t n, char a, char b, char c)
    {
        std::size_t k = 0;
       #if defined(__SSE2__)
        const __m128i va = _mm_set1_epi8 (a), vb = _mm_set1_epi8 (b), vc = _mm_set1_epi8 (c);
        for (; k + 16 <= n; k += 16)
        {
            const __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + k));
            const __m128i hit = _mm_or_si128 (_mm_or_si128 (_mm_cmpeq_epi8 (v, va), _mm_cmpeq_epi8 (v, vb)),
                                              _mm_cmpeq_epi8 (v, vc));
            const auto bits = (unsigned) _mm_movemask_epi8 (hit);
            if (bits != 0)
                return k + (std::size_t) __builtin_ctz (bits);
        }
       #endif
        for (; k < n; ++k)
            if (p[k] == a || p[k] == b || p[k] == c)
                return k;
        return n;
    }
};
