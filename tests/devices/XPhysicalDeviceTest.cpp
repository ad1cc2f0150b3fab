// The physical device base: the proxies' action messages, the listener
// walks, pairing, the pending status, and the getters with and without a
// proxy or a Dante source.
#include "PhysicalDeviceTestSupport.h"
#include "devices/XPhysicalDevice.h"
#include "records/XDanteDeviceID.h"
#include "support/ListenerWalkTable.h"
#include "support/fakes/FakeDeviceProxies.h"
#include <gtest/gtest.h>

using namespace physicaltest;
using morixtest::fakes::FakeDanteDeviceProxy;
using morixtest::fakes::FakeDeviceProxy;
using morixtest::fakes::makeDanteRecord;

namespace
{
    // The expected values in the tests below are read from this record, so a change here has to be
    // followed there: the 8 inputs and 6 outputs come back as "counts 8 6", and the upper-case MAC
    // addresses come back in lower case. Interface 1 has no subnet, gateway, DNS or DHCP entry,
    // which is why those getters are checked on interface 0.
    const char* const danteAttributes =
        "NAME=\"Rack Dante\" DANTE_VENDOR_NAME=\"Vendor\" DANTE_PRODUCT_TYPE=\"Dorvan Module\" DANTE_PRODUCT_VERSION=\"2.1\" "
        "DANTE_MODEL_NAME=\"DM-64\" DANTE_SW_VERSION=\"4.2\" DANTE_FW_VERSION=\"4.1\" DANTE_SRATE=\"48000\" "
        "DANTE_AVAIL_SRATE=\"44100 48000\" DANTE_ENC=\"24\" DANTE_AVAIL_ENC=\"16 24 32\" DANTE_CAP_MASK=\"5\" "
        "DANTE_CLOCK_PREFERRED_MASTER=\"TRUE\" DANTE_NUM_IN=\"8\" DANTE_NUM_OUT=\"6\" DANTE_NUM_INTERFACE=\"2\" "
        "DANTE_MAC_ADDRESS_0=\"00-1D-C1-02-03-04\" DANTE_IP_ADDRESS_0=\"10.0.0.5\" DANTE_SUBNET_0=\"255.255.0.0\" "
        "DANTE_GATEWAY_0=\"10.0.0.1\" DANTE_DNS_0=\"10.0.0.2\" DANTE_DHCP_0=\"TRUE\" "
        "DANTE_MAC_ADDRESS_1=\"00-1D-C1-02-03-05\" DANTE_IP_ADDRESS_1=\"10.0.1.5\"";

    // A Dante proxy with channel, interface and clock state of its own.
    void fill (FakeDanteDeviceProxy& dante)
    {
        // The count matches DANTE_NUM_OUT. The channel number is part of each text and rate, so a
        // read from the wrong channel shows up: channel 3 gives "Out 3" and 48003. Odd channels
        // are enabled and even ones muted, so a mix-up of the two states shows as well.
        for (int c = 0; c < 6; ++c)
            dante.setTransmit (c, "Out " + juce::String (c), "Label " + juce::String (c), 48000 + c, c % 2 == 1, c % 2 == 0);
        // The count matches DANTE_NUM_IN. Rates start at 96000 to keep them apart from the
        // transmit rates, and here it is the odd channels that are muted.
        for (int c = 0; c < 8; ++c)
            dante.setReceive (c, "In " + juce::String (c), "Out " + juce::String (c) + "@Desk", 96000 + c, c % 2 == 1);
        dante.interfaceState (0).linkSpeed = 100;
        dante.interfaceState (1).linkSpeed = 1000;
        dante.interfaceState (1).online = true;
        dante.interfaceState (1).clockState = 4;
        dante.interfaceState (1).clockStateName = "Locked";
        // The four counters differ so that a getter returning its neighbour's value fails.
        dante.interfaceState (1).txUtilisation = 11;
        dante.interfaceState (1).txErrors = 12;
        dante.interfaceState (1).rxUtilisation = 13;
        dante.interfaceState (1).rxErrors = 14;
        dante.interfaceState (1).statusFlags = 0x8001;
        // The first six numbers are read back as clock values A to F, the following 2 as the clock
        // status and "Slave" as its text.
        dante.setClock (1, 2, 3, 4, 5, 6, 2, "Slave");
    }

    // Listeners that report the notifications the walk tests run, and then
    // return at once: the table may delete one during its call.
    struct StatusProbe : XPhysicalDeviceStatusListener
    {
        // The callback is kept by reference, so the object passed in has to outlive the probe.
        StatusProbe (int i, const listenerwalk::Told& t) : id (i), told (t) {}
        void XphysicalDeviceDantePaired (XPhysicalDevice*) override { told (id); }
        void XphysicalDeviceDeleted (XPhysicalDevice*) override { told (id); }
        const int id;
        const listenerwalk::Told& told;
    };

