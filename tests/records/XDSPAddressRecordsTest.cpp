/*
 * Pins down two address records and the function that joins their values into a text path. One
 * record names a module and its device; the other holds four address bytes and packs them into a
 * signed int. Tests fill a record through its setters or from parsed XML, then look at getters,
 * written attributes and comparisons. Targets of a read or copy often start with other values, so
 * a skipped field shows up. The packed value is cached, and changing the bytes leaves that cache
 * alone until XgetPacked runs.
 */
#include "records/XDSPModuleAddress.h"
#include "records/XDSPParameterAddress.h"
#include "records/XDSPTargetPath.h"
#include "ParameterIDTestSupport.h"

namespace dspaddressrecordstest
{

using paramtest::parse;
using paramtest::written;

namespace
{
    // Plain ints, so table rows can be written as bare literals; addressOf does the narrowing to
    // bytes in one place.
    struct Bytes
    {
        int moduleType, channel, aux, parameter;
    };

    // Uses EXPECT, not ASSERT, so one wrong byte does not hide the other three. The context is the
    // row's XML or label, which tells the rows of a table apart.
    void expectBytes (const XDSPParameterAddress& a, Bytes b, const std::string& context)
    {
        EXPECT_EQ (a.XgetModuleType(), b.moduleType) << context;
        EXPECT_EQ (a.XgetChannelID(), b.channel) << context;
        EXPECT_EQ (a.XgetAuxID(), b.aux) << context;
        EXPECT_EQ (a.XgetParameterNumber(), b.parameter) << context;
    }

    // Each value keeps its low eight bits, so rows should stay within 0 to 255: 257 would arrive
    // as 1. Going through the setters leaves the packed cache unfilled, which the cache test
    // relies on.
    XDSPParameterAddress addressOf (Bytes b)
    {
        XDSPParameterAddress a;
        a.XsetModuleType ((juce::uint8) b.moduleType);
        a.XsetChannelID ((juce::uint8) b.channel);
        a.XsetAuxID ((juce::uint8) b.aux);
        a.XsetParameterNumber ((juce::uint8) b.parameter);
        return a;
    }

