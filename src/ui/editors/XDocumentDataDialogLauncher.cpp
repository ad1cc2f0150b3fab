/*
 * Keeps the function that shows the document data dialog in one static shared by both methods, so
 * a newly installed function serves the next XshowDialog call.
 */
#include "ui/editors/XDocumentDataDialogLauncher.h"

namespace
{
    // Constructed on first use, so it is ready even for a call during static initialisation.
    XDocumentDataDialogLauncher::XShowFunction& showFunction()
    {
        static XDocumentDataDialogLauncher::XShowFunction function;
        return function;
    }
}

void XDocumentDataDialogLauncher::XsetShowFunction (XShowFunction function)
{
    showFunction() = std::move (function);
}

bool XDocumentDataDialogLauncher::XshowDialog (XProjectContainer* project, XDocumentContainer* document,
                                               const juce::String& title, int dialogId)
{
    auto& function = showFunction();
    if (! function)
        return false;
    function (project, document, title, dialogId);
    return true;
}
