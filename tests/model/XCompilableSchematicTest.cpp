// The whole-schematic compile against the per-module passes: random layered
// designs, each built twice from the same seed, one compiled module by
// module and the other over the whole schematic, must come out the same in
// every module's compile state, every point's hop count, buffer id and
// released state, every link's buffer and released state, every allocator
// call (module, allocator, id, in order), the ids the allocators hand out
// next and the log lines; and again after each edit of a table, each edit
// compiled twice.
#include "CompileTestSupport.h"
#include "model/XCompilableSchematic.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

using namespace compiletest;

namespace
{
    using Module = FakeCompilableModule;

    // A design of layers whose inputs read from outputs of earlier layers.
    struct Design
    {
        Schematic schematic;
        std::mt19937 random;
        juce::uint16 nextId = 1;

        explicit Design (unsigned seed, bool empty = false) : random (seed)
        {
            if (empty)
                return;
            const int layers = 2 + pick (5);
            std::vector<std::vector<Module*>> byLayer;
            for (int layer = 0; layer < layers; ++layer)
            {
                byLayer.emplace_back();
                const int count = 1 + pick (5);
                for (int k = 0; k < count; ++k)
                {
                    const std::string inputs = layer == 0 ? "" : points (pick (5));
                    auto& m = add (inputs, points (pick (4)));
                    m.signalSource = layer == 0 && pick (3) != 0;
                    byLayer.back().push_back (&m);
                }
            }
            for (int layer = 1; layer < layers; ++layer)
                for (auto* m : byLayer[(size_t) layer])
                    for (int i = 0; i < m->XgetNumberOfInputs(); ++i)
                        if (pick (5) != 0)
                            linkFromEarlier (*m, i, byLayer, layer);
        }

        int pick (int n) { return n <= 1 ? 0 : (int) (random() % (unsigned) n); }

        std::string points (int count)
        {
            std::string s;
            for (int i = 0; i < count; ++i)
                s += pick (4) == 0 ? 'l' : 'a';
            return s;
        }

        Module& add (const std::string& inputs, const std::string& outputs)
        {
            auto& m = schematic.add ("M" + std::to_string (nextId), inputs, outputs);
            m.XsetComponentID (nextId++);
            return m;
        }

        void linkFromEarlier (Module& to, int input, const std::vector<std::vector<Module*>>& byLayer, int layer)
        {
            const auto& from = byLayer[(size_t) pick (layer)];
            auto* source = from[(size_t) pick ((int) from.size())];
            if (source->XgetNumberOfOutputs() > 0)
                Schematic::link (*source, pick (source->XgetNumberOfOutputs()), to, input);
        }

        std::vector<Module*> modules() const
        {
            std::vector<Module*> list;
            for (auto* c : schematic.document.children)
                list.push_back (dynamic_cast<Module*> (c));
            return list;
        }

        // A free input of a module after the given one and an output of a module
        // up to it, or false.
        bool freeInputDownstreamOf (int index, Module*& to, int& input)
        {
            const auto list = modules();
            for (size_t k = (size_t) index + 1; k < list.size(); ++k)
                for (int i = 0; i < list[k]->XgetNumberOfInputs(); ++i)
                    if (! list[k]->XgetInputPoint (i)->XisConnected())
                    {
                        to = list[k];
                        input = i;
                        return true;
                    }
            return false;
        }

        void remove (Module* m)
        {
            m->XdisconnectAll();
            auto& children = schematic.document.children;
            children.erase (std::find (children.begin(), children.end(), m));
            delete m;
        }
    };

