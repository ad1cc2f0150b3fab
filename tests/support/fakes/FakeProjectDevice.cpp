#include "support/fakes/FakeProjectDevice.h"
#include "core/util/XUtility.h"
#include "records/XDeviceID.h"

namespace morixtest::fakes
{
    FakeNetworkDevice::FakeNetworkDevice (juce::uint64 id, const juce::String& name, const juce::String& model)
    {
        auto* record = new XDeviceID();
        record->XsetDeviceID (id);
        record->XsetName (name);
        record->XsetModelName (model);
        proxy = std::make_unique<XDeviceProxy> (record);
        proxy->XobjectInitialize();
        physical = std::make_unique<XPhysicalDevice> (proxy.get());
        physical->XobjectInitialize();
    }

    FakeNetworkDevice::~FakeNetworkDevice()
    {
        physical.reset();
        proxy.reset();
    }

    FakeProjectDevice::FakeProjectDevice (XPhysicalDevice* physicalDevice) : XBaseDevice (physicalDevice)
    {
    }

    void FakeProjectDevice::XobjectInitialize()
    {
        XConnectivityComponent::XobjectInitialize();
        xsetObjectKindBits (XgetObjectKindBits() | 0x1);
    }

    bool FakeProjectDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
    {
        return XUtility::XwriteStringToStream (out, "\n<FAKE_DEVICE")
            && XConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
            && XUtility::XwriteStringToStream (out, "\n</FAKE_DEVICE>");
    }

    void FakeProjectDevice::mapTo (XPhysicalDevice* device)
    {
        if (device != nullptr)
            xmapTo (device, device->XgetDeviceID64());
    }
}
