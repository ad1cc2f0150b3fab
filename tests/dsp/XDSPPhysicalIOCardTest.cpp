// Physical IO card modules: the nine card kinds, slot changes, channel
// refreshes, label relays and checks; the physical IO points.
#include "SchematicTestSupport.h"
#include "dsp/XDSPPhysicalIO.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "model/XLink.h"
#include "core/app/XSystemSettings.h"
#include "core/export/XDXFWriter.h"
#include "support/DxfReadBack.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeDXFPage.h"
#include <gtest/gtest.h>

using namespace schematictest;

namespace
{
    // The parent records the labels that cards relay upwards, which the relabelling test reads
    // back. It is declared before any card is made and outlives the cards a test holds.
    struct CardFixture : ::testing::Test
    {
        Library definitions { schematicLibrary() };
        LabelParent parent;

        // Returns a card that already has its slot, name and points, or null when the id does not
        // create a card class. Tests that pass no numbers get slot 1 with 4 points.
        std::unique_ptr<XDSPPhysicalIOCardComponent> card (int id, int slot = 1, int points = 4)
        {
            std::unique_ptr<XDSPPhysicalIOCardComponent> made (
                dynamic_cast<XDSPPhysicalIOCardComponent*> (XBaseObject::XcreateObject (id, &parent)));
            if (made != nullptr)
                made->XsetCardSlot (slot, points);
            return made;
        }
    };

    // Counts the per-channel resets a system component reports.
    struct ResetCounter : XModuleComponentListener
    {
        // Only calls with the second argument true are counted; updates of single values are
        // ignored.
        void XcurrentValueUpdatedHandler (int, bool all) override { resets += all ? 1 : 0; }
        void XmoduleLayoutChangedHandler (int) override {}
        void XmoduleResourceChangedHandler (XBaseObject*) override {}
        int resets = 0;
    };

    // One row holds everything a card kind answers at slot 3 with 8 points and base 100. A new
    // kind is covered by adding a row to the table.
    struct CardRow
    {
        int id;
        int pointType;
        bool input;
        const char* label;
        const char* name;              // after XsetCardSlot (3, 8)
        int bufferOfPoint5;            // slot 3, 8 points, base 100
        int slotOffset;
        XDSPModuleTraits::XModuleKind kind;
    };
    using Kind = XDSPModuleTraits::XModuleKind;
    // Most audio, logic and control rows count from base + (slot - 1) x points + n, so 100 + 2 x 8
    // + 5 = 121, with a slot offset of 16. The relay card steps by 4 per slot for its buffers, 100
    // + 2 x 4 + 5 = 113, yet still reports 16. The network and trigger rows ignore the slot and
    // give 100 + 5 = 105. Input and output cards of a pair share the name and differ in label and
    // direction.
    const CardRow cardRows[] = {
        { 65527, 4, true, "Analog In", "Analog Audio Card S3", 121, 16, Kind::XAUDIO_CARD },
        { 65526, 4, false, "Analog Out", "Analog Audio Card S3", 121, 16, Kind::XAUDIO_CARD },
        { 65515, 4, true, "AES/EBU In", "AES/EBU Card S3", 121, 16, Kind::XAUDIO_CARD },
        { 65514, 4, false, "AES/EBU Out", "AES/EBU Card S3", 121, 16, Kind::XAUDIO_CARD },
        { 65513, 4, true, "USB In", "USB Card S3", 121, 16, Kind::XAUDIO_CARD },
        { 65512, 4, false, "USB Out", "USB Card S3", 121, 16, Kind::XAUDIO_CARD },
        { 65523, 5, true, "Logic In", "GPIO Card S3", 121, 16, Kind::XLOGIC_CARD },
        { 65522, 5, false, "Logic Out", "GPIO Card S3", 121, 16, Kind::XLOGIC_CARD },
        { 65521, 8, true, "Control In", "GPIO Voltage Card S3", 121, 16, Kind::XCONTROL_CARD },
        { 65505, 5, false, "Relay Out", "Relay Card S3", 113, 16, Kind::XRELAY_OUTPUT_CARD },
        { 65507, 7, true, "Serial In", "Serial", 113, 2, Kind::XSERIAL_CARD },
        { 65506, 7, false, "Serial Out", "Serial", 113, 2, Kind::XSERIAL_CARD },
        { 65525, 2, true, "Dante In", "Dante Card", 105, 0, Kind::XNETWORK_CARD },
        { 65524, 2, false, "Dante Out", "Dante Card", 105, 0, Kind::XNETWORK_CARD },
        { 65511, 3, true, "Network Logic In", "Network Logic", 105, 0, Kind::XNETWORK_LOGIC_CARD },
        { 65510, 3, false, "Network Logic Out", "Network Logic", 105, 0, Kind::XNETWORK_LOGIC_CARD },
        { 65509, 7, true, "Network Control In", "Network Voltage", 105, 0, Kind::XNETWORK_CONTROL_CARD },
        { 65508, 7, false, "Network Control Out", "Network Voltage", 105, 0, Kind::XNETWORK_CONTROL_CARD },
        { 65520, 5, false, "Trigger Action", "Action Trigger Module", 105, 0, Kind::XOTHER_CARD },
    };
}

