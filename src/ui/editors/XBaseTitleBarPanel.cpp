/*
 * Implements a panel with a title bar and a scrolling view area that can be dragged, resized,
 * maximised or tiled inside a parent panel. Title bar events arrive as callbacks and either change
 * the geometry here or go on to the panel listeners. XfitIntoParent derives the usable area from
 * the parent, and the other geometry code works from that area. normalBounds keeps the
 * free-standing rectangle to which XrestorePanel and XuntilePanel return, so the maximised and
 * tiled flags must be set before the bounds change. Position, size and zoom reach layoutRecord
 * only in mode 0.
 */
#include "ui/editors/XBaseTitleBarPanel.h"
#include "core/util/XUtility.h"
#include "model/XComponentEditingAttributes.h"
#include "ui/editors/XPanelListeners.h"
#include "ui/editors/XSelectableDisplay.h"
#include "ui/kit/XLuaEditorTitleBar.h"
#include "ui/kit/XPanelColours.h"
#include "ui/kit/XProjectTitleBar.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/kit/XTitleBar.h"

namespace
{
    // The title height assumed for a panel with no parent of either sort.
    constexpr int kFreeStandingTitleHeight = 20;
    // Drags move the panel in steps of this many pixels.
    constexpr int kGrid = 10;
}

XBaseTitleBarPanel::XBaseTitleBarPanel (XBaseTitleBarPanel* parent)
    : XBaseTitleBarPanel (parent, XKIND_PLAIN)
{
}

// Builds the view area first, because any later change of bounds runs resized(), which uses
// viewArea without a null test. Border and constrainer exist only for panels with a parent.
XBaseTitleBarPanel::XBaseTitleBarPanel (XBaseTitleBarPanel* parent, int titleKind)
    : parentPanel (parent), kind (titleKind), hasParent (parent != nullptr)
{
    content = std::make_unique<juce::Component>();
    viewArea = std::make_unique<XScrollWindow>();
    viewArea->XsetPanelBackground();
    // The false leaves ownership of content with this panel, so the scroll window will not delete
    // it.
    viewArea->setViewedComponent (content.get(), false);
    addAndMakeVisible (*viewArea);

    switch (kind)
    {
        case XKIND_PLAIN:
            titleBar = std::make_unique<XTitleBar>();
            titleBar->XaddListener (this);
            titleBar->XshowButton (XBUTTON_CLOSE);
            // Maximising fills a parent's area, so a top-level panel is not given the button.
            if (hasParent)
                titleBar->XshowButton (XBUTTON_MAXIMISE);
            titleBar->XsetBackgroundColour (XgetDesignTitleColour());
            addAndMakeVisible (*titleBar);
            break;
        case XKIND_PROJECT:
            titleBar = std::make_unique<XProjectTitleBar>();
            titleBar->XaddListener (this);
            addAndMakeVisible (*titleBar);
            break;
        case XKIND_DRIVER:
            titleBar = std::make_unique<XLuaEditorTitleBar>();
            titleBar->XaddListener (this);
            addAndMakeVisible (*titleBar);
            break;
        // An unknown kind leaves titleBar null and has title height 0, which is why the other
        // methods test the pointer.
        default:
            break;
    }

    if (hasParent)
    {
        constrainer = std::make_unique<juce::ComponentBoundsConstrainer>();
        constrainer->setMinimumSize (XMINIMUM_WIDTH, XMINIMUM_HEIGHT);
        // The whole panel stays inside its parent.
        constrainer->setMinimumOnscreenAmounts (0x10000, 0x10000, 0x10000, 0x10000);
        // The border keeps a raw pointer to the constrainer, which must therefore be created first
        // and outlive it.
        border = std::make_unique<juce::ResizableBorderComponent> (this, constrainer.get());
        border->setBorderThickness (juce::BorderSize<int> (XBORDER_THICKNESS));
        addAndMakeVisible (*border);
        XfitIntoParent();
    }
    XshowPanel();
}

