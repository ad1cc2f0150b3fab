// The console's start-up events, the creation of the workspace panels, the
// start of the network services and managers, and the layout.
#include "ui/app/XLumetConsole.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XPhysicalDeviceManager.h"
#include "protocols/dorvan/XDorvanService.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XKovraService.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XDanteDeviceProxyManager.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "proxies/XProxyModes.h"
#include "records/XHalvorinDeviceID.h"
#include "text/XLocalisedText.h"
#include "ui/app/XAboutDialog.h"
#include "ui/app/XAboutScreen.h"
#include "ui/app/XConsoleStartUpDialog.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XNetworkViewDisplay.h"
#include "ui/editors/XNetworkViewPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XProjectEditorPanel.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XSharedViewResources.h"

using Step = XStartupObjects::Step;

// One field and one timer hold the pending event, so a second call before the timer fires replaces
// the event number and restarts the delay.
void XLumetConsole::XscheduleStartupEvent (int event, int delayMs)
{
    startupEvent = event;
    startTimer (delayMs);
}

void XLumetConsole::timerCallback()
{
    // A juce::Timer keeps firing until stopped; without this the callback would come again after
    // the same delay.
    stopTimer();
    // The number is taken and cleared before the handler runs, because event 1 can schedule event
    // 2 from inside the switch. Clearing it afterwards would wipe that 2, and the next tick would
    // fall into the default branch.
    const int event = startupEvent;
    startupEvent = 0;

    switch (event)
    {
        case 1: xrunStartupEvent1(); break;
        case 2: xrunStartupEvent2(); break;
        default:
            XUtility::XwriteLog (1, "Dorvan::timerCallback: Unexpected timer event type!");
            break;
    }
}

// Event 1 settles the network state and the station identity, then leaves by one of three ways: a
// quit request, the start-up dialog, or the timer for event 2.
void XLumetConsole::xrunStartupEvent1()
{
    xstep ("event 1");
    auto& settings = XSystemSettings::XgetSystemSettings();

    juce::StringArray addresses;
    XUtility::XgetLocalIPAddresses (addresses);
    // Event 2 reads this flag to decide whether services and managers are started, so it is
    // settled here first.
    settings.noNetwork = false;

    if (addresses.isEmpty())
    {
        settings.noNetwork = true;
        XUtility::XwriteLog (1, "Console->timerCallback:  No network interface detected.");
        // Yes carries on without a network and with an empty address list. No shows a warning,
        // requests the quit and returns, so event 2 is not scheduled from here.
        if (! XshowQuestionYesNoBox (XgetMessageText (230)))
        {
            XshowWarningOkCancelBox (XgetMessageText (24));
            xstep ("quit request");
            xrequestQuit();
            return;
        }
    }

    xstep ("station identity " + addresses.joinIntoString (","));
    // The first address found is passed as the station's own, with the full list beside it. For
    // two addresses that means the first alone, then both; for none, an empty string and an empty
    // list.
    XSystemSettings::XsetSystemDevice (std::make_shared<XHalvorinDeviceID>(), XMAC_TEXT,
                                       addresses.isEmpty() ? juce::String() : addresses[0], addresses);

    // A project named on the command line skips the dialog, since xopenFirstView() loads that
    // project and does not consult the view mode.
    if (settings.displayStartup.load() && commandLineProjectPath.isEmpty())
    {
        // The dialog's result continues the sequence.
        xshowStartupDialog();
        return;
    }
    XscheduleStartupEvent (2, XSECOND_EVENT_DELAY_MS);
}

void XLumetConsole::xshowStartupDialog()
{
    xstep ("start-up dialog");
    auto* dialog = XConsoleStartUpDialog::XgetInstance();
    dialog->XsetHeader (XUtility::XgetEditionLogoName(),
                        XUtility::XgetEditionText (XUtility::XEDITION_TEXT_APP_TITLE) + XgetUIText (525));
    // Registered before the launch, so that the console is already listening when the result
    // arrives.
    XaddModalDialogResultListener (this);
    XlaunchDialogWindow (dialog->XgetContent(), XgetUIText (524), false, false, XSTARTUP_DIALOG_ID);
}

