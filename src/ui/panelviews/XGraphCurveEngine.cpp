/*
 * Computes magnitude and phase curves for ten kinds of filter over logarithmically spaced plot
 * points. XcomputeKind clamps the band count and then takes one of two routes: second-order
 * sections written into xsections and evaluated as a cascade, or FIR taps written into xtaps and
 * summed directly. Both buffers are shared working state, overwritten by the next computation that
 * uses them, so preparation and evaluation must follow each other on the same engine. Xcombine is
 * separate and static: it adds finished curves and limits the sums for drawing.
 */
#include "ui/panelviews/XGraphCurveEngine.h"
#include <cmath>

namespace
{
    // Each factor turns a frequency in Hz into radians per sample, or half of that for the tangent
    // and warp forms, which work on the half angle.
    constexpr double omega48PerHertz = 1.309e-4;    // 2 pi / 48000
    constexpr double tan48PerHertz = 6.545e-5;      // pi / 48000
    constexpr double omega96PerHertz = 6.545e-5;    // 2 pi / 96000
    constexpr double warp96PerHertz = 3.273e-5;     // pi / 96000
    constexpr double pi = 3.1416;
    constexpr double firOmegaPerHertz = 6.2831854820251465 / 48000.0;
    constexpr double kaiserBeta = 12.265;

    // Every length is odd, so a designed filter has a true centre tap and xdesignFir can mirror
    // its halves around it.
    const int firTaps[XGraphCurveEngine::XNUM_FIR_LENGTHS] = { 127, 255, 383, 511, 639, 767, 1023, 2047, 3071, 4095, 4095, 4095 };

    // The lowest high-pass frequency a FIR of (index + 1) x 50 taps can
    // shape. From index 12 on the 180 Hz of index 11 scales inversely with
    // the length: round (2160 / (index + 1)), which falls to 26 at index 83.
    const std::array<int, XGraphCurveEngine::XNUM_MIN_HIGH_PASS> minHighPass = []
    {
        std::array<int, XGraphCurveEngine::XNUM_MIN_HIGH_PASS> table {};
        const int given[] = { 2400, 1200, 800, 500, 400, 350, 335, 325, 265, 250, 210, 180 };
        for (int i = 0; i < XGraphCurveEngine::XNUM_MIN_HIGH_PASS; ++i)
            table[(size_t) i] = i < 12 ? given[i] : (int) std::lround (2160.0 / (i + 1));
        return table;
    }();

    const double geqFrequencies[XGraphCurveEngine::XNUM_GEQ_FREQUENCIES] = {
        20, 25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
        800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000
    };

    // Crossover prototypes designed at a quarter of the sample rate, order
    // slope + 1: a first-order section (0, -a1, 0, b1) when the order is
    // odd, then second-order sections (-a2, -a1, b2, b1), all with b0 = a0
    // = 1, nearest-to-origin poles first; the gain makes the DC gain 1.
    const double prototypeGains[2][8] = {
        { 0.5, 0.29289321881345, 0.16666666666667, 0.09398085143379, 0.05278640450004, 0.02958822363866, 0.01656529381997, 0.00926728558409 },
        { 0.5, 0.26794919243112, 0.14494659203348, 0.07863751918265, 0.04271674025391, 0.02321932371665, 0.01262600649202, 0.00686731185442 },
    };
    const double prototypes[2][8][16] = {
        { // Butterworth
          { 0, 0, 0, 1 },
          { -0.17157288, 0, 1, 2 },
          { 0, 0, 0, 1, -0.33333333, 0, 1, 2 },
          { -0.03956613, 0, 1.00022093, 2.00022091, -0.44646269, 0, 0.99977912, 1.99977909 },
          { 0, 0, 0, 1, -0.10557281, 0, 1, 2, -0.52786405, 0, 1, 2 },
          { -0.01733238, 0, 1, 2, -0.17157288, 0, 1, 2, -0.58879071, 0, 1, 2 },
          { 0, 0, 0, 1, -0.05209508, 0, 1, 2, -0.23191411, 0, 1, 2, -0.63596381, 0, 1, 2 },
          { -0.00970056, 0, 1, 2, -0.09201921, 0, 1, 2, -0.28570215, 0, 1, 2, -0.67351368, 0, 1, 2 } },
        { // Bessel
          { 0, 0, 0, 1 },
          { -0.07179677, 0, 1, 2 },
          { 0, 0.03007827, 0, 1.00000388, -0.16062275, -0.03490953, 0.99999612, 1.99999612 },
          { -0.02227956, 0.05836254, 1, 2, -0.23480373, -0.07049567, 1, 2 },
          { 0, 0.03818330, 0, 1, -0.06016006, 0.04351669, 1, 2, -0.29545636, -0.10247915, 1, 2 },
          { -0.01160061, 0.07528032, 1, 2, -0.10019587, 0.02504570, 1, 2, -0.34562003, -0.13054861, 1, 2 },
          { 0, 0.04194498, 0, 1, -0.03240015, 0.06714147, 1, 2, -0.13854757, 0.00588148, 1, 2, -0.38776582, -0.15514175, 1, 2 },
          { -0.00766517, 0.08319249, 1, 2, -0.05695654, 0.05600882, 1, 2, -0.17416445, -0.01287741, 1, 2, -0.42370749, -0.17679083, 1, 2 } },
    };

