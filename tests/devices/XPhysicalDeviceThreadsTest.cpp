// Physical devices made on a network thread (as the physical device manager
// makes them), and a firmware image queued on a real proxy worker that
// outlives the device that made it.
#include "PhysicalDeviceTestSupport.h"
#include "core/object/XObjectFactory.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "net/FirmwareTestSupport.h"
#include "net/XDorvanFirmware.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XProxyProcessorPool.h"
#include <gtest/gtest.h>
#include <atomic>

using namespace physicaltest;
using namespace firmwaretest;

namespace
{
    std::unique_ptr<XDorvanDeviceDefinition> definitionWithBootID (int bootId)
    {
        auto made = std::make_unique<XDorvanDeviceDefinition>();
        auto element = juce::parseXML ("<DEFINITION ID=\"700300\" NAME=\"T\" BOOT_ID=\"" + juce::String::formatted ("0x%04x", bootId) + "\"/>");
        made->XloadXML (element.get());
        return made;
    }

    // Command 23 waits on the worker until released, then checks its image.
    class SlowUploadProxy : public XDorvanDSPDeviceProxy
    {
    public:
        using XDorvanDSPDeviceProxy::XDorvanDSPDeviceProxy;
        using XDorvanDSPDeviceProxy::XperformRemoteCommand;

        bool XperformRemoteCommand (int command, XArg image) override
        {
            if (command != 23)
                return XDorvanDSPDeviceProxy::XperformRemoteCommand (command, image);
            started.signal();
            release.wait (20000);
            auto* firmware = dynamic_cast<XDorvanFirmware*> (image.getObject());
            imageWhole = firmware != nullptr && firmware->XgetImage() == expected;
            references = firmware != nullptr ? firmware->getReferenceCount() : 0;
            return true;
        }

        juce::MemoryBlock expected;
        juce::WaitableEvent started, release;
        std::atomic<bool> imageWhole { false };
        std::atomic<int> references { 0 };
    };

    // Makes a device of the type for the proxy on its own thread, holding
    // the message-thread lock as the proxy managers do when they report.
    class MakerThread : public juce::Thread
    {
    public:
        MakerThread (int type, XDeviceProxy* p) : juce::Thread ("DeviceMaker"), typeId (type), proxy (p) {}
        void run() override
        {
            const juce::MessageManagerLock lock (this);
            if (! lock.lockWasGained())
                return;
            made.reset (XBaseObject::XcreateObject (typeId, nullptr, proxy));
        }
        const int typeId;
        XDeviceProxy* const proxy;
        std::unique_ptr<XBaseObject> made;
    };
}

TEST (XPhysicalDeviceThreads, DevicesMadeOnANetworkThreadFollowTheirProxyOnTheMessageThread)
{
    std::vector<std::string> journal;
    RecordingListener listener (journal);
    XDorvanDSPDeviceProxy proxy (dorvanRecord (21, "Threaded"));
    proxy.XobjectInitialize();

    MakerThread maker (320008, &proxy);
    maker.startThread();
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! maker.isThreadRunning(); }, 10000));
    ASSERT_NE (maker.made, nullptr);
    auto* device = dynamic_cast<XDorvanDSPPhysicalDevice*> (maker.made.get());
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetName(), "Threaded");

    // The proxy changes on a worker; its messages reach the device on the message thread.
    device->XaddStatusListener (&listener);
    std::thread worker ([&] { proxy.XsetStatusValue (1); });
    worker.join();
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! journal.empty(); }, 5000));
    EXPECT_EQ (journal, Lines { "status 1" });
    maker.made.reset();
    EXPECT_EQ (journal, (Lines { "status 1", "deleted" }));
}

TEST (XPhysicalDeviceThreads, AnImageOnARealWorkerOutlivesTheDevice)
{
    morixtest::LogFileCapture log;
    const auto definition = definitionWithBootID (0x5020);
    SlowUploadProxy proxy (dorvanRecord (22, "Slow"));
    proxy.XobjectInitialize();
    proxy.XsetDeviceDefinitionCache (definition.get());
    proxy.XsetOnlineFlag (true);
    proxy.expected = zipOf ({ { "cpu.img", makeImage (0x5020, 4096) } });
    const auto path = writeTestFile ("fw.zip", proxy.expected).getFullPathName();

    {
        XDorvanDSPPhysicalDevice device (&proxy);
        juce::String error;
        ASSERT_TRUE (device.XupgradeFirmware (4, 1, path, error)) << error;
        ASSERT_TRUE (proxy.started.wait (20000));
    }
    // The device and its reference are gone; the worker still holds the image.
    proxy.release.signal();
    auto& pool = XProxyProcessorPool::getInstance();
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&]
    {
        pool.timerCallback();
        return pool.XgetNumBusyProcessors() == 0;
    }, 20000));
    EXPECT_TRUE (proxy.imageWhole);
    EXPECT_EQ (proxy.references.load(), 1);   // the worker's own
    EXPECT_EQ (errorLines (log), Lines {});
}
