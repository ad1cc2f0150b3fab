/*
 * Checks one kind of DSP parameter id that is loaded from an XML element and keyed by the hash of
 * a text path built from its instance, module, handle and offset. Path, 64-bit key and 32-bit
 * address are held apart, so much depends on call order: loading leaves the path empty, a key
 * request builds it, and setters refresh the path but leave the key. The cases load ids through
 * one helper, save them through another, and compare texts, paths and keys, also against an id of
 * a second kind.
 */
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "ParameterIDTestSupport.h"

namespace dspcorvindaleparameteridtest
{

using paramtest::parse;
using paramtest::written;

namespace
{
    // Expected hashes, computed outside the code under test:
    //   python3 -c "h=0
    //   for c in '/dspcName/3/Mixer/gain/5/1': h=(101*h+ord(c))&0xFFFFFFFFFFFFFFFF
    //   print(hex(h))"     (and h=(31*h+ord(c))&0xFFFFFFFF for the 32-bit hash)
    constexpr juce::uint64 kHashInst3 = 0xe660b49fbc23221eull;   // "/dspcName/3/Mixer/gain/5/1"
    // Used as a counterexample: a copy that lost its instance number would produce this key.
    constexpr juce::uint64 kHashInst0 = 0xd7d27b716ba34d97ull;   // "/dspcName/0/Mixer/gain/5/1"
    // Differs from kHashInst3 by 101 * 101 = 10201 = 0x27d9, because the raised digit is followed
    // by two more characters: 0x23221e + 0x27d9 = 0x2349f7.
    constexpr juce::uint64 kHashInst3Offset6 = 0xe660b49fbc2349f7ull; // "/dspcName/3/Mixer/gain/6/1"
    constexpr juce::uint32 kHash32Inst3 = 0x50cecb1cu;

    const char* const mixerElement = R"(<CORVINDALE_CONTROL INST="3" MOD="Mixer" HANDLE="gain" OFFSET="5" MN="Mix" MID="4" DEVICE_PHYSICAL_ID="77"/>)";

    // If parse gives null, the load is skipped and a default id is returned, so callers can
    // dereference the result either way.
    std::unique_ptr<XDSPCorvindaleParameterID> read (const juce::String& xml)
    {
        auto id = std::make_unique<XDSPCorvindaleParameterID>();
        auto e = parse (xml);
        if (e != nullptr)
            EXPECT_TRUE (id->XloadXML (*e));
        return id;
    }

