/*
 * Builds one message per call, sends it to a device and reduces the outcome to a bool. A typical
 * method creates request and reply on the stack, prepares both with the two helpers below, loads
 * any payload and hands them to xrequest, which does the TCP exchange and logs a failure. Methods
 * that fetch data then unpack the reply, so their output arguments are filled only after a
 * successful exchange. Reset and test messages can also go out over UDP, PC data uses an extended
 * message whose buffer is supplied here, and preset information takes several exchanges. The order
 * matters throughout: buffer, command words, payload, send.
 */
#include "protocols/halvorin/XHalvorinService.h"
#include "core/util/XUtility.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "protocols/halvorin/XHalvorinCPUDataLoadMessages.h"
#include "records/XDeviceID.h"
#include <vector>

// The requests of XHalvorinService to one older-family device.

namespace
{
    using C = XHalvorinCPUCommands;

    // Own buffer, the three words.
    void prepareHalvorinServiceRequests (XHalvorinCPUMessage& m, juce::uint16 command, juce::uint16 presetNumber = 0)
    {
        juce::uint16 offset = 0;
        // The message needs its buffer before XloadCommand can write the words into it, so these
        // two calls cannot be swapped. The second word stays 0 except for a preset recall, which
        // passes its preset number.
        m.XinitializeMessage (offset, nullptr, 0);
        m.XloadCommand (command, presetNumber, 0);
    }

    // A reply gets a buffer but no command words, since its content comes from the device. It must
    // be prepared before the exchange, because the incoming bytes are stored in it.
    void prepareReply (XHalvorinCPUMessage& m)
    {
        juce::uint16 offset = 0;
        m.XinitializeMessage (offset, nullptr, 0);
    }
}

// The shared TCP path for requests that expect an answer. Both messages must be fully prepared by
// the caller, because nothing is loaded here. The operation name and failure text are used only
// for the log, and a true result means the reply may be unpacked.
bool XHalvorinService::xrequest (const char* operation, const char* failure, const XDeviceID* device,
                                 XHalvorinMessage& request, XHalvorinMessage& reply)
{
    // The client is tested first, so with no TCP client the send is not attempted and the call
    // ends in the same logged failure as a broken exchange.
    if (xtcpClient() != nullptr && xtcpSendCommandAndGetReply (device, request, reply))
        return true;
    // Starting with a juce::String makes each + a string concatenation; two plain char pointers
    // could not be added. A failed recall is logged as
    // "XHalvorinService->XsendDevicePresetRecallRequest: " followed by its failure text.
    XUtility::XwriteLogString (1, juce::String ("XHalvorinService->") + operation + ": " + failure);
    return false;
}

// Sends the reset over TCP and, if asked, over UDP as well. The UDP attempt does not depend on the
// TCP result, so a device that did not answer over TCP is still sent the datagram. The result can
// only be lowered after the TCP step: TCP failed and UDP sent still gives false, as does TCP
// answered and UDP failed.
bool XHalvorinService::XsendRemoteResetRequest (const XDeviceID* device, bool alsoUDP)
{
    XHalvorinCPUCommandMessage request, reply;
    prepareHalvorinServiceRequests (request, C::XRESET_DEVICE);
    prepareReply (reply);
    bool ok = xrequest ("XsendRemoteResetRequest", "Error sending TCP remote reset message to device!", device, request, reply);
    // A missing UDP client counts as a failure here, but only when the caller asked for UDP.
    if (alsoUDP)
    {
        // The same message again, addressed for UDP.
        if (xudpClient() == nullptr || ! xudpSendCommandToAllInterfaces (device, request))
        {
            XUtility::XwriteLog (1, "XHalvorinService->XsendRemoteResetRequest: Error sending UDP remote reset message to device!");
            ok = false;
        }
    }
    return ok;
}

