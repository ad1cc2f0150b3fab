// Numbering, buffer assignment and release over graphs of small modules, and
// the loop check.
#include "model/CompileTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <functional>

using namespace compiletest;

namespace
{
    using Events = std::vector<std::string>;

    // S (source) fans out to A and B; A and B join in J, whose third input
    // stays unconnected; B's second output feeds both inputs of D.
    struct Graph : ::testing::Test
    {
        Schematic schematic;
        FakeCompilableModule& s = schematic.add ("S", "a", "a");
        FakeCompilableModule& a = schematic.add ("A", "a", "a");
        FakeCompilableModule& b = schematic.add ("B", "a", "aa");
        FakeCompilableModule& j = schematic.add ("J", "aaa", "a");
        FakeCompilableModule& d = schematic.add ("D", "aa", "");

        void SetUp() override
        {
            s.signalSource = true;
            Schematic::link (s, 0, a, 0);
            Schematic::link (s, 0, b, 0);
            Schematic::link (a, 0, j, 0);
            Schematic::link (b, 0, j, 1);
            Schematic::link (b, 1, d, 0);
            Schematic::link (b, 1, d, 1);
            for (auto* m : { &s, &a, &b, &j, &d })
                m->counted = true;
            schematic.initialise();
        }

        std::vector<int> hops() const
        {
            return { s.XgetModuleHopCount(), a.XgetModuleHopCount(), b.XgetModuleHopCount(), j.XgetModuleHopCount(),
                     d.XgetModuleHopCount() };
        }
        std::vector<int> calls() const
        {
            return { s.compileCalls, a.compileCalls, b.compileCalls, j.compileCalls, d.compileCalls };
        }
    };
}

TEST_F (Graph, NumbersEachModuleOnceAnUpstreamModuleReachesIt)
{
    // A reaches J before B is numbered: J answers false, so do A and S; B then
    // numbers J. D is asked once although two links lead there.
    EXPECT_FALSE (s.XcompileObject());
    EXPECT_EQ (hops(), (std::vector<int> { 1, 2, 2, 3, 3 }));
    EXPECT_EQ (calls(), (std::vector<int> { 1, 1, 1, 2, 1 }));
    EXPECT_FALSE (a.XisCompiled());
    EXPECT_TRUE (b.XisCompiled());
    EXPECT_TRUE (j.XisCompiled());
    EXPECT_EQ (Schematic::in (j, 0)->XgetInputHopCount(), 2);
    EXPECT_EQ (Schematic::in (j, 1)->XgetInputHopCount(), 2);
    EXPECT_EQ (Schematic::in (j, 2)->XgetHopCount(), -1);
    EXPECT_EQ (Schematic::in (d, 1)->XgetInputHopCount(), 2);

    // The next pass walks again from the source and finishes.
    EXPECT_TRUE (s.XcompileObject());
    EXPECT_TRUE (a.XisCompiled());
    EXPECT_EQ (hops(), (std::vector<int> { 1, 2, 2, 3, 3 }));
    EXPECT_EQ (calls(), (std::vector<int> { 2, 2, 2, 3, 1 }));
    // Compiled modules answer at once.
    EXPECT_TRUE (s.XcompileObject());
    EXPECT_EQ (calls(), (std::vector<int> { 3, 2, 2, 3, 1 }));
}

TEST_F (Graph, BuffersTravelAlongLinksAndGoBackAfterTheLastReader)
{
    CurrentAllocators allocators;
    s.XcompileObject();
    s.XcompileObject();
    schematic.assignAll (1);
    EXPECT_EQ (FakeCompilableModule::events, (Events { "empty-in S audio 1000", "take S audio 1002" }));
    EXPECT_EQ (Schematic::in (a, 0)->XgetIOBuffer(), 0x1002);
    EXPECT_EQ (Schematic::in (b, 0)->XgetIOBuffer(), 0x1002);
    EXPECT_FALSE (Schematic::outLink (s, 0, 0)->XisReleased());
    EXPECT_EQ (Schematic::outLink (s, 0, 1)->XgetLinkIOBuffer(), 0x1002);
    EXPECT_FALSE (s.XareBuffersReleased());

    FakeCompilableModule::events.clear();
    juce::uint16 audio = 0, logic = 0;
    a.XsetReadyForAssignment (false);
    a.XassignIOBuffer (2, audio, logic);   // not ready: only a log line
    EXPECT_TRUE (FakeCompilableModule::events.empty());
    a.XsetReadyForAssignment (true);
    a.XassignIOBuffer (2, audio, logic);
    // A read S's buffer, B has not: S keeps it.
    EXPECT_EQ (FakeCompilableModule::events, (Events { "take A audio 1003" }));
    EXPECT_TRUE (Schematic::outLink (s, 0, 0)->XisReleased());
    EXPECT_FALSE (Schematic::outLink (s, 0, 1)->XisReleased());

    FakeCompilableModule::events.clear();
    for (auto* m : { &b, &j, &d })
        m->XsetReadyForAssignment (true);
    b.XassignIOBuffer (2, audio, logic);
    j.XassignIOBuffer (3, audio, logic);
    d.XassignIOBuffer (3, audio, logic);
    EXPECT_EQ (FakeCompilableModule::events,
               (Events { "take B audio 1004", "take B audio 1005", "give S audio 1002",   // B placed: S's last reader
                         "empty-in J audio 1000", "empty-out J audio 1001", "give A audio 1003", "give B audio 1004",
                         "give B audio 1005" }));   // D's second input was B's second output's last reader
    EXPECT_EQ (Schematic::in (j, 1)->XgetIOBuffer(), 0x1004);
    EXPECT_EQ (Schematic::in (j, 2)->XgetIOBuffer(), 0x1000);
    EXPECT_EQ (Schematic::out (j, 0)->XgetIOBuffer(), 0x1001);
    EXPECT_EQ (Schematic::in (d, 0)->XgetIOBuffer(), 0x1005);
    for (auto* m : { &s, &a, &b, &j, &d })
        EXPECT_TRUE (m->XareBuffersReleased()) << m->XgetName();
    EXPECT_TRUE (Schematic::out (b, 1)->XisIOBufferReleased());
    EXPECT_TRUE (Schematic::outLink (b, 1, 1)->XisReleased());
}

