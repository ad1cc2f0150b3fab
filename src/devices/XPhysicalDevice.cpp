/*
 * Stands for one device on the network: it answers questions from the device's proxy and turns the
 * proxy's short text messages into typed listener calls. A message says only that something
 * changed, so actionListenerCallback reads the new value from the proxy, compares status and
 * online flag with the copies kept here, and tells the listeners. Messages it does not handle
 * itself go to xdispatchDanteMessage, with the device's own proxy as the source if that is a Dante
 * proxy, else the paired one. Commands leave through xqueueRemoteCommand, and pushes through
 * xqueuePushCommand, which also handles the pending status. After XdetachFromProxies the getters
 * fall back to fixed defaults.
 */
#include "devices/XPhysicalDevice.h"
#include "proxies/XProxyRecordGuard.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XListenerWalk.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityAddress.h"
#include "devices/XPhysicalDanteDeviceStatusListener.h"
#include "devices/XPhysicalDeviceStatusListener.h"
#include "proxies/XDanteDeviceProxy.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XPushResults.h"
#include "records/XDanteDeviceID.h"
#include "records/XDeviceID.h"

namespace
{
    // The constant exists for its initialiser: the call enters the class in the factory while the
    // globals are set up, so the factory can create it by class key.
    const bool registeredPhysicalDevice = XObjectFactory::XregisterClassWithCreator<XPhysicalDevice, XDeviceProxy> (XClassKey::XPhysicalDevice);

    // Keeps a listener in a list at most once, so it is not called twice for one event and a
    // single removal takes it out.
    template <class Listener>
    void addUnlessPresent (juce::Array<Listener*>& list, Listener* listener)
    {
        if (listener != nullptr)
            list.addIfNotAlreadyThere (listener);
    }

    // indexOf gives -1 for a listener that is not in the list, null included, so removing one
    // twice changes nothing.
    template <class Listener>
    void removeFirst (juce::Array<Listener*>& list, Listener* listener)
    {
        const int index = list.indexOf (listener);
        if (index >= 0)
            list.remove (index);
    }

    juce::String macText (const juce::uint8* mac)
    {
        return mac != nullptr ? XUtility::XmacAddressToString (mac) : juce::String();
    }

    juce::String ipText (const juce::uint8* address)
    {
        return address != nullptr ? XUtility::XipAddressToString (address) : juce::String();
    }
}

XPhysicalDevice::XPhysicalDevice (XDeviceProxy* proxy) : xproxy (proxy)
{
    // The starting online flag and status are copied from the proxy, so later messages are
    // compared with the state at construction and not with the members' initial values.
    if (xproxy != nullptr)
    {
        xproxy->addChangeListener (this);
        xproxy->addActionListener (this);
        xonline = xproxy->XisOnline();
        xstatus = xproxy->XgetStatusValue();
    }
    // Default tile size; a subclass constructor runs later and may replace it, as
    // XKovraPhysicalDevice does with 250 by 120.
    XsetSize (XBASE_WIDTH, XBASE_HEIGHT);
}

XPhysicalDevice::~XPhysicalDevice()
{
    // Listeners are told first, while the proxies are still attached and the getters still answer.
    // The subclass part is already gone by then, so a virtual call from a listener reaches the
    // versions of this class.
    xcallStatusListeners ([this] (XPhysicalDeviceStatusListener* l) { l->XphysicalDeviceDeleted (this); });
    // Must happen before the object is gone, or the proxies would keep a pointer to it and send it
    // messages.
    XdetachFromProxies();
    xstatusListeners.clear();
    xdanteListeners.clear();
    xdanteRefreshListeners.clear();
}

void XPhysicalDevice::XobjectInitialize()
{
    // The size is taken before the base class initialises and put back afterwards, so the size
    // chosen in the constructor stands whatever the base does to it.
    const int width = XgetComponentWidth(), height = XgetComponentHeight();
    XNamedComponent::XobjectInitialize();
    XsetSize (width, height);
    // Comes after the base initialisation, so the record's name is the one that stays. Without a
    // record the name is left as it is.
    if (auto* record = XgetDeviceIDRecord())
        XsetName (record->XgetName());
}

void XPhysicalDevice::XobjectClone (XBaseObject*, bool)
{
    // Only logs: nothing is copied and both parameters are ignored, so the object stays as it was.
    XUtility::XwriteLog (XUtility::XLOG_ERROR,
                         "XPhysicalDevice::XobjectClone: Does NOT support object clone for Physical Device!");
}

