// The Dante proxy's queries: identity-record answers, interface and channel
// bounds with their log lines, defaults for a record of another kind.
#include "core/app/XSystemSettings.h"
#include "net/XNetworkTimerManager.h"
#include "proxies/XDanteDeviceProxy.h"
#include "records/XDanteDeviceID.h"
#include "records/XDeviceID.h"
#include "support/LogFileCapture.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeDeviceProxies.h"
#include <gtest/gtest.h>
#include <functional>

namespace dantedeviceproxytest
{

using morixtest::fakes::FakeDanteDeviceProxy;
using morixtest::fakes::makeDanteRecord;

namespace
{
    // Keeps only the lines that start with "ERROR|" and cuts those six characters off, so
    // "ERROR|abc" becomes "abc". Lines of other levels are left out, so the exact comparisons
    // below don't depend on them.
    std::vector<std::string> errorLines (const morixtest::LogFileCapture& log)
    {
        std::vector<std::string> lines;
        for (const auto& line : log.levelAndTextLines (true))
            if (line.rfind ("ERROR|", 0) == 0)
                lines.push_back (line.substr (6));
        return lines;
    }

    // Sets the bounds the first two tests rely on: inputs 0 to 7, outputs 0 to 3, interfaces 0 and
    // 1. Interface 1 has an address but no DHCP entry, so one query can show what a missing entry
    // gives.
    const char* const record = "NAME=\"Stage Dante\" DANTE_VENDOR_NAME=\"Vendor\" DANTE_PRODUCT_TYPE=\"Box\" "
                               "DANTE_MODEL_NAME=\"DX-8\" DANTE_NUM_IN=\"8\" DANTE_NUM_OUT=\"4\" DANTE_NUM_INTERFACE=\"2\" "
                               "DANTE_MAC_ADDRESS_0=\"00-1D-C1-02-03-04\" DANTE_IP_ADDRESS_0=\"10.0.0.5\" DANTE_DHCP_0=\"TRUE\" "
                               "DANTE_IP_ADDRESS_1=\"10.0.1.5\"";
}

TEST (XDanteDeviceProxy, IdentityAndAddressesComeFromTheDanteRecord)
{
    FakeDanteDeviceProxy proxy (makeDanteRecord (record));
    EXPECT_EQ (proxy.XgetDanteDeviceName(), "Stage Dante");
    EXPECT_EQ (proxy.XgetDanteVendorName(), "Vendor");
    EXPECT_EQ (proxy.XgetDanteProductType(), "Box");
    EXPECT_EQ (proxy.XgetDanteModelName(), "DX-8");
    EXPECT_EQ (proxy.XgetNetworkViewId(), 410007);
    EXPECT_EQ (proxy.XgetDeviceImageKey(), "device_dante_png");
    // With 2 as first argument, the second one picks the direction: 0 gives the 8 inputs, 1 the 4
    // outputs. With 4 the record's counts are not used and the answer is 0.
    EXPECT_EQ (proxy.XgetIODimension (2, 0), 8);
    EXPECT_EQ (proxy.XgetIODimension (2, 1), 4);
    EXPECT_EQ (proxy.XgetIODimension (4, 1), 0);
    // Stops the test on a null address, because the next line indexes the pointer.
    ASSERT_NE (proxy.XgetDeviceIP(), nullptr);
    EXPECT_EQ (proxy.XgetDeviceIP()[3], 5);
    // First and last byte of 00-1D-C1-02-03-04, which pins the byte order as well as the parsing.
    EXPECT_EQ (proxy.XgetDeviceMAC()[0], 0x00);
    EXPECT_EQ (proxy.XgetDeviceMAC()[5], 0x04);
    EXPECT_TRUE (proxy.XisDeviceDHCP());
    EXPECT_EQ (proxy.XgetDanteDeviceIp (1)[2], 1);
    // The record has no DANTE_DHCP_1, so the answer is false although interface 1 is in range and
    // nothing is wrong with the number.
    EXPECT_FALSE (proxy.XgetDanteDeviceDHCP (1));
}

// Asks first at the last valid number of each kind, then one past it or below zero. The order
// matters, since the log is compared as a whole at the end.
TEST (XDanteDeviceProxy, NumbersOutOfRangeLogAndGiveTheDefault)
{
    morixtest::LogFileCapture log;
    FakeDanteDeviceProxy proxy (makeDanteRecord (record));
    // Mute is set to false because an invalid channel reads as muted. A false answer can therefore
    // only come from the stored state.
    proxy.setReceive (7, "rx7", "tx3@amp", 48000, false);
    proxy.setTransmit (3, "tx3", "Left", 96000, true, false);
    proxy.interfaceState (1).linkSpeed = 1000;

    EXPECT_EQ (proxy.XgetDanteReceiveChannelName (7), "rx7");
    EXPECT_FALSE (proxy.XgetDanteReceiveChannelMuteState (7));
    EXPECT_EQ (proxy.XgetDanteTransmitChannelLabel (3), "Left");
    EXPECT_TRUE (proxy.XgetDanteTransmitChannelEnableState (3));
    EXPECT_EQ (proxy.XgetDanteInterfaceSpeed (1), 1000);
    // Valid queries must log nothing. This also means that the list checked at the end holds just
    // the lines of the six invalid queries.
    EXPECT_TRUE (errorLines (log).empty());

    // The record has 8 inputs, so 8 is the first number out of range. The defaults describe a
    // silent channel: no name, muted, not enabled.
    EXPECT_EQ (proxy.XgetDanteReceiveChannelName (8), "");
    EXPECT_TRUE (proxy.XgetDanteReceiveChannelMuteState (8));
    EXPECT_FALSE (proxy.XgetDanteTransmitChannelEnableState (4));
    EXPECT_TRUE (proxy.XgetDanteTransmitChannelMuteState (-1));
    EXPECT_EQ (proxy.XgetDanteInterfaceSpeed (2), 0);
    // An invalid interface gives a null pointer and not an address of zeros, so a caller has to
    // check before reading bytes.
    EXPECT_EQ (proxy.XgetDanteDeviceIp (-1), nullptr);
    // One line per invalid query, in the order of the calls above. A query that is added or moved
    // needs its line added or moved here too.
    EXPECT_EQ (errorLines (log),
               (std::vector<std::string> {
                   "XDanteDeviceProxy->XgetDanteReceiveChannelName: Invalid Input Channel Number 8",
                   "XDanteDeviceProxy->XgetDanteReceiveChannelMuteState: Invalid Input Channel Number 8",
                   "XDanteDeviceProxy->XgetDanteTransmitChannelEnableState: Invalid Output Channel Number 4",
                   "XDanteDeviceProxy->XgetDanteTransmitChannelMuteState: Invalid Output Channel Number -1",
                   "XDanteDeviceProxy->XgetDanteInterfaceSpeed: Invalid interface Number 2",
                   "XDanteDeviceProxy->XgetDanteDeviceIp: Invalid interface Number -1",
               }));
}

// A plain XDeviceID carries no Dante counts, so the channel limit is not taken from the record:
// channel 127 is accepted and 128 refused, even though the input count reads as 0.
TEST (XDanteDeviceProxy, ARecordOfAnotherKindGivesDefaultsAndTheTablesBoundTheChannels)
{
    morixtest::LogFileCapture log;
    FakeDanteDeviceProxy proxy (new XDeviceID());
    proxy.setTransmit (127, "last", "", 0, false, true);
    EXPECT_EQ (proxy.XgetDanteNumInputs(), 0);
    EXPECT_EQ (proxy.XgetDanteVendorName(), "");
    // Null because of the record's kind, not because of the interface number, and so without an
    // error line. The check for an empty log below covers this.
    EXPECT_EQ (proxy.XgetDeviceIP(), nullptr);
    EXPECT_EQ (proxy.XgetDanteDeviceMac (0), nullptr);
    EXPECT_EQ (proxy.XgetIODimension (2, 0), 0);
    EXPECT_EQ (proxy.XgetDanteTransmitChannelName (127), "last");
    EXPECT_TRUE (errorLines (log).empty());
    EXPECT_EQ (proxy.XgetDanteTransmitChannelName (128), "");
    EXPECT_EQ (errorLines (log), std::vector<std::string> { "XDanteDeviceProxy->XgetDanteTransmitChannelName: Invalid Output Channel Number 128" });
}

// The setter returns true only when the flag changes. Three calls with true, true, false make two
// changes and so two messages.
TEST (XDanteDeviceProxy, OnlineChangesAreAnnouncedWithQ)
{
    struct Messages : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& m) override { received.add (m); }
        juce::StringArray received;
    } messages;
    FakeDanteDeviceProxy proxy (makeDanteRecord (record));
    proxy.addActionListener (&messages);
    EXPECT_TRUE (proxy.XsetOnlineFlag (true));
    EXPECT_FALSE (proxy.XsetOnlineFlag (true));
    EXPECT_TRUE (proxy.XsetOnlineFlag (false));
    // Action messages are delivered through the message loop and not during the setter call, so
    // the loop has to run before anything is received.
    morixtest::runMessageLoopUntil ([&] { return messages.received.size() >= 2; }, 2000);
    // The wait above ends at the second message. These further 50 ms let a wrong third one arrive,
    // which the comparison would otherwise miss.
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (messages.received, juce::StringArray ("q", "q"));
    proxy.removeActionListener (&messages);
}

