// The physical device manager: the class of each proxy kind, the added,
// updated and removed notices, the pairing of Dante proxies, and the lookups.
#include "PhysicalDeviceManagerFixture.h"
#include "core/object/XObjectFactory.h"
#include "devices/XDantePhysicalDevice.h"
#include "records/XCorvindaleDeviceID.h"
#include "records/XDanteDeviceID.h"
#include "records/XKovraDeviceID.h"
#include "support/fakes/FakeProjectDevice.h"

using namespace physicaltest;
using namespace morixtest::fakes;

namespace
{
    // Start of each line the added handler logs when it refuses a proxy. The tests append the
    // reason to it and compare whole lines, so a change of wording in the manager shows up here.
    const juce::String prefix = "XPhysicalDeviceManager::XproxyAddedHandler: ";
    // Written in lower case, while several Dante proxies below carry the same address in upper
    // case: pairing must not depend on the case of the letters.
    const char* const hostMac = "00-1d-c1-0a-0b-0c";

    // One kind of proxy and what the manager must make of it. One test runs each row with a
    // definition and checks the class; another runs the rows that have a refusal line without one.
    struct KindRow
    {
        const char* kind;
        std::function<XDeviceProxy* (XDorvanDeviceDefinition*)> make;   // null definition: none given
        int typeId;
        XClassKey key;
        const char* missingDefinition;   // null: never refused
    };

    // Returns a maker for the kinds that differ just in proxy and record class. Each call builds a
    // new record and proxy with the captured id, and a null definition is passed on as it is,
    // which is how the refusal test gets a proxy without one.
    template <class Proxy, class Record>
    std::function<XDeviceProxy* (XDorvanDeviceDefinition*)> family (juce::uint64 id)
    {
        return [id] (XDorvanDeviceDefinition* definition) -> XDeviceProxy* {
            auto* record = new Record();
            record->XsetDeviceID (id);
            record->XsetName ("Device " + juce::String (id));
            auto* proxy = new Proxy (record);
            proxy->XsetDeviceDefinitionCache (definition);
            return proxy;
        };
    }

    // The ids run from 101 to 114 without a repeat, because one test keeps all the devices in the
    // manager at the same time. The Dante and Kovra makers ignore the definition they are given,
    // which is why their rows have no refusal line.
    std::vector<KindRow> kindRows()
    {
        return {
            { "Dante", [] (XDorvanDeviceDefinition*) -> XDeviceProxy* { return new FakeDanteDeviceProxy (makeDanteRecord ("ID=\"101\" NAME=\"Amp\"")); },
              320007, XClassKey::XDantePhysicalDevice, nullptr },
            { "Kovra", [] (XDorvanDeviceDefinition*) -> XDeviceProxy* {
                  auto* record = new XKovraDeviceID();
                  record->XsetDeviceID (102);
                  return new FakeKovraDeviceProxy (record);
              },
              320010, XClassKey::XKovraPhysicalDevice, nullptr },
            { "HalvorinDSP", family<FakeHalvorinDSPDeviceProxy, XHalvorinDeviceID> (103), 320002, XClassKey::XHalvorinDSPPhysicalDevice, "Halvorin DSP Device Definition is null. Abort Adding Device!" },
            { "HalvorinMini", family<FakeHalvorinMiniDeviceProxy, XHalvorinDeviceID> (104), 320003, XClassKey::XHalvorinMiniPhysicalDevice, "Halvorin Mini Device Definition is null. Abort Adding Device!" },
            { "HalvorinTouch", family<FakeHalvorinTouchDeviceProxy, XHalvorinDeviceID> (105), 320004, XClassKey::XHalvorinTouchPhysicalDevice, "Halvorin Touch Device Definition is null. Abort Adding Device!" },
            { "HalvorinPC", family<FakeHalvorinPCDeviceProxy, XHalvorinDeviceID> (106), 320005, XClassKey::XHalvorinPCPhysicalDevice, "Halvorin PC Device Definition is null. Abort Adding Device!" },
            { "HalvorinSM", family<FakeHalvorinSMDeviceProxy, XHalvorinDeviceID> (107), 320006, XClassKey::XHalvorinSMPhysicalDevice, "Halvorin SM Device Definition is null. Abort Adding Device!" },
            { "DraskIO", family<FakeDorvanDraskIODeviceProxy, XDorvanDeviceID> (108), 320013, XClassKey::XDorvanDraskIOPhysicalDevice, "Dorvan Drask_IO Device Definition is null. Abort Adding Device!" },
            { "DorvanDSP", family<FakeDorvanDSPDeviceProxy, XDorvanDeviceID> (109), 320008, XClassKey::XDorvanDSPPhysicalDevice, "Dorvan DSP Device Definition is null. Abort Adding Device!" },
            { "DorvanControl", family<FakeDorvanControlDeviceProxy, XHalvorinDeviceID> (110), 320009, XClassKey::XDorvanControlPhysicalDevice, "Dorvan Control Device Definition is null. Abort Adding Device!" },
            { "Vistap", family<FakeVistapDeviceProxy, XDorvanDeviceID> (111), 320011, XClassKey::XVistapPhysicalDevice, "Vistap Device Definition is null. Abort Adding Device!" },
            { "DraskTemra", family<FakeDraskTemraDeviceProxy, XDorvanDeviceID> (112), 320014, XClassKey::XDraskTemraPhysicalDevice, "Drask Temra Device Definition is null. Abort Adding Device!" },
            { "Kelpo", family<FakeKelpoDeviceProxy, XDorvanDeviceID> (113), 320012, XClassKey::XKelpoPhysicalDevice, "Kelpo Device Definition is null. Abort Adding Device!" },
            { "CorvindaleDSP", [] (XDorvanDeviceDefinition* definition) -> XDeviceProxy* {
                  // Not built by family(), since this proxy takes its definition through
                  // XsetDeviceDefinition and not through the definition cache.
                  auto* record = new XCorvindaleDeviceID();
                  record->XsetDeviceID (114);
                  auto* proxy = new FakeCorvindaleDSPDeviceProxy (record);
                  proxy->XsetDeviceDefinition (definition);
                  return proxy;
              },
              320015, XClassKey::XCorvindaleDSPPhysicalDevice, "Corvindale DSP Device Definition is null. Abort Adding Device!" },
        };
    }

