// The eight convertor kinds run by the engine harness: conversions, byte
// layouts (cross-checked with Python's struct and "%" formatting), texts
// and which channels a step processes.
#include "CTLModulesFixture.h"

using namespace ctlmodulestest;

namespace
{
    // Runs each convertor block through case tables: the stored settings are loaded first, then
    // every step applies its control writes and new inputs, runs the engine, and compares the
    // outputs, the channels whose output is still invalid and the reports in order. The steps of
    // one case share the block's state, so their order matters: an input equal to the last one is
    // not reported again, and a setting written in one step stays in force for the next. The row
    // tables build a fresh case per row.
    constexpr int LTON = 800501, LTOB = 800502, NTOL = 800503, NTOB = 800504, NTOBS = 800505, BTOL = 800506,
                  BTON = 800507, BSTON = 800508;

    // Takes a vector of ints so that a row can mix character literals with values such as 0xb5. An
    // empty vector gives an empty byte stream, which is still a stream; BTOL, for one, compares it
    // but skips a number.
    juce::var blockOf (const std::vector<int>& values)
    {
        juce::MemoryBlock block;
        for (int v : values)
        {
            // Narrowing first keeps the low 8 bits. The block copies raw memory, so passing the
            // address of the int would make the byte depend on the machine's byte order.
            const auto byte = (juce::uint8) v;
            block.append (&byte, 1);
        }
        return block;
    }

    // Settings belong to the whole block and are stored with type 0 on the module channel. Input
    // states are spelled out in the cases instead, as type 9 entries with a real channel.
    XCTLStoredValue setting (int parameter, juce::var value)
    {
        return { 0, kModuleChannel, 0, parameter, std::move (value) };
    }
}

using CTLConvertors = CTLModulesFixture;

// Parameter 2 is the number for true, 3 the number for false. The first false on channel 1 equals
// its starting state, so it gives an output report but no input report. In the last step channel 0
// still holds true and gives the new 25, while channel 1 holds false and repeats -5.
TEST_F (CTLConvertors, logic_to_number_processes_every_valid_channel_first_then_only_updated_ones)
{
    const auto in = [] (int c) { return key ("LTON___C", c, 0); };
    const auto out = [] (int c) { return key ("LTON___C", c, 1); };
    XCTLKindCase c { "LTON", LTON, 2, -1, { setting (2, 5.0), setting (3, -5.0) }, {} };
    c.steps = {
        // Only the valid channel runs; the state changed, so it is reported before the output.
        { 0, {}, { { 0, true } }, { { 0, 5.0 } }, { 1 }, { { in (0), "1" }, { out (0), "5" } } },
        // The same state written again: only the output is reported.
        { 0, {}, { { 0, true } }, { { 0, 5.0 } }, { 1 }, { { out (0), "5" } } },
        // Nothing written: the block does not run.
        { 0, {}, {}, { { 0, 5.0 } }, { 1 }, {} },
        { 0, {}, { { 1, false } }, { { 1, -5.0 } }, {}, { { out (1), "-5" } } },
        // A setting write makes the next step process every valid channel.
        { 0, { { kModuleChannel, 0, 2, "2.5e1" } }, {}, { { 0, 25.0 }, { 1, -5.0 } }, {}, { { out (0), "25" }, { out (1), "-5" } } },
    };
    expectCase (c);

    // The input states start from the stored values.
    XCTLKindCase stored { "LTON stored", LTON, 1, -1, { setting (2, 1.5), { 9, 0, 0, 0, true } }, {} };
    // The stored state is already true, so a true input is no change and gives no input report;
    // the channel still runs because its input was updated.
    stored.steps = { { 0, {}, { { 0, true } }, { { 0, 1.5 } }, {}, { { out (0), "1.5" } } } };
    expectCase (stored);
}

