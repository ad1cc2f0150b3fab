// What the Ostra front-panel controls show of their parameters: the ranges,
// steps, units, precisions and value texts of the modules the control-config
// data names, read through the embedded DSP module library, one row per
// parameter as the front-panel pages list them.
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XParameterDefinition.h"
#include <gtest/gtest.h>

namespace ostramoduledefinitionstest
{

namespace
{
    // One expectation that can hold for several modules: a row naming LPF48__0 and HPF48__0 is
    // checked in full against each. The parameter number is the P of the control-config entries.
    struct Row
    {
        std::vector<const char*> modules;
        int parameter;
        const char* name;
        // Raw integers as the library holds them. Where a row has precision 3 they are thousandths
        // of the unit, so a maximum of 15000 with "dB" is 15 dB; for switches and lists they are
        // plain numbers.
        int minimum, maximum, step;
        const char* unit;
        int precision;
        // The position in the list is the raw value, so a list needs maximum + 1 texts when the
        // minimum is 0, as it is in the rows that have one.
        std::vector<juce::String> texts;   // empty: no value texts
    };

    // Gives 40 texts for the raw values 0 to 39, each one higher than its raw value: 0 reads
    // "1:1", 9 reads "10:1" and 39 reads "40:1".
    std::vector<juce::String> ratioTexts()
    {
        std::vector<juce::String> texts;
        for (int n = 0; n <= 39; ++n)
            texts.push_back (juce::String (n + 1) + ":1");
        return texts;
    }

    // These two lists are copied into the row tables below during static initialisation, which
    // runs in the order of definition, so they have to stay above the tables.
    const std::vector<juce::String> filterTypes { "None", "Butter", "Link R", "Bessel" };
    // Raw value n stands for 6 * (n + 1), so 0 reads "6" and 7 reads "48".
    const std::vector<juce::String> slopes { "6", "12", "18", "24", "30", "36", "42", "48" };

    // The overview strips.
    const std::vector<Row> overviewRows {
        { { "Level__0" }, 0, "Gain", -100000, 15000, 100, "dB", 3, {} },
        { { "RMSMtr_0" }, 0, "Meter", -80000, 40000, 10, "dBu", 3, {} },
        { { "Mute___0" }, 0, "Mute", 0, 1, 1, "", 0, {} },
        { { "D500ms_0" }, 0, "Delay", 0, 500000, 500, "ms", 3, {} },
    };

    // The input channel page.
    const std::vector<Row> inputChannelRows {
        { { "Level__0" }, 0, "Gain", -100000, 15000, 100, "dB", 3, {} },
        { { "D500ms_0" }, 0, "Delay", 0, 500000, 500, "ms", 3, {} },
        { { "Mute___0" }, 0, "Mute", 0, 1, 1, "", 0, {} },
        { { "LPF48__0", "HPF48__0" }, 0, "Type", 0, 3, 1, "", 0, filterTypes },
        { { "LPF48__0", "HPF48__0" }, 1, "Frequency", 20000, 20000000, 1000, "Hz", 3, {} },
        { { "LPF48__0", "HPF48__0" }, 2, "Slope", 0, 7, 1, "db/Oct", 0, slopes },
        { { "LPF48__0", "HPF48__0" }, 61, "Bypass", 0, 1, 1, "", 0, {} },
        { { "Comp___0" }, 0, "Threshold", -60000, 20000, 100, "dBu", 3, {} },
        { { "Comp___0" }, 1, "Attack Time", 100, 2000000, 100, "ms", 3, {} },
        { { "Comp___0" }, 2, "Release Time", 100, 6000000, 100, "ms", 3, {} },
        { { "Comp___0" }, 3, "Ratio", 0, 39, 1, "", 0, ratioTexts() },
        { { "Comp___0" }, 4, "Meter", -80000, 0, 100, "dB", 3, {} },
        { { "Comp___0" }, 61, "Bypass", 0, 1, 1, "", 0, {} },
        { { "PEQ____0" }, 0, "EQ Level", -30000, 15000, 100, "dB", 3, {} },
        { { "PEQ____0" }, 1, "Frequency", 20000, 20000000, 1000, "Hz", 3, {} },
        { { "PEQ____0" }, 2, "Bandwidth", 10, 4000, 10, "Oct", 3, {} },
        { { "PEQ____0" }, 3, "ByPass", 0, 1, 1, "", 0, {} },
        { { "PEQ____0" }, 61, "Module Bypass", 0, 1, 1, "", 0, {} },
        { { "LSF____0", "HSF____0" }, 0, "EQ Level", -30000, 15000, 100, "dB", 3, {} },
        { { "LSF____0", "HSF____0" }, 1, "Frequency", 20000, 20000000, 1000, "Hz", 3, {} },
        { { "LSF____0", "HSF____0" }, 2, "Bandwidth", 10, 4000, 10, "Oct", 3, {} },
        { { "LSF____0", "HSF____0" }, 61, "ByPass", 0, 1, 1, "", 0, {} },
    };