TEST_F (CardFixture, every_card_kind_answers_its_table_row)
{
    for (const auto& row : cardRows)
    {
        // Slot 3 and 8 points are the values the expected names, buffers and offsets in the table
        // were worked out for; changing them here means recalculating the rows.
        auto made = card (row.id, 3, 8);
        ASSERT_NE (made, nullptr) << row.id;
        // The base is set after the points exist, and the buffer numbers still have to include it.
        made->XsetBufferBase (100);
        EXPECT_EQ (made->XgetCardPointType(), row.pointType) << row.id;
        EXPECT_EQ (made->XisCardInput(), row.input) << row.id;
        EXPECT_EQ (made->XgetCardLabel(), juce::String (row.label)) << row.id;
        EXPECT_EQ (made->XgetName(), juce::String (row.name)) << row.id;
        EXPECT_EQ (made->XgetIOBufferForPhysicalPoint (5), row.bufferOfPoint5) << row.id;
        // The second accessor has to agree with the first for every kind, so callers may use
        // either one.
        EXPECT_EQ (made->XgetCardPointIOBuffer (5), row.bufferOfPoint5) << row.id;
        EXPECT_EQ (made->XgetCardSlotOffset(), row.slotOffset) << row.id;
        EXPECT_EQ (made->XgetModuleKind(), row.kind) << row.id;
        EXPECT_FALSE (made->XisDeletable());
        EXPECT_FALSE (made->XisCopyable());
    }
}

TEST_F (CardFixture, buffers_follow_slot_base_and_wrap_at_65536)
{
    // Seven points per card would give 40 + 7 = 47 if the relay used its point count. The fixed
    // step of 4 gives 40 + 4 + 0 = 44.
    auto relay = card (65505, 2, 7);
    relay->XsetBufferBase (40);
    EXPECT_EQ (relay->XgetIOBufferForPhysicalPoint (0), 44);   // whatever the points per card

    auto audio = card (65527, 3, 8);
    audio->XsetBufferBase (0xFFF0);
    // 0xFFF0 is 65520, and 65520 + 2 x 8 + 5 = 65541, which passes the 16-bit range and wraps to
    // 5.
    EXPECT_EQ (audio->XgetIOBufferForPhysicalPoint (5), (0xFFF0 + 21) % 65536);

    // The audio kind follows the definition id; an unknown one is "Card S".
    EXPECT_EQ (card (65527)->XgetCardAudioKind(), 0);
    // The kind selects the family of the audio card: 0 for analog, 1 for AES/EBU and 2 for USB.
    // Direction plays no part in it, as the USB id used here is an output card.
    EXPECT_EQ (card (65515)->XgetCardAudioKind(), 1);
    EXPECT_EQ (card (65512)->XgetCardAudioKind(), 2);
}

TEST_F (CardFixture, the_base_class_has_no_buffer_rule)
{
    // This class supplies the two name functions and no buffer rule, so the call below reaches the
    // base implementation.
    struct Bare : XDSPPhysicalIOCardComponent
    {
        juce::String xmoduleName() const override { return {}; }
        juce::String xlabelFor (bool) const override { return {}; }
    } bare;
    LogCapture log;
    // Without a rule the base returns 0xFFFF and logs one line, so a card kind that forgets to
    // supply a rule can be noticed.
    EXPECT_EQ (bare.XgetIOBufferForPhysicalPoint (3), 0xFFFF);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                error ("XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint: Not handled by child. Error!") }));
}