// Takes things down in order of dependence: the listener is removed while the title bar still
// exists, the border goes before the constrainer it points to, and content is detached from the
// view area before it is freed.
XBaseTitleBarPanel::~XBaseTitleBarPanel()
{
    if (titleBar != nullptr)
        titleBar->XremoveListener (this);
    border.reset();
    constrainer.reset();
    titleBar.reset();
    if (viewArea != nullptr)
        viewArea->setViewedComponent (nullptr, false);
    viewArea.reset();
    content.reset();
    panelListeners.clear();
}

int XBaseTitleBarPanel::XtitleHeightOfKind (int titleKind)
{
    switch (titleKind)
    {
        case XKIND_PLAIN:   return 15;
        case XKIND_PROJECT:
        case XKIND_DRIVER:  return 30;
        default:            return 0;
    }
}

// Offset of the parent's editor area from its top edge. Without a parent panel the own title
// height stands in.
int XBaseTitleBarPanel::xparentTitleHeight() const
{
    return parentPanel != nullptr ? parentPanel->XgetTitleHeight() : XgetTitleHeight();
}

// The size that belongs to the current state, with maximised taking precedence over tiled. Child
// panels compute their area from it, and paint() draws the outline by it.
juce::Point<int> XBaseTitleBarPanel::xcurrentSize() const
{
    if (maximised)
        return { areaWidth, areaHeight };
    if (tiled)
        return { tileWidth, tileHeight };
    return { normalBounds.getWidth(), normalBounds.getHeight() };
}

// Sets the canvas to its container's unscaled size and the scrolled content to the scaled one: a
// container of 800 by 600 at zoom 1.5 gives content of 1200 by 900. Without a container the canvas
// keeps its present size.
void XBaseTitleBarPanel::xsizeCanvas (XSelectableDisplay& canvas, double zoom)
{
    if (viewArea == nullptr)
        return;
    // Read before the resize and put back after it, since resizing the content can make the
    // viewport scroll.
    const auto position = viewArea->getViewPosition();
    canvas.XsetDisplayScale ((float) zoom);
    int w = canvas.getWidth();
    int h = canvas.getHeight();
    if (auto* container = canvas.XgetEditedContainer())
    {
        w = container->XgetContainerWidth();
        h = container->XgetContainerHeight();
        canvas.setSize (w, h);
    }
    content->setSize ((int) (w * zoom), (int) (h * zoom));
    viewArea->setViewPosition (position);
}

// --- title bar ------------------------------------------------------------------------------------

void XBaseTitleBarPanel::XtitleBarDragStarted()
{
    if (! hasParent || maximised || tiled)
        return;
    // With the view area hidden, the fill that paint() draws while dragging is visible. The start
    // position is kept as the base for all offsets of this drag.
    viewArea->setVisible (false);
    dragStart = getPosition();
    dragging = true;
    repaint();
}

void XBaseTitleBarPanel::XtitleBarDragEnded()
{
    if (! hasParent || maximised || tiled)
        return;
    viewArea->setVisible (true);
    dragging = false;
    dragStart = {};
    repaint();
}

void XBaseTitleBarPanel::XtitleBarDragged (int dx, int dy)
{
    if (! hasParent || maximised || tiled)
        return;
    // Integer division truncates toward zero, so an offset of 27 moves 20 and one of -27 moves
    // -20. Working from dragStart and not from the current position keeps the rounding from adding
    // up.
    int x = dragStart.x + (dx / kGrid) * kGrid;
    int y = dragStart.y + (dy / kGrid) * kGrid;
    const int t = xparentTitleHeight();
    const int w = getWidth();
    const int h = getHeight();
    if (x < 0)
        x = 0;
    else if (x + w > areaWidth + 2)
        x = areaWidth - w + 2;
    // The top limit is just below the parent's title bar. With a title of 15, an area height of
    // 400 and a panel height of 300, y stays between 17 and 117.
    if (y < t + 2)
        y = t + 2;
    else if (y + h > areaHeight + t + 2)
        y = areaHeight - h + t + 2;

    setTopLeftPosition (x, y);
    normalBounds.setPosition (x, y);
    // The layout change is announced only when the record's setter returns true, and outside mode
    // 0 the record is not touched.
    if (layoutRecord != nullptr && mode == 0 && layoutRecord->XsetPosition (x, y))
        XlayoutChanged();
}

