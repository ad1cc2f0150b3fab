// DSP IO modules, the feedback module and the action-trigger module.
#include "SchematicTestSupport.h"
#include "dsp/XDSPActionTriggerCompilableComponent.h"
#include "dsp/XDSPFeedbackModuleComponent.h"
#include "dsp/XDSPIOModuleComponent.h"
#include "model/CompileTestSupport.h"
#include "model/XCompilableIO.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XPropertyList.h"
#include <gtest/gtest.h>

using namespace schematictest;

namespace
{
    // The library is declared first, so it is built before the parent and destroyed after it. The
    // parent records in its relayed list each label change passed up to it, which the relabelling
    // test reads.
    struct IOFixture : ::testing::Test
    {
        Library definitions { schematicLibrary() };
        LabelParent parent;
    };

    // Sets buffer ids directly, so a netlist test can choose them without running the allocation.
    // Values are matched to points by index. An index without a point, or a point of another type,
    // is skipped silently, so a list that is too long does not fail the test by itself.
    void setBuffers (XCompilableComponent& m, std::vector<int> inputs, std::vector<int> outputs)
    {
        for (size_t i = 0; i < inputs.size(); ++i)
            if (auto* point = xasPoint (m.XgetInputPoint ((int) i)))
                point->XsetOutputIOBuffer ((juce::uint16) inputs[i]);
        for (size_t i = 0; i < outputs.size(); ++i)
            if (auto* point = xasPoint (m.XgetOutputPoint ((int) i)))
                point->XsetOutputIOBuffer ((juce::uint16) outputs[i]);
    }
}

// The class is shared by all these ids, so the kind has to follow from the id given to
// XcreateObject. The other tests rely on this mapping: 116 and 117 are kind 4, 63 and 64 are kind
// 2.
TEST_F (IOFixture, each_io_module_class_carries_its_kind)
{
    const std::pair<std::vector<int>, int> kinds[] = {
        { { 3, 4, 116, 117 }, 4 }, { { 63, 64 }, 2 }, { { 73, 74, 118, 119, 121 }, 5 }, { { 122, 123 }, 8 }
    };
    for (const auto& [ids, kind] : kinds)
        for (int id : ids)
        {
            // The caller owns the created object even though a parent is passed in, hence the
            // unique_ptr.
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, &parent));
            auto* module = dynamic_cast<XDSPIOModuleComponent*> (made.get());
            ASSERT_NE (module, nullptr) << id;
            EXPECT_EQ (module->XgetIOKind(), kind) << id;
            EXPECT_FALSE (module->XisDeletable());
        }
    std::unique_ptr<XBaseObject> cpu (XBaseObject::XcreateObject (65517, &parent));
    EXPECT_NE (dynamic_cast<XDSPActionTriggerCompilableComponent*> (cpu.get()), nullptr);
    std::unique_ptr<XBaseObject> feedback (XBaseObject::XcreateObject (64000, &parent));
    EXPECT_NE (dynamic_cast<XDSPFeedbackModuleComponent*> (feedback.get()), nullptr);
}