// Parameter 2 is the stream for true, 3 the one for false, which is empty until written. In the
// last text the separators are skipped and the lone digit 7, half a byte, is dropped, leaving ff
// 00. It comes out in that same step because the input is still false.
TEST_F (CTLConvertors, logic_to_bytes_writes_copies_of_its_streams)
{
    const auto in = [] (int c) { return key ("LTOB___C", c, 0); };
    const auto out = [] (int c) { return key ("LTOB___C", c, 1); };
    // The stored input state is not loaded: the first true input is a change.
    XCTLKindCase c { "LTOB", LTOB, 1, -1, { setting (2, bytes ({ 0x01, 0xab })), { 9, 0, 0, 0, true } }, {} };
    c.steps = {
        { 0, {}, { { 0, true } }, { { 0, bytes ({ 0x01, 0xab }) } }, {}, { { in (0), "1" }, { out (0), "01ab" } } },
        { 0, {}, { { 0, false } }, { { 0, bytes ({}) } }, {}, { { in (0), "0" }, { out (0), "" } } },
        { 0, { { kModuleChannel, 0, 3, "ff-00 7" } }, {}, { { 0, bytes ({ 0xff, 0x00 }) } }, {}, { { out (0), "ff00" } } },
    };
    expectCase (c);
}

// Parameter 2 selects the comparison, 3 is the constant. Operator 4 acts as less than: 1.9999 is
// cut to 1999 thousandths, below 2000, and gives true, while 2.0009 is cut to 2000 and gives
// false. The input report rounds instead, so 1.9999 reads 2.000 there and still compares as
// smaller.
TEST_F (CTLConvertors, number_to_logic_compares_truncated_thousandths)
{
    const auto in = [] (int c) { return key ("NTOL___C", c, 0); };
    const auto out = [] (int c) { return key ("NTOL___C", c, 1); };
    XCTLKindCase c { "NTOL", NTOL, 4, -1, { setting (2, 4), setting (3, 2.0) }, {} };
    c.steps = {
        { 0, {}, { { 0, 1.9999 }, { 1, 1.99999 }, { 2, 2.0009 }, { 3, 2.5 } },
          { { 0, true }, { 1, true }, { 2, false }, { 3, false } }, {},
          { { in (0), "2.000" }, { out (0), "1" }, { in (1), "2.000" }, { out (1), "1" },
            { in (2), "2.001" }, { out (2), "0" }, { in (3), "2.500" }, { out (3), "0" } } },
        // Equal: 2.0009 is 2000 thousandths like the constant.
        { 0, { { kModuleChannel, 0, 2, "0" } }, {}, { { 0, false }, { 1, false }, { 2, true }, { 3, false } }, {},
          { { out (0), "0" }, { out (1), "0" }, { out (2), "1" }, { out (3), "0" } } },
        // An operator outside 0..5 gives false; a huge input saturates instead of wrapping.
        { 0, { { kModuleChannel, 0, 2, "6" } }, { { 0, 1e300 } }, { { 0, false }, { 2, false } }, {}, {} },
        { 0, { { kModuleChannel, 0, 2, "2" } }, { { 0, 1e300 } }, { { 0, true }, { 2, false } }, {}, {} },
    };
    // For 1e300 only the outputs are compared. In the last step the saturated value must give true
    // under operator 2, while channel 2, equal to the constant in thousandths, gives false.
    c.steps[2].checkReports = c.steps[3].checkReports = false;
    expectCase (c);
}