TEST (XCompilableComponentCompile, NumberingCases)
{
    struct Row { const char* name; bool source; bool upstreamNumbered; bool answer; int hop; };
    const Row rows[] = {
        { "no inputs", false, false, true, 1 },
        { "source whatever its input carries", true, false, true, 1 },
        { "input not numbered yet", false, false, false, -1 },
        { "input numbered", false, true, true, 3 },
    };
    for (const auto& row : rows)
    {
        Schematic schematic;
        auto& up = schematic.add ("Up", "", "a");
        auto& m = schematic.add ("M", std::string (row.name) == "no inputs" ? "" : "a", "a");
        if (std::string (row.name) != "no inputs")
            Schematic::link (up, 0, m, 0);
        m.signalSource = row.source;
        schematic.initialise();
        if (row.upstreamNumbered)
            Schematic::out (up, 0)->XsetOutputHopCount (2);
        EXPECT_EQ (m.XcompileObject(), row.answer) << row.name;
        EXPECT_EQ (m.XgetModuleHopCount(), row.hop) << row.name;
        EXPECT_EQ (m.XareInputsKnown(), row.answer) << row.name;
        if (! row.answer)
        {
            // Once the module upstream is numbered, the next call succeeds.
            Schematic::out (up, 0)->XsetOutputHopCount (4);
            EXPECT_TRUE (m.XcompileObject());
            EXPECT_EQ (m.XgetModuleHopCount(), 5);
        }
    }
}

TEST (XCompilableComponentCompile, AssignmentRefusals)
{
    LogCapture log (1);
    CurrentAllocators allocators;
    Schematic schematic;
    auto& m = schematic.add ("M", "", "a");
    schematic.initialise();
    m.XcompileObject();
    juce::uint16 audio = 0, logic = 0;
    m.XsetReadyForAssignment (true);
    m.XassignIOBuffer (2, audio, logic);
    EXPECT_TRUE (FakeCompilableModule::events.empty());
    EXPECT_EQ (Schematic::out (m, 0)->XgetIOBuffer(), XCompilableIO::XNO_BUFFER);
    m.XsetReadyForAssignment (false);
    m.XassignIOBuffer (1, audio, logic);
    EXPECT_TRUE (FakeCompilableModule::events.empty());
    EXPECT_EQ (errorsOf (log), std::vector<std::string> { error ("XCompilableComponent::XassignIOBuffer: Module not ready for assignment") });
}

// A link whose destination index lies past the destination's inputs passes
// neither hop count nor buffer, but the buffer step still clears its released flag.
TEST (XCompilableComponentCompile, LinkToAMissingInputIndex)
{
    LogCapture log (1);
    Schematic schematic;
    auto& up = schematic.add ("Up", "", "a");
    auto& m = schematic.add ("M", "a", "");
    auto* link = dynamic_cast<XCompilableLink*> (Schematic::link (up, 0, m, 0));
    ASSERT_NE (link, nullptr);
    schematic.initialise();
    link->XsetDestinationIndex (7);
    Schematic::out (up, 0)->XsetOutputHopCount (1);
    Schematic::out (up, 0)->XsetOutputIOBuffer (0x1234);
    EXPECT_EQ (Schematic::in (m, 0)->XgetHopCount(), -1);
    EXPECT_EQ (Schematic::in (m, 0)->XgetIOBuffer(), XCompilableIO::XNO_BUFFER);
    EXPECT_FALSE (link->XisReleased());
    EXPECT_EQ (link->XgetLinkIOBuffer(), 0x1234);
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XCompilableComponent::XsetComponentInputHopCount: Invalid Input point index!"),
                                   error ("XCompilableComponent::XsetComponentInputIOBuffer: Invalid Input point index!") }));
    link->XsetDestinationIndex (0);   // so that the teardown finds the input it is registered at
}

