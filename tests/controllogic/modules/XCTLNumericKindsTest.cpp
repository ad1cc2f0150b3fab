// The thirteen numeric kinds run by the engine harness: their arithmetic,
// comparisons, counters, delays, holders, queues and selectors, with the
// reports of every step.
#include "CTLModulesFixture.h"

using namespace ctlmodulestest;

namespace
{
    constexpr int NCONST = 800300, NRCONV = 800301, NIF = 800302, NDELAY = 800303, NADD = 800304, NSUB = 800305,
                  NMULT = 800306, NDIV = 800307, NINC = 800309, NBUFFER = 800311, NINSEL = 800312, NOUTSEL = 800313,
                  NQUEUE = 800314;

    // A stored value for one parameter, on the module's own channel unless another is given. NIF
    // uses the channel to give each comparison its own settings.
    XCTLStoredValue setting (int parameter, juce::var value, int channel = kModuleChannel)
    {
        return { 0, channel, 0, parameter, std::move (value) };
    }
}

using CTLNumerics = CTLModulesFixture;

// A step lists, in order: time to advance the clock, writes (channel, 0, parameter, text), input
// values by pin, expected outputs by pin, outputs that must not be valid, and the reports in their
// exact order. Inputs and outputs keep their values between steps.
TEST_F (CTLNumerics, constants_are_written_when_required_or_not_valid)
{
    const auto k = [] (int c) { return key ("NCONST_C", c, 0); };
    XCTLKindCase c { "NCONST", NCONST, 3, -1, { { 9, 0, 0, 0, 1.5 }, { 9, 1, 0, 0, 2.0 }, { 9, 2, 0, 0, -3.0 } }, {} };
    // The first step reports all three because no output is valid yet; the second finds them valid
    // and reports nothing. The write to channel 0 in the last step brings back the lines for
    // channels 1 and 2 as well, although their values did not change.
    c.steps = {
        { 0, {}, {}, { { 0, 1.5 }, { 1, 2.0 }, { 2, -3.0 } }, {}, { { k (0), "1.5" }, { k (1), "2" }, { k (2), "-3" } } },
        { 0, {}, {}, { { 0, 1.5 } }, {}, {} },
        // A constant written with channel 255 is refused; one for channel 0 rewrites every channel.
        { 0, { { kModuleChannel, 0, 0, "9" } }, {}, { { 0, 1.5 } }, {}, {} },
        { 0, { { 0, 0, 0, "7" } }, {}, { { 0, 7.0 }, { 1, 2.0 } }, {}, { { k (0), "7" }, { k (1), "2" }, { k (2), "-3" } } },
    };
    expectCase (c);
}

TEST_F (CTLNumerics, range_convertor_maps_and_clamps)
{
    const auto in = [] (int c) { return key ("NRCONV_C", c, 0); };
    const auto out = [] (int c) { return key ("NRCONV_C", c, 1); };
    // Parameters 2 and 3 bound the input, 4 and 5 the output, here 0 to 10 onto 0 to 100.
    XCTLKindCase c { "NRCONV", NRCONV, 4, -1, { setting (2, 0.0), setting (3, 10.0), setting (4, 0.0), setting (5, 100.0) }, {} };
    // 5 lies halfway and gives 50; -5 and 20 lie outside and are held at 0 and 100. The second
    // step sets no inputs: the new bounds alone recalculate all channels from the old values. With
    // the first bound now 10, the inputs -5, 5 and 10 give 0, and 20 gives 100.
    c.steps = {
        { 0, {}, { { 0, -5.0 }, { 1, 5.0 }, { 2, 10.0 }, { 3, 20.0 } }, { { 0, 0.0 }, { 1, 50.0 }, { 2, 100.0 }, { 3, 100.0 } }, {},
          { { in (0), "-5" }, { out (0), "0" }, { in (1), "5" }, { out (1), "50" }, { in (2), "10" }, { out (2), "100" },
            { in (3), "20" }, { out (3), "100" } } },
        // Bounds reversed: no interpolation, at or below the first bound the first value.
        { 0, { { kModuleChannel, 0, 2, "10" }, { kModuleChannel, 0, 3, "0" } }, {},
          { { 0, 0.0 }, { 1, 0.0 }, { 2, 0.0 }, { 3, 100.0 } }, {},
          { { out (0), "0" }, { out (1), "0" }, { out (2), "0" }, { out (3), "100" } } },
    };
    expectCase (c);
}

