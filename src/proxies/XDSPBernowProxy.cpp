/*
 * Carries values between a parameter proxy and its processor over one of two services, chosen by
 * the id's DSP type. Initialization keeps a private copy of the id, builds its path and looks up
 * the data type used to convert values to and from device text. The write and read jobs find the
 * device record, then send under sendLock; a read feeds its result back into the base's state.
 * Subscriptions are counted, so that the device and the listeners hear of the first and the last
 * one only.
 */
#include "proxies/XDSPBernowProxy.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XListenerWalk.h"
#include "core/util/XUtility.h"
#include "protocols/dorvan/XDorvanService.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "records/XDSPBernowParameterID.h"

namespace
{
    const bool registeredDSPBernowProxy = XObjectFactory::XregisterClass<XDSPBernowProxy> (XClassKey::XDSPBernowProxy);

    void logErrorDSPBernowProxy (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }
}

const XDSPBernowParameterID* XDSPBernowProxy::xownId() const
{
    // A plain pointer into the object that parameterId owns. It spares a cast at each use, but is
    // valid only as long as that object is.
    return ownId;
}

XDSPBernowParameterID* XDSPBernowProxy::xownId()
{
    return ownId;
}

void XDSPBernowProxy::XobjectInitialize()
{
    XDSPProxy::XobjectInitialize();
    // The pointer must not outlast a reset of the proxy, or the jobs would work with an id from
    // its earlier use.
    ownId = nullptr;
}

XDSPProxyManager* XDSPBernowProxy::xmanager() const
{
    // The owner goes first; otherwise a process-wide manager is used if there is one, so asking
    // does not create it.
    return owner != nullptr ? owner : XDSPProxyManager::XgetInstanceIfExists();
}