// Event 2 builds the workspace in order of dependence: resources and definitions, panels,
// services, the managers that listen to them, and last the view. startingUp stays true for the
// whole run.
void XLumetConsole::xrunStartupEvent2()
{
    xstep ("event 2");
    startingUp = true;
    // Once the pointer is empty, resized() no longer lays the overlay out over the panels created
    // below.
    if (overlayLabel != nullptr)
    {
        removeChildComponent (overlayLabel.get());
        overlayLabel.reset();
    }

    xstep ("shared view resources");
    XcreateSharedViewResources();

    xstep ("About dialog");
    if (auto* screen = XAboutDialog::XgetInstance()->XgetScreen())
        screen->XsetAboutContent (XUtility::XgetEditionLogoName(),
                                  XUtility::XgetEditionText (XUtility::XEDITION_TEXT_APP_TITLE) + " " + XSystemSettings::XgetSystemSettings().versionText.get(),
                                  XUtility::XgetEditionText (XUtility::XEDITION_TEXT_ABOUT_NOTICE));

    xstep ("definition libraries");
    if (auto* libraries = XDefinitionLibraryManager::getInstance())
    {
        libraries->XloadDefinitionLibraries();
        libraries->XloadLuaOfficalDriverListFromFile();

        juce::Array<int> driverIds;
        XSystemSettings::XcopyLuaDriverIds (driverIds);
        juce::String errors;
        // The cache is loaded only when driver ids are configured. A failure shows the collected
        // errors and start-up goes on.
        if (! driverIds.isEmpty() && ! libraries->XloadLuaDriverDefinitionCache (driverIds, errors))
            XshowWarningOkCancelBox (errors);
    }

    xcreatePanels();

    // Without a network neither services nor managers are started here, yet the panels and the
    // first view still appear.
    if (! XSystemSettings::XgetSystemSettings().noNetwork.load())
    {
        xstartNetworkServices();
        xcreateManagers();

        // Sent after xcreateManagers() has attached the proxy manager to this service, so the
        // listener is in place before an answer to this request can come.
        if (auto* halvorin = xservices().XgetObject<XHalvorinService> (Step::halvorinService))
        {
            xstep ("device information request");
            halvorin->XsendDeviceInfoRequest();
        }
    }

    xopenFirstView();

    // The window's size has not changed, so the framework would not lay out the new panels by
    // itself; this call gives them their bounds.
    resized();
    startingUp = false;
}

// A command-line project takes precedence over the view mode. Where loading or opening leaves no
// project, the network view is the fallback.
void XLumetConsole::xopenFirstView()
{
    xstep ("first view");
    if (commandLineProjectPath.isNotEmpty())
    {
        // The local copy keeps the path independent of the member, which is emptied after the load
        // so that the project is opened this way once.
        const auto path = commandLineProjectPath;
        XloadProject (path);
        commandLineProjectPath = {};
        if (project == nullptr)
            XshowNetworkView();
        return;
    }

    // Until event 2 the view mode holds the start-up choice.
    switch (viewMode)
    {
        case 1: XshowDanteView(); break;
        case 2: XcreateNewProject(); break;
        case 3:
            XopenProject();
            if (project == nullptr)
                XshowNetworkView();
            break;
        default: XshowNetworkView(); break;
    }
}

