// The generic and Corvindale parameter proxies: writes and reads through the
// generic service against fake peers on 127.0.0.1 (proxy fields filled from
// the other parameters' proxies, TCP and UDP, Lua and missing messages), and
// the Corvindale requests against a scripted HTTP processor.
#include "../protocols/generic/GenericServiceTestSupport.h"
#include "core/object/XObjectFactory.h"
#include "net/XTCPGenericClient.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "protocols/generic/XCorvindaleService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "proxies/XDSPCorvindaleProxy.h"
#include "proxies/XDSPGenericProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XCorvindaleDeviceID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "core/util/XUtilityAddress.h"
#include "support/FakeClock.h"
#include "support/net/NetTestSupport.h"
#include "support/net/RecordingUdpPeer.h"
#include "support/net/ScriptedHttpServer.h"
#include "support/net/ScriptedTcpPeer.h"
#include <gtest/gtest.h>

namespace dspgenericproxytest
{

using namespace gentest;
using namespace nettest;

namespace
{
    const juce::String ip = "127.0.0.1";

    // The job is run by the test (command 100 or 101), never queued on a worker.
    template <class Kind>
    class StepProxy : public Kind
    {
    protected:
        // Returning true reports the job as queued although nothing is, so XupdateNetwork only
        // leaves a value behind for the command the test runs next.
        bool xqueueWriteJob() override { return true; }
        bool xqueueReadJob() override { return true; }
    };

    // Not a parameter proxy: the manager can make none while it stands for the generic key.
    class NotAProxy : public XBaseObject {};

    // Swaps the constructor registered under the generic proxy key for as long as the object
    // lives. The registry is shared by the whole process, so the destructor has to put the old
    // entry back or later tests could no longer make generic proxies.
    struct ScopedGenericClass
    {
        // The current constructor is read in the initialiser, before the body overwrites the
        // entry; the other way round, NotAProxy itself would be saved and restored.
        ScopedGenericClass() : saved (XObjectFactory::XgetConstructor (XClassKey::XDSPGenericProxy))
        {
            XObjectFactory::XregisterClass<NotAProxy> (XClassKey::XDSPGenericProxy);
        }
        ~ScopedGenericClass() { XObjectFactory::XregisterConstructor (XClassKey::XDSPGenericProxy, saved); }
        XObjectFactory::XClassConstructor saved;
    };

    // Builds a parameter ID with a one-byte key. A message ID of 0 means that the parameter has no
    // such message, which is how the tests choose between writes with and without a reply, and
    // parameters that cannot be read or written.
    std::unique_ptr<XDSPGenericParameterID> genericId (int protocol, juce::uint8 key, int write, int writeReply, int read)
    {
        auto id = std::make_unique<XDSPGenericParameterID>();
        id->XsetIPAddress (ip);
        id->XsetProtocolID (protocol);
        bool changed = false;
        id->XsetWriteMessageID (write, changed);
        id->XsetWriteReplyMessageID (writeReply, changed);
        id->XsetReadMessageID (read, changed);
        id->XaddKeyUInt8Value (key);
        // Packed last, once the address, protocol, messages and key are all in place; the result
        // is not needed here.
        id->XgetPackedID();
        return id;
    }
}

class GenericProxyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        service.XprepareNetwork();
        // Limits the wait for a reply, so the test whose TCP reply never comes fails that write
        // soon.
        service.XgetTCPClient()->XsetReplyTimeout (400);
        XDSPProxyManager::xuseGenericServiceForTests (&service);
    }

    // The order matters. The manager lets go of the fixture's service before that service is taken
    // down, and the service drops its protocol processing before the libraries are cleared,
    // because it was handed pointers to descriptions that belong to them.
    void TearDown() override
    {
        XDSPProxyManager::xuseGenericServiceForTests (nullptr);
        XDSPProxyManager::getInstance().XshutdownManager();
        service.XreleaseNetwork();
        service.XresetGenericProtocolProcessing();
        XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
    }

    // The resource name given to the fixture must match the one the library loads. A failed ASSERT
    // here returns from this helper only; the calling test carries on.
    void loadProtocols (const std::string& definitions)
    {
        deftest::FixtureResources resources;
        resources.set ("Fixture_xml", deftest::libraryText (definitions));
        ASSERT_TRUE (XDefinitionLibraryManager::getInstance()->XgetGenericProtocolLibrary().XloadLibraryXML ("Fixture_xml"));
    }

    // Gives nullptr when the ID is unknown or belongs to another kind of definition. The
    // description lives inside the definition, so the pointer is good only until TearDown clears
    // the libraries.
    const XGenericProtocolDescription* protocol (int id)
    {
        auto* d = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (id));
        return d != nullptr ? &d->XgetProtocolDescription() : nullptr;
    }

    // A user value through the proxy's own write job.
    static bool write (XDSPProxy& proxy, const juce::var& value)
    {
        // The value has to be handed over first, since the write command sends what the proxy
        // holds as pending.
        proxy.XupdateNetwork (value, false);
        // The result does not tell whether the device got the value: it is true even for a TCP
        // write whose reply never arrives. Tests therefore check XgetState and the log as well.
        return proxy.XperformRemoteCommand (XDSPProxy::XCOMMAND_WRITE);
    }

    FakeClock clock;
    LogCapture log;
    XGenericDSPService service { "127.0.0.1" };
};

