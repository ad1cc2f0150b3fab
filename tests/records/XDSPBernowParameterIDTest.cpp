/*
 * Checks an id that joins a protocol type, a processor type, a module address, four address bytes
 * and a description, and turns them into a 64-bit key. Protocol 0 combines a hash of name and
 * module id with the packed bytes, protocol 1 hashes a path built from the fields, and protocol 2
 * hashes whatever path is held. Field setters leave the kept key alone; XgetPackedID and
 * XsetDSPType recompute it, and XgetCachedPackedID returns it. Helpers build ids from a field
 * table or from XML, so tests can compare fields, path and key after each step.
 */
#include "records/XDSPBernowParameterID.h"
#include "ParameterIDTestSupport.h"
#include <functional>

namespace dspbernowparameteridtest
{

using paramtest::parse;
using paramtest::written;

namespace
{
    // Expected hashes, computed outside the code under test:
    //   python3 -c "h=0
    //   for c in 'Gain12': h=(31*h+ord(c))&0xFFFFFFFF
    //   print(hex(h))"
    constexpr juce::uint32 kHashGain12 = 0x7eb05a00u;
    //   python3 -c "h=0
    //   for c in '/CTL/LOGIC_01/12/3/0/1/7': h=(101*h+ord(c))&0xFFFFFFFFFFFFFFFF
    //   print(hex(h))"
    constexpr juce::uint64 kHashCtlLogic = 0x0d474225a66dd3acull;   // "/CTL/LOGIC_01/12/3/0/1/7"
    // One character differs from the path above, '9' for '0', with four characters after it. The
    // hash therefore grows by 9 * 101^4 = 936543609, or 0x37d28579, which is the difference
    // between the two constants.
    constexpr juce::uint64 kHashCtlLogicCh9 = 0x0d474225de405925ull; // "/CTL/LOGIC_01/12/3/9/1/7"
    constexpr juce::uint64 kHashDspLogic = 0xaa796f9bacd4e5a4ull;    // "/DSP/LOGIC_01/12/3/0/1/7"

    // Rows fill this in member order, and members left off at the end keep their defaults, so {}
    // describes a new id. Inserting or moving a member shifts the values of the tables below.
    struct Fields
    {
        int protocol = 0;
        int processor = 0;
        const char* name = "";
        int moduleId = 0;
        juce::int64 physicalId = 0;
        int permId = 0;
        int mt = 0, c = 0, a = 0, p = 0;
        const char* description = "";
    };

    // Sets every field, the protocol type last (which computes the key).
    void fill (XDSPBernowParameterID& id, const Fields& f)
    {
        // Values wider than a field are cut to its low bits by the casts below; the table values
        // fit their fields.
        id.XsetProcessorType (f.processor);
        id.XsetModuleName (juce::String::fromUTF8 (f.name));
        id.XsetModuleID ((juce::uint16) f.moduleId);
        id.XsetDevicePhysicalID (f.physicalId);
        id.XsetDevicePermID ((juce::uint16) f.permId);
        id.XsetModuleType ((juce::uint8) f.mt);
        id.XsetChannelID ((juce::uint8) f.c);
        id.XsetAuxID ((juce::uint8) f.a);
        id.XsetParameterNumber ((juce::uint8) f.p);
        id.XsetDescriptionName (juce::String::fromUTF8 (f.description));
        // Must stay last. This call computes and keeps the key, and for protocol 1 builds the
        // path, so a field set after it would be missing from the kept key.
        id.XsetDSPType (f.protocol);
    }

    // The caller owns the new id, whose key is already computed when it arrives.
    std::unique_ptr<XDSPBernowParameterID> make (const Fields& f)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        fill (*id, f);
        return id;
    }

    std::string saved (XDSPBernowParameterID& id)
    {
        // Starts as false, so the expectation fails unless the write reports success. The text is
        // returned either way, which lets the caller's comparison show what did arrive.
        bool ok = false;
        auto text = written ([&] (auto& out) { return id.XsaveXML (out); }, &ok);
        EXPECT_TRUE (ok);
        return text;
    }

    std::unique_ptr<XDSPBernowParameterID> read (const juce::String& xml)
    {
        // The result is never null: text that does not parse gives a new id. EXPECT is used below
        // because the fatal ASSERT macros cannot be used in a function that returns a value.
        auto id = std::make_unique<XDSPBernowParameterID>();
        auto e = parse (xml);
        if (e != nullptr)
            EXPECT_TRUE (id->XloadXML (*e));
        return id;
    }

    // Reads through a const id and asks for neither key nor path, so it can stand between two
    // steps without renewing the state under test.
    void expectFields (const XDSPBernowParameterID& id, const Fields& f, const std::string& context)
    {
        EXPECT_EQ (id.XgetDSPType(), f.protocol) << context;
        EXPECT_EQ (id.XgetProcessorType(), f.processor) << context;
        EXPECT_EQ (id.XgetModuleName(), juce::String::fromUTF8 (f.name)) << context;
        EXPECT_EQ (id.XgetModuleID(), f.moduleId) << context;
        EXPECT_EQ (id.XgetDevicePhysicalID(), f.physicalId) << context;
        EXPECT_EQ (id.XgetDevicePermID(), f.permId) << context;
        EXPECT_EQ (id.XgetModuleType(), f.mt) << context;
        EXPECT_EQ (id.XgetChannelID(), f.c) << context;
        EXPECT_EQ (id.XgetAuxID(), f.a) << context;
        EXPECT_EQ (id.XgetParameterNumber(), f.p) << context;
        EXPECT_EQ (id.XgetDescriptionName(), juce::String::fromUTF8 (f.description)) << context;
    }