TEST_F (CardFixture, a_new_point_count_rebuilds_the_points_the_same_count_keeps_them)
{
    auto made = card (65527, 1, 4);
    ASSERT_EQ (made->XgetNumberOfOutputs(), 4);
    // The address is kept to tell whether the point object survives. It is compared, not
    // dereferenced, once the slot has been set again.
    auto* first = made->XgetOutputPoint (0);
    ASSERT_NE (dynamic_cast<XDSPPhysicalAudioIO*> (first), nullptr);

    // The slot changes but the count stays at 4, so the same point objects remain and whatever is
    // attached to them is kept. The name still follows the new slot.
    made->XsetCardSlot (5, 4);
    EXPECT_EQ (made->XgetOutputPoint (0), first);
    EXPECT_EQ (made->XgetName(), "Analog Audio Card S5");

    // A different count rebuilds the points, so pointers obtained before this call must not be
    // used afterwards.
    made->XsetCardSlot (5, 6);
    EXPECT_EQ (made->XgetNumberOfOutputs(), 6);
    // The module's input count follows the card's points even though this input card exposes them
    // as outputs.
    EXPECT_EQ (made->XgetModuleInputCount(), 6);
    EXPECT_EQ (made->XgetPointsPerCard(), 6);
}

TEST_F (CardFixture, card_fields_are_saved_read_back_and_cloned)
{
    // Slot 4 and 3 points differ from the 1 and 1 of the card that reads the text, so a field that
    // is not loaded shows up.
    auto made = card (65522, 4, 3);
    made->XsetTypeOrder (2);
    // The ampersand tests that the override is escaped when written and restored when read.
    made->XsetNameOverride ("A&B");
    made->XsetBufferBase (77);
    const auto text = saved (*made);
    EXPECT_TRUE (text.contains (" Slot=\"4\" PointsPerCard=\"3\" NameOverride=\"A&amp;B\" TypeOrder=\"2\"")) << text;

    auto read = card (65522, 1, 1);
    ASSERT_TRUE (read->XloadXML (*element (text)));
    EXPECT_EQ (read->XgetCardSlot(), 4);
    EXPECT_EQ (read->XgetPointsPerCard(), 3);
    EXPECT_EQ (read->XgetNameOverride(), "A&B");
    EXPECT_EQ (read->XgetTypeOrder(), 2);
    // Writing the loaded card again has to give the same text, which also covers attributes not
    // checked one by one above.
    EXPECT_EQ (saved (*read), text);

    XDSPLogicPhysicalIOCardComponent hardwareStandIn;
    // The links are set so that the clone has something it could copy. The check below expects the
    // copy's hardware link to be null: links to other components belong to the original card and
    // have to be set anew on a copy.
    made->XsetLinkedComponents (&hardwareStandIn, &hardwareStandIn, &hardwareStandIn);
    auto copy = card (65522, 9, 1);
    made->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetBufferBase(), 77);
    EXPECT_EQ (copy->XgetCardSlot(), 4);
    EXPECT_EQ (copy->XgetLinkedHardware(), nullptr);

    LogCapture log;
    // A target that is no card is reported as an error in the log.
    OtherComponent other;
    made->XobjectClone (&other, true);
    EXPECT_TRUE (hasError (log, "XDSPPhysicalIOCardComponent::XobjectClone: Invalid object type!"));
}