    // Both ids are cut to 16 bits, while the physical id stays a signed 64-bit number and may be
    // negative.
    XDSPModuleAddress moduleOf (const juce::String& name, int moduleId, juce::int64 physicalId, int permId)
    {
        XDSPModuleAddress m;
        m.XsetModuleName (name);
        m.XsetModuleID ((juce::uint16) moduleId);
        m.XsetDevicePhysicalID (physicalId);
        m.XsetDevicePermID ((juce::uint16) permId);
        return m;
    }
}

// --- parameter address ------------------------------------------------------------------------

TEST (XDSPParameterAddress, ReadsEitherAttributeSetChosenByModDefName)
{
    // A non-empty MOD_DEF_NAME selects the long names, even when the short ones are present too.
    // Numbers keep their low eight bits: 257 gives 1, 511 gives 255, 256 gives 0 and -1 gives 255.
    // Text is read up to its first non-digit, so "12abc" gives 12 and "abc" gives 0. The twenty
    // nines are 10^20 - 1, and 10^20 is a multiple of 256, which leaves 255.
    const struct { const char* xml; Bytes expected; } rows[] = {
        { R"(<E MT="1" C="2" A="3" P="4"/>)", { 1, 2, 3, 4 } },
        { R"(<E MOD_DEF_NAME="Gain" MOD_TYPE="5" CHNL_ID="6" AUX_ID="7" PARAM_ID="8" MT="1" C="2" A="3" P="4"/>)", { 5, 6, 7, 8 } },
        // Present but empty: the short names.
        { R"(<E MOD_DEF_NAME="" MOD_TYPE="5" CHNL_ID="6" AUX_ID="7" PARAM_ID="8" MT="1" C="2" A="3" P="4"/>)", { 1, 2, 3, 4 } },
        { R"(<E MT="257" C="511" A="256" P="-1"/>)", { 1, 255, 0, 255 } },
        { R"(<E MT="abc" C="12abc" A="" P="99999999999999999999"/>)", { 0, 12, 0, 255 } }, // the number mod 256
        { R"(<E/>)", { 0, 0, 0, 0 } },
    };
    for (const auto& row : rows)
    {
        // Starts at 9 in every byte, so an absent attribute has to write 0; merely leaving the old
        // byte would fail the row without attributes.
        XDSPParameterAddress a = addressOf ({ 9, 9, 9, 9 });
        auto e = parse (row.xml);
        // ASSERT ends the test here, because the element is dereferenced next.
        ASSERT_NE (e, nullptr);
        EXPECT_TRUE (a.XreadXMLAttributes (*e));
        expectBytes (a, row.expected, row.xml);
    }
}

TEST (XDSPParameterAddress, WritesFourUnsignedAttributesAndStopsAtARefusedWrite)
{
    // 200 and 255 would come out as -56 and -1 if the bytes were written as signed numbers.
    const auto a = addressOf ({ 200, 1, 2, 255 });
    bool ok = false;
    EXPECT_EQ (written ([&] (auto& out) { return a.XwriteXMLAttributes (out); }, &ok), R"( MT="200" C="1" A="2" P="255")");
    EXPECT_TRUE (ok);

    // With a limit of two, two whole attributes arrive, so an attribute counts as one write here.
    // The third is refused, and the method must report that by returning false.
    paramtest::LimitedStream out (2);
    EXPECT_FALSE (a.XwriteXMLAttributes (out));
    EXPECT_EQ (out.taken, R"( MT="200" C="1")");
}

TEST (XDSPParameterAddress, PacksSigned)
{
    // Module type is the top byte, then channel, aux and parameter, so 1, 2, 3, 4 packs to
    // 0x01020304. From module type 128 up the sign bit is set: 200 is 0xC8, and 0xC8010203 is
    // negative as an int.
    const struct { Bytes bytes; int packed; } rows[] = {
        { { 1, 2, 3, 4 }, 0x01020304 },
        { { 127, 255, 255, 255 }, 0x7FFFFFFF },
        { { 128, 0, 0, 0 }, (int) 0x80000000u },
        { { 200, 1, 2, 3 }, (int) 0xC8010203u },
        { { 255, 255, 255, 255 }, -1 },
    };
    for (const auto& row : rows)
    {
        auto a = addressOf (row.bytes);
        // This call has to come before the cache is looked at, since it is what fills it. The last
        // row packs to -1, the same value an unfilled cache shows.
        EXPECT_EQ (a.XgetPacked(), row.packed);
        EXPECT_EQ (a.XgetPackedCache(), row.packed);
        EXPECT_EQ (row.packed < 0, row.bytes.moduleType >= 128);
    }
}

TEST (XDSPParameterAddress, CacheIsKeptBySettersPackedSetAndCopyAndRenewedOnlyByXgetPacked)
{
    // Lambdas without captures convert to the plain function pointer. The packed row unpacks from
    // the top byte down: 0xFA, 0x0B, 0x0C, 0x0D become 250, 11, 12, 13. Copying from null must
    // leave all four bytes as they were.
    const struct { const char* change; void (*apply) (XDSPParameterAddress&); Bytes after; } rows[] = {
        { "setters", [] (XDSPParameterAddress& a) { a.XsetModuleType (9); a.XsetChannelID (8); a.XsetAuxID (7); a.XsetParameterNumber (6); }, { 9, 8, 7, 6 } },
        { "from packed", [] (XDSPParameterAddress& a) { a.XsetFromPacked ((int) 0xFA0B0C0Du); }, { 250, 11, 12, 13 } },
        { "copy", [] (XDSPParameterAddress& a) { const auto other = addressOf ({ 5, 6, 7, 8 }); a.XcopyFrom (&other); }, { 5, 6, 7, 8 } },
        { "copy from null", [] (XDSPParameterAddress& a) { a.XcopyFrom (nullptr); }, { 1, 2, 3, 4 } },
    };
    for (const auto& row : rows)
    {
        auto a = addressOf ({ 1, 2, 3, 4 });
        // XgetPackedCache only reports what is stored, hence -1 on a new address. XgetCachedPacked
        // fills the cache on its first call, so the order of these two lines matters, and both
        // must precede the change.
        EXPECT_EQ (a.XgetPackedCache(), -1) << row.change;
        EXPECT_EQ (a.XgetCachedPacked(), 0x01020304) << row.change;
        row.apply (a);
        expectBytes (a, row.after, row.change);
        // The bytes are already new here, yet the cached value is still that of 1, 2, 3, 4.
        // Callers that need the current value have to use XgetPacked.
        EXPECT_EQ (a.XgetCachedPacked(), 0x01020304) << row.change;
        // Recomputes from the current bytes and stores the result, which is why the cached getter
        // agrees on the next line. For the null copy, old and new value are both 0x01020304.
        EXPECT_EQ (a.XgetPacked(), XDSPParameterAddress::XpackBytes ((juce::uint8) row.after.moduleType, (juce::uint8) row.after.channel,
                                                                     (juce::uint8) row.after.aux, (juce::uint8) row.after.parameter)) << row.change;
        EXPECT_EQ (a.XgetCachedPacked(), a.XgetPacked()) << row.change;
    }
}

TEST (XDSPParameterAddress, Comparisons)
{
    // Rows after the first change one byte of this address, so a false result points at the byte
    // that the comparison looks at. Module type and parameter must both match for
    // XisSameModuleParameter; channel and aux do not matter to it.
    const auto base = addressOf ({ 1, 2, 3, 4 });
    // equal, same parameter, same aux, same channel, same module type and parameter
    const struct { Bytes other; bool equal, parameter, aux, channel, moduleParameter; } rows[] = {
        { { 1, 2, 3, 4 }, true, true, true, true, true },
        { { 9, 2, 3, 4 }, false, true, true, true, false },
        { { 1, 9, 3, 4 }, false, true, true, false, true },
        { { 1, 2, 9, 4 }, false, true, false, true, true },
        { { 1, 2, 3, 9 }, false, false, true, true, false },
    };
    for (const auto& row : rows)
    {
        const auto other = addressOf (row.other);
        EXPECT_EQ (base.XisEqual (&other), row.equal);
        EXPECT_EQ (base.XisSameParameter (&other), row.parameter);
        EXPECT_EQ (base.XisSameAux (&other), row.aux);
        EXPECT_EQ (base.XisSameChannel (&other), row.channel);
        EXPECT_EQ (base.XisSameModuleParameter (&other), row.moduleParameter);
    }
    // Null is a permitted argument and matches nothing.
    EXPECT_FALSE (base.XisEqual (nullptr));
    EXPECT_FALSE (base.XisSameParameter (nullptr));
    EXPECT_FALSE (base.XisSameAux (nullptr));
    EXPECT_FALSE (base.XisSameChannel (nullptr));
    EXPECT_FALSE (base.XisSameModuleParameter (nullptr));
}

// --- module address ----------------------------------------------------------------------------

TEST (XDSPModuleAddress, ReadsEitherAttributeSet)
{
    // Ids keep their low 16 bits: 65537 is 0x10001 and gives 1, while -1 gives 65535. The two long
    // rows are the ends of the signed 64-bit range; the lower end is written as a cast, because
    // the digits of 9223372036854775808 do not fit a signed literal before the minus is applied.
    const struct { const char* xml; const char* name; int moduleId; juce::int64 physicalId; int permId; } rows[] = {
        { R"(<E MN="Gain" MID="12" DEVICE_PHYSICAL_ID="-5" DEVICE_PERM_ID="7"/>)", "Gain", 12, -5, 7 },
        // Template set: the physical id is always 0.
        { R"(<E MOD_DEF_NAME="Gain" MOD_ID="12" DEV_ID="7" DEVICE_PHYSICAL_ID="99" MN="Other" MID="3"/>)", "Gain", 12, 0, 7 },
        // Present but empty: the MN set.
        { R"(<E MOD_DEF_NAME="" MOD_ID="9" MN="Gain" MID="3"/>)", "Gain", 3, 0, 0 },
        { R"(<E MN="Gain" MID="65537" DEVICE_PERM_ID="-1"/>)", "Gain", 1, 0, 65535 },
        { R"(<E MN="a&amp;b&lt;&quot;" DEVICE_PHYSICAL_ID="abc"/>)", "a&b<\"", 0, 0, 0 },
        { R"(<E DEVICE_PHYSICAL_ID="9223372036854775807"/>)", "", 0, 9223372036854775807LL, 0 },
        { R"(<E DEVICE_PHYSICAL_ID="-9223372036854775808"/>)", "", 0, (juce::int64) 0x8000000000000000ull, 0 },
        { R"(<E/>)", "", 0, 0, 0 },
    };
    for (const auto& row : rows)
    {
        // Old values in all four fields, so rows that lack an attribute prove that reading resets
        // it to empty or 0.
        auto m = moduleOf ("Old", 99, 99, 99);
        auto e = parse (row.xml);
        ASSERT_NE (e, nullptr);
        EXPECT_TRUE (m.XreadXMLAttributes (*e));
        EXPECT_EQ (m.XgetModuleName(), juce::String::fromUTF8 (row.name)) << row.xml;
        EXPECT_EQ (m.XgetModuleID(), row.moduleId) << row.xml;
        EXPECT_EQ (m.XgetDevicePhysicalID(), row.physicalId) << row.xml;
        EXPECT_EQ (m.XgetDevicePermID(), row.permId) << row.xml;
    }
}

TEST (XDSPModuleAddress, WritesNameAlwaysAndIdsOnlyWhenNotZero)
{
    // Leaving out a zero id loses nothing, because an absent attribute reads back as 0. A negative
    // physical id counts as not zero and is written with its sign.
    const struct { XDSPModuleAddress module; const char* expected; } rows[] = {
        { moduleOf ("Gain", 0, 0, 0), R"( MN="Gain")" },
        { moduleOf ("", 0, 0, 0), R"( MN="")" },
        { moduleOf ("Gain", 12, -5, 65535), R"( MN="Gain" MID="12" DEVICE_PHYSICAL_ID="-5" DEVICE_PERM_ID="65535")" },
        { moduleOf ("Gain", 0, 1234567890123LL, 0), R"( MN="Gain" DEVICE_PHYSICAL_ID="1234567890123")" },
        { moduleOf ("Gain", 0, 0, 3), R"( MN="Gain" DEVICE_PERM_ID="3")" },
        // Names are escaped, so a name from outside cannot break the file.
        { moduleOf ("a\"b<c&d>'", 1, 0, 0), R"( MN="a&quot;b&lt;c&amp;d&gt;&apos;" MID="1")" },
    };
    for (const auto& row : rows)
    {
        bool ok = false;
        // The text begins with a space, so it can follow "<E" directly when it is wrapped into an
        // element for reading back.
        const auto text = written ([&] (auto& out) { return row.module.XwriteXMLAttributes (out); }, &ok);
        EXPECT_TRUE (ok);
        EXPECT_EQ (text, row.expected);

        // What is written reads back the same.
        auto e = parse ("<E" + juce::String::fromUTF8 (text.c_str()) + "/>");
        ASSERT_NE (e, nullptr);
        XDSPModuleAddress back;
        back.XreadXMLAttributes (*e);
        EXPECT_EQ (back.XgetModuleName(), row.module.XgetModuleName());
        EXPECT_EQ (back.XgetModuleID(), row.module.XgetModuleID());
        EXPECT_EQ (back.XgetDevicePhysicalID(), row.module.XgetDevicePhysicalID());
        EXPECT_EQ (back.XgetDevicePermID(), row.module.XgetDevicePermID());
    }

    // All three ids are non-zero here, so there are four attributes to write: the name and MID fit
    // the limit of two, and the physical id is the one refused.
    paramtest::LimitedStream out (2);
    EXPECT_FALSE (moduleOf ("Gain", 1, 2, 3).XwriteXMLAttributes (out));
    EXPECT_EQ (out.taken, R"( MN="Gain" MID="1")");
}

TEST (XDSPModuleAddress, EqualityNeedsNamesOnBothSides)
{
    // The table shows three rules: names compare with case, "same device" needs the physical id
    // and the perm id to match, and equality needs all four fields.
    const auto gain = moduleOf ("Gain", 12, 5, 3);
    // equal, same module id, same device, same module name
    const struct { XDSPModuleAddress other; bool equal, moduleId, device, name; } rows[] = {
        { moduleOf ("Gain", 12, 5, 3), true, true, true, true },
        { moduleOf ("gain", 12, 5, 3), false, true, true, false },
        { moduleOf ("", 12, 5, 3), false, true, true, false },
        { moduleOf ("Gain", 13, 5, 3), false, false, true, true },
        { moduleOf ("Gain", 12, 6, 3), false, true, false, true },
        { moduleOf ("Gain", 12, 5, 4), false, true, false, true },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (gain.XisEqual (&row.other), row.equal);
        // Asked the other way round as well, so the row with an empty name covers a missing name
        // on either side.
        EXPECT_EQ (row.other.XisEqual (&gain), row.equal);
        EXPECT_EQ (gain.XisSameModuleID (&row.other), row.moduleId);
        EXPECT_EQ (gain.XisSameDevice (&row.other), row.device);
        EXPECT_EQ (gain.XisSameModuleName (&row.other), row.name);
    }

    // Without a name, not even a copy of itself.
    const auto unnamed = moduleOf ("", 12, 5, 3);
    XDSPModuleAddress copy;
    copy.XcopyFrom (&unnamed);
    EXPECT_FALSE (unnamed.XisEqual (&copy));
    EXPECT_FALSE (unnamed.XisEqual (&unnamed));
    EXPECT_FALSE (unnamed.XisSameModuleName (&copy));
    // The device comparison does not look at names, so it still holds between unnamed addresses.
    EXPECT_TRUE (unnamed.XisSameDevice (&copy));

    EXPECT_FALSE (gain.XisEqual (nullptr));
    EXPECT_FALSE (gain.XisSameModuleID (nullptr));
    EXPECT_FALSE (gain.XisSameDevice (nullptr));
    EXPECT_FALSE (gain.XisSameModuleName (nullptr));
}

TEST (XDSPModuleAddress, CopyTakesAllFourFields)
{
    const auto source = moduleOf ("Gain", 12, -9, 3);
    // Differs from the source in every field, so a field left uncopied would break the equality
    // below.
    auto target = moduleOf ("Old", 1, 2, 4);
    target.XcopyFrom (&source);
    EXPECT_TRUE (target.XisEqual (&source));
    EXPECT_EQ (target.XgetDevicePhysicalID(), -9);
    // A null source changes nothing; the target must still equal the earlier source.
    target.XcopyFrom (nullptr);
    EXPECT_TRUE (target.XisEqual (&source));
}

// A name set again as the very text object the address holds is kept; any
// other text, also one made by changing a copy of the held text, replaces it.
TEST (XDSPModuleAddress, SettingTheNameFollowsEveryNewText)
{
    XDSPModuleAddress m;
    juce::String name ("GAIN");
    m.XsetModuleName (name);
    EXPECT_EQ (m.XgetModuleName(), "GAIN");
    // Hands the held name straight back to the setter, which must not lose it.
    m.XsetModuleName (m.XgetModuleName());
    EXPECT_EQ (m.XgetModuleName(), "GAIN");

    // The caller's copy changed after it was set: the address keeps the old
    // text, and takes the new one when it is set.
    name << "_2";
    EXPECT_EQ (m.XgetModuleName(), "GAIN");
    m.XsetModuleName (name);
    EXPECT_EQ (m.XgetModuleName(), "GAIN_2");

    const struct { const char* what; juce::String next; const char* expected; } rows[] = {
        { "other text", juce::String ("EQ"), "EQ" },
        { "equal text, another object", juce::String ("E") + "Q", "EQ" },
        { "other text of the same length", juce::String ("LO"), "LO" },
        { "empty", juce::String(), "" },
        { "empty again", juce::String(), "" },
        { "back to a name", juce::String ("GAIN_2"), "GAIN_2" },
    };
    // The rows share one address, so each starts from the name the row before it left. "EQ" is
    // followed by an equal text built separately, then by "LO", where a check of the length alone
    // would miss the change.
    for (const auto& row : rows)
    {
        m.XsetModuleName (row.next);
        EXPECT_EQ (m.XgetModuleName(), juce::String (row.expected)) << row.what;
        EXPECT_EQ (m.XgetModuleName().isEmpty(), juce::String (row.expected).isEmpty()) << row.what;
    }

    // The held text does not change with the source it came from.
    juce::String source ("MIXER");
    m.XsetModuleName (source);
    source = "OTHER";
    EXPECT_EQ (m.XgetModuleName(), "MIXER");
    EXPECT_TRUE (m.XisSameModuleName (&m));
}

TEST (XDSPModuleAddress, ModuleNameFromDeviceBytes)
{
    // Explicit lengths carry the zero bytes into the string. Some literals are split after \xFF
    // because a hex escape would swallow a following E or B. The name takes at most eight bytes
    // and stops at a zero byte. In the rows longer than eight bytes 0xFF stops it too, while in
    // the three-byte row it becomes the character U+00FF.
    const struct { std::string bytes; const char* expectedUtf8; } rows[] = {
        { "ABCDEFGHIJKL", "ABCDEFGH" },
        { "ABCDE", "ABCDE" },
        { "ABCDEFGH", "ABCDEFGH" },
        { std::string ("ABC\0EFGHIJKL", 12), "ABC" },
        { std::string ("ABC\xFF" "EFGHIJKL", 12), "ABC" },
        { std::string ("ABCDEFG\xFF" "IJKL", 12), "ABCDEFG" },
        { std::string ("\xFF" "BCDEFGHIJ", 10), "" },
        { std::string ("\0BC", 3), "" },
        { "", "" },
        { "K\xC3\xA4se", "K\xC3\xA4se" },
        // Bytes that are not UTF-8 stand for themselves.
        { "AB\xFF", "AB\xC3\xBF" },
        { "\xC3(x", "\xC3\x83(x" },
        // A cut through a two-byte character keeps its first byte as itself.
        { "ABCDEFG\xC3\xA4XYZ", "ABCDEFG\xC3\x83" },
    };
    for (const auto& row : rows)
    {
        XDSPModuleAddress m;
        // With a name already set, an expected empty result proves that the old one was replaced.
        m.XsetModuleName ("Old");
        m.XsetModuleNameFromBytes (row.bytes.data(), row.bytes.size());
        EXPECT_EQ (m.XgetModuleName(), juce::String::fromUTF8 (row.expectedUtf8)) << row.bytes;
    }

    XDSPModuleAddress m;
    m.XsetModuleName ("Old");
    // A null pointer gives an empty name even though the count says twelve bytes.
    m.XsetModuleNameFromBytes (nullptr, 12);
    EXPECT_EQ (m.XgetModuleName(), "");
}

// --- target path --------------------------------------------------------------------------------

TEST (XcreateDSPParameterID, PrefixByProcessorTypeThenNameIdAndBytes)
{
    // Types 1 and 2 have prefixes of their own; other numbers, negative ones included, fall back
    // to /DSP/.
    const struct { int processorType; const char* expected; } rows[] = {
        { 0, "/DSP/Gain/12/1/2/3/4" },
        { 1, "/CTL/Gain/12/1/2/3/4" },
        { 2, "/D_B/Gain/12/1/2/3/4" },
        { 7, "/DSP/Gain/12/1/2/3/4" },
        { -1, "/DSP/Gain/12/1/2/3/4" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (XcreateDSPParameterID (row.processorType, "Gain", 12, 1, 2, 3, 4), row.expected);

    // The module id comes before the module type, so 12 precedes 3. An empty name keeps its place
    // between two slashes, which leaves the number of fields unchanged.
    EXPECT_EQ (XcreateDSPParameterID (1, "LOGIC_01", 12, 3, 0, 1, 7), "/CTL/LOGIC_01/12/3/0/1/7");
    EXPECT_EQ (XcreateDSPParameterID (0, "", 65535, 255, 255, 0, 200), "/DSP//65535/255/255/0/200");

    // Every number of digits each field can have; a name past any short-text
    // storage; a name of more bytes than characters.
    const struct { juce::uint16 id; juce::uint8 type, channel, aux, parameter; const char* expected; } numbers[] = {
        { 0, 0, 0, 0, 0, "/DSP/Gain/0/0/0/0/0" },
        { 9, 10, 99, 100, 255, "/DSP/Gain/9/10/99/100/255" },
        { 10, 1, 2, 3, 4, "/DSP/Gain/10/1/2/3/4" },
        { 999, 1, 2, 3, 4, "/DSP/Gain/999/1/2/3/4" },
        { 1000, 1, 2, 3, 4, "/DSP/Gain/1000/1/2/3/4" },
        { 10000, 1, 2, 3, 4, "/DSP/Gain/10000/1/2/3/4" },
    };
    for (const auto& row : numbers)
        EXPECT_EQ (XcreateDSPParameterID (0, "Gain", row.id, row.type, row.channel, row.aux, row.parameter), row.expected);
    EXPECT_EQ (XcreateDSPParameterID (2, "A_MODULE_NAME_OF_FORTY_CHARACTERS_LONG__", 1, 2, 3, 4, 5),
               "/D_B/A_MODULE_NAME_OF_FORTY_CHARACTERS_LONG__/1/2/3/4/5");
    const auto umlaut = juce::String::fromUTF8 ("Verst\xc3\xa4rker");
    EXPECT_EQ (XcreateDSPParameterID (1, umlaut, 3, 4, 5, 6, 7), juce::String::fromUTF8 ("/CTL/Verst\xc3\xa4rker/3/4/5/6/7"));
    // Counted in characters: 5 for the prefix, 10 for the name and 10 for the numbers with their
    // slashes. In UTF-8 the text is 26 bytes long.
    EXPECT_EQ (XcreateDSPParameterID (1, umlaut, 3, 4, 5, 6, 7).length(), 25);
}

} // namespace dspaddressrecordstest
