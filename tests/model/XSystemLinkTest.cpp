// Cables of the network-view wiring: their texts in the file and the property
// panel, copies, the connection-detail cable, and the bill of materials.
#include "model/SystemWiringTestSupport.h"
#include "model/XSystemComponent.h"
#include <gtest/gtest.h>

using namespace systest;
using morixtest::fakes::ScopedDefinitions;

namespace
{
    // Builds the cable through the object factory from its numeric id, with no document behind it.
    // The cast yields null when the factory's object is not an XSystemLink, so a test that passes
    // a new id should check the result before using it.
    std::unique_ptr<XSystemLink> makeCable (int objectId)
    {
        return std::unique_ptr<XSystemLink> (dynamic_cast<XSystemLink*> (XBaseObject::XcreateObject (objectId, nullptr)));
    }

    // Sets all five texts through the property ids the panel uses, not through the file format. An
    // ASSERT here returns from this helper alone, so after a refused value the calling test still
    // runs on with the remaining texts unset.
    void setTexts (XSystemLink& cable, const juce::String& id, const juce::String& type, const juce::String& length,
                   const juce::String& description, const juce::String& colour)
    {
        const std::pair<int, juce::String> values[] = { { 34, id }, { 38, type }, { 39, length }, { 40, description }, { 41, colour } };
        for (const auto& [property, value] : values)
            ASSERT_TRUE (cable.XsetPropertyValue (property, value));
    }
}

TEST (XSystemLink, EveryCableKindWritesItsElement)
{
    const std::pair<int, const char*> kinds[] = {
        { 290002, "NA_LNK" }, { 290003, "NL_LNK" }, { 290004, "SA_LNK" }, { 290005, "SL_LNK" },
        { 290007, "NC_LNK" }, { 290008, "SC_LNK" }, { 290009, "SE_LNK" }, { 290010, "S232_LNK" },
        { 290011, "S485_LNK" }, { 290012, "SPOT_LNK" }, { 290013, "DD_LNK" }, { 290017, "SUSB_LNK" },
    };
    for (const auto& [id, tag] : kinds)
    {
        auto cable = makeCable (id);
        ASSERT_NE (cable, nullptr) << id;
        // Of the kinds in the table, 290013 alone is expected to carry the extra attribute, placed
        // right after DEF_ID.
        const juce::String nonEditable = id == 290013 ? " NON_EDITABLE=\"TRUE\"" : "";
        // Starts as false so that the check below passes only if the save result really arrives
        // here.
        bool ok = false;
        // A fresh cable has neither position nor texts, so DEF_ID stands alone: 290002 gives a
        // newline, <NA_LNK DEF_ID="290002">, another newline and </NA_LNK>. The closing tag is on
        // its own line even with nothing inside the element.
        EXPECT_EQ (written ([&] (juce::OutputStream& out) { return cable->XsaveXML (out, true, 0, false); }, &ok),
                   "\n<" + juce::String (tag) + " DEF_ID=\"" + juce::String (id) + "\"" + nonEditable + ">\n</" + tag + ">");
        EXPECT_TRUE (ok);
    }
}

TEST (XSystemLink, CableTextsAreWrittenInOrderEscapedAndOnlyWhenSet)
{
    struct Case { const char* id; const char* type; const char* length; const char* description; const char* colour; const char* expected; };
    // An empty text drops its attribute altogether instead of writing an empty one. The third case
    // leaves gaps, so type is followed directly by colour, and the last covers all five characters
    // that XML escapes.
    const Case cases[] = {
        { "", "", "", "", "", "" },
        { "C-1", "", "", "", "", " CABLE=\"C-1\"" },
        { "", "Cat6", "", "", "Red", " CABLE_TYPE=\"Cat6\" CABLE_COLOR=\"Red\"" },
        { "A&B", "<x>", "12 \"m\"", "it's", "blue",
          " CABLE=\"A&amp;B\" CABLE_TYPE=\"&lt;x&gt;\" CABLE_LENGTH=\"12 &quot;m&quot;\" CABLE_DESC=\"it&apos;s\" CABLE_COLOR=\"blue\"" },
    };
    for (const auto& c : cases)
    {
        auto cable = makeCable (290004);
        setTexts (*cable, c.id, c.type, c.length, c.description, c.colour);
        // A non-zero start adds SX and SY, which fixes the place of the cable texts: after the
        // position.
        cable->XsetStart (5, 6);
        const auto text = written ([&] (juce::OutputStream& out) { return cable->XsaveXML (out, true, 0, false); });
        EXPECT_EQ (text, juce::String ("\n<SA_LNK DEF_ID=\"290004\" SX=\"5\" SY=\"6\"") + c.expected + ">\n</SA_LNK>");

        // Loads into a new cable, so every value seen afterwards comes from the written text or is
        // the initial empty one. Escapes must be undone as well: A&amp;B reads back as A&B.
        auto back = makeCable (290004);
        ASSERT_TRUE (back->XloadXML (*element (text)));
        EXPECT_EQ (back->XgetCableID(), c.id);
        EXPECT_EQ (back->XgetCableType(), c.type);
        EXPECT_EQ (back->XgetCableLength(), c.length);
        EXPECT_EQ (back->XgetCableDescription(), c.description);
        EXPECT_EQ (back->XgetCableColour(), c.colour);
        EXPECT_EQ (back->XgetStartX(), 5);
    }
}

