/*
 * Pairs a view with one model and with the canvases that listen to it. The model calls in through
 * the destroyed-listener interface: a change makes the view re-read the model and then redraw, and
 * destruction clears the pointer, which the property calls test before use. Requests travel the
 * other way, from a menu action to every listening canvas. Most other operations here are empty
 * defaults for subclasses to override. The listener list stays inside the object for one canvas
 * and moves to a vector when a second one arrives.
 */
#include "ui/views/XGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "text/XLocalisedText.h"
#include "ui/views/XGUIComponentListener.h"
#include <algorithm>

namespace
{
    // The object factory keeps only views for a model's view id.
    const bool viewKindRegistered = [] {
        XObjectFactory::XregisterViewKind<XGUIComponent>();
        return true;
    }();
}

XGUIComponent::XGUIComponent (XComponent* model) : XGUIComponent (model, XModelChanges::XFOLLOWED)
{
}

// Both kinds of view register with the model, since each must learn of its destruction. They
// differ in what XfollowsComponentChanges answers.
XGUIComponent::XGUIComponent (XComponent* model, XModelChanges changes)
    : xmodel (model), xfollowsModelChanges (changes == XModelChanges::XFOLLOWED)
{
    // A view that follows its model's changes is told of them by the model
    // as its destroyed listener (see XComponentDestroyedListener).
    if (xmodel != nullptr)
        xmodel->XaddDestroyedListener (this);
}

XGUIComponent::~XGUIComponent()
{
    xunbindModel();
    xlisteners.xclear();
}

void XGUIComponent::xunbindModel()
{
    // After the model's destruction xmodel is already null, so the destructor does not call into a
    // model that is gone.
    if (xmodel == nullptr)
        return;
    xmodel->XremoveDestroyedListener (this);
    xmodel = nullptr;
}

// --- XBaseObject ----------------------------------------------------------------------------

void XGUIComponent::XobjectInitialize()
{
    xselected = false;
    xhighlighted = false;
    xmarked = false;
    xparentComponentCache = nullptr;
    xdisplayMode = 0;
    xeditable = true;
    // The id is copied here, so it reflects the model as it is at initialisation. xshowIcon is not
    // among the fields reset.
    XsetComponentID (xmodel != nullptr ? xmodel->XgetComponentID() : (juce::uint16) 0);
    // No view, no display order, not removed.
    XBaseObject::XobjectInitialize();
}

void XGUIComponent::XobjectClone (XBaseObject*, bool)
{
    XUtility::XwriteLog (1, "XGUIComponent::XobjectClone: Does NOT support object clone for GUI Component!");
}

bool XGUIComponent::XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed)
{
    // Without a model the list gets no rows, yet the call succeeds; XsetPropertyValue fails in the
    // same situation.
    if (xmodel == nullptr)
        return true;
    return xmodel->XgetPropertyList (list, editAllowed, editingAllowed);
}

bool XGUIComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (xmodel == nullptr)
        return false;
    return xmodel->XsetPropertyValue (propertyId, value);
}

// --- defaults ---------------------------------------------------------------------------------

XComponent* XGUIComponent::XgetParentComponent()
{
    return nullptr;
}

void XGUIComponent::XsetDisplayMode (int mode, bool editable)
{
    xdisplayMode = mode;
    xeditable = editable;
}

void XGUIComponent::XsetSelected (bool selected)
{
    xselected = selected;
}

void XGUIComponent::XsetHighlighted (bool highlighted)
{
    xhighlighted = highlighted;
}

void XGUIComponent::XsetMarked (bool marked)
{
    xmarked = marked;
}

// Leaves all eight references as they were, so such a view has no effect on the group's bounds.
void XGUIComponent::XgetSelectionBounds (int&, int&, int&, int&, int&, int&, int&, int&)
{
}

bool XGUIComponent::XselectIfInRectangle (const juce::Rectangle<int>&, bool)
{
    return false;
}

void XGUIComponent::XbeginMove()
{
}

void XGUIComponent::XendMove()
{
}

void XGUIComponent::XmoveResizeBy (int, int, int, int, bool)
{
}

void XGUIComponent::XperformThumbAction (int, int, int, int, int)
{
}

bool XGUIComponent::XfillPopupMenu (juce::PopupMenu&)
{
    return false;
}

void XGUIComponent::XperformPopupAction (int actionId)
{
    XUtility::XwriteLogString (1, "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=" + juce::String (actionId));
}

XComponent* XGUIComponent::XstoreGeometryToModel()
{
    return nullptr;
}

void XGUIComponent::XobtainDataFromModel()
{
}

void XGUIComponent::XdisconnectLinks()
{
}

// --- canvases ---------------------------------------------------------------------------------

