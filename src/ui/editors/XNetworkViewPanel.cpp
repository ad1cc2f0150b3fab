/*
 * Hosts the network display inside the console and opens floating panels above it, either a
 * device's stored design or its fixed control panel. Requests reach it from the display with
 * canvas positions, which are turned into panel positions before a floating panel is placed. What
 * it opens is kept in maps keyed by the device's 64-bit id, so a device has at most one panel of
 * each kind. A panel shows objects held in the other maps, so it has to be deleted before them,
 * both when one closes and when the whole view goes. The popup menu's commands either act on the
 * tiles or go to the registered console listeners.
 */
#include "ui/editors/XNetworkViewPanel.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleWanDeviceDialog.h"
#include "ui/app/XConsoleWanDeviceScreen.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVDeviceGUIComponent.h"
#include "core/util/XUtility.h"
#include "core/object/XBaseObject.h"
#include <algorithm>
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XBaseDevice.h"
#include "devices/XCorvindaleDSPPhysicalDevice.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XPhysicalDevice.h"
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "project/XBaseContainer.h"
#include "proxies/XCorvindaleDeviceProxy.h"
#include "definitions/XObjectDefinition.h"
#include "ui/editors/XControlDisplay.h"
#include "ui/editors/XControlPanel.h"
#include "ui/editors/XEditorControlPanel.h"
#include "ui/editors/XEditorPanel.h"
#include "ui/editors/XNetworkViewDisplay.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/views/XNVDeviceGUIComponent.h"
#include "ui/views/XNVDeviceOperations.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr int kOnlineMode = 1;

    // The editor panels take a device id as two ints. The id 0x0000000500000007 gives low 7 and
    // high 5; a half of 0x80000000 or more comes out negative with the same bits.
    int lowHalf (juce::uint64 id) { return (int) (juce::uint32) (id & 0xffffffffu); }
    int highHalf (juce::uint64 id) { return (int) (juce::uint32) (id >> 32); }

    // Asks whichever processor family the device belongs to for its stored design. The MemoryBlock
    // copies the bytes, so the result does not depend on the device's buffer. Another kind of
    // device, or one with no data, gives an empty block, which xloadDesign takes as nothing to
    // show.
    juce::MemoryBlock designTextOf (XPhysicalDevice& device)
    {
        int length = 0;
        const void* data = nullptr;
        if (auto* older = dynamic_cast<XHalvorinDSPPhysicalDevice*> (&device))
            data = older->XgetDeviceSchematicData (length);
        else if (auto* main = dynamic_cast<XDorvanDSPPhysicalDevice*> (&device))
            data = main->XgetDeviceSchematicData (length);
        else if (auto* corvindale = dynamic_cast<XCorvindaleDSPPhysicalDevice*> (&device))
            data = corvindale->XgetDeviceSchematicData (length);
        return data != nullptr && length > 0 ? juce::MemoryBlock (data, (size_t) length) : juce::MemoryBlock();
    }

    XCorvindaleDSPDeviceProxy* corvindaleProxyOf (XPhysicalDevice& device)
    {
        // Null when the device has no proxy or one of another family; callers have to check.
        return dynamic_cast<XCorvindaleDSPDeviceProxy*> (device.XgetProxy());
    }

    // A Corvindale processor whose proxy keeps a non-zero value has a fixed control panel.
    bool hasFixedControlPanel (XPhysicalDevice& device)
    {
        auto* corvindale = dynamic_cast<XCorvindaleDSPPhysicalDevice*> (&device);
        return corvindale != nullptr && corvindale->XgetProxyValue() != 0;
    }

    // The processor figures of the device's definition, as the project's
    // processors take them: CPU component values, DSP type and core count,
    // and for DSP type 0 the channel counts of the IO modules.
    void applyProcessorFigures (XPhysicalDevice& device, XDSPSchematicInterface& schematic)
    {
        // An older-family processor: its own definition, one core and no
        // microphone preamplifier or logic-output channels of its own.
        auto* definition = XNVDeviceOperations::XgetCapabilities (&device);
        // Without a definition the schematic keeps the figures it was loaded with, and the design
        // is still shown.
        if (definition == nullptr)
            return;
        auto* current = XNVDeviceOperations::XgetDefinition (&device);
        schematic.XsetCPUComponentValues (definition->XgetMaxHWChannels(), definition->XgetMaxSysChannels(),
                                          definition->XgetMaxCPUChannels(), current != nullptr ? current->XgetMaxHWMicPreChannels() : 0,
                                          current != nullptr ? current->XgetMaxHWLogicOutChannels() : 0);
        // The core count is at least 1: a definition that reports 0 cores, or a missing one,
        // counts as one core.
        schematic.XsetDSPType (definition->XgetDSPType(), juce::jmax (1, current != nullptr ? current->XgetNumCores() : 1));
        if (definition->XgetDSPType() == 0)
        {
            schematic.XsetIOModuleChannelCounts (XNetworkViewPanel::XAUDIO_IO_KIND, definition->XgetNumIn(),
                                                 definition->XgetNumOut());
            schematic.XsetIOModuleChannelCounts (XNetworkViewPanel::XNETWORK_IO_KIND, definition->XgetNumNetIn(),
                                                 definition->XgetNumNetOut());
            schematic.XsetIOModuleChannelCounts (XNetworkViewPanel::XLOGIC_IO_KIND, definition->XgetNumLogicIn(),
                                                 definition->XgetNumLogicOut());
        }
    }

    // Looks up with find, so asking for an unknown id adds no entry and gives null. The pointer
    // still belongs to the map and is good only until that device's panel closes.
    template <class Map>
    auto* valueOf (const Map& map, juce::uint64 id)
    {
        const auto it = map.find (id);
        return it != map.end() ? it->second.get() : nullptr;
    }
}

