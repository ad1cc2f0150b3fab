/*
 * Moves the project panel between design and online mode and follows the loading of the design to
 * the devices. Going online starts a timer, whose callback compiles the mapping and opens the
 * go-online dialog; the dialog's result pushes the project, and the pushed devices are watched
 * until they are ready or their load has failed. Either end stops the monitor before clearing its
 * list, and a failure leads back to design mode. The monitored devices, their progress shares and
 * the bar's value are shared under monitorLock. Title bar, library and preset recall follow the
 * current mode.
 */
#include "ui/editors/XProjectEditorPanel.h"
#include "core/util/XUtility.h"
#include "definitions/lua/XLuaDeviceDriverManager.h"
#include "devices/XBaseDevice.h"
#include "devices/XPhysicalDevice.h"
#include "model/XNamedComponent.h"
#include "project/XProjectPresetContainer.h"
#include "project/XProjectPushContext.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XPushResults.h"
#include "records/XDeviceID.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleGoOnlineDialog.h"
#include "ui/app/XConsoleGoOnlineScreen.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XProjectEditor.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/kit/XPanelColours.h"
#include "ui/kit/XProjectTitleBar.h"

namespace
{
    // Texts of the message table.
    enum MessageId
    {
        mappingErrorMessage = 8,
        offlineErrorMessage = 9,
        noProjectMessage = 14,
        alreadyGoingOnlineMessage = 85,
        presetOnlineDoneMessage = 95,
        presetDesignDoneMessage = 96,
        presetOnlineFailedMessage = 97,
        presetDesignFailedMessage = 98,
        offlineWhileLoadingMessage = 168,
        saveRunTimeValuesMessage = 173,
        saveBeforeLoadMessage = 469
    };

    // Texts of the user-interface table.
    enum UITextId
    {
        dialogTitleText = 174,
        statusText = 275
    };

    constexpr float statusFontHeight = 18.0f;

    void logErrorProjectEditorPanel (const juce::String& text)
    {
        XUtility::XwriteLogString (1, text);
    }

    // The leading line break lets the text be appended to an error text that already has content.
    juce::String noProjectText()
    {
        return "\n" + XgetMessageText (noProjectMessage);
    }
}

// The panel starts without an editor and with its title bar in design mode; XsetEditor supplies
// the editor later. The status label and progress bar are made here but join the panel only while
// xsetStatusDisplayVisible shows them.
XProjectEditorPanel::XProjectEditorPanel() : XEditorPanel (nullptr, XKIND_PROJECT)
{
    setName ("ProjectEditorPanel");

    statusLabel = std::make_unique<juce::Label> ("StatusLabel", XgetUIText (statusText));
    statusLabel->setJustificationType (juce::Justification::centred);
    statusLabel->setFont (juce::Font (statusFontHeight));
    statusLabel->setColour (juce::Label::backgroundColourId, XgetStatusBackgroundColour());
    statusLabel->setColour (juce::Label::textColourId, XgetStatusTextColour());
    // juce::ProgressBar keeps a reference to progress and polls it, so the member must outlive the
    // bar, and writing the value is enough to move it.
    progressBar = std::make_unique<juce::ProgressBar> (progress);

    if (auto* bar = xprojectTitleBar())
    {
        bar->XsetOnlineMode (false);
        bar->XsetBackgroundColour (XgetDesignTitleColour());
    }
}

// Cuts the routes by which the timer, the dialog, the devices and the project could still call the
// panel. The timer goes first, as its callback could open the dialog that the next call closes.
XProjectEditorPanel::~XProjectEditorPanel()
{
    stopTimer();
    xcloseGoOnlineDialog();
    {
        const juce::ScopedLock sl (monitorLock);
        if (monitoring)
            for (auto* device : monitoredDevices)
                if (device != nullptr)
                    device->XremoveStatusListener (this);
        monitoring = false;
        monitoredDevices.clear();
        shares.clear();
    }
    xleaveProject();
    xsetStatusDisplayVisible (false);
}

XProjectTitleBar* XProjectEditorPanel::xprojectTitleBar() const
{
    return dynamic_cast<XProjectTitleBar*> (XgetTitleBar());
}

XProjectContainer* XProjectEditorPanel::xproject() const
{
    auto* projectEditor = XgetEditor();
    return projectEditor != nullptr ? projectEditor->XgetProject() : nullptr;
}

// Undoes the registrations of XsetEditor through the remembered pointers, not through the current
// editor, which may already show another project. Both pointers are cleared, so a second call does
// nothing.
void XProjectEditorPanel::xleaveProject()
{
    if (joinedProject != nullptr)
        joinedProject->XremoveProject3rdPartyConfigListener (this);
    if (joinedPresets != nullptr)
        joinedPresets->XremovePresetListener (this);
    joinedProject = nullptr;
    joinedPresets = nullptr;
}

// --- the editor ------------------------------------------------------------------------------------

