// The device proxy managers' shared part: the two listener arrays, filing
// and removing proxies with each family's lines, and the adapter manager's
// device information.
#include "core/object/XObjectFactory.h"
#include "proxies/XDanteDeviceProxyManager.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "proxies/XProxyListener.h"
#include "records/XDorvanDeviceID.h"
#include "records/XKovraDeviceID.h"
#include "support/ListenerWalkTable.h"
#include "support/LogFileCapture.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeProxyListener.h"
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace deviceproxymanagertest
{

using namespace morixtest::fakes;
using Lines = std::vector<std::string>;

namespace
{
    // Builds a proxy around a heap-allocated record carrying the id and name. The caller gets a
    // raw pointer and hands it to a manager, which owns it from then on, so the tests never delete
    // it themselves.
    FakeDorvanDSPDeviceProxy* proxyOf (juce::uint64 id, const juce::String& name = "P")
    {
        auto* record = new XDorvanDeviceID();
        record->XsetDeviceID (id);
        record->XsetName (name);
        return new FakeDorvanDSPDeviceProxy (record);
    }

    // Reduces the captured log to level and text, the form "ERROR|text" that the expected lists
    // below use.
    Lines logLines (const morixtest::LogFileCapture& log)
    {
        return log.levelAndTextLines (true);
    }
}

TEST (XDeviceProxyManager, ListenersAreHeldOnceAndCalledLastFirstUnderTheMessageThreadLock)
{
    XDorvanDeviceProxyManager manager;
    Lines journal;
    FakeProxyListener a (journal, "a:"), b (journal, "b:");
    manager.XaddProxyListener (&a);
    manager.XaddProxyListener (&b);
    // The second add of a must change nothing: had it been stored twice, the journal would hold
    // two "a:added 3" entries. The null on the next line must likewise leave no entry for a later
    // call to trip over.
    manager.XaddProxyListener (&a);
    manager.XaddProxyListener (nullptr);
    // Only a joins the removal array, so b hears of additions and updates but not of the removal.
    manager.XaddProxyRemovedListener (&a);
    EXPECT_TRUE (manager.XhasProxyListener (&b));
    EXPECT_FALSE (manager.XhasProxyRemovedListener (&b));

    auto* proxy = proxyOf (3);
    // The calls come from a worker because listeners run under the message thread lock, which
    // another thread can take only while the message thread is dispatching.
    std::thread worker ([&] {
        EXPECT_TRUE (manager.xaddDeviceProxy (3, "P", proxy));
        manager.xtellProxyAdded (proxy);
        manager.xtellProxyUpdated (proxy);
        EXPECT_TRUE (manager.xremoveDeviceProxy (3));
    });
    // Five entries are due: two for the addition, two for the update and one for the removal.
    // Joining the worker before running this loop would deadlock, with the worker waiting for the
    // lock and this thread waiting for the worker.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return journal.size() == 5u; }));
    worker.join();
    // b was added after a and is told first, so the array is walked from its end.
    EXPECT_EQ (journal, (Lines { "b:added 3", "a:added 3", "b:updated 3", "a:updated 3", "a:removed 3" }));
    EXPECT_TRUE (a.messageThreadLocked && b.messageThreadLocked);
    EXPECT_EQ (manager.XgetDeviceProxy (3), nullptr);

    manager.XremoveProxyListener (&b);
    EXPECT_FALSE (manager.XhasProxyListener (&b));
}

TEST (XDeviceProxyManager, EachListenerStillInAListIsToldOnceWhateverTheCallsRemove)
{
    // The three handlers report the same id in the same way, so one probe type serves the added,
    // updated and removed walks.
    struct Probe : XProxyListener
    {
        Probe (int i, const listenerwalk::Told& t) : id (i), told (t) {}
        void XproxyAddedHandler (XBaseProxy*) override { told (id); }
        void xremoveDevice (XBaseProxy*) override { told (id); }
        void XproxyUpdatedHandler (XBaseProxy*) override { told (id); }
        const int id;
        // Held by reference, so the callback passed to the constructor has to outlive the probe.
        const listenerwalk::Told& told;
    };
    XDorvanDeviceProxyManager manager;
    auto* proxy = proxyOf (3);
    ASSERT_TRUE (manager.xaddDeviceProxy (3, "P", proxy));

    listenerwalk::Walk<XProxyListener> added;
    added.make = [] (int id, const listenerwalk::Told& told) { return std::make_unique<Probe> (id, told); };
    added.add = [&] (XProxyListener* l) { manager.XaddProxyListener (l); };
    added.remove = [&] (XProxyListener* l) { manager.XremoveProxyListener (l); };
    added.run = [&] { manager.xtellProxyAdded (proxy); };
    listenerwalk::check (added);

    // A copy of the first walk with only its trigger replaced, since additions and updates go
    // through the same listener array.
    auto updated = added;
    updated.run = [&] { manager.xtellProxyUpdated (proxy); };
    listenerwalk::check (updated);

    // Each removal deletes the proxy; the next case gets a new one.
    auto removed = added;
    removed.add = [&] (XProxyListener* l) { manager.XaddProxyRemovedListener (l); };
    removed.remove = [&] (XProxyListener* l) { manager.XremoveProxyRemovedListener (l); };
    // The lambda captures proxy by reference, so the new pointer is stored for the next run.
    // Filing id 3 again lets that run's removal find something to remove.
    removed.run = [&]
    {
        EXPECT_TRUE (manager.xremoveDeviceProxy (3));
        proxy = proxyOf (3);
        EXPECT_TRUE (manager.xaddDeviceProxy (3, "P", proxy));
    };
    listenerwalk::check (removed);
}

TEST (XDeviceProxyManager, EachFamilyLogsItsDuplicateAndRemovalLines)
{
    morixtest::LogFileCapture log (2);
    XDorvanDeviceProxyManager dorvan;
    XKovraDeviceProxyManager kovra;
    XHalvorinDeviceProxyManager halvorin;
    XDanteDeviceProxyManager dante;

    auto* first = proxyOf (9, "One");
    auto* second = proxyOf (9, "Two");
    EXPECT_TRUE (dorvan.xaddDeviceProxy (9, "One", first));
    // Adding the very same pointer again returns false but logs nothing; the expected lines name
    // only "Two".
    EXPECT_FALSE (dorvan.xaddDeviceProxy (9, "One", first));
    // A different proxy under a filed id is reported as a duplicate and returns false, yet it
    // takes the place of the first. After this line first is not touched again.
    EXPECT_FALSE (dorvan.xaddDeviceProxy (9, "Two", second));
    EXPECT_EQ (dorvan.XgetDeviceProxy (9), second);
    EXPECT_EQ (dorvan.XgetDeviceIDByID (9), second->XgetDeviceID());
    EXPECT_TRUE (kovra.xaddDeviceProxy (9, "x", proxyOf (9)));
    EXPECT_FALSE (kovra.xaddDeviceProxy (9, "x", proxyOf (9)));
    // An id whose high half is negative is owned but never filed.
    EXPECT_FALSE (dorvan.xaddDeviceProxy (0x8000000000000001ull, "N", proxyOf (0x8000000000000001ull)));
    // Only id 9 counts. The other id has 0x80000000 as its upper 32 bits, which is negative as a
    // signed value.
    EXPECT_EQ (dorvan.XgetNumDeviceProxies(), 1);

    EXPECT_FALSE (dorvan.xremoveDeviceProxy (77));
    EXPECT_FALSE (halvorin.xremoveDeviceProxy (77));
    EXPECT_FALSE (kovra.xremoveDeviceProxy (77));
    EXPECT_FALSE (dante.xremoveDeviceProxy (77));
    // Wording and level differ by family: this duplicate is an error that gives the name, while
    // the Kovra one is a warning that stops after the id, without a closing quote.
    EXPECT_EQ (logLines (log), (Lines { "ERROR|XDorvanDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device ID \"9\" device Name \"Two\"",
                                        "WARNING|XKovraDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device ID \"9",
                                        "ERROR|XDorvanDeviceProxyManager::xremoveDeviceProxy: Cannot find Device Proxy to delete",
                                        "ERROR|XHalvorinDeviceProxyManager::xremoveDeviceProxy: Cannot find Halvorin Device Proxy to delete",
                                        "ERROR|XKovraDeviceProxyManager::xremoveDeviceProxy: Cannot find Kovra Device Proxy to delete",
                                        "ERROR|XDanteDeviceProxyManager::xremoveDeviceProxy: Cannot find Dante Device Proxy to delete" }));
}

TEST (XDeviceProxyManager, OnlyAnOfflineProxyIsRemoved)
{
    morixtest::LogFileCapture log (2);
    XHalvorinDeviceProxyManager manager;
    Lines journal;
    FakeProxyListener removed (journal, "");
    manager.XaddProxyRemovedListener (&removed);
    // A Dorvan fake is enough here, because removal in the Halvorin manager looks at the online
    // flag and not at the proxy's family.
    auto* proxy = proxyOf (12);
    manager.xaddDeviceProxy (12, "P", proxy);
    proxy->XsetOnlineFlag (true);

    EXPECT_FALSE (manager.XremoveOfflineProxy (12));
    // An unknown id returns false just as an online device does; only the log line tells the two
    // cases apart.
    EXPECT_FALSE (manager.XremoveOfflineProxy (13));
    EXPECT_EQ (manager.XgetDeviceProxy (12), proxy);
    proxy->XsetOnlineFlag (false);
    EXPECT_TRUE (manager.XremoveOfflineProxy (12));
    // The single entry shows that the refused attempts told no listener.
    EXPECT_EQ (journal, Lines { "removed 12" });
    EXPECT_EQ (logLines (log), (Lines { "WARNING|XHalvorinDeviceProxyManager::XremoveOfflineProxy: Device is ONLINE! Device ID:12",
                                        "WARNING|XHalvorinDeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:13" }));
}

TEST (XDeviceProxyManager, AnAdapterGetsItsProxyOnceAndFollowsItsOnlineFlag)
{
    XKovraDeviceProxyManager manager;
    Lines journal;
    FakeProxyListener added (journal, "");
    manager.XaddProxyListener (&added);

    XKovraDeviceID record;
    record.XsetDeviceID (44);
    record.XsetName ("Adapter");
    // With no proxy filed under 44, this call makes one, files it, sets its online state and tells
    // the added listeners.
    manager.XDeviceInfoReceived (44, record, true);
    auto* proxy = manager.XgetDeviceProxy (44);
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetObjectID(), 300010);
    EXPECT_TRUE (XObjectFactory::XisOfClass (*proxy, XClassKey::XKovraDeviceProxy));
    // The proxy keeps a record of its own, so the local one can be changed or destroyed without
    // affecting it.
    EXPECT_NE (proxy->XgetDeviceID(), &record);
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_EQ (proxy->XgetStatusValue(), 1);

    record.XsetName ("Renamed");
    // The second call finds the proxy and updates it in place: same pointer, new name, and status
    // down from 1 to 0.
    manager.XDeviceInfoReceived (44, record, false);
    EXPECT_EQ (manager.XgetDeviceProxy (44), proxy);
    EXPECT_EQ (proxy->XgetDeviceID()->XgetName(), "Renamed");
    EXPECT_FALSE (proxy->XisOnline());
    EXPECT_EQ (proxy->XgetStatusValue(), 0);
    // One entry after two calls: the second neither announces the proxy again nor sends an update
    // to this listener.
    EXPECT_EQ (journal, Lines { "added 44" });
}