    // Takes the base type so that the save goes through the virtual call. The flag starts as
    // false, so a helper that never reports success fails the check.
    std::string saved (XDSPParameterID& id)
    {
        bool ok = false;
        auto text = written ([&] (auto& out) { return id.XsaveXML (out); }, &ok);
        EXPECT_TRUE (ok);
        return text;
    }
}

TEST (XDSPCorvindaleParameterID, ControlPath)
{
    EXPECT_EQ (XDSPCorvindaleParameterID::XbuildControlPath (2, "Mixer", "gain", 5), "/dspcName/2/Mixer/gain/5/1");
    // Nothing is validated or skipped: an empty module and handle leave three slashes in a row,
    // and negative numbers keep their sign.
    EXPECT_EQ (XDSPCorvindaleParameterID::XbuildControlPath (-1, "", "", -7), "/dspcName/-1///-7/1");
}

TEST (XDSPCorvindaleParameterID, GoldenXmlAndReadBack)
{
    // The first row shows which attributes are written even at their defaults. In the third,
    // MOD_DEF_NAME is accepted on input but saved as MN, and DEV_ID as DEVICE_PERM_ID, so the
    // saved text is the normal form and not a copy of the input.
    const struct { const char* xml; const char* expected; } rows[] = {
        { "<CORVINDALE_CONTROL/>", "\n<CORVINDALE_CONTROL INST=\"0\" MOD=\"\" HANDLE=\"\" OFFSET=\"0\" MN=\"\">\n</CORVINDALE_CONTROL>" },
        { mixerElement,
          "\n<CORVINDALE_CONTROL INST=\"3\" MOD=\"Mixer\" HANDLE=\"gain\" OFFSET=\"5\" MN=\"Mix\" MID=\"4\" DEVICE_PHYSICAL_ID=\"77\">\n</CORVINDALE_CONTROL>" },
        // Names from outside are escaped; the description comes last.
        { R"(<CORVINDALE_CONTROL INST="-2" MOD="a&quot;b" HANDLE="&lt;x&amp;y&gt;" OFFSET="-1" DESC_NAME="Main" DEV_ID="9" MOD_DEF_NAME="M"/>)",
          "\n<CORVINDALE_CONTROL INST=\"-2\" MOD=\"a&quot;b\" HANDLE=\"&lt;x&amp;y&gt;\" OFFSET=\"-1\" MN=\"M\" DEVICE_PERM_ID=\"9\" DESC_NAME=\"Main\">\n</CORVINDALE_CONTROL>" },
    };
    for (const auto& row : rows)
    {
        auto id = read (row.xml);
        const auto text = saved (*id);
        EXPECT_EQ (text, row.expected);
        // Loading the saved text and saving again must give the same text, which shows that the
        // saver writes attribute names the loader understands.
        auto back = read (juce::String::fromUTF8 (text.c_str()));
        EXPECT_EQ (saved (*back), text);
    }

    auto id = read (mixerElement);
    // The limit of 3 is not a byte count, as the text taken shows. The save must stop at the
    // refusal and report it instead of writing later attributes.
    paramtest::LimitedStream out (3);
    EXPECT_FALSE (id->XsaveXML (out));
    EXPECT_EQ (out.taken, "\n<CORVINDALE_CONTROL INST=\"3\" MOD=\"Mixer\"");
}

TEST (XDSPCorvindaleParameterID, KeyIsTheHashOfTheRebuiltPath)
{
    // A new id: the 32-bit hash of the empty path, nothing cached.
    XDSPCorvindaleParameterID fresh;
    // The 32-bit address hashes the path as it stands and does not build it: the path is still
    // empty afterwards, and an empty text hashes to 0.
    EXPECT_EQ (fresh.XgetPackedAddress(), 0);
    EXPECT_EQ (fresh.XgetCachedPackedAddress(), 0);
    EXPECT_EQ (fresh.XgetControlPath(), "");

    // Reading leaves the path until the first key request.
    auto id = read (mixerElement);
    EXPECT_EQ (id->XgetControlPath(), "");
    // With no key held yet, even the cached getter builds the path and computes the key. This has
    // to come before the 32-bit check below, which needs the path to exist.
    EXPECT_EQ (id->XgetCachedPackedID(), (juce::int64) kHashInst3);
    EXPECT_EQ (id->XgetControlPath(), "/dspcName/3/Mixer/gain/5/1");
    EXPECT_EQ (id->XgetPackedAddress(), (int) kHash32Inst3);
    EXPECT_EQ (id->XgetCachedPackedAddress(), (int) kHash32Inst3);
    EXPECT_EQ (id->XgetPackedID(), (juce::int64) kHashInst3);
}

TEST (XDSPCorvindaleParameterID, SettersRebuildThePathOnlyOnAChangeAndNeverTheKey)
{
    auto id = read (mixerElement);
    // Gives the id a path and a held key, so that the checks below can tell an old key from a
    // recomputed one.
    id->XgetPackedID();

    // Equal values: the path stays as it is, even a stale one.
    auto stale = read (mixerElement);
    stale->XsetOffset (5);
    stale->XsetModule ("Mixer");
    stale->XsetHandle ("gain");
    EXPECT_EQ (stale->XgetControlPath(), "");

    id->XsetOffset (6);
    EXPECT_EQ (id->XgetControlPath(), "/dspcName/3/Mixer/gain/6/1");
    // The held key still belongs to offset 5. Code that changes an id must call XgetPackedID,
    // which recomputes and stores the key, before it relies on the cached one.
    EXPECT_EQ (id->XgetCachedPackedID(), (juce::int64) kHashInst3);
    EXPECT_EQ (id->XgetPackedID(), (juce::int64) kHashInst3Offset6);

    id->XsetModule ("Matrix");
    EXPECT_EQ (id->XgetControlPath(), "/dspcName/3/Matrix/gain/6/1");
    id->XsetHandle ("mute");
    EXPECT_EQ (id->XgetControlPath(), "/dspcName/3/Matrix/mute/6/1");
    EXPECT_EQ (id->XgetHandle(), "mute");
    EXPECT_EQ (id->XgetCachedPackedID(), (juce::int64) kHashInst3Offset6);
}

TEST (XDSPCorvindaleParameterID, Equality)
{
    // Instance and description take no part in equality. Module, handle, offset, module id and
    // device do, and the module comparison is case sensitive ("mixer" differs from "Mixer"). Only
    // the device row changes the answer of XisSameDevice.
    const struct { const char* what; const char* other; bool equal; bool sameDevice; } rows[] = {
        { "same", mixerElement, true, true },
        { "instance", R"(<CORVINDALE_CONTROL INST="9" MOD="Mixer" HANDLE="gain" OFFSET="5" MN="Mix" MID="4" DEVICE_PHYSICAL_ID="77"/>)", true, true },
        { "description", R"(<CORVINDALE_CONTROL INST="3" MOD="Mixer" HANDLE="gain" OFFSET="5" MN="Mix" MID="4" DEVICE_PHYSICAL_ID="77" DESC_NAME="x"/>)", true, true },
        { "module", R"(<CORVINDALE_CONTROL INST="3" MOD="mixer" HANDLE="gain" OFFSET="5" MN="Mix" MID="4" DEVICE_PHYSICAL_ID="77"/>)", false, true },
        { "handle", R"(<CORVINDALE_CONTROL INST="3" MOD="Mixer" HANDLE="mute" OFFSET="5" MN="Mix" MID="4" DEVICE_PHYSICAL_ID="77"/>)", false, true },
        { "offset", R"(<CORVINDALE_CONTROL INST="3" MOD="Mixer" HANDLE="gain" OFFSET="6" MN="Mix" MID="4" DEVICE_PHYSICAL_ID="77"/>)", false, true },
        { "module id", R"(<CORVINDALE_CONTROL INST="3" MOD="Mixer" HANDLE="gain" OFFSET="5" MN="Mix" MID="5" DEVICE_PHYSICAL_ID="77"/>)", false, true },
        { "device", R"(<CORVINDALE_CONTROL INST="3" MOD="Mixer" HANDLE="gain" OFFSET="5" MN="Mix" MID="4" DEVICE_PHYSICAL_ID="78"/>)", false, false },
    };
    auto id = read (mixerElement);
    for (const auto& row : rows)
    {
        auto other = read (row.other);
        // Gives one side a path and key while the other has none, so equality must not depend on
        // cached state.
        other->XgetPackedID();
        EXPECT_EQ (id->XisEqual (other.get()), row.equal) << row.what;
        EXPECT_EQ (other->XisEqual (id.get()), row.equal) << row.what;
        EXPECT_EQ (id->XisSameDevice (other.get()), row.sameDevice) << row.what;
    }

    // Empty module names in the module addresses: not equal.
    auto unnamed = read (R"(<CORVINDALE_CONTROL INST="3" MOD="Mixer" HANDLE="gain" OFFSET="5"/>)");
    auto unnamedToo = read (R"(<CORVINDALE_CONTROL INST="3" MOD="Mixer" HANDLE="gain" OFFSET="5"/>)");
    // Two ids read from identical text still compare unequal here, because neither has an MN
    // value.
    EXPECT_FALSE (unnamed->XisEqual (unnamedToo.get()));

    // Another kind, even with the same description, and null.
    XDSPBernowParameterID own;
    own.XsetModuleName ("Mix");
    own.XsetDescriptionName (id->XgetDescriptionName());
    EXPECT_FALSE (id->XisEqual (&own));
    EXPECT_FALSE (own.XisEqual (id.get()));
    EXPECT_FALSE (id->XisSameDevice (&own));
    EXPECT_FALSE (id->XisEqual (nullptr));
    EXPECT_FALSE (id->XisSameDevice (nullptr));
    // What this kind does not replace keeps the base answer.
    EXPECT_FALSE (id->XisSameParameter (id.get()));
    // The element's MID of 4 counts in XisEqual, yet this getter still answers 0.
    EXPECT_EQ (id->XgetModuleID(), 0);
    EXPECT_EQ (id->XgetModuleName(), "Mix");
    EXPECT_EQ (id->XgetDevicePhysicalID(), 77);
}

TEST (XDSPCorvindaleParameterID, CopyTakesEveryFieldButNoCache)
{
    auto source = read (mixerElement);
    source->XsetDescriptionName ("src");
    // Fills the source's cache so that a key wrongly carried over by the copy would show.
    source->XgetPackedID();

    XDSPCorvindaleParameterID copy;
    const auto ownKey = copy.XgetPackedID();
    EXPECT_EQ (ownKey, (juce::int64) juce::String ("/dspcName/0///0/1").hashCode64());
    copy.XcopyFrom (source.get());
    EXPECT_TRUE (copy.XisEqual (source.get()));
    EXPECT_EQ (copy.XgetDescriptionName(), "src");
    EXPECT_EQ (copy.XgetControlPath(), "/dspcName/3/Mixer/gain/5/1");
    // The copy's path is already the new one while its held key is still its own old one, until
    // XgetPackedID is called.
    EXPECT_EQ (copy.XgetCachedPackedID(), ownKey);
    // The instance came along: the copy keys the same parameter as its source.
    EXPECT_EQ (copy.XgetPackedID(), (juce::int64) kHashInst3);
    EXPECT_EQ (saved (copy), saved (*source));
    // XisEqual ignores the instance, so the key is what proves that it was copied.
    EXPECT_NE (copy.XgetPackedID(), (juce::int64) kHashInst0);

    // From another kind: the description only.
    XDSPBernowParameterID own;
    own.XsetDescriptionName ("own");
    // A source of another kind replaces the description but leaves the compared fields alone, and
    // a null source changes nothing.
    copy.XcopyFrom (&own);
    EXPECT_EQ (copy.XgetDescriptionName(), "own");
    EXPECT_TRUE (copy.XisEqual (source.get()));
    copy.XcopyFrom (nullptr);
    EXPECT_EQ (copy.XgetDescriptionName(), "own");
}

} // namespace dspcorvindaleparameteridtest
