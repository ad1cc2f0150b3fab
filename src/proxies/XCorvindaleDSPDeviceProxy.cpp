// XCorvindaleDSPDeviceProxy: going online and offline, the parameter proxies
// built from the processor's control list, and the read of every value.
#include "core/app/XClock.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XCorvindaleService.h"
#include "proxies/XCorvindaleDeviceProxy.h"
#include "proxies/XDSPCorvindaleProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "records/XDeviceID.h"

namespace
{
    // The value is not read here; the initialiser matters for its side effect, which registers the
    // class with the factory during static initialisation.
    const bool registeredCorvindaleDSPDeviceProxy
        = XObjectFactory::XregisterClassWithCreator<XCorvindaleDSPDeviceProxy, XDeviceID> (XClassKey::XCorvindaleDSPDeviceProxy);

    void logErrorCorvindaleDSPDeviceProxy (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    constexpr const char* kListReadFailed = "XCorvindaleDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading control list from device.!";
}

XCorvindaleDSPDeviceProxy::XCorvindaleDSPDeviceProxy (XDeviceID* identity) : XCorvindaleDeviceProxy (identity)
{
}

XCorvindaleDSPDeviceProxy::~XCorvindaleDSPDeviceProxy()
{
    // The held proxies belong to the DSP proxy manager; once it is gone they are too.
    const juce::ScopedLock sl (xproxyListLock);
    // Asks for the manager only if it exists, so that teardown does not create a new one. Each
    // listed proxy was acquired once when xbuildDSPProxies added it, and is released once here.
    if (XDSPProxyManager::XgetInstanceIfExists() != nullptr)
        for (auto* held : xproxyList)
            held->XreleaseProxy();
    xproxyList.clear();
}

juce::int64 XCorvindaleDSPDeviceProxy::xgetDeviceNumber() const
{
    const auto* record = XgetDeviceID();
    // Without an identity record the number is 0, and the manager calls below are then made for
    // device 0.
    return record != nullptr ? (juce::int64) record->XgetDeviceID() : 0;
}

int XCorvindaleDSPDeviceProxy::XgetNumHeldDSPProxies() const
{
    const juce::ScopedLock sl (xproxyListLock);
    return xproxyList.size();
}

bool XCorvindaleDSPDeviceProxy::XholdsDSPProxy (const XDSPProxy* proxy) const
{
    const juce::ScopedLock sl (xproxyListLock);
    return xproxyList.contains (const_cast<XDSPProxy*> (proxy));
}

// --- remote commands -------------------------------------------------------------------------------

bool XCorvindaleDSPDeviceProxy::XperformRemoteCommand (int command)
{
    if (command == XRemoteCommands::XDEVICE_ONLINE)
        return xperformOnlineCheckWithRetries();
    if (command == XRemoteCommands::XDEVICE_OFFLINE)
    {
        // Only the manager's state changes here; xproxyList keeps its proxies and their
        // acquisitions until the destructor.
        XDSPProxyManager::getInstance().XsetDeviceOnlineState (xgetDeviceNumber(), false);
        return true;
    }
    return XCorvindaleDeviceProxy::XperformRemoteCommand (command);
}

bool XCorvindaleDSPDeviceProxy::xperformOnlineCheckWithRetries()
{
    XDSPProxyManager::getInstance().XsetDeviceOnlineState (xgetDeviceNumber(), true);
    // Each attempt repeats the whole action, starting with the control list. Proxies made by an
    // earlier attempt are kept, since xbuildDSPProxies passes over those the manager has. The
    // pauses block the thread that runs the command.
    for (int attempt = 0; attempt < XNUM_ATTEMPTS; ++attempt)
    {
        if (xcheckDSPDeviceOnlineAction())
        {
            XsetStatusValue (1);
            return true;
        }
        XClock::XsleepMs (XRETRY_PAUSE_MS);
    }
    logErrorCorvindaleDSPDeviceProxy ("XCorvindaleDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry.");
    return false;
}

// --- the online check ------------------------------------------------------------------------------

bool XCorvindaleDSPDeviceProxy::xcheckDSPDeviceOnlineAction()
{
    auto* service = XDSPCorvindaleProxy::XgetService();
    juce::String reply;
    juce::var list;
    if (service == nullptr || ! service->XrequestDSPModuleControlList (XgetDeviceID(), reply, list))
    {
        logErrorCorvindaleDSPDeviceProxy (kListReadFailed);
        return false;
    }
    // The proxies are built before any value is read, because XupdateAllDSPValueFromNetwork works
    // from the parameter ids the manager reports as in use for this device.
    if (! xbuildDSPProxies (list))
    {
        logErrorCorvindaleDSPDeviceProxy (kListReadFailed);
        return false;
    }
    xstoreControlList (reply);
    if (! XupdateAllDSPValueFromNetwork())
    {
        logErrorCorvindaleDSPDeviceProxy ("XCorvindaleDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading or applying Current Value from Device!");
        return false;
    }
    return true;
}

void XCorvindaleDSPDeviceProxy::xstoreControlList (const juce::String& reply)
{
    // Held from the refill of the record through the cache write to the update of xschematic, so
    // code that takes the same lock never sees the two half changed.
    const juce::ScopedLock sl (xschematicLock);
    xschematicRecord.XsetSchematicData ((juce::uint64) xgetDeviceNumber(), {}, XDSPBernowSchematic::kNoPowerOnPreset);
    // Counted in UTF-8 bytes without the terminator, to match the memcpy. An "é" takes two bytes,
    // so a count of characters would cut the text short.
    const auto length = (juce::uint32) reply.getNumBytesAsUTF8();
    auto* data = xschematicRecord.XallocateData (length);
    memcpy (data, reply.toRawUTF8(), length);
    xschematicRecord.XwriteToCacheFile();
    xschematic.XsetData (xschematicRecord.XgetData(), xschematicRecord.XgetDataSize(), xschematicRecord.XgetText());
}

// Reads the size as hexadecimal and skips every other character: "10" gives 16, and "0x10" gives
// 16 too because the x is passed over. Text without a hex digit gives 0. Anything above the
// maximum comes back as XMAX_CONTROL_ELEMENTS + 1, which tells the caller that the size was too
// large without giving the real figure.
juce::int64 XCorvindaleDSPDeviceProxy::XreadControlSize (const juce::String& sizeText)
{
    juce::int64 count = 0;
    // Byte by byte: hex digits are single bytes, and a malformed sequence in
    // a reply cannot carry the walk past the end of the text.
    for (const char* p = sizeText.toRawUTF8(); *p != 0; ++p)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p);
        if (digit < 0)
            continue;
        // Past the maximum the count no longer grows, so it cannot overflow.
        if (count <= XMAX_CONTROL_ELEMENTS)
            count = count * 16 + digit;
        if (count > XMAX_CONTROL_ELEMENTS)
            count = XMAX_CONTROL_ELEMENTS + 1;
    }
    return count;
}

