// The resource figures of a compilable DSP module and the cost tables.
#include "DSPTestSupport.h"
#include <gtest/gtest.h>

namespace dspcompilableresourcestest
{

using namespace dsptest;

namespace
{
    // Placed in front of the costs in each definition of library(), so the definitions differ only
    // in their multi-frequency attribute, their costs and their band list.
    const std::string inputs = "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\"/>";
    // The cost of n units is the base, plus the 1_CH figure, plus (n - 1) times the ADD_CH figure,
    // for MIPS and for each of the seven memories alike. Three units of the first element take 100
    // + 50 + 2 * 30 = 210 MIPS. The second element has no MEM_ADD_CH, which counts as zero, so its
    // first memory stays at 2 + 2 = 4 however many units there are.
    const std::string costs = "<DSP_DORVAN_MIPS MIPS_BASE=\"100\" MIPS_1_CH=\"50\" MIPS_ADD_CH=\"30\" MEM_BASE=\"10 1 0 0 0 0 4\""
                              " MEM_1_CH=\"5 0 0 0 0 0 3\" MEM_ADD_CH=\"3 0 0 0 0 0 2\"/>"
                              "<DSP_HALVORIN_MIPS MIPS_BASE=\"7\" MIPS_1_CH=\"1\" MIPS_ADD_CH=\"2\" MEM_BASE=\"2 0 0 0 0 0 0\""
                              " MEM_1_CH=\"2 0 0 0 0 0 0\"/>";
    // With one unit of one band these still follow the linear formula: 11 + 1 = 12 MIPS. With more
    // units the tables replace MIPS and some of the memories, while the rest stay linear.
    // MEM_ADD_CH is nonzero in the second memory, which lets the FIR test see that one grow with
    // the bands.
    const std::string hardCoded = "<DSP_DORVAN_MIPS MIPS_HARDCODE=\"TRUE\" DM_HARDCODE=\"TRUE\" MIPS_BASE=\"11\" MIPS_1_CH=\"1\""
                                  " MEM_BASE=\"1 2 3 4 5 6 7\" MEM_ADD_CH=\"0 1 0 1 0 1 1\"/>"
                                  "<DSP_HALVORIN_MIPS MIPS_HARDCODE=\"TRUE\" DM_HARDCODE=\"TRUE\"/>";

    std::vector<std::string> library()
    {
        // Modules 65 and 125 carry the same cost elements, so what sets their results apart is the
        // id, which selects the FIR tables or the room combiner tables.
        return {
            definition (8, "Mix", "", inputs + costs),
            definition (9, "ChannelOnly", "", inputs + "<DSP_DORVAN_MIPS CH_ONLY=\"TRUE\" MIPS_BASE=\"100\" MIPS_1_CH=\"50\" MIPS_ADD_CH=\"30\"/>"),
            definition (10, "Bands", "IS_MULTI_FREQUENCY=\"TRUE\"", inputs + costs + "<DSP_FREQUENCY FRQ_4=\"TRUE\"/>"),
            definition (65, "Fir", "IS_MULTI_FREQUENCY=\"TRUE\"", inputs + hardCoded + "<DSP_FREQUENCY FRQ_1=\"TRUE\"/>"),
            definition (125, "Room", "", inputs + hardCoded),
        };
    }

    using Memories = XDSPCompilableComponent::Memories;

    struct Figures
    {
        juce::uint32 mips = 0;
        Memories memory {};
    };

    // Gathers the two out parameters of XgetModuleResource into one value, so a test can compare
    // them in a single expression. It only reads: XcalculateModuleResource has to run first, or
    // the figures are those of an earlier calculation.
    Figures figuresOf (XDSPCompilableComponent& module)
    {
        Figures f;
        module.XgetModuleResource (f.mips, f.memory);
        return f;
    }

    struct ResourceFixture : ::testing::Test
    {
        // Declared before the document, so it is built first and destroyed last; the definitions
        // outlive the container that the modules are made in.
        Library definitions { library() };
        TestContainer document;

