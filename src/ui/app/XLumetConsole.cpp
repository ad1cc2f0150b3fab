/*
 * Brings the console window up and takes the whole process down again in a strict order. The
 * constructor prepares settings, look-and-feel and the overlay, then leaves further start-up to a
 * scheduled event. The destructor first makes panels and controls drop their DSP proxies, then
 * stops the network services, deletes views and process-wide managers, and lastly its own members.
 * Each stage is announced through xstep, and XOptions can replace the thread stop, the quit
 * request and the service registry.
 */
#include "ui/app/XLumetConsole.h"
#include "core/app/XApplicationLookAndFeel.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/lua/XLuaDeviceDriverManager.h"
#include "devices/XPhysicalDeviceManager.h"
#include "model/XModuleParamCopyBuffer.h"
#include "ui/editors/XBaseEditor.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XThreadStop.h"
#include "net/XUDPKovraServer.h"
#include "panels/XControlBaseComponent.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/data/XDeviceLinks.h"
#include "project/XProjectContainer.h"
#include "protocols/dorvan/XDorvanService.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XKovraService.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XCorvindaleDeviceProxyManager.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XDanteDeviceProxyManager.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "proxies/XProxyProcessorPool.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleDocumentDataDialog.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XDocumentDataDialogLauncher.h"
#include "ui/editors/XNetworkViewDisplay.h"
#include "ui/editors/XNetworkViewPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XProjectEditorPanel.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMouseMoveEventFilter.h"
#include "ui/views/XSharedViewResources.h"

using Step = XStartupObjects::Step;

namespace
{
    // Every control of a container and of the containers in it lets its DSP
    // proxies go.
    void releaseControlProxies (XBaseContainer& container)
    {
        // Walks the tree depth first, so controls nested at any depth are reached.
        for (auto* child : container.XgetChildren())
        {
            // The two casts are independent: a child that is both a control and a container gives
            // up its own proxies and is then searched as well.
            if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                control->XreleaseAllDSPProxy();
            if (auto* inner = dynamic_cast<XBaseContainer*> (child))
                releaseControlProxies (*inner);
        }
    }
}

XLumetConsole::XLumetConsole() : XLumetConsole (XOptions {}) {}

XLumetConsole::XLumetConsole (XOptions o) : options (std::move (o))
{
    setName ("Console");

    // The edition selects the title, the About texts and the file headers' id.
    XUtility::XsetEditionIndex (XUtility::kThisEdition);

    xstep ("settings");
    XSystemSettings::XgetSystemSettings();   // resets the settings on the first access of the run
    // True when the data folder was newly made, which is taken below as the first run on this
    // computer.
    const bool newDataFolder = XSystemSettings::XinitializeApplicationFolders ("MorixConsole", "Morix Console", true, false);

    XUtility::XwriteLog (3, "Console->Console: Starting Dorvan System");

    xstep ("device links");
    // Loaded here and written back in the last step of xreleaseProcessObjects.
    XDeviceLinks::getInstance().XloadDeviceLinksXML();

    xstep ("look-and-feel");
    // Set before the first label is made. The object belongs to the settings, so the default is
    // reset to null before they are released.
    if (auto lookAndFeel = XSystemSettings::XgetSystemSettings().applicationLookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel->XgetLookAndFeel());

    xstep ("overlay");
    overlayLabel = std::make_unique<juce::Label> ("Startup", XgetMessageText (20));
    overlayLabel->setFont (juce::Font (30.0f));
    overlayLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*overlayLabel);

    setSize (800, 600);
    tooltipWindow = std::make_unique<juce::TooltipWindow>();

    if (newDataFolder)
    {
        // The first run on this computer: region 6. The start-up dialog stays on: without
        // it a newcomer with no devices on the network has no way to a project.
        xstep ("first run settings");
        auto& settings = XSystemSettings::XgetSystemSettings();
        settings.region = 6;
        settings.displayStartup = true;
        settings.modified = true;
        XSystemSettings::XsaveSystemSettings();
    }

    // The document editors' title block opens the project information dialog.
    XDocumentDataDialogLauncher::XsetShowFunction (
        [] (XProjectContainer* project, XDocumentContainer* document, const juce::String& title, int dialogId)
        {
            auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
            // The document is set before the window is launched, so the dialog opens with its data
            // in place.
            dialog->XsetDocument (project, document);
            XlaunchDialogWindow (dialog->XgetContent(), title, false, true, dialogId);
        });

    viewMode = 0;
    // The constructor returns before this event runs, so the window exists by the time start-up
    // goes on.
    XscheduleStartupEvent (1, XFIRST_EVENT_DELAY_MS);
    commandLineProjectPath = {};
}