TEST (XDeviceProxyManager, ACurrentFamilyProxyTakesNewInformationAndTheRemoteFlag)
{
    XDorvanDeviceProxyManager manager;
    Lines journal;
    FakeProxyListener updated (journal, "");
    manager.XaddProxyListener (&updated);

    XDorvanDeviceID record;
    record.XsetDeviceID (55);
    record.XsetName ("Rack");
    manager.XDeviceInfoReceived (55, record, false, true);   // no proxy yet: nothing made here
    // The last argument is written to the caller's record even when no proxy exists to receive the
    // information.
    EXPECT_TRUE (record.XisRemote());
    EXPECT_EQ (manager.XgetNumDeviceProxies(), 0);

    auto* proxy = proxyOf (55, "Old");
    // Filing alone tells no listener; announcing an addition is a separate call. That is why the
    // journal below holds only the update.
    manager.xaddDeviceProxy (55, "Old", proxy);
    // Now that a proxy is filed, the record's name replaces "Old", the third argument sets it
    // online, and the listeners get an update.
    manager.XDeviceInfoReceived (55, record, true, false);
    EXPECT_EQ (proxy->XgetDeviceID()->XgetName(), "Rack");
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_EQ (journal, Lines { "updated 55" });
}

} // namespace deviceproxymanagertest
