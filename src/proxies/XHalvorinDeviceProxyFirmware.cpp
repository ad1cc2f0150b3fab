// The firmware loads of XHalvorinDeviceProxy: over the network (load, read
// back, compare, run), the touch panel's application package, and the hex
// image sent record by record to the device's boot loader over a USB serial line.
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "net/XBernowFirmware.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "proxies/XSerialLink.h"
#include "proxies/XSerialReplyBuffer.h"
#include "records/XHalvorinDeviceID.h"
#include "text/XLocalisedText.h"
#include <memory>
#include <vector>

namespace
{
    constexpr int kNetworkFirmwareProgressText = 623;     // "Loading and Verifying Firmware"
    // Both limits are inclusive: a package of 14 bytes passes, one of 13 is refused.
    constexpr juce::uint32 kMinAndroidPackage = 14;
    constexpr juce::uint32 kMaxAndroidPackage = 40000000;

    // Rows of the message table shown as the USB status.
    enum UsbStatus
    {
        usbUserAborted = 247,
        usbTimeout = 248,
        usbInitializing = 249,
        usbPowerCycle = 250,
        usbPoweredUp = 251,
        usbSending = 252,
        usbSucceeded = 253,
        usbSystemError = 254
    };

    constexpr int kPollMs = 20;
    // The waits below are counted down in steps of kPollMs, so this one lasts 50 polls and the
    // power-cycle wait 6000. Time spent inside a step is not counted, so the real wait can be
    // somewhat longer.
    constexpr int kBootLoaderWaitMs = 1000;
    constexpr int kPowerCycleWaitMs = 120000;
    constexpr int kBootAnswerWaitMs = 4000;
    constexpr int kRecordAnswerWaitMs = 10000;
    constexpr int kBootLoaderBaudRate = 115200;
}

void XHalvorinDeviceProxy::xsetUSBStatus (int messageId, double progress, XAction action)
{
    // Text and progress are stored before the action goes out, so a view that reads them on
    // receiving it finds the new values.
    xsetUSBStatusText (XgetMessageText (messageId), progress);
    xsendAction (action);
}

void XHalvorinDeviceProxy::xsetUSBStatusText (const juce::String& text, double progress)
{
    {
        // The lock covers just the text and is released before the progress is stored, and so
        // before xsetUSBStatus sends its action. No listener runs while it is held.
        const juce::ScopedLock sl (xtextLock);
        xusbStatusText = text;
    }
    xusbProgress = progress;
}

bool XHalvorinDeviceProxy::xbeginUSBUpgrade()
{
    bool idle = false;
    // Test and set are one atomic step, so of two workers calling together one gets true. The
    // winner has to clear the flag when its upgrade ends, or later upgrades stay refused.
    return xusbBusy.compare_exchange_strong (idle, true);
}

// --- network --------------------------------------------------------------------------------------

bool XHalvorinDeviceProxy::xloadDeviceFirmware (XBernowFirmware* firmware)
{
    const juce::String prefix = "XHalvorinDeviceProxy::xloadDeviceFirmware: ";
    if (firmware == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Null firmware data passed in!");
        return false;
    }
    const int kind = firmware->XgetType();
    // Another kind is refused without a log line, before the record or the progress state is
    // touched.
    if (kind != 1 && kind != 2)
        return false;
    const juce::uint16 segment = kind == 1 ? 512 : 4096;
    auto* record = xgetHalvorinRecord();
    if (record == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Invalid Device ID object");
        return false;
    }
    const auto length = (juce::uint32) firmware->XgetImageSize();
    if (length == 0)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Invalid buffer size!");
        return false;
    }

    const auto* image = static_cast<const juce::uint8*> (firmware->XgetImageData());
    // Holds a whole second image, because the comparison starts after the complete read-back.
    std::vector<juce::uint8> readBack (length, 0);
    XsetProgressSteps (2, 0);
    // From here on, each way out has to clear this flag again, the failures included.
    XsetPushInProgress (true);

    auto* service = xgetHalvorinService();
    bool transferred = false;
    // Without a service the transfer counts as failed and leaves through the same exit, so the
    // pointer can be used unchecked for the run request further down.
    if (service != nullptr)
    {
        transferred = kind == 1 ? service->XloadFirmwareToDevice (record, image, length, segment)
                                : service->XloadZipFirmwareToDevice (record, image, length, segment);
        // A failed load is not read back.
        if (transferred)
            transferred = kind == 1 ? service->XreadFirmwareFromDevice (record, readBack.data(), length, segment)
                                    : service->XreadZipFirmwareFromDevice (record, readBack.data(), length, segment);
    }
    if (! transferred)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "error loading device firmware!");
        XsetPushInProgress (false);
        return false;
    }

    // The first differing byte ends the load before the run request, so the device is not told to
    // run an image that does not match what was sent.
    for (juce::uint32 at = 0; at < length; ++at)
    {
        if (image[at] != readBack[at])
        {
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Validation error at positoin :" + juce::String (at)
                                                                  + " value:" + juce::String ((int) image[at])
                                                                  + " device value:" + juce::String ((int) readBack[at]));
            XsetPushInProgress (false);
            return false;
        }
    }

    if (! service->XsendDeviceFirmwareUpgradeRunRequest (record))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "error sending upgrade run command!");
        XsetPushInProgress (false);
        return false;
    }
    // Set once the run request has succeeded, and before the action, so that listeners see the new
    // flag. Unlike the USB load, this method leaves it set on return.
    record->XsetUpgrading (true);
    XsetPushInProgress (false);
    xsendAction (XACTION_UPGRADING);
    return true;
}

