// The compilable DSP module: its attributes, clone, rows and compile passes.
#include "DSPTestSupport.h"
#include "model/CompileTestSupport.h"
#include "records/XPropertyList.h"
#include <gtest/gtest.h>

using namespace dsptest;
using morixtest::fakes::FakeCompilableModule;

namespace
{
    // Ids tie the tests to their point layouts: 8 has one input and one output per repetition, 9
    // has inputs but no outputs, 10 has three outputs of types 0, 1 and 2 but no inputs.
    std::vector<std::string> library()
    {
        return {
            definition (8, "Gain", "IS_SIGNAL_SOURCE=\"TRUE\"",
                        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1_TO_64=\"TRUE\"/>"),
            definition (9, "Sink", "IS_SIGNAL_OUTPUT=\"TRUE\"", "<IO G_1_T_0_IN=\"1\"/>"),
            definition (10, "Source", "", "<IO G_1_T_0_OUT=\"1\" G_1_T_1_OUT=\"1\" G_1_T_2_OUT=\"1\"/>"),
        };
    }

    // Members are destroyed in reverse order, so the modules in owned go first, while the document
    // they point to and the definitions still exist. Keep that declaration order when adding
    // members.
    struct CompilableFixture : ::testing::Test
    {
        Library definitions { library() };
        TestContainer document;
        // Linked modules live here, so that they are unlinked before any is deleted.
        std::vector<std::unique_ptr<XBaseObject>> owned;

        // The document gets a plain pointer and the fixture takes ownership, so the returned
        // pointer stays valid until the fixture ends. Modules that get linked to each other belong
        // here rather than in a local unique_ptr.
        template <class T>
        T* keep (std::unique_ptr<T> object)
        {
            auto* raw = object.get();
            document.children.push_back (raw);
            owned.emplace_back (std::move (object));
            return raw;
        }

        ~CompilableFixture() override
        {
            // Links are undone in a pass of their own, while every kept module is alive; a link
            // undone during destruction could reach a neighbour that is already gone.
            for (auto* c : document.children)
                if (auto* m = dynamic_cast<XConnectivityComponent*> (c))
                    m->XdisconnectAll();
            // owned is destroyed before document, so the list is emptied here to keep the document
            // from holding pointers to deleted modules.
            document.children.clear();
        }
    };

    // Exposes the point counts so that a test can make them disagree with the arrays.
    class Skewed : public XDSPCompilableComponent
    {
    public:
        // Only the counts move; no point is added, so each count ends one above the size of its
        // array.
        void skew() { ++xnumInputs; ++xnumOutputs; }
        void unskew() { --xnumInputs; --xnumOutputs; }
    };
}