void XBaseTitleBarPanel::XtitleBarPressed()
{
    XsetActive (true);
}

void XBaseTitleBarPanel::XtitleButtonActionHandler (int buttonId)
{
    switch (buttonId)
    {
        case XBUTTON_CLOSE:
            xforEachPanelListener ([this] (XPanelListener& l) { l.XpanelCloseHandler (this); });
            return;
        case XBUTTON_SAVE:
            xforEachPanelListener ([this] (XPanelListener& l) { l.XpanelSaveHandler (this); });
            return;
        case XBUTTON_MAXIMISE:
        {
            // Must be set before setBounds below, because resized() runs from there and would
            // otherwise store the maximised rectangle in normalBounds, leaving nothing to restore.
            maximised = true;
            if (hasParent && titleBar != nullptr)
            {
                titleBar->XhideButton (XBUTTON_MAXIMISE);
                titleBar->XshowButton (XBUTTON_RESTORE);
                titleBar->XupdateLayout();
            }
            if (border != nullptr)
                border->setVisible (false);
            const int t = xparentTitleHeight();
            setBounds (2, t + 2, areaWidth, areaHeight);
            return;
        }
        case XBUTTON_RESTORE:
            XrestorePanel();
            return;
        default:
            XUtility::XwriteLogString (1, "XBaseTitleBarPanel::XtitleButtonActionHandler: Unexpected title bar button ID:"
                                              + juce::String (buttonId));
            return;
    }
}

void XBaseTitleBarPanel::XtitleBarZoomChanged (double zoom)
{
    XsetZoom (zoom);
}

// --- the panel's operations ----------------------------------------------------------------------

void XBaseTitleBarPanel::XshowPanel()
{
    if (! hidden)
        return;
    setVisible (true);
    hidden = false;
    // The qualified call runs this class's version even where a derived class overrides it.
    XBaseTitleBarPanel::XsetActive (true);
}

void XBaseTitleBarPanel::XhidePanel()
{
    if (hidden)
        return;
    setVisible (false);
    hidden = true;
    // Hiding drops the maximised state, so the panel comes back at its normal bounds when shown
    // again.
    if (maximised)
        XrestorePanel();
}

void XBaseTitleBarPanel::XsetActive (bool isActive)
{
    active = isActive;
    // The false raises the panel without taking the keyboard focus.
    if (isActive)
        toFront (false);
    if (titleBar != nullptr)
    {
        titleBar->XsetActive (isActive);
        titleBar->repaint();
    }
}

// Each panel compares the newly active one with itself, so all but that one turn inactive. A null
// panel deactivates this one as well.
void XBaseTitleBarPanel::XactivePanelChanged (XBaseTitleBarPanel* panel)
{
    XBaseTitleBarPanel::XsetActive (panel == this);
}

// Mode 0 is the design state, any other value the online one. Besides the title colour, the mode
// decides whether geometry and zoom are written to layoutRecord.
void XBaseTitleBarPanel::XsetMode (int newMode, int valueA, int valueB, int valueC)
{
    mode = newMode;
    modeValues = { valueA, valueB, valueC };
    if (titleBar != nullptr)
    {
        titleBar->XsetBackgroundColour (newMode != 0 ? XgetOnlineTitleColour() : XgetDesignTitleColour());
        titleBar->repaint();
    }
}

void XBaseTitleBarPanel::XsetZoom (double zoom)
{
    if (titleBar != nullptr)
        titleBar->XsetZoomFactor (zoom);
    if (layoutRecord != nullptr && mode == 0 && layoutRecord->XsetScale (zoom))
        XlayoutChanged();
}

