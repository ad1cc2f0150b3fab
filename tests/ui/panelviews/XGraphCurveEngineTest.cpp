// The graph curves against an outside computation: every kind at 880 and
// 50 points compared with tests/ui/panelviews/graphcurves/expected_curves.py
// (numpy, with the crossover prototypes designed by scipy.signal), the
// tables, combining, and coefficient blocks that do not fit.
#include "ui/panelviews/XGraphCurveEngine.h"
#include <gtest/gtest.h>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
    // One curve input with two readers: bandsOf turns it into the engine's band set and caseJson
    // into the script's JSON. A new field has to go through both, or the two sides compute
    // different curves.
    struct Case
    {
        std::string name;
        // Index into counts and values of the band set; the cases here use 0 to 9.
        int kind = 0;
        // The number of bands, except for the FIR kinds 8 and 9, where it is the length setting:
        // for kind 8, setting 1 means 127 taps and 10 means 4095.
        int count = 1;
        // In the rows below, role 0 is the gain, 1 the frequency, 2 the bandwidth, 3 the slope, 4
        // the all-pass angle, 5 the bypass and 6 the family. Roles 7 and 8 switch the FIR's
        // high-pass and low-pass on, and 9 and 10 are their frequencies.
        std::vector<std::pair<int, std::vector<double>>> values;   // role, one value per band
        // Taps in the machine's own float format, used by kind 9; bandsOf changes the byte order.
        std::vector<float> coefficients;
    };

    // Sets what the case names and leaves the rest of the band set at its defaults. The lists are
    // copied without a length check, so they must fit the band set's arrays.
    XGraphBandSet bandsOf (const Case& c)
    {
        XGraphBandSet bands;
        bands.counts[c.kind] = c.count;
        for (const auto& [role, list] : c.values)
            for (size_t b = 0; b < list.size(); ++b)
                bands.values[c.kind][role][b] = list[b];
        for (float f : c.coefficients)
        {
            juce::uint32 bits;
            // Copies the bits instead of casting the pointer, which would break the aliasing
            // rules.
            std::memcpy (&bits, &f, 4);
            // The coefficient block holds big-endian floats, so 1.0f is stored as the bytes 3F 80
            // 00 00 on any machine.
            const juce::uint32 big = juce::ByteOrder::swapIfLittleEndian (bits);
            bands.coefficients.append (&big, 4);
        }
        return bands;
    }

    // Writes the same case for the script. Roles the case does not name are absent from the JSON,
    // so the script has to supply defaults that agree with those of the band set.
    juce::var caseJson (const Case& c, int points)
    {
        // Reference counted: the var returned at the end takes the object over, so nothing deletes
        // it here.
        auto* o = new juce::DynamicObject();
        o->setProperty ("kind", c.kind);
        o->setProperty ("count", c.count);
        o->setProperty ("points", points);
        auto* values = new juce::DynamicObject();
        for (const auto& [role, list] : c.values)
        {
            juce::Array<juce::var> a;
            for (double v : list)
                a.add (v);
            // Pads the list to 32 values, so a case with one band sends one value and 31 zeros,
            // and an empty list sends 32 zeros.
            while (a.size() < 32)
                a.add (0.0);
            values->setProperty (juce::String (role), a);
        }
        o->setProperty ("values", juce::var (values));
        juce::Array<juce::var> coefficients;
        // Widening a float to double is exact, so 0.1f reaches the script as the rounded value
        // that the engine reads too, not as 0.1.
        for (float f : c.coefficients)
            coefficients.add ((double) f);
        o->setProperty ("coefficients", coefficients);
        return juce::var (o);
    }

    // Runs the outside computation over the cases; its JSON answer.
    juce::var expected (const juce::Array<juce::var>& cases)
    {
        // this file's name as the compiler saw it, maybe relative to a build folder
        juce::File script;
        // Tries the path against the working directory and then against its parents, which finds a
        // path relative to a build folder higher up. An absolute path is found at the first step,
        // because getChildFile returns it unchanged. At the root the parent equals the directory
        // itself and the search ends.
        for (auto dir = juce::File::getCurrentWorkingDirectory(); ! script.existsAsFile() && dir != dir.getParentDirectory();
             dir = dir.getParentDirectory())
            script = dir.getChildFile (__FILE__).getSiblingFile ("graphcurves").getChildFile ("expected_curves.py");
        const auto input = juce::File::createTempFile (".json");
        input.replaceWithText (juce::JSON::toString (juce::var (cases), true));
        juce::ChildProcess python;
        // An interpreter that cannot be started gives an empty var, which the callers notice when
        // the array or object they ask for is not there.
        if (! python.start (juce::StringArray { "/usr/bin/python3", script.getFullPathName(), input.getFullPathName() }))
            return {};
        // Read before waiting: a child whose output pipe is full would block, and the wait would
        // then run to its limit.
        const auto output = python.readAllProcessOutput();
        python.waitForProcessToFinish (120000);
        // Deleted after the wait, as the script reads its cases from this file.
        input.deleteFile();
        // Text that is not JSON, such as a Python error message, parses to an empty var and is
        // reported like a failed start.
        return juce::JSON::parse (output);
    }

    // Brings a phase difference into -pi to pi, so that phases a full turn apart count as equal.
    // Comparing 3.14 with -3.14 gives 6.28, which becomes about -0.003 instead of a large error.
    double wrapped (double a)
    {
        while (a > juce::MathConstants<double>::pi)
            a -= juce::MathConstants<double>::twoPi;
        while (a < -juce::MathConstants<double>::pi)
            a += juce::MathConstants<double>::twoPi;
        return a;
    }

    // The listed rows cover kinds 0 to 4 and 7 to 9; the loops at the end add kinds 5 and 6.
    std::vector<Case> curveCases()
    {
        std::vector<Case> cases {
            { "peak +12 dB at 1 kHz, 1 octave", 0, 1, { { 0, { 12 } }, { 1, { 1000 } }, { 2, { 1 } } } },
            { "peak -12 dB at 1 kHz, 1 octave", 0, 1, { { 0, { -12 } }, { 1, { 1000 } }, { 2, { 1 } } } },
            { "three peaks, the middle one bypassed", 0, 3,
              { { 0, { 6, 9, -15 } }, { 1, { 80, 1000, 8000 } }, { 2, { 0.3, 1, 3 } }, { 5, { 0, 1, 0 } } } },
            { "peak with bandwidth 0 (as 0.01)", 0, 1, { { 0, { 10 } }, { 1, { 500 } }, { 2, { 0 } } } },
            { "high shelf +6 dB at 2 kHz", 1, 1, { { 0, { 6 } }, { 1, { 2000 } }, { 2, { 1 } } } },
            { "low shelf -9 dB at 200 Hz", 2, 1, { { 0, { -9 } }, { 1, { 200 } }, { 2, { 2 } } } },
            { "first-order all-pass at 90 degrees", 3, 1, { { 1, { 1000 } }, { 4, { 90 } } } },
            { "first-order all-pass at 30 degrees", 3, 1, { { 1, { 3000 } }, { 4, { 30 } } } },
            { "second-order all-pass", 4, 1, { { 1, { 1000 } }, { 2, { 1 } } } },
            { "graphic EQ, 10 bands", 7, 10, { { 0, { 3, -3, 6, 0, -12, 12, 1, 2, -4, 5 } } } },
            { "graphic EQ, 15 bands", 7, 15, { { 0, { 1, 2, 3, 4, 5, 6, 7, -7, -6, -5, -4, -3, -2, -1, 0 } } } },
            { "graphic EQ, 12 bands (all at 20 Hz)", 7, 12, { { 0, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } } } },
            { "FIR high-pass, 127 taps", 8, 1, { { 7, { 1 } }, { 9, { 100 } } } },
            { "FIR low-pass, 127 taps", 8, 1, { { 8, { 1 } }, { 10, { 5000 } } } },
            { "FIR band-pass, 127 taps", 8, 1, { { 7, { 1 } }, { 8, { 1 } }, { 9, { 3000 } }, { 10, { 9000 } } } },
            { "FIR impulse, 127 taps", 8, 1, {} },
            { "FIR high-pass, 4095 taps", 8, 10, { { 7, { 1 } }, { 9, { 100 } } } },
            { "FIR low-pass, 4095 taps", 8, 10, { { 8, { 1 } }, { 10, { 1200 } } } },
            { "FIR band-pass, 4095 taps", 8, 10, { { 7, { 1 } }, { 8, { 1 } }, { 9, { 400 } }, { 10, { 4000 } } } },
            { "FIR impulse, 4095 taps", 8, 10, { { 7, { 0 } }, { 8, { 0 } } } },
            { "custom FIR, 5 of 128 taps", 9, 1, {}, { 0.25f, 0.5f, -0.125f, 0.0625f, 0.1f } },
        };
        // Created with an empty gain list that the loop fills; values[0] is that one entry.
        Case geq31 { "graphic EQ, 31 bands", 7, 31, { { 0, {} } } };
        // The gains run from -3 to 3 dB and start again at every seventh band: band 6 has 3, band
        // 7 has -3.
        for (int i = 0; i < 31; ++i)
            geq31.values[0].second.push_back ((i % 7) - 3.0);
        cases.push_back (geq31);
        // Two kinds, three families and three slopes give 18 cases. Slopes 0, 3 and 7 are the
        // first, a middle and the last of the eight that the prototype table has.
        for (int kind : { 5, 6 })
            for (int family : { 1, 2, 3 })
                for (int slope : { 0, 3, 7 })
                    cases.push_back ({ (kind == 5 ? "high-pass" : "low-pass") + std::string (" family ") + std::to_string (family)
                                           + " slope " + std::to_string (slope),
                                       kind, 1, { { 1, { 700 } }, { 3, { (double) slope } }, { 6, { (double) family } } } });
        return cases;
    }
}

