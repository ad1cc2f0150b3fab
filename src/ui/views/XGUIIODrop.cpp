// XGUIIO: dragging points, hovering and dropping them on points of another
// connectable view, and the links a drop makes.
#include "core/util/XUtility.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XGUIConnectivityComponent.h"
#include "ui/views/XGUIIO.h"

namespace
{
    // Between the start of an IO drag and its drop or exit (message thread only).
    struct IODrag
    {
        // Set by xstartIODrag and reset by mouseUp; while it is set, mouseDrag starts no second
        // drag.
        bool active = false;
        XGUIIO::XPointList dragged;       // the selected points of the dragged side
        XGUIIO::XPointList highlighted;   // the points shown as drop targets
    };

    // One state for the whole program, made at first use and kept until exit. The drag payload
    // carries the address of its dragged list, so that list must not move or die while a drag
    // runs.
    IODrag& ioDrag()
    {
        static IODrag drag;
        return drag;
    }

    // Each loop check takes a stamp no earlier check took.
    int nextLoopStamp()
    {
        static int last = 0;
        // The mask keeps 30 bits of the clock, so the cast to int stays non-negative. Taking at
        // least last + 1 keeps stamps rising when two checks fall in one millisecond or the masked
        // clock wraps: with last at 500 and the clock again at 500, the stamp is 501.
        last = juce::jmax (last + 1, (int) (juce::Time::currentTimeMillis() & 0x3fffffff));
        return last;
    }

    // Null for a null point, and for a point without a container.
    XComponent* ownerOf (XGUIIO* point)
    {
        auto* container = point != nullptr ? point->XgetContainerView() : nullptr;
        return container != nullptr ? container->XgetDataModel() : nullptr;
    }

    int pointTypeOf (XGUIIO& point)
    {
        auto* model = point.XgetIOModel();
        return model != nullptr ? model->XgetPointType() : -1;
    }

    // Takes the direction from the model, whereas XcanConnectTo and xtargetFor go by the view's
    // XgetBehaviour.
    int modelBehaviourOf (XGUIIO& point)
    {
        auto* model = point.XgetIOModel();
        return model != nullptr ? model->XgetDirection() : XGUIIO::XBEHAVIOUR_NOT_READ;
    }
}

bool XGUIIO::XisIODragActive()
{
    return ioDrag().active;
}

// Returns the live list, not a copy: the next drag refills it and xforgetInDrag shortens it.
const XGUIIO::XPointList& XGUIIO::XgetDraggedPoints()
{
    return ioDrag().dragged;
}

const XGUIIO::XPointList& XGUIIO::XgetHighlightedPoints()
{
    return ioDrag().highlighted;
}

// The lists hold plain pointers, so a point that goes away must be taken out of both, or the next
// highlight change or drop would call into a dead view.
void XGUIIO::xforgetInDrag (XGUIIO* point)
{
    auto& drag = ioDrag();
    // Nearly always both are empty (every point of a closing page comes here).
    if (drag.dragged.isEmpty() && drag.highlighted.isEmpty())
        return;
    drag.dragged.removeAllInstancesOf (point);
    drag.highlighted.removeAllInstancesOf (point);
}

// --- mouse ------------------------------------------------------------------------------------

void XGUIIO::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown())
        return;
    // Each report reaches all listeners before the next one starts: notify, then the selection
    // change, then the property refresh, which so sees the new selection.
    xforEachIOListener ([] (XGUIIOListener& l) { l.XguiIONotifyHandler(); });
    if (e.mods.isCtrlDown())
        xforEachIOListener ([this] (XGUIIOListener& l) { l.XguiIOToggleSelectHandler (this); });
    else
        xforEachIOListener ([this] (XGUIIOListener& l) { l.XguiIOSelectHandler (this); });
    xforEachIOListener ([] (XGUIIOListener& l) { l.XguiIOPropertyRefreshHandler(); });
}

void XGUIIO::mouseDrag (const juce::MouseEvent& e)
{
    // JUCE sends drag events repeatedly while the button is held; the active flag lets only the
    // first one start a drag.
    if (e.mods.isLeftButtonDown() && ! ioDrag().active)
        xstartIODrag();
}

void XGUIIO::mouseUp (const juce::MouseEvent& e)
{
    // JUCE still lists the released button in the modifiers of a mouse-up. Only the flag is reset
    // here; the point lists stay as they are.
    if (e.mods.isLeftButtonDown())
        ioDrag().active = false;
}