// The password travels as payload of its own message type, while the answer is a plain command
// message. True means the exchange completed; the content of the reply is not examined here.
bool XHalvorinService::XsendDevicePasswordChangeRequest (const XDeviceID* device, const juce::String& password)
{
    XHalvorinCPUPasswordMessage request;
    XHalvorinCPUCommandMessage reply;
    prepareHalvorinServiceRequests (request, C::XSET_PASSWORD);
    prepareReply (reply);
    request.XloadPassword (password);
    return xrequest ("XsendDevicePasswordChangeRequest", "Error sending TCP password change message to device!", device, request, reply);
}

// Same pattern as the password change, with the name as payload. The payload is loaded after the
// helper has given the request its buffer.
bool XHalvorinService::XsendDeviceNameChangeRequest (const XDeviceID* device, const juce::String& name)
{
    XHalvorinCPUDeviceNameMessage request;
    XHalvorinCPUCommandMessage reply;
    prepareHalvorinServiceRequests (request, C::XSET_DEVICE_NAME);
    prepareReply (reply);
    request.XloadDeviceName (name);
    return xrequest ("XsendDeviceNameChangeRequest", "Error sending TCP name change message to device!", device, request, reply);
}

// Sends three address sets in one request, so the caller must supply the values for all three even
// when only one of them changes. The unnumbered set goes to the main network setting, sets 1 and 2
// to the two Dante settings.
bool XHalvorinService::XsendDeviceEthernetSetupRequest (const XDeviceID* device,
                                                        const juce::uint8* ip, const juce::uint8* gateway, const juce::uint8* mask, juce::uint8 dhcp,
                                                        const juce::uint8* ip1, const juce::uint8* gateway1, const juce::uint8* mask1, juce::uint8 dhcp1,
                                                        const juce::uint8* ip2, const juce::uint8* gateway2, const juce::uint8* mask2, juce::uint8 dhcp2)
{
    XHalvorinCPUEthernetInfoMessage request;
    XHalvorinCPUCommandMessage reply;
    prepareHalvorinServiceRequests (request, C::XSET_ETHERNET);
    prepareReply (reply);
    // The DHCP arguments are bytes, and any non-zero value switches DHCP on: 0 gives false, while
    // 1 and 255 both give true.
    request.XloadNetworkSetting (ip, gateway, mask, dhcp != 0);
    request.XloadDanteNetworkSetting1 (ip1, gateway1, mask1, dhcp1 != 0);
    request.XloadDanteNetworkSetting2 (ip2, gateway2, mask2, dhcp2 != 0);
    return xrequest ("XsendDeviceEthernetSetupRequest", "Error sending IP setup message to device!", device, request, reply);
}

// The mask is passed on as a bare pointer with no length, so the caller must provide as many bytes
// as XloadPresetEnableMask reads.
bool XHalvorinService::XloadPresetMaskToDevice (const XDeviceID* device, const juce::uint8* mask)
{
    XHalvorinCPUPresetEnableMaskMessage request;
    XHalvorinCPUCommandMessage reply;
    prepareHalvorinServiceRequests (request, C::XSET_PRESET_ENABLE_MASK);
    prepareReply (reply);
    request.XloadPresetEnableMask (mask);
    return xrequest ("XloadPresetMaskToDevice", "Error writing Preset mask to device!", device, request, reply);
}

// The request is a bare command and the reply carries the data, the reverse of
// XloadNetlistInfoToDevice, which uses the same info message as its request. On failure this
// method returns before touching size and hash, so the caller keeps the old values.
bool XHalvorinService::XsendNetlistInfoRequest (const XDeviceID* device, juce::uint32& size, juce::String& hash)
{
    XHalvorinCPUCommandMessage request;
    XHalvorinCPUNetlistInfoMessage reply;
    prepareHalvorinServiceRequests (request, C::XREAD_NETLIST_INFO);
    prepareReply (reply);
    if (! xrequest ("XsendNetlistInfoRequest", "Error sending Netlist Info Request to device!", device, request, reply))
        return false;
    reply.XreadNetlistInfo (size, hash);
    return true;
}

