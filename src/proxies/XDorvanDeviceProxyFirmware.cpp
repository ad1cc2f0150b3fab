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

namespace
{
    // The image kinds taken here: the current family's and the touch panels' packages.
    constexpr int kTouchPanelPackage = 3;

    void logError (const juce::String& text)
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
        logError ("Null firmware data passed in!");
        return false;
    }
    if (firmware->XgetType() != XBernowFirmware::XFIRMWARE_TYPE_DORVAN && firmware->XgetType() != kTouchPanelPackage)
    {
        logError ("Invalid firmware type.");
        return false;
    }
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
    {
        logError ("Invalid Device ID object");
        return false;
    }
    const auto length = (juce::int32) firmware->XgetImageSize();
    if (length <= 0)
    {
        logError ("Invalid buffer size!");
        return false;
    }

    juce::MemoryBlock readBack ((size_t) length);
    XsetProgressSteps (2, 0);
    const PushFlag push (*this);

    auto* service = xgetDorvanService();
    if (service == nullptr || ! service->XloadDeviceFile (record, xfirmwareUploadPath, firmware->XgetImageData(), length)
        || ! service->XreadDeviceFile (record, xfirmwareUploadPath, readBack.getData(), length))
    {
        logError ("error loading device firmware!");
        return false;
    }

    const auto* sent = static_cast<const juce::uint8*> (firmware->XgetImageData());
    const auto* read = static_cast<const juce::uint8*> (readBack.getData());
    for (juce::int32 i = 0; i < length; ++i)
        if (sent[i] != read[i])
        {
            logError ("Validation error at positoin :" + juce::String (i) + " value:" + juce::String ((int) sent[i])
                      + " device value:" + juce::String ((int) read[i]));
            return false;
        }

    if (! service->XrunDeviceFirmwareUpgrade (record))
    {
        logError ("error sending upgrade run command!");
        return false;
    }
    xsendAction (XACTION_UPGRADING);
    return true;
}