TEST (XCompilableComponentCompile, PhysicalCardModulesAnswerTheirPointBuffers)
{
    Schematic schematic;
    auto& card = schematic.add<FakePhysicalIOCardModule> ("Card", "", "aaa");
    auto& m = schematic.add ("M", "aaa", "a");
    auto& n = schematic.add ("N", "a", "");
    auto* fromCard = dynamic_cast<XCompilableLink*> (Schematic::link (card, 2, m, 1));
    auto* plain = dynamic_cast<XCompilableLink*> (Schematic::link (m, 0, n, 0));
    card.firstBuffer = 0x300;
    EXPECT_EQ (fromCard->XgetSourcePhysicalIOBuffer(), 0x302);
    EXPECT_EQ (fromCard->XgetDestinationPhysicalIOBuffer(), 0xFFFF);
    EXPECT_EQ (plain->XgetSourcePhysicalIOBuffer(), 0xFFFF);
}

TEST (XCompilableComponentCompile, CoresAndReleaseFlagsOfPoints)
{
    LogCapture log (1);
    CurrentAllocators allocators;
    Schematic schematic;
    auto& up = schematic.add ("Up", "", "a");
    auto& m = schematic.add ("M", "a", "");
    auto& n = schematic.add ("N", "a", "");
    Schematic::link (up, 0, m, 0);
    Schematic::link (up, 0, n, 0);
    n.core = 2;
    schematic.initialise();
    auto* point = Schematic::out (up, 0);
    EXPECT_TRUE (point->XisConnectedToDifferentCore (0));
    n.core = 0;
    EXPECT_FALSE (point->XisConnectedToDifferentCore (0));
    EXPECT_TRUE (point->XisAllOutputLinkReleased());
    point->XsetOutputIOBuffer (0x1002);
    EXPECT_FALSE (point->XisAllOutputLinkReleased());
    Schematic::in (m, 0)->XreleaseInputIOBuffer();
    EXPECT_TRUE (FakeCompilableModule::events.empty());
    Schematic::in (n, 0)->XreleaseInputIOBuffer();
    EXPECT_TRUE (point->XisAllOutputLinkReleased());
    EXPECT_EQ (FakeCompilableModule::events, std::vector<std::string> { "give Up audio 1002" });
    // Input points refuse the output questions, output points the input ones.
    EXPECT_TRUE (Schematic::in (m, 0)->XisAllOutputLinkReleased());
    EXPECT_FALSE (Schematic::in (m, 0)->XisConnectedToDifferentCore (1));
    EXPECT_EQ (point->XgetInputHopCount(), -1);
    point->XsetInputHopCount (4);
    Schematic::in (m, 0)->XsetOutputHopCount (4);
    EXPECT_EQ (point->XgetHopCount(), -1);
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XCompilableIO::XisAllOutputLinkReleased: Invalid IO point behaviour!"),
                                   error ("XCompilableIO::XisConnectedToDifferentCore: Invalid IO point behaviour!"),
                                   error ("XCompilableIO::XgetInputHopCount: Invalid IO point behaviour!"),
                                   error ("XCompilableIO::XsetInputHopCount: Invalid IO point behaviour!"),
                                   error ("XCompilableIO::XsetOutputHopCount: Invalid IO point behaviour!") }));
}

// Links that are not compilable ones fail the compile initialisation.
TEST (XCompilableComponentCompile, PlainLinksFailTheInitialisation)
{
    LogCapture log (1);
    Schematic schematic;
    auto& up = schematic.add ("Up", "", "x");
    auto& m = schematic.add ("M", "x", "");
    ASSERT_NE (Schematic::link (up, 0, m, 0), nullptr);
    EXPECT_FALSE (up.XresetCompileState());
    EXPECT_TRUE (m.XresetCompileState());
    EXPECT_EQ (errorsOf (log), std::vector<std::string> { error ("XCompilableIO::XcompileInitialization: Error initialize link object") });
}

TEST (XCompilableComponentCompile, LoopCheckFollowsEveryLink)
{
    Schematic schematic;
    auto& a = schematic.add ("A", "a", "a");
    auto& b = schematic.add ("B", "x", "x");   // plain links from here on
    auto& c = schematic.add ("C", "x", "a");
    Schematic::link (a, 0, b, 0);
    Schematic::link (b, 0, c, 0);
    // Drawing C -> A: asked on A with C as start.
    EXPECT_FALSE (a.XcheckLoop (&c, 1, 100));
    // Same pass: A answers at once.
    EXPECT_TRUE (a.XcheckLoop (&c, 1, 100));
    EXPECT_FALSE (a.XcheckLoop (&c, 1, 101));
    // Drawing A -> C makes no loop; the start itself answers false.
    EXPECT_TRUE (c.XcheckLoop (&a, 1, 102));
    EXPECT_FALSE (b.XcheckLoop (&b, 1, 103));
}