TEST_F (GenericProxyTest, AWriteCarriesTheOtherParametersCurrentValuesAndKeepsASlotWhoseProxyIsMissing)
{
    // The peer comes before the protocol definition because its port is written into the XML.
    ScriptedTcpPeer device;
    loadProtocols (lineProtocolDefinition (2500101, tcpLineAttributes (device.port()), ""));
    juce::String error;
    ASSERT_TRUE (service.XregisterGenericProtocolProcessing (ip, protocol (2500101), nullptr, error)) << error;

    auto& manager = XDSPProxyManager::getInstance();
    auto p = genericId (2500101, 'p', 0, 0, 0), q = genericId (2500101, 'q', 0, 0, 0);
    // Made through the manager, so that the proxy under test can find them there when it fills its
    // fields.
    auto* proxyP = manager.XobtainDSPProxy (p->XgetDevicePhysicalID(), p.get());
    auto* proxyQ = manager.XobtainDSPProxy (q->XgetDevicePhysicalID(), q.get());
    ASSERT_NE (proxyP, nullptr);
    ASSERT_NE (proxyQ, nullptr);
    proxyP->XsetValueFromNetwork (3);
    proxyQ->XsetValueFromNetwork (4);

    StepProxy<XDSPGenericProxy> proxy;
    // Write message 11 with reply 0: the write finishes without waiting for an answer.
    auto own = genericId (2500101, 'k', 11, 0, 0);
    proxy.XinitializeDSPProxyObject (own.get());
    EXPECT_TRUE (proxy.XisValueReceived()) << "received at once after initialisation";
    ASSERT_EQ (proxy.XgetNumProxyFields(), 2);
    // Equal packed IDs show that the fields name the very parameters registered above, p in slot 0
    // and q in slot 1.
    EXPECT_EQ (const_cast<XDSPGenericParameterID*> (proxy.XgetProxyParameterID (0))->XgetCachedPackedID(), p->XgetPackedID());
    EXPECT_EQ (const_cast<XDSPGenericParameterID*> (proxy.XgetProxyParameterID (1))->XgetCachedPackedID(), q->XgetPackedID());

    ASSERT_TRUE (write (proxy, 9));
    // After the X and the key k come p's value 3, q's value 4 and the written 9, one byte each,
    // then the newline.
    ASSERT_TRUE (device.waitForReceived ("Xk\x03\x04\x09\n"));
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_IDLE);

    // The proxy of q is gone and none can be made: its slot keeps 4.
    ASSERT_TRUE (manager.XremoveDSPProxy (q->XgetDevicePhysicalID(), q->XgetPackedID()));
    proxyP->XsetValueFromNetwork (5);
    {
        // Only q's proxy has to be made anew here: p's is still in the manager and the one under
        // test was constructed directly. The braces put the real constructor back before the
        // checks.
        ScopedGenericClass none;
        ASSERT_TRUE (write (proxy, 10));
    }
    // Slot 0 follows p's new value 5, slot 1 still holds q's 4, and the written 10 goes out as
    // 0x0a.
    ASSERT_TRUE (device.waitForReceived ("Xk\x05\x04\x0a\n"));
    EXPECT_EQ (log.count ("Cannot obtain dynamic DSP Proxy for the following proxy object"), 1);
    EXPECT_EQ ((int) proxy.XgetProxyValue (1), 4);
}

