#pragma once
// A stand-in for the device's control engine, for the run-time tests of the
// control-logic block kinds and their fuzz target. It compiles a document
// with the real compile (fresh main-family allocators, no file), holds the
// engine's tables (a var per IO-buffer id, the valid and updated flags) and
// the two change lists, and runs the block operations the way an engine
// would: initialise in execution order, then cycles in which every block
// whose process check answers true is stepped, in execution order; at the end
// of a cycle the feedback blocks collect their inputs and the updated flags
// are cleared. "Now" is whatever XClock says (tests install a FakeClock).
//
// For one block under test, XCTLKindCase describes stored values, parameter
// writes, inputs and time per step and what must come out; runKindCase feeds
// every input from a driver block of its own and reads every output through
// a sink block, so that each point gets a buffer of its own.
#include "controllogic/XCTLCompilableComponent.h"
#include "controllogic/XCTLFeedbackModuleComponent.h"
#include "controllogic/XControlSchematicContainer.h"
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
        bool initialised = false;
    };

    // Two values are the same when both are byte blocks with the same bytes,
    // both texts with the same text, both booleans alike, or both numbers equal.
    bool sameValue (const juce::var& a, const juce::var& b);
    std::string describe (const juce::var& value);
    juce::var bytes (std::initializer_list<int> values);

    struct XCTLStoredValue
    {
        int moduleType, channel, aux, parameter;
        juce::var value;
    };

    struct XCTLParameterWrite
    {
        int channel, aux, parameter;
        juce::String text;
    };

    struct XCTLCaseStep
    {
        juce::int64 advanceMs = 0;                              // the clock moves first
        std::vector<XCTLParameterWrite> writes;                 // then the writes
        std::vector<std::pair<int, juce::var>> inputs;          // then the inputs (valid and updated)
        std::vector<std::pair<int, juce::var>> outputs;         // valid outputs expected after the cycle
        std::vector<int> invalidOutputs;                        // outputs expected not valid
        std::vector<std::pair<std::string, std::string>> reports;   // (key, text) of the cycle, in order
        bool checkReports = true;
    };

    struct XCTLKindCase
    {
        std::string name;
        int definitionId = 0;
        int numIn = -1;        // NUM_IN / NUM_OUT when set
        int numOut = -1;
        std::vector<XCTLStoredValue> stored;
        std::vector<XCTLCaseStep> steps;
    };

    // Runs the case on a fresh document (the block named "M"); empty when
    // everything matched, else one line per mismatch. Needs the block's
    // definition loaded and its class registered.
    std::string runKindCase (const XCTLKindCase& kindCase);

    // The block under test with its drivers and sink, in a document of its own.
    struct XCTLKindBench
    {
        std::unique_ptr<XControlSchematicContainer> document;
        XCTLCompilableComponent* module = nullptr;
        // False when the block cannot be made (unknown id or class).
        bool build (int definitionId, int numIn, int numOut);
    };
}