    // Keeps the bits and changes the type: constants are easier to shift and combine as unsigned,
    // but the id answers with a signed number, so 0xaa79... is compared as a negative one.
    juce::int64 key (juce::uint64 bits) { return (juce::int64) bits; }
}

// --- XML --------------------------------------------------------------------------------------------

TEST (XDSPBernowParameterID, GoldenXml)
{
    // Protocol type, name and the four bytes are written even when empty or zero. The processor
    // type, the three module ids and the description appear only when set, and the processor type
    // may be negative. The order of attributes is part of the expected text.
    const struct { Fields fields; const char* expected; } rows[] = {
        { {}, "\n<DSP_CONTROL DSP_TYPE=\"0\" MN=\"\" MT=\"0\" C=\"0\" A=\"0\" P=\"0\">\n</DSP_CONTROL>" },
        { { 1, 1, "Gain", 12, 99, 3, 1, 2, 3, 4, "Level & Mute" },
          "\n<DSP_CONTROL DVN_PROC_T=\"1\" DSP_TYPE=\"1\" MN=\"Gain\" MID=\"12\" DEVICE_PHYSICAL_ID=\"99\" DEVICE_PERM_ID=\"3\""
          " MT=\"1\" C=\"2\" A=\"3\" P=\"4\" DESC_NAME=\"Level &amp; Mute\">\n</DSP_CONTROL>" },
        { { 0, -2, "EQ", 0, -1234567890123LL, 0, 200, 255, 0, 7, "" },
          "\n<DSP_CONTROL DVN_PROC_T=\"-2\" DSP_TYPE=\"0\" MN=\"EQ\" DEVICE_PHYSICAL_ID=\"-1234567890123\" MT=\"200\" C=\"255\" A=\"0\" P=\"7\">\n</DSP_CONTROL>" },
        { { 2, 0, "a\"b<c", 65535, 0, 65535, 0, 0, 0, 0, "" },
          "\n<DSP_CONTROL DSP_TYPE=\"2\" MN=\"a&quot;b&lt;c\" MID=\"65535\" DEVICE_PERM_ID=\"65535\" MT=\"0\" C=\"0\" A=\"0\" P=\"0\">\n</DSP_CONTROL>" },
    };
    for (const auto& row : rows)
    {
        auto id = make (row.fields);
        const auto text = saved (*id);
        EXPECT_EQ (text, row.expected);

        // It reads back the same fields.
        auto back = read (juce::String::fromUTF8 (text.c_str()));
        // Attributes left out of the text must come back as 0 or empty, so this also proves that
        // omitting them loses nothing.
        expectFields (*back, row.fields, text);
    }

    // A refused write ends the save.
    auto id = make ({ 1, 1, "Gain", 12, 99, 3, 1, 2, 3, 4, "" });
    // The three writes that pass are the element's opening, the processor type and the protocol
    // type; the save has to stop at the name and return false.
    paramtest::LimitedStream out (3);
    EXPECT_FALSE (id->XsaveXML (out));
    EXPECT_EQ (out.taken, "\n<DSP_CONTROL DVN_PROC_T=\"1\" DSP_TYPE=\"1\"");
}

TEST (XDSPBernowParameterID, TemplateAttributeSetReadsTheSameIdAndIsWrittenBackInTheMnSet)
{
    // Carries traps for the choice of names: MT="9" must lose to MOD_TYPE="1", and the physical id
    // 77 must be ignored, because the template set gives 0 there.
    auto fromTemplate = read (R"(<DSP_CONTROL DSP_TYPE="1" DVN_PROC_T="1" MOD_DEF_NAME="Gain" MOD_ID="12" DEV_ID="3")"
                              R"( DEVICE_PHYSICAL_ID="77" MOD_TYPE="1" CHNL_ID="2" AUX_ID="3" PARAM_ID="4" MT="9"/>)");
    // Has no physical id, which matches the 0 that the template set gives; any other value would
    // make the two ids unequal.
    auto fromShort = read (R"(<DSP_CONTROL DSP_TYPE="1" DVN_PROC_T="1" MN="Gain" MID="12" DEVICE_PERM_ID="3" MT="1" C="2" A="3" P="4"/>)");
    expectFields (*fromTemplate, { 1, 1, "Gain", 12, 0, 3, 1, 2, 3, 4, "" }, "template");
    EXPECT_TRUE (fromTemplate->XisEqual (fromShort.get()));
    EXPECT_EQ (fromTemplate->XgetTargetPath(), "/CTL/Gain/12/1/2/3/4");
    EXPECT_EQ (fromTemplate->XgetPackedID(), fromShort->XgetPackedID());
    // The template names do not survive a save: whichever set was read, the short one is written.
    EXPECT_EQ (saved (*fromTemplate),
               "\n<DSP_CONTROL DVN_PROC_T=\"1\" DSP_TYPE=\"1\" MN=\"Gain\" MID=\"12\" DEVICE_PERM_ID=\"3\" MT=\"1\" C=\"2\" A=\"3\" P=\"4\">\n</DSP_CONTROL>");
}

