// The typed points of the network-view wiring: their elements, their cables
// read back, the Dante index, the connection-detail point and the route texts.
#include "model/SystemWiringTestSupport.h"
#include "support/fakes/FakeProjectDevice.h"
#include <gtest/gtest.h>

using namespace systest;

namespace
{
    // The fixed facts about one kind of point, which the first test compares with a live object
    // and with the text it saves.
    struct KindRow
    {
        int objectId;
        int pointType;
        int linkObjectId;
        const char* prefix;
        // True for the kinds that put their closing tag on a new line, even when nothing stands
        // between the tags. In the table these are the three network kinds.
        bool lineBreakClose;
        // Compared with the end of the run-time type name, because some compilers put other text
        // in front of it.
        const char* className;
    };

    // The point type repeats the last digits of the object id, and the cable id normally does too.
    // USB is the exception: point 280020 uses cable 290017, so a cable id cannot be worked out
    // from the point id.
    const KindRow kinds[] = {
        { 280002, 2, 290002, "NA", true, "XSystemNetworkAudioIO" },
        { 280003, 3, 290003, "NL", true, "XSystemNetworkLogicIO" },
        { 280004, 4, 290004, "SA", false, "XSystemAudioIO" },
        { 280005, 5, 290005, "SL", false, "XSystemLogicIO" },
        { 280007, 7, 290007, "NC", true, "XSystemNetworkControlIO" },
        { 280008, 8, 290008, "SC", false, "XSystemControlIO" },
        { 280009, 9, 290009, "SE", false, "XSystemEthernetIO" },
        { 280010, 10, 290010, "S232", false, "XSystemRS232IO" },
        { 280011, 11, 290011, "S485", false, "XSystemRS485IO" },
        { 280012, 12, 290012, "SPOT", false, "XSystemPotIO" },
        { 280013, 13, 290013, "DD", false, "XSystemDanteConnectionDetailIO" },
        { 280020, 20, 290017, "SUSB", false, "XSystemUSBIO" },
    };

    // Creates a point by its object id and hands it to the caller. An id that does not give an
    // XSystemIO results in null, which is why the direction is set only after the check.
    std::unique_ptr<XSystemIO> makePoint (int objectId, int direction)
    {
        std::unique_ptr<XSystemIO> point (dynamic_cast<XSystemIO*> (XBaseObject::XcreateObject (objectId, nullptr)));
        if (point != nullptr)
            point->XsetDirection (direction);
        return point;
    }

    // Names the actual class of the object, not the declared one. GCC and Clang give
    // "12XSystemPotIO", where the leading digits are cut off; MSVC gives "class XSystemPotIO",
    // which loses its space and becomes "classXSystemPotIO". Callers therefore compare only the
    // end.
    juce::String typeName (const XBaseObject& object)
    {
        juce::String name (typeid (object).name());
        return name.retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789").trimCharactersAtStart ("0123456789");
    }
}

// Builds the whole expected text for every kind in all three directions and compares it exactly,
// so the order of the attributes counts as well. An audio output of the network kind gives NA_OUT
// with DEF_ID 280002, PT 2 and IO 1, and its closing tag on a new line.
TEST (XSystemIO, EveryKindWritesTheElementOfItsDirectionAndItsClosing)
{
    // Indexed by the direction number, so the order has to stay input, output, in-out.
    const char* suffixes[] = { "_IN", "_OUT", "_INOUT" };
    for (const auto& k : kinds)
        for (int direction = 0; direction < 3; ++direction)
        {
            auto point = makePoint (k.objectId, direction);
            ASSERT_NE (point, nullptr) << k.objectId;
            EXPECT_TRUE (typeName (*point).endsWith (k.className)) << typeName (*point);
            EXPECT_EQ (point->XgetPointType(), k.pointType);
            EXPECT_EQ (point->XgetLinkObjectID(), k.linkObjectId);
            const auto tag = juce::String (k.prefix) + suffixes[direction];
            EXPECT_EQ (point->XgetElementName(), tag);

            juce::String attributes = " DEF_ID=\"" + juce::String (k.objectId) + "\"";
            // The connection-detail point is the one kind that marks itself as not editable, and
            // it does so between DEF_ID and PT.
            if (k.pointType == 13)
                attributes << " NON_EDITABLE=\"TRUE\"";
            attributes << " PT=\"" << k.pointType << "\"";
            // Input is direction 0 and is left out of the text; a reader has to take a missing IO
            // as an input.
            if (direction != 0)
                attributes << " IO=\"" << direction << "\"";
            const auto expected = "\n<" + tag + attributes + ">" + (k.lineBreakClose ? "\n</" : "</") + tag + ">";
            bool ok = false;
            EXPECT_EQ (written ([&] (juce::OutputStream& out) { return point->XsaveXML (out, true, 0, false); }, &ok), expected);
            EXPECT_TRUE (ok);
        }
}

