#pragma once
#include "proxies/XDSPProxy.h"
#include <vector>

class XDSPGenericParameterID;
class XGenericMessageDescription;
class XGenericProtocolDescription;
class XObjectDefinition;

// The parameter proxy of a control on another maker's device driven by a
// generic protocol description (protocol ids 2000000-3999999) or by a Lua
// driver (4000000-5999999); object type 310003. Writes and reads are the
// protocol's messages, sent by the generic DSP service over TCP or UDP. The
// device's answers come back as the service's data updates through the DSP
// proxy manager, not to the read job.
//
// A write message may carry, besides this parameter's value, the current
// values of other parameters of the same device (its fields with IS_PROXY):
// the proxy keeps one parameter id and one value slot per such field and
// fills the slots from those parameters' own proxies before every write. A
// slot whose proxy cannot be had keeps its last value.
//
// A write that cannot go out (no protocol, no write message, a Lua driver,
// another id range) takes the pending value and ends the job, so that the
// proxy goes back to state 0 and takes device values again.
class XDSPGenericProxy : public XDSPProxy
{
public:
    static constexpr int XNO_PROTOCOL = 9999999;

    XDSPGenericProxy();
    ~XDSPGenericProxy() override;

    // Use count 0; keeps a copy of a generic id and looks its protocol,
    // messages and proxy fields up (see the header comment); any other id
    // is refused with a line. The value counts as received from the start.
    void XinitializeDSPProxyObject (const XDSPParameterID* parameterId) override;
    XDeviceID* XobtainDeviceID() override { return nullptr; }
    void XclearDeviceID() override { deviceRecord = nullptr; }

    int XgetProtocolID() const { return protocolId; }
    const XGenericProtocolDescription* XgetProtocolDescription() const { return protocolDescription; }
    const XGenericMessageDescription* XgetWriteMessage() const { return writeMessage; }
    const XGenericMessageDescription* XgetReadMessage() const { return readMessage; }
    int XgetNumProxyFields() const { return proxyParameterIds.size(); }
    const XDSPGenericParameterID* XgetProxyParameterID (int index) const { return proxyParameterIds[index]; }
    // A copy of a value slot (void when never filled).
    juce::var XgetProxyValue (int index) const;

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;

private:
    const XDSPGenericParameterID* xownId() const;
    void xbuildProxyFields();
    void xfillProxyValues();
    // The slots as they stand (for the message, outside the slot lock).
    std::vector<juce::var> xcopySlots() const;
    // Takes the pending value and ends the job without sending.
    void xdropPendingValue();

    juce::CriticalSection sendLock;                    // held while a message goes to the device
    juce::OwnedArray<XDSPGenericParameterID> proxyParameterIds;
    juce::OwnedArray<juce::var> proxyValues;           // the slots
    mutable juce::CriticalSection slotLock;            // the slots, for readers on other threads
    int protocolId = XNO_PROTOCOL;
    const XObjectDefinition* protocolDefinition = nullptr;
    const XGenericProtocolDescription* protocolDescription = nullptr;
    const XGenericMessageDescription* writeMessage = nullptr;
    const XGenericMessageDescription* writeReplyMessage = nullptr;
    const XGenericMessageDescription* readMessage = nullptr;
    const XGenericMessageDescription* readReplyMessage = nullptr;
    const XObjectDefinition* luaDriverDefinition = nullptr;
};
