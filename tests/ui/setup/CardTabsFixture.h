#pragma once
// Devices discovered from FakeDorvanFarm on 127.0.0.1: a heartbeat goes
// through the real current-family service, which reads the device's
// information ("DevInfo", with the card segments a device puts there) and
// reports the record; the test's proxy holds a copy of it, with a definition
// of the given attributes, and its commands reach the fake through the same
// service. Card definitions are served by a library of the test's own.
#include "SetupFixture.h"
#include "devices/DorvanDSPDeviceTestSupport.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "protocols/dorvan/DorvanServiceFixture.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "support/FakeClock.h"
#include "support/LogFileCapture.h"
#include "support/ProxyPool.h"
#include "support/fakes/FakeModelObjects.h"
#include <map>
#include <mutex>

namespace cardtabstest
{
    using namespace setuptest;
    namespace S = dorvanservice;

    // Card ids of the embedded card library.
    enum : int
    {
        cardIn = 600102,      // "8 Channel Analog Input Card", AFFELIATES 600100
        cardOut = 600100,     // "2 Channel Analog Input Card"
        cardLogic = 600104,   // "4 Channel Logic Input Card"
        cardDante = 600121,   // "Dante 8x8 Card"
        notACard = 701500,    // a device definition
        unknownCard = 555,
    };
    inline const juce::String inText = "8 Channel Analog Input Card";
    inline const juce::String outText = "2 Channel Analog Input Card";
    inline const juce::String logicText = "4 Channel Logic Input Card";
    inline const juce::String danteText = "Dante 8x8 Card";

    // Design models of the card dialog tests: 8 slots taking CARD_LI4 (no
    // analog points), CARD_AI2, CARD_AI8 and CARD_AO8 (the model allows 4
    // analog inputs and 4 outputs); a Dante option whose 16x16 cards are one
    // per rate; the roles as named.
    enum : int
    {
        bothRoles = 701016,   // ids the object factory makes main-family DSP devices of
        schedulerOnly = 701017,
        controllerOnly = 701018,
        noOptions = 701019,
    };

    inline std::string designModel (int id, const std::string& extra)
    {
        return "    <DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"TEST_" + std::to_string (id)
               + "\" DESC=\"Test processor\" MANUFACTURER=\"Bernow\" PROCESSOR=\"DORVAN_569_WIDE\""
                 " MASTER_IO_CARD=\"CARD_3N64x64R1\" DSP_D_TYPE=\"1\" MAX_HW_CHNL=\"64\" MAX_SYS_CHNL=\"1\""
                 " MAX_CPU_CHNL=\"1\" MAX_HW_MIC_PRE_CHNL=\"64\" MAX_HW_LOGIC_OUT_CHNL=\"16\" HW_PANEL_NAME=\"Test_HW\""
                 " CHILD=\"Dorvan569_Schematic.xml\" "
               + extra + "/>\n";
    }

    // The embedded libraries a design device needs (the cards among them), a
    // processor with the rates 0 and 2, a device definition that is no card
    // and the design models above.
    inline std::map<std::string, std::string> cardLibraries()
    {
        auto libraries = dorvandsptest::libraries();
        libraries["BernowDeviceProcessorConf_xml"]
            += "<DEFINITION ID=\"610091\" NAME=\"TEST_RATES\" NUM_OF_DSP_CORE=\"2\" SAMPLE_RATES=\"0 2\"/>\n";
        const std::string cards = "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"8\" SLOT_TYPE=\"CARD_LI4 CARD_AI2 CARD_AI8 CARD_AO8\""
                                  " DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"CARD_DANTE8x8 CARD_DANTE16x16_48K CARD_DANTE16x16_96K\""
                                  " MAX_ANALOG_IN=\"4\" MAX_ANALOG_OUT=\"4\"";
        libraries["BernowDorvanDeviceComponentConf_xml"]
            += "<DEFINITION ID=\"701500\" NAME=\"NOT_A_CARD\" DESC=\"A device\"/>\n"
               + designModel (bothRoles, cards + " SCHEDULER=\"TRUE\" CONTROLLER=\"TRUE\"")
               + designModel (schedulerOnly, cards + " SCHEDULER=\"TRUE\"")
               + designModel (controllerOnly, cards + " CONTROLLER=\"TRUE\"")
               + designModel (noOptions, "SCHEDULER=\"TRUE\"");
        return libraries;
    }

    // Keeps every device information record the service reports.
    class Discovery : public S::RecordingListener
    {
    public:
        void XDeviceInfoReceived (juce::uint64 id, XDorvanDeviceID& record, bool a, bool b) override
        {
            S::RecordingListener::XDeviceInfoReceived (id, record, a, b);
            auto copy = std::make_unique<XDorvanDeviceID>();
            copy->XcopyFrom (record, false);
            const std::lock_guard<std::mutex> l (recordsLock);
            records[id] = std::move (copy);
        }
        std::unique_ptr<XDorvanDeviceID> take (juce::uint64 id)
        {
            const std::lock_guard<std::mutex> l (recordsLock);
            auto it = records.find (id);
            if (it == records.end())
                return nullptr;
            auto found = std::move (it->second);
            records.erase (it);
            return found;
        }

    private:
        std::mutex recordsLock;
        std::map<juce::uint64, std::unique_ptr<XDorvanDeviceID>> records;
    };