    juce::uint64 idOf (XDeviceProxy* proxy) { return proxy->XgetDeviceID()->XgetDeviceID(); }
}

// All kinds are added through the same proxy manager, so the class of the device can follow from
// the proxy alone and not from the manager that reported it. The devices pile up from row to row
// and are counted at the end.
TEST_F (PhysicalDeviceManagerTest, EachProxyKindMakesItsClassFromAWorkerThread)
{
    for (const auto& row : kindRows())
    {
        // Checked before the log is cleared further down, so that an error from adding the
        // previous row is not lost. The row named in the message is the one after the culprit.
        EXPECT_EQ (errorLines (log), Lines {}) << "before " << row.kind;
        auto* proxy = row.make (managers.definition.get());
        // The older family's DSP and mini proxies compare their (absent)
        // cache files with the record as they are made; not the manager's lines.
        log.clear();
        const auto id = idOf (proxy);
        managers.addOnWorker (*managers.dorvan, proxy);
        settle();
        auto* device = manager->XgetPhysicalDevice (id);
        ASSERT_NE (device, nullptr) << row.kind;
        EXPECT_EQ (device->XgetObjectID(), row.typeId) << row.kind;
        EXPECT_TRUE (XObjectFactory::XisOfClass (*device, row.key)) << row.kind;
        EXPECT_EQ (device->XgetProxy(), proxy) << row.kind;
        // The journal grows with each row, so the newest line must belong to this one. It is there
        // only after settle() has let the message thread deliver the notice.
        EXPECT_EQ (journal.back(), "added " + std::to_string (id)) << row.kind;
    }
    EXPECT_FALSE (listener.offMessageThread);
    // One device for each row of the table; adding a kind there means raising this number.
    EXPECT_EQ (manager->XgetNumDevices(), 14);
    EXPECT_EQ (errorLines (log), Lines {});
}

// Refusal must leave no trace but the log line: no device, no notice and no file.
TEST_F (PhysicalDeviceManagerTest, AProxyWithoutDefinitionLogsItsFamilysLineAndSavesNothing)
{
    for (const auto& row : kindRows())
    {
        // Dante and Kovra devices are made without a definition, so there is nothing to refuse.
        if (row.missingDefinition == nullptr)
            continue;
        auto* proxy = row.make (nullptr);
        log.clear();   // the proxy's own cache lines as it is made
        managers.addOnWorker (*managers.dorvan, proxy);
        settle();
        // The id is read from the proxy after the refusal: it is the device that is turned down,
        // while the proxy lives on.
        EXPECT_EQ (manager->XgetPhysicalDevice (idOf (proxy)), nullptr) << row.kind;
        EXPECT_EQ (errorLines (log), Lines { (prefix + row.missingDefinition).toStdString() }) << row.kind;
    }
    // Checked once after the loop, which is enough: a file written for an earlier row would still
    // be there.
    EXPECT_FALSE (devicesFile().exists());
    EXPECT_EQ (journal, Lines {});
}