TEST_F (CTLNumerics, if_statement_matches_the_first_channel_in_thousandths)
{
    const auto state = [] (int c) { return key ("NIF____C", c, 2); };
    const auto in = key ("NIF____C", kModuleChannel, 0);
    // The number of the matching channel, counted from 1, or 0 if none matches.
    const auto matched = key ("NIF____C", kModuleChannel, 1);
    // Channel 0: equal to 1.0; channel 1: at most 5.
    XCTLKindCase c { "NIF", NIF, 2, -1, { setting (3, 0, 0), setting (4, 1.0, 0), setting (3, 5, 1), setting (4, 5.0, 1) }, {} };
    // Builds a step for input x. The flags are what each channel reports, not whether its own
    // condition holds: a channel after the first match shows 0 even if it would match too.
    const auto step = [&] (double x, bool first, bool second, int number)
    {
        return XCTLCaseStep { 0, {}, { { 0, x } }, { { 0, (double) number }, { 1, first }, { 2, second } }, {},
                              { { in, XCTLRuntimeValues::XnumberText (x).toStdString() },
                                { state (0), first ? "1" : "0" }, { state (1), second ? "1" : "0" },
                                { matched, std::to_string (number) } } };
    };
    // Values are compared as whole thousandths. 1.0004 becomes 1000 and equals 1.0. 1.002 becomes
    // 1002, which no longer equals 1000 but is at most 5000, so channel 1 matches. 6.0 becomes
    // 6000 and matches neither.
    c.steps = {
        step (1.0004, true, false, 1),   // both match: only the first counts
        step (1.001, true, false, 1),    // 1000.9999... truncates to 1000
        step (1.002, false, true, 2),
        step (-0.0009, false, true, 2),  // truncates toward zero to 0
        step (6.0, false, false, 0),
    };
    expectCase (c);
}

TEST_F (CTLNumerics, delay_releases_one_due_entry_per_step)
{
    const auto in = key ("NDELAY_C", 0, 0);
    const auto out = key ("NDELAY_C", 0, 1);
    XCTLKindCase c { "NDELAY", NDELAY, 1, -1, { setting (2, 1000) }, {} };
    // With a delay of 1000, value 1 enters at time 0 and value 2 at 10. The steps reach 995, where
    // nothing is due, then 1000, where 1 leaves, 1009, and 1010, where 2 leaves. The output keeps
    // its last value between releases. 3 and 4 enter at the same time and leave in that order.
    c.steps = {
        { 0, {}, { { 0, 1.0 } }, {}, { 0 }, { { in, "1" } } },
        { 10, {}, { { 0, 2.0 } }, {}, { 0 }, { { in, "2" } } },
        { 985, {}, {}, {}, { 0 }, {} },
        { 5, {}, {}, { { 0, 1.0 } }, {}, { { out, "1" } } },
        { 9, {}, {}, { { 0, 1.0 } }, {}, {} },
        { 1, {}, {}, { { 0, 2.0 } }, {}, { { out, "2" } } },
        // Two entries due at once leave in two steps.
        { 0, {}, { { 0, 3.0 } }, {}, {}, { { in, "3" } } },
        { 0, {}, { { 0, 4.0 } }, {}, {}, { { in, "4" } } },
        { 5000, {}, {}, { { 0, 3.0 } }, {}, { { out, "3" } } },
        { 0, {}, {}, { { 0, 4.0 } }, {}, { { out, "4" } } },
        { 0, {}, {}, { { 0, 4.0 } }, {}, {} },
    };
    expectCase (c);
}