    // The input compressors page.
    const std::vector<Row> compressorRows {
        { { "Comp___0" }, 0, "Threshold", -60000, 20000, 100, "dBu", 3, {} },
        { { "Comp___0" }, 1, "Attack Time", 100, 2000000, 100, "ms", 3, {} },
        { { "Comp___0" }, 2, "Release Time", 100, 6000000, 100, "ms", 3, {} },
        { { "Comp___0" }, 3, "Ratio", 0, 39, 1, "", 0, ratioTexts() },
        { { "Comp___0" }, 4, "Meter", -80000, 0, 100, "dB", 3, {} },
        { { "Comp___0" }, 61, "Bypass", 0, 1, 1, "", 0, {} },
    };

    // The output channel page.
    const std::vector<Row> outputChannelRows {
        { { "Level__0" }, 0, "Gain", -100000, 15000, 100, "dB", 3, {} },
        { { "D500ms_0" }, 0, "Delay", 0, 500000, 500, "ms", 3, {} },
        { { "Mute___0" }, 0, "Mute", 0, 1, 1, "", 0, {} },
        { { "LSF____0", "HSF____0" }, 0, "EQ Level", -30000, 15000, 100, "dB", 3, {} },
        { { "LSF____0", "HSF____0" }, 1, "Frequency", 20000, 20000000, 1000, "Hz", 3, {} },
        { { "LSF____0", "HSF____0" }, 2, "Bandwidth", 10, 4000, 10, "Oct", 3, {} },
        { { "LSF____0", "HSF____0" }, 61, "ByPass", 0, 1, 1, "", 0, {} },
        { { "APF2SP_0" }, 0, "Frequency", 20000, 20000000, 1000, "Hz", 3, {} },
        { { "APF2SP_0" }, 1, "Bandwidth", 10, 4000, 10, "Oct", 3, {} },
        { { "APF2SP_0" }, 2, "Bypass", 0, 1, 1, "", 0, {} },
        { { "PEQ____0" }, 0, "EQ Level", -30000, 15000, 100, "dB", 3, {} },
        { { "PEQ____0" }, 1, "Frequency", 20000, 20000000, 1000, "Hz", 3, {} },
        { { "PEQ____0" }, 2, "Bandwidth", 10, 4000, 10, "Oct", 3, {} },
        { { "PEQ____0" }, 3, "ByPass", 0, 1, 1, "", 0, {} },
        { { "PEQ____0" }, 61, "Module Bypass", 0, 1, 1, "", 0, {} },
    };

