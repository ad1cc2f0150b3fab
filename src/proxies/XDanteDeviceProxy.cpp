/*
 * Answers queries about one Dante device from two sources: the identity record, reached through a
 * checked cast, and the tables held in the proxy itself. A query that takes an interface or
 * channel number passes a range check first, which logs a bad number and makes the query return
 * its default. Once the constructor has set the mute tables, the code here only reads the tables.
 * A change of the online flag is announced and then moves the proxy into or out of the network
 * timer's listeners.
 */
#include "proxies/XDanteDeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "net/XNetworkTimerManager.h"
#include "records/XDanteDeviceID.h"

namespace
{
    // The constant exists for its initialiser: it registers the class during static
    // initialisation, so the factory can create this proxy from an XDeviceID by class key.
    const bool registeredDanteDeviceProxy = XObjectFactory::XregisterClassWithCreator<XDanteDeviceProxy, XDeviceID> (XClassKey::XDanteDeviceProxy);

    // Builds the one line that all the range checks share. Query "XgetDanteDeviceMac", what
    // "interface" and number 2 give "XDanteDeviceProxy->XgetDanteDeviceMac: Invalid interface
    // Number 2".
    void logInvalid (const char* query, const char* what, int number)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String ("XDanteDeviceProxy->") + query + ": Invalid "
                                                             + what + " Number " + juce::String (number));
    }
}

XDanteDeviceProxy::XDanteDeviceProxy (XDeviceID* identity) : XDeviceProxy (identity)
{
    // The mute tables start as false from their declaration. Filling them with true makes a
    // channel read as muted until its state is set, the same answer a rejected channel number
    // gets.
    xtxMuted.fill (true);
    xrxMuted.fill (true);
}

XDanteDeviceProxy::~XDanteDeviceProxy() = default;

bool XDanteDeviceProxy::XsetOnlineFlag (bool online)
{
    // The base decides whether the flag really changed. Stopping here on false keeps a repeated
    // report from sending the action or touching the timer again.
    if (! XDeviceProxy::XsetOnlineFlag (online))
        return false;
    xsendAction (XACTION_DANTE_ONLINE);
    // The timer manager may not exist, and then only the flag and the action take effect. When the
    // call comes from XsetDeviceOnlineStatus, the base repeats the same add or remove after this
    // returns.
    if (auto* timer = XNetworkTimerManager::XgetInstanceIfExists())
    {
        if (online)
            timer->XaddTimerListener (this);
        else
            timer->XremoveTimerListener (this);
    }
    return true;
}

const XDanteDeviceID* XDanteDeviceProxy::XgetDanteDeviceID() const
{
    // The cast gives null both for a missing record and for a record of another class, so one null
    // test in each query below covers both cases.
    return dynamic_cast<const XDanteDeviceID*> (XgetDeviceID());
}

const juce::uint8* XDanteDeviceProxy::XgetDeviceMAC() const
{
    // No range check is needed for the fixed interface 0. The result can be null, so callers must
    // test it before reading bytes.
    auto* record = XgetDanteDeviceID();
    return record != nullptr ? record->XgetDanteDeviceMac (0) : nullptr;
}

const juce::uint8* XDanteDeviceProxy::XgetDeviceIP() const
{
    auto* record = XgetDanteDeviceID();
    return record != nullptr ? record->XgetDanteDeviceIP (0) : nullptr;
}

bool XDanteDeviceProxy::XisDeviceDHCP() const
{
    auto* record = XgetDanteDeviceID();
    return record != nullptr && record->XgetDanteDeviceDHCP (0);
}

int XDanteDeviceProxy::XgetIODimension (int ioType, int direction) const
{
    // A record with 64 inputs and 32 outputs answers 64 for (2, 0), 32 for (2, 1) and 0 for (2, 2)
    // or for another type such as (1, 0).
    if (ioType != 2 || XgetDanteDeviceID() == nullptr)
        return 0;
    return direction == 0 ? XgetDanteNumInputs() : direction == 1 ? XgetDanteNumOutputs() : 0;
}

// --- identity record ---------------------------------------------------------------------------

int XDanteDeviceProxy::XgetDanteNumInputs() const
{
    // These counts come straight from the record and are not limited to XNUM_CHANNELS. Code that
    // indexes the 128-entry tables with them must apply that limit itself, as the channel checks
    // below do.
    auto* r = XgetDanteDeviceID();
    return r != nullptr ? r->XgetDanteNumInputs() : 0;
}

int XDanteDeviceProxy::XgetDanteNumOutputs() const
{
    auto* r = XgetDanteDeviceID();
    return r != nullptr ? r->XgetDanteNumOutputs() : 0;
}

int XDanteDeviceProxy::XgetDanteNumInterfaces() const
{
    auto* r = XgetDanteDeviceID();
    return r != nullptr ? r->XgetDanteNumInterfaces() : 0;
}