TEST_F (CardFixture, channel_refresh_resets_the_linked_components_channels)
{
    // The linked components have 16, 16 and 64 channels, enough for channels 4 to 7 and for the
    // full CPU range of 0 to 63.
    auto hardware = makeModule<XDSPCompilableComponent> (parent, 65518, 1, 16, -1, 2);
    auto system = makeModule<XDSPCompilableComponent> (parent, 65519, 1, 16, -1, 3);
    auto cpu = makeModule<XDSPCompilableComponent> (parent, 65517, 1, 64, -1, 1);
    ResetCounter hardwareResets, systemResets, cpuResets;
    hardware->XaddModuleComponentListener (&hardwareResets);
    system->XaddModuleComponentListener (&systemResets);
    cpu->XaddModuleComponentListener (&cpuResets);

    struct Case
    {
        int id;
        int hardware, system, cpu;
    };
    // Slot 2, 4 points: channels 4 to 7.
    const Case cases[] = {
        { 65527, 4, 4, 0 },    // audio input: hardware and system
        { 65526, 0, 0, 0 },    // audio output: nothing
        { 65522, 4, 0, 0 },    // logic output: hardware
        { 65523, 0, 0, 0 },    // logic input: nothing
        { 65505, 0, 0, 0 },    // relay: nothing
        { 65520, 0, 0, 64 },   // trigger action output: CPU 0-63
    };
    for (const auto& c : cases)
    {
        // The components and their counters are shared by all cases, so the counts have to start
        // from 0 for each card.
        hardwareResets.resets = systemResets.resets = cpuResets.resets = 0;
        auto made = card (c.id, 2, 4);
        made->XsetLinkedComponents (hardware.get(), system.get(), cpu.get());
        // Linking may already reset CPU channels, so that counter is cleared again to measure the
        // refresh alone. The other two are not cleared here, so their expected counts also cover
        // the linking step.
        cpuResets.resets = 0;
        made->XrefreshChannelParameters();
        EXPECT_EQ (hardwareResets.resets, c.hardware) << c.id;
        EXPECT_EQ (systemResets.resets, c.system) << c.id;
        EXPECT_EQ (cpuResets.resets, c.cpu) << c.id;
    }

    // After a rebuild the trigger card resets the CPU channels it no longer covers.
    auto trigger = card (65520, 0, 4);
    trigger->XsetLinkedComponents (hardware.get(), system.get(), cpu.get());
    cpuResets.resets = 0;
    // Growing from 4 to 10 points rebuilds the card. Channels 0 to 9 now belong to it and 10 to 63
    // do not, which makes 54 resets.
    trigger->XsetCardSlot (0, 10);
    EXPECT_EQ (cpuResets.resets, 64 - 10);
}

TEST_F (CardFixture, relabelling_a_point_relays_the_device_point_of_the_kind)
{
    auto made = card (65526, 3, 8);   // analog output card: inputs
    made->XsetTypeOrder (1);
    auto* point = made->XgetInputPoint (2);
    ASSERT_NE (point, nullptr);
    // The label starts at the point, passes through the card and reaches the parent, which records
    // the request.
    ASSERT_TRUE (point->XapplyLabelThroughWalks ("Lobby", false));
    ASSERT_EQ (parent.relayed.size(), 1u);
    const auto& r = parent.relayed.front();
    EXPECT_EQ (r.direction, XIO::XOUTPUT);   // the opposite direction
    EXPECT_EQ (r.pointType, 4);              // the card point type
    // The number depends on the type order and not on the slot: 2 + 8 x 1 = 10. Counting by slot 3
    // would give 2 + 2 x 8 = 18.
    EXPECT_EQ (r.number, 2 + 8 * 1);         // n + points per card x type order
    EXPECT_TRUE (r.byKind);
    EXPECT_EQ (r.text, "Lobby");
    // The point takes the text itself as well; relaying it does not replace the local label.
    EXPECT_EQ (point->XgetLabel(), "Lobby");

    // The trigger action card relays nothing and accepts every label.
    parent.relayed.clear();
    auto trigger = card (65520, 0, 4);
    // Even an empty text is accepted here, which the Dante card in the next test refuses.
    ASSERT_TRUE (trigger->XgetInputPoint (0)->XapplyLabelThroughWalks ("", false));
    EXPECT_TRUE (parent.relayed.empty());
}

TEST_F (CardFixture, the_dante_card_refuses_an_empty_label_and_keeps_the_old_one)
{
    auto dante = card (65524, 31, 4);
    auto* point = dante->XgetInputPoint (1);
    // A known label is set first so that the refusal can be shown to leave it untouched.
    point->XsetLabel ("Stage L");
    juce::String message;
    EXPECT_FALSE (dante->XpropagateConnection (false, point, point, "", message));
    // The reason reaches the caller through the message argument, as the text stored under number
    // 224, with the false result telling the caller to show it.
    EXPECT_EQ (message, XgetMessageText (224));
    EXPECT_EQ (message, "Dante Output label cannot be empty. Please retry.");
    EXPECT_EQ (point->XgetLabel(), "Stage L");

    // Its own points are physical audio points: a text another channel uses passes.
    dante->XgetInputPoint (0)->XsetLabel ("Stage R");
    // The string still holds the refusal text, so it is cleared before checking that a successful
    // call leaves it empty.
    message.clear();
    // Point 0 already carries the label Stage R, and point 1 may still take it: duplicates are
    // allowed among these points.
    EXPECT_TRUE (dante->XpropagateConnection (false, point, point, "Stage R", message));
    EXPECT_TRUE (message.isEmpty());
}

