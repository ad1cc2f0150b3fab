/*
 * Exercises a preset as a map from packed four-byte addresses to typed values, together with its
 * XML form and the copy buffer built on it. Values go in through the setters or from a PRESET
 * element, and come out through lookups, through saving, or through copy, apply and clone into
 * another preset. Many checks compare the captured log as well as the result, because refused
 * operations report themselves there, so the capture must exist before the calls it is to see.
 * Where map order could affect a comparison, the tests sort the lines or compare by key.
 */
#include "ModelTestSupport.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XModuleParamCopyBuffer.h"
#include "model/XModulePreset.h"
#include "core/util/XXmlBytes.h"
#include "core/util/XUtility.h"
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <map>

namespace modulepresettest
{

using namespace modeltest;

// Module presets: keys, value types, the PRESET element, the operations on
// values, copy, apply, clone and the copy buffer.
namespace
{
    const char* const addLine = "XModulePreset::XaddValue: Error adding DSP value to preset";
    const char* const removeLine = "XModulePreset::XremoveValue: Error removing DSP value from preset";

    // Leaves the preset id and values alone and returns the text; ok, when given, receives whether
    // the write succeeded.
    juce::String save (XModulePreset& preset, bool* ok = nullptr)
    {
        return written ([&] (juce::OutputStream& out) { return preset.XsaveXML (out, true, 0, false); }, ok);
    }

    // Unreadable text is reported as a failure but still gives an empty preset, so callers never
    // get null. A fatal ASSERT is not possible here, since Google Test allows it only in functions
    // that return void.
    std::unique_ptr<XModulePreset> loaded (const juce::String& text)
    {
        auto xml = XUtility::XreadXmlText (text, "test");
        EXPECT_NE (xml, nullptr) << text;
        auto preset = std::make_unique<XModulePreset>();
        if (xml != nullptr)
            EXPECT_TRUE (preset->XloadXML (*xml));
        return preset;
    }

    // Key -> value text, whatever the map order.
    std::map<juce::uint32, juce::String> contents (const XModulePreset& preset)
    {
        // Keys become unsigned so that those with the top bit set sort after the others. Each
        // entry joins value text and type code: the double 1.5 becomes "1.5/2", and the integer 10
        // becomes "10/0".
        std::map<juce::uint32, juce::String> result;
        for (auto* v : preset.XgetValuesInMapOrder())
            result[(juce::uint32) v->XgetKey()] = v->XgetValue().toString() + "/" + juce::String (v->XgetValueType());
        return result;
    }

    // Takes only the first n bytes.
    class ShortStream : public juce::MemoryOutputStream
    {
    public:
        explicit ShortStream (size_t limit) : room (limit) {}
        // A write that does not fit adds nothing and leaves the room as it was, so the content is
        // always made of whole writes.
        bool write (const void* data, size_t n) override
        {
            if (n > room)
                return false;
            room -= n;
            return juce::MemoryOutputStream::write (data, n);
        }
        size_t room;
    };
}

// Module type is the highest byte, then channel, aux and parameter number, so 0x12, 0x34, 0x56,
// 0x78 give 0x12345678. The key is a signed int: a module type of 0x80 or more makes it negative,
// which is why the checks cast it to unsigned.
TEST (XModulePreset, KeysPackTheFourBytesAndSplitBack)
{
    XModulePresetValue low (0x12, 0x34, 0x56, 0x78, 1);
    EXPECT_EQ ((juce::uint32) low.XgetKey(), 0x12345678u);

    XModulePresetValue high (0x85, 1, 2, 3, 1);
    EXPECT_EQ ((juce::uint32) high.XgetKey(), 0x85010203u);
    EXPECT_LT (high.XgetKey(), 0) << "top bit set";

    XModulePreset preset;
    // Setting by a packed key that is not present creates the record, and its address is split
    // back out of the key.
    ASSERT_TRUE (preset.XsetValue ((int) 0x9a0b0c0du, 7));
    juce::var out;
    ASSERT_TRUE (preset.XgetValue (0x9a, 0x0b, 0x0c, 0x0d, out));
    EXPECT_EQ ((int) out, 7);
    const auto* stored = preset.XfindValue ((int) 0x9a0b0c0du);
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->XgetAddress().XgetModuleType(), 0x9a);
    EXPECT_EQ (stored->XgetAddress().XgetChannelID(), 0x0b);
    EXPECT_EQ (stored->XgetAddress().XgetAuxID(), 0x0c);
    EXPECT_EQ (stored->XgetAddress().XgetParameterNumber(), 0x0d);