TEST (XSystemLink, FailedWriteStopsTheCable)
{
    auto cable = makeCable (290009);
    setTexts (*cable, "id", "t", "l", "d", "c");
    // A stream that takes only the first few bytes.
    struct ShortStream : juce::MemoryOutputStream
    {
        // Refuses a write as a whole when it would pass 40 bytes, and keeps what was stored
        // before. The element up to and including CABLE="id" takes 35 bytes and CABLE_TYPE="t"
        // with its leading space needs 15 more, so the limit is reached among the cable texts, not
        // in the opening tag.
        bool write (const void* data, size_t size) override
        {
            if (getDataSize() + size > 40)
                return false;
            return juce::MemoryOutputStream::write (data, size);
        }
    } out;
    EXPECT_FALSE (cable->XsaveXML (out, true, 0, false));
}

TEST (XSystemLink, RowsFollowTheLinkRowsAndEditsStoreTheTexts)
{
    auto cable = makeCable (290004);
    setTexts (*cable, "C-9", "Cat5", "20 m", "Stage feed", "Green");
    for (const bool flagA : { true, false })
    {
        Rows rows;
        ASSERT_TRUE (cable->XgetPropertyList (rows, flagA, false));
        // The second field of each text row is the inverse of the first flag given to
        // XgetPropertyList. The ids jump from 34 to 38, in the same order as the attributes in the
        // file.
        EXPECT_EQ (rows.from (34), (std::vector<Rows::Row> { { 34, ! flagA, "C-9" }, { 38, ! flagA, "Cat5" },
                                                              { 39, ! flagA, "20 m" }, { 40, ! flagA, "Stage feed" },
                                                              { 41, ! flagA, "Green" } }));
        // The cable's rows are added to an existing list that begins with id 0, they do not
        // replace it.
        EXPECT_EQ (rows.rows.front().id, 0);
    }

    struct Edit { int id; const char* value; const char* stored; };
    // The edits run in order on one cable. DEFAULT clears the Green set above, and Orange is
    // stored in between so that TransparentBlack again has something to clear. The match is case
    // sensitive: transparentblack is kept as an ordinary text.
    const Edit edits[] = {
        { 34, "ID 2", "ID 2" }, { 38, "", "" }, { 39, "3 m", "3 m" }, { 40, "x", "x" },
        { 41, "DEFAULT", "" }, { 41, "Orange", "Orange" }, { 41, "TransparentBlack", "" }, { 41, "transparentblack", "transparentblack" },
    };
    for (const auto& e : edits)
    {
        // Cleared before each edit, so that every edit has to set the flag by itself.
        cable->XsetModified (false);
        EXPECT_TRUE (cable->XsetPropertyValue (e.id, e.value)) << e.id;
        EXPECT_TRUE (cable->XisModified()) << e.id;
        // Taking these addresses works because the getters return references to the stored
        // strings. A getter returning by value would not compile here.
        const juce::String* fields[] = { &cable->XgetCableID(), &cable->XgetCableType(), &cable->XgetCableLength(),
                                         &cable->XgetCableDescription(), &cable->XgetCableColour() };
        // Maps a property id to its place in the array: 34 gives 0, 38 gives 1 and 41 gives 4.
        const int index = e.id == 34 ? 0 : e.id - 37;
        EXPECT_EQ (*fields[index], e.stored) << e.id << " " << e.value;
    }
    cable->XsetModified (false);
    // An id the cable does not know returns false and must leave the modified flag alone.
    EXPECT_FALSE (cable->XsetPropertyValue (33, "x"));
    EXPECT_FALSE (cable->XsetPropertyValue (42 + 100, "x"));
    EXPECT_FALSE (cable->XisModified());
}

