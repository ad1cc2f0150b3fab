#pragma once
#include "ui/editors/XBaseEditor.h"

// The two channel lists of the Dante devices of a container of
// connection-detail devices. Both lay their tiles out edge to edge in model
// order and follow the editor's size, clamped to 50 to 600 pixels.
//
// The receiver editor: receiver tiles (420003) one under the other at x 0,
// each as wide as the common width (or its minimum width when larger), on a
// canvas (common width) by (sum of heights + 20).
class XDanteVerReceiverEditor : public XBaseEditor
{
public:
    static constexpr int XVIEW_ID = 420003;
    static constexpr int XMINIMUM_EXTENT = 50;
    static constexpr int XMAXIMUM_EXTENT = 600;
    static constexpr int XEND_MARGIN = 20;

    explicit XDanteVerReceiverEditor (XBaseContainer* container);

    void XinstantiateContainerGUIComponent() override;
    void XlayoutTiles();
    void XcontainerChildAdded (XBaseObject* child) override;
    void XguiNotifyHandler (XGUIComponent* view) override;
    void resized() override;

private:
    bool xinLayout = false;
};

// The transmitter editor: the same rotated; transmitter tiles (420002) side
// by side at y 0, each as high as the common height (or its minimum height),
// on a canvas (sum of widths + 20) by (common height).
class XDanteHorTransmitterEditor : public XBaseEditor
{
public:
    static constexpr int XVIEW_ID = 420002;
    static constexpr int XMINIMUM_EXTENT = 50;
    static constexpr int XMAXIMUM_EXTENT = 600;
    static constexpr int XEND_MARGIN = 20;

    explicit XDanteHorTransmitterEditor (XBaseContainer* container);

    void XinstantiateContainerGUIComponent() override;
    void XlayoutTiles();
    void XcontainerChildAdded (XBaseObject* child) override;
    void XguiNotifyHandler (XGUIComponent* view) override;
    void resized() override;

private:
    bool xinLayout = false;
};
