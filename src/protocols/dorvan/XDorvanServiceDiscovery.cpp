// Heartbeats, device information and the UDP commands of the current family's service.
#include "protocols/dorvan/XDorvanService.h"
#include "core/util/XUtility.h"
#include "net/XTCPDorvanClient.h"
#include "protocols/dorvan/XDorvanServiceSegments.h"
#include "protocols/dorvan/XDorvanValueText.h"
#include "records/XDorvanDeviceID.h"

namespace S = XDorvanSegments;
using VT = XDorvanValueText;

namespace
{
    // A cursor over one message: next() overwrites the four fields with the following segment and
    // returns false when there is none. The message itself keeps the reading position, so a second
    // loop over the same message goes on where the first one stopped, and several handlers below
    // depend on that. Names and values carry explicit lengths, which every comparison and
    // conversion has to be given.
    struct Segment
    {
        const char* name = nullptr;
        int nameLength = 0;
        const char* value = nullptr;
        int valueLength = 0;

        bool next (XDorvanMessage& m) { return m.XinterpretNextSegment (name, nameLength, value, valueLength); }
        bool is (const char* wanted) const { return S::is (name, nameLength, wanted); }
        bool hasValue() const { return value != nullptr && valueLength > 0; }
        juce::String text() const { return VT::XtoText (value, valueLength); }
        juce::int32 number() const { return VT::XtoNumber (value, valueLength); }
        bool flag() const { return VT::XtoFlag (value, valueLength); }
        // A numbered segment "<prefix><1..24>": its number, or 0.
        int numbered (const char* prefix) const
        {
            // One or two characters may follow the prefix. For "/Dev/CardID/12" the prefix has 12
            // characters and the name 14, so two digits are read and n goes from 1 to 12.
            // "/Dev/CardID/Dante" is too long and gives 0.
            const int p = (int) std::strlen (prefix);
            if (nameLength <= p || nameLength > p + 2 || std::memcmp (name, prefix, (size_t) p) != 0)
                return 0;
            int n = 0;
            for (int i = p; i < nameLength; ++i)
            {
                if (name[i] < '0' || name[i] > '9')
                    return 0;
                n = n * 10 + (name[i] - '0');
            }
            // A leading zero is refused, so "07" gives 0 and each slot has a single spelling.
            // Numbers count from 1 here while the record counts from 0, which is why
            // xparseDeviceInfo subtracts 1 before storing.
            return (n >= 1 && n <= XDorvanDeviceID::XNUM_CARD_SLOTS && name[p] != '0') ? n : 0;
        }
    };

    // Returns false when the text cannot be read as an address. The caller provides the memory,
    // and passes either a four-byte array or the six-byte one shared with MAC addresses.
    bool parseAddress (const Segment& s, juce::uint8* out)
    {
        return XUtility::XparseIPAddress (s.text(), out);
    }
}

// --- heartbeat ------------------------------------------------------------------------------------