// The handler is called directly, without a proxy manager, since these objects are not ones a
// family would report. A device proxy of an unhandled type is refused with its type id in the
// line.
TEST_F (PhysicalDeviceManagerTest, UnexpectedAndNonDeviceProxiesAreRefused)
{
    // A plain proxy of either family, as the factory makes it, and one of no family.
    std::unique_ptr<XBaseObject> plainOlder (XBaseObject::XcreateObject (300001, nullptr, halvorinRecord (1, "Older")));
    ASSERT_NE (dynamic_cast<XDeviceProxy*> (plainOlder.get()), nullptr);
    // Given a definition, so that the refusal can only be about the type and not about a missing
    // definition.
    FakeDorvanDeviceProxy plainCurrent (dorvanRecord (2, "Current"));
    plainCurrent.XsetDeviceDefinitionCache (managers.definition.get());
    XBaseProxy notADevice;

    manager->XproxyAddedHandler (dynamic_cast<XBaseProxy*> (plainOlder.get()));
    manager->XproxyAddedHandler (&plainCurrent);
    // Not a device proxy, so it gets the same line as the null pointer in the next call. The four
    // expected lines stand in the order of the four calls.
    manager->XproxyAddedHandler (&notADevice);
    manager->XproxyAddedHandler (nullptr);
    EXPECT_EQ (errorLines (log), (Lines { (prefix + "Unexpected Proxy Type \"300001\". Abort Adding Device!").toStdString(),
                                          (prefix + "Unexpected Proxy Type \"" + juce::String (plainCurrent.XgetObjectID()) + "\". Abort Adding Device!").toStdString(),
                                          (prefix + "Null Device Proxy object to add. Abort Adding Device!").toStdString(),
                                          (prefix + "Null Device Proxy object to add. Abort Adding Device!").toStdString() }));
    EXPECT_EQ (manager->XgetNumDevices(), 0);
    EXPECT_FALSE (devicesFile().exists());
}

TEST_F (PhysicalDeviceManagerTest, ADuplicateIdIsRefusedAndTheFileStillRewritten)
{
    auto* first = managers.dorvanDSP (5, "First");
    managers.addOnWorker (*managers.dorvan, first);
    settle();
    // Removes the file written for the first device, so that finding one at the end proves that
    // the refused second add wrote it again.
    ASSERT_TRUE (devicesFile().deleteFile());
    EXPECT_EQ (errorLines (log), Lines {});
    // Comes from the other family, whose manager has no proxy 5 yet. The ids therefore clash in
    // the physical device manager and not already in a proxy manager.
    auto* second = managers.halvorinDSP (5, "Second");
    log.clear();   // the proxy's own cache lines as it is made
    managers.addOnWorker (*managers.halvorin, second);
    settle();

    EXPECT_EQ (errorLines (log), Lines { "XPhysicalDeviceManager::XaddDevice: try to add in duplicate device" });
    EXPECT_EQ (manager->XgetNumDevices(), 1);
    // The device that was there first keeps its proxy; the newcomer does not replace it.
    EXPECT_EQ (manager->XgetPhysicalDevice (5)->XgetProxy(), first);
    EXPECT_TRUE (devicesFile().existsAsFile());
    // The refused device is not announced to the listeners.
    EXPECT_EQ (journal, Lines { "added 5" });
}

TEST_F (PhysicalDeviceManagerTest, PendingDevicesReachEveryListenerInOrderLastListenerFirst)
{
    DeviceListJournal second (journal, "B:");
    // The prefix "B:" tells this listener's lines from the fixture's in the journal they share.
    manager->XaddDeviceListener (&second);
    manager->XaddDeviceListener (&second);   // held once
    manager->XaddDeviceListener (nullptr);
    auto* a = managers.dorvanDSP (1, "A");
    auto* b = managers.dorvanDSP (2, "B");
    // Both devices are added before settle(), so the message thread finds two of them waiting and
    // the order between devices can be seen as well as the order between listeners.
    FakeProxyManagers::onWorker ([&] {
        FakeProxyManagers::add (*managers.dorvan, a);
        FakeProxyManagers::add (*managers.dorvan, b);
    });
    settle();
    // Device by device, and for each one from the last listener to the first. A single "B:added 1"
    // also shows that the second registration of the same listener had no effect, and that the
    // null one was harmless.
    EXPECT_EQ (journal, (Lines { "B:added 1", "added 1", "B:added 2", "added 2" }));
    EXPECT_FALSE (listener.offMessageThread);
    EXPECT_FALSE (second.offMessageThread);
    XPhysicalDeviceManager::deleteInstance();   // before `second` goes
}

