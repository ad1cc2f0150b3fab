// Feeds arbitrary bytes as the files of the fixed-panel processor, against
// the embedded control-config data and a device whose every parameter has a
// proxy (filed once; writes are taken, never sent; sleeps return at once):
//   first byte % 3 == 0: the rest as a preset file (".dpr") loaded into the
//       device;
//   first byte % 3 == 1: the rest, after a mapping whose length and entries
//       come from the next bytes, as a speaker-parameter file (".spa"): its
//       channel list read, then imported with the mapping;
//   first byte % 3 == 2: the rest as "DeviceLinks.xml": loaded, saved, and
//       the saved file loaded into a fresh list, which must hold the same
//       links.
// Nothing may crash, leak, overflow or hang.
#include "core/app/XClock.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "core/app/XResources.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/data/XDeviceLinks.h"
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <vector>

namespace
{
    constexpr juce::int64 kDevice = 0x5EED;

    void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "failed: %s\n", what);
            std::abort();
        }
    }

    // A maker's proxy that keeps what it is handed and queues nothing.
    class HeldProxy : public XDSPBernowProxy
    {
    public:
        HeldProxy (const juce::var& initial, int dataTypeCode)
        {
            value = initial;
            dataType = dataTypeCode;
        }

    protected:
        bool xqueueWriteJob() override { return true; }
    };

    void forEachControl (const juce::XmlElement& element, const std::function<void (const juce::XmlElement&)>& visit)
    {
        if (element.hasTagName ("DSP_CONTROL"))
            visit (element);
        for (auto* child : element.getChildIterator())
            forEachControl (*child, visit);
    }

    // Never destroyed, so that the clean-up at exit still finds it.
    juce::File& dataFolder()
    {
        static juce::File* folder = [] {
            auto* made = new juce::File (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                             .getChildFile ("morix-fuzz-fixed-panel-" + juce::String ((int) ::getpid())));
            made->deleteRecursively();
            require (made->createDirectory().wasOk(), "data folder");
            std::atexit ([] { dataFolder().deleteRecursively(); });
            XSystemSettings::XgetSystemSettings().dataFolder.set (made->getFullPathName());
            return made;
        }();
        return *folder;
    }

    XControlDSPData& data()
    {
        static XControlDSPData* loaded = [] {
            XClock::Hooks hooks;
            hooks.sleep = [] (int) {};
            XClock::XsetHooks (hooks);

            auto* made = XControlDSPData::getInstance();
            require (made != nullptr, "the embedded data loads");

            int size = 0;
            const char* bytes = XResources::XgetNamedResource (XControlDSPData::XRESOURCE_NAME, size);
            const auto document = XUtility::XreadXmlData (bytes, (size_t) size, "fuzz");
            require (document != nullptr, "the embedded document parses");
            int n = 0;
            forEachControl (*document, [&n] (const juce::XmlElement& control)
            {
                XDSPControlEntry entry;
                entry.XloadXML (&control);
                std::unique_ptr<XDSPBernowParameterID> id (entry.XcreateParameterIDForDevice (kDevice));
                auto& manager = XDSPProxyManager::getInstance();
                if (manager.XfindDSPProxy (kDevice, id->XgetPackedID()) != nullptr)
                    return;
                const bool block = entry.XgetMT() == 5 || entry.XgetProcessorType() == 2;
                manager.XfileDSPProxy (kDevice, id->XgetPackedID(),
                                       std::make_unique<HeldProxy> (block ? juce::var (juce::MemoryBlock ("ab", 2)) : juce::var (n++),
                                                                    block ? 4 : 0));
            });
            return made;
        }();
        return *loaded;
    }

    juce::File writeInput (const char* name, const uint8_t* bytes, size_t size)
    {
        auto file = dataFolder().getChildFile (name);
        require (file.replaceWithData (bytes, size), "input written");
        return file;
    }

    // The linked entries of the list: (device, direction, channel, group).
    std::vector<std::vector<juce::int64>> linkedEntries()
    {
        std::vector<std::vector<juce::int64>> result;
        auto& links = XDeviceLinks::getInstance();
        for (int i = 0; i < links.XgetNumEntries(); ++i)
            if (const auto* entry = links.XgetEntry (i); entry->XisLinked())
                result.push_back ({ entry->XgetDeviceID(), entry->XgetDirection(), entry->XgetChannel(), entry->XgetLinkGroup() });
        return result;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    auto& fixed = data();
    const int mode = bytes[0] % 3;
    ++bytes;
    --size;

    if (mode == 0)
    {
        const auto file = writeInput ("input.dpr", bytes, size);
        fixed.XloadPresetXML (kDevice, file.getFullPathName());
    }
    else if (mode == 1)
    {
        juce::Array<int> mapping;
        const size_t entries = size == 0 ? 0 : bytes[0] % 8;
        size_t used = size == 0 ? 0 : 1;
        for (size_t i = 0; i < entries && used < size; ++i)
            mapping.add ((int) (int8_t) bytes[used++]);
        const auto file = writeInput ("input.spa", bytes + used, size - used);
        juce::Array<int> channels;
        juce::StringArray names;
        const int count = fixed.XreadSpeakParameterChannels (file.getFullPathName(), channels, names);
        require (count == channels.size() && count == names.size(), "one name beside each number");
        fixed.XloadSpeakParameter (kDevice, file.getFullPathName(), mapping);
    }
    else
    {
        writeInput (XDeviceLinks::XFILE_NAME, bytes, size);
        XDeviceLinks::deleteInstance();
        XDeviceLinks::getInstance().XloadDeviceLinksXML();
        const auto read = linkedEntries();
        require (XDeviceLinks::getInstance().XsaveDeviceLinksXML(), "the links save");
        XDeviceLinks::deleteInstance();
        XDeviceLinks::getInstance().XloadDeviceLinksXML();
        require (linkedEntries() == read, "the saved links read back the same");
        XDeviceLinks::deleteInstance();
    }
    return 0;
}