    // The output strip pages: the chain's modules, the 50 ms delay among them.
    const std::vector<Row> outputStripRows {
        { { "Level__0" }, 0, "Gain", -100000, 15000, 100, "dB", 3, {} },
        { { "D50ms__0" }, 0, "Delay", 0, 50000, 10, "ms", 3, {} },
        { { "Pol____0" }, 0, "Invert", 0, 1, 1, "", 0, {} },
        { { "LPF48__0", "HPF48__0" }, 0, "Type", 0, 3, 1, "", 0, filterTypes },
        { { "LPF48__0", "HPF48__0" }, 1, "Frequency", 20000, 20000000, 1000, "Hz", 3, {} },
        { { "LPF48__0", "HPF48__0" }, 2, "Slope", 0, 7, 1, "db/Oct", 0, slopes },
        { { "LPF48__0", "HPF48__0" }, 61, "Bypass", 0, 1, 1, "", 0, {} },
        { { "APF2SP_0" }, 0, "Frequency", 20000, 20000000, 1000, "Hz", 3, {} },
        { { "APF2SP_0" }, 1, "Bandwidth", 10, 4000, 10, "Oct", 3, {} },
        { { "APF2SP_0" }, 2, "Bypass", 0, 1, 1, "", 0, {} },
        { { "PEQ____0" }, 0, "EQ Level", -30000, 15000, 100, "dB", 3, {} },
        { { "PEQ____0" }, 1, "Frequency", 20000, 20000000, 1000, "Hz", 3, {} },
        { { "PEQ____0" }, 2, "Bandwidth", 10, 4000, 10, "Oct", 3, {} },
        { { "PEQ____0" }, 3, "ByPass", 0, 1, 1, "", 0, {} },
        { { "PEQ____0" }, 61, "Module Bypass", 0, 1, 1, "", 0, {} },
        { { "LSF____0", "HSF____0" }, 0, "EQ Level", -30000, 15000, 100, "dB", 3, {} },
        { { "LSF____0", "HSF____0" }, 1, "Frequency", 20000, 20000000, 1000, "Hz", 3, {} },
        { { "LSF____0", "HSF____0" }, 2, "Bandwidth", 10, 4000, 10, "Oct", 3, {} },
        { { "LSF____0", "HSF____0" }, 61, "ByPass", 0, 1, 1, "", 0, {} },
    };

    // The dynamic-equaliser page, row by row.
    const std::vector<Row> dynamicEqualiserRows {
        { { "DEQ____0" }, 62, "Module Bypass", 0, 1, 1, "", 0, {} },
        { { "DEQ____0" }, 1, "Channel Bypass", 0, 1, 1, "", 0, {} },
        { { "DEQ____0" }, 2, "Type of Filter", 0, 2, 1, "", 0, { "BPF", "LSF/LPF", "HSF/HPF" } },
        { { "DEQ____0" }, 15, "User Mode", 0, 3, 1, "", 0, { "Comp Above", "Comp Below", "Exp Above", "Exp Below" } },
        { { "DEQ____0" }, 3, "Level", -30000, 30000, 100, "dB", 3, {} },
        { { "DEQ____0" }, 4, "Frequency", 20000, 20000000, 1000, "Hz", 3, {} },
        { { "DEQ____0" }, 5, "Bandwidth", 10, 4000, 10, "Oct", 3, {} },
        { { "DEQ____0" }, 7, "Compander Threshold", -100000, 20000, 100, "dBu", 3, {} },
        { { "DEQ____0" }, 8, "Attack Time", 100, 2000000, 100, "ms", 3, {} },
        { { "DEQ____0" }, 9, "Release Time", 100, 6000000, 100, "ms", 3, {} },
        { { "DEQ____0" }, 10, "Comp/Exp Ratio", 1000, 40000, 100, " : 1", 3, {} },
        { { "DEQ____0" }, 11, "Read Active Ratio", -100000, 0, 100, "dB", 3, {} },
        { { "DEQ____0" }, 6, "Filter Bypass", 0, 1, 1, "", 0, {} },
    };

    // The library is loaded once and shared by the tests of this suite, which only read from it. A
    // test that changed a definition would change what the later ones see.
    class OstraModuleDefinitions : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            library = new XDSPDefinitionLibrary();
            // The result is only kept here, and each test asserts it first, so a failed load is
            // reported by the tests themselves before they look up any module.
            loaded = library->XloadLibraryXML ("BernowDSPComponentConf_xml");
        }

