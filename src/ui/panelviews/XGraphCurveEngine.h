#pragma once
#include <juce_core/juce_core.h>
#include <array>

// The band parameters a graph view shows, per graph kind, parameter role and
// band, as the graph control holds them in display units (dB, Hz, octaves,
// degrees, indices). Kind 9 keeps its coefficient block apart.
struct XGraphBandSet
{
    static constexpr int XNUM_KINDS = 10;
    static constexpr int XNUM_ROLES = 12;
    static constexpr int XMAX_BANDS = 32;

    enum XRole
    {
        XGAIN = 0, XFREQUENCY = 1, XBANDWIDTH = 2, XSLOPE = 3, XANGLE = 4, XBYPASS = 5, XFAMILY = 6,
        XFIR_HIGH_TYPE = 7, XFIR_LOW_TYPE = 8, XFIR_HIGH_FREQUENCY = 9, XFIR_LOW_FREQUENCY = 10, XCOEFFICIENTS = 11
    };

    int counts[XNUM_KINDS] {};
    double values[XNUM_KINDS][XNUM_ROLES][XMAX_BANDS] {};
    // Big-endian IEEE 32-bit floats of the custom FIR.
    juce::MemoryBlock coefficients;
};

// The frequency responses of the ten graph kinds over the plot's points
// and their sum. Point n of N lies at 20 x 10^(n / (N div 3)) Hz, so a wide
// plot spans 20 Hz to 20 kHz.
//
//   kind  filter                       bands   evaluated as
//   0     peak (Zoelzer)               1..8    sections at 48 kHz
//   1, 2  high / low shelf (cookbook)  1       sections at 48 kHz
//   3     first-order all-pass         1       sections at 48 kHz
//   4     second-order all-pass        1       sections at 48 kHz
//   5, 6  high / low-pass crossover    1       sections at 96 kHz
//   7     graphic EQ (ISO 1/3 octave)  10..31  sections at 48 kHz
//   8     FIR (Kaiser window)          1..10   taps at 48 kHz
//   9     custom FIR                   1..10   taps at 48 kHz
//
// For the FIR kinds the band count is the length setting that picks the
// tap count. Parameters that are not finite count as 0; custom coefficients
// beyond the tap count, a trailing partial value and non-finite values are
// ignored. Plots of fewer than 3 points get no curve. The engine holds no
// view and keeps only its working buffers. Not thread-safe.
class XGraphCurveEngine
{
public:
    static constexpr int XNUM_KINDS = XGraphBandSet::XNUM_KINDS;
    static constexpr int XMAX_SECTIONS = 32;
    static constexpr int XFIR_BUFFER_TAPS = 4102;
    static constexpr int XNUM_FIR_LENGTHS = 12;
    static constexpr int XNUM_MIN_HIGH_PASS = 84;
    static constexpr int XNUM_GEQ_FREQUENCIES = 31;
    static constexpr double XMAX_PHASE = 3.1416;

    XGraphCurveEngine();

    // Fills N magnitudes (dB) and phases (radians) for one kind; kind 7
    // writes its centre frequencies back into the band set. Nothing happens
    // for N under 3 or a kind out of range.
    void XcomputeKind (int kind, XGraphBandSet& bands, int numPoints, double* magnitude, double* phase);

    // The point-wise sums of the present kinds, magnitudes clamped to
    // minGain..maxGain and phases to -3.1416..3.1416 (a NaN becomes the
    // lower end and 0).
    static void Xcombine (const bool (&present)[XNUM_KINDS], const double* const (&magnitudes)[XNUM_KINDS],
                          const double* const (&phases)[XNUM_KINDS], int numPoints, double minGain, double maxGain,
                          double* totalMagnitude, double* totalPhase);

    // How many kinds were computed so far.
    int XgetComputationCount() const { return xcomputations; }

    // --- tables ------------------------------------------------------------------------------------
    static double XgetPointFrequency (int point, int numPoints);
    static int XgetMinBands (int kind);
    static int XgetMaxBands (int kind);
    // Length setting 1..12 (clamped).
    static int XgetFirTapCount (int lengthSetting);
    // Index (taps div 50) - 1, clamped to 0..83.
    static int XgetMinimumHighPassFrequency (int index);
    static double XgetGeqFrequency (int index);
    // Family 0 Butterworth, 1 Bessel; slope 0..7: 16 values, 4 per section.
    static const double* XgetPrototypeRow (int family, int slope);
    static double XgetPrototypeGain (int family, int slope);

    // The last FIR taps designed or loaded (kinds 8 and 9).
    const float* XgetFirTaps() const { return xtaps.data(); }
    int XgetFirTapCountInUse() const { return xtapCount; }

private:
    struct Section
    {
        double b0, b1, b2, a1, a2;
    };

    int xprepareSections (int kind, XGraphBandSet& bands, int count);
    int xcrossoverSections (int kind, XGraphBandSet& bands);
    void xevaluateSections (int numSections, double omegaPerHertz, int numPoints, double* magnitude, double* phase) const;
    void xdesignFir (XGraphBandSet& bands, int taps);
    void xloadCustomFir (const juce::MemoryBlock& block, int taps);
    void xevaluateFir (int numPoints, double* magnitude, double* phase) const;

    std::array<Section, XMAX_SECTIONS> xsections {};
    std::array<float, XFIR_BUFFER_TAPS> xtaps {};
    int xtapCount = 0;
    int xcomputations = 0;
};