// A long chain is numbered, assigned and released with a flat stack.
TEST (XCompilableComponentCompile, LongChainNumbersAndReleases)
{
    constexpr int length = 2048;
    CurrentAllocators allocators;
    Schematic schematic;
    std::vector<FakeCompilableModule*> chain;
    for (int i = 0; i < length; ++i)
        chain.push_back (&schematic.add ("M" + std::to_string (i), i == 0 ? "" : "a", i + 1 == length ? "" : "a"));
    for (int i = 0; i + 1 < length; ++i)
        Schematic::link (*chain[(size_t) i], 0, *chain[(size_t) i + 1], 0);
    schematic.initialise();
    EXPECT_TRUE (chain.front()->XcompileObject());
    EXPECT_EQ (chain.back()->XgetModuleHopCount(), length);
    // Drawing a link from the last module back to the first finds the loop through the whole chain.
    EXPECT_FALSE (chain.front()->XcheckLoop (chain.back(), 1, 7));
    EXPECT_TRUE (chain.back()->XcheckLoop (chain.front(), 1, 8));
    // Release asked from the far end before any buffer was placed walks the whole chain upstream.
    chain.back()->XreleaseIOBuffers();
    EXPECT_TRUE (chain.front()->XareBuffersReleased());
    schematic.initialise();
    EXPECT_TRUE (chain.front()->XcompileObject());
    FakeCompilableModule::events.clear();
    schematic.assignAll (length);
    // Each buffer goes back once its reader is placed, so two ids serve the whole chain.
    EXPECT_EQ (FakeCompilableModule::events.size(), (size_t) 2 * (length - 1));
    EXPECT_EQ (FakeCompilableModule::events[0], "take M0 audio 1002");
    EXPECT_EQ (FakeCompilableModule::events[1], "take M1 audio 1003");
    EXPECT_EQ (FakeCompilableModule::events[2], "give M0 audio 1002");
    EXPECT_EQ (FakeCompilableModule::events[3], "take M2 audio 1002");
    for (auto* m : chain)
        ASSERT_TRUE (m->XareBuffersReleased());
}

TEST (XCompilableComponentCompile, ScopedAllocatorsAreClearedOnEveryPath)
{
    {
        CurrentAllocators allocators;
        EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), &allocators.audio);
        EXPECT_EQ (XUniqueLogicIOBufferID::XgetCurrent(), &allocators.logic);
    }
    EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), nullptr);
    EXPECT_EQ (XUniqueLogicIOBufferID::XgetCurrent(), nullptr);
    XUniqueDorvanAudioIOBufferID audio (0x1000);
    XUniqueDorvanLogicIOBufferID logic (0x1000);
    XCompilableComponent::XsetAllocators (&audio, &logic);
    EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), &audio);
    XCompilableComponent::XclearAllocators();
    EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), nullptr);
    EXPECT_EQ (XUniqueLogicIOBufferID::XgetCurrent(), nullptr);
}

namespace
{
    // S (a source with two outputs) feeds A's two inputs; A feeds B, whose
    // second input starts unconnected.
    struct Edited
    {
        Schematic schematic;
        FakeCompilableModule& s = schematic.add ("S", "", "aa");
        FakeCompilableModule& a = schematic.add ("A", "aa", "a");
        FakeCompilableModule& b = schematic.add ("B", "aa", "");

        explicit Edited (const std::vector<std::array<int, 4>>& links)
        {
            s.signalSource = true;
            FakeCompilableModule* modules[] = { &s, &a, &b };
            for (const auto& l : links)
                Schematic::link (*modules[l[0]], l[1], *modules[l[2]], l[3]);
        }

        // One whole compile: what the modules took and gave back, then every
        // point's hop count and buffer.
        std::vector<std::string> compile()
        {
            CurrentAllocators allocators;
            FakeCompilableModule::events.clear();
            schematic.initialise();
            for (auto* m : { &s, &a, &b })
                if (m->signalSource || m->XhasNoLinkedPoint())
                    m->XcompileObject();
            schematic.assignAll (3);
            auto result = FakeCompilableModule::events;
            for (auto* m : { &s, &a, &b })
                for (int side = 0; side < 2; ++side)
                    for (int i = 0; i < (side == 0 ? m->XgetNumberOfInputs() : m->XgetNumberOfOutputs()); ++i)
                    {
                        auto* p = side == 0 ? Schematic::in (*m, i) : Schematic::out (*m, i);
                        result.push_back (m->XgetName().toStdString() + (side == 0 ? " in " : " out ") + std::to_string (i)
                                          + ": hop " + std::to_string (p->XgetHopCount()) + " buffer "
                                          + std::to_string (p->XgetIOBuffer()));
                    }
            return result;
        }

        XLink* linkInto (FakeCompilableModule& m, int input) { return Schematic::in (m, input)->XgetInputLink(); }

        static void remove (XLink* link)
        {
            link->XdisconnectAll();
            delete link;
        }
    };

    using Links = std::vector<std::array<int, 4>>;   // from module, output, to module, input (S 0, A 1, B 2)
    const Links baseLinks { { 0, 0, 1, 0 }, { 0, 1, 1, 1 }, { 1, 0, 2, 0 } };
}

