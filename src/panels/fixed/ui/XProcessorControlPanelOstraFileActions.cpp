// The front panel's file actions: FIR coefficients into the device, preset
// files in and out, and the speaker-parameter import dialog. Everything runs
// on the message thread; the choosers and the warning box block it, and so
// do the device's replies and a preset being applied (with the device muted).
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"
#include "panels/fixed/ui/XSpeakerParameterDialog.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    constexpr int MAX_COEFFICIENTS = 4096;
    constexpr int SET_STR = 10;
    constexpr int COEFFICIENT_TITLE = 847;   // "Select the coefficient file"
    constexpr int INFORMATION_TITLE = 83;    // "Application Information"
    constexpr int OK_TEXT = 79;              // "Ok"

    // The chosen file; the settings' last-used folder follows a choice.
    std::optional<juce::File> chooseFileProcessorControlPanelOstraFileActions (const juce::String& title, const juce::String& pattern, bool save)
    {
        auto& settings = XSystemSettings::XgetSystemSettings();
        XDialogs::FileRequest request;
        request.title = title;
        request.startFolder = juce::File (settings.browseFolder.get());
        request.pattern = pattern;
        request.save = save;
        auto chosen = XDialogs::XchooseFile (request);
        if (chosen.has_value())
            settings.browseFolder = chosen->getParentDirectory().getFullPathName();
        return chosen;
    }

    XDeviceID* recordOf (juce::uint64 deviceId)
    {
        return XDorvanDeviceProxyManager::getInstance()->XgetDeviceIDByID (deviceId);
    }

    void setMuteProcessorControlPanelOstraFileActions (XDeviceID* record, const char* value)
    {
        if (record == nullptr)
            return;
        if (auto* service = XDorvanService::getInstance())
            service->XsendTCPCommand (record, "/Dev/Mute", value);
    }
}

void XProcessorControlPanelOstra::XloadFirCoefficients (const juce::String& path)
{
    const auto chosen = chooseFileProcessorControlPanelOstraFileActions (XgetUIText (COEFFICIENT_TITLE), "*", false);
    if (! chosen.has_value())
        return;

    juce::MemoryBlock coefficients;
    juce::String message;
    if (! XUtility::XloadCoefficientFile (*chosen, coefficients, MAX_COEFFICIENTS, message))
    {
        XshowWarningOkCancelBox (message);
        return;
    }

    // A device without record: the service logs its refusal and sends nothing.
    if (auto* service = XDorvanService::getInstance())
        service->XsendTCPStringCommand (recordOf (deviceId), SET_STR, path,
                                        XUtility::XmemoryBlockToHexString (coefficients));
}

void XProcessorControlPanelOstra::XimportPreset()
{
    const auto chosen = chooseFileProcessorControlPanelOstraFileActions ("Please select a preset file", "*.dpr", false);
    if (! chosen.has_value() || data == nullptr)
        return;

    auto* record = recordOf (deviceId);
    setMuteProcessorControlPanelOstraFileActions (record, "1");
    const bool applied = data->XloadPresetXML ((juce::int64) deviceId, chosen->getFullPathName());
    setMuteProcessorControlPanelOstraFileActions (record, "0");

    // Only a file that was applied is reported as imported.
    if (! applied)
    {
        XshowWarningOkCancelBox ("Failed to import preset parameters.");
        return;
    }
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::InfoIcon)
                                      .withTitle (XgetUIText (INFORMATION_TITLE))
                                      .withMessage ("Successfully imported preset parameters.")
                                      .withButton (XgetUIText (OK_TEXT)),
                                  nullptr);
}

void XProcessorControlPanelOstra::XsavePreset()
{
    const auto chosen = chooseFileProcessorControlPanelOstraFileActions ("Please select a preset file to save to.", "*.dpr", true);
    if (! chosen.has_value() || data == nullptr)
        return;
    // Failures are logged by the writer; the name is used as chosen.
    data->XsavePresetXML ((juce::int64) deviceId, chosen->getFullPathName());
}

void XProcessorControlPanelOstra::XimportSpeakerParameters()
{
    auto* dialog = XSpeakerParameterDialog::XgetInstance (0, data, deviceId);
    XlaunchDialogWindow (dialog, "Import Speaker Parameters", true, false, 0);
}
