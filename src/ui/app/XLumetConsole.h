#pragma once
#include "core/Juce.h"
#include "ui/editors/XPanelListeners.h"
#include "ui/kit/XModalDialogResults.h"
#include <functional>
#include <memory>

class XComponentSelectionPanel;
class XDantePhysicalDevice;
class XNetworkViewDisplay;
class XNetworkViewPanel;
class XObjectPropertyPanel;
class XProjectContainer;
class XProjectEditorPanel;
class XStartupObjects;

// The component that fills the main window: the command target of the menu
// commands, the menu-bar model, the start-up state machine, the receiver of
// the dialogs' results and of the panels' notices, and the owner of the open
// project and of the workspace panels.
//
// Construction prepares the settings, the device links and the look-and-feel
// and shows the start-up overlay; start-up event 1 (50 ms later) looks at the
// network interfaces and gives the station its identity; event 2 (100 ms
// after that, or 10 ms after the start-up dialog's choice) builds the panels,
// loads the definition libraries, starts the network services and managers and
// opens the first view or project. The destructor stops the services, deletes
// the process-wide managers and saves the settings and the device links
// (XLumetConsole.cpp, XLumetConsoleStartup.cpp, XLumetConsoleCommands.cpp,
// XLumetConsoleProject.cpp for the project commands and the panels' notices).
//
// The network services are those of the start-up objects (the process's
// sequence by default); a step without an object is skipped. Message thread only.
class XLumetConsole : public XNetworkViewPanelListener,
                      public XPanelListener,
                      public XTopLevelPanelResizeListener,
                      public XModalDialogResultListener,
                      public juce::Timer,
                      public juce::Component,
                      public juce::MenuBarModel,
                      public juce::Button::Listener,
                      public juce::ApplicationCommandTarget
{
public:
    // What the console is built with; the defaults are the product's.
    struct XOptions
    {
        // The services; null: the process's start-up objects.
        XStartupObjects* services = nullptr;
        // Where the serial-to-Ethernet adapter service binds its server and client.
        juce::String kovraBindAddress;
        int kovraPort = 1500;
        // Where the adapter service broadcasts its discovery and configuration messages.
        juce::String kovraBroadcastAddress { "255.255.255.255" };
        int kovraTargetPort = 1500;
        // Stops a service, server or manager thread within the limit (ms).
        std::function<bool (juce::Thread&, int)> stopThread;
        // The application's quit request (the framework application's by default).
        std::function<void()> quitRequest;
        // Told of every start-up and shutdown step as it runs (diagnostics, tests).
        std::function<void (const juce::String&)> stepObserver;
    };

    static constexpr int XCOMMAND_ABOUT = 0x2070;
    // "Manage Project 3rd Party Control Elements ...": the project's 3rd-party
    // control manager; active only while a project is open. No menu item
    // holds it; it is reached through the command manager.
    static constexpr int XCOMMAND_MANAGE_3RD_PARTY_CONTROLS = 0x2023;
    static constexpr int XDEFAULT_PANEL_WIDTH = 250;
    static constexpr int XCOLLAPSED_PANEL_WIDTH = 20;
    static constexpr int XFIRST_EVENT_DELAY_MS = 50;
    static constexpr int XSECOND_EVENT_DELAY_MS = 100;
    static constexpr int XDIALOG_RESULT_EVENT_DELAY_MS = 10;
    static constexpr int XSERVICE_STOP_MS = 10000;
    static constexpr int XKOVRA_SERVER_STOP_MS = 120000;
    static constexpr int XTIMER_MANAGER_STOP_MS = 2000;
    static constexpr const char* XMAC_TEXT = "00-00-00-00-00-65";

    XLumetConsole();
    explicit XLumetConsole (XOptions options);
    ~XLumetConsole() override;

    // --- set by the main window -------------------------------------------------------
    void XsetCommandManager (juce::ApplicationCommandManager* manager) { commandManager = manager; }
    void XsetMenuBarComponent (juce::Component* menuBar) { menuBarComponent = menuBar; }
    void XsetCommandLineProjectPath (const juce::String& path) { commandLineProjectPath = path; }
    const juce::String& XgetCommandLineProjectPath() const { return commandLineProjectPath; }

    // --- start-up sequence ------------------------------------------------------------
    // Writes the event (1 or 2) and starts the timer with the delay.
    void XscheduleStartupEvent (int event, int delayMs);
    int XgetPendingStartupEvent() const { return startupEvent; }
    bool XisStartingUp() const { return startingUp; }
    void timerCallback() override;

    static constexpr int XSTARTUP_DIALOG_ID = 3;
    static constexpr int XPROJECT_OBJECT_ID = 130001;
    // A card id that names no card.
    static constexpr int XNO_CARD = 9999999;

    // --- project commands (XLumetConsoleProject.cpp) ------------------------------------------
    // Closes an open project (false when refused), then a new empty project
    // with a new key, PROJECT_TYPE 1, marked modified, shown as "New Project".
    bool XcreateNewProject();
    // As XcreateNewProject, filled with a project device per known network
    // device; what the caller should show (devices over their IO limit) goes
    // to the output text. False only when the open project could not be closed.
    bool xnewProject (const juce::Array<juce::uint64>& deviceIds, juce::String& output);
    // Closes an open project, asks for a project file and loads it.
    void XopenProject();
    // Closes an open project, checks the file's header, edition and version
    // (backing up a file of another version), loads and checks it and asks
    // for its password; every refusal is shown and leaves no project.
    void XloadProject (const juce::String& path);
    bool XsaveProject();
    bool XsaveProjectAs();
    // Asks to save a modified project (Yes, No, Cancel), takes the panel
    // offline and closes the project: true when closed.
    bool XcloseProject();
    // False while the project is online or when closing it is refused;
    // otherwise shows the shutdown overlay: true.
    bool XexitApplication();

    // --- views --------------------------------------------------------------------------
    void XshowNetworkView();
    void XshowDanteView();
    void XshowProjectView();
    int XgetViewMode() const { return viewMode; }

    // --- what the window, the tests and the later commands read ---------------------------
    XNetworkViewPanel* XgetNetworkViewPanel() const { return networkViewPanel.get(); }
    XNetworkViewDisplay* XgetNetworkViewDisplay() const { return networkViewDisplay.get(); }
    XComponentSelectionPanel* XgetComponentLibraryPanel() const { return componentLibraryPanel; }
    XObjectPropertyPanel* XgetPropertyPanel() const { return propertyPanel; }
    juce::Label* XgetOverlayLabel() const { return overlayLabel.get(); }
    juce::Label* XgetShutdownLabel() const { return shutdownLabel.get(); }
    juce::TextButton* XgetProjectViewButton() const { return projectViewButton.get(); }
    juce::Label* XgetStatusLabel() const { return statusLabel.get(); }
    XProjectContainer* XgetProject() const { return project.get(); }
    XProjectEditorPanel* XgetProjectViewPanel() const { return projectViewPanel.get(); }
    int XgetLeftPanelWidth() const { return leftPanelCollapsed ? XCOLLAPSED_PANEL_WIDTH : leftPanelWidth; }
    int XgetRightPanelWidth() const { return rightPanelCollapsed ? XCOLLAPSED_PANEL_WIDTH : rightPanelWidth; }
    void XsetPanelsCollapsed (bool left, bool right);

    // --- component ----------------------------------------------------------------------
    void paint (juce::Graphics& g) override;
    void resized() override;

    // --- menu bar -----------------------------------------------------------------------
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int, int) override {}

    // --- commands -----------------------------------------------------------------------
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    // --- listeners ----------------------------------------------------------------------
    void buttonClicked (juce::Button* button) override;
    // The start-up dialog's choice (id 3); the console leaves the list at the first result.
    void XmodalDialogResultCallback (int dialogId, int result) override;
    // The component library (left) or the property panel (right) changed its
    // width or collapsed state: a change is copied and the console laid out again.
    void XtopLevelPanelResized (juce::Component* panel) override;
    void XpanelSaveHandler (juce::Component* panel) override;
    void XpanelCloseHandler (juce::Component* panel) override;
    void XpanelActivatedHandler (juce::Component* component) override;
    void XpresetSelectedHandler (juce::uint16 presetId) override;
    void XnetworkViewNewProjectHandler (const juce::Array<juce::uint64>& deviceIds) override;
    // The network view's "New Project" and "Open Project...": XcreateNewProject
    // or XopenProject, as the start-up choices do.
    void XnetworkViewProjectRequest (bool open) override;

