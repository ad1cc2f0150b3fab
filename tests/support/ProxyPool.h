#pragma once
// Helpers for tests of code that queues work on the process-wide proxy
// worker pool (proxies/XProxyProcessorPool.h).
#include "proxies/XProxyProcessorPool.h"

namespace morixtest
{
    // Makes the pool hand out no worker for the life of the object, as when
    // no thread can be had.
    struct ScopedProcessorRefusal
    {
        ScopedProcessorRefusal() { XProxyProcessorPool::getInstance().xsetRefuseProcessorsForTests (true); }
        ~ScopedProcessorRefusal() { XProxyProcessorPool::getInstance().xsetRefuseProcessorsForTests (false); }
        ScopedProcessorRefusal (const ScopedProcessorRefusal&) = delete;
        ScopedProcessorRefusal& operator= (const ScopedProcessorRefusal&) = delete;
    };

    // Ticks the pool by hand until no worker is busy (a worker's arguments
    // are released before it counts as finished); false when some worker is
    // still busy after about ten seconds.
    inline bool drainProxyPool()
    {
        auto& pool = XProxyProcessorPool::getInstance();
        for (int i = 0; i < 5000 && pool.XgetNumBusyProcessors() != 0; ++i)
        {
            pool.timerCallback();
            juce::Thread::sleep (2);
        }
        return pool.XgetNumBusyProcessors() == 0;
    }
}