TEST (XSystemLink, CopiesItsTextsIntoCablesOnly)
{
    LogCapture log { 1 };
    auto cable = makeCable (290010);
    setTexts (*cable, "A", "B", "C", "D", "Red");
    cable->XsetStart (7, 8);
    auto copy = makeCable (290010);
    // Copies from the cable into the argument, the start point included.
    cable->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetCableID(), "A");
    EXPECT_EQ (copy->XgetCableType(), "B");
    EXPECT_EQ (copy->XgetCableLength(), "C");
    EXPECT_EQ (copy->XgetCableDescription(), "D");
    EXPECT_EQ (copy->XgetCableColour(), "Red");
    EXPECT_EQ (copy->XgetStartX(), 7);
    EXPECT_TRUE (log.lines().empty());

    // Initialisation empties the texts again.
    copy->XobjectInitialize();
    EXPECT_EQ (copy->XgetCableID(), "");
    EXPECT_EQ (copy->XgetCableColour(), "");

    XLink plain;
    // A plain link has no place for the texts, yet it still receives the start point. The error
    // reports the wrong type but does not undo the part already copied.
    cable->XobjectClone (&plain, true);
    EXPECT_EQ (plain.XgetStartX(), 7);
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XSystemLink::XobjectClone: Invalid object type!") }));
}

TEST (XSystemLink, ConnectionDetailCableIsNotEditableNorCopiedAndPostsItsFlag)
{
    LogCapture log { 1 };
    auto cable = makeCable (XSystemDanteConnectionDetailLink::XOBJECT_ID);
    auto* detail = dynamic_cast<XSystemDanteConnectionDetailLink*> (cable.get());
    ASSERT_NE (detail, nullptr);
    EXPECT_FALSE (detail->XisEditable());
    EXPECT_EQ (detail->XgetDetailFlag(), 0);

    setTexts (*cable, "A", "B", "C", "D", "Red");
    cable->XsetStart (3, 4);
    auto target = makeCable (XSystemDanteConnectionDetailLink::XOBJECT_ID);
    // Unlike the other cables, this one hands over nothing, not even the start point: the target
    // keeps its empty texts and a start of 0.
    cable->XobjectClone (target.get(), true);
    EXPECT_EQ (target->XgetCableID(), "");
    EXPECT_EQ (target->XgetStartX(), 0);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        error ("XSystemDanteConnectionDetailLink::XobjectClone: Does NOT support object clone for Dante Connection Detail Link!") }));

    ChangeCounter changes (*cable);
    detail->XsetDetailFlag();
    EXPECT_EQ (changes.delivered(), 1);
    EXPECT_EQ (detail->XgetDetailFlag(), 1);
    // The flag is already 1, but setting it again still posts a change, so listeners hear of every
    // call.
    detail->XsetDetailFlag();
    EXPECT_EQ (changes.delivered(), 2);
}