// Runs each query through a table row: a valid number must give the stored value without a log
// line, and two invalid ones the default with one line each.
TEST (XDanteDeviceProxy, EveryInterfaceAndChannelQueryGivesItsValueOrItsDefaultWithItsLine)
{
    const char* const full = "DANTE_NUM_IN=\"8\" DANTE_NUM_OUT=\"4\" DANTE_NUM_INTERFACE=\"2\" DANTE_MAC_ADDRESS_1=\"00-1D-C1-02-03-05\" DANTE_IP_ADDRESS_1=\"10.0.1.5\" "
                             "DANTE_SUBNET_1=\"255.255.0.0\" DANTE_GATEWAY_1=\"10.0.1.1\" DANTE_DNS_1=\"10.0.1.2\" DANTE_DHCP_1=\"TRUE\"";
    morixtest::LogFileCapture log;
    FakeDanteDeviceProxy proxy (makeDanteRecord (full));
    auto& state = proxy.interfaceState (1);
    // The values are all different, so a query that reads the wrong field fails its row. They are
    // assigned by position: a change in the order of the state's fields breaks this line. The
    // flags 0x15 appear in the table as decimal 21.
    state = { 3, "Locked", 11, 12, 13, 14, 0x15, 100, true };
    proxy.setReceive (7, "rx7", "tx1@amp", 48000, false);
    proxy.setTransmit (3, "tx3", "Left", 96000, true, false);

    const auto bytes = [] (const juce::uint8* p, int n)
    {
        return p == nullptr ? juce::String ("none") : juce::String::toHexString (p, n, 0);
    };
    using Query = std::function<juce::String (int)>;
    const struct
    {
        // Must be spelled exactly like the queried method, because the expected log line is built
        // from it.
        const char* name;
        Query query;
        const char* valueOfOne;
        const char* fallback;
    } interfaces[] = {
        { "XgetDanteDeviceMac", [&] (int i) { return bytes (proxy.XgetDanteDeviceMac (i), 6); }, "001dc1020305", "none" },
        { "XgetDanteDeviceDHCP", [&] (int i) { return juce::String ((int) proxy.XgetDanteDeviceDHCP (i)); }, "1", "0" },
        { "XgetDanteDeviceDNS", [&] (int i) { return bytes (proxy.XgetDanteDeviceDNS (i), 4); }, "0a000102", "none" },
        { "XgetDanteDeviceGateway", [&] (int i) { return bytes (proxy.XgetDanteDeviceGateway (i), 4); }, "0a000101", "none" },
        { "XgetDanteDeviceSubnetMask", [&] (int i) { return bytes (proxy.XgetDanteDeviceSubnetMask (i), 4); }, "ffff0000", "none" },
        { "XgetDanteDeviceIp", [&] (int i) { return bytes (proxy.XgetDanteDeviceIp (i), 4); }, "0a000105", "none" },
        { "XgetDanteInterfaceSpeed", [&] (int i) { return juce::String (proxy.XgetDanteInterfaceSpeed (i)); }, "100", "0" },
        { "XgetDanteInterfaceOnline", [&] (int i) { return juce::String ((int) proxy.XgetDanteInterfaceOnline (i)); }, "1", "0" },
        { "XgetDanteIfstatFlags", [&] (int i) { return juce::String ((int) proxy.XgetDanteIfstatFlags (i)); }, "21", "0" },
        { "XgetDanteIfstatRxErrorCount", [&] (int i) { return juce::String (proxy.XgetDanteIfstatRxErrorCount (i)); }, "14", "0" },
        { "XgetDanteIfstatTxErrorCount", [&] (int i) { return juce::String (proxy.XgetDanteIfstatTxErrorCount (i)); }, "13", "0" },
        { "XgetDanteIfstatRxUtilitization", [&] (int i) { return juce::String (proxy.XgetDanteIfstatRxUtilitization (i)); }, "12", "0" },
        { "XgetDanteIfstatTxUtilitization", [&] (int i) { return juce::String (proxy.XgetDanteIfstatTxUtilitization (i)); }, "11", "0" },
        { "XgetDanteDeviceClockState", [&] (int i) { return juce::String (proxy.XgetDanteDeviceClockState (i)); }, "3", "0" },
        { "XgetDanteDeviceClockStateName", [&] (int i) { return proxy.XgetDanteDeviceClockStateName (i); }, "Locked", "" },
    };
    for (const auto& row : interfaces)
    {
        SCOPED_TRACE (row.name);
        // Each row starts with an empty log, so its two expected lines are not mixed with those of
        // the row before.
        log.clear();
        EXPECT_EQ (row.query (1), row.valueOfOne);
        // Interface 0 has no values in this test, so the answer is ignored. The call only proves
        // that 0 is in range and logs nothing.
        row.query (0);
        EXPECT_TRUE (errorLines (log).empty());
        // With two interfaces, 2 is the first number too high; -3 covers the negative side.
        EXPECT_EQ (row.query (2), row.fallback);
        EXPECT_EQ (row.query (-3), row.fallback);
        const auto start = std::string ("XDanteDeviceProxy->") + row.name + ": Invalid interface Number ";
        EXPECT_EQ (errorLines (log), (std::vector<std::string> { start + "2", start + "-3" }));
    }

    const struct
    {
        const char* name;
        Query query;
        int valid;    // a channel that holds the value set above
        int count;    // the first invalid channel
        const char* value;
        const char* fallback;
    } channels[] = {
        { "XgetDanteReceiveChannelName", [&] (int c) { return proxy.XgetDanteReceiveChannelName (c); }, 7, 8, "rx7", "" },
        { "XgetDanteReceiveConnectionName", [&] (int c) { return proxy.XgetDanteReceiveConnectionName (c); }, 7, 8, "tx1@amp", "" },
        { "XgetDanteReceiveChannelSamplingRate", [&] (int c) { return juce::String (proxy.XgetDanteReceiveChannelSamplingRate (c)); }, 7, 8, "48000", "0" },
        { "XgetDanteReceiveChannelMuteState", [&] (int c) { return juce::String ((int) proxy.XgetDanteReceiveChannelMuteState (c)); }, 7, 8, "0", "1" },
        { "XgetDanteTransmitChannelName", [&] (int c) { return proxy.XgetDanteTransmitChannelName (c); }, 3, 4, "tx3", "" },
        { "XgetDanteTransmitChannelLabel", [&] (int c) { return proxy.XgetDanteTransmitChannelLabel (c); }, 3, 4, "Left", "" },
        { "XgetDanteTransmitChannelSamplingRate", [&] (int c) { return juce::String (proxy.XgetDanteTransmitChannelSamplingRate (c)); }, 3, 4, "96000", "0" },
        { "XgetDanteTransmitChannelEnableState", [&] (int c) { return juce::String ((int) proxy.XgetDanteTransmitChannelEnableState (c)); }, 3, 4, "1", "0" },
        { "XgetDanteTransmitChannelMuteState", [&] (int c) { return juce::String ((int) proxy.XgetDanteTransmitChannelMuteState (c)); }, 3, 4, "0", "1" },
    };
    for (const auto& row : channels)
    {
        SCOPED_TRACE (row.name);
        log.clear();
        EXPECT_EQ (row.query (row.valid), row.value);
        EXPECT_TRUE (errorLines (log).empty());
        EXPECT_EQ (row.query (row.count), row.fallback);
        EXPECT_EQ (row.query (-1), row.fallback);
        // The log speaks of input channels for receive queries and output channels for transmit
        // ones, so the wording follows from the method's name.
        const auto start = std::string ("XDanteDeviceProxy->") + row.name
                           + (juce::String (row.name).contains ("Receive") ? ": Invalid Input Channel Number " : ": Invalid Output Channel Number ");
        EXPECT_EQ (errorLines (log), (std::vector<std::string> { start + std::to_string (row.count), start + "-1" }));
    }
}

TEST (XDanteDeviceProxy, TheOnlineFlagKeepsTheProxyOnTheTickWhichDoesNothing)
{
    // A short timeout, so that the ten ticks below would exceed it if this proxy counted
    // heartbeats down.
    XSystemSettings::XgetSystemSettings().deviceTimeout = 3;
    auto* timer = XNetworkTimerManager::getInstance();
    FakeDanteDeviceProxy proxy (makeDanteRecord (record));
    proxy.XsetDeviceOnlineStatus (true);
    EXPECT_TRUE (proxy.XisOnline());
    // Going online registers the proxy with the network timer; the change to offline below takes
    // it off again.
    EXPECT_TRUE (timer->XhasTimerListener (&proxy));
    // Calls the tick directly, so the test needs no real time to pass.
    for (int tick = 0; tick < 10; ++tick)
        proxy.timerCallback();
    EXPECT_TRUE (proxy.XisOnline()) << "no heartbeat countdown";
    EXPECT_TRUE (proxy.XsetOnlineFlag (false));
    EXPECT_FALSE (timer->XhasTimerListener (&proxy));
    // Already offline, so there is no change to report.
    EXPECT_FALSE (proxy.XsetOnlineFlag (false));
}

} // namespace dantedeviceproxytest