// A plain point has no kind, so it writes neither an opening tag nor a PT attribute. Its text
// begins with the attributes, ends at the bracket, and is not a complete element by itself.
TEST (XSystemIO, PlainSystemPointIsAPointWithCables)
{
    auto point = makePoint (XSystemIO::XOBJECT_ID, XIO::XOUTPUT);
    ASSERT_NE (point, nullptr);
    EXPECT_EQ (point->XgetKind(), nullptr);
    EXPECT_EQ (point->XgetLinkObjectID(), XSystemLink::XOBJECT_ID);
    EXPECT_EQ (point->XgetPointType(), 0);
    EXPECT_EQ (written ([&] (juce::OutputStream& out) { return point->XsaveXML (out, true, 0, false); }),
               " DEF_ID=\"80002\" IO=\"1\">");
}

// Saves a box with four points and loads the text into a second box, to show that class,
// direction, order and label survive the round trip.
TEST (XSystemIO, NetworkControlAndUsbInputsReadBackAsInputs)
{
    Wiring wiring;
    auto* box = wiring.equipment (1, "Box");
    addPoint (*box, XSystemNetworkControlIO::XOBJECT_ID, XIO::XINPUT, "Ctl");
    addPoint (*box, XSystemUSBIO::XOBJECT_ID, XIO::XINPUT, "Usb");
    addPoint (*box, XSystemEthernetIO::XOBJECT_ID, XIO::XINOUT, "Net");
    addPoint (*box, XSystemAudioIO::XOBJECT_ID, XIO::XOUTPUT, "Out");
    const auto text = written ([&] (juce::OutputStream& out) { return box->XsaveXML (out, true, 0, false); });
    EXPECT_TRUE (text.contains ("\n<NC_IN DEF_ID=\"280007\" PT=\"7\" BLBL=") || text.contains ("\n<NC_IN DEF_ID=\"280007\""));
    EXPECT_TRUE (text.contains ("\n</NC_IN>"));
    EXPECT_TRUE (text.contains ("\n<SUSB_IN DEF_ID=\"280020\""));
    // USB closes its element on the same line, unlike the network control point checked above.
    EXPECT_TRUE (text.contains ("</SUSB_IN>") && ! text.contains ("\n</SUSB_IN>"));

    auto xml = element (text);
    ASSERT_NE (xml, nullptr);
    // A separate wiring lets the copy use the same component id 1 without meeting the original.
    Wiring again;
    auto* copy = again.equipment (1, "Copy");
    ASSERT_TRUE (copy->XloadXML (*xml));
    // The in-out point is counted and indexed with the inputs, hence three inputs and one output
    // from the four points.
    ASSERT_EQ (copy->XgetNumberOfInputs(), 3);
    ASSERT_EQ (copy->XgetNumberOfOutputs(), 1);
    // Type and direction in the order in which the points were added. Network control and USB must
    // come back as inputs although their elements carry no IO attribute.
    const std::pair<int, int> expected[] = { { 7, XIO::XINPUT }, { 20, XIO::XINPUT }, { 9, XIO::XINOUT } };
    for (int i = 0; i < 3; ++i)
    {
        auto* point = copy->XgetInputPoint (i);
        ASSERT_NE (point, nullptr);
        EXPECT_EQ (point->XgetPointType(), expected[i].first) << i;
        EXPECT_EQ (point->XgetDirection(), expected[i].second) << i;
    }
    // The type number alone could be right on a point of the wrong class, so the class is checked
    // too.
    EXPECT_NE (dynamic_cast<XSystemNetworkControlIO*> (copy->XgetInputPoint (0)), nullptr);
    EXPECT_NE (dynamic_cast<XSystemUSBIO*> (copy->XgetInputPoint (1)), nullptr);
    // The name given to addPoint is expected back as the default label; no label of its own was
    // set on this point.
    EXPECT_EQ (copy->XgetOutputPoint (0)->XgetDefaultLabel(), "Out");
}

