#pragma once
// A stand-in for the device's control engine, for the run-time tests of the
// control-logic block kinds and their fuzz target. It compiles a document
// with the real compile (fresh main-family allocators, no file), holds the
// engine's tables (a var per IO-buffer id, the valid and updated flags) and
// the two change lists, and runs the block operations the way an engine
// would: initialise in execution order, then cycles in which every block
// whose process check answers true is stepped, in execution order, and every
// feedback block too (their check always answers false: what they collected
// in one cycle they write at their step in the next); at the end of a cycle
// the feedback blocks collect their inputs and the updated flags are cleared.
// Which blocks are feedback blocks is settled once, by the compile.
// "Now" is whatever XClock says (tests install a FakeClock).
//
// For one block under test, XCTLKindBench feeds every input from a driver
// block of its own and reads every output through a sink block, so that each
// point gets a buffer of its own (XCTLKindCase.h runs tables of cases on it).
//
// Header only, so that the run-time fuzz target shares it.
#include "controllogic/XCTLCompilableComponent.h"
#include "controllogic/XCTLFeedbackModuleComponent.h"
#include "controllogic/XControlSchematicContainer.h"
#include "core/app/XClock.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XCompilableIO.h"
#include "records/XScopedIOBufferIDAllocators.h"
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace morixtest::ctl
{
    class XCTLEngineHarness
    {
    public:
        explicit XCTLEngineHarness (XControlSchematicContainer& document) : doc (document) {}
        ~XCTLEngineHarness();

        // The real compile; on false the error text says why. Sizes the tables
        // to MAX_IO_BUF + 1 (at least the two reserved ids).
        bool compile (juce::String& errors);
        const juce::Array<XCTLCompilableComponent*>& order() const { return executionOrder; }

        // XinitializeProcessControl on every block, in execution order.
        void initialise();
        // XreleaseProcessControl on every block (the destructor does it too).
        void release();
        void write (XCTLModuleComponent& module, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                    const juce::String& text);

        // Sets a buffer's value, valid and updated.
        void setBuffer (int id, const juce::var& value);
        void setInput (const XCTLCompilableComponent& module, int index, const juce::var& value);
        juce::var buffer (int id) const { return values[id]; }
        bool isValid (int id) const { return valid[id] != 0; }
        bool isUpdated (int id) const { return updated[id] != 0; }
        juce::var output (const XCTLCompilableComponent& module, int index) const;
        bool isOutputValid (const XCTLCompilableComponent& module, int index) const;

        // One cycle; answers how many blocks were stepped.
        int cycle();
        juce::int64 now() const;

        // The reports since the last take, as (key, text) pairs; emptied.
        std::vector<std::pair<std::string, std::string>> takeReports();

        XCTLModuleComponent::ValueTable values;
        XCTLModuleComponent::FlagTable valid;
        XCTLModuleComponent::FlagTable updated;
        XCTLModuleComponent::KeyList changedKeys;
        juce::StringArray changedValues;

    private:
        XControlSchematicContainer& doc;
        juce::Array<XCTLCompilableComponent*> executionOrder;
        // Per place in the execution order, the block as a feedback block (null for the others).
        std::vector<XCTLFeedbackModuleComponent*> feedbackAt;
        std::vector<XCTLFeedbackModuleComponent*> feedbackBlocks;
        bool initialised = false;
    };

    // Two values are the same when both are byte blocks with the same bytes,
    // both texts with the same text, both booleans alike, or both numbers equal.
    bool sameValue (const juce::var& a, const juce::var& b);
    std::string describe (const juce::var& value);
    juce::var bytes (std::initializer_list<int> values);

    // The block under test with its drivers and sink, in a document of its own.
    struct XCTLKindBench
    {
        std::unique_ptr<XControlSchematicContainer> document;
        XCTLCompilableComponent* module = nullptr;
        // False when the block cannot be made (unknown id or class).
        bool build (int definitionId, int numIn, int numOut);
    };

    // --- implementation -------------------------------------------------------------------------

    namespace harnessdetail
    {
        constexpr int kDriverDefinitionID = 899990;
        constexpr int kSinkDefinitionID = 899991;

        // The definitions of the drivers (signal sources) and sinks, made once.
        inline XDSPModuleDefinition& harnessDefinition (bool source)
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
                    auto* object = XBaseObject::XcreateObject (280000 + type, this);
                    auto* point = dynamic_cast<XIO*> (object);
                    if (point == nullptr)
                    {
                        delete object;
                        continue;
                    }
                    point->XsetDirection (driver ? XIO::XOUTPUT : XIO::XINPUT);
                    if (driver)
                        XappendOutputPoint (point);
                    else
                        XappendInputPoint (point);
                }
            }
            bool XreConstructIOPointsFromDefinition() override { return true; }
        };

        inline int pointTypeOf (XIO* point)
        {
            auto* compilable = xasPoint (point);
            return compilable != nullptr ? compilable->XgetPointType() : -1;
        }
    }

    inline XCTLEngineHarness::~XCTLEngineHarness()
    {
        if (initialised)
            release();
    }

    inline bool XCTLEngineHarness::compile (juce::String& errors)
    {
        XUniqueDorvanAudioIOBufferID audio (0);
        XUniqueDorvanLogicIOBufferID logic (0);
        XScopedIOBufferIDAllocators current (&audio, &logic);
        int code = 0;
        executionOrder.clear();
        feedbackAt.clear();
        feedbackBlocks.clear();
        if (! doc.XassignCompiledSchematic ({}, {}, executionOrder, code, errors))
            return false;
        for (auto* module : executionOrder)
        {
            feedbackAt.push_back (dynamic_cast<XCTLFeedbackModuleComponent*> (module));
            if (feedbackAt.back() != nullptr)
                feedbackBlocks.push_back (feedbackAt.back());
        }
        const int size = juce::jmax (2, doc.XgetMaxIOBuffer() + 1);
        values.clearQuick();
        valid.clearQuick();
        updated.clearQuick();
        values.insertMultiple (0, juce::var(), size);
        valid.insertMultiple (0, 0, size);
        updated.insertMultiple (0, 0, size);
        return true;
    }

    inline void XCTLEngineHarness::initialise()
    {
        for (auto* module : executionOrder)
            module->XinitializeProcessControl();
        initialised = true;
    }

    inline void XCTLEngineHarness::release()
    {
        for (auto* module : executionOrder)
            module->XreleaseProcessControl();
        initialised = false;
    }

    inline void XCTLEngineHarness::write (XCTLModuleComponent& module, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                   const juce::String& text)
    {
        module.XsetControlParameterValue (channel, aux, parameter, text);
    }

    inline void XCTLEngineHarness::setBuffer (int id, const juce::var& value)
    {
        if (! juce::isPositiveAndBelow (id, values.size()))
            return;
        values.set (id, value);
        valid.set (id, 1);
        updated.set (id, 1);
    }

    inline void XCTLEngineHarness::setInput (const XCTLCompilableComponent& module, int index, const juce::var& value)
    {
        setBuffer (module.XgetInputBuffer (index), value);
    }

    inline juce::var XCTLEngineHarness::output (const XCTLCompilableComponent& module, int index) const
    {
        return values[module.XgetOutputBuffer (index)];
    }

    inline bool XCTLEngineHarness::isOutputValid (const XCTLCompilableComponent& module, int index) const
    {
        return valid[module.XgetOutputBuffer (index)] != 0;
    }

    inline int XCTLEngineHarness::cycle()
    {
        int stepped = 0;
        for (int i = 0; i < executionOrder.size(); ++i)
        {
            auto* module = executionOrder.getUnchecked (i);
            if (module->XisProcessRequired (updated) || feedbackAt[(size_t) i] != nullptr)
            {
                module->XprocessControlModule (values, valid, updated, nullptr, changedKeys, changedValues);
                ++stepped;
            }
        }
        for (auto* feedback : feedbackBlocks)
            feedback->XcollectFeedbackInput (values, valid, updated, nullptr, changedKeys, changedValues);
        updated.fill (0);
        return stepped;
    }

    inline juce::int64 XCTLEngineHarness::now() const
    {
        return XClock::XgetMillisecondCounter();
    }

    inline std::vector<std::pair<std::string, std::string>> XCTLEngineHarness::takeReports()
    {
        std::vector<std::pair<std::string, std::string>> reports;
        for (int i = 0; i < changedKeys.size(); ++i)
            reports.emplace_back (changedKeys[i] != nullptr ? changedKeys[i]->toStdString() : std::string ("<null>"),
                                  changedValues[i].toStdString());
        changedKeys.clearQuick();
        changedValues.clearQuick();
        return reports;
    }

    // --- values ---------------------------------------------------------------------------------

    inline bool sameValue (const juce::var& a, const juce::var& b)
    {
        if (a.isBinaryData() || b.isBinaryData())
        {
            auto* x = a.getBinaryData();
            auto* y = b.getBinaryData();
            // Not the blocks' own comparison: it hands two empty blocks' null data to memcmp.
            return x != nullptr && y != nullptr && x->getSize() == y->getSize()
                   && (x->getSize() == 0 || std::memcmp (x->getData(), y->getData(), x->getSize()) == 0);
        }
        if (a.isString() || b.isString())
            return a.isString() && b.isString() && a.toString() == b.toString();
        if (a.isBool() || b.isBool())
            return a.isBool() && b.isBool() && (bool) a == (bool) b;
        if (a.isVoid() || b.isVoid())
            return a.isVoid() && b.isVoid();
        return (double) a == (double) b;
    }

    inline std::string describe (const juce::var& value)
    {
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

    inline juce::var bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (int v : values)
            block.append (&v, 1);
        return juce::var (block);
    }

    // --- one block under test -------------------------------------------------------------------

    inline bool XCTLKindBench::build (int definitionId, int numIn, int numOut)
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
        for (int i = 0; i < module->XgetNumberOfInputs(); ++i)
            inputTypes.add (harnessdetail::pointTypeOf (module->XgetInputPoint (i)));
        for (int i = 0; i < module->XgetNumberOfOutputs(); ++i)
            outputTypes.add (harnessdetail::pointTypeOf (module->XgetOutputPoint (i)));

        const auto moduleId = module->XgetComponentID();
        const int linkable = XCTLCompilableComponent::XMAX_BUFFERS;
        if (! inputTypes.isEmpty())
        {
            auto* driver = new harnessdetail::HarnessBlock (*document, true, inputTypes);
            driver->XsetName ("Driver");
            driver->XsetOwner (document.get());
            document->XaddChild (driver);
            for (int i = 0; i < inputTypes.size() && i < linkable; ++i)
                driver->XgetOutputPoint (i)->XcreateNewOutputLink (driver->XgetComponentID(), i, moduleId, i);
        }
        if (! outputTypes.isEmpty())
        {
            auto* sink = new harnessdetail::HarnessBlock (*document, false, outputTypes);
            sink->XsetName ("Sink");
            sink->XsetOwner (document.get());
            document->XaddChild (sink);
            for (int i = 0; i < outputTypes.size() && i < linkable; ++i)
                module->XgetOutputPoint (i)->XcreateNewOutputLink (moduleId, i, sink->XgetComponentID(), i);
        }
        return true;
    }

}
