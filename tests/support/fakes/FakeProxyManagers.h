#pragma once
// Stand-ins of the four device proxy managers, put in place of the
// process-wide instances for the life of a FakeProxyManagers object (the
// instances, with every proxy they own, are deleted at its end; delete the
// physical device manager first). They are the real managers with two
// differences: each call of the devices-list entry (XDeviceInfoReceived) is
// written to `journal` ("halvorin 7 online=0", "dorvan 9 online=0 remote=1",
// "kovra 3 online=0"), and a new current-family or older-family device gets
// a proxy (a fake DSP proxy of its family holding a copy of the record and
// the shared definition), reported added on the calling thread as the real
// managers do.
//
// Tests report proxies from worker threads, as the network services do:
//
//     FakeProxyManagers managers;
//     auto* proxy = managers.dorvanDSP (0x1001, "Rack");
//     managers.addOnWorker (*managers.dorvan, proxy);     // pumps the message loop meanwhile
//     managers.removeOnWorker (*managers.dorvan, 0x1001);
//
// Each worker call holds the framework's message-thread lock around its
// listener calls, as the managers do; the test thread keeps dispatching
// messages while it waits.
#include "definitions/XDorvanDeviceDefinition.h"
#include "proxies/XDanteDeviceProxyManager.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "support/fakes/FakeDeviceProxies.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

class XDanteDeviceID;

namespace morixtest::fakes
{
    // What the stand-ins write; shared by the four, guarded for the workers.
    struct ProxyManagerJournal
    {
        void add (const std::string& line)
        {
            const juce::ScopedLock sl (lock);
            lines.push_back (line);
        }
        std::vector<std::string> take()
        {
            const juce::ScopedLock sl (lock);
            auto result = lines;
            lines.clear();
            return result;
        }

        juce::CriticalSection lock;
        std::vector<std::string> lines;
    };

    class FakeDorvanProxyManager : public XDorvanDeviceProxyManager
    {
    public:
        FakeDorvanProxyManager (ProxyManagerJournal& j, XDorvanDeviceDefinition& d) : journal (j), definition (d) {}
        static void install (FakeDorvanProxyManager* m) { xinstallInstance (m); }
        void XDeviceInfoReceived (juce::uint64 id, XDorvanDeviceID& record, bool online, bool remote) override;

        ProxyManagerJournal& journal;
        XDorvanDeviceDefinition& definition;
    };

    class FakeHalvorinProxyManager : public XHalvorinDeviceProxyManager
    {
    public:
        FakeHalvorinProxyManager (ProxyManagerJournal& j, XDorvanDeviceDefinition& d) : journal (j), definition (d) {}
        static void install (FakeHalvorinProxyManager* m) { xinstallInstance (m); }
        void XDeviceInfoReceived (juce::uint64 id, XHalvorinDeviceID& record, bool online) override;

        ProxyManagerJournal& journal;
        XDorvanDeviceDefinition& definition;
    };

    class FakeKovraProxyManager : public XKovraDeviceProxyManager
    {
    public:
        explicit FakeKovraProxyManager (ProxyManagerJournal& j) : journal (j) {}
        static void install (FakeKovraProxyManager* m) { xinstallInstance (m); }
        void XDeviceInfoReceived (juce::uint64 id, XKovraDeviceID& record, bool online) override;

        ProxyManagerJournal& journal;
    };

    class FakeDanteProxyManager : public XDanteDeviceProxyManager
    {
    public:
        static void install (FakeDanteProxyManager* m) { xinstallInstance (m); }
    };

    struct FakeProxyManagers
    {
        // Installs the current-family, older-family and adapter stand-ins; the
        // Dante manager is left to be made on first use unless `withDante`.
        explicit FakeProxyManagers (bool withDante = true);
        ~FakeProxyManagers();

        FakeProxyManagers (const FakeProxyManagers&) = delete;
        FakeProxyManagers& operator= (const FakeProxyManagers&) = delete;

        // Proxies with a record of their family holding the id, name and
        // model, and (for the maker's families) the shared definition; the
        // test hands them to a manager, which owns them from then on.
        FakeDorvanDSPDeviceProxy* dorvanDSP (juce::uint64 id, const juce::String& name, const juce::String& danteMac = {});
        FakeHalvorinDSPDeviceProxy* halvorinDSP (juce::uint64 id, const juce::String& name, const juce::String& mac = {});
        FakeDanteDeviceProxy* dante (juce::uint64 id, const juce::String& attributes);

        // On a worker thread: the proxy is filed with the manager and the
        // added listeners are told; the listeners are told it was updated;
        // the proxy of the id is removed (listeners told, proxy deleted).
        // Each waits for its worker while the message loop runs.
        void addOnWorker (XDeviceProxyManager& manager, XDeviceProxy* proxy);
        void updateOnWorker (XDeviceProxyManager& manager, XDeviceProxy* proxy);
        void removeOnWorker (XDeviceProxyManager& manager, juce::uint64 id);
        // The same steps on the calling thread.
        static void add (XDeviceProxyManager& manager, XDeviceProxy* proxy);

        // Runs the function on a new thread and dispatches messages until it ends.
        static void onWorker (const std::function<void()>& work);

        ProxyManagerJournal journal;
        std::unique_ptr<XDorvanDeviceDefinition> definition;
        FakeDorvanProxyManager* dorvan = nullptr;
        FakeHalvorinProxyManager* halvorin = nullptr;
        FakeKovraProxyManager* kovra = nullptr;
        FakeDanteProxyManager* danteManager = nullptr;   // null until made when not installed
    };
}