// Loads the same three cables into a point of each direction. An output keeps them in its output
// list, an in-out point in its in-out list, and an input takes none.
TEST (XSystemIO, OutputPointReadsItsCablesAndAnInputIgnoresThem)
{
    // The third cable is an RS232 element. An RS485 point passes over it without failing, so two
    // cables are expected and not three.
    const char* cables = "<S485_LNK DEF_ID=\"290011\" DSTID=\"2\" CABLE=\"A\"/>"
                         "<S485_LNK DEF_ID=\"290011\" DSTID=\"2\" DSTIDX=\"1\" CABLE=\"B\"/>"
                         "<S232_LNK DEF_ID=\"290010\" DSTID=\"2\"/>";
    struct Case { int direction; int expectedCables; };
    for (const Case c : { Case { XIO::XOUTPUT, 2 }, Case { XIO::XINOUT, 2 }, Case { XIO::XINPUT, 0 } })
    {
        auto point = makePoint (XSystemRS485IO::XOBJECT_ID, c.direction);
        // The tag S485_X is not one a point writes, yet the load succeeds: the direction comes
        // from IO and not from the tag.
        const auto xml = element ("<S485_X IO=\"" + juce::String (c.direction) + "\">" + cables + "</S485_X>");
        ASSERT_TRUE (point->XloadXML (*xml));
        // For an input this looks at the in-out list; the check after the loop covers its output
        // list, so both are shown to be empty.
        const auto& links = c.direction == XIO::XOUTPUT ? point->XgetOutputLinks() : point->XgetInOutSourceLinks();
        ASSERT_EQ (links.size(), c.expectedCables) << c.direction;
        for (int i = 0; i < links.size(); ++i)
        {
            auto* cable = dynamic_cast<XSystemRS485Link*> (links[i]);
            ASSERT_NE (cable, nullptr);
            EXPECT_EQ (cable->XgetCableID(), i == 0 ? "A" : "B");
            // A loaded cable has to point back to the point that holds it.
            EXPECT_EQ (cable->XgetParent(), point.get());
        }
        EXPECT_TRUE (point->XgetOutputLinks().isEmpty() || c.direction == XIO::XOUTPUT);
        EXPECT_TRUE (point->XgetInputLink() == nullptr);
    }
}

// A cable element with no DEF_ID, or with an id that nothing is defined for, is passed over
// silently. The good cable after them must still be read, so the load may not stop at the first
// bad element.
TEST (XSystemIO, CableElementsWithoutADefinitionAreSkipped)
{
    LogCapture log { 1 };
    auto point = makePoint (XSystemRS232IO::XOBJECT_ID, XIO::XOUTPUT);
    const auto xml = element ("<S232_OUT IO=\"1\"><S232_LNK DSTID=\"4\"/><S232_LNK DEF_ID=\"9999999\"/>"
                              "<S232_LNK DEF_ID=\"290010\" DSTID=\"5\"/></S232_OUT>");
    ASSERT_TRUE (point->XloadXML (*xml));
    ASSERT_EQ (point->XgetOutputLinks().size(), 1);
    // Destination 5 belongs to the third element, which shows that it is the one that was kept,
    // not the first with its destination 4.
    EXPECT_EQ (point->XgetOutputLinks()[0]->XgetDestinationID(), 5);
    EXPECT_TRUE (log.lines().empty());
}

// 280004 is the id of the audio point itself, so an object can be created but it is not a cable.
// This fails the load, unlike an id that nothing is defined for, which is skipped.
TEST (XSystemIO, CableOfAnotherClassFailsTheLoad)
{
    auto point = makePoint (XSystemAudioIO::XOBJECT_ID, XIO::XOUTPUT);
    const auto xml = element ("<SA_OUT IO=\"1\"><SA_LNK DEF_ID=\"280004\"/></SA_OUT>");
    EXPECT_FALSE (point->XloadXML (*xml));
    EXPECT_TRUE (point->XgetOutputLinks().isEmpty());
}

namespace
{
    // A point of a kind whose cables cannot be added.
    template <class Point>
    struct Refusing : Point
    {
        // Stands in for the refusal that a loader must handle. It keeps nothing, so the output
        // list stays empty.
        bool XaddOutputLink (XLink*) override { return false; }
    };

    // Loads one cable into a refusing point. The first value is true when something went wrong for
    // the test, that is when the load succeeded or a cable was kept, so callers expect false. The
    // second holds the lines logged meanwhile.
    template <class Point>
    std::pair<bool, std::vector<std::string>> loadRefused (const char* linkTag, int linkObjectId)
    {
        LogCapture log { 1 };
        Refusing<Point> point;
        // The point is built directly and not through XcreateObject, so its initialisation is
        // called here before the load.
        point.XobjectInitialize();
        const auto xml = element (juce::String ("<P IO=\"1\"><") + linkTag + " DEF_ID=\"" + juce::String (linkObjectId) + "\"/></P>");
        const bool ok = point.XloadXML (*xml);
        const bool empty = point.XgetOutputLinks().isEmpty();
        return { ok || ! empty, log.lines() };
    }
}