bool XDorvanService::xhandleHeartBeatMessage (XDorvanMessage& message)
{
    // The segments are read in three stages that share one reading position: the two MAC
    // addresses, then address, port and status, then the optional details. A segment that comes
    // before its stage is passed over and lost. An IP segment ahead of the destination MAC, for
    // example, is consumed by the first loop, and without a second one the heartbeat is ignored.
    // The result is false only when the device-information exchange fails; ignored heartbeats
    // return true.
    Segment s;
    juce::uint64 id = 0;
    bool sourceSeen = false, destinationSeen = false;

    // Stops right after the first destination MAC that has a value, leaving the rest for the next
    // loop. A source MAC that comes later is not seen here, so id stays 0 and the check further
    // down ends the handling.
    while (! destinationSeen && s.next (message))
    {
        if (! sourceSeen && s.is (S::srcMac) && s.hasValue())
        {
            sourceSeen = true;
            if (! xgetDeviceIDFromMACText (s.text(), id))
                return true;
        }
        else if (s.is (S::destMac) && s.hasValue())
        {
            destinationSeen = true;
            if (! xisMeantForUs (s.value, s.valueLength))
                return true;
        }
    }
    if (! destinationSeen)
        return true;

    juce::String ip;
    int controlPort = 0;
    juce::int32 status = 0;
    bool ipSeen = false, portSeen = false, statusSeen = false;
    // These three may come in any order. The loop ends as soon as all of them were seen, so that
    // the segments behind them remain for the details loop. If one is missing, the message is read
    // to its end and no details are left.
    while (! (ipSeen && portSeen && statusSeen) && s.next (message))
    {
        if (s.is (S::ip)) { ip = s.text(); ipSeen = true; }
        else if (s.is (S::ctrlPort)) { controlPort = s.number(); portSeen = true; }
        else if (s.is (S::status)) { status = s.number(); statusSeen = true; }
    }

    // The id, address and port are required because the exchange below needs them. A missing
    // status is accepted and reported as 0.
    if (id == 0 || ip.isEmpty() || controlPort == 0)
        return true;

    // All listeners share the same three flags by reference, so each one sees what the listeners
    // before it left there. The first to set drop ends the handling at once, and the remaining
    // ones are not asked.
    const auto listeners = xdeviceListeners();
    bool drop = false, newDevice = false, refresh = false;
    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->XDeviceHeartBeatReceived (id, drop, newDevice, refresh);
        if (drop)
            return true;
    }

    juce::String model, gateway, subnet;
    bool dhcp = false;
    // The details are read only when a listener wants them. Segments that do not come leave empty
    // texts and dhcp false, and these are passed on as they are.
    if (newDevice || refresh)
    {
        while (s.next (message))
        {
            if (s.is (S::model)) model = s.text();
            else if (s.is (S::gateway)) gateway = s.text();
            else if (s.is (S::subnet)) subnet = s.text();
            else if (s.is (S::dhcp)) dhcp = s.flag();
        }
        if (newDevice)
            for (int i = listeners.size(); --i >= 0;)
                listeners.getUnchecked (i)->XDeviceDiscovered (id, model, ip, gateway, subnet, dhcp);
    }

    // The device is asked for its information only if a listener wants a refresh and
    // XlookupConnection finds nothing for this id, address and port. Otherwise the heartbeat goes
    // straight to the status report.
    if (refresh && controlClient != nullptr && ! controlClient->XlookupConnection ((juce::int64) id, ip, controlPort))
    {
        int requestLength = 0;
        const char* request = deviceInfoRequest.XgetMessageBuffer (requestLength);
        juce::MemoryBlock reply;
        int replyLength = 0;
        bool accepted = false;
        if (controlClient->XsendMessageAndGetReply ((juce::int64) id, ip, controlPort, request, requestLength, reply, replyLength) > 0)
        {
            XDorvanStringMessage parsed;
            // On success xhandleDeviceInfoMessage has already reported the full record to the
            // listeners, so nothing more than the status remains to be sent.
            accepted = parsed.XinterpretMessageBuffer (reply.getData(), replyLength) && xhandleDeviceInfoMessage (parsed);
        }
        // Without a usable reply the listeners get the network values from the heartbeat itself.
        // The status is sent here too because the early return skips the common report at the end.
        if (! accepted)
        {
            XUtility::XwriteLog (1, "XDorvanService::xhandleHeartBeatMessage: Error getting device info from device");
            for (int i = listeners.size(); --i >= 0;)
                listeners.getUnchecked (i)->XDeviceNetworkInfoUpdate (id, ip, gateway, subnet, dhcp);
            for (int i = listeners.size(); --i >= 0;)
                listeners.getUnchecked (i)->XDeviceStatusReceived (id, status);
            return false;
        }
    }

    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XDeviceStatusReceived (id, status);
    return true;
}

// --- device information -----------------------------------------------------------------------------