TEST (XDSPBernowParameterID, ReadingKeepsTheCachedKeyAndTakesDefaults)
{
    // Starts with a computed key, so that there is a kept value which reading could disturb.
    auto id = make ({ 0, 0, "Gain", 12, 0, 0, 1, 2, 3, 4, "" });
    const auto before = id->XgetPackedID();
    // Mixes bad and absent values: "x7" and "oops" have no leading digits and give 0, 300 is 256 +
    // 44 and gives 44, and the missing C, A and P fall back to 0.
    auto e = parse (R"(<DSP_CONTROL DESC_NAME="x" MN="Other" MID="x7" MT="300" DSP_TYPE="oops"/>)");
    ASSERT_NE (e, nullptr);
    EXPECT_TRUE (id->XloadXML (*e));
    expectFields (*id, { 0, 0, "Other", 0, 0, 0, 44, 0, 0, 0, "x" }, "read");
    // Has to come before the next check, since XgetPackedID replaces the kept key with the one for
    // the new fields.
    EXPECT_EQ (id->XgetCachedPackedID(), before);
    EXPECT_NE (id->XgetPackedID(), before);
}

// --- keys -------------------------------------------------------------------------------------------

TEST (XDSPBernowParameterID, KeysOfBothProtocols)
{
    // For protocol 0 the upper word is the hash of the name with the module id appended, "Gain12",
    // and the lower word is the packed address. The address is added as a signed number:
    // 0xC8020304 is negative, so the upper word drops from 0x7eb05a00 to 0x7eb059ff. No path is
    // held for this protocol, hence the empty text.
    const struct { const char* what; Fields fields; juce::uint64 expected; const char* path; } rows[] = {
        { "protocol 0", { 0, 0, "Gain", 12, 0, 0, 1, 2, 3, 4 }, ((juce::uint64) kHashGain12 << 32) | 0x01020304u, "" },
        // A packed address below zero lowers the upper word by one.
        { "protocol 0, module type 200", { 0, 0, "Gain", 12, 0, 0, 200, 2, 3, 4 }, ((juce::uint64) (kHashGain12 - 1) << 32) | 0xC8020304u, "" },
        // Devices and the processor type take no part in a protocol-0 key.
        { "protocol 0, other device", { 0, 1, "Gain", 12, 55, 9, 1, 2, 3, 4 }, ((juce::uint64) kHashGain12 << 32) | 0x01020304u, "" },
        { "protocol 1", { 1, 1, "LOGIC_01", 12, 0, 0, 3, 0, 1, 7 }, kHashCtlLogic, "/CTL/LOGIC_01/12/3/0/1/7" },
        { "protocol 1, DSP", { 1, 0, "LOGIC_01", 12, 0, 0, 3, 0, 1, 7 }, kHashDspLogic, "/DSP/LOGIC_01/12/3/0/1/7" },
        // A new protocol-2 id holds no path: the hash of the empty text.
        { "protocol 2", { 2, 1, "LOGIC_01", 12, 0, 0, 3, 0, 1, 7 }, 0, "" },
    };
    for (const auto& row : rows)
    {
        auto id = make (row.fields);
        EXPECT_EQ (id->XgetPackedID(), key (row.expected)) << row.what;
        EXPECT_EQ (id->XgetCachedPackedID(), key (row.expected)) << row.what;
        EXPECT_EQ (id->XgetTargetPath(), row.path) << row.what;

        // A freshly read id asked for its cached key computes the same.
        auto fresh = read (juce::String::fromUTF8 (saved (*id).c_str()));
        // Reading computes no key, so this first request has to do it, including the path that
        // protocol 1 needs. For protocol 2 nothing was held, so the hash is 0.
        EXPECT_EQ (fresh->XgetCachedPackedID(), key (row.expected)) << row.what;
    }
}

TEST (XDSPBernowParameterID, ChangedFieldsGiveANewPathAndKeyOnlyThroughXgetPackedID)
{
    auto id = make ({ 1, 1, "LOGIC_01", 12, 0, 0, 3, 0, 1, 7 });
    EXPECT_EQ (id->XgetCachedPackedID(), key (kHashCtlLogic));
    // After a setter, key and path both still describe channel 0. They stay a matching pair until
    // the next recomputation.
    id->XsetChannelID (9);
    EXPECT_EQ (id->XgetCachedPackedID(), key (kHashCtlLogic));
    EXPECT_EQ (id->XgetTargetPath(), "/CTL/LOGIC_01/12/3/0/1/7");
    // Finds the path out of date, rebuilds it and hashes it; the two checks below then see channel
    // 9.
    EXPECT_EQ (id->XgetPackedID(), key (kHashCtlLogicCh9));
    EXPECT_EQ (id->XgetTargetPath(), "/CTL/LOGIC_01/12/3/9/1/7");
    EXPECT_EQ (id->XgetCachedPackedID(), key (kHashCtlLogicCh9));

    // Each field of the path rebuilds it, the processor type included.
    const struct { const char* what; std::function<void (XDSPBernowParameterID&)> change; const char* path; } rows[] = {
        { "name", [] (auto& i) { i.XsetModuleName ("LOGIC_02"); }, "/CTL/LOGIC_02/12/3/0/1/7" },
        { "module id", [] (auto& i) { i.XsetModuleID (13); }, "/CTL/LOGIC_01/13/3/0/1/7" },
        { "module type", [] (auto& i) { i.XsetModuleType (4); }, "/CTL/LOGIC_01/12/4/0/1/7" },
        { "aux", [] (auto& i) { i.XsetAuxID (2); }, "/CTL/LOGIC_01/12/3/0/2/7" },
        { "parameter", [] (auto& i) { i.XsetParameterNumber (8); }, "/CTL/LOGIC_01/12/3/0/1/8" },
        { "processor type", [] (auto& i) { i.XsetProcessorType (2); }, "/D_B/LOGIC_01/12/3/0/1/7" },
        { "device", [] (auto& i) { i.XsetDevicePhysicalID (5); i.XsetDevicePermID (6); }, "/CTL/LOGIC_01/12/3/0/1/7" },
        // The older-family address set at once changes what each setter changes.
        { "address, name only", [] (auto& i) { i.XsetOlderFamilyAddress ("LOGIC_02", 3, 12, 0, 1, 7); }, "/CTL/LOGIC_02/12/3/0/1/7" },
        { "address, all fields", [] (auto& i) { i.XsetOlderFamilyAddress ("EQ", 5, 300, 4, 6, 9); }, "/CTL/EQ/300/5/4/6/9" },
        { "address, the same", [] (auto& i) { i.XsetOlderFamilyAddress ("LOGIC_01", 3, 12, 0, 1, 7); }, "/CTL/LOGIC_01/12/3/0/1/7" },
    };
    // The device row must give the unchanged path, since the device ids are not part of it. In
    // XsetOlderFamilyAddress the module type comes before the module id, the reverse of the path:
    // ("EQ", 5, 300, 4, 6, 9) gives /CTL/EQ/300/5/4/6/9.
    for (const auto& row : rows)
    {
        auto changed = make ({ 1, 1, "LOGIC_01", 12, 0, 0, 3, 0, 1, 7 });
        // Asks once beforehand, so a path and its hash are already held and the change has to
        // outdate them.
        changed->XgetPackedID();
        row.change (*changed);
        // The expected hash is taken from the row's own text by the framework, so no constant has
        // to be worked out for each path. The path is checked afterwards because this call is what
        // renews it.
        EXPECT_EQ (changed->XgetPackedID(), juce::String (row.path).hashCode64()) << row.what;
        EXPECT_EQ (changed->XgetTargetPath(), row.path) << row.what;
    }
}

