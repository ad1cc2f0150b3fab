/*
 * Builds a control schematic around one block, compiles it and steps it cycle by cycle on tables
 * held in memory, so that a test can feed inputs and compare outputs and reports. The bench
 * creates the document; the harness borrows it and indexes its value, valid and updated tables by
 * buffer id. The order is compile, initialise, then rounds of inputs, cycle and reading. The case
 * runner at the end drives this whole path and returns the mismatches as text.
 */
#include "support/ctl/XCTLEngineHarness.h"
#include "core/app/XClock.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XCompilableIO.h"
#include "records/XScopedIOBufferIDAllocators.h"
#include "support/FakeClock.h"
#include <sstream>

namespace morixtest::ctl
{
    namespace
    {
        constexpr int kDriverDefinitionID = 899990;
        constexpr int kSinkDefinitionID = 899991;

        // The definitions of the drivers (signal sources) and sinks, made once.
        XDSPModuleDefinition& harnessDefinition (bool source)
        {
            static const auto make = [] (int id, const char* name, bool signalSource)
            {
                juce::XmlElement element ("DEFINITION");
                element.setAttribute ("ID", id);
                element.setAttribute ("NAME", name);
                element.setAttribute ("CAT1", "HIDDEN");
                if (signalSource)
                    element.setAttribute ("IS_SIGNAL_SOURCE", "TRUE");
                auto definition = std::make_unique<XDSPModuleDefinition>();
                definition->XloadXML (&element);
                return definition;
            };
            // Both definitions are made on the first call, whichever is asked for, and live until
            // the program ends, so the plain pointers the blocks keep to them outlast every test.
            static auto driver = make (kDriverDefinitionID, "HDRIVE_C", true);
            static auto sink = make (kSinkDefinitionID, "HSINK__C", false);
            return source ? *driver : *sink;
        }

        // A block of the harness: points of the given types on one side, a
        // definition of its own, never stepped, never rebuilt.
        class HarnessBlock : public XCTLCompilableComponent
        {
        public:
            HarnessBlock (XBaseObject& parent, bool driver, const juce::Array<int>& pointTypes)
            {
                XsetParent (&parent);
                XobjectInitialize();
                xdefinition = &harnessDefinition (driver);
                xmoduleDefinition = &harnessDefinition (driver);
                for (int type : pointTypes)
                {
                    // Point types map to object ids by a fixed offset: type 3 asks for id 280003.
                    auto* object = XBaseObject::XcreateObject (280000 + type, this);
                    auto* point = dynamic_cast<XIO*> (object);
                    // Covers two cases: nothing was created, where the delete does nothing, or the
                    // object is no XIO and is dropped.
                    if (point == nullptr)
                    {
                        delete object;
                        continue;
                    }
                    // A driver stands upstream of the block under test, so its points are outputs;
                    // a sink's are inputs.
                    point->XsetDirection (driver ? XIO::XOUTPUT : XIO::XINPUT);
                    if (driver)
                        XappendOutputPoint (point);
                    else
                        XappendInputPoint (point);
                }
            }
            // Answers success without touching the points: the constructor made them to mirror
            // another block, and the definition lists none to rebuild them from.
            bool XreConstructIOPointsFromDefinition() override { return true; }
        };

        // Gives -1 when xasPoint yields null, so that a list of types stays as long as the list of
        // points and the indexes still match.
        int pointTypeOf (XIO* point)
        {
            auto* compilable = xasPoint (point);
            return compilable != nullptr ? compilable->XgetPointType() : -1;
        }
    }

    XCTLEngineHarness::~XCTLEngineHarness()
    {
        // The flag keeps an explicit release() from being repeated here. Releasing walks pointers
        // into the document, so the document must outlive an initialised harness.
        if (initialised)
            release();
    }