XProjectEditor* XProjectEditorPanel::XgetEditor() const
{
    return dynamic_cast<XProjectEditor*> (editor);
}

void XProjectEditorPanel::XsetEditor (std::unique_ptr<XProjectEditor> newEditor)
{
    if (newEditor == nullptr)
        return;
    // The editor builds the views of the project's devices, in the panel's mode.
    newEditor->XsetEditingFlag (! online);
    newEditor->XsetDisplayMode (online ? 1 : 0);
    // The cast picks the raw-pointer overload below; after release() the unique_ptr no longer owns
    // the editor.
    XsetEditor (static_cast<XBaseEditor*> (newEditor.release()));
}

void XProjectEditorPanel::XsetEditor (XBaseEditor* newEditor)
{
    // Setting the current editor again is ignored, so its project is not joined a second time.
    if (newEditor == nullptr || newEditor == editor)
        return;
    XEditorPanel::XsetEditor (newEditor);
    if (auto* bar = XgetTitleBar())
    {
        bar->XshowButton (XBUTTON_SAVE);
        bar->XupdateLayout();
    }

    auto* projectEditor = dynamic_cast<XProjectEditor*> (newEditor);
    if (projectEditor == nullptr)
        return;
    auto* project = projectEditor->XgetProject();
    auto* presets = project != nullptr ? project->XgetPresetContainer() : nullptr;
    if (presets != nullptr)
    {
        // The former project is left before the new one is joined, so at most one project and its
        // preset list report to this panel.
        xleaveProject();
        project->XaddProject3rdPartyConfigListener (this);
        presets->XaddPresetListener (this);
        joinedProject = project;
        joinedPresets = presets;
        // Called directly to fill the combo box now, without waiting for the preset list to
        // change.
        XpresetContainerChanged (presets);
        projectEditor->XhighlightPresetObjects (presets->XgetLastOfflinePreset());
    }
    projectEditor->XhighlightThirdPartyObjects();
}

void XProjectEditorPanel::XrefreshEditor()
{
    if (auto* projectEditor = XgetEditor())
        projectEditor->XrefreshEditor();
}

void XProjectEditorPanel::XactivateChildPanel (XBaseTitleBarPanel* child)
{
    activeChild = child;
    // Only a direct child is raised, and the false argument keeps it from taking the keyboard
    // focus. The child is remembered as the active one in either case, null included.
    if (child != nullptr && child->getParentComponent() == this)
        child->toFront (false);
}

void XProjectEditorPanel::XselectPreset (juce::uint16 presetId)
{
    selectedPreset = presetId;
}

void XProjectEditorPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The cast matters for the comparison: the editor's ChangeBroadcaster part can have another
    // address than its XBaseEditor part. Without an editor the cast gives null, which a non-null
    // source never equals.
    if (source == nullptr || source != dynamic_cast<juce::ChangeBroadcaster*> (editor))
        return;
    if (auto* bar = XgetTitleBar())
    {
        bar->XshowButton (XBUTTON_SAVE);
        bar->XupdateLayout();
    }
}

void XProjectEditorPanel::XpresetContainerChanged (XProjectPresetContainer* container)
{
    auto* bar = xprojectTitleBar();
    if (bar == nullptr || container == nullptr)
        return;
    juce::StringArray names;
    for (int id = 0; id < XProjectPresetContainer::kNumPresets; ++id)
    {
        auto* preset = container->XgetTablePreset (id);
        // An empty slot still adds an empty name, so a name's index stays equal to its preset id:
        // preset 4 is names[4] even when preset 3 is missing.
        names.add (preset != nullptr ? preset->XgetName() : juce::String());
    }
    bar->XupdatePresetList (names, container->XgetLastOfflinePreset());
}

// --- layout ----------------------------------------------------------------------------------------

void XProjectEditorPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The canvas never leaves part of the panel unused.
    if (auto* project = xproject())
        project->XsetMinimumCanvasSize (w - 4, h - 32);
    XEditorPanel::resized();
    statusLabel->setBounds (0, XSTATUS_LABEL_TOP, w, h - XSTATUS_LABEL_TOP);
    progressBar->setBounds (2, XPROGRESS_BAR_TOP, w - 4, XPROGRESS_BAR_HEIGHT);
}

// Shows or hides the label and bar by adding them to the panel or taking them out, with the parent
// checked first so that repeated calls do not add or remove twice. The bar is raised after the
// label, which reaches down to the panel's bottom and could otherwise cover it.
void XProjectEditorPanel::xsetStatusDisplayVisible (bool show)
{
    if (! show)
    {
        if (statusLabel->getParentComponent() == this)
            removeChildComponent (statusLabel.get());
        if (progressBar->getParentComponent() == this)
            removeChildComponent (progressBar.get());
        return;
    }
    statusLabel->setVisible (true);
    if (statusLabel->getParentComponent() != this)
        addChildComponent (statusLabel.get());
    statusLabel->toFront (false);
    {
        // Each showing starts again from zero. The lock is held because the device callbacks write
        // the same value.
        const juce::ScopedLock sl (monitorLock);
        progress = 0.0;
    }
    progressBar->setVisible (true);
    if (progressBar->getParentComponent() != this)
        addChildComponent (progressBar.get());
    progressBar->toFront (false);
}