// The hash of the path last hashed is kept: every key asked for after any
// step is still the hash of the path the id has then, also when a later
// path has the characters of an earlier one.
TEST (XDSPBernowParameterID, AKeptPathHashFollowsEveryNewPath)
{
    auto id = make ({ 1, 1, "LOGIC_01", 12, 0, 0, 3, 0, 1, 7 });
    // Source for the "copied" step. The lambda holds a reference to it, so it has to live as long
    // as the table.
    auto other = make ({ 1, 1, "Gain", 4, 0, 0, 1, 2, 3, 4 });
    const struct { const char* what; std::function<void (XDSPBernowParameterID&)> step; } steps[] = {
        { "asked twice", [] (auto&) {} },
        { "channel", [] (auto& i) { i.XsetChannelID (9); } },
        { "channel back", [] (auto& i) { i.XsetChannelID (0); } },
        { "binary protocol", [] (auto& i) { i.XsetDSPType (0); } },
        { "text again", [] (auto& i) { i.XsetDSPType (1); } },
        { "parsed path", [] (auto& i) { ASSERT_TRUE (i.XparseTargetPath ("/DSP/EQ_3/7/2/1/0/5")); } },
        { "parsed back", [] (auto& i) { ASSERT_TRUE (i.XparseTargetPath ("/CTL/LOGIC_01/12/3/0/1/7")); } },
        { "copied", [&other] (auto& i) { i.XcopyFrom (other.get()); } },
        { "processor type", [] (auto& i) { i.XsetProcessorType (2); } },
    };
    // The steps work on one id, so each begins with what the earlier ones left: "channel back" and
    // "parsed back" return to the characters of an earlier path. A failing ASSERT inside a step
    // leaves that lambda only, and the loop goes on.
    for (const auto& s : steps)
    {
        s.step (*id);
        // The second round changes nothing in between, so it covers the answer given while path
        // and hash are still current.
        for (int ask = 0; ask < 2; ++ask)
        {
            const auto packed = id->XgetPackedID();
            // The binary key is no path hash; the text key is that of a fresh copy of the path's text.
            if (id->XgetDSPType() == 1)
                EXPECT_EQ (packed, juce::String (id->XgetTargetPath().toRawUTF8()).hashCode64()) << s.what;
            else
                EXPECT_NE (packed, juce::String (id->XgetTargetPath().toRawUTF8()).hashCode64()) << s.what;
            // After either round the kept key must be the one just returned.
            EXPECT_EQ (id->XgetCachedPackedID(), packed) << s.what;
        }
    }
}

