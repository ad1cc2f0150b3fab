// The DSP module view's parameter actions: the copy buffer, the module
// parameter files and the FIR coefficient import.
#include "core/app/XDialogs.h"
#include "core/app/XModuleFileFolder.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityFiles.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XParameterDefinition.h"
#include "dsp/XDSPModuleComponent.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XGUIDSPModuleComponent.h"

namespace
{
    enum MessageText
    {
        copyFailed = 161,
        pasteFailed = 162,
        parameterFileTitle = 288,
        exported = 289,
        imported = 290,
        reloadQuestion = 405,
        reloadQuestionEnd = 406,
        cannotSave = 407,
        coefficientsImported = 408
    };
    // Looked up with XgetUIText, unlike the ids above, which go to XgetMessageText, so it stays
    // out of that enum.
    constexpr int kCoefficientFileTitle = 847;   // UI text
    const char* const kParameterFilePattern = "*.dspxml";

    // A chooser starting in the remembered module-file folder; a choice becomes that folder.
    std::optional<juce::File> chooseModuleFile (const juce::String& title, const juce::String& pattern, bool save)
    {
        // Held by reference, so the assignment after a choice moves the start folder of the next
        // chooser; a cancelled chooser leaves it as it was.
        auto& folder = XlastModuleFileFolder();
        XDialogs::FileRequest request;
        request.title = title;
        request.startFolder = juce::File (folder.get());
        request.pattern = pattern;
        request.save = save;
        auto chosen = XDialogs::XchooseFile (request);
        if (chosen.has_value())
            folder = chosen->getParentDirectory().getFullPathName();
        // Only a name to be saved passes through the pattern's extension; a file to be opened is
        // returned exactly as chosen.
        if (chosen.has_value() && save)
            return XwithPatternExtension (*chosen, request.pattern);
        return chosen;
    }
}

// The tap limit of one band times the band count. Without a definition, or without a parameter
// named "Coefficient Data", a band counts 256 taps, so two bands give 512. A negative maximum
// counts as 0.
int XGUIDSPModuleComponent::XgetMaximumTaps (const XDSPModuleComponent& module)
{
    constexpr int kTapsPerBand = 256;
    int perBand = kTapsPerBand;
    if (auto* definition = module.XgetDSPModuleDefinition())
        for (int id : definition->XgetParameterIDList())
            if (auto* parameter = definition->XgetParameterDefinition (id);
                parameter != nullptr && parameter->XgetName() == "Coefficient Data")
                perBand = juce::jmax (0, parameter->XgetMax());
    return perBand * module.XgetBandCount();
}

void XGUIDSPModuleComponent::xcopyParameters()
{
    auto* module = xgetDSPModel();
    // The tests run left to right, so XcopyParameters is reached only with a module, a definition
    // and current values. Every failure gives the same message; success is silent.
    if (module == nullptr || module->XgetDSPModuleDefinition() == nullptr || module->XgetCurrentValues() == nullptr
        || ! module->XcopyParameters())
        XshowWarningOkCancelBox (XgetMessageText (copyFailed));
}

void XGUIDSPModuleComponent::xpasteParameters()
{
    auto* module = xgetDSPModel();
    if (module == nullptr || ! module->XpasteParameters())
    {
        XshowWarningOkCancelBox (XgetMessageText (pasteFailed));
        return;
    }
    // The change is marked on the module's parent, and only after the paste has succeeded; a
    // parent that is no XComponent is left alone.
    if (auto* parent = dynamic_cast<XComponent*> (module->XgetParent()))
        parent->XmarkModified (true);
}

void XGUIDSPModuleComponent::xexportParameterFile()
{
    auto* module = xgetDSPModel();
    if (module == nullptr)
        return;
    const auto chosen = chooseModuleFile (XgetMessageText (parameterFileTitle), kParameterFilePattern, true);
    if (! chosen.has_value())
        return;
    juce::String errorText;
    if (module->XexportCurrentValueToFile (*chosen, errorText))
        XshowInformationBox (XgetMessageText (exported) + chosen->getFileName());
    else
        XshowWarningOkCancelBox (errorText);
}

void XGUIDSPModuleComponent::ximportParameterFile()
{
    auto* module = xgetDSPModel();
    if (module == nullptr)
        return;
    const auto chosen = chooseModuleFile (XgetMessageText (parameterFileTitle), kParameterFilePattern, false);
    if (! chosen.has_value())
        return;
    // Sent after the choice, so a cancelled chooser closes no editor, and before the import, so
    // listeners hear the request while the old values still stand. It goes out even when the
    // import then fails.
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentCloseEditorRequestHandler (this); });
    juce::String errorText;
    if (module->XimportCurrentValueFromFile (*chosen, errorText))
        XshowInformationBox (XgetMessageText (imported));
    else
        XshowWarningOkCancelBox (errorText);
}

void XGUIDSPModuleComponent::ximportCoefficients()
{
    auto* module = xgetDSPModel();
    if (module == nullptr)
        return;
    // Taken before the question because the same limit is shown to the user there and then handed
    // to the loader.
    const int maximum = XgetMaximumTaps (*module);
    if (! XshowQuestionYesNoBox (XgetMessageText (reloadQuestion) + juce::String (maximum)
                                 + XgetMessageText (reloadQuestionEnd)))
        return;
    const auto chosen = chooseModuleFile (XgetUIText (kCoefficientFileTitle), "*", false);
    if (! chosen.has_value())
        return;
    juce::MemoryBlock block;
    juce::String errorText;
    if (! XUtilityFiles::XloadCoefficientFile (*chosen, block, maximum, errorText))
    {
        XshowWarningOkCancelBox (errorText);
        return;
    }
    // Four bytes make one tap, so a block of 2048 bytes is reported as 512 taps.
    const auto taps = (int) (block.getSize() / 4);
    // The whole block is stored as one binary value. The module is marked modified only once it
    // has accepted that value, so a refusal leaves the mark as it was.
    if (! module->XsetCurrentValueByKey ((int) XCOEFFICIENT_KEY, juce::var (block)))
    {
        XshowWarningOkCancelBox (XgetMessageText (cannotSave));
        return;
    }
    module->XmarkModified (true);
    XshowInformationBox (XgetMessageText (coefficientsImported) + juce::String (taps));
}
