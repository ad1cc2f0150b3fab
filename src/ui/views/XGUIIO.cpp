/*
 * Shows one connection point and keeps the link views that start or end at it. The output list and
 * the in/out source list own their link views; the input link and the in/out destinations are
 * owned by the point at the other end. Link events from the model make or delete a view here, and
 * the canvas is told each time so that it holds no deleted view. A point with a holder may stay
 * outside the component tree, where repaints go through the holder, and becomes its child only
 * while it is needed for the mouse.
 */
#include "ui/views/XGUIIO.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XTypeCast.h"
#include "core/util/XUtility.h"
#include "ui/views/XGUICanvas.h"
#include "ui/views/XGUIConnectivityComponent.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XSharedViewResources.h"
#include <typeinfo>

namespace
{
    // The plain point's creator is nearly always a plain model point: its
    // exact class is compared first, which is cheaper than the cast's walk
    // of the class graph.
    XBaseObject* constructPlainPoint (const XObjectCreator& creator)
    {
        auto* object = creator.Xget<XBaseObject>();
        // The null test must come first, as typeid of a dereferenced null pointer throws. A class
        // derived from XIO fails the exact comparison and goes through the cast instead.
        auto* model = object != nullptr && typeid (*object) == typeid (XIO) ? static_cast<XIO*> (object)
                                                                           : creator.Xget<XIO>();
        return new XGUIIO (model);
    }

    const bool registeredGUIIO = XObjectFactory::XregisterConstructor (
        XClassKey::XGUIIO, { &constructPlainPoint, &typeid (XGUIIO), XCreatorUse::XCREATOR });

