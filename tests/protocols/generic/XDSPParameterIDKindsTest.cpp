/*
 * Checks the two parameter id kinds mainly through their XML text: read builds an id from a text,
 * written turns an id back into one, and the tests compare the texts or query the values in
 * between. Texts are compared character for character, so attribute order, line breaks and escapes
 * are fixed by these expectations. The later tests cover scaling and decimals, packed keys, device
 * ids and copying. Packed values are stored in the id, so XgetPackedID comes before the
 * comparisons and device ids of ids that were built or changed by hand. No state is shared between
 * tests.
 */
#include "core/util/XUtility.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include <gtest/gtest.h>

namespace
{
    juce::String written (XDSPParameterID& id)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (id.XsaveXML (out));
        return out.toString();
    }

    // The result is never null, so callers dereference it directly. A text that fails to parse is
    // reported and leaves a fresh id; the null check is needed because EXPECT_NE carries on, and
    // ASSERT_NE cannot be used in a function that returns a value.
    template <class Id>
    std::unique_ptr<Id> read (const juce::String& text)
    {
        auto element = XUtility::XreadXmlText (text, "test");
        auto id = std::make_unique<Id>();
        EXPECT_NE (element, nullptr) << text;
        if (element != nullptr)
            EXPECT_TRUE (id->XloadXML (*element));
        return id;
    }
}

TEST (ParameterIDKinds, fresh_ids_write_their_defaults)
{
    XDSP3rdPartyParameterID third;
    // READ_ENABLE, PERIODIC_READ and the DSP attributes do not appear: a fresh id leaves them out
    // instead of writing their defaults.
    EXPECT_EQ (written (third), "\n<THIRD_PARTY_CONTROL IP=\"\" PORT=\"0\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" WRITE_ENABLE=\"TRUE\""
                                " STRING_FORMAT=\"0\" VALUE_FORMAT=\"0\">\n</THIRD_PARTY_CONTROL>");
    XDSPGenericParameterID generic;
    EXPECT_EQ (written (generic), "\n<GENERIC_CONTROL IP=\"\">\n</GENERIC_CONTROL>");
    EXPECT_EQ (third.XgetDSPMax(), 1);
    EXPECT_EQ (third.XgetDSPMin(), 0);
    EXPECT_EQ (generic.XgetDSPMax(), 1);
}

TEST (ParameterIDKinds, attributes_absent_and_present)
{
    auto absent = read<XDSP3rdPartyParameterID> ("<THIRD_PARTY_CONTROL/>");
    // An absent attribute does not mean the fresh default: a new id writes TCP_KEEP and
    // WRITE_ENABLE as TRUE and VALUE_FORMAT as 0, yet loading an empty element gives false, false
    // and 1.
    EXPECT_FALSE (absent->XisTCPKeepAlive());
    EXPECT_FALSE (absent->XisWriteEnabled());
    EXPECT_TRUE (absent->XisPeriodicRead());
    EXPECT_EQ (absent->XgetValueFormat(), 1);

    const juce::String full = "\n<THIRD_PARTY_CONTROL IP=\"10.1.2.3\" PORT=\"4001\" TRANSPORT=\"1\" TCP_KEEP=\"TRUE\""
                              " PERIODIC_READ=\"FALSE\" WRITE_ENABLE=\"TRUE\" READ_ENABLE=\"TRUE\" STRING_FORMAT=\"0\" VALUE_FORMAT=\"2\" DSP_MAX=\"255\""
                              " DSP_MIN=\"-5\" DSP_DECIMAL=\"2\" DSP_UNIT=\"&quot;dB&quot;\" WRITE_RAW=\"SET &lt;v&gt;\" READ_RAW=\"GET\""
                              " READ_RESULT_RAW=\"VAL &amp;\" DESC_NAME=\"Amp\">\n</THIRD_PARTY_CONTROL>";
    auto third = read<XDSP3rdPartyParameterID> (full);
    EXPECT_EQ (third->XgetDSPUnit(), "\"dB\"");
    // Loading must undo the escapes and saving must restore them, as the quotes round dB show.
    EXPECT_EQ (written (*third), full);

    // PERIODIC_READ is off only for exactly "FALSE"; flags on only for exactly "TRUE"
    auto cases = read<XDSP3rdPartyParameterID> ("<THIRD_PARTY_CONTROL PERIODIC_READ=\"false\" READ_ENABLE=\"true\"/>");
    EXPECT_TRUE (cases->XisPeriodicRead());
    EXPECT_FALSE (cases->XisReadEnabled());

    // The keys are deliberately not sorted by T, so the round trip also shows that their order is
    // kept. The value -9000000000 does not fit in 32 bits.
    const juce::String generic = "\n<GENERIC_CONTROL IP=\"10.0.0.1\" PERIODIC_READ=\"FALSE\" DEVICE_PERM_ID=\"7\" PROTOCOL=\"2000001\""
                                 " WRITE_MSG_ID=\"1\" WRITE_REPLY_ID=\"2\" READ_MSG_ID=\"3\" READ_REPLY_ID=\"4\" DSP_MAX=\"100\" DSP_MIN=\"-100\""
                                 " DSP_DECIMAL=\"1\" DSP_UNIT=\"Hz\" DESC_NAME=\"Gain &amp; trim\">"
                                 "\n<KEY_ATTR T=\"12\" V=\"fader &lt;1&gt;\" > </KEY_ATTR>"
                                 "\n<KEY_ATTR T=\"2\" V=\"200\" > </KEY_ATTR>"
                                 "\n<KEY_ATTR T=\"7\" V=\"-3\" > </KEY_ATTR>"
                                 "\n<KEY_ATTR T=\"9\" V=\"-9000000000\" > </KEY_ATTR>"
                                 "\n<KEY_ATTR T=\"11\" V=\"TRUE\" > </KEY_ATTR>"
                                 "\n<KEY_ATTR T=\"10\" V=\"2.5\" > </KEY_ATTR>"
                                 "\n</GENERIC_CONTROL>";
    auto g = read<XDSPGenericParameterID> (generic);
    EXPECT_EQ (written (*g), generic);
    juce::String name;
    EXPECT_TRUE (g->XgetKeyStringValue (0, name));
    EXPECT_EQ (name, "fader <1>");
    // Key 1 exists but has T 2, not the string kind, so the string getter refuses it.
    EXPECT_FALSE (g->XgetKeyStringValue (1, name));
}