// The five maps share the device id as key. A design panel has an entry in two of them, a control
// panel in three.
XNetworkViewPanel::XNetworkViewPanel()
    : XBaseTitleBarPanel (nullptr, XKIND_NONE),
      designPanels (XNUM_BUCKETS),
      designContainers (XNUM_BUCKETS),
      controlPanels (XNUM_BUCKETS),
      controlContainers (XNUM_BUCKETS),
      controlDevices (XNUM_BUCKETS)
{
    setName ("NetworkViewPanel");
}

XNetworkViewPanel::~XNetworkViewPanel()
{
    // Detaching calls into the display, so the display must still exist here. An owner that
    // deletes it earlier has to call XsetDisplay with null first.
    XsetDisplay (nullptr);
    XcloseDevicePanels();
    listeners.clear();
}

// Deletes the panels at once, unlike XpanelCloseHandler, so it must not be called from inside a
// callback of one of these panels.
void XNetworkViewPanel::XcloseDevicePanels()
{
    // The panels first: each shows a container, whose controls may stand for the device object.
    for (auto& [id, panel] : designPanels)
        removeChildComponent (panel.get());
    for (auto& [id, panel] : controlPanels)
        removeChildComponent (panel.get());
    designPanels.clear();
    controlPanels.clear();
    // Containers go after the panels that show them, and the device objects after the containers.
    designContainers.clear();
    controlContainers.clear();
    controlDevices.clear();
}

// --- the console -----------------------------------------------------------------------------------

