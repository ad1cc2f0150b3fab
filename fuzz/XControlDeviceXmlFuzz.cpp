// Controller design files from outside bytes: the bytes are written as a
// file and read by a touch-panel controller (its panels and their controls
// included). A file that is not a design gives a clear false; a design that
// loads must write an element that reads back and writes the same text again
// (a hash or password from the file cannot break the element).
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "devices/XDorvanControlDevice.h"
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    juce::File& inputFile()
    {
        static juce::File file = juce::File::createTempFile ("control_device.xml");
        return file;
    }

    void setUp()
    {
        XStartupObjects::XbuildProcessObjects();
        auto& settings = XSystemSettings::XgetSystemSettings();
        settings.logToFile = false;
        XUtility::XsetLogThreshold (0);
    }

    std::unique_ptr<XDorvanControlDevice> makeDevice()
    {
        auto device = std::make_unique<XDorvanControlDevice>();
        device->XobjectInitialize();
        // Reading a file never reaches the network devices here.
        device->XdisableMapOnLoad();
        return device;
    }

    juce::String saved (XDorvanControlDevice& device)
    {
        juce::MemoryOutputStream out;
        require (device.XsaveXML (out, true, 0, false));
        return out.toString();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static const bool ready = [] { setUp(); return true; }();
    (void) ready;

    auto& file = inputFile();
    file.deleteFile();
    require (file.appendData (data, size));

    auto device = makeDevice();
    if (! device->XloadDorvanControlDeviceXML (file))
        return 0;

    const auto first = saved (*device);
    auto element = XUtility::XreadXmlText ("<BERNOW>" + first + "</BERNOW>", "fuzz");
    require (element != nullptr);
    auto* deviceElement = element->getChildByName ("DORVAN_CONTROL_DEVICE");
    require (deviceElement != nullptr);
    auto again = makeDevice();
    require (again->XloadXML (*deviceElement));
    const auto second = saved (*again);
    auto reread = XUtility::XreadXmlText ("<BERNOW>" + second + "</BERNOW>", "fuzz");
    require (reread != nullptr);
    auto third = makeDevice();
    require (third->XloadXML (*reread->getChildByName ("DORVAN_CONTROL_DEVICE")));
    require (saved (*third) == second);
    return 0;
}
