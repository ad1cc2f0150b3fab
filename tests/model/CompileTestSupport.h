/*
 * Builds small documents of fake compilable modules, links them point to point and runs buffer
 * assignment over them. Schematic adds and wires the modules, gives typed access to single points
 * and links, resets the compile state and assigns buffers hop by hop. CurrentAllocators makes a
 * pair of id allocators current for as long as it lives, and errorsOf picks the logged errors a
 * test compares.
 */
#pragma once
// A document of small compilable modules wired by their typed points, and the
// main-family allocator pair for a compile.
#include "model/ModelTestSupport.h"
#include "model/XCompilableIO.h"
#include "model/XCompilableLink.h"
#include "records/XScopedIOBufferIDAllocators.h"
#include "support/fakes/FakeCompilableModules.h"

namespace compiletest
{
    using namespace modeltest;
    using morixtest::fakes::FakeCompilableModule;
    using morixtest::fakes::FakePhysicalIOCardModule;

    class Schematic
    {
    public:
        Schematic() { FakeCompilableModule::events.clear(); }
        ~Schematic()
        {
            // The loading flag is raised first, then every link is cut, and only then are modules
            // deleted, so no module goes away while another is still linked to it.
            document.loading = true;
            for (auto* c : document.children)
                dynamic_cast<XConnectivityComponent*> (c)->XdisconnectAll();
            for (auto* c : document.children)
                delete c;
        }

        template <class Module = FakeCompilableModule>
        Module& add (const std::string& name, const std::string& inputs, const std::string& outputs)
        {
            auto* m = new Module();
            m->XsetParent (&document);
            m->XobjectInitialize();
            // The module is not in children yet, so ids follow the order of adding from 1: the
            // third module gets 2 + 1 = 3.
            m->XsetComponentID ((juce::uint16) (document.children.size() + 1));
            m->XsetName (name);
            m->XbuildPoints (inputs, outputs);
            m->XsetOwner (&document);
            document.children.push_back (m);
            return *m;
        }

        static XLink* link (FakeCompilableModule& from, int output, FakeCompilableModule& to, int input)
        {
            return from.XgetOutputPoint (output)->XcreateNewOutputLink (from.XgetComponentID(), output, to.XgetComponentID(), input);
        }

        static XCompilableIO* in (FakeCompilableModule& m, int i) { return dynamic_cast<XCompilableIO*> (m.XgetInputPoint (i)); }
        static XCompilableIO* out (FakeCompilableModule& m, int i) { return dynamic_cast<XCompilableIO*> (m.XgetOutputPoint (i)); }
        static XCompilableLink* outLink (FakeCompilableModule& m, int i, int n)
        {
            return dynamic_cast<XCompilableLink*> (m.XgetOutputPoint (i)->XgetOutputLinks()[n]);
        }

        void initialise()
        {
            for (auto* c : document.children)
                dynamic_cast<XCompilableComponent*> (c)->XresetCompileState();
        }

        // Ready for assignment everywhere, then every hop count from 1 in turn.
        void assignAll (int maxHop)
        {
            // One pair of variables goes into every XassignIOBuffer call of this run; the next
            // assignAll starts again at 0.
            juce::uint16 audio = 0, logic = 0;
            for (auto* c : document.children)
                dynamic_cast<XCompilableComponent*> (c)->XsetReadyForAssignment (true);
            // With modules A and B and maxHop 2 the order is A1, B1, A2, B2: a hop count is
            // finished for all modules before the next begins.
            for (int h = 1; h <= maxHop; ++h)
                for (auto* c : document.children)
                    dynamic_cast<XCompilableComponent*> (c)->XassignIOBuffer (h, audio, logic);
        }

        TestContainer document;
    };

    // The main-family pair (reserved 0x1000 and 0x1001, pool from 0x1002), current for the scope.
    struct CurrentAllocators
    {
        XUniqueDorvanAudioIOBufferID audio { 0x1000 };
        XUniqueDorvanLogicIOBufferID logic { 0x2000 };
        // Declared last because it takes the addresses of the two members above; members are
        // destroyed in reverse, so it ends before the allocators it points to.
        XScopedIOBufferIDAllocators current { &audio, &logic };
    };

    inline std::vector<std::string> errorsOf (const LogCapture& log)
    {
        std::vector<std::string> result;
        for (auto& line : log.lines())
            if (line.rfind ("ERROR", 0) == 0 && line.find ("XDefinitionLibraryManager") == std::string::npos)
                result.push_back (line);
        return result;
    }
}