    // Log lines print a high key with its eight digits.
    LogCapture log;
    XModulePreset empty;
    XModulePreset source;
    // Packs to 80000005, and the next address to 00000102. The target holds neither key, so
    // applying the source logs both and adds nothing.
    source.XsetValueByAddress (0x80, 0, 0, 5, 1);
    source.XsetValueByAddress (0, 0, 1, 2, 1);
    source.XapplyPreset (empty);
    // The lines come in the order in which the source walks its values, which is not part of what
    // is tested, so they are sorted first.
    auto lines = log.lines();
    std::sort (lines.begin(), lines.end());
    EXPECT_EQ (lines, (std::vector<std::string> { error ("XModulePreset::XapplyPreset: Error applying preset value key:00000102"),
                                                  error ("XModulePreset::XapplyPreset: Error applying preset value key:80000005") }));
    EXPECT_TRUE (empty.XisEmpty());
}

TEST (XModulePreset, ValueTypesAreWrittenAndReadBack)
{
    struct Case { juce::var value; int type; const char* attributes; };
    // Type 0 covers both integer widths and is written without VT. The double 3.0 is written as
    // "3", so only VT 2 tells a reader that it is not an integer. The line break becomes a
    // character reference because an XML parser turns a raw one inside an attribute into a space.
    const Case cases[] = {
        { juce::var (42), 0, " MT=\"1\" C=\"0\" A=\"0\" P=\"0\" V=\"42\"" },
        { juce::var ((juce::int64) -7), 0, " MT=\"1\" C=\"0\" A=\"0\" P=\"1\" V=\"-7\"" },
        { juce::var (true), 1, " MT=\"1\" C=\"0\" A=\"0\" P=\"2\" VT=\"1\" V=\"1\"" },
        { juce::var (false), 1, " MT=\"1\" C=\"0\" A=\"0\" P=\"3\" VT=\"1\" V=\"0\"" },
        { juce::var (-2.5), 2, " MT=\"1\" C=\"0\" A=\"0\" P=\"4\" VT=\"2\" V=\"-2.5\"" },
        { juce::var (3.0), 2, " MT=\"1\" C=\"0\" A=\"0\" P=\"5\" VT=\"2\" V=\"3\"" },
        { juce::var ("a<b \"q\" & c"), 3, " MT=\"1\" C=\"0\" A=\"0\" P=\"6\" VT=\"3\" V=\"a&lt;b &quot;q&quot; &amp; c\"" },
        { juce::var ("two\nlines"), 3, " MT=\"1\" C=\"0\" A=\"0\" P=\"7\" VT=\"3\" V=\"two&#10;lines\"" },
        { juce::var(), 4, " MT=\"1\" C=\"0\" A=\"0\" P=\"8\" VT=\"4\" V=\"\"" },
    };

    XModulePreset preset;
    // Serves as parameter number and so gives every row its own key; it must stay in step with the
    // P attribute in the table.
    juce::uint8 p = 0;
    for (const auto& c : cases)
    {
        XModulePresetValue value (1, 0, 0, p, c.value);
        EXPECT_EQ (value.XgetValueType(), c.type) << (int) p;
        const auto text = written ([&] (juce::OutputStream& out) { return value.XsaveXML (out); });
        EXPECT_EQ (text, "\n<DSP_V" + juce::String (c.attributes) + "></DSP_V>");
        preset.XsetValueByAddress (1, 0, 0, p++, c.value);
    }

    auto back = loaded (save (preset));
    // Covers the first eight rows; the ninth, the empty value, is checked only in its written
    // form.
    for (int i = 0; i < 8; ++i)
    {
        const auto* original = preset.XfindValue (XDSPParameterAddress::XpackBytes (1, 0, 0, (juce::uint8) i));
        const auto* read = back->XfindValue (XDSPParameterAddress::XpackBytes (1, 0, 0, (juce::uint8) i));
        ASSERT_NE (read, nullptr) << i;
        EXPECT_EQ (read->XgetValueType(), cases[i].type) << i;
        // Asks only whether the value itself is of integer kind on both sides: "42" without VT has
        // to become an integer and must not stay a string.
        EXPECT_EQ (XModulePresetValue::XderiveValueType (read->XgetValue()) == 0, cases[i].type == 0) << i;
        // A double passes through text on its way, so it is compared with a small tolerance, while
        // the other kinds must match exactly.
        if (cases[i].type == 2)
            EXPECT_DOUBLE_EQ ((double) read->XgetValue(), (double) original->XgetValue()) << i;
        else
            EXPECT_EQ (read->XgetValue(), original->XgetValue()) << i;
    }
}

