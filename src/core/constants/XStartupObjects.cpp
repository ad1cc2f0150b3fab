#include "core/constants/XStartupObjects.h"
#include <cstdlib>

XStartupObjects::XStartupObjects()
{
    // What this library owns; the rest is registered by its subsystems.
    makers[(size_t) Step::designPushGateLock] = [] { return std::make_unique<HolderOf<juce::CriticalSection>>(); };
    makers[(size_t) Step::dorvanSegmentNameTable] = [] { return std::make_unique<HolderOf<SegmentNameTable>>(); };
    makers[(size_t) Step::networkTimerCreationLock] = [] { return std::make_unique<HolderOf<juce::CriticalSection>>(); };
}

XStartupObjects::~XStartupObjects()
{
    XreleaseAll();
}

bool XStartupObjects::XsetMaker (Step step, Maker maker)
{
    const auto i = (int) step;
    if (built || i < 0 || i >= kNumSteps)
        return false;
    makers[(size_t) i] = std::move (maker);
    return true;
}

void XStartupObjects::XbuildAll()
{
    if (built)
        return;
    built = true;
    for (int i = 0; i < kNumSteps; ++i)
        if (makers[(size_t) i])
            objects[(size_t) i] = makers[(size_t) i]();
}

void XStartupObjects::XreleaseAll()
{
    for (int i = kNumSteps; --i >= 0;)
        objects[(size_t) i].reset();
}

XStartupObjects::Holder* XStartupObjects::XgetHolder (Step step) const
{
    const auto i = (int) step;
    if (i < 0 || i >= kNumSteps)
        return nullptr;
    return objects[(size_t) i].get();
}

XStartupObjects& XStartupObjects::XgetProcessObjects()
{
    static XStartupObjects objects;
    return objects;
}

bool XStartupObjects::XregisterMaker (Step step, Maker maker)
{
    return XgetProcessObjects().XsetMaker (step, std::move (maker));
}

void XStartupObjects::XbuildProcessObjects()
{
    auto& objects = XgetProcessObjects();
    if (objects.XisBuilt())
        return;
    objects.XbuildAll();
    // The process objects go at exit before the statics that building them made
    // (the framework's leak counters among them), so those still exist when the
    // objects are released. Handlers and static destructors run in reverse order.
    std::atexit ([] { XgetProcessObjects().XreleaseAll(); });
}

juce::CriticalSection* XStartupObjects::XgetDesignPushGateLock()
{
    return XgetProcessObjects().XgetObject<juce::CriticalSection> (Step::designPushGateLock);
}

juce::CriticalSection* XStartupObjects::XgetNetworkTimerCreationLock()
{
    return XgetProcessObjects().XgetObject<juce::CriticalSection> (Step::networkTimerCreationLock);
}

XStartupObjects::SegmentNameTable* XStartupObjects::XgetDorvanSegmentNameTable()
{
    return XgetProcessObjects().XgetObject<SegmentNameTable> (Step::dorvanSegmentNameTable);
}
