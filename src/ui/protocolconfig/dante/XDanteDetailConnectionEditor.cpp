/*
 * Lays the Dante device tiles over one another, each covering the whole grid, and turns a position
 * on that grid into a link between two devices. XlayoutTiles() gives each device its own columns
 * and rows through grid offsets, not through the tile's position. A request from a point view
 * passes through xlocate(), which searches the other tiles for the matching point; the connection
 * handler then sorts the pair into output and input and has the output create the link.
 */
#include "ui/protocolconfig/dante/XDanteDetailConnectionEditor.h"
#include "core/util/XUtility.h"
#include "ui/protocolconfig/dante/XDanteEditorTiles.h"
#include "ui/views/XDVDanteGUIComponents.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"

namespace
{
    int roundUpToTen (int value)
    {
        // Integer division drops the remainder: 62 becomes 70, while 50 stays 50.
        return (value + 9) / 10 * 10;
    }

    void logErrorDanteDetailConnectionEditor (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }
}

XDanteDetailConnectionEditor::XDanteDetailConnectionEditor (XBaseContainer* container) : XBaseEditor (container)
{
}

XDanteDetailConnectionEditor::~XDanteDetailConnectionEditor() = default;

void XDanteDetailConnectionEditor::XinstantiateContainerGUIComponent()
{
    if (xcontainer == nullptr)
        return;
    for (auto* child : juce::Array<XBaseObject*> (xcontainer->XgetChildren()))
        XcontainerChildAdded (child);
}

void XDanteDetailConnectionEditor::XcontainerChildAdded (XBaseObject* child)
{
    if (auto* tile = XDanteEditorTiles::XaddTile (*this, child, XVIEW_ID))
    {
        // A starting place and size only; XlayoutTiles() replaces both with those of the grid.
        tile->XsetComponentPosition (0, 0);
        tile->XsetComponentSize (XTILE_WIDTH, XTILE_HEIGHT);
        XlayoutTiles();
    }
}

void XDanteDetailConnectionEditor::XlayoutTiles()
{
    if (xinLayout)
        return;
    const juce::ScopedValueSetter<bool> busy (xinLayout, true);

    const auto tiles = XDanteEditorTiles::XgetTilesInModelOrder (*this);
    int x = 0, y = 0;
    for (auto* tile : tiles)
    {
        auto* detail = dynamic_cast<XDVDanteDetailGUIComponent*> (tile);
        if (detail == nullptr)
            continue;
        // Bands run diagonally, each device starting right of and below the one before. By the
        // header's formula, a first device with 3 outputs and 2 inputs takes 70 x 50, so the
        // second gets the offsets 80 and 60 with the margin of 10.
        detail->XsetGridOffsets (x + XDVDanteDetailGUIComponent::XBAND_MARGIN, y + XDVDanteDetailGUIComponent::XBAND_MARGIN);
        x += roundUpToTen (XDVDanteDetailGUIComponent::XgetBandSize (detail->XgetNumberOfOutputs()));
        y += roundUpToTen (XDVDanteDetailGUIComponent::XgetBandSize (detail->XgetNumberOfInputs()));
    }
    // A second pass, because the full grid size is known only after every band has been added up.
    for (auto* tile : tiles)
    {
        tile->XsetComponentSizeAndPosition (0, 0, x, y);
        // Called directly because JUCE calls resized() only when a size changes, and the offsets
        // can change while the grid keeps its size.
        tile->resized();
    }
    XsetContainerSize (x, y);
    // Links come last, once all points have their new places, since a link can end on a tile later
    // in the list.
    for (auto* tile : tiles)
        for (auto* side : { &tile->XgetInputPointViews(), &tile->XgetOutputPointViews() })
            for (auto* point : *side)
                if (point != nullptr)
                    for (auto* link : point->XgetOutputLinks())
                        link->XrefreshDisplay();
}

void XDanteDetailConnectionEditor::XguiNotifyHandler (XGUIComponent* view)
{
    XBaseEditor::XguiNotifyHandler (view);
    XlayoutTiles();
    repaint();
}

void XDanteDetailConnectionEditor::resized()
{
    XBaseEditor::resized();
    XlayoutTiles();
}

XGUIIO* XDanteDetailConnectionEditor::xlocate (XGUIIO& point, int x, int y)
{
    const int behaviour = point.XgetBehaviour();
    if (behaviour != XIO::XINPUT && behaviour != XIO::XOUTPUT)
        return nullptr;
    auto* own = point.XgetContainerView();
    for (auto* tile : XDanteEditorTiles::XgetTilesInModelOrder (*this))
    {
        // The point's own tile is passed over, so a device is never matched with itself.
        if (tile == own)
            continue;
        // An input already fixes the row, so only x is needed to find the output's column; for an
        // output only y is needed. The position is first made relative to the tile, and the first
        // match in model order wins.
        const int localX = x - tile->getX(), localY = y - tile->getY();
        if (auto* found = behaviour == XIO::XINPUT ? tile->XgetOutputPointAtX (localX) : tile->XgetInputPointAtY (localY))
            return found;
    }
    return nullptr;
}

void XDanteDetailConnectionEditor::XguiComponentDanteLocateIOObjectRequestHandler (XGUIComponent* pointView, int x, int y,
                                                                                   XGUIComponent*& found)
{
    auto* point = dynamic_cast<XGUIIO*> (pointView);
    if (point == nullptr)
    {
        logErrorDanteDetailConnectionEditor ("XDanteDetailConnectionEditor::XguiComponentDanteLocateIOObjectRequestHandler: invalid IO object. Skipped!");
        found = nullptr;
        return;
    }
    found = xlocate (*point, x, y);
}

void XDanteDetailConnectionEditor::XguiComponentDanteConnectionRequestHandler (XGUIComponent* pointView, int x, int y)
{
    auto* point = dynamic_cast<XGUIIO*> (pointView);
    if (point == nullptr)
    {
        logErrorDanteDetailConnectionEditor ("XDanteDetailConnectionEditor::XguiComponentDanteConnectionRequestHandler: invalid IO object. Skipped!");
        return;
    }
    // The counterpart is looked up afresh from the position; nothing is kept from an earlier
    // locate request.
    auto* counterpart = xlocate (*point, x, y);
    if (counterpart == nullptr)
        return;
    // xlocate() finds something only for a plain input or output, so a point that is not an output
    // must be an input here. Clicking input 3 of device 7 in the column of output 1 of device 5
    // asks output 1 for the link 5, 1, 7, 3.
    const bool pointIsOutput = point->XgetBehaviour() == XIO::XOUTPUT;
    auto* output = pointIsOutput ? point : counterpart;
    auto* input = pointIsOutput ? counterpart : point;
    auto* outputTile = output->XgetContainerView();
    auto* inputTile = input->XgetContainerView();
    auto* outputDevice = outputTile != nullptr ? outputTile->XgetDataModel() : nullptr;
    auto* inputDevice = inputTile != nullptr ? inputTile->XgetDataModel() : nullptr;
    output->XcreateNewOutputLink (outputDevice != nullptr ? outputDevice->XgetComponentID() : 0, output->XgetPointNumber(),
                                  inputDevice != nullptr ? inputDevice->XgetComponentID() : 0, input->XgetPointNumber());
}
