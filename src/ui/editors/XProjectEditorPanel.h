#pragma once
#include "devices/XPhysicalDeviceStatusListener.h"
#include "project/XGoOnlineLists.h"
#include "project/XProject3rdPartyConfigListener.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainerListener.h"
#include "ui/editors/XEditorPanel.h"
#include "ui/kit/XModalDialogResults.h"
#include <memory>
#include <vector>

class XDeviceProxy;
class XPhysicalDevice;
class XProjectEditor;
class XProjectTitleBar;

// The project view panel: the top-level editor panel (with the project
// title bar) showing the project editor and the child panels its edit
// requests open. Beyond what every editor panel does it owns the switch
// between design mode and online mode of the whole project, the monitor of
// the devices that load after going online, the preset choice of the title
// bar and the tiling of its child panels.
//
// Going online (button 12, or xgoOnline (true, true)):
//
//   offline --xgoOnline--> online, preparing: 200 ms later the project is
//     offered for saving, the device mapping is compiled (the project
//     editor's XbuildGoOnlineMapping) and the go-online dialog (id 1) opens
//   dialog Ok --> loading: the project pushes every chosen device
//     (XpackProjectForDevice); the physical devices it asked are monitored,
//     with a status label and a progress bar over the canvas
//   every monitored proxy at status 1 --> loaded: the project devices in use
//     run their online-ready step (XcheckDeviceReady, the first failure ends
//     that loop), the DSP proxy manager goes online, the status display goes
//   a failed preparation or start, or a cancelled dialog --> offline
//
// Going offline asks whether to save the devices' run-time values (Save,
// Discard, Cancel); saving them is the project's XprepareDevicesOnline. The
// registered generic protocols and the Lua drivers are released.
//
// The monitored list and the progress are guarded by a re-entrant lock: a
// physical device tells its deletion from the thread that deletes it. All
// else runs on the message thread.
class XProjectEditorPanel : public XEditorPanel,
                           public XPhysicalDeviceStatusListener,
                           public XProjectPresetContainerListener,
                           public XProject3rdPartyConfigListener,
                           public XModalDialogResultListener,
                           private juce::Timer
{
public:
    static constexpr int XGO_ONLINE_DIALOG_ID = 1;
    static constexpr int XPREPARE_DELAY_MS = 200;
    static constexpr int XNONE_PRESET_ID = 200;
    static constexpr int XSTATUS_LABEL_TOP = 33;
    static constexpr int XPROGRESS_BAR_TOP = 30;
    static constexpr int XPROGRESS_BAR_HEIGHT = 15;
    // The least storage the monitored list keeps when devices leave it.
    static constexpr int XMONITOR_LIST_MINIMUM = 16;

    using XMonitoredDevices = juce::Array<XPhysicalDevice*, juce::DummyCriticalSection, XMONITOR_LIST_MINIMUM>;

    XProjectEditorPanel();
    // Stops the timer, leaves the monitored devices, the project's listener
    // lists and the dialog results; then the editor panel goes.
    ~XProjectEditorPanel() override;

    bool XisOnline() const { return online; }
    // Online (true) or back to design mode (false); ask: offer to save the
    // devices' run-time values when going offline.
    void xgoOnline (bool goOnline, bool ask = false);

    // Takes the editor and shows it in the panel, in the panel's mode.
    void XsetEditor (std::unique_ptr<XProjectEditor> editor);
    // Installs the editor; a project editor also joins its project's preset
    // and 3rd-party listener lists and marks its views.
    void XsetEditor (XBaseEditor* editor) override;
    XProjectEditor* XgetEditor() const;
    // Refreshes the editor, when there is one.
    void XrefreshEditor();

    // A child panel was activated: it becomes the panel in front.
    void XactivateChildPanel (XBaseTitleBarPanel* child);
    XBaseTitleBarPanel* XgetActiveChildPanel() const { return activeChild; }
    // The preset the console passes on from a child panel.
    void XselectPreset (juce::uint16 presetId);
    int XgetSelectedPreset() const { return selectedPreset; }

    // --- title bar ------------------------------------------------------------------------------
    // 4 tile, 5 resume tile, 12 online/offline; the rest to the editor panel.
    void XtitleButtonActionHandler (int buttonId) override;
    // The preset choice (item id = preset id + 1).
    void XtitleComboBoxActionHandler (int itemId);
    void XtitleBarPresetSelected (int itemId) override { XtitleComboBoxActionHandler (itemId); }
    // Tile shown only with 2 to 4 open child panels, none maximised; resume only while tiled.
    void xupdateTileButtons();

    // --- going online ---------------------------------------------------------------------------
    // The delayed preparation: false (the project returns offline) when it failed.
    bool xprepareGoOnline();
    // Closes the go-online dialog this panel opened, when it still shows (its
    // result then reaches nobody): going offline, or the panel going.
    void xcloseGoOnlineDialog();
    // Releases the online resources; with save the run-time values are kept in the design.
    bool xswitchDevicesOffline (bool saveParameters, int& status, juce::String& errorText);
    void xsetStatusDisplayVisible (bool show);

    // --- the device monitor ---------------------------------------------------------------------
    void xstartMonitorDevieList();
    void xstopMonitorDevieList();
    // Refused while monitoring.
    void xclearDeviceMonitorList();
    // A device the go-online start asked to load joins the list (watched once monitoring starts).
    void XaddMonitoredDevice (XPhysicalDevice* device);
    // True when every monitored device is ready (then the project is declared online).
    bool xcheckMonitoredDeviceReady();
    // The device's last push failed; it still runs.
    static bool xpushFailed (const XDeviceProxy& proxy);
    static bool xpushRunning (const XDeviceProxy& proxy);
    // When no load is still to end and one or more failed: the wait ends,
    // the failed devices are shown with the step and reason of each, and the
    // project returns to design mode as going offline does. True when so.
    bool xendFailedLoad();

    // --- XPhysicalDeviceStatusListener ----------------------------------------------------------
    // The proxy's status value: at 1 everywhere the load is done.
    void XphysicalDeviceStatusChanged (XPhysicalDevice* device, int status) override;
    // The proxy's progress or flags: the mean progress again.
    void XphysicalDeviceFlagsChanged (XPhysicalDevice* device) override;
    // From the deleting thread: the device leaves the list.
    void XphysicalDeviceDeleted (XPhysicalDevice* device) override;

    // --- the project's notices ------------------------------------------------------------------
    void XpresetContainerChanged (XProjectPresetContainer* container) override;
    void XthirdPartyConfigChanged() override { XrefreshModuleMarkers(); }
    void XmodalDialogResultCallback (int dialogId, int result) override;

    // --- edit requests, each followed by the tile buttons ------------------------------------------
    void XeditContainerRequest (juce::uint16 componentId, int subIndex, XBaseContainer* container, int flag) override;
    void XeditDSPParameterRequest (juce::uint16 componentId, XComponent* module) override;
    void XeditAWDSPParameterRequest (juce::uint16 componentId, XComponent* module) override;
    void XeditSimpleDSPDeviceParameterRequest (juce::uint16 componentId, XComponent* device,
                                               const juce::String& title) override;
    void XeditDSPMicPreParameterRequest (juce::uint16 componentId, const juce::String& title, XComponent* first,
                                         XComponent* second, XComponent* third) override;
    void XeditCTLParameterRequest (juce::uint16 componentId, XComponent* module) override;
    void XeditDeviceControlContainerRequest (juce::uint16 componentId, XComponent* device) override;
    void XpanelCloseHandler (juce::Component* panel) override;

    // A change of the editor shows the save button.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;

    // --- state, for the console and checks ---------------------------------------------------------
    bool XisMonitoring() const { return monitoring; }
    bool XisPreparing() const { return isTimerRunning(); }
    bool XareChildPanelsTiled() const { return childrenTiled; }
    double XgetProgress() const;
    XMonitoredDevices XgetMonitoredDevices() const;
    juce::Label& XgetStatusLabel() { return *statusLabel; }
    juce::ProgressBar& XgetProgressBar() { return *progressBar; }
    const XProjectContainer::XCompileOutputs& XgetMapping() const { return mapping; }
    XGoOnlineLists& XgetGoOnlineLists() { return goOnlineLists; }
    bool XgetSkipDante() const { return skipDante; }
    const juce::String& XgetErrorText() const { return errorText; }
    int XgetStatus() const { return status; }
    // The timer's work, at once (tests do not wait 200 ms).
    void XfirePrepareTimer() { timerCallback(); }

private:
    void timerCallback() override;
    XProjectTitleBar* xprojectTitleBar() const;
    XProjectContainer* xproject() const;
    // Step 10 of a load: every device ready, the status display goes and the
    // preset choice shows "none" (reported later).
    void xfinishLoad();
    // Empties the mapping, its text and both flags.
    void xclearMapping();
    // The dialog's rows from the compiled mapping.
    void xfillGoOnlineLists();
    // A device's share of the progress: the record's value while it loads, else 1; 0 without proxy or record.
    static double xprogressOf (const XPhysicalDevice* device);
    void xleaveProject();

    mutable juce::CriticalSection monitorLock;
    std::unique_ptr<juce::Label> statusLabel;
    XMonitoredDevices monitoredDevices;
    // Each monitored device's share of the progress, in the list's order. A
    // report reads again the share of the device that reports; all shares are
    // read again after the list or the monitoring changed, while not
    // monitoring, and when a device's progress changed unannounced
    // (XDeviceProxy::XgetUnannouncedProgressChanges moved).
    std::vector<double> shares;
    bool sharesStale = true;
    juce::uint32 sharesUnannounced = 0;
    double progress = 0.0;
    std::unique_ptr<juce::ProgressBar> progressBar;
    // The go-online mapping: the compile's nine per-device lists, its text
    // (the archive message) and its flag, the skip-Dante flag, and the rows
    // the go-online dialog edits in place.
    XProjectContainer::XCompileOutputs mapping;
    juce::String mappingText;
    bool archiveFlag = false;
    bool skipDante = false;
    XGoOnlineLists goOnlineLists;
    juce::String errorText;
    int status = 0;
    bool online = false;
    bool monitoring = false;
    // The message of a device's ready step that failed, shown once the load ends.
    juce::String readyStepText;
    bool childrenTiled = false;

    XBaseTitleBarPanel* activeChild = nullptr;
    int selectedPreset = -1;
    XProjectContainer* joinedProject = nullptr;
    XProjectPresetContainer* joinedPresets = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XProjectEditorPanel)
};