XDorvanService::XDeviceInfoParse XDorvanService::xparseDeviceInfo (XDorvanMessage& reply, XDorvanDeviceID& record) const
{
    // Fills the record while reading and notes in the result who sent the reply, whether it is for
    // this PC and which ports it gave. An unreadable source or a foreign destination ends the loop
    // early and leaves the record partly filled, so callers must test the result before using the
    // record.
    XDeviceInfoParse result;
    Segment s;
    bool sourceSeen = false, destinationSeen = false;

    while (s.next (reply))
    {
        if (s.is (S::srcMac))
        {
            // Only the first source MAC counts, and later ones are skipped. The destination MAC is
            // treated the same way.
            if (sourceSeen)
                continue;
            sourceSeen = true;
            if (! xgetDeviceIDFromMACText (s.text(), result.senderID))
                break;
            record.XsetDeviceID (result.senderID);
            continue;
        }
        if (s.is (S::destMac))
        {
            if (destinationSeen)
                continue;
            destinationSeen = true;
            result.meantForUs = xisMeantForUs (s.value, s.valueLength);
            if (! result.meantForUs)
                break;
            continue;
        }

        // Six bytes hold a MAC address as well as an IP address, and the array starts at zero for
        // each segment. The setters run only after a successful parse, so an unreadable address
        // leaves the record's field as it was.
        juce::uint8 address[6] {};
        // In this chain a port of 0 counts as absent: it neither enters the record nor marks the
        // port as given, and both callers then refuse the reply.
        if (s.is (S::ip)) { if (parseAddress (s, address)) record.XsetIPAddress (address); }
        else if (s.is (S::gateway)) { if (parseAddress (s, address)) record.XsetGateway (address); }
        else if (s.is (S::subnet)) { if (parseAddress (s, address)) { record.XsetSubnetMask (address); record.xupdateBroadcastAddress(); } }
        else if (s.is (S::dns)) { if (parseAddress (s, address)) record.XsetDNSAddress (address); }
        else if (s.is (S::dhcp)) record.XsetDHCP (s.flag());
        else if (s.is ("/Sys/NTPEnable")) record.XsetNTP (s.flag());
        else if (s.is ("/Dev/BreltRecovery")) record.XsetRecoveryModule (s.flag());
        else if (s.is (S::ctrlPort)) { if (const auto p = s.number(); p != 0) { record.XsetControlPort ((juce::uint32) p); result.controlPortGiven = true; } }
        else if (s.is (S::updatePort)) { if (const auto p = s.number(); p != 0) { record.XsetUpdatePort ((juce::uint32) p); result.updatePortGiven = true; } }
        else if (s.is ("/Sys/Mac"))
        {
            if (XUtility::XparseMACAddress (s.text(), address))
            {
                // This changes the id stored in the record but not result.senderID. Reports and
                // the check against the expected id go on using the id from the source MAC.
                record.XsetMACAddress (address);
                record.XsetDeviceID (XUtility::XmacAddressToUInt64 (address));
            }
        }
        else if (s.is ("/Sys/Dante1/Mac")) { if (XUtility::XparseMACAddress (s.text(), address)) record.XsetDanteMACAddress (1, address); }
        else if (s.is ("/Sys/Dante2/Mac")) { if (XUtility::XparseMACAddress (s.text(), address)) record.XsetDanteMACAddress (2, address); }
        else if (s.is ("/Sys/Version")) record.XsetVersion (s.text());
        else if (s.is ("/Sys/TimeZone")) record.XsetTimeZone (s.text());
        else if (s.is (S::model)) record.XsetModelName (s.text());
        else if (s.is ("/Dev/Name")) record.XsetName (s.text());
        else if (s.is ("/Dev/Password")) record.XsetPassword (s.text());
        else if (s.is ("/Dev/MainBoardVersion")) record.XsetMainVersion (s.text());
        else if (s.is ("/Dev/SerialNumber")) record.XsetSerialNumber (s.text());
        else if (s.is ("/Dev/SamplingRate")) record.XsetSamplingRate (s.number());
        else if (s.is ("/Dev/CardID/Dante")) record.XsetDanteCardType (s.number());
        else if (const int n = s.numbered ("/Dev/CardID/"); n > 0) record.XsetSlotCardID (n - 1, s.number());
        else if (const int v = s.numbered ("/Dev/CardVersion/"); v > 0) record.XsetCardVersion (v - 1, s.text());
    }
    return result;
}

// The listeners get the record by non-const reference and run first. The address and update port
// for the update connection are read from it afterwards, so a change made by a listener takes
// effect there.
void XDorvanService::xreportDeviceInfo (juce::uint64 id, XDorvanDeviceID& record, bool first, bool second)
{
    const auto listeners = xdeviceListeners();
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XDeviceInfoReceived (id, record, first, second);
    xcheckAndCreateUpdateTCPConnection (id, record.XgetIPAddressText(), (int) record.XgetUpdatePort());
}

// Used for the reply to a heartbeat's request. No particular sender is expected, so the id found
// in the reply is the one reported, and the record lives only for this call.
bool XDorvanService::xhandleDeviceInfoMessage (XDorvanMessage& reply)
{
    XDorvanDeviceID record;
    const auto parse = xparseDeviceInfo (reply, record);
    if (! parse.meantForUs || parse.senderID == 0 || record.XgetIPAddressText().isEmpty()
        || ! parse.controlPortGiven || ! parse.updatePortGiven)
        return false;
    xreportDeviceInfo (parse.senderID, record, true, false);
    return true;
}

// Applies the same completeness test as xhandleDeviceInfoMessage, but the sender must also be the
// device that was asked. The caller's record is filled before the test, so its contents count only
// when the result is true. The reports carry second as true.
bool XDorvanService::XprocessDeviceInfoMessage (XDorvanMessage& reply, juce::uint64 expectedID, XDorvanDeviceID& record)
{
    const auto parse = xparseDeviceInfo (reply, record);
    if (! parse.meantForUs || parse.senderID == 0 || record.XgetIPAddressText().isEmpty()
        || ! parse.controlPortGiven || ! parse.updatePortGiven || parse.senderID != expectedID)
        return false;
    xreportDeviceInfo (parse.senderID, record, true, true);
    return true;
}

