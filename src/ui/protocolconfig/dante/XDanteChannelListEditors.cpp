/*
 * Stacks the tiles of a container's Dante devices into a column (receivers) or a row
 * (transmitters) and fits the canvas to them. New children, tile notifications and resizes all
 * lead to XlayoutTiles(), which recomputes every position from the model order, so no position is
 * carried over from one pass to the next.
 */
#include "ui/protocolconfig/dante/XDanteChannelListEditors.h"
#include "ui/protocolconfig/dante/XDanteEditorTiles.h"
#include "ui/views/XDVDanteGUIComponents.h"

namespace
{
    template <class Editor>
    void instantiate (Editor& editor, XBaseContainer* container)
    {
        if (container == nullptr)
            return;
        // Loops over a copy of the child list, so a change to the container's own list while tiles
        // are being made cannot upset the iteration.
        for (auto* child : juce::Array<XBaseObject*> (container->XgetChildren()))
            editor.XcontainerChildAdded (child);
    }
}

// --- receiver ------------------------------------------------------------------------------------------

XDanteVerReceiverEditor::XDanteVerReceiverEditor (XBaseContainer* container) : XBaseEditor (container)
{
}

void XDanteVerReceiverEditor::XinstantiateContainerGUIComponent()
{
    instantiate (*this, xcontainer);
}

void XDanteVerReceiverEditor::XcontainerChildAdded (XBaseObject* child)
{
    if (XDanteEditorTiles::XaddTile (*this, child, XVIEW_ID) != nullptr)
        XlayoutTiles();
}

void XDanteVerReceiverEditor::XlayoutTiles()
{
    // Placing tiles or resizing the canvas can lead back here through resized() or
    // XguiNotifyHandler(); such a nested call returns at once and the outer pass finishes the
    // work.
    if (xinLayout)
        return;
    const juce::ScopedValueSetter<bool> busy (xinLayout, true);
    const int width = juce::jlimit (XMINIMUM_EXTENT, XMAXIMUM_EXTENT, getWidth());
    int y = 0;
    for (auto* tile : XDanteEditorTiles::XgetTilesInModelOrder (*this))
    {
        const int height = tile->XgetComponentHeight();
        tile->XsetComponentSizeAndPosition (0, y, juce::jmax (width, tile->XgetMinimumWidth()), height);
        // The height is read again after the tile was sized, so the next tile starts where this
        // one really ends. Heights of 40 and 60 put the tiles at 0 and 40 and make the canvas 120
        // high.
        y += tile->XgetComponentHeight();
    }
    if (y + XEND_MARGIN != getHeight())
        XsetContainerSize (width, y + XEND_MARGIN);
}

void XDanteVerReceiverEditor::XguiNotifyHandler (XGUIComponent* view)
{
    XBaseEditor::XguiNotifyHandler (view);
    XlayoutTiles();
    repaint();
}

void XDanteVerReceiverEditor::resized()
{
    XBaseEditor::resized();
    XlayoutTiles();
}

// --- transmitter ---------------------------------------------------------------------------------------

XDanteHorTransmitterEditor::XDanteHorTransmitterEditor (XBaseContainer* container) : XBaseEditor (container)
{
}

void XDanteHorTransmitterEditor::XinstantiateContainerGUIComponent()
{
    instantiate (*this, xcontainer);
}

void XDanteHorTransmitterEditor::XcontainerChildAdded (XBaseObject* child)
{
    // A child that gets no tile leaves the layout untouched.
    if (XDanteEditorTiles::XaddTile (*this, child, XVIEW_ID) != nullptr)
        XlayoutTiles();
}

void XDanteHorTransmitterEditor::XlayoutTiles()
{
    if (xinLayout)
        return;
    const juce::ScopedValueSetter<bool> busy (xinLayout, true);
    // A height of 30 counts as 50 and one of 800 as 600; a tile with a larger minimum height still
    // gets that minimum.
    const int height = juce::jlimit (XMINIMUM_EXTENT, XMAXIMUM_EXTENT, getHeight());
    int x = 0;
    for (auto* tile : XDanteEditorTiles::XgetTilesInModelOrder (*this))
    {
        const int width = tile->XgetComponentWidth();
        tile->XsetComponentSizeAndPosition (x, 0, width, juce::jmax (height, tile->XgetMinimumHeight()));
        x += tile->XgetComponentWidth();
    }
    // Skipped when the width already fits, so a settled layout does not ask for the same size
    // again.
    if (x + XEND_MARGIN != getWidth())
        XsetContainerSize (x + XEND_MARGIN, height);
}

void XDanteHorTransmitterEditor::XguiNotifyHandler (XGUIComponent* view)
{
    XBaseEditor::XguiNotifyHandler (view);
    XlayoutTiles();
    repaint();
}

void XDanteHorTransmitterEditor::resized()
{
    XBaseEditor::resized();
    XlayoutTiles();
}
