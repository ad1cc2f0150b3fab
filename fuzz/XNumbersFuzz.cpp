// Feeds arbitrary texts to the text-to-number helpers. A decimal text must
// give what the C library's strtod gives in the C locale (both are correctly
// rounded), with infinity for overflow and 0 for underflow.
#include "core/util/XUtility.h"
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace
{
    // Looks at characters only, so malformed texts such as "1e+-" or "--5" pass too, and both
    // parsers must agree on them. Words like "inf", hex prefixes, blanks and zero bytes are kept
    // out of the comparison.
    bool isPlainDecimal (const std::string& s)
    {
        if (s.empty() || s.size() > 200)
            return false;
        for (char c : s)
            if (! ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
                return false;
        return true;
    }

    double cLibraryValue (const std::string& s)
    {
        // Created once and kept for the process, so a decimal comma in the current locale cannot
        // change the expected value.
        static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", (locale_t) 0);
        return strtod_l (s.c_str(), nullptr, cLocale);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto* chars = reinterpret_cast<const char*> (data);
    const auto text = juce::String::createStringFromData (data, (int) size);

    for (int code = -1; code <= 5; ++code)
    {
        juce::var value;
        XUtility::XconvertStringToVar (value, code, text);
        XUtility::XconvertVarToString (code, value);
    }
    XUtility::XreadLeadingInteger (text);
    XUtility::XparseHeaderInteger (text);
    const double fromText = XUtility::XreadLeadingDouble (text);

    const char* stop = nullptr;
    const double fromBytes = XUtility::XparseDecimalNumber (chars, chars + size, &stop);
    // The end itself is allowed: stop equals chars + size when the whole input was consumed.
    if (stop < chars || stop > chars + size)
        std::abort();

    // strtod_l needs a terminating zero, which the input bytes lack.
    const std::string s (chars, size);
    if (isPlainDecimal (s))
    {
        const double expected = cLibraryValue (s);
        const bool same = (std::isnan (expected) && std::isnan (fromBytes)) || expected == fromBytes;
        // -0.0 == 0.0 holds, so "-0" needs the sign compared separately.
        if (! same || std::signbit (expected) != std::signbit (fromBytes))
            std::abort();
        // Here a zero's sign may differ.
        if (! (fromText == fromBytes || (std::isnan (fromText) && std::isnan (fromBytes))))
            std::abort();
    }
    return 0;
}