TEST_F (CompilableFixture, CoreMipsAndMemoryAttributes)
{
    auto m = makeModule (document, 8, 1, 1, 0);
    ASSERT_NE (m, nullptr);
    const auto text = saved (*m, false);
    EXPECT_TRUE (text.contains (" NUM_FRQ=\"0\" CORE=\"0\" MIPS=\"0\" Memory=\" 0 0 0 0 0 0 0\">")) << text;

    auto read = makeModule (document, 8, 1, 1, 0);
    ASSERT_NE (read, nullptr);
    // Mixed spaces, a tab and a newline separate the numbers, and nine are given for seven places:
    // 1.5 to 7 are kept, 8 and 9 are dropped.
    ASSERT_TRUE (read->XloadXML (*element ("<COMPONENT DEF_ID=\"8\" CORE=\"1\" MIPS=\"12.5\""
                                           " Memory=\"  1.5\t2\n3 4 5 6 7 8 9\"/>")));
    EXPECT_EQ (read->XgetCoreNumber(), 1);
    EXPECT_EQ (read->XgetCoreID(), 1);
    EXPECT_DOUBLE_EQ (read->XgetMIPSShare(), 12.5);
    EXPECT_EQ (read->XgetMemoryShares(), (XDSPCompilableComponent::Shares { 1.5, 2, 3, 4, 5, 6, 7 }));
    // Saving writes the list in one fixed form, a space before each number, whatever whitespace
    // was read.
    const auto again = saved (*read, false);
    EXPECT_TRUE (again.contains (" CORE=\"1\" MIPS=\"12.5\" Memory=\" 1.5 2 3 4 5 6 7\">")) << again;

    auto copy = makeModule (document, 8, 1, 1, 0);
    ASSERT_NE (copy, nullptr);
    read->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetCoreNumber(), 1);
    EXPECT_DOUBLE_EQ (copy->XgetMIPSShare(), 12.5);
    EXPECT_EQ (copy->XgetMemoryShares(), read->XgetMemoryShares());

    auto defaults = makeModule (document, 8, 1, 1, 0);
    ASSERT_NE (defaults, nullptr);
    // With CORE absent the core stays 0, and a list shorter than seven fills from the front and
    // leaves the remaining shares at 0.
    ASSERT_TRUE (defaults->XloadXML (*element ("<COMPONENT DEF_ID=\"8\" Memory=\"9\"/>")));
    EXPECT_EQ (defaults->XgetCoreNumber(), 0);
    EXPECT_EQ (defaults->XgetMemoryShares(), (XDSPCompilableComponent::Shares { 9, 0, 0, 0, 0, 0, 0 }));

    XPropertyList list;
    read->XgetPropertyList (list, true, true);
    // The core row is one-based while the stored number is zero-based, so core 1 shows as 2.
    EXPECT_EQ ((int) list.XgetRow (60)->XgetValue(), 2);
    EXPECT_DOUBLE_EQ ((double) list.XgetRow (61)->XgetValue(), 12.5);
    // Rows 62 to 68 hold the seven shares in order. The first is 1.5, and the others equal their
    // index plus one, such as 2 in row 63 and 7 in row 68.
    for (int m = 0; m < 7; ++m)
        EXPECT_DOUBLE_EQ ((double) list.XgetRow (62 + m)->XgetValue(), m == 0 ? 1.5 : m + 1.0);
}

TEST_F (CompilableFixture, SignalFlagsAndARebuildTellTheModuleListeners)
{
    auto gain = makeModule (document, 8, 1, 1, 0);
    ASSERT_NE (gain, nullptr);
    auto sink = makeModule (document, 9, 1, 1, 0);
    ASSERT_NE (sink, nullptr);
    EXPECT_TRUE (gain->XisSignalSource());
    EXPECT_FALSE (gain->XisSignalOutput());
    EXPECT_TRUE (sink->XisSignalOutput());

    // Keeping the module pointers instead of a number lets one comparison check both how often the
    // listener was called and for which module.
    struct Counter : XModuleComponentListener
    {
        void XcurrentValueUpdatedHandler (int, bool) override {}
        void XmoduleLayoutChangedHandler (int) override {}
        void XmoduleResourceChangedHandler (XBaseObject* m) override { modules.push_back (m); }
        std::vector<XBaseObject*> modules;
    } schematic;
    // Registered after the module was built, so only the change to three inputs is recorded. That
    // rebuild reports once, not once per new point.
    gain->XaddModuleListener (&schematic);
    gain->XsetNumberOfInputs (3);
    EXPECT_EQ (schematic.modules, std::vector<XBaseObject*> { gain.get() });
    EXPECT_EQ (gain->XgetNumberOfInputs(), 3);
}