TEST_F (PhysicalDeviceManagerTest, AListenerThatLeavesIsNotCalledAgainNotEvenByTheNoticeBeingDelivered)
{
    // The last added is called first and takes the fixture's listener out
    // of both lists during the same notice.
    struct Leaver : DeviceListJournal
    {
        using DeviceListJournal::DeviceListJournal;
        // Runs in the middle of a notice. The fixture's listener is next in turn when it is taken
        // out, so a delivery loop working from a copy of the list, or from an old count, would
        // still call it.
        void XphysicalDeviceAdded (XPhysicalDevice* d) override
        {
            note ("added", d);
            XPhysicalDeviceManager::getInstance()->XremoveDeviceListener (other);
            XPhysicalDeviceManager::getInstance()->XremoveDeviceRemovedListener (other);
        }
        // The listener to take out; it must be set before the first notice arrives.
        XPhysicalDeviceListener* other = nullptr;
    };
    Leaver leaver (journal, "L:");
    leaver.other = &listener;
    manager->XaddDeviceListener (&leaver);
    auto* a = managers.dorvanDSP (1, "A");
    FakeProxyManagers::onWorker ([&] { FakeProxyManagers::add (*managers.dorvan, a); });
    settle();
    EXPECT_EQ (journal, (Lines { "L:added 1" }));
    // The removal finds no one to tell: the fixture's listener has left the removed list as well,
    // and the leaver was added just for the added and updated notices.
    manager->xremoveDevice ((juce::uint64) 1);
    settle();
    EXPECT_EQ (journal, (Lines { "L:added 1" }));
    XPhysicalDeviceManager::deleteInstance();   // before `leaver` goes
}

TEST_F (PhysicalDeviceManagerTest, ADanteModuleProxyPairsWithTheDeviceOfItsAudioNetworkMac)
{
    // The four product types that count as a module built into another device. For these the MAC
    // attribute decides the pairing, and the proxy's name plays no part.
    for (const char* type : { "Dorvan Module", "Drask2 Module", "Tuvel Device", "Pirel Device" })
    {
        // Each type starts afresh with the same ids 7 and 70, so the lines of the round before
        // must go.
        journal.clear();
        auto* host = managers.dorvanDSP (7, "Host", hostMac);
        managers.addOnWorker (*managers.dorvan, host);
        auto* dante = managers.dante (70, "NAME=\"Module\" DANTE_PRODUCT_TYPE=\"" + juce::String (type)
                                              + "\" DANTE_NUM_INTERFACE=\"1\" DANTE_MAC_ADDRESS_0=\"00-1D-C1-0A-0B-0C\"");
        managers.addOnWorker (*managers.danteManager, dante);
        settle();
        auto* device = manager->XgetPhysicalDevice (7);
        ASSERT_NE (device, nullptr) << type;
        EXPECT_EQ (device->XgetDanteProxy(), dante) << type;
        // The module does not become a device of its own; it is reachable through its host only.
        EXPECT_EQ (manager->XgetPhysicalDevice (70), nullptr) << type;
        // Pairing reaches the listeners as an update of the host, and no "added 70" appears.
        EXPECT_EQ (journal, (Lines { "added 7", "updated 7" })) << type;

        // The paired Dante proxy is not written.
        EXPECT_FALSE (devicesFile().loadFileAsString().contains ("DEVICE_DANTE")) << type;

        // The Dante proxy goes first, to show that the host outlives its partner and drops the
        // pointer to it. The host is removed afterwards so that the next type can use id 7 again.
        managers.removeOnWorker (*managers.danteManager, 70);
        settle();
        EXPECT_EQ (device->XgetDanteProxy(), nullptr) << type;
        managers.removeOnWorker (*managers.dorvan, 7);
        settle();
    }
    EXPECT_EQ (errorLines (log), Lines {});
}