int XPhysicalDevice::XgetNetworkViewGUIObjectID()
{
    return xproxy != nullptr ? xproxy->XgetNetworkViewId() : XDeviceProxy::XDEFAULT_NETWORK_VIEW_ID;
}

juce::String XPhysicalDevice::XgetManufacturerName()
{
    return "Unknown";
}

juce::String XPhysicalDevice::XgetDeviceImageName()
{
    return xproxy != nullptr ? xproxy->XgetDeviceImageKey() : juce::String ("device_default_png");
}

juce::String XPhysicalDevice::XgetSerialNumber()
{
    return xproxy != nullptr ? xproxy->XgetDeviceSerialNumber() : juce::String();
}

juce::String XPhysicalDevice::XgetFirmwareVersion()
{
    return xproxy != nullptr ? xproxy->XgetDeviceVersion() : juce::String();
}

juce::String XPhysicalDevice::XgetFirmwareVersionDetails()
{
    return xproxy != nullptr ? xproxy->XgetFirmwareVersionText() : juce::String();
}

int XPhysicalDevice::XgetCardSlotValue (int cardSlot, int item)
{
    return xproxy != nullptr ? xproxy->XgetIODimension (cardSlot, item) : 0;
}

// --- listeners -----------------------------------------------------------------------------------

void XPhysicalDevice::XaddStatusListener (XPhysicalDeviceStatusListener* l) { addUnlessPresent (xstatusListeners, l); }
void XPhysicalDevice::XremoveStatusListener (XPhysicalDeviceStatusListener* l) { removeFirst (xstatusListeners, l); }
void XPhysicalDevice::XaddDanteStatusListener (XPhysicalDanteDeviceStatusListener* l) { addUnlessPresent (xdanteListeners, l); }
void XPhysicalDevice::XremoveDanteStatusListener (XPhysicalDanteDeviceStatusListener* l) { removeFirst (xdanteListeners, l); }
void XPhysicalDevice::XaddDanteRefreshListener (XPhysicalDanteDeviceStatusListener* l) { addUnlessPresent (xdanteRefreshListeners, l); }
void XPhysicalDevice::XremoveDanteRefreshListener (XPhysicalDanteDeviceStatusListener* l) { removeFirst (xdanteRefreshListeners, l); }

void XPhysicalDevice::xcallStatusListeners (const std::function<void (XPhysicalDeviceStatusListener*)>& f)
{
    XcallLastToFirst (xstatusListeners, f);
}

void XPhysicalDevice::XsetDanteProxy (XDanteDeviceProxy* danteProxy)
{
    // The old proxy must lose its listener entries before the pointer is replaced, since
    // afterwards nothing here could reach it to remove them. Passing null unpairs the device.
    if (xdanteProxy != nullptr)
    {
        xdanteProxy->removeChangeListener (this);
        xdanteProxy->removeActionListener (this);
    }
    xdanteProxy = danteProxy;
    if (xdanteProxy != nullptr)
    {
        xdanteProxy->addChangeListener (this);
        xdanteProxy->addActionListener (this);
    }
    // Sent at every call, also for null or for the proxy already set, so a listener has to look at
    // the current pairing itself.
    xcallStatusListeners ([this] (XPhysicalDeviceStatusListener* l) { l->XphysicalDeviceDantePaired (this); });
}

void XPhysicalDevice::XdetachFromProxies()
{
    if (xproxy != nullptr)
    {
        xproxy->removeChangeListener (this);
        xproxy->removeActionListener (this);
    }
    if (xdanteProxy != nullptr)
    {
        xdanteProxy->removeChangeListener (this);
        xdanteProxy->removeActionListener (this);
    }
    if (xproxy != nullptr)
        XDeviceProxy::XnoteUnannouncedProgressChange();   // its progress share is 0 from now on
    // Cleared last because the steps above still need the pointers. A second call then finds both
    // null and does nothing, so the destructor can run this after an earlier detach.
    xproxy = nullptr;
    xdanteProxy = nullptr;
}

void XPhysicalDevice::XsetProxyStatusPending()
{
    if (xproxy == nullptr)
        return;
    // Set before the proxy, so the "b" that comes back finds the same value and
    // XphysicalDeviceStatusChanged is not sent for the pending state.
    xstatus = 3;
    xproxy->XsetStatusValue (3);   // broadcasts "b" when it changed
}

// --- the proxy and its identity record -------------------------------------------------------------