// --- title bar -------------------------------------------------------------------------------------

void XProjectEditorPanel::XtitleButtonActionHandler (int buttonId)
{
    switch (buttonId)
    {
        case XBUTTON_TILE:
            if (childrenTiled)
                return;
            childrenTiled = true;
            XtileChildPanels();
            xupdateTileButtons();
            return;
        case XBUTTON_RESUME_TILE:
            if (! childrenTiled)
                return;
            childrenTiled = false;
            XuntileChildPanels();
            xupdateTileButtons();
            return;
        case XBUTTON_ONLINE:
            // The question comes only while a load is being monitored, and answering no leaves
            // everything as it is. Passing true lets xgoOnline ask about the run-time values,
            // which it does only when no load is running.
            if (online && monitoring && ! XshowQuestionYesNoBox (XgetMessageText (offlineWhileLoadingMessage)))
                return;
            xgoOnline (! online, true);
            return;
        default:
            XEditorPanel::XtitleButtonActionHandler (buttonId);
            return;
    }
}

void XProjectEditorPanel::xupdateTileButtons()
{
    auto* bar = XgetTitleBar();
    if (bar == nullptr)
        return;
    // While tiled, only the resume button is offered. Otherwise tiling needs two to four open
    // children with none maximised: three normal panels show the button, while five normal ones,
    // or three with one maximised, hide it.
    if (childrenTiled)
    {
        bar->XhideButton (XBUTTON_TILE);
        bar->XshowButton (XBUTTON_RESUME_TILE);
    }
    else
    {
        bar->XhideButton (XBUTTON_RESUME_TILE);
        bool anyMaximised = false;
        for (auto* child : xallChildPanels (true))
            anyMaximised = anyMaximised || child->XisMaximised();
        const int count = XgetOpenChildCount();
        if (count >= 2 && count <= 4 && ! anyMaximised)
            bar->XshowButton (XBUTTON_TILE);
        else
            bar->XhideButton (XBUTTON_TILE);
    }
    bar->XupdateLayout();
}

void XProjectEditorPanel::XtitleComboBoxActionHandler (int itemId)
{
    if (itemId <= 0)
        return;
    // Item ids start at 1, so item 1 is preset 0. The value XNONE_PRESET_ID itself is valid: it
    // recalls nothing but is still recorded as the last choice.
    const auto presetId = (juce::uint16) (itemId - 1);
    if (presetId > XNONE_PRESET_ID)
    {
        logErrorProjectEditorPanel ("XProjectEditorPanel::XtitleComboBoxActionHandler: Invalid presetID :" + juce::String (presetId));
        return;
    }
    auto* project = xproject();
    auto* presets = project != nullptr ? project->XgetPresetContainer() : nullptr;
    if (presets == nullptr)
        return;

    // The recall comes before the choice is recorded, so a failed recall leaves the last preset as
    // it was.
    if (presetId != XNONE_PRESET_ID && ! project->XrecallPresetOnDevices (online, presetId))
    {
        XshowWarningOkCancelBox (XgetMessageText (online ? presetOnlineFailedMessage : presetDesignFailedMessage));
        return;
    }
    if (online)
        presets->XsetLastOnlinePreset (presetId);
    else
        presets->XsetLastOfflinePreset (presetId);   // marks the list (and the project) modified when it changes
    XpresetSelectionChanged (presetId);
    if (presetId != XNONE_PRESET_ID)
        XshowInformationBox (XgetMessageText (online ? presetOnlineDoneMessage : presetDesignDoneMessage));
}

// --- edit requests -----------------------------------------------------------------------------------