// The module part of the path is kept between rebuilds: a walk that changes
// it and the last numbers in turn, with a name outside ASCII (its hash runs
// over characters, not bytes), gives at every step the path the fields make
// and the framework's hash of that text.
TEST (XDSPBernowParameterID, EveryStepOfAWalkGivesThePathOfItsFields)
{
    auto id = make ({ 1, 0, "K\xC3\xA4se", 7, 0, 0, 2, 0, 0, 0 });
    // Steps add up on the same id. Where the text protocol is left, the module id changes while
    // protocol 2 is set, which does not rebuild the path; going back to protocol 1 has to pick up
    // the 8. The euro sign in the new name is one character but three bytes, so a hash over bytes
    // would differ.
    const struct { const char* what; std::function<void (XDSPBernowParameterID&)> step; } steps[] = {
        { "channel", [] (auto& i) { i.XsetChannelID (200); } },
        { "aux and parameter", [] (auto& i) { i.XsetAuxID (3); i.XsetParameterNumber (255); } },
        { "module type", [] (auto& i) { i.XsetModuleType (11); } },
        { "channel after the type", [] (auto& i) { i.XsetChannelID (1); } },
        { "name", [] (auto& i) { i.XsetModuleName (juce::String::fromUTF8 ("\xE2\x82\xAC_EQ")); } },
        { "parameter after the name", [] (auto& i) { i.XsetParameterNumber (4); } },
        { "module id", [] (auto& i) { i.XsetModuleID (65535); } },
        { "processor", [] (auto& i) { i.XsetProcessorType (1); } },
        { "aux after the processor", [] (auto& i) { i.XsetAuxID (0); } },
        { "text protocol left and taken again", [] (auto& i) { i.XsetDSPType (2); i.XsetModuleID (8); i.XsetDSPType (1); } },
        { "parsed", [] (auto& i) { ASSERT_TRUE (i.XparseTargetPath (juce::String::fromUTF8 ("/D_B/\xC3\xA4/3/4/5/6/7"))); } },
        { "channel after the parse", [] (auto& i) { i.XsetChannelID (50); } },
    };
    // Indexed by the processor type, so a step may only leave 0, 1 or 2 there.
    const char* const prefixes[] = { "/DSP/", "/CTL/", "/D_B/" };
    for (const auto& s : steps)
    {
        s.step (*id);
        // Put together from the getters after the step, so a new step needs no expected text of
        // its own.
        const auto expected = juce::String (prefixes[id->XgetProcessorType()]) + id->XgetModuleName() + "/"
                            + juce::String ((int) id->XgetModuleID()) + "/" + juce::String ((int) id->XgetModuleType())
                            + "/" + juce::String ((int) id->XgetChannelID()) + "/" + juce::String ((int) id->XgetAuxID())
                            + "/" + juce::String ((int) id->XgetParameterNumber());
        // Asked before the path is compared, because setters alone leave the old path in place.
        EXPECT_EQ (id->XgetPackedID(), expected.hashCode64()) << s.what;
        EXPECT_EQ (id->XgetTargetPath(), expected) << s.what;
    }
}

TEST (XDSPBernowParameterID, ProtocolTwoHashesTheHeldPathAndNeverRebuildsIt)
{
    auto id = make ({ 1, 1, "LOGIC_01", 12, 0, 0, 3, 0, 1, 7 });
    // Makes sure a path is held before the protocol changes, as protocol 2 will not build one.
    id->XgetPackedID();
    // The switch keeps the path and hashes it, so the answer equals the protocol 1 key.
    EXPECT_EQ (id->XsetDSPType (2), key (kHashCtlLogic));
    id->XsetChannelID (9);
    id->XsetProcessorType (0);
    // Channel and processor type are new by now, but key and path still stand for the old address.
    EXPECT_EQ (id->XgetPackedID(), key (kHashCtlLogic));
    EXPECT_EQ (id->XgetTargetPath(), "/CTL/LOGIC_01/12/3/0/1/7");
}

TEST (XDSPBernowParameterID, CachedKeyUsesTheCachedPackedAddress)
{
    // Without DSP_TYPE the protocol is 0, whose key contains the packed address, and reading has
    // not computed a key yet.
    auto id = read (R"(<DSP_CONTROL MN="Gain" MID="12" MT="1" C="2" A="3" P="4"/>)");
    // Fills the cache of the packed address while the module type is still 1. The setter below
    // leaves that cache stale on purpose for the next two checks.
    EXPECT_EQ (id->XgetPackedAddress(), 0x01020304);
    id->XsetModuleType (9);
    EXPECT_EQ (id->XgetCachedPackedAddress(), 0x01020304);
    // No key cached yet: computed from the cached packed address.
    EXPECT_EQ (id->XgetCachedPackedID(), key (((juce::uint64) kHashGain12 << 32) | 0x01020304u));
    // XgetPackedID recomputes both.
    EXPECT_EQ (id->XgetPackedID(), key (((juce::uint64) kHashGain12 << 32) | 0x09020304u));
    // The recomputed key has renewed the packed address as well, so the two caches agree again.
    EXPECT_EQ (id->XgetCachedPackedAddress(), 0x09020304);

    // A new id computes its packed address on the first cached request.
    auto fresh = read (R"(<DSP_CONTROL MN="Gain" MT="200" P="1"/>)");
    // 200 is 0xC8 in the top byte, the absent channel and aux are 0, and the parameter is 1.
    EXPECT_EQ (fresh->XgetCachedPackedAddress(), (int) 0xC8000001u);
}

TEST (XDSPBernowParameterID, SetDSPTypeAlwaysAnswersTheRecomputedKey)
{
    // Starts with protocol 0, where no path is built even though all of its fields are set.
    auto id = make ({ 0, 1, "LOGIC_01", 12, 0, 0, 3, 0, 1, 7 });
    EXPECT_EQ (id->XgetTargetPath(), "");
    EXPECT_EQ (id->XsetDSPType (1), key (kHashCtlLogic));
    EXPECT_EQ (id->XgetTargetPath(), "/CTL/LOGIC_01/12/3/0/1/7");
    id->XsetChannelID (9);
    // Unchanged protocol type: still recomputed.
    EXPECT_EQ (id->XsetDSPType (1), key (kHashCtlLogicCh9));
    // The setter also keeps the key it returns, so the cached request agrees without another
    // recomputation.
    EXPECT_EQ (id->XgetCachedPackedID(), key (kHashCtlLogicCh9));
    // The hashed text is "LOGIC_01" directly followed by "12". The lower word is 3, 9, 1, 7 as
    // bytes, and since module type 3 leaves the sign bit clear, the upper word is the plain hash.
    EXPECT_EQ (id->XsetDSPType (0), (juce::int64) (((juce::uint64) (juce::uint32) juce::String ("LOGIC_0112").hashCode() << 32) | 0x03090107u));
}