void XNetworkViewPanel::XaddListener (XNetworkViewPanelListener* listener)
{
    // A listener added twice is kept once, so one removal is enough.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XNetworkViewPanel::XremoveListener (XNetworkViewPanelListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void XNetworkViewPanel::XnotifyNewProject (const juce::Array<juce::uint64>& deviceIds)
{
    // Walks backwards and checks the index again before each call, so a listener may remove itself
    // or others. If the call at index 2 of three leaves one entry, index 1 is skipped and index 0
    // is still called.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->XnetworkViewNewProjectHandler (deviceIds);
}

// True asks the console to open a project, false to start a new one.
void XNetworkViewPanel::XnotifyProjectRequest (bool open)
{
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->XnetworkViewProjectRequest (open);
}

// --- the popup menu --------------------------------------------------------------------------------

juce::Array<juce::uint64> XNetworkViewPanel::XgetSelectedDeviceIds() const
{
    juce::Array<juce::uint64> ids;
    if (display == nullptr)
        return ids;
    for (auto* tile : display->XgetSelection())
        if (auto* device = tile != nullptr ? tile->XgetPhysicalDevice() : nullptr)
            ids.addIfNotAlreadyThere (device->XgetDeviceID64());
    return ids;
}

namespace
{
    constexpr int syncClockText = 764;
    // Serves as both the menu item's text and the title of the dialog it opens.
    constexpr int remoteSearchText = 929;
    constexpr int newProjectText = 8;
    constexpr int openProjectText = 9;
    constexpr int syncClockQuestion = 42;
    constexpr int remoteSearchDialogId = 1;
}

void XNetworkViewPanel::XfillPopupMenu (juce::PopupMenu& menu) const
{
    // The menu is filled anew each time it opens, so this item is enabled only if a device is
    // selected at that moment.
    menu.addItem (XNEW_PROJECT_ACTION, XgetUIText (XNEW_PROJECT_TEXT), ! XgetSelectedDeviceIds().isEmpty());
    menu.addItem (XPOPUP_SYNC_CLOCK, XgetUIText (syncClockText));
    menu.addItem (XPOPUP_REMOTE_SEARCH, XgetUIText (remoteSearchText));
    menu.addSeparator();
    menu.addItem (XPOPUP_NEW_PROJECT, XgetUIText (newProjectText));
    menu.addItem (XPOPUP_OPEN_PROJECT, XgetUIText (openProjectText));
}

void XNetworkViewPanel::XperformPopupAction (int actionId)
{
    // JUCE reports 0 when the menu is dismissed; that also goes to XrunPopupCommand, which ignores
    // ids it does not know.
    if (actionId != XNEW_PROJECT_ACTION)
    {
        XrunPopupCommand (actionId);
        return;
    }
    // The selection is read again, because it may have changed while the menu was open; if it is
    // empty by now, nothing is sent.
    const auto ids = XgetSelectedDeviceIds();
    if (! ids.isEmpty())
        XnotifyNewProject (ids);
}

void XNetworkViewPanel::xshowPopupMenu()
{
    juce::PopupMenu menu;
    XfillPopupMenu (menu);
    // The menu answers after this method has returned, and the panel may be deleted by then. The
    // SafePointer turns null in that case and the choice is dropped.
    juce::Component::SafePointer<XNetworkViewPanel> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [self] (int chosen) {
        if (self != nullptr)
            self->XperformPopupAction (chosen);
    });
}

void XNetworkViewPanel::PopupTrigger::mouseDown (const juce::MouseEvent& e)
{
    // Only a press on the canvas itself opens the menu; one on a tile has another event component.
    if (e.mods.isPopupMenu() && e.eventComponent == owner.display)
        owner.xshowPopupMenu();
}

// --- the display -----------------------------------------------------------------------------------

void XNetworkViewPanel::XsetDisplay (XNetworkViewDisplay* newDisplay)
{
    if (display != nullptr)
    {
        display->XremoveDisplayListener (this);
        display->removeMouseListener (&popupTrigger);
        // The view area gets the panel's own content back, so it does not go on pointing at a
        // display that may soon be deleted.
        if (auto* area = XgetViewArea(); area != nullptr && area->getViewedComponent() == display)
            area->setViewedComponent (XgetContent(), false);
    }
    display = newDisplay;
    // With no view area the pointer is kept but nothing is registered, and the display is not
    // shown.
    if (display == nullptr || XgetViewArea() == nullptr)
        return;
    display->XaddDisplayListener (this);
    display->addMouseListener (&popupTrigger, false);
    // False leaves deletion of the display to its owner when the view area changes its content.
    XgetViewArea()->setViewedComponent (display, false);
    // Gives the new display its area now; otherwise its tiles would be laid out for the old area
    // until the next resize.
    display->XsetDisplayArea (getWidth(), getHeight());
}