    // One probe serves two lists: message "u" reaches it through the channel count call, message
    // "t" through the refresh call.
    struct DanteProbe : XPhysicalDanteDeviceStatusListener
    {
        DanteProbe (int i, const listenerwalk::Told& t) : id (i), told (t) {}
        void XdanteChannelCountChanged (int, int) override { told (id); }
        void XdanteInformationRefreshed() override { told (id); }
        const int id;
        const listenerwalk::Told& told;
    };

    // A device with a plain main proxy and a filled Dante proxy already paired. The tests that use
    // it start with an empty journal and no counted change messages.
    struct Rig
    {
        // The listeners are registered before the pairing, so the set-up itself is recorded
        // ("paired", for one). The counter and the journal are therefore emptied as the last step;
        // without that the first row of a test would see these leftovers.
        Rig()
        {
            fill (dante);
            device.XobjectInitialize();
            device.XaddStatusListener (&listener);
            device.XaddDanteStatusListener (&listener);
            device.XaddDanteRefreshListener (&refresh);
            device.XsetDanteProxy (&dante);
            dante.XsetOnlineFlag (true);
            changes.take();
            journal.clear();
        }

        // The member order matters. The listeners write into the journal and the device refers to
        // the proxies, and members are destroyed in reverse order. The device, which reports its
        // deletion to its status listeners, thus goes while the listener, the journal and both
        // proxies still exist.
        std::vector<std::string> journal;
        RecordingListener listener { journal };
        // The label is put before each line this listener writes, so "refresh:refreshed" proves
        // that the refresh list was told and not the Dante status list, whose listener writes
        // without a label.
        RecordingListener refresh { journal, "refresh" };
        FakeDeviceProxy proxy { dorvanRecord (0x42, "Rack") };
        FakeDanteDeviceProxy dante { makeDanteRecord (danteAttributes) };
        XPhysicalDevice device { &proxy };
        ChangeCounter changes { device };
    };

}

// Calls the callback directly with one message after another and compares three results for each:
// the listener calls, the number of change messages and the logged errors.
TEST (XPhysicalDevice, ActionMessages)
{
    morixtest::LogFileCapture log;
    Rig rig;
    const juce::String unhandled = "XComponent::actionListenerCallback: Unhandled Action:";
    // The rows share one rig and run in order, so what a row sets stays for those after it: the
    // first "b" finds the status unchanged, the second finds the 2 set just before. A number after
    // "@" is the channel. Where lower and upper case letters report the same kind of call, as "v"
    // and "E" do, the first number tells them apart: 0 for "v@3", 1 for "E@3".
    const struct
    {
        const char* message;
        std::function<void()> before;
        // The whole journal is compared, so an extra call or a different order fails too.
        Lines calls;
        int changeMessages;
    } rows[] = {
        { "a", {}, {}, 1 },
        { "b", {}, {}, 0 },   // status unchanged
        { "b", [&] { rig.proxy.XsetStatusValue (2); }, { "status 2" }, 0 },
        { "c", {}, {}, 0 },
        { "c", [&] { rig.proxy.XsetOnlineFlag (true); }, { "online 1" }, 0 },
        { "O", [&] { rig.proxy.XsetOnlineFlag (false); }, { "online 0" }, 0 },
        { "d", {}, {}, 1 },   // same name: still one change message
        { "d", [&] { rig.proxy.XgetDeviceID()->XsetName ("Renamed"); }, {}, 1 },
        { "e", {}, { "state" }, 0 },
        { "f", {}, { "flags" }, 0 },
        { "g", {}, { "test" }, 0 },
        { "h", {}, { "test" }, 0 },
        { "i", {}, {}, 0 },
        { "j", {}, {}, 1 },
        { "k", {}, {}, 1 },
        { "p", {}, { "info Rack Dante/Vendor/DM-64" }, 0 },
        { "q", {}, { "dante online 1" }, 1 },
        { "r", {}, { "interface 2 0 00-1d-c1-02-03-04 10.0.0.5", "interface 2 1 00-1d-c1-02-03-05 10.0.1.5" }, 0 },
        { "s", {}, { "speed 0 0 100", "speed 1 0 1000" }, 1 },
        { "t", {}, { "refresh:refreshed" }, 0 },
        { "u", {}, { "counts 8 6" }, 0 },
        { "v@3", {}, { "txname 0 3 Out 3" }, 0 },
        { "E@3", {}, { "txname 1 3 Out 3" }, 0 },
        { "w@1", {}, { "txlabel 0 1 Label 1" }, 0 },
        { "F@1", {}, { "txlabel 1 1 Label 1" }, 0 },
        { "x@2", {}, { "txrate 2 48002" }, 0 },
        { "y@1", {}, { "txmute 0 1 0" }, 0 },
        { "G@2", {}, { "txmute 1 2 1" }, 0 },
        { "z@1", {}, { "txenable 0 1 1" }, 0 },
        { "H@2", {}, { "txenable 1 2 0" }, 0 },
        { "A@2", {}, { "rxinfo 0 2 Out 2@Desk" }, 0 },
        { "I@2", {}, { "rxinfo 1 2 Out 2@Desk" }, 0 },
        { "B@5", {}, { "rxrate 5 96005" }, 0 },
        { "C@5", {}, { "rxmute 0 5 1" }, 0 },
        { "J@4", {}, { "rxmute 1 4 0" }, 0 },
        { "D@7", {}, { "rxconnection 0 7 Out 7@Desk" }, 0 },
        { "K@7", {}, { "rxconnection 1 7 Out 7@Desk" }, 0 },
        { "L", {}, { "refresh:refreshed" }, 0 },
        { "M", {}, { "refresh:refreshed" }, 0 },
        { "N@2", {}, { "refresh:refreshed" }, 0 },
        { "v", {}, {}, 0 },
        { "@5", {}, {}, 0 },
    };

    for (const auto& row : rows)
    {
        // Rows without preparation hold an empty function, and calling that would throw.
        if (row.before)
            row.before();
        // Cleared after the preparation, so log and journal hold just what the message causes. The
        // change counter is not reset here: a change message from the preparation would count
        // towards the row.
        log.clear();
        rig.journal.clear();
        // A direct call instead of a message sent by the proxy gives the result at once, without
        // running the message loop.
        rig.device.actionListenerCallback (row.message);
        EXPECT_EQ (rig.journal, row.calls) << row.message;
        EXPECT_EQ (rig.changes.take(), row.changeMessages) << row.message;
        // A channel message without its number and a number without its letter are both refused.
        // Each logs one error ending in the full message, for example "Unhandled Action:v", and
        // tells no listener.
        const bool unknown = juce::String (row.message) == "v" || juce::String (row.message) == "@5";
        EXPECT_EQ (errorLines (log), unknown ? Lines { (unhandled + row.message).toStdString() } : Lines {}) << row.message;
    }
    // Both values are left over from the rows above: the name from the second "d", the status from
    // the second "b".
    EXPECT_EQ (rig.device.XgetName(), "Renamed");
    EXPECT_EQ (rig.device.XgetCachedStatus(), 2);
}

