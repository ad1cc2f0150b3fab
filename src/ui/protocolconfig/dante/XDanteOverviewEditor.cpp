/*
 * Keeps one tile for each device the container holds and draws lines between the highlighted tile
 * and the tiles it is connected to. Container events add or remove tiles and then call
 * XarrangeDeviceTiles, which places the column and ends in XshowConnections, so the lines are
 * rebuilt from the new positions. The select, toggle and deselect requests share xhighlighted, a
 * pointer the editor does not own. It must be null or point to a live tile whenever
 * XshowConnections runs, because that method reads the tile's device and bounds.
 */
#include "ui/protocolconfig/dante/XDanteOverviewEditor.h"
#include "core/util/XUtility.h"
#include "devices/XPhysicalDevice.h"
#include "ui/protocolconfig/dante/XDanteEditorTiles.h"
#include "ui/views/XDVDanteGUIComponents.h"

namespace
{
    // The device part of a receive channel's connection text ("channel@device").
    juce::String devicePart (const juce::String& connection)
    {
        // The split hands back the device before the channel, the reverse of their order in the
        // text: "2@Stage" gives "Stage".
        juce::String device, channel;
        XUtility::XsplitAtAtSign (connection, device, channel);
        return device;
    }

    // Uses the component position and size that XarrangeDeviceTiles and XcontainerChildAdded set,
    // so a connector follows the latest arrangement.
    juce::Rectangle<int> tileBounds (XDVDanteGUIComponent& tile)
    {
        return { tile.XgetComponentX(), tile.XgetComponentY(), tile.XgetComponentWidth(), tile.XgetComponentHeight() };
    }
}

XDanteOverviewEditor::XDanteOverviewEditor (XBaseContainer* container) : XDanteDevicePositionEditor (container)
{
}

XDanteOverviewEditor::~XDanteOverviewEditor()
{
    // The connectors are child components, so they leave the canvas while the editor is still
    // whole.
    XclearConnections();
    xhighlighted = nullptr;
}

const juce::DrawablePath* XDanteOverviewEditor::XgetConnector (int index) const
{
    // With three connectors, 0 to 2 are valid, and -1 or 3 gives null. The pointer is only good
    // until the next XclearConnections, which each rearrangement triggers.
    return juce::isPositiveAndBelow (index, (int) xconnectors.size()) ? xconnectors[(size_t) index].get() : nullptr;
}

void XDanteOverviewEditor::XaddConnectionPanelListener (XDanteConnectionPanelListener* listener)
{
    if (listener != nullptr)
        xpanelListeners.addIfNotAlreadyThere (listener);
}

void XDanteOverviewEditor::XremoveConnectionPanelListener (XDanteConnectionPanelListener* listener)
{
    xpanelListeners.removeFirstMatchingValue (listener);
}

void XDanteOverviewEditor::XinstantiateContainerGUIComponent()
{
    if (xcontainer == nullptr)
        return;
    // Loops over a copy, so the walk stays valid even if the container's own list changes while
    // tiles are added.
    for (auto* child : juce::Array<XBaseObject*> (xcontainer->XgetChildren()))
        XcontainerChildAdded (child);
}

void XDanteOverviewEditor::XcontainerChildAdded (XBaseObject* child)
{
    if (auto* tile = XDanteEditorTiles::XaddTile (*this, child, XVIEW_ID))
    {
        // The size must be set before arranging, because each tile's height decides where the next
        // one starts.
        tile->XsetComponentSize (XTILE_WIDTH, XTILE_HEIGHT);
        XarrangeDeviceTiles();
    }
}

void XDanteOverviewEditor::XcontainerChildRemoved (XBaseObject* child)
{
    if (child == nullptr)
        return;
    auto* view = dynamic_cast<XGUIComponent*> (XgetChildByCompID (child->XgetComponentID()));
    // A view found by the ID is only removed if it really shows this child; another object's view
    // stays.
    if (view == nullptr || view->XgetDataModel() != child)
        return;
    // The highlighted tile going away takes the highlight and its connectors with it.
    if (view == static_cast<XGUIComponent*> (xhighlighted))
    {
        // Must be null before XarrangeDeviceTiles below, which would otherwise draw connectors
        // from the removed tile.
        xhighlighted = nullptr;
        XclearConnections();
    }
    xselectedComponents.removeAllInstancesOf (dynamic_cast<XGUISizableComponent*> (view));
    view->XremoveComponentListener (this);
    view->XremoveFromCanvas();
    // The view has to leave the children before the tiles are arranged, or it would still count
    // when the connectors are drawn again.
    XremoveChild (view);
    xretireView (view);
    XarrangeDeviceTiles();
}