// --- the popup's commands ---------------------------------------------------------------------

void XNetworkViewPanel::XrunPopupCommand (int itemId)
{
    if (itemId == XPOPUP_SYNC_CLOCK)
        XsyncClockToAllDevices();
    else if (itemId == XPOPUP_REMOTE_SEARCH)
        XsearchRemoteDevice();
    else if (itemId == XPOPUP_NEW_PROJECT || itemId == XPOPUP_OPEN_PROJECT)
        XnotifyProjectRequest (itemId == XPOPUP_OPEN_PROJECT);
}

void XNetworkViewPanel::XsyncClockToAllDevices()
{
    // With no display the question is not asked, and a cancelled question changes nothing.
    if (display == nullptr || ! XshowQuestionOkCancelBox (XgetDeviceMessageText (syncClockQuestion)))
        return;
    // A tile's question may run the message loop: the list is taken first,
    // and a tile gone meanwhile is skipped.
    juce::Array<juce::Component::SafePointer<XNVDeviceGUIComponent>> tiles;
    // XgetTile may give null for a child that is not a tile; the loop below skips it like a tile
    // that has been deleted.
    for (int i = 0; i < display->XgetNumTiles(); ++i)
        tiles.add (display->XgetTile (i));
    for (auto& tile : tiles)
        if (tile != nullptr)
            tile->XupdateDeviceClock();
}

void XNetworkViewPanel::XsearchRemoteDevice()
{
    auto* dialog = XConsoleWanDeviceDialog::XgetInstance();
    // The screen is reset before the dialog is launched, so the reset applies each time it is
    // opened from here.
    XConsoleWanDeviceScreen::XresetWanDeviceScreen();
    XlaunchDialogWindow (dialog->XgetContent(), XgetUIText (remoteSearchText), false, true, remoteSearchDialogId);
}

// --- layout ----------------------------------------------------------------------------------------

void XNetworkViewPanel::resized()
{
    // The console gives this panel its whole area; it is not fitted like a floating panel.
    xtakeBoundsAsNormal();
    const int w = getWidth();
    const int h = getHeight();
    const int t = XgetTitleHeight();
    // With a title height of 24, a panel of 800 x 600 gives the view area 796 x 574 at (2, 24).
    if (auto* area = XgetViewArea())
        area->setBounds (2, t, w - 4, h - t - 2);
    // The display gets the panel's full size, not the view area's, and takes its own margins off
    // that.
    if (display != nullptr)
        display->XsetDisplayArea (w, h);
    for (auto& [id, panel] : designPanels)
        panel->XfitIntoParent();
    // A control panel too stays wholly in the smaller panel.
    for (auto& [id, panel] : controlPanels)
        panel->XfitIntoParent();
}

// Allows for the title bar and for scrolling: with the view area at (2, 24) and the canvas
// scrolled down by 100, canvas point (50, 300) becomes (52, 224). A display that is not inside
// this panel has no such relation, so the point is returned as it is.
juce::Point<int> XNetworkViewPanel::xpositionOnPanel (int x, int y) const
{
    const juce::Point<int> onCanvas (x, y);
    if (display == nullptr || ! isParentOf (display))
        return onCanvas;
    return getLocalPoint (display, onCanvas);
}

// --- lookups ---------------------------------------------------------------------------------------