TEST_F (CompilableFixture, CompileInitializationCountsAndChecks)
{
    LogCapture log (1);
    // A side without points counts as large as the other side: id 9 has 3 inputs and no outputs, 3
    // + 3 + 1 = 7; id 10 has 2 x 3 outputs and no inputs, 6 + 6 + 1 = 13; id 8 has two of each, 2
    // + 2 + 1 = 5.
    struct Row { int id; int numIn; int entries; };
    // a + b + 1: a the inputs (or the outputs), b the outputs (or the inputs).
    const Row rows[] = { { 9, 3, 7 }, { 10, 2, 13 }, { 8, 2, 5 } };
    for (const auto& row : rows)
    {
        auto m = makeModule (document, row.id, 1, row.numIn, 0);
        // Starting above zero shows that the call adds to the running totals of earlier modules
        // and does not overwrite them.
        int modules = 4, entries = 10;
        ASSERT_TRUE (m->XcompileInitialization (modules, entries)) << row.id;
        EXPECT_EQ (modules, 5);
        EXPECT_EQ (entries, 10 + row.entries) << row.id;
        EXPECT_EQ (m->XgetModuleHopCount(), -1);
        // A module without inputs has nothing to wait for, so id 10 is known at once, while ids 8
        // and 9 are not.
        EXPECT_EQ (m->XareInputsKnown(), m->XgetNumberOfInputs() == 0) << row.id;

        // The arrays are indexed by core number. With the module moved to core 1, both totals of
        // core 0 have to stay at zero.
        int perCoreModules[2] = { 0, 0 }, perCoreEntries[2] = { 0, 0 };
        m->XsetCoreNumber (1);
        EXPECT_TRUE (m->XcountPerCore (perCoreModules, perCoreEntries));
        EXPECT_EQ (perCoreModules[1], 1);
        EXPECT_EQ (perCoreEntries[1], row.entries);
        EXPECT_EQ (perCoreModules[0] + perCoreEntries[0], 0);
    }
    // The next check compares the whole log, so the log must still be empty here.
    EXPECT_TRUE (errorsOf (log).empty());

    Skewed skewed;
    skewed.XsetParent (&document);
    skewed.XsetObjectID (8);
    skewed.XobjectInitialize();
    skewed.XsetNumberOfInputs (1);
    skewed.skew();
    int modules = 0, entries = 0;
    // A count that disagrees with its array is logged, one line per side, but does not stop the
    // pass: the call still answers true.
    EXPECT_TRUE (skewed.XcompileInitialization (modules, entries));
    // Puts the counts back in step with the arrays before the module is used again or destroyed.
    skewed.unskew();
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XDSPCompilableComponent::XcompileInitialization: Input point array size invalid"),
                                   error ("XDSPCompilableComponent::XcompileInitialization: Output point array size invalid") }));

    log.clear();
    // Without a parent or an object id no definition can be found, and that, unlike a wrong count,
    // makes the pass fail.
    XDSPCompilableComponent orphan;
    orphan.XobjectInitialize();
    EXPECT_FALSE (orphan.XcompileInitialization (modules, entries));
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XDSPCompilableComponent::XcompileInitialization: Connot obtain module definition!") }));
}

TEST_F (CompilableFixture, AssignmentAtTheModulesHopOnly)
{
    compiletest::CurrentAllocators allocators;
    auto m = makeModule (document, 10, 1, 1, 0);
    ASSERT_NE (m, nullptr);
    int modules = 0, entries = 0;
    // Initialization sets the hop count to -1, so it has to run before the hop count is set to 2.
    m->XcompileInitialization (modules, entries);
    m->XsetModuleHopCount (2);
    juce::Array<XDSPCompilableComponent*> order;
    int count = 0;
    juce::uint16 audio = 0, logic = 0;
    // Hop 1 is not this module's hop: nothing is counted, appended or assigned.
    m->XassignIOBufferAtHop (1, order, count, audio, logic);
    EXPECT_EQ (count, 0);
    EXPECT_TRUE (order.isEmpty());
    EXPECT_FALSE (m->XisReadyForAssignment());

    m->XassignIOBufferAtHop (2, order, count, audio, logic);
    EXPECT_EQ (count, 1);
    EXPECT_EQ (order, juce::Array<XDSPCompilableComponent*> { m.get() });
    // Unconnected outputs write to the empty-output buffers.
    EXPECT_EQ (xasPoint (m->XgetOutputPoint (0))->XgetIOBuffer(), 0x1001);
    EXPECT_EQ (xasPoint (m->XgetOutputPoint (1))->XgetIOBuffer(), 0x2001);
    // The last two arguments start at 0 and come back holding the audio and the logic buffer id
    // given to the outputs.
    EXPECT_EQ (audio, 0x1001);
    EXPECT_EQ (logic, 0x2001);
}