XDeviceID* XPhysicalDevice::XgetDeviceIDRecord() const
{
    // Null without a proxy, and possibly with one, so the methods using the record test it and
    // have a default of their own.
    return xproxy != nullptr ? xproxy->XgetDeviceID() : nullptr;
}

juce::String XPhysicalDevice::XgetDeviceName() const
{
    auto* record = XgetDeviceIDRecord();
    return record != nullptr ? record->XgetName() : juce::String();
}

juce::String XPhysicalDevice::XgetModelName() const
{
    auto* record = XgetDeviceIDRecord();
    if (record == nullptr)
        return {};
    // A record was found, so xproxy is not null here. The return value is made before the lock is
    // released, so code that changes the record under the same guard cannot do so during the copy.
    const juce::ScopedLock copy (XgetRecordGuard (*xproxy));
    return record->XgetModelName();
}

juce::String XPhysicalDevice::XgetProxyModelName() const
{
    return xproxy != nullptr ? xproxy->XgetDeviceModelName() : juce::String();
}

juce::uint64 XPhysicalDevice::XgetDeviceID64() const
{
    auto* record = XgetDeviceIDRecord();
    // Id 0 stands for a device without a record.
    return record != nullptr ? record->XgetDeviceID() : 0;
}

bool XPhysicalDevice::XisOnline() const
{
    // Without a proxy this gives the last known flag, so a device detached while online still
    // answers true; XisProxyOnline answers false then.
    return xproxy != nullptr ? xproxy->XisOnline() : xonline;
}

bool XPhysicalDevice::XisProxyOnline() const
{
    return xproxy != nullptr && xproxy->XisOnline();
}

int XPhysicalDevice::XgetProxyStatus() const
{
    return xproxy != nullptr ? xproxy->XgetStatusValue() : 0;
}

bool XPhysicalDevice::XisProxyBusy() const
{
    return xproxy != nullptr && xproxy->XisPushInProgress();
}

bool XPhysicalDevice::XisRemoteDevice() const
{
    return xproxy != nullptr && xproxy->XisRemoteDevice();
}

const juce::uint8* XPhysicalDevice::XgetIPAddress() const
{
    // Null without a proxy, as for the two network settings below, so callers test it before
    // reading bytes, as ipText does.
    return xproxy != nullptr ? xproxy->XgetDeviceIP() : nullptr;
}

const juce::uint8* XPhysicalDevice::XgetNetworkSettingA() const
{
    return xproxy != nullptr ? xproxy->XgetDeviceSubnetMask() : nullptr;
}

const juce::uint8* XPhysicalDevice::XgetNetworkSettingB() const
{
    return xproxy != nullptr ? xproxy->XgetDeviceGateway() : nullptr;
}

bool XPhysicalDevice::XgetDHCP() const
{
    return xproxy != nullptr && xproxy->XisDeviceDHCP();
}

juce::uint32 XPhysicalDevice::XgetStateWord() const
{
    auto* record = XgetDeviceIDRecord();
    return record != nullptr ? record->XgetStatusWord() : 0u;
}

juce::uint32 XPhysicalDevice::XgetFlagsWord() const
{
    auto* record = XgetDeviceIDRecord();
    return record != nullptr ? record->XgetStateFlags() : 0u;
}

juce::uint32 XPhysicalDevice::XgetIDFlags (bool& bit4) const
{
    auto* record = XgetDeviceIDRecord();
    if (record == nullptr)
    {
        // The output is set on this path too, so the caller's variable has a defined value whether
        // or not there is a record.
        bit4 = false;
        return 0;
    }
    const juce::uint32 f = record->XgetStateFlags();
    // Bit 4 goes out separately. The result holds bit 1 as its lowest bit and the bits from 9 up
    // moved to start at bit 8; the others are dropped. For 0x612, bit4 is true, 0x612 >> 9 is 3,
    // which moves to 0x300, and bit 1 adds 1, giving 0x301.
    bit4 = ((f >> 4) & 1u) != 0;
    return ((f >> 9) << 8) | ((f >> 1) & 1u);
}

// --- action messages ------------------------------------------------------------------------------

XDanteDeviceProxy* XPhysicalDevice::xgetDanteMessageSource() const
{
    // The device's own proxy wins when it is itself a Dante proxy; the paired one is used only for
    // other devices, and may be null.
    if (auto* own = dynamic_cast<XDanteDeviceProxy*> (xproxy))
        return own;
    return xdanteProxy;
}