    // A discovered device: its proxy (of the kind asked), its definition and
    // the physical device over it.
    struct Found
    {
        std::unique_ptr<XDorvanDeviceDefinition> definition;
        std::unique_ptr<XDorvanDeviceProxy> proxy;
        std::unique_ptr<XPhysicalDevice> device;   // deleted before its proxy
        ~Found() { device.reset(); }

        XDorvanDeviceID& record() const { return *dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID()); }
        template <class T> T* as() const { return dynamic_cast<T*> (device.get()); }
    };

    enum class Kind { dsp, plainProxy, wallPanel };

    class CardTabsFixture : public DeviceSetupDialogTest
    {
    protected:
        void SetUp() override
        {
            DeviceSetupDialogTest::SetUp();
            farm.setPCMac (S::kPCMac);
            service = std::make_unique<S::TestService> (farm.udpPort(), 19150, 2000);
            ASSERT_TRUE (service->started);
            discovery.answerNew = discovery.answerRefresh = true;
            service->service.XaddDeviceServiceListener (&discovery);
            XDorvanDeviceProxy::xuseDorvanServiceForTests (&service->service);
        }

        void TearDown() override
        {
            EXPECT_TRUE (morixtest::drainProxyPool());
            window.reset();
            XdestroyAllDialogs();
            found.clear();
            XDorvanDeviceProxy::xuseDorvanServiceForTests (nullptr);
            service->service.XremoveDeviceServiceListener (&discovery);
            service.reset();
            DeviceSetupDialogTest::TearDown();
        }

        // Device i of the farm after its (first) heartbeat, over a proxy of the kind
        // with a definition of the attributes; online as asked.
        Found& discover (int i, const juce::String& attributes, bool online = true, Kind kind = Kind::dsp)
        {
            const auto mac = farm.device (i).mac;
            service->udp (farm.heartbeat (i));
            auto record = discovery.take (S::idOf (mac));
            EXPECT_NE (record, nullptr) << mac;
            if (record == nullptr)
                record = std::make_unique<XDorvanDeviceID>();
            auto f = std::make_unique<Found>();
            switch (kind)
            {
                case Kind::dsp: f->proxy = std::make_unique<XDorvanDSPDeviceProxy> (record.release()); break;
                case Kind::plainProxy: f->proxy = std::make_unique<XDorvanDeviceProxy> (record.release()); break;
                case Kind::wallPanel: f->proxy = std::make_unique<XDorvanDraskIODeviceProxy> (record.release()); break;
            }
            f->proxy->XobjectInitialize();
            f->definition = std::make_unique<XDorvanDeviceDefinition>();
            auto element = juce::parseXML ("<DEFINITION ID=\"700100\" NAME=\"DEF\" " + attributes + "/>");
            f->definition->XloadXML (element.get());
            f->proxy->XsetDeviceDefinitionCache (f->definition.get());
            f->proxy->XsetOnlineFlag (online);
            if (kind == Kind::wallPanel)
                f->device = std::make_unique<XDorvanDraskIOPhysicalDevice> (f->proxy.get());
            else
                f->device = std::make_unique<XDorvanDSPPhysicalDevice> (f->proxy.get());
            f->device->XobjectInitialize();
            found.push_back (std::move (f));
            return *found.back();
        }

        // The control requests device i received, keep-alives and the device information left out.
        std::vector<std::string> requests (int i) const
        {
            std::vector<std::string> result;
            for (const auto& frame : farm.controlFrames (i))
                if (frame.rfind (S::ESC + "KeepAlive", 0) != 0 && frame.rfind (S::ESC + "DevInfo", 0) != 0)
                    result.push_back (frame);
            return result;
        }

        // Requests device i received whose text holds the part.
        size_t countRequests (int i, const std::string& part) const
        {
            size_t n = 0;
            for (const auto& r : requests (i))
                n += r.find (part) != std::string::npos ? 1 : 0;
            return n;
        }

        void clickTab (D& d, int tab)
        {
            window->click (*d.getTabbedButtonBar().getTabButton (tab));
            morixtest::settle();
        }

        // The screen drawn alone.
        static juce::Image drawn (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

        // Whether any pixel of the area has exactly the colour.
        static bool hasColour (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 argb)
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (image.getPixelAt (x, y).getARGB() == argb)
                        return true;
            return false;
        }

        // Whether some pixel of the area differs from the colour.
        static bool drawnOn (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 background)
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (image.getPixelAt (x, y).getARGB() != background)
                        return true;
            return false;
        }

        // Saved under MORIX_SCREENSHOT_DIR when it is set, else in the test's home.
        static void saveScreenshot (const juce::Image& image, const juce::String& name)
        {
            const auto chosen = juce::SystemStats::getEnvironmentVariable ("MORIX_SCREENSHOT_DIR", {});
            auto folder = chosen.isNotEmpty() ? juce::File (chosen) : morixtest::testHome().getChildFile ("screenshots");
            folder.createDirectory();
            auto file = folder.getChildFile (name);
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat png;
            EXPECT_TRUE (out.openedOk() && png.writeImageToStream (image, out)) << file.getFullPathName();
        }

        FakeClock clock;
        morixtest::LogFileCapture log { 1 };
        morixtest::fakes::ScopedDefinitions definitions { cardLibraries() };
        FakeDorvanFarm farm { 6 };
        std::unique_ptr<S::TestService> service;
        Discovery discovery;
        std::vector<std::unique_ptr<Found>> found;
    };
}