void XProjectEditorPanel::XeditContainerRequest (juce::uint16 componentId, int subIndex, XBaseContainer* container, int flag)
{
    // The base class handles the request first, as it can change the open children from which the
    // tile buttons are worked out. The other request handlers and the close handler below keep
    // this order.
    XEditorPanel::XeditContainerRequest (componentId, subIndex, container, flag);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditDSPParameterRequest (juce::uint16 componentId, XComponent* module)
{
    XEditorPanel::XeditDSPParameterRequest (componentId, module);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditAWDSPParameterRequest (juce::uint16 componentId, XComponent* module)
{
    XEditorPanel::XeditAWDSPParameterRequest (componentId, module);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditSimpleDSPDeviceParameterRequest (juce::uint16 componentId, XComponent* device,
                                                               const juce::String& title)
{
    XEditorPanel::XeditSimpleDSPDeviceParameterRequest (componentId, device, title);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditDSPMicPreParameterRequest (juce::uint16 componentId, const juce::String& title,
                                                         XComponent* first, XComponent* second, XComponent* third)
{
    XEditorPanel::XeditDSPMicPreParameterRequest (componentId, title, first, second, third);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditCTLParameterRequest (juce::uint16 componentId, XComponent* module)
{
    XEditorPanel::XeditCTLParameterRequest (componentId, module);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditDeviceControlContainerRequest (juce::uint16 componentId, XComponent* device)
{
    XEditorPanel::XeditDeviceControlContainerRequest (componentId, device);
    xupdateTileButtons();
}

void XProjectEditorPanel::XpanelCloseHandler (juce::Component* panel)
{
    XEditorPanel::XpanelCloseHandler (panel);
    xupdateTileButtons();
}

// --- online and offline ------------------------------------------------------------------------------

void XProjectEditorPanel::xgoOnline (bool goOnline, bool ask)
{
    if (goOnline == online)
    {
        logErrorProjectEditorPanel (juce::String ("XProjectEditorPanel::xgoOnline: Already in the same mode. Abort! Mode is :")
                  + (online ? "Online" : "Offline"));
        return;
    }
    auto* bar = xprojectTitleBar();
    if (bar == nullptr)
        return;

    // Starts as the current mode and changes only where the switch goes through. When it still
    // equals online further down, the title bar, library and property panel are left untouched.
    bool newMode = online;
    if (goOnline)
    {
        if (monitoring)
        {
            XshowWarningOkCancelBox (XgetMessageText (alreadyGoingOnlineMessage));
            xstopMonitorDevieList();
            return;
        }
        // The panel turns online at once, while the real preparation follows from the timer
        // callback, outside this call. If that preparation fails, the callback switches the panel
        // back.
        startTimer (XPREPARE_DELAY_MS);
        newMode = true;
    }
    else
    {
        // A preparation still pending would open the go-online dialog in
        // design mode, and one already open would ask to load a design while
        // offline: neither stays.
        stopTimer();
        xcloseGoOnlineDialog();
        bool saveParameters = false;
        if (monitoring)
            xstopMonitorDevieList();
        else if (ask)
        {
            // Answer 1 asks for the run-time values to be saved, 2 goes offline without saving,
            // and any other answer keeps the panel online. A load still being monitored skips this
            // question, and so does a caller that passes ask as false.
            switch (XshowSaveDiscardCancelBox (XgetMessageText (saveRunTimeValuesMessage)))
            {
                case 1: saveParameters = true; break;
                case 2: break;
                default: return;
            }
        }
        // Must come after the monitor has been stopped, as the list refuses to be cleared while
        // monitoring runs.
        xclearDeviceMonitorList();
        errorText.clear();
        status = 0;
        // Only a successful switch sets design mode; otherwise the collected error text is shown
        // and newMode stays as it was.
        if (xswitchDevicesOffline (saveParameters, status, errorText))
            newMode = false;
        else
            XshowWarningOkCancelBox (XgetMessageText (offlineErrorMessage) + errorText);

        XDSPProxyManager::getInstance().XsetManagerOnline (false);
        if (auto* thirdParty = X3rdPartyService::getInstance())
            thirdParty->XresetTCPConnections();
        xsetStatusDisplayVisible (false);
    }

    if (newMode == online)
        return;
    online = newMode;
    bar->XsetOnlineMode (online);
    XactivePanelChanged (nullptr);
    if (! online)
        XsetMode (0, 0, 0, 0);
    if (auto* library = XComponentSelectionPanel::XgetInstanceIfExists())
        library->XsetOperationMode (online ? 1 : 0);
    if (auto* properties = XObjectPropertyPanel::XgetInstanceIfExists())
        properties->XsetOperationMode (online ? 1 : 0);
    bar->XsetBackgroundColour (online ? XgetOnlineTitleColour() : XgetDesignTitleColour());
    bar->repaint();
    // The display stays up through preparation and load; stopping the monitor, finishing the load
    // or going offline takes it away.
    if (online)
        xsetStatusDisplayVisible (true);
}

void XProjectEditorPanel::timerCallback()
{
    // A juce::Timer repeats until it is stopped. The preparation can wait in a message box, and
    // further ticks during that time would start it again.
    stopTimer();
    // Undoes the early switch that xgoOnline made. Nothing has been loaded yet, so ask is false
    // and no question about run-time values appears.
    if (! xprepareGoOnline())
        xgoOnline (false, false);
}

// Resets in place everything that one go-online attempt fills. The lists and skipDante keep their
// addresses, which matters because the dialog's screen is given pointers to them.
void XProjectEditorPanel::xclearMapping()
{
    mapping = {};
    mappingText.clear();
    archiveFlag = false;
    skipDante = false;
    goOnlineLists = {};
}

// Builds the mapping and opens the dialog. True means the dialog has been launched and
// XmodalDialogResultCallback carries on from there; false means the caller must return to design
// mode.
bool XProjectEditorPanel::xprepareGoOnline()
{
    auto* projectEditor = XgetEditor();
    if (projectEditor == nullptr)
    {
        errorText = noProjectText();
        status = 2;
        return false;
    }
    // An unmodified project skips the question. Declining it ends the attempt before the previous
    // mapping is cleared.
    if (auto* project = projectEditor->XgetProject(); project != nullptr && project->XisModified())
    {
        if (! XshowQuestionYesCancelBox (XgetMessageText (saveBeforeLoadMessage)))
            return false;
        xforEachPanelListener ([this] (XPanelListener& l) { l.XpanelSaveHandler (this); });
    }

    xclearMapping();
    errorText.clear();
    status = 0;
    // Only a false result together with status 2 ends the attempt here. Any other outcome goes on
    // to the dialog with the mapping as the compile left it.
    if (! projectEditor->XbuildGoOnlineMapping (mapping, mappingText, archiveFlag, errorText, status) && status == 2)
    {
        XshowWarningOkCancelBox (errorText + XgetMessageText (mappingErrorMessage));
        return false;
    }
    xfillGoOnlineLists();

    XaddModalDialogResultListener (this);
    auto* dialog = XConsoleGoOnlineDialog::XgetInstance();
    // The screen works on this panel's own members, so the choices made there are read straight
    // from goOnlineLists and skipDante in the modal callback. xcloseGoOnlineDialog takes the
    // pointers back.
    if (auto* screen = dialog->XgetScreen())
        screen->XsetGoOnlineData (&goOnlineLists, &skipDante);
    XlaunchDialogWindow (dialog->XgetContent(), XgetUIText (dialogTitleText), false, false, XGO_ONLINE_DIALOG_ID);
    return true;
}

void XProjectEditorPanel::xcloseGoOnlineDialog()
{
    // Nothing of the dialog reaches this panel any more; its screen lets go of
    // the lists, which are this panel's.
    XremoveModalDialogResultListener (this);
    auto* dialog = XConsoleGoOnlineDialog::XgetInstanceIfExists();
    if (dialog == nullptr)
        return;
    auto* screen = dialog->XgetScreen();
    // The dialog instance is shared, so it is left alone when its screen works on other lists than
    // this panel's.
    if (screen == nullptr || screen->XgetGoOnlineLists() != &goOnlineLists)
        return;
    screen->XsetGoOnlineData (nullptr, nullptr);
    // The false argument also counts a window that is modal but not the foremost modal one. The
    // listener was removed above, so this exit does not come back to the panel as a dialog result.
    if (auto* window = dialog->findParentComponentOfClass<juce::DialogWindow>(); window != nullptr && window->isCurrentlyModal (false))
        window->exitModalState (0);
}

// Turns the mapping into the rows of the dialog. Index k means the same device in the mapping and
// in each list, and the modal callback depends on that when it pairs the user's flags with
// mapping.devices.
void XProjectEditorPanel::xfillGoOnlineLists()
{
    goOnlineLists = {};
    for (int k = 0; k < mapping.devices.size(); ++k)
    {
        auto* child = mapping.devices.getUnchecked (k);
        auto* named = dynamic_cast<XNamedComponent*> (child);
        auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
        const bool mapped = mapping.targetFlags[k];
        const bool upload = mapping.uploadFlags[k];

        // Connect only by control IP; a processor whose design the device
        // already holds may skip its load; other devices take their design.
        int kind = XGoOnlineLists::XKIND_DESIGN_LOAD;
        // Status code 3 is tested first, so it wins even for a DSP device. With another code, a
        // DSP device is a full load when its upload flag is set and a skippable one when it is
        // not.
        if (mapping.statusCodes[k] == 3)
            kind = XGoOnlineLists::XKIND_CONNECT_ONLY;
        else if (device != nullptr && device->XisDSPDevice())
            kind = upload ? XGoOnlineLists::XKIND_FULL_LOAD : XGoOnlineLists::XKIND_SKIPPABLE_LOAD;

        goOnlineLists.deviceNames.add (named != nullptr ? named->XgetName() : mapping.names[k]);
        goOnlineLists.isMapped.add (mapped);
        goOnlineLists.mappedDeviceNames.add (mapping.targetNames[k]);
        goOnlineLists.isOnline.add (mapping.onlineFlags[k]);
        goOnlineLists.connectFlags.add (mapped);
        // Loading starts switched off only for a skippable row: a mapped DSP device with its
        // upload flag clear begins with connect true and load false, and the same device with the
        // flag set begins with both true.
        goOnlineLists.loadFlags.add (kind != XGoOnlineLists::XKIND_SKIPPABLE_LOAD);
        goOnlineLists.backupTargets.add (mapping.archiveFlags[k]);
        goOnlineLists.rowKinds.add (kind);
    }
    goOnlineLists.backupStatusText = mappingText;
    goOnlineLists.backupEnabled = archiveFlag;
}

void XProjectEditorPanel::XmodalDialogResultCallback (int dialogId, int result)
{
    XremoveModalDialogResultListener (this);
    if (dialogId != XGO_ONLINE_DIALOG_ID)
        return;

    // juce::CriticalSection is re-entrant, so the calls below that take monitorLock again on this
    // thread do not block.
    const juce::ScopedLock sl (monitorLock);
    xclearDeviceMonitorList();
    // A result of -1 goes back to design mode without pushing anything; other results carry on
    // with the push.
    if (result == -1)
    {
        xgoOnline (false, false);
        return;
    }
    if (XgetEditor() == nullptr)
    {
        // Online with nothing online would be left behind: said, and back to design mode.
        errorText << noProjectText();
        XshowWarningOkCancelBox (errorText);
        xgoOnline (false, false);
        return;
    }
    errorText.clear();
    readyStepText.clear();
    XsetMode (1, 0, 0, 0);
    auto* project = xproject();
    if (project == nullptr)
    {
        errorText << noProjectText();
        XshowWarningOkCancelBox (errorText);
        xgoOnline (false, false);
        return;
    }

    // Pushed: the mapped devices whose row the user kept (connect-only
    // devices need no mapping); the load choice makes the push a full one.
    juce::Array<bool> selected, chosen;
    juce::Array<juce::uint8> options;
    // All three arrays follow the device order. A mapped row that stays connected with its load
    // switched off gives selected true, chosen true and option 0; switching the load on makes the
    // option 1.
    for (int k = 0; k < mapping.devices.size(); ++k)
    {
        selected.add (goOnlineLists.isMapped[k]);
        chosen.add (goOnlineLists.connectFlags[k]);
        options.add ((juce::uint8) (goOnlineLists.loadFlags[k] ? 1 : 0));
    }
    XProjectPushContext context;
    const bool started = project->XpackProjectForDevice (&context, mapping.devices, selected, chosen, mapping.statusCodes,
                                                         options, (juce::uint8) (skipDante ? 1 : 0), 0);
    // The pushed devices are taken over before the result is examined. If the push did not start,
    // the return to design mode clears them again. An entry that is no XPhysicalDevice becomes
    // null in the cast and is ignored.
    for (auto* asked : context.pushedDevices)
        XaddMonitoredDevice (dynamic_cast<XPhysicalDevice*> (asked));
    errorText << context.errorText;
    if (! started)
    {
        XshowWarningOkCancelBox (errorText);
        xgoOnline (false, false);
        return;
    }

    Xrefresh();
    xstartMonitorDevieList();
    // A device may have become ready or failed before the listeners were added, so the state is
    // checked once by hand. While some devices are still loading, neither end is reached and the
    // status callbacks take over.
    if (xcheckMonitoredDeviceReady())
        xfinishLoad();
    else
        xendFailedLoad();
}

// Ends a load whose devices are all ready. The monitor is stopped first, because the list cannot
// be cleared while it runs.
void XProjectEditorPanel::xfinishLoad()
{
    xstopMonitorDevieList();
    xclearDeviceMonitorList();
    xsetStatusDisplayVisible (false);
    if (auto* bar = xprojectTitleBar())
        bar->XresetPresetSelection();
    // What the devices' ready step could not do is said, not passed over.
    if (readyStepText.isNotEmpty())
    {
        // The text is copied and cleared before the box opens, so a second call while the box is
        // up does not show it again.
        const auto text = readyStepText;
        readyStepText.clear();
        XshowWarningOkCancelBox (text);
    }
}

bool XProjectEditorPanel::xswitchDevicesOffline (bool saveParameters, int& statusOut, juce::String& errorOut)
{
    auto* project = xproject();
    if (project == nullptr)
    {
        errorOut << noProjectText();
        statusOut = 2;
        return false;
    }
    if (auto* generic = XGenericDSPService::getInstance())
        generic->XclearRegisteredProtocols();
    XLuaDeviceDriverManager::getInstance()->XremoveAllDeviceDrivers();
    statusOut = 0;
    // Without saving, having a project is enough for success. With saving, the project's own step
    // decides the result and can add to the error text.
    if (saveParameters)
        return project->XprepareDevicesOnline (statusOut, errorOut);
    return true;
}

// --- the device monitor ------------------------------------------------------------------------------

void XProjectEditorPanel::xstartMonitorDevieList()
{
    if (monitoring)
    {
        logErrorProjectEditorPanel ("XProjectEditorPanel::xstartMonitorDevieList: Monitoring already started! Error!");
        return;
    }
    const juce::ScopedLock sl (monitorLock);
    monitoring = true;
    // The cached shares may date from before monitoring, so the next flags report reads each
    // listed device anew.
    sharesStale = true;
    // The check keeps a device that is listed twice from being given this listener a second time.
    for (auto* device : monitoredDevices)
        if (device != nullptr && ! device->XhasStatusListener (this))
            device->XaddStatusListener (this);
}

// Removes the listeners but leaves the devices in the list, so a caller that is done with them
// clears the list afterwards.
void XProjectEditorPanel::xstopMonitorDevieList()
{
    if (! monitoring)
    {
        logErrorProjectEditorPanel ("XProjectEditorPanel::xstopMonitorDevieList: Monitoring NOT started! Error!");
        return;
    }
    {
        const juce::ScopedLock sl (monitorLock);
        for (auto* device : monitoredDevices)
            if (device != nullptr)
                device->XremoveStatusListener (this);
        monitoring = false;
    }
    xsetStatusDisplayVisible (false);
}

void XProjectEditorPanel::xclearDeviceMonitorList()
{
    if (monitoring)
    {
        logErrorProjectEditorPanel ("XProjectEditorPanel::xclearDeviceMonitorList: Monitoring in progress! Cannot clear list! Error!");
        return;
    }
    const juce::ScopedLock sl (monitorLock);
    monitoredDevices.clear();
    shares.clear();
    sharesStale = true;
}

void XProjectEditorPanel::XaddMonitoredDevice (XPhysicalDevice* device)
{
    if (device == nullptr)
        return;
    const juce::ScopedLock sl (monitorLock);
    // Both containers grow together, so shares[i] belongs to monitoredDevices[i]. Before
    // monitoring starts only the entry is made, and xstartMonitorDevieList adds the listener
    // later.
    monitoredDevices.add (device);
    shares.push_back (0.0);
    sharesStale = true;
    if (monitoring && ! device->XhasStatusListener (this))
        device->XaddStatusListener (this);
}

// More than a query: once the listed devices are ready it also runs the ready step of the
// project's online devices and puts the proxy manager online. One device that is not ready returns
// false before any of that. An empty list counts as ready.
bool XProjectEditorPanel::xcheckMonitoredDeviceReady()
{
    if (! monitoring)
    {
        logErrorProjectEditorPanel ("XProjectEditorPanel::xcheckMonitoredDeviceReady: Monitoring NOT started! Error!");
        return true;
    }
    {
        const juce::ScopedLock sl (monitorLock);
        // A device whose push failed, or still runs, is not ready whatever its
        // status says: the online command's check of the device, during or
        // after its push, may find a design there.
        for (auto* device : monitoredDevices)
        {
            if (device == nullptr)
                continue;
            auto* proxy = device->XgetProxy();
            if (proxy == nullptr || proxy->XgetStatusValue() != 1 || xpushFailed (*proxy) || xpushRunning (*proxy))
                return false;
        }
    }

    if (auto* project = xproject())
        for (auto* child : project->XgetChildren())
        {
            auto* device = dynamic_cast<XBaseDevice*> (child);
            if (device == nullptr || ! device->XisMappedDeviceOnline())
                continue;
            int level = 0;
            juce::String notReady;
            // The first device whose ready step fails ends the loop, yet the method still returns
            // true: the load itself is over, and xfinishLoad shows the kept text.
            if (! device->XcheckDeviceReady (level, notReady))
            {
                errorText << notReady;
                readyStepText = notReady;
                break;
            }
        }

    XDSPProxyManager::getInstance().XsetManagerOnline (true);
    return true;
}

// Gives one device's part in the progress bar: 0 without a proxy or record, the record's state
// value while a push runs with state flag 0 set, and 1 otherwise, so a device whose push has ended
// does not hold the mean back.
double XProjectEditorPanel::xprogressOf (const XPhysicalDevice* device)
{
    auto* proxy = device != nullptr ? device->XgetProxy() : nullptr;
    auto* record = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    if (record == nullptr)
        return 0.0;
    if (record->XisStateFlagSet (0) && proxy->XisPushInProgress())
        return record->XgetStateValue();
    return 1.0;
}

void XProjectEditorPanel::XphysicalDeviceStatusChanged (XPhysicalDevice*, int)
{
    // False covers both a device still loading and one that has failed. xendFailedLoad tells them
    // apart and does nothing while a device is still to end.
    if (xcheckMonitoredDeviceReady())
        xfinishLoad();
    else
        xendFailedLoad();
}

void XProjectEditorPanel::XphysicalDeviceFlagsChanged (XPhysicalDevice* reporting)
{
    {
        // The lock covers only the shares and their mean. It is released before the end of the
        // load is handled, as that can open a message box.
        const juce::ScopedLock sl (monitorLock);
        // An empty list has no mean: the bar keeps what it shows.
        if (monitoredDevices.isEmpty())
            return;
        // Read before the shares: a change meanwhile is seen at the next report.
        const auto unannounced = XDeviceProxy::XgetUnannouncedProgressChanges();
        // A full reading is needed when the cache is stale, when no monitoring runs, or when the
        // count of unannounced changes has moved since the last one. Otherwise a single report
        // updates only the reporting device.
        if (sharesStale || ! monitoring || unannounced != sharesUnannounced)
        {
            for (int i = 0; i < monitoredDevices.size(); ++i)
                shares[(size_t) i] = xprogressOf (monitoredDevices.getUnchecked (i));
            sharesStale = false;
            sharesUnannounced = unannounced;
        }
        else if (reporting != nullptr)
        {
            // Any other device's share changes only with a report of its own.
            const auto share = xprogressOf (reporting);
            // The loop does not stop at the first match, so a device listed twice has its share
            // set in both places.
            for (int i = 0; i < monitoredDevices.size(); ++i)
                if (monitoredDevices.getUnchecked (i) == reporting)
                    shares[(size_t) i] = share;
        }
        double sum = 0.0;
        for (auto share : shares)
            sum += share;
        // The mean of the shares: 1.0, 0.5 and 0.0 give 0.5. An empty list has already returned
        // above, so the divisor is not zero.
        progress = sum / (double) monitoredDevices.size();
    }
    // A push's end is announced with its alert flags: a failure, or the last
    // device ready once its push has ended.
    if (monitoring && ! xendFailedLoad() && xcheckMonitoredDeviceReady())
        xfinishLoad();
}

// The outcome is looked up by the record's device id rather than kept in the proxy. A proxy
// without a record does not count as failed.
bool XProjectEditorPanel::xpushFailed (const XDeviceProxy& proxy)
{
    auto* record = proxy.XgetDeviceID();
    return record != nullptr && XPushResults::XgetOutcome (record->XgetDeviceID()) == XPushResults::XFAILED;
}

// Both signs must agree: the proxy reports a push in progress and its outcome is still queued.
// Once a failure is recorded the device no longer counts as running, even if the proxy still
// reports progress.
bool XProjectEditorPanel::xpushRunning (const XDeviceProxy& proxy)
{
    auto* record = proxy.XgetDeviceID();
    return record != nullptr && proxy.XisPushInProgress() && XPushResults::XgetOutcome (record->XgetDeviceID()) == XPushResults::XQUEUED;
}

// Returns true only when it has ended the load because of a failure, and waits until each listed
// device has come to its end. With one failed, one ready and one still loading it returns false;
// when the third ends, the failures are reported together.
bool XProjectEditorPanel::xendFailedLoad()
{
    if (! monitoring)
        return false;
    juce::StringArray failures;
    {
        const juce::ScopedLock sl (monitorLock);
        for (auto* device : monitoredDevices)
        {
            if (device == nullptr)
                continue;
            // Failed, even when a check after it made the device ready; else
            // ready, or still to end.
            auto* proxy = device->XgetProxy();
            if (proxy == nullptr || ! xpushFailed (*proxy))
            {
                if (proxy != nullptr && proxy->XgetStatusValue() == 1 && ! xpushRunning (*proxy))
                    continue;
                return false;
            }
            // xpushFailed is true only with a record present, so the pointer can be used here
            // without another check.
            auto* record = proxy->XgetDeviceID();
            auto reason = XPushResults::XgetFailureReason (record->XgetDeviceID());
            if (reason.isEmpty())
                reason = "the load failed (see the log)";
            failures.add (device->XgetDeviceName() + " (" + proxy->XgetDeviceIPText() + "): " + reason);
        }
    }
    // No failure at this point means that all listed devices are ready, an end that
    // xcheckMonitoredDeviceReady and xfinishLoad deal with.
    if (failures.isEmpty())
        return false;

    logErrorProjectEditorPanel ("XProjectEditorPanel::xendFailedLoad: the load failed on " + juce::String (failures.size()) + " device(s): "
              + failures.joinIntoString ("; "));
    // Stop, clear and mode switch follow in this order because the clear is refused during
    // monitoring. The failures are already plain strings, so the message no longer needs the
    // devices, and it opens only after the switch.
    xstopMonitorDevieList();
    xclearDeviceMonitorList();
    xgoOnline (false, false);
    XshowWarningOkCancelBox ("The design could not be loaded to these devices; the project is back in design mode:\n\n"
                             + failures.joinIntoString ("\n"));
    return true;
}

void XProjectEditorPanel::XphysicalDeviceDeleted (XPhysicalDevice* device)
{
    if (device == nullptr)
        return;
    const juce::ScopedLock sl (monitorLock);
    device->XremoveStatusListener (this);
    // Running backwards keeps a removal from moving the entries still to be visited, and going on
    // to the start takes out duplicates too. The share at the same index goes with the device, so
    // the two containers stay parallel.
    for (int i = monitoredDevices.size(); --i >= 0;)
        if (monitoredDevices.getUnchecked (i) == device)
        {
            monitoredDevices.remove (i);
            shares.erase (shares.begin() + i);
        }
}

double XProjectEditorPanel::XgetProgress() const
{
    // The device callbacks write this value under the same lock.
    const juce::ScopedLock sl (monitorLock);
    return progress;
}

XProjectEditorPanel::XMonitoredDevices XProjectEditorPanel::XgetMonitoredDevices() const
{
    const juce::ScopedLock sl (monitorLock);
    // The caller gets a list of its own, made under the lock, and can go through it without
    // holding the lock; later additions and removals do not show in it.
    return monitoredDevices;
}