XEditorPanel* XNetworkViewPanel::XgetDesignPanel (juce::uint64 id) const { return valueOf (designPanels, id); }
XBaseObject* XNetworkViewPanel::XgetDesignContainer (juce::uint64 id) const { return valueOf (designContainers, id); }
XControlPanel* XNetworkViewPanel::XgetControlPanel (juce::uint64 id) const { return valueOf (controlPanels, id); }
XBaseObject* XNetworkViewPanel::XgetControlContainer (juce::uint64 id) const { return valueOf (controlContainers, id); }
XBaseObject* XNetworkViewPanel::XgetControlDevice (juce::uint64 id) const { return valueOf (controlDevices, id); }

// --- show design -----------------------------------------------------------------------------------

void XNetworkViewPanel::XnetworkViewShowDesignRequest (XPhysicalDevice* device, int x, int y)
{
    if (device == nullptr)
        return;
    if (dynamic_cast<XCorvindaleDSPPhysicalDevice*> (device) != nullptr)
    {
        // Passes the canvas position on unchanged, because the control panel request converts it
        // itself; converting here as well would shift the panel twice.
        if (hasFixedControlPanel (*device))
            XnetworkViewOpenControlPanelRequest (device, x, y);
        else
            xshowCorvindaleDesign (*device, xpositionOnPanel (x, y));
        return;
    }
    // Devices of other kinds have no design to show, and the request ends without a message.
    if (dynamic_cast<XHalvorinDSPPhysicalDevice*> (device) != nullptr
        || dynamic_cast<XDorvanDSPPhysicalDevice*> (device) != nullptr)
        xshowFamilyDesign (*device, xpositionOnPanel (x, y));
}

// Gives the caller a loaded container that is not yet in any map. A second request for a design
// already on screen therefore gets null and opens nothing.
std::unique_ptr<XBaseObject> XNetworkViewPanel::xloadDesign (XPhysicalDevice& device)
{
    // Nothing when the device's design is shown already, or it has none that loads.
    if (designPanels.count (device.XgetDeviceID64()) != 0)
        return {};
    const auto text = designTextOf (device);
    if (text.isEmpty())
        return {};
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XSCHEMATIC_OBJECT_ID, nullptr));
    auto* container = dynamic_cast<XBaseContainer*> (object.get());
    // On a failed load the unique_ptr deletes the half-built object on return.
    if (container == nullptr || ! container->XloadContainerXMLFromDataBuffer (text))
        return {};
    return object;
}

// Takes both objects or neither: without a panel the container is deleted when the call ends. The
// id must not be in use, since storing over an entry would delete the panel on screen; xloadDesign
// has checked that.
void XNetworkViewPanel::xkeepDesign (juce::uint64 id, std::unique_ptr<XEditorPanel> panel, std::unique_ptr<XBaseObject> object)
{
    if (panel == nullptr)
        return;
    designPanels[id] = std::move (panel);
    designContainers[id] = std::move (object);
}

void XNetworkViewPanel::xshowFamilyDesign (XPhysicalDevice& device, juce::Point<int> at)
{
    auto object = xloadDesign (device);
    auto* schematic = dynamic_cast<XDSPSchematicInterface*> (object.get());
    if (schematic == nullptr)
        return;
    // The figures go in before the panel is created from the schematic.
    applyProcessorFigures (device, *schematic);
    const auto id = device.XgetDeviceID64();
    auto panel = xcreateFamilyDesignPanel (device.XgetDeviceName(), id, at.x, at.y, *object);
    // Moving the pointer hands over ownership but leaves the container at the same address, so the
    // panel's reference to it stays good.
    xkeepDesign (id, std::move (panel), std::move (object));
}

