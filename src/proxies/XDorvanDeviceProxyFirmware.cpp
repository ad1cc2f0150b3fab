// The network firmware upgrade of XDorvanDeviceProxy: the image is uploaded
// to the proxy's upload path, downloaded again and compared byte for byte,
// and only then is the device told to run it (the run names the fixed path
// whatever the upload path). The device keeps its old firmware on every
// failure; a partly uploaded file is overwritten by the next attempt.
#include "core/util/XUtility.h"
#include "net/XBernowFirmware.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "records/XDorvanDeviceID.h"
#include <vector>

namespace
{
    // The image kinds taken here: the current family's and the touch panels' packages.
    constexpr int kTouchPanelPackage = 3;

    void logErrorDorvanDeviceProxyFirmware (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XDorvanDeviceProxy::xloadDeviceFirmware: " + text);
    }

    // Clears the push flag on every return once the upgrade started.
    struct PushFlag
    {
        explicit PushFlag (XDeviceProxy& p) : proxy (p) { proxy.XsetPushInProgress (true); }
        ~PushFlag() { proxy.XsetPushInProgress (false); }
        XDeviceProxy& proxy;
    };
}

bool XDorvanDeviceProxy::xloadDeviceFirmware (XBernowFirmware* firmware)
{
    if (firmware == nullptr)
    {
        logErrorDorvanDeviceProxyFirmware ("Null firmware data passed in!");
        return false;
    }
    if (firmware->XgetType() != XBernowFirmware::XFIRMWARE_TYPE_DORVAN && firmware->XgetType() != kTouchPanelPackage)
    {
        logErrorDorvanDeviceProxyFirmware ("Invalid firmware type.");
        return false;
    }
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
    {
        logErrorDorvanDeviceProxyFirmware ("Invalid Device ID object");
        return false;
    }
    const auto length = (juce::int32) firmware->XgetImageSize();
    if (length <= 0)
    {
        logErrorDorvanDeviceProxyFirmware ("Invalid buffer size!");
        return false;
    }

    XsetProgressSteps (2, 0);
    const PushFlag push (*this);

    auto* service = xgetDorvanService();
    if (service == nullptr)
    {
        logErrorDorvanDeviceProxyFirmware ("error loading device firmware!");
        return false;
    }
    const auto failure = xsendFirmwareImages (*service, record,
                                              { { xfirmwareUploadPath, firmware->XgetImageData(), length,
                                                  "Validation error at positoin :" } });
    if (failure.isNotEmpty())
    {
        logErrorDorvanDeviceProxyFirmware (failure);
        return false;
    }

    if (! service->XrunDeviceFirmwareUpgrade (record))
    {
        logErrorDorvanDeviceProxyFirmware ("error sending upgrade run command!");
        return false;
    }
    xsendAction (XACTION_UPGRADING);
    return true;
}

juce::String XDorvanDeviceProxy::xsendFirmwareImages (XDorvanService& service, const XDeviceID* record,
                                                     const std::vector<XFirmwareImage>& images)
{
    // Every image is on the device before the first comparison.
    std::vector<juce::MemoryBlock> readBacks (images.size());
    for (size_t i = 0; i < images.size(); ++i)
    {
        const auto& image = images[i];
        readBacks[i].setSize ((size_t) image.length);
        if (! service.XloadDeviceFile (record, image.path, image.data, image.length)
            || ! service.XreadDeviceFile (record, image.path, readBacks[i].getData(), image.length))
            return "error loading device firmware!";
    }
    for (size_t i = 0; i < images.size(); ++i)
    {
        const auto& image = images[i];
        const auto* sent = static_cast<const juce::uint8*> (image.data);
        const auto* read = static_cast<const juce::uint8*> (readBacks[i].getData());
        for (juce::int32 p = 0; p < image.length; ++p)
            if (sent[p] != read[p])
                return juce::String (image.validation) + juce::String (p) + " value:" + juce::String ((int) sent[p])
                     + " device value:" + juce::String ((int) read[p]);
    }
    return {};
}
