// The design import and export of the Halvorin tile: from a file, from a
// device of the model on the network, and to a file.
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtilityDesignSignature.h"
#include "devices/XBaseDevice.h"
#include "devices/XDSPBaseDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XHalvorinDeviceGUIComponent.h"
#include "ui/views/XNVDeviceOperations.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    // Numbers of the texts fetched through XgetMessageText; they must match the message table, not
    // the order here.
    enum MessageText
    {
        chooseSaveFile = 135,
        saveFailed = 136,
        saveSucceeded = 137,
        importQuestion = 138,
        designFileTitle = 139,
        imported = 141,
        noSignature = 142,
        fileGone = 395,
        deviceOffline = 284,
        importedFromDevice = 285
    };
    // These go to XgetUIText, a separate numbering from the messages above.
    enum UIText { importFromDevice = 249, deviceTitle = 546 };

    const char* const kDesignPattern = "*.sxml";

    // The chooser in the shared last-used folder; a choice becomes that folder.
    std::optional<juce::File> chooseDesignFile (const juce::String& title, bool save)
    {
        auto& settings = XSystemSettings::XgetSystemSettings();
        XDialogs::FileRequest request;
        request.title = title;
        request.startFolder = juce::File (settings.browseFolder.get());
        request.pattern = kDesignPattern;
        request.save = save;
        auto chosen = XDialogs::XchooseFile (request);
        // Cancelling leaves the remembered folder as it was.
        if (chosen.has_value())
            settings.browseFolder = chosen->getParentDirectory().getFullPathName();
        // Only a name for saving is adapted to the pattern's extension; a file to open is returned
        // exactly as picked.
        if (chosen.has_value() && save)
            return XwithPatternExtension (*chosen, request.pattern);
        return chosen;
    }
}

void XHalvorinDeviceGUIComponent::ximportFromFile()
{
    // Both the DSP model and the project device are needed: the first does the import, the second
    // decides whether a signature is required.
    auto* dsp = dynamic_cast<XDSPBaseDevice*> (xmodel);
    auto* device = XgetProjectDevice();
    if (dsp == nullptr || device == nullptr)
        return;
    // Asked before the chooser opens, so a refusal changes neither the design nor the remembered
    // folder.
    if (! XshowQuestionYesNoBox (XgetMessageText (importQuestion)))
        return;
    const auto chosen = chooseDesignFile (XgetMessageText (designFileTitle), false);
    if (! chosen.has_value())
        return;

    // Only devices of fixed architecture need a design signature; for others the file goes
    // straight to the import. The check comes before the editor is closed, so a rejected file
    // leaves the editor open.
    if (device->XisFixedArchitecture() && ! XUtilityDesignSignature::XcheckDesignSignature (chosen->getFullPathName()))
    {
        // A failed check has two messages, so that a file that no longer exists is not reported as
        // lacking a signature.
        XshowWarningOkCancelBox (XgetMessageText (chosen->existsAsFile() ? noSignature : fileGone));
        return;
    }
    // Listeners are asked to close the editor first, because the import works on the schematic it
    // may be showing.
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentCloseEditorRequestHandler (this); });
    juce::String errorText;
    if (dsp->XimportSchematic (*chosen, errorText))
        XshowInformationBox (XgetMessageText (imported));
    else
        XshowWarningOkCancelBox (errorText);
}

void XHalvorinDeviceGUIComponent::xexportToFile()
{
    auto* dsp = dynamic_cast<XDSPBaseDevice*> (xmodel);
    if (dsp == nullptr)
        return;
    const auto chosen = chooseDesignFile (XgetMessageText (chooseSaveFile), true);
    if (! chosen.has_value())
        return;
    // Unlike the import, exporting leaves the editor open and asks for no signature.
    if (dsp->XexportSchematic (*chosen))
        XshowInformationBox (XgetMessageText (saveSucceeded));
    else
        XshowWarningOkCancelBox (XgetMessageText (saveFailed));
}

void XHalvorinDeviceGUIComponent::xchooseImportDevice()
{
    // No candidates means no dialog and no message.
    if (ximportCandidates.isEmpty())
        return;
    auto* manager = XPhysicalDeviceManager::getInstance();
    juce::StringArray choices;
    // Each candidate adds exactly one line, even when its device can no longer be found. Skipping
    // one would shift the later lines, and the chosen position would then pick the wrong id in
    // ximportFromPhysicalDevice.
    for (auto id : ximportCandidates)
    {
        auto* physical = manager->XgetPhysicalDevice (id);
        choices.add (physical != nullptr ? physical->XgetDeviceName() + " <" + XgetMacText (physical) + ">"
                                         : juce::String ("Unknown device."));
    }
    auto* content = XfillNVSelectionDialog (XgetUIText (importFromDevice), choices);
    if (content == nullptr)
        return;
    // Registered before the launch so that the dialog's result has a receiver.
    XaddModalDialogResultListener (this);
    XlaunchDialogWindow (content, XgetUIText (deviceTitle), false, true, XIMPORT_DEVICE_DIALOG);
}

void XHalvorinDeviceGUIComponent::ximportFromPhysicalDevice (int result)
{
    const int position = XgetNVSelectionDialogIndex();
    // A negative result or a position outside the list ends the import silently. The position is
    // an index into ximportCandidates, so that list must keep its order while the dialog is open.
    if (result < 0 || position < 0 || position >= ximportCandidates.size())
        return;
    const auto id = ximportCandidates.getUnchecked (position);
    // Looked up again by id, since the device may have gone while the dialog was open.
    auto* physical = XPhysicalDeviceManager::getInstance()->XgetPhysicalDevice (id);
    auto* dsp = dynamic_cast<XDSPBaseDevice*> (xmodel);
    if (physical == nullptr || dsp == nullptr)
        return;
    const bool dspFamily = dynamic_cast<XHalvorinDSPPhysicalDevice*> (physical) != nullptr
                           || dynamic_cast<XDorvanDSPPhysicalDevice*> (physical) != nullptr;
    // The device must be online and belong to one of the two DSP families; failing either gives
    // the same message.
    if (! XisPhysicalDeviceOnline (physical) || ! dspFamily)
    {
        XshowWarningOkCancelBox (XgetMessageText (deviceOffline));
        return;
    }

    // The id keeps the files of different devices apart: id 42 gives temp_42_Schematic.xml in the
    // data folder.
    const juce::File temporary (XSystemSettings::XgetSystemSettings().dataFolder.get() + "/temp_" + juce::String (id)
                                + "_Schematic.xml");
    // Removes a leftover from an earlier run, so the existence check further down cannot accept an
    // old design as the new export.
    temporary.deleteFile();
    if (! XNVDeviceOperations::XexportDeviceSchamaticAndPresetToFile (physical, temporary))
        XshowInformationBox (XgetMessageText (saveFailed));
    else
    {
        // Sent only once the export has succeeded; a failed transfer leaves the editor open.
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentCloseEditorRequestHandler (this); });
        juce::String errorText;
        if (temporary.existsAsFile() && dsp->XimportSchematic (temporary, errorText))
            XshowInformationBox (XgetMessageText (importedFromDevice));
        else
            XshowWarningOkCancelBox (errorText);
    }
    // Reached after success and failure alike, as no path returns between the export and here.
    temporary.deleteFile();
}