TEST_F (CardFixture, physical_points_write_their_tags_and_read_old_link_children)
{
    struct Row
    {
        int id;
        const char *in, *out, *inOut, *linkTag;
        int linkId;
        int type;
    };
    // Each physical point class has its own three element names, link element and link id. These
    // names are part of the saved format, so a changed one would make existing files unreadable.
    const Row rows[] = {
        { 280014, "PA_IN", "PA_OUT", "PA_INOUT", "LA_LNK", 290000, 14 },
        { 280015, "PL_IN", "PL_OUT", "PL_INOUT", "LL_LNK", 290001, 15 },
        { 280016, "PC_IN", "PC_OUT", "PC_INOUT", "LC_LNK", 290006, 16 },
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<XDSPPhysicalIO> point (dynamic_cast<XDSPPhysicalIO*> (XBaseObject::XcreateObject (row.id, &parent)));
        ASSERT_NE (point, nullptr) << row.id;
        EXPECT_EQ (point->XgetPointType(), row.type);
        EXPECT_EQ (point->XgetLinkObjectID(), row.linkId);
        const juce::String tags[] = { row.in, row.out, row.inOut };
        // The loop index serves as the direction and as the index into tags, so the directions
        // have to keep the values 0, 1 and 2 for in, out and in-out.
        for (int d = 0; d < 3; ++d)
        {
            point->XsetDirection (d);
            // The trailing space makes the match cover the whole tag name; without it PA_IN would
            // also match PA_INOUT.
            EXPECT_TRUE (saved (*point).startsWith ("\n<" + tags[d] + " ")) << saved (*point);
            EXPECT_TRUE (saved (*point).endsWith ("</" + tags[d] + ">"));
        }

        // An output point of an older file: links as children; no DEF_ID and 9999999 skipped.
        const juce::String old = "<" + juce::String (row.out) + " IO=\"1\"><" + row.linkTag + " DEF_ID=\""
                               + juce::String (row.linkId) + "\" SRCID=\"5\" DSTID=\"6\" DSTIDX=\"1\"/><"
                               + row.linkTag + "/><" + row.linkTag + " DEF_ID=\"9999999\"/></" + row.out + ">";
        std::unique_ptr<XDSPPhysicalIO> read (dynamic_cast<XDSPPhysicalIO*> (XBaseObject::XcreateObject (row.id, &parent)));
        ASSERT_TRUE (read->XloadXML (*element (old))) << old;
        // Of the three link children, one has a proper id, one has none and one has 9999999. The
        // last two are skipped without failing the load, so a single link remains.
        EXPECT_EQ (read->XgetOutputLinks().size(), 1);

        // A link of another class would be written back under another element.
        LogCapture log;
        const juce::String wrong = "<" + juce::String (row.out) + " IO=\"1\"><" + row.linkTag
                                 + " DEF_ID=\"290014\"/></" + row.out + ">";
        std::unique_ptr<XDSPPhysicalIO> refused (dynamic_cast<XDSPPhysicalIO*> (XBaseObject::XcreateObject (row.id, &parent)));
        // Unlike the skipped children, a link with an id of another class makes the whole load
        // fail.
        EXPECT_FALSE (refused->XloadXML (*element (wrong)));
        // The message starts with the name of the concrete class, so the expected text is chosen
        // by the point's id.
        EXPECT_TRUE (hasError (log, std::string (row.id == 280014 ? "XDSPPhysicalAudioIO" : row.id == 280015 ? "XDSPPhysicalLogicIO"
                                                                                                         : "XDSPPhysicalControlIO")
                                   + "::XloadXML: Error Adding OLD Link."));
    }
}

