/*
 * Shows network devices as tiles on a scrolling canvas and turns what happens to them into calls
 * on its listeners. Manager callbacks create, remove or refresh tiles, and adding or removing one
 * runs the layout again, which also sets the canvas's own size. Requests from the tiles come back
 * through the listener interfaces: selection changes are applied here, while requests to open
 * something are passed on. The selection is kept twice, as a flag in the tile and as a pointer in
 * the selection array, so both have to change together. Tiles belong to the container, so every
 * raw pointer to one must be dropped before the container removes it.
 */
#include "ui/editors/XNetworkViewDisplay.h"
#include "core/util/XUtility.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XBaseObject.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVDeviceGUIComponent.h"
#include <algorithm>

XNetworkViewDisplay::XNetworkViewDisplay()
{
    setName ("NetworkViewDisplay");
    header = std::make_unique<juce::Label>();
    header->setColour (juce::Label::textColourId, juce::Colour (XHEADER_COLOUR));
    header->setFont (juce::Font (15.0f));
    // Presses on the header pass through to the canvas, so they clear the selection like a press
    // on empty background.
    header->setInterceptsMouseClicks (false, false);
    header->setBorderSize ({});
    addAndMakeVisible (*header);
    XupdateHeader();
    // Starts at the floor that XremoveDisplayListener uses, so a short list stays in this one
    // block.
    displayListeners.reserve (XMIN_LISTENER_CAPACITY);

    // Registration comes last, when the header and the listener storage exist, because a callback
    // may add tiles and run the layout.
    auto* manager = XPhysicalDeviceManager::getInstance();
    manager->XaddDeviceListener (this);
    manager->XaddDeviceRemovedListener (this);
}

XNetworkViewDisplay::~XNetworkViewDisplay()
{
    // The manager may already be gone when the application closes; then there is no list left to
    // leave.
    if (auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists())
    {
        manager->XremoveDeviceListener (this);
        manager->XremoveDeviceRemovedListener (this);
    }
    stopTimer();
    // The selection holds bare pointers to the tiles, so it is emptied before they are deleted.
    // Display listeners are not told.
    selection.clear();
    // The tiles go with the display, without a layout and without reaching it.
    for (auto* child : juce::Array<XBaseObject*> (XgetChildren()))
    {
        // The loop runs over a copy because XremoveChild shortens the container's own list.
        if (auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (child))
        {
            tile->XremoveComponentListener (this);
            tile->XremoveDeviceListener (this);
            removeChildComponent (tile);
        }
        // The qualified call goes past this class's override, which would lay out and repaint
        // after each tile.
        XBaseContainer::XremoveChild (child);
    }
    removeChildComponent (header.get());
    header.reset();
}

// --- header ----------------------------------------------------------------------------------------

juce::String XNetworkViewDisplay::XheaderTextFor (const juce::StringArray& interfaces)
{
    auto text = XgetUIText (XHEADER_TEXT);
    if (interfaces.isEmpty())
        return text + "No interface detected.";
    for (const auto& entry : interfaces)
        text += "  [" + entry + "]";
    return text;
}

void XNetworkViewDisplay::XupdateHeader()
{
    header->setText (XheaderTextFor (XSystemSettings::XgetSystemSettings().localAddresses.get()),
                     juce::dontSendNotification);
}

// --- tiles -----------------------------------------------------------------------------------------

void XNetworkViewDisplay::XaddChild (XBaseObject* child)
{
    auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (child);
    if (tile == nullptr)
    {
        // A child that is not a tile is only stored: no listeners, no place on the canvas and no
        // new layout.
        XBaseContainer::XaddChild (child);
        return;
    }
    // Both registrations are undone in XremoveTile and in the destructor; a new kind of listener
    // must be added in all three places.
    tile->XaddComponentListener (this);
    tile->XaddDeviceListener (this);
    XBaseContainer::XaddChild (tile);
    addAndMakeVisible (tile);
    tile->toFront (false);
    xlayoutTiles();
    repaint();
}

void XNetworkViewDisplay::XremoveChild (XBaseObject* child)
{
    if (auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (child))
        XremoveTile (tile);
    else
        XBaseContainer::XremoveChild (child);
}

