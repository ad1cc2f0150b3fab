#pragma once
// An older-family device proxy against the real older-family service and
// FakeHalvorinDevice on 127.0.0.1, with time on a FakeClock. A relay stands
// in for the proxy manager: the service's progress reports and UDP test
// answers for the device reach the proxy as the manager passes them on.
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "net/XThreadStop.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "records/XHalvorinDeviceID.h"
#include "support/FakeClock.h"
#include "support/LogFileCapture.h"
#include "support/ProxyPool.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeHalvorinDevice.h"
#include "support/net/NetTestSupport.h"
#include <gtest/gtest.h>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace halvorinproxytest
{
    constexpr const char* kDeviceMac = "00-1B-2C-00-00-01";
    constexpr const char* kSystemMac = "00-1B-2C-AA-BB-CC";

    inline void setAddress (XDeviceID& record, const char* macText)
    {
        juce::uint8 mac[6] {};
        XUtility::XparseMACAddress (macText, mac);
        record.XsetMACAddress (mac);
        record.XsetDeviceID (XUtility::XmacAddressToUInt64 (mac));
        const juce::uint8 ip[4] { 127, 0, 0, 1 };
        record.XsetIPAddress (ip);
    }

    // Device models, IO cards and device definitions made from library text
    // (the models first: a device finds its model by boot id), in the
    // manager's libraries for the life of the object (cleared afterwards);
    // and device definitions of its own.
    class Definitions
    {
    public:
        explicit Definitions (const std::string& models, const std::string& cards = {}, const std::string& devices = {})
        {
            using Member = XDefinitionLibraryManager::Member;
            const std::pair<Member, std::string> parts[] {
                { Member::deviceModel, models }, { Member::ioBoard, cards }, { Member::dorvanDevice, devices }
            };
            for (const auto& [member, text] : parts)
                libraries[(size_t) member] = text.empty() ? std::string()
                    : "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BERNOW>\n"
                      "  <BERNOW_HEADER XML_TYPE=\"4\" XML_MOD_TIME=\"10/29/2010 1:07:23 AM\"/>\n"
                      "  <LIBRARY>\n" + text + "  </LIBRARY>\n</BERNOW>\n";
            XResources::XsetOverride ([this] (const juce::String& name, int& size) -> const char*
            {
                if (! name.startsWith ("TestLibrary_"))
                    return nullptr;
                const auto& library = libraries[(size_t) name.getTrailingIntValue()];
                size = (int) library.size() + 1;
                return library.c_str();
            });
            manager->XclearDefinitionLibraries();
            for (const auto& [member, text] : parts)
                if (! text.empty())
                    EXPECT_TRUE (manager->XgetLibrary (member).XloadLibraryXML ("TestLibrary_" + juce::String ((int) member)));
        }
        ~Definitions()
        {
            manager->XclearDefinitionLibraries();
            XResources::XresetOverride();
        }

    private:
        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        std::array<std::string, XDefinitionLibraryManager::kNumMembers> libraries;
    };

    // The shipped definition libraries, in the manager for the life of the
    // object (cleared afterwards); the older family's models by name.
    class ShippedDefinitions
    {
    public:
        ShippedDefinitions()
        {
            manager->XclearDefinitionLibraries();
            EXPECT_TRUE (manager->XloadDefinitionLibraries());
        }
        ~ShippedDefinitions() { manager->XclearDefinitionLibraries(); }

        XHalvorinDeviceDefinition* older (const char* name) const
        {
            auto* found = dynamic_cast<XHalvorinDeviceDefinition*> (manager->XgetDefinition (juce::String (name)));
            EXPECT_NE (found, nullptr) << name;
            return found;
        }

    private:
        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
    };

    // An older-family definition of no library, from the attributes of its
    // element (a boot id no model has gives it none).
    inline std::unique_ptr<XHalvorinDeviceDefinition> olderDefinition (const juce::String& attributes)
    {
        auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"200999\" NAME=\"OLD_TEST\" " + attributes + "/>", "test");
        auto made = std::make_unique<XHalvorinDeviceDefinition>();
        EXPECT_EQ (made->XloadXML (element.get()), 200999) << attributes;
        return made;
    }

    // The manager's part: progress and UDP test answers of the device to the proxy.
    class ManagerRelay : public XHalvorinDeviceServiceListener
    {
    public:
        void attach (XHalvorinDeviceProxy* p) { proxy = p; }

        void XDeviceHeartBeatReceived (juce::uint64, juce::uint16) override {}
        void XDeviceLocalProgressUpdate (juce::uint64 id, bool, bool last, const juce::String& text, double fraction) override
        {
            auto* p = proxy.load();
            if (p == nullptr || id != p->XgetDeviceID()->XgetDeviceID())
                return;
            p->XupdateLocalProgress (last, text, fraction);
            const std::lock_guard<std::mutex> l (lock);
            shown.push_back (p->XgetDeviceID()->XisStateFlagSet (0) ? p->XgetDeviceID()->XgetStateValue() : -1.0);
        }
        void XDeviceInfoReceived (juce::uint64, XHalvorinDeviceID&, bool) override {}
        void XDeviceCurrentValueChanged (juce::uint64) override {}
        void XDeviceOnlineCheckRequested (juce::uint64) override {}
        void XPCPanelConfigReceived() override {}
        void XPCControlFirmwareReceived() override {}
        void XPCActionReceived (bool) override {}
        void XDeviceUDPTestResponseReceived (juce::uint64 id) override
        {
            auto* p = proxy.load();
            if (p != nullptr && id == p->XgetDeviceID()->XgetDeviceID())
                p->XUDPTestResponseReceived();
            ++answers;
        }

        // The progress shown after each report (-1: none shown).
        std::vector<double> progressShown() const
        {
            const std::lock_guard<std::mutex> l (lock);
            return shown;
        }

        std::atomic<int> answers { 0 };

    private:
        std::atomic<XHalvorinDeviceProxy*> proxy { nullptr };
        mutable std::mutex lock;
        std::vector<double> shown;
    };

    // The action messages of a proxy, as delivered on the message thread.
    struct ActionRecorder : juce::ActionListener
    {
        explicit ActionRecorder (XDeviceProxy& p) : proxy (p) { proxy.addActionListener (this); }
        ~ActionRecorder() override { proxy.removeActionListener (this); }
        void actionListenerCallback (const juce::String& message) override { texts += message; }
        // Dispatches what was sent so far (and a little longer) and hands it out.
        juce::String take()
        {
            morixtest::runMessageLoopFor (40);
            return std::exchange (texts, {});
        }

        XDeviceProxy& proxy;
        juce::String texts;
    };

    class HalvorinProxyTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XUtility::XparseMACAddress (kSystemMac, systemMac);
            system.XsetMACAddress (systemMac);
            system.XsetDeviceID (XUtility::XmacAddressToUInt64 (systemMac));
            device = fake.addDevice (kDeviceMac, "One");
            fake.setAnswerUdpTests (false);

            XHalvorinService::XEndpoints e;
            e.bindAddress = nettest::kLoopback;
            e.mainPort = e.dspPort = e.thirdPort = 0;
            e.deviceUDPPort = fake.udpPort();
            e.deviceTCPPort = fake.tcpPort();
            e.broadcastAddress = nettest::kLoopback;
            service = std::make_unique<XHalvorinService> (e);
            service->XinitializeNetworkClients();
            juce::Array<int> failed;
            ASSERT_TRUE (service->XstartNetwork (&system, failed));
            fake.setServicePort (service->XgetMainPort());
            service->XaddDeviceServiceListener (&relay);
            XHalvorinDeviceProxy::xuseServiceForTests (service.get());

            proxy = std::make_unique<XHalvorinDeviceProxy> (newRecord());
            proxy->XobjectInitialize();
            relay.attach (proxy.get());
        }

        void TearDown() override
        {
            EXPECT_TRUE (morixtest::drainProxyPool());
            relay.attach (nullptr);
            XHalvorinDeviceProxy::xuseServiceForTests (nullptr);
            service->XremoveDeviceServiceListener (&relay);
            service->XstopNetwork();
            XThreadStop::XstopBounded (*service, 10000);
            service->XstopNetworkClients();
            service.reset();
            proxy.reset();
        }

        // The proxy's record: the fake's device "One" at 127.0.0.1.
        static XHalvorinDeviceID* newRecord()
        {
            auto* record = new XHalvorinDeviceID();
            setAddress (*record, kDeviceMac);
            record->XsetName ("One");
            record->XsetModelName ("HAL-1");
            return record;
        }

        XHalvorinDeviceID& record() { return *dynamic_cast<XHalvorinDeviceID*> (proxy->XgetDeviceID()); }

        // The frames the fake took from the given index on, TCP or UDP, with their command words.
        std::vector<FakeHalvorinDevice::Frame> framesFrom (size_t first, bool tcp) const
        {
            std::vector<FakeHalvorinDevice::Frame> result;
            const auto all = fake.received();
            for (size_t i = first; i < all.size(); ++i)
                if (all[i].tcp == tcp)
                    result.push_back (all[i]);
            return result;
        }
        std::vector<juce::uint16> commandsFrom (size_t first, bool tcp) const
        {
            std::vector<juce::uint16> words;
            for (const auto& frame : framesFrom (first, tcp))
                words.push_back (FakeHalvorinDevice::wordOf (frame, 19));
            return words;
        }
        size_t frameCount() const { return fake.received().size(); }
        // Waits (real time, bounded) until the fake holds n UDP frames from `first` on.
        bool waitForUdp (size_t first, size_t n)
        {
            return nettest::waitUntil ([&] { return framesFrom (first, false).size() >= n; }, 10000);
        }

        FakeClock clock;
        morixtest::LogFileCapture log { 1 };
        juce::uint8 systemMac[6] {};
        XHalvorinDeviceID system;
        FakeHalvorinDevice fake;
        int device = 0;
        ManagerRelay relay;
        std::unique_ptr<XHalvorinService> service;
        std::unique_ptr<XHalvorinDeviceProxy> proxy;
    };

    inline std::string error (const std::string& text) { return "ERROR|" + text; }

    inline bool hasLine (const morixtest::LogFileCapture& log, const std::string& line)
    {
        for (const auto& l : log.levelAndTextLines (true))
            if (l == line)
                return true;
        return false;
    }
}