// The low byte comes first unless swap is set: 258 is 0x0102 and gives 02 01, or 01 02 swapped.
// Integer types cut toward zero, so -2.7 is laid out as -2, and type 0 keeps the low byte, so 300
// (0x12c) gives 2c. The unknown types 5 and -1 still write and report an empty stream.
TEST_F (CTLConvertors, number_to_bytes_lays_out_each_data_type)
{
    struct Row
    {
        int type, swap;
        double value;
        std::vector<int> expected;
        const char* hex;
    };
    // Cross-checked with Python's struct.pack.
    const Row rows[] = {
        { 1, 0, 258.0, { 0x02, 0x01 }, "0201" },
        { 1, 1, 258.0, { 0x01, 0x02 }, "0102" },
        { 2, 0, -2.7, { 0xfe, 0xff, 0xff, 0xff }, "feffffff" },
        { 3, 0, 1.0, { 0x00, 0x00, 0x80, 0x3f }, "0000803f" },
        { 3, 1, 1.0, { 0x3f, 0x80, 0x00, 0x00 }, "3f800000" },
        { 3, 0, 0.1, { 0xcd, 0xcc, 0xcc, 0x3d }, "cdcccc3d" },
        { 0, 1, 300.0, { 0x2c }, "2c" },
        { 4, 0, -2.7, { 0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0x05, 0xc0 }, "9a999999999905c0" },
        { 4, 1, 1.5, { 0x3f, 0xf8, 0, 0, 0, 0, 0, 0 }, "3ff8000000000000" },
        { 2, 0, 1e300, { 0xff, 0xff, 0xff, 0x7f }, "ffffff7f" },   // held at the 32-bit limit
        { 5, 0, 258.0, {}, "" },
        { -1, 0, 258.0, {}, "" },
    };
    for (const auto& r : rows)
    {
        // The data type is parameter 2 and swap is parameter 3 here; BTON has them the other way
        // round.
        XCTLKindCase c { "NTOB type " + std::to_string (r.type) + " swap " + std::to_string (r.swap), NTOB, 1, -1,
                         { setting (2, r.type), setting (3, r.swap) }, {} };
        c.steps = { { 0, {}, { { 0, r.value } }, { { 0, blockOf (r.expected) } }, {},
                      { { key ("NTOB___C", 0, 0), XCTLRuntimeValues::XnumberText (r.value).toStdString() },
                        { key ("NTOB___C", 0, 1), r.hex } } } };
        expectCase (c);
    }
}

// The width is a minimum: -1234.5 with two decimals needs 8 characters and is not cut to 3. An
// exact tie goes to the even digit, so -2.25 with one decimal becomes -2.2.
TEST_F (CTLConvertors, number_to_text_formats_with_width_decimals_and_justification)
{
    struct Row
    {
        int decimals, width;
        // A var and not a bool, so that a row can store the integer 2 as well as a boolean.
        juce::var left;
        double value;
        const char* hex;
    };
    // Python: ("%6.2f" % 3.14159).encode().hex() and the like.
    const Row rows[] = {
        { 2, 6, false, 3.14159, "2020332e3134" },
        { 0, 0, false, 12.0, "3132" },
        { 2, 3, false, -1234.5, "2d313233342e3530" },
        // A stored 2 is true by boolean conversion: left-justified.
        { 1, 8, 2, -2.25, "2d322e3220202020" },
        { 1, 8, true, -2.25, "2d322e3220202020" },
        // Settings outside the definition's ranges are held at 10 and 20.
        { 40, 0, false, 1.0, "312e30303030303030303030" },
        { 0, 90, false, 7.0, "2020202020202020202020202020202020202037" },
    };
    for (const auto& r : rows)
    {
        XCTLKindCase c { "NTOBS " + std::string (r.hex), NTOBS, 1, -1,
                         { setting (2, r.decimals), setting (3, r.width), setting (4, r.left) }, {} };
        // No outputs are listed, so the bytes are checked through the hexadecimal text of the
        // output report.
        c.steps = { { 0, {}, { { 0, r.value } }, {}, {}, { { key ("NTOBS__C", 0, 0), XCTLRuntimeValues::XnumberText (r.value).toStdString() },
                                                           { key ("NTOBS__C", 0, 1), r.hex } } } };
        expectCase (c);
    }

    // The text "2" written to "Left Justification" means right justification.
    XCTLKindCase written { "NTOBS written", NTOBS, 1, -1, { setting (2, 1), setting (3, 8), setting (4, true) }, {} };
    // The text -2.2 fills 4 of 8 places. Stored true puts the 4 spaces after it, the written "2"
    // moves them in front, and "1" moves them back; each write formats the unchanged input again.
    written.steps = {
        { 0, {}, { { 0, -2.25 } }, { { 0, bytes ({ 0x2d, 0x32, 0x2e, 0x32, 0x20, 0x20, 0x20, 0x20 }) } }, {}, {} },
        { 0, { { kModuleChannel, 0, 4, "2" } }, {}, { { 0, bytes ({ 0x20, 0x20, 0x20, 0x20, 0x2d, 0x32, 0x2e, 0x32 }) } }, {}, {} },
        { 0, { { kModuleChannel, 0, 4, "1" } }, {}, { { 0, bytes ({ 0x2d, 0x32, 0x2e, 0x32, 0x20, 0x20, 0x20, 0x20 }) } }, {}, {} },
    };
    for (auto& s : written.steps)
        s.checkReports = false;
    expectCase (written);
}

