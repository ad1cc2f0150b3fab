#pragma once
#include "model/XSizableComponent.h"
#include "ui/views/XGUIComponent.h"
#include "ui/views/XGUIThumb.h"
#include <array>
#include <memory>

// The base of every rectangular view on a canvas (device tiles, module views,
// control-panel widgets). It gives a view of a sizable model a framework
// component whose position and size are kept in the model, a minimum and a
// maximum size, three colours read from the model by name, a rounded look
// with a selection outline, mouse handling that turns presses, drags,
// releases, double clicks and right clicks into requests to the canvases, and
// four red resize thumbs at its corners while it is selected.
//
// Geometry: built with a model, x and y are read from the model and every
// geometry write goes to the model too ("geometry in model"), and width and
// height are read from it ("size from model"); built without one the view
// keeps its own. Operations that need a missing model write a level-1
// "Null data model" line naming themselves and change nothing.
//
// The thumbs lie on the editor's component (XGUICanvas), not in the view;
// without an editor as parent no thumbs are made. Message thread only.
class XGUISizableComponent : public XGUIComponent,
                             public juce::Component,
                             public juce::SettableTooltipClient
{
public:
    static constexpr int XDEFAULT_MINIMUM_SIZE = 10;
    static constexpr int XDEFAULT_MAXIMUM_SIZE = 3000;
    static constexpr int XCORNER_ZONE = 5;

    explicit XGUISizableComponent (XComponent* model);
    // Deletes the thumbs (bottom-right first), then the component.
    ~XGUISizableComponent() override;

    // --- XGUIComponent -------------------------------------------------------------------------
    // Visible; default colours and size limits (at least 10 x 10), no
    // gradient, transparent background; geometry and colours from a sizable
    // model (a size raised to the minimum is written back), else at (0, 0)
    // with the minimum size; no thumbs.
    void XobjectInitialize() override;
    void XtriggerContainerAutoSelectNewComponent (bool selectNewViews) override;
    void XtriggerContainerMultiObjectUndo (bool open) override;
    void XtriggerContainerSelect() override;
    void XtriggerContainerToggleSelect() override;
    void XtriggerContainerNotify() override;
    void XtriggerContainerMultipleSelect() override;
    void XtriggerContainerPropertyRefresh() override;
    void XtriggerContainerDeSelect() override;
    void XrefreshFromModel() override;
    void XremoveFromCanvas() override;
    void XrefreshDisplay() override;
    // The parent object seen as a component, kept after the first success.
    XComponent* XgetParentComponent() override;
    // A change makes or removes the thumbs, sets the cursor and repaints.
    void XsetSelected (bool selected) override;
    void XsetHighlighted (bool highlighted) override;
    void XsetMarked (bool marked) override;
    void XgetSelectionBounds (int& minX, int& minY, int& maxX, int& maxY,
                              int& needWidth, int& needHeight, int& shrinkWidth, int& shrinkHeight) override;
    // Wholly inside, or (unless containedOnly) with an edge crossing the
    // rectangle: a multiple-select request to every canvas, and true.
    bool XselectIfInRectangle (const juce::Rectangle<int>& leftTopRightBottom, bool containedOnly) override;
    void XbeginMove() override;
    void XendMove() override;
    // From the move start, size kept at least the minimum; only when apply is set.
    void XmoveResizeBy (int dx, int dy, int dw, int dh, bool apply) override;
    void XperformThumbAction (int thumbType, int action, int dx, int dy, int thumbIndex) override;
    // x, y, width and height into the model unchanged; the model, or null.
    XComponent* XstoreGeometryToModel() override;
    void XobtainDataFromModel() override;

    // --- geometry ------------------------------------------------------------------------------
    // Read for both ends of every link of a moved view at each step of a
    // drag: the answer without a call, the logged miss out of line.
    int XgetComponentX()
    {
        if (! xgeometryInModel)
            return xx;
        if (auto* model = xgetSizableModel())
            return model->XgetX();
        return xnoModelCoordinate ("XGUISizableComponent->XgetComponentX : Null data model");
    }
    int XgetComponentY()
    {
        if (! xgeometryInModel)
            return xy;
        if (auto* model = xgetSizableModel())
            return model->XgetY();
        return xnoModelCoordinate ("XGUISizableComponent->XgetComponentY : Null data model");
    }
    int XgetComponentWidth();
    int XgetComponentHeight();
    void XsetComponentSize (int width, int height);
    void XsetComponentWidth (int width);
    void XsetComponentHeight (int height);
    void XsetComponentPosition (int x, int y);
    void XsetComponentSizeAndPosition (int x, int y, int width, int height);
    void XobtainSizePositionFromDataModel();
    void XupdateSizePositionToDataModel();

    int XgetMinimumWidth() const { return xminWidth; }
    int XgetMinimumHeight() const { return xminHeight; }
    int XgetMaximumWidth() const { return xmaxWidth; }
    int XgetMaximumHeight() const { return xmaxHeight; }
    bool XisMoving() const { return xmoving; }
    bool XisGeometryInModel() const { return xgeometryInModel; }
    bool XisSizeFromModel() const { return xsizeFromModel; }
    int XgetContentBottom() const { return xcontentBottom; }

    juce::Colour XgetComponentColour() const { return xcomponentColour; }
    juce::Colour XgetBorderColour() const { return xborderColour; }
    juce::Colour XgetTextColour() const { return xtextColour; }
    juce::Colour XgetBackgroundColour() const { return xbackgroundColour; }

    // The icon drawn by the named views (whether it is shown: XisIconShown).
    const juce::Image& XgetIcon() const { return xicon; }
    int XgetIconWidth() const { return xiconWidth; }
    int XgetIconHeight() const { return xiconHeight; }

    // The thumb at a corner (0 top-left, 1 top-right, 2 bottom-left,
    // 3 bottom-right); null while the view has none.
    XGUIThumb* XgetThumb (int corner) const;

    // A colour from a name of the model's XML and the property panel: empty,
    // "transparentBlack", "transparentWhite" or "transparent" (any case) give
    // transparent black; other names go through the framework's table of
    // named colours; a name it does not know gives the fallback.
    static juce::Colour XcolourFromName (const juce::String& name, juce::Colour fallback);

    // --- juce::Component -----------------------------------------------------------------------
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    // The model as a sizable component, or null (also once the model is gone).
    XSizableComponent* xgetSizableModel() const { return xmodel != nullptr ? xsizableModel : nullptr; }
    // Logs the text (a coordinate asked for without a model) and answers 0.
    static int xnoModelCoordinate (const char* text);
    // The editor's component the thumbs lie on, or null.
    juce::Component* xgetCanvasComponent() const;
    void xsetScreenBounds();
    void xreadColoursFromModel (XSizableComponent& model);
    // Subclasses set the icon and the size it is drawn at.
    void xsetIcon (const juce::Image& icon, int width, int height);

    // The body's radial gradient (used while the gradient flag is set): the
    // background colour at the centre to the gradient colour at the bottom-left corner.
    juce::ColourGradient xbodyGradient() const;
    // The body's colour at a point of the view as painted, before what lies
    // under the view shows through: the background colour, or with the
    // gradient flag the gradient's colour at that distance from the centre.
    juce::Colour xbodyColourAt (juce::Point<float> point) const;

    void xcreateThumbs();
    // Takes the thumbs off the canvas, kept as spares for the next selection.
    void xdeleteThumbs();
    void xpositionThumbs();
    void xsetThumbsVisible (bool visible);

    // The four bools side by side, then the ints and the colours: a page
    // holds thousands of these views and padding between them is memory
    // every opening and closing walks through.
    bool xgeometryInModel = false;
    bool xsizeFromModel = false;
    bool xgradient = false;
    bool xmoving = false;
    int xx = 0;
    int xy = 0;
    int xwidth = XDEFAULT_MINIMUM_SIZE;
    int xheight = XDEFAULT_MINIMUM_SIZE;
    int xbaseMinWidth = XDEFAULT_MINIMUM_SIZE;
    int xbaseMinHeight = XDEFAULT_MINIMUM_SIZE;
    int xminWidth = XDEFAULT_MINIMUM_SIZE;
    int xmaxWidth = XDEFAULT_MAXIMUM_SIZE;
    int xminHeight = XDEFAULT_MINIMUM_SIZE;
    int xmaxHeight = XDEFAULT_MAXIMUM_SIZE;
    int xextraHeight = 0;
    int xcontentBottom = 0;
    juce::Colour xbackgroundColour;
    juce::Colour xborderColour;
    juce::Colour xgradientColour;
    juce::Colour xcomponentColour;
    juce::Colour xtextColour;
    // Only rectangular views have an icon: kept here rather than in every
    // point and link view of a page.
    juce::Image xicon;                              // shared image data
    int xiconWidth = 0;
    int xiconHeight = 0;

private:
    // What only a selected, moved or resized view needs: its thumbs, the
    // thumbs kept from its last deselection (a band over a large page
    // deselects and selects thousands of views, and making and deleting
    // their thumbs each time was most of its work), and where a move or
    // resize started. Most views of a page are never selected or moved, so
    // the block is made at the first selection or move and kept until the
    // view goes.
    struct XEditState
    {
        std::array<std::unique_ptr<XGUIThumb>, 4> thumbs;
        std::array<std::unique_ptr<XGUIThumb>, 4> spareThumbs;
        int moveStartX = 0;
        int moveStartY = 0;
        int moveStartWidth = 0;
        int moveStartHeight = 0;
    };
    std::unique_ptr<XEditState> xedit;

    XEditState& xeditState();
    // Where the move or resize under way started (the origin with no size when none began).
    juce::Rectangle<int> xmoveStart() const;

    // The model's class is fixed for its life and the model is only ever
    // dropped, never replaced: it is cast once, here, rather than at every
    // read of the geometry (a cross cast, and moving a selection reads the
    // position of each view for every link that ends at it).
    XSizableComponent* const xsizableModel;

    void xresetColours();
    void xpaintBody (juce::Graphics& g, juce::Rectangle<int> clip, bool cornerRepaint);
    void xpaintBorder (juce::Graphics& g, juce::Rectangle<int> clip, bool cornerRepaint);
};