    // The compile as a DSP schematic's: initialisation, numbering, the modules
    // with a hop in hop order (child order within a hop), then buffers; the
    // module of moveToLastHop (when set) is placed last, as the signal outputs are.
    // The module named leaveOut (when set) is not in the list compiled.
    std::string compile (Design& design, bool perModule, const std::string& moveToLastHop = {},
                         const std::string& leaveOut = {})
    {
        LogCapture log (1);
        Module::events.clear();
        std::ostringstream out;
        {
            CurrentAllocators allocators;
            std::unique_ptr<XCompilableSchematic::XScopedPerModulePasses> scope;
            if (perModule)
                scope = std::make_unique<XCompilableSchematic::XScopedPerModulePasses>();
            auto list = design.modules();
            list.erase (std::remove_if (list.begin(), list.end(),
                                        [&] (Module* m) { return m->XgetName().toStdString() == leaveOut; }),
                        list.end());
            XCompilableSchematic whole (list, [] (XCompilableComponent& m) { m.XresetCompileState(); });
            out << "modelled " << whole.XisModelled() << "\n";
            whole.XnumberModules();
            int last = 0;
            for (auto* m : list)
                last = std::max (last, m->XgetModuleHopCount());
            for (auto* m : list)
                if (m->XgetName().toStdString() == moveToLastHop && m->XgetModuleHopCount() > 0)
                    m->XsetModuleHopCount (last + 1);
            std::vector<XCompilableComponent*> order;
            for (auto* m : list)
                if (m->XgetModuleHopCount() > 0)
                    order.push_back (m);
            std::stable_sort (order.begin(), order.end(),
                              [] (auto* a, auto* b) { return a->XgetModuleHopCount() < b->XgetModuleHopCount(); });
            juce::uint16 largestAudio = 0x1000, largestLogic = 0x2000;
            whole.XassignBuffers (order, largestAudio, largestLogic);
            out << "largest " << largestAudio << " " << largestLogic << "\n";
            // What the allocators hand out next tells their free lists apart.
            for (int k = 0; k < 3; ++k)
                out << "next " << allocators.audio.XgetNextIOBufferID() << " " << allocators.logic.XgetNextIOBufferID() << "\n";
        }
        for (auto& e : Module::events)
            out << e << "\n";
        for (auto& line : log.lines())
            out << line << "\n";
        for (auto* m : design.modules())
        {
            out << m->XgetName() << " hop " << m->XgetModuleHopCount() << " largest " << m->XgetLargestInputHopCount()
                << " known " << m->XareInputsKnown() << " compiled " << m->XisCompiled() << " ready "
                << m->XisReadyForAssignment() << " released " << m->XareBuffersReleased() << "\n";
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < (side == 0 ? m->XgetNumberOfInputs() : m->XgetNumberOfOutputs()); ++i)
                {
                    auto* p = side == 0 ? Schematic::in (*m, i) : Schematic::out (*m, i);
                    if (p == nullptr)
                        continue;
                    out << "  " << (side == 0 ? "in " : "out ") << i << " hop " << p->XgetHopCount() << " buffer "
                        << p->XgetIOBuffer() << " released " << p->XisIOBufferReleased() << " destinations "
                        << p->XareDestinationsCompiled();
                    if (side == 1)
                    {
                        out << " holding " << p->XgetHoldingReaders();
                        for (auto* link : p->XgetCompilableOutputLinks())
                            out << " [" << link->XgetLinkIOBuffer() << " " << link->XisReleased() << "]";
                    }
                    out << "\n";
                }
        }
        return out.str();
    }

    // Whether the whole-schematic compile took its own passes (the first line).
    bool modelled (const std::string& result) { return result.rfind ("modelled 1", 0) == 0; }
    std::string withoutFirstLine (const std::string& result) { return result.substr (result.find ('\n') + 1); }

    struct Edit
    {
        const char* name;
        // Applied to a design; false when the design has no place for it.
        std::function<bool (Design&)> apply;
        // Whether the whole-schematic passes still model the design after it.
        bool modelledAfter;
        std::string moveToLastHop;
    };

    const Edit edits[] = {
        { "link added",
          [] (Design& d)
          {
              Module* to = nullptr;
              int input = 0;
              const auto list = d.modules();
              for (int k = 0; k < (int) list.size(); ++k)
                  if (list[(size_t) k]->XgetNumberOfOutputs() > 0 && d.freeInputDownstreamOf (k, to, input))
                  {
                      Schematic::link (*list[(size_t) k], 0, *to, input);
                      return true;
                  }
              return false;
          },
          true, {} },
        { "link removed",
          [] (Design& d)
          {
              for (auto* m : d.modules())
                  for (int o = 0; o < m->XgetNumberOfOutputs(); ++o)
                      if (! m->XgetOutputPoint (o)->XgetOutputLinks().isEmpty())
                      {
                          m->XgetOutputPoint (o)->XreleaseLink (m->XgetOutputPoint (o)->XgetOutputLinks().getFirst());
                          return true;
                      }
              return false;
          },
          true, {} },
        { "output point deleted",
          [] (Design& d)
          {
              for (auto* m : d.modules())
                  if (m->XgetNumberOfOutputs() > 1)
                  {
                      m->removePoint (false, 0);
                      return true;
                  }
              return false;
          },
          true, {} },
        { "last input point deleted",
          [] (Design& d)
          {
              for (auto* m : d.modules())
                  if (m->XgetNumberOfInputs() > 0 && m->XgetInputPoint (m->XgetNumberOfInputs() - 1)->XisConnected())
                  {
                      m->removePoint (true, m->XgetNumberOfInputs() - 1);
                      return true;
                  }
              return false;
          },
          true, {} },
        { "module added",
          [] (Design& d)
          {
              const auto list = d.modules();
              auto& m = d.add ("aa", "al");
              int linked = 0;
              for (auto* from : list)
                  if (from->XgetNumberOfOutputs() > 0 && linked < 2)
                      Schematic::link (*from, from->XgetNumberOfOutputs() - 1, m, linked++);
              return true;
          },
          true, {} },
        { "module removed",
          [] (Design& d)
          {
              const auto list = d.modules();
              if (list.size() < 3)
                  return false;
              d.remove (list[list.size() / 2]);
              return true;
          },
          true, {} },
        { "compiled again", [] (Design&) { return true; }, true, {} },
        { "modules listed in the reverse order",
          [] (Design& d)
          {
              // Every module at another place of the list than in the last compile.
              auto& children = d.schematic.document.children;
              std::reverse (children.begin(), children.end());
              return children.size() > 1;
          },
          true, {} },
        // Edits that leave every count and list length as it was: the
        // arrays kept from the compile before must not be taken for them.
        { "a reading module made a source",
          [] (Design& d)
          {
              for (auto* m : d.modules())
                  if (! m->signalSource && m->XgetNumberOfInputs() > 0 && m->XgetInputPoint (0)->XisConnected())
                  {
                      m->signalSource = true;
                      return true;
                  }
              return false;
          },
          true, {} },
        { "an output's type changed",
          [] (Design& d)
          {
              // Of a module the last compile gave buffers (one in a loop gets none).
              for (auto* m : d.modules())
                  for (int o = 0; o < m->XgetNumberOfOutputs() && m->XgetModuleHopCount() > 0; ++o)
                      if (! m->XgetOutputPoint (o)->XgetOutputLinks().isEmpty())
                      {
                          auto* p = m->XgetOutputPoint (o);
                          p->XsetPointType (p->XgetPointType() == 0 ? 1 : 0);
                          return true;
                      }
              return false;
          },
          true, {} },
        { "a link moved to another input of its reader",
          [] (Design& d)
          {
              for (auto* m : d.modules())
                  for (int i = 0; i < m->XgetNumberOfInputs(); ++i)
                      for (int j = 0; j < m->XgetNumberOfInputs(); ++j)
                          if (m->XgetInputPoint (i)->XisConnected() && ! m->XgetInputPoint (j)->XisConnected())
                          {
                              auto* link = m->XgetInputPoint (i)->XgetInputLink();
                              auto* from = dynamic_cast<Module*> (link->XgetSourceComponent());
                              const int output = link->XgetSourceIndex();
                              m->XgetInputPoint (i)->XreleaseLink (link);
                              Schematic::link (*from, output, *m, j);
                              return true;
                          }
              return false;
          },
          true, {} },
        { "an output's links in another order",
          [] (Design& d)
          {
              for (auto* m : d.modules())
                  for (int o = 0; o < m->XgetNumberOfOutputs(); ++o)
                      if (m->XgetOutputPoint (o)->XgetOutputLinks().size() > 1)
                      {
                          auto* link = m->XgetOutputPoint (o)->XgetOutputLinks().getFirst();
                          auto* to = dynamic_cast<Module*> (link->XgetDestinationComponent());
                          const int input = link->XgetDestinationIndex();
                          m->XgetOutputPoint (o)->XreleaseLink (link);
                          Schematic::link (*m, o, *to, input);
                          return true;
                      }
              return false;
          },
          true, {} },
        { "a loop",
          [] (Design& d)
          {
              // The first module with an input and an output reads its own output.
              for (auto* m : d.modules())
                  if (m->XgetNumberOfInputs() > 0 && m->XgetNumberOfOutputs() > 0)
                  {
                      if (m->XgetInputPoint (0)->XisConnected())
                          m->XgetInputPoint (0)->XreleaseLink (m->XgetInputPoint (0)->XgetInputLink());
                      Schematic::link (*m, 0, *m, 0);
                      return true;
                  }
              return false;
          },
          true, {} },
        { "a module placed after its readers",
          [] (Design& d)
          {
              for (auto* m : d.modules())
                  for (int o = 0; o < m->XgetNumberOfOutputs(); ++o)
                      if (! m->XgetOutputPoint (o)->XgetOutputLinks().isEmpty())
                      {
                          m->XsetName ("Late");
                          return true;
                      }
              return false;
          },
          false, "Late" },
        { "a module with numbering of its own",
          [] (Design& d)
          {
              d.modules().back()->counted = true;
              return true;
          },
          false, {} },
        { "a plain point",
          [] (Design& d)
          {
              d.add ("p", "a");
              return true;
          },
          false, {} },
    };
}