juce::String XDanteDeviceProxy::XgetDanteVendorName() const
{
    auto* r = XgetDanteDeviceID();
    return r != nullptr ? r->XgetDanteVendorName() : juce::String();
}

juce::String XDanteDeviceProxy::XgetDanteProductType() const
{
    auto* r = XgetDanteDeviceID();
    return r != nullptr ? r->XgetDanteProductType() : juce::String();
}

juce::String XDanteDeviceProxy::XgetDanteModelName() const
{
    auto* r = XgetDanteDeviceID();
    return r != nullptr ? r->XgetDanteModelName() : juce::String();
}

juce::String XDanteDeviceProxy::XgetDanteDeviceName() const
{
    auto* r = XgetDanteDeviceID();
    return r != nullptr ? r->XgetName() : juce::String();
}

// --- per interface -----------------------------------------------------------------------------

bool XDanteDeviceProxy::xcheckInterface (int interfaceNumber, const char* query)
{
    // The bound is the size of xinterfaces, not the record's own interface count: 0 and 1 pass,
    // while -1 and 2 are logged and refused.
    if (interfaceNumber >= 0 && interfaceNumber < XNUM_INTERFACES)
        return true;
    logInvalid (query, "interface", interfaceNumber);
    return false;
}

const juce::uint8* XDanteDeviceProxy::XgetDanteDeviceMac (int i) const
{
    auto* r = XgetDanteDeviceID();
    // The && binds tighter than the ?:, so both conditions guard the record access. The range
    // check stands first, so a bad number is logged even without a Dante record; a good number
    // without a record gives null with no log line.
    return xcheckInterface (i, "XgetDanteDeviceMac") && r != nullptr ? r->XgetDanteDeviceMac (i) : nullptr;
}

bool XDanteDeviceProxy::XgetDanteDeviceDHCP (int i) const
{
    auto* r = XgetDanteDeviceID();
    // False has three possible causes here: a bad number, no Dante record, or DHCP being off.
    return xcheckInterface (i, "XgetDanteDeviceDHCP") && r != nullptr && r->XgetDanteDeviceDHCP (i);
}

const juce::uint8* XDanteDeviceProxy::XgetDanteDeviceDNS (int i) const
{
    auto* r = XgetDanteDeviceID();
    return xcheckInterface (i, "XgetDanteDeviceDNS") && r != nullptr ? r->XgetDanteDeviceDNS (i) : nullptr;
}

const juce::uint8* XDanteDeviceProxy::XgetDanteDeviceGateway (int i) const
{
    auto* r = XgetDanteDeviceID();
    return xcheckInterface (i, "XgetDanteDeviceGateway") && r != nullptr ? r->XgetDanteDeviceGateway (i) : nullptr;
}

const juce::uint8* XDanteDeviceProxy::XgetDanteDeviceSubnetMask (int i) const
{
    auto* r = XgetDanteDeviceID();
    return xcheckInterface (i, "XgetDanteDeviceSubnetMask") && r != nullptr ? r->XgetDanteDeviceSubnetMask (i) : nullptr;
}

const juce::uint8* XDanteDeviceProxy::XgetDanteDeviceIp (int i) const
{
    auto* r = XgetDanteDeviceID();
    return xcheckInterface (i, "XgetDanteDeviceIp") && r != nullptr ? r->XgetDanteDeviceIP (i) : nullptr;
}

int XDanteDeviceProxy::XgetDanteInterfaceSpeed (int i) const
{
    // From here on the interface queries read the proxy's own table and need no Dante record. The
    // cast to size_t is reached only after the check, so a negative number cannot turn into a huge
    // index.
    return xcheckInterface (i, "XgetDanteInterfaceSpeed") ? xinterfaces[(size_t) i].linkSpeed : 0;
}

bool XDanteDeviceProxy::XgetDanteInterfaceOnline (int i) const
{
    return xcheckInterface (i, "XgetDanteInterfaceOnline") && xinterfaces[(size_t) i].online;
}

juce::uint16 XDanteDeviceProxy::XgetDanteIfstatFlags (int i) const
{
    return xcheckInterface (i, "XgetDanteIfstatFlags") ? xinterfaces[(size_t) i].statusFlags : (juce::uint16) 0;
}

int XDanteDeviceProxy::XgetDanteIfstatRxErrorCount (int i) const
{
    return xcheckInterface (i, "XgetDanteIfstatRxErrorCount") ? xinterfaces[(size_t) i].rxErrors : 0;
}

int XDanteDeviceProxy::XgetDanteIfstatTxErrorCount (int i) const
{
    return xcheckInterface (i, "XgetDanteIfstatTxErrorCount") ? xinterfaces[(size_t) i].txErrors : 0;
}

