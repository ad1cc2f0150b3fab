// The Dante proxy's queries: identity-record answers, interface and channel
// bounds with their log lines, defaults for a record of another kind.
#include "proxies/XDanteDeviceProxy.h"
#include "records/XDanteDeviceID.h"
#include "records/XDeviceID.h"
#include "support/LogFileCapture.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeDeviceProxies.h"
#include <gtest/gtest.h>

using morixtest::fakes::FakeDanteDeviceProxy;
using morixtest::fakes::makeDanteRecord;

namespace
{
    std::vector<std::string> errorLines (const morixtest::LogFileCapture& log)
    {
        std::vector<std::string> lines;
        for (const auto& line : log.levelAndTextLines (true))
            if (line.rfind ("ERROR|", 0) == 0)
                lines.push_back (line.substr (6));
        return lines;
    }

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
    EXPECT_EQ (proxy.XgetIODimension (2, 0), 8);
    EXPECT_EQ (proxy.XgetIODimension (2, 1), 4);
    EXPECT_EQ (proxy.XgetIODimension (4, 1), 0);
    ASSERT_NE (proxy.XgetDeviceIP(), nullptr);
    EXPECT_EQ (proxy.XgetDeviceIP()[3], 5);
    EXPECT_EQ (proxy.XgetDeviceMAC()[0], 0x00);
    EXPECT_EQ (proxy.XgetDeviceMAC()[5], 0x04);
    EXPECT_TRUE (proxy.XisDeviceDHCP());
    EXPECT_EQ (proxy.XgetDanteDeviceIp (1)[2], 1);
    EXPECT_FALSE (proxy.XgetDanteDeviceDHCP (1));
}

TEST (XDanteDeviceProxy, NumbersOutOfRangeLogAndGiveTheDefault)
{
    morixtest::LogFileCapture log;
    FakeDanteDeviceProxy proxy (makeDanteRecord (record));
    proxy.setReceive (7, "rx7", "tx3@amp", 48000, false);
    proxy.setTransmit (3, "tx3", "Left", 96000, true, false);
    proxy.interfaceState (1).linkSpeed = 1000;

    EXPECT_EQ (proxy.XgetDanteReceiveChannelName (7), "rx7");
    EXPECT_FALSE (proxy.XgetDanteReceiveChannelMuteState (7));
    EXPECT_EQ (proxy.XgetDanteTransmitChannelLabel (3), "Left");
    EXPECT_TRUE (proxy.XgetDanteTransmitChannelEnableState (3));
    EXPECT_EQ (proxy.XgetDanteInterfaceSpeed (1), 1000);
    EXPECT_TRUE (errorLines (log).empty());

    EXPECT_EQ (proxy.XgetDanteReceiveChannelName (8), "");
    EXPECT_TRUE (proxy.XgetDanteReceiveChannelMuteState (8));
    EXPECT_FALSE (proxy.XgetDanteTransmitChannelEnableState (4));
    EXPECT_TRUE (proxy.XgetDanteTransmitChannelMuteState (-1));
    EXPECT_EQ (proxy.XgetDanteInterfaceSpeed (2), 0);
    EXPECT_EQ (proxy.XgetDanteDeviceIp (-1), nullptr);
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

TEST (XDanteDeviceProxy, ARecordOfAnotherKindGivesDefaultsAndTheTablesBoundTheChannels)
{
    morixtest::LogFileCapture log;
    FakeDanteDeviceProxy proxy (new XDeviceID());
    proxy.setTransmit (127, "last", "", 0, false, true);
    EXPECT_EQ (proxy.XgetDanteNumInputs(), 0);
    EXPECT_EQ (proxy.XgetDanteVendorName(), "");
    EXPECT_EQ (proxy.XgetDeviceIP(), nullptr);
    EXPECT_EQ (proxy.XgetDanteDeviceMac (0), nullptr);
    EXPECT_EQ (proxy.XgetIODimension (2, 0), 0);
    EXPECT_EQ (proxy.XgetDanteTransmitChannelName (127), "last");
    EXPECT_TRUE (errorLines (log).empty());
    EXPECT_EQ (proxy.XgetDanteTransmitChannelName (128), "");
    EXPECT_EQ (errorLines (log), std::vector<std::string> { "XDanteDeviceProxy->XgetDanteTransmitChannelName: Invalid Output Channel Number 128" });
}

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
    morixtest::runMessageLoopUntil ([&] { return messages.received.size() >= 2; }, 2000);
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (messages.received, juce::StringArray ("q", "q"));
    proxy.removeActionListener (&messages);
}