        static void TearDownTestSuite()
        {
            delete library;
            // Reset so that the static pointer does not go on pointing at the deleted library if
            // the suite is set up again in the same process.
            library = nullptr;
        }

        // Returns void because the fatal assertions of googletest require it. A fatal failure
        // leaves this function at once, so the remaining rows of that page are not checked, while
        // the other pages have tests of their own.
        static void expectRows (const std::vector<Row>& rows)
        {
            ASSERT_TRUE (loaded);
            for (const auto& row : rows)
                for (const char* moduleName : row.modules)
                {
                    SCOPED_TRACE (juce::String (moduleName) + " P " + juce::String (row.parameter));
                    // The cast gives null both for an unknown name and for a definition of another
                    // class, so the assertion below covers the two cases.
                    auto* module = dynamic_cast<XDSPModuleDefinition*> (library->XgetDefinition (juce::String (moduleName)));
                    ASSERT_NE (module, nullptr);
                    auto* p = module->XgetParameterDefinition (row.parameter);
                    ASSERT_NE (p, nullptr);
                    EXPECT_EQ (p->XgetName(), row.name);
                    EXPECT_EQ (p->XgetMin(), row.minimum);
                    EXPECT_EQ (p->XgetMax(), row.maximum);
                    EXPECT_EQ (p->XgetStep(), row.step);
                    EXPECT_EQ (p->XgetUnit(), row.unit);
                    EXPECT_EQ (p->XgetPrecision(), row.precision);
                    // Checked in both directions: a parameter without texts in the row must not
                    // have any in the library either.
                    EXPECT_EQ (p->XhasValueTexts(), ! row.texts.empty());
                    for (int v = 0; v < (int) row.texts.size(); ++v)
                        EXPECT_EQ (p->XgetValueText (v), row.texts[(size_t) v]) << v;
                    if (! row.texts.empty())
                        EXPECT_EQ (p->XgetStoredValueText ((int) row.texts.size()), "");

                    // The default stands in the range, on the step grid.
                    const auto& d = p->XgetDefaultValue();
                    // Requires the stored type to be an integer, since the casts below would also
                    // turn a text or a floating-point value into one.
                    ASSERT_TRUE (d.isInt());
                    EXPECT_GE ((int) d, row.minimum);
                    EXPECT_LE ((int) d, row.maximum);
                    // The grid starts at the minimum and not at 0: a bandwidth of 1000 fits
                    // because 1000 - 10 = 990 is a multiple of 10. The step is a divisor here, so
                    // a row needs a step of at least 1.
                    EXPECT_EQ (((int) d - row.minimum) % row.step, 0);
                }
        }

        // Static because googletest sets up and tears down the suite without a fixture object. The
        // class owns the library through this pointer between those two calls.
        static inline XDSPDefinitionLibrary* library = nullptr;
        static inline bool loaded = false;
    };
}

TEST_F (OstraModuleDefinitions, TheOverviewStrips) { expectRows (overviewRows); }
TEST_F (OstraModuleDefinitions, TheInputChannelPage) { expectRows (inputChannelRows); }
TEST_F (OstraModuleDefinitions, TheInputCompressorsPage) { expectRows (compressorRows); }
TEST_F (OstraModuleDefinitions, TheOutputChannelPage) { expectRows (outputChannelRows); }

// This page differs from the channel page in its delay: D50ms__0 ends at 50000 with steps of 10,
// D500ms_0 at 500000 with steps of 500.
TEST_F (OstraModuleDefinitions, TheOutputStripPages) { expectRows (outputStripRows); }
// The 13 rows cover each P that the control-config entries of this module use: the eleven that
// repeat per band, and P 1 and P 62. The definitions do not depend on the band.
TEST_F (OstraModuleDefinitions, TheDynamicEqualiserPage) { expectRows (dynamicEqualiserRows); }

