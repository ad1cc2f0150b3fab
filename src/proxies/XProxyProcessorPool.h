#pragma once
#include "core/Juce.h"
#include "net/XNetworkTimerListener.h"
#include <array>
#include <atomic>

class XBaseProxy;

// One worker of the proxy pool: a thread named "Proxy_Processor" that runs
// one remote command on its target proxy and ends. It holds its own copies of
// the command's arguments (so references to the objects they carry) until the
// command has run.
class XProxyProcessor : public juce::Thread
{
public:
    static constexpr int XIDLE_BUDGET_MS = 30000;

    XProxyProcessor();
    // Waits for the thread (it has ended when the pool deletes a worker) and
    // releases the arguments.
    ~XProxyProcessor() override;

    // Loads the command: target, number and the first `count` (0 to 8) values
    // into the argument slots, each slot's previous value released first.
    // Takes a queued use of the target (given back after the command).
    void XsetCommand (XBaseProxy* target, int command, const juce::var* arguments, int count);
    // Starts the thread; false when the system would not start one.
    bool XstartProcessor();

    // XacquireProxy, the command with its arguments, XreleaseProxy; the
    // arguments are released once the command has run.
    void run() override;

    // True from hand-out until the end of run.
    bool XisBusy() const { return xbusy.load(); }
    // Milliseconds of idleness left: -1 until first handed out, 30000 when
    // handed out and when filed as idle, 1000 less at every idle tick.
    int XgetIdleBudget() const { return xidleBudget.load(); }

private:
    friend class XProxyProcessorPool;

    XBaseProxy* xtarget = nullptr;   // not owned; null: nothing to run
    int xcommand = 0;
    int xargumentCount = 0;
    std::array<juce::var, 8> xarguments;
    std::atomic<int> xidleBudget { -1 };   // changed under the pool's lock
    std::atomic<bool> xbusy { false };      // written by the worker's thread and the pool
};

// The process-wide pool of proxy workers. Every queued remote command gets a
// worker of its own: an idle one when there is one, else a new one; there is
// no upper bound. The 1000 ms network tick moves finished workers to the idle
// list and deletes those idle for 30 ticks.
//
// A worker's thread runs one command and ends; the worker is filed as idle
// only once its thread has fully ended (busy flag down and thread gone), so
// that a worker handed out again can always start its thread anew.
//
//     auto* worker = XProxyProcessorPool::getInstance().XgetProcessor();
//     worker->XsetCommand (proxy, 23, &image, 1);
//     worker->XstartProcessor();
//
// One lock guards both lists and the workers' idle budgets. A worker is
// handed out only from the idle list, after its previous thread has ended.
class XProxyProcessorPool : public XNetworkTimerListener
{
public:
    // The pool, created on first use (and then registered with the network
    // tick); it lives until deleteInstance (the console's shutdown) or the
    // end of the process.
    static XProxyProcessorPool& getInstance();
    // The pool when one exists; never makes one.
    static XProxyProcessorPool* XgetInstanceIfExists();
    // Deletes the pool (see the destructor); the next getInstance makes a new one.
    static void deleteInstance();

    XProxyProcessorPool();
    // Unregisters from the tick; then, until no worker is busy, deletes the
    // idle workers and, while busy ones remain, waits 1000 ms and runs the
    // tick's steps once; finally deletes what is left.
    ~XProxyProcessorPool() override;

    // A worker filed as busy, ready to be loaded: the first idle one, else a
    // new one (there is no upper bound). Null only while a test has made the
    // pool refuse; callers treat null, and a thread that will not start, as
    // no worker.
    XProxyProcessor* XgetProcessor();

    // Every 1000 ms: files the finished workers (thread ended) as idle with
    // a budget of 30000; takes 1000 from every idle worker's budget and
    // deletes those at 0 or below, so a worker dies at its 30th idle tick.
    void timerCallback() override;

    int XgetNumBusyProcessors() const;
    int XgetNumIdleProcessors() const;

    // Takes over a proxy its owner let go of while queued commands still held
    // it (XBaseProxy::XdeleteWhenUnused); each tick deletes the retired
    // proxies whose uses all came back, the destructor what is left.
    void XretireProxy (XBaseProxy* proxy);
    int XgetNumRetiredProxies() const;

    // Tests: makes XgetProcessor hand out nothing (as when no thread can be had).
    void xsetRefuseProcessorsForTests (bool refuse) { xrefuse = refuse; }

private:
    // Deleted retired proxies are handed back in `unused` for the caller to delete.
    void xtick (juce::Array<XBaseProxy*>& unused);

    mutable juce::CriticalSection lock;   // both lists and every worker's idle budget
    juce::Array<XProxyProcessor*> xbusyList;
    juce::Array<XProxyProcessor*> xidleList;
    juce::Array<XBaseProxy*> xretired;   // owned
    bool xregisteredWithTimer = false;
    std::atomic<bool> xrefuse { false };

    JUCE_DECLARE_NON_COPYABLE (XProxyProcessorPool)
};
