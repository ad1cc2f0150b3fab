#include "ui/views/XGUISizableComponent.h"
#include "core/util/XTypeCast.h"
#include "core/util/XUtility.h"
#include "ui/views/XGUICanvas.h"
#include "ui/views/XSharedViewResources.h"
#include <array>
#include <cstdint>

namespace
{
    void logNullModel (const char* text)
    {
        XUtility::XwriteLog (1, text);
    }
}

XGUISizableComponent::XGUISizableComponent (XComponent* model)
    : XGUIComponent (model),
      xgeometryInModel (model != nullptr),
      xsizeFromModel (model != nullptr),
      xsizableModel (XcachedDynamicCast<XSizableComponent> (model))
{
    xresetColours();
}

XGUISizableComponent::~XGUISizableComponent()
{
    xdeleteThumbs();
    if (xedit != nullptr)
        for (int corner = 3; corner >= 0; --corner)
            xedit->spareThumbs[(size_t) corner].reset();
}

void XGUISizableComponent::xsetIcon (const juce::Image& icon, int width, int height)
{
    xicon = icon;
    xiconWidth = width;
    xiconHeight = height;
}

juce::Rectangle<int> XGUISizableComponent::xmoveStart() const
{
    // Without a move begun the start is the origin with no size.
    return xedit != nullptr ? juce::Rectangle<int> (xedit->moveStartX, xedit->moveStartY, xedit->moveStartWidth, xedit->moveStartHeight)
                            : juce::Rectangle<int>();
}

XGUISizableComponent::XEditState& XGUISizableComponent::xeditState()
{
    if (xedit == nullptr)
        xedit = std::make_unique<XEditState>();
    return *xedit;
}

void XGUISizableComponent::xresetColours()
{
    xcomponentColour = juce::Colour (XViewPalette::XDEFAULT_COMPONENT);
    xborderColour = juce::Colour (XViewPalette::XDEFAULT_BORDER);
    xtextColour = juce::Colour (XViewPalette::XDEFAULT_TEXT);
    xbackgroundColour = juce::Colour (XViewPalette::XDEFAULT_BACKGROUND);
    xgradientColour = juce::Colour (XViewPalette::XDEFAULT_GRADIENT);
}

juce::Component* XGUISizableComponent::xgetCanvasComponent() const
{
    // Every view of a page asks this at each selection, and the editors are
    // of a few classes with many bases: a plain cast walked all of them
    // (about two thousand instructions a view on a band over a large page).
    if (auto* canvas = XcachedDynamicCast<XGUICanvas> (XgetParent()))
        return canvas->XgetEditorComponent();
    return nullptr;
}

juce::Colour XGUISizableComponent::XcolourFromName (const juce::String& name, juce::Colour fallback)
{
    if (name.isEmpty())
        return juce::Colours::transparentBlack;

    // A page of views names the same few colours over and over; the
    // framework's lookup trims, lower-cases and hashes the name each time.
    // The last names looked up on this thread are kept with what they gave
    // (whether the table knows them, and the colour), each in the slot its
    // characters' address picks.
    struct Known
    {
        juce::String name;
        juce::Colour colour;
        bool found = false;
    };
    static constexpr size_t kKept = 32;
    thread_local std::array<Known, kKept> kept;
    // Names handed on from one shared text (a model's colour names are, a
    // builder's too) share its characters: those are found in their slot
    // without comparing any. A kept name holds its text, so no other text
    // can come to the same address while it is kept.
    const auto* text = name.getCharPointer().getAddress();
    auto& slot = kept[(reinterpret_cast<std::uintptr_t> (text) >> 4) % kKept];
    if (slot.name.getCharPointer().getAddress() == text)
        return slot.found ? slot.colour : fallback;
    for (const auto& k : kept)
        if (k.name.isNotEmpty() && k.name == name)
        {
            // Kept once more under this text's characters: a view reads its
            // model's names again on every refresh, and the builders of a
            // panel hand on their own copies of the same names.
            const Known again { name, k.colour, k.found };
            slot = again;
            return again.found ? again.colour : fallback;
        }

    juce::Colour colour = juce::Colours::transparentBlack;
    bool found = true;
    if (! (name.equalsIgnoreCase ("transparentBlack") || name.equalsIgnoreCase ("transparentWhite")
           || name.equalsIgnoreCase ("transparent")))
    {
        const auto trimmed = name.trim();
        // Two fallbacks that differ tell whether the table knows the name.
        colour = juce::Colours::findColourForName (trimmed, juce::Colour (0x00000000));
        found = colour != juce::Colour (0x00000000)
             || juce::Colours::findColourForName (trimmed, juce::Colour (0x00000001)) == colour;
    }
    slot = { name, colour, found };
    return found ? colour : fallback;
}

