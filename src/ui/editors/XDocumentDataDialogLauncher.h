#pragma once
#include "core/Juce.h"
#include <functional>

class XDocumentContainer;
class XProjectContainer;

// How the document editors show the document data dialog (the project's and
// the document's title, number, author and date). The dialog belongs to the
// console's dialogs, which install the function that shows it; the editors
// only call it. The dialog runs asynchronously and modally and reports its
// end to the dialog result receivers as (dialog id, result), result 1 when
// the data changed.
//
//     XDocumentDataDialogLauncher::XsetShowFunction ([] (auto* project, auto* document, auto& title, int id) { ... });
//
// Message thread only.
class XDocumentDataDialogLauncher
{
public:
    XDocumentDataDialogLauncher() = delete;

    using XShowFunction = std::function<void (XProjectContainer* project, XDocumentContainer* document,
                                              const juce::String& title, int dialogId)>;

    // Replaces the function (an empty one removes it).
    static void XsetShowFunction (XShowFunction function);
    // Shows the dialog; false (nothing shown) while no function is installed.
    static bool XshowDialog (XProjectContainer* project, XDocumentContainer* document, const juce::String& title,
                             int dialogId);
};