// The links' destination points are looked up anew by each compile: a
// compile after an edit gives what the edited schematic built afresh gives.
TEST (XCompilableComponentCompile, ACompileAfterAnEditMatchesTheSchematicBuiltAfresh)
{
    struct Row
    {
        const char* edit;
        std::function<void (Edited&)> apply;
        Links fresh;
    };
    const Row rows[] = {
        { "link removed", [] (Edited& e) { Edited::remove (e.linkInto (e.a, 1)); },
          { { 0, 0, 1, 0 }, { 1, 0, 2, 0 } } },
        { "link moved to another module",
          [] (Edited& e)
          {
              Edited::remove (e.linkInto (e.a, 1));
              Schematic::link (e.s, 1, e.b, 1);
          },
          { { 0, 0, 1, 0 }, { 1, 0, 2, 0 }, { 0, 1, 2, 1 } } },
        { "link moved to another input of its module",
          [] (Edited& e)
          {
              Edited::remove (e.linkInto (e.b, 0));
              Schematic::link (e.a, 0, e.b, 1);
          },
          { { 0, 0, 1, 0 }, { 0, 1, 1, 1 }, { 1, 0, 2, 1 } } },
        { "destination point replaced and linked again",
          [] (Edited& e)
          {
              e.a.removePoint (true, 1);   // takes its link along
              e.a.XappendInputPoint (dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, &e.a)));
              Schematic::in (e.a, 1)->XsetDirection (XIO::XINPUT);
              Schematic::link (e.s, 1, e.a, 1);
          },
          baseLinks },
        { "same link object taken out and put back after its point was replaced",
          [] (Edited& e)
          {
              auto* link = e.linkInto (e.a, 1);
              link->XdisconnectAll();
              e.a.removePoint (true, 1);
              e.a.XappendInputPoint (dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, &e.a)));
              Schematic::in (e.a, 1)->XsetDirection (XIO::XINPUT);
              ASSERT_EQ (Schematic::out (e.s, 1)->XreConnectRemovedOutputLink (link), link);
          },
          baseLinks },
    };
    for (const auto& row : rows)
    {
        Edited fresh (row.fresh);
        const auto expected = fresh.compile();
        Edited edited (baseLinks);
        edited.compile();
        row.apply (edited);
        EXPECT_EQ (edited.compile(), expected) << row.edit;
    }
}

// An edit between the numbering and the buffer assignment of one compile:
// the buffer goes to the point the link ends at now.
TEST (XCompilableComponentCompile, TheBufferStepFollowsALinkReconnectedAfterTheInitialisation)
{
    CurrentAllocators allocators;
    Edited e (baseLinks);
    e.schematic.initialise();   // the links look their destination points up
    auto* link = e.linkInto (e.a, 1);
    link->XdisconnectAll();
    e.a.removePoint (true, 1);
    e.a.XappendInputPoint (dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, &e.a)));
    Schematic::in (e.a, 1)->XsetDirection (XIO::XINPUT);
    ASSERT_EQ (Schematic::out (e.s, 1)->XreConnectRemovedOutputLink (link), link);
    Schematic::out (e.s, 1)->XsetOutputHopCount (1);
    Schematic::out (e.s, 1)->XsetOutputIOBuffer (0x1234);
    EXPECT_EQ (Schematic::in (e.a, 1)->XgetHopCount(), 1);
    EXPECT_EQ (Schematic::in (e.a, 1)->XgetIOBuffer(), 0x1234);
    EXPECT_FALSE (dynamic_cast<XCompilableLink*> (link)->XisReleased());
}

// The hop step looks each link's destination point up and the buffer step of
// the same compile uses that point only while the link still ends there: an
// edit between the two steps sends the buffer where the link ends now, and a
// look-up that failed is made again (with the buffer step's log line).
TEST (XCompilableComponentCompile, TheBufferStepLooksAgainWhereTheLinkChangedAfterTheHopStep)
{
    const auto replaceInput = [] (FakeCompilableModule& m, XLink* link)
    {
        link->XdisconnectAll();
        m.removePoint (true, 0);
        m.XappendInputPoint (dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, &m)));
        Schematic::in (m, 0)->XsetDirection (XIO::XINPUT);
        return link;
    };
    const std::string hopIndex = error ("XCompilableComponent::XsetComponentInputHopCount: Invalid Input point index!");
    const std::string bufferIndex = error ("XCompilableComponent::XsetComponentInputIOBuffer: Invalid Input point index!");
    struct Row
    {
        const char* edit;
        int indexAtHopStep;     // the link's destination index for the hop step
        int indexAtBufferStep;  // and for the buffer step
        bool replacePoint;      // the input point replaced between the steps, the same link put back
        int hop;                // of the input point the link ends at after the edit
        juce::uint16 buffer;
        std::vector<std::string> errors;
    };
    const Row rows[] = {
        { "none", 0, 0, false, 1, 0x1234, {} },
        { "the destination point replaced", 0, 0, true, -1, 0x1234, {} },
        { "the index made invalid", 0, 7, false, 1, XCompilableIO::XNO_BUFFER, { bufferIndex } },
        { "the index made valid", 7, 0, false, -1, 0x1234, { hopIndex } },
        { "the index invalid for both", 7, 7, false, -1, XCompilableIO::XNO_BUFFER, { hopIndex, bufferIndex } },
    };
    for (const auto& row : rows)
    {
        LogCapture log (1);
        Schematic schematic;
        auto& up = schematic.add ("Up", "", "a");
        auto& m = schematic.add ("M", "a", "");
        auto* link = dynamic_cast<XCompilableLink*> (Schematic::link (up, 0, m, 0));
        ASSERT_NE (link, nullptr);
        schematic.initialise();
        link->XsetDestinationIndex (row.indexAtHopStep);
        Schematic::out (up, 0)->XsetOutputHopCount (1);
        link->XsetDestinationIndex (row.indexAtBufferStep);
        if (row.replacePoint)
            ASSERT_EQ (Schematic::out (up, 0)->XreConnectRemovedOutputLink (replaceInput (m, link)), link) << row.edit;
        Schematic::out (up, 0)->XsetOutputIOBuffer (0x1234);
        EXPECT_EQ (Schematic::in (m, 0)->XgetHopCount(), row.hop) << row.edit;
        EXPECT_EQ (Schematic::in (m, 0)->XgetIOBuffer(), row.buffer) << row.edit;
        EXPECT_EQ (errorsOf (log), row.errors) << row.edit;
        link->XsetDestinationIndex (0);   // so that the teardown finds the input it is registered at
    }
}