TEST_F (CTLNumerics, add_subtract_and_multiply_wait_for_every_input)
{
    const auto value = [] (int c) { return key ("NADD___C", c, 0); };
    const auto sum = key ("NADD___C", kModuleChannel, 1);
    XCTLKindCase add { "NADD", NADD, 3, -1, {}, {} };
    // 1 + 2 gives no partial sum: the output is not valid until the third input arrives and makes
    // 6.5. In the last step the sum is reported again but the input is not, since its value is the
    // same.
    add.steps = {
        { 0, {}, { { 0, 1.0 }, { 1, 2.0 } }, {}, { 0 }, { { value (0), "1" }, { value (1), "2" } } },
        { 0, {}, { { 2, 3.5 } }, { { 0, 6.5 } }, {}, { { value (2), "3.5" }, { sum, "6.5" } } },
        // A write only makes the block step: nothing was updated.
        { 0, { { 0, 0, 7, "x" } }, {}, { { 0, 6.5 } }, {}, {} },
        // The same value written again is an update: the result is reported again.
        { 0, {}, { { 0, 1.0 } }, { { 0, 6.5 } }, {}, { { sum, "6.5" } } },
    };
    expectCase (add);

    XCTLKindCase multiply { "NMULT", NMULT, 3, -1, {}, {} };
    // 2 * 3 * -0.5 = -3. All inputs come in one step, so the result follows in the same step.
    multiply.steps = { { 0, {}, { { 0, 2.0 }, { 1, 3.0 }, { 2, -0.5 } }, { { 0, -3.0 } }, {},
                         { { key ("NMULT__C", 0, 0), "2" }, { key ("NMULT__C", 1, 0), "3" }, { key ("NMULT__C", 2, 0), "-0.5" },
                           { key ("NMULT__C", kModuleChannel, 1), "-3" } } } };
    expectCase (multiply);

    XCTLKindCase subtract { "NSUB", NSUB, 2, -1, {}, {} };
    // Pin 0 is the value subtracted from, on the module channel; the pins after it are the
    // channels. Having both subtrahends is not enough, and once 10 arrives the result is 10 - 3 -
    // 2.5 = 4.5.
    subtract.steps = {
        { 0, {}, { { 1, 3.0 }, { 2, 2.5 } }, {}, { 0 }, { { key ("NSUB___C", 0, 1), "3" }, { key ("NSUB___C", 1, 1), "2.5" } } },
        { 0, {}, { { 0, 10.0 } }, { { 0, 4.5 } }, {},
          { { key ("NSUB___C", kModuleChannel, 0), "10" }, { key ("NSUB___C", kModuleChannel, 2), "4.5" } } },
    };
    expectCase (subtract);
}

TEST_F (CTLNumerics, division_truncates_and_skips_a_zero_divisor)
{
    const auto dividend = key ("NDIV___C", kModuleChannel, 0);
    const auto result = key ("NDIV___C", kModuleChannel, 2);
    const auto remainder = key ("NDIV___C", kModuleChannel, 3);
    XCTLKindCase one { "NDIV", NDIV, 1, -1, {}, {} };
    // 7 / 2 gives 3 with remainder 1. For -7 the quotient is cut toward zero to -3, and the
    // remainder takes the dividend's sign, -1. Rounding down would give -4 and 1.
    one.steps = {
        { 0, {}, { { 0, 7.0 }, { 1, 2.0 } }, { { 0, 3 }, { 1, 1.0 } }, {},
          { { dividend, "7" }, { key ("NDIV___C", 0, 1), "2" }, { result, "3" }, { remainder, "1" } } },
        { 0, {}, { { 0, -7.0 } }, { { 0, -3 }, { 1, -1.0 } }, {}, { { dividend, "-7" }, { result, "-3" }, { remainder, "-1" } } },
        // A quotient beyond 32 bits is held at the limit.
        { 0, {}, { { 0, 1e300 } }, { { 0, 2147483647 } }, {}, {} },
    };
    // Only the quotient counts in the step with 1e300, so its reports are not compared.
    one.steps[2].checkReports = false;
    expectCase (one);

    XCTLKindCase zero { "NDIV zero", NDIV, 2, -1, {}, {} };
    // One zero among the divisors holds back both outputs, even though the other divisor is 5.
    // When the zero is replaced by 1, the stored 7 and 5 are used: 7 by 1 and by 5 gives 1,
    // remainder 2.
    zero.steps = {
        { 0, {}, { { 0, 7.0 }, { 1, 0.0 }, { 2, 5.0 } }, {}, { 0, 1 }, { { dividend, "7" }, { key ("NDIV___C", 1, 1), "5" } } },
        { 0, {}, { { 1, 1.0 } }, { { 0, 1 }, { 1, 2.0 } }, {}, { { key ("NDIV___C", 0, 1), "1" }, { result, "1" }, { remainder, "2" } } },
    };
    expectCase (zero);
}

