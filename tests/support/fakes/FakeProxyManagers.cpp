#include "support/fakes/FakeProxyManagers.h"
#include "core/util/XUtility.h"
#include "records/XDanteDeviceID.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "records/XKovraDeviceID.h"
#include <atomic>
#include <thread>

namespace morixtest::fakes
{
    namespace
    {
        std::string flag (bool value) { return value ? "1" : "0"; }
    }

    void FakeDorvanProxyManager::XDeviceInfoReceived (juce::uint64 id, XDorvanDeviceID& record, bool online, bool remote)
    {
        journal.add ("dorvan " + std::to_string (id) + " online=" + flag (online) + " remote=" + flag (remote));
        if (XgetDeviceProxy (id) != nullptr)
        {
            XDorvanDeviceProxyManager::XDeviceInfoReceived (id, record, online, remote);
            return;
        }
        // Set on the caller's own record before the copy is taken, so the caller sees the flag as
        // well.
        record.XsetRemote (remote);
        // The record is only lent for the call, so the proxy gets its own copy on the heap.
        auto* copy = new XDorvanDeviceID();
        copy->XcopyFrom (record, false);
        auto* proxy = new FakeDorvanDSPDeviceProxy (copy);
        proxy->XsetDeviceDefinitionCache (&definition);
        proxy->XsetOnlineFlag (online);
        FakeProxyManagers::add (*this, proxy);
    }

    void FakeHalvorinProxyManager::XDeviceInfoReceived (juce::uint64 id, XHalvorinDeviceID& record, bool online)
    {
        journal.add ("halvorin " + std::to_string (id) + " online=" + flag (online));
        if (XgetDeviceProxy (id) != nullptr)
        {
            XHalvorinDeviceProxyManager::XDeviceInfoReceived (id, record, online);
            return;
        }
        auto* copy = new XHalvorinDeviceID();
        copy->XcopyFrom (record, false);
        auto* proxy = new FakeHalvorinDSPDeviceProxy (copy);
        proxy->XsetDeviceDefinitionCache (&definition);
        proxy->XsetOnlineFlag (online);
        FakeProxyManagers::add (*this, proxy);
    }

    // Unlike the other two, this one makes no proxy itself: after the journal line each report
    // goes to the real manager, whether the id is known or new.
    void FakeKovraProxyManager::XDeviceInfoReceived (juce::uint64 id, XKovraDeviceID& record, bool online)
    {
        journal.add ("kovra " + std::to_string (id) + " online=" + flag (online));
        XKovraDeviceProxyManager::XDeviceInfoReceived (id, record, online);
    }

    // The definition is made and loaded before the managers, which take references to it in their
    // constructors.
    FakeProxyManagers::FakeProxyManagers (bool withDante) : definition (std::make_unique<XDorvanDeviceDefinition>())
    {
        auto element = juce::parseXML ("<DEFINITION ID=\"700100\" NAME=\"FAKE\" MANUFACTURER=\"Bernow\"/>");
        definition->XloadXML (element.get());
        dorvan = new FakeDorvanProxyManager (journal, *definition);
        FakeDorvanProxyManager::install (dorvan);
        halvorin = new FakeHalvorinProxyManager (journal, *definition);
        FakeHalvorinProxyManager::install (halvorin);
        kovra = new FakeKovraProxyManager (journal);
        FakeKovraProxyManager::install (kovra);
        // Removes an instance that an earlier user may have left, so that without `withDante` the
        // slot really starts empty and danteManager stays null.
        XDanteDeviceProxyManager::deleteInstance();
        if (withDante)
        {
            danteManager = new FakeDanteProxyManager();
            FakeDanteProxyManager::install (danteManager);
        }
    }

    // The managers are deleted in the body because the members, among them the journal and
    // definition they refer to, are destroyed only after it. The Dante one is deleted even when
    // none was installed here, as one may have been made on first use.
    FakeProxyManagers::~FakeProxyManagers()
    {
        XDorvanDeviceProxyManager::deleteInstance();
        XHalvorinDeviceProxyManager::deleteInstance();
        XKovraDeviceProxyManager::deleteInstance();
        XDanteDeviceProxyManager::deleteInstance();
    }

