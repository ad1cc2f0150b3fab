/*
 * Checks the behaviour that XDSPParameterID gives to the kinds derived from it: neutral answers,
 * virtual dispatch, key caching, XML writing and copying. Three local kinds plug into the base at
 * different points: one replaces the whole set of operations, one counts key computations, and one
 * supplies only an element name. The tests mostly call through the base and compare return values,
 * logged calls or written text. XML goes out through written and comes back through parse, so the
 * writing tests see both the text and the success flag. Each test builds its own objects, so no
 * state passes from one test to the next.
 */
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPParameterID.h"
#include "ParameterIDTestSupport.h"

namespace dspparameteridtest
{

using paramtest::parse;
using paramtest::written;

namespace
{
    // A kind that replaces every virtual operation after the destructor, each
    // with an answer the base never gives: calls through the base show that
    // each one is virtual. The cached key is the base's own read; the kind
    // replaces its computation. Its XML uses the base skeleton.
    class EveryOperationKind : public XDSPParameterID
    {
    public:
        // Makes the attribute step report failure without writing anything, because the && in
        // XsaveXMLAttributes stops before the stream is touched.
        bool failAttributes = false;
        // Log of the calls in the order they arrive, each name followed by a space. It covers the
        // loaders, the copy and the setters, whose effect could not be seen from a returned
        // number.
        juce::String calls;

        bool XloadXML (const juce::XmlElement&) override { calls << "loadXML "; return false; }
        // Logs first and then hands on to the base, so the description is still read and the
        // base's result is returned. XloadXML above does not call it, so a load through that
        // method logs only its own name.
        bool XloadXMLAttributes (const juce::XmlElement& e) override { calls << "loadAttributes "; return XDSPParameterID::XloadXMLAttributes (e); }
        // Passes just the element name. The shared skeleton calls back into XsaveXMLAttributes,
        // which is how X="1" ends up inside the opening tag.
        bool XsaveXML (juce::OutputStream& out) override { return xsaveElement (out, "TEST_CONTROL"); }
        bool XsaveXMLAttributes (juce::OutputStream& out) override
        {
            return ! failAttributes && XUtility::XwriteStringToStream (out, " X=\"1\"");
        }
        bool XisModuleType1() const override { return true; }
        bool XisNotModuleType1() const override { return false; }
        // The comparisons ignore their argument and answer true even for null, where the base
        // answers false.
        bool XisEqual (const XDSPParameterID*) const override { return true; }
        bool XisSameModuleName (const XDSPParameterID*) const override { return true; }
        bool XisSameDevice (const XDSPParameterID*) const override { return true; }
        bool XisSameModuleID (const XDSPParameterID*) const override { return true; }
        bool XisSameModuleParameter (const XDSPParameterID*) const override { return true; }
        bool XisSameChannel (const XDSPParameterID*) const override { return true; }
        bool XisSameAux (const XDSPParameterID*) const override { return true; }
        bool XisSameParameter (const XDSPParameterID*) const override { return true; }
        void XcopyFrom (const XDSPParameterID* other) override { calls << "copy "; XDSPParameterID::XcopyFrom (other); }
        // The numeric answers run from 1 to 11 across the getters and the key and address
        // operations, none used twice, so a call that reached the wrong one would show up as a
        // wrong number.
        juce::int64 XgetDevicePhysicalID() const override { return 1; }
        juce::uint16 XgetDevicePermID() const override { return 2; }
        juce::uint16 XgetModuleID() const override { return 3; }
        juce::String XgetModuleName() const override { return "kind"; }
        juce::uint8 XgetModuleType() const override { return 4; }
        juce::uint8 XgetChannelID() const override { return 5; }
        juce::uint8 XgetAuxID() const override { return 6; }
        juce::uint8 XgetParameterNumber() const override { return 7; }
        void XsetDevicePhysicalID (juce::int64) override { calls << "setPhysical "; }
        void XsetDevicePermID (juce::uint16) override { calls << "setPerm "; }
        void XsetModuleID (juce::uint16) override { calls << "setModuleID "; }
        void XsetModuleNameFromBytes (const char*, size_t) override { calls << "setNameBytes "; }
        void XsetModuleName (const juce::String&) override { calls << "setName "; }
        void XsetModuleType (juce::uint8) override { calls << "setMT "; }
        void XsetChannelID (juce::uint8) override { calls << "setC "; }
        void XsetAuxID (juce::uint8) override { calls << "setA "; }
        void XsetParameterNumber (juce::uint8) override { calls << "setP "; }
        // Reached only indirectly: XgetCachedPackedID is not replaced here, finds nothing cached
        // and asks this method, so the test sees 8 there and 9 from XgetPackedID.
        juce::int64 xcomputeCachedKey() override { return 8; }
        juce::int64 XgetPackedID() override { return 9; }
        int XgetCachedPackedAddress() override { return 10; }
        int XgetPackedAddress() override { return 11; }
    };

