#pragma once
#include "ui/editors/XBaseEditor.h"

class XDVDanteDetailGUIComponent;
class XGUIIO;

// The cross-point grid of the Dante devices of a container of
// connection-detail devices: one detail tile (420001) per device, every
// tile as large as the grid. Each device has a band of columns for its
// transmit channels and a band of rows for its receive channels, 13 pixels
// a channel; a band is 13 x channels + 23 wide (50 for fewer than 3
// channels), and the next band starts at the running sum rounded up to ten.
// A device's first column lies 10 pixels into its band, as does its first row.
//
// Clicking a cross point connects the transmit channel of its column to the
// receive channel of its row: the point views ask the editor to locate the
// counterpart of the other tile and to connect, and the editor has the
// output point's model create the link (the link view follows from the
// model). An in-and-out point connects nothing. Message thread only.
class XDanteDetailConnectionEditor : public XBaseEditor
{
public:
    static constexpr int XVIEW_ID = 420001;
    static constexpr int XTILE_WIDTH = 270;
    static constexpr int XTILE_HEIGHT = 120;

    explicit XDanteDetailConnectionEditor (XBaseContainer* container);
    ~XDanteDetailConnectionEditor() override;

    void XinstantiateContainerGUIComponent() override;
    // The bands, every tile sized to the grid, the canvas with it, the links re-routed.
    void XlayoutTiles();

    void XcontainerChildAdded (XBaseObject* child) override;
    void XguiNotifyHandler (XGUIComponent* view) override;
    void XguiComponentDanteConnectionRequestHandler (XGUIComponent* pointView, int x, int y) override;
    void XguiComponentDanteLocateIOObjectRequestHandler (XGUIComponent* pointView, int x, int y,
                                                         XGUIComponent*& found) override;
    void resized() override;

private:
    // The counterpart of the point in another tile at (x, y); null for an
    // in-and-out point or when there is none.
    XGUIIO* xlocate (XGUIIO& point, int x, int y);
    bool xinLayout = false;
};