// Each kind has to name its own class in the log line, so that a failed load can be traced to the
// point concerned. The connection-detail line says "Adding Link" without "OLD"; the texts are
// compared exactly.
TEST (XSystemIO, CableThatCannotBeAddedEndsTheLoadWithTheLineOfItsClass)
{
    // All twelve loads run while this list is being built. Each has its own log capture, so the
    // lines of one kind do not mix with those of another.
    const std::vector<std::pair<std::pair<bool, std::vector<std::string>>, const char*>> cases = {
        { loadRefused<XSystemNetworkAudioIO> ("NA_LNK", 290002), "XSystemNetworkAudioIO::XloadXML: Error Adding OLD Link." },
        { loadRefused<XSystemNetworkLogicIO> ("NL_LNK", 290003), "XSystemNetworkLogicIO::XloadXML: Error Adding OLD Link." },
        { loadRefused<XSystemAudioIO> ("SA_LNK", 290004), "XSystemAudioIO::XloadXML: Error Adding OLD Link." },
        { loadRefused<XSystemLogicIO> ("SL_LNK", 290005), "XSystemLogicIO::XloadXML: Error Adding OLD Link." },
        { loadRefused<XSystemNetworkControlIO> ("NC_LNK", 290007), "XSystemNetworkControlIO::XloadXML: Error Adding OLD Link." },
        { loadRefused<XSystemControlIO> ("SC_LNK", 290008), "XSystemControlIO::XloadXML: Error Adding OLD Link." },
        { loadRefused<XSystemEthernetIO> ("SE_LNK", 290009), "XSystemEthernetIO::XloadXML: Error Adding OLD Link." },
        { loadRefused<XSystemRS232IO> ("S232_LNK", 290010), "XSystemRS232IO::XloadXML: Error Adding OLD Link." },
        { loadRefused<XSystemRS485IO> ("S485_LNK", 290011), "XSystemRS485IO::XloadXML: Error Adding OLD Link." },
        { loadRefused<XSystemPotIO> ("SPOT_LNK", 290012), "XSystemPotIO::XloadXML: Error Adding OLD Link." },
        { loadRefused<XSystemDanteConnectionDetailIO> ("DD_LNK", 290013), "XSystemDanteConnectionDetailIO::XloadXML: Error Adding Link." },
        { loadRefused<XSystemUSBIO> ("SUSB_LNK", 290017), "XSystemUSBIO::XloadXML: Error Adding OLD Link." },
    };
    for (const auto& [result, line] : cases)
    {
        EXPECT_FALSE (result.first) << line;
        EXPECT_EQ (result.second, (std::vector<std::string> { error (line) }));
    }
}

// A cable element naming anything but the kind's own cable class fails the
// load: another class would be written back under another element, or none.
TEST (XSystemIO, CableOfAnotherClassEndsTheLoad)
{
    // 290005 is a real cable class, that of the logic kind, and is still refused under an audio
    // point. Being some kind of cable is not enough.
    for (const int id : { 90000, 90002, 290005, 230000 })
    {
        SCOPED_TRACE (id);
        // A new capture and a new point for each id, so that exactly one line is expected every
        // time.
        LogCapture log { 1 };
        XSystemAudioIO point;
        point.XobjectInitialize();
        EXPECT_FALSE (point.XloadXML (*element ("<SA_OUT IO=\"1\"><SA_LNK DEF_ID=\"" + juce::String (id) + "\"/></SA_OUT>")));
        EXPECT_TRUE (point.XgetOutputLinks().isEmpty());
        EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                    error ("XSystemAudioIO::XloadXML: Cannot create link of DEF_ID " + std::to_string (id)) }));
    }
}

// Runs the index through save, load and clone. 0 means not set and is left out of the text; 3 and
// -2 are written and come back unchanged, so negative values are accepted.
TEST (XSystemIO, DanteIndexIsWrittenOnlyWhenSetReadBackAndNotCopied)
{
    for (const int index : { 0, 3, -2 })
    {
        auto point = makePoint (XSystemNetworkAudioIO::XOBJECT_ID, XIO::XINPUT);
        auto* audio = dynamic_cast<XSystemNetworkAudioIO*> (point.get());
        ASSERT_NE (audio, nullptr);
        EXPECT_EQ (audio->XgetDanteIndex(), 0);
        EXPECT_TRUE (audio->XsetDanteIndex (index));
        const auto text = written ([&] (juce::OutputStream& out) { return point->XsaveXML (out, true, 0, false); });
        const juce::String attribute = " DANTE_IDX=\"" + juce::String (index) + "\"";
        EXPECT_EQ (text.contains (attribute), index != 0) << text;
        EXPECT_EQ (text.contains ("DANTE_IDX"), index != 0) << text;
        // After the point's own attributes.
        EXPECT_TRUE (index == 0 || text.contains ("PT=\"2\"" + attribute + ">"));

        auto readBack = makePoint (XSystemNetworkAudioIO::XOBJECT_ID, XIO::XINPUT);
        ASSERT_TRUE (readBack->XloadXML (*element (text)));
        // For index 0 the text holds no attribute, and the value read back is the default of a new
        // point.
        EXPECT_EQ (dynamic_cast<XSystemNetworkAudioIO*> (readBack.get())->XgetDanteIndex(), index);

        // The label shows that the clone really took place. The index stays at 0 in the copy even
        // when the source holds 3 or -2.
        auto clone = makePoint (XSystemNetworkAudioIO::XOBJECT_ID, XIO::XINPUT);
        point->XsetLabel ("Copied");
        point->XobjectClone (clone.get(), true);
        EXPECT_EQ (clone->XgetLabel(), "Copied");
        EXPECT_EQ (dynamic_cast<XSystemNetworkAudioIO*> (clone.get())->XgetDanteIndex(), 0);
    }
}

