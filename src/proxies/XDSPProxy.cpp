#include "proxies/XDSPProxy.h"
#include "core/app/XClock.h"
#include "core/util/XSameValue.h"
#include "core/util/XUtility.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XProxyProcessorPool.h"
#include "records/XDSPParameterID.h"

XDSPProxy::XDSPProxy() = default;
XDSPProxy::~XDSPProxy() = default;

void XDSPProxy::XobjectInitialize()
{
    {
        const juce::ScopedLock sl (lock);
        state = XSTATE_IDLE;
        value = juce::var();
    }
    parameterId.reset();
    deviceRecord = nullptr;
    xvalueReceived = false;
    XBaseProxy::XobjectInitialize();   // online flag cleared, root object fields reset
}

void XDSPProxy::XacquireProxy()
{
    ++useCount;
}

void XDSPProxy::XreleaseProxy()
{
    // What the note needs is copied first: once the count is 0 a reaping
    // pass on another thread may delete the proxy.
    auto list = unusedList;
    const auto device = filedDevice;
    const auto key = filedKey;
    int held = useCount.load();
    while (! useCount.compare_exchange_weak (held, held > 1 ? held - 1 : 0))
    {
    }
    if (held <= 1)
    {
        XDSPProxyManager::XsetProxyReleasedFlag();
        if (list != nullptr)
            list->XnoteProxy (device, key);
    }
}

void XDSPProxy::XgiveBackQueuedUse()
{
    const bool unused = useCount.load() < 1;
    // Copied only when they will be needed: a held proxy (a pushed value
    // given back) reads no more than its counts.
    std::shared_ptr<XDSPUnusedProxyList> list;
    juce::int64 device = 0;
    juce::int64 key = 0;
    if (unused)
    {
        list = unusedList;
        device = filedDevice;
        key = filedKey;
    }
    XBaseProxy::XgiveBackQueuedUse();   // the last touch of this proxy
    if (unused)
    {
        XDSPProxyManager::XsetProxyReleasedFlag();
        if (list != nullptr)
            list->XnoteProxy (device, key);
    }
}

void XDSPProxy::XsetUnusedList (std::shared_ptr<XDSPUnusedProxyList> list, juce::int64 deviceId, juce::int64 key)
{
    unusedList = std::move (list);
    filedDevice = deviceId;
    filedKey = key;
}

bool XDSPProxy::xrefuseRemoteCommand()
{
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxy->XprocessRemoteCommand: DSPProxy does not support this calling method!");
    return false;
}

// clang-format off
bool XDSPProxy::XprocessRemoteCommand (int, int, XArg, XArg, XArg, XArg, XArg, XArg, XArg, XArg) { return xrefuseRemoteCommand(); }
bool XDSPProxy::XprocessRemoteCommand (int, int, XArg, XArg, XArg, XArg, XArg, XArg, XArg) { return xrefuseRemoteCommand(); }
bool XDSPProxy::XprocessRemoteCommand (int, int, XArg, XArg, XArg, XArg, XArg, XArg) { return xrefuseRemoteCommand(); }
bool XDSPProxy::XprocessRemoteCommand (int, int, XArg, XArg, XArg, XArg, XArg) { return xrefuseRemoteCommand(); }
bool XDSPProxy::XprocessRemoteCommand (int, int, XArg, XArg, XArg, XArg) { return xrefuseRemoteCommand(); }
bool XDSPProxy::XprocessRemoteCommand (int, int, XArg, XArg, XArg) { return xrefuseRemoteCommand(); }
bool XDSPProxy::XprocessRemoteCommand (int, int, XArg, XArg) { return xrefuseRemoteCommand(); }
bool XDSPProxy::XprocessRemoteCommand (int, int, XArg) { return xrefuseRemoteCommand(); }
bool XDSPProxy::XprocessRemoteCommand (int, int) { return xrefuseRemoteCommand(); }
// clang-format on

bool XDSPProxy::XperformRemoteCommand (int command)
{
    switch (command)
    {
        case XCOMMAND_WRITE: xDSPWrite(); return true;
        case XCOMMAND_READ: xDSPRead(); return true;
        default: break;
    }
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxy->XperformRemoteCommand: DSPProxy does not support this calling method!");
    return false;
}

bool XDSPProxy::XsetOnlineFlag (bool online)
{
    if (! XBaseProxy::XsetOnlineFlag (online))
        return false;
    if (! online)
        xvalueReceived = false;
    sendChangeMessage();
    return true;
}

void XDSPProxy::XinitializeDSPProxyObject (const XDSPParameterID*)
{
    useCount = 0;
}