TEST (XCompilableSchematic, RandomDesignsCompileAsModuleByModuleThroughATableOfEdits)
{
    int compared = 0, modelledRuns = 0;
    for (unsigned seed = 1; seed <= 60; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        Design perModule (seed), whole (seed);
        const auto first = compile (perModule, true), second = compile (whole, false);
        ASSERT_FALSE (modelled (first));
        ASSERT_TRUE (modelled (second));
        ASSERT_EQ (withoutFirstLine (first), withoutFirstLine (second));
        for (const auto& edit : edits)
        {
            SCOPED_TRACE (edit.name);
            const bool applied = edit.apply (perModule);
            ASSERT_EQ (edit.apply (whole), applied);
            if (! applied)
                continue;
            for (int pass = 0; pass < 2; ++pass)
            {
                const auto a = compile (perModule, true, edit.moveToLastHop);
                const auto b = compile (whole, false, edit.moveToLastHop);
                ASSERT_EQ (withoutFirstLine (a), withoutFirstLine (b)) << "pass " << pass;
                if (edit.modelledAfter)
                    EXPECT_TRUE (modelled (b)) << "pass " << pass;
                modelledRuns += modelled (b) ? 1 : 0;
                ++compared;
            }
            // The later edits start from a design the fast path models again.
            if (! edit.modelledAfter)
                break;
        }
    }
    EXPECT_GT (modelledRuns, compared / 2);
}