// Length counts as well as content: ab 01 00 does not match ab 01. Writing the constant compares
// the stream already on the input again, so the last step turns true with no input report.
TEST_F (CTLConvertors, bytes_to_logic_compares_with_the_constant)
{
    const auto in = [] (int c) { return key ("BTOL___C", c, 0); };
    const auto out = [] (int c) { return key ("BTOL___C", c, 1); };
    // An empty constant: only an empty stream matches; a number is no stream and is skipped.
    XCTLKindCase empty { "BTOL empty", BTOL, 3, -1, {}, {} };
    // Channel 0 gives no input report because an empty stream equals its initial last input.
    empty.steps = {
        { 0, {}, { { 0, bytes ({}) }, { 1, bytes ({ 0x00 }) }, { 2, 5.0 } }, { { 0, true }, { 1, false } }, { 2 },
          { { out (0), "1" }, { in (1), "00" }, { out (1), "0" } } },
    };
    expectCase (empty);

    XCTLKindCase constant { "BTOL constant", BTOL, 1, -1, { setting (2, bytes ({ 0xab, 0x01 })), { 9, 0, 0, 0, bytes ({ 0xab, 0x01 }) } }, {} };
    constant.steps = {
        // The stored last input equals the stream: no input report.
        { 0, {}, { { 0, bytes ({ 0xab, 0x01 }) } }, { { 0, true } }, {}, { { out (0), "1" } } },
        { 0, {}, { { 0, bytes ({ 0xab, 0x01, 0x00 }) } }, { { 0, false } }, {}, { { in (0), "ab0100" }, { out (0), "0" } } },
        { 0, { { kModuleChannel, 0, 2, "AB0100" } }, {}, { { 0, true } }, {}, { { out (0), "1" } } },
    };
    expectCase (constant);
}