// For a proxy that is no module, the name decides: it pairs if the name is a MAC written with
// hyphens, and stands alone otherwise. The same address with colons counts as an ordinary name.
TEST_F (PhysicalDeviceManagerTest, NamesOfMacTextPairOtherNamesStandAlone)
{
    // An older-family device: its own MAC is the key; it has no audio-network MAC.
    auto* older = managers.halvorinDSP (8, "Older", hostMac);
    managers.addOnWorker (*managers.halvorin, older);

    const struct
    {
        // True if the proxy must join device 8. A false row either stands alone or is parked,
        // which the loop tells apart by the word "Module" in the attributes.
        const char* attributes;
        bool pairs;
    } rows[] = {
        { "NAME=\"00-1D-C1-0A-0B-0C\"", true },
        { "NAME=\"00:1D:C1:0A:0B:0C\"", false },
        { "NAME=\"Stage Amp\"", false },
        // A module of the maker's devices whose device has no audio-network MAC: parked.
        { "NAME=\"Mod\" DANTE_PRODUCT_TYPE=\"Dorvan Module\" DANTE_NUM_INTERFACE=\"1\" DANTE_MAC_ADDRESS_0=\"00-1d-c1-0a-0b-0c\"", false },
    };
    juce::uint64 id = 80;
    for (const auto& row : rows)
    {
        // The id is raised before use, so the rows get 81 to 84.
        auto* dante = managers.dante (++id, row.attributes);
        managers.addOnWorker (*managers.danteManager, dante);
        settle();
        auto* standalone = manager->XgetPhysicalDevice (id);
        if (row.pairs)
        {
            EXPECT_EQ (manager->XgetPhysicalDevice (8)->XgetDanteProxy(), dante) << row.attributes;
            EXPECT_EQ (standalone, nullptr);
        }
        else if (juce::String (row.attributes).contains ("Module"))
        {
            // Parked means neither paired nor a device of its own. The count of exactly 1 also
            // shows that the rows before left nothing parked.
            EXPECT_EQ (standalone, nullptr);
            EXPECT_EQ (manager->XgetNumParkedDanteProxies(), 1);
        }
        else
        {
            ASSERT_NE (standalone, nullptr) << row.attributes;
            EXPECT_TRUE (XObjectFactory::XisOfClass (*standalone, XClassKey::XDantePhysicalDevice));
        }
    }
}

// Two modules claim the same MAC while no host is there. One place is kept for each address and
// the first to come holds it, so the second proxy is not parked.
TEST_F (PhysicalDeviceManagerTest, AParkedProxyPairsWhenItsDeviceIsAddedFirstParkedWins)
{
    auto* first = managers.dante (90, "NAME=\"M1\" DANTE_PRODUCT_TYPE=\"Drask2 Module\" DANTE_NUM_INTERFACE=\"1\" DANTE_MAC_ADDRESS_0=\"00-1d-c1-0a-0b-0c\"");
    auto* second = managers.dante (91, "NAME=\"M2\" DANTE_PRODUCT_TYPE=\"Drask2 Module\" DANTE_NUM_INTERFACE=\"1\" DANTE_MAC_ADDRESS_0=\"00-1d-c1-0a-0b-0c\"");
    managers.addOnWorker (*managers.danteManager, first);
    managers.addOnWorker (*managers.danteManager, second);
    EXPECT_EQ (manager->XgetNumParkedDanteProxies(), 1);
    // Waiting proxies are not devices yet and do not count as such.
    EXPECT_EQ (manager->XgetNumDevices(), 0);

    auto* host = managers.dorvanDSP (9, "Host", hostMac);
    managers.addOnWorker (*managers.dorvan, host);
    settle();
    EXPECT_EQ (manager->XgetPhysicalDevice (9)->XgetDanteProxy(), first);
    // Pairing takes the proxy out of the parked ones, so it cannot be handed to another device
    // later.
    EXPECT_EQ (manager->XgetNumParkedDanteProxies(), 0);
    // The host is announced first and the pairing follows as an update, just as when the module
    // arrives after its host.
    EXPECT_EQ (journal, (Lines { "added 9", "updated 9" }));
}

// A pairing can also come about through an update, when a device's MAC changes to one that a
// parked proxy is waiting for.
TEST_F (PhysicalDeviceManagerTest, AnUpdatedDevicePairsWithAParkedProxyPairedBeforeUpdated)
{
    auto* host = managers.halvorinDSP (10, "Host", "00-1d-c1-00-00-10");
    managers.addOnWorker (*managers.halvorin, host);
    settle();
    auto* device = manager->XgetPhysicalDevice (10);
    RecordingListener status (journal, "status");
    device->XaddStatusListener (&status);

    // Ends in 11 while the host still ends in 10, so it finds no partner and is parked.
    auto* dante = managers.dante (100, "NAME=\"00-1D-C1-00-00-11\"");
    managers.addOnWorker (*managers.danteManager, dante);
    EXPECT_EQ (manager->XgetNumParkedDanteProxies(), 1);

    // The device now reports the MAC the Dante proxy is named after.
    const juce::uint8 mac[] = { 0x00, 0x1d, 0xc1, 0x00, 0x00, 0x11 };
    // Changes the record alone. The manager looks for a partner when the proxy is reported as
    // updated, a few lines below.
    host->XgetDeviceID()->XsetMACAddress (mac);
    journal.clear();
    managers.updateOnWorker (*managers.halvorin, host);
    settle();
    EXPECT_EQ (device->XgetDanteProxy(), dante);
    // The device's own status listener hears of the pairing before the manager's listeners get the
    // update, so whoever handles "updated" already finds the Dante proxy in place.
    EXPECT_EQ (journal, (Lines { "status:paired", "updated 10" }));
    // The status listener is a local of this test and must leave the device before it is
    // destroyed.
    device->XremoveStatusListener (&status);
}