    // A kind whose key is the number of computations so far, counted apart
    // for the two ways of asking.
    class CountingKind : public XDSPParameterID
    {
    public:
        // Counts calls of XgetPackedID, while the next field counts calls of xcomputeCachedKey. A
        // rise in the first alone means the key was asked for directly.
        int packed = 0;
        int cachedComputations = 0;
        // Stores the new key as well as returning it, so the first call leaves 100 cached and the
        // second 200. Without the store, later cached requests would compute again.
        juce::int64 XgetPackedID() override { return xcachedKey = ++packed * 100; }
        // -1 is the value that means nothing is cached, so writing it forces the next cached
        // request to compute.
        void forget() { xcachedKey = -1; }

    protected:
        juce::int64 xcomputeCachedKey() override
        {
            ++cachedComputations;
            // The base version leads back to the replaced XgetPackedID, so one cached request that
            // finds nothing raises both counters by one.
            return XDSPParameterID::xcomputeCachedKey();
        }
    };

    // A kind that replaces nothing but the element it writes.
    class PlainKind : public XDSPParameterID
    {
    public:
        // The attribute step stays the base's and adds nothing, so the opening tag holds at most
        // the description.
        bool XsaveXML (juce::OutputStream& out) override { return xsaveElement (out, "PLAIN_CONTROL"); }
    };
}

TEST (XDSPParameterID, BaseAnswers)
{
    XDSPParameterID id;
    XDSPParameterID other;
    XDSPBernowParameterID own;
    EXPECT_EQ (id.XgetCachedPackedID(), -1);
    EXPECT_EQ (id.XgetPackedID(), -1);
    EXPECT_EQ (id.XgetCachedPackedAddress(), 0);
    EXPECT_EQ (id.XgetPackedAddress(), 0);
    EXPECT_FALSE (id.XisModuleType1());
    EXPECT_TRUE (id.XisNotModuleType1());
    // The candidates are another base object, the object itself, a derived kind and null; even the
    // comparison with itself is false. The casts give the braced list a single element type, which
    // it needs because nullptr and the derived pointer would otherwise differ.
    for (const XDSPParameterID* o : { static_cast<const XDSPParameterID*> (&other), static_cast<const XDSPParameterID*> (&id),
                                      static_cast<const XDSPParameterID*> (&own), static_cast<const XDSPParameterID*> (nullptr) })
    {
        EXPECT_FALSE (id.XisEqual (o));
        EXPECT_FALSE (id.XisSameModuleName (o));
        EXPECT_FALSE (id.XisSameDevice (o));
        EXPECT_FALSE (id.XisSameModuleID (o));
        EXPECT_FALSE (id.XisSameModuleParameter (o));
        EXPECT_FALSE (id.XisSameChannel (o));
        EXPECT_FALSE (id.XisSameAux (o));
        EXPECT_FALSE (id.XisSameParameter (o));
    }

    // The setters change nothing the getters show.
    id.XsetDevicePhysicalID (5);
    id.XsetDevicePermID (5);
    id.XsetModuleID (5);
    id.XsetModuleNameFromBytes ("Gain", 4);
    id.XsetModuleName ("Gain");
    id.XsetModuleType (5);
    id.XsetChannelID (5);
    id.XsetAuxID (5);
    id.XsetParameterNumber (5);
    EXPECT_EQ (id.XgetDevicePhysicalID(), 0);
    EXPECT_EQ (id.XgetDevicePermID(), 0);
    EXPECT_EQ (id.XgetModuleID(), 0);
    EXPECT_EQ (id.XgetModuleName(), "");
    EXPECT_EQ (id.XgetModuleType(), 0);
    EXPECT_EQ (id.XgetChannelID(), 0);
    EXPECT_EQ (id.XgetAuxID(), 0);
    EXPECT_EQ (id.XgetParameterNumber(), 0);
    // Still -1 after all the setters, so none of them feeds the base's key either.
    EXPECT_EQ (id.XgetPackedID(), -1);

    // Reading takes the description only, and never fails.
    auto e = parse (R"(<ANY DESC_NAME="Main &amp; Sub" MN="Gain" MT="3"/>)");
    // ASSERT rather than EXPECT, since the next line dereferences the pointer and the test must
    // stop if parsing failed.
    ASSERT_NE (e, nullptr);
    EXPECT_TRUE (id.XloadXML (*e));
    EXPECT_EQ (id.XgetDescriptionName(), "Main & Sub");
    // The element carried MT="3", yet the type remains 0: the base leaves module attributes to the
    // kinds.
    EXPECT_EQ (id.XgetModuleType(), 0);
    auto bare = parse ("<ANY/>");
    ASSERT_NE (bare, nullptr);
    EXPECT_TRUE (id.XloadXML (*bare));
    // A missing DESC_NAME clears the description left by the previous load instead of keeping it,
    // so an object can be loaded again without stale text.
    EXPECT_EQ (id.XgetDescriptionName(), "");
}

TEST (XDSPParameterID, EveryOperationIsVirtual)
{
    EveryOperationKind kind;
    // Calls go through this base reference, so an operation that lost its virtual would run the
    // base's version and give the base's answer.
    XDSPParameterID& id = kind;
    auto e = parse ("<TEST_CONTROL/>");
    ASSERT_NE (e, nullptr);
    EXPECT_FALSE (id.XloadXML (*e));
    EXPECT_TRUE (id.XloadXMLAttributes (*e));
    EXPECT_EQ (written ([&] (auto& out) { return id.XsaveXML (out); }), "\n<TEST_CONTROL X=\"1\">\n</TEST_CONTROL>");
    EXPECT_EQ (written ([&] (auto& out) { return id.XsaveXMLAttributes (out); }), " X=\"1\"");
    EXPECT_TRUE (id.XisModuleType1());
    EXPECT_FALSE (id.XisNotModuleType1());
    EXPECT_TRUE (id.XisEqual (nullptr));
    EXPECT_TRUE (id.XisSameModuleName (nullptr));
    EXPECT_TRUE (id.XisSameDevice (nullptr));
    EXPECT_TRUE (id.XisSameModuleID (nullptr));
    EXPECT_TRUE (id.XisSameModuleParameter (nullptr));
    EXPECT_TRUE (id.XisSameChannel (nullptr));
    EXPECT_TRUE (id.XisSameAux (nullptr));
    EXPECT_TRUE (id.XisSameParameter (nullptr));
    id.XcopyFrom (nullptr);
    EXPECT_EQ (id.XgetDevicePhysicalID(), 1);
    EXPECT_EQ (id.XgetDevicePermID(), 2);
    EXPECT_EQ (id.XgetModuleID(), 3);
    EXPECT_EQ (id.XgetModuleName(), "kind");
    EXPECT_EQ (id.XgetModuleType(), 4);
    EXPECT_EQ (id.XgetChannelID(), 5);
    EXPECT_EQ (id.XgetAuxID(), 6);
    EXPECT_EQ (id.XgetParameterNumber(), 7);
    id.XsetDevicePhysicalID (0);
    id.XsetDevicePermID (0);
    id.XsetModuleID (0);
    id.XsetModuleNameFromBytes ("x", 1);
    id.XsetModuleName ("x");
    id.XsetModuleType (0);
    id.XsetChannelID (0);
    id.XsetAuxID (0);
    id.XsetParameterNumber (0);
    EXPECT_EQ (id.XgetCachedPackedID(), 8);
    EXPECT_EQ (id.XgetPackedID(), 9);
    EXPECT_EQ (id.XgetCachedPackedAddress(), 10);
    EXPECT_EQ (id.XgetPackedAddress(), 11);
    // Compares the whole log, so a missing, doubled or reordered call fails. A new logged call
    // anywhere above must be added here in its place.
    EXPECT_EQ (kind.calls, "loadXML loadAttributes copy setPhysical setPerm setModuleID setNameBytes setName setMT setC setA setP ");

    // Deleting through the base runs the kind's destructor.
    struct Counted : PlainKind
    {
        // Points to a counter outside the object, because the count has to be read after the
        // object is gone.
        int* deleted;
        explicit Counted (int* d) : deleted (d) {}
        // The override compiles only while the base destructor is virtual.
        ~Counted() override { ++*deleted; }
    };
    int deleted = 0;
    std::unique_ptr<XDSPParameterID> owned (new Counted (&deleted));
    // Destroys the object now, not at the end of the scope, so that the counter can be checked on
    // the next line.
    owned.reset();
    EXPECT_EQ (deleted, 1);
}

TEST (XDSPParameterID, CachedKeyIsComputedOnlyWhenNothingIsCached)
{
    CountingKind kind;
    XDSPParameterID& id = kind;
    // Nothing cached: the kind computes, by default as XgetPackedID does.
    EXPECT_EQ (id.XgetCachedPackedID(), 100);
    EXPECT_EQ (kind.cachedComputations, 1);
    EXPECT_EQ (kind.packed, 1);
    // Cached: answered without computing.
    EXPECT_EQ (id.XgetCachedPackedID(), 100);
    EXPECT_EQ (id.XgetCachedPackedID(), 100);
    EXPECT_EQ (kind.cachedComputations, 1);
    EXPECT_EQ (kind.packed, 1);
    // XgetPackedID recomputes, and the cached key follows it.
    EXPECT_EQ (id.XgetPackedID(), 200);
    EXPECT_EQ (id.XgetCachedPackedID(), 200);
    EXPECT_EQ (kind.cachedComputations, 1);
    // Once -1 again, the next cached request computes again.
    kind.forget();
    // The forgotten key sends the request through xcomputeCachedKey once more, where packed
    // becomes 3 and the key 300.
    EXPECT_EQ (id.XgetCachedPackedID(), 300);
    EXPECT_EQ (kind.cachedComputations, 2);

    // The base computes nothing: -1 stays -1, however often asked.
    XDSPParameterID base;
    EXPECT_EQ (base.XgetCachedPackedID(), -1);
    EXPECT_EQ (base.XgetCachedPackedID(), -1);
    EXPECT_EQ (base.XgetPackedID(), -1);
}

TEST (XDSPParameterID, XmlSkeleton)
{
    // Pairs of description and full text. An empty description leaves the attribute out
    // altogether, the five XML special characters become entities, and other UTF-8 bytes pass
    // through unchanged.
    const struct { const char* description; const char* expected; } rows[] = {
        { "", "\n<PLAIN_CONTROL>\n</PLAIN_CONTROL>" },
        { "Gain", "\n<PLAIN_CONTROL DESC_NAME=\"Gain\">\n</PLAIN_CONTROL>" },
        { "a&b<c>\"d'", "\n<PLAIN_CONTROL DESC_NAME=\"a&amp;b&lt;c&gt;&quot;d&apos;\">\n</PLAIN_CONTROL>" },
        { "Pegel \xC3\xBC", "\n<PLAIN_CONTROL DESC_NAME=\"Pegel \xC3\xBC\">\n</PLAIN_CONTROL>" },
    };
    for (const auto& row : rows)
    {
        PlainKind id;
        id.XsetDescriptionName (juce::String::fromUTF8 (row.description));
        bool ok = false;
        // The flag receives what XsaveXML returned, so text and result are checked from the same
        // write.
        const auto text = written ([&] (auto& out) { return id.XsaveXML (out); }, &ok);
        EXPECT_TRUE (ok);
        EXPECT_EQ (text, row.expected);

        // The description reads back unchanged.
        auto e = parse (juce::String::fromUTF8 (text.c_str()));
        ASSERT_NE (e, nullptr);
        PlainKind back;
        EXPECT_TRUE (back.XloadXML (*e));
        EXPECT_EQ (back.XgetDescriptionName(), id.XgetDescriptionName());
    }

    // The base alone writes the middle part.
    XDSPParameterID base;
    base.XsetDescriptionName ("Gain");
    // Neither an element name nor a closing tag appears, because those come from xsaveElement,
    // which the base's own XsaveXML does not go through.
    EXPECT_EQ (written ([&] (auto& out) { return base.XsaveXML (out); }), " DESC_NAME=\"Gain\">");

    // The kind's attributes come first; when they fail, so does the whole write.
    EveryOperationKind kind;
    kind.XsetDescriptionName ("Gain");
    EXPECT_EQ (written ([&] (auto& out) { return kind.XsaveXML (out); }), "\n<TEST_CONTROL X=\"1\" DESC_NAME=\"Gain\">\n</TEST_CONTROL>");
    kind.failAttributes = true;
    bool ok = true;
    // What was written before the failure stays in the stream, so a caller must look at the result
    // and not at whether text arrived.
    EXPECT_EQ (written ([&] (auto& out) { return kind.XsaveXML (out); }, &ok), "\n<TEST_CONTROL");
    EXPECT_FALSE (ok);

    // Every refused write ends the operation with false, nothing after it written.
    kind.failAttributes = false;
    // Entry n is the text expected after n accepted writes. With 2, the tag name and X="1" get
    // through and the description is refused. The table depends on how the output is divided into
    // writes, so joining or splitting them in the skeleton changes it.
    const char* const pieces[] = { "", "\n<TEST_CONTROL", "\n<TEST_CONTROL X=\"1\"", "\n<TEST_CONTROL X=\"1\" DESC_NAME=\"Gain\"",
                                   "\n<TEST_CONTROL X=\"1\" DESC_NAME=\"Gain\">" };
    // Stops at 4, where everything up to the closing > is taken and the end tag is the write that
    // fails.
    for (int accepted = 0; accepted < 5; ++accepted)
    {
        paramtest::LimitedStream out (accepted);
        EXPECT_FALSE (kind.XsaveXML (out)) << accepted;
        EXPECT_EQ (out.taken, pieces[accepted]);
    }
}

TEST (XDSPParameterID, CopyTakesTheDescriptionFromAnyKindAndNoCache)
{
    XDSPBernowParameterID source;
    source.XsetDescriptionName ("From own");
    source.XsetModuleName ("Gain");

    XDSPParameterID base;
    base.XcopyFrom (&source);
    EXPECT_EQ (base.XgetDescriptionName(), "From own");
    base.XcopyFrom (nullptr);
    // Copying from null leaves the earlier description in place rather than clearing it.
    EXPECT_EQ (base.XgetDescriptionName(), "From own");

    // From another kind an own id takes only the description.
    XDSPBernowParameterID own;
    own.XsetDSPType (1);
    own.XsetModuleName ("Mixer");
    own.XsetModuleID (4);
    own.XsetChannelID (2);
    // Key and path are taken before the copy, as the reference for showing afterwards that the
    // copy altered neither.
    const auto key = own.XgetPackedID();
    const auto path = own.XgetTargetPath();
    PlainKind plain;
    plain.XsetDescriptionName ("From plain");
    own.XcopyFrom (&plain);
    EXPECT_EQ (own.XgetDescriptionName(), "From plain");
    EXPECT_EQ (own.XgetModuleName(), "Mixer");
    EXPECT_EQ (own.XgetModuleID(), 4);
    EXPECT_EQ (own.XgetChannelID(), 2);
    EXPECT_EQ (own.XgetDSPType(), 1);
    EXPECT_EQ (own.XgetTargetPath(), path);
    EXPECT_EQ (own.XgetCachedPackedID(), key);
    EXPECT_EQ (own.XgetPackedID(), key);

    // Kinds never compare equal across kinds.
    plain.XsetDescriptionName (own.XgetDescriptionName());
    EXPECT_FALSE (own.XisEqual (&plain));
    EXPECT_FALSE (plain.XisEqual (&own));
}

} // namespace dspparameteridtest