void XGUISizableComponent::xreadColoursFromModel (XSizableComponent& model)
{
    const auto& fill = model.XgetFillColourName();
    const auto& border = model.XgetBorderColourName();
    const auto& text = model.XgetTextColourName();
    // The models of a page mostly share one set of names (the defaults, or
    // what a builder handed on), and each view reads them several times as
    // the page opens: the last set read on this thread is kept with its three
    // colours. Each name kept holds its text, so characters at the same
    // address are the same name.
    struct LastRead
    {
        juce::String fill, border, text;
        juce::Colour component, borderColour, textColour;
    };
    thread_local LastRead last;
    const auto same = [] (const juce::String& a, const juce::String& b) {
        return a.getCharPointer().getAddress() == b.getCharPointer().getAddress();
    };
    if (! (same (fill, last.fill) && same (border, last.border) && same (text, last.text)))
    {
        last.component = XcolourFromName (fill, juce::Colour (XViewPalette::XDEFAULT_COMPONENT));
        last.borderColour = XcolourFromName (border, juce::Colour (XViewPalette::XDEFAULT_BORDER));
        last.textColour = XcolourFromName (text, juce::Colour (XViewPalette::XDEFAULT_TEXT));
        last.fill = fill;
        last.border = border;
        last.text = text;
    }
    xcomponentColour = last.component;
    xborderColour = last.borderColour;
    xtextColour = last.textColour;
}

// --- XGUIComponent ----------------------------------------------------------------------------

void XGUISizableComponent::XobjectInitialize()
{
    setVisible (true);
    xresetColours();
    if (xedit != nullptr)
        xedit->moveStartX = xedit->moveStartY = xedit->moveStartWidth = xedit->moveStartHeight = 0;
    xmoving = false;
    xminWidth = juce::jmax (xminWidth, XDEFAULT_MINIMUM_SIZE);
    xminHeight = juce::jmax (xminHeight, XDEFAULT_MINIMUM_SIZE);
    xgradient = false;

    if (auto* model = xgetSizableModel())
    {
        xx = model->XgetX();
        xy = model->XgetY();
        xwidth = juce::jmax (model->XgetComponentWidth(), xminWidth);
        xheight = juce::jmax (model->XgetComponentHeight(), xminHeight);
        if (xwidth != model->XgetComponentWidth() || xheight != model->XgetComponentHeight())
            model->XsetSize (xwidth, xheight);
        xreadColoursFromModel (*model);
    }
    else
    {
        xx = 0;
        xy = 0;
        xwidth = xminWidth;
        xheight = xminHeight;
    }

    xdeleteThumbs();
    XGUIComponent::XobjectInitialize();
}

void XGUISizableComponent::XtriggerContainerAutoSelectNewComponent (bool selectNewViews)
{
    xforEachListener ([&] (XGUIComponentListener& l) { l.XguiAutoSelectNewComponentHandler (selectNewViews); });
}

void XGUISizableComponent::XtriggerContainerMultiObjectUndo (bool open)
{
    xforEachListener ([&] (XGUIComponentListener& l) { l.XguiMultiObjectUndoHandler (open); });
}

void XGUISizableComponent::XtriggerContainerSelect()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentSelectRequestHandler (this); });
}

void XGUISizableComponent::XtriggerContainerToggleSelect()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentToggleSelectRequestHandler (this); });
}

void XGUISizableComponent::XtriggerContainerNotify()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
}

void XGUISizableComponent::XtriggerContainerMultipleSelect()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentMultipleSelectRequestHandler (this); });
}

