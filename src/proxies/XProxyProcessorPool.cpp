/*
 * Runs each queued command on a worker thread and recycles the workers on the network tick. A
 * worker passes from XgetProcessor through XsetCommand and XstartProcessor to run, and stays on
 * the busy list until xtick sees both its flag down and its thread gone. Queued uses keep a target
 * proxy alive meanwhile: a retired proxy is deleted by a tick only when its count is back to zero.
 * The pool's lock guards the lists, while a separate mutex guards the single instance.
 */
#include "proxies/XProxyProcessorPool.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XNetworkTimerManager.h"
#include "proxies/XBaseProxy.h"
#include <mutex>

namespace
{
    constexpr int stopTimeoutMs = 10000;
}

XProxyProcessor::XProxyProcessor() : juce::Thread ("Proxy_Processor")
{
}

XProxyProcessor::~XProxyProcessor()
{
    stopThread (stopTimeoutMs);
}

void XProxyProcessor::XsetCommand (XBaseProxy* target, int command, const juce::var* arguments, int count)
{
    // The new use is taken before the old one is returned, so reloading the same proxy never drops
    // its count to zero in between.
    if (target != nullptr)
        target->XtakeQueuedUse();
    if (xtarget != nullptr)
        xtarget->XgiveBackQueuedUse();
    xtarget = target;
    xcommand = command;
    for (auto& slot : xarguments)
        slot = juce::var();
    const int stored = juce::jlimit (0, (int) xarguments.size(), count);
    for (int i = 0; i < stored; ++i)
        xarguments[(size_t) i] = arguments[i];
    // The count is kept unclamped so that run can reject it: -1 stores no values, and run then
    // logs the number and skips the command.
    xargumentCount = count;
}

bool XProxyProcessor::XstartProcessor()
{
    if (startThread())
        return true;
    // Never ran: drop the command and let the tick file the worker as idle.
    auto* target = xtarget;
    xtarget = nullptr;
    for (auto& slot : xarguments)
        slot = juce::var();
    if (target != nullptr)
        target->XgiveBackQueuedUse();
    // Cleared last, since a tick may file the worker as idle from this point on.
    xbusy = false;
    return false;
}

void XProxyProcessor::run()
{
    xbusy = true;
    auto* target = xtarget;
    if (target != nullptr)
    {
        target->XacquireProxy();
        if (xargumentCount >= 0 && xargumentCount <= XBaseProxy::XMAX_ARGUMENTS)
            target->XperformRemoteCommandWith (xcommand, xarguments.data(), xargumentCount);
        else
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XProxyProcessor->run: Invalid number of argument :"
                                                                 + juce::String (xargumentCount) + " Operation Skipped");
        target->XreleaseProxy();
    }
    // The command's references go as soon as it has run.
    for (auto& slot : xarguments)
        slot = juce::var();
    // Cleared before the use goes back, so the next XsetCommand on this worker does not return it
    // a second time.
    xtarget = nullptr;
    // The last touch of the proxy: once the use is back its owner may delete it.
    if (target != nullptr)
        target->XgiveBackQueuedUse();
    xbusy = false;
}

//==============================================================================

namespace
{
    std::mutex& poolInstanceLock()
    {
        static std::mutex m;
        return m;
    }

    std::unique_ptr<XProxyProcessorPool>& poolHolder()
    {
        static std::unique_ptr<XProxyProcessorPool> holder;
        return holder;
    }
}

XProxyProcessorPool& XProxyProcessorPool::getInstance()
{
    std::lock_guard<std::mutex> l (poolInstanceLock());
    auto& holder = poolHolder();
    if (holder == nullptr)
        holder = std::make_unique<XProxyProcessorPool>();
    return *holder;
}

XProxyProcessorPool* XProxyProcessorPool::XgetInstanceIfExists()
{
    std::lock_guard<std::mutex> l (poolInstanceLock());
    return poolHolder().get();
}

void XProxyProcessorPool::deleteInstance()
{
    // Declared outside the locked block so that the pool is destroyed after the mutex is released.
    // Its destructor can wait many seconds for running commands, and other callers of the instance
    // functions would be blocked for that time.
    std::unique_ptr<XProxyProcessorPool> gone;
    {
        std::lock_guard<std::mutex> l (poolInstanceLock());
        gone = std::move (poolHolder());
    }
}