TEST_F (IOFixture, the_schematic_hands_the_counts_to_the_modules_of_the_kind)
{
    auto schematic = makeSchematic (1);
    auto* input = addModule<XDSPIOModuleComponent> (*schematic, 116, 2);
    auto* output = addModule<XDSPIOModuleComponent> (*schematic, 117, 2);
    auto* network = addModule<XDSPIOModuleComponent> (*schematic, 63, 2);
    ASSERT_TRUE (input && output && network);

    // Kind 4 reaches modules 116 and 117 but not 63, which is kind 2. Each module takes only the
    // count for its own direction and leaves the other at 0, so reading the counts back has to
    // combine both modules to get 6 and 10.
    schematic->XsetIOModuleChannelCounts (4, 6, 10);
    EXPECT_EQ (input->XgetActiveInputCount(), 6);    // a source takes the input count
    EXPECT_EQ (input->XgetActiveOutputCount(), 0);
    EXPECT_EQ (output->XgetActiveOutputCount(), 10);
    EXPECT_EQ (output->XgetActiveInputCount(), 0);
    EXPECT_EQ (network->XgetActiveInputCount(), 0);  // another kind
    int in = 0, out = 0;
    schematic->XgetIOModuleChannelCounts (4, in, out);
    EXPECT_EQ (in, 6);
    EXPECT_EQ (out, 10);

    // Copied by clones, never saved.
    std::unique_ptr<XDSPIOModuleComponent> copy (dynamic_cast<XDSPIOModuleComponent*> (XBaseObject::XcreateObject (117, &parent)));
    // The active count is state of the running document: a clone carries it on, while a save and
    // load brings it back to 0, so it has to be handed out again after loading.
    output->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetActiveOutputCount(), 10);
    std::unique_ptr<XDSPIOModuleComponent> read (dynamic_cast<XDSPIOModuleComponent*> (XBaseObject::XcreateObject (117, &parent)));
    ASSERT_TRUE (read->XloadXML (*element (saved (*output))));
    EXPECT_EQ (read->XgetActiveOutputCount(), 0);
}

// The active output count replaces NUM_IN only when it is nonzero and differs from it. The number
// of parameter entries shows which of the two was used, since each channel adds one.
TEST_F (IOFixture, older_family_parameter_channels_follow_the_active_output_count)
{
    struct Case
    {
        int active;
        int expectedEntries;
    };
    // NUM_IN 8: 0 or 8 active give 8 channels; 12 (not NUM_IN_IO) gives 12.
    for (const auto& c : { Case { 0, 8 }, Case { 8, 8 }, Case { 12, 12 } })
    {
        auto module = makeModule<XDSPIOModuleComponent> (parent, 4, 0, 8);
        ASSERT_NE (module, nullptr);
        module->XsetActiveOutputCount (c.active);
        XDSPHalvorinNetlist::Ptr netlist = new XDSPHalvorinNetlist();
        // The header has to be set up before the module writes its parameters into the netlist.
        netlist->XinitializeNetlistHeader (42, 1);
        int parameters = 0, meters = 0;
        ASSERT_TRUE (module->XwriteNetlistParam (parameters, meters, netlist.get()));
        EXPECT_EQ (parameters, c.expectedEntries) << c.active;
    }
}

TEST_F (IOFixture, older_family_io_modules_offer_no_count_choices)
{
    for (int dspType : { 0, 1 })
    {
        auto module = makeModule<XDSPIOModuleComponent> (parent, 4, dspType, 2);
        XPropertyList list;
        ASSERT_TRUE (module->XgetPropertyList (list, true, true));
        ASSERT_TRUE (list.XisPresent (10));
        // One expectation serves both families: row 10 must have no choices for type 0 and must
        // have some for type 1. Row 11 has none in either case.
        EXPECT_EQ (list.XgetRow (10)->XgetChoiceTexts().isEmpty(), dspType == 0) << dspType;
        EXPECT_TRUE (list.XgetRow (11)->XgetChoiceTexts().isEmpty());
    }
}

// An input point of the module stands for an output of the device, so the relay reports the
// opposite direction. The point type it carries is the module's IO kind, 4 for module 117, and not
// the type of the point itself. Exactly one relay is expected for one change.
TEST_F (IOFixture, relabelling_relays_the_device_point_of_the_io_kind)
{
    auto module = makeModule<XDSPIOModuleComponent> (parent, 117, 1, 3);
    ASSERT_NE (module, nullptr);
    auto* point = module->XgetInputPoint (2);
    ASSERT_TRUE (point->XapplyLabelThroughWalks ("Zone", false));
    ASSERT_EQ (parent.relayed.size(), 1u);
    EXPECT_EQ (parent.relayed[0].direction, XIO::XOUTPUT);
    EXPECT_EQ (parent.relayed[0].pointType, 4);
    EXPECT_EQ (parent.relayed[0].number, point->XgetNumber());
    EXPECT_TRUE (parent.relayed[0].byKind);
}

