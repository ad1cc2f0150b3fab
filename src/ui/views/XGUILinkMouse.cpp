// The mouse on a link view: picking, selection of the link and its corners,
// corner drags and bend insertion, the popup menu.
#include "ui/views/XGUIComponentListener.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XSharedViewResources.h"

namespace
{
    // Pick distances reach to both sides of the exact position and include it: a corner answers in
    // an 11 by 11 square, while a line is only 7 thick.
    constexpr int kSegmentPick = 3;
    constexpr int kCornerPick = 5;
    constexpr int kTagPickHeight = 5;
    constexpr int kTagPickWidth = 60;
    // The comparison in XmouseDrag is "at or below", so a press has to travel 6 before it can bend
    // the link.
    constexpr int kDragThreshold = 5;

    int roundTo10GUILinkMouse (int v)
    {
        // Halves go up for positive values: 14 gives 10 and 15 gives 20. The division truncates
        // towards zero, so -14 becomes -9 / 10 and ends at 0.
        return (v + 5) / 10 * 10;
    }
}

// Runs from the start through the corners in route order to the end, so there is one more segment
// than there are corners, and a straight link still yields one.
juce::Array<XGUILink::Segment> XGUILink::xsegments() const
{
    juce::Array<Segment> result;
    int x = xstartX, y = xstartY;
    for (int i = 0; i < xcornerCount; ++i)
    {
        result.add ({ x, y, xcornerX[i], xcornerY[i] });
        x = xcornerX[i];
        y = xcornerY[i];
    }
    result.add ({ x, y, xendX, xendY });
    return result;
}

// Where corners overlap, the lowest index wins; -1 means no corner is near.
int XGUILink::xcornerNear (int x, int y, int distance) const
{
    for (int i = 0; i < xcornerCount; ++i)
        if (std::abs (x - xcornerX[i]) <= distance && std::abs (y - xcornerY[i]) <= distance)
            return i;
    return -1;
}

bool XGUILink::xnearEnd (int x, int y, int distance) const
{
    return (std::abs (x - xstartX) <= distance && std::abs (y - xstartY) <= distance)
           || (std::abs (x - xendX) <= distance && std::abs (y - xendY) <= distance);
}

bool XGUILink::xonSegment (int x, int y, int distance) const
{
    // The segments of xsegments, walked in place (the pointer asks at every move).
    const auto near = [&] (int ax, int ay, int bx, int by) {
        // This is the segment's bounding box grown by the distance. It hugs the line only because
        // segments run horizontally or vertically; a slanted one would answer across its whole
        // box.
        return x >= juce::jmin (ax, bx) - distance && x <= juce::jmax (ax, bx) + distance
               && y >= juce::jmin (ay, by) - distance && y <= juce::jmax (ay, by) + distance;
    };
    int px = xstartX, py = xstartY;
    for (int i = 0; i < xcornerCount; ++i)
    {
        if (near (px, py, xcornerX[i], xcornerY[i]))
            return true;
        px = xcornerX[i];
        py = xcornerY[i];
    }
    return near (px, py, xendX, xendY);
}

// Besides answering the hit, this stores the cursor that XgetMouseCursor reads later. In tag mode
// just the two ends answer: 60 to the right of the start and 60 to the left of the end.
bool XGUILink::XhitTestOnCanvas (int cx, int cy)
{
    if (xtagMode)
    {
        xcursor = Cursor::XNORMAL;
        return (std::abs (cy - xstartY) <= kTagPickHeight && cx - xstartX >= 0 && cx - xstartX <= kTagPickWidth)
               || (std::abs (cy - xendY) <= kTagPickHeight && xendX - cx >= 0 && xendX - cx <= kTagPickWidth);
    }
    const bool hit = xonSegment (cx, cy, kSegmentPick);
    // Corners are tested first because they also lie on segments. The copying cursor is offered
    // under the same conditions on editing, route kind and ends that XmouseDrag checks before
    // inserting a bend.
    if (xcornerNear (cx, cy, kCornerPick) >= 0)
        xcursor = Cursor::XMOVE;
    else if (hit && xisEditing() && xrouteKind != 0 && xrouteKind != 4 && ! xnearEnd (cx, cy, kCornerPick)
             && XgetCopyingCursor() != nullptr)
        xcursor = Cursor::XCOPYING;
    else
        xcursor = Cursor::XNORMAL;
    return hit;
}

juce::MouseCursor XGUILink::XgetMouseCursor() const
{
    switch (xcursor)
    {
        case Cursor::XMOVE:
            return juce::MouseCursor::UpDownLeftRightResizeCursor;
        case Cursor::XCOPYING:
            if (auto* copying = XgetCopyingCursor())
                return copying->cursor;
            break;
        case Cursor::XNORMAL:
            break;
    }
    return juce::MouseCursor::NormalCursor;
}