// Calls visit once per element, so a control of size "3" gives offsets 0, 1 and 2. The same id
// object is refilled each time, so a visitor that wants to keep it must copy it, and the caller
// sets the device number beforehand. A list that is no array, a module without controls or a
// control without a size gives no visits.
void XCorvindaleDSPDeviceProxy::XvisitControlList (const juce::var& list, XDSPCorvindaleParameterID& id,
                                                   const std::function<void (XDSPCorvindaleParameterID&)>& visit)
{
    const auto* modules = list.getArray();
    if (modules == nullptr)
        return;
    for (const auto& module : *modules)
    {
        // The module's class and instance ids are not needed for the paths.
        id.XsetModule (module.getProperty ("mod_name", {}).toString());
        const auto* controls = module.getProperty ("ctrlList", {}).getArray();
        if (controls == nullptr)
            continue;
        for (const auto& control : *controls)
        {
            id.XsetHandle (control.getProperty ("ctrl_name", {}).toString());
            auto count = XreadControlSize (control.getProperty ("size", {}).toString());
            if (count > XMAX_CONTROL_ELEMENTS)
            {
                logErrorCorvindaleDSPDeviceProxy ("XCorvindaleDSPDeviceProxy->XvisitControlList: control \"" + id.XgetModule() + "/" + id.XgetHandle()
                          + "\" claims more than " + juce::String (XMAX_CONTROL_ELEMENTS) + " elements, only "
                          + juce::String (XMAX_CONTROL_ELEMENTS) + " taken");
                count = XMAX_CONTROL_ELEMENTS;
            }
            for (int offset = 0; offset < (int) count; ++offset)
            {
                id.XsetOffset (offset);
                id.XupdateControlPath();
                id.XgetPackedID();
                visit (id);
            }
        }
    }
}