TEST_F (CompilableFixture, RemapsOfInterCoreAndAllOutputs)
{
    LogCapture log (1);
    auto* source = keep (makeModule (document, 10, 1, 1, 0, 5));   // outputs: audio, logic, network audio
    auto& sameCore = *keep (std::make_unique<FakeCompilableModule>());
    auto& otherCore = *keep (std::make_unique<FakeCompilableModule>());
    int id = 6;
    // The loop order gives sameCore id 6 and otherCore id 7, the ids that the links below name.
    // Each gets an audio input at index 0 and a logic input at index 1.
    for (auto* f : { &sameCore, &otherCore })
    {
        f->XsetParent (&document);
        f->XobjectInitialize();
        f->XsetComponentID ((juce::uint16) id++);
        f->XbuildPoints ("al", "");
        f->XsetOwner (&document);
    }
    otherCore.core = 1;
    ASSERT_NE (source->XgetOutputPoint (0)->XcreateNewOutputLink (5, 0, 7, 0), nullptr);   // audio to core 1
    ASSERT_NE (source->XgetOutputPoint (1)->XcreateNewOutputLink (5, 1, 6, 1), nullptr);   // logic on core 0
    // No assignment pass runs in this test, so the buffer ids that serve as map keys are set by
    // hand.
    xasPoint (source->XgetOutputPoint (0))->XsetOutputIOBuffer (0x1005);
    xasPoint (source->XgetOutputPoint (1))->XsetOutputIOBuffer (0x2007);
    // A used compilable point of another type: logged.
    auto* network = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, source));
    network->XsetDirection (XIO::XOUTPUT);
    network->XsetPointType (2);
    // Marked as connected without a real link, so that the point counts as used and its type is
    // what gets judged.
    network->XsetConnected (true);
    source->XappendOutputPoint (network);

    XDSPCompilableComponent::IdMap audioMap, logicMap;
    // Separate starting values show which counter an id came from.
    int nextAudio = 100, nextLogic = 200;
    source->XreMapInterCoreIOBuffers (audioMap, nextAudio, logicMap, nextLogic);
    // Only the audio output feeds a module on another core, so 0x1005 becomes 100 and the counter
    // moves to 101. The logic link stays on core 0 and gets no entry.
    EXPECT_EQ (audioMap.size(), 1);
    EXPECT_EQ (audioMap[0x1005], 100);
    EXPECT_EQ (logicMap.size(), 0);
    EXPECT_EQ (nextAudio, 101);
    // Already mapped: kept.
    source->XreMapInterCoreIOBuffers (audioMap, nextAudio, logicMap, nextLogic);
    EXPECT_EQ (nextAudio, 101);

    XDSPCompilableComponent::IdMap allAudio, allLogic;
    int a = 0, l = 0;
    source->XreMapAllOutputIOBuffers (allAudio, a, allLogic, l);
    EXPECT_EQ (allAudio[0x1005], 0);
    EXPECT_EQ (allLogic[0x2007], 0);
    // Zero is the first id handed out, so it is the counters at 1 that show an entry was made for
    // each type.
    EXPECT_EQ (a, 1);
    EXPECT_EQ (l, 1);

    const auto errors = errorsOf (log);
    // Searched for rather than compared as a whole list, since the passes above may log other
    // lines too.
    EXPECT_NE (std::find (errors.begin(), errors.end(),
                          error ("XDSPCompilableComponent::XreMapAllOutputIOBuffers: Invalid point type!")), errors.end());

    // A used point in the output array that is not an output.
    log.clear();
    auto* inOut = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, source));
    inOut->XsetDirection (XIO::XINOUT);
    inOut->XsetConnected (true);
    source->XappendOutputPoint (inOut);
    source->XreMapAllOutputIOBuffers (allAudio, a, allLogic, l);
    const auto lines = errorsOf (log);
    EXPECT_NE (std::find (lines.begin(), lines.end(),
                          error ("XCompilableIO::XisConnectedToDifferentCore: Invalid IO point behaviour!")), lines.end());
}