TEST_F (GenericProxyTest, UdpProtocolsWriteWithTheUdpCommandTcpOnesWithTheirWriteReply)
{
    RecordingUdpPeer udpDevice;
    // Answers a message starting with Wk by a reply carrying 9, the value of the first TCP write.
    ScriptedTcpPeer tcpDevice ({ ScriptedTcpPeer::reply ("Wk", "Rk\x09\n") });
    loadProtocols (lineProtocolDefinition (2500102, "TRANSPORT=\"1\" REMOTE_PORT=\"" + std::to_string (udpDevice.port()) + "\"", "")
                   + lineProtocolDefinition (2500103, tcpLineAttributes (tcpDevice.port()), ""));
    juce::String error;
    ASSERT_TRUE (service.XregisterGenericProtocolProcessing (ip, protocol (2500103), nullptr, error)) << error;

    StepProxy<XDSPGenericProxy> udp, tcp;
    // Both use write message 5; only the TCP parameter names a reply message, 6, so only its write
    // depends on an answer.
    auto udpId = genericId (2500102, 'k', 5, 0, 0), tcpId = genericId (2500103, 'k', 5, 6, 0);
    udp.XinitializeDSPProxyObject (udpId.get());
    tcp.XinitializeDSPProxyObject (tcpId.get());

    ASSERT_TRUE (write (udp, 7));
    ASSERT_TRUE (udpDevice.waitForCount (1));
    // The length is given because the frame holds a zero byte, at which a plain literal would end.
    // The value 7 takes two bytes, low byte first: W, k, 07, 00 and the newline make 5.
    EXPECT_EQ (udpDevice.received()[0].bytes, std::string ("Wk\x07\x00\n", 5));

    ASSERT_TRUE (write (tcp, 9));
    EXPECT_TRUE (tcpDevice.waitForReceived (std::string ("Wk\x09\x00\n", 5)));
    EXPECT_EQ (tcp.XgetState(), XDSPProxy::XSTATE_IDLE);

    // A reply that does not come fails the write, which leaves the value pending.
    ASSERT_TRUE (write (tcp, 11) == true);
    // Still sending, unlike the idle state after the answered write of 9; the command's own result
    // is true in both cases.
    EXPECT_EQ (tcp.XgetState(), XDSPProxy::XSTATE_SENDING);
    EXPECT_EQ (log.count ("XDSPGenericProxy->xDSPWrite: Error sending Generic DSP TCP write command"), 1);
}

