#pragma once

// What a title bar reports to the panel under it. The bar knows nothing about
// panels; the panel decides what each notification means.
class XTitleBarListener
{
public:
    virtual ~XTitleBarListener() = default;

    // The left mouse button went down on the bar (after XtitleBarPressed).
    virtual void XtitleBarDragStarted() = 0;
    // The left mouse button came up.
    virtual void XtitleBarDragEnded() = 0;
    // The left button is dragging; offsets from the press position, rounded.
    virtual void XtitleBarDragged (int dx, int dy) = 0;
    // Reserved: no title bar calls it.
    virtual void XtitleBarSpareCallback() = 0;
    // The left mouse button went down on the bar (called first).
    virtual void XtitleBarPressed() = 0;
    // A button was clicked; the index is the button kind (XTitleBarButtons.h),
    // 12 being the online or testing toggle of the project and driver bars.
    virtual void XtitleButtonActionHandler (int index) = 0;
    // The project bar's preset selector chose the item id.
    virtual void XtitleBarPresetSelected (int itemId) = 0;
    // The zoom slider moved (also reported after XsetZoomFactor changed it).
    virtual void XtitleBarZoomChanged (double zoom) = 0;
};