// A small fixture of the order the allocators see: a module takes the
// buffers of its outputs first, then hands back those of its sources whose
// last reader it is, in the order of its inputs (so not in the order the
// sources took them), and its own go back when its reader is placed.
TEST (XCompilableSchematic, BuffersGoBackInInputOrderAfterTheLastReaderTookItsOwn)
{
    Design design (0, true);
    auto& a = design.add ("", "aa");
    auto& b = design.add ("a", "a");
    auto& c = design.add ("aa", "a");
    auto& d = design.add ("a", "");
    a.signalSource = true;
    Schematic::link (a, 0, b, 0);
    Schematic::link (b, 0, c, 0);
    Schematic::link (a, 0, c, 1);
    Schematic::link (c, 0, d, 0);
    const auto result = compile (design, false);
    ASSERT_TRUE (modelled (result));
    EXPECT_NE (result.find ("take M1 audio 1002\n"
                            "empty-out M1 audio 1001\n"
                            "take M2 audio 1003\n"
                            "take M3 audio 1004\n"
                            "give M2 audio 1003\n"
                            "give M1 audio 1002\n"
                            "give M3 audio 1004\n"),
               std::string::npos)
        << result;
    EXPECT_EQ (withoutFirstLine (result), withoutFirstLine (compile (design, true)));
}