// Writes the size and hash that XsendNetlistInfoRequest reads back. Only this description is sent;
// the netlist itself is moved by XloadNetlistToDevice.
bool XHalvorinService::XloadNetlistInfoToDevice (const XDeviceID* device, juce::uint32 size, const juce::String& hash)
{
    XHalvorinCPUNetlistInfoMessage request;
    XHalvorinCPUCommandMessage reply;
    prepareHalvorinServiceRequests (request, C::XWRITE_NETLIST_INFO);
    prepareReply (reply);
    request.XloadNetlistInfo (size, hash);
    return xrequest ("XloadNetlistInfoToDevice", "Error sending Netlist Info Load Request to device!", device, request, reply);
}

// The schematic counterpart of XsendNetlistInfoRequest, with the same rule that size and hash are
// set only after a successful exchange.
bool XHalvorinService::XsendSchematicInfoRequest (const XDeviceID* device, juce::uint32& size, juce::String& hash)
{
    XHalvorinCPUCommandMessage request;
    XHalvorinCPUSchematicInfoMessage reply;
    prepareHalvorinServiceRequests (request, C::XREAD_SCHEMATIC_INFO);
    prepareReply (reply);
    if (! xrequest ("XsendSchematicInfoRequest", "Error sending Schematic Info Request to device!", device, request, reply))
        return false;
    reply.XreadSchematicInfo (size, hash);
    return true;
}

// Sends the schematic's size and hash, not its content, which goes through XloadSchematicToDevice.
bool XHalvorinService::XloadSchematicInfoToDevice (const XDeviceID* device, juce::uint32 size, const juce::String& hash)
{
    XHalvorinCPUSchematicInfoMessage request;
    XHalvorinCPUCommandMessage reply;
    prepareHalvorinServiceRequests (request, C::XWRITE_SCHEMATIC_INFO);
    prepareReply (reply);
    request.XloadSchematicInfo (size, hash);
    return xrequest ("XloadSchematicInfoToDevice", "Error sending Schematic Info Load Request to device!", device, request, reply);
}