// A clone of this point has to leave the target as it was and log a single error. The capture
// starts before the points are created, so creating them and setting their values must not log
// anything either.
TEST (XSystemIO, ConnectionDetailPointIsNotEditableNorCopied)
{
    LogCapture log { 1 };
    auto point = makePoint (XSystemDanteConnectionDetailIO::XOBJECT_ID, XIO::XOUTPUT);
    auto* detail = dynamic_cast<XSystemDanteConnectionDetailIO*> (point.get());
    ASSERT_NE (detail, nullptr);
    EXPECT_FALSE (detail->XisEditable());
    EXPECT_FALSE (detail->XisMarked());
    // -1 stands for no index, since 0 would be a usable one.
    EXPECT_EQ (detail->XgetIndex(), -1);

    auto target = makePoint (XSystemDanteConnectionDetailIO::XOBJECT_ID, XIO::XINPUT);
    // Label, component id, index and direction all differ from those of the target, so a clone
    // that copied any of them would be noticed.
    point->XsetLabel ("Source");
    point->XsetComponentID (7);
    detail->XsetIndex (4);
    point->XobjectClone (target.get(), true);
    EXPECT_EQ (target->XgetLabel(), "");
    EXPECT_EQ (target->XgetDirection(), XIO::XINPUT);
    EXPECT_EQ (target->XgetComponentID(), 0);
    EXPECT_EQ (dynamic_cast<XSystemDanteConnectionDetailIO*> (target.get())->XgetIndex(), -1);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        error ("XSystemDanteConnectionDetailIO::XobjectClone: Does NOT support object clone for Dante Connection Detail IO!") }));
}

// Marking posts a change only when the value differs, whereas setting or clearing the index posts
// every time, even when it stays the same.
TEST (XSystemIO, ConnectionDetailPointPostsItsChanges)
{
    auto point = makePoint (XSystemDanteConnectionDetailIO::XOBJECT_ID, XIO::XOUTPUT);
    auto* detail = dynamic_cast<XSystemDanteConnectionDetailIO*> (point.get());
    ChangeCounter changes (*point);

    // The total counts from the start of the test and not per step. The steps build on each other
    // and cannot be reordered without changing the numbers.
    struct Step { std::function<void()> call; int expectedTotal; bool marked; int index; };
    // The running total goes 0, 1, 1, 2, 3, 4, 5, 6. Only the first step and the repeated marking
    // add nothing; clearing an index that is already -1 still adds one.
    const Step steps[] = {
        { [&] { detail->XsetMarked (false); }, 0, false, -1 },   // unchanged: nothing posted
        { [&] { detail->XsetMarked (true); }, 1, true, -1 },
        { [&] { detail->XsetMarked (true); }, 1, true, -1 },
        { [&] { detail->XsetIndex (5); }, 2, true, 5 },
        { [&] { detail->XsetIndex (5); }, 3, true, 5 },          // always posted
        { [&] { detail->XclearIndex(); }, 4, true, -1 },
        { [&] { detail->XclearIndex(); }, 5, true, -1 },
        { [&] { detail->XsetMarked (false); }, 6, false, -1 },
    };
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        steps[i].call();
        EXPECT_EQ (changes.delivered(), steps[i].expectedTotal) << i;
        EXPECT_EQ (detail->XisMarked(), steps[i].marked) << i;
        EXPECT_EQ (detail->XgetIndex(), steps[i].index) << i;
    }
}