// The proxies' messages: "a" identity, "b" status code, "c" and "O" online
// flag, "d" name, "e" state word, "f" flags word, "g"/"h" network test, "i"
// design progress, "j" firmware progress, "k" identity refresh; the rest are
// the Dante source's (xdispatchDanteMessage).
void XPhysicalDevice::actionListenerCallback (const juce::String& message)
{
    // After a detach, messages are dropped here, those of a Dante proxy included. Both proxies
    // report through this one callback and the text does not name the sender, so "a" to "k" and
    // "O" are answered from xproxy whichever of them sent it.
    if (xproxy == nullptr)
        return;

    if (message == "a")
    {
        XsendChangeMessage();
    }
    else if (message == "b")
    {
        const int status = xproxy->XgetStatusValue();
        // Repeated messages with an unchanged value end here. The copy is updated before the
        // listeners are called, so a message that arrives during their calls is compared with the
        // new value.
        if (status != xstatus)
        {
            xstatus = status;
            xcallStatusListeners ([this, status] (XPhysicalDeviceStatusListener* l) { l->XphysicalDeviceStatusChanged (this, status); });
        }
    }
    else if (message == "c" || message == "O")
    {
        // Both letters mean the same here; the second of a pair finds no difference and stays
        // silent.
        const bool online = xproxy->XisOnline();
        if (online != xonline)
        {
            xonline = online;
            xcallStatusListeners ([this, online] (XPhysicalDeviceStatusListener* l) { l->XphysicalDeviceOnlineStatusChanged (this, online); });
        }
    }
    else if (message == "d")
    {
        // The name is set only when it differs, but the change message below goes out either way.
        if (auto* record = XgetDeviceIDRecord())
            if (record->XgetName() != XgetName())
                XsetName (record->XgetName());
        XsendChangeMessage();
    }
    else if (message == "e")
    {
        xcallStatusListeners ([this] (XPhysicalDeviceStatusListener* l) { l->XphysicalDeviceStateChanged (this); });
    }
    else if (message == "f")
    {
        xcallStatusListeners ([this] (XPhysicalDeviceStatusListener* l) { l->XphysicalDeviceFlagsChanged (this); });
    }
    else if (message == "g" || message == "h")
    {
        xcallStatusListeners ([this] (XPhysicalDeviceStatusListener* l) { l->XphysicalDeviceTestStateChanged (this); });
    }
    else if (message == "i")
    {
    }
    else if (message == "j" || message == "k")
    {
        // Neither progress nor refresh carries a value to listeners; they get the general change
        // message and ask for what they show.
        XsendChangeMessage();
    }
    else if (auto* dante = xgetDanteMessageSource())
    {
        // The letters handled above do not reach the Dante source. Without such a source any other
        // message is dropped, and the base class does not see it either.
        xdispatchDanteMessage (*dante, message);
    }
}