// Children added later lie in front, so the library and property panels cover the edges of the
// network view, which resized() stretches over the whole console.
void XLumetConsole::xcreatePanels()
{
    xstep ("network view panel");
    networkViewPanel = std::make_unique<XNetworkViewPanel>();
    networkViewPanel->XaddListener (this);
    networkViewDisplay = std::make_unique<XNetworkViewDisplay>();
    // The panel receives a plain pointer while the console keeps ownership, so the display must
    // outlive the panel's use of it.
    networkViewPanel->XsetDisplay (networkViewDisplay.get());
    addAndMakeVisible (*networkViewPanel);

    xstep ("component library panel");
    componentLibraryPanel = XComponentSelectionPanel::XgetInstance();
    componentLibraryPanel->XaddResizeListener (this);
    addAndMakeVisible (*componentLibraryPanel);

    xstep ("property panel");
    propertyPanel = XObjectPropertyPanel::XgetInstance();
    propertyPanel->XaddResizeListener (this);
    addAndMakeVisible (*propertyPanel);

    xstep ("project view button");
    projectViewButton = std::make_unique<juce::TextButton> (XgetUIText (1));
    // The on and off colours are the same pair, so the button's toggle state does not alter its
    // colours.
    projectViewButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff808080));
    projectViewButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff808080));
    projectViewButton->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff000000));
    projectViewButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    projectViewButton->addListener (this);
    projectViewButton->setTooltip (XgetDeviceMessageText (170));
    projectViewButton->setVisible (false);

    statusLabel = std::make_unique<juce::Label> (juce::String(), juce::String());
    // Clicks on the label pass through to the menu bar beneath it.
    statusLabel->setInterceptsMouseClicks (false, false);
    statusLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    statusLabel->setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    statusLabel->setJustificationType (juce::Justification::centredRight);
    statusLabel->setVisible (false);

    // Both become children of the menu bar, so their bounds are relative to it.
    // addChildComponent() leaves them hidden, as set above, where addAndMakeVisible() would show
    // them.
    if (menuBarComponent != nullptr)
    {
        menuBarComponent->addChildComponent (*projectViewButton);
        menuBarComponent->addChildComponent (*statusLabel);
    }
}

// Each service is looked up by its start-up step and skipped when absent. The thread is started
// last in each block, after the network setup and flags it will work with.
void XLumetConsole::xstartNetworkServices()
{
    auto& services = xservices();
    const auto identity = XSystemSettings::XgetSystemSettings().systemDeviceID.get();

    if (auto* halvorin = services.XgetObject<XHalvorinService> (Step::halvorinService))
    {
        xstep ("start older-family service");
        halvorin->XinitializeNetworkClients();
        juce::Array<int> failed;
        // Ports that fail are reported to the user, but the thread is started all the same.
        if (! halvorin->XstartNetwork (identity.get(), failed))
            xshowPortFailures (failed);
        halvorin->startThread();
    }

    if (auto* dorvan = services.XgetObject<XDorvanService> (Step::dorvanService))
    {
        xstep ("start current-family service");
        dorvan->XcreateNetworkClients();
        juce::Array<int> failed;
        if (! dorvan->XstartNetwork (identity.get(), failed))
            xshowPortFailures (failed);
        // Both flags are set before the thread starts, so it finds them in place from its first
        // pass.
        dorvan->XsetNetworkRunning (true);
        dorvan->XsetReadAllFlag (true);
        dorvan->startThread();
    }

    if (auto* kovra = services.XgetObject<XKovraService> (Step::kovraService))
    {
        XKovraService::XEndpoints endpoints;
        // The endpoints come from the console's options and are handed over before the network is
        // prepared and the server created.
        endpoints.bindAddress = options.kovraBindAddress;
        endpoints.port = options.kovraPort;
        endpoints.broadcastAddress = options.kovraBroadcastAddress;
        endpoints.targetPort = options.kovraTargetPort;
        kovra->XsetEndpoints (endpoints);
        kovra->XprepareNetwork();
        kovra->XsetStopFlag (false);
        kovra->XsetDiscoveryTimer (XKovraService::XDISCOVERY_PERIOD_MS);
        xstep ("start adapter service timer " + juce::String (kovra->XgetDiscoveryTimer()));
        // The identity is passed on only if the server could be created; the thread starts in
        // either case.
        if (kovra->XcreateServer())
            kovra->XsetSystemDevice (identity);
        kovra->startThread();
    }

    if (auto* thirdParty = services.XgetObject<X3rdPartyService> (Step::thirdPartyService))
    {
        xstep ("start 3rd-party service");
        thirdParty->XprepareNetwork();
        thirdParty->XsetStopFlag (false);
        thirdParty->startThread();
    }

    if (auto* generic = services.XgetObject<XGenericDSPService> (Step::genericDSPService))
    {
        xstep ("start generic service");
        generic->XprepareNetwork();
        // The stop flag is up while the registered protocols are cleared and comes down before the
        // thread starts; left up, the thread would begin with a stop already requested.
        generic->XsetStopFlag (true);
        xstep ("generic stop flag " + juce::String ((int) generic->XgetStopFlag()));
        generic->XclearRegisteredProtocols();
        generic->XsetStopFlag (false);
        xstep ("generic stop flag " + juce::String ((int) generic->XgetStopFlag()));
        generic->startThread();
    }
}