int XDanteDeviceProxy::XgetDanteIfstatRxUtilitization (int i) const
{
    return xcheckInterface (i, "XgetDanteIfstatRxUtilitization") ? xinterfaces[(size_t) i].rxUtilisation : 0;
}

int XDanteDeviceProxy::XgetDanteIfstatTxUtilitization (int i) const
{
    return xcheckInterface (i, "XgetDanteIfstatTxUtilitization") ? xinterfaces[(size_t) i].txUtilisation : 0;
}

int XDanteDeviceProxy::XgetDanteDeviceClockState (int i) const
{
    return xcheckInterface (i, "XgetDanteDeviceClockState") ? xinterfaces[(size_t) i].clockState : 0;
}

juce::String XDanteDeviceProxy::XgetDanteDeviceClockStateName (int i) const
{
    // An empty name can also come from a valid interface whose state has not been filled in, so it
    // does not prove a bad number.
    return xcheckInterface (i, "XgetDanteDeviceClockStateName") ? xinterfaces[(size_t) i].clockStateName : juce::String();
}

// --- per channel -------------------------------------------------------------------------------

bool XDanteDeviceProxy::xcheckReceiveChannel (int channel, const char* query) const
{
    // Without a Dante record there is no count: the table's size bounds it.
    auto* r = XgetDanteDeviceID();
    // The smaller of record count and table size protects both limits. With 64 inputs, channel 63
    // passes and 64 is refused; with 256 inputs the count becomes 128; with 0 inputs no channel
    // passes.
    const int count = r != nullptr ? juce::jmin (r->XgetDanteNumInputs(), XNUM_CHANNELS) : XNUM_CHANNELS;
    if (channel >= 0 && channel < count)
        return true;
    logInvalid (query, "Input Channel", channel);
    return false;
}

bool XDanteDeviceProxy::xcheckTransmitChannel (int channel, const char* query) const
{
    auto* r = XgetDanteDeviceID();
    // The same rule with the output count, so the two directions can differ: with 64 inputs and 32
    // outputs, channel 40 passes the receive check but is refused here.
    const int count = r != nullptr ? juce::jmin (r->XgetDanteNumOutputs(), XNUM_CHANNELS) : XNUM_CHANNELS;
    if (channel >= 0 && channel < count)
        return true;
    logInvalid (query, "Output Channel", channel);
    return false;
}

juce::String XDanteDeviceProxy::XgetDanteReceiveChannelName (int c) const
{
    // The name tables have 128 entries whatever the device's size, and the check is what hides
    // entries beyond its count. The whole-table getters in the class do not apply it.
    return xcheckReceiveChannel (c, "XgetDanteReceiveChannelName") ? xrxNames[(size_t) c] : juce::String();
}

juce::String XDanteDeviceProxy::XgetDanteReceiveConnectionName (int c) const
{
    return xcheckReceiveChannel (c, "XgetDanteReceiveConnectionName") ? xrxConnections[(size_t) c] : juce::String();
}

int XDanteDeviceProxy::XgetDanteReceiveChannelSamplingRate (int c) const
{
    return xcheckReceiveChannel (c, "XgetDanteReceiveChannelSamplingRate") ? xrxRates[(size_t) c] : 0;
}

bool XDanteDeviceProxy::XgetDanteReceiveChannelMuteState (int c) const
{
    // A refused channel answers true, so a caller with a wrong number sees a muted channel rather
    // than a live one.
    return xcheckReceiveChannel (c, "XgetDanteReceiveChannelMuteState") ? xrxMuted[(size_t) c] : true;
}

juce::String XDanteDeviceProxy::XgetDanteTransmitChannelName (int c) const
{
    return xcheckTransmitChannel (c, "XgetDanteTransmitChannelName") ? xtxNames[(size_t) c] : juce::String();
}

juce::String XDanteDeviceProxy::XgetDanteTransmitChannelLabel (int c) const
{
    return xcheckTransmitChannel (c, "XgetDanteTransmitChannelLabel") ? xtxLabels[(size_t) c] : juce::String();
}

int XDanteDeviceProxy::XgetDanteTransmitChannelSamplingRate (int c) const
{
    return xcheckTransmitChannel (c, "XgetDanteTransmitChannelSamplingRate") ? xtxRates[(size_t) c] : 0;
}

bool XDanteDeviceProxy::XgetDanteTransmitChannelEnableState (int c) const
{
    // Here the refused channel answers false, the opposite of the mute queries, so it reads as
    // both disabled and muted.
    return xcheckTransmitChannel (c, "XgetDanteTransmitChannelEnableState") && xtxEnabled[(size_t) c];
}

bool XDanteDeviceProxy::XgetDanteTransmitChannelMuteState (int c) const
{
    return xcheckTransmitChannel (c, "XgetDanteTransmitChannelMuteState") ? xtxMuted[(size_t) c] : true;
}