XLumetConsole::~XLumetConsole()
{
    // Comes first so that no timer callback runs on a console that is partly taken down.
    stopTimer();
    // A start-up dialog still waiting for its choice no longer reaches the console.
    XremoveModalDialogResultListener (this);
    // An empty function takes out the one the constructor set, so a title block can no longer open
    // the dialog during shutdown.
    XDocumentDataDialogLauncher::XsetShowFunction ({});

    // The device panels hold DSP proxies, which the network services' end
    // deletes; so do the controls of the project's pages (those of other
    // makers' devices keep theirs in design mode too).
    if (networkViewPanel != nullptr)
        networkViewPanel->XcloseDevicePanels();
    // Has to come before the services are stopped, and the project itself is deleted only at the
    // very end, after the proxy managers.
    if (project != nullptr)
        releaseControlProxies (*project);
    // In a run without network this stage is left out, while the managers are still deleted
    // further down.
    if (! XSystemSettings::XgetSystemSettings().noNetwork.load())
        xstopNetworkServices();

    xstep ("network view panel");
    if (networkViewPanel != nullptr)
    {
        // Unsubscribed and taken out of the component tree before it is deleted, so neither side
        // keeps a pointer to the other.
        networkViewPanel->XremoveListener (this);
        removeChildComponent (networkViewPanel.get());
        networkViewPanel.reset();
    }
    networkViewDisplay.reset();

    xstep ("side panels");
    if (componentLibraryPanel != nullptr)
    {
        // The library's open branches go into the settings saved below.
        componentLibraryPanel->XsaveTreeStates();
        removeChildComponent (componentLibraryPanel);
    }
    if (propertyPanel != nullptr)
        removeChildComponent (propertyPanel);
    // The side panels are singletons and the console holds plain pointers to them: they leave the
    // component tree first, are deleted here, and the pointers are then cleared.
    XComponentSelectionPanel::XdeleteInstance();
    XObjectPropertyPanel::XdeleteInstance();
    componentLibraryPanel = nullptr;
    propertyPanel = nullptr;

    // Runs after the views are gone but before the project is deleted; the settings are saved in
    // it, so anything that should be kept must be stored by now.
    xreleaseProcessObjects();

    XUtility::XwriteLog (3, "Console->~Console: Exiting Console Application");

    // The console's own members: a project still open goes without saving.
    if (projectViewPanel != nullptr)
    {
        removeChildComponent (projectViewPanel.get());
        projectViewPanel.reset();
    }
    project.reset();
    tooltipWindow.reset();
    overlayLabel.reset();
    shutdownLabel.reset();
    projectViewButton.reset();
    statusLabel.reset();
}

// Works from the users of the network down to the network itself: listeners are unsubscribed, the
// device manager is detached, the DSP proxy manager is shut down, and only then do the services
// stop. Reversing this would leave managers hearing from services that are already going.
void XLumetConsole::xstopNetworkServices()
{
    // Each of these can be null when the service is not registered, so every block below tests its
    // own pointer.
    auto& services = xservices();
    auto* halvorin = services.XgetObject<XHalvorinService> (Step::halvorinService);
    auto* dorvan = services.XgetObject<XDorvanService> (Step::dorvanService);
    auto* kovra = services.XgetObject<XKovraService> (Step::kovraService);
    auto* thirdParty = services.XgetObject<X3rdPartyService> (Step::thirdPartyService);
    auto* generic = services.XgetObject<XGenericDSPService> (Step::genericDSPService);

    xstep ("unsubscribe proxy managers");
    if (kovra != nullptr)
        kovra->XremoveListener (XKovraDeviceProxyManager::XgetInstanceIfExists());
    if (halvorin != nullptr)
        halvorin->XremoveDeviceServiceListener (XHalvorinDeviceProxyManager::XgetInstanceIfExists());
    if (dorvan != nullptr)
        dorvan->XremoveDeviceServiceListener (XDorvanDeviceProxyManager::XgetInstanceIfExists());
    XDanteDeviceProxyManager::getInstance();

    xstep ("detach physical device manager");
    if (auto* devices = XPhysicalDeviceManager::XgetInstanceIfExists())
        devices->XunregisterFromProxyManagers();

    xstep ("shut down DSP proxy manager");
    // Stopped and shut down while the services still exist; its instance is deleted later, in
    // xreleaseProcessObjects.
    XDSPProxyManager::getInstance().XstopProxyManager();
    XDSPProxyManager::getInstance().XshutdownManager();

    if (halvorin != nullptr)
    {
        xstep ("stop older-family service");
        // The current-family service below follows the same order: stop the network, wait a
        // limited time for the thread, then dispose of the clients the thread was using.
        halvorin->XstopNetwork();
        xstopThread (*halvorin, XSERVICE_STOP_MS, "older-family service");
        halvorin->XstopNetworkClients();
    }
    if (dorvan != nullptr)
    {
        xstep ("stop current-family service");
        dorvan->XstopNetwork();
        xstopThread (*dorvan, XSERVICE_STOP_MS, "current-family service");
        dorvan->XdeleteNetworkClients();
    }
    if (kovra != nullptr)
    {
        xstep ("stop adapter service");
        if (auto* server = kovra->XgetServer())
        {
            server->XstopServer();
            // The server is deleted only when its thread is reported stopped. After a timeout the
            // object is left in place, because the thread may still be running in it.
            if (xstopThread (*server, XKOVRA_SERVER_STOP_MS, "adapter server"))
                kovra->XdeleteServer();
        }
        // The flag is raised before the wait, so the thread has been told to end by the time the
        // limit starts to count.
        kovra->XsetStopFlag (true);
        xstopThread (*kovra, XSERVICE_STOP_MS, "adapter service");
        kovra->XstopNetworkClients();
        // The service object lives until the process ends; the console's
        // identity goes with the settings' objects below, not after them.
        kovra->XsetSystemDevice (nullptr);
    }
    if (thirdParty != nullptr)
    {
        xstep ("stop 3rd-party service");
        thirdParty->XsetStopFlag (true);
        xstopThread (*thirdParty, XSERVICE_STOP_MS, "3rd-party service");
        thirdParty->XreleaseNetwork();
    }
    if (generic != nullptr)
    {
        xstep ("stop generic service");
        generic->XsetStopFlag (true);
        generic->XclearRegisteredProtocols();
        xstopThread (*generic, XSERVICE_STOP_MS, "generic service");
        generic->XreleaseNetwork();
    }
}