// Once a release walk found nothing left to hand back at a module's inputs,
// later walks through that module skip them; each change there (a buffer, a
// link, a connection, a compile initialisation upstream) makes the next walk
// go through them again, as it does when nothing was skipped.
TEST (XCompilableComponentCompile, AReleaseWalkGoesThroughInputsChangedSinceTheLastFoundNothing)
{
    struct Modules
    {
        Schematic schematic;
        FakeCompilableModule& u = schematic.add ("U", "", "a");
        FakeCompilableModule& v = schematic.add ("V", "", "aa");
        FakeCompilableModule& s = schematic.add ("S", "aa", "a");
        FakeCompilableModule& w = schematic.add ("W", "a", "");
        FakeCompilableModule& m1 = schematic.add ("M1", "a", "");
        FakeCompilableModule& m2 = schematic.add ("M2", "a", "");
    };
    struct Row
    {
        const char* change;
        std::function<void (Modules&)> apply;
        std::function<bool (Modules&)> handedBack;
    };
    const Row rows[] = {
        { "the source upstream placed again",
          [] (Modules& m)
          {
              juce::uint16 audio = 0, logic = 0;
              m.u.XassignIOBuffer (1, audio, logic);
          },
          [] (Modules& m) { return m.u.XareBuffersReleased() && Schematic::out (m.u, 0)->XisIOBufferReleased(); } },
        { "the input link marked in use", [] (Modules& m) { Schematic::outLink (m.u, 0, 0)->XclearReleased(); },
          [] (Modules& m) { return Schematic::outLink (m.u, 0, 0)->XisReleased(); } },
        { "the input point given a buffer", [] (Modules& m) { Schematic::in (m.s, 0)->XsetOutputIOBuffer (0x1234); },
          [] (Modules& m) { return Schematic::in (m.s, 0)->XisIOBufferReleased(); } },
        { "the input given a buffer through its module", [] (Modules& m) { m.s.XsetComponentInputIOBuffer (0, 0x1234); },
          [] (Modules& m) { return Schematic::in (m.s, 0)->XisIOBufferReleased(); } },
        { "the open input linked to a module holding its buffers",
          [] (Modules& m) { Schematic::link (m.v, 1, m.s, 1); },
          [] (Modules& m) { return Schematic::in (m.s, 1)->XisIOBufferReleased(); } },
        { "the source upstream initialised again", [] (Modules& m) { m.u.XresetCompileState(); },
          [] (Modules& m) { return m.u.XareBuffersReleased(); } },
    };
    for (const auto& row : rows)
    {
        CurrentAllocators allocators;
        Modules m;
        m.u.signalSource = m.v.signalSource = true;
        Schematic::link (m.u, 0, m.s, 0);
        Schematic::link (m.v, 0, m.w, 0);   // W is never placed: V keeps that buffer
        Schematic::link (m.s, 0, m.m1, 0);
        Schematic::link (m.s, 0, m.m2, 0);
        m.schematic.initialise();
        m.u.XcompileObject();
        m.v.XcompileObject();
        juce::uint16 audio = 0, logic = 0;
        for (auto* module : { &m.u, &m.v, &m.s, &m.m1 })
        {
            module->XsetReadyForAssignment (true);
            module->XassignIOBuffer (module->XgetModuleHopCount(), audio, logic);
        }
        // M1 placed: the walk went through S's inputs and found U done.
        ASSERT_TRUE (m.u.XareBuffersReleased()) << row.change;
        ASSERT_FALSE (m.s.XareBuffersReleased()) << row.change;
        row.apply (m);
        m.m2.XsetReadyForAssignment (true);
        m.m2.XassignIOBuffer (m.m2.XgetModuleHopCount(), audio, logic);
        EXPECT_TRUE (m.s.XareBuffersReleased()) << row.change;
        EXPECT_TRUE (row.handedBack (m)) << row.change;
    }
}

namespace
{
    // Modules named by their specs and linked by name: what a compile of the
    // schematic as built makes is compared with a compile of another one.
    struct Fan
    {
        struct Spec { const char* name; const char* inputs; const char* outputs; };
        struct Wire { const char* from; int output; const char* to; int input; };

        Fan (const std::vector<Spec>& specs, const std::vector<Wire>& wires)
        {
            for (const auto& spec : specs)
                add (spec);
            for (const auto& w : wires)
                Schematic::link (module (w.from), w.output, module (w.to), w.input);
        }