// All cases go to the script in one run, because starting Python for each would be slow. The
// answers carry no names, so they are matched by position.
TEST (GraphCurveEngine, every_kind_matches_the_outside_computation_at_880_and_50_points)
{
    const auto cases = curveCases();
    juce::Array<juce::var> json;
    // This nesting, points outside and cases inside, must stay the same as in the loop further
    // down, or curves are compared with those of other cases.
    for (int points : { 880, 50 })
        for (const auto& c : cases)
            json.add (caseJson (c, points));
    const auto answer = expected (json);
    const auto* curves = answer["curves"].getArray();
    ASSERT_NE (curves, nullptr) << "python3 with numpy and scipy is needed";
    // A missing or extra curve would shift all later comparisons, so the counts are checked before
    // any are made.
    ASSERT_EQ (curves->size(), json.size());

    // One engine serves all cases in turn, so a 4095 tap FIR is followed by shorter ones and
    // leftovers in its buffers would show up as differences.
    XGraphCurveEngine engine;
    int at = 0;
    for (int points : { 880, 50 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name + " at " + std::to_string (points));
            // Built anew for each case and not const, since the graphic EQ writes its centre
            // frequencies into it.
            auto bands = bandsOf (c);
            // Filled with a value no curve is expected to reach, so a point the engine leaves
            // unwritten fails the comparison.
            std::vector<double> magnitude ((size_t) points, 1234.0), phase ((size_t) points, 1234.0);
            engine.XcomputeKind (c.kind, bands, points, magnitude.data(), phase.data());
            const auto& want = (*curves)[at++];
            const auto* m = want["magnitude"].getArray();
            const auto* p = want["phase"].getArray();
            ASSERT_TRUE (m != nullptr && p != nullptr);
            ASSERT_EQ (m->size(), points);
            int bad = 0;
            // Stops after three bad points: a wrong curve is usually wrong nearly everywhere and
            // would fill the log with 880 messages.
            for (int n = 0; n < points && bad < 3; ++n)
            {
                const double dm = std::abs (magnitude[(size_t) n] - (double) (*m)[n]);
                const double dp = std::abs (wrapped (phase[(size_t) n] - (double) (*p)[n]));
                // Far below the plot a FIR's response is the rounding noise of
                // its single-precision taps: there both need only be that deep.
                const bool belowNoise = (double) (*m)[n] < -150.0;
                // Normally the limits are 0.01 dB and 0.001 rad. Where -170 dB is expected, -145
                // dB passes and -139 dB fails, and the phase is not looked at, as it means nothing
                // in rounding noise.
                if (belowNoise ? magnitude[(size_t) n] >= -140.0 : (dm > 0.01 || dp > 1e-3))
                {
                    ++bad;
                    ADD_FAILURE() << "point " << n << ": " << magnitude[(size_t) n] << " dB " << phase[(size_t) n] << " rad, expected "
                                  << (double) (*m)[n] << " dB " << (double) (*p)[n] << " rad";
                }
            }
        }
}