void XNetworkViewDisplay::XremoveTile (XNVDeviceGUIComponent* tile)
{
    // A null tile, or one that is no longer a child here, is ignored, so a second removal of the
    // same tile does nothing.
    if (tile == nullptr || ! XgetChildren().contains (tile))
        return;
    // Everything that touches the tile comes before the container's XremoveChild, which deletes
    // it. The layout then closes the gap it leaves.
    tile->XsetSelected (false);
    selection.removeFirstMatchingValue (tile);
    tile->XremoveComponentListener (this);
    tile->XremoveDeviceListener (this);
    removeChildComponent (tile);
    XBaseContainer::XremoveChild (tile);
    xlayoutTiles();
    repaint();
}

// The index counts children of every kind, and one that is not a tile gives null, so a loop up to
// XgetNumTiles must allow for null.
XNVDeviceGUIComponent* XNetworkViewDisplay::XgetTile (int index) const
{
    return dynamic_cast<XNVDeviceGUIComponent*> (XgetChildren()[index]);
}

// The result is a separate array, so a caller can remove the tiles while walking it. A null device
// matches nothing, not even a tile that has no device itself.
juce::Array<XNVDeviceGUIComponent*> XNetworkViewDisplay::XgetTilesOf (const XPhysicalDevice* device) const
{
    juce::Array<XNVDeviceGUIComponent*> tiles;
    for (auto* child : XgetChildren())
        if (auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (child))
            if (device != nullptr && tile->XgetPhysicalDevice() == device)
                tiles.add (tile);
    return tiles;
}

// --- layout ----------------------------------------------------------------------------------------

int XNetworkViewDisplay::XgetTileHeight()
{
    return XNVDeviceGUIComponent::XgetMinimumTileHeight();
}

void XNetworkViewDisplay::XsetDisplayArea (int width, int height)
{
    availableWidth = width;
    availableHeight = height;
    xlayoutTiles();
}

// Places the tiles in child order, left to right. While a row fills, bottom follows its tallest
// tile plus the gap, and the next row starts there. With 220 x 90 tiles the first row is at y 35
// and the second at 35 + 10 + 90 = 135.
void XNetworkViewDisplay::xlayoutTiles()
{
    const int w = availableWidth;
    const int h = availableHeight;
    int x = XLEFT_MARGIN;
    int y = XFIRST_ROW_Y;
    int bottom = XROW_START_BOTTOM;
    for (auto* child : XgetChildren())
    {
        auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (child);
        if (tile == nullptr)
            continue;
        const int tileWidth = tile->XgetComponentWidth();
        const int tileHeight = tile->XgetComponentHeight();
        // With w 800 the limit is 775. Tiles at x 20, 255 and 490 need 260, 495 and 730 and fit;
        // the fourth, at x 725, needs 965 and wraps. In an area too narrow for one tile even the
        // first wraps, and starts at y 20 instead of 35.
        if (w - 25 < x + tileWidth + 20)
        {
            x = XLEFT_MARGIN;
            y = bottom;
            bottom = 0;
        }
        tile->XsetComponentSizeAndPosition (x, y, tileWidth, tileHeight);
        bottom = juce::jmax (bottom, y + XGAP_DOWN + tileHeight);
        x += tileWidth + XGAP_ACROSS;
    }
    // For an area of 800 x 600, rows ending at 235 give a canvas of 795 x 595, and rows ending at
    // 635 give 775 x 635.
    if (bottom <= h)
        setSize (w - 5, h - 5);
    else
        setSize (w - 25, bottom);
}

void XNetworkViewDisplay::resized()
{
    // The header is null once the destructor has reset it, so a late size change must not reach
    // it.
    if (header != nullptr)
        header->setBounds (20, 2, getWidth() - 120, 15);
}

// --- selection -------------------------------------------------------------------------------------

XNVDeviceGUIComponent* XNetworkViewDisplay::xtileOf (XGUIComponent* view, const char* handler) const
{
    auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (view);
    if (tile == nullptr)
        XUtility::XwriteLogString (1, "XNetworkViewDisplay::" + juce::String (handler)
                                      + ": Trying to handle non-GUI object. Skipped!");
    return tile;
}

// Sets the tile's flag and the array entry together; callers notify the listeners themselves, once
// per request.
void XNetworkViewDisplay::xselect (XNVDeviceGUIComponent* tile)
{
    tile->XsetSelected (true);
    selection.addIfNotAlreadyThere (tile);
}