TEST (XModulePreset, IntegerValuesReadAsTheirConvertedTextInAnyStream)
{
    // Includes the limits of both integer widths. The smallest 64-bit number has no positive
    // counterpart, so code that negates a number before writing its digits would overflow on it.
    const juce::var values[] = { juce::var (0), juce::var (-1), juce::var (7), juce::var (std::numeric_limits<int>::min()),
                                 juce::var (std::numeric_limits<int>::max()), juce::var ((juce::int64) 1 << 40),
                                 juce::var (std::numeric_limits<juce::int64>::min()),
                                 juce::var (std::numeric_limits<juce::int64>::max()) };
    for (const auto& v : values)
    {
        XModulePresetValue value (3, 1, 2, 9, v);
        ASSERT_EQ (value.XgetValueType(), 0);
        const auto expected = "\n<DSP_V MT=\"3\" C=\"1\" A=\"2\" P=\"9\" V=\"" + XUtility::XconvertVarToString (0, v) + "\"></DSP_V>";
        EXPECT_EQ (written ([&] (juce::OutputStream& out) { return value.XsaveXML (out); }), expected);
        // The byte buffer is a second way out for the same element and has to give the same bytes
        // as a general output stream.
        XXmlByteBuffer buffer;
        ASSERT_TRUE (value.XsaveXML (buffer));
        EXPECT_EQ (juce::String::fromUTF8 (buffer.XgetData(), (int) buffer.XgetSize()), expected);
    }
}

TEST (XModulePreset, PresetElementByteForByte)
{
    auto preset = std::unique_ptr<XModulePreset> (dynamic_cast<XModulePreset*> (XBaseObject::XcreateObject (230000, nullptr)));
    ASSERT_NE (preset, nullptr) << "registered with the factory";
    preset->XsetPresetID (1000);
    preset->XsetValueByAddress (3, 1, 0, 2, 10);
    // Added second but written first below, so the order in the file is not the order of adding.
    preset->XsetValueByAddress (3, 0, 0, 9, true);

    bool ok = false;
    const auto text = save (*preset, &ok);
    EXPECT_TRUE (ok);
    EXPECT_EQ (text, "\n<PRESET DEF_ID=\"230000\" ID=\"1000\">"
                     "\n<DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"9\" VT=\"1\" V=\"1\"></DSP_V>"
                     "\n<DSP_V MT=\"3\" C=\"1\" A=\"0\" P=\"2\" V=\"10\"></DSP_V>"
                     "\n</PRESET>");

    // A write that fails stops at once.
    for (size_t limit : { (size_t) 3, (size_t) 40, (size_t) (text.getNumBytesAsUTF8() - 3) })
    {
        // The opening tag takes 35 bytes with its line break. Limit 3 therefore fails inside it,
        // limit 40 inside the first DSP_V, and the last limit inside the closing tag, so a failure
        // at each level must reach the caller.
        ShortStream out (limit);
        EXPECT_FALSE (preset->XsaveXML (out, true, 0, false)) << limit;
        EXPECT_TRUE (text.startsWith (out.toString())) << limit;
    }

    // A preset made directly, not by the factory, writes the default DEF_ID 9999999 and id 0.
    // Without values it still has a separate closing tag on its own line.
    XModulePreset empty;
    EXPECT_EQ (save (empty), "\n<PRESET DEF_ID=\"9999999\" ID=\"0\">\n</PRESET>");
}

