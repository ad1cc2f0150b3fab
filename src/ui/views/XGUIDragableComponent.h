#pragma once
#include "ui/views/XGUIExpandableComponent.h"

// The base of the views that are not wired by links: control-panel widgets
// and drawing items. Over a resizable view it adds two things:
// - in the operating display mode (1, an online panel) the mouse goes to the
//   widget's operating hooks instead of selecting and moving the view; the
//   control key (or a right button on a selected view) gives the resizable
//   handling back;
// - in a display mode other than design (0) and operating, a drag carries
//   the selected views out of the canvas as drag data of kind 7.
// A right click on a selected view in the operating mode shows its popup
// menu once: at the press, or at the release when the view became selected
// in between.
//
// The drag payload (XDragAndDropData of kind XDRAG_KIND_VIEWS) holds a
// pointer to the process-wide list of dragged views, a
// juce::Array<XGUIComponent*>; drop targets read it from there. One view drag
// runs at a time: a second start before the mouse is released does nothing.
// Message thread only.
class XGUIDragableComponent : public XGUIExpandableComponent,
                              public juce::DragAndDropContainer
{
public:
    static constexpr int XDRAG_KIND_VIEWS = 7;
    static constexpr int XDRAG_AUTO_REPEAT_MS = 50;

    using XDraggedViews = juce::Array<XGUIComponent*>;

    explicit XGUIDragableComponent (XComponent* model);
    ~XGUIDragableComponent() override;

    // Mouse events of a widget's child components, passed up: kind 0
    // release, 1 press, 2 double click, 3 drag.
    virtual void XhandleChildMouseEvent (int kind, const juce::MouseEvent& e);

    // The widgets' operating-mode hooks; nothing here.
    virtual void XoperatingMouseDown (const juce::MouseEvent& e);
    virtual void XoperatingMouseUp (const juce::MouseEvent& e);
    virtual void XoperatingMouseDoubleClick (const juce::MouseEvent& e);
    virtual void XoperatingMouseDrag (const juce::MouseEvent& e);
    // A double click on a child component in design mode.
    virtual void XchildDoubleClick (const juce::MouseEvent& e);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    // Whether a view drag runs (set by its start, cleared by a release).
    static bool XisViewDragActive();
    // The views of the drag: the one that started it, then the selection of
    // every canvas.
    static const XDraggedViews& XgetDraggedViews();

protected:
    // Starts the drag of the selected views unless one runs already.
    void xstartViewDrag();

private:
    bool xisOperatingWithoutControl (const juce::MouseEvent& e) const;

    bool xrightPressOnSelected = false;   // the press went to the resizable handling (menu)
};