// --- the canvas's notices ------------------------------------------------------------------------

void XBaseTitleBarPanel::XselectionChanged (XSelectableDisplay*)
{
    // Selecting something on the canvas counts as activating its panel.
    xforEachPanelListener ([this] (XPanelListener& l) { l.XpanelActivatedHandler (this); });
}

void XBaseTitleBarPanel::XpresetDataChanged (juce::uint16 presetIndex)
{
    xforEachPanelListener ([presetIndex] (XPanelListener& l) { l.XpresetSelectedHandler (presetIndex); });
}

void XBaseTitleBarPanel::XzoomStep (float step)
{
    // The title bar holds the zoom factor, so the step is added to its value: 1.0 with a step of
    // 0.25 becomes 1.25. Without a title bar the step is ignored.
    if (titleBar != nullptr)
        titleBar->XsetZoomFactor (titleBar->XgetZoomFactor() + (double) step);
}

// --- geometry ------------------------------------------------------------------------------------

void XBaseTitleBarPanel::XfitIntoParent()
{
    // A parent panel loses 2 pixels on each side and its title height: 800 by 600 with a title of
    // 30 leaves 796 by 566. With no parent of either sort the area keeps its last values.
    if (parentPanel != nullptr)
    {
        const auto size = parentPanel->xcurrentSize();
        areaWidth = size.x - 4;
        areaHeight = size.y - 4 - parentPanel->XgetTitleHeight();
    }
    else if (auto* parent = getParentComponent())
    {
        areaWidth = parent->getWidth() - 4;
        areaHeight = parent->getHeight();
    }

    // Only the size follows the parent here. normalBounds is left alone for the later restore.
    if (maximised)
    {
        setSize (areaWidth, areaHeight);
        return;
    }

    // The minimum is applied last and wins over the area, so in a very small parent the panel is
    // larger than the area.
    const int w = juce::jmax (juce::jmin (normalBounds.getWidth(), areaWidth), XMINIMUM_WIDTH);
    const int h = juce::jmax (juce::jmin (normalBounds.getHeight(), areaHeight), XMINIMUM_HEIGHT);
    int x = normalBounds.getX();
    // A panel reaching past the right edge is moved left, not narrowed. Should that make x
    // negative, the clamp further down sets it to 0.
    if (x + w > areaWidth)
        x = areaWidth - w;
    int y = normalBounds.getY();
    if (parentPanel != nullptr)
    {
        // A child panel stays in its parent's editor area, below the parent's
        // title bar, as a drag by its own title bar keeps it.
        const int top = parentPanel->XgetTitleHeight() + 2;
        if (y + h > areaHeight + top)
            y = areaHeight - h + top;
        y = juce::jmax (top, y);
    }
    else
    {
        const int t = getParentComponent() == nullptr ? kFreeStandingTitleHeight : XgetTitleHeight();
        if (y + h > areaHeight + t)
            y = areaHeight - h + t;
    }
    x = juce::jmax (0, x);
    y = juce::jmax (0, y);

    const juce::Rectangle<int> fitted (x, y, w, h);
    // This test ends the recursion: setBounds calls resized(), which calls this method again, and
    // the second pass finds nothing to change. For the same reason normalBounds is assigned before
    // setBounds.
    if (fitted != normalBounds)
    {
        normalBounds = fitted;
        setBounds (normalBounds);
    }
}