// The Dante data can come from two places: a paired Dante proxy, or the main proxy when that is
// itself a Dante proxy. This test covers the second case and the case of neither.
TEST (XPhysicalDevice, DanteMessagesReadTheProxyWhenItIsADanteProxyAndNothingWithoutASource)
{
    morixtest::LogFileCapture log;
    std::vector<std::string> journal;
    RecordingListener listener (journal);

    FakeDanteDeviceProxy dante (makeDanteRecord (danteAttributes));
    fill (dante);
    // No XsetDanteProxy call follows: the device has to find the Dante data in its main proxy.
    XPhysicalDevice own (&dante);
    own.XaddDanteStatusListener (&listener);
    for (const char* m : { "p", "v@3", "E@3", "r" })
        own.actionListenerCallback (m);
    EXPECT_EQ (journal, (Lines { "info Rack Dante/Vendor/DM-64", "txname 0 3 Out 3", "txname 1 3 Out 3",
                                 "interface 2 0 00-1d-c1-02-03-04 10.0.0.5", "interface 2 1 00-1d-c1-02-03-05 10.0.1.5" }));

    // A device whose proxy has no Dante source, and one without proxy, ignore them.
    journal.clear();
    FakeDeviceProxy plain (dorvanRecord (1, "Plain"));
    XPhysicalDevice unpaired (&plain), noProxy (nullptr);
    for (auto* device : { &unpaired, &noProxy })
    {
        // The listener goes on all three lists, so a notification of whichever kind would leave a
        // line in the journal.
        device->XaddStatusListener (&listener);
        device->XaddDanteStatusListener (&listener);
        device->XaddDanteRefreshListener (&listener);
        // "v" and "@5" are logged as unhandled when there is a Dante source. Here they have to
        // pass without a log line, so the source is checked before the message is judged.
        for (const char* m : { "p", "t", "v@3", "v", "@5", "L" })
            device->actionListenerCallback (m);
    }
    // These go to the device without a proxy alone. With a proxy "e" would tell the status
    // listeners "state"; here there is nothing to read, and no call may follow.
    for (const char* m : { "a", "b", "c", "e", "l" })
        noProxy.actionListenerCallback (m);
    EXPECT_EQ (journal, Lines {});
    EXPECT_EQ (errorLines (log), Lines {});
    // A device reports its deletion to its status listeners; taken off these lists, the listener
    // is not called when the two devices go at the end of the test.
    for (auto* device : { &unpaired, &noProxy })
        device->XremoveStatusListener (&listener);
}

