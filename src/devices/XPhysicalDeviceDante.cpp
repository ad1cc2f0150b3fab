/*
 * Forwards Dante queries from a physical device to the proxy that xgetDanteReadSource hands back,
 * so callers need not know whether one is present. Identity, format and capability values take a
 * second step through danteRecord to the proxy's XDanteDeviceID, while clock, interface and
 * channel values come straight from the proxy. Interface calls also pass through xcheckInterface,
 * which logs a bad number before the default is returned. Nothing is cached here: each call
 * fetches the source again, so an answer follows the proxy that is attached at that moment.
 */
#include "devices/XPhysicalDevice.h"
#include "core/util/XUtility.h"
#include "proxies/XDanteDeviceProxy.h"
#include "records/XDanteDeviceID.h"

// The Dante view of a physical device: every operation reads the Dante
// source (xgetDanteReadSource: the paired Dante proxy here) and answers its
// default without one. Interface operations accept 0 and 1 only.

namespace
{
    // Folds two absent cases, no proxy and a proxy without a record, into one null, so the getters
    // below need a single test before they read the record.
    const XDanteDeviceID* danteRecord (const XDanteDeviceProxy* dante)
    {
        return dante != nullptr ? dante->XgetDanteDeviceID() : nullptr;
    }
}

// Gate for the per-interface getters. The operation name serves only the log line, so a getter
// must pass its own name for the message to point at the right call.
bool XPhysicalDevice::xcheckInterface (int interfaceNumber, const char* operation) const
{
    if (interfaceNumber == 0 || interfaceNumber == 1)
        return true;
    // For interface 2 asked through XgetDanteDeviceIp the line reads
    // "XPhysicalDevice->XgetDanteDeviceIp: Invalid interface Number 2".
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, xinvalidInterfacePrefix (operation) + operation
                                                         + ": Invalid interface Number " + juce::String (interfaceNumber));
    return false;
}

// The operation argument is left unnamed because the prefix is the same for all operations here;
// xcheckInterface appends the operation name itself.
juce::String XPhysicalDevice::xinvalidInterfacePrefix (const char*) const
{
    return "XPhysicalDevice->";
}

// The name comes from the general device record (XgetDeviceID), not from the Dante record that the
// getters after it use, so it needs its own null test on that record.
juce::String XPhysicalDevice::XgetDanteDeviceName()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr && dante->XgetDeviceID() != nullptr ? dante->XgetDeviceID()->XgetName() : juce::String();
}

// An empty string can mean no source, no Dante record or an empty field in the record; the caller
// cannot tell these apart. The same holds for the other text getters that read the record.
juce::String XPhysicalDevice::XgetDanteVendorName()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteVendorName() : juce::String();
}

juce::String XPhysicalDevice::XgetDanteProductType()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteProductType() : juce::String();
}

juce::String XPhysicalDevice::XgetDanteProductVersion()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteProductVersion() : juce::String();
}

juce::String XPhysicalDevice::XgetDanteModelName()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteModelName() : juce::String();
}

juce::String XPhysicalDevice::XgetDanteSWVersion()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteSoftwareVersion() : juce::String();
}

juce::String XPhysicalDevice::XgetDanteFWVersion()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteFirmwareVersion() : juce::String();
}

// Returns 0 when there is no source or no record, so callers should treat 0 as an unknown rate
// before they divide by it or compare with it.
juce::int64 XPhysicalDevice::XgetDanteSamplingRate()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteSampleRate() : juce::int64 (0);
}

// Without a record the result is an empty array, so a caller can loop over it without a test of
// its own.
juce::Array<juce::int64> XPhysicalDevice::XgetDanteAvailableSamplingRates()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteAvailableSampleRates() : juce::Array<juce::int64>();
}

juce::int64 XPhysicalDevice::XgetDanteEncoding()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteEncoding() : juce::int64 (0);
}

juce::Array<juce::int64> XPhysicalDevice::XgetDanteAvailableEncodings()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteAvailableEncodings() : juce::Array<juce::int64>();
}

// With no record the mask is 0, so each capability bit tests as absent.
juce::uint32 XPhysicalDevice::XgetDanteCapabilityMask()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteCapabilityMask() : juce::uint32 (0);
}

// Without a record the answer is false, the same as for a device that is known not to be preferred
// master.
bool XPhysicalDevice::XgetDanteClockPreferredMaster()
{
    auto* r = danteRecord (xgetDanteReadSource());
    return r != nullptr ? r->XgetDanteClockPreferredMaster() : bool (false);
}

// Read from the proxy itself, not from the record, so it works even when the proxy has no
// XDanteDeviceID. The cast fixes the result type whatever the proxy's getter returns.
juce::int64 XPhysicalDevice::XgetDanteClockValueA()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? juce::int64 (dante->XgetDanteClockValueA()) : juce::int64 (0);
}