    // Both tables are indexed by kind, and XcomputeKind clamps into them. The largest count, 31,
    // must stay within XMAX_BANDS and XMAX_SECTIONS, because the loops below do not check those
    // sizes again.
    const int minBands[XGraphCurveEngine::XNUM_KINDS] = { 1, 1, 1, 1, 1, 1, 1, 10, 1, 1 };
    const int maxBands[XGraphCurveEngine::XNUM_KINDS] = { 8, 1, 1, 1, 1, 1, 1, 31, 10, 10 };

    double finite (double v) { return std::isfinite (v) ? v : 0.0; }

    // A parameter as an integer index, safe for any double.
    int asIndex (double v, int lo, int hi)
    {
        // The negated test also catches NaN. Limits are checked before the cast because converting
        // a double outside the int range is undefined.
        if (! (v >= lo))
            return lo;
        return v >= hi ? hi : (int) v;
    }

    double param (const XGraphBandSet& bands, int kind, int role, int band) { return finite (bands.values[kind][role][band]); }

    // Modified Bessel function I0 by the polynomial approximations of
    // Abramowitz and Stegun (9.8.1, 9.8.2).
    double besselI0 (double x)
    {
        const double ax = std::abs (x);
        // The two polynomials cover different ranges: a series in (x / 3.75) squared for small
        // arguments, and a scaled exponential for large ones, where 3.75 / ax stays at or below 1.
        if (ax < 3.75)
        {
            const double t = (x / 3.75) * (x / 3.75);
            return 1.0 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813)))));
        }
        const double t = 3.75 / ax;
        return (std::exp (ax) / std::sqrt (ax))
               * (0.39894228 + t * (0.01328592 + t * (0.00225319 + t * (-0.00157565 + t * (0.00916281
                  + t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377))))))));
    }

    double roundToFloat (double v) { return (double) (float) v; }
}

XGraphCurveEngine::XGraphCurveEngine() = default;

// --- tables ------------------------------------------------------------------------------------------

double XGraphCurveEngine::XgetPointFrequency (int point, int numPoints)
{
    // Integer division gives the points per decade. With 300 points a decade is 100 points, so
    // point 100 lies at 200 Hz and point 200 at 2 kHz.
    const int decade = numPoints / 3;
    return decade > 0 ? 20.0 * std::pow (10.0, (double) point / decade) : 20.0;
}

int XGraphCurveEngine::XgetMinBands (int kind) { return kind >= 0 && kind < XNUM_KINDS ? minBands[kind] : 0; }
int XGraphCurveEngine::XgetMaxBands (int kind) { return kind >= 0 && kind < XNUM_KINDS ? maxBands[kind] : 0; }