    bool XCTLEngineHarness::compile (juce::String& errors)
    {
        // The allocators live for this call only, so a second compile starts from new ones instead
        // of carrying on from the first.
        XUniqueDorvanAudioIOBufferID audio (0);
        XUniqueDorvanLogicIOBufferID logic (0);
        XScopedIOBufferIDAllocators current (&audio, &logic);
        int code = 0;
        executionOrder.clear();
        if (! doc.XassignCompiledSchematic ({}, {}, executionOrder, code, errors))
            return false;
        // Ids run from 0 up to the maximum, hence the + 1: a highest id of 7 gives 8 entries, and
        // a highest id of 0 still gives 2. A failed compile returns before this point and leaves
        // the tables as they were.
        const int size = juce::jmax (2, doc.XgetMaxIOBuffer() + 1);
        values.clearQuick();
        valid.clearQuick();
        updated.clearQuick();
        values.insertMultiple (0, juce::var(), size);
        valid.insertMultiple (0, 0, size);
        updated.insertMultiple (0, 0, size);
        return true;
    }

    void XCTLEngineHarness::initialise()
    {
        // Needs a successful compile first; with an empty execution order this does nothing but
        // set the flag.
        for (auto* module : executionOrder)
            module->XinitializeProcessControl();
        initialised = true;
    }

    void XCTLEngineHarness::release()
    {
        for (auto* module : executionOrder)
            module->XreleaseProcessControl();
        initialised = false;
    }

    void XCTLEngineHarness::write (XCTLModuleComponent& module, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                   const juce::String& text)
    {
        // The text goes straight to the block and touches none of the tables, so a write alone
        // raises no updated flag.
        module.XsetControlParameterValue (channel, aux, parameter, text);
    }

    void XCTLEngineHarness::setBuffer (int id, const juce::var& value)
    {
        // Ids outside the tables are ignored. Before the first compile the tables are empty, so
        // every id is.
        if (! juce::isPositiveAndBelow (id, values.size()))
            return;
        values.set (id, value);
        valid.set (id, 1);
        // This flag is what the blocks' process check looks at. cycle() clears it at its end, so a
        // value must be set before the cycle meant to react to it.
        updated.set (id, 1);
    }

    void XCTLEngineHarness::setInput (const XCTLCompilableComponent& module, int index, const juce::var& value)
    {
        // Writes directly into the buffer the input reads, in place of the block that would feed
        // it.
        setBuffer (module.XgetInputBuffer (index), value);
    }

    juce::var XCTLEngineHarness::output (const XCTLCompilableComponent& module, int index) const
    {
        // An id outside the table gives a void var, since juce::Array answers a default value
        // there; for the same reason isOutputValid() then answers false.
        return values[module.XgetOutputBuffer (index)];
    }

    bool XCTLEngineHarness::isOutputValid (const XCTLCompilableComponent& module, int index) const
    {
        return valid[module.XgetOutputBuffer (index)] != 0;
    }

    int XCTLEngineHarness::cycle()
    {
        int stepped = 0;
        // The same flags go to each check and each step, so a flag raised by one block is seen by
        // the blocks after it in this cycle. Blocks before it have had their turn, and the flags
        // are gone by the next cycle.
        for (auto* module : executionOrder)
            if (module->XisProcessRequired (updated))
            {
                module->XprocessControlModule (values, valid, updated, nullptr, changedKeys, changedValues);
                ++stepped;
            }
        // Runs after all the steps so that feedback blocks collect the cycle's final values, and
        // before the flags are cleared so that they can still tell which buffers changed.
        for (auto* module : executionOrder)
            if (auto* feedback = dynamic_cast<XCTLFeedbackModuleComponent*> (module))
                feedback->XcollectFeedbackInput (values, valid, updated, nullptr, changedKeys, changedValues);
        // Only the updated flags are reset; values and valid flags carry over, so an output stays
        // readable in later cycles.
        updated.fill (0);
        return stepped;
    }

    juce::int64 XCTLEngineHarness::now() const
    {
        // Nothing in cycle() moves the clock; a test advances it between cycles.
        return XClock::XgetMillisecondCounter();
    }