juce::int64 XPhysicalDevice::XgetDanteClockValueB()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? juce::int64 (dante->XgetDanteClockValueB()) : juce::int64 (0);
}

juce::int64 XPhysicalDevice::XgetDanteClockValueC()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? juce::int64 (dante->XgetDanteClockValueC()) : juce::int64 (0);
}

// The fallback here is 6, not 0 as in the other numeric getters. A caller that checks for a
// missing source by comparing with 0 would miss it.
int XPhysicalDevice::XgetDanteClockStatus()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? int (dante->XgetDanteClockStatus()) : int (6);
}

juce::String XPhysicalDevice::XgetDanteClockText()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? juce::String (dante->XgetDanteClockText()) : juce::String();
}

// This value and the next are narrowed to 32 bits, and the one after them to 16, unlike values A
// to C, which are 64 bits wide.
juce::int32 XPhysicalDevice::XgetDanteClockValueD()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? juce::int32 (dante->XgetDanteClockValueD()) : juce::int32 (0);
}

juce::int32 XPhysicalDevice::XgetDanteClockValueE()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? juce::int32 (dante->XgetDanteClockValueE()) : juce::int32 (0);
}

juce::uint16 XPhysicalDevice::XgetDanteClockValueF()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? juce::uint16 (dante->XgetDanteClockValueF()) : juce::uint16 (0);
}

// This count comes from the proxy and is not used by xcheckInterface, which accepts 0 and 1
// whatever number is reported here.
int XPhysicalDevice::XgetDanteNumInterfaces()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? int (dante->XgetDanteNumInterfaces()) : int (0);
}

// Gives 0 without a source. XPhysicalDeviceManager::XgetDanteDeviceIDListByChannelCount compares
// this with the wanted receive count, and XgetDanteNumOutputs with the transmit count.
int XPhysicalDevice::XgetDanteNumInputs()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? int (dante->XgetDanteNumInputs()) : int (0);
}

int XPhysicalDevice::XgetDanteNumOutputs()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? int (dante->XgetDanteNumOutputs()) : int (0);
}

// The source is tested before the interface number, so with no proxy the default comes back
// without a log line, even for a bad number. The other interface getters keep the same order.
int XPhysicalDevice::XgetDanteDeviceClockState (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteDeviceClockState"))
        return 0;
    return dante->XgetDanteDeviceClockState (interfaceNumber);
}

juce::String XPhysicalDevice::XgetDanteDeviceClockStateName (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteDeviceClockStateName"))
        return juce::String();
    return dante->XgetDanteDeviceClockStateName (interfaceNumber);
}

// False covers three cases: no source, a number other than 0 or 1, and an interface that the proxy
// reports as offline. Only the second leaves a log line here.
bool XPhysicalDevice::XgetDanteInterfaceOnline (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteInterfaceOnline"))
        return false;
    return dante->XgetDanteInterfaceOnline (interfaceNumber);
}

// Hands on the proxy's pointer without copying the bytes, so the caller must test for null and
// must not free it. The subnet mask, gateway, DNS and MAC getters work the same way.
const juce::uint8* XPhysicalDevice::XgetDanteDeviceIp (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteDeviceIp"))
        return nullptr;
    return dante->XgetDanteDeviceIp (interfaceNumber);
}

const juce::uint8* XPhysicalDevice::XgetDanteDeviceSubnetMask (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteDeviceSubnetMask"))
        return nullptr;
    return dante->XgetDanteDeviceSubnetMask (interfaceNumber);
}

const juce::uint8* XPhysicalDevice::XgetDanteDeviceGateway (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteDeviceGateway"))
        return nullptr;
    return dante->XgetDanteDeviceGateway (interfaceNumber);
}

const juce::uint8* XPhysicalDevice::XgetDanteDeviceDNS (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteDeviceDNS"))
        return nullptr;
    return dante->XgetDanteDeviceDNS (interfaceNumber);
}

// False may also mean that nothing is known, since a missing source and a refused interface number
// give it too.
bool XPhysicalDevice::XgetDanteDeviceDHCP (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteDeviceDHCP"))
        return false;
    return dante->XgetDanteDeviceDHCP (interfaceNumber);
}

const juce::uint8* XPhysicalDevice::XgetDanteDeviceMac (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteDeviceMac"))
        return nullptr;
    return dante->XgetDanteDeviceMac (interfaceNumber);
}

int XPhysicalDevice::XgetDanteInterfaceSpeed (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteInterfaceSpeed"))
        return 0;
    return dante->XgetDanteInterfaceSpeed (interfaceNumber);
}

// The four traffic getters from here on forward to the proxy's Ifstat calls, whose names differ
// from the ones used here. A result of 0 can be a real reading or the fallback.
int XPhysicalDevice::XgetDanteInterfaceTxUtil (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteInterfaceTxUtil"))
        return 0;
    return dante->XgetDanteIfstatTxUtilitization (interfaceNumber);
}

