// Coefficient blocks of any length and any band values through the graph
// curve engine: every kind at a few plot widths. No crash, no read past the
// tap buffer, and the combined totals are never NaN and stay in range.
//
// Input: byte 0 the band counts' seed, byte 1 the plot width, then 8 bytes
// per band value (kind, role, band in turn, as many as there are), and the
// rest, from the offset byte 2 gives, the custom FIR's coefficient block.
//
// An FIR curve costs a pass over up to 4102 taps for every point, the rest
// of an input next to nothing: the band kinds are drawn and combined at the
// width byte 1 gives (3 to 202 points), and every kind, the FIR ones among
// them, again at a narrow width (3 to 12 points) from the same byte.
#include "ui/panelviews/XGraphCurveEngine.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    XGraphBandSet bands;
    for (int k = 0; k < XGraphBandSet::XNUM_KINDS; ++k)
        bands.counts[k] = (int) ((data[0] + 7 * k) % 40) - 4;
    const size_t blockAt = 3 + (size_t) data[2] * 8;
    size_t at = 3;
    for (int k = 0; k < XGraphBandSet::XNUM_KINDS && at + 8 <= juce::jmin (size, blockAt); ++k)
        for (int r = 0; r < XGraphBandSet::XNUM_ROLES && at + 8 <= juce::jmin (size, blockAt); ++r)
            for (int b = 0; b < 4 && at + 8 <= juce::jmin (size, blockAt); ++b, at += 8)
                std::memcpy (&bands.values[k][r][b], data + at, 8);
    if (blockAt < size)
        bands.coefficients.append (data + blockAt, size - blockAt);

    XGraphCurveEngine engine;
    // Kinds 8 (designed) and 9 (custom) are the FIR ones.
    const auto drawAndCombine = [&] (int points, bool withFir)
    {
        std::vector<double> magnitudes[XGraphBandSet::XNUM_KINDS], phases[XGraphBandSet::XNUM_KINDS];
        bool present[XGraphBandSet::XNUM_KINDS] {};
        const double* m[XGraphBandSet::XNUM_KINDS] {};
        const double* p[XGraphBandSet::XNUM_KINDS] {};
        for (int k = 0; k < XGraphBandSet::XNUM_KINDS; ++k)
        {
            if ((k == 8 || k == 9) && ! withFir)
                continue;
            // the FIR design only every few inputs: it is the slow one
            if (k == 8 && data[0] % 8 != 0)
                continue;
            magnitudes[k].assign ((size_t) points, 0.0);
            phases[k].assign ((size_t) points, 0.0);
            engine.XcomputeKind (k, bands, points, magnitudes[k].data(), phases[k].data());
            present[k] = true;
            m[k] = magnitudes[k].data();
            p[k] = phases[k].data();
        }
        std::vector<double> total ((size_t) points), totalPhase ((size_t) points);
        XGraphCurveEngine::Xcombine (present, m, p, points, -80.0, 80.0, total.data(), totalPhase.data());
        for (int n = 0; n < points; ++n)
            if (std::isnan (total[(size_t) n]) || std::isnan (totalPhase[(size_t) n]) || total[(size_t) n] < -80.0
                || total[(size_t) n] > 80.0 || std::abs (totalPhase[(size_t) n]) > XGraphCurveEngine::XMAX_PHASE)
                __builtin_trap();
    };
    drawAndCombine (3 + data[1] % 200, false);
    drawAndCombine (3 + data[1] % 10, true);
    return 0;
}