// The compile's arrays are kept from one compile to the next on a thread: a
// schematic compiled right after a larger one (its entries still there past
// those the smaller one uses, and under them with other values) comes out as
// it does module by module, and so does the larger one after it.
TEST (XCompilableSchematic, ACompileAfterALargerOneReadsNothingItLeft)
{
    const auto buildLarge = [] (Design& design)
    {
        // A chain of fan-outs: each module reads its three inputs from the
        // outputs of the two before it.
        std::vector<Module*> chain;
        for (int k = 0; k < 40; ++k)
        {
            auto& m = design.add (k < 2 ? "" : "aaa", "aal");
            m.signalSource = k < 2;
            chain.push_back (&m);
            if (k >= 2)
                for (int i = 0; i < 3; ++i)
                    Schematic::link (*chain[(size_t) k - 1 - (size_t) (i % 2)], i % 2, m, i);
        }
    };
    const auto buildSmall = [] (Design& design)
    {
        auto& a = design.add ("", "a");
        auto& b = design.add ("aa", "a");
        auto& c = design.add ("a", "");
        a.signalSource = true;
        Schematic::link (a, 0, b, 1);
        Schematic::link (b, 0, c, 0);
    };
    Design large (0, true), largeAlone (0, true), small (0, true), smallAlone (0, true);
    buildLarge (large);
    buildLarge (largeAlone);
    buildSmall (small);
    buildSmall (smallAlone);
    const auto largeExpected = withoutFirstLine (compile (largeAlone, true));
    const auto smallExpected = withoutFirstLine (compile (smallAlone, true));
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        const auto first = compile (large, false);
        ASSERT_TRUE (modelled (first));
        EXPECT_EQ (withoutFirstLine (first), largeExpected);
        const auto second = compile (small, false);
        ASSERT_TRUE (modelled (second));
        EXPECT_EQ (withoutFirstLine (second), smallExpected);
    }
}

// A module reading from one that is not in the list compiled (its input is
// connected, but no link of the list feeds it) is left to the per-module
// passes, which see the same schematic.
TEST (XCompilableSchematic, AnInputFedFromOutsideTheListTakesThePerModulePasses)
{
    const auto build = [] (Design& design)
    {
        auto& a = design.add ("", "a");
        auto& b = design.add ("", "aa");
        auto& c = design.add ("aa", "a");
        auto& d = design.add ("a", "");
        a.signalSource = b.signalSource = true;
        Schematic::link (a, 0, c, 0);
        Schematic::link (b, 1, c, 1);
        Schematic::link (c, 0, d, 0);
    };
    Design whole (0, true), perModule (0, true);
    build (whole);
    build (perModule);
    const auto result = compile (whole, false, {}, "M1");
    EXPECT_FALSE (modelled (result));
    EXPECT_EQ (withoutFirstLine (result), withoutFirstLine (compile (perModule, true, {}, "M1")));
    // With every module in the list, the same schematic is modelled.
    EXPECT_TRUE (modelled (compile (whole, false)));
}

