/*
 * Takes the user from a menu choice to an image file and passes that file on to the device. Each
 * of the three Xrun functions picks a file pattern, calls XchooseFirmwareFile, checks that the
 * file exists and gives its full path to XNVDeviceOperations. A cancelled chooser ends them
 * silently, while a missing file is logged. The two upgrade functions report through
 * reportUpgrade, whereas the recovery shows a box only for a refusal.
 */
#include "ui/views/XNVFirmwareActions.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "devices/XPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVDeviceOperations.h"

namespace
{
    constexpr int kChooserTitle = 215;           // "Please select the firmware file to upgrade to"
    constexpr int kTouchPanelNotice = 209;       // after an Android package was started
    constexpr int kRecoveryQuestion = 328;
    constexpr int kAndroidType = 3;

    void debugLineNVFirmwareActions (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_DEBUG, text);
    }

    // The device's answer: its refusal in a warning box; a started Android
    // package the notice to finish on the touch panel.
    void reportUpgrade (bool started, int firmwareType, const juce::String& error)
    {
        // The error text matters only when the start failed; a successful start is silent except
        // for type 3.
        if (! started)
            XshowWarningOkCancelBox (error);
        else if (firmwareType == kAndroidType)
            XshowInformationBox (XgetMessageText (kTouchPanelNotice));
    }
}

namespace XNVFirmwareActions
{
    // Existence is not checked here; the callers do that themselves before using the path.
    std::optional<juce::File> XchooseFirmwareFile (const juce::String& pattern)
    {
        auto& settings = XSystemSettings::XgetSystemSettings();
        XDialogs::FileRequest request;
        request.title = XgetMessageText (kChooserTitle);
        request.startFolder = juce::File (settings.browseFolder.get());
        request.pattern = pattern;
        request.save = false;
        auto chosen = XDialogs::XchooseFile (request);
        // A cancelled choice leaves the remembered folder as it was.
        if (chosen.has_value())
            settings.browseFolder = chosen->getParentDirectory().getFullPathName();
        return chosen;
    }

    void XrunFirmwareUpdate (XPhysicalDevice& device, const char* owner, bool acceptsType4)
    {
        const juce::String prefix = juce::String (owner) + "->XmodalDialogResultCallback ";
        const int type = XNVDeviceOperations::XgetFirmwareTypeCode (&device);
        juce::String pattern;
        // The type is settled before the chooser opens, so the user is not asked for a file that
        // would then be turned down. With acceptsType4 false, type 4 ends at the second test and
        // type 5 at the third; with it true, type 4 passes both and gets "*.zip".
        if (type == 0)
        {
            debugLineNVFirmwareActions (prefix + "FW Type NONE. Skip operation");
            return;
        }
        if (type == 4 && ! acceptsType4)
        {
            debugLineNVFirmwareActions (prefix + "Invalid firmware type. Skip operation");
            return;
        }
        if (type > 4 || type < 0)
        {
            debugLineNVFirmwareActions (prefix + "Unknow fw type : " + juce::String (type));
            return;
        }
        pattern = type == 1 ? "*.img" : "*.zip";

        const auto chosen = XchooseFirmwareFile (pattern);
        if (! chosen.has_value())
            return;
        if (! chosen->existsAsFile())
        {
            debugLineNVFirmwareActions (prefix + "Cannot locate firmware file: " + chosen->getFileName());
            return;
        }
        juce::String error;
        // Kind 1 is fixed here; XrunKindUpgrade is the way to the other kinds.
        const bool started = XNVDeviceOperations::XupgradeFirmware (&device, type, 1, chosen->getFullPathName(), error);
        reportUpgrade (started, type, error);
    }

    void XrunKindUpgrade (XPhysicalDevice& device, int upgradeKind)
    {
        // The type refuses nothing in this function: it goes to the device with the kind and
        // decides whether the touch-panel notice follows.
        const int type = XNVDeviceOperations::XgetFirmwareTypeCode (&device);
        const auto chosen = XchooseFirmwareFile (upgradeKind == 3 ? "*.xfw" : "*.zip");
        if (! chosen.has_value())
            return;
        if (! chosen->existsAsFile())
        {
            debugLineNVFirmwareActions ("XNVDorvanDSPDeviceGUIComponent->XmodalDialogResultCallback Cannot locate firmware file: " + chosen->getFileName());
            return;
        }
        juce::String error;
        const bool started = XNVDeviceOperations::XupgradeFirmware (&device, type, upgradeKind, chosen->getFullPathName(), error);
        reportUpgrade (started, type, error);
    }

    void XrunNetworkRecovery (XPhysicalDevice& device, int recoveryKind, const juce::String& logPrefix)
    {
        // The recovery asks its own question, while the two functions above leave any question to
        // their callers.
        if (! XshowQuestionOkCancelBox (XgetMessageText (kRecoveryQuestion)))
            return;
        const auto chosen = XchooseFirmwareFile ("*.xfw");
        if (! chosen.has_value())
            return;
        if (! chosen->existsAsFile())
        {
            debugLineNVFirmwareActions (logPrefix + "Cannot locate firmware recovery file: " + chosen->getFileName());
            return;
        }
        juce::String error;
        if (! XNVDeviceOperations::XrecoverFirmware (&device, recoveryKind, chosen->getFullPathName(), error))
            XshowWarningOkCancelBox (error);
    }
}