    FakeDorvanDSPDeviceProxy* FakeProxyManagers::dorvanDSP (juce::uint64 id, const juce::String& name, const juce::String& danteMac)
    {
        auto* record = new XDorvanDeviceID();
        record->XsetDeviceID (id);
        record->XsetName (name);
        record->XsetModelName ("FAKE_DSP");
        // Without an address the record's Dante address is left as its constructor made it.
        if (danteMac.isNotEmpty())
        {
            juce::uint8 mac[6] {};
            XUtility::XparseMACAddress (danteMac, mac);
            record->XsetDanteMACAddress (1, mac);
        }
        auto* proxy = new FakeDorvanDSPDeviceProxy (record);
        // A bare pointer to the shared definition is handed over, so the proxy should not be used
        // after this object is gone.
        proxy->XsetDeviceDefinitionCache (definition.get());
        return proxy;
    }

    FakeHalvorinDSPDeviceProxy* FakeProxyManagers::halvorinDSP (juce::uint64 id, const juce::String& name, const juce::String& mac)
    {
        auto* record = new XHalvorinDeviceID();
        record->XsetDeviceID (id);
        record->XsetName (name);
        record->XsetModelName ("FAKE_HALVORIN_DSP");
        if (mac.isNotEmpty())
        {
            juce::uint8 bytes[6] {};
            XUtility::XparseMACAddress (mac, bytes);
            record->XsetMACAddress (bytes);
        }
        auto* proxy = new FakeHalvorinDSPDeviceProxy (record);
        proxy->XsetDeviceDefinitionCache (definition.get());
        return proxy;
    }

    // `attributes` is XML attribute text put after the id: id 5 with NAME="Amp" gives ID="5"
    // NAME="Amp", so it must not repeat ID. No definition is set on this proxy.
    FakeDanteDeviceProxy* FakeProxyManagers::dante (juce::uint64 id, const juce::String& attributes)
    {
        return new FakeDanteDeviceProxy (makeDanteRecord ("ID=\"" + juce::String (id) + "\" " + attributes));
    }

    void FakeProxyManagers::add (XDeviceProxyManager& manager, XDeviceProxy* proxy)
    {
        auto* record = proxy->XgetDeviceID();
        // A proxy without a record is filed under id 0 with an empty name.
        const auto id = record != nullptr ? record->XgetDeviceID() : 0;
        // Listeners hear of the proxy only when the manager accepted it.
        if (manager.xaddDeviceProxy (id, record != nullptr ? record->XgetName() : juce::String(), proxy))
            manager.xtellProxyAdded (proxy);
    }

    // Call it on the message thread. A plain join would deadlock: the worker's listener calls wait
    // for the message-thread lock, which is granted only while messages are dispatched. So the
    // loop runs in slices of 2 ms until `done` is set, and join comes last, which keeps the
    // captured references valid for the worker's whole life. An exception leaving `work` would end
    // the process.
    void FakeProxyManagers::onWorker (const std::function<void()>& work)
    {
        std::atomic<bool> done { false };
        std::thread worker ([&] {
            work();
            done = true;
        });
        while (! done)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        worker.join();
    }

    void FakeProxyManagers::addOnWorker (XDeviceProxyManager& manager, XDeviceProxy* proxy)
    {
        onWorker ([&] { add (manager, proxy); });
    }

    void FakeProxyManagers::updateOnWorker (XDeviceProxyManager& manager, XDeviceProxy* proxy)
    {
        onWorker ([&] { manager.xtellProxyUpdated (proxy); });
    }

    // Takes the id, not the proxy: a pointer the test kept is dangling once this returns.
    void FakeProxyManagers::removeOnWorker (XDeviceProxyManager& manager, juce::uint64 id)
    {
        onWorker ([&] { manager.xremoveDeviceProxy (id); });
    }
}