// Three listeners write into one shared list, so the list shows the order between them as well as
// the texts.
TEST (XSystemIO, DetailTextReachesTheListenersLastToFirst)
{
    std::vector<std::string> calls;
    struct Listener : XIOListener
    {
        Listener (std::vector<std::string>& c, std::string n) : calls (c), name (std::move (n)) {}
        void XIONewInputAndOutputSourceLinkCreatedHandler (XLink*, juce::uint16, int, juce::uint16, int) override {}
        void XIONewOutputSourceLinkCreatedHandler (XLink*, juce::uint16, int, juce::uint16, int) override {}
        void XIOInputAndOutputSourceLinkDeletedHandler (XLink*) override {}
        void XIOOutputSourceLinkDeletedHandler (XLink*) override {}
        void XIOClearDetailTextHandler() override { calls.push_back (name + ":clear"); }
        void XIOAppendDetailTextHandler (const juce::String& text) override { calls.push_back (name + ":" + text.toStdString()); }
        // A reference to the list of the test, not a copy; with separate lists the order between
        // listeners would be lost.
        std::vector<std::string>& calls;
        std::string name;
    };
    // Declared before the point, so they are destroyed after it and the point never holds a
    // listener that is gone.
    Listener first (calls, "first"), second (calls, "second"), third (calls, "third");
    auto point = makePoint (XSystemDanteConnectionDetailIO::XOBJECT_ID, XIO::XINPUT);
    auto* detail = dynamic_cast<XSystemDanteConnectionDetailIO*> (point.get());
    point->XaddListener (&first);
    point->XaddListener (&second);
    point->XaddListener (&third);
    // The clearing has to reach all three listeners before the new text reaches the first of them;
    // the expected list would differ if the two calls were mixed.
    detail->XclearDetailText();
    detail->XappendDetailText ("Rx 3 <- Stage@ch1");
    EXPECT_EQ (calls, (std::vector<std::string> { "third:clear", "second:clear", "first:clear",
                                                  "third:Rx 3 <- Stage@ch1", "second:Rx 3 <- Stage@ch1",
                                                  "first:Rx 3 <- Stage@ch1" }));
}

// --- route texts ---------------------------------------------------------------------------------

namespace
{
    using morixtest::fakes::FakeNetworkDevice;
    using morixtest::fakes::FakeProjectDevice;

    // The two texts of a route side by side, so that one comparison covers both.
    struct RouteTexts
    {
        juce::String device, channel;
        bool operator== (const RouteTexts& o) const { return device == o.device && channel == o.channel; }
    };
    // Lets a failed comparison print both texts in readable form.
    std::ostream& operator<< (std::ostream& os, const RouteTexts& r)
    {
        return os << "{" << r.device << ", " << r.channel << "}";
    }
    // Both texts start as "stale", so an expected empty text proves that the call cleared it and
    // did not just leave it alone. The point has to be a network audio point, since the cast is
    // not checked.
    RouteTexts routeOf (XIO* point)
    {
        RouteTexts r { "stale", "stale" };
        dynamic_cast<XSystemNetworkAudioIO*> (point)->XgetRouteTexts (r.device, r.channel);
        return r;
    }
    // The same for the route that arrives at the point through its cable, where the texts are
    // those of the other end.
    RouteTexts incomingOf (XIO* point)
    {
        RouteTexts r { "stale", "stale" };
        dynamic_cast<XSystemNetworkAudioIO*> (point)->XgetIncomingRouteTexts (r.device, r.channel);
        return r;
    }
}

// The device text is the name of the network device, "Stage Rack", not the name in the project,
// "Stage DSP". A point's own label wins over its default label. An unmapped device leaves the
// device text empty but keeps the channel, while equipment gives neither.
TEST (XSystemRoutes, NetworkAudioRouteTextsNameTheMappedDeviceAndTheChannel)
{
    // Declared before the wiring, so the physical device outlives the project device that was
    // given a pointer to it.
    FakeNetworkDevice rack (0xD1, "Stage Rack");
    Wiring wiring;
    auto* mapped = wiring.add (std::make_unique<FakeProjectDevice> (rack.physical.get()), 1, "Stage DSP");
    auto* unmapped = wiring.add (std::make_unique<FakeProjectDevice>(), 2, "Spare DSP");
    auto* equipment = wiring.equipment (3, "Receiver");
    auto* labelled = addPoint (*mapped, XSystemNetworkAudioIO::XOBJECT_ID, XIO::XOUTPUT, "Dante 1");
    auto* defaultOnly = addPoint (*mapped, XSystemNetworkAudioIO::XOBJECT_ID, XIO::XOUTPUT, "Dante 2");
    auto* onUnmapped = addPoint (*unmapped, XSystemNetworkAudioIO::XOBJECT_ID, XIO::XOUTPUT, "Dante 1");
    auto* onEquipment = addPoint (*equipment, XSystemNetworkAudioIO::XOBJECT_ID, XIO::XOUTPUT, "Channel");
    labelled->XsetLabel ("Vocals");

    EXPECT_EQ (routeOf (labelled), (RouteTexts { "Stage Rack", "Vocals" }));
    EXPECT_EQ (routeOf (defaultOnly), (RouteTexts { "Stage Rack", "Dante 2" }));
    EXPECT_EQ (routeOf (onUnmapped), (RouteTexts { "", "Dante 1" }));
    EXPECT_EQ (routeOf (onEquipment), (RouteTexts { "", "" }));
}