void XPhysicalDevice::xdispatchDanteMessage (XDanteDeviceProxy& dante, const juce::String& message)
{
    // "<code>@<n>": n is the channel or interface index.
    juce::String code;
    int n = 0;
    // "E@12" gives code "E" and n 12. A plain "p" has no "@", so code stays empty and n is 0. That
    // is why the branches below compare message for plain letters and code for those with an
    // index.
    const int at = message.indexOfChar ('@');
    if (at == 0)
        code = message;
    else if (at < 0)
        n = message.getIntValue();
    else
    {
        code = message.substring (0, at);
        n = message.substring (at + 1).getIntValue();
    }

    using L = XPhysicalDanteDeviceStatusListener;
    // Ordinary Dante news goes to xdanteListeners through tell; refresh reaches only the separate
    // refresh list, so a listener that wants both must be added to both.
    auto tell = [this] (const std::function<void (L*)>& f) { XcallLastToFirst (xdanteListeners, f); };
    auto refresh = [this] { XcallLastToFirst (xdanteRefreshListeners, [] (L* l) { l->XdanteInformationRefreshed(); }); };

    if (message == "p")
    {
        // The texts are read once before the walk, so all listeners get the same values even if
        // one of them causes a change.
        const juce::String name = dante.XgetDanteDeviceName(), vendor = dante.XgetDanteVendorName(),
                           model = dante.XgetDanteModelName();
        tell ([&] (L* l) { l->XdanteDeviceInfoChanged (name, vendor, model); });
    }
    else if (message == "q")
    {
        // This is the Dante source's own flag. With a paired proxy it can differ from xonline,
        // which follows xproxy and is left alone here.
        const bool online = dante.XisOnline();
        tell ([&] (L* l) { l->XdanteOnlineStatusChanged (this, online); });
        XsendChangeMessage();
    }
    else if (message == "r")
    {
        const int count = dante.XgetDanteNumInterfaces();
        // The message has no index, so all interfaces are reported again: with a count of 2,
        // listeners get (2, 0) and then (2, 1). A missing address arrives as an empty text, and a
        // count of 0 sends nothing.
        for (int i = 0; i < count; ++i)
        {
            const auto mac = macText (dante.XgetDanteDeviceMac (i));
            const auto ip = ipText (dante.XgetDanteDeviceIp (i));
            tell ([&] (L* l) { l->XdanteInterfaceChanged (count, i, mac, ip); });
        }
    }
    else if (message == "s")
    {
        const int count = dante.XgetDanteNumInterfaces();
        for (int i = 0; i < count; ++i)
        {
            // As with the addresses, the speeds of all interfaces are sent; the change message
            // follows once, after the loop.
            const int speed = dante.XgetDanteInterfaceSpeed (i);
            tell ([&] (L* l) { l->XdanteInterfaceSpeedChanged (i, false, speed); });
        }
        XsendChangeMessage();
    }
    else if (message == "t")
    {
        refresh();
    }
    else if (message == "u")
    {
        const int in = dante.XgetDanteNumInputs(), out = dante.XgetDanteNumOutputs();
        tell ([&] (L* l) { l->XdanteChannelCountChanged (in, out); });
    }
    else if (code == "v" || code == "E")
    {
        // The lower-case and the upper-case letter share one branch and the same value, and
        // variant tells the listener which one came. The name is looked up by n, since the message
        // carries only the index. The other channel branches with two letters work the same way.
        const bool variant = code == "E";
        const auto text = dante.XgetDanteTransmitChannelName (n);
        tell ([&] (L* l) { l->XdanteTransmitChannelNameChanged (variant, n, text); });
    }
    else if (code == "w" || code == "F")
    {
        const bool variant = code == "F";
        const auto text = dante.XgetDanteTransmitChannelLabel (n);
        tell ([&] (L* l) { l->XdanteTransmitChannelLabelChanged (variant, n, text); });
    }
    else if (code == "x")
    {
        const int rate = dante.XgetDanteTransmitChannelSamplingRate (n);
        tell ([&] (L* l) { l->XdanteTransmitChannelSamplingRateChanged (n, rate); });
    }
    else if (code == "y" || code == "G")
    {
        const bool variant = code == "G";
        const bool muted = dante.XgetDanteTransmitChannelMuteState (n);
        tell ([&] (L* l) { l->XdanteTransmitChannelMuteChanged (variant, n, muted); });
    }
    else if (code == "z" || code == "H")
    {
        const bool variant = code == "H";
        const bool enabled = dante.XgetDanteTransmitChannelEnableState (n);
        tell ([&] (L* l) { l->XdanteTransmitChannelEnableChanged (variant, n, enabled); });
    }
    else if (code == "A" || code == "I")
    {
        const bool variant = code == "I";
        const auto text = dante.XgetDanteReceiveConnectionName (n);
        tell ([&] (L* l) { l->XdanteReceiveChannelInfoChanged (variant, n, text); });
    }
    else if (code == "B")
    {
        const int rate = dante.XgetDanteReceiveChannelSamplingRate (n);
        tell ([&] (L* l) { l->XdanteReceiveChannelSamplingRateChanged (n, rate); });
    }
    else if (code == "C" || code == "J")
    {
        const bool variant = code == "J";
        const bool muted = dante.XgetDanteReceiveChannelMuteState (n);
        tell ([&] (L* l) { l->XdanteReceiveChannelMuteChanged (variant, n, muted); });
    }
    else if (code == "D" || code == "K")
    {
        const bool variant = code == "K";
        const auto text = dante.XgetDanteReceiveConnectionName (n);
        tell ([&] (L* l) { l->XdanteReceiveChannelConnectionChanged (variant, n, text); });
    }
    else if (message == "L" || message == "M" || code == "N")
    {
        // Here "L" and "M" are compared as whole messages, while "N" comes with an index that is
        // not passed on, because a refresh listener takes no arguments.
        refresh();
    }
    else
    {
        // Letters unknown to both functions end up here, so the base class can still handle its
        // own messages.
        XNamedComponent::actionListenerCallback (message);
    }
}

// --- project-wide answers --------------------------------------------------------------------------

int XPhysicalDevice::XgetFirmwareMode()
{
    // Follows the class of the object, so a device that merely has a Dante proxy paired does not
    // get 2 for that reason.
    return XisDanteDevice() ? 2 : 0;
}

