#pragma once
#include "proxies/XDSPBernowProxyListener.h"
#include "proxies/XDSPProxy.h"

class XDSPBernowParameterID;
class XDSPProxyManager;

// The parameter proxy of the maker's own processors (parameter ids of class
// XDSPBernowParameterID, object type 310001), for both families: the older
// family's binary DSP write and read, and the current family's text commands
// on the device's control connection, where a DSP parameter travels as an
// integer ("Set" / "Get") and a CTL or DSP_BIN parameter as text ("SetStr" /
// "GetStr") converted by its data type code: 0 integer, 1 boolean, 2
// floating point, 3 text, 4 byte block (the DSP proxy manager's cache).
//
// The device record is looked up through the older family's device proxy
// manager, then the current family's, and cached until the manager makes
// the proxy forget it. One send lock keeps a read and a write of the same
// parameter from talking to the device at the same time.
//
// Subscriptions (current family, module type 1 or 9): the first subscriber
// subscribes the path at the device, the last one leaving unsubscribes it;
// the listeners (the manager) keep the device's subscription list, from
// which the service subscribes again whenever it reopens the device's
// update connection.
class XDSPBernowProxy : public XDSPProxy
{
public:
    static constexpr int XFAMILY_OLDER = 0;
    static constexpr int XFAMILY_CURRENT = 1;
    static constexpr int XKIND_DSP = 0;
    static constexpr int XKIND_CTL = 1;
    static constexpr int XKIND_DSP_BIN = 2;
    static constexpr int XCOMMAND_SET_STR = 10;

    XDSPBernowProxy() = default;
    ~XDSPBernowProxy() override = default;

    // Parameter id and its typed alias forgotten with the rest (XDSPProxy).
    void XobjectInitialize() override;
    // Use count 0; keeps a copy of a maker's parameter id (its target path
    // brought up to date) and looks its device record up; any other id is
    // refused with "XDSPBernowProxy->XinitializeDSPProxyObject: Invalid DSP
    // Parameter." and the copy held before stays. The data type code comes
    // from the manager's cache (0 when the parameter is not in it).
    void XinitializeDSPProxyObject (const XDSPParameterID* parameterId) override;
    // The cached device record, else the one of the older family's device
    // proxy manager, else the current family's; cached when found.
    XDeviceID* XobtainDeviceID() override;
    void XclearDeviceID() override { deviceRecord = nullptr; }
    // The cached record only (no look-up).
    XDeviceID* XgetCachedDeviceID() const { return deviceRecord.load(); }

    // The text of the device command that writes the value / reads the
    // parameter; with no maker's id or no device record, a line and an
    // empty text.
    void XobtainDSPWriteCommandString (const juce::var& value, juce::String& text) override;
    void XobtainDSPReadCommandString (juce::String& text) override;

    int XgetDataType() const { return dataType; }
    // Converted by the data type code (XUtility::XconvertStringToVar).
    juce::var XvalueOfDeviceText (const juce::String& text) const override;
    // The manager whose cache and listener list the proxy uses (set by the
    // manager that makes it; otherwise the process-wide one).
    void XsetOwningManager (XDSPProxyManager* manager) { owner = manager; }

    // The parameter id's target path; empty without a maker's id. The text
    // lives as long as the proxy.
    const juce::String& XgetParameterPath() const;
    // Current family, module type 1 or 9.
    bool XisSubscribable() const;

    // Counts the subscribers of a subscribable parameter (others: nothing).
    // Subscribe: above 0 counts one more; otherwise the count becomes 1, the
    // path is subscribed at the device (when its record is known) and the
    // listeners are told. Unsubscribe: a count other than 1 counts one less
    // (it may go below 0); at 1 the count becomes 0, the path is unsubscribed
    // and the listeners are told. Message thread.
    void XsetSubscription (bool on) override;
    int XgetSubscriberCount() const { return subscribers; }

    // Held once each; a null listener is refused. Told last to first, each
    // once: one removed before its turn is not told (XcallLastToFirst).
    void XaddListener (XDSPBernowProxyListener* listener);
    void XremoveListener (XDSPBernowProxyListener* listener);
    bool XhasListener (XDSPBernowProxyListener* listener) const;

protected:
    // Asks the device to push (or stop pushing) the value: the current
    // family's subscription message with this one path, when the device
    // record is known.
    virtual void xsubscribeAtDevice (bool on);

    bool xDSPWrite() override;
    bool xDSPRead() override;

    int dataType = 0;
    int subscribers = 0;

private:
    const XDSPBernowParameterID* xownId() const;
    XDSPBernowParameterID* xownId();
    XDSPProxyManager* xmanager() const;
    bool xsendValue (const juce::var& value);

    XDSPProxyManager* owner = nullptr;
    // parameterId seen as the maker's id (the only kind it holds here), so
    // the subscription and send paths do not cast it at every call.
    XDSPBernowParameterID* ownId = nullptr;
    juce::CriticalSection sendLock;   // held while a message goes to the device
    mutable juce::CriticalSection listenerLock;
    juce::Array<XDSPBernowProxyListener*> listeners;
};