void XGUISizableComponent::XtriggerContainerPropertyRefresh()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
}

void XGUISizableComponent::XtriggerContainerDeSelect()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentDeSelectRequestHandler (this); });
}

void XGUISizableComponent::XrefreshFromModel()
{
    XobtainDataFromModel();
    xsetScreenBounds();
}

void XGUISizableComponent::XremoveFromCanvas()
{
    xdeleteThumbs();
}

void XGUISizableComponent::XrefreshDisplay()
{
    xsetScreenBounds();
    xpositionThumbs();
    repaint();
}

XComponent* XGUISizableComponent::XgetParentComponent()
{
    if (xparentComponentCache == nullptr)
        xparentComponentCache = dynamic_cast<XComponent*> (XgetParent());
    return xparentComponentCache;
}

void XGUISizableComponent::XsetSelected (bool selected)
{
    if (selected == xselected)
        return;
    xselected = selected;
    if (selected)
        xcreateThumbs();
    else
        xdeleteThumbs();
    setMouseCursor (selected ? juce::MouseCursor::UpDownLeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void XGUISizableComponent::XsetHighlighted (bool highlighted)
{
    if (highlighted == xhighlighted)
        return;
    xhighlighted = highlighted;
    repaint();
}

void XGUISizableComponent::XsetMarked (bool marked)
{
    if (marked == xmarked)
        return;
    xmarked = marked;
    repaint();
}

void XGUISizableComponent::XgetSelectionBounds (int& minX, int& minY, int& maxX, int& maxY,
                                                int& needWidth, int& needHeight, int& shrinkWidth, int& shrinkHeight)
{
    minX = juce::jmin (minX, xx);
    minY = juce::jmin (minY, xy);
    maxX = juce::jmax (maxX, xx + xwidth);
    maxY = juce::jmax (maxY, xy + xheight);
    needWidth = juce::jmax (needWidth, xmaxWidth - xwidth);
    needHeight = juce::jmax (needHeight, xmaxHeight - xheight);
    shrinkWidth = juce::jmax (shrinkWidth, xminWidth - xwidth);
    shrinkHeight = juce::jmax (shrinkHeight, xminHeight - xheight);
}

bool XGUISizableComponent::XselectIfInRectangle (const juce::Rectangle<int>& r, bool containedOnly)
{
    const int left = r.getX(), top = r.getY(), right = r.getRight(), bottom = r.getBottom();
    const int x0 = xx, y0 = xy, x1 = xx + xwidth, y1 = xy + xheight;

    const bool inside = x0 >= left && y0 >= top && x1 <= right && y1 <= bottom;
    bool crossing = false;
    if (! inside && ! containedOnly)
    {
        const auto between = [] (int v, int low, int high) { return v >= low && v <= high; };
        const bool overlapsHorizontally = x0 <= right && x1 >= left;
        const bool overlapsVertically = y0 <= bottom && y1 >= top;
        const bool horizontalEdge = (between (y0, top, bottom) || between (y1, top, bottom)) && overlapsHorizontally;
        const bool verticalEdge = (between (x0, left, right) || between (x1, left, right)) && overlapsVertically;
        crossing = horizontalEdge || verticalEdge;
    }

    if (! inside && ! crossing)
        return false;
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentMultipleSelectRequestHandler (this); });
    return true;
}

void XGUISizableComponent::XbeginMove()
{
    auto& edit = xeditState();
    edit.moveStartX = XgetComponentX();
    edit.moveStartY = XgetComponentY();
    edit.moveStartWidth = XgetComponentWidth();
    edit.moveStartHeight = XgetComponentHeight();
    xsetThumbsVisible (false);
    xmoving = true;
}

void XGUISizableComponent::XmoveResizeBy (int dx, int dy, int dw, int dh, bool apply)
{
    if (! apply)
        return;
    const auto start = xmoveStart();
    const int x = start.getX() + dx;
    const int y = start.getY() + dy;
    const int width = juce::jmax (start.getWidth() + dw, xminWidth);
    const int height = juce::jmax (start.getHeight() + dh, xminHeight);
    if (xgeometryInModel)
    {
        auto* model = xgetSizableModel();
        if (model == nullptr)
        {
            logNullModel ("XGUISizableComponent->XsetComponentSizeAndPosition : Null data model");
            return;
        }
        model->XsetBounds (x, y, width, height);
    }
    xx = x;
    xy = y;
    xwidth = width;
    xheight = height;
    xsetScreenBounds();
}

