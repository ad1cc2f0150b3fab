#include "ui/editors/XSelectableDisplay.h"
#include "core/util/XIdTable.h"
#include "core/util/XTypeCast.h"
#include "core/util/XUtility.h"
#include "model/XSizableComponent.h"
#include "project/XUndoableContainer.h"
#include "ui/views/XGUIConnectivityComponent.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XGUINamedComponent.h"
#include "ui/views/XGUISizableComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <typeinfo>
#include <vector>

namespace
{
    // Asks for the first lines of a model object ahead of its use. A large
    // page's models lie far apart in memory and are rarely in the cache once
    // their views are made; the memory of the next arrives while the view
    // of this one is made. Only the address is given.
    void askForModelOf (const XBaseObject* object)
    {
#if defined(__GNUC__) || defined(__clang__)
        const auto* bytes = reinterpret_cast<const char*> (object);
        // Without this the compiler drops a prefetch whose address it had to
        // read from memory first.
        asm volatile ("" : "+r"(bytes));
        for (size_t offset = 0; offset < 384; offset += 64)
            __builtin_prefetch (bytes + offset, 1, 3);
#else
        juce::ignoreUnused (object);
#endif
    }

    void logErrorSelectableDisplay (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

XSelectableDisplay::XSelectableDisplay (XBaseContainer* container)
    : xcontainer (container)
{
    xrubberBand = std::make_unique<XGUIRectangle>();
    xrubberBand->XsetOutline (juce::Colour (XRUBBER_BAND_COLOUR), 1.0f);
    xrubberBand->setVisible (false);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    // The first child on top: every thumb put on top later lies above the links.
    addAndMakeVisible (xlinkLayer);
    addComponentListener (&xlinkLayer);
    if (xcontainer != nullptr)
    {
        xcontainer->XaddContainerListener (this);
        xcontainer->XaddContainerRemovalListener (this);
        XBaseContainer::XsetContainerSize (xcontainer->XgetContainerWidth(), xcontainer->XgetContainerHeight());
    }
}

XSelectableDisplay::~XSelectableDisplay()
{
    xreaper.cancelPendingUpdate();
    if (xinMouseFilter)
        XMouseMoveEventFilter::XgetInstance()->XremoveListener (this);
    if (xcontainer != nullptr)
        xcontainer->XremoveContainerListener (this);
    xselectedComponents.clear();
    xselectedIOs.clear();
    xselectedLinks.clear();
    xstartEndLinks.clear();
    xdisplayListeners.clear();
    removeChildComponent (xrubberBand.get());
    xrubberBand.reset();
    xdeleteRetiredViews();
    removeComponentListener (&xlinkLayer);

    // Every view goes, and with them every link (both ends of each lie
    // here). The views leave the screen together; each is then cut loose
    // from the canvas just before it is deleted, so that nothing it does
    // while it goes reaches the canvas (a page's views are read once more
    // here, not once to cut them loose and again to delete them). The
    // links are deleted without being detached one by one, and the layer,
    // told that the canvas closes, only crosses each off its list as it
    // goes (reading nothing more of a link than the deletion does); any it
    // still holds afterwards it lets go of.
    removeAllChildren();
    xlinkLayer.XbeginClose();
    xdeleteChildren ([this] (XBaseObject& child) {
        if (auto* view = XcachedDynamicCast<XGUIComponent> (&child))
        {
            view->XremoveComponentListener (this);
            view->XsetParent (nullptr);
            view->XbeginCanvasClose();
        }
    });
    xlinkLayer.XletGoOfAll();
}

// --- canvas operations ---------------------------------------------------------------------------

void XSelectableDisplay::XsetContainerSize (int width, int height)
{
    XBaseContainer::XsetContainerSize (width, height);
    setSize (width, height);
}

void XSelectableDisplay::XaddChild (XBaseObject* object)
{
    // An opening page adds twice as many links as views, nearly all of the
    // plain link class: that exact class is told first, without the casts.
    auto* link = object != nullptr && typeid (*object) == typeid (XGUILink) ? static_cast<XGUILink*> (object) : nullptr;
    if (auto* view = link != nullptr ? nullptr : XcachedDynamicCast<XGUISizableComponent> (object))
    {
        XBaseContainer::XaddChild (view);
        // A new child goes in front of the others (below those on top) as it
        // is added; one there already is brought to the front, which looks
        // for it through the whole child list, so only then.
        const bool wasChild = view->getParentComponent() == this;
        addAndMakeVisible (view);
        if (wasChild)
            view->toFront (false);
        view->XaddComponentListener (this);
        if (xselectAddedViews)
            XguiComponentMultipleSelectRequestHandler (view);
        return;
    }
    if (link == nullptr)
        link = XcachedDynamicCast<XGUILink> (object);
    if (link != nullptr)
    {
        if (! xlinksShown)
            return;
        link->XsetVisible (true);
        xlinkLayer.XaddLink (*link);
        link->XaddComponentListener (this);
        if (xselectAddedViews)
        {
            // Every point of the link: it selects itself whole (request 15).
            const int big = 1 << 28;
            link->XselectIfInRectangle (juce::Rectangle<int>::leftTopRightBottom (-big, -big, big, big), false);
            XguiLinkMultipleSelectRequestHandler (link);
        }
        return;
    }
    logErrorSelectableDisplay ("XBaseEditor::XaddChild: Invalid GUI component type to add! Skipped!");
}

void XSelectableDisplay::XremoveChild (XBaseObject* object)
{
    if (auto* view = XcachedDynamicCast<XGUISizableComponent> (object))
    {
        removeChildComponent (view);
        view->XremoveComponentListener (this);
        // Leaves the list without being deleted.
        const bool held = view->XisRemoved();
        view->XsetRemoved (true);
        XBaseContainer::XremoveChild (view);
        view->XsetRemoved (held);
        return;
    }
    if (auto* link = XcachedDynamicCast<XGUILink> (object))
    {
        if (! xlinksShown)
            return;
        xlinkLayer.XremoveLink (*link);
        link->XremoveComponentListener (this);
        return;
    }
    logErrorSelectableDisplay ("XBaseEditor::XremoveChild: Invalid GUI component type to remove! Skipped!");
}

void XSelectableDisplay::XinstantiateContainerGUIComponent()
{
    if (xcontainer == nullptr)
        return;
    // Made on an empty canvas, every view is made here.
    const bool viewsJustMade = XgetChildren().isEmpty();

    // Every child by ascending display order. A file may carry a gap in the
    // orders: the children after it still get their views.
    // Each order is read once, beside its child: the sort's comparisons
    // would read thousands of model objects again, each from memory. A file
    // keeps its children in display order, and then there is nothing to sort.
    struct Ordered
    {
        int order;
        XBaseObject* child;
    };
    std::vector<Ordered> ordered;
    ordered.reserve ((size_t) xcontainer->XgetChildren().size());
    for (auto* child : xcontainer->XgetChildren())
        if (child != nullptr && child->XgetDisplayOrder() >= 0)
            ordered.push_back ({ child->XgetDisplayOrder(), child });
    const auto byOrder = [] (const Ordered& a, const Ordered& b) { return a.order < b.order; };
    if (! std::is_sorted (ordered.begin(), ordered.end(), byOrder))
        std::stable_sort (ordered.begin(), ordered.end(), byOrder);

    // A new page's links are attached and routed as the views come, each
    // view's once the views at both ends of each of them are there: a view
    // holds its links while they and its points are still in the cache, a
    // hundred views or so after they were made, instead of in a walk over
    // thousands of views read again from memory after the last was made.
    // The views still go in child order, each waiting for those before it,
    // so the links are attached, routed and taken onto the canvas in the
    // order of a walk after the last view (what a route reads of a view at
    // either end of it is there before the view waits no more), and filed
    // under the layer's cells together at the end.
    const bool linksAsViewsCome = viewsJustMade && ! xselectAddedViews;
    std::optional<XEditorLinkLayer::ScopedFilingHold> filing;
    if (linksAsViewsCome)
        filing.emplace (xlinkLayer);
    int linked = 0;    // the children whose links are held
    // The next child to hold its links once it has been looked at, and the
    // ends (ids) it still waits for.
    XGUIConnectivityComponent* waiting = nullptr;
    std::vector<juce::uint16> awaited;
    bool allConnected = true;
    // The ids of the views made so far (the canvas was empty): a flag each.
    std::vector<bool> made (linksAsViewsCome ? 1u << 16 : 0u);
    // The connectable ones among them, by id, as the canvas finds them (the
    // first child of an id): each link finds its two ends here.
    std::vector<XGUIConnectivityComponent*> connectable;
    const XNewViewsById madeViews { connectable, this, this };
    const auto linkReadyChildren = [&] (bool all) {
        for (; linked < XgetChildren().size(); ++linked, waiting = nullptr)
        {
            if (waiting == nullptr)
            {
                waiting = XcachedDynamicCast<XGUIConnectivityComponent> (XgetChildren().getUnchecked (linked));
                if (waiting == nullptr)
                    continue;
                // After the last view nothing more can come.
                if (! all)
                    xcollectMissingLinkEnds (*waiting, made, awaited);
            }
            if (! awaited.empty() && ! all)
                return;
            awaited.clear();
            if (! xconnectLinksOfNewView (*waiting, &madeViews))
                allConnected = false;
        }
    };

    for (size_t k = 0; k < ordered.size(); ++k)
    {
        auto* child = ordered[k].child;
        // The next child's model, whose view comes next: making a view reads
        // its model first (the view joins its listeners), from memory.
        if (k + 1 < ordered.size())
            askForModelOf (ordered[k + 1].child);
        if (child->XgetViewTypeID() == XBaseObject::XOBJECT_ID_NONE)
            continue;
        auto* object = XBaseObject::XcreateObject (child->XgetViewTypeID(), this, XObjectCreator (child));
        auto* view = XcachedDynamicCast<XGUIComponent> (object);
        if (view == nullptr)
        {
            delete object;
            continue;
        }
        view->XobtainDataFromModel();
        XaddChild (view);
        view->XobtainDataFromModel();
        if (auto* sizable = XcachedDynamicCast<XGUISizableComponent> (view))
        {
            if (XcachedDynamicCast<XSizableComponent> (child) == nullptr)
                logErrorSelectableDisplay ("XGUIComponent->XobtainSizePositionFromDataModel : Null data model");
            else
                sizable->XobtainSizePositionFromDataModel();
            sizable->XrefreshFromModel();
        }
        else if (! XgetChildren().contains (view))
        {
            // Not a view of a child: nothing would own it.
            delete view;
            continue;
        }
        // A view taken into the child list is found by its id from now on.
        // Only the last end awaited lets the waiting child go on.
        if (linksAsViewsCome && XgetChildren().getLast() == view)
        {
            const auto id = view->XgetComponentID();
            if (! made[id])
                if (auto* withPoints = XcachedDynamicCast<XGUIConnectivityComponent> (view))
                {
                    if (connectable.size() <= id)
                        connectable.resize ((size_t) id + 1);
                    connectable[id] = withPoints;
                }
            made[id] = true;
            if (! awaited.empty())
                awaited.erase (std::remove (awaited.begin(), awaited.end(), id), awaited.end());
            if (awaited.empty())
                linkReadyChildren (false);
        }
    }

    if (linksAsViewsCome)
    {
        // The ends never made leave their links unconnected, each logged.
        linkReadyChildren (true);
        filing.reset();
    }
    else
    {
        allConnected = XreConnectGUIChildComponentLinks (viewsJustMade);
    }
    if (! allConnected)
        XUtility::XwriteLogString (XUtility::XLOG_WARNING,
                                   "XSelectableDisplay::XinstantiateContainerGUIComponent: Cannot re-connect some links!");
}

void XSelectableDisplay::xcollectMissingLinkEnds (const XGUIConnectivityComponent& view, const std::vector<bool>& made,
                                                  std::vector<juce::uint16>& missing)
{
    // The ends each link reads when it is attached (XGUILink::XreConnectToNewViews);
    // the source is nearly always the view itself, made already. An id may
    // be noted twice: each made view takes away every note of its id.
    missing.clear();
    const auto own = view.XgetComponentID();
    const auto noteEnds = [&] (const XGUIIO::XLinkViews& links) {
        for (auto* link : links)
        {
            const auto* model = link->XgetLinkModel();
            const auto source = model != nullptr ? model->XgetSourceID() : link->XgetSourceID();
            const auto destination = model != nullptr ? model->XgetDestinationID() : link->XgetDestinationID();
            if (source != own && ! made[source])
                missing.push_back (source);
            if (! made[destination])
                missing.push_back (destination);
        }
    };
    for (const auto* side : { &view.XgetOutputPointViews(), &view.XgetInputPointViews() })
        for (auto* point : *side)
            if (point != nullptr)
            {
                noteEnds (point->XgetOutputLinks());
                noteEnds (point->XgetInOutSourceLinks());
            }
}

bool XSelectableDisplay::xconnectLinksOfNewView (XGUIConnectivityComponent& view, const XNewViewsById* views)
{
    bool connected = views != nullptr ? view.XreConnectGUIComponentLinks (*views) : view.XreConnectGUIComponentLinks (true);
    if (! connected)
        xreportUnconnectedView (view);
    xrefreshPointsOf (view);
    return connected;
}

void XSelectableDisplay::xreportUnconnectedView (XGUIConnectivityComponent& view)
{
    juce::String name;
    if (view.XgetDataModel() == nullptr)
        logErrorSelectableDisplay ("XGUINamedComponent::XgetComponentName : Null data model");
    else if (auto* named = dynamic_cast<XNamedComponent*> (view.XgetDataModel()))
        name = named->XgetName();
    logErrorSelectableDisplay ("XSelectableDisplay::XreConnectGUIChildComponentLinks: Error connecting component ID:"
                               + juce::String (view.XgetComponentID()) + " Component Name:" + name);
}

void XSelectableDisplay::xrefreshPointsOf (XGUIConnectivityComponent& view)
{
    for (auto* side : { &view.XgetInputPointViews(), &view.XgetOutputPointViews() })
        for (auto* point : *side)
            if (point != nullptr)
                point->XrefreshFromModel();
}

bool XSelectableDisplay::XreConnectGUIChildComponentLinks (bool viewsJustMade)
{
    bool allConnected = true;
    const juce::Array<XBaseObject*> children (XgetChildren());

    // An opening that selects what it adds (an undo's) keeps the two walks:
    // selecting a link reads its ends.
    if (viewsJustMade && ! xselectAddedViews)
    {
        // Every link view is new: none has a route yet, so a link routed
        // before those of the later views are attached finds the same lanes
        // free as when every link is attached first (a link not yet routed
        // takes no lane). Each view's links are attached and routed while
        // its points and their links are still in the cache, rather than in
        // a second walk over thousands of views read again from memory. The
        // links are taken onto the canvas in the same order either way, and
        // filed under the layer's cells together once each has its route.
        const XEditorLinkLayer::ScopedFilingHold filing (xlinkLayer);
        for (auto* child : children)
            if (auto* view = XcachedDynamicCast<XGUIConnectivityComponent> (child))
                if (! xconnectLinksOfNewView (*view))
                    allConnected = false;
        return allConnected;
    }

    // Views that were there before may hold routed links: every link is
    // attached before any is routed again.
    for (auto* child : children)
    {
        auto* view = XcachedDynamicCast<XGUIConnectivityComponent> (child);
        if (view == nullptr || view->XreConnectGUIComponentLinks (viewsJustMade))
            continue;
        allConnected = false;
        xreportUnconnectedView (*view);
    }
    // The links are taken onto the canvas as their point views make them,
    // and filed under the layer's cells together once each has its route.
    const XEditorLinkLayer::ScopedFilingHold filing (xlinkLayer);
    for (auto* child : juce::Array<XBaseObject*> (XgetChildren()))
        if (auto* view = XcachedDynamicCast<XGUIConnectivityComponent> (child))
            xrefreshPointsOf (*view);
    return allConnected;
}

void XSelectableDisplay::XsetDisplayMode (int mode)
{
    xdisplayMode = mode;
    for (auto* child : XgetChildren())
        if (auto* view = XcachedDynamicCast<XGUIComponent> (child))
            view->XsetDisplayMode (mode, xeditingFlag);
    repaint();
}

void XSelectableDisplay::XsetEditingFlag (bool editing)
{
    xeditingFlag = editing;
}

bool XSelectableDisplay::XcreateDisplayPopupMenu (juce::PopupMenu&)
{
    return false;
}

void XSelectableDisplay::XperformDisplayPopupAction (int actionId)
{
    if (actionId != 0)
        logErrorSelectableDisplay ("XGUIComponent->XperformDisplayPopupAction : Invalid Popup menu action ID=" + juce::String (actionId));
}

// --- selection -----------------------------------------------------------------------------------

void XSelectableDisplay::XdeselectAll()
{
    // The arrays are emptied first: the views' own notices find nothing left to remove.
    const auto components = xselectedComponents.XgetViews();
    const auto points = xselectedIOs.XgetViews();
    const auto links = xselectedLinks.XgetViews();
    xselectedComponents.clear();
    xselectedIOs.clear();
    xselectedLinks.clear();
    xstartEndLinks.clear();
    // The points deselected below tell their links one end after the other:
    // a link keeps asking to be a start-end link until its second end goes,
    // and the list is emptied once all are deselected. The requests meanwhile
    // are not kept (a band over a large page had each of its links join the
    // list at one end and be searched for at the other).
    const juce::ScopedValueSetter<bool> deselecting (xdeselectingAll, true);
    // The thumbs first, all in one walk; then each view, the last selected first.
    xtakeThumbsOff (components, links);
    for (int i = components.size(); --i >= 0;)
        components.getUnchecked (i)->XsetSelected (false);
    for (int i = points.size(); --i >= 0;)
        points.getUnchecked (i)->XsetSelected (false);
    for (int i = links.size(); --i >= 0;)
        links.getUnchecked (i)->XsetSelected (false);
    // A component view deselected tells its points, which may have been re-added meanwhile.
    xselectedIOs.clear();
    xstartEndLinks.clear();
}

void XSelectableDisplay::xtakeThumbsOff (const juce::Array<XGUISizableComponent*>& components,
                                         const juce::Array<XGUILink*>& links)
{
    // The thumbs lie at the top of the canvas's child list (always on top,
    // each above those put there before it), but a band selects component
    // and link views in turns, so the thumbs of the two kinds lie mixed:
    // were each view to take its own off, it would look for them from the
    // top past the thumbs of every view of the other kind selected after it.
    // All of them come off in one walk down from the top instead; the views
    // then find theirs already off the canvas and only put them aside. The
    // thumbs are looked up by address in one table of slots (a set of nodes
    // would allocate one for each of the tens of thousands of thumbs of a
    // band over a large page; sorting them and searching the sorted list for
    // every child cost more than the walk itself).
    XIdTable<std::uintptr_t, const juce::Component*, 0> thumbs;
    const auto keyOf = [] (const juce::Component* c) { return reinterpret_cast<std::uintptr_t> (c); };
    const auto note = [this, &thumbs, &keyOf] (const juce::Component* thumb) {
        if (thumb != nullptr && thumb->getParentComponent() == this)
            thumbs.set (keyOf (thumb), thumb);
    };
    for (auto* view : components)
        for (int corner = 0; corner < 4; ++corner)
            note (view->XgetThumb (corner));
    for (auto* link : links)
        for (int corner = 0; corner < XGUILink::XMAX_CORNERS; ++corner)
            note (link->XgetThumb (corner));
    auto left = thumbs.size();
    for (int i = getNumChildComponents(); --i >= 0 && left > 0;)
        if (thumbs.contains (keyOf (getChildComponent (i))))
        {
            removeChildComponent (i);
            --left;
        }
}

void XSelectableDisplay::XnotifySelectionChanged()
{
    xforEachDisplayListener ([this] (XSelectableDisplayListener& l) { l.XselectionChanged (this); });
}

void XSelectableDisplay::XdeleteSelectedComponents()
{
    if (xcontainer == nullptr)
        return;
    const auto selected = xselectedComponents.XgetViews();
    XdeselectAll();
    for (auto* view : selected)
        xcontainer->XremoveChildByCompID (view->XgetComponentID());
}

void XSelectableDisplay::XaddSelectableDisplayListener (XSelectableDisplayListener* listener)
{
    if (listener != nullptr)
        xdisplayListeners.addIfNotAlreadyThere (listener);
}

void XSelectableDisplay::XremoveSelectableDisplayListener (XSelectableDisplayListener* listener)
{
    xdisplayListeners.removeFirstMatchingValue (listener);
}

void XSelectableDisplay::XsetDisplayScale (float scale)
{
    setTransform (juce::AffineTransform::scale (scale, scale));
}

void XSelectableDisplay::XsetTiledBackground (bool tiled, bool alternateTile)
{
    xtiledBackground = tiled;
    xalternateTile = alternateTile;
    repaint();
}

void XSelectableDisplay::XsetBackgroundColour (juce::Colour colour)
{
    xbackgroundColour = colour;
    xplainBackground = true;
    repaint();
}

// --- XGUICanvas -----------------------------------------------------------------------------------

XGUIComponent* XSelectableDisplay::XgetViewOfComponent (juce::uint16 componentId)
{
    return XcachedDynamicCast<XGUIComponent> (XgetChildByCompID (componentId));
}

void XSelectableDisplay::XaddLinkView (XGUILink* linkView)
{
    if (linkView != nullptr)
        XaddChild (linkView);
}

void XSelectableDisplay::XremoveLinkView (XGUILink* linkView)
{
    if (linkView == nullptr)
        return;
    XguiLinkRemovedHandler (linkView);
    xlinkLayer.XremoveLink (*linkView);
    linkView->XremoveComponentListener (this);
}

int XSelectableDisplay::XgetEditingState()
{
    return xdisplayMode == 0 && xeditingFlag ? 1 : 0;
}

// --- retired views --------------------------------------------------------------------------------

void XSelectableDisplay::xretireView (XGUIComponent* view)
{
    xretiredViews.addIfNotAlreadyThere (view);
    xreaper.triggerAsyncUpdate();
}

void XSelectableDisplay::xdeleteRetiredViews()
{
    auto retired = xretiredViews;
    xretiredViews.clear();
    for (auto* view : retired)
        delete view;
}

// --- XContainerListener ---------------------------------------------------------------------------

void XSelectableDisplay::xcreateViewOfChild (XBaseObject* child)
{
    if (dynamic_cast<XSizableComponent*> (child) == nullptr)
        return;
    auto* object = child->XcreateViewObject (this);
    auto* view = dynamic_cast<XGUIComponent*> (object);
    if (view == nullptr)
    {
        delete object;
        return;
    }
    XaddChild (view);
    if (! XgetChildren().contains (view))
    {
        delete view;
        return;
    }
    view->XsetDisplayMode (xdisplayMode, xeditingFlag);
    view->XrefreshFromModel();
}

void XSelectableDisplay::XcontainerChildAdded (XBaseObject* child)
{
    xcreateViewOfChild (child);
}

void XSelectableDisplay::XcontainerChildRemoved (XBaseObject* child)
{
    if (child == nullptr)
        return;
    auto* view = dynamic_cast<XGUIComponent*> (XgetChildByCompID (child->XgetComponentID()));
    if (view == nullptr || view->XgetDataModel() != child)
        return;
    XguiComponentDeSelectRequestHandler (view);
    view->XremoveFromCanvas();
    XremoveChild (view);
    xselectedComponents.removeAllInstancesOf (dynamic_cast<XGUISizableComponent*> (view));
    xretireView (view);
}

void XSelectableDisplay::XcontainerSizeChanged (int width, int height)
{
    setBounds (0, 0, width, height);
}

void XSelectableDisplay::XcontainerTextChanged (const juce::String&)
{
}

void XSelectableDisplay::XcontainerUndoStarted()
{
    XdeselectAll();
    xselectAddedViews = true;
}

void XSelectableDisplay::XcontainerUndoFinished()
{
    xselectAddedViews = false;
}

// --- mouse and painting ---------------------------------------------------------------------------

void XSelectableDisplay::XmouseFilterEventCallback (int kind, int x, int y, int dx, int dy)
{
    if (kind != XMOUSE_EVENT_RUBBER_BAND || ! xbandActive)
        return;
    xrubberBand->XsetRectangle (x, y, dx, dy);
}

void XSelectableDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (! xinMouseFilter)
    {
        XMouseMoveEventFilter::XgetInstance()->XaddListener (this);
        xinMouseFilter = true;
    }

    if (e.mods.isRightButtonDown())
    {
        juce::PopupMenu menu;
        if (XcreateDisplayPopupMenu (menu) && menu.getNumItems() > 0)
        {
            juce::Component::SafePointer<XSelectableDisplay> self (this);
            menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [self] (int chosen) {
                if (self != nullptr)
                    self->XperformDisplayPopupAction (chosen);
            });
        }
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;

    const auto at = e.position.roundToInt();
    xbandStartX = at.x;
    xbandStartY = at.y;
    xbandDx = xbandDy = 0;
    xbandActive = true;
    xrubberBand->XsetRectangle (at.x, at.y, 1, 1);
    addAndMakeVisible (xrubberBand.get());
    xrubberBand->toFront (false);
}

void XSelectableDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (! xbandActive || ! e.mods.isLeftButtonDown())
        return;
    const auto offset = (e.position - e.mouseDownPosition).roundToInt();
    xbandDx = offset.x;
    xbandDy = offset.y;
    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (XMOUSE_EVENT_RUBBER_BAND, xbandStartX, xbandStartY, xbandDx, xbandDy);
}