TEST_F (OstraModuleDefinitions, TheDynamicEqualiserStartsWithItsFiltersBypassedAndReadsAsShown)
{
    ASSERT_TRUE (loaded);
    auto* module = dynamic_cast<XDSPModuleDefinition*> (library->XgetDefinition (juce::String ("DEQ____0")));
    ASSERT_NE (module, nullptr);
    // Only the filter bypass starts on; the reading is a read value.
    EXPECT_EQ ((int) module->XgetParameterDefinition (6)->XgetDefaultValue(), 1);
    // The bypasses of the channel and of the whole module start off, unlike the filter bypass
    // above.
    for (int p : { 1, 62 })
        EXPECT_EQ ((int) module->XgetParameterDefinition (p)->XgetDefaultValue(), 0) << p;
    EXPECT_EQ (module->XgetParameterDefinition (11)->XgetModuleType(), 1);

    struct Case { const char* module; int parameter; int raw; const char* text; };
    // The step decides the decimals: a step of 100 leaves one, so 30000 reads "30.0", and a step
    // of 10 leaves two, so 10 reads "0.01" and 50000 reads "50.00". The unit is not part of the
    // text, so the ratio 40000 reads "40.0" without its " : 1".
    const Case cases[] = {
        { "DEQ____0", 3, -30000, "-30.0" }, { "DEQ____0", 3, 30000, "30.0" }, { "DEQ____0", 5, 10, "0.01" },
        { "DEQ____0", 7, -100000, "-100.0" }, { "DEQ____0", 8, 100, "0.1" }, { "DEQ____0", 9, 6000000, "6000.0" },
        { "DEQ____0", 10, 40000, "40.0" }, { "DEQ____0", 11, -100000, "-100.0" },
        { "D50ms__0", 0, 50000, "50.00" }, { "D50ms__0", 0, 10, "0.01" },
    };
    for (const auto& c : cases)
    {
        // Looked up anew for each case because the list mixes two modules, the equaliser and the
        // 50 ms delay.
        auto* m = dynamic_cast<XDSPModuleDefinition*> (library->XgetDefinition (juce::String (c.module)));
        ASSERT_NE (m, nullptr) << c.module;
        EXPECT_EQ (m->XgetParameterDefinition (c.parameter)->XgetValueText (c.raw), c.text) << c.module << " " << c.raw;
    }
}

TEST_F (OstraModuleDefinitions, ValuesShowInTheirEngineeringUnits)
{
    // Raw values are thousandths of the unit, shown with the decimals the
    // step leaves: the level's top is 15 dB, a frequency of 1 kHz is
    // 1000000; the slopes, types and ratios show their texts.
    struct Case { const char* module; int parameter; int raw; const char* text; };
    // Both ways of forming a text are covered. Numbers are divided by 1000 and cut to the step:
    // 1000000 with a step of 1000 reads "1000" without decimals, 1000 with a step of 10 reads
    // "1.00". List values are positions instead, so slope 7 reads "48" and filter type 2 reads
    // "Link R".
    const Case cases[] = {
        { "Level__0", 0, 15000, "15.0" }, { "Level__0", 0, -100000, "-100.0" },
        { "PEQ____0", 1, 1000000, "1000" }, { "PEQ____0", 2, 1000, "1.00" }, { "D500ms_0", 0, 500000, "500.0" },
        { "HPF48__0", 2, 7, "48" }, { "LPF48__0", 0, 2, "Link R" }, { "Comp___0", 3, 9, "10:1" },
    };
    for (const auto& c : cases)
    {
        auto* module = dynamic_cast<XDSPModuleDefinition*> (library->XgetDefinition (juce::String (c.module)));
        ASSERT_NE (module, nullptr) << c.module;
        EXPECT_EQ (module->XgetParameterDefinition (c.parameter)->XgetValueText (c.raw), c.text) << c.module << " " << c.raw;
    }
}

} // namespace ostramoduledefinitionstest