// Inputs alternate between audio and logic, so three channels give six points, with audio at the
// even indexes. Only audio points are held to the label rules: the logic point may repeat "Mic". A
// point is compared with the other audio points and not with itself, so audio0 may be given its
// own label again.
TEST_F (IOFixture, the_network_module_refuses_empty_and_duplicate_audio_labels)
{
    auto module = makeModule<XDSPIOModuleComponent> (parent, 64, 1, 3);   // audio and logic input per channel
    ASSERT_EQ (module->XgetNumberOfInputs(), 6);
    auto* audio0 = module->XgetInputPoint (0);
    auto* logic0 = module->XgetInputPoint (1);
    auto* audio1 = module->XgetInputPoint (2);
    ASSERT_EQ (audio0->XgetPointType(), 0);
    ASSERT_EQ (logic0->XgetPointType(), 1);
    audio0->XsetLabel ("Mic");

    struct Case
    {
        XIO* point;
        const char* text;
        bool accepted;
        juce::String message;
    };
    const Case cases[] = {
        { audio1, "", false, "Dante Output label cannot be empty. Please retry." },
        { audio1, "Mic", false, "Detected duplicate label name for Dante output channels :Mic" },
        { logic0, "Mic", true, {} },
        { audio1, "Mic 2", true, {} },
        { audio0, "Mic", true, {} },
    };
    for (const auto& c : cases)
    {
        // A new string for each case, so that an accepted label is also checked to leave no
        // message behind.
        juce::String message;
        EXPECT_EQ (module->XpropagateConnection (false, c.point, c.point, c.text, message), c.accepted) << c.text;
        EXPECT_EQ (message, c.message) << c.text;
    }
    // A default label counts when no label is set.
    audio1->XsetDefaultLabel ("Ch 2");
    juce::String message;
    EXPECT_FALSE (module->XpropagateConnection (false, audio0, audio0, "Ch 2", message));
}

// Two of the four points are active, which is enough for the frame label to be drawn.
TEST_F (IOFixture, the_drawing_marks_the_active_points)
{
    auto module = makeModule<XDSPIOModuleComponent> (parent, 117, 1, 4);
    module->XsetActiveOutputCount (2);
    juce::MemoryOutputStream out;
    juce::Point<int> origin (0, 1000), size (100, 100);
    int handle = 1000;
    ASSERT_TRUE (module->XsaveDXF (out, origin, size, handle));
    const auto text = out.toString();
    // The label may be written as plain text or as \U+ code points, and either form is accepted.
    EXPECT_TRUE (text.contains ("Active Physical IO") || text.contains ("\\U+0041\\U+0063\\U+0074\\U+0069\\U+0076\\U+0065"));
    // A module with no active count draws no frame label.
    auto idle = makeModule<XDSPIOModuleComponent> (parent, 117, 1, 4);
    // This module has the same id and point count but no active count, so a smaller drawing shows
    // that the active markings were left out.
    juce::MemoryOutputStream idleOut;
    ASSERT_TRUE (idle->XsaveDXF (idleOut, origin, size, handle));
    EXPECT_LT (idleOut.getDataSize(), out.getDataSize());
}

// --- feedback module ------------------------------------------------------------------------------