bool XDSPProxy::XupdateNetwork (const juce::var& newValue, bool force, int delay)
{
    networkDelay = delay >= XMIN_WRITE_SPACING_MS && delay <= XMAX_NETWORK_DELAY_MS ? delay : -1;
    return XupdateNetwork (newValue, force);
}

bool XDSPProxy::XupdateNetwork (const juce::var& newValue, bool force)
{
    {
        const juce::ScopedLock sl (lock);
        // Types must agree as well: an integer 3 replaces a stored 3.0.
        const bool changed = force || ! newValue.hasSameTypeAs (value) || ! XsameValue (newValue, value);
        if (! changed)
            return true;

        switch (state)
        {
            case XSTATE_WRITE_QUEUED:
                value = newValue;   // the queued job sends the newest value
                return true;
            case XSTATE_APPLYING_DEVICE_VALUE:
                return true;        // the device value being applied wins
            default:                // idle, or the job is sending: one new job
                value = newValue;
                state = XSTATE_WRITE_QUEUED;
                break;
        }
    }

    if (xqueueWriteJob())
        return true;
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxy->XupdateNetwork: Cannot get processor.");
    return false;
}

bool XDSPProxy::XsetValueFromNetwork (const juce::var& newValue)
{
    {
        const juce::ScopedLock sl (lock);
        if (newValue.hasSameTypeAs (value) && XsameValue (newValue, value))
            return true;
        switch (state)
        {
            case XSTATE_IDLE:
                value = newValue;
                state = XSTATE_APPLYING_DEVICE_VALUE;
                break;
            case XSTATE_APPLYING_DEVICE_VALUE:
                value = newValue;   // replaces the one being applied
                return true;
            default:
                return true;        // a user value is queued or being sent
        }
    }
    sendChangeMessage();
    const juce::ScopedLock sl (lock);
    state = XSTATE_IDLE;
    return true;
}

void XDSPProxy::XobtainDSPWriteCommandString (const juce::var&, juce::String& text)
{
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxy::XobtainDSPWriteCommandString: obtain string method not defined yet!");
    text = {};
}

void XDSPProxy::XobtainDSPReadCommandString (juce::String& text)
{
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxy::XobtainDSPReadCommandString: obtain string method not defined yet!");
    text = {};
}

bool XDSPProxy::XtakePendingValue (juce::var& pending)
{
    const juce::ScopedLock sl (lock);
    if (state != XSTATE_WRITE_QUEUED)
        return false;
    pending = value;
    state = XSTATE_SENDING;
    return true;
}

bool XDSPProxy::XfinishWrite()
{
    const juce::ScopedLock sl (lock);
    if (state != XSTATE_IDLE && state != XSTATE_SENDING)
        return false;
    state = XSTATE_IDLE;
    return true;
}

void XDSPProxy::XsetValueReceived()
{
    if (! xvalueReceived.exchange (true))
        sendChangeMessage();
}

bool XDSPProxy::XreadProxyDSPValueFromNetwork()
{
    if (xqueueReadJob())
        return true;
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxy->XreadProxyDSPValueFromNetwork: Cannot get processor.");
    return false;
}

bool XDSPProxy::xqueueWriteJob()
{
    return xqueueJob (XCOMMAND_WRITE);
}

bool XDSPProxy::xqueueReadJob()
{
    return xqueueJob (XCOMMAND_READ);
}

bool XDSPProxy::xqueueJob (int command)
{
    auto* worker = XProxyProcessorPool::getInstance().XgetProcessor();
    if (worker == nullptr)
        return false;
    worker->XsetCommand (this, command, nullptr, 0);
    return worker->XstartProcessor();
}

void XDSPProxy::xwaitWriteSpacing()
{
    const int delay = networkDelay.load();
    const int spacing = delay > XMIN_WRITE_SPACING_MS ? delay : XMIN_WRITE_SPACING_MS;
    if (lastWriteTime.load() + spacing > XClock::XgetCurrentTime().toMilliseconds())
        XClock::XsleepMs (spacing);
    lastWriteTime = XClock::XgetCurrentTime().toMilliseconds();
}

bool XDSPProxy::xrunWriteJob (const std::function<bool (const juce::var&)>& send)
{
    xwaitWriteSpacing();

    {
        // Taken and sent in one go: a value that comes while this job sends
        // queues the next job, which must not take it and reach the device
        // before the value this job holds (the device would keep the older).
        const juce::ScopedLock order (writeOrderLock);
        juce::var pending;
        if (! XtakePendingValue (pending))
            return true;
        if (! send (pending))
            return false;   // state stays 3: the next user value queues a new job
    }

    XClock::XsleepMs (XAFTER_WRITE_WAIT_MS);
    if (XfinishWrite())
        sendChangeMessage();
    return true;
}