TEST_F (CTLNumerics, counter_moves_on_falling_edges_within_its_limits)
{
    const auto reset = key ("NINC___C", kModuleChannel, 0);
    const auto inc = key ("NINC___C", kModuleChannel, 1);
    const auto dec = key ("NINC___C", kModuleChannel, 2);
    const auto result = key ("NINC___C", kModuleChannel, 3);
    // Parameter 4 is the step, 5 and 6 the lower and upper limit, 7 the value the counter starts
    // from and returns to on reset.
    XCTLKindCase c { "NINC", NINC, -1, -1, { setting (4, 1.0), setting (5, 0.0), setting (6, 3.0), setting (7, 2.0) }, {} };
    // The first step shows the start value 2 without any input. A rising edge is reported but
    // changes nothing; the count moves when the pin goes back to false. At the limits, 3 and 0, a
    // further edge leaves the value as it is but still reports it. Reset follows the same falling
    // edge, and its 5 stands above the upper limit of 3.
    c.steps = {
        { 0, {}, {}, { { 0, 2.0 } }, {}, { { result, "2" } } },
        { 0, {}, { { 1, true } }, { { 0, 2.0 } }, {}, { { inc, "1" } } },
        { 0, {}, { { 1, false } }, { { 0, 3.0 } }, {}, { { inc, "0" }, { result, "3" } } },
        { 0, {}, { { 1, true } }, { { 0, 3.0 } }, {}, { { inc, "1" } } },
        { 0, {}, { { 1, false } }, { { 0, 3.0 } }, {}, { { inc, "0" }, { result, "3" } } },
        { 0, {}, { { 0, true } }, { { 0, 3.0 } }, {}, { { reset, "1" } } },
        { 0, {}, { { 0, false } }, { { 0, 2.0 } }, {}, { { reset, "0" }, { result, "2" } } },
        { 0, {}, { { 2, true } }, { { 0, 2.0 } }, {}, { { dec, "1" } } },
        { 0, {}, { { 2, false } }, { { 0, 1.0 } }, {}, { { dec, "0" }, { result, "1" } } },
        { 0, {}, { { 2, true } }, {}, {}, { { dec, "1" } } },
        { 0, {}, { { 2, false } }, { { 0, 0.0 } }, {}, { { dec, "0" }, { result, "0" } } },
        { 0, {}, { { 2, true } }, {}, {}, { { dec, "1" } } },
        { 0, {}, { { 2, false } }, { { 0, 0.0 } }, {}, { { dec, "0" }, { result, "0" } } },
        // The init value is not limited.
        { 0, { { kModuleChannel, 0, 7, "5" } }, { { 0, true } }, {}, {}, { { reset, "1" } } },
        { 0, {}, { { 0, false } }, { { 0, 5.0 } }, {}, { { reset, "0" }, { result, "5" } } },
    };
    expectCase (c);
}

TEST_F (CTLNumerics, holder_passes_on_the_enable_edge_or_level)
{
    const auto enable = key ("NBUFFERC", kModuleChannel, 0);
    const auto in = [] (int c) { return key ("NBUFFERC", c, 1); };
    const auto out = [] (int c) { return key ("NBUFFERC", c, 2); };
    XCTLKindCase c { "NBUFFER", NBUFFER, 2, -1, {}, {} };
    // Pin 0 is enable, the pins after it carry the data. Values that arrive before the first
    // enable are kept and passed on when it comes. Enable is still true when parameter 3 switches
    // to level mode, so that write alone lets 7 through, and the unchanged 6 is reported again.
    // With enable false, 8 is taken in but the output stays at 7.
    c.steps = {
        { 0, {}, { { 1, 5.0 }, { 2, 6.0 } }, {}, { 0, 1 }, { { in (0), "5" }, { in (1), "6" } } },
        { 0, {}, { { 0, true } }, { { 0, 5.0 }, { 1, 6.0 } }, {}, { { enable, "1" }, { out (0), "5" }, { out (1), "6" } } },
        // Rising-edge mode: a new value without a new enable write stays out.
        { 0, {}, { { 1, 7.0 } }, { { 0, 5.0 } }, {}, { { in (0), "7" } } },
        // Level mode: it passes on the next step.
        { 0, { { kModuleChannel, 0, 3, "1" } }, {}, { { 0, 7.0 }, { 1, 6.0 } }, {}, { { out (0), "7" }, { out (1), "6" } } },
        { 0, {}, { { 0, false }, { 1, 8.0 } }, { { 0, 7.0 } }, {}, { { enable, "0" }, { in (0), "8" } } },
    };
    expectCase (c);
}

