#pragma once
// Small module kinds for the compile tests, standing in for the DSP and
// control-logic modules: points built from a type string, buffers drawn
// from the current allocators the way the DSP modules draw them (type 0 the
// audio allocator, types 1 and 6 and the control-logic types 17 to 19 the
// logic allocator; an empty input takes the allocator's first reserved id,
// an empty output its second), and a physical IO card module that answers a
// buffer per point index.
#include "model/XCompilableComponent.h"
#include "model/XDSPModuleTraits.h"
#include <string>
#include <vector>

namespace morixtest::fakes
{
    class FakeCompilableModule : public XCompilableComponent
    {
    public:
        // Each character one point: 'a' audio (0), 'l' logic (1), 'c' control
        // (6), 'L' control logic (17), 'N' numeric (18), 'B' byte stream (19),
        // 'x' an untyped compilable point (object id 80001), 'p' a plain point
        // (80000, whose view is the plain point view) and 'P' a plain in-out
        // point. Input and output strings; the points are made through the
        // object factory.
        void XbuildPoints (const std::string& inputs, const std::string& outputs);
        // Takes a point out of a side and deletes it; the later points move
        // down and are renumbered. With leaveHole the place stays, empty, and
        // the count is kept.
        void removePoint (bool input, int index, bool leaveHole = false);

        bool XisSignalSource() override { return signalSource; }
        int XgetCoreID() override { return core; }
        juce::uint16 XgetNextIOBuffer (int pointType, juce::uint16& largestAudio, juce::uint16& largestLogic) override;
        void XreleaseIOBuffer (int pointType, juce::uint16 bufferId) override;
        juce::uint16 XgetEmptyInputIOBuffer (int pointType, juce::uint16& largestAudio, juce::uint16& largestLogic) override;
        juce::uint16 XgetEmptyOutputIOBuffer (int pointType, juce::uint16& largestAudio, juce::uint16& largestLogic) override;
        // Numbering counted per call when counted is set (the walk then asks
        // this replacement instead of stepping through the module).
        bool XcompileObject() override;
        bool xusesBaseNumbering() const override { return ! counted; }

        // Test access to the definition and the stored values.
        void setDefinition (XObjectDefinition* definition) { xdefinition = definition; }
        void setCounts (int numIn, int numOut) { xmoduleInputs = numIn; xmoduleOutputs = numOut; }
        XModulePreset& makeCurrentValues();
        void dropCurrentValues() { xcurrentValues.reset(); }

        bool signalSource = false;
        int core = 0;
        bool counted = false;
        int compileCalls = 0;

        // "take", "give", "empty-in" and "empty-out" events: the module's name,
        // the allocator ("audio" or "logic") and the id in hex.
        static inline std::vector<std::string> events;
        static inline int alive = 0;
        FakeCompilableModule() { ++alive; }
        ~FakeCompilableModule() override { --alive; }

    private:
        void record (const char* what, int pointType, juce::uint16 id);
    };

    // A physical IO card module: its point at index i carries firstBuffer + i.
    class FakePhysicalIOCardModule : public FakeCompilableModule, public XDSPModuleTraits
    {
    public:
        XModuleKind XgetModuleKind() const override { return XModuleKind::XAUDIO_CARD; }
        bool XisDSPModuleComponent() const override { return false; }
        juce::uint16 XgetCardPointIOBuffer (int pointIndex) const override
        {
            return (juce::uint16) (firstBuffer + pointIndex);
        }
        int firstBuffer = 0x0200;
    };

    // A listener that records what its module tells it.
    class RecordingModuleListener : public XModuleComponentListener
    {
    public:
        explicit RecordingModuleListener (std::string n = {}) : name (std::move (n)) {}
        void XcurrentValueUpdatedHandler (int key, bool all) override
        {
            calls.push_back (name + juce::String::formatted ("%08x", key).toStdString() + (all ? "/all" : "/one"));
            if (shared != nullptr)
                shared->push_back (calls.back());
        }
        void XmoduleLayoutChangedHandler (int) override {}
        void XmoduleResourceChangedHandler (XBaseObject*) override {}
        std::string name;
        std::vector<std::string> calls;
        std::vector<std::string>* shared = nullptr;
    };
}