void XGUILink::XmouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    xpressRawX = at.x;
    xpressRawY = at.y;
    // The raw press serves the pick tests; the rounded one goes to xinsertBend, which compares it
    // exactly with the route. A press at 97 or 103 thus still matches a segment at 100.
    xpressX = roundTo10GUILinkMouse (at.x);
    xpressY = roundTo10GUILinkMouse (at.y);
    xinsertDx = xinsertDy = 0;

    if (e.mods.isRightButtonDown())
    {
        xnotifySelect();
        juce::PopupMenu menu;
        if (XfillPopupMenu (menu) && menu.getNumItems() > 0)
        {
            // The link may be gone by the time the user chooses.
            juce::WeakReference<XGUILink> view (this);
            menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [view] (int chosen) {
                // The menu reports 0 when it is dismissed without a choice.
                if (auto* link = view.get(); link != nullptr && chosen != 0)
                    link->XperformPopupAction (chosen);
            });
        }
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;
    if (e.mods.isCtrlDown())
    {
        // The corners take the opposite of the link's present selection, before the listeners are
        // asked to toggle it.
        xsetAllCorners (! xselected);
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkToggleSelectRequestHandler (this); });
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
        return;
    }
    bool cornerHit = false;
    // Runs over the whole array, so flags past the last corner are cleared too. Several corners
    // can be picked at once: a press at 105 selects those at 100 and 110.
    for (int i = 0; i < XMAX_CORNERS; ++i)
    {
        xcornerSelected[i] = i < xcornerCount && std::abs (at.x - xcornerX[i]) <= kCornerPick
                             && std::abs (at.y - xcornerY[i]) <= kCornerPick;
        cornerHit = cornerHit || xcornerSelected[i];
    }
    if (cornerHit)
    {
        xlinkDragFlag = xthumbDragFlag = true;
        xnotifySelect();
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiMoveStartHandler (this); });
        xsetThumbVisible (true);
    }
    else
    {
        // Off the corners the drag flag is not raised here, which leaves XmouseDrag free to turn
        // the movement into a new bend.
        xsetAllCorners (true);
        xnotifySelect();
    }
}

void XGUILink::XmouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    const auto offset = e.getOffsetFromDragStart();
    if (xlinkDragFlag)
    {
        // The distance is the total since the press, not a step since the last event. For a corner
        // picked directly the inserted offset is 0.
        const int dx = offset.x - xinsertDx, dy = offset.y - xinsertDy;
        xforEachListener ([&] (XGUIComponentListener& l) { l.XguiMoveResizeHandler (this, dx, dy, 0, 0); });
        return;
    }
    if (! xisEditing() || xrouteKind == 0 || xrouteKind == 4 || e.getDistanceFromDragStart() <= kDragThreshold
        || xnearEnd (xpressRawX, xpressRawY, kCornerPick) || xcornerNear (xpressRawX, xpressRawY, kCornerPick) >= 0)
        return;
    // The new corners lie inside the canvas (on its grid) however far past
    // its edge the pointer went; the move that follows keeps them there.
    const int aimX = roundTo10GUILinkMouse (xpressX + offset.x), aimY = roundTo10GUILinkMouse (xpressY + offset.y);
    int newX = aimX, newY = aimY;
    if (auto* canvas = xgetCanvasComponent(); canvas != nullptr && ! canvas->getLocalBounds().isEmpty())
    {
        // The upper limit is the last grid line within the size: a width of 1004 allows 1000.
        newX = juce::jlimit (0, canvas->getWidth() / 10 * 10, newX);
        newY = juce::jlimit (0, canvas->getHeight() / 10 * 10, newY);
    }
    // On refusal the route is unchanged and the drag flag stays down.
    if (! xinsertBend (xpressX, xpressY, newX, newY))
        return;
    // Later drags move the new corner on from where it was put (a pointer
    // beyond the edge has to come back over it first). The new corners are a
    // change of the design even when the drag ends here.
    xinsertDx = offset.x + (newX - aimX);
    // With a press at y 950, an offset of 87 and a limit of 1000, the aim is 1040 and the stored
    // value is 87 - 40 = 47. The move therefore reads 0 once the pointer is back at offset 47.
    xinsertDy = offset.y + (newY - aimY);
    if (auto* link = XgetLinkModel())
        link->XmarkModified (true);
    xunrecordedDetour = true;
    XupdatePathPosition();
    xsetThumbVisible (true);
    // From the next event on, the drag takes the move branch above, so one press does not keep
    // adding bends.
    xlinkDragFlag = true;
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkMultipleSelectRequestHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
    // The move is announced last, when the new corner is in place and selected; XmouseUp sends the
    // matching end.
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiMoveStartHandler (this); });
}

void XGUILink::XmouseUp (const juce::MouseEvent& e)
{
    // JUCE still reports the released button in the modifiers here. The flag keeps a plain click
    // from announcing the end of a move that never started.
    if (e.mods.isLeftButtonDown() && xlinkDragFlag)
    {
        xlinkDragFlag = false;
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiMoveEndHandler (this); });
        xpressX = xpressY = 0;
    }
    xthumbDragFlag = false;
}