void XGUIIO::xstartIODrag()
{
    auto& drag = ioDrag();
    // Set before the checks below, so that a start that fails is logged once and not again at each
    // further drag event until the button is released.
    drag.active = true;
    auto* container = XgetContainerView();
    if (container == nullptr || XgetIOModel() == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR,
                             "XGUIIO->mouseDrag : Dragging IO from non Connectivity component! Abort Operation!");
        return;
    }
    drag.dragged.clearQuick();
    container->XgetSelectedIOPointInfo (XgetBehaviour(), drag.dragged);

    beginDragAutoRepeat (XDRAG_AUTO_REPEAT_MS);
    auto* payload = new XDragAndDropData (XDRAG_KIND_IO_POINTS);
    // The payload borrows the list and does not own it. xdraggedPointsOf casts the pointer back to
    // XPointList, so whatever is stored under this kind must be exactly that type.
    payload->XsetObject (&drag.dragged);
    // No picture follows the pointer: one transparent pixel stands for it.
    // The drag goes over the desktop, so that points of every view on the
    // canvas are found, not only this point's children.
    juce::Image none (juce::Image::ARGB, 1, 1, true);
    // The var holds a counted reference to the payload, which is freed with the last reference;
    // nothing here deletes it.
    startDragging (juce::var (payload), this, juce::ScaledImage (none), true);
}

// --- hover and drop ---------------------------------------------------------------------------

XGUIIO::XPointList* XGUIIO::xdraggedPointsOf (const SourceDetails& details)
{
    // Hovering and dropping both come through here, so a point that is not editable or has no
    // container takes part in neither.
    if (! xeditable || XgetContainerView() == nullptr)
        return nullptr;
    auto* data = XDragAndDropData::XfromVar (details.description);
    if (data == nullptr || data->XgetKind() != XDRAG_KIND_IO_POINTS)
        return nullptr;
    return static_cast<XPointList*> (data->XgetObject());
}

// Pairs a dragged point with the point that lies as far from this one as the dragged point lies
// from the one the drag began at. Hovering over point 3, a dragged point of offset 0 gets this
// point and one of offset 2 gets point 5 of the same side. Null means there is no partner.
XGUIIO* XGUIIO::xtargetFor (XGUIIO* dragged)
{
    if (dragged == nullptr)
        return nullptr;
    if (dragged->XgetSelectionOffset() == 0)
        return this;
    auto* container = XgetContainerView();
    if (container == nullptr)
        return nullptr;
    const int index = XgetPointNumber() + dragged->XgetSelectionOffset();
    const int behaviour = XgetBehaviour();
    // In-out points are looked up among the input points.
    if (behaviour == XIO::XINPUT || behaviour == XIO::XINOUT)
        return container->XgetInputPointView (index);
    if (behaviour == XIO::XOUTPUT)
        return container->XgetOutputPointView (index);
    return nullptr;
}

// Besides answering JUCE, this moves the drop highlight. All checks come before the first
// highlight change, so a refusal leaves the shown targets alone. One pair that cannot be linked
// refuses the whole group.
bool XGUIIO::isInterestedInDragSource (const SourceDetails& details)
{
    auto* dragged = xdraggedPointsOf (details);
    if (dragged == nullptr)
        return false;
    // The first point speaks for all, since the dragged points were collected from one container.
    if (! dragged->isEmpty() && ! XcanConnectOwners (ownerOf (dragged->getFirst()), ownerOf (this)))
        return false;

    XPointList targets;
    for (auto* d : *dragged)
    {
        auto* t = xtargetFor (d);
        if (t == nullptr || t == d)
            return false;
        // Asked both ways, because each point knows only its own limits, such as an input that is
        // already connected.
        if (! t->XcanConnectTo (pointTypeOf (*d), d->XgetBehaviour(), d->XgetPointNumber())
            || ! d->XcanConnectTo (pointTypeOf (*t), t->XgetBehaviour(), t->XgetPointNumber()))
            return false;
        targets.add (t);
    }

    auto& drag = ioDrag();
    // Only points that are no longer targets are switched off; those in both lists keep their
    // highlight without a repaint.
    for (auto* old : drag.highlighted)
        if (! targets.contains (old))
            old->xsetDropHighlight (false);
    drag.highlighted = targets;
    xsetDropHighlight (true);
    for (auto* t : targets)
        t->xsetDropHighlight (true);
    return true;
}

void XGUIIO::xsetDropHighlight (bool highlight)
{
    if (xdropHighlight == highlight)
        return;
    xdropHighlight = highlight;
    xrepaintPoint();
}

void XGUIIO::xclearHighlights()
{
    auto& drag = ioDrag();
    // This point is cleared on its own, as it is highlighted on hover even when it is not in the
    // target list.
    xsetDropHighlight (false);
    for (auto* point : drag.highlighted)
        point->xsetDropHighlight (false);
    drag.highlighted.clearQuick();
}

void XGUIIO::itemDragExit (const SourceDetails&)
{
    xclearHighlights();
}