// The listeners are added as 1, 2, 3 and told as 3, 2, 1. In this order a listener that removes
// itself leaves those still to be told in their places.
TEST (XPhysicalDevice, WalksRunLastToFirstAndSurviveSelfRemoval)
{
    std::vector<std::string> journal;
    FakeDeviceProxy proxy (dorvanRecord (5, "Five"));
    RecordingListener first (journal, "1"), second (journal, "2"), third (journal, "3");
    FakeDanteDeviceProxy dante (makeDanteRecord (danteAttributes));
    XPhysicalDevice device (&proxy);
    for (auto* l : { &first, &second, &third })
    {
        device.XaddStatusListener (l);
        device.XaddDanteStatusListener (l);
    }
    device.XaddStatusListener (&first);   // present: not added twice
    device.XaddStatusListener (nullptr);
    // Three, although there were five calls: the repeated listener and the null one are both
    // ignored.
    EXPECT_EQ (device.XgetNumStatusListeners(), 3);

    // Listener 2 leaves in the middle of the walk. It is still recorded for this walk, and
    // listener 1 after it must not be skipped.
    second.onCall = [&] (const std::string&) { device.XremoveStatusListener (&second); };
    device.actionListenerCallback ("e");
    EXPECT_EQ (journal, (Lines { "3:state", "2:state", "1:state" }));

    journal.clear();
    // Listener 2 is gone since the last walk, so this one has two to tell. Listener 3 leaves as
    // the first one told, and listener 1 is still reached.
    third.onCall = [&] (const std::string&) { device.XremoveStatusListener (&third); };
    device.actionListenerCallback ("f");
    EXPECT_EQ (journal, (Lines { "3:flags", "1:flags" }));

    // Pairing tells the status listeners; a Dante listener removing itself.
    journal.clear();
    // The callback gets the bare text; the "1:" is added in the journal only. Leaving the Dante
    // list from within a status call mixes the two lists on purpose.
    first.onCall = [&] (const std::string& line)
    {
        if (line == "paired")
            device.XremoveDanteStatusListener (&first);
    };
    device.XsetDanteProxy (&dante);
    EXPECT_TRUE (device.XhasDanteProxy());
    device.actionListenerCallback ("u");
    // Listener 1 is the last one on the status list, so it alone hears of the pairing. Having left
    // the Dante list in that call, it misses the counts, which 3 and 2 still get because their
    // earlier removals concerned the status list. The 8 and 6 come from the record; fill() is not
    // needed for them.
    EXPECT_EQ (journal, (Lines { "1:paired", "3:counts 8 6", "2:counts 8 6" }));
    EXPECT_EQ (device.XgetNumDanteStatusListeners(), 2);
}

TEST (XPhysicalDevice, EachWalkTellsEveryListenerStillInItOnceWhateverTheCallsRemove)
{
    FakeDeviceProxy proxy (dorvanRecord (5, "Five"));
    FakeDanteDeviceProxy dante (makeDanteRecord (danteAttributes));
    XPhysicalDevice device (&proxy);
    device.XsetDanteProxy (&dante);

    // A walk is described by four functions: how to make a probe, add it, remove it, and start the
    // notification. The shared check then runs its removal cases against them.
    listenerwalk::Walk<XPhysicalDeviceStatusListener> status;
    status.make = [] (int id, const listenerwalk::Told& told) { return std::make_unique<StatusProbe> (id, told); };
    status.add = [&] (XPhysicalDeviceStatusListener* l) { device.XaddStatusListener (l); };
    status.remove = [&] (XPhysicalDeviceStatusListener* l) { device.XremoveStatusListener (l); };
    status.run = [&] { device.XsetDanteProxy (&dante); };   // pairing again tells "paired"
    listenerwalk::check (status);

    // Message "u" makes the device tell the channel counts, which DanteProbe reports by its
    // number.
    listenerwalk::Walk<XPhysicalDanteDeviceStatusListener> counts;
    counts.make = [] (int id, const listenerwalk::Told& told) { return std::make_unique<DanteProbe> (id, told); };
    counts.add = [&] (XPhysicalDanteDeviceStatusListener* l) { device.XaddDanteStatusListener (l); };
    counts.remove = [&] (XPhysicalDanteDeviceStatusListener* l) { device.XremoveDanteStatusListener (l); };
    counts.run = [&] { device.actionListenerCallback ("u"); };
    listenerwalk::check (counts);

    // The copy keeps the probe maker, since DanteProbe also answers the refresh call. List and
    // message have to be replaced together, or the probes would wait on one list while the other
    // is told.
    auto refresh = counts;
    refresh.add = [&] (XPhysicalDanteDeviceStatusListener* l) { device.XaddDanteRefreshListener (l); };
    refresh.remove = [&] (XPhysicalDanteDeviceStatusListener* l) { device.XremoveDanteRefreshListener (l); };
    refresh.run = [&] { device.actionListenerCallback ("t"); };
    listenerwalk::check (refresh);

    // Counts cannot be negative, so a sum of 0 means that all three lists are empty and no pointer
    // to a probe is left behind.
    EXPECT_EQ (device.XgetNumStatusListeners() + device.XgetNumDanteStatusListeners() + device.XgetNumDanteRefreshListeners(), 0);
    device.XsetDanteProxy (nullptr);
}