// --- UDP commands -----------------------------------------------------------------------------------

bool XDorvanService::xhandleUDPRunMessage (XDorvanMessage& message)
{
    // Reads the whole message and acts afterwards. An unreadable source or a destination other
    // than this PC stops the reading, so test segments behind it have no effect. The result is
    // true in every case.
    Segment s;
    juce::uint64 id = 0;
    juce::String senderMAC;
    bool sourceSeen = false, destinationSeen = false, testRequest = false, testAnswer = false;

    while (s.next (message))
    {
        if (s.is (S::srcMac) && ! sourceSeen)
        {
            sourceSeen = true;
            senderMAC = s.text();
            if (! xgetDeviceIDFromMACText (senderMAC, id))
                break;
        }
        else if (s.is (S::destMac) && ! destinationSeen)
        {
            destinationSeen = true;
            if (! xisMeantForUs (s.value, s.valueLength))
                break;
        }
        else if (s.is (S::udpTest)) testRequest = true;
        else if (s.is (S::udpTestResp)) testAnswer = true;
    }

    if (testRequest && senderMAC.isNotEmpty())
    {
        // The answer goes out as a broadcast, so the requester's MAC is put in as destination to
        // tell receivers whom it concerns. On the receiving side this method looks only for the
        // presence of the response segment, not its value.
        XDorvanStringMessage answer;
        answer.XinitializeMessage (XDorvanVocabulary::XCMD_RUN);
        answer.XaddSegment (XDorvanVocabulary::XCMD_RUN, juce::String (S::srcMac), ownMAC);
        answer.XaddSegment (XDorvanVocabulary::XCMD_RUN, juce::String (S::destMac), senderMAC);
        answer.XaddSegment (XDorvanVocabulary::XCMD_RUN, juce::String (S::udpTestResp), juce::String ("1"));
        xudpSendBroadcastCommandToAllInterfaces (answer);
    }
    if (testAnswer && id != 0)
    {
        const auto listeners = xdeviceListeners();
        for (int i = listeners.size(); --i >= 0;)
            listeners.getUnchecked (i)->XDeviceUDPTestResponse (id);
    }
    return true;
}

// The source MAC has to come before the destination MAC, because the second loop continues behind
// the first. The id is not used further; the source only has to be readable.
bool XDorvanService::xhandleUDPResetMessage (XDorvanMessage& message)
{
    Segment s;
    juce::uint64 id = 0;
    bool sourceOk = false, destinationOk = false;
    while (s.next (message))
    {
        if (s.is (S::srcMac)) { sourceOk = xgetDeviceIDFromMACText (s.text(), id); break; }
    }
    if (sourceOk)
        while (s.next (message))
            if (s.is (S::destMac)) { destinationOk = xisMeantForUs (s.value, s.valueLength); break; }

    // exchange raises the flag and returns its former value in one step, so repeated reset
    // messages reach the listeners once while the flag is up. It is evaluated last, so a message
    // for another PC does not raise the flag.
    if (sourceOk && destinationOk && ! resetInProgress.exchange (true))
        for (auto* l : xcontrolListeners())
            l->XdeviceResetRequested();
    // Returns the state of the flag, not the fate of this message: while a reset is in progress,
    // even a message for another PC gives true.
    return resetInProgress.load();
}

bool XDorvanService::xhandleUDPEthernetSetupMessage (XDorvanMessage& message)
{
    Segment s;
    juce::uint64 id = 0;
    bool sourceOk = false, destinationOk = false, dhcp = false;
    juce::uint8 ip[4] {}, gateway[4] {}, subnet[4] {}, dns[4] {};

    while (s.next (message))
    {
        if (s.is (S::srcMac)) sourceOk = xgetDeviceIDFromMACText (s.text(), id);
        else if (s.is (S::destMac)) destinationOk = xisMeantForUs (s.value, s.valueLength);
        else if (s.is (S::ip)) { if (! parseAddress (s, ip)) return false; }
        else if (s.is (S::gateway)) { if (! parseAddress (s, gateway)) return false; }
        else if (s.is (S::subnet)) { if (! parseAddress (s, subnet)) return false; }
        else if (s.is (S::dns)) { if (! parseAddress (s, dns)) return false; }
        else if (s.is (S::dhcp)) dhcp = s.flag();
    }
    if (! sourceOk || ! destinationOk)
        return false;
    // The listeners receive pointers to arrays on this method's stack, so they must copy the bytes
    // if they need them after the call.
    for (auto* l : xcontrolListeners())
        l->XethernetSetupRequested (ip, gateway, subnet, dhcp, dns);
    return true;
}