XProxyProcessorPool::XProxyProcessorPool()
{
    if (auto* timer = XNetworkTimerManager::getInstance())
    {
        timer->XaddTimerListener (this);
        xregisteredWithTimer = true;
    }
}

XProxyProcessorPool::~XProxyProcessorPool()
{
    if (xregisteredWithTimer)
        if (auto* timer = XNetworkTimerManager::XgetInstanceIfExists())
            timer->XremoveTimerListener (this);

    const juce::ScopedLock sl (lock);
    for (;;)
    {
        for (auto* worker : xidleList)
            delete worker;   // its thread has ended: the destructor's stop returns at once
        xidleList.clear();
        if (xbusyList.isEmpty())
            break;
        XClock::XsleepMs (1000);
        juce::Array<XBaseProxy*> unused;
        // With the timer registration gone, this call moves finished workers to the idle list,
        // where the next round deletes them.
        xtick (unused);
        for (auto* proxy : unused)
            delete proxy;
    }
    // No worker is left by now, so no worker thread can still be using these proxies.
    for (auto* proxy : xretired)
        delete proxy;
    xretired.clear();
}

XProxyProcessor* XProxyProcessorPool::XgetProcessor()
{
    if (xrefuse)
        return nullptr;

    const juce::ScopedLock sl (lock);
    auto* worker = xidleList.isEmpty() ? new XProxyProcessor() : xidleList.removeAndReturn (0);
    // Set at hand-out because the thread is not running yet: a tick before XstartProcessor would
    // otherwise take the worker for finished and file it as idle. The caller must go on to start
    // it, or it stays on the busy list.
    worker->xbusy = true;
    worker->xidleBudget = XProxyProcessor::XIDLE_BUDGET_MS;
    xbusyList.add (worker);
    return worker;
}

void XProxyProcessorPool::timerCallback()
{
    juce::Array<XBaseProxy*> unused;
    {
        const juce::ScopedLock sl (lock);
        xtick (unused);
    }
    // Deleted with the pool's lock released: a proxy's destructor is its own.
    for (auto* proxy : unused)
        delete proxy;
}

void XProxyProcessorPool::xtick (juce::Array<XBaseProxy*>& unused)
{
    // Finished: the command has returned and the thread has gone, so the
    // worker's next start cannot fail on the remains of this run.
    juce::Array<XProxyProcessor*> finished;
    // Collected before the idle workers age, so a worker finishing now does not lose 1000 on the
    // tick that files it. The separate list also avoids changing xbusyList while it is iterated.
    for (auto* worker : xbusyList)
        if (! worker->XisBusy() && ! worker->isThreadRunning())
            finished.add (worker);

    for (int i = xidleList.size(); --i >= 0;)
    {
        auto* worker = xidleList.getUnchecked (i);
        // fetch_sub returns the old value, hence the second subtraction. From 30000, 29 ticks
        // leave 1000 and the 30th gives 0, which deletes the worker.
        if (worker->xidleBudget.fetch_sub (1000) - 1000 <= 0)
        {
            xidleList.remove (i);
            delete worker;
        }
    }

    for (auto* worker : finished)
    {
        worker->xidleBudget = XProxyProcessor::XIDLE_BUDGET_MS;
        xidleList.add (worker);
        xbusyList.removeFirstMatchingValue (worker);
    }

    // Walks backwards so that a removal does not shift entries still to be visited.
    for (int i = xretired.size(); --i >= 0;)
    {
        auto* proxy = xretired.getUnchecked (i);
        if (proxy->XgetQueuedUses() <= 0)
        {
            xretired.remove (i);
            unused.add (proxy);
        }
    }
}

void XProxyProcessorPool::XretireProxy (XBaseProxy* proxy)
{
    if (proxy == nullptr)
        return;
    const juce::ScopedLock sl (lock);
    // Retiring a proxy twice keeps one entry, so it is deleted once.
    xretired.addIfNotAlreadyThere (proxy);
}

int XProxyProcessorPool::XgetNumRetiredProxies() const
{
    const juce::ScopedLock sl (lock);
    return xretired.size();
}

int XProxyProcessorPool::XgetNumBusyProcessors() const
{
    const juce::ScopedLock sl (lock);
    // Includes workers whose command has ended but which no tick has filed yet.
    return xbusyList.size();
}

int XProxyProcessorPool::XgetNumIdleProcessors() const
{
    const juce::ScopedLock sl (lock);
    return xidleList.size();
}