TEST (GraphCurveEngine, flat_and_silent_cases)
{
    XGraphCurveEngine engine;
    const int points = 200;
    std::vector<double> magnitude (points), phase (points), other (points), otherPhase (points);
    // True when all values lie within the tolerance; a tolerance of 0 asks for the exact value.
    const auto allNear = [&] (const std::vector<double>& v, double value, double tolerance)
    {
        return std::all_of (v.begin(), v.end(), [&] (double x) { return std::abs (x - value) <= tolerance; });
    };

    // gain 0: 0 dB, zero phase
    auto bands = bandsOf ({ "", 0, 1, { { 0, { 0 } }, { 1, { 1000 } }, { 2, { 1 } } } });
    engine.XcomputeKind (0, bands, points, magnitude.data(), phase.data());
    EXPECT_TRUE (allNear (magnitude, 0.0, 1e-9));
    EXPECT_TRUE (allNear (phase, 0.0, 1e-9));

    // bandwidth 0 is evaluated as 0.01 octave
    auto zero = bandsOf ({ "", 0, 1, { { 0, { 8 } }, { 1, { 1000 } }, { 2, { 0 } } } });
    auto hundredth = bandsOf ({ "", 0, 1, { { 0, { 8 } }, { 1, { 1000 } }, { 2, { 0.01 } } } });
    engine.XcomputeKind (0, zero, points, magnitude.data(), phase.data());
    engine.XcomputeKind (0, hundredth, points, other.data(), otherPhase.data());
    // Compared exactly: with 0 replaced by 0.01 before anything is computed, both runs do the same
    // arithmetic.
    EXPECT_EQ (magnitude, other);

    // a second-order all-pass is 0 dB everywhere
    auto allPass = bandsOf ({ "", 4, 1, { { 1, { 3000 } }, { 2, { 0.5 } } } });
    engine.XcomputeKind (4, allPass, points, magnitude.data(), phase.data());
    // The phase is left unchecked, because turning it is what an all-pass does.
    EXPECT_TRUE (allNear (magnitude, 0.0, 1e-9));

    // a bypassed crossover and family 0 contribute nothing
    for (const auto& c : { Case { "", 5, 1, { { 1, { 500 } }, { 3, { 3 } }, { 5, { 1 } }, { 6, { 1 } } } },
                           Case { "", 6, 1, { { 1, { 500 } }, { 3, { 3 } }, { 6, { 0 } } } } })
    {
        auto b = bandsOf (c);
        // On the first pass the arrays still hold the all-pass result, whose phase is not 0, so
        // the engine has to write the zeros rather than skip the arrays.
        engine.XcomputeKind (c.kind, b, points, magnitude.data(), phase.data());
        EXPECT_TRUE (allNear (magnitude, 0.0, 0.0));
        EXPECT_TRUE (allNear (phase, 0.0, 0.0));
    }

    // a band-pass whose high-pass frequency is at or above its low-pass frequency
    for (double fh : { 6000.0, 9000.0 })
    {
        auto fir = bandsOf ({ "", 8, 3, { { 7, { 1 } }, { 8, { 1 } }, { 9, { fh } }, { 10, { 6000 } } } });
        engine.XcomputeKind (8, fir, points, magnitude.data(), phase.data());
        // Equal frequencies count as crossed, just like 9000 over 6000. No band is left to pass,
        // and the magnitude is set to exactly -80 dB at all points.
        EXPECT_TRUE (allNear (magnitude, -80.0, 0.0)) << fh;
    }
}

