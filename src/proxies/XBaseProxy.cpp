/*
 * Carries numbered commands from callers to the proxy's handlers, and looks after the online flag
 * and the deletion of proxies. Each XprocessRemoteCommand overload packs its arguments into a list
 * for xprocess, which either runs them at once or loads a pooled worker. XperformRemoteCommandWith
 * then turns the array and count back into a call of the matching virtual XperformRemoteCommand,
 * whose base versions all end in xunknownCommand.
 */
#include "proxies/XBaseProxy.h"
#include "core/util/XUtility.h"
#include "proxies/XProxyProcessorPool.h"

void XBaseProxy::XobjectInitialize()
{
    XBaseObject::XobjectInitialize();
    // Written directly rather than through the virtual XsetOnlineFlag, so a subclass override of
    // that method is not run by a reset.
    xonline = false;
}

void XBaseProxy::XobjectClone (XBaseObject*, bool)
{
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XBaseProxy::XobjectClone: Does NOT support object clone for Proxy!");
}

void XBaseProxy::XdeleteWhenUnused (XBaseProxy* proxy)
{
    if (proxy == nullptr)
        return;
    // The count is tested once, so the owner must have stopped queueing commands before this call:
    // a use taken between the test and the delete would be left with a dangling pointer. The
    // caller must not touch the proxy afterwards.
    if (proxy->XgetQueuedUses() > 0)
    {
        XProxyProcessorPool::getInstance().XretireProxy (proxy);
        return;
    }
    delete proxy;
}

bool XBaseProxy::XsetOnlineFlag (bool online)
{
    // The exchange stores and returns the old value in one step. If two threads set an offline
    // proxy online together, exactly one gets true, so a change is reported once.
    return xonline.exchange (online) != online;
}

bool XBaseProxy::xprocess (int mode, int command, std::initializer_list<juce::var> arguments)
{
    const int count = (int) arguments.size();
    if (mode == XMODE_RUN)
        return XperformRemoteCommandWith (command, arguments.begin(), count);
    if (mode != XMODE_QUEUE)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR,
                             "XBaseProxy->XprocessRemoteCommand: Invalid proxy command mode! command operation aborted!");
        return false;
    }
    auto* processor = XProxyProcessorPool::getInstance().XgetProcessor();
    if (processor != nullptr)
    {
        // The argument array lives only until the calling XprocessRemoteCommand returns, which is
        // why the worker needs its own copies. True below says that the worker started, not that
        // the command succeeded.
        processor->XsetCommand (this, command, arguments.begin(), count);
        if (processor->XstartProcessor())
            return true;
    }
    XUtility::XwriteLog (XUtility::XLOG_ERROR,
                         "XBaseProxy->XprocessRemoteCommand: Cannot create processor. command operation aborted!");
    return false;
}

bool XBaseProxy::XperformRemoteCommandWith (int command, const juce::var* a, int count)
{
    // Pairs the two hooks through a destructor, so xcommandEnded runs on every return below, and
    // also when a handler's exception unwinds through here.
    struct Scope
    {
        explicit Scope (XBaseProxy& p) : proxy (p) { proxy.xcommandStarting(); }
        ~Scope() { proxy.xcommandEnded(); }
        XBaseProxy& proxy;
    } scope (*this);

    // The count picks the overload, so the same number with one and with two arguments reaches
    // different handlers. Only the first count values are read, so an empty list's pointer is
    // never followed.
    switch (count)
    {
        case 0: return XperformRemoteCommand (command);
        case 1: return XperformRemoteCommand (command, a[0]);
        case 2: return XperformRemoteCommand (command, a[0], a[1]);
        case 3: return XperformRemoteCommand (command, a[0], a[1], a[2]);
        case 4: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3]);
        case 5: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4]);
        case 6: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4], a[5]);
        case 7: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        case 8: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        default: return false;
    }
}

bool XBaseProxy::xunknownCommand (int count, int command)
{
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XBaseProxy->XperformRemoteCommand: unknown command with "
                                                         + juce::String (count) + " argument :" + juce::String (command));
    return false;
}

// clang-format off
bool XBaseProxy::XprocessRemoteCommand (int m, int c, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6, XArg a7, XArg a8) { return xprocess (m, c, { a1, a2, a3, a4, a5, a6, a7, a8 }); }
bool XBaseProxy::XprocessRemoteCommand (int m, int c, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6, XArg a7) { return xprocess (m, c, { a1, a2, a3, a4, a5, a6, a7 }); }
bool XBaseProxy::XprocessRemoteCommand (int m, int c, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6) { return xprocess (m, c, { a1, a2, a3, a4, a5, a6 }); }
bool XBaseProxy::XprocessRemoteCommand (int m, int c, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5) { return xprocess (m, c, { a1, a2, a3, a4, a5 }); }
bool XBaseProxy::XprocessRemoteCommand (int m, int c, XArg a1, XArg a2, XArg a3, XArg a4) { return xprocess (m, c, { a1, a2, a3, a4 }); }
bool XBaseProxy::XprocessRemoteCommand (int m, int c, XArg a1, XArg a2, XArg a3) { return xprocess (m, c, { a1, a2, a3 }); }
bool XBaseProxy::XprocessRemoteCommand (int m, int c, XArg a1, XArg a2) { return xprocess (m, c, { a1, a2 }); }
bool XBaseProxy::XprocessRemoteCommand (int m, int c, XArg a1) { return xprocess (m, c, { a1 }); }
bool XBaseProxy::XprocessRemoteCommand (int m, int c) { return xprocess (m, c, {}); }

// A subclass that declares one of these overloads hides the others for calls made through its own
// type. XperformRemoteCommandWith calls from the base class, so it still reaches all nine.
bool XBaseProxy::XperformRemoteCommand (int c, XArg, XArg, XArg, XArg, XArg, XArg, XArg, XArg) { return xunknownCommand (8, c); }
bool XBaseProxy::XperformRemoteCommand (int c, XArg, XArg, XArg, XArg, XArg, XArg, XArg) { return xunknownCommand (7, c); }
bool XBaseProxy::XperformRemoteCommand (int c, XArg, XArg, XArg, XArg, XArg, XArg) { return xunknownCommand (6, c); }
bool XBaseProxy::XperformRemoteCommand (int c, XArg, XArg, XArg, XArg, XArg) { return xunknownCommand (5, c); }
bool XBaseProxy::XperformRemoteCommand (int c, XArg, XArg, XArg, XArg) { return xunknownCommand (4, c); }
bool XBaseProxy::XperformRemoteCommand (int c, XArg, XArg, XArg) { return xunknownCommand (3, c); }
bool XBaseProxy::XperformRemoteCommand (int c, XArg, XArg) { return xunknownCommand (2, c); }
bool XBaseProxy::XperformRemoteCommand (int c, XArg) { return xunknownCommand (1, c); }
bool XBaseProxy::XperformRemoteCommand (int c) { return xunknownCommand (0, c); }
// clang-format on