TEST_F (IOFixture, the_feedback_module_counts_as_two_modules_one_per_core)
{
    auto feedback = makeModule<XDSPFeedbackModuleComponent> (parent, 64000, 1, 4);
    ASSERT_NE (feedback, nullptr);
    ASSERT_EQ (feedback->XgetNumberOfInputs(), 4);
    int modules = 0, entries = 0;
    ASSERT_TRUE (feedback->XcompileInitialization (modules, entries));
    EXPECT_EQ (modules, 2);
    EXPECT_EQ (entries, 2 * (4 + 4 + 1));

    int perCoreModules[2] = { 0, 0 }, perCoreEntries[2] = { 0, 0 };
    // Each call counts for one core only and the module remembers which comes next: the first call
    // fills index 0 and the second index 1. A caller has to call it twice to get the full count.
    feedback->XcountPerCore (perCoreModules, perCoreEntries);
    EXPECT_EQ (perCoreModules[0], 1);
    EXPECT_EQ (perCoreModules[1], 0);
    feedback->XcountPerCore (perCoreModules, perCoreEntries);
    EXPECT_EQ (perCoreModules[1], 1);
    EXPECT_EQ (perCoreEntries[0], 9);
    EXPECT_EQ (perCoreEntries[1], 9);
}

// Successive calls write to successive cores, so the order of the two calls matters. Core 1 moves
// the input buffers into 128 + i, and core 0 moves 128 + i to the output buffers, which is how a
// signal passes between the two records.
TEST_F (IOFixture, the_feedback_module_writes_one_record_on_each_core)
{
    auto feedback = makeModule<XDSPFeedbackModuleComponent> (parent, 64000, 1, 4);
    int modules = 0, entries = 0;
    ASSERT_TRUE (feedback->XcompileInitialization (modules, entries));
    // The ids with 0x1000 set go through the audio map when the record is written, while the small
    // ones are written as they are. One of each is placed among the inputs and outputs to cover a
    // lookup that succeeds and one that finds nothing.
    setBuffers (*feedback, { 0x21, 0x22, 0x23, 0x1004 }, { 0x31, 0x32, 0x1005, 0x34 });

    XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
    netlist->XinitializeNetlistHeader (42, 2);
    XDSPCompilableComponent::IdMap audio, logic;
    audio.set (0x1005, 9);   // 0x1004 is absent: 0
    const auto start0 = netlist->XgetNetlistPos (0), start1 = netlist->XgetNetlistPos (1);
    const auto end0 = feedback->XwriteNetlistData (netlist.get(), true, audio, logic);
    const auto end1 = feedback->XwriteNetlistData (netlist.get(), true, audio, logic);
    EXPECT_EQ (end0, netlist->XgetNetlistPos (0));
    EXPECT_EQ (end1, netlist->XgetNetlistPos (1));
    const auto* data = netlist->XgetBuffer();
    // Core 0: 150, 4, 4, 0, then 128 + i and output buffer i (no bit 15).
    EXPECT_EQ (hexOf (data + start0, (size_t) (end0 - start0)),
               "00 96 00 04 00 04 00 00 00 80 00 31 00 81 00 32 00 82 00 09 00 83 00 34");
    // Core 1: input buffer i, then 128 + i.
    EXPECT_EQ (hexOf (data + netlist->XgetCoreRegionSize() + start1, (size_t) (end1 - start1)),
               "00 96 00 04 00 04 00 00 00 21 00 80 00 22 00 81 00 23 00 82 00 00 00 83");

    XDSPCompilableComponent::IdMap none;
    LogCapture log;
    // Without a netlist the call must log and return 0 before it touches any buffer.
    EXPECT_EQ (feedback->XwriteNetlistData (nullptr, false, none, none), 0);
    EXPECT_TRUE (hasError (log, "XDSPFeedbackModuleComponent::XwriteNetlistData: null netlist parameter"));
}