void XSelectableDisplay::mouseUp (const juce::MouseEvent& e)
{
    if (xinMouseFilter)
    {
        XMouseMoveEventFilter::XgetInstance()->XremoveListener (this);
        XMouseMoveEventFilter::XgetInstance()->XstopFilter();
        xinMouseFilter = false;
    }
    if (! xbandActive)
        return;
    xbandActive = false;

    const auto offset = (e.position - e.mouseDownPosition).roundToInt();
    xbandDx = offset.x;
    xbandDy = offset.y;
    removeChildComponent (xrubberBand.get());
    xrubberBand->setVisible (false);
    XdeselectAll();

    if (std::abs (xbandDx) >= XRUBBER_BAND_MINIMUM && std::abs (xbandDy) >= XRUBBER_BAND_MINIMUM)
    {
        const int x0 = xbandStartX, y0 = xbandStartY, x1 = xbandStartX + xbandDx, y1 = xbandStartY + xbandDy;
        const auto band = juce::Rectangle<int>::leftTopRightBottom (juce::jmin (x0, x1), juce::jmin (y0, y1),
                                                                    juce::jmax (x0, x1), juce::jmax (y0, y1));
        const bool containedOnly = xbandDy > 0;
        for (auto* child : juce::Array<XBaseObject*> (XgetChildren()))
            if (auto* view = dynamic_cast<XGUIComponent*> (child))
                view->XselectIfInRectangle (band, containedOnly);
    }
    XnotifySelectionChanged();
}