// The addresses match in full, so for the older family this pair would form. Both the add and the
// update are tried, since each of them can pair other kinds of device.
TEST_F (PhysicalDeviceManagerTest, ACorvindaleDeviceNeverPairs)
{
    auto* dante = managers.dante (120, "NAME=\"00-1D-C1-00-00-20\"");
    managers.addOnWorker (*managers.danteManager, dante);
    auto* record = new XCorvindaleDeviceID();
    record->XsetDeviceID (12);
    const juce::uint8 mac[] = { 0x00, 0x1d, 0xc1, 0x00, 0x00, 0x20 };
    record->XsetMACAddress (mac);
    auto* proxy = new FakeCorvindaleDSPDeviceProxy (record);
    proxy->XsetDeviceDefinition (managers.definition.get());
    managers.addOnWorker (*managers.dorvan, proxy);
    managers.updateOnWorker (*managers.dorvan, proxy);
    settle();
    EXPECT_EQ (manager->XgetPhysicalDevice (12)->XgetDanteProxy(), nullptr);
    // The proxy stays parked and remains free for a device that can take it.
    EXPECT_EQ (manager->XgetNumParkedDanteProxies(), 1);
}

// The parked entry must go together with its proxy. If it stayed, the host added below would be
// paired with a deleted object.
TEST_F (PhysicalDeviceManagerTest, ADanteProxyRemovedWhileParkedIsNeverPaired)
{
    auto* dante = managers.dante (130, "NAME=\"M\" DANTE_PRODUCT_TYPE=\"Tuvel Device\" DANTE_NUM_INTERFACE=\"1\" DANTE_MAC_ADDRESS_0=\"00-1d-c1-00-00-30\"");
    managers.addOnWorker (*managers.danteManager, dante);
    ASSERT_EQ (manager->XgetNumParkedDanteProxies(), 1);
    managers.removeOnWorker (*managers.danteManager, 130);   // the proxy is deleted
    EXPECT_EQ (manager->XgetNumParkedDanteProxies(), 0);

    auto* host = managers.dorvanDSP (13, "Host", "00-1d-c1-00-00-30");
    managers.addOnWorker (*managers.dorvan, host);
    settle();
    EXPECT_EQ (manager->XgetPhysicalDevice (13)->XgetDanteProxy(), nullptr);
    // No "updated 13" follows, which a pairing would have caused.
    EXPECT_EQ (journal, Lines { "added 13" });
}

// Both calls are made on the message thread itself, so nothing is dispatched between them and the
// added notice is still waiting when the device goes.
TEST_F (PhysicalDeviceManagerTest, ADeviceRemovedBeforeItsAddedNoticeIsNeverAnnounced)
{
    // Added and removed before the message thread dispatches the added notice.
    auto* proxy = managers.dorvanDSP (14, "Brief");
    FakeProxyManagers::add (*managers.dorvan, proxy);
    managers.dorvan->xremoveDeviceProxy (14);
    settle();
    // The removal is told all the same, so a removed listener must cope with a device it was not
    // told about before. Added lines carry the id, removed lines the name.
    EXPECT_EQ (journal, Lines { "removed Brief" });
    EXPECT_EQ (manager->XgetNumDevices(), 0);
}