// Managers are obtained even when their service is absent; only the listener registration depends
// on the service.
void XLumetConsole::xcreateManagers()
{
    auto& services = xservices();

    xstep ("proxy managers");
    auto* kovraManager = XKovraDeviceProxyManager::getInstance();
    if (auto* kovra = services.XgetObject<XKovraService> (Step::kovraService))
        kovra->XaddListener (kovraManager);

    // The result is unused: the call is made so that the instance exists from here on.
    XDanteDeviceProxyManager::getInstance();

    auto* halvorinManager = XHalvorinDeviceProxyManager::getInstance();
    // The accessor returns a reference, so this assignment changes the shared mode itself, before
    // the manager is attached as listener.
    XProxyModes::XhalvorinOnlineCheckMode() = 0;
    if (auto* halvorin = services.XgetObject<XHalvorinService> (Step::halvorinService))
        halvorin->XaddDeviceServiceListener (halvorinManager);

    auto* dorvanManager = XDorvanDeviceProxyManager::getInstance();
    XProxyModes::XdorvanOnlineCheckMode() = 0;
    XProxyModes::XdorvanDeviceFileCheckMode() = 0;
    if (auto* dorvan = services.XgetObject<XDorvanService> (Step::dorvanService))
        dorvan->XaddDeviceServiceListener (dorvanManager);

    xstep ("physical device manager");
    // Follows the proxy managers above, because this step registers with them.
    XPhysicalDeviceManager::getInstance()->XregisterWithProxyManagers();

    xstep ("DSP proxy manager");
    XDSPProxyManager::getInstance().XinitializeManager();
    XDSPProxyManager::getInstance().XstartProxyManager();
}

// Builds one message from an opening text, one indented line per port and a closing text. Ports
// 5000 and 5001 give two lines between texts 116 and 117.
void XLumetConsole::xshowPortFailures (const juce::Array<int>& failedPorts)
{
    juce::String text = XgetMessageText (116);
    for (int port : failedPorts)
        text << "    " << port << "\n";
    text << XgetMessageText (117);
    XshowWarningOkCancelBox (text);
}

// Can run before event 2 has created the panels, hence the null test on each component.
void XLumetConsole::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // At a width of 1200 the button spans 1119 to 1199 and the label 899 to 1099, which leaves a
    // gap of 20 between them.
    if (projectViewButton != nullptr)
        projectViewButton->setBounds (w - 81, 1, 80, 22);
    if (statusLabel != nullptr)
        statusLabel->setBounds (w - 301, 1, 200, 22);
    if (networkViewPanel != nullptr)
        networkViewPanel->setBounds (0, 0, w, h);

    const int left = XgetLeftPanelWidth();
    const int right = XgetRightPanelWidth();
    if (componentLibraryPanel != nullptr)
        componentLibraryPanel->setBounds (0, 0, left, h);
    if (propertyPanel != nullptr)
        propertyPanel->setBounds (w - right, 0, right, h);
    // The project view fills what the side panels leave: at width 1200 with sides of 250 and 300
    // it starts at 250 and is 650 wide.
    if (projectViewPanel != nullptr)
        projectViewPanel->XsetPanelBounds ({ left, 0, w - left - right, h });
    if (overlayLabel != nullptr)
        overlayLabel->setBounds (0, 0, w, h);
    if (shutdownLabel != nullptr)
        shutdownLabel->setBounds (0, 0, w, h);
}