void XSelectableDisplay::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheel.isInertial)
        return;
    if (e.mods.isCtrlDown() && wheel.deltaY != 0.0f)
    {
        const float step = wheel.deltaY > 0.0f ? 0.01f : -0.01f;
        xforEachDisplayListener ([step] (XSelectableDisplayListener& l) { l.XzoomStep (step); });
        return;
    }
    juce::Component::mouseWheelMove (e, wheel);
}

void XSelectableDisplay::xpaintTiles (juce::Graphics& g, const juce::Image& tile)
{
    // Unscaled, the tiles are copied one by one over the clip: the same pixels
    // as the framework's tiled fill for less than half its work. Scaled (zoom,
    // a high-density display), a tile drawn alone would be resampled without
    // its neighbours and show seams, so the tiled fill draws it.
    const int tw = tile.getWidth();
    const int th = tile.getHeight();
    const auto clip = g.getClipBounds();
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f || tw <= 0 || th <= 0)
    {
        g.setTiledImageFill (tile, 0, 0, 1.0f);
        g.fillRect (clip);
        return;
    }
    // Copied a block of tiles at a time: a screenful is a few hundred tiles,
    // and each copy costs the renderer its setting up again. The block starts
    // on the tile grid, so every pixel is the tile's pixel there; an opaque
    // tile's block has no alpha, which the renderer copies instead of blending
    // (the same pixels: an opaque pixel blended over any other is itself).
    const auto& block = xtileBlockOf (tile);
    const int bw = block.getWidth();
    const int bh = block.getHeight();
    const auto firstTile = [] (int from, int size) { return (from >= 0 ? from / size : -((size - 1 - from) / size)) * size; };
    for (int y = firstTile (clip.getY(), th); y < clip.getBottom(); y += bh)
        for (int x = firstTile (clip.getX(), tw); x < clip.getRight(); x += bw)
            g.drawImageAt (block, x, y);
}