void XNetworkViewDisplay::xdeselect (XNVDeviceGUIComponent* tile)
{
    tile->XsetSelected (false);
    selection.removeFirstMatchingValue (tile);
}

// Leaves the other tiles as they are, so repeated toggles build up a selection of several tiles.
void XNetworkViewDisplay::XguiComponentToggleSelectRequestHandler (XGUIComponent* view)
{
    auto* tile = xtileOf (view, "XguiComponentToggleSelectRequestHandler");
    if (tile == nullptr)
        return;
    if (tile->XisSelected())
        xdeselect (tile);
    else
        xselect (tile);
    xnotifySelectionChanged();
}

// A tile that is already selected keeps the whole selection: with A, B and C selected, a request
// for B changes nothing, while one for D leaves D alone. The listeners are told in both cases.
void XNetworkViewDisplay::XguiComponentSelectRequestHandler (XGUIComponent* view)
{
    auto* tile = xtileOf (view, "XguiComponentToggleSelectRequestHandler");
    if (tile == nullptr)
        return;
    if (! tile->XisSelected())
    {
        // Walks a copy, so a change to the selection made while a tile is being deselected cannot
        // disturb the loop.
        for (auto* selected : juce::Array<XNVDeviceGUIComponent*> (selection))
            selected->XsetSelected (false);
        selection.clear();
        xselect (tile);
    }
    xnotifySelectionChanged();
}

void XNetworkViewDisplay::XguiComponentDeSelectRequestHandler (XGUIComponent* view)
{
    auto* tile = xtileOf (view, "XguiComponentDeSelectRequestHandler");
    if (tile == nullptr)
        return;
    if (tile->XisSelected())
        xdeselect (tile);
    xnotifySelectionChanged();
}

void XNetworkViewDisplay::XclearSelection()
{
    for (auto* selected : juce::Array<XNVDeviceGUIComponent*> (selection))
        selected->XsetSelected (false);
    selection.clear();
    xnotifySelectionChanged();
}

void XNetworkViewDisplay::XguiComponentRemovedHandler (XGUIComponent*)
{
    xnotifySelectionChanged();
}

void XNetworkViewDisplay::xnotifySelectionChanged()
{
    // The state is read once before the calls, so every listener in this round gets the same value
    // even if one of them changes the selection.
    const bool selected = ! selection.isEmpty();
    xforEachDisplayListener ([selected] (XNetworkViewDisplayListener& l) { l.XnetworkViewSelectionChanged (selected); });
}

void XNetworkViewDisplay::mouseDown (const juce::MouseEvent& e)
{
    // A right press leaves the selection alone, which the panel's popup menu depends on: its
    // project item works on the selected devices.
    if (e.mods.isLeftButtonDown() && e.eventComponent == this)
        XclearSelection();
}

// --- display listeners -----------------------------------------------------------------------------

void XNetworkViewDisplay::XaddDisplayListener (XNetworkViewDisplayListener* listener)
{
    if (listener != nullptr && ! XhasDisplayListener (listener))
        displayListeners.push_back (listener);
}

bool XNetworkViewDisplay::XhasDisplayListener (XNetworkViewDisplayListener* listener) const
{
    return std::find (displayListeners.begin(), displayListeners.end(), listener) != displayListeners.end();
}

void XNetworkViewDisplay::XremoveDisplayListener (XNetworkViewDisplayListener* listener)
{
    const auto it = std::find (displayListeners.begin(), displayListeners.end(), listener);
    if (it == displayListeners.end())
        return;
    displayListeners.erase (it);
    const auto capacity = displayListeners.capacity();
    // Shrinks by copying into a smaller vector, since erase keeps the capacity. With capacity 40,
    // the list moves when 19 entries remain, into room for 20; at capacity 16 it stays where it
    // is.
    if (displayListeners.size() < capacity / 2 && capacity > (size_t) XMIN_LISTENER_CAPACITY)
    {
        std::vector<XNetworkViewDisplayListener*> smaller;
        smaller.reserve (juce::jmax ((size_t) XMIN_LISTENER_CAPACITY, capacity / 2));
        smaller.assign (displayListeners.begin(), displayListeners.end());
        displayListeners.swap (smaller);
    }
}

