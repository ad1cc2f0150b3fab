#pragma once
#include "core/object/XBaseObject.h"
#include <atomic>

// The root of every online proxy (the device proxies of every family and the
// DSP parameter proxies): an online flag, change and action broadcasting to
// the proxy's listeners, and numbered remote commands.
//
// A remote command is a number naming an operation of the proxy with zero to
// eight variant arguments. The caller queues it on a pooled worker (mode 0,
// XProxyProcessorPool) or runs it at once on its own thread (mode 1):
//
//     proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 23, juce::var (image.get()));
//
// A queued command keeps its own copies of the arguments, so an argument that
// holds a reference-counted object (a firmware image, a design record) stays
// alive until the worker has run the command; the caller may drop its
// reference at once. Subclasses do the work in XperformRemoteCommand of the
// argument counts they need and hand every other number to their base, which
// ends here with a log line and false.
//
// The proxy must outlive its queued commands. Loading a worker with a proxy
// takes a queued use of it, which the worker gives back as its very last
// touch of the proxy once the command has run (or at once when the thread
// would not start); an owner removing a proxy hands it to XdeleteWhenUnused,
// which deletes it at once when no queued use is out, and otherwise leaves it
// to the worker pool's next tick after the last use came back. The acquire
// and release hooks run on the worker around a queued command (never around
// a mode-1 call) so that a subclass can count its holders.
class XBaseProxy : public XBaseObject,
                   public juce::ChangeBroadcaster,
                   public juce::ActionBroadcaster
{
public:
    static constexpr int XMODE_QUEUE = 0;
    static constexpr int XMODE_RUN = 1;
    static constexpr int XMAX_ARGUMENTS = 8;

    using XArg = const juce::var&;

    XBaseProxy() = default;
    ~XBaseProxy() override = default;

    // Resets the root object's fields and clears the online flag.
    void XobjectInitialize() override;
    // Refused with a log line; the target is left as it was.
    void XobjectClone (XBaseObject* target, bool deep) override;

    // Run on the worker just before and just after a queued command.
    virtual void XacquireProxy() {}
    virtual void XreleaseProxy() {}

    // Mode 0: queued on a worker, true once queued (false with a log line
    // when no worker could be had); mode 1: the command's own result, run
    // now; any other mode: a log line and false.
    virtual bool XprocessRemoteCommand (int mode, int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6, XArg a7, XArg a8);
    virtual bool XprocessRemoteCommand (int mode, int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6, XArg a7);
    virtual bool XprocessRemoteCommand (int mode, int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6);
    virtual bool XprocessRemoteCommand (int mode, int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5);
    virtual bool XprocessRemoteCommand (int mode, int command, XArg a1, XArg a2, XArg a3, XArg a4);
    virtual bool XprocessRemoteCommand (int mode, int command, XArg a1, XArg a2, XArg a3);
    virtual bool XprocessRemoteCommand (int mode, int command, XArg a1, XArg a2);
    virtual bool XprocessRemoteCommand (int mode, int command, XArg a1);
    virtual bool XprocessRemoteCommand (int mode, int command);

    // The work of a command. Here every number is unknown: one level-1 line
    // naming the argument count and the number, and false.
    virtual bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6, XArg a7, XArg a8);
    virtual bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6, XArg a7);
    virtual bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6);
    virtual bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5);
    virtual bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3, XArg a4);
    virtual bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3);
    virtual bool XperformRemoteCommand (int command, XArg a1, XArg a2);
    virtual bool XperformRemoteCommand (int command, XArg a1);
    virtual bool XperformRemoteCommand (int command);

    // Stores the flag; true only when it changed.
    virtual bool XsetOnlineFlag (bool online);

    bool XisOnline() const { return xonline.load(); }

    // Queued commands loaded on a worker that have not finished with the
    // proxy yet. The worker takes one when loaded and gives it back after
    // the command; giving back is the worker's last touch of the proxy.
    void XtakeQueuedUse() { ++xqueuedUses; }
    virtual void XgiveBackQueuedUse() { --xqueuedUses; }
    int XgetQueuedUses() const { return xqueuedUses.load(); }

    // Deletes a proxy its owner has let go of: now when no queued command
    // holds it, else once the last one has given its use back (the worker
    // pool's tick, on the message thread). Null is ignored.
    static void XdeleteWhenUnused (XBaseProxy* proxy);

    // Calls the XperformRemoteCommand of `count` arguments (0 to 8) with the
    // first `count` values; the worker and mode 1 go through it.
    bool XperformRemoteCommandWith (int command, const juce::var* arguments, int count);

protected:
    // Run on the command's thread just before and after every command, queued
    // or at once (a device proxy holds its identity record for reading there).
    virtual void xcommandStarting() {}
    virtual void xcommandEnded() {}

private:
    bool xprocess (int mode, int command, std::initializer_list<juce::var> arguments);
    static bool xunknownCommand (int count, int command);

    std::atomic<bool> xonline { false };   // set by service threads and workers, read anywhere
    std::atomic<int> xqueuedUses { 0 };
};