void XGUISizableComponent::XendMove()
{
    const bool changed = juce::Rectangle<int> (xx, xy, xwidth, xheight) != xmoveStart();
    if (changed && xmodel != nullptr)
        xmodel->XmarkModified (true);
    xmoving = false;
    if (xedit != nullptr)
        xedit->moveStartX = xedit->moveStartY = xedit->moveStartWidth = xedit->moveStartHeight = 0;
    // Placed before they show: shown first, they asked for a repaint where
    // they were when the move began, outside everything the move touched.
    xpositionThumbs();
    xsetThumbsVisible (true);
    repaint();
    XstoreGeometryToModel();
}

void XGUISizableComponent::XperformThumbAction (int thumbType, int action, int dx, int dy, int)
{
    switch (action)
    {
        case 0:
            xforEachListener ([this] (XGUIComponentListener& l) { l.XguiMoveStartHandler (this); });
            return;
        case 1:
            xforEachListener ([this] (XGUIComponentListener& l) { l.XguiMoveEndHandler (this); });
            return;
        case 2:
            break;
        default:
            XUtility::XwriteLogString (1, "XGUISizableComponent->XperformThumbAction : Invalid Thumb action:" + juce::String (action));
            return;
    }

    int moveX = 0, moveY = 0, resizeW = 0, resizeH = 0;
    switch (thumbType)
    {
        case 0: moveX = dx; moveY = dy; resizeW = -dx; resizeH = -dy; break;   // top-left
        case 1: moveY = dy; resizeW = dx; resizeH = -dy; break;                 // top-right
        case 2: moveX = dx; resizeW = -dx; resizeH = dy; break;                 // bottom-left
        case 3: resizeW = dx; resizeH = dy; break;                              // bottom-right
        default:
            XUtility::XwriteLogString (1, "XGUISizableComponent->XperformThumbAction : Invalid Thumb type:" + juce::String (thumbType));
            return;
    }
    xforEachListener ([&] (XGUIComponentListener& l) { l.XguiMoveResizeHandler (this, moveX, moveY, resizeW, resizeH); });
}

XComponent* XGUISizableComponent::XstoreGeometryToModel()
{
    auto* model = xgetSizableModel();
    if (model == nullptr)
        return nullptr;
    model->XsetBounds (xx, xy, xwidth, xheight);
    return model;
}

void XGUISizableComponent::XobtainDataFromModel()
{
    auto* model = xgetSizableModel();
    if (model == nullptr)
        return;
    if (xsizeFromModel)
    {
        xwidth = model->XgetComponentWidth();
        xheight = model->XgetComponentHeight();
    }
    if (xgeometryInModel)
    {
        xx = model->XgetX();
        xy = model->XgetY();
    }
    xwidth = juce::jmax (xwidth, xminWidth);
    xheight = juce::jmax (xheight, xminHeight);
    xreadColoursFromModel (*model);
    if (xsizeFromModel && (xwidth != model->XgetComponentWidth() || xheight != model->XgetComponentHeight()))
        XupdateSizePositionToDataModel();
}

// --- geometry ---------------------------------------------------------------------------------

int XGUISizableComponent::xnoModelCoordinate (const char* text)
{
    logNullModel (text);
    return 0;
}

int XGUISizableComponent::XgetComponentWidth()
{
    if (! xsizeFromModel)
        return xwidth;
    if (auto* model = xgetSizableModel())
        return juce::jmax (model->XgetComponentWidth(), xminWidth);
    logNullModel ("XGUISizableComponent->XgetComponentWidth : Null data model");
    return 0;
}

int XGUISizableComponent::XgetComponentHeight()
{
    if (! xsizeFromModel)
        return xheight;
    if (auto* model = xgetSizableModel())
        return juce::jmax (model->XgetComponentHeight(), xminHeight);
    logNullModel ("XGUISizableComponent->XgetComponentHeight : Null data model");
    return 0;
}