const juce::Image& XSelectableDisplay::xtileBlockOf (const juce::Image& tile)
{
    // The two tiles the editors use, each with its block; message thread only.
    struct Made
    {
        juce::Image tile, block;
    };
    static std::array<Made, 2> made;
    static size_t next = 0;
    for (const auto& m : made)
        if (m.tile.isValid() && m.tile.getPixelData() == tile.getPixelData())
            return m.block;

    constexpr int blockSide = 320;
    const int tw = tile.getWidth();
    const int th = tile.getHeight();
    const int across = juce::jmax (1, blockSide / tw);
    const int down = juce::jmax (1, blockSide / th);
    bool opaque = tile.getFormat() == juce::Image::RGB;
    if (! opaque)
    {
        const juce::Image::BitmapData pixels (tile, juce::Image::BitmapData::readOnly);
        opaque = true;
        for (int y = 0; y < th && opaque; ++y)
            for (int x = 0; x < tw && opaque; ++x)
                opaque = pixels.getPixelColour (x, y).getAlpha() == 0xff;
    }
    juce::Image block (opaque ? juce::Image::RGB : juce::Image::ARGB, across * tw, down * th, ! opaque);
    {
        juce::Graphics g (block);
        for (int y = 0; y < down; ++y)
            for (int x = 0; x < across; ++x)
                g.drawImageAt (tile, x * tw, y * th);
    }
    auto& slot = made[next];
    next = (next + 1) % made.size();
    slot = { tile, block };
    return slot.block;
}

void XSelectableDisplay::paint (juce::Graphics& g)
{
    if (xtiledBackground && xdisplayMode == 0)
    {
        if (const auto* tile = XgetSharedViewImage (xalternateTile ? "TransparentTileBlack_png" : "Tile_png"))
            if (tile->image.isValid())
            {
                xpaintTiles (g, tile->image);
                return;
            }
    }
    if (xplainBackground)
    {
        g.setColour (xbackgroundColour);
        g.fillRect (g.getClipBounds());
    }
}