// Keys 5 and 106 share a slot of the 101-slot map; saving what was loaded
// gives the same bytes.
TEST (XModulePreset, SaveLoadSaveIsByteIdentical)
{
    // 207 is 106 + 101, so it falls in with 5 and 106. Keys that collide are the ones whose order
    // could flip when a load adds them again in file order.
    XModulePreset preset;
    for (int key : { 106, 5, 207, (int) 0x80000005u, 1 })
        preset.XsetValue (key, key & 0xff);
    const auto first = save (preset);
    const auto second = save (*loaded (first));
    EXPECT_EQ (second, first);
    // A second round trip catches an order that changes back and forth between loads.
    EXPECT_EQ (save (*loaded (second)), first);
    EXPECT_LT (first.indexOf ("P=\"5\""), first.indexOf ("P=\"106\""));
}

// A saved preset keeps the order of its file form until its keys change:
// after each edit, the next save writes what a preset that holds the same
// values and was never saved writes.
TEST (XModulePreset, EachEditBetweenTwoSavesIsWritten)
{
    // Takes up the refusals some edits cause, such as cloning a preset that also holds key 5. Its
    // lines are not checked.
    LogCapture log;
    // Copies the records into a preset with no earlier save, so no kept order can play a part. The
    // new preset has id 0, and whole texts are compared, so the edits must leave the id at 0 too.
    const auto sameValuesNeverSaved = [] (const XModulePreset& preset)
    {
        XModulePreset fresh;
        for (auto* record : preset.XgetValuesInMapOrder())
            fresh.XaddValueCopy (*record);
        return save (fresh);
    };
    // Shares only key 5 with the preset under test. Copying therefore replaces the whole key set,
    // removing the keys it lacks leaves just key 5, and cloning adds the other three.
    XModulePreset other;
    for (int key : { 5, 2, (int) 0x80000002u, 0x03000001 })
        other.XsetValue (key, key & 0xff);

    struct Row
    {
        const char* what;
        std::function<void (XModulePreset&)> edit;
    };
    // Each edit must change the saved text, since the loop below also requires the text after it
    // to differ from the text before.
    const Row rows[] = {
        { "a new key", [] (XModulePreset& p) { p.XsetValue ((int) 0x80000001u, 7); } },
        { "a new value in place", [] (XModulePreset& p) { p.XsetValue (106, "text"); } },
        { "a key removed", [] (XModulePreset& p) { p.XremoveValue (5); } },
        { "a key taken", [] (XModulePreset& p) { EXPECT_NE (p.XtakeValue (0, 0, 0, 207), nullptr); } },
        { "a record added", [] (XModulePreset& p)
          {
              // The record is handed over through the unique_ptr, which is left empty when the
              // preset accepts it.
              auto record = std::make_unique<XModulePresetValue> (3, 0, 0, 1, 2.5);
              EXPECT_TRUE (p.XaddValue (record));
          } },
        { "a copy of another preset", [&] (XModulePreset& p) { p.XcopyPreset (other); } },
        { "the keys another lacks removed", [&] (XModulePreset& p) { p.XremoveValuesNotIn (other); } },
        { "another cloned into it", [&] (XModulePreset& p) { other.XobjectClone (&p, true); } },
        { "values read into it", [] (XModulePreset& p)
          {
              auto xml = XUtility::XreadXmlText ("<PRESET ID=\"0\"><DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"3\" V=\"9\"/></PRESET>", "test");
              ASSERT_NE (xml, nullptr);
              p.XloadXML (*xml);
          } },
        { "every key removed, then one added", [] (XModulePreset& p)
          {
              // The list is fetched once, before the first removal, and each record's key is read
              // before that record goes. The pointers in the list must not be used afterwards.
              for (auto* record : p.XgetValuesInMapOrder())
                  p.XremoveValue (record->XgetKey());
              p.XsetValue (4, 4);
          } },
    };
    for (const auto& row : rows)
    {
        XModulePreset preset;
        for (int key : { 106, 5, 207, (int) 0x80000005u, 1 })
            preset.XsetValue (key, key & 0xff);
        const auto before = save (preset);
        // Saves a second time before the edit, so the edit meets a preset that already has an
        // order kept from saving.
        EXPECT_EQ (save (preset), before) << row.what;
        row.edit (preset);
        const auto after = save (preset);
        EXPECT_NE (after, before) << row.what;
        EXPECT_EQ (after, sameValuesNeverSaved (preset)) << row.what;
        EXPECT_EQ (save (preset), after) << row.what;
    }
}