// The path follows a re-read processor type (the staleness check includes it).
TEST (XDSPBernowParameterID, RereadProcessorTypeRebuildsThePath)
{
    // Without DVN_PROC_T the processor type is 0, which gives the /DSP/ prefix.
    auto id = read (R"(<DSP_CONTROL DSP_TYPE="1" MN="LOGIC_01" MID="12" MT="3" C="0" A="1" P="7"/>)");
    EXPECT_EQ (id->XgetTargetPath(), "/DSP/LOGIC_01/12/3/0/1/7");
    EXPECT_EQ (id->XgetPackedID(), key (kHashDspLogic));
    // The same element apart from the processor type, so a check that compared only the module and
    // the four bytes would keep the old path.
    auto e = parse (R"(<DSP_CONTROL DSP_TYPE="1" DVN_PROC_T="1" MN="LOGIC_01" MID="12" MT="3" C="0" A="1" P="7"/>)");
    ASSERT_NE (e, nullptr);
    id->XloadXML (*e);
    // Comes before the key is requested: after a read the path is already current, unlike after a
    // plain setter.
    EXPECT_EQ (id->XgetTargetPath(), "/CTL/LOGIC_01/12/3/0/1/7");
    EXPECT_EQ (id->XgetPackedID(), key (kHashCtlLogic));
}

// --- comparisons and copy ---------------------------------------------------------------------------

TEST (XDSPBernowParameterID, Comparisons)
{
    // Every field is non-zero or non-empty, so a row can switch one of them without meeting a
    // default.
    const Fields base { 1, 1, "Gain", 12, 99, 3, 1, 2, 3, 4, "desc" };
    // equal, same name, device, module id, module parameter, channel, aux, parameter
    const struct { const char* what; std::function<void (XDSPBernowParameterID&)> change; bool eq, name, device, mid, modParam, ch, aux, param; } rows[] = {
        { "nothing", [] (auto&) {}, true, true, true, true, true, true, true, true },
        { "description", [] (auto& i) { i.XsetDescriptionName ("other"); }, true, true, true, true, true, true, true, true },
        { "target path state", [] (auto& i) { i.XgetPackedID(); }, true, true, true, true, true, true, true, true },
        { "protocol type", [] (auto& i) { i.XsetDSPType (0); }, false, true, true, true, true, true, true, true },
        { "processor type", [] (auto& i) { i.XsetProcessorType (0); }, false, true, true, true, true, true, true, true },
        { "module name", [] (auto& i) { i.XsetModuleName ("gain"); }, false, false, true, true, false, true, true, true },
        { "physical id", [] (auto& i) { i.XsetDevicePhysicalID (98); }, false, true, false, true, true, true, true, true },
        { "perm id", [] (auto& i) { i.XsetDevicePermID (4); }, false, true, false, true, true, true, true, true },
        { "module id", [] (auto& i) { i.XsetModuleID (13); }, false, true, true, false, true, true, true, true },
        { "module type", [] (auto& i) { i.XsetModuleType (9); }, false, true, true, true, false, true, true, true },
        { "channel", [] (auto& i) { i.XsetChannelID (9); }, false, true, true, true, true, false, true, true },
        { "aux", [] (auto& i) { i.XsetAuxID (9); }, false, true, true, true, true, true, false, true },
        { "parameter", [] (auto& i) { i.XsetParameterNumber (9); }, false, true, true, true, false, true, true, false },
    };
    // Description and computed state take no part in equality. XisSameModuleParameter needs module
    // name, module type and parameter to match here, but not the module id, so it asks for more
    // than the method of the same name on the plain parameter address.
    for (const auto& row : rows)
    {
        // Two new ids for every row, so that changes do not add up.
        auto a = make (base);
        auto b = make (base);
        row.change (*b);
        EXPECT_EQ (a->XisEqual (b.get()), row.eq) << row.what;
        EXPECT_EQ (b->XisEqual (a.get()), row.eq) << row.what;
        EXPECT_EQ (a->XisSameModuleName (b.get()), row.name) << row.what;
        EXPECT_EQ (a->XisSameDevice (b.get()), row.device) << row.what;
        EXPECT_EQ (a->XisSameModuleID (b.get()), row.mid) << row.what;
        EXPECT_EQ (a->XisSameModuleParameter (b.get()), row.modParam) << row.what;
        EXPECT_EQ (a->XisSameChannel (b.get()), row.ch) << row.what;
        EXPECT_EQ (a->XisSameAux (b.get()), row.aux) << row.what;
        EXPECT_EQ (a->XisSameParameter (b.get()), row.param) << row.what;
    }

    // Identical fields but no module names: not equal, not the same name.
    Fields unnamed = base;
    // Takes away only the name. Equality, "same name" and "same module parameter" need a name and
    // turn false even for identical fields, while the device comparison still holds.
    unnamed.name = "";
    auto a = make (unnamed);
    auto b = make (unnamed);
    EXPECT_FALSE (a->XisEqual (b.get()));
    EXPECT_FALSE (a->XisEqual (a.get()));
    EXPECT_FALSE (a->XisSameModuleName (b.get()));
    EXPECT_FALSE (a->XisSameModuleParameter (b.get()));
    EXPECT_TRUE (a->XisSameDevice (b.get()));

    // Null and another kind: false throughout.
    XDSPParameterID plain;
    // The casts give both list entries one type, which the loop needs to deduce its list. The
    // second entry is an id without the fields compared here, so the methods have to check its
    // kind first.
    for (const XDSPParameterID* other : { static_cast<const XDSPParameterID*> (nullptr), static_cast<const XDSPParameterID*> (&plain) })
    {
        EXPECT_FALSE (a->XisEqual (other));
        EXPECT_FALSE (a->XisSameModuleName (other));
        EXPECT_FALSE (a->XisSameDevice (other));
        EXPECT_FALSE (a->XisSameModuleID (other));
        EXPECT_FALSE (a->XisSameModuleParameter (other));
        EXPECT_FALSE (a->XisSameChannel (other));
        EXPECT_FALSE (a->XisSameAux (other));
        EXPECT_FALSE (a->XisSameParameter (other));
    }
}

