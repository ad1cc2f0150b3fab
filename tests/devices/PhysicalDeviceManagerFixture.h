#pragma once
// The physical device manager over stand-in proxy managers, with the data
// folder in the test's HOME and a listener that writes what it is told.
#include "PhysicalDeviceTestSupport.h"
#include "devices/XPhysicalDeviceListener.h"
#include "devices/XPhysicalDeviceManager.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeProxyManagers.h"
#include <gtest/gtest.h>
#include <atomic>

namespace physicaltest
{
    // "added 7", "updated 7", "removed 7" (the id, or the name when the
    // device has left its proxy); notes whether every call came on the
    // message thread.
    struct DeviceListJournal : XPhysicalDeviceListener
    {
        DeviceListJournal (Lines& j, std::string t) : journal (j), tag (std::move (t)) {}

        void note (const char* what, XPhysicalDevice* device)
        {
            if (! juce::MessageManager::existsAndIsCurrentThread())
                offMessageThread = true;
            const auto id = device->XgetDeviceID64();
            journal.push_back (tag + what + " " + (id != 0 ? std::to_string (id) : device->XgetName().toStdString()));
        }
        void XphysicalDeviceAdded (XPhysicalDevice* d) override { note ("added", d); }
        void XphysicalDeviceRemoved (XPhysicalDevice* d) override { note ("removed", d); }
        void XphysicalDeviceUpdated (XPhysicalDevice* d) override { note ("updated", d); }

        Lines& journal;
        std::string tag;
        std::atomic<bool> offMessageThread { false };
    };

    class PhysicalDeviceManagerTest : public testing::Test
    {
    protected:
        explicit PhysicalDeviceManagerTest (bool withDante = true) : managers (withDante) {}

        void SetUp() override
        {
            manager = XPhysicalDeviceManager::getInstance();
            manager->XaddDeviceListener (&listener);
            manager->XaddDeviceRemovedListener (&listener);
            for (XDeviceProxyManager* m : proxyManagers())
            {
                m->XaddProxyListener (manager);
                m->XaddProxyRemovedListener (manager);
            }
        }

        void TearDown() override
        {
            morixtest::runMessageLoopFor (10);
            XPhysicalDeviceManager::deleteInstance();
            morixtest::runMessageLoopFor (10);
        }

        std::vector<XDeviceProxyManager*> proxyManagers()
        {
            std::vector<XDeviceProxyManager*> list { managers.dorvan, managers.halvorin, managers.kovra };
            if (managers.danteManager != nullptr)
                list.push_back (managers.danteManager);
            return list;
        }

        juce::File devicesFile() const { return morixtest::testHome().getChildFile ("Devices.xml"); }
        // Delivers what was posted to the message thread.
        static void settle() { morixtest::runMessageLoopFor (20); }

        morixtest::LogFileCapture log { 3 };   // data folder: the test's HOME
        morixtest::fakes::FakeProxyManagers managers;
        XPhysicalDeviceManager* manager = nullptr;
        Lines journal;
        DeviceListJournal listener { journal, "" };
    };
}