TEST (XPhysicalDevice, DeletionTellsEveryStatusListenerStillInItOnceWhateverTheCallsRemoveOrDelete)
{
    // A listener that deletes itself or another when told of the deletion
    // (a view going with its device) leaves the list as it goes.
    FakeDeviceProxy proxy (dorvanRecord (5, "Five"));
    // A pointer rather than a local object, because the walk under test is the deletion itself.
    // Every run needs a new device from prepare.
    XPhysicalDevice* device = nullptr;
    listenerwalk::Walk<XPhysicalDeviceStatusListener> walk;
    walk.prepare = [&] { device = new XPhysicalDevice (&proxy); };
    walk.make = [] (int id, const listenerwalk::Told& told) { return std::make_unique<StatusProbe> (id, told); };
    walk.add = [&] (XPhysicalDeviceStatusListener* l)
    {
        // Once run has deleted the device the pointer is null, and a late add or remove has to do
        // nothing.
        if (device != nullptr)
            device->XaddStatusListener (l);
    };
    walk.remove = [&] (XPhysicalDeviceStatusListener* l)
    {
        if (device != nullptr)
            device->XremoveStatusListener (l);
    };
    walk.run = [&]
    {
        // The pointer is cleared after the delete, not before it. While the destructor tells the
        // listeners it is still set, so a probe that goes during its call can still take itself
        // off the device's list.
        delete device;
        device = nullptr;
    };
    listenerwalk::check (walk);
}

TEST (XPhysicalDevice, DestructionTellsTheSecondListenerFirstAndLeavesBothProxies)
{
    std::vector<std::string> journal;
    FakeDeviceProxy proxy (dorvanRecord (5, "Five"));
    FakeDanteDeviceProxy dante (makeDanteRecord (danteAttributes));
    // Declared outside the block, so the listeners outlive the device and can record its deletion.
    RecordingListener first (journal, "1"), second (journal, "2");
    {
        XPhysicalDevice device (&proxy);
        device.XsetDanteProxy (&dante);
        device.XaddStatusListener (&first);
        device.XaddStatusListener (&second);
    }
    // The deletion walk runs last to first like the others.
    EXPECT_EQ (journal, (Lines { "2:deleted", "1:deleted" }));

    // Neither proxy reaches the deleted device any more (the sanitizer would see it).
    proxy.sendActionMessage ("a");
    proxy.sendChangeMessage();
    dante.sendActionMessage ("p");
    dante.sendChangeMessage();
    // JUCE delivers action and change messages through the message loop, so a registration left
    // behind in either proxy would be called here and not at the send.
    morixtest::runMessageLoopFor (30);
}

// After a second pairing the device must no longer listen to the first Dante proxy.
TEST (XPhysicalDevice, ReplacingTheDanteProxyLeavesTheOldOne)
{
    std::vector<std::string> journal;
    RecordingListener listener (journal);
    FakeDeviceProxy proxy (dorvanRecord (5, "Five"));
    FakeDanteDeviceProxy oldDante (makeDanteRecord ("NAME=\"Old\"")), newDante (makeDanteRecord ("NAME=\"New\""));
    XPhysicalDevice device (&proxy);
    device.XaddStatusListener (&listener);
    device.XaddDanteStatusListener (&listener);
    device.XsetDanteProxy (&oldDante);
    device.XsetDanteProxy (&newDante);
    EXPECT_EQ (device.XgetDanteDeviceName(), "New");
    // Both proxies send the same message, but one "info" line is expected, with the new name. Its
    // vendor and model are empty because the record has nothing but a name, hence "New//".
    oldDante.sendActionMessage ("p");
    newDante.sendActionMessage ("p");
    morixtest::runMessageLoopFor (30);
    EXPECT_EQ (journal, (Lines { "paired", "paired", "info New//" }));

    // Null ends the pairing. The main proxy is a plain one, so no Dante source remains and the
    // name falls back to the empty text.
    device.XsetDanteProxy (nullptr);
    EXPECT_FALSE (device.XhasDanteProxy());
    EXPECT_EQ (device.XgetDanteDeviceName(), "");
}

TEST (XPhysicalDevice, PendingStatusIsCachedAndSentWithoutCallingTheOwnListeners)
{
    // Listens on the proxy directly and shows what is sent, independently of what the device makes
    // of it.
    struct Messages : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& m) override { received.add (m); }
        juce::StringArray received;
    } other;

    std::vector<std::string> journal;
    RecordingListener listener (journal);
    FakeDeviceProxy proxy (dorvanRecord (5, "Five"));
    XPhysicalDevice device (&proxy);
    device.XaddStatusListener (&listener);
    proxy.addActionListener (&other);

    device.XsetProxyStatusPending();
    // Device and proxy both hold 3 before the message loop has run, so the change does not depend
    // on the message coming back.
    EXPECT_EQ (device.XgetCachedStatus(), 3);
    EXPECT_EQ (proxy.XgetStatusValue(), 3);
    // The message arrives asynchronously. The wait ends with the first one, or after two seconds
    // if none comes.
    morixtest::runMessageLoopUntil ([&] { return other.received.size() > 0; }, 2000);
    EXPECT_EQ (other.received, juce::StringArray ("b"));
    // The cached status already equals the proxy's, and an unchanged status gives no listener
    // call, as the first "b" row of ActionMessages shows.
    EXPECT_EQ (journal, Lines {});

    // Already 3: nothing is sent again.
    device.XsetProxyStatusPending();
    // Time for an unwanted second message to arrive; checked at once, the count would be 1 in
    // either case.
    morixtest::runMessageLoopFor (30);
    EXPECT_EQ (other.received.size(), 1);
    proxy.removeActionListener (&other);

    XPhysicalDevice noProxy (nullptr);
    noProxy.XsetProxyStatusPending();
    // Without a proxy the cached status stays at 0 and does not become 3.
    EXPECT_EQ (noProxy.XgetCachedStatus(), 0);
}