// Missing bytes are added at the end before the byte order is applied: a lone 01 becomes 01 00 00
// 00, which is 1, or 16777216 with swap. Bytes past the type's width are ignored, such as the
// fifth byte 99. Integers are signed, so ff 7f swapped is 0xff7f, or -129. The unknown type 9
// gives 0.
TEST_F (CTLConvertors, bytes_to_number_reads_each_layout)
{
    struct Row
    {
        int type, swap;
        std::vector<int> input;
        double value;
    };
    // Python's struct.unpack; short streams read as if the missing bytes were 0.
    const Row rows[] = {
        { 1, 0, { 0xff, 0x7f }, 32767.0 },
        { 1, 1, { 0xff, 0x7f }, -129.0 },
        { 0, 0, { 0x80 }, -128.0 },
        { 0, 1, { 0x80, 0x01 }, -128.0 },
        { 3, 0, { 0x00, 0x00, 0x80, 0x3f }, 1.0 },
        { 3, 1, { 0x3f, 0x80, 0x00, 0x00, 0x99 }, 1.0 },
        { 2, 0, { 0xfe, 0xff, 0xff, 0xff }, -2.0 },
        { 4, 1, { 0x3f, 0xf8, 0, 0, 0, 0, 0, 0 }, 1.5 },
        { 2, 0, { 0x01 }, 1.0 },
        { 2, 1, { 0x01 }, 16777216.0 },
        { 4, 0, { 0x00 }, 0.0 },
        { 9, 0, { 0x01, 0x02 }, 0.0 },
    };
    for (const auto& r : rows)
    {
        XCTLKindCase c { "BTON type " + std::to_string (r.type) + " swap " + std::to_string (r.swap), BTON, 1, -1,
                         { setting (2, r.swap), setting (3, r.type) }, {} };
        c.steps = { { 0, {}, { { 0, blockOf (r.input) } }, { { 0, r.value } }, {}, {} } };
        c.steps[0].checkReports = false;
        expectCase (c);
    }

    // An empty first stream ends the step: the second channel waits.
    const auto in = [] (int c) { return key ("BTON___C", c, 0); };
    const auto out = [] (int c) { return key ("BTON___C", c, 1); };
    XCTLKindCase empty { "BTON empty", BTON, 2, -1, {}, {} };
    // The 05 on channel 1 is not caught up later: the second step has a new input on channel 0
    // alone, and channel 1 stays invalid until 06 arrives.
    empty.steps = {
        { 0, {}, { { 0, bytes ({}) }, { 1, bytes ({ 0x05 }) } }, {}, { 0, 1 }, {} },
        { 0, {}, { { 0, bytes ({ 0x07 }) } }, { { 0, 7.0 } }, { 1 }, { { in (0), "07" }, { out (0), "7" } } },
        { 0, {}, { { 1, bytes ({ 0x06 }) } }, { { 1, 6.0 } }, {}, { { in (1), "06" }, { out (1), "6" } } },
    };
    expectCase (empty);
}

// Leading spaces are skipped and reading stops at the first byte that cannot continue the number,
// so " -42x" gives -42 and a zero byte ends "31". Types 0 to 2 drop the fraction but do not narrow
// to a byte width: type 0 gives 70000 here, whereas BTON type 0 reads one signed byte. Eleven
// nines are held at 2147483647. Without a leading number, or with the unknown type 7, the result
// is 0.
TEST_F (CTLConvertors, text_bytes_to_number_reads_the_leading_number)
{
    struct Row
    {
        int type;
        std::vector<int> input;
        double value;
        // The report text carries six significant digits, so 2147483647 reads 2.14748e+09, and the
        // widened float 0.1f reads 0.1 although the output is compared with its exact value.
        const char* text;
    };
    const Row rows[] = {
        { 0, { '1', '2', '.', '5' }, 12.0, "12" },
        { 1, { '1', '2', '.', '5' }, 12.0, "12" },
        { 2, { '1', '2', '.', '5' }, 12.0, "12" },
        { 3, { '1', '2', '.', '5' }, 12.5, "12.5" },
        { 4, { '1', '2', '.', '5' }, 12.5, "12.5" },
        { 0, { '7', '0', '0', '0', '0' }, 70000.0, "70000" },
        { 4, { '3', '1', 0x00, '3', '2' }, 31.0, "31" },
        { 4, { '1', 0x00, '2' }, 1.0, "1" },
        { 3, { '0', '.', '1' }, (double) 0.1f, "0.1" },
        { 0, { ' ', '-', '4', '2', 'x' }, -42.0, "-42" },
        { 0, { '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9' }, 2147483647.0, "2.14748e+09" },
        { 4, { 'a', 'b', 'c' }, 0.0, "0" },
        { 4, { 0xb5, '1' }, 0.0, "0" },
        { 7, { '5' }, 0.0, "0" },
    };
    for (const auto& r : rows)
    {
        XCTLKindCase c { "BSTON type " + std::to_string (r.type) + " " + r.text, BSTON, 1, -1, { setting (2, r.type) }, {} };
        const auto stream = blockOf (r.input);
        c.steps = { { 0, {}, { { 0, stream } }, { { 0, r.value } }, {},
                      { { key ("BSTON__C", 0, 0), XCTLRuntimeValues::XbytesText (*stream.getBinaryData()).toStdString() },
                        { key ("BSTON__C", 0, 1), r.text } } } };
        expectCase (c);
    }
}