// Places the panel at a requested rectangle, corrected to the area, and records the result. A
// maximised panel keeps its full size and takes the rectangle up when restored.
void XBaseTitleBarPanel::XsetPanelBounds (int x, int y, int w, int h)
{
    // Refreshes areaWidth and areaHeight, on which the clamping below depends.
    XfitIntoParent();
    // Moves first and shrinks only if moving is not enough. In an area of 500, position 400 with
    // length 200 becomes position 300, while length 600 at position 0 is cut to 500. If the area
    // is below the minimum, the length stays at the minimum and the position goes negative.
    const auto clampAxis = [] (int& position, int& length, int area, int minimum)
    {
        if (position + length <= area)
            return;
        position = area - length;
        if (position > 0)
            return;
        position = 0;
        length = area;
        if (length < minimum)
        {
            length = minimum;
            position = area - minimum;
        }
    };
    clampAxis (x, w, areaWidth, XMINIMUM_WIDTH);
    if (parentPanel != nullptr)
    {
        // Measured from the top of the parent's editor area, below its title bar.
        const int top = parentPanel->XgetTitleHeight() + 2;
        // Shifted to area coordinates for the clamp and back afterwards. With top at 32, a
        // requested y of 10 becomes 0 and ends as 32, below the parent's title.
        y = juce::jmax (0, y - top);
        clampAxis (y, h, areaHeight, XMINIMUM_HEIGHT);
        y += top;
    }
    else
        clampAxis (y, h, areaHeight, XMINIMUM_HEIGHT);

    normalBounds = { x, y, w, h };
    if (maximised)
        setSize (areaWidth, areaHeight);
    else
        setBounds (normalBounds);

    if (layoutRecord != nullptr && mode == 0)
    {
        // Both setters run before the test, since calling them inside the || would skip the
        // position whenever the size had changed. One notice covers both.
        const bool sized = layoutRecord->XsetSize (w, h);
        const bool moved = layoutRecord->XsetPosition (x, y);
        if (sized || moved)
            XlayoutChanged();
    }
}

// Puts the panel in one of 2 to 4 equal tiles of the parent's area, with positions counted from 1.
// A bad request is logged and changes nothing. normalBounds is kept for XuntilePanel.
void XBaseTitleBarPanel::XtilePanel (int count, int position)
{
    if (maximised)
    {
        XUtility::XwriteLog (1, "XBaseTitleBarPanel::XtilePanel: Cannot go to tile mode when in maximized state");
        return;
    }
    if (parentPanel == nullptr || titleBar == nullptr)
    {
        XUtility::XwriteLog (1, "XBaseTitleBarPanel::XtilePanel: Cannot perform tile for top level");
        return;
    }
    // The table knows positions 1 to count only.
    if (count < 2 || count > 4 || position > count || position < 1)
    {
        XUtility::XwriteLog (1, "XBaseTitleBarPanel::XtilePanel: Invalid tile position");
        return;
    }
    // Set ahead of the layout so that resized() does not take the tile for the normal bounds.
    // Count and position must be stored too, as xapplyTileLayout reads them.
    tiled = true;
    tileCount = count;
    tilePosition = position;
    titleBar->XhideButton (XBUTTON_CLOSE);
    titleBar->XhideButton (XBUTTON_MAXIMISE);
    titleBar->XupdateLayout();
    if (border != nullptr)
        border->setVisible (false);
    xapplyTileLayout();
}

// Works from the area last computed by XfitIntoParent. Two and three tiles stand side by side at
// full height, four form a two by two grid.
void XBaseTitleBarPanel::xapplyTileLayout()
{
    const int W = areaWidth;
    const int H = areaHeight;
    const int t = xparentTitleHeight() + 2;
    int column = 0;
    int row = 0;
    switch (tileCount)
    {
        case 2:
            tileWidth = W / 2;
            tileHeight = H;
            column = (tilePosition - 1) * (W / 2);
            break;
        case 3:
            tileWidth = W / 3;
            tileHeight = H;
            // Multiplying before dividing spreads the rounding over the columns: a width of 797
            // puts the third column at 531, where a multiple of the tile width would give 530.
            column = (tilePosition - 1) * W / 3;
            break;
        case 4:
            tileWidth = W / 2;
            tileHeight = H / 2;
            // Even positions take the right column, 3 and 4 the lower row, so position 3 is at the
            // bottom left.
            column = (tilePosition == 2 || tilePosition == 4) ? W / 2 : 0;
            row = tilePosition >= 3 ? H / 2 : 0;
            break;
        default:
            return;
    }
    setBounds (2 + column, t + row, tileWidth, tileHeight);
}