TEST (ParameterIDKinds, binary_key_values_read_as_hex_tokens)
{
    auto single = read<XDSPGenericParameterID> ("<GENERIC_CONTROL><KEY_ATTR T=\"1\" V=\"0a 1B zz 5\"/></GENERIC_CONTROL>");
    // A token that is not hex becomes 00, a single digit counts as a whole byte, and output is
    // lower case with two digits.
    EXPECT_TRUE (written (*single).contains ("<KEY_ATTR T=\"1\" V=\"0a 1b 00 05\" > </KEY_ATTR>"));
    auto doubled = read<XDSPGenericParameterID> ("<GENERIC_CONTROL><KEY_ATTR T=\"1\" V=\"0a  1b \"/></GENERIC_CONTROL>");
    // Each single space ends a token, so the double space and the trailing space each yield an
    // empty token, read as 00: four bytes from two values.
    EXPECT_TRUE (written (*doubled).contains ("<KEY_ATTR T=\"1\" V=\"0a 00 1b 00\" > </KEY_ATTR>")) << written (*doubled);
    EXPECT_EQ (doubled->XgetKeyValues().XgetValueLength (0), 4);
}

TEST (ParameterIDKinds, value_conversions)
{
    auto third = read<XDSP3rdPartyParameterID> ("<THIRD_PARTY_CONTROL DSP_MAX=\"255\" DSP_DECIMAL=\"2\"/>");
    // 100 * 127 / 255 is 49.8, and the fraction is cut off, not rounded.
    EXPECT_EQ (third->XmapDSPToControlValue (100, 0, 127), 49);
    EXPECT_EQ (third->XmapDSPToControlValue (100, 0, 255), 100);
    // Conversion from double does round: two decimals turn 1.2551 into 125.51, hence 126.
    EXPECT_EQ (third->XconvertFromDouble (1.2551), 126);
    EXPECT_DOUBLE_EQ (third->XconvertToDouble (1234), 12.34);
    EXPECT_EQ (third->XformatValue (1234), "12.34");

    struct Row { int decimals; juce::int64 value; const char* text; };
    const Row rows[] = { { 0, 1234, "1234" }, { 1, 1234, "123.4" }, { 3, -1234, "-1.234" }, { 4, 1234, "0.1234" } };
    for (const auto& row : rows)
    {
        bool changed = false;
        XDSP3rdPartyParameterID id;
        EXPECT_TRUE (id.XsetNumberOfDecimals (row.decimals, changed));
        // The flag reports a real change only; a fresh id already has 0 decimals, so the first row
        // leaves it false.
        EXPECT_EQ (changed, row.decimals != 0);
        EXPECT_EQ (id.XformatValue (row.value), row.text) << row.decimals;
    }
    bool changed = false;
    EXPECT_FALSE (third->XsetNumberOfDecimals (5, changed));
    EXPECT_FALSE (changed);

    auto generic = read<XDSPGenericParameterID> ("<GENERIC_CONTROL DSP_MAX=\"100\" DSP_MIN=\"-100\" DSP_DECIMAL=\"1\"/>");
    EXPECT_EQ (generic->XmapControlToDSPValue (10, 0, 5), 0);
    EXPECT_EQ (generic->XmapDSPToControlValue (10, 0, 100), 10);
    EXPECT_EQ (generic->XgetControlValueFromDouble (0.25, 10, 0), -40);   // 0.25 -> 3 -> -40
    EXPECT_EQ (generic->XgetDisplayString (15), "1.5");
    // Halves go upwards: -0.05 scales to -0.5 and gives 0, not -1, just as 2.5 gives 3 above.
    EXPECT_EQ (generic->XconvertFromDouble (-0.05), 0);
    auto flat = read<XDSPGenericParameterID> ("<GENERIC_CONTROL DSP_MAX=\"0\"/>");
    EXPECT_EQ (flat->XmapDSPToControlValue (10, 2, 7), 2);   // no span: the control's low end
}

