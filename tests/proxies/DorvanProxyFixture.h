#pragma once
// A current-family device proxy against the real current-family service and
// FakeDorvanDevice on 127.0.0.1, with time on a FakeClock. A probe listens to
// the service as the proxy manager would: it sees each file-transfer progress
// report on the worker's thread, with what the proxy shows at that moment.
#include "HalvorinProxyFixture.h"
#include "protocols/dorvan/DorvanServiceFixture.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDorvanDeviceID.h"
#include <functional>

namespace dorvanproxytest
{
    using dorvanservice::CR;
    using dorvanservice::ESC;
    using dorvanservice::NUL;
    using halvorinproxytest::ActionRecorder;
    using halvorinproxytest::Definitions;
    using halvorinproxytest::error;
    using halvorinproxytest::hasLine;

    inline std::string set (const std::string& name, const std::string& value) { return ESC + "Set " + name + ":" + value + CR; }
    inline std::string setStr (const std::string& name, const std::string& value) { return ESC + "SetStr " + name + ":" + value + NUL + CR; }
    inline std::string getStr (const std::string& name) { return ESC + "GetStr " + name + ":0" + NUL + CR; }
    inline std::string run (const std::string& name, const std::string& value) { return ESC + "Run " + name + ":" + value + NUL + CR; }
    inline const std::string devInfo = ESC + "DevInfo /Int/SrcMac:" + dorvanservice::kPCMac + NUL + ";/Int/DestMac:00-00-00-00-00-00" + NUL + CR;
    inline const std::string ok = ESC + "Ok " + CR;
    inline const std::string refused = ESC + "Error /Int/Error:5" + CR;

    // The service's device reports as the manager gets them; each progress
    // report also runs the test's hook and notes the proxy's push flag.
    class ServiceProbe : public dorvanservice::RecordingListener
    {
    public:
        void XDeviceLocalProgressUpdate (juce::uint64 id, bool begin, bool end, const juce::String& text, double fraction) override
        {
            RecordingListener::XDeviceLocalProgressUpdate (id, begin, end, text, fraction);
            std::function<void (bool)> hook;
            {
                const std::lock_guard<std::mutex> l (probeLock);
                if (proxy != nullptr)
                    pushFlags.push_back (proxy->XisPushInProgress());
                if (end)
                    ++ends;
                hook = onProgress;
            }
            if (hook)
                hook (end);
        }

        void watch (XDeviceProxy* p)
        {
            const std::lock_guard<std::mutex> l (probeLock);
            proxy = p;
        }
        void setHook (std::function<void (bool end)> h)
        {
            const std::lock_guard<std::mutex> l (probeLock);
            onProgress = std::move (h);
        }
        std::vector<bool> takePushFlags()
        {
            const std::lock_guard<std::mutex> l (probeLock);
            return std::exchange (pushFlags, {});
        }
        int endsSoFar()
        {
            const std::lock_guard<std::mutex> l (probeLock);
            return ends;
        }

    private:
        std::mutex probeLock;   // the members below: reports arrive on workers
        XDeviceProxy* proxy = nullptr;
        std::function<void (bool)> onProgress;
        std::vector<bool> pushFlags;
        int ends = 0;
    };

    class DorvanProxyTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            fake.setPCMac (dorvanservice::kPCMac);
            t = std::make_unique<dorvanservice::TestService> (fake.udpPort(), 19150, 20000, fake.controlPort());
            ASSERT_TRUE (t->started);
            t->service.XaddDeviceServiceListener (&probe);
            XDorvanDeviceProxy::xuseDorvanServiceForTests (&t->service);
            proxy = std::make_unique<XDorvanDeviceProxy> (newRecord().release());
            proxy->XobjectInitialize();
            probe.watch (proxy.get());
        }

        void TearDown() override
        {
            EXPECT_TRUE (morixtest::drainProxyPool());
            probe.watch (nullptr);
            probe.setHook ({});
            XDorvanDeviceProxy::xuseDorvanServiceForTests (nullptr);
            t->service.XremoveDeviceServiceListener (&probe);
            proxy.reset();
            t.reset();
        }

        // The fake's device as the proxy holds it: id, 127.0.0.1, its ports, "DVN-1".
        std::unique_ptr<XDorvanDeviceID> newRecord() const
        {
            auto record = dorvanservice::recordOf (fake.identity());
            juce::uint8 mac[6] {};
            XUtility::XparseMACAddress (fake.identity().mac, mac);
            record->XsetMACAddress (mac);
            record->XsetName ("Fake");
            record->XsetModelName ("DVN-1");
            return record;
        }

        XDorvanDeviceID& record() { return *dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID()); }

        // The control frames from the given index on, keep-alives left out.
        std::vector<std::string> framesFrom (size_t first) const
        {
            std::vector<std::string> result;
            const auto all = fake.controlFrames (0);
            for (size_t i = first; i < all.size(); ++i)
                if (all[i] != ESC + "KeepAlive " + CR)
                    result.push_back (all[i]);
            return result;
        }
        size_t frameCount() const { return fake.controlFrames (0).size(); }
        // Waits (real time, bounded) for a frame sent without a reply to arrive last.
        bool waitForLastFrame (const std::string& frame) const
        {
            return nettest::waitUntil ([&] { const auto f = framesFrom (0); return ! f.empty() && f.back() == frame; }, 5000);
        }

        FakeClock clock;
        morixtest::LogFileCapture log { 1 };
        FakeDorvanDevice fake;
        std::unique_ptr<dorvanservice::TestService> t;
        ServiceProbe probe;
        std::unique_ptr<XDorvanDeviceProxy> proxy;
    };
}