int XPhysicalDevice::XgetDanteInterfaceTxError (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteInterfaceTxError"))
        return 0;
    return dante->XgetDanteIfstatTxErrorCount (interfaceNumber);
}

int XPhysicalDevice::XgetDanteInterfaceRxUtil (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteInterfaceRxUtil"))
        return 0;
    return dante->XgetDanteIfstatRxUtilitization (interfaceNumber);
}

int XPhysicalDevice::XgetDanteInterfaceRxError (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteInterfaceRxError"))
        return 0;
    return dante->XgetDanteIfstatRxErrorCount (interfaceNumber);
}

// The cast keeps the fallback in the function's own 16-bit type; 0 means that no flag is set.
juce::uint16 XPhysicalDevice::XgetDanteInterfaceFlags (int interfaceNumber)
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr || ! xcheckInterface (interfaceNumber, "XgetDanteInterfaceFlags"))
        return (juce::uint16) 0;
    return dante->XgetDanteIfstatFlags (interfaceNumber);
}

// The list getters return the proxy's array as a bare pointer with no length. Callers must test
// for null and take the number of channels from elsewhere, such as the input and output counts.
const juce::String* XPhysicalDevice::XgetDanteTransmitChannelNameList()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteTransmitChannelNameList() : nullptr;
}

const juce::String* XPhysicalDevice::XgetDanteTransmitChannelLabelList()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteTransmitChannelLabelList() : nullptr;
}

const bool* XPhysicalDevice::XgetDanteTransmitChannelMuteStateList()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteTransmitChannelMuteStateList() : nullptr;
}

const bool* XPhysicalDevice::XgetDanteTransmitChannelEnableStateList()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteTransmitChannelEnableStateList() : nullptr;
}

const int* XPhysicalDevice::XgetDanteTransmitChannelSamplingRateList()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteTransmitChannelSamplingRateList() : nullptr;
}

const juce::String* XPhysicalDevice::XgetDanteReceiveChannelNameList()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteReceiveChannelNameList() : nullptr;
}

const juce::String* XPhysicalDevice::XgetDanteReceiveConnectionNameList()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteReceiveConnectionNameList() : nullptr;
}

const bool* XPhysicalDevice::XgetDanteReceiveChannelMuteStateList()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteReceiveChannelMuteStateList() : nullptr;
}

const int* XPhysicalDevice::XgetDanteReceiveChannelSamplingRateList()
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteReceiveChannelSamplingRateList() : nullptr;
}

// The channel number goes to the proxy as it is. Unlike interface numbers it is not checked or
// logged here, so its range is the proxy's concern.
juce::String XPhysicalDevice::XgetDanteTransmitChannelName (int channel)
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteTransmitChannelName (channel) : juce::String();
}

juce::String XPhysicalDevice::XgetDanteTransmitChannelLabel (int channel)
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteTransmitChannelLabel (channel) : juce::String();
}

// Without a source the channel counts as muted, so a missing device is not shown as passing audio.
// XgetDanteReceiveChannelMuteState uses the same fallback.
bool XPhysicalDevice::XgetDanteTransmitChannelMuteState (int channel)
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteTransmitChannelMuteState (channel) : true;
}

// The fallback is false, the opposite of the mute state's, and yet both describe a channel that is
// not sending.
bool XPhysicalDevice::XgetDanteTransmitChannelEnableState (int channel)
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteTransmitChannelEnableState (channel) : false;
}

int XPhysicalDevice::XgetDanteTransmitChannelSamplingRate (int channel)
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteTransmitChannelSamplingRate (channel) : 0;
}

juce::String XPhysicalDevice::XgetDanteReceiveChannelName (int channel)
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteReceiveChannelName (channel) : juce::String();
}

juce::String XPhysicalDevice::XgetDanteReceiveConnectionName (int channel)
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteReceiveConnectionName (channel) : juce::String();
}

bool XPhysicalDevice::XgetDanteReceiveChannelMuteState (int channel)
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteReceiveChannelMuteState (channel) : true;
}

int XPhysicalDevice::XgetDanteReceiveChannelSamplingRate (int channel)
{
    auto* dante = xgetDanteReadSource();
    return dante != nullptr ? dante->XgetDanteReceiveChannelSamplingRate (channel) : 0;
}

// The setters go through the same source as the getters. With none attached the flag is dropped
// without a log line and is not kept for a proxy that comes later.
void XPhysicalDevice::XsetDanteUpdateFlag (juce::uint8 flag)
{
    if (auto* dante = xgetDanteReadSource())
        dante->XsetDanteUpdateFlag (flag);
}

// The proxy's method has a shorter name, without "Dante". A setting made while no source is
// present is lost, so it must be made again once one is attached.
void XPhysicalDevice::XsetDanteInterfaceStatisticsEnabled (bool enabled)
{
    if (auto* dante = xgetDanteReadSource())
        dante->XsetInterfaceStatisticsEnabled (enabled);
}