void XBaseTitleBarPanel::XuntilePanel()
{
    // Cleared before setBounds so that resized() treats the rectangle as normal bounds again.
    tiled = false;
    tileCount = 0;
    tilePosition = 0;
    if (hasParent && titleBar != nullptr)
    {
        titleBar->XshowButton (XBUTTON_CLOSE);
        titleBar->XshowButton (XBUTTON_MAXIMISE);
        titleBar->XupdateLayout();
    }
    if (border != nullptr)
        border->setVisible (true);
    setBounds (normalBounds);
}

// Serves both the restore button and XhidePanel. The flag is cleared first, so the resized() run
// by setBounds fits and stores normal bounds again.
void XBaseTitleBarPanel::XrestorePanel()
{
    maximised = false;
    if (hasParent && titleBar != nullptr)
    {
        titleBar->XshowButton (XBUTTON_MAXIMISE);
        titleBar->XhideButton (XBUTTON_RESTORE);
        titleBar->XupdateLayout();
    }
    if (border != nullptr)
        border->setVisible (true);
    setBounds (normalBounds);
}

// --- the rest ----------------------------------------------------------------------------------

void XBaseTitleBarPanel::XsetTitle (const juce::String& text)
{
    // Kept even when there is no title bar to show it.
    title = text;
    if (titleBar != nullptr)
    {
        titleBar->XsetTitle (text);
        titleBar->repaint();
    }
}

void XBaseTitleBarPanel::XaddPanelListener (XPanelListener* listener)
{
    // Null and repeated listeners are ignored, so each is called once per event and one removal is
    // enough.
    if (listener != nullptr)
        panelListeners.addIfNotAlreadyThere (listener);
}

void XBaseTitleBarPanel::XremovePanelListener (XPanelListener* listener)
{
    panelListeners.removeFirstMatchingValue (listener);
}

double XBaseTitleBarPanel::XgetZoom() const
{
    return titleBar != nullptr ? titleBar->XgetZoomFactor() : 1.0;
}

// Asks up the chain of parent panels, so a panel that is not hidden itself still answers false
// under a hidden ancestor.
bool XBaseTitleBarPanel::XisShowing() const
{
    return ! hidden && (parentPanel == nullptr || parentPanel->XisShowing());
}

void XBaseTitleBarPanel::XhideSaveButton()
{
    if (titleBar == nullptr)
        return;
    titleBar->XhideButton (XBUTTON_SAVE);
    titleBar->XupdateLayout();
}

void XBaseTitleBarPanel::paint (juce::Graphics& g)
{
    if (dragging)
        g.fillAll (XgetPanelDragColour().withAlpha (XDRAG_ALPHA));
    // The outline follows the size of the current state, not the component's own width and height.
    const auto size = xcurrentSize();
    g.setColour (juce::Colour (XOUTLINE_COLOUR));
    g.drawRect (0, 0, size.x, size.y, 2);
}

void XBaseTitleBarPanel::resized()
{
    // Fitting comes first because it may correct the bounds, and the rectangle stored next has to
    // be the corrected one. Maximised and tiled rectangles are not stored.
    XfitIntoParent();
    if (! maximised && ! tiled)
        normalBounds = getBounds();
    const int w = getWidth();
    const int h = getHeight();
    const int t = XgetTitleHeight();
    // The insets reserve room at the left and top. With both 0, a title of 15 and a panel of 400
    // by 300, the view area is 396 by 283 at (2, 15), leaving 2 pixels at the sides and bottom for
    // the outline.
    viewArea->setBounds (leftInset + 2, topInset + t, w - leftInset - 4, h - topInset - t - 2);
    if (titleBar != nullptr)
        titleBar->setBounds (2, 2, w - 4, t);
    if (border != nullptr)
        border->setBounds (0, 0, w, h);
    if (layoutRecord != nullptr && mode == 0)
        layoutRecord->XsetSize (w, h);
}