// A normal module runs one hop after its latest input. The feedback module breaks that chain by
// taking hop 1 whatever feeds it, and its output buffers then have to stay reserved, because they
// are not given back when buffers are released.
TEST_F (IOFixture, the_feedback_module_has_hop_one_and_keeps_its_buffers)
{
    compiletest::CurrentAllocators allocators;
    auto schematic = makeSchematic (1, 2);
    auto* upstream = addModule<XDSPCompilableComponent> (*schematic, 20, 1, 10, 10);
    auto* feedback = addModule<XDSPFeedbackModuleComponent> (*schematic, 64000, 1, 200, 10);
    auto* downstream = addModule<XDSPCompilableComponent> (*schematic, 20, 1, 400, 10);
    ASSERT_TRUE (upstream && feedback && downstream);
    ASSERT_NE (upstream->XgetOutputPoint (0)->XcreateNewOutputLink (upstream->XgetComponentID(), 0,
                                                                     feedback->XgetComponentID(), 0), nullptr);
    ASSERT_NE (feedback->XgetOutputPoint (0)->XcreateNewOutputLink (feedback->XgetComponentID(), 0,
                                                                     downstream->XgetComponentID(), 0), nullptr);
    int modules = 0, entries = 0;
    // The cast gives the three pointers one common type, without which the braced list does not
    // compile. Initialization has to run on all of them before the compile below. The total of 4
    // is one for each plain module and two for the feedback module.
    for (XDSPCompilableComponent* m : { upstream, static_cast<XDSPCompilableComponent*> (feedback), downstream })
        ASSERT_TRUE (m->XcompileInitialization (modules, entries));
    EXPECT_EQ (modules, 4);

    // The input is fed at hop 7; the feedback module still takes hop 1.
    xasPoint (upstream->XgetOutputPoint (0))->XsetOutputHopCount (7);
    EXPECT_TRUE (feedback->XcompileObject());
    EXPECT_EQ (feedback->XgetModuleHopCount(), 1);
    EXPECT_EQ (downstream->XgetModuleHopCount(), 2);
    EXPECT_TRUE (feedback->XcheckLoop (feedback, 0, 1));

    juce::Array<XDSPCompilableComponent*> order;
    int count = 0;
    juce::uint16 highestAudio = 0, highestLogic = 0;
    feedback->XassignIOBufferAtHop (1, order, count, highestAudio, highestLogic);
    EXPECT_EQ (count, 1);
    ASSERT_EQ (order.size(), 1);
    auto* output = xasPoint (feedback->XgetOutputPoint (0));
    EXPECT_EQ (output->XgetIOBuffer(), 0x1002);   // the allocator's first free id
    // Releasing must leave the id in place, otherwise another module could be given the buffer
    // while the feedback output still uses it.
    feedback->XreleaseIOBuffers();
    EXPECT_EQ (output->XgetIOBuffer(), 0x1002);

    LogCapture log;
    // The module sits at hop 1, so a request for hop 3 is refused with an error.
    feedback->XassignIOBuffer (3, highestAudio, highestLogic);
    EXPECT_TRUE (hasError (log, "XDSPFeedbackModuleComponent::XassignIOBuffer: coding logic issue. Calling assign IO "
                                "buffer at wrong hop count!"));
    // The hop is the right one this time, so only the readiness check can refuse. Neither refused
    // call may change the id assigned earlier.
    feedback->XsetReadyForAssignment (false);
    feedback->XassignIOBuffer (1, highestAudio, highestLogic);
    EXPECT_TRUE (hasError (log, "XDSPFeedbackModuleComponent::XassignIOBuffer: Module not ready for assignment"));
    EXPECT_EQ (output->XgetIOBuffer(), 0x1002);

    // Used outputs get a local id in the audio map, whatever the cores.
    XDSPCompilableComponent::IdMap audio, logic;
    int nextAudio = 40, nextLogic = 0;
    // Local ids are handed out from the counter passed in: the connected output 0x1002 takes 40,
    // and the counter moves on to 41 for the next module.
    feedback->XreMapInterCoreIOBuffers (audio, nextAudio, logic, nextLogic);
    EXPECT_EQ (audio[0x1002], 40);
    EXPECT_EQ (nextAudio, 41);

    // Removes the links made at the start while all three modules still exist, before the
    // schematic goes out of scope.
    for (auto* child : schematic->XgetChildren())
        if (auto* m = dynamic_cast<XConnectivityComponent*> (child))
            m->XdisconnectAll();
}