        FakeCompilableModule& add (const Spec& spec)
        {
            auto& m = schematic.add (spec.name, spec.inputs, spec.outputs);
            m.signalSource = std::string (spec.inputs).empty();
            return m;
        }

        FakeCompilableModule& module (const std::string& name)
        {
            for (auto* c : schematic.document.children)
                if (auto* m = dynamic_cast<FakeCompilableModule*> (c); m != nullptr && m->XgetName().toStdString() == name)
                    return *m;
            ADD_FAILURE() << "no module " << name;
            return *dynamic_cast<FakeCompilableModule*> (schematic.document.children.front());
        }

        // Takes the module and its links out of the schematic.
        void remove (const std::string& name)
        {
            auto* m = &module (name);
            m->XdisconnectAll();
            auto& children = schematic.document.children;
            children.erase (std::find (children.begin(), children.end(), m));
            delete m;
        }

        // One whole compile: what the modules took and gave back in order,
        // then every module's hop and release state and every point's hop,
        // buffer and release state.
        std::vector<std::string> compile()
        {
            CurrentAllocators allocators;
            FakeCompilableModule::events.clear();
            schematic.initialise();
            for (auto* c : schematic.document.children)
                if (auto* m = dynamic_cast<FakeCompilableModule*> (c); m->signalSource || m->XhasNoLinkedPoint())
                    m->XcompileObject();
            schematic.assignAll (6);
            auto result = FakeCompilableModule::events;
            for (auto* c : schematic.document.children)
            {
                auto& m = *dynamic_cast<FakeCompilableModule*> (c);
                const auto name = m.XgetName().toStdString();
                result.push_back (name + ": hop " + std::to_string (m.XgetModuleHopCount())
                                  + (m.XareBuffersReleased() ? " released" : " holding"));
                for (int side = 0; side < 2; ++side)
                    for (int i = 0; i < (side == 0 ? m.XgetNumberOfInputs() : m.XgetNumberOfOutputs()); ++i)
                    {
                        auto* p = side == 0 ? Schematic::in (m, i) : Schematic::out (m, i);
                        result.push_back (name + (side == 0 ? " in " : " out ") + std::to_string (i) + ": hop "
                                          + std::to_string (p->XgetHopCount()) + " buffer " + std::to_string (p->XgetIOBuffer())
                                          + (p->XisIOBufferReleased() ? " released" : " held"));
                    }
            }
            return result;
        }

        Schematic schematic;
    };

    // S's buffer has four readers on three hops (A and B, C, D); D's third
    // input is S's last reader. C's second input and E come and go.
    const std::vector<Fan::Spec> fanModules { { "S", "", "a" }, { "A", "a", "a" }, { "B", "a", "a" },
                                              { "C", "aa", "" }, { "D", "aaa", "" } };
    const std::vector<Fan::Wire> fanWires { { "S", 0, "A", 0 }, { "S", 0, "B", 0 }, { "S", 0, "C", 0 },
                                            { "A", 0, "C", 1 }, { "B", 0, "D", 0 }, { "A", 0, "D", 1 },
                                            { "S", 0, "D", 2 } };

    template <class T>
    std::vector<T> without (std::vector<T> list, const std::function<bool (const T&)>& drop)
    {
        list.erase (std::remove_if (list.begin(), list.end(), drop), list.end());
        return list;
    }
}

// A buffer goes back once the count of readers still holding it reaches 0;
// the count outlives a compile and an edit only where it is still right: a
// compile after each kind of edit gives what the edited schematic built
// afresh gives, down to when each buffer went back.
TEST (XCompilableComponentCompile, HoldingReaderCountsAfterAnEditMatchTheSchematicBuiltAfresh)
{
    struct Row
    {
        const char* edit;
        std::function<void (Fan&)> apply;
        std::vector<Fan::Spec> modules;
        std::vector<Fan::Wire> wires;
    };
    const auto toD2 = [] (const Fan::Wire& w) { return std::string (w.to) == "D" && w.input == 2; };
    const auto ofC = [] (const Fan::Wire& w) { return std::string (w.to) == "C" || std::string (w.from) == "C"; };
    const Row rows[] = {
        { "compiled again", [] (Fan&) {}, fanModules, fanWires },
        { "a link added to a new reader",
          [] (Fan& f)
          {
              f.add ({ "E", "a", "" });
              Schematic::link (f.module ("S"), 0, f.module ("E"), 0);
          },
          [&]
          {
              auto m = fanModules;
              m.push_back ({ "E", "a", "" });
              return m;
          }(),
          [&]
          {
              auto w = fanWires;
              w.push_back ({ "S", 0, "E", 0 });
              return w;
          }() },
        { "the last reader's link removed",
          [] (Fan& f)
          {
              auto* link = Schematic::in (f.module ("D"), 2)->XgetInputLink();
              link->XdisconnectAll();
              delete link;
          },
          fanModules, without<Fan::Wire> (fanWires, toD2) },
        { "the last reader's input point deleted", [] (Fan& f) { f.module ("D").removePoint (true, 2); },
          { { "S", "", "a" }, { "A", "a", "a" }, { "B", "a", "a" }, { "C", "aa", "" }, { "D", "aa", "" } },
          without<Fan::Wire> (fanWires, toD2) },
        { "a reader module removed", [] (Fan& f) { f.remove ("C"); },
          without<Fan::Spec> (fanModules, [] (const Fan::Spec& s) { return std::string (s.name) == "C"; }),
          without<Fan::Wire> (fanWires, ofC) },
        { "a reader module added", [] (Fan& f) { f.add ({ "E", "a", "" }); },
          [&]
          {
              auto m = fanModules;
              m.push_back ({ "E", "a", "" });
              return m;
          }(),
          fanWires },
    };
    for (const auto& row : rows)
    {
        Fan fresh (row.modules, row.wires);
        const auto expected = fresh.compile();
        Fan edited (fanModules, fanWires);
        edited.compile();
        row.apply (edited);
        EXPECT_EQ (edited.compile(), expected) << row.edit;
    }
}