TEST (XDSPBernowParameterID, ModuleTypeOne)
{
    // Only the value 1 counts, not any non-zero value, and the two methods must give opposite
    // answers.
    const struct { int mt; bool one; } rows[] = { { 0, false }, { 1, true }, { 9, false }, { 255, false } };
    for (const auto& row : rows)
    {
        auto id = make ({ 0, 0, "M", 1, 0, 0, row.mt });
        EXPECT_EQ (id->XisModuleType1(), row.one);
        EXPECT_EQ (id->XisNotModuleType1(), ! row.one);
    }
}

TEST (XDSPBernowParameterID, CopyTakesEveryFieldAndThePathButNoCache)
{
    auto source = make ({ 1, 1, "LOGIC_01", 12, 99, 3, 3, 0, 1, 7, "src" });
    // Gives the source a key of its own, so a copied cache would show in the target.
    source->XgetPackedID();
    auto target = make ({ 0, 0, "Gain", 12, 0, 0, 1, 2, 3, 4, "dst" });
    // Remembers the target's own key and packed address, which must outlive the copy.
    const auto targetKey = target->XgetPackedID();
    const auto targetAddress = target->XgetCachedPackedAddress();

    target->XcopyFrom (source.get());
    expectFields (*target, { 1, 1, "LOGIC_01", 12, 99, 3, 3, 0, 1, 7, "src" }, "copy");
    EXPECT_TRUE (target->XisEqual (source.get()));
    // The path arrives with the copy, before any key is requested, while the kept key still
    // belongs to the old fields.
    EXPECT_EQ (target->XgetTargetPath(), "/CTL/LOGIC_01/12/3/0/1/7");
    EXPECT_EQ (target->XgetCachedPackedID(), targetKey);
    EXPECT_EQ (target->XgetCachedPackedAddress(), targetAddress);
    // Only this request brings the kept key into line with the copied fields.
    EXPECT_EQ (target->XgetPackedID(), key (kHashCtlLogic));

    // A copy of a new id keeps the path to be built.
    XDSPBernowParameterID fresh;
    fresh.XsetDSPType (1);
    XDSPBernowParameterID copy;
    copy.XcopyFrom (&fresh);
    // An empty name and zero numbers still form a complete path, with two slashes in a row where
    // the name would be.
    EXPECT_EQ (copy.XgetPackedID(), juce::String ("/DSP//0/0/0/0/0").hashCode64());

    target->XcopyFrom (nullptr);
    EXPECT_EQ (target->XgetDescriptionName(), "src");
    // Copying from itself must not clear or change what is held.
    target->XcopyFrom (target.get());
    EXPECT_EQ (target->XgetTargetPath(), "/CTL/LOGIC_01/12/3/0/1/7");
}

// --- target path parse -----------------------------------------------------------------------------------