// Generates a method for a command without payload. #Name turns the method name into the text for
// the log, so the logged name follows the method name if it is changed.
#define XHALVORIN_COMMAND_REQUEST(Name, command, failure)                                   \
    bool XHalvorinService::Name (const XDeviceID* device)                                   \
    {                                                                                       \
        XHalvorinCPUCommandMessage request, reply;                                          \
        prepareHalvorinServiceRequests (request, command);                                                         \
        prepareReply (reply);                                                               \
        return xrequest (#Name, failure, device, request, reply);                           \
    }

// These three differ only in command and failure text. A command that needs a payload or a preset
// number does not fit the macro and needs a method of its own.
XHALVORIN_COMMAND_REQUEST (XsendDeviceNetlistRunRequest, C::XRUN_NETLIST, "Error sending netlist run command to device")
XHALVORIN_COMMAND_REQUEST (XsendDeviceSiteManagerConfigReloadRequest, C::XRELOAD_SITE_MANAGER, "Error sending Site Manager Config Reload command to device")
XHALVORIN_COMMAND_REQUEST (XsendDeviceSiteManagerClearConfigRequest, C::XCLEAR_SITE_MANAGER, "Error sending Site Manager Config clear command to device")

#undef XHALVORIN_COMMAND_REQUEST

bool XHalvorinService::XsendDeviceFirmwareUpgradeRunRequest (const XDeviceID* device)
{
    // No reply is prepared because none is awaited. True therefore says that the command was sent,
    // not that the device has started or finished the upgrade.
    XHalvorinCPUCommandMessage request;
    prepareHalvorinServiceRequests (request, C::XRUN_FIRMWARE_UPGRADE);
    if (xtcpClient() != nullptr && xtcpSendCommandWithNoReply (device, request))
        return true;
    XUtility::XwriteLog (1, "XHalvorinService->XsendDeviceFirmwareUpgradeRunRequest: Error sending firmware upgrade run command to device");
    return false;
}

bool XHalvorinService::XsendDeviceAction2ARequest (const XDeviceID* device, juce::uint8 action)
{
    // The simple action call builds the message itself from the command and one action byte, so no
    // message is prepared here. XsendDeviceAction0DRequest differs from this only in the command.
    return xtcpSendSimpleCPUActionCommandMessage (device, C::XPROXY_ACTION_2, action);
}

bool XHalvorinService::XsendDeviceAction0DRequest (const XDeviceID* device, juce::uint8 action)
{
    return xtcpSendSimpleCPUActionCommandMessage (device, C::XPROXY_ACTION, action);
}

bool XHalvorinService::XsendDeviceInitializeRequest (const XDeviceID* device)
{
    // Initialising uses the same action call with the fixed action value 1.
    return xtcpSendSimpleCPUActionCommandMessage (device, C::XINITIALIZE_DEVICE, 1);
}

bool XHalvorinService::XsendDevicePresetRecallRequest (const XDeviceID* device, juce::uint16 preset)
{
    XHalvorinCPUCommandMessage request, reply;
    // The preset number rides in the second command word, so no payload is needed. Recalling
    // preset 12 sends the words XRECALL_PRESET, 12, 0.
    prepareHalvorinServiceRequests (request, C::XRECALL_PRESET, preset);
    prepareReply (reply);
    return xrequest ("XsendDevicePresetRecallRequest", "Error sending TCP preset recall message to device!", device, request, reply);
}

bool XHalvorinService::XsendDeviceCommand36Request (const XDeviceID* device)
{
    XHalvorinCPUCommandMessage request, reply;
    prepareHalvorinServiceRequests (request, C::XPROXY_COMMAND);
    prepareReply (reply);
    // The exchange is called directly instead of through xrequest, so this method writes no log
    // line of its own when it fails.
    return xtcpSendCommandAndGetReply (device, request, reply);
}

bool XHalvorinService::XsendDeviceCommand49Request (const XDeviceID* device)
{
    // Neither a command nor a payload is chosen here; the called method decides what is sent.
    return xtcpSendSimpleCPUCommandMessage (device);
}

// Asks for one file by its path and returns what the device reports about it. Request and reply
// have different types, one carrying the path and the other the result. Hash and size keep their
// old values if the exchange fails.
bool XHalvorinService::XreadFileInfoFromDevice (const XDeviceID* device, const juce::String& name, juce::String& hash, juce::uint32& size)
{
    XHalvorinCPUFileInfoReadMessage request;
    XHalvorinCPUFileInfoMessage reply;
    prepareHalvorinServiceRequests (request, C::XREAD_FILE_INFO);
    prepareReply (reply);
    request.XloadFilePath (name);
    if (! xrequest ("XreadFileInfoFromDevice", "Error sending File Info Request to device!", device, request, reply))
        return false;
    // XreadFileInfo takes size before hash, while this method lists hash before size.
    reply.XreadFileInfo (size, hash);
    return true;
}

// The time is passed as text and is not checked or converted here, so its format must be the one
// XloadRTClock accepts.
bool XHalvorinService::XloadRTClockToDevice (const XDeviceID* device, const juce::String& time)
{
    XHalvorinCPURTCMessage request;
    XHalvorinCPUCommandMessage reply;
    prepareHalvorinServiceRequests (request, C::XSET_RTC);
    prepareReply (reply);
    request.XloadRTClock (time);
    return xrequest ("XloadRTClockToDevice", "Error sending Read Time Clock to device!", device, request, reply);
}

// The mirror of XloadRTClockToDevice: the clock message is now the reply, and time is assigned
// only when the exchange succeeded.
bool XHalvorinService::XreadDeviceRTClock (const XDeviceID* device, juce::String& time)
{
    XHalvorinCPUCommandMessage request;
    XHalvorinCPURTCMessage reply;
    prepareHalvorinServiceRequests (request, C::XREAD_RTC);
    prepareReply (reply);
    if (! xrequest ("XreadDeviceRTClock", "Error sending read RTC Request to device!", device, request, reply))
        return false;
    reply.XreadRTClock (time);
    return true;
}

// The address is a pointer without a length, and it must stay valid until XloadDNSAddress has read
// it.
bool XHalvorinService::XloadDNSIPToDevice (const XDeviceID* device, const juce::uint8* dnsServer)
{
    XHalvorinCPUDeviceDNSSetupMessage request;
    XHalvorinCPUCommandMessage reply;
    prepareHalvorinServiceRequests (request, C::XSET_DNS);
    prepareReply (reply);
    request.XloadDNSAddress (dnsServer);
    return xrequest ("XloadDNSIPToDevice", "Error sending DNS ip to device!", device, request, reply);
}

bool XHalvorinService::XloadTimeZoneToDevice (const XDeviceID* device, const juce::String& timeZone, juce::uint8 ntpOn)
{
    XHalvorinCPUDeviceTimeZoneSetupMessage request;
    XHalvorinCPUCommandMessage reply;
    prepareHalvorinServiceRequests (request, C::XSET_TIME_ZONE);
    prepareReply (reply);
    // Only the value 1 turns NTP on; 0, 2 or 255 are all sent as off. The DHCP bytes of
    // XsendDeviceEthernetSetupRequest follow another rule, where every non-zero value means on.
    request.XloadTimeZone (ntpOn == 1, timeZone);
    return xrequest ("XloadTimeZoneToDevice", "Error sending timeZone to device!", device, request, reply);
}

// One exchange fills all the outputs, so they describe the same reply. The caller owns the
// dnsServer memory and must make it large enough for the address that is written into it.
bool XHalvorinService::XreadDeviceKestumInfo (const XDeviceID* device, juce::uint8* dnsServer, juce::String& timeZone, bool& ntpOn,
                                              juce::String& text1, juce::String& text2, juce::String& text3,
                                              juce::String& text4, juce::String& text5, juce::String& text6)
{
    XHalvorinCPUCommandMessage request;
    XHalvorinCPUDeviceKestumInfoMessage reply;
    prepareHalvorinServiceRequests (request, C::XREAD_KESTUM_INFO);
    prepareReply (reply);
    if (! xrequest ("XreadDeviceKestumInfo", "Error sending read Kestum Request to device!", device, request, reply))
        return false;
    // Reached only after a successful exchange; before that point none of the output arguments has
    // been touched.
    reply.XreadDNSServer (dnsServer);
    reply.XreadNTPSetting (ntpOn, timeZone);
    reply.XreadKestumTexts (text1, text2, text3, text4, text5, text6);
    return true;
}

// Shared by the three PC data loads, which differ in command and log texts. The whole block goes
// out in one extended message rather than in segments, so memory for a full copy is needed during
// the call.
bool XHalvorinService::xloadPCData (const char* operation, const char* failure, juce::uint16 command, const XDeviceID* device,
                                    const juce::String& name, const juce::uint8* data, juce::uint32 size)
{
    // An extended message cannot own its buffer: size + 100 bytes of ours.
    std::vector<juce::uint8> buffer ((size_t) size + 100, 0);
    XHalvorinCPUPCDataLoadMessage request;
    XHalvorinCPUCommandMessage reply;
    juce::uint16 offset = 0;
    // The message works in the vector's memory, so the vector must neither be resized nor
    // destroyed before the exchange is over. For 5000 data bytes the buffer holds 5100.
    request.XinitializeMessage (offset, buffer.data(), (juce::uint32) buffer.size());
    request.XloadCommand (command, 0, 0);
    // Null data is sent with length 0 whatever size says, so no bytes are read through a null
    // pointer. The buffer keeps its full size in that case.
    request.XloadData (name, data, data != nullptr ? size : 0);
    prepareReply (reply);
    // An extended message has its own send call, which is why xrequest cannot be used; the client
    // test and the log line follow the same form.
    if (xtcpClient() != nullptr && xtcpSendExtendedMessageCommandAndGetReply (device, request, reply))
        return true;
    XUtility::XwriteLogString (1, juce::String ("XHalvorinService->") + operation + ": " + failure);
    return false;
}

bool XHalvorinService::XloadPCPanelConfigToDevice (const XDeviceID* device, const juce::String& name, const juce::uint8* data, juce::uint32 size)
{
    // The command tells the device what kind of data follows; name and bytes are handed over
    // unchanged.
    return xloadPCData ("XloadPCPanelConfigToDevice", "Error sending Panel Config Load Request to device!", C::XPC_PANEL_CONFIG,
                        device, name, data, size);
}

bool XHalvorinService::XloadPCImageFileToDevice (const XDeviceID* device, const juce::String& name, const juce::uint8* data, juce::uint32 size)
{
    return xloadPCData ("XloadPCImageFileToDevice", "Error sending Image Load Request to device!", C::XPC_PANEL_IMAGE,
                        device, name, data, size);
}

bool XHalvorinService::XloadAndroidFirmwareToDevice (const XDeviceID* device, const juce::String& name, const juce::uint8* data, juce::uint32 size)
{
    return xloadPCData ("XloadAndroidFirmwareToDevice", "Error sending Android Firmware upgrade Request to device!",
                        C::XPC_PANEL_FIRMWARE, device, name, data, size);
}

bool XHalvorinService::XperformUdpTest (const XDeviceID* device)
{
    // Checked up front because without a client there is nothing to send with, and this is the one
    // case that returns false.
    if (xudpClient() == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinService->XperformUdpTest: UDP Client not available. Send Aborted!");
        return false;
    }
    XHalvorinCPUCommandMessage request;
    prepareHalvorinServiceRequests (request, C::XUDP_TEST);
    // A failed send is logged but does not change the result, so true means that a UDP client was
    // available, not that the message went out.
    if (! xudpSendCommandToAllInterfaces (device, request))
        XUtility::XwriteLog (1, "XHalvorinService->XperformUdpTest: Error writing UDP message to remote");
    return true;
}

// Same test limited to one interface, chosen by its address, and sent there as a broadcast. The
// result has the same meaning as in the overload above.
bool XHalvorinService::XperformUdpTest (const XDeviceID* device, const juce::String& interfaceAddress)
{
    if (xudpClient() == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinService->XperformUdpTest: UDP Client not available. Send Aborted!");
        return false;
    }
    XHalvorinCPUCommandMessage request;
    prepareHalvorinServiceRequests (request, C::XUDP_TEST);
    if (! xudpSendBroadcastCommandToSpecificInterfaces (device, interfaceAddress, request))
        XUtility::XwriteLog (1, "XHalvorinService->XperformUdpTest: Error writing UDP message to remote");
    return true;
}

// Collects the preset information in batches, reusing one request and one reply for all of them.
// The exchanges run one after another, so the call blocks until the last batch has arrived or one
// has failed.
bool XHalvorinService::XsendPresetInfoRequest (const XDeviceID* device, juce::Array<juce::uint8>& statuses,
                                               juce::StringArray& texts, juce::StringArray& hashes)
{
    XHalvorinCPUPresetInfoMultiRequestMessage request;
    XHalvorinCPUPresetInfoMultiResponseMessage reply;
    juce::uint16 offset = 0;
    request.XinitializeMessage (offset, nullptr, 0);
    reply.XinitializeMessage (offset, nullptr, 0);
    // The reply is given its command word in advance, unlike the replies set up by prepareReply.
    reply.XloadCommand (C::XreplyOf (C::XPRESET_INFO), 0, 0);

    // Steps of ten from 0 to 60 give seven exchanges. A different batch size must match what the
    // multi request and its response message carry.
    for (juce::uint16 first = 0; first < 70; first = (juce::uint16) (first + 10))
    {
        request.XloadMultiCommand (first);
        // A failure ends the whole call. If the batch starting at 30 fails, those starting at 0,
        // 10 and 20 have already been passed to the caller's arrays, so on false the arrays may
        // hold partial results.
        if (xtcpClient() == nullptr || ! xtcpSendCommandAndGetReply (device, request, reply))
        {
            XUtility::XwriteLog (1, "XHalvorinService->XsendPresetInfoRequest: Error sending Preset Info Request to device!");
            return false;
        }
        // The start index goes along so that the batch can be related to its presets; it must be
        // the one just requested.
        reply.XreadMultiPresetInfo (first, statuses, texts, hashes);
    }
    return true;
}