// Within one assignment: S placed and its first reader A too, then a change;
// the count answers what the links' released marks say, and S's buffer goes
// back when its last reader is placed.
TEST (XCompilableComponentCompile, HoldingReadersFollowEachChangeDuringTheAssignment)
{
    struct Row
    {
        const char* change;
        std::function<void (Fan&)> apply;
        int holding;   // of S's output right after the change
    };
    const auto placeB = [] (Fan& f)
    {
        juce::uint16 audio = 0, logic = 0;
        f.module ("B").XassignIOBuffer (f.module ("B").XgetModuleHopCount(), audio, logic);
    };
    const Row rows[] = {
        { "none", [] (Fan&) {}, 3 },
        { "a reader placed", placeB, 2 },
        { "a new reader linked and marked in use",
          [] (Fan& f)
          {
              f.add ({ "E", "a", "" });
              dynamic_cast<XCompilableLink*> (Schematic::link (f.module ("S"), 0, f.module ("E"), 0))->XclearReleased();
          },
          4 },
        { "a holding reader's link removed",
          [] (Fan& f)
          {
              auto* link = Schematic::in (f.module ("D"), 2)->XgetInputLink();
              link->XdisconnectAll();
              delete link;
          },
          2 },
        { "a holding reader's input point deleted", [] (Fan& f) { f.module ("D").removePoint (true, 2); }, 2 },
        { "a holding reader module removed", [] (Fan& f) { f.remove ("C"); }, 2 },
        { "the placed reader's link in use again", [] (Fan& f) { Schematic::outLink (f.module ("S"), 0, 0)->XclearReleased(); }, 4 },
        { "a holding reader's link released", [] (Fan& f) { Schematic::outLink (f.module ("S"), 0, 2)->XreleaseLink(); }, 2 },
        { "the output given a buffer again", [] (Fan& f) { Schematic::out (f.module ("S"), 0)->XsetOutputIOBuffer (0x1234); }, 4 },
        { "the source initialised again", [] (Fan& f) { f.module ("S").XresetCompileState(); }, 0 },
    };
    for (const auto& row : rows)
    {
        CurrentAllocators allocators;
        Fan f (fanModules, fanWires);
        f.schematic.initialise();
        f.module ("S").XcompileObject();
        juce::uint16 audio = 0, logic = 0;
        for (auto* c : f.schematic.document.children)
            dynamic_cast<XCompilableComponent*> (c)->XsetReadyForAssignment (true);
        for (const char* name : { "S", "A" })
            f.module (name).XassignIOBuffer (f.module (name).XgetModuleHopCount(), audio, logic);
        auto* s = Schematic::out (f.module ("S"), 0);
        ASSERT_EQ (s->XgetHoldingReaders(), 3) << row.change;
        row.apply (f);
        int marked = 0;
        for (auto* link : s->XgetOutputLinks())
            marked += dynamic_cast<XCompilableLink*> (link)->XisReleased() ? 0 : 1;
        EXPECT_EQ (marked, row.holding) << row.change;
        EXPECT_EQ (s->XgetHoldingReaders(), row.holding) << row.change;
        EXPECT_EQ (s->XisAllOutputLinkReleased(), row.holding == 0) << row.change;
        if (row.holding == 0)
            continue;
        // Every reader still linked placed: the buffer goes back with the last.
        FakeCompilableModule::events.clear();
        for (int hop = 1; hop <= 6; ++hop)
            for (auto* c : f.schematic.document.children)
                if (auto* m = dynamic_cast<FakeCompilableModule*> (c); m->XgetName() != "S" && m->XgetName() != "A")
                    m->XassignIOBuffer (hop, audio, logic);
        for (auto* link : s->XgetOutputLinks())
            if (auto* compilable = dynamic_cast<XCompilableLink*> (link); ! compilable->XisReleased())
                compilable->XreleaseLink();   // a reader never placed (the new one) lets go
        EXPECT_EQ (s->XgetHoldingReaders(), 0) << row.change;
        EXPECT_TRUE (s->XisIOBufferReleased()) << row.change;
        EXPECT_EQ (std::count_if (FakeCompilableModule::events.begin(), FakeCompilableModule::events.end(),
                                  [] (const std::string& e) { return e.rfind ("give S ", 0) == 0; }),
                   1) << row.change;
    }
}