// The arrays kept from the last compile of the same list stand only while
// the schematic reads the same: an edit that keeps every count, list length
// and module place, made after a compile, is compiled as the per-module
// passes compile it (each edit on a fresh pair of the same small design).
TEST (XCompilableSchematic, AnEditKeepingEveryCountIsSeenByTheNextCompile)
{
    // a (source) feeds b and c; b feeds c's second input; c has a free third input.
    const auto build = [] (Design& design)
    {
        auto& a = design.add ("", "aa");
        auto& b = design.add ("a", "a");
        auto& c = design.add ("aaa", "a");
        auto& d = design.add ("a", "");
        a.signalSource = true;
        Schematic::link (a, 0, b, 0);
        Schematic::link (a, 1, c, 0);
        Schematic::link (b, 0, c, 1);
        Schematic::link (c, 0, d, 0);
    };
    const auto module = [] (Design& d, int index) { return d.modules()[(size_t) index]; };
    const std::pair<const char*, std::function<void (Design&)>> cases[] = {
        { "an output's type", [&] (Design& d) { module (d, 1)->XgetOutputPoint (0)->XsetPointType (1); } },
        { "an unconnected input's type", [&] (Design& d) { module (d, 2)->XgetInputPoint (2)->XsetPointType (1); } },
        { "a reading module made a source", [&] (Design& d) { module (d, 2)->signalSource = true; } },
        { "a source no longer one", [&] (Design& d) { module (d, 0)->signalSource = false; } },
        { "a link moved to another input of its reader",
          [&] (Design& d)
          {
              auto& c = *module (d, 2);
              c.XgetInputPoint (1)->XreleaseLink (c.XgetInputPoint (1)->XgetInputLink());
              Schematic::link (*module (d, 1), 0, c, 2);
          } },
        { "a link moved to another output of its source",
          [&] (Design& d)
          {
              auto& c = *module (d, 2);
              c.XgetInputPoint (0)->XreleaseLink (c.XgetInputPoint (0)->XgetInputLink());
              Schematic::link (*module (d, 0), 0, c, 0);
          } },
        { "two inputs of a reader trading their sources",
          [&] (Design& d)
          {
              auto& c = *module (d, 2);
              c.XgetInputPoint (0)->XreleaseLink (c.XgetInputPoint (0)->XgetInputLink());
              c.XgetInputPoint (1)->XreleaseLink (c.XgetInputPoint (1)->XgetInputLink());
              Schematic::link (*module (d, 1), 0, c, 0);
              Schematic::link (*module (d, 0), 1, c, 1);
          } },
        { "two readers swapped",
          [&] (Design& d)
          {
              // b's input and d's input trade their sources: the same counts everywhere.
              auto& b = *module (d, 1);
              auto& dd = *module (d, 3);
              b.XgetInputPoint (0)->XreleaseLink (b.XgetInputPoint (0)->XgetInputLink());
              dd.XgetInputPoint (0)->XreleaseLink (dd.XgetInputPoint (0)->XgetInputLink());
              Schematic::link (*module (d, 2), 0, b, 0);
              Schematic::link (*module (d, 0), 0, dd, 0);
          } },
    };
    for (const auto& [name, edit] : cases)
    {
        SCOPED_TRACE (name);
        Design whole (0, true), perModule (0, true);
        build (whole);
        build (perModule);
        // Twice: the second compile reads against the arrays of the first.
        for (int pass = 0; pass < 2; ++pass)
            ASSERT_EQ (withoutFirstLine (compile (whole, false)), withoutFirstLine (compile (perModule, true)));
        edit (whole);
        edit (perModule);
        for (int pass = 0; pass < 2; ++pass)
        {
            const auto expected = compile (perModule, true);
            const auto result = compile (whole, false);
            EXPECT_EQ (withoutFirstLine (result), withoutFirstLine (expected)) << "pass " << pass;
        }
    }
}