TEST (ParameterIDKinds, keys_and_device_ids)
{
    auto third = read<XDSP3rdPartyParameterID> ("<THIRD_PARTY_CONTROL IP=\"192.168.1.10\" PORT=\"23\" READ_ENABLE=\"TRUE\""
                                                " READ_RAW=\"GET\" WRITE_ENABLE=\"TRUE\" WRITE_RAW=\"SET\"/>");
    const juce::MemoryBlock get ("GET", 3);
    // With both raw texts present and reading enabled, the key comes from READ_RAW, not WRITE_RAW.
    EXPECT_EQ (third->XgetCachedPackedID(), XUtility::XgetInt64FromMemoryBlock (get));
    // The low word is the port, 0x17 = 23. The high word is the address C0 A8 01 0A with its
    // second byte replaced by FF.
    EXPECT_EQ ((juce::uint64) third->XgetDevicePhysicalID(), 0xC0FF010A00000017ull);
    EXPECT_EQ (third->XgetCachedPackedAddress(), XUtility::XgetIntFromMemoryBlock (get));

    auto a = read<XDSPGenericParameterID> ("<GENERIC_CONTROL IP=\"10.0.0.1\"><KEY_ATTR T=\"12\" V=\"x\"/></GENERIC_CONTROL>");
    auto b = read<XDSPGenericParameterID> ("<GENERIC_CONTROL IP=\"10.0.0.2\"><KEY_ATTR T=\"12\" V=\"x\"/></GENERIC_CONTROL>");
    a->XgetPackedID();
    b->XgetPackedID();
    // The address is not part of the parameter's identity; only the device comparison tells these
    // two apart.
    EXPECT_TRUE (a->XisSameParameter (b.get()));
    EXPECT_FALSE (a->XisSameDevice (b.get()));
    EXPECT_EQ ((juce::uint64) a->XgetDevicePhysicalID(), 0x0F0000000A000001ull);
    EXPECT_FALSE (a->XisSameParameter (third.get()));

    XDSPGenericParameterID mapped;
    mapped.XsetDevicePhysicalID (0xC0A8010A);
    EXPECT_EQ (mapped.XgetIPAddress(), "192.168.1.10");
    mapped.XgetPackedID();   // the stored low word follows the text with the key
    // The address word has its top bit set, so it must be widened without sign or it would
    // overwrite the 0F000000 above it.
    EXPECT_EQ ((juce::uint64) mapped.XgetDevicePhysicalID(), 0x0F000000C0A8010Aull);
}

TEST (ParameterIDKinds, copies_are_independent)
{
    auto source = read<XDSPGenericParameterID> ("<GENERIC_CONTROL IP=\"10.0.0.1\" PROTOCOL=\"4000001\" DSP_UNIT=\"dB\">"
                                                "<KEY_ATTR T=\"12\" V=\"name\"/></GENERIC_CONTROL>");
    XDSPGenericParameterID copy;
    copy.XcopyFrom (source.get());
    const auto text = written (*source);
    // Destroying the source first means a copy that still pointed at the source's key data could
    // not pass unnoticed as an independent one.
    source.reset();
    EXPECT_EQ (written (copy), text);
    EXPECT_TRUE (copy.XisEqual (read<XDSPGenericParameterID> (text).get()));

    XDSP3rdPartyParameterID third;
    third.XsetDescriptionName ("only the description");
    XDSPGenericParameterID generic;
    generic.XcopyFrom (&third);
    EXPECT_EQ (generic.XgetDescriptionName(), "only the description");
    EXPECT_EQ (generic.XgetIPAddress(), "");
}