TEST_F (CardFixture, physical_point_markers_show_the_link_state_in_the_drawing)
{
    const auto home = morixtest::testHome();
    // This changes a setting shared by the whole process, and it stays changed after the test
    // ends.
    XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();
    struct Row
    {
        int id, direction;
        bool linked;
        std::vector<std::string> markers;   // colour, x range, shape (bar, < or >)
    };
    // Linked points are drawn in 2020a0 and unlinked ones in c0c40, which is 0x0c0c40 without its
    // leading zero. Audio shows a plain bar, logic a triangle, and control a triangle beside a
    // bar. The triangle points right for inputs and left for outputs. In-out logic and control
    // points draw no marker.
    const Row rows[] = {
        { 280014, XIO::XOUTPUT, true, { "2020a0 0..13 bar" } },
        { 280014, XIO::XINPUT, false, { "c0c40 0..13 bar" } },
        { 280015, XIO::XINPUT, true, { "2020a0 0..13 >" } },
        { 280015, XIO::XOUTPUT, false, { "c0c40 0..13 <" } },
        { 280015, XIO::XINOUT, true, {} },
        { 280016, XIO::XOUTPUT, true, { "2020a0 0..4 <", "2020a0 4..13 bar" } },
        { 280016, XIO::XINPUT, false, { "c0c40 0..9 bar", "c0c40 9..13 >" } },
        { 280016, XIO::XINOUT, false, {} },
    };
    int n = 0;
    for (const auto& row : rows)
    {
        std::unique_ptr<XDSPPhysicalIO> point (dynamic_cast<XDSPPhysicalIO*> (XBaseObject::XcreateObject (row.id, &parent)));
        point->XsetDirection (row.direction);
        point->XsetConnected (row.linked);
        FakeDXFPage page (400, 300);
        juce::Point<int> at;
        // The drawing callback runs while the file is being saved. It stores the point's position
        // in the outer variable so that the marker positions can later be given relative to it.
        page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle)
        {
            at = { x + 50, y - 40 };
            juce::Point<int> size (100, 60);
            // A failed ASSERT here leaves the callback and not the test, so the checks on the
            // saved file still run afterwards.
            ASSERT_TRUE (point->XwriteDXFEntities (s, at, size, handle, 0xFF000000u));
        };
        // The counter gives every row its own file, so a drawing from one row cannot be read back
        // for another.
        const auto drawing = home.getChildFile ("physical" + juce::String (n++) + ".dxf");
        ASSERT_TRUE (XDXFWriter::XsaveDXF ({ &page }, drawing.getFullPathName()));
        const auto result = morixtest::readDxfBack (drawing);
        ASSERT_TRUE (result.isObject()) << row.id;
        EXPECT_EQ ((int) result["errors"], 0);
        std::vector<std::string> markers;
        for (const auto& entity : *result["entities"].getArray())
        {
            // Markers are the filled areas of the drawing; outlines and texts are other entity
            // types and are passed over.
            if (entity["type"].toString() != "HATCH")
                continue;
            const auto* box = entity["box"].getArray();
            // A hatch bounded by three lines is a triangle; any other one is taken as a bar.
            const bool triangle = (int) entity["lines"] == 3;
            std::string shape = " bar";
            if (triangle)
            {
                // The apex is the corner on the middle line.
                double apexX = 0;
                // Two corners of the triangle lie at the top and bottom of the box and the third
                // at half its height. With a box from y 0 to 10, the corner at y 5 is the apex.
                for (const auto& p : *entity["points"].getArray())
                    if (std::abs ((double) p[1] - ((double) (*box)[1] + (double) (*box)[3]) / 2) < 0.01)
                        apexX = (double) p[0];
                // An apex on the left edge of the box points left; otherwise it points right. The
                // small tolerance absorbs rounding in the file.
                shape = apexX <= (double) (*box)[0] + 0.01 ? " <" : " >";
            }
            markers.push_back (juce::String::toHexString ((int) entity["color"]).toStdString() + " "
                               + juce::String ((double) (*box)[0] - at.x).toStdString() + ".."
                               + juce::String ((double) (*box)[2] - at.x).toStdString() + shape);
        }
        // The comparison includes the order of the entities, so for a linked control output the
        // triangle at 0 to 4 has to be written before the bar at 4 to 13.
        EXPECT_EQ (markers, row.markers) << row.id << " direction " << row.direction;
    }
}