void XGUISizableComponent::XsetComponentSize (int width, int height)
{
    width = juce::jmax (width, xminWidth);
    height = juce::jmax (height, xminHeight);
    if (xgeometryInModel)
    {
        auto* model = xgetSizableModel();
        if (model == nullptr)
        {
            logNullModel ("XGUISizableComponent->XsetComponentSize : Null data model");
            return;
        }
        xwidth = width;
        xheight = height;
        model->XsetSize (width, height);
        setBounds (model->XgetX(), model->XgetY(), width, height);
        return;
    }
    xwidth = width;
    xheight = height;
    setBounds (xx, xy, width, height);
}

void XGUISizableComponent::XsetComponentWidth (int width)
{
    XsetComponentSize (juce::jmax (width, xminWidth), xheight);
}

void XGUISizableComponent::XsetComponentHeight (int height)
{
    XsetComponentSize (xwidth, juce::jmax (height, xminHeight));
}

void XGUISizableComponent::XsetComponentPosition (int x, int y)
{
    int width = xwidth, height = xheight;
    if (xgeometryInModel)
    {
        auto* model = xgetSizableModel();
        if (model == nullptr)
        {
            logNullModel ("XGUISizableComponent->XsetComponentPosition : Null data model");
            return;
        }
        model->XsetPosition (x, y);
        width = model->XgetComponentWidth();
        height = model->XgetComponentHeight();
    }
    xx = x;
    xy = y;
    setBounds (x, y, juce::jmax (width, xminWidth), juce::jmax (height, xminHeight));
    if (xselected)
        xpositionThumbs();
}

void XGUISizableComponent::XsetComponentSizeAndPosition (int x, int y, int width, int height)
{
    auto* model = xgetSizableModel();
    if (xgeometryInModel && model == nullptr)
    {
        logNullModel ("XGUISizableComponent->XsetComponentSizeAndPosition : Null data model");
        return;
    }
    xx = x;
    xy = y;
    xwidth = juce::jmax (width, xminWidth);
    xheight = juce::jmax (height, xminHeight);
    if (xgeometryInModel)
        model->XsetBounds (xx, xy, xwidth, xheight);
    xsetScreenBounds();
}

void XGUISizableComponent::XobtainSizePositionFromDataModel()
{
    auto* model = xgetSizableModel();
    if (model == nullptr)
    {
        logNullModel ("XGUIComponent->XobtainSizePositionFromDataModel : Null data model");
        return;
    }
    xx = model->XgetX();
    xy = model->XgetY();
    xwidth = juce::jmax (model->XgetComponentWidth(), xminWidth);
    xheight = juce::jmax (model->XgetComponentHeight(), xminHeight);
    xsetScreenBounds();
}

void XGUISizableComponent::XupdateSizePositionToDataModel()
{
    auto* model = xgetSizableModel();
    if (model == nullptr)
    {
        logNullModel ("XGUIComponent->XupdateSizePositionToDataModel : Null data model");
        return;
    }
    model->XsetBounds (xx, xy, juce::jmax (xwidth, xminWidth), juce::jmax (xheight, xminHeight));
}

void XGUISizableComponent::xsetScreenBounds()
{
    setBounds (xx, xy, xwidth, xheight);
}

// --- thumbs -----------------------------------------------------------------------------------

XGUIThumb* XGUISizableComponent::XgetThumb (int corner) const
{
    if (corner < 0 || corner >= 4 || xedit == nullptr)
        return nullptr;
    return xedit->thumbs[(size_t) corner].get();
}

void XGUISizableComponent::xcreateThumbs()
{
    auto* canvas = xgetCanvasComponent();
    if (canvas == nullptr)
        return;
    xdeleteThumbs();
    auto& edit = xeditState();
    // Placed and shown before they are added: the canvas is told of each once.
    for (int type = 0; type < 4; ++type)
    {
        auto& spare = edit.spareThumbs[(size_t) type];
        edit.thumbs[(size_t) type] = spare != nullptr ? std::move (spare)
                                                  : std::make_unique<XGUIThumb> (type, juce::Colour (XViewPalette::XTHUMB), this);
    }
    xpositionThumbs();
    for (auto& thumb : edit.thumbs)
    {
        thumb->setVisible (true);
        canvas->addChildComponent (thumb.get());
    }
}