private:
    // Start-up (XLumetConsoleStartup.cpp).
    void xrunStartupEvent1();
    void xrunStartupEvent2();
    void xcreatePanels();
    void xstartNetworkServices();
    void xcreateManagers();
    void xshowPortFailures (const juce::Array<int>& failedPorts);
    void xshowStartupDialog();
    void xopenFirstView();

    // Project commands (XLumetConsoleProject.cpp).
    std::unique_ptr<XProjectContainer> xcreateProjectObject() const;
    // A project replacing the console's (none open) with a new key, modified, PROJECT_TYPE 1.
    void xmakeNewProject();
    // The project view panel, its title and editor, then the project view.
    void xshowProject (const juce::String& title);
    void xaddNetworkDevice (juce::uint64 deviceId, juce::String& output);
    // A Dante project device of the network device: named, mapped, its channel
    // counts and (from a Dante proxy) its channel names taken over.
    void xaddNetworkDanteDevice (XDantePhysicalDevice& physical, juce::uint64 deviceId);
    void xsetViewButtons (bool active);

    // Shutdown (XLumetConsole.cpp).
    void xstopNetworkServices();
    void xreleaseProcessObjects();
    bool xstopThread (juce::Thread& thread, int limitMs, const juce::String& what);

    void xstep (const juce::String& text) const;
    void xrequestQuit();
    XStartupObjects& xservices() const;

    XOptions options;
    juce::ApplicationCommandManager* commandManager = nullptr;
    // The display outlives the panel that shows it.
    std::unique_ptr<XNetworkViewDisplay> networkViewDisplay;
    std::unique_ptr<XNetworkViewPanel> networkViewPanel;
    std::unique_ptr<XProjectEditorPanel> projectViewPanel;
    int startupEvent = 1;
    std::unique_ptr<juce::Label> overlayLabel;
    std::unique_ptr<juce::Label> shutdownLabel;
    std::unique_ptr<juce::TextButton> projectViewButton;
    std::unique_ptr<juce::Label> statusLabel;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    int viewMode = 0;
    int leftPanelWidth = XDEFAULT_PANEL_WIDTH;
    bool leftPanelCollapsed = false;
    int rightPanelWidth = XDEFAULT_PANEL_WIDTH;
    bool rightPanelCollapsed = false;
    juce::String commandLineProjectPath;
    std::unique_ptr<XProjectContainer> project;
    bool startingUp = false;
    XComponentSelectionPanel* componentLibraryPanel = nullptr;
    XObjectPropertyPanel* propertyPanel = nullptr;
    juce::Component* menuBarComponent = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLumetConsole)
};
