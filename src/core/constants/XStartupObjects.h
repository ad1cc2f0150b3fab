#pragma once
#include "core/Juce.h"
#include <array>
#include <functional>
#include <memory>

// The long-lived objects that must exist before the application object: built
// in one explicit sequence (C++ does not order globals across source files) and
// released in the reverse order at exit, after the console has stopped every
// service thread.
//
// Objects of subsystems that are not part of this library register a maker for
// their step (at static initialisation or before the sequence runs); a step
// without maker stays empty.
class XStartupObjects
{
public:
    enum class Step
    {
        designPushGateLock = 0,       // lock of the design-push gate of the DSP proxies
        definitionLibraries,          // one library object per kind, then the generic-protocol and driver maps
        luaDriverMaps,                // two more 101-bucket maps of the driver library
        thirdPartyService,            // "3rd Party Network Service"
        genericDSPService,            // "Generic Control Network Service"
        kovraService,                 // "Kovra Network Service"
        halvorinService,              // "Halvorin Network Service"
        dorvanService,                // "Dorvan Network Service" with its reset thread
        corvindaleService,            // "Corvindale Network Service"
        dorvan3rdPartyControlService, // "Dorvan 3rd Party Control Service"
        dorvanSegmentNameTable,       // 713 empty slots and an empty 101-bucket map
        networkTimerCreationLock,     // lock of the network timer manager's get-instance
        moduleParamCopyBuffer,        // the one parameter copy buffer of the modules
        numSteps
    };
    static constexpr int kNumSteps = (int) Step::numSteps;

    // Holds one built object of any type; released through its virtual destructor.
    struct Holder
    {
        virtual ~Holder() = default;
    };

    template <typename T>
    struct HolderOf : Holder
    {
        template <typename... Args>
        explicit HolderOf (Args&&... args) : object (std::forward<Args> (args)...) {}
        T object;
    };

    using Maker = std::function<std::unique_ptr<Holder>()>;

    // The segment-name table of the current family's protocol: filled on first
    // use by the protocol code.
    struct SegmentNameTable
    {
        static constexpr int kNumSlots = 713;
        std::array<juce::String, kNumSlots> names;
        juce::HashMap<juce::int64, int> indexOfNameHash { 101 };
    };

    XStartupObjects();
    ~XStartupObjects();

    // Sets the maker of a step; only before the sequence has been built.
    bool XsetMaker (Step step, Maker maker);

    // Builds every step in order, once. Steps without maker stay empty.
    void XbuildAll();
    // Releases the objects in the reverse order of their construction.
    void XreleaseAll();

    bool XisBuilt() const { return built; }
    Holder* XgetHolder (Step step) const;

    template <typename T>
    T* XgetObject (Step step) const
    {
        if (auto* h = dynamic_cast<HolderOf<T>*> (XgetHolder (step)))
            return &h->object;
        return nullptr;
    }

    // The process-wide sequence. Subsystems register with XregisterMaker before
    // main() runs it (main calls XbuildProcessObjects first thing).
    static XStartupObjects& XgetProcessObjects();
    static bool XregisterMaker (Step step, Maker maker);
    static void XbuildProcessObjects();

    // The objects this library builds itself.
    static juce::CriticalSection* XgetDesignPushGateLock();
    static juce::CriticalSection* XgetNetworkTimerCreationLock();
    static SegmentNameTable* XgetDorvanSegmentNameTable();

private:
    std::array<Maker, kNumSteps> makers;
    std::array<std::unique_ptr<Holder>, kNumSteps> objects;
    bool built = false;
};
