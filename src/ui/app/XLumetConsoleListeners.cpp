// The console's listener hub: the start-up dialog's choice, the project view
// panel's save, close, activation and preset notices, the network view's
// new-project request, the side panels' size changes and the Project View button.
#include "ui/app/XLumetConsole.h"
#include "core/util/XUtility.h"
#include "project/XProjectContainer.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleStartUpDialog.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XProjectEditorPanel.h"
#include "ui/kit/XMessageBoxes.h"

// Turns notices from the start-up dialog, the panels and the Project View button into calls of the
// console's project and view methods. Handlers compare the sender or the project state first and
// drop what does not fit. The start-up choice is stored in viewMode and carried on by the timer,
// while side panel sizes are copied into the layout fields before resized() uses them.
void XLumetConsole::buttonClicked (juce::Button* button)
{
    if (button != projectViewButton.get())
        return;
    XshowProjectView();
    // The click leaves no component holding the keyboard focus.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
}

void XLumetConsole::XmodalDialogResultCallback (int dialogId, int result)
{
    // Only the start-up dialog's result is awaited; the first result ends the wait.
    XremoveModalDialogResultListener (this);
    if (dialogId != XSTARTUP_DIALOG_ID)
        return;

    int choice = -1;
    switch (result)
    {
        case XConsoleStartUpDialog::XRESULT_EXIT:
            XUtility::XwriteLog (1, "Console->XmodalDialogResultCallback:  Exit Console Application");
            xrequestQuit();
            return;
        // Result 0 starts in the network view, just like the explicit choice; a result outside
        // these cases schedules nothing.
        case 0:
        case XConsoleStartUpDialog::XRESULT_NETWORK_VIEW: choice = 0; break;
        case XConsoleStartUpDialog::XRESULT_DANTE_VIEW:   choice = 1; break;
        case XConsoleStartUpDialog::XRESULT_NEW:          choice = 2; break;
        case XConsoleStartUpDialog::XRESULT_OPEN:         choice = 3; break;
        default: return;
    }
    // Here viewMode holds the start-up choice, so 2 means a new project and 3 opening one; later
    // XshowProjectView uses 2 for the project view.
    viewMode = choice;
    // Going through the timer lets this callback return before event 2 builds the panels.
    XscheduleStartupEvent (2, XDIALOG_RESULT_EVENT_DELAY_MS);
}

void XLumetConsole::XpanelSaveHandler (juce::Component* panel)
{
    // The null test matters because projectViewPanel may be empty too, and two nulls would match.
    // Without a project the notice is dropped quietly, where XsaveProject would show a message.
    if (panel != nullptr && panel == projectViewPanel.get() && project != nullptr)
        XsaveProject();
}

void XLumetConsole::XpanelCloseHandler (juce::Component* panel)
{
    if (panel != projectViewPanel.get())
        return;
    if (project == nullptr)
    {
        XUtility::XwriteLog (1, "Console->XpanelCloseHandler: Project object does not exists!");
        return;
    }
    // XcloseProject would take an online panel offline by itself; a close from the panel is
    // refused instead.
    if (projectViewPanel->XisOnline())
    {
        XshowWarningOkCancelBox (XgetMessageText (167));
        return;
    }
    // A successful close deletes projectViewPanel, the sender of this notice, so nothing after
    // this call may use the panel.
    XcloseProject();
}

void XLumetConsole::XpanelActivatedHandler (juce::Component* component)
{
    if (auto* panel = dynamic_cast<XBaseTitleBarPanel*> (component); panel != nullptr && projectViewPanel != nullptr)
        projectViewPanel->XactivateChildPanel (panel);
}

void XLumetConsole::XpresetSelectedHandler (juce::uint16 presetId)
{
    if (projectViewPanel == nullptr || project == nullptr)
        return;
    auto* presets = project->XgetPresetContainer();
    // Only the container's last offline preset is passed on: with 3 stored there, a notice for 5
    // changes nothing.
    if (presets != nullptr && presetId == presets->XgetLastOfflinePreset())
        projectViewPanel->XselectPreset (presetId);
}

void XLumetConsole::XnetworkViewNewProjectHandler (const juce::Array<juce::uint64>& deviceIds)
{
    // xnewProject would offer to close the open project; this request is refused before it gets
    // that far.
    if (project != nullptr)
    {
        XshowWarningOkCancelBox (XgetMessageText (111));
        return;
    }
    juce::String output;
    xnewProject (deviceIds, output);
    // The text names devices over their analog limits, which were added all the same.
    if (output.isNotEmpty())
        XshowWarningOkCancelBox (output);
}

void XLumetConsole::XnetworkViewProjectRequest (bool open)
{
    if (open)
        XopenProject();
    else
        XcreateNewProject();
}

void XLumetConsole::XtopLevelPanelResized (juce::Component* panel)
{
    XSidePanel* side = nullptr;
    bool* collapsed = nullptr;
    int* width = nullptr;
    if (panel != nullptr && panel == componentLibraryPanel)
    {
        side = componentLibraryPanel;
        collapsed = &leftPanelCollapsed;
        width = &leftPanelWidth;
    }
    else if (panel != nullptr && panel == propertyPanel)
    {
        side = propertyPanel;
        collapsed = &rightPanelCollapsed;
        width = &rightPanelWidth;
    }
    if (side == nullptr)
        return;

    bool changed = false;
    if (side->XisMinimised() != *collapsed)
    {
        *collapsed = side->XisMinimised();
        changed = true;
    }
    // The width is copied only while the panel is open, so the open width survives a collapse: a
    // panel dragged from 250 to 300 and then collapsed is laid out at 20, and the field still
    // holds 300 for reopening.
    if (! *collapsed && side->XgetPanelWidth() != *width)
    {
        *width = side->XgetPanelWidth();
        changed = true;
    }
    // A notice that brings nothing new ends here, so one raised by the layout itself cannot start
    // another.
    if (changed)
        resized();
}