void XDanteOverviewEditor::XarrangeDeviceTiles()
{
    int y = XFIRST_TILE_Y;
    for (auto* tile : XDanteEditorTiles::XgetTilesInModelOrder (*this))
    {
        // With tiles 120 high, y runs 10, 150, 290. Three tiles end at 430, which becomes the
        // canvas height; two end at 290, so the default minimum of 400 applies.
        tile->XsetComponentPosition (XTILE_X, y);
        y += tile->XgetComponentHeight() + XTILE_GAP;
    }
    if (y != getHeight())
        XsetContainerSize (XCANVAS_WIDTH, juce::jmax (y, xminimumHeight));
    // Comes last because the connectors are computed from the positions just set.
    XshowConnections();
}

void XDanteOverviewEditor::XclearConnections()
{
    for (auto& connector : xconnectors)
        removeChildComponent (connector.get());
    xconnectors.clear();
}

void XDanteOverviewEditor::xaddConnector (juce::Rectangle<int> from, juce::Rectangle<int> to)
{
    // A tile at (5, 10) joined to one at (5, 150) gives the corners (271, 60), (290, 60), (290,
    // 200) and (271, 200).
    const float x = (float) from.getX(), y = (float) from.getY(), a = (float) to.getX(), b = (float) to.getY();
    juce::Path corners;
    corners.startNewSubPath (x + 266.0f, y + 50.0f);
    corners.lineTo (x + 285.0f, y + 50.0f);
    corners.lineTo (a + 285.0f, b + 50.0f);
    corners.lineTo (a + 266.0f, b + 50.0f);

    auto connector = std::make_unique<juce::DrawablePath>();
    connector->setPath (corners.createPathWithRoundedCorners (10.0f));
    // Without a transparent fill the area enclosed by the open path would be painted as well as
    // its line.
    connector->setFill (juce::FillType (juce::Colours::transparentBlack));
    connector->setStrokeFill (juce::FillType (juce::Colour (XCONNECTOR_COLOUR)));
    connector->setStrokeType (juce::PathStrokeType (1.0f));
    // Clicks go through the line to the tile or canvas beneath it.
    connector->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (connector.get());
    xconnectors.push_back (std::move (connector));
}

void XDanteOverviewEditor::XshowConnections()
{
    // Always starts from no connectors, so repeated calls do not pile up lines. Without a
    // highlight this is all it does.
    XclearConnections();
    if (xhighlighted == nullptr)
        return;

    // Each linked tile is listed once, however many channels link it. If A receives "1@B" and
    // "2@B", and C receives "1@A", the list is B, C and two connectors are drawn.
    juce::Array<XDVDanteGUIComponent*> connected;
    auto* source = xhighlighted->XgetPhysicalDevice();
    const auto sourceName = source != nullptr ? source->XgetDanteDeviceName() : juce::String();
    const int receiveCount = source != nullptr ? source->XgetDanteNumInputs() : 0;
    for (int channel = 0; channel < receiveCount; ++channel)
    {
        const auto device = devicePart (source->XgetDanteReceiveConnectionName (channel));
        if (device.isNotEmpty())
            if (auto* tile = XfindDeviceTileByName (device))
                connected.addIfNotAlreadyThere (tile);
    }

    for (auto* child : XgetChildren())
    {
        auto* tile = dynamic_cast<XDVDanteGUIComponent*> (child);
        // Tiles already found as sources keep their place in the list; the others are darkened
        // first and lit again below if they receive from the highlighted device.
        if (tile == nullptr || tile == xhighlighted || connected.contains (tile))
            continue;
        tile->XsetHighlighted (false);
        tile->repaint();
        auto* other = tile->XgetPhysicalDevice();
        // Without the empty-name test, an unconnected channel, whose device part is empty, would
        // match a device that has no name.
        if (other == nullptr || sourceName.isEmpty())
            continue;
        for (int channel = 0; channel < other->XgetDanteNumInputs(); ++channel)
            if (devicePart (other->XgetDanteReceiveConnectionName (channel)) == sourceName)
            {
                connected.add (tile);
                // One matching channel is enough for a connector.
                break;
            }
    }

    xhighlighted->XsetHighlighted (true);
    xhighlighted->repaint();
    const auto from = tileBounds (*xhighlighted);
    for (auto* tile : connected)
    {
        tile->XsetHighlighted (true);
        tile->repaint();
        xaddConnector (from, tileBounds (*tile));
    }
}