void XDSPBernowProxy::XinitializeDSPProxyObject (const XDSPParameterID* id)
{
    XDSPProxy::XinitializeDSPProxyObject (id);
    if (const auto* own = dynamic_cast<const XDSPBernowParameterID*> (id))
    {
        auto copy = std::make_unique<XDSPBernowParameterID>();
        copy->XcopyFrom (own);
        copy->XupdateTargetPath();
        // The returned key is dropped here; xDSPRead later asks for it through XgetCachedPackedID.
        copy->XgetPackedID();
        // Taken before the move, which leaves copy null; the object itself stays at the same
        // address.
        ownId = copy.get();
        parameterId = std::move (copy);
        // Fills the cache early. A miss is ignored, because the jobs look the record up again when
        // they need it.
        XobtainDeviceID();
    }
    else
    {
        logErrorDSPBernowProxy ("XDSPBernowProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
    }

    int code = 0;
    auto* manager = xmanager();
    // Asks with the id passed in, not with ownId, so an id of another class can get a data type
    // too. Code 0 covers a null id, no manager and a failed lookup, whatever the lookup left in
    // code.
    if (id == nullptr || manager == nullptr || ! manager->XgetParamDataType (id->XgetModuleName(), id->XgetParameterNumber(), code))
        code = 0;
    dataType = code;
}

juce::var XDSPBernowProxy::XvalueOfDeviceText (const juce::String& text) const
{
    juce::var converted;   // an unknown code leaves it void
    XUtility::XconvertStringToVar (converted, dataType, text);
    return converted;
}

XDeviceID* XDSPBernowProxy::XobtainDeviceID()
{
    // A cached record is returned without asking the managers again, so the cache has to be
    // cleared before the record is destroyed.
    if (auto* cached = deviceRecord.load())
        return cached;
    const auto* own = xownId();
    if (own == nullptr)
        return nullptr;
    const auto deviceId = (juce::uint64) own->XgetDevicePhysicalID();
    // The Halvorin manager is asked first and the Dorvan one only on a miss, so an id known to
    // both gives the Halvorin record. Managers that do not exist yet are not created for this.
    XDeviceID* found = nullptr;
    if (auto* older = XHalvorinDeviceProxyManager::XgetInstanceIfExists())
        found = older->XgetDeviceIDByID (deviceId);
    if (found == nullptr)
        if (auto* current = XDorvanDeviceProxyManager::XgetInstanceIfExists())
            found = current->XgetDeviceIDByID (deviceId);
    // A miss stores null, which equals not looked up, so the next call searches again.
    deviceRecord = found;
    return found;
}

// --- sending ----------------------------------------------------------------------------------

bool XDSPBernowProxy::xsendValue (const juce::var& pending)
{
    auto* own = xownId();
    auto* device = own != nullptr ? XobtainDeviceID() : nullptr;
    if (own == nullptr || device == nullptr)
    {
        logErrorDSPBernowProxy ("XDSPBernowProxy->xDSPWrite: Null device ID object or Null parameter ID.");
        return false;
    }

    // Shared with xDSPRead, so this proxy has one request under way at a time. The device lookup
    // is done before it is taken.
    const juce::ScopedLock sl (sendLock);
    const auto& path = own->XgetTargetPath();
    switch (own->XgetDSPType())
    {
        // This family takes a 32-bit integer, so the fraction of a pending value is cut off: 2.7
        // goes out as 2.
        case XFAMILY_OLDER:
        {
            auto* service = XDSPProxyManager::XgetHalvorinService();
            if (service == nullptr || ! service->XsendDSPWriteCommand (device, own, (juce::int32) (int) pending))
            {
                logErrorDSPBernowProxy ("XDSPBernowProxy->xDSPWrite: Error sending Halvorin DSP write command");
                return false;
            }
            return true;
        }
        case XFAMILY_CURRENT:
        {
            // Fetched once for the kinds below; each tests it for null itself so that the line
            // logged names the kind that failed.
            auto* service = XDSPProxyManager::XgetDorvanService();
            switch (own->XgetProcessorType())
            {
                // Sent as the text of an integer, whatever the data type: 2.7 becomes "2".
                case XKIND_DSP:
                    if (service == nullptr || ! service->XsendTCPCommand (device, path, juce::String ((int) pending)))
                    {
                        logErrorDSPBernowProxy ("XDSPBernowProxy->xDSPWrite: Error sending Dorvan DSP write command");
                        return false;
                    }
                    return true;
                case XKIND_CTL:
                case XKIND_DSP_BIN:
                {
                    // These kinds go out as text formed by the data type found at initialization;
                    // the read converts the reply with the same type, so the two directions must
                    // stay in step.
                    const auto text = XUtility::XconvertVarToString (dataType, pending);
                    if (service == nullptr || ! service->XsendTCPStringCommand (device, XCOMMAND_SET_STR, path, text))
                    {
                        logErrorDSPBernowProxy (own->XgetProcessorType() == XKIND_CTL ? "XDSPBernowProxy->xDSPWrite: Error sending Dorvan CLT write command"
                                                                        : "XDSPBernowProxy->xDSPWrite: Error sending Dorvan DSP_BIN write command");
                        return false;
                    }
                    return true;
                }
                // An unknown kind within this family fails the write, unlike an unknown family,
                // which counts as done.
                default:
                    logErrorDSPBernowProxy ("XDSPBernowProxy->xDSPWrite: Invalid processor type. Operation aborted!");
                    return false;
            }
        }
        default:
            return true;   // no family of ours: nothing to send, the write is done
    }
}

bool XDSPBernowProxy::xDSPWrite()
{
    // xsendValue only reports whether the value went out; what follows from that is left to
    // xrunWriteJob.
    return xrunWriteJob ([this] (const juce::var& pending) { return xsendValue (pending); });
}

bool XDSPBernowProxy::xDSPRead()
{
    auto* own = xownId();
    auto* device = own != nullptr ? XobtainDeviceID() : nullptr;
    if (own == nullptr || device == nullptr)
    {
        logErrorDSPBernowProxy ("XDSPBernowProxy->xDSPRead: Null device ID object or Null parameter ID.");
        return false;
    }

    // Stays void unless one of the cases below fills it.
    juce::var readValue;
    {
        const juce::ScopedLock sl (sendLock);
        const auto& path = own->XgetTargetPath();
        // Path and key serve the Dorvan reads; the Halvorin service is given the id itself.
        const auto key = own->XgetCachedPackedID();
        switch (own->XgetDSPType())
        {
            case XFAMILY_OLDER:
            {
                // The service also hands the value to the DSP proxy manager.
                juce::int32 number = 0;
                auto* service = XDSPProxyManager::XgetHalvorinService();
                if (service == nullptr || ! service->XsendDSPReadCommand (device, own, number))
                {
                    logErrorDSPBernowProxy ("XDSPBernowProxy->xDSPRead: Error sending Halvorin DSP read command");
                    return false;
                }
                readValue = (int) number;
                break;
            }
            case XFAMILY_CURRENT:
            {
                auto* service = XDSPProxyManager::XgetDorvanService();
                switch (own->XgetProcessorType())
                {
                    case XKIND_DSP:
                    {
                        juce::int32 number = 0;
                        if (service == nullptr || ! service->XsendDSPRead (device, path, key, number))
                        {
                            logErrorDSPBernowProxy ("XDSPBernowProxy->xDSPRead: Error sending Dorvan DSP read command");
                            return false;
                        }
                        readValue = (int) number;
                        break;
                    }
                    case XKIND_CTL:
                    case XKIND_DSP_BIN:
                    {
                        juce::String text;
                        if (service == nullptr || ! service->XsendCTLRead (device, path, key, text))
                        {
                            logErrorDSPBernowProxy (own->XgetProcessorType() == XKIND_CTL ? "XDSPBernowProxy->xDSPRead: Error sending Dorvan CLT read command"
                                                                            : "XDSPBernowProxy->xDSPRead: Error sending Dorvan DSP_BIN read command");
                            return false;
                        }
                        // Same conversion as XvalueOfDeviceText, so a value read here and one
                        // converted there from the same text agree.
                        XUtility::XconvertStringToVar (readValue, dataType, text);
                        break;
                    }
                    default:
                        logErrorDSPBernowProxy ("XDSPBernowProxy->xDSPRead: Invalid processor type. Operation aborted!");
                        return false;
                }
                break;
            }
            default:
                break;   // no family of ours: the empty value is applied
        }
    }

    // Each failure above returned before this point, leaving the value, the online flag and the
    // received mark untouched. The send lock is released by now, so applying the value and
    // announcing it does not hold up another request.
    XsetValueFromNetwork (readValue);
    XsetOnlineFlag (true);
    XsetValueReceived();
    if (XfinishWrite())
        sendChangeMessage();
    return true;
}

void XDSPBernowProxy::XobtainDSPWriteCommandString (const juce::var& value, juce::String& text)
{
    // Emptied first, so a caller finds no text from an earlier call when the id, the device or the
    // service is missing.
    text = {};
    auto* own = xownId();
    auto* device = own != nullptr ? XobtainDeviceID() : nullptr;
    if (own == nullptr || device == nullptr)
    {
        logErrorDSPBernowProxy ("XDSPBernowProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID.");
        return;
    }
    if (own->XgetDSPType() == XFAMILY_OLDER)
    {
        if (auto* service = XDSPProxyManager::XgetHalvorinService())
            service->XobtainDSPWriteCommandString (device, own, (juce::int32) (int) value, text);
    }
    else if (own->XgetDSPType() == XFAMILY_CURRENT)
    {
        // Built by a static function, so this text needs no running service, while the Halvorin
        // text above does. The value is cut to an integer, as 3.9 to 3.
        XDorvanService::XgenerateDSPWriteMessage (own->XgetTargetPath(), (juce::int32) (int) value, text);
    }
}

void XDSPBernowProxy::XobtainDSPReadCommandString (juce::String& text)
{
    text = {};
    auto* own = xownId();
    auto* device = own != nullptr ? XobtainDeviceID() : nullptr;
    if (own == nullptr || device == nullptr)
    {
        logErrorDSPBernowProxy ("XDSPBernowProxy->XobtainDSPReadCommandString: Null device ID object or Null parameter ID.");
        return;
    }
    // A family other than these two leaves the text empty, without a line in the log.
    if (own->XgetDSPType() == XFAMILY_OLDER)
    {
        if (auto* service = XDSPProxyManager::XgetHalvorinService())
            service->XobtainDSPReadCommandString (device, own, text);
    }
    else if (own->XgetDSPType() == XFAMILY_CURRENT)
    {
        XDorvanService::XgenerateDSPReadMessage (own->XgetTargetPath(), text);
    }
}

// --- subscriptions ----------------------------------------------------------------------------

const juce::String& XDSPBernowProxy::XgetParameterPath() const
{
    // The caller gets a reference, so the case without an id needs a string that outlives the
    // call. With an id the reference points into it and is valid only as long as the id is.
    static const juce::String none;
    if (const auto* own = xownId())
        return own->XgetTargetPath();
    return none;
}

bool XDSPBernowProxy::XisSubscribable() const
{
    const auto* own = xownId();
    // The null test stands first, so true also promises that there is an id; XsetSubscription
    // relies on that.
    return own != nullptr && own->XgetDSPType() == XFAMILY_CURRENT && (own->XgetModuleType() == 1 || own->XgetModuleType() == 9);
}

void XDSPBernowProxy::xsubscribeAtDevice (bool on)
{
    auto* device = XobtainDeviceID();
    auto* service = XDSPProxyManager::XgetDorvanService();
    if (device == nullptr || service == nullptr)
        return;
    juce::Array<const juce::String*> paths;
    // The array holds the address of the string, not a copy. This works because XgetParameterPath
    // returns a reference to a lasting string; a temporary would be gone before the send.
    paths.add (&XgetParameterPath());
    if (on)
        service->XsendDSPSubscriptionMessage (device, paths);
    else
        service->XsendDSPUnsubscriptionMessage (device, paths);
}

void XDSPBernowProxy::XsetSubscription (bool on)
{
    if (! XisSubscribable())
        return;
    // Two calls with true take the count from 0 to 1 to 2, and only the first goes on to the
    // device. Two calls with false take it from 2 to 1 to 0, and only the second does. Callers
    // must pair each true with one false.
    if (on)
    {
        if (subscribers > 0)
        {
            ++subscribers;
            return;
        }
        subscribers = 1;
    }
    else
    {
        if (subscribers != 1)
        {
            --subscribers;
            return;
        }
        subscribers = 0;
    }
    xsubscribeAtDevice (on);

    // Needs no null test, since XisSubscribable returned true above. The number is captured by
    // value, so each listener gets the same one.
    const auto deviceId = xownId()->XgetDevicePhysicalID();
    XcallLastToFirst (listeners, listenerLock, [this, deviceId, on] (XDSPBernowProxyListener* listener)
                      { listener->XDSPSubscriptionStateChangedHandler (deviceId, XgetParameterPath(), on); });
}

void XDSPBernowProxy::XaddListener (XDSPBernowProxyListener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl (listenerLock);
    // A listener added twice is held once, so it is told once per change and a single removal is
    // enough.
    listeners.addIfNotAlreadyThere (listener);
}

void XDSPBernowProxy::XremoveListener (XDSPBernowProxyListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    // The list holds plain pointers, so a listener must be removed before it is destroyed.
    // Removing one that is not held does nothing.
    listeners.removeFirstMatchingValue (listener);
}

bool XDSPBernowProxy::XhasListener (XDSPBernowProxyListener* listener) const
{
    // The lock ends with the call, so the answer may be out of date as soon as another thread adds
    // or removes a listener.
    const juce::ScopedLock sl (listenerLock);
    return listeners.contains (listener);
}