void XGUISizableComponent::xdeleteThumbs()
{
    if (xedit == nullptr)
        return;
    // Bottom-right first.
    for (int corner = 3; corner >= 0; --corner)
    {
        auto& thumb = xedit->thumbs[(size_t) corner];
        if (thumb == nullptr)
            continue;
        XGUIThumb::XremoveFromParent (*thumb);
        xedit->spareThumbs[(size_t) corner] = std::move (thumb);
    }
}

void XGUISizableComponent::xpositionThumbs()
{
    if (xedit == nullptr)
        return;
    constexpr int size = XGUIThumb::XTHUMB_SIZE;
    const juce::Point<int> corners[4] { { xx, xy }, { xx + xwidth - size, xy },
                                        { xx, xy + xheight - size }, { xx + xwidth - size, xy + xheight - size } };
    for (int corner = 0; corner < 4; ++corner)
        if (auto* thumb = xedit->thumbs[(size_t) corner].get())
            thumb->XsetThumbPosition (corners[corner].x, corners[corner].y);
}

void XGUISizableComponent::xsetThumbsVisible (bool visible)
{
    if (xedit == nullptr)
        return;
    for (auto& thumb : xedit->thumbs)
        if (thumb != nullptr)
            thumb->setVisible (visible);
}

// --- mouse ------------------------------------------------------------------------------------

void XGUISizableComponent::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // No release ends a move here, so the property panel is told now: it
        // shows the view the menu is for, as after a left click.
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentSelectRequestHandler (this); });
        XtriggerContainerPropertyRefresh();
        juce::PopupMenu menu;
        if (XfillPopupMenu (menu) && menu.getNumItems() > 0)
        {
            // The view may be gone by the time the user chooses.
            juce::Component::SafePointer<XGUISizableComponent> view (this);
            menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [view] (int chosen) {
                if (view != nullptr && chosen != 0)
                    view->XperformPopupAction (chosen);
            });
        }
        return;
    }

    if (! e.mods.isLeftButtonDown())
        return;
    if (e.mods.isCtrlDown())
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentToggleSelectRequestHandler (this); });
    else
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentSelectRequestHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiMoveStartHandler (this); });
}

void XGUISizableComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    const auto offset = e.getOffsetFromDragStart();
    xforEachListener ([&] (XGUIComponentListener& l) { l.XguiMoveResizeHandler (this, offset.x, offset.y, 0, 0); });
}

void XGUISizableComponent::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiMoveEndHandler (this); });
}

void XGUISizableComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentOpenRequestHandler (this); });
}

void XGUISizableComponent::resized()
{
}

// --- paint ------------------------------------------------------------------------------------

namespace
{
    bool isTransparent (juce::Colour c)
    {
        return c == juce::Colours::transparentBlack || c == juce::Colours::transparentWhite;
    }

    // The rounded outlines stroked lately, by rectangle, corner, thickness and
    // pixel scale: the views of a canvas share few sizes, and stroking the
    // outline (its curves flattened and offset to both sides) was most of
    // painting a border. The same stroke the framework's drawRoundedRectangle
    // makes, so the same pixels. Message thread only, as painting is.
    const juce::Path& strokedRoundedRectangle (juce::Rectangle<float> r, float corner, float thickness, float scale)
    {
        struct Stroked
        {
            juce::Rectangle<float> r;
            float corner = 0.0f, thickness = 0.0f, scale = 0.0f;
            juce::Path stroke;
        };
        static std::array<Stroked, 8> recent;
        static size_t next = 0;
        for (auto& s : recent)
            if (s.scale == scale && s.r == r && s.corner == corner && s.thickness == thickness)
                return s.stroke;

        auto& s = recent[next];
        next = (next + 1) % recent.size();
        s.r = r;
        s.corner = corner;
        s.thickness = thickness;
        s.scale = scale;
        juce::Path outline;
        outline.addRoundedRectangle (r, corner);
        s.stroke.clear();
        juce::PathStrokeType (thickness).createStrokedPath (s.stroke, outline, {}, scale);
        return s.stroke;
    }