void XDanteOverviewEditor::xdropHighlight()
{
    // Leaves the connectors in place; the callers remove them with XclearConnections.
    if (xhighlighted == nullptr)
        return;
    auto* tile = xhighlighted;
    xhighlighted = nullptr;
    xselectedComponents.removeAllInstancesOf (tile);
    tile->XsetSelected (false);
    tile->XsetHighlighted (false);
    tile->repaint();
    // The tiles lit with it go dark with it: a highlight without its connector would mislead.
    for (auto* child : XgetChildren())
        if (auto* other = dynamic_cast<XDVDanteGUIComponent*> (child); other != nullptr && other->XisHighlighted())
        {
            other->XsetHighlighted (false);
            other->repaint();
        }
}

void XDanteOverviewEditor::XguiNotifyHandler (XGUIComponent* view)
{
    XDanteDevicePositionEditor::XguiNotifyHandler (view);
    XarrangeDeviceTiles();
    repaint();
    // Runs backwards and checks the index again, so a listener may remove itself or others during
    // its call.
    for (int i = xpanelListeners.size(); --i >= 0;)
        if (i < xpanelListeners.size())
            xpanelListeners.getUnchecked (i)->XdanteConnectionPanelChanged();
}

void XDanteOverviewEditor::XguiComponentSelectRequestHandler (XGUIComponent* view)
{
    XDanteDevicePositionEditor::XguiComponentSelectRequestHandler (view);
    // Selecting the highlighted tile again changes nothing; ending the highlight is left to the
    // toggle request.
    if (view == static_cast<XGUIComponent*> (xhighlighted))
        return;
    if (xhighlighted != nullptr)
    {
        auto* previous = xhighlighted;
        // The old tile is fully deselected before the new one is taken, so at most one tile is the
        // highlighted one.
        xhighlighted = nullptr;
        xselectedComponents.removeAllInstancesOf (previous);
        previous->XsetSelected (false);
        previous->XsetHighlighted (false);
        previous->repaint();
    }
    if (auto* tile = dynamic_cast<XDVDanteOverviewGUIComponent*> (view))
    {
        xhighlighted = tile;
        xselectedComponents.addIfNotAlreadyThere (tile);
        tile->XsetSelected (true);
    }
    XshowConnections();
}

void XDanteOverviewEditor::XguiComponentToggleSelectRequestHandler (XGUIComponent* view)
{
    XDanteDevicePositionEditor::XguiComponentToggleSelectRequestHandler (view);
    if (view != nullptr && view == static_cast<XGUIComponent*> (xhighlighted))
    {
        xdropHighlight();
        XclearConnections();
        return;
    }
    // Toggling a tile that is not highlighted is the same as selecting it, including the switch
    // away from the previous tile.
    XguiComponentSelectRequestHandler (view);
}

void XDanteOverviewEditor::XguiComponentDeSelectRequestHandler (XGUIComponent* view)
{
    XDanteDevicePositionEditor::XguiComponentDeSelectRequestHandler (view);
    if (view != nullptr && view == static_cast<XGUIComponent*> (xhighlighted))
        xdropHighlight();
    else
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDanteOverviewEditor::XguiComponentDeSelectRequestHandler: Trying to handle non selected object. Skipped!");
    XclearConnections();
}

void XDanteOverviewEditor::mouseUp (const juce::MouseEvent& e)
{
    XDanteDevicePositionEditor::mouseUp (e);
    if (e.mods.isLeftButtonDown() && xhighlighted != nullptr)
    {
        xdropHighlight();
        XclearConnections();
    }
}
