#pragma once
// The network view over the real physical device manager: devices of a
// chosen class over the shared fake proxies (recording the remote commands
// they are asked for) are handed to the manager, whose posted notices make
// the display's tiles; message boxes are answered by a script; listeners
// record what the display and the panel tell them.
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "proxies/XDanteDeviceProxyManager.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include <type_traits>
#include "support/LogFileCapture.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XNetworkViewDisplay.h"
#include "ui/views/XNVDeviceGUIComponent.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace nvviewtest
{
    using morixtest::fakes::ProxyCommandRecorder;

    // The display's notices as lines: "selected 1", "design <name> x y", "panel <name> x y".
    struct RecordingDisplayListener : XNetworkViewDisplayListener
    {
        RecordingDisplayListener (std::vector<std::string>& journal, std::string tag) : lines (journal), name (std::move (tag)) {}
        void XnetworkViewSelectionChanged (bool selected) override
        {
            lines.push_back (name + " selected " + (selected ? "1" : "0"));
        }
        void XnetworkViewShowDesignRequest (XPhysicalDevice* d, int x, int y) override
        {
            lines.push_back (name + " design " + d->XgetName().toStdString() + " " + std::to_string (x) + " " + std::to_string (y));
        }
        void XnetworkViewOpenControlPanelRequest (XPhysicalDevice* d, int x, int y) override
        {
            lines.push_back (name + " panel " + d->XgetName().toStdString() + " " + std::to_string (x) + " " + std::to_string (y));
        }
        std::vector<std::string>& lines;
        std::string name;
    };

    struct Placed
    {
        XPhysicalDevice* device = nullptr;
        XDeviceProxy* proxy = nullptr;
        ProxyCommandRecorder* recorder = nullptr;
    };

    class NetworkViewFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r.message.toStdString());
                return 1;
            });
            savedAddresses = XSystemSettings::XgetSystemSettings().localAddresses.get();
        }

        void TearDown() override
        {
            display.reset();
            // The manager deletes its devices before their proxies go.
            XPhysicalDeviceManager::deleteInstance();
            // The removal of an offline device asks every family's proxy manager.
            XKovraDeviceProxyManager::deleteInstance();
            XDanteDeviceProxyManager::deleteInstance();
            XHalvorinDeviceProxyManager::deleteInstance();
            XDorvanDeviceProxyManager::deleteInstance();
            morixtest::runMessageLoopFor (10);
            proxies.clear();
            definitions.clear();
            XDialogs::XresetResponder();
            XSystemSettings::XgetSystemSettings().localAddresses.set (savedAddresses);
        }

        XNetworkViewDisplay& makeDisplay (int width = 1000, int height = 600)
        {
            display = std::make_unique<XNetworkViewDisplay>();
            display->XsetDisplayArea (width, height);
            return *display;
        }

        // The current family's proxies keep the current family's record.
        template <class Proxy>
        static XDeviceID* record (juce::uint64 id, const juce::String& name)
        {
            XDeviceID* r = nullptr;
            if constexpr (std::is_base_of_v<XDorvanDeviceProxy, Proxy>)
                r = new XDorvanDeviceID();
            else
                r = new XHalvorinDeviceID();
            r->XsetDeviceID (id);
            r->XsetName (name);
            r->XsetModelName ("HX-8");
            return r;
        }

        // A device of class Device over a fake proxy of class Proxy (which
        // owns the record), handed to the manager; its tile follows once the
        // manager's notice has arrived.
        template <class Device, class Proxy>
        Placed place (juce::uint64 id, const juce::String& name, bool online = false)
        {
            auto* p = new Proxy (record<Proxy> (id, name));
            p->XobjectInitialize();
            if (auto* family = dynamic_cast<XHalvorinDeviceProxy*> (p))
            {
                definitions.push_back (std::make_unique<XDorvanDeviceDefinition>());
                auto element = juce::parseXML ("<DEFINITION ID=\"700100\" NAME=\"DEF\"/>");
                definitions.back()->XloadXML (element.get());
                family->XsetDeviceDefinitionCache (definitions.back().get());
            }
            proxies.emplace_back (p);
            p->XsetOnlineFlag (online);
            auto* d = new Device (p);
            d->XobjectInitialize();
            EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (id, d));
            morixtest::runMessageLoopFor (20);
            return { d, p, p };
        }

        XNVDeviceGUIComponent* tileOf (const Placed& placed) const
        {
            const auto tiles = display->XgetTilesOf (placed.device);
            return tiles.size() == 1 ? tiles[0] : nullptr;
        }

        std::unique_ptr<XNetworkViewDisplay> display;
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;
        std::vector<std::unique_ptr<XDorvanDeviceDefinition>> definitions;
        std::vector<std::string> boxes;
        std::vector<std::string> lines;
        juce::StringArray savedAddresses;
    };
}