TEST (XSystemBom, ThreeComponentsAndTwoCables)
{
    LogCapture log { 1 };
    // Declares four inputs and two outputs, matching the numbers set on each component below.
    // Being declared before the wiring, it is also destroyed after it.
    ScopedDefinitions definitions (std::map<std::string, std::string> { { "BernowSystemComponentConf_xml",
        R"(<DEFINITION ID="70008" NAME="SYSTEM_AUDIO_GENERIC" DESC="Audio Component" IMAGE="Audio_Symbol_png" MANUFACTURER="">
             <IO G_1_T_4_IN="1" G_1_T_4_OUT="0" G_1_T_4_IN_0="Audio" IN_1="TRUE" IN_2="TRUE" IN_3="TRUE" IN_4="TRUE"
                 G_2_T_4_IN="0" G_2_T_4_OUT="1" G_2_T_4_OUT_0="Audio" OUT_1="TRUE" OUT_2="TRUE"/>
           </DEFINITION>)" } });
    Wiring wiring;
    const auto system = [&] (int id, const juce::String& name, const juce::String& manufacturer, const juce::String& model)
    {
        // The wiring takes over the component, and the returned pointer is valid only as long as
        // the wiring lives.
        auto* c = wiring.add (std::unique_ptr<XSystemComponent> (dynamic_cast<XSystemComponent*> (
                                  XBaseObject::XcreateObject (70008, &wiring.document))), id, name);
        c->XsetObjectID (70008);
        c->XsetNumberOfInputs (4);
        c->XsetNumberOfOutputs (2);
        c->XsetManufacturer (manufacturer);
        c->XsetModel (model);
        return c;
    };
    auto* mixer = system (1, "Mixer", "Veltrane", "MX-8");
    auto* amp = system (2, "Amp", "Veltrane", "VA-2120");
    auto* spare = system (3, "Spare", "", "");
    ASSERT_EQ (amp->XgetNumberOfInputs(), 4);

    // The arguments are source component, output, destination component and input, with points
    // counted from 0. Input 2 of component 2 therefore appears in the list as "Input 3(Audio)".
    auto* first = dynamic_cast<XSystemLink*> (mixer->XgetOutputPoint (0)->XcreateNewOutputLink (1, 0, 2, 2));
    auto* second = dynamic_cast<XSystemLink*> (mixer->XgetOutputPoint (1)->XcreateNewOutputLink (1, 1, 2, 3));
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    setTexts (*first, "L1", "XLR", "10 m", "Left feed", "");
    setTexts (*second, "L2", "XLR", "12 m", "Right feed", "Red");

    // The list holds plain pointers and deletes nothing; the owned array frees the records.
    juce::Array<XBOMData*> list;
    juce::OwnedArray<XBOMData> owned;
    // Declared outside the loop so that numbering continues from one component to the next.
    int primary = 0, secondary = 0;
    for (auto* component : { static_cast<XSystemComponent*> (mixer), amp, spare })
    {
        auto* record = owned.add (new XBOMData());
        bool added = false;
        component->XfillBOMList (record, true, added, list, true, primary, secondary);
        // A component with several incoming cables adds records of its own: three calls give four
        // rows, the extra one for the second cable into Amp. The list still holds earlier records,
        // so the check prevents one being owned, and deleted, twice.
        for (auto* extra : list)
            if (! owned.contains (extra))
                owned.add (extra);
    }

    // A component's row carries the cable count reached so far.
    struct Expected { int item; const char* name; const char* manufacturer; const char* model; const char* destination;
                      int cable; const char* wire; const char* id; const char* length; const char* description; };
    // Cables are listed at their destination, so Mixer shows "None" although it feeds both. The
    // first cable shares Amp's own row and the second gets a row without component texts. A
    // nullptr means the field was never set, which differs from Spare's empty manufacturer.
    const Expected expected[] = {
        { 1, "Mixer", "Veltrane", "MX-8", "None", 0, nullptr, nullptr, nullptr, nullptr },
        { 2, "Amp", "Veltrane", "VA-2120", "Input 3(Audio)", 1, "XLR", "L1", "10 m", "Left feed" },
        { 2, nullptr, nullptr, nullptr, "Input 4(Audio)", 2, "XLR", "L2", "12 m", "Right feed" },
        { 3, "Spare", "", "", "None", 2, nullptr, nullptr, nullptr, nullptr },
    };
    // Must stop the test on a mismatch, because the loop uses the list's size to index the
    // expected rows.
    ASSERT_EQ (list.size(), (int) std::size (expected));
    const auto text = [] (const juce::String* s) { return s != nullptr ? s->toStdString() : std::string ("(none)"); };
    const auto want = [] (const char* s) { return s != nullptr ? std::string (s) : std::string ("(none)"); };
    for (int i = 0; i < list.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& r = *list[i];
        EXPECT_EQ (r.itemNumber, expected[i].item);
        EXPECT_EQ (text (r.name), want (expected[i].name));
        EXPECT_EQ (text (r.manufacturer), want (expected[i].manufacturer));
        EXPECT_EQ (text (r.model), want (expected[i].model));
        EXPECT_EQ (r.destinationDescription, expected[i].destination);
        EXPECT_EQ (r.cableNumber, expected[i].cable);
        EXPECT_EQ (text (r.wireType), want (expected[i].wire));
        EXPECT_EQ (text (r.cableID), want (expected[i].id));
        EXPECT_EQ (text (r.cableLength), want (expected[i].length));
        EXPECT_EQ (text (r.cableDescription), want (expected[i].description));
    }
    // Checked before the calls below, which log errors on purpose.
    EXPECT_TRUE (log.lines().empty());

    bool added = false;
    // Without a record to fill, both calls log an error, leave the added flag false and do not
    // lengthen the list.
    mixer->XfillBOMList (nullptr, true, added, list, true, primary, secondary);
    first->XfillBOMList (nullptr, true, added, list, true, primary, secondary);
    EXPECT_FALSE (added);
    EXPECT_EQ (list.size(), (int) std::size (expected));
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XSystemComponent::XfillBOMList: null bomData"),
                                                        error ("XSystemLink::XfillBOMList: null bomData") }));
}