bool XHalvorinDeviceProxy::xloadAndroidDeviceFirmware (XBernowFirmware* firmware)
{
    const juce::String prefix = "XHalvorinDeviceProxy::xloadAndroidDeviceFirmware: ";
    if (firmware == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Null firmware data passed in!");
        return false;
    }
    if (firmware->XgetType() != 3)
        return false;
    auto* record = xgetHalvorinRecord();
    if (record == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Invalid Device ID object");
        return false;
    }
    const auto length = (juce::uint32) firmware->XgetImageSize();
    if (length < kMinAndroidPackage || length > kMaxAndroidPackage)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Invalid buffer size!");
        return false;
    }
    auto* service = xgetHalvorinService();
    if (service == nullptr
        || ! service->XloadAndroidFirmwareToDevice (record, "AndroidApp.zip", static_cast<const juce::uint8*> (firmware->XgetImageData()), length))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "error loading Android device firmware!");
        return false;
    }
    // Success here rests on the service's result alone: the package is neither read back nor
    // compared as the network images are.
    record->XsetUpgrading (true);
    return true;
}

// --- USB ------------------------------------------------------------------------------------------

bool XHalvorinDeviceProxy::xloadDeviceUSBFirmware (XBernowFirmware* firmware)
{
    const juce::String prefix = "XHalvorinDeviceProxy::xloadDeviceUSBFirmware: ";
    if (firmware == nullptr || firmware->XgetFirmwareFilePath().isEmpty())
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Null firmware data or null serial port passed in!");
        return false;
    }
    // Taken here, so that two workers cannot both start.
    bool idle = false;
    // A failed exchange returns directly and not through refuse, because the flag then belongs to
    // the other load and must stay set.
    if (! xusbBusy.compare_exchange_strong (idle, true))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + "Loading already in progress! Abort!");
        return false;
    }
    // For use only after the busy flag has been taken: it gives the flag back, and logs unless the
    // line is empty.
    const auto refuse = [this] (const juce::String& line)
    {
        if (line.isNotEmpty())
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, line);
        xusbBusy = false;
        return false;
    };
    if (firmware->XgetType() != 1)
        return refuse ({});
    auto* record = xgetHalvorinRecord();
    if (record == nullptr)
        return refuse (prefix + "Invalid Device ID object");

    // The records must lie within the text, or they would be read past its end.
    const int length = firmware->XgetImageSize();
    int recordCount = 0, recordLength = 0;
    juce::uint8 boot1 = 0, boot2 = 0;
    std::vector<char> image;
    // The order matters: the trailer is read only from a non-empty image, and it fills the counts
    // that the later terms test. The product is formed in 64 bits, since 70000 records of 70000
    // bytes would overflow an int and could slip past the length check.
    const bool valid = length > 0
                       && XUtility::XreadHexTrailer (static_cast<const char*> (firmware->XgetImageData()), length, recordCount,
                                                     recordLength, boot1, boot2)
                       && recordCount > 0 && recordLength > 0 && (juce::int64) recordCount * recordLength <= length;
    if (valid)
    {
        // The caller's image stays as it was; the copy carries the model's name.
        const auto* text = static_cast<const char*> (firmware->XgetImageData());
        image.assign (text, text + length);
    }
    const juce::String baseName = XgetDefinitionBaseName();
    // The validity test comes first because the copy is still empty when it fails, and must not be
    // patched then.
    if (! valid || ! XUtility::XpatchFirmwareText (image.data(), length, recordCount, recordLength, baseName, baseName))
        return refuse (prefix + "Invalid buffer size or invalid buffer data!");

    record->XsetUpgrading (true);
    xsendAction (XACTION_UPGRADING);
    const bool done = xprocessHalvorinUSBFirmwareUpgrade (firmware->XgetFirmwareFilePath(), image.data(), recordCount,
                                                          recordLength, boot1, boot2);
    // Cleared whether the upgrade worked or not. The busy flag follows last, so no second load can
    // start and then have its own upgrading flag cleared here.
    record->XsetUpgrading (false);
    xusbBusy = false;
    return done;
}