// The centres are a result as well as an input: a caller gives a band count and finds the
// frequencies in the band set afterwards.
TEST (GraphCurveEngine, graphic_eq_writes_its_centre_frequencies_back)
{
    XGraphCurveEngine engine;
    std::vector<double> magnitude (60), phase (60);
    const struct
    {
        int count;
        // Expected centre of band i. The smaller layouts pick from the 31 band table: 10 bands
        // take every third entry from index 2 to 29, 15 bands every second from 1 to 29. A count
        // that has no layout, such as 12, puts its bands at 20 Hz.
        std::function<double (int)> centre;
    } rows[] = {
        { 10, [] (int i) { return XGraphCurveEngine::XgetGeqFrequency (3 * i + 2); } },
        { 15, [] (int i) { return XGraphCurveEngine::XgetGeqFrequency (2 * i + 1); } },
        { 31, [] (int i) { return XGraphCurveEngine::XgetGeqFrequency (i); } },
        { 12, [] (int) { return 20.0; } },
    };
    for (const auto& row : rows)
    {
        XGraphBandSet bands;
        bands.counts[7] = row.count;
        engine.XcomputeKind (7, bands, 60, magnitude.data(), phase.data());
        // Exact comparison works since the values are copied from the table, not calculated.
        for (int i = 0; i < row.count; ++i)
            EXPECT_EQ (bands.values[7][XGraphBandSet::XFREQUENCY][i], row.centre (i)) << row.count << " band " << i;
    }
    // Two fixed values tie the table to real frequencies; the rows above compare it with itself
    // and would pass with wrong entries.
    EXPECT_EQ (XGraphCurveEngine::XgetGeqFrequency (2), 31.5);
    EXPECT_EQ (XGraphCurveEngine::XgetGeqFrequency (28), 12500.0);
}