        // The id must be one that library() defines, because the new module is dereferenced at
        // once. The band count is set here but costs nothing until XcalculateModuleResource is
        // called.
        std::unique_ptr<XDSPCompilableComponent> module (int id, int dspType, int numIn, int numOut, int bands)
        {
            auto m = makeModule (document, id, dspType, numIn, numOut);
            m->XsetBandCount (bands);
            return m;
        }
    };
}

// Two sums are needed to pin a table down. Swapping two entries leaves the plain sum as it was,
// but shifts the weighted one: exchanging entries 3 and 4 changes it by their difference. The
// lambdas fix the family argument, so that one loop can run over functions with different
// parameters.
TEST (XDSPCompilableCostTables, EveryTableNumberAgainstSumsComputedApart)
{
    // Plain and position-weighted sums of each table, computed outside this program.
    struct Table { const char* name; std::function<juce::uint32 (int)> at; int size; juce::int64 sum, weighted; };
    const Table tables[] = {
        { "FIR MIPS", [] (int n) { return XDSPCompilableComponent::XgetFIRMips (1, n); }, 12, 681624, 6374108 },
        { "FIR data A", [] (int n) { return XDSPCompilableComponent::XgetFIRDataMemoryA (1, n); }, 12, 21348, 199498 },
        { "FIR program A", [] (int n) { return XDSPCompilableComponent::XgetFIRProgramMemoryA (1, n); }, 12, 21192, 198484 },
        { "room MIPS older", [] (int n) { return XDSPCompilableComponent::XgetRoomCombinerMips (0, n); }, 32, 2112735, 49878735 },
        { "room MIPS current", [] (int n) { return XDSPCompilableComponent::XgetRoomCombinerMips (1, n); }, 32, 2176824, 50099952 },
        { "room data A", [] (int n) { return XDSPCompilableComponent::XgetRoomCombinerDataMemoryA (n); }, 32, 109988, 2524516 },
        { "FIR MIPS older", [] (int n) { return XDSPCompilableComponent::XgetFIRMips (0, n); }, 12, 0, 0 },
        { "FIR data A older", [] (int n) { return XDSPCompilableComponent::XgetFIRDataMemoryA (0, n); }, 12, 0, 0 },
        { "FIR program A older", [] (int n) { return XDSPCompilableComponent::XgetFIRProgramMemoryA (0, n); }, 12, 0, 0 },
    };
    for (const auto& table : tables)
    {
        juce::int64 sum = 0, weighted = 0;
        for (int n = 1; n <= table.size; ++n)
        {
            sum += table.at (n);
            weighted += (juce::int64) n * table.at (n);
        }
        EXPECT_EQ (sum, table.sum) << table.name;
        EXPECT_EQ (weighted, table.weighted) << table.name;
        // The tables count from 1, and an index just below or just above the range must give 0
        // instead of reading outside the array.
        EXPECT_EQ (table.at (0), 0u) << table.name;
        EXPECT_EQ (table.at (table.size + 1), 0u) << table.name;
    }
    EXPECT_EQ (XDSPCompilableComponent::XgetFIRMips (1, 7), 33250u);
    EXPECT_EQ (XDSPCompilableComponent::XgetRoomCombinerMips (1, 32), 170400u);
}

// Units are the inputs, times NUM_OUT when it is above 1, times the band count when it is above 1.
// Three inputs with NUM_OUT 2 make 6 units: 100 + 50 + 5 * 30 = 300 MIPS. The last memory comes to
// 4 + 3 + 5 * 2 = 17, which is raised to 18. At rate code 1 it is 34 and not 36, so the rate
// multiplies before odd values are raised.
TEST_F (ResourceFixture, LinearCostsByUnitsRateAndFamily)
{
    struct Row
    {
        const char* what;
        int id, dspType, numIn, numOut, bands, rate;
        juce::uint32 mips;
        Memories memory;
    };
    const Row rows[] = {
        { "one unit, one band: base + first channel", 8, 1, 1, 0, 0, 0, 150, { 16, 2, 0, 0, 0, 0, 8 } },
        { "NUM_OUT multiplies the units", 8, 1, 3, 2, 0, 0, 300, { 30, 2, 0, 0, 0, 0, 18 } },
        { "rate code 1 doubles MIPS and external memory", 8, 1, 3, 2, 0, 1, 600, { 30, 2, 0, 0, 0, 0, 34 } },
        { "rate code 2 quadruples them", 8, 1, 3, 2, 0, 2, 1200, { 30, 2, 0, 0, 0, 0, 68 } },
        { "CH_ONLY counts inputs only", 9, 1, 3, 2, 0, 0, 210, {} },
        { "the band count multiplies the units", 10, 1, 2, 0, 4, 0, 360, { 36, 2, 0, 0, 0, 0, 22 } },
        { "NUM_OUT 1 and band 1 do not multiply", 10, 1, 2, 1, 1, 0, 180, { 18, 2, 0, 0, 0, 0, 10 } },
        { "older family figures", 8, 0, 1, 0, 0, 0, 8, { 4, 0, 0, 0, 0, 0, 0 } },
        { "older family, three units", 8, 0, 3, 0, 0, 0, 12, { 4, 0, 0, 0, 0, 0, 0 } },
    };
    for (const auto& row : rows)
    {
        auto m = module (row.id, row.dspType, row.numIn, row.numOut, row.bands);
        m->XcalculateModuleResource (0, {}, row.rate);
        const auto f = figuresOf (*m);
        EXPECT_EQ (f.mips, row.mips) << row.what;
        EXPECT_EQ (f.memory, row.memory) << row.what;
        EXPECT_EQ (m->XgetMIPSShare(), 0.0) << row.what;   // no capacity: no share
    }
}

TEST_F (ResourceFixture, SharesOfTheCoreCapacities)
{
    auto m = module (8, 1, 3, 2, 0);
    // The module has 6 units, as in the linear cost test: 300 of 1000 MIPS is 30 percent, 30 of
    // 200 is 15 and 18 of 72 is 25. The second memory does use 2, but its capacity of 0 must not
    // be divided by.
    m->XcalculateModuleResource (1000, { 200, 0, 0, 0, 0, 0, 72 }, 0);
    EXPECT_DOUBLE_EQ (m->XgetMIPSShare(), 30.0);
    EXPECT_DOUBLE_EQ (m->XgetMemoryShares()[0], 15.0);
    EXPECT_DOUBLE_EQ (m->XgetMemoryShares()[1], 0.0);   // no capacity: unchanged
    EXPECT_DOUBLE_EQ (m->XgetMemoryShares()[6], 25.0);
}

// The band count picks the table entry and the unit count multiplies it. With one input both are
// equal, so the totals over the bands can be checked against the weighted sums of the cost table
// test.
TEST_F (ResourceFixture, FirFiltersFromTheirTables)
{
    LogCapture log (1);
    // A single unit of one band costs like any module.
    auto single = module (65, 1, 1, 0, 1);
    single->XcalculateModuleResource (0, {}, 0);
    EXPECT_EQ (figuresOf (*single).mips, 12u);
    EXPECT_EQ (figuresOf (*single).memory, (Memories { 2, 2, 4, 4, 6, 6, 8 }));

    // Bands 2 to 12 on one input: units = bands, MIPS and the two memories from the tables.
    juce::int64 mips = 0, dataA = 0, programA = 0;
    for (int bands = 2; bands <= 12; ++bands)
    {
        auto m = module (65, 1, 1, 0, bands);
        m->XcalculateModuleResource (0, {}, 0);
        const auto f = figuresOf (*m);
        mips += f.mips;
        dataA += f.memory[0];
        programA += f.memory[2];
        // The other memories keep the linear formula.
        EXPECT_EQ (f.memory[1], (juce::uint32) (2 + bands - 1 + ((2 + bands - 1) % 2))) << bands;
    }
    // The loop starts at 2 bands while the weighted sum starts at 1, so the first table entry,
    // 4578, is taken off. The data and program sums lose their first entries, 147 and 134, in the
    // same way.
    EXPECT_EQ (mips, 6374108 - 4578);
    // Every data-A entry is odd: the products of the odd band counts 3, 5, 7, 9
    // and 11 are raised by one, as every odd memory use is.
    EXPECT_EQ (dataA, 199498 - 147 + 5);
    EXPECT_EQ (programA, 198484 - 134);

    auto two = module (65, 1, 2, 0, 1);
    two->XcalculateModuleResource (0, {}, 1);
    // Two inputs times the one-band entry, doubled by rate code 1.
    EXPECT_EQ (figuresOf (*two).mips, 2u * 4578u * 2u);
    EXPECT_EQ (figuresOf (*two).memory[0], 294u);   // table values are not doubled
    EXPECT_EQ (figuresOf (*two).memory[2], 268u);
    EXPECT_TRUE (errorsOf (log).empty());

    // Beyond 12 bands, and (mended) 0 bands with more than one unit: the line, the figures kept.
    for (int bands : { 13, 0 })
    {
        log.clear();
        // The same module is used again on purpose: its earlier figures must survive a calculation
        // that finds no table entry. They still hold the doubling of rate code 1 although this
        // call passes 0, which shows that nothing was recomputed.
        two->XsetBandCount (bands);
        two->XcalculateModuleResource (0, {}, 0);
        EXPECT_EQ (figuresOf (*two).mips, 2u * 4578u * 2u) << bands;
        EXPECT_EQ (figuresOf (*two).memory[0], 294u) << bands;
        EXPECT_EQ (figuresOf (*two).memory[2], 268u) << bands;
        const auto line = error ("XDSPCompilableComponent::XcalculateModuleResource: FIR exceed number of Frequency Band :!"
                                 + juce::String (bands));
        // One line for each of the three lookups that fail: MIPS, data memory A and program memory
        // A.
        EXPECT_EQ (errorsOf (log), (std::vector<std::string> { line, line, line })) << bands;
    }

    // The older family's FIR entries are 0.
    auto older = module (65, 0, 2, 0, 1);
    older->XcalculateModuleResource (0, {}, 0);
    EXPECT_EQ (figuresOf (*older).mips, 0u);
    EXPECT_EQ (figuresOf (*older).memory[0], 0u);
}

// Here the unit count itself is the table index, and the entry is not multiplied. That is why the
// totals equal the plain sums of the cost table test and not the weighted ones. Data memory A has
// one table for both families.
TEST_F (ResourceFixture, RoomCombinerFromItsTables)
{
    LogCapture log (1);
    for (int family : { 0, 1 })
    {
        juce::int64 mips = 0, dataA = 0;
        for (int units = 2; units <= 32; ++units)
        {
            auto m = module (125, family, units, 0, 0);
            m->XcalculateModuleResource (0, {}, 0);
            mips += figuresOf (*m).mips;
            dataA += figuresOf (*m).memory[0];
        }
        EXPECT_EQ (mips, family == 0 ? 2112735 : 2176824) << family;
        EXPECT_EQ (dataA, 109988) << family;
    }
    EXPECT_TRUE (errorsOf (log).empty());

    auto m = module (125, 1, 32, 0, 0);
    m->XcalculateModuleResource (0, {}, 0);
    // One input past the end of the table. The figures of the 32-input calculation stay, and the
    // error is logged twice, once for MIPS and once for data memory A.
    m->XsetNumberOfInputs (33);
    m->XcalculateModuleResource (0, {}, 0);
    EXPECT_EQ (figuresOf (*m).mips, 170400u);
    EXPECT_EQ (figuresOf (*m).memory[0], 8378u);
    const auto line = error ("XDSPCompilableComponent::XcalculateModuleResource: Room combiner exceed number of channels :!33");
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> { line, line }));
}