    std::vector<std::pair<std::string, std::string>> XCTLEngineHarness::takeReports()
    {
        std::vector<std::pair<std::string, std::string>> reports;
        // The two lists run in parallel: entry i of one is the key for entry i of the other. Both
        // are copied to std::string before the lists are emptied.
        for (int i = 0; i < changedKeys.size(); ++i)
            reports.emplace_back (changedKeys[i] != nullptr ? changedKeys[i]->toStdString() : std::string ("<null>"),
                                  changedValues[i].toStdString());
        // Both lists must be emptied together, or later keys would pair with old texts.
        changedKeys.clearQuick();
        changedValues.clearQuick();
        return reports;
    }

    // --- values ---------------------------------------------------------------------------------

    bool sameValue (const juce::var& a, const juce::var& b)
    {
        // When only one side is binary, the other's pointer is null and the answer is false.
        if (a.isBinaryData() || b.isBinaryData())
        {
            auto* x = a.getBinaryData();
            auto* y = b.getBinaryData();
            return x != nullptr && y != nullptr && *x == *y;
        }
        // The kinds are compared before any conversion, because a var converts freely: the text
        // "5" would otherwise equal the number 5, and true would equal 1.
        if (a.isString() || b.isString())
            return a.isString() && b.isString() && a.toString() == b.toString();
        if (a.isBool() || b.isBool())
            return a.isBool() && b.isBool() && (bool) a == (bool) b;
        // A void converts to 0, so without this test it would equal the number 0.
        if (a.isVoid() || b.isVoid())
            return a.isVoid() && b.isVoid();
        // Integers and doubles meet here, so 2 equals 2.0. The comparison is exact, with no
        // tolerance.
        return (double) a == (double) b;
    }

    std::string describe (const juce::var& value)
    {
        // The pointer is null for anything but binary data, so it serves as the type test too.
        if (auto* block = value.getBinaryData())
            return "bytes " + juce::String::toHexString (block->getData(), (int) block->getSize()).toStdString();
        if (value.isString())
            return "text \"" + value.toString().toStdString() + "\"";
        if (value.isBool())
            return (bool) value ? "true" : "false";
        if (value.isVoid())
            return "void";
        return "number " + juce::String ((double) value).toStdString();
    }