TEST (XPhysicalDevice, GettersWithoutProxyWithoutDanteAndWithBoth)
{
    morixtest::LogFileCapture log;
    XPhysicalDevice none (nullptr);
    FakeDeviceProxy bareProxy (dorvanRecord (9, "Bare"));
    XPhysicalDevice bare (&bareProxy);
    Rig rig;

    // A missing proxy and a proxy without Dante data must give the same defaults.
    for (auto* d : { &none, &bare })
    {
        EXPECT_EQ (d->XgetDanteDeviceName(), "");
        EXPECT_EQ (d->XgetDanteVendorName(), "");
        EXPECT_EQ (d->XgetDanteSamplingRate(), 0);
        EXPECT_TRUE (d->XgetDanteAvailableEncodings().isEmpty());
        // The default clock status is 6, not 0 like the other numbers here.
        EXPECT_EQ (d->XgetDanteClockStatus(), 6);
        EXPECT_EQ (d->XgetDanteClockValueA(), 0);
        EXPECT_FALSE (d->XgetDanteClockPreferredMaster());
        EXPECT_EQ (d->XgetDanteNumInterfaces(), 0);
        // Addresses and channel lists are returned as pointers, and null means no data, so callers
        // have to check before they index.
        EXPECT_EQ (d->XgetDanteDeviceIp (0), nullptr);
        EXPECT_EQ (d->XgetDanteTransmitChannelNameList(), nullptr);
        // The defaults stand for a silent channel: muted and not enabled.
        EXPECT_TRUE (d->XgetDanteTransmitChannelMuteState (0));
        EXPECT_TRUE (d->XgetDanteReceiveChannelMuteState (0));
        EXPECT_FALSE (d->XgetDanteTransmitChannelEnableState (0));
        EXPECT_EQ (d->XgetDanteReceiveConnectionName (0), "");
        d->XsetDanteUpdateFlag (7);
    }
    EXPECT_EQ (none.XgetNetworkViewGUIObjectID(), 410000);
    EXPECT_EQ (none.XgetManufacturerName(), "Unknown");
    EXPECT_EQ (none.XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (none.XgetSerialNumber(), "");
    EXPECT_EQ (none.XgetFirmwareVersion(), "");
    EXPECT_EQ (none.XgetDeviceID64(), 0u);
    EXPECT_EQ (none.XgetCardSlotValue (2, 0), 0);
    EXPECT_EQ (none.XgetIPAddress(), nullptr);
    EXPECT_FALSE (none.XisRemoteDevice());
    EXPECT_FALSE (none.XisProxyBusy());
    EXPECT_EQ (none.XgetStateWord(), 0u);
    EXPECT_EQ (none.XgetComponentWidth(), 200);
    EXPECT_EQ (none.XgetComponentHeight(), 300);

    // These values are set on the record after the device was built, so the getters have to read
    // through the proxy and not from a copy taken at construction.
    auto& main = *dynamic_cast<XDorvanDeviceID*> (bareProxy.XgetDeviceID());
    main.XsetSerialNumber ("SN-77");
    main.XsetVersion ("4.2.1");
    // 0x806 is 0x800 + 0x4 + 0x2, that is bits 11, 2 and 1, the three asked for below.
    main.XsetStatusWord (0x806);
    bareProxy.XsetPushInProgress (true);
    EXPECT_EQ (bare.XgetNetworkViewGUIObjectID(), 410000);
    EXPECT_EQ (bare.XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (bare.XgetSerialNumber(), "SN-77");
    EXPECT_EQ (bare.XgetFirmwareVersion(), "4.2.1");
    EXPECT_EQ (bare.XgetFirmwareVersionDetails(), "4.2.1");
    EXPECT_EQ (bare.XgetDeviceID64(), 9u);
    EXPECT_TRUE (bare.XisProxyBusy());
    EXPECT_TRUE (bare.XgetStateWordBit1() && bare.XgetStateWordBit2() && bare.XgetStateWordBit11());

    auto& d = rig.device;
    EXPECT_EQ (d.XgetDanteDeviceName(), "Rack Dante");
    EXPECT_EQ (d.XgetDanteProductType(), "Dorvan Module");
    EXPECT_EQ (d.XgetDanteProductVersion(), "2.1");
    EXPECT_EQ (d.XgetDanteModelName(), "DM-64");
    EXPECT_EQ (d.XgetDanteSWVersion(), "4.2");
    EXPECT_EQ (d.XgetDanteFWVersion(), "4.1");
    EXPECT_EQ (d.XgetDanteSamplingRate(), 48000);
    EXPECT_EQ (d.XgetDanteAvailableSamplingRates(), juce::Array<juce::int64> (44100, 48000));
    EXPECT_EQ (d.XgetDanteEncoding(), 24);
    EXPECT_EQ (d.XgetDanteAvailableEncodings().size(), 3);
    EXPECT_EQ (d.XgetDanteCapabilityMask(), 5u);
    EXPECT_TRUE (d.XgetDanteClockPreferredMaster());
    EXPECT_EQ (d.XgetDanteClockValueA() + d.XgetDanteClockValueB() + d.XgetDanteClockValueC(), 6);
    // 4 * 10 + 5 = 45; with D and E swapped it would be 54.
    EXPECT_EQ (d.XgetDanteClockValueD() * 10 + d.XgetDanteClockValueE(), 45);
    EXPECT_EQ (d.XgetDanteClockValueF(), 6);
    EXPECT_EQ (d.XgetDanteClockStatus(), 2);
    EXPECT_EQ (d.XgetDanteClockText(), "Slave");
    EXPECT_EQ (d.XgetDanteNumInterfaces(), 2);
    EXPECT_EQ (d.XgetDanteNumInputs(), 8);
    EXPECT_EQ (d.XgetDanteNumOutputs(), 6);
    EXPECT_EQ (d.XgetDanteDeviceClockState (1), 4);
    EXPECT_EQ (d.XgetDanteDeviceClockStateName (1), "Locked");
    EXPECT_TRUE (d.XgetDanteInterfaceOnline (1));
    EXPECT_EQ (d.XgetDanteDeviceSubnetMask (0)[1], 255);
    EXPECT_EQ (d.XgetDanteDeviceGateway (0)[3], 1);
    EXPECT_EQ (d.XgetDanteDeviceDNS (0)[3], 2);
    EXPECT_TRUE (d.XgetDanteDeviceDHCP (0));
    EXPECT_EQ (d.XgetDanteDeviceMac (1)[5], 5);
    EXPECT_EQ (d.XgetDanteInterfaceSpeed (1), 1000);
    EXPECT_EQ (d.XgetDanteInterfaceTxUtil (1), 11);
    EXPECT_EQ (d.XgetDanteInterfaceTxError (1), 12);
    EXPECT_EQ (d.XgetDanteInterfaceRxUtil (1), 13);
    EXPECT_EQ (d.XgetDanteInterfaceRxError (1), 14);
    EXPECT_EQ (d.XgetDanteInterfaceFlags (1), 0x8001);
    // The lists are indexed by channel number from 0, so 5 is the last of the six outputs.
    EXPECT_EQ (d.XgetDanteTransmitChannelNameList()[5], "Out 5");
    EXPECT_EQ (d.XgetDanteTransmitChannelLabelList()[2], "Label 2");
    EXPECT_TRUE (d.XgetDanteTransmitChannelEnableStateList()[1]);
    EXPECT_FALSE (d.XgetDanteTransmitChannelMuteStateList()[1]);
    EXPECT_EQ (d.XgetDanteTransmitChannelSamplingRateList()[4], 48004);
    EXPECT_EQ (d.XgetDanteReceiveChannelNameList()[7], "In 7");
    EXPECT_EQ (d.XgetDanteReceiveConnectionNameList()[0], "Out 0@Desk");
    EXPECT_TRUE (d.XgetDanteReceiveChannelMuteStateList()[3]);
    EXPECT_EQ (d.XgetDanteReceiveChannelSamplingRateList()[6], 96006);
    // From here the getters for a single channel are read; they have to agree with the lists
    // above.
    EXPECT_EQ (d.XgetDanteTransmitChannelName (5), "Out 5");
    EXPECT_EQ (d.XgetDanteTransmitChannelLabel (0), "Label 0");
    EXPECT_TRUE (d.XgetDanteTransmitChannelMuteState (0));
    EXPECT_TRUE (d.XgetDanteTransmitChannelEnableState (3));
    EXPECT_EQ (d.XgetDanteTransmitChannelSamplingRate (1), 48001);
    EXPECT_EQ (d.XgetDanteReceiveChannelName (2), "In 2");
    EXPECT_EQ (d.XgetDanteReceiveConnectionName (2), "Out 2@Desk");
    EXPECT_FALSE (d.XgetDanteReceiveChannelMuteState (2));
    EXPECT_EQ (d.XgetDanteReceiveChannelSamplingRate (7), 96007);
    d.XsetDanteUpdateFlag (9);
    EXPECT_EQ (rig.dante.XgetDanteUpdateFlag(), 9);
    // Covers the whole test: neither the defaults nor the filled getters may log an error.
    EXPECT_EQ (errorLines (log), Lines {});
}

TEST (XPhysicalDevice, InvalidInterfaceNumbersLogOnlyWithADanteSource)
{
    morixtest::LogFileCapture log;
    FakeDeviceProxy bareProxy (dorvanRecord (9, "Bare"));
    XPhysicalDevice bare (&bareProxy);
    Rig rig;
    // The getters are joined by &&, so the first wrong default stops the rest from being called,
    // and their log lines are then missing too. Their order here is also the order of the log
    // lines.
    const auto ask = [] (XPhysicalDevice& d, int i)
    {
        const bool defaults = d.XgetDanteDeviceClockState (i) == 0 && d.XgetDanteDeviceClockStateName (i).isEmpty()
                              && ! d.XgetDanteInterfaceOnline (i) && d.XgetDanteDeviceIp (i) == nullptr
                              && d.XgetDanteDeviceSubnetMask (i) == nullptr && d.XgetDanteDeviceGateway (i) == nullptr
                              && d.XgetDanteDeviceDNS (i) == nullptr && ! d.XgetDanteDeviceDHCP (i)
                              && d.XgetDanteDeviceMac (i) == nullptr && d.XgetDanteInterfaceSpeed (i) == 0
                              && d.XgetDanteInterfaceTxUtil (i) == 0 && d.XgetDanteInterfaceTxError (i) == 0
                              && d.XgetDanteInterfaceRxUtil (i) == 0 && d.XgetDanteInterfaceRxError (i) == 0
                              && d.XgetDanteInterfaceFlags (i) == 0;
        EXPECT_TRUE (defaults) << i;
    };
    // Without a Dante source the number is not reported as invalid; the defaults come back
    // silently.
    ask (bare, 2);
    EXPECT_EQ (errorLines (log), Lines {});

    // The same getters in the same order as in ask(). A getter added to one has to be added to the
    // other at the same place.
    const char* const operations[] = { "XgetDanteDeviceClockState", "XgetDanteDeviceClockStateName", "XgetDanteInterfaceOnline",
                                       "XgetDanteDeviceIp", "XgetDanteDeviceSubnetMask", "XgetDanteDeviceGateway",
                                       "XgetDanteDeviceDNS", "XgetDanteDeviceDHCP", "XgetDanteDeviceMac",
                                       "XgetDanteInterfaceSpeed", "XgetDanteInterfaceTxUtil", "XgetDanteInterfaceTxError",
                                       "XgetDanteInterfaceRxUtil", "XgetDanteInterfaceRxError", "XgetDanteInterfaceFlags" };
    // The rig has interfaces 0 and 1, so 2 is the first number past the end and -1 the first below
    // the range.
    for (int number : { 2, -1 })
    {
        log.clear();
        ask (rig.device, number);
        Lines expected;
        for (const char* op : operations)
            expected.push_back (std::string ("XPhysicalDevice->") + op + ": Invalid interface Number " + std::to_string (number));
        EXPECT_EQ (errorLines (log), expected) << number;
    }
}

// The result is built from the flags word: bit 1 moves to bit 0, and the bits from 9 up move down
// by one, so bits 1 to 7 of the result stay 0. Bit 4 is handed back through the reference argument
// instead.
TEST (XPhysicalDevice, IDFlagsFromTheFlagsWord)
{
    FakeDeviceProxy proxy (dorvanRecord (1, "Flags"));
    XPhysicalDevice device (&proxy);
    const struct
    {
        juce::uint32 word;
        bool bit4;
        juce::uint32 result;
    } rows[] = {
        { 0x0, false, 0x0 },
        { 0x2, false, 0x1 },          // bit 1
        { 0x10, true, 0x0 },          // bit 4
        { 0x200, false, 0x100 },      // bit 9 moves to bit 8
        { 0x1FF, true, 0x1 },         // bits 0-8: only bits 1 and 4 count
        { 0xFFFFFE00, false, 0x7FFFFF00 },  // unsigned: the top bit is shifted out
        { 0x12345, false, 0x9100 },   // 0x12345 >> 9 = 0x91; bit 1 of 0x45 is 0
    };
    for (const auto& row : rows)
    {
        // The setter changes just the bits in its mask, so the word of the row before has to be
        // cleared first.
        proxy.XgetDeviceID()->XsetStateFlags (0xFFFFFFFF, false);
        proxy.XgetDeviceID()->XsetStateFlags (row.word, true);
        // An assertion that ends the test, because the checks after it mean nothing if the word
        // was not stored exactly.
        ASSERT_EQ (device.XgetFlagsWord(), row.word);
        // Starts as the opposite of the expected value, so the check fails if the call leaves the
        // argument untouched.
        bool bit4 = ! row.bit4;
        EXPECT_EQ (device.XgetIDFlags (bit4), row.result) << row.word;
        EXPECT_EQ (bit4, row.bit4) << row.word;
    }
    XPhysicalDevice none (nullptr);
    // Set to true beforehand to show that the argument is written as false even without a proxy.
    bool bit4 = true;
    EXPECT_EQ (none.XgetIDFlags (bit4), 0u);
    EXPECT_FALSE (bit4);
}