TEST (XModulePreset, ReadingKeepsTheFirstOfTwoEqualAddressesAndIgnoresOtherChildren)
{
    LogCapture log;
    // The second DSP_V at 2, 1, 0, 4 is refused and logged, and the OTHER element is skipped
    // without a line. The longer attribute names address 2, 1, 0, 6 just as the short ones would.
    // Text that is no number reads as 0, so the last element lands on key 0 with type 0 and value
    // 99.
    auto preset = loaded ("<PRESET ID=\"7\">"
                          "<DSP_V MT=\"2\" C=\"1\" A=\"0\" P=\"4\" V=\"11\"/>"
                          "<OTHER MT=\"2\" C=\"1\" A=\"0\" P=\"5\" V=\"12\"/>"
                          "<DSP_V MT=\"2\" C=\"1\" A=\"0\" P=\"4\" VT=\"3\" V=\"second\"/>"
                          "<DSP_V MOD_DEF_NAME=\"x\" MOD_TYPE=\"2\" CHNL_ID=\"1\" AUX_ID=\"0\" PARAM_ID=\"6\" VT=\"1\" V=\"1\"/>"
                          "<DSP_V MT=\"bad\" VT=\"x\" V=\"99\"/>"
                          "</PRESET>");
    EXPECT_EQ (preset->XgetPresetID(), 7);
    EXPECT_EQ (contents (*preset), (std::map<juce::uint32, juce::String> {
                                       { 0x02010004u, "11/0" }, { 0x02010006u, "1/1" }, { 0u, "99/0" } }));
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error (addLine) }));
}

TEST (XModulePreset, PresetIds)
{
    LogCapture log;
    XModulePreset preset;
    struct Case { int id; int expected; };
    // The order of the cases matters, because a refused id leaves the previous one in place: 200
    // after 199 keeps 199, and both -1 and 999 keep the 1000 set before them. Each refusal logs
    // the rejected number.
    for (auto c : { Case { 0, 0 }, Case { 199, 199 }, Case { 200, 199 }, Case { 1000, 1000 }, Case { -1, 1000 },
                    Case { 999, 1000 }, Case { 5, 5 } })
    {
        preset.XsetPresetID (c.id);
        EXPECT_EQ (preset.XgetPresetID(), c.expected) << c.id;
    }
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XModulePreset::XsetPresetID: Error Setting preset ID:200"),
                                                        error ("XModulePreset::XsetPresetID: Error Setting preset ID:-1"),
                                                        error ("XModulePreset::XsetPresetID: Error Setting preset ID:999") }));
}