TEST_F (ResourceFixture, AnOddMemoryUseIsRaisedByOne)
{
    // Redefines id 8, which the fixture's library also holds. The expected value can only come
    // from this definition: 140 + 7 = 147, raised to 148, where the other one would give 16.
    Library odd ({ definition (8, "Odd", "", inputs + "<DSP_DORVAN_MIPS MEM_BASE=\"140 0 0 0 0 0 0\" MEM_1_CH=\"7 0 0 0 0 0 0\"/>") });
    auto m = makeModule (document, 8, 1, 1, 0);
    ASSERT_NE (m, nullptr);
    m->XcalculateModuleResource (0, {}, 0);
    EXPECT_EQ (figuresOf (*m).memory[0], 148u);
}

TEST_F (ResourceFixture, NoDefinitionLogsAndKeepsTheFigures)
{
    LogCapture log (1);
    // Made directly and not through makeModule, so no definition is attached to it. The
    // calculation must log and return early, leaving the MIPS figure at its initial 0.
    XDSPCompilableComponent orphan;
    orphan.XobjectInitialize();
    orphan.XcalculateModuleResource (100, {}, 0);
    EXPECT_EQ (figuresOf (orphan).mips, 0u);
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XDSPCompilableComponent::XcalculateModuleResource: Connot obtain module definition!") }));
}

} // namespace dspcompilableresourcestest