// Three inputs on one device cover a network audio cable, a plain cable and no cable, and an
// output covers the wrong direction. Only the first gives texts.
TEST (XSystemRoutes, IncomingRouteTextsOnlyThroughANetworkAudioCable)
{
    FakeNetworkDevice rack (0xD2, "FOH Rack");
    Wiring wiring;
    auto* source = wiring.add (std::make_unique<FakeProjectDevice> (rack.physical.get()), 1, "FOH");
    auto* sink = wiring.add (std::make_unique<FakeProjectDevice>(), 2, "Amp");
    auto* tx = addPoint (*source, XSystemNetworkAudioIO::XOBJECT_ID, XIO::XOUTPUT, "Tx 1");
    auto* plainOut = addPoint (*source, XSystemIO::XOBJECT_ID, XIO::XOUTPUT, "Plain");
    auto* rx = addPoint (*sink, XSystemNetworkAudioIO::XOBJECT_ID, XIO::XINPUT, "Rx 1");
    auto* rxPlain = addPoint (*sink, XSystemNetworkAudioIO::XOBJECT_ID, XIO::XINPUT, "Rx 2");
    auto* rxOpen = addPoint (*sink, XSystemNetworkAudioIO::XOBJECT_ID, XIO::XINPUT, "Rx 3");
    auto* txOnSink = addPoint (*sink, XSystemNetworkAudioIO::XOBJECT_ID, XIO::XOUTPUT, "Tx back");

    // The arguments are source component, output number, destination component and input number.
    // "Tx 1" is output 0 of component 1 and "Rx 1" is input 0 of component 2; the plain cable
    // below joins number 1 on both sides.
    auto* cable = tx->XcreateNewOutputLink (1, 0, 2, 0);
    ASSERT_NE (dynamic_cast<XSystemNetworkAudioLink*> (cable), nullptr);
    ASSERT_NE (plainOut->XcreateNewOutputLink (1, 1, 2, 1), nullptr);
    // Makes sure the plain cable is really attached, so that the empty texts below come from the
    // kind of cable and not from a missing one.
    ASSERT_EQ (rxPlain->XgetInputLink() != nullptr, true);

    EXPECT_EQ (incomingOf (rx), (RouteTexts { "FOH Rack", "Tx 1" }));
    EXPECT_EQ (incomingOf (rxPlain), (RouteTexts { "", "" }));   // a plain cable
    EXPECT_EQ (incomingOf (rxOpen), (RouteTexts { "", "" }));    // nothing connected
    EXPECT_EQ (incomingOf (txOnSink), (RouteTexts { "", "" }));  // not an input

    // The cable itself has to give the same texts as the input it leads to.
    RouteTexts viaCable { "stale", "stale" };
    dynamic_cast<XSystemNetworkAudioLink*> (cable)->XgetSourceRouteTexts (viaCable.device, viaCable.channel);
    EXPECT_EQ (viaCable, (RouteTexts { "FOH Rack", "Tx 1" }));
}