// Runs as a polled state machine on the calling thread and returns when the dialogue ends. State 0
// starts it, 1 waits briefly for a device already in its boot loader, 2 waits for a power cycle, 3
// awaits the answer to the boot bytes, 4 sends one record and 5 awaits its answer, going back to 4
// until the last record. The count and length are not checked here: both must be positive and the
// records must lie within the image.
bool XHalvorinDeviceProxy::xprocessHalvorinUSBFirmwareUpgrade (const juce::String& portName, const char* image, int recordCount,
                                                              int recordLength, juce::uint8 bootByte1, juce::uint8 bootByte2)
{
    if (portName.isEmpty() || image == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XHalvorinDeviceProxy::xprocessHalvorinUSBFirmwareUpgrade: Invalid firmware data or serial port");
        return false;
    }
    // Clears a cancel left from an earlier upgrade, which would otherwise end this one on its
    // first pass.
    xusbStopRequest = false;
    std::unique_ptr<XSerialLink> link;
    try
    {
        link = std::make_unique<XSerialLink> (portName, kBootLoaderBaudRate);
        if (! link->XisOpen())
            return false;

        XSerialReplyBuffer received;
        int state = 0, remaining = 0, record = 0;
        // Collected bytes are dropped with each change of state, so an answer already used cannot
        // satisfy the next state as well.
        const auto enter = [&] (int next, int milliseconds)
        {
            state = next;
            remaining = milliseconds;
            received.Xclear();
        };
        // The port is closed before the status is sent, so it is already released when listeners
        // hear of the end.
        const auto end = [&] (int status, double progress, XAction action, bool result)
        {
            XSerialReplyBuffer::Xdrain (link->XgetInput());
            link->Xclose();
            xsetUSBStatus (status, progress, action);
            return result;
        };
        const auto bootStep = [&]
        {
            const juce::uint8 boot[4] { 0x02, bootByte1, bootByte2, 0x03 };
            link->Xsend (boot, 4);
            enter (3, kBootAnswerWaitMs);
        };

        for (;;)
        {
            // Looked at once per pass, so a cancel takes effect between steps and does not cut
            // into a record being sent.
            if (xusbStopRequest.load())
                return end (usbUserAborted, 0.0, XACTION_USB_FAILED, false);
            // State 1 is left out because its expiry leads to the power-cycle prompt, not to a
            // failure. State 4 is left out because it is entered with 0 ms, which is already -20
            // when this test is reached.
            if ((state == 2 || state == 3 || state == 5) && remaining <= 0)
                return end (usbTimeout, 0.0, XACTION_USB_FAILED, false);
            received.XtakeFrom (link->XgetInput());

            switch (state)
            {
                case 0:
                    xsetUSBStatus (usbInitializing, 0.0, XACTION_USB_STATUS);
                    XSerialReplyBuffer::Xdrain (link->XgetInput());
                    enter (1, kBootLoaderWaitMs);
                    record = 0;
                    break;
                case 1:
                    // A device already in its boot loader answers at once.
                    if (received.Xcontains ({ 0x03, 0x03 }))
                        bootStep();
                    else if (remaining <= 0)
                    {
                        // No answer within the first second means the device is not in its boot
                        // loader yet, so the user is asked to power-cycle it and gets two minutes.
                        xsetUSBStatus (usbPowerCycle, 0.0, XACTION_USB_STATUS);
                        enter (2, kPowerCycleWaitMs);
                    }
                    break;
                case 2:
                    if (received.Xcontains ({ 0x03, 0x03 }))
                    {
                        xsetUSBStatus (usbPoweredUp, XgetUSBUpgradeProgress(), XACTION_USB_STATUS);
                        XSerialReplyBuffer::Xdrain (link->XgetInput());
                        bootStep();
                    }
                    break;
                case 3:
                    if (received.Xcontains ({ 0x06, 0x02, 0x03 }))
                        enter (4, 0);
                    break;
                case 4:
                    // Input left over from the previous answer is discarded before sending, or it
                    // could be taken as the answer to this record.
                    XSerialReplyBuffer::Xdrain (link->XgetInput());
                    // Records have a fixed length and lie end to end: with a length of 45, record
                    // 2 starts at byte 90.
                    link->Xsend (image + (juce::int64) record * recordLength, recordLength);
                    enter (5, kRecordAnswerWaitMs);
                    break;
                case 5:
                    // An answer with one of its three bytes missing is accepted too, whereas the
                    // boot answer in state 3 must be complete.
                    if (received.Xcontains ({ 0x06, 0x02, 0x03 }) || received.Xcontains ({ 0x06, 0x03 })
                        || received.Xcontains ({ 0x02, 0x03 }) || received.Xcontains ({ 0x06, 0x02 }))
                    {
                        if (++record == recordCount)
                            return end (usbSucceeded, 1.0, XACTION_USB_DONE, true);
                        // The count has already moved on, so the figure covers answered records:
                        // with 4 records it shows 0.25, 0.5 and 0.75, and the last answer ends the
                        // upgrade with 1.0.
                        xsetUSBStatus (usbSending, (double) record / (double) recordCount, XACTION_USB_STATUS);
                        enter (4, 0);
                    }
                    break;
                default:
                    break;
            }
            XClock::XsleepMs (kPollMs);
            remaining -= kPollMs;
        }
    }
    catch (const std::exception&)
    {
        // The link is still null when its constructor threw. Returning false from here, instead of
        // letting the exception pass, lets the caller go on to clear its upgrading and busy flags.
        if (link != nullptr)
            link->Xclose();
        xsetUSBStatus (usbSystemError, 0.0, XACTION_USB_FAILED);
        return false;
    }
}