bool XCorvindaleDSPDeviceProxy::xbuildDSPProxies (const juce::var& list)
{
    auto& manager = XDSPProxyManager::getInstance();
    const auto deviceId = xgetDeviceNumber();
    XDSPCorvindaleParameterID id;
    id.XsetDevicePhysicalID (deviceId);
    XvisitControlList (list, id, [&] (XDSPCorvindaleParameterID& element)
    {
        // Elements the manager already has are passed over, so a repeated online check adds only
        // what is missing. Such proxies are not acquired or listed by this call.
        if (manager.XhasDSPProxy (deviceId, &element))
            return;
        auto* proxy = manager.XobtainDSPProxy (deviceId, &element);
        if (proxy == nullptr)
            return;
        const juce::ScopedLock sl (xproxyListLock);
        // Guards the one-to-one pairing of list entry and acquisition: if two elements lead to the
        // same proxy, it is acquired only once, matching the single release in the destructor.
        if (! xproxyList.contains (proxy))
        {
            xproxyList.add (proxy);
            proxy->XacquireProxy();
        }
    });
    return true;
}

// --- all values ------------------------------------------------------------------------------------

bool XCorvindaleDSPDeviceProxy::XupdateAllDSPValueFromNetwork()
{
    auto* service = XDSPCorvindaleProxy::XgetService();
    if (service == nullptr)
    {
        logErrorCorvindaleDSPDeviceProxy ("XCorvindaleDSPDeviceProxy->XupdateAllDSPValueFromNetwork: Cannot obtian DSP Proxy manager or Corvindale Service");
        return false;
    }
    auto& manager = XDSPProxyManager::getInstance();
    // A call that finds an update already running returns true at once, without waiting for the
    // values. The service test stands before this line because a return after it would leave the
    // flag set and turn every later update into a no-op.
    if (xupdateRunning.exchange (true))
        return true;
    const juce::ScopedLock sl (xupdateLock);

    juce::Array<XDSPParameterID*> used;
    manager.XgetUsedParameterIDs (xgetDeviceNumber(), used);
    // Ids of another type are skipped. A target that cannot be read is logged and the loop goes
    // on, so the final true means that the pass was completed, not that every value arrived.
    for (auto* each : used)
    {
        const auto* own = dynamic_cast<const XDSPCorvindaleParameterID*> (each);
        if (own == nullptr)
            continue;
        // A copy: the key request rebuilds the path, and the proxy's own id is its proxy's.
        XDSPCorvindaleParameterID id;
        id.XcopyFrom (own);
        juce::String value;
        if (service->XsendDSPRequest (XgetDeviceID(), id.XgetControlPath(), value))
            manager.XapplyDSPValueString (&id, value);
        else
            logErrorCorvindaleDSPDeviceProxy ("XCorvindaleDSPDeviceProxy->XupdateAllDSPValueFromNetwork: error reading or applying Target : " + id.XgetControlPath());
    }
    // Cleared while xupdateLock is still held, so a caller that gets past the flag now waits at
    // the lock until this pass has returned.
    xupdateRunning = false;
    return true;
}