    void logErrorGUIIO (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    void logNotice (const juce::String& text)
    {
        XUtility::XwriteLogString (2, text);
    }

    // The held points that are children of their holders now (message
    // thread only): the one under the pointer, and the few attached before
    // it that were still in use when the next one was attached.
    XGUIIO::XPointList& attachedPoints()
    {
        static XGUIIO::XPointList points;
        return points;
    }
}

// The base class does not follow the model's changes for such a point. Link events still arrive,
// because the constructor below adds the point as the model's listener.
XGUIIO::XGUIIO (XIO* model) : XGUIIO (model, XModelChanges::XNOT_FOLLOWED)
{
}

XGUIIO::XGUIIO (XIO* model, XModelChanges changes) : XGUIComponent (model, changes), xioModel (model)
{
    if (model != nullptr)
        model->XaddListener (this);
}

XGUIIO::~XGUIIO()
{
    // The running drag and the attached list hold bare pointers to this point, so both must let go
    // of it before it is gone.
    xforgetInDrag (this);
    if (xholder != nullptr)
        attachedPoints().removeFirstMatchingValue (this);
    if (XhasLinks())
        XdisconnectLinks();
    if (auto* model = XgetIOModel())
        model->XremoveListener (this);
    xioListeners.clear();
}

// Makes the in/out lists on first use, so a point that never gets such a link carries only an
// empty pointer. Code that reads xinOut directly must test it first, or have found an entry in one
// of its lists.
XGUIIO::XInOutLinks& XGUIIO::xinOutLinks()
{
    if (xinOut == nullptr)
        xinOut = std::make_unique<XInOutLinks>();
    return *xinOut;
}

XGUIConnectivityComponent* XGUIIO::XgetContainerView() const
{
    // A point's holder is one of a few view classes with many bases: a plain
    // cast walked them for every selected point each time a move was
    // recorded (some 400 instructions a point, a block of 100 views has 400).
    return XcachedDynamicCast<XGUIConnectivityComponent> (XgetParent());
}

// The caller owns the returned view until one of the add methods has taken it. Null comes back for
// a null link and for a view object of another class, which is deleted here.
XGUILink* XGUIIO::xmakeLinkView (XLink* link)
{
    if (link == nullptr)
        return nullptr;
    auto* object = link->XcreateViewObject (this);
    // Nearly every link view of a page is of one class: the cast is kept per class.
    auto* view = XcachedDynamicCast<XGUILink> (object);
    if (view == nullptr)
        delete object;
    return view;
}

// --- XGUIComponent ----------------------------------------------------------------------------

void XGUIIO::XobjectInitialize()
{
    // A point being made has none.
    if (XhasLinks())
        XdisconnectLinks();
    // A point made with a parent object is made by a connectable view, whose
    // layout gives it its size and its place in one move (the view's refresh
    // sees to it); only a point on its own takes its size here.
    if (XgetParent() == nullptr)
        setSize (xpointWidth, xpointHeight);

    auto* model = XgetIOModel();
    xbehaviour = model != nullptr ? model->XgetDirection() : XBEHAVIOUR_NOT_READ;
    // Only the source side makes link views. An input point makes none, otherwise each link would
    // get two views, one from each end.
    if (model != nullptr && xbehaviour == XIO::XOUTPUT)
    {
        const auto& links = model->XgetOutputLinks();
        for (int i = 0; i < links.size(); ++i)
        {
            auto* view = xmakeLinkView (links[i]);
            if (view == nullptr || ! XaddOutputLink (view))
            {
                // XaddOutputLink refuses nothing but null, so this delete meets a null pointer,
                // which is harmless. The loop goes on with the remaining links.
                delete view;
                logErrorGUIIO ("XGUIIO::XobjectInitialize: Error adding output GUI link number:" + juce::String (i));
            }
        }
    }
    else if (model != nullptr && xbehaviour == XIO::XINOUT)
    {
        const auto& links = model->XgetInOutSourceLinks();
        for (int i = 0; i < links.size(); ++i)
        {
            auto* view = xmakeLinkView (links[i]);
            if (view == nullptr || ! XaddInOutSourceLink (view))
            {
                delete view;
                logErrorGUIIO ("XGUIIO::XobjectInitialize: Error adding output GUI link number:" + juce::String (i));
            }
        }
    }
    XGUIComponent::XobjectInitialize();
}

void XGUIIO::XobjectClone (XBaseObject*, bool)
{
    logErrorGUIIO ("XGUIIO::XobjectClone: Does NOT support object clone for GUI IO!");
}

void XGUIIO::XtriggerContainerAutoSelectNewComponent (bool)
{
    logErrorGUIIO ("XGUIIO::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!");
}

void XGUIIO::XtriggerContainerMultiObjectUndo (bool)
{
    logErrorGUIIO ("XGUIIO::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!");
}

// Calls the listeners from the last to the first and checks the index again before each call, so a
// handler may remove listeners. With three listeners, if the call at index 2 removes two, index 1
// is skipped and index 0 is still called.
void XGUIIO::xforEachIOListener (const std::function<void (XGUIIOListener&)>& call)
{
    for (int i = xioListeners.size(); --i >= 0;)
        if (i < xioListeners.size())
            call (*xioListeners.get (i));
}

void XGUIIO::XtriggerContainerSelect()
{
    // Three separate passes: all listeners get the notification before any of them handles the
    // selection, and the property refresh starts only when the selection has been handled
    // everywhere. Merging them into one pass would let one listener refresh before another has
    // selected.
    xforEachIOListener ([] (XGUIIOListener& l) { l.XguiIONotifyHandler(); });
    xforEachIOListener ([this] (XGUIIOListener& l) { l.XguiIOSelectHandler (this); });
    xforEachIOListener ([] (XGUIIOListener& l) { l.XguiIOPropertyRefreshHandler(); });
}

void XGUIIO::XtriggerContainerToggleSelect()
{
    xforEachIOListener ([] (XGUIIOListener& l) { l.XguiIONotifyHandler(); });
    xforEachIOListener ([this] (XGUIIOListener& l) { l.XguiIOToggleSelectHandler (this); });
    xforEachIOListener ([] (XGUIIOListener& l) { l.XguiIOPropertyRefreshHandler(); });
}

void XGUIIO::XtriggerContainerNotify()
{
    xforEachIOListener ([] (XGUIIOListener& l) { l.XguiIONotifyHandler(); });
}

void XGUIIO::XtriggerContainerMultipleSelect()
{
    // Sends neither notification nor property refresh, so a caller that selects many points can
    // send XtriggerContainerNotify and XtriggerContainerPropertyRefresh once around the whole run.
    xforEachIOListener ([this] (XGUIIOListener& l) { l.XguiIOMultipleSelectHandler (this); });
}

void XGUIIO::XtriggerContainerPropertyRefresh()
{
    xforEachIOListener ([] (XGUIIOListener& l) { l.XguiIOPropertyRefreshHandler(); });
}

void XGUIIO::XtriggerContainerDeSelect()
{
    xforEachIOListener ([] (XGUIIOListener& l) { l.XguiIONotifyHandler(); });
    xforEachIOListener ([this] (XGUIIOListener& l) { l.XguiIODeSelectHandler (this); });
    xforEachIOListener ([] (XGUIIOListener& l) { l.XguiIOPropertyRefreshHandler(); });
}

void XGUIIO::XrefreshFromModel()
{
    // The input side owns none (half the points of a page): no canvas to look for.
    if (xoutputLinks.isEmpty() && XgetInOutSourceLinks().isEmpty())
        return;
    auto* canvas = XGUICanvas::XfindCanvas (XgetParent());
    if (canvas == nullptr)
        return;
    // Only the links that start here are handed to the canvas; arriving ones are handed over by
    // their source points.
    for (auto* list : { &XgetOutputLinks(), &XgetInOutSourceLinks() })
        for (auto* link : *list)
        {
            canvas->XaddLinkView (link);
            link->XrefreshFromModel();
        }
}

void XGUIIO::XremoveFromCanvas()
{
    auto* canvas = XGUICanvas::XfindCanvas (XgetParent());
    // A copy of the lists, leaving and arriving links together, so the walk below holds even if a
    // listener changes the lists. The views are only taken off the canvas: they are not deleted
    // and stay in this point's lists.
    juce::Array<XGUILink*> all;
    all.addArray (xoutputLinks.begin(), xoutputLinks.size());
    const auto& sources = XgetInOutSourceLinks();
    all.addArray (sources.begin(), sources.size());
    if (xinputLink != nullptr)
        all.add (xinputLink);
    const auto& destinations = XgetInOutDestLinks();
    all.addArray (destinations.begin(), destinations.size());
    for (auto* link : all)
    {
        link->XremoveFromCanvas();
        xforEachIOListener ([link] (XGUIIOListener& l) { l.XguiIOLinkRemovedHandler (link); });
        if (canvas != nullptr)
            canvas->XremoveLinkView (link);
    }
}

void XGUIIO::XrefreshDisplay()
{
    xrepaintPoint();
}

XComponent* XGUIIO::XgetParentComponent()
{
    // A parent that was found is kept, which saves the cast on later calls. A null result is not
    // kept, so the lookup is tried again until the point has a container.
    if (xparentComponentCache == nullptr)
        if (auto* creator = dynamic_cast<XGUIComponent*> (XgetParent()))
            xparentComponentCache = creator->XgetParentComponent();
    return xparentComponentCache;
}

void XGUIIO::XsetDisplayMode (int mode, bool editable)
{
    XGUIComponent::XsetDisplayMode (mode, editable);
    // Arriving links are left out, as they get the mode from the point they start at.
    for (auto* list : { &XgetOutputLinks(), &XgetInOutSourceLinks() })
        for (auto* link : *list)
            link->XsetDisplayMode (mode, editable);
}

void XGUIIO::XsetSelected (bool selected)
{
    if (selected == xselected)
        return;
    xselected = selected;
    // A link keeps the selection of its two ends apart: leaving links take this point's state at
    // their start, arriving ones at their end. A link between two selected points is therefore
    // marked at both.
    for (auto* list : { &XgetOutputLinks(), &XgetInOutSourceLinks() })
        for (auto* link : *list)
            link->XsetStartSelected (selected);
    if (xinputLink != nullptr)
        xinputLink->XsetEndSelected (selected);
    for (auto* link : XgetInOutDestLinks())
        link->XsetEndSelected (selected);
    // getMouseCursor depends on the selection, so the cursor has to be asked for again even when
    // the mouse does not move.
    if (isVisible())
        updateMouseCursor();
    // The plain point is the same red rectangle selected or not: only the
    // drawn points (every class derived from it) show the selection. A band
    // over a large page selects and deselects tens of thousands of plain
    // points, each repaint one more rectangle for the canvas to merge.
    if (typeid (*this) != typeid (XGUIIO))
        xrepaintPoint();
}

bool XGUIIO::XselectIfInRectangle (const juce::Rectangle<int>& r, bool containedOnly)
{
    // Each link is tested before the earlier result is looked at. With the operands of || the
    // other way round, the first hit would stop the calls and leave later links inside the
    // rectangle unselected.
    bool any = false;
    for (auto* list : { &XgetOutputLinks(), &XgetInOutSourceLinks() })
        for (auto* link : *list)
            any = link->XselectIfInRectangle (r, containedOnly) || any;
    return any;
}

XComponent* XGUIIO::XstoreGeometryToModel()
{
    // The point stores nothing of its own, since its place comes from the layout of the view that
    // holds it.
    return nullptr;
}

void XGUIIO::XobtainDataFromModel()
{
    auto* model = XgetIOModel();
    xbehaviour = model != nullptr ? model->XgetDirection() : XBEHAVIOUR_NOT_READ;
}

// Deletes the link views of a list that this point owns. It takes the last one each time and does
// not keep an index, because disconnecting a link may already remove it from this very list.
void XGUIIO::xreleaseLinks (XLinkViews& links)
{
    if (links.isEmpty())
        return;
    auto* canvas = XGUICanvas::XfindCanvas (XgetParent());
    while (! links.isEmpty())
    {
        auto* link = links.getLast();
        link->XdisconnectLinks();
        // Detaching finds this point through its container; a point already
        // taken out of its container lets go of the link itself.
        links.removeFirstMatchingValue (link);
        // The canvas has to forget the view before it is deleted, or it would keep a dangling
        // pointer.
        if (canvas != nullptr)
            canvas->XremoveLinkView (link);
        delete link;
    }
}

// Ends and deletes every link view at this point, arriving ones included, although their source
// points own those. Afterwards the point has no links in either direction.
void XGUIIO::XdisconnectLinks()
{
    xreleaseLinks (xoutputLinks);
    if (xinOut != nullptr)
        xreleaseLinks (xinOut->sources);
    if (XgetInOutDestLinks().isEmpty() && xinputLink == nullptr)
        return;

    auto* canvas = XGUICanvas::XfindCanvas (XgetParent());
    // Arriving links belong to their source points: detaching takes them out
    // of the source's list and of this point's, so nothing refers to them
    // any more. A point already taken out of its container lets go itself.
    juce::Array<XGUILink*> arriving (XgetInOutDestLinks());
    // A link could be known both as the input link and as an in/out destination; adding it twice
    // would delete it twice below.
    if (xinputLink != nullptr)
        arriving.addIfNotAlreadyThere (xinputLink);
    for (auto* link : arriving)
    {
        // Must run while the view is alive and still knows its ends, since this is what takes it
        // out of the source point's list.
        link->XdisconnectLinks();
        if (xinputLink == link)
            xinputLink = nullptr;
        if (xinOut != nullptr)
            xinOut->destinations.removeFirstMatchingValue (link);
        if (canvas != nullptr)
            canvas->XremoveLinkView (link);
        delete link;
    }
}

// The quick way for a canvas that closes as a whole: owned views are deleted without disconnecting
// them or telling the canvas, and arriving ones are only forgotten because their source points
// delete them. It fits only when all points of the canvas are dropped together, as a remaining
// point would keep pointers to deleted views.
void XGUIIO::XdropLinksOfClosingCanvas()
{
    for (auto* link : xoutputLinks)
        delete link;
    xoutputLinks.clear();
    if (xinOut != nullptr)
    {
        for (auto* link : xinOut->sources)
            delete link;
        xinOut->sources.clear();
    }
    xinputLink = nullptr;
    if (xinOut != nullptr)
        xinOut->destinations.clear();
}

// --- link bookkeeping -------------------------------------------------------------------------

bool XGUIIO::XaddOutputLink (XGUILink* link)
{
    if (link == nullptr)
        return false;
    // A link already listed is logged but still gives true. Callers delete the view on false,
    // which here would destroy one that the list holds.
    if (xoutputLinks.contains (link))
        logNotice ("XGUIIO::XaddOutputLink: IO point already has the link added");
    else
        xoutputLinks.add (link);
    return true;
}

bool XGUIIO::XaddInOutSourceLink (XGUILink* link)
{
    if (link == nullptr)
        return false;
    if (XgetInOutSourceLinks().contains (link))
        logNotice ("XGUIIO::XaddInOutSourceLink: IO point already has the link added");
    else
        xinOutLinks().sources.add (link);
    return true;
}

bool XGUIIO::XaddInOutDestLink (XGUILink* link)
{
    if (link == nullptr)
        return false;
    if (XgetInOutDestLinks().contains (link))
        logNotice ("XGUIIO::XaddInOutDestLink: IO point already has the link added");
    else
        xinOutLinks().destinations.add (link);
    return true;
}

bool XGUIIO::XaddInputLink (XGUILink* link)
{
    // A point has one input link. The first stays, and a different one is logged and not stored.
    if (xinputLink == nullptr || xinputLink == link)
        xinputLink = link;
    else
        logNotice ("XGUIIO::XaddInputLink: Adding input link to IO points that already has input connected");
    return true;
}

void XGUIIO::xrepaintWhenReachable()
{
    // What Component::repaint does, up the chain: a hidden component stops
    // it, a cached image or a window takes it. A held point that is no
    // child repaints through its holder.
    const juce::Component* first = this;
    if (xholder != nullptr && ! XisAttached())
        first = xholder;
    // If the walk ends without meeting a cached image or a window, the point is on no screen and
    // no repaint is asked for.
    for (const juce::Component* c = first; c != nullptr; c = c->getParentComponent())
    {
        if (! c->isVisible())
            return;
        if (c->getCachedComponentImage() != nullptr || c->isOnDesktop())
        {
            xrepaintPoint();
            return;
        }
    }
}

// Takes the link out of the list without deleting it, so the caller has to see to the view from
// then on. A link that is not listed is an error and changes nothing.
bool XGUIIO::XremoveOutputLink (XGUILink* link)
{
    const int at = xoutputLinks.indexOf (link);
    if (at < 0)
    {
        logErrorGUIIO ("XGUIIO::XremoveOutputLink: Cannot remove output link");
        return false;
    }
    xoutputLinks.remove (at);
    xrepaintWhenReachable();
    return true;
}

bool XGUIIO::XremoveInOutSourceLink (XGUILink* link)
{
    const int at = XgetInOutSourceLinks().indexOf (link);
    if (at < 0)
    {
        logErrorGUIIO ("XGUIIO::XremoveInOutSourceLink: Cannot remove input and output link");
        return false;
    }
    xinOut->sources.remove (at);   // found, so the lists are there
    xrepaintWhenReachable();
    return true;
}

bool XGUIIO::XremoveInOutDestLink (XGUILink* link)
{
    const int at = XgetInOutDestLinks().indexOf (link);
    if (at < 0)
    {
        logErrorGUIIO ("XGUIIO::XremoveInOutDestLink: Cannot remove input and output link");
        return false;
    }
    xinOut->destinations.remove (at);   // found, so the lists are there
    xrepaintWhenReachable();
    return true;
}

bool XGUIIO::XremoveInputLink (XGUILink* link)
{
    if (xinputLink == link)
        xrepaintWhenReachable();
    else
        logNotice ("XGUIIO::XremoveInputLink: Link object does not match.");
    xinputLink = nullptr;
    return true;
}

bool XGUIIO::XreConnectGUIIOLinks (bool viewsJustMade)
{
    // One failure does not end the walk: the remaining links are still reconnected, and the result
    // is false if at least one failed.
    bool result = true;
    for (auto* list : { &XgetOutputLinks(), &XgetInOutSourceLinks() })
        for (int i = 0; i < list->size(); ++i)
            if (auto* link = list->getUnchecked (i); ! (viewsJustMade ? link->XreConnectToNewViews() : link->XreConnectGUILinks()))
            {
                logErrorGUIIO ("XGUIIO::XreConnectGUIIOLinks: Error reconnecting GUI link number:" + juce::String (i));
                result = false;
            }
    return result;
}

bool XGUIIO::XreConnectGUIIOLinks (const XNewViewsById& views)
{
    // The same walk as above, but the ends are looked up in the views handed in by the caller.
    bool result = true;
    for (auto* list : { &XgetOutputLinks(), &XgetInOutSourceLinks() })
        for (int i = 0; i < list->size(); ++i)
            if (! list->getUnchecked (i)->XreConnectToNewViews (views))
            {
                logErrorGUIIO ("XGUIIO::XreConnectGUIIOLinks: Error reconnecting GUI link number:" + juce::String (i));
                result = false;
            }
    return result;
}

void XGUIIO::XupdateLinkPaths()
{
    // Covers only the links that start here. After a move of this point, the paths of arriving
    // links have to be updated through their source points.
    for (auto* list : { &XgetOutputLinks(), &XgetInOutSourceLinks() })
        for (auto* link : *list)
            link->XupdatePathPosition();
}

// --- model links ------------------------------------------------------------------------------

bool XGUIIO::XcreateNewOutputLink (juce::uint16 sourceId, int sourceNumber, juce::uint16 destinationId, int destinationNumber)
{
    // Makes the link in the model only. Its view is made by XIONewOutputSourceLinkCreatedHandler
    // when the model reports the new link.
    auto* model = XgetIOModel();
    if (model == nullptr || model->XcreateNewOutputLink (sourceId, sourceNumber, destinationId, destinationNumber) == nullptr)
    {
        logErrorGUIIO ("XGUIIO::XcreateNewOutputLink: Error adding output GUI link! Data Model or Editor does not exists");
        return false;
    }
    return true;
}

bool XGUIIO::XcreateNewInputAndOutputSourceLink (juce::uint16 sourceId, int sourceNumber, juce::uint16 destinationId,
                                                 int destinationNumber)
{
    auto* model = XgetIOModel();
    if (model == nullptr
        || model->XcreateNewInputAndOutputSourceLink (sourceId, sourceNumber, destinationId, destinationNumber) == nullptr)
    {
        logErrorGUIIO ("XGUIIO::XcreateNewInputAndOutputSourceLink: Error adding output GUI link! Data Model or Editor does not exists");
        return false;
    }
    return true;
}

// --- XIOListener ------------------------------------------------------------------------------

void XGUIIO::XIONewInputAndOutputSourceLinkCreatedHandler (XLink* link, juce::uint16, int, juce::uint16, int)
{
    xnewLinkCreated (link, true);
}

void XGUIIO::XIONewOutputSourceLinkCreatedHandler (XLink* link, juce::uint16, int, juce::uint16, int)
{
    xnewLinkCreated (link, false);
}

void XGUIIO::XIOInputAndOutputSourceLinkDeletedHandler (XLink* link)
{
    xlinkDeleted (link, true);
}

void XGUIIO::XIOOutputSourceLinkDeletedHandler (XLink* link)
{
    xlinkDeleted (link, false);
}

// Makes the view for a link that the model has just gained; inOut chooses the list that takes it.
// Without a model or a canvas, no view is made and the event is only logged.
void XGUIIO::xnewLinkCreated (XLink* link, bool inOut)
{
    const juce::String name (inOut ? "XGUIIO::XIONewInputAndOutputSourceLinkCreatedHandler"
                                   : "XGUIIO::XIONewOutputSourceLinkCreatedHandler");
    auto* canvas = XGUICanvas::XfindCanvas (XgetParent());
    if (XgetIOModel() == nullptr || canvas == nullptr)
    {
        logErrorGUIIO (name + ": Error adding output GUI link! Data Model or Editor does not exists");
        return;
    }
    auto* view = xmakeLinkView (link);
    if (view == nullptr || ! (inOut ? XaddInOutSourceLink (view) : XaddOutputLink (view)))
    {
        delete view;
        logErrorGUIIO (name + ": Error adding output GUI link!");
        return;
    }
    // The ends come first, as the refresh works on a link that knows its points, and the canvas is
    // given the view last, when it is complete.
    view->XreConnectGUILinks();
    view->XrefreshFromModel();
    canvas->XaddLinkView (view);
}

void XGUIIO::xlinkDeleted (XLink* link, bool inOut)
{
    // The event names the model link, so the view is found by comparing model pointers. Only owned
    // lists are searched, since a link is deleted from its source side.
    const auto& list = inOut ? XgetInOutSourceLinks() : xoutputLinks;
    XGUILink* view = nullptr;
    for (auto* candidate : list)
        if (candidate->XgetDataModel() == link)
        {
            view = candidate;
            break;
        }
    if (view == nullptr)
    {
        logErrorGUIIO (juce::String (inOut ? "XGUIIO::XIOInputAndOutputSourceLinkDeletedHandler"
                                      : "XGUIIO::XIOOutputSourceLinkDeletedHandler")
                  + ": Error deleting Output GUI link object!");
        return;
    }
    // The view leaves the canvas and its two ends while it is still whole. Disconnecting may
    // already remove it from the list, in which case the removal below finds nothing; the delete
    // must stay last.
    view->XremoveFromCanvas();
    view->XdisconnectLinks();
    // Found in the list, so an in/out point has its lists.
    (inOut ? xinOut->sources : xoutputLinks).removeFirstMatchingValue (view);
    // The editor must not keep a view that is deleted.
    if (auto* canvas = XGUICanvas::XfindCanvas (XgetParent()))
        canvas->XremoveLinkView (view);
    delete view;
}

// --- geometry and identity --------------------------------------------------------------------

void XGUIIO::XsetPointPosition (int x, int y)
{
    // Read before the fields change, because xplace needs the old rectangle to repaint the place
    // the point has left.
    const auto before = XgetPointBounds();
    xpointX = x;
    xpointY = y;
    xplace (before);
}

void XGUIIO::XsetPointSize (int width, int height)
{
    const auto before = XgetPointBounds();
    xpointWidth = width;
    xpointHeight = height;
    xplace (before);
}

void XGUIIO::XsetPointBounds (int x, int y, int width, int height)
{
    const auto before = XgetPointBounds();
    xpointX = x;
    xpointY = y;
    xpointWidth = width;
    xpointHeight = height;
    // One call for position and size together, so an attached point is moved and resized in a
    // single step and a detached one repaints its holder once for the whole change.
    xplace (before);
}

// Style 1 makes the point 12 wide and 20 high, style 2 the reverse. Any other style is stored and
// leaves the size as it is.
void XGUIIO::XsetPointStyle (int style)
{
    xpointStyle = style;
    if (style == 1)
        XsetPointSize (12, 20);
    else if (style == 2)
        XsetPointSize (20, 12);
}

void XGUIIO::XgetCanvasPosition (int& x, int& y)
{
    x = y = 0;
    if (auto* container = XgetContainerView())
    {
        // Adds the point's stored offset to the container's position: a container at (200, 100)
        // and a point at (5, 30) give (205, 130). The stored offset is used because the
        // component's own bounds can be out of date while the point is detached. Without a
        // container the result stays (0, 0).
        x = container->XgetComponentX() + xpointX;
        y = container->XgetComponentY() + xpointY;
    }
}

void XGUIIO::XgetPointAddress (juce::uint16& componentId, int& number) const
{
    componentId = 0;
    number = 0;
    if (auto* model = XgetIOModel())
    {
        componentId = model->XgetParentComponentID();
        number = model->XgetNumber();
    }
}

int XGUIIO::XgetPointNumber() const
{
    auto* model = XgetIOModel();
    return model != nullptr ? model->XgetNumber() : 0;
}

juce::String XGUIIO::XgetLabel() const
{
    auto* model = XgetIOModel();
    return model != nullptr ? model->XgetDisplayLabel() : juce::String();
}

int XGUIIO::XgetBehaviour()
{
    // Asks the model each time and stores the answer; without a model, the direction read last is
    // returned.
    if (auto* model = XgetIOModel())
        xbehaviour = model->XgetDirection();
    return xbehaviour;
}

void XGUIIO::XaddIOListener (XGUIIOListener* listener)
{
    xioListeners.add (listener);
}

void XGUIIO::XremoveIOListener (XGUIIOListener* listener)
{
    xioListeners.remove (listener);
}

// The first listener has a field of its own and only further ones go into the array, so a point
// with a single listener needs no array storage. Null and duplicates are ignored. The array is
// empty whenever xfirst is null, which remove has to preserve.
void XGUIIO::XIOListenerList::add (XGUIIOListener* listener)
{
    if (listener == nullptr || contains (listener))
        return;
    if (xfirst == nullptr)
        xfirst = listener;
    else
        xmore.add (listener);
}

void XGUIIO::XIOListenerList::remove (XGUIIOListener* listener)
{
    if (listener == nullptr)
        return;
    if (listener != xfirst)
    {
        xmore.removeFirstMatchingValue (listener);
        return;
    }
    // The second moves up into the first place.
    xfirst = xmore.isEmpty() ? nullptr : xmore.getFirst();
    // With A in the first place and B, C in the array, removing A leaves B first and C alone in
    // the array, so the order is kept.
    if (! xmore.isEmpty())
        xmore.remove (0);
}

void XGUIIO::XIOListenerList::clear()
{
    xfirst = nullptr;
    xmore.clear();
}

bool XGUIIO::hitTest (int x, int y)
{
    // The whole rectangle takes the mouse, even where a derived point paints nothing. The far
    // edges are outside: a width of 12 accepts x from 0 to 11.
    return x >= 0 && x < getWidth() && y >= 0 && y < getHeight();
}

// Brings a change of the stored bounds to the screen. An attached point, or one without a holder,
// moves as a component. A detached one only has its holder repainted, and its component bounds
// stay old until XapplyPointBounds runs on attaching or painting.
void XGUIIO::xplace (juce::Rectangle<int> before)
{
    if (xholder == nullptr || XisAttached())
    {
        XapplyPointBounds();
        return;
    }
    // Where the point was and where it is now, as the framework repaints a
    // child it moves while it is showing.
    if (before != XgetPointBounds() && xholder->isShowing())
    {
        xholder->repaint (before);
        xholder->repaint (XgetPointBounds());
    }
}

void XGUIIO::XapplyPointBounds()
{
    const auto bounds = XgetPointBounds();
    if (getBounds() != bounds)
        setBounds (bounds);
}

bool XGUIIO::XisAttached() const
{
    // Having a holder is not enough: the point must be its child component at this moment.
    return xholder != nullptr && getParentComponent() == static_cast<const juce::Component*> (xholder);
}

bool XGUIIO::xinUse()
{
    // A highlighted drop target counts as in use even without the mouse over it; the argument true
    // includes the mouse over child components.
    return xdropHighlight || isMouseOverOrDragging (true);
}

void XGUIIO::XattachToHolder()
{
    if (xholder == nullptr)
        return;
    // XdetachFromHolder removes entries from this same list while the loop below walks it, hence
    // the backward walk and the second check of the index.
    auto& attached = attachedPoints();
    // While points are dragged nothing is let go: the dragged point and the
    // targets the drag passed over are the framework's.
    if (! XisIODragActive())
        for (int i = attached.size(); --i >= 0;)
            if (i < attached.size())
                if (auto* other = attached.getUnchecked (i); other != this && ! other->xinUse())
                    other->XdetachFromHolder();
    // Tested after the clearing above, so that points no longer in use are let go even when this
    // one is attached already.
    if (XisAttached())
        return;
    // The component's own bounds were not kept up while the point was detached, so they are set
    // before it is shown; otherwise it would appear at an old place first.
    XapplyPointBounds();
    xholder->addAndMakeVisible (this);
    attached.addIfNotAlreadyThere (this);
}

const XGUIIO::XPointList& XGUIIO::XgetAttachedPoints()
{
    return attachedPoints();
}

void XGUIIO::XdetachFromHolder()
{
    if (xholder == nullptr)
        return;
    // Done before the test below, so a point that has already left its holder some other way does
    // not remain in the list.
    attachedPoints().removeFirstMatchingValue (this);
    if (! XisAttached())
        return;
    xholder->removeChildComponent (this);
    setVisible (false);
}

void XGUIIO::xrepaintPoint()
{
    // A detached point is not in the component tree, so its own repaint would reach no window; its
    // rectangle is marked on the holder instead.
    if (xholder != nullptr && ! XisAttached())
        xholder->repaint (XgetPointBounds());
    else
        repaint();
}

void XGUIIO::paint (juce::Graphics& g)
{
    // The holder shows the picture of an attached point as well, so drawing it here would paint it
    // twice.
    if (XisAttached())
        return;
    // Painted on its own, a held point takes its bounds first: the picture reads them.
    XapplyPointBounds();
    XpaintPoint (g);
}

void XGUIIO::XpaintPoint (juce::Graphics& g)
{
    g.setColour (juce::Colour (XPOINT_COLOUR));
    // Fills from (0, 0) with the component's size, so the bounds must be current and a caller must
    // have moved the origin to the point's corner.
    g.fillRect (getLocalBounds());
}

juce::MouseCursor XGUIIO::getMouseCursor()
{
    // A selected point shows the copying cursor while there is one; in all other cases the
    // pointing hand is used.
    if (xselected)
        if (const auto* copying = XgetCopyingCursor())
            return copying->cursor;
    return XgetStandardCursor (juce::MouseCursor::PointingHandCursor);
}