TEST_F (PhysicalDeviceManagerTest, RemovalTellsTheRemovedListenersThenDeletesTheDeviceOnTheMessageThread)
{
    auto* proxy = managers.dorvanDSP (15, "Going");
    managers.addOnWorker (*managers.dorvan, proxy);
    settle();
    auto* device = manager->XgetPhysicalDevice (15);
    // A project device mapped to the one that goes, to see that its pointer is cleared.
    FakeProjectDevice mapped (device);
    ASSERT_EQ (mapped.XgetMappedPhysicalDevice(), device);
    RecordingListener status (journal, "status");
    device->XaddStatusListener (&status);

    journal.clear();
    bool deletedOnMessageThread = false;
    // Notes the thread at the moment the device reports its deletion; afterwards there would be no
    // way to tell.
    status.onCall = [&] (const std::string& line) {
        if (line == "deleted")
            deletedOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    };
    managers.removeOnWorker (*managers.dorvan, 15);
    // The lookup fails as soon as the worker's call is done, before settle(). The object itself is
    // deleted later, by the message thread.
    EXPECT_EQ (manager->XgetPhysicalDevice (15), nullptr);
    settle();
    // The removed listeners still get a live device, since the deletion comes after them. From
    // here on the local device pointer must not be used, except that its old value may not be
    // found in the mapping either.
    EXPECT_EQ (journal, (Lines { "removed Going", "status:deleted" }));
    EXPECT_TRUE (deletedOnMessageThread);
    EXPECT_FALSE (listener.offMessageThread);
    EXPECT_EQ (mapped.XgetMappedPhysicalDevice(), nullptr);
    EXPECT_FALSE (devicesFile().loadFileAsString().contains ("Going"));

    // The id is already gone, so a second removal just logs a line.
    manager->xremoveDevice ((juce::uint64) 15);
    EXPECT_EQ (errorLines (log), Lines { "XPhysicalDeviceManager::xremoveDevice: cannot find device to remove" });
}

TEST_F (PhysicalDeviceManagerTest, AnUpdateOfAnUnknownIdLogsAndDoesNotRewrite)
{
    // Not added to a proxy manager, so there is no device with id 16 when its update is reported.
    FakeDorvanDSPDeviceProxy stranger (dorvanRecord (16, "Stranger"));
    managers.onWorker ([&] { managers.dorvan->xtellProxyUpdated (&stranger); });
    EXPECT_EQ (errorLines (log), Lines { "XPhysicalDeviceManager::XproxyUpdatedHandler: Null Device Proxy object to update. Abort operation!" });
    EXPECT_FALSE (devicesFile().exists());

    auto* known = managers.dorvanDSP (17, "Known");
    managers.addOnWorker (*managers.dorvan, known);
    // Takes away the file the add wrote, so that the update has to write a new one. There is no
    // settle() in between: the file is written before the worker's call returns and does not wait
    // for the message thread.
    ASSERT_TRUE (devicesFile().deleteFile());
    managers.updateOnWorker (*managers.dorvan, known);
    EXPECT_TRUE (devicesFile().existsAsFile());
}

TEST_F (PhysicalDeviceManagerTest, Lookups)
{
    auto* a = managers.dorvanDSP (21, "Alpha");
    auto* b = managers.halvorinDSP (22, "Beta");
    auto* c = managers.dorvanDSP (23, "Gamma");
    managers.addOnWorker (*managers.dorvan, a);
    managers.addOnWorker (*managers.halvorin, b);
    managers.addOnWorker (*managers.dorvan, c);
    // Neither a module type nor a MAC as its name, so this proxy and the next two become devices
    // of their own, which the channel lookup needs.
    managers.addOnWorker (*managers.danteManager, managers.dante (24, "NAME=\"Stage\" DANTE_NUM_IN=\"8\" DANTE_NUM_OUT=\"8\""));
    managers.addOnWorker (*managers.danteManager, managers.dante (25, "NAME=\"Wall\" DANTE_NUM_IN=\"2\" DANTE_NUM_OUT=\"4\""));
    managers.addOnWorker (*managers.danteManager, managers.dante (26, "NAME=\"Floor\" DANTE_NUM_IN=\"8\" DANTE_NUM_OUT=\"8\""));

    EXPECT_EQ (manager->XgetPhysicalDevice (22)->XgetProxy(), b);
    EXPECT_EQ (manager->XgetPhysicalDevice (99), nullptr);

    // Starts with an entry of its own: the lookup appends what it finds, 21 and 23 here, and does
    // not clear the list. Device 22 is of another model and stays out.
    juce::Array<juce::uint64> ids { 1 };
    EXPECT_TRUE (manager->XgetDeviceIDListByModel ("FAKE_DSP", ids));
    EXPECT_EQ (ids, (juce::Array<juce::uint64> { 1, 21, 23 }));
    EXPECT_FALSE (manager->XgetDeviceIDListByModel ("NONE", ids));

    EXPECT_FALSE (manager->XisDeviceNameUnique ("Beta"));
    // Names are compared with regard to case, so "beta" is still free although "Beta" is taken.
    EXPECT_TRUE (manager->XisDeviceNameUnique ("beta"));

    juce::Array<juce::uint64> dante;
    // Inputs come first, then outputs. Devices 24 and 26 have 8 and 8, while 25 has 2 and 4.
    EXPECT_TRUE (manager->XgetDanteDeviceIDListByChannelCount (8, 8, dante));
    EXPECT_EQ (dante, (juce::Array<juce::uint64> { 24, 26 }));
    juce::Array<juce::uint64> untouched { 7 };
    // Device 25 has 2 inputs and 4 outputs, so asking for 4 and 2 finds nothing; counts matched
    // the wrong way round would. The list is left as it was.
    EXPECT_FALSE (manager->XgetDanteDeviceIDListByChannelCount (4, 2, untouched));
    EXPECT_EQ (untouched, juce::Array<juce::uint64> { 7 });
}

