// Feeds arbitrary bytes as the devices list "Devices.xml": the physical
// device manager reads it through stand-in proxy managers (which make a
// proxy of each family for every new device, as the real ones do for the
// models they know), rewrites it, and a fresh manager reads the rewritten
// file back. Every device of the first read must come back under its id,
// with the same name and record element; nothing may crash, leak or hang.
#include "core/app/XSystemSettings.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "proxies/XDanteDeviceProxyManager.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "records/XDeviceID.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "core/util/XUtility.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unistd.h>

namespace
{
    void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "failed: %s\n", what);
            std::abort();
        }
    }

    XDorvanDeviceDefinition& definition()
    {
        static XDorvanDeviceDefinition made;
        return made;
    }

    template <class Proxy>
    void fileProxy (XDeviceProxyManager& manager, Proxy* proxy)
    {
        proxy->XsetDeviceDefinitionCache (&definition());
        const auto id = proxy->XgetDeviceID()->XgetDeviceID();
        if (manager.xaddDeviceProxy (id, proxy->XgetDeviceID()->XgetName(), proxy))
            manager.xtellProxyAdded (proxy);
    }

    class DorvanStandIn : public XDorvanDeviceProxyManager
    {
    public:
        static void install() { xinstallInstance (new DorvanStandIn()); }
        void XDeviceInfoReceived (juce::uint64 id, XDorvanDeviceID& record, bool online, bool remote) override
        {
            if (XgetDeviceProxy (id) != nullptr)
                return XDorvanDeviceProxyManager::XDeviceInfoReceived (id, record, online, remote);
            record.XsetRemote (remote);
            auto* copy = new XDorvanDeviceID();
            copy->XcopyFrom (record, false);
            fileProxy (*this, new XDorvanDSPDeviceProxy (copy));
        }
    };

    class HalvorinStandIn : public XHalvorinDeviceProxyManager
    {
    public:
        static void install() { xinstallInstance (new HalvorinStandIn()); }
        void XDeviceInfoReceived (juce::uint64 id, XHalvorinDeviceID& record, bool online) override
        {
            if (XgetDeviceProxy (id) != nullptr)
                return XHalvorinDeviceProxyManager::XDeviceInfoReceived (id, record, online);
            auto* copy = new XHalvorinDeviceID();
            copy->XcopyFrom (record, false);
            fileProxy (*this, new XHalvorinDSPDeviceProxy (copy));
        }
    };

    // Never destroyed, so that the clean-up at exit still finds it. In memory
    // (/dev/shm) where there is such a folder: every input saves the list
    // twice through the checked save, whose flush forces the bytes to disk.
    juce::File& dataFolder()
    {
        static juce::File* folder = [] {
            const juce::File memory ("/dev/shm");
            const auto parent = memory.isDirectory() && memory.hasWriteAccess()
                                    ? memory
                                    : juce::File::getSpecialLocation (juce::File::tempDirectory);
            auto* made = new juce::File (parent.getChildFile ("morix-fuzz-devices-list-" + juce::String ((int) ::getpid())));
            made->deleteRecursively();
            require (made->createDirectory().wasOk(), "data folder");
            std::atexit ([] { dataFolder().deleteRecursively(); });
            juce::MessageManager::getInstance();   // this thread is the message thread
            XSystemSettings::XgetSystemSettings().dataFolder.set (made->getFullPathName());
            return made;
        }();
        return *folder;
    }

    // Delivers everything posted so far (the added notices, the proxies' messages).
    void deliverPosted()
    {
        bool reached = false;
        juce::MessageManager::callAsync ([&reached] { reached = true; });
        while (! reached)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
    }

    // Reads the data folder's devices list through a fresh manager and fresh
    // stand-ins, rewrites it, and answers what the rewritten file holds: id ->
    // the element its record wrote. Everything is deleted again afterwards.
    std::map<juce::uint64, juce::String> readAndRewrite (const juce::File& file)
    {
        DorvanStandIn::install();
        HalvorinStandIn::install();
        XKovraDeviceProxyManager::deleteInstance();
        XDanteDeviceProxyManager::deleteInstance();

        auto* manager = XPhysicalDeviceManager::getInstance();
        manager->XregisterWithProxyManagers();
        deliverPosted();
        require (manager->xupdateDeviceListXML(), "rewrite");

        std::map<juce::uint64, juce::String> devices;
        auto root = XUtility::XreadXmlFile (file);
        require (root != nullptr, "the rewritten file parses");
        int lists = 0;
        for (auto* list : root->getChildWithTagNameIterator ("DEVICES"))
        {
            ++lists;
            for (auto* element : list->getChildIterator())
            {
                const auto id = (juce::uint64) std::strtoull (element->getStringAttribute ("ID").toRawUTF8(), nullptr, 10);
                require (manager->XgetPhysicalDevice (id) != nullptr, "every written device is held");
                devices[id] = element->toString (juce::XmlElement::TextFormat().withoutHeader());
            }
        }
        require (lists == 1, "one DEVICES element");
        require ((int) devices.size() == manager->XgetNumDevices(), "every held device is written once");

        XPhysicalDeviceManager::deleteInstance();
        deliverPosted();
        XDorvanDeviceProxyManager::deleteInstance();
        XHalvorinDeviceProxyManager::deleteInstance();
        XKovraDeviceProxyManager::deleteInstance();
        XDanteDeviceProxyManager::deleteInstance();
        return devices;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = dataFolder().getChildFile ("Devices.xml");
    require (file.replaceWithData (data, size), "write the input");
    const auto first = readAndRewrite (file);
    const auto second = readAndRewrite (file);
    require (first == second, "what was read comes back from the rewritten file");
    // Names read from the input (attribute and tag names among them) are
    // pooled by the framework; those no longer used go now rather than at
    // its collection every 30 s, so the pool every name lookup searches stays
    // the size one input makes it.
    juce::StringPool::getGlobalPool().garbageCollect();
    return 0;
}