TEST_F (GenericProxyTest, ReadsAndTheWritesThatCannotGoOut)
{
    RecordingUdpPeer device;
    loadProtocols (lineProtocolDefinition (2500102, "TRANSPORT=\"1\" REMOTE_PORT=\"" + std::to_string (device.port()) + "\"", ""));

    // No read message: nothing to do. A read message: the UDP command.
    StepProxy<XDSPGenericProxy> noRead, reads;
    auto a = genericId (2500102, 'a', 0, 0, 0), b = genericId (2500102, 'b', 0, 0, 4);
    noRead.XinitializeDSPProxyObject (a.get());
    reads.XinitializeDSPProxyObject (b.get());
    EXPECT_TRUE (noRead.XperformRemoteCommand (XDSPProxy::XCOMMAND_READ));
    EXPECT_TRUE (reads.XperformRemoteCommand (XDSPProxy::XCOMMAND_READ));
    ASSERT_TRUE (device.waitForCount (1));
    // waitForCount returns at the first datagram. The pause gives a second one, wrongly sent by
    // noRead, time to show up before the count is checked.
    juce::Thread::sleep (50);
    ASSERT_EQ (device.received().size(), 1u);
    EXPECT_EQ (device.received()[0].bytes, "P\n");

    // No write message: the value is dropped with a line and device values apply again.
    ASSERT_TRUE (write (noRead, 3));
    EXPECT_EQ (noRead.XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_EQ (log.count ("XDSPGenericProxy->xDSPWrite: No write message. Value dropped."), 1);
    // Taken only because the dropped write of 3 left the proxy idle rather than waiting to send.
    noRead.XsetValueFromNetwork (12);
    EXPECT_EQ ((int) noRead.XcopyValue(), 12);

    // A protocol that is not in the libraries: the same, with its own line.
    StepProxy<XDSPGenericProxy> unknown;
    // Both message IDs are set, so it is the unknown protocol that stops the write and not a
    // missing message.
    auto c = genericId (2599999, 'c', 5, 0, 4);
    unknown.XinitializeDSPProxyObject (c.get());
    EXPECT_EQ (unknown.XgetProtocolDescription(), nullptr);
    write (unknown, 3);
    EXPECT_EQ (unknown.XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_EQ (log.count ("XDSPGenericProxy->xDSPWrite: Invalid protocol."), 1);

    // A Lua driver parameter: never read; a write takes the value.
    StepProxy<XDSPGenericProxy> lua;
    // Apart from the key this differs from the ID of noRead only in its protocol number, so that
    // number is what marks a Lua driver parameter.
    auto l = genericId (4000001, 'l', 0, 0, 0);
    lua.XinitializeDSPProxyObject (l.get());
    lua.XperformRemoteCommand (XDSPProxy::XCOMMAND_READ);
    EXPECT_EQ (log.count ("XDSPGenericProxy->xDSPRead: Does not support DSP read for Lua Driver parameters"), 1);
    ASSERT_TRUE (write (lua, 1));
    EXPECT_EQ (lua.XgetState(), XDSPProxy::XSTATE_IDLE);

    // Another kind of id is refused.
    StepProxy<XDSPGenericProxy> refused;
    XDSPCorvindaleParameterID other;
    refused.XinitializeDSPProxyObject (&other);
    EXPECT_EQ (log.count ("XDSPGenericProxy->XinitializeDSPProxyObject: Invalid DSP Generic Parameter."), 1);
    EXPECT_EQ (refused.XgetParameterID(), nullptr);
}

// --- Corvindale -------------------------------------------------------------------------------------

namespace
{
    // Lets the test decide which device record the proxy finds. The record is not owned, and null
    // stands for a device that is not there.
    class CorvindaleStepProxy : public StepProxy<XDSPCorvindaleProxy>
    {
    public:
        XDeviceID* XobtainDeviceID() override { return record; }
        XDeviceID* record = nullptr;
    };

    // Content-Length is computed from the body so the client knows where the reply ends, and
    // Connection: close tells it not to reuse the connection.
    std::string httpReply (const std::string& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string (body.size())
               + "\r\nConnection: close\r\n\r\n" + body;
    }
}

TEST (CorvindaleProxy, WritesTheValuesIntegerAndStoresTheReadReplyAsText)
{
    FakeClock clock;
    LogCapture log;
    ScriptedHttpServer processor;
    XCorvindaleService service (XCorvindaleService::XEndpoints { processor.port() });
    XDSPCorvindaleProxy::xuseServiceForTests (&service);
    XCorvindaleDeviceID record;
    juce::uint8 address[4] {};
    XUtilityAddress::XparseIPAddress ("127.0.0.1", address);
    record.XsetIPAddress (address);

    XDSPCorvindaleParameterID id;
    id.XsetModule ("Gain1");
    id.XsetHandle ("gain");
    CorvindaleStepProxy proxy;
    proxy.XinitializeDSPProxyObject (&id);

    // Without a device record both fail with their lines.
    EXPECT_TRUE (proxy.XperformRemoteCommand (XDSPProxy::XCOMMAND_READ));
    proxy.XupdateNetwork (7.6, false);
    proxy.XperformRemoteCommand (XDSPProxy::XCOMMAND_WRITE);
    EXPECT_EQ (log.count ("XDSPCorvindaleProxy->xDSPRead: Null device ID object or Null parameter ID."), 1);
    EXPECT_EQ (log.count ("XDSPCorvindaleProxy->xDSPWrite: Null device ID object or Null parameter ID."), 1);

    proxy.record = &record;
    // Replies are used in the order added: the first for the write, the second for the read that
    // stores 2.5, the error for the last read.
    processor.add ({ httpReply ("[7]"), {} });
    processor.add ({ httpReply ("[2.5]"), {} });
    processor.add ({ "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}", {} });
    proxy.XupdateNetwork (7.6, true);
    EXPECT_TRUE (proxy.XperformRemoteCommand (XDSPProxy::XCOMMAND_WRITE));
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_TRUE (proxy.XperformRemoteCommand (XDSPProxy::XCOMMAND_READ));
    EXPECT_TRUE (proxy.XcopyValue().isString());
    // The reply body [2.5] loses its brackets and is kept as a string, not as a number.
    EXPECT_EQ (proxy.XcopyValue().toString(), "2.5");
    EXPECT_TRUE (proxy.XisOnline() && proxy.XisValueReceived());
    proxy.XperformRemoteCommand (XDSPProxy::XCOMMAND_READ);
    EXPECT_EQ (log.count ("XDSPCorvindaleProxy->xDSPRead: Error sending Corvindale DSP read command"), 1);

    const auto requests = processor.requests();
    // Stops the test before requests[0] is indexed if too little arrived.
    ASSERT_GE (requests.size(), 2u);
    // The body starts 4 characters after the start of the blank line's \r\n\r\n. The written 7.6
    // is cut to 7; rounding would have sent 8.
    EXPECT_EQ (requests[0].substr (requests[0].find ("\r\n\r\n") + 4), "[7]");

    // Starts non-empty, so that the check below proves the failing call clears the text and does
    // not merely leave it alone.
    juce::String text = "x";
    proxy.record = nullptr;
    proxy.XobtainDSPWriteCommandString (1, text);
    EXPECT_TRUE (text.isEmpty());
    EXPECT_EQ (log.count ("XDSPCorvindaleProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID."), 1);
    XDSPCorvindaleProxy::xuseServiceForTests (nullptr);
}

} // namespace dspgenericproxytest