TEST (XDSPBernowParameterID, ParseTargetPath)
{
    // Every row starts from protocol 1, processor type 5, "OLD", id 99, bytes 9 9 9 9;
    // a failed parse keeps the path built from them.
    const Fields start { 1, 5, "OLD", 99, 0, 0, 9, 9, 9, 9 };
    // Processor type 5 has no prefix of its own, so the path starts with /DSP/.
    const char* const kept = "/DSP/OLD/99/9/9/9/9";
    // A field is stored once a slash and at least one more character follow it: "/CTL/Gain/12"
    // stores the name but not 12, and "/DSP/Gain/" does not even store the name. The fields are
    // therefore partly changed after such a failure. Numbers are cut to their width: 65548 is
    // 65536 + 12 and gives 12, and 257 gives 1.
    const struct { const char* text; bool ok; Fields after; const char* path; } rows[] = {
        { "/DSP/Gain/12/1/2/3/4", true, { 1, 0, "Gain", 12, 0, 0, 1, 2, 3, 4 }, "/DSP/Gain/12/1/2/3/4" },
        { "/D_B/FIR/3/0/1/0/9", true, { 1, 2, "FIR", 3, 0, 0, 0, 1, 0, 9 }, "/D_B/FIR/3/0/1/0/9" },
        { "/CTL/LOGIC_01/12/3/0/1/7", true, { 1, 1, "LOGIC_01", 12, 0, 0, 3, 0, 1, 7 }, "/CTL/LOGIC_01/12/3/0/1/7" },
        // A seventh field: the parameter is read from the leading digits.
        { "/DSP/Gain/12/1/2/3/5/6", true, { 1, 0, "Gain", 12, 0, 0, 1, 2, 3, 5 }, "/DSP/Gain/12/1/2/3/5" },
        // Numbers: leading digits, none gives 0, low bits kept; the path comes back in normal form.
        { "/DSP/Gain/012/257/x/3/4a", true, { 1, 0, "Gain", 12, 0, 0, 1, 0, 3, 4 }, "/DSP/Gain/12/1/0/3/4" },
        { "/DSP/Gain/65548/1/2/3/4", true, { 1, 0, "Gain", 12, 0, 0, 1, 2, 3, 4 }, "/DSP/Gain/12/1/2/3/4" },
        { "/DSP//12/1/2/3/4", true, { 1, 0, "", 12, 0, 0, 1, 2, 3, 4 }, "/DSP//12/1/2/3/4" },
        { "/CTL/K\xC3\xA4se/1/0/0/0/0", true, { 1, 1, "K\xC3\xA4se", 1, 0, 0, 0, 0, 0, 0 }, "/CTL/K\xC3\xA4se/1/0/0/0/0" },
        // No known prefix: nothing changes.
        { "/XYZ/Gain/12/1/2/3/4", false, start, kept },
        { "DSP/Gain/12/1/2/3/4", false, start, kept },
        { "", false, start, kept },
        // Five characters or fewer: the processor type is already stored.
        { "/DSP/", false, { 1, 0, "OLD", 99, 0, 0, 9, 9, 9, 9 }, kept },
        { "/CTL/", false, { 1, 1, "OLD", 99, 0, 0, 9, 9, 9, 9 }, kept },
        // A missing field: what was read before it stays read.
        { "/CTL/Gain", false, { 1, 1, "OLD", 99, 0, 0, 9, 9, 9, 9 }, kept },
        { "/CTL/Gain/12", false, { 1, 1, "Gain", 99, 0, 0, 9, 9, 9, 9 }, kept },
        { "/D_B/Gain/12/1/2/3", false, { 1, 2, "Gain", 12, 0, 0, 1, 2, 9, 9 }, kept },
        { "/DSP/Gain/12/1/2/3/", false, { 1, 0, "Gain", 12, 0, 0, 1, 2, 9, 9 }, kept },
        { "/DSP/Gain/", false, { 1, 0, "OLD", 99, 0, 0, 9, 9, 9, 9 }, kept },
    };
    for (const auto& row : rows)
    {
        // A new id for each row, with its path already built from the start fields; that is the
        // path a failed parse has to keep.
        auto id = make (start);
        const auto text = juce::String::fromUTF8 (row.text);
        EXPECT_EQ (id->XparseTargetPath (text), row.ok) << row.text;
        expectFields (*id, row.after, row.text);
        // Read before any key is requested, since XgetPackedID would rebuild the path from partly
        // read fields.
        EXPECT_EQ (id->XgetTargetPath(), juce::String::fromUTF8 (row.path)) << row.text;
        // The key is checked only after success. A failed "/CTL/" has already stored processor
        // type 1, so asking for the key would rebuild the path and it would no longer be the kept
        // one.
        if (row.ok)
            EXPECT_EQ (id->XgetPackedID(), juce::String::fromUTF8 (row.path).hashCode64()) << row.text;
    }

    // Only for protocol 1: a protocol-0 id is left unchanged.
    auto binary = make ({ 0, 5, "OLD", 99, 0, 0, 9, 9, 9, 9 });
    EXPECT_EQ (binary->XgetTargetPath(), "");
    // The saved text holds every field but not the path, which is why the path gets a check of its
    // own.
    const auto before = saved (*binary);
    EXPECT_FALSE (binary->XparseTargetPath ("/CTL/LOGIC_01/12/3/0/1/7"));
    EXPECT_EQ (saved (*binary), before);
    EXPECT_EQ (binary->XgetTargetPath(), "");
}

TEST (XDSPBernowParameterID, ModuleNameFromBytes)
{
    XDSPBernowParameterID id;
    // The count, not a terminating zero, says how many bytes there are; of these twelve, eight are
    // taken.
    id.XsetModuleNameFromBytes ("ABCDEFGHIJKL", 12);
    EXPECT_EQ (id.XgetModuleName(), "ABCDEFGH");
    id.XsetModuleNameFromBytes ("ABCDE", 5);
    EXPECT_EQ (id.XgetModuleName(), "ABCDE");
    // The name fills all eight places, so nothing ends it early and the padding after it must stay
    // out.
    id.XsetModuleNameFromBytes ("ABCDEFGH\xFF\xFF\xFF\xFF", 12);
    EXPECT_EQ (id.XgetModuleName(), "ABCDEFGH");
}

TEST (XDSPBernowParameterID, LogDescriptionLine)
{
    // Has to exist before the first logDescription call below, so that both lines are collected.
    paramtest::LogCapture log;
    auto id = make ({ 1, 1, "LOGIC_01", 12, -7, 3, 3, 0, 1, 7 });
    id->XgetPackedID();
    id->XlogDescription();
    auto fresh = make ({});
    // This id holds no path, so the space before the path and the one after it meet, and the
    // expected text has two in a row. The perm id is not part of either line.
    fresh->XlogDescription();
    const std::vector<std::string> expected {
        "Halvorin DSP Parameter: Protocol Type: 1 Dorvan processor type: 1 Protocol Target String: /CTL/LOGIC_01/12/3/0/1/7"
        " Physical Device: -7 mod ID:12 -> ModType:3 Ch:0 Aux:1 Param:7",
        "Halvorin DSP Parameter: Protocol Type: 0 Dorvan processor type: 0 Protocol Target String: "
        " Physical Device: 0 mod ID:0 -> ModType:0 Ch:0 Aux:0 Param:0",
    };
    // Compares the whole list, so a missing or an additional line fails as well as a wrong one.
    EXPECT_EQ (log.lines(), expected);
}

} // namespace dspbernowparameteridtest