void XGUIComponent::XaddComponentListener (XGUIComponentListener* listener)
{
    // Null must stay out of the list, because a null xfirst without a vector means that the list
    // is empty.
    if (listener != nullptr && ! xlisteners.xcontains (listener))
        xlisteners.xadd (listener);
}

void XGUIComponent::XremoveComponentListener (XGUIComponentListener* listener)
{
    xlisteners.xremove (listener);
}

bool XGUIComponent::XListenerList::xcontains (const XGUIComponentListener* listener) const
{
    // Until the vector exists, xfirst is the whole list.
    if (xall == nullptr)
        return listener == xfirst;
    return std::find (xall->begin(), xall->end(), listener) != xall->end();
}

void XGUIComponent::XListenerList::xadd (XGUIComponentListener* listener)
{
    // The list has three states: empty, one canvas in xfirst, or a vector holding all of them with
    // xfirst null. Once made, the vector stays even if it shrinks to one entry or none; only
    // xclear goes back to the first state.
    if (xall == nullptr)
    {
        if (xfirst == nullptr)
        {
            xfirst = listener;
            return;
        }
        // The second canvas: the vector takes the list over, the first one first.
        xall = std::make_unique<std::vector<XGUIComponentListener*>>();
        // The first canvas goes in ahead of the new one, which keeps the order of arrival that
        // xforEachListener walks backwards.
        xall->push_back (xfirst);
        xfirst = nullptr;
    }
    xall->push_back (listener);
}

void XGUIComponent::XListenerList::xremove (const XGUIComponentListener* listener)
{
    if (xall == nullptr)
    {
        if (listener != nullptr && listener == xfirst)
            xfirst = nullptr;
        return;
    }
    auto& all = *xall;
    auto found = std::find (all.begin(), all.end(), listener);
    if (found == all.end())
        return;
    // Erasing keeps the order of the remaining canvases but does not reduce the vector's capacity,
    // hence the copy below.
    all.erase (found);

    // Storage shrinks once the list falls to half of it, to no less than 16.
    if (all.capacity() > std::max (XMIN_LISTENER_STORAGE, all.size() * 2))
    {
        std::vector<XGUIComponentListener*> smaller;
        smaller.reserve (std::max (XMIN_LISTENER_STORAGE, all.size()));
        smaller.assign (all.begin(), all.end());
        all.swap (smaller);
    }
}

void XGUIComponent::XListenerList::xclear()
{
    xfirst = nullptr;
    xall.reset();
}

// --- model ------------------------------------------------------------------------------------

void XGUIComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The model is read before the redraw so that the screen shows the new values. The broadcaster
    // argument is not needed, as a view has one model.
    XobtainDataFromModel();
    XrefreshDisplay();
}

bool XGUIComponent::XfollowsComponentChanges() const
{
    return xfollowsModelChanges;
}

void XGUIComponent::XcomponentChanged (XComponent* component)
{
    // Messages from any other component are ignored. The null test comes first because a view
    // without a model would otherwise match a null component.
    if (component != nullptr && component == xmodel)
        changeListenerCallback (component);
}

void XGUIComponent::XcomponentDestroyed (XComponent* component)
{
    // The model tells its listeners from its destructor and then drops them
    // (its change followers with them) itself: nothing of it is touched here.
    if (component != nullptr && component == xmodel)
        xmodel = nullptr;
}

// --- edit items of project-view tiles ------------------------------------------------------------

void XGUIComponent::xaddEditItems (juce::PopupMenu& menu)
{
    // The menu is built without looking at any view's state, so all four items are added enabled.
    menu.addItem (XEDIT_MENU_COPY, XgetUIText (87));
    menu.addItem (XEDIT_MENU_DELETE, XgetUIText (89));
    menu.addSeparator();
    menu.addItem (XEDIT_MENU_MOVE_TO_TOP, XgetUIText (438));
    menu.addItem (XEDIT_MENU_MOVE_TO_BACK, XgetUIText (439));
}

// True means that the id is one of the four, not that anything was done: with no canvas listening
// the result is the same. The requests carry no argument, so a canvas is not told which view
// asked.
bool XGUIComponent::xrequestEditAction (int actionId)
{
    switch (actionId)
    {
        case XEDIT_MENU_DELETE:
            xforEachListener ([] (XGUIComponentListener& l) { l.XguiDeleteSelectionRequestHandler(); });
            return true;
        case XEDIT_MENU_COPY:
            xforEachListener ([] (XGUIComponentListener& l) { l.XguiCopySelectionRequestHandler(); });
            return true;
        case XEDIT_MENU_MOVE_TO_TOP:
            xforEachListener ([] (XGUIComponentListener& l) { l.XguiMoveToTopRequestHandler(); });
            return true;
        case XEDIT_MENU_MOVE_TO_BACK:
            xforEachListener ([] (XGUIComponentListener& l) { l.XguiMoveToBackRequestHandler(); });
            return true;
        default:
            return false;
    }
}