void XGUIIO::itemDropped (const SourceDetails& details)
{
    auto* draggedList = xdraggedPointsOf (details);
    if (draggedList == nullptr)
        return;
    // The list may change while the loop warning waits for the user.
    const XPointList dragged (*draggedList);
    // Not null here: xdraggedPointsOf has already turned away a point without a container.
    auto* container = XgetContainerView();
    const int behaviour = XgetBehaviour();

    // Groups all links of this drop into one undo step. It is closed after both the loop and the
    // linking path, so no return may be put in between.
    container->XtriggerContainerMultiObjectUndo (true);

    bool loop = false;
    if (behaviour != XIO::XINOUT && ! dragged.isEmpty())
    {
        auto* other = dragged.getFirst()->XgetContainerView();
        // Signals run from output to input: dropped on an input, this container is downstream of
        // the dragged side; dropped on an output, it is upstream.
        auto* downstream = behaviour == XIO::XINPUT ? container : other;
        auto* upstream = behaviour == XIO::XINPUT ? other : container;
        if (downstream != nullptr && upstream != nullptr
            && ! downstream->XcheckFeedbackLoop (upstream, true, nextLoopStamp()))
        {
            loop = true;
            XshowWarningOkCancelBox (XgetMessageText (163));
            // A false result of the first check means a loop. After the warning the check runs
            // again with its flag off and a fresh stamp, and no link is made whatever the user
            // answered.
            downstream->XcheckFeedbackLoop (upstream, false, nextLoopStamp());
        }
    }

    if (! loop)
    {
        container->XtriggerContainerAutoSelectNewComponent (true);
        bool reverse = false;
        if (! dragged.isEmpty())
        {
            int thisX = 0, thisY = 0, firstX = 0, firstY = 0;
            XgetCanvasPosition (thisX, thisY);
            dragged.getFirst()->XgetCanvasPosition (firstX, firstY);
            // Links are made from the last dragged point back when an output target lies above the
            // first dragged point, or another target lies below it. An input at y 300 with the
            // first dragged point at y 100 reverses the order; equal heights keep it.
            reverse = (thisY < firstY && behaviour == XIO::XOUTPUT) || (firstY < thisY && behaviour != XIO::XOUTPUT);
        }
        for (int n = 0; n < dragged.size(); ++n)
        {
            auto* d = dragged.getUnchecked (reverse ? dragged.size() - 1 - n : n);
            if (auto* t = xtargetFor (d))
                t->XhandleDropItem (d);
        }
        container->XtriggerContainerAutoSelectNewComponent (false);
    }

    container->XtriggerContainerMultiObjectUndo (false);
    xclearHighlights();
}

// --- wiring rules -----------------------------------------------------------------------------

bool XGUIIO::XcanConnectTo (int pointType, int behaviour, int)
{
    auto* model = XgetIOModel();
    if (model == nullptr || model->XgetPointType() != pointType)
        return false;
    switch (XgetBehaviour())
    {
        case XIO::XINPUT:
            // An input takes one wire, from an output or an in-out point. An output below has no
            // such limit and may feed several.
            return (behaviour == XIO::XOUTPUT || behaviour == XIO::XINOUT) && ! model->XisConnected();
        case XIO::XOUTPUT:
            return behaviour == XIO::XINPUT || behaviour == XIO::XINOUT;
        case XIO::XINOUT:
            // Only a wire from an output needs the input link to be free; inputs and in-out points
            // are accepted regardless.
            return behaviour != XIO::XOUTPUT || xinputLink == nullptr;
        default:
            return false;
    }
}

bool XGUIIO::XcanConnectOwners (XComponent* sourceOwner, XComponent* targetOwner)
{
    return sourceOwner != targetOwner;
}

// Makes one link for one pair and returns whether the source point could create it. The directions
// of both models choose the kind of link and its source, whichever end the user dragged.
bool XGUIIO::XhandleDropItem (XGUIIO* dragged)
{
    if (dragged == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XGUIIO->XhandleDropItem : Cannot create link");
        return false;
    }

    // What the pair makes: no link, an output link or an in-out source link,
    // and which of the two is the source.
    enum class Make { none, output, inOut };
    const int target = modelBehaviourOf (*this);
    const int source = modelBehaviourOf (*dragged);
    Make make = Make::none;
    bool draggedIsSource = true;
    if (target == XIO::XINPUT)
    {
        make = source == XIO::XOUTPUT ? Make::output : source == XIO::XINOUT ? Make::inOut : Make::none;
    }
    else if (target == XIO::XOUTPUT)
    {
        make = source == XIO::XINPUT || source == XIO::XINOUT ? Make::output : Make::none;
        // An output target is the source itself, so the link runs against the drag.
        draggedIsSource = false;
    }
    else if (source == XIO::XINPUT)
    {
        make = Make::inOut;
        draggedIsSource = false;
    }
    else if (source == XIO::XOUTPUT)
    {
        make = Make::output;
    }
    else if (source == XIO::XINOUT)
    {
        make = Make::inOut;
    }

    if (make == Make::none)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XGUIIO->XhandleDropItem : Invalid Drop IO type. Add aborted!");
        return false;
    }

    // The link is created by its source point. Dragging an input onto an output thus gives the
    // same ends as dragging the output onto the input.
    auto* from = draggedIsSource ? dragged : this;
    auto* to = draggedIsSource ? this : dragged;
    juce::uint16 fromId = 0, toId = 0;
    int fromNumber = 0, toNumber = 0;
    from->XgetPointAddress (fromId, fromNumber);
    to->XgetPointAddress (toId, toNumber);
    return make == Make::output ? from->XcreateNewOutputLink (fromId, fromNumber, toId, toNumber)
                                : from->XcreateNewInputAndOutputSourceLink (fromId, fromNumber, toId, toNumber);
}