bool XPhysicalDevice::XisDanteDevice()
{
    return XObjectFactory::XisOfClass (*this, XClassKey::XDantePhysicalDevice);
}

bool XPhysicalDevice::XisPasswordProtected()
{
    // False without a proxy, and so is XisLoggedIn; a false login therefore does not by itself
    // mean that a password is wanted.
    return xproxy != nullptr && xproxy->XisPasswordProtected();
}

bool XPhysicalDevice::XisLoggedIn()
{
    return xproxy != nullptr && xproxy->XisLoggedIn();
}

bool XPhysicalDevice::XisMainFamilyDSPDevice()
{
    return XObjectFactory::XisOfClass (*this, XClassKey::XDorvanDSPPhysicalDevice);
}

void XPhysicalDevice::XgetReportedRoles (bool& scheduler, bool& controller, juce::String& schedulerHash,
                                         juce::String& controllerHash)
{
    // All four outputs are written, so the caller does not read leftovers from an earlier device;
    // this version reports neither role.
    scheduler = controller = false;
    schedulerHash = controllerHash = {};
}

bool XPhysicalDevice::xqueueRemoteCommand (XBaseProxy* proxy, int command, std::initializer_list<juce::var> arguments)
{
    // Refused before anything is queued, so false means the command did not go out and the caller
    // need not take anything back.
    if (proxy == nullptr || arguments.size() > (size_t) XBaseProxy::XMAX_ARGUMENTS)
        return false;
    const juce::var* a = arguments.begin();
    constexpr int q = XBaseProxy::XMODE_QUEUE;
    // The arguments are passed one by one, so their number picks the call. The default case passes
    // exactly eight, so a larger XMAX_ARGUMENTS needs more cases here, or the arguments after the
    // eighth would be lost.
    switch (arguments.size())
    {
        case 0: return proxy->XprocessRemoteCommand (q, command);
        case 1: return proxy->XprocessRemoteCommand (q, command, a[0]);
        case 2: return proxy->XprocessRemoteCommand (q, command, a[0], a[1]);
        case 3: return proxy->XprocessRemoteCommand (q, command, a[0], a[1], a[2]);
        case 4: return proxy->XprocessRemoteCommand (q, command, a[0], a[1], a[2], a[3]);
        case 5: return proxy->XprocessRemoteCommand (q, command, a[0], a[1], a[2], a[3], a[4]);
        case 6: return proxy->XprocessRemoteCommand (q, command, a[0], a[1], a[2], a[3], a[4], a[5]);
        case 7: return proxy->XprocessRemoteCommand (q, command, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        default: return proxy->XprocessRemoteCommand (q, command, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    }
}

bool XPhysicalDevice::xqueuePushCommand (XBaseProxy* proxy, int command, std::initializer_list<juce::var> arguments)
{
    // Marked (and the status made pending) before it is queued: a worker may
    // end it before the queueing returns, and its end must not be overwritten.
    if (proxy == nullptr)
        return xqueueRemoteCommand (proxy, command, arguments);
    // A proxy that is no XDeviceProxy, or has no record, gives no id to note a push result under;
    // the command is still queued and the status still set pending.
    auto* deviceProxy = dynamic_cast<XDeviceProxy*> (proxy);
    auto* record = deviceProxy != nullptr ? deviceProxy->XgetDeviceID() : nullptr;
    // Both values are kept because this copy and the proxy's own status can differ at this moment,
    // and each must get its own back.
    const int statusBefore = xstatus;
    const int proxyStatusBefore = xproxy != nullptr ? xproxy->XgetStatusValue() : 0;
    if (record != nullptr)
        XPushResults::XnoteQueued (record->XgetDeviceID());
    XsetProxyStatusPending();
    if (! xqueueRemoteCommand (proxy, command, arguments))
    {
        // Closes the entry opened by XnoteQueued as failed; without it the push would stay noted
        // as queued although no worker will end it.
        if (record != nullptr)
            XPushResults::XnoteEnded (record->XgetDeviceID(), false);
        // With both at 1 before, they went to 3 and return to 1 here. The copy goes first, so the
        // "b" from the proxy finds no difference and the listeners hear nothing of the failed
        // attempt.
        xstatus = statusBefore;
        if (xproxy != nullptr)
            xproxy->XsetStatusValue (proxyStatusBefore);
        return false;
    }
    // True means queued, not finished: the pending status stays until the proxy reports another
    // one through "b".
    return true;
}