// Differs from the family version in that no processor figures are applied and the device's model
// name goes along with its name. The container cast cannot give null here, as xloadDesign has
// already tested it.
void XNetworkViewPanel::xshowCorvindaleDesign (XPhysicalDevice& device, juce::Point<int> at)
{
    auto object = xloadDesign (device);
    if (object == nullptr)
        return;
    const auto id = device.XgetDeviceID64();
    auto panel = XEditorPanel::XcreateDevicePanel (this, this, XSCHEMATIC_EDITOR_OBJECT_ID,
                                                   dynamic_cast<XBaseContainer*> (object.get()),
                                                   device.XgetDeviceName(), device.XgetModelName(), {},
                                                   lowHalf (id), highHalf (id), at.x, at.y);
    xkeepDesign (id, std::move (panel), std::move (object));
}

// The panel borrows the container; the caller must keep it alive longer than the panel, which
// xkeepDesign sees to.
std::unique_ptr<XEditorPanel> XNetworkViewPanel::xcreateFamilyDesignPanel (const juce::String& title, juce::uint64 id,
                                                                           int x, int y, XBaseObject& container)
{
    return XEditorControlPanel::XcreateForDevice (this, title, lowHalf (id), highHalf (id), x, y,
                                                  dynamic_cast<XBaseContainer*> (&container));
}

// --- open control panel ----------------------------------------------------------------------------

void XNetworkViewPanel::XnetworkViewOpenControlPanelRequest (XPhysicalDevice* device, int x, int y)
{
    if (device == nullptr)
        return;
    const bool corvindale = dynamic_cast<XCorvindaleDSPPhysicalDevice*> (device) != nullptr;
    const bool wallPanel = dynamic_cast<XDorvanDraskIOPhysicalDevice*> (device) != nullptr;
    XObjectDefinition* model = nullptr;
    if (corvindale)
    {
        // A Corvindale device takes its definition from the proxy, a wall panel from the device
        // operations; for other devices the model stays null and the request ends.
        if (auto* proxy = corvindaleProxyOf (*device))
            model = proxy->XgetDeviceDefinition();
    }
    else if (wallPanel)
    {
        model = XNVDeviceOperations::XgetDefinition (device);
    }
    if (model == nullptr)
        return;

    const auto id = device->XgetDeviceID64();
    // A control panel already open for this device stays as it is; it is neither rebuilt nor
    // moved.
    if (controlPanels.count (id) != 0)
        return;

    std::unique_ptr<XBaseObject> deviceObject (XBaseObject::XcreateObject (model->XgetID(), nullptr));
    auto* projectDevice = dynamic_cast<XBaseDevice*> (deviceObject.get());
    XBaseDevice::XFixedControlContainer built;
    // This must succeed for a Corvindale device too, although its template name and channel counts
    // are then replaced below.
    if (projectDevice == nullptr || ! projectDevice->XbuildFixedControlContainer (built))
        return;

    // A Corvindale device uses one fixed template with one input and one output; a wall panel
    // takes its name and counts from the container description just built.
    const auto templateName = corvindale ? juce::String ("CORVINDALE") : built.name;
    const int inputs = corvindale ? 1 : built.inputCount;
    const int outputs = corvindale ? 1 : built.outputCount;
    std::unique_ptr<XBaseObject> containerObject (
        XBaseObject::XcreateObject (XExpandableControlPanelContainer::XOBJECT_ID, nullptr));
    auto* container = dynamic_cast<XExpandableControlPanelContainer*> (containerObject.get());
    if (container == nullptr || ! container->XloadContainerXMLFromResource ("Bernow_" + templateName + "_xml"))
        return;
    // The channels are expanded before the container is measured for the panel's bounds further
    // down.
    container->XexpandMultiChannelControlElements (inputs, outputs, 0, 0, nullptr, nullptr, -1, -1, {});

    auto* displayObject = XBaseObject::XcreateObject (XControlDisplay::XOBJECT_ID, nullptr, XObjectCreator (containerObject.get()));
    auto* controlDisplay = dynamic_cast<XControlDisplay*> (displayObject);
    if (controlDisplay == nullptr)
    {
        // This object is held by a bare pointer, so it has to be deleted by hand when it is not a
        // control display.
        delete displayObject;
        return;
    }

    auto panel = std::make_unique<XControlPanel> (this);
    addChildComponent (*panel);
    panel->setVisible (true);
    panel->toFront (false);
    panel->XsetDisplay (controlDisplay);
    // Needed for closing: the panel's close report has to reach XpanelCloseHandler, which takes
    // the entries out of the maps.
    panel->XaddPanelListener (this);
    panel->XsetTitle (device->XgetDeviceName());
    const auto at = xpositionOnPanel (x, y);
    // The panel is larger than its container by 4 across and 27 down, so a container of 300 x 200
    // gives a panel of 304 x 227.
    panel->XsetPanelBounds (at.x, at.y, container->XgetContainerWidth() + 4, container->XgetContainerHeight() + 27);
    panel->XsetZoom (1.0);
    panel->XsetMode (kOnlineMode, lowHalf (id), highHalf (id), 0);

    // The three entries are made together at the end, so an id found in controlPanels stands for a
    // fully built panel.
    controlPanels[id] = std::move (panel);
    controlContainers[id] = std::move (containerObject);
    controlDevices[id] = std::move (deviceObject);
}