int XGraphCurveEngine::XgetFirTapCount (int lengthSetting)
{
    return firTaps[juce::jlimit (1, XNUM_FIR_LENGTHS, lengthSetting) - 1];
}

int XGraphCurveEngine::XgetMinimumHighPassFrequency (int index)
{
    return minHighPass[(size_t) juce::jlimit (0, XNUM_MIN_HIGH_PASS - 1, index)];
}

double XGraphCurveEngine::XgetGeqFrequency (int index)
{
    return geqFrequencies[juce::jlimit (0, XNUM_GEQ_FREQUENCIES - 1, index)];
}

// The family here is a table index. It differs from the XFAMILY parameter, where 1 and 2 both lead
// to table 0 and higher values to table 1.
const double* XGraphCurveEngine::XgetPrototypeRow (int family, int slope)
{
    return prototypes[juce::jlimit (0, 1, family)][juce::jlimit (0, 7, slope)];
}

double XGraphCurveEngine::XgetPrototypeGain (int family, int slope)
{
    return prototypeGains[juce::jlimit (0, 1, family)][juce::jlimit (0, 7, slope)];
}

// --- sections ------------------------------------------------------------------------------------------

int XGraphCurveEngine::xprepareSections (int kind, XGraphBandSet& bands, int count)
{
    int used = 0;
    for (int i = 0; i < count; ++i)
    {
        if (asIndex (param (bands, kind, XGraphBandSet::XBYPASS, i), -1, 2) == 1)
            continue;
        double f = juce::jlimit (20.0, 20000.0, param (bands, kind, XGraphBandSet::XFREQUENCY, i));
        // The lower limit keeps 2^bw - 1 above zero in the Q formula further down.
        double bw = juce::jlimit (0.01, 4.0, param (bands, kind, XGraphBandSet::XBANDWIDTH, i));
        double gain = (kind <= 2 || kind == 7) ? param (bands, kind, XGraphBandSet::XGAIN, i) : 0.0;
        if (kind == 3)
        {
            // the thumb's range; 0 puts the corner at the top of the scale
            const double angle = juce::jlimit (0.0, 179.9, param (bands, kind, XGraphBandSet::XANGLE, i));
            // The tangent is taken of half the angle: 90 degrees gives tan 45 = 1 and leaves f
            // unchanged, smaller angles raise the corner and larger ones lower it.
            f = juce::jlimit (20.0, 20000.0, f / std::tan (angle * pi / 360.0));
        }
        if (kind == 7)
        {
            // The graphic equalizer takes its frequencies from the 31-entry table, not from the
            // parameters. Ten bands use every third entry, from 31.5 Hz (entry 2) to 16 kHz (entry
            // 29); fifteen use every second, from 25 Hz (entry 1) to 16 kHz.
            int entry = 0;
            bw = 0.33;
            if (count == 10)
                entry = 3 * i + 2, bw = 1.0;
            else if (count == 15)
                entry = 2 * i + 1, bw = 0.66;
            else if (count == 31)
                entry = i;
            f = geqFrequencies[entry];
            bands.values[7][XGraphBandSet::XFREQUENCY][i] = f;
        }
        // A is the square root of the linear gain, the form the shelf formulas need; the peak
        // filter squares it again. At +12 dB, A is about 2.0 and V0 about 4.0.
        const double A = std::pow (10.0, gain / 40.0);
        const double w0 = f * omega48PerHertz;
        // Converts a bandwidth in octaves to Q: one octave gives 1.414 / (2 - 1) = 1.414, and 0.33
        // octave gives about 4.36.
        const double Q = std::pow (2.0, bw / 2.0) / (std::pow (2.0, bw) - 1.0);
        Section s {};
        switch (kind)
        {
            case 0:
            case 7:
            {
                const double V0 = A * A, K = std::tan (f * tan48PerHertz), K2 = K * K;
                // For a cut, the gain goes into the denominator instead of the numerator. A cut is
                // then the exact reciprocal of the boost by the same number of dB, and the two
                // curves mirror each other.
                const double dq = V0 >= 1.0 ? K / Q : K / (V0 * Q);
                const double nq = V0 >= 1.0 ? V0 * K / Q : K / Q;
                const double d = 1.0 + dq + K2;
                s = { (1.0 + nq + K2) / d, 2.0 * (K2 - 1.0) / d, (1.0 - nq + K2) / d, 2.0 * (K2 - 1.0) / d, (1.0 - dq + K2) / d };
                break;
            }
            case 1:
            case 2:
            {
                // rootA2Alpha is 2 sqrt(A) alpha with alpha = sin(w0) / (2 Q), so the factors of 2
                // cancel. The sign variable lets one set of formulas serve both shelves, as they
                // differ only in the sign of the cosine terms and of b1 and a1.
                const double c = std::cos (w0), rootA2Alpha = std::sqrt (A) * std::sin (w0) / Q;
                const double sign = kind == 1 ? 1.0 : -1.0;   // high shelf, low shelf
                const double b0 = A * ((A + 1) + sign * (A - 1) * c + rootA2Alpha);
                const double b1 = -sign * 2 * A * ((A - 1) + sign * (A + 1) * c);
                const double b2 = A * ((A + 1) + sign * (A - 1) * c - rootA2Alpha);
                const double a0 = (A + 1) - sign * (A - 1) * c + rootA2Alpha;
                const double a1 = sign * 2 * ((A - 1) - sign * (A + 1) * c);
                const double a2 = (A + 1) - sign * (A - 1) * c - rootA2Alpha;
                s = { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
                break;
            }
            case 3:
            {
                const double c = -(std::cos (w0) - std::sin (w0) / std::tan ((w0 + 1.5708) / 2.0));
                // Numerator and denominator hold the same coefficients in reverse order, which
                // makes the magnitude 1 at every frequency and leaves only a phase shift.
                s = { c, 1.0, 0.0, c, 0.0 };
                break;
            }
            case 4:
            {
                const double k = f / 19200.0 + 0.001;
                // r is the pole radius. It grows with Q, does not fall below 1 - k however small Q
                // is, and is capped just under 1 so that the poles stay inside the unit circle.
                const double r = juce::jmin (0.999999, juce::jmax (1.0 - k, (1.0 - k) + k * std::log10 (Q + 0.5) / 1.86));
                const double c = -2.0 * r * std::cos (w0);
                s = { r * r, c, 1.0, c, r * r };
                break;
            }
            default:
                continue;
        }
        xsections[(size_t) used++] = s;
    }
    return used;
}

// Turns a stored low-pass prototype into sections for the wanted corner and returns their number.
// Bypass or a family below 1 gives 0 sections, which xevaluateSections renders as a flat 0 dB
// curve with zero phase.
int XGraphCurveEngine::xcrossoverSections (int kind, XGraphBandSet& bands)
{
    if (asIndex (param (bands, kind, XGraphBandSet::XBYPASS, 0), -1, 2) == 1)
        return 0;
    const int family = asIndex (param (bands, kind, XGraphBandSet::XFAMILY, 0), 0, 1000);
    if (family < 1)
        return 0;
    const int slope = asIndex (param (bands, kind, XGraphBandSet::XSLOPE, 0), 0, 7);
    double f = juce::jlimit (20.0, 20000.0, param (bands, kind, XGraphBandSet::XFREQUENCY, 0));
    const bool highPass = kind == 5;
    // A high-pass is built as a low-pass at the mirrored frequency, 48000 being half of the 96 kHz
    // rate. A corner of 1000 Hz is designed at 47000 Hz and flipped back by the sign changes at
    // the end.
    if (highPass)
        f = 48000.0 - f;
    const double x = f * warp96PerHertz;
    // alpha is the coefficient of the all-pass substitution for z^-1 that moves the prototype's
    // corner from a quarter of the sample rate to f. At f = 24000 both corners coincide and alpha
    // is about 0, leaving the prototype unchanged.
    const double alpha = std::sin (0.7854 - x) / std::sin (x + 0.7854);
    const double alpha2 = alpha * alpha;

    const int table = family <= 2 ? 0 : 1;
    // Family 2 runs a Butterworth filter of half the order twice. Slope 3 picks row 1, a
    // second-order filter, and two builds give fourth order in total; slope 2 picks the same row.
    const int row = family == 2 ? slope / 2 : slope;
    const int builds = family == 2 ? 2 : 1;
    const int order = row + 1;
    const double* values = prototypes[table][row];
    int used = 0;
    for (int build = 0; build < builds; ++build)
    {
        double g = prototypeGains[table][row];
        int at = 0;
        if (order % 2 == 1)
        {
            const double b1 = values[3];
            // An odd order begins with a first-order section, stored with b2 and a2 at 0. It takes
            // up the gain, and at skips its four table values.
            xsections[(size_t) used++] = { g * (1.0 - b1 * alpha), g * (b1 - alpha), 0.0, -alpha, 0.0 };
            g = 1.0;
            at = 4;
        }
        for (int j = 0; j < order / 2; ++j, at += 4)
        {
            // The table holds the a coefficients negated, so their signs are restored before the
            // substitution.
            const double a2 = -values[at], a1 = -values[at + 1], b2 = values[at + 2], b1 = values[at + 3];
            const double e = 1.0 - b1 * alpha + b2 * alpha2;
            const double b1n = (b1 * alpha2 + b1 - 2.0 * alpha - 2.0 * b2 * alpha) / e;
            const double b2n = (alpha2 - b1 * alpha + b2) / e;
            const double h = 1.0 - a1 * alpha + a2 * alpha2;
            const double a1n = (a1 * (1.0 + alpha2) - 2.0 * alpha - 2.0 * a2 * alpha) / h;
            const double a2n = (alpha2 - a1 * alpha + a2) / h;
            const double b0 = g * e / h;
            xsections[(size_t) used++] = { b0, b0 * b1n, b0 * b2n, a1n, a2n };
            // The prototype gain belongs to the whole build, so only its first section carries it;
            // the remaining ones use 1.
            g = 1.0;
        }
    }
    if (highPass)
        for (int i = 0; i < used; ++i)
        {
            // Negating the coefficients of z^-1 replaces z by -z, which mirrors the response
            // around a quarter of the sample rate and turns the low-pass into the high-pass.
            xsections[(size_t) i].a1 = -xsections[(size_t) i].a1;
            xsections[(size_t) i].b1 = -xsections[(size_t) i].b1;
        }
    return used;
}

void XGraphCurveEngine::xevaluateSections (int numSections, double omegaPerHertz, int numPoints, double* magnitude, double* phase) const
{
    for (int n = 0; n < numPoints; ++n)
    {
        const double w = XgetPointFrequency (n, numPoints) * omegaPerHertz;
        const double c1 = std::cos (w), s1 = std::sin (w), c2 = std::cos (2.0 * w), s2 = std::sin (2.0 * w);
        double m = 0.0, p = 0.0;
        for (int i = 0; i < numSections; ++i)
        {
            const auto& s = xsections[(size_t) i];
            // Numerator and denominator are both multiplied by z squared, which cancels in the
            // ratio. First-order sections need no special case, as their b2 and a2 are 0.
            const double nr = s.b0 * c2 + s.b1 * c1 + s.b2, ni = -(s.b0 * s2 + s.b1 * s1);
            const double dr = c2 + s.a1 * c1 + s.a2, di = -(s2 + s.a1 * s1);
            // Cascaded responses multiply, so their dB values and phases add. Each atan2 lies
            // within -pi..pi, but the sum over several sections can go beyond that; Xcombine
            // clamps it later.
            m += 20.0 * std::log10 (std::sqrt ((nr * nr + ni * ni) / (dr * dr + di * di)));
            // N times the conjugate of D
            p += std::atan2 (ni * dr - nr * di, nr * dr + ni * di);
        }
        magnitude[n] = m;
        phase[n] = p;
    }
}

// --- FIR ---------------------------------------------------------------------------------------------------

void XGraphCurveEngine::xdesignFir (XGraphBandSet& bands, int taps)
{
    const int highType = asIndex (param (bands, 8, XGraphBandSet::XFIR_HIGH_TYPE, 0), -1, 1000);
    const int lowType = asIndex (param (bands, 8, XGraphBandSet::XFIR_LOW_TYPE, 0), -1, 1000);
    // The index counts in steps of 50 taps: 127 taps give index 1 and a minimum of 1200 Hz, 4095
    // taps give index 80 and 27 Hz.
    const int index = taps / 50 - 1;
    const int minimum = XgetMinimumHighPassFrequency (index);
    const double fh = juce::jmax (param (bands, 8, XGraphBandSet::XFIR_HIGH_FREQUENCY, 0), (double) minimum);
    // The low-pass minimum is a share of the high-pass one, rising from about half for short
    // filters to all of it at index 80. At index 1 it is 0.50625 x 1200, cut to 607 Hz.
    const double fl = juce::jmax (param (bands, 8, XGraphBandSet::XFIR_LOW_FREQUENCY, 0),
                                  (double) (int) ((index * 0.5 / 80.0 + 0.5) * minimum));
    std::fill (xtaps.begin(), xtaps.end(), 0.0f);
    xtapCount = taps;
    const bool high = highType != 0, low = lowType != 0;
    if (! high && ! low)
    {
        // With both sides off, a single unit tap passes the signal unchanged: 0 dB and zero phase.
        xtaps[0] = 1.0f;
        return;
    }
    // Compared after both corners were raised to their minimums. At 127 taps, corners of 100 and
    // 1000 Hz become 1200 and 1000, no pass band remains, and the zeroed taps evaluate to -80 dB.
    if (high && low && fh >= fl)
        return;
    const double centre = (taps - 1) / 2.0;
    const double i0Beta = besselI0 (kaiserBeta);
    for (int k = 0; k <= (taps - 1) / 2; ++k)
    {
        const double m = k - centre;
        const double ratio = m / centre;
        // The Kaiser window is 1 at the centre and 1 / i0Beta at the ends. The floor of 0 keeps a
        // rounding error from reaching the square root as a negative number.
        const double window = besselI0 (kaiserBeta * std::sqrt (juce::jmax (0.0, 1.0 - ratio * ratio))) / i0Beta;
        double ideal;
        // These are the ideal sinc responses. The centre tap has its own value because the general
        // form would divide by zero there; a high-pass at 1200 Hz gets 1 - 2400 / 48000 = 0.95.
        if (high && ! low)
            ideal = m == 0.0 ? 1.0 - 2.0 * fh / 48000.0 : -std::sin (2.0 * pi * fh * m / 48000.0) / (pi * m);
        else if (low && ! high)
            ideal = m == 0.0 ? 2.0 * fl / 48000.0 : std::sin (2.0 * pi * fl * m / 48000.0) / (pi * m);
        else
            ideal = m == 0.0 ? 2.0 * (fl - fh) / 48000.0
                             : 2.0 * std::cos (pi * (fl + fh) * m / 48000.0) * std::sin (pi * (fl - fh) * m / 48000.0) / (pi * m);
        // Only half of the taps are computed. Writing each value to both ends makes the filter
        // symmetric, which gives it linear phase.
        xtaps[(size_t) k] = xtaps[(size_t) (taps - 1 - k)] = (float) (ideal * window);
    }
}

void XGraphCurveEngine::xloadCustomFir (const juce::MemoryBlock& block, int taps)
{
    std::fill (xtaps.begin(), xtaps.end(), 0.0f);
    xtapCount = taps;
    // never more than the taps, and whole values only
    const int count = (int) juce::jmin ((size_t) taps, block.getSize() / 4);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    for (int i = 0; i < count; ++i)
    {
        // Assembles the bytes into a host-order integer whose bits are then copied into the float,
        // so the result does not depend on the machine's byte order.
        const juce::uint32 bits = juce::ByteOrder::bigEndianInt (bytes + 4 * i);
        float v;
        std::memcpy (&v, &bits, sizeof v);
        xtaps[(size_t) i] = std::isfinite (v) ? v : 0.0f;
    }
}

void XGraphCurveEngine::xevaluateFir (int numPoints, double* magnitude, double* phase) const
{
    for (int n = 0; n < numPoints; ++n)
    {
        // The frequency is cut to whole Hertz, so neighbouring points at the low end can share one
        // value: with 300 points, points 0 and 1 (20 and 20.47 Hz) are both evaluated at 20 Hz.
        const int fi = (int) XgetPointFrequency (n, numPoints);
        const double w = firOmegaPerHertz * fi;
        // cos (k w) and sin (k w) by rotation instead of a trig call per tap
        const double rc = std::cos (w), rs = std::sin (w);
        double c = 1.0, s = 0.0, re = 0.0, im = 0.0;
        for (int k = 0; k < xtapCount; ++k)
        {
            const double h = xtaps[(size_t) k];
            re += h * c;
            im += h * s;
            // The new cosine waits in nc because the sine update on the next line still needs the
            // old one.
            const double nc = c * rc - s * rs;
            s = s * rc + c * rs;
            c = nc;
        }
        const double power = re * re + im * im;
        // Zero power has no logarithm, so it is shown as -80 dB.
        magnitude[n] = roundToFloat (power == 0.0 ? -80.0 : 10.0 * std::log10 (power));
        phase[n] = roundToFloat (std::atan2 (-im, re));
    }
}

// --- kinds -------------------------------------------------------------------------------------------------

void XGraphCurveEngine::XcomputeKind (int kind, XGraphBandSet& bands, int numPoints, double* magnitude, double* phase)
{
    if (kind < 0 || kind >= XNUM_KINDS || numPoints < 3 || magnitude == nullptr || phase == nullptr)
        return;
    ++xcomputations;
    // A count outside the kind's range is moved to the nearest limit, so a graphic equalizer with
    // count 0 is computed with 10 bands.
    const int count = juce::jlimit (minBands[kind], maxBands[kind], bands.counts[kind]);
    if (kind == 8 || kind == 9)
    {
        const int taps = XgetFirTapCount (count);
        if (kind == 8)
            xdesignFir (bands, taps);
        else
            xloadCustomFir (bands.coefficients, taps + 1);
        xevaluateFir (numPoints, magnitude, phase);
        return;
    }
    if (kind == 5 || kind == 6)
    {
        // The argument call fills xsections and returns the count before the evaluation starts
        // reading them.
        xevaluateSections (xcrossoverSections (kind, bands), omega96PerHertz, numPoints, magnitude, phase);
        return;
    }
    xevaluateSections (xprepareSections (kind, bands, count), omega48PerHertz, numPoints, magnitude, phase);
}

void XGraphCurveEngine::Xcombine (const bool (&present)[XNUM_KINDS], const double* const (&magnitudes)[XNUM_KINDS],
                                  const double* const (&phases)[XNUM_KINDS], int numPoints, double minGain, double maxGain,
                                  double* totalMagnitude, double* totalPhase)
{
    for (int n = 0; n < numPoints; ++n)
    {
        double m = 0.0, p = 0.0;
        for (int k = 0; k < XNUM_KINDS; ++k)
            if (present[k] && magnitudes[k] != nullptr && phases[k] != nullptr)
            {
                m += magnitudes[k][n];
                p += phases[k][n];
            }
        // NaN is tested first because jlimit's comparisons are false for it and would let it
        // through. An infinite sum needs no such test and ends at the matching limit.
        totalMagnitude[n] = std::isnan (m) ? minGain : juce::jlimit (minGain, maxGain, m);
        totalPhase[n] = std::isnan (p) ? 0.0 : juce::jlimit (-XMAX_PHASE, XMAX_PHASE, p);
    }
}