TEST (XModulePreset, OperationsOnValues)
{
    LogCapture log;
    XModulePreset preset;
    juce::var out;

    // XaddValue: a null and a duplicate record are refused and left with the caller.
    std::unique_ptr<XModulePresetValue> none;
    // Taken by reference, so the caller can see from the pointer afterwards whether the record was
    // accepted.
    EXPECT_FALSE (preset.XaddValue (none));
    auto first = std::make_unique<XModulePresetValue> (4, 0, 1, 2, 5);
    EXPECT_TRUE (preset.XaddValue (first));
    EXPECT_EQ (first, nullptr);
    auto duplicate = std::make_unique<XModulePresetValue> (4, 0, 1, 2, 6);
    EXPECT_FALSE (preset.XaddValue (duplicate));
    ASSERT_NE (duplicate, nullptr) << "not taken";
    ASSERT_TRUE (preset.XgetValue (4, 0, 1, 2, out));
    EXPECT_EQ ((int) out, 5);

    // XaddValueCopy: a separate record with the same type, value and address.
    XModulePresetValue text (4, 1, 0, 3, "x");
    EXPECT_TRUE (preset.XaddValueCopy (text));
    auto* copy = preset.XfindValue (text.XgetKey());
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, &text);
    EXPECT_EQ (copy->XgetValueType(), 3);
    EXPECT_EQ (copy->XgetValue().toString(), "x");
    EXPECT_FALSE (preset.XaddValueCopy (text));

    // XsetValue on an existing record: new value and type, same address.
    EXPECT_TRUE (preset.XsetValue (text.XgetKey(), 2.5));
    // The record is changed in place, so a pointer found before a value change still refers to it.
    EXPECT_EQ (preset.XfindValue (text.XgetKey()), copy);
    EXPECT_EQ (copy->XgetValueType(), 2);
    EXPECT_EQ (copy->XgetAddress().XgetChannelID(), 1);
    EXPECT_EQ (copy->XgetAddress().XgetParameterNumber(), 3);

    // XhasValue, XhasKey, XgetValueByKey.
    EXPECT_TRUE (preset.XhasValue (4, 1, 0, 3));
    EXPECT_FALSE (preset.XhasValue (4, 1, 0, 4));
    EXPECT_TRUE (preset.XhasKey (XDSPParameterAddress::XpackBytes (4, 0, 1, 2)));
    EXPECT_FALSE (preset.XgetValueByKey (12345, out));

    // XtakeValue: the record leaves the map and is the caller's.
    auto taken = preset.XtakeValue (4, 0, 1, 2);
    ASSERT_NE (taken, nullptr);
    EXPECT_EQ ((int) taken->XgetValue(), 5);
    EXPECT_FALSE (preset.XhasValue (4, 0, 1, 2));
    // Taking an absent key gives null without a log line, unlike removing one.
    EXPECT_EQ (preset.XtakeValue (4, 0, 1, 2), nullptr);
    EXPECT_TRUE (preset.XaddValue (taken)) << "into another preset, or back";

    // XremoveValue: an absent key is logged.
    EXPECT_TRUE (preset.XremoveValue (XDSPParameterAddress::XpackBytes (4, 0, 1, 2)));
    EXPECT_FALSE (preset.XremoveValue (XDSPParameterAddress::XpackBytes (4, 0, 1, 2)));
    // Only the record at 4, 1, 0, 3 is left, the one first added as a copy.
    EXPECT_EQ (preset.XgetNumValues(), 1);

    // XcountParameterValuesOn: parameter byte matches and the value is the integer 1.
    XModulePreset mutes;
    mutes.XsetValueByAddress (1, 0, 0, 7, true);
    mutes.XsetValueByAddress (1, 1, 0, 7, 1);
    mutes.XsetValueByAddress (1, 2, 0, 7, 0);
    mutes.XsetValueByAddress (1, 3, 0, 7, 2);
    mutes.XsetValueByAddress (1, 0, 0, 8, 1);
    // The boolean true on channel 0 counts like the integer 1 on channel 1. Channels 2 and 3 hold
    // 0 and 2 and do not count, and the last value has parameter number 8.
    EXPECT_EQ (mutes.XcountParameterValuesOn (7), 2);
    EXPECT_EQ (mutes.XcountParameterValuesOn (9), 0);

    // XremoveValuesNotIn.
    XModulePreset keep;
    keep.XsetValueByAddress (1, 1, 0, 7, 0);
    keep.XsetValueByAddress (9, 9, 9, 9, 0);
    // Only the keys of the other preset matter: the value stays 1 although the other holds 0
    // there, and its extra key 9, 9, 9, 9 is not added.
    mutes.XremoveValuesNotIn (keep);
    EXPECT_EQ (contents (mutes), (std::map<juce::uint32, juce::String> { { 0x01010007u, "1/0" } }));

    // In order: the null record, the duplicate record, the duplicate copy and the removal of an
    // absent key. Failed lookups log nothing.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error (addLine), error (addLine), error (addLine), error (removeLine) }));
}