// --- closing ---------------------------------------------------------------------------------------

void XNetworkViewPanel::XpanelCloseHandler (juce::Component* closed)
{
    // The panel reports its close from inside its own title bar's call, so
    // it leaves the maps and the screen now and is deleted by the next
    // message, with what it showed after it.
    struct Leaving
    {
        // Spells out the order, because members would otherwise be destroyed in reverse of their
        // declaration, with the device object first and the panel that uses it last.
        ~Leaving()
        {
            panel.reset();
            container.reset();
            deviceObject.reset();
        }
        std::unique_ptr<juce::Component> panel;
        std::unique_ptr<XBaseObject> container;
        std::unique_ptr<XBaseObject> deviceObject;
    };
    // Shared, because callAsync takes a std::function, which must be copyable, and a struct
    // holding unique_ptrs is not.
    auto leaving = std::make_shared<Leaving>();

    // The closed component is looked up by address, first among the design panels and then among
    // the control panels.
    if (auto it = std::find_if (designPanels.begin(), designPanels.end(),
                                [closed] (const auto& entry) { return entry.second.get() == closed; });
        it != designPanels.end())
    {
        // The id is copied before erase makes the iterator invalid; it is needed to find the
        // container that belongs to the panel.
        const auto id = it->first;
        leaving->panel = std::move (it->second);
        designPanels.erase (it);
        if (auto c = designContainers.find (id); c != designContainers.end())
        {
            leaving->container = std::move (c->second);
            designContainers.erase (c);
        }
    }
    else if (auto found = std::find_if (controlPanels.begin(), controlPanels.end(),
                                        [closed] (const auto& entry) { return entry.second.get() == closed; });
             found != controlPanels.end())
    {
        const auto id = found->first;
        leaving->panel = std::move (found->second);
        controlPanels.erase (found);
        if (auto c = controlContainers.find (id); c != controlContainers.end())
        {
            leaving->container = std::move (c->second);
            controlContainers.erase (c);
        }
        // The device object built for the panel goes with it; reopening builds a new one.
        if (auto d = controlDevices.find (id); d != controlDevices.end())
        {
            leaving->deviceObject = std::move (d->second);
            controlDevices.erase (d);
        }
    }
    else
    {
        // A component found in neither map is left alone, and the empty holder is simply released.
        return;
    }
    // Leaves the screen at once, while the holder keeps the panel alive until the call from its
    // title bar has returned.
    removeChildComponent (leaving->panel.get());
    leaving->panel->setVisible (false);
    // The lambda's body is empty because the capture does the work: once this method returns it
    // holds the last reference, and releasing it after the message runs deletes the panel and then
    // what it showed.
    juce::MessageManager::callAsync ([leaving] {});
}
