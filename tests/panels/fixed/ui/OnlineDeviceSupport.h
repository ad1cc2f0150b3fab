#pragma once
// The front panel's device on the network: the loopback FakeDorvanDevice,
// filed with the main-family proxy manager under the panel's device id, so
// that commands sent with its record reach it through the process-wide
// current-family service. File choosers and blocking boxes are answered by
// the test's scripts; the settings' last-used folder starts in a folder of
// the test's own.
#include "FrontPanelSupport.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "records/XDorvanDeviceID.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeDorvanDevice.h"
#include <optional>
#include <string>

namespace frontpanel
{
    inline const std::string ESC = "\x1b";
    inline const std::string CR = "\r";
    inline const std::string NUL (1, '\0');

    inline std::string setFrame (const std::string& name, const std::string& value)
    {
        return ESC + "Set " + name + ":" + value + CR;
    }
    inline std::string setStrFrame (const std::string& name, const std::string& value)
    {
        return ESC + "SetStr " + name + ":" + value + NUL + CR;
    }

    class OnlineFixture : public Fixture
    {
    protected:
        OnlineFixture()
        {
            root.createDirectory();
            // Saves go through a temporary file in the data folder.
            savedDataFolder = XSystemSettings::XgetSystemSettings().dataFolder.get();
            XSystemSettings::XgetSystemSettings().dataFolder.set (root.getFullPathName());
            service = XDorvanService::getInstance();
            if (service != nullptr)
                service->XcreateNetworkClients();
            root.getChildFile ("start").createDirectory();
            XSystemSettings::XgetSystemSettings().browseFolder = startFolder().getFullPathName();
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r)
            {
                boxes.push_back (r);
                if (onBox)
                    onBox (r);
                return 1;
            });
            XDialogs::XsetFileResponder ([this] (const XDialogs::FileRequest& r)
            {
                choosers.push_back (r);
                return nextChoice;
            });
        }

        ~OnlineFixture() override
        {
            XDialogs::XresetResponder();
            if (filed)
                XDorvanDeviceProxyManager::getInstance()->xremoveDeviceProxy (kDevice);
            if (service != nullptr)
                service->XdeleteNetworkClients();
            XSystemSettings::XgetSystemSettings().dataFolder.set (savedDataFolder);
            root.deleteRecursively();
        }

        // Files the fake as the device of kDevice: 127.0.0.1 and its control port.
        void fileDevice()
        {
            auto* record = new XDorvanDeviceID();
            record->XsetDeviceID (kDevice);
            const juce::uint8 ip[4] { 127, 0, 0, 1 };
            record->XsetIPAddress (ip);
            record->XsetControlPort ((juce::uint32) fake.controlPort());
            record->XsetUpdatePort ((juce::uint32) fake.updatePort());
            record->XsetName ("Ostra");
            filed = XDorvanDeviceProxyManager::getInstance()->xaddDeviceProxy (
                kDevice, "Ostra", new morixtest::fakes::FakeDorvanDSPDeviceProxy (record));
        }

        // The control frames the device received, keep-alives left out.
        std::vector<std::string> commands() const
        {
            std::vector<std::string> found;
            for (auto& frame : fake.controlFrames (0))
                if (frame.rfind (ESC + "KeepAlive", 0) != 0)
                    found.push_back (frame);
            return found;
        }

        // Notes the number of commands at every value handed to the device's parameters.
        std::vector<size_t>& noteHandOvers()
        {
            for (auto* proxy : device->proxies())
                proxy->onHanded = [this] { handOvers.push_back (commands().size()); };
            return handOvers;
        }

        juce::File startFolder() const { return root.getChildFile ("start"); }
        juce::File fileIn (const juce::String& sub, const juce::String& name) const
        {
            auto dir = root.getChildFile (sub);
            dir.createDirectory();
            return dir.getChildFile (name);
        }
        juce::String browseFolder() const { return XSystemSettings::XgetSystemSettings().browseFolder.get(); }

        FakeDorvanDevice fake;
        XDorvanService* service = nullptr;
        juce::String savedDataFolder;
        bool filed = false;
        juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("frontpanel", "");
        std::vector<XDialogs::Request> boxes;
        std::function<void (const XDialogs::Request&)> onBox;
        std::vector<XDialogs::FileRequest> choosers;
        std::optional<juce::File> nextChoice;
        std::vector<size_t> handOvers;
    };
}