TEST_F (CTLNumerics, selectors_truncate_the_selection)
{
    const auto select = key ("NINSEL_C", kModuleChannel, 0);
    const auto in = [] (int c) { return key ("NINSEL_C", c, 1); };
    const auto out = key ("NINSEL_C", kModuleChannel, 2);
    XCTLKindCase input { "NINSEL", NINSEL, 3, -1, {}, {} };
    // The selection is cut to a whole number and counts from 1: 2.9 selects the second input, 20.
    // A change on an input that is not selected is reported but leaves the output alone.
    // Selections outside 1 to 3 keep the last output; -4 after 0 does not even bring a new
    // selection report.
    input.steps = {
        { 0, {}, { { 0, 2.9 }, { 1, 10.0 }, { 2, 20.0 }, { 3, 30.0 } }, { { 0, 20.0 } }, {},
          { { select, "2" }, { in (0), "10" }, { in (1), "20" }, { in (2), "30" }, { out, "20" } } },
        { 0, {}, { { 2, 21.0 } }, { { 0, 21.0 } }, {}, { { in (1), "21" }, { out, "21" } } },
        { 0, {}, { { 3, 31.0 } }, { { 0, 21.0 } }, {}, { { in (2), "31" } } },
        { 0, {}, { { 0, 0.0 } }, { { 0, 21.0 } }, {}, { { select, "0" } } },
        { 0, {}, { { 0, -4.0 } }, { { 0, 21.0 } }, {}, {} },
        { 0, {}, { { 0, 3.0 } }, { { 0, 31.0 } }, {}, { { select, "3" }, { out, "31" } } },
        { 0, {}, { { 0, 4.0 } }, { { 0, 31.0 } }, {}, { { select, "4" } } },
    };
    expectCase (input);

    const auto outSelect = key ("NOUTSELC", kModuleChannel, 0);
    const auto value = key ("NOUTSELC", kModuleChannel, 1);
    const auto target = [] (int c) { return key ("NOUTSELC", c, 2); };
    XCTLKindCase output { "NOUTSEL", NOUTSEL, 3, -1, {}, {} };
    // 2.5 selects the second target. When the selection moves to 1, the stored value 6 goes to the
    // first target at once, and the second keeps its own 6. Selection 4 has no target and changes
    // nothing. The third output was never selected, so it is not valid in any step.
    output.steps = {
        { 0, {}, { { 0, 2.5 }, { 1, 5.0 } }, { { 1, 5.0 } }, { 0, 2 }, { { outSelect, "2" }, { value, "5" }, { target (1), "5" } } },
        { 0, {}, { { 1, 6.0 } }, { { 1, 6.0 } }, { 0, 2 }, { { value, "6" }, { target (1), "6" } } },
        { 0, {}, { { 0, 1.0 } }, { { 0, 6.0 }, { 1, 6.0 } }, { 2 }, { { outSelect, "1" }, { target (0), "6" } } },
        { 0, {}, { { 0, 4.0 } }, { { 0, 6.0 } }, { 2 }, { { outSelect, "4" } } },
    };
    expectCase (output);
}

TEST_F (CTLNumerics, queue_lets_one_value_leave_per_step)
{
    const auto in = [] (int c) { return key ("NQUEUE_C", c, 0); };
    const auto out = key ("NQUEUE_C", kModuleChannel, 1);
    XCTLKindCase c { "NQUEUE", NQUEUE, 3, -1, {}, {} };
    // Values written in one step join in channel order, and the first of them leaves in that same
    // step. Once the queue is empty the output holds 3 without a report. In the last step the
    // input is reported although its value is the same, unlike in the adder above.
    c.steps = {
        { 0, {}, { { 0, 1.0 }, { 1, 2.0 }, { 2, 3.0 } }, { { 0, 1.0 } }, {}, { { in (0), "1" }, { in (1), "2" }, { in (2), "3" }, { out, "1" } } },
        { 0, {}, {}, { { 0, 2.0 } }, {}, { { out, "2" } } },
        { 0, {}, {}, { { 0, 3.0 } }, {}, { { out, "3" } } },
        { 0, {}, {}, { { 0, 3.0 } }, {}, {} },
        // An unchanged value written again joins the queue as well.
        { 0, {}, { { 1, 2.0 } }, { { 0, 2.0 } }, {}, { { in (1), "2" }, { out, "2" } } },
    };
    expectCase (c);
}