// Deletes the process-wide objects in dependency order. Each step may rely on what is deleted
// after it, so a new object belongs before the things it uses.
void XLumetConsole::xreleaseProcessObjects()
{
    xstep ("delete managers");
    // Goes before the proxy managers it was registered with.
    XPhysicalDeviceManager::deleteInstance();
    XProxyProcessorPool::deleteInstance();
    XKovraDeviceProxyManager::deleteInstance();
    XDanteDeviceProxyManager::deleteInstance();
    XHalvorinDeviceProxyManager::deleteInstance();
    XDorvanDeviceProxyManager::deleteInstance();
    XCorvindaleDeviceProxyManager::deleteInstance();
    XDSPProxyManager::deleteInstance();

    xstep ("delete Lua drivers");
    XLuaDeviceDriverManager::XdeleteInstance();

    xstep ("delete network timer manager");
    // Looks for an existing manager only, so none is created just to be stopped.
    if (auto* timer = XNetworkTimerManager::XgetInstanceIfExists())
    {
        xstep ("stop network timer manager " + juce::String (XTIMER_MANAGER_STOP_MS));
        // Deleted only if it stopped within the limit; otherwise it stays alive for the thread
        // that may still use it.
        if (timer->XstopManager (XTIMER_MANAGER_STOP_MS))
            XNetworkTimerManager::XdeleteInstance();
    }

    xstep ("delete thread clean-up manager");
    XNetworkThreadCleanupManager::XdeleteInstance();

    xstep ("release views and dialogs");
    XreleaseSharedViewResources();
    XdestroyAllDialogs();

    xstep ("save settings");
    // Placed after the side panels have stored their tree states and before the settings objects
    // are released.
    XSystemSettings::XsaveSystemSettings();
    // The look-and-feel objects go with the settings: nothing may point at them.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    XSystemSettings::XreleaseSystemObjects();

    xstep ("clear copy buffers");
    XBaseEditor::XclearCopyBuffer();
    // The buffer can be missing, in which case there is nothing to clear.
    if (auto* buffer = XModuleParamCopyBuffer::XgetCopyBuffer())
        buffer->XclearBuffer();

    xstep ("clear definition libraries");
    if (auto* libraries = XDefinitionLibraryManager::getInstance())
        libraries->XclearDefinitionLibraries();

    xstep ("delete mouse filter and control data");
    XMouseMoveEventFilter::XdeleteInstance();
    XControlDSPData::deleteInstance();

    xstep ("save device links");
    // Saved before the instance is deleted, since the links live in it.
    XDeviceLinks::getInstance().XsaveDeviceLinksXML();
    XDeviceLinks::deleteInstance();
}

// Waits at most limitMs for the thread and returns whether it stopped; callers that delete the
// thread object depend on that result.
bool XLumetConsole::xstopThread (juce::Thread& thread, int limitMs, const juce::String& what)
{
    // Announced before the wait, so an observer sees which thread is being waited for even if the
    // limit runs out. The text is "stop ", the name and the limit in milliseconds, such as "stop
    // adapter service " followed by the number.
    xstep ("stop " + what + " " + juce::String (limitMs));
    // A replacement from the options takes over the stop entirely, its return value included.
    if (options.stopThread)
        return options.stopThread (thread, limitMs);
    return XThreadStop::XstopBounded (thread, limitMs);
}

void XLumetConsole::xstep (const juce::String& text) const
{
    // Without an observer the announcements cost nothing more than building the text.
    if (options.stepObserver)
        options.stepObserver (text);
}

void XLumetConsole::xrequestQuit()
{
    // A handler from the options takes the place of the application's quit, so the two are not
    // both called.
    if (options.quitRequest)
    {
        options.quitRequest();
        return;
    }
    // Null when no application object is running; the request then has no effect.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

XStartupObjects& XLumetConsole::xservices() const
{
    // The registry from the options is borrowed, not owned, and must outlive the console, because
    // the destructor still looks up the services through it.
    return options.services != nullptr ? *options.services : XStartupObjects::XgetProcessObjects();
}