    juce::var bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        // Takes the first byte of each int in memory, which on a little-endian machine is the low
        // one: 255 gives ff, and 256 gives 00.
        for (int v : values)
            block.append (&v, 1);
        return juce::var (block);
    }

    // --- one block under test -------------------------------------------------------------------

    bool XCTLKindBench::build (int definitionId, int numIn, int numOut)
    {
        document.reset (dynamic_cast<XControlSchematicContainer*> (
            XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr)));
        if (document == nullptr)
            return false;
        auto* object = XBaseObject::XcreateObject (definitionId, document.get());
        module = dynamic_cast<XCTLCompilableComponent*> (object);
        if (module == nullptr)
        {
            delete object;
            return false;
        }
        // A negative count means "leave this side alone", while 0 is a real count. Only when both
        // are negative are the points rebuilt from the definition: 2 and -1 set two inputs and
        // skip the rebuild.
        if (numIn >= 0)
            module->XsetNumberOfInputs (numIn);
        if (numOut >= 0)
            module->XsetNumberOfOutputs (numOut);
        if (numIn < 0 && numOut < 0)
            module->XreConstructIOPointsFromDefinition();
        module->XsetName ("M");
        module->XsetOwner (document.get());
        document->XaddChild (module);

        juce::Array<int> inputTypes, outputTypes;
        // Read only after the counts are settled, since the driver and sink copy these lists point
        // for point.
        for (int i = 0; i < module->XgetNumberOfInputs(); ++i)
            inputTypes.add (pointTypeOf (module->XgetInputPoint (i)));
        for (int i = 0; i < module->XgetNumberOfOutputs(); ++i)
            outputTypes.add (pointTypeOf (module->XgetOutputPoint (i)));

        const auto moduleId = module->XgetComponentID();
        const int linkable = XCTLCompilableComponent::XMAX_BUFFERS;
        if (! inputTypes.isEmpty())
        {
            auto* driver = new HarnessBlock (*document, true, inputTypes);
            driver->XsetName ("Driver");
            driver->XsetOwner (document.get());
            document->XaddChild (driver);
            // Links output i of the driver to input i of the block, one to one. Points from
            // XMAX_BUFFERS on exist on both sides but stay unlinked.
            for (int i = 0; i < inputTypes.size() && i < linkable; ++i)
                driver->XgetOutputPoint (i)->XcreateNewOutputLink (driver->XgetComponentID(), i, moduleId, i);
        }
        if (! outputTypes.isEmpty())
        {
            auto* sink = new HarnessBlock (*document, false, outputTypes);
            sink->XsetName ("Sink");
            sink->XsetOwner (document.get());
            document->XaddChild (sink);
            // The link is again made from the source side, which here is the block under test, so
            // its id comes first.
            for (int i = 0; i < outputTypes.size() && i < linkable; ++i)
                module->XgetOutputPoint (i)->XcreateNewOutputLink (moduleId, i, sink->XgetComponentID(), i);
        }
        return true;
    }

    std::string runKindCase (const XCTLKindCase& kindCase)
    {
        std::ostringstream failures;
        XCTLKindBench bench;
        if (! bench.build (kindCase.definitionId, kindCase.numIn, kindCase.numOut))
            return kindCase.name + ": the block could not be made\n";
        auto& module = *bench.module;
        // Stored values go in before compile and initialise. The key packs four fields into one
        // int: 1, 2, 3, 4 give 0x01020304, so channel, aux and parameter must each fit in 8 bits.
        for (const auto& s : kindCase.stored)
            module.XsetCurrentValueByKey ((s.moduleType << 24) | (s.channel << 16) | (s.aux << 8) | s.parameter, s.value);

        // Declared before the engine so that it is in place for initialise() and still there when
        // the engine's destructor releases the blocks.
        FakeClock clock;
        XCTLEngineHarness engine (*bench.document);
        juce::String errors;
        if (! engine.compile (errors))
            return kindCase.name + ": compile failed: " + errors.toStdString() + "\n";
        engine.initialise();

        int stepNumber = 0;
        for (const auto& step : kindCase.steps)
        {
            const auto where = kindCase.name + " step " + std::to_string (stepNumber++) + ": ";
            clock.advance (step.advanceMs);
            for (const auto& w : step.writes)
                engine.write (module, (juce::uint8) w.channel, (juce::uint8) w.aux, (juce::uint8) w.parameter, w.text);
            for (const auto& [index, value] : step.inputs)
                engine.setInput (module, index, value);
            engine.cycle();
            for (const auto& [index, expected] : step.outputs)
            {
                // Validity is checked first, so a buffer that was never written is reported as
                // such and not as a wrong value.
                if (! engine.isOutputValid (module, index))
                    failures << where << "output " << index << " not valid, expected " << describe (expected) << "\n";
                else if (! sameValue (engine.output (module, index), expected))
                    failures << where << "output " << index << " is " << describe (engine.output (module, index))
                             << ", expected " << describe (expected) << "\n";
            }
            for (int index : step.invalidOutputs)
                if (engine.isOutputValid (module, index))
                    failures << where << "output " << index << " valid (" << describe (engine.output (module, index))
                             << "), expected none\n";
            // Taken even when the step does not check them, so they cannot spill into the next
            // step's list.
            const auto reports = engine.takeReports();
            if (step.checkReports && reports != step.reports)
            {
                failures << where << "reports";
                for (const auto& [key, text] : reports)
                    failures << " (" << key << ", " << text << ")";
                failures << ", expected";
                for (const auto& [key, text] : step.reports)
                    failures << " (" << key << ", " << text << ")";
                failures << "\n";
            }
        }
        return failures.str();
    }
}
