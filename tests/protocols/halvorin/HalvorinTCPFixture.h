/*
 * Runs TCP requests of the service against a fake with two devices and records what the service
 * tells its listeners. The fixture first registers both devices with the fake, then fills a record
 * for each, points the service's endpoints at the fake's ports on loopback, and starts only the
 * network clients. One listener is registered for both device and DSP callbacks. It copies what it
 * is told under a mutex, and a test reads those copies back or clears them between steps.
 * Tear-down stops the clients before the service is destroyed.
 */
#pragma once
#include "HalvorinTestSupport.h"
#include "net/NetTestFixtures.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "support/FakeClock.h"
#include "support/fakes/FakeHalvorinDevice.h"
#include <mutex>

namespace halvorintest
{
    // Every progress report of a sequence and every DSP value, as told.
    class ProgressListener : public XHalvorinDeviceServiceListener, public XHalvorinDSPServiceListener
    {
    public:
        struct Report
        {
            juce::uint64 id = 0;
            bool first = false, last = false;
            juce::String text;
            double fraction = 0;
        };
        struct Value
        {
            juce::uint64 id = 0;
            juce::String module;
            int channel = 0, parameter = 0;
            juce::int32 value = 0;
        };

        // The order vector is borrowed and may be null. Listeners given the same vector append
        // their names to it, which shows the sequence in which they were called.
        explicit ProgressListener (std::vector<std::string>* order = nullptr, std::string name = {})
            : order (order), name (std::move (name)) {}

        void XDeviceHeartBeatReceived (juce::uint64, juce::uint16) override {}
        void XDeviceLocalProgressUpdate (juce::uint64 id, bool first, bool last, const juce::String& text, double fraction) override
        {
            std::lock_guard<std::mutex> l (lock);
            reports.push_back ({ id, first, last, text, fraction });
        }
        void XDeviceInfoReceived (juce::uint64, XHalvorinDeviceID&, bool) override {}
        void XDeviceCurrentValueChanged (juce::uint64) override {}
        void XDeviceOnlineCheckRequested (juce::uint64) override {}
        void XPCPanelConfigReceived() override {}
        void XPCControlFirmwareReceived() override {}
        void XPCActionReceived (bool) override {}
        void XDeviceUDPTestResponseReceived (juce::uint64) override {}

        void XDSPHalvorinDataUpdated (juce::uint64 id, XDSPParameterID* p, juce::int32 value) override
        {
            std::lock_guard<std::mutex> l (lock);
            // The parameter's fields are copied out during the callback, so a stored value does
            // not depend on how long p lives. A null p is not accepted here.
            values.push_back ({ id, p->XgetModuleName(), p->XgetChannelID(), p->XgetParameterNumber(), value });
            if (order != nullptr)
                order->push_back (name);
        }
        void XhasDeviceDSPProxies (juce::uint64, bool& result) override { result = true; }

        // Returns a copy made under the lock, so a test can walk the result while further
        // callbacks append to the list.
        std::vector<Report> progress() const
        {
            std::lock_guard<std::mutex> l (lock);
            return reports;
        }
        std::vector<Value> dspValues() const
        {
            std::lock_guard<std::mutex> l (lock);
            return values;
        }
        void clear()
        {
            std::lock_guard<std::mutex> l (lock);
            reports.clear();
            values.clear();
        }

    private:
        std::vector<std::string>* order;
        std::string name;
        mutable std::mutex lock;
        std::vector<Report> reports;
        std::vector<Value> values;
    };

    // A service whose TCP requests go to the fake's devices (no servers
    // started: requests need only the clients), with the sleeps of a FakeClock.
    class HalvorinTCPTest : public nettest::ThreadCountFixture
    {
    protected:
        void SetUp() override
        {
            ThreadCountFixture::SetUp();
            one = fake.addDevice ("00-1B-2C-00-00-01", "One");
            two = fake.addDevice ("00-1B-2C-00-00-02", "Two");
            setRecord (deviceOne, "00-1B-2C-00-00-01");
            setRecord (deviceTwo, "00-1B-2C-00-00-02");
            XHalvorinService::XEndpoints e;
            e.bindAddress = nettest::kLoopback;
            e.mainPort = e.dspPort = e.thirdPort = 0;
            // Both device ports come from the fake, so it has to be constructed before the
            // endpoints are filled in.
            e.deviceUDPPort = fake.udpPort();
            e.deviceTCPPort = fake.tcpPort();
            e.broadcastAddress = nettest::kLoopback;
            service = std::make_unique<XHalvorinService> (e);
            service->XinitializeNetworkClients();
            service->XaddDeviceServiceListener (&listener);
            service->XaddDSPServiceListener (&listener);
        }

        void TearDown() override
        {
            // The clients stop while the service and the listener still exist. The listener is
            // never unregistered, so the service must be gone before that member is destroyed.
            service->XstopNetworkClients();
            service.reset();
        }

        static void setRecord (XHalvorinDeviceID& r, const char* macText)
        {
            r.XsetMACAddress (mac (macText));
            // The id is the MAC address as one number, so both are set from the same text. Each
            // call of mac refills one shared buffer, so its result is used at once.
            r.XsetDeviceID (XUtility::XmacAddressToUInt64 (mac (macText)));
            const juce::uint8 ip[4] { 127, 0, 0, 1 };
            r.XsetIPAddress (ip);
        }

        // The TCP frames the fake took, in order.
        std::vector<FakeHalvorinDevice::Frame> tcpFrames() const
        {
            std::vector<FakeHalvorinDevice::Frame> result;
            for (auto& f : fake.received())
                if (f.tcp)
                    result.push_back (f);
            return result;
        }

        static juce::uint16 word (const FakeHalvorinDevice::Frame& f, int offset) { return FakeHalvorinDevice::wordOf (f, offset); }

        // Declared first and therefore destroyed last: the local interface stays set until the
        // service and the fake are gone.
        LocalInterface local { "00-1B-2C-AA-BB-CC" };
        FakeClock clock;
        FakeHalvorinDevice fake;
        int one = 0, two = 0;
        XHalvorinDeviceID deviceOne, deviceTwo;
        ProgressListener listener;
        std::unique_ptr<XHalvorinService> service;
    };
}