TEST (GraphCurveEngine, prototype_rows_and_the_minimum_high_pass_table)
{
    // No curves are asked for; the answer carries the tables even for an empty list.
    const auto answer = expected ({});
    ASSERT_TRUE (answer["prototypes"].isObject()) << "python3 with numpy and scipy is needed";
    for (int family = 0; family < 2; ++family)
        for (int slope = 0; slope < 8; ++slope)
        {
            // Builds the script's keys, from butter0 to bessel7. A key the script does not have
            // gives 0 for its numbers, so it shows up as a mismatch.
            const auto key = juce::String (family == 0 ? "butter" : "bessel") + juce::String (slope);
            SCOPED_TRACE (key);
            // the given rows as written, the others as scipy designs them
            const auto row = answer["prototypes"][juce::Identifier (key)];
            EXPECT_NEAR (XGraphCurveEngine::XgetPrototypeGain (family, slope), (double) row["gain"], 1e-14);
            const auto* values = XGraphCurveEngine::XgetPrototypeRow (family, slope);
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR (values[i], (double) row["values"][i], 5e-9) << i;
            // and every row is that design within the rounding of the given ones
            const auto designed = answer["designed"][juce::Identifier (key)];
            EXPECT_NEAR (XGraphCurveEngine::XgetPrototypeGain (family, slope), (double) designed["gain"], 1e-13);
            // Wider than the 5e-9 above, because the given rows are rounded and this compares them
            // with the unrounded design.
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR (values[i], (double) designed["values"][i], 3e-4) << i;
        }

    const int given[] = { 2400, 1200, 800, 500, 400, 350, 335, 325, 265, 250, 210, 180 };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (XGraphCurveEngine::XgetMinimumHighPassFrequency (i), given[i]);
    // More taps must not raise the lowest usable frequency, so the table may stay level or fall
    // but not rise.
    for (int i = 1; i < XGraphCurveEngine::XNUM_MIN_HIGH_PASS; ++i)
        EXPECT_LE (XGraphCurveEngine::XgetMinimumHighPassFrequency (i), XGraphCurveEngine::XgetMinimumHighPassFrequency (i - 1)) << i;
    EXPECT_EQ (XGraphCurveEngine::XgetMinimumHighPassFrequency (83), 26);
    for (int i = 0; i < XGraphCurveEngine::XNUM_MIN_HIGH_PASS; ++i)
        EXPECT_EQ (XGraphCurveEngine::XgetMinimumHighPassFrequency (i), (int) answer["minHighPass"][i]) << i;

    const int taps[] = { 127, 255, 383, 511, 639, 767, 1023, 2047, 3071, 4095, 4095, 4095 };
    // Settings count from 1 and the array from 0: setting 3 is taps[2], or 383. Settings 10 to 12
    // share 4095.
    for (int setting = 1; setting <= 12; ++setting)
        EXPECT_EQ (XGraphCurveEngine::XgetFirTapCount (setting), taps[setting - 1]);
}