// Logic and control points describe a route by device id and type ordinal instead of by texts. The
// same checks run for both kinds.
TEST (XSystemRoutes, NetworkLogicAndControlRouteSources)
{
    // The id needs 40 bits, so a result cut down to 32 bits anywhere on the way would not match.
    FakeNetworkDevice rack (0xABCDEF0123ull, "Logic Rack");
    Wiring wiring;
    auto* source = wiring.add (std::make_unique<FakeProjectDevice> (rack.physical.get()), 1, "Panel");
    auto* sink = wiring.add (std::make_unique<FakeProjectDevice>(), 2, "DSP");
    auto* equipment = wiring.equipment (3, "Box");

    struct Kind { int pointId; };
    for (const int pointId : { XSystemNetworkLogicIO::XOBJECT_ID, XSystemNetworkControlIO::XOBJECT_ID })
    {
        auto* out = addPoint (*source, pointId, XIO::XOUTPUT, "Out");
        // The ordinals 6, 2 and 4 all differ, so each result shows which point it was taken from.
        out->XsetTypeOrdinal (6);
        auto* in = addPoint (*sink, pointId, XIO::XINPUT, "In");
        in->XsetTypeOrdinal (2);
        auto* open = addPoint (*sink, pointId, XIO::XINPUT, "Open");
        auto* onEquipment = addPoint (*equipment, pointId, XIO::XOUTPUT, "E");
        onEquipment->XsetTypeOrdinal (4);
        // The second pass adds its points to the same devices, where the earlier ones still are.
        // The numbers therefore come from the points and are not fixed.
        auto* cable = out->XcreateNewOutputLink (1, out->XgetNumber(), 2, in->XgetNumber());
        ASSERT_NE (cable, nullptr);

        // Both values start at 77, which no check expects, so a call that leaves one of them
        // untouched is noticed. The flag chooses between the point's own source and the one at the
        // far end of its cable.
        const auto routeSource = [&] (XIO* point, bool incoming)
        {
            juce::uint64 id = 77;
            int ordinal = 77;
            if (auto* logic = dynamic_cast<XSystemNetworkLogicIO*> (point))
                incoming ? logic->XgetIncomingRouteSource (id, ordinal) : logic->XgetRouteSource (id, ordinal);
            else if (auto* control = dynamic_cast<XSystemNetworkControlIO*> (point))
                incoming ? control->XgetIncomingRouteSource (id, ordinal) : control->XgetRouteSource (id, ordinal);
            return std::make_pair (id, ordinal);
        };
        using R = std::pair<juce::uint64, int>;
        EXPECT_EQ (routeSource (out, false), (R { 0xABCDEF0123ull, 6 })) << pointId;
        EXPECT_EQ (routeSource (in, false), (R { 0, 2 })) << pointId;     // unmapped device: id 0
        // Equipment gives 0 for both values although this point has ordinal 4, whereas the
        // unmapped device above loses only its id.
        EXPECT_EQ (routeSource (onEquipment, false), (R { 0, 0 })) << pointId;
        // Through the cable, the input reports the id and ordinal of the output, 6, and not its
        // own ordinal 2.
        EXPECT_EQ (routeSource (in, true), (R { 0xABCDEF0123ull, 6 })) << pointId;
        EXPECT_EQ (routeSource (open, true), (R { 0, 0 })) << pointId;
        // An output has no incoming route, even though a cable is attached to it.
        EXPECT_EQ (routeSource (out, true), (R { 0, 0 })) << pointId;

        juce::uint64 id = 1;
        int ordinal = 1;
        if (auto* logicCable = dynamic_cast<XSystemNetworkLogicLink*> (cable))
            logicCable->XgetRouteSource (id, ordinal);
        else
            dynamic_cast<XSystemNetworkControlLink*> (cable)->XgetRouteSource (id, ordinal);
        // Asked directly, the cable reports the same source as the input at its end.
        EXPECT_EQ ((R { id, ordinal }), (R { 0xABCDEF0123ull, 6 }));
    }
}

// The second cable carries B="1", which marks it as in-out, and is refused by the output point.
// The load ends there, but the cable read before it stays in the list.
TEST (XSystemIO, InOutCableUnderAnOutputPointFailsTheLoad)
{
    // Kept, such a cable would resolve its source among the in-out points
    // and be registered at ends that never hold it.
    LogCapture log { 1 };
    auto point = makePoint (XSystemAudioIO::XOBJECT_ID, XIO::XOUTPUT);
    const auto xml = element ("<SA_OUT IO=\"1\" NU=\"3\"><SA_LNK DEF_ID=\"290004\" SRCID=\"1\" DSTID=\"2\"/>"
                              "<SA_LNK DEF_ID=\"290004\" SRCID=\"1\" DSTID=\"2\" DSTIDX=\"1\" B=\"1\"/></SA_OUT>");
    EXPECT_FALSE (point->XloadXML (*xml));
    ASSERT_EQ (point->XgetOutputLinks().size(), 1);
    EXPECT_EQ (point->XgetOutputLinks()[0]->XgetInOut(), 0);
    // Two lines in this order: first the refusal by the point, which gives its number 3 from NU,
    // then the loader's report that it gave up.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XIO::XaddOutputLink: In-out link cannot be added to output point: 3"),
                                                        error ("XSystemAudioIO::XloadXML: Error Adding OLD Link.") }));

    // In-out points keep their in-out cables.
    auto port = makePoint (XSystemEthernetIO::XOBJECT_ID, XIO::XINOUT);
    // The same B="1" is accepted here because the point is in-out as well, and the cable goes into
    // the in-out list.
    ASSERT_TRUE (port->XloadXML (*element ("<SE_INOUT IO=\"2\"><SE_LNK DEF_ID=\"290009\" B=\"1\" SRCID=\"1\" DSTID=\"2\"/></SE_INOUT>")));
    EXPECT_EQ (port->XgetInOutSourceLinks().size(), 1);
}