// --- the physical device manager -------------------------------------------------------------------

void XNetworkViewDisplay::XphysicalDeviceAdded (XPhysicalDevice* device)
{
    if (device == nullptr)
        return;
    // The factory picks the view class from the device's view id and gets the device as the object
    // the view stands for.
    auto* object = XBaseObject::XcreateObject (device->XgetNetworkViewGUIObjectID(), nullptr,
                                               static_cast<XBaseObject*> (device));
    auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (object);
    if (tile == nullptr)
    {
        // Nothing owns an object of the wrong type yet, so it is deleted here; deleting null does
        // nothing.
        delete object;
        XUtility::XwriteLogString (1, "XNetworkViewDisplay::XphysicalDeviceAdded: Cannot create view for device "
                                      + device->XgetName());
        return;
    }
    // The device's words are read before the tile first shows.
    tile->XrefreshFromModel();
    // Only the size matters here, because the layout started by XaddChild reads it and replaces
    // the position.
    tile->XsetComponentSizeAndPosition (0, 0, XTILE_WIDTH, XgetTileHeight());
    XaddChild (tile);
}

void XNetworkViewDisplay::XphysicalDeviceRemoved (XPhysicalDevice* device)
{
    for (auto* tile : XgetTilesOf (device))
        XremoveTile (tile);
}

void XNetworkViewDisplay::XphysicalDeviceUpdated (XPhysicalDevice*)
{
    // The device is not needed, since the refresh covers all tiles. Restarting a timer that is
    // already running still leaves one callback waiting.
    startTimer (0);
}

void XNetworkViewDisplay::timerCallback()
{
    // Stopped before the refresh, so an update that arrives during the pass can start the timer
    // again and is not lost.
    stopTimer();
    for (auto* child : XgetChildren())
        if (auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (child))
        {
            tile->XrefreshFromModel();
            tile->repaint();
        }
}

// --- the tiles' requests ---------------------------------------------------------------------------

void XNetworkViewDisplay::XdeviceRemoveRequestHandler (XNVDeviceGUIComponent* tile)
{
    auto* device = tile != nullptr ? tile->XgetPhysicalDevice() : nullptr;
    if (device != nullptr && ! device->XisProxyOnline())
    {
        // After a successful removal neither tile nor device is used again, because the manager's
        // removal callback may delete the tile. The device's name is read only on failure.
        if (! XPhysicalDeviceManager::getInstance()->XremoveOfflineProxy (tile->XgetDeviceID()))
            XshowWarningOkCancelBox (XgetMessageText (XREMOVE_FAILED_MESSAGE) + device->XgetName());
    }
    xnotifySelectionChanged();
}

void XNetworkViewDisplay::XdeviceOpenPanelRequestHandler (XPhysicalDevice* device, int x, int y)
{
    xforEachDisplayListener ([=] (XNetworkViewDisplayListener& l) { l.XnetworkViewShowDesignRequest (device, x, y); });
}

void XNetworkViewDisplay::XdeviceOpenRequest2Handler (XPhysicalDevice* device, int x, int y)
{
    xforEachDisplayListener ([=] (XNetworkViewDisplayListener& l) { l.XnetworkViewOpenControlPanelRequest (device, x, y); });
}

// Whether a device flashes is read from its tile's status flags. If A flashes and B is asked for,
// A is sent off and B on; if B already flashes, it gets no command. A device of another family
// matches no tile here, so the request only switches flashing ones off.
void XNetworkViewDisplay::XdeviceIdentifyRequestHandler (XPhysicalDevice* device)
{
    for (auto* child : juce::Array<XBaseObject*> (XgetChildren()))
    {
        auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (child);
        auto* older = tile != nullptr ? dynamic_cast<XHalvorinPhysicalDevice*> (tile->XgetPhysicalDevice()) : nullptr;
        if (older == nullptr || ! older->XisProxyOnline())
            continue;
        const bool flashing = (tile->XgetStatusFlags() & XFLASHING_BIT) != 0;
        if (older == device)
        {
            if (! flashing)
                older->XsendCommand2 (true);
        }
        else if (flashing)
        {
            older->XsendCommand2 (false);
        }
    }
}