TEST_F (PhysicalDeviceManagerTest, RemovingAnOfflineProxyAsksTheFamiliesInTurn)
{
    // The same id offline in the older and the current family: the older goes first.
    managers.addOnWorker (*managers.halvorin, managers.halvorinDSP (31, "Older"));
    auto* current = managers.dorvanDSP (31, "Current");
    // The device manager already has a device 31, but the current family's proxy manager still
    // takes the proxy, so both families now hold this id.
    FakeProxyManagers::add (*managers.dorvan, current);
    settle();

    // One call removes one proxy: the search stops at the first family that could remove it.
    EXPECT_TRUE (manager->XremoveOfflineProxy (31));
    EXPECT_EQ (managers.halvorin->XgetDeviceProxy (31), nullptr);
    EXPECT_EQ (managers.dorvan->XgetDeviceProxy (31), current);

    // An online proxy must not be removed. With the older one gone, no family is left that can do
    // it.
    current->XsetOnlineFlag (true);
    // Drops the lines of the steps above, among them the one about the duplicate device.
    log.clear();
    EXPECT_FALSE (manager->XremoveOfflineProxy (31));
    auto warnings = log.levelAndTextLines (true);
    // A refusal does not end the search. The order of the lines is the order in which the families
    // are asked: older, current, Dante, Kovra.
    EXPECT_EQ (warnings, (Lines { "WARNING|XHalvorinDeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:31",
                                  "WARNING|XDorvanDeviceProxyManager::XremoveOfflineProxy: Device is ONLINE! Device ID:31",
                                  "WARNING|XDanteDeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:31",
                                  "WARNING|XKovraDeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:31" }));
}

// The same fixture started without a Dante proxy manager, for the calls that have to create it
// when it is missing.
class PhysicalDeviceManagerWithoutDanteTest : public PhysicalDeviceManagerTest
{
protected:
    PhysicalDeviceManagerWithoutDanteTest() : PhysicalDeviceManagerTest (false) {}
};

TEST_F (PhysicalDeviceManagerWithoutDanteTest, RegisteringMakesTheDanteManagerAndListensToAllFour)
{
    EXPECT_EQ (XDanteDeviceProxyManager::XgetInstanceIfExists(), nullptr);
    // Needs the Dante manager to listen to it, and so makes the instance that was absent a line
    // earlier.
    manager->XregisterWithProxyManagers();
    auto* dante = XDanteDeviceProxyManager::XgetInstanceIfExists();
    ASSERT_NE (dante, nullptr);
    // The four managers are of different classes and are cast to their common base so that one
    // loop can ask them all.
    for (XDeviceProxyManager* m : { (XDeviceProxyManager*) dante, (XDeviceProxyManager*) managers.halvorin,
                                    (XDeviceProxyManager*) managers.dorvan, (XDeviceProxyManager*) managers.kovra })
    {
        EXPECT_TRUE (m->XhasProxyListener (manager));
        EXPECT_TRUE (m->XhasProxyRemovedListener (manager));
    }
    manager->XunregisterFromProxyManagers();
    for (XDeviceProxyManager* m : { (XDeviceProxyManager*) dante, (XDeviceProxyManager*) managers.kovra })
    {
        EXPECT_FALSE (m->XhasProxyListener (manager));
        EXPECT_FALSE (m->XhasProxyRemovedListener (manager));
    }
}

TEST_F (PhysicalDeviceManagerWithoutDanteTest, RemovingAnOfflineProxyMakesTheDanteManagerWhenMissing)
{
    // No family has a proxy 41, so the search gets as far as the Dante family, whose manager is
    // made on the way. The result is still false.
    EXPECT_FALSE (manager->XremoveOfflineProxy (41));
    EXPECT_NE (XDanteDeviceProxyManager::XgetInstanceIfExists(), nullptr);
}
