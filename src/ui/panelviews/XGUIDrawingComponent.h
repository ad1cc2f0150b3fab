#pragma once
#include "panels/fixed/ui/XFixedPanelView.h"
#include "ui/panelviews/XControlSelectThumb.h"
#include "ui/views/XGUIDragableComponent.h"
#include <memory>

// The view base of the passive items of a control panel (rectangles, lines,
// ellipses, labels, images) and of the page, logout and web elements. Over
// the draggable view it adds:
// - the edit overlay (a drop thumb, kind 2) laid over the whole element in
//   design mode (0), so that even the empty inside of an outline can be
//   grabbed; it forwards its mouse events to the element and is only detached
//   in the operating mode (1), never deleted;
// - the selection overlay (kind 1) while the element is selected;
// - the edit items of the popup menu (Copy, Delete, Move to Top, Move to
//   Back), only in design mode with the canvas's editing flag on and an
//   editable model;
// - the orange veil (0xffffa500 at 0.5) over a selected element in the
//   operating mode.
// Sizes run from 10 x 10 to 2000 x 2000.
//
// A model that is not a drawing item (XDrawingComponent) leaves the view as
// it is: no data read, nothing kind-specific drawn, no popup items.
// Message thread only.
class XGUIDrawingComponent : public XGUIDragableComponent,
                             public XFixedPanelView
{
public:
    static constexpr int XMAX_DRAWING_SIZE = 2000;
    static constexpr juce::uint32 XRUN_SELECTION_COLOUR = 0xffffa500;
    static constexpr float XRUN_SELECTION_ALPHA = 0.5f;

    explicit XGUIDrawingComponent (XComponent* model);
    // Deletes both overlays.
    ~XGUIDrawingComponent() override;

    // Only for a drawing model: the edit overlay in design mode, then the
    // model's data and the stored bounds.
    void XrefreshFromModel() override;
    // An unchanged mode changes nothing, not even the editing flag. Design
    // mode lays the edit overlay on top; the operating mode detaches it.
    void XsetDisplayMode (int mode, bool editable) override;
    void XsetSelected (bool selected) override;
    // Always true; the edit items only where editing is allowed (see above).
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    // 40 delete, 41 copy, 42 move to top, 43 move to back; others to the base.
    void XperformPopupAction (int actionId) override;
    // The fixed front panels: the model's geometry and contents; view mode 1
    // is run mode.
    void XinitializeFromModel() override { XrefreshFromModel(); }
    void XsetViewMode (int mode, int option) override { juce::ignoreUnused (option); XsetDisplayMode (mode, false); }
    // Refreshed into run mode from design mode, the view makes no edit
    // overlay (the refresh would put it on only for run mode to take it off).
    void XinitializeInViewMode (int mode, int option) override;
    juce::Component* XgetViewComponent() override { return this; }

    // The resizable view's paint, then the orange veil.
    void paint (juce::Graphics& g) override;
    // Both overlays take the element's size.
    void resized() override;

    XControlSelectThumb* XgetEditOverlay() const { return xeditOverlay.get(); }
    XControlSelectThumb* XgetSelectionOverlay() const { return xselectionOverlay.get(); }
    // Whether the model is a drawing item.
    bool XhasDrawingModel() const;

protected:
    // The orange veil over the clip region of a selected element in the operating mode.
    void xpaintRunSelection (juce::Graphics& g);
    // Creates the overlay when missing, sizes it, adds and shows it on top.
    void xshowOverlay (std::unique_ptr<XControlSelectThumb>& overlay, int kind);
    void xdetachOverlay (XControlSelectThumb* overlay);
    void xlayoutOverlays();

private:
    std::unique_ptr<XControlSelectThumb> xeditOverlay;
    bool xrefreshWithoutEditOverlay = false;
    std::unique_ptr<XControlSelectThumb> xselectionOverlay;
};

// The drawing items without an action in the operating mode (rectangle,
// line, ellipse, label, image): their operating-mode mouse hooks stay empty.
// Never made by itself.
class XGUIDrawingInactiveComponent : public XGUIDrawingComponent
{
public:
    using XGUIDrawingComponent::XGUIDrawingComponent;
};