TEST (XModulePreset, CopyApplyAndClone)
{
    XModulePreset source;
    source.XsetPresetID (3);
    source.XsetValueByAddress (1, 0, 0, 1, 10);
    source.XsetValueByAddress (1, 0, 0, 2, "on");
    source.XsetValueByAddress (0x90, 0, 0, 3, 1.5);

    // Copy: exactly the source's keys and values; the id stays.
    XModulePreset target;
    target.XsetPresetID (9);
    target.XsetValueByAddress (1, 0, 0, 1, 99);
    target.XsetValueByAddress (7, 7, 7, 7, 1);
    target.XcopyPreset (source);
    EXPECT_EQ (contents (target), contents (source));
    EXPECT_EQ (target.XgetPresetID(), 9);
    // Copying from an empty preset clears the target, since a copy drops the keys that the source
    // lacks.
    target.XcopyPreset (XModulePreset());
    EXPECT_TRUE (target.XisEmpty());

    // Apply: only keys the target holds change; the rest is logged.
    LogCapture log;
    XModulePreset current;
    current.XsetValueByAddress (1, 0, 0, 1, 0);
    current.XsetValueByAddress (5, 0, 0, 0, 4);
    // The argument is the preset that changes, not the one the method is called on. Key 01000001
    // goes from 0 to 10, key 05000000 is unknown to the source and keeps 4, and the two remaining
    // source keys are logged.
    source.XapplyPreset (current);
    EXPECT_EQ (contents (current), (std::map<juce::uint32, juce::String> { { 0x01000001u, "10/0" }, { 0x05000000u, "4/0" } }));
    auto lines = log.lines();
    std::sort (lines.begin(), lines.end());
    EXPECT_EQ (lines, (std::vector<std::string> { error ("XModulePreset::XapplyPreset: Error applying preset value key:01000002"),
                                                  error ("XModulePreset::XapplyPreset: Error applying preset value key:90000003") }));
    log.clear();

    // Clone: copies added without clearing the target; keys it holds are refused.
    source.XsetComponentID (12);
    source.XsetDisplayOrder (4);
    XModulePreset clone;
    clone.XsetValueByAddress (1, 0, 0, 1, 77);
    clone.XsetValueByAddress (6, 0, 0, 0, 1);
    // Unlike a copy, a clone also carries over the preset id, component id and display order. The
    // target already holds key 01000001, so it keeps 77 and one refusal is logged.
    source.XobjectClone (&clone, true);
    EXPECT_EQ (clone.XgetPresetID(), 3);
    EXPECT_EQ (clone.XgetComponentID(), 12);
    EXPECT_EQ (clone.XgetDisplayOrder(), 4);
    EXPECT_EQ (contents (clone), (std::map<juce::uint32, juce::String> {
                                     { 0x01000001u, "77/0" }, { 0x01000002u, "on/3" }, { 0x90000003u, "1.5/2" }, { 0x06000000u, "1/0" } }));
    // Different pointers show that the clone has records of its own, so changing one preset does
    // not alter the other.
    EXPECT_NE (clone.XfindValue (0x01000002), source.XfindValue (0x01000002));
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error (addLine) }));
    log.clear();

    // An object of another class is turned down with a log line.
    XComponentEditingAttributes wrong;
    source.XobjectClone (&wrong, true);
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XModulePreset::XobjectClone: Invalid object type!") }));
}

TEST (XModuleParamCopyBuffer, IsOneStartUpObjectAndClearingKeepsItsInfo)
{
    auto* buffer = XModuleParamCopyBuffer::XgetCopyBuffer();
    ASSERT_NE (buffer, nullptr);
    // The shared buffer is the object registered for this start-up step, and asking again gives
    // the same one.
    EXPECT_EQ (buffer, XStartupObjects::XgetProcessObjects().XgetObject<XModuleParamCopyBuffer> (
                           XStartupObjects::Step::moduleParamCopyBuffer));
    EXPECT_EQ (buffer, XModuleParamCopyBuffer::XgetCopyBuffer());

    // A buffer can also be made on its own, which keeps this part of the test away from the shared
    // one.
    XModuleParamCopyBuffer local;
    EXPECT_EQ (local.XgetDefinitionName(), "");
    EXPECT_EQ (local.XgetInputCount(), 0);
    local.XsetBufferInfo ("Mixer___0", 4, 2, 3);
    local.XsetValueByAddress (1, 0, 0, 1, 5);
    local.XsetValueByAddress (1, 1, 0, 1, 6);
    // Removes the values only. The name and the three counts stay as they were last set, so they
    // do not show whether the buffer still holds anything; XisEmpty does.
    local.XclearBuffer();
    EXPECT_TRUE (local.XisEmpty());
    EXPECT_EQ (local.XgetDefinitionName(), "Mixer___0");
    EXPECT_EQ (local.XgetInputCount(), 4);
    EXPECT_EQ (local.XgetOutputCount(), 2);
    EXPECT_EQ (local.XgetAuxCount(), 3);
    EXPECT_TRUE (local.XsetValueByAddress (1, 0, 0, 1, 8)) << "usable after clearing";
}

} // namespace modulepresettest