    void drawRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> r, float corner, float thickness)
    {
        g.fillPath (strokedRoundedRectangle (r, corner, thickness, g.getInternalContext().getPhysicalPixelScaleFactor()));
    }
}

void XGUISizableComponent::paint (juce::Graphics& g)
{
    auto* model = xgetSizableModel();
    if (model == nullptr)
        return;

    xcontentBottom = 0;
    if (xsizeFromModel)
    {
        xwidth = juce::jmax (model->XgetComponentWidth(), xminWidth);
        xheight = juce::jmax (model->XgetComponentHeight(), xminHeight);
    }

    const auto clip = g.getClipBounds();
    const int w = getWidth(), h = getHeight();
    // A repaint that reaches a corner zone paints the whole face (the rounded
    // body and the outline or border); any other fills its clip and draws the
    // border where the clip reaches it. A selected or highlighted view is
    // always painted as its whole face: its outline lies along every edge,
    // and a strip of an edge repainted alone (the part a closing tooltip or
    // menu uncovered) got the plain border instead, for good.
    const bool cornerRepaint = xselected || xhighlighted
                               || ((clip.getX() < XCORNER_ZONE || clip.getRight() > w - XCORNER_ZONE)
                                   && (clip.getY() < XCORNER_ZONE || clip.getBottom() > h - XCORNER_ZONE));

    if (! isTransparent (xbackgroundColour))
    {
        xpaintBody (g, clip, cornerRepaint);
        if (! cornerRepaint)
        {
            xpaintBorder (g, clip, cornerRepaint);
            return;
        }
    }
    else if (! cornerRepaint)
    {
        xpaintBorder (g, clip, cornerRepaint);
        return;
    }

    // A repaint that reaches a corner zone: the selection or highlight
    // outline over the whole body, or else the border.
    const auto body = getLocalBounds().toFloat();
    if (xselected || xhighlighted)
    {
        g.setColour (juce::Colour (xselected ? XViewPalette::XSELECTION_OUTLINE : XViewPalette::XHIGHLIGHT_OUTLINE));
        drawRoundedRectangle (g, body, 5.0f, 5.0f);
        return;
    }
    xpaintBorder (g, clip, cornerRepaint);
}

juce::ColourGradient XGUISizableComponent::xbodyGradient() const
{
    const float w = (float) getWidth(), h = (float) getHeight();
    return juce::ColourGradient (xbackgroundColour, w / 2.0f, h / 2.0f, xgradientColour, 0.0f, h, true);
}

juce::Colour XGUISizableComponent::xbodyColourAt (juce::Point<float> point) const
{
    if (! xgradient)
        return xbackgroundColour;
    const auto gradient = xbodyGradient();
    const float radius = gradient.point1.getDistanceFrom (gradient.point2);
    const float proportion = radius > 0.0f ? juce::jlimit (0.0f, 1.0f, gradient.point1.getDistanceFrom (point) / radius) : 1.0f;
    return gradient.getColourAtPosition ((double) proportion);
}

void XGUISizableComponent::xpaintBody (juce::Graphics& g, juce::Rectangle<int> clip, bool cornerRepaint)
{
    if (xgradient)
        g.setGradientFill (xbodyGradient());
    else
        g.setColour (xbackgroundColour);

    if (cornerRepaint)
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    else
        g.fillRect (clip);
}

void XGUISizableComponent::xpaintBorder (juce::Graphics& g, juce::Rectangle<int> clip, bool cornerRepaint)
{
    if (isTransparent (xborderColour))
        return;
    const int w = getWidth(), h = getHeight();
    // The line is one pixel wide on the pixel edges at 1 and at w - 1 (h - 1):
    // it covers parts of the two outermost pixels on each side.
    const bool clipInside = clip.getX() >= 2 && clip.getY() >= 2 && clip.getRight() <= w - 2 && clip.getBottom() <= h - 2;
    if (! cornerRepaint && clipInside)
        return;
    g.setColour (xborderColour);
    drawRoundedRectangle (g, { 1.0f, 1.0f, (float) (w - 2), (float) (h - 2) }, 3.0f, 1.0f);
}