TEST (GraphCurveEngine, custom_coefficients_beyond_the_taps_are_ignored)
{
    // 128 taps for length setting 1: a block of 5000 values and a partial
    // trailing value reads the first 128; the block itself is unchanged
    XGraphCurveEngine engine;
    XGraphBandSet bands;
    bands.counts[9] = 1;
    for (int i = 0; i < 5000; ++i)
    {
        // Values past the 128th are 1000, so reading even one of them would be plain in the taps
        // and the curve.
        const float value = i < 128 ? 0.001f * (float) (i + 1) : 1000.0f;
        juce::uint32 bits;
        std::memcpy (&bits, &value, 4);
        const auto big = juce::ByteOrder::swapIfLittleEndian (bits);
        bands.coefficients.append (&big, 4);
    }
    // Two bytes are half a float, which leaves the block's size no multiple of 4.
    bands.coefficients.append ("\x01\x02", 2);
    // A copy made before the computation, to show that the engine does not trim or convert the
    // caller's block in place.
    const auto stored = bands.coefficients;
    std::vector<double> magnitude (90), phase (90);
    engine.XcomputeKind (9, bands, 90, magnitude.data(), phase.data());
    EXPECT_EQ (engine.XgetFirTapCountInUse(), 128);
    // Exact, since multiplying 0.001f by 128, a power of two, changes the exponent alone and gives
    // just 0.128f.
    EXPECT_EQ (engine.XgetFirTaps()[127], 0.128f);
    EXPECT_EQ (engine.XgetFirTaps()[128], 0.0f);
    EXPECT_EQ (bands.coefficients, stored);

    // fewer values than taps, one of them not finite: the rest are 0
    const float few[] = { 1.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f };
    // Empties the block first, as append would otherwise add the three values behind the 5000.
    bands.coefficients.reset();
    for (float f : few)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &f, 4);
        const auto big = juce::ByteOrder::swapIfLittleEndian (bits);
        bands.coefficients.append (&big, 4);
    }
    engine.XcomputeKind (9, bands, 90, magnitude.data(), phase.data());
    EXPECT_EQ (engine.XgetFirTaps()[0], 1.0f);
    // The value that is not finite becomes 0 in its own place, so 0.5 stays at tap 2 and does not
    // move up.
    EXPECT_EQ (engine.XgetFirTaps()[1], 0.0f);
    EXPECT_EQ (engine.XgetFirTaps()[2], 0.5f);
    EXPECT_EQ (engine.XgetFirTaps()[3], 0.0f);
    for (double m : magnitude)
        EXPECT_TRUE (std::isfinite (m));
}

// The four points cover a sum above the upper limit, one below the lower limit, one in range, and
// one that is not a number.
TEST (GraphCurveEngine, combine_sums_present_kinds_and_clamps)
{
    const int points = 4;
    const double m0[] = { 10, -30, 5, 0 }, p0[] = { 3, -3, 0.5, 0 };
    const double m4[] = { 25, -30, -5, std::nan ("") }, p4[] = { 1, -1, 0.25, 0 };
    // Kind 8 has data but is not marked present. If it were added, each total would end at the
    // upper limit of 30.
    const double m8[] = { 1000, 1000, 1000, 1000 }, p8[] = { 9, 9, 9, 9 };
    bool present[10] {};
    present[0] = present[4] = true;
    // The other kinds keep null pointers, so Xcombine must look at present before it touches an
    // array.
    const double* mags[10] {}; const double* phases[10] {};
    mags[0] = m0, phases[0] = p0, mags[4] = m4, phases[4] = p4, mags[8] = m8, phases[8] = p8;   // kind 8 not present
    double total[points], totalPhase[points];
    XGraphCurveEngine::Xcombine (present, mags, phases, points, -40.0, 30.0, total, totalPhase);
    // Point 0 adds 10 and 25 to 35, held at 30, and 3 and 1 to 4, held at 3.1416. Point 1 does the
    // same downwards, from -60 to -40. A NaN sum becomes the lower limit, -40, instead of
    // spreading into the plot. The phase limit is 3.1416 itself, which differs from pi by more
    // than the comparison allows.
    const double wantM[] = { 30, -40, 0, -40 }, wantP[] = { 3.1416, -3.1416, 0.75, 0 };
    for (int n = 0; n < points; ++n)
    {
        EXPECT_DOUBLE_EQ (total[n], wantM[n]) << n;
        EXPECT_DOUBLE_EQ (totalPhase[n], wantP[n]) << n;
    }
}

TEST (GraphCurveEngine, fewer_than_three_points_compute_nothing)
{
    XGraphCurveEngine engine;
    auto bands = bandsOf ({ "", 0, 1, { { 0, { 12 } }, { 1, { 1000 } }, { 2, { 1 } } } });
    for (int points : { 0, 1, 2 })
    {
        // Preset to 7, so any write to the checked elements would be seen; the arrays have three
        // elements whatever count is passed.
        double magnitude[3] = { 7, 7, 7 }, phase[3] = { 7, 7, 7 };
        engine.XcomputeKind (0, bands, points, magnitude, phase);
        EXPECT_EQ (magnitude[0], 7.0);
        EXPECT_EQ (phase[1], 7.0);
    }
    // Calls that are turned away do not count as computations, so the counter goes from 0 to 1
    // with the first real one below.
    EXPECT_EQ (engine.XgetComputationCount(), 0);
    double magnitude[3], phase[3];
    engine.XcomputeKind (0, bands, 3, magnitude, phase);
    EXPECT_EQ (engine.XgetComputationCount(), 1);
    EXPECT_NEAR (magnitude[0], 0.0, 0.1);   // 20 Hz, far from the band
}
