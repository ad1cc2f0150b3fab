/*
 * Records changes to a container's children on a stack and reverses the newest group of them on
 * request. Additions and removals are recorded by the overridden child methods, while
 * modifications must be pushed by the caller before the change is made, since the entry has to
 * hold the old state. Group-start entries divide the stack, and an undo pops back to the nearest
 * one. The loading and undoing flags stop recording, so undo can use the normal add and remove
 * methods without filling the stack again. Entries hold raw pointers and have no destructor for
 * them, so each path that drops an owned object must hand it on or delete it.
 */
#include "project/XUndoableContainer.h"
#include "core/util/XUtility.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"

namespace
{
    void logErrorUndoableContainer (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

XUndoableContainer::~XUndoableContainer()
{
    XclearUndoBuffer();
}

// The child is added first and then recorded. Outside a locked group each addition opens its own
// group: adding A and then B gives start, A, start, B, and one undo takes back B alone. With
// XbeginUndoGroup called first the stack is start, A, B, and one undo takes back both.
void XUndoableContainer::XaddChild (XBaseObject* child)
{
    XNamedContainer::XaddChild (child);
    XstartUndoGroup();
    if (xloading || xundoing)
        return;
    // The entry does not own the child, which is live in the container; clearing the buffer must
    // not delete it.
    if (child == nullptr)
        xlogEmptyPush();
    else
        xpush (XUNDO_ADDED, child, false);
}

void XUndoableContainer::XremoveChild (XBaseObject* child)
{
    // While loading or undoing the child is not marked, so the base class treats it as an ordinary
    // removal and the buffer takes no ownership.
    const bool recording = ! xloading && ! xundoing;
    // The mark must be set before the base class removes the child, or the object could be deleted
    // while the buffer still needs it.
    if (recording && child != nullptr)
        child->XsetRemoved (true);
    XNamedContainer::XremoveChild (child);
    XstartUndoGroup();
    if (! recording || child == nullptr)
    {
        if (recording)
            xlogEmptyPush();
        return;
    }
    // XclearUndoBuffer deletes an owned object only if it carries the mark, so the mark is made
    // sure of again before the entry is pushed.
    child->XsetRemoved (true);
    xpush (XUNDO_REMOVED, child, true);
}

void XUndoableContainer::XremoveAllChildren()
{
    XNamedContainer::XremoveAllChildren();
    XclearUndoBuffer();
}

void XUndoableContainer::XstartUndoGroup()
{
    // A start already on top is used again, so repeated calls leave no empty groups. With the lock
    // set, no new start is pushed and later entries join the open group.
    if (xloading || xundoing || xgroupLock || xnewestIsGroupStart())
        return;
    xpush (XUNDO_GROUP_START, nullptr, false);
}

void XUndoableContainer::XbeginUndoGroup()
{
    // The start must be pushed before the lock is set, because XstartUndoGroup does nothing once
    // it is. The lock is a flag and not a count: a second begin adds no level, and the first
    // XendUndoGroup releases it.
    XstartUndoGroup();
    xgroupLock = true;
}

// Pushes one entry for the given action. It opens no group itself, so the entry joins whichever
// group is newest; callers who want a separate undo step call XstartUndoGroup first. For a
// modification the object must still be in its old state.
void XUndoableContainer::XpushUndoBuffer (int action, XBaseObject* object)
{
    if (xloading || xundoing)
        return;
    if (object == nullptr)
    {
        xlogEmptyPush();
        return;
    }

    switch (action)
    {
        case XUNDO_MODIFIED:
        {
            // Only the top entry is considered for merging. A group start or an entry for another
            // object in between ends the run, and a new copy is then taken.
            if (auto* newest = xnewestModification())
            {
                if (auto* sizable = dynamic_cast<XSizableComponent*> (object))
                {
                    if (xrecordedID (*newest) == object->XgetComponentID())
                    {
                        // The earlier entry already holds the state before this run of
                        // changes; when it holds the bounds only, the rest is taken now,
                        // as nothing but the bounds changed since.
                        if (newest->boundsOnly)
                        {
                            auto* copy = xcopyOf (sizable);
                            if (auto* typed = dynamic_cast<XSizableComponent*> (copy))
                            {
                                // The copy was made from the live component, which has already
                                // moved. If the entry recorded x = 10 and the component now stands
                                // at 30, the copy comes out with 30 and is set back to 10 here.
                                const auto& b = newest->bounds;
                                typed->XsetBounds (b.getX(), b.getY(), b.getWidth(), b.getHeight());
                                newest->object = copy;
                                newest->owned = true;
                                newest->boundsOnly = false;
                            }
                            else
                            {
                                delete copy;
                            }
                        }
                        return;
                    }
                }
                else if (auto* link = dynamic_cast<XLink*> (object))
                {
                    if (newest->routeOnly)
                    {
                        // A route entry holds no link object, so the link is recognised by its two
                        // ends: component id and point index at each.
                        if (link->XisSameLink (newest->sourceID, newest->sourceIndex, newest->destinationID,
                                               newest->destinationIndex))
                        {
                            // As for bounds: the rest of the link is taken now, with the earlier route.
                            auto* copy = xcopyOf (link);
                            if (auto* typed = dynamic_cast<XLink*> (copy))
                            {
                                typed->XsetRoute (newest->route);
                                newest->object = copy;
                                newest->owned = true;
                                newest->routeOnly = false;
                            }
                            else
                            {
                                delete copy;
                            }
                            return;
                        }
                    }
                    else
                    {
                        auto* earlier = dynamic_cast<XLink*> (newest->object);
                        if (earlier != nullptr && earlier->XisEqual (link))
                            return;
                    }
                }
                else
                {
                    logErrorUndoableContainer ("XUndoableContainer::XpushUndoBuffer: Unhandled object type! Abort push!");
                    return;
                }
            }

            // The copy belongs to the buffer; when none could be made, xcopyOf has logged it and
            // nothing is pushed.
            if (auto* copy = xcopyOf (object))
                xpush (XUNDO_MODIFIED, copy, true);
            return;
        }
        case XUNDO_ADDED:
            xpush (XUNDO_ADDED, object, false);
            return;
        case XUNDO_REMOVED:
            // Here the caller does the removal itself, so the mark that XremoveChild would set is
            // set here.
            object->XsetRemoved (true);
            xpush (XUNDO_REMOVED, object, true);
            return;
        // A group start is refused here too; it can only come from XstartUndoGroup.
        default:
            logErrorUndoableContainer ("XUndoableContainer::XpushUndoBuffer: Invalid Type :" + juce::String (action));
            return;
    }
}

void XUndoableContainer::XpushBoundsUndo (XSizableComponent* component)
{
    if (xloading || xundoing)
        return;
    if (component == nullptr)
    {
        xlogEmptyPush();
        return;
    }
    // During a drag only the first call records. If x goes from 10 to 20 to 30, the first call
    // stores 10, the second finds the same component id on top and returns, and undo goes straight
    // back to 10.
    if (auto* newest = xnewestModification())
        if (xrecordedID (*newest) == component->XgetComponentID())
            return;
    auto entry = std::make_unique<XUndoEntry>();
    entry->action = XUNDO_MODIFIED;
    entry->boundsOnly = true;
    entry->componentID = component->XgetComponentID();
    entry->bounds = { component->XgetX(), component->XgetY(), component->XgetComponentWidth(), component->XgetComponentHeight() };
    xundoStack.push_back (std::move (entry));
}

void XUndoableContainer::XpushRouteUndo (XLink* link)
{
    if (xloading || xundoing)
        return;
    if (link == nullptr)
    {
        xlogEmptyPush();
        return;
    }
    // Undo looks the ends up in this container.
    if (link->XgetOwner() != this)
    {
        XpushUndoBuffer (XUNDO_MODIFIED, link);
        return;
    }
    // A route entry is compared by the link's ends, a whole copy by XisEqual. Either one already
    // holds the older route, so a second entry would only add an intermediate step.
    if (auto* newest = xnewestModification())
    {
        const bool same = newest->routeOnly ? link->XisSameLink (newest->sourceID, newest->sourceIndex, newest->destinationID,
                                                                 newest->destinationIndex)
                                            : link->XisEqual (dynamic_cast<XLink*> (newest->object));
        if (same)
            return;
    }
    auto entry = std::make_unique<XUndoEntry>();
    entry->action = XUNDO_MODIFIED;
    entry->routeOnly = true;
    entry->componentID = link->XgetComponentID();
    // The ends are stored as ids and indices and not as pointers, so undo looks the link up
    // afresh.
    link->XgetEndValues (entry->sourceID, entry->sourceIndex, entry->destinationID, entry->destinationIndex);
    entry->route = link->XgetRoute();
    xundoStack.push_back (std::move (entry));
}

// Makes an object of the same type with the same parent through the factory and clones the state
// into it. The mark tells XclearUndoBuffer that the copy is the buffer's to delete. Undo finds the
// live component by the copy's component id.
XBaseObject* XUndoableContainer::xcopyOf (XBaseObject* object)
{
    auto* copy = XBaseObject::XcreateObject (object->XgetObjectID(), object->XgetParent());
    if (copy == nullptr)
    {
        logErrorUndoableContainer ("XUndoableContainer::XpushUndoBuffer: Error creating a copy of the object! Abort push!");
        return nullptr;
    }
    object->XobjectClone (copy, false);
    copy->XsetRemoved (true);
    return copy;
}

// Undoes in three passes: components are restored and re-added, then links are handled, then added
// components are removed. Links need both ends present, so a removed component must be back before
// its links are re-attached, and an added one must stay until its links are detached. The start
// and finish notices are sent even when the stack is empty.
void XUndoableContainer::XperformUndoAction()
{
    // From here on XaddChild, XremoveChild and the push methods record nothing, also when
    // listeners call them.
    xundoing = true;
    xnotifyChangeListeners ([] (XContainerListener& l) { l.XcontainerUndoStarted(); });

    // Group starts on top.
    while (! xundoStack.empty())
    {
        if (xundoStack.back() == nullptr)
        {
            logErrorUndoableContainer ("XUndoableContainer::xpopUndoStart: Null undo entry detected");
            xundoStack.pop_back();
            break;
        }
        if (xundoStack.back()->action != XUNDO_GROUP_START)
            break;
        xundoStack.pop_back();
    }

    // The group, newest first; its group start stays.
    std::vector<std::unique_ptr<XUndoEntry>> components;
    // Both lists are filled newest first, and that order matters. For one component recorded at x
    // = 10 and, after an entry for another component, again at x = 20, the 20 is applied first and
    // the 10 last, which leaves the oldest state.
    std::vector<std::unique_ptr<XUndoEntry>> links;
    while (! xundoStack.empty())
    {
        auto entry = std::move (xundoStack.back());
        if (entry == nullptr)
        {
            logErrorUndoableContainer ("XUndoableContainer::XpopUndoBuffer: Null undo entry detected");
            xundoStack.pop_back();
            break;
        }
        if (entry->action == XUNDO_GROUP_START)
        {
            // The entry was moved out of its slot to look at it, which left the slot null, so it
            // is moved back. The next recorded action can use this start again.
            xundoStack.back() = std::move (entry);
            break;
        }
        xundoStack.pop_back();
        // Bounds and route entries have no object, so they must be sorted out before the null test
        // below drops entries without one.
        if (entry->boundsOnly)
        {
            components.push_back (std::move (entry));
            continue;
        }
        if (entry->routeOnly)
        {
            links.push_back (std::move (entry));
            continue;
        }
        if (entry->object == nullptr)
            continue;

        // The buffer gives the object up: a re-added one becomes an ordinary child again, and the
        // removal of an added one is no longer held back by the mark.
        entry->object->XsetRemoved (false);
        if (dynamic_cast<XSizableComponent*> (entry->object) != nullptr)
        {
            components.push_back (std::move (entry));
        }
        else if (dynamic_cast<XLink*> (entry->object) != nullptr)
        {
            links.push_back (std::move (entry));
        }
        else
        {
            logErrorUndoableContainer ("XUndoableContainer::XperformUndoAction: Undo Pop operation. Unknown object type :"
                      + juce::String (entry->object->XgetObjectID()));
            // Nothing else holds an object the buffer owned.
            if (entry->owned)
                delete entry->object;
        }
    }

    for (const auto& popped : components)
    {
        const auto action = popped->action;
        auto* const object = popped->object;
        if (popped->boundsOnly)
        {
            // The live component is looked up by id. If it is not in the container, the failure is
            // logged and the rest of the group is still undone.
            if (auto* live = dynamic_cast<XSizableComponent*> (XgetChildByCompID (popped->componentID)))
            {
                const auto& b = popped->bounds;
                live->XsetBounds (b.getX(), b.getY(), b.getWidth(), b.getHeight());
                live->XsendChangeMessage();
            }
            else
            {
                logErrorUndoableContainer ("XUndoableContainer::XperformUndoAction: Cannot obtain object to undo. Object ID:"
                                           + juce::String (popped->componentID));
            }
            continue;
        }
        switch (action)
        {
            case XUNDO_MODIFIED:
            {
                auto* live = dynamic_cast<XSizableComponent*> (XgetChildByCompID (object->XgetComponentID()));
                if (live != nullptr)
                {
                    // The old state is cloned into the live component instead of swapping the
                    // objects, so pointers to the live one stay good.
                    object->XobjectClone (live, false);
                    live->XsendChangeMessage();
                }
                else
                {
                    logErrorUndoableContainer ("XUndoableContainer::XperformUndoAction: Cannot obtain object to undo. Object ID:"
                              + juce::String (object->XgetComponentID()));
                }
                // The copy is the buffer's: nothing else holds it.
                delete object;
                break;
            }
            // The object itself goes back in, not a copy, and the container takes it over from the
            // buffer.
            case XUNDO_REMOVED:
                XaddChild (object);
                break;
            // Left for the last pass, as links may still be attached to this component.
            case XUNDO_ADDED:
                break;
            default:
                logErrorUndoableContainer ("XUndoableContainer::XperformUndoAction: Invalid Action:" + juce::String (action));
                break;
        }
    }

    for (const auto& popped : links)
    {
        if (popped->routeOnly)
            xundoRoute (*popped);
        else
            xundoLink (popped->action, dynamic_cast<XLink*> (popped->object));
    }

    // Copies from modified entries were deleted in the first pass, so their object pointers must
    // not be followed here; for them only the action is read.
    for (const auto& popped : components)
    {
        if (popped->boundsOnly)
            continue;
        if (popped->action == XUNDO_ADDED)
            XremoveChild (popped->object);
        else if (popped->action != XUNDO_MODIFIED && popped->action != XUNDO_REMOVED)
            logErrorUndoableContainer ("XUndoableContainer::XperformUndoAction: Invalid Action:" + juce::String (popped->action));
    }

    // Sent while the undoing flag is still set, so changes made by listeners in answer to it are
    // not recorded.
    xnotifyChangeListeners ([] (XContainerListener& l) { l.XcontainerUndoFinished(); });
    xundoing = false;
    XnormaliseDisplayOrder();
}

// The point found for the link decides how it is handled: output points and in-out points have
// separate calls for detaching and re-attaching. A direction of -1 means that no point was found.
// For an added or removed entry the link is the real object, for a modified one it is the buffer's
// copy.
void XUndoableContainer::xundoLink (int action, XLink* link)
{
    auto* point = link->XreObtainSourceDestintaionIOObject();
    const int direction = point != nullptr ? point->XgetDirection() : -1;
    switch (action)
    {
        case XUNDO_ADDED:
            if (direction == XIO::XOUTPUT)
                point->XdetachLink (link);
            else if (direction == XIO::XINOUT)
                point->XreleaseLink (link);
            else
            {
                logErrorUndoableContainer (point != nullptr ? "XUndoableContainer::XperformUndoAction: Error deleting link object. Inavlid IO type. Abort undo"
                                           : "XUndoableContainer::XperformUndoAction: Error delete link object. Abort undo");
                // Without a usable point the link cannot be taken off in the normal way, so it is
                // disconnected from its ends before it is deleted.
                link->XdisconnectAll();
                delete link;
            }
            return;
        case XUNDO_MODIFIED:
            if (auto* live = xfindModifiedLink (point, link->XgetSourceID(), link->XgetSourceIndex(), link->XgetDestinationID(),
                                                link->XgetDestinationIndex()))
            {
                link->XobjectClone (live, false);
                live->XsendChangeMessage();
            }
            // The copy is deleted whether or not a live link was found, as nothing else holds it.
            delete link;
            return;
        case XUNDO_REMOVED:
            if (direction == XIO::XOUTPUT)
                point->XreConnectRemovedOutputLink (link);
            else if (direction == XIO::XINOUT)
                point->XreConnectRemovedInputAndOutputLink (link);
            else
            {
                logErrorUndoableContainer (point != nullptr ? "XUndoableContainer::XperformUndoAction: Error add link object. Inavlid IO type. Abort undo"
                                           : "XUndoableContainer::XperformUndoAction: Error add link object. Abort undo");
                // A removed link that cannot be re-attached has no other holder, so it is deleted
                // here.
                delete link;
            }
            return;
        default:
            logErrorUndoableContainer ("XUndoableContainer::XperformUndoAction: Invalid Action:" + juce::String (action));
            return;
    }
}

// The given point only supplies the direction. The source point is looked up again from the
// component id and index, and must have that same direction before its links are searched for the
// destination.
XLink* XUndoableContainer::xfindModifiedLink (XIO* point, juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId,
                                              int destinationIndex)
{
    const int direction = point != nullptr ? point->XgetDirection() : -1;
    if (direction != XIO::XOUTPUT && direction != XIO::XINOUT)
    {
        logErrorUndoableContainer (point != nullptr ? "XUndoableContainer::XperformUndoAction: Error modify link object. Inavlid IO type. Abort undo"
                                   : "XUndoableContainer::XperformUndoAction: Error modify link object. Abort undo");
        return nullptr;
    }
    auto* component = dynamic_cast<XConnectivityComponent*> (XgetChildByCompID (sourceId));
    auto* source = component == nullptr ? nullptr
                 : direction == XIO::XOUTPUT ? component->XgetOutputPoint (sourceIndex)
                                             : component->XgetInputPoint (sourceIndex);
    if (source == nullptr || source->XgetDirection() != direction)
        return nullptr;
    return direction == XIO::XOUTPUT ? source->XfindOutputLink (destinationId, destinationIndex)
                                     : source->XfindInOutSourceLink (destinationId, destinationIndex);
}

// Restores only the route of the live link. When the source component is gone the point stays
// null, and xfindModifiedLink then logs its own error and returns null, so nothing is changed.
void XUndoableContainer::xundoRoute (const XUndoEntry& entry)
{
    // The point the link starts at, found as a copy's own look-up finds it.
    auto* component = dynamic_cast<XConnectivityComponent*> (XgetChildByCompID (entry.sourceID));
    XIO* point = nullptr;
    if (component == nullptr)
        logErrorUndoableContainer ("XLink::XreObtainSourceDestintaionIOObject: Source Component Not found for ID :"
                                   + juce::String (entry.sourceID));
    else
        point = entry.route.inOut != 0 ? component->XgetInputPoint (entry.sourceIndex) : component->XgetOutputPoint (entry.sourceIndex);
    if (auto* live = xfindModifiedLink (point, entry.sourceID, entry.sourceIndex, entry.destinationID, entry.destinationIndex))
    {
        live->XsetRoute (entry.route);
        live->XsendChangeMessage();
    }
}

// Deletes an object only if the entry owns it and it still carries the mark. Added children are
// not owned and stay in the container. Each entry leaves the stack before its object is deleted,
// so the stack never shows an entry whose object is gone.
void XUndoableContainer::XclearUndoBuffer()
{
    while (! xundoStack.empty())
    {
        auto entry = std::move (xundoStack.back());
        xundoStack.pop_back();
        if (entry != nullptr && entry->owned && entry->object != nullptr && entry->object->XisRemoved())
            delete entry->object;
    }
}

// This can change the stack: a lone group start, such as an undo leaves behind, is dropped so that
// it does not count as something to undo.
bool XUndoableContainer::XisUndoBufferEmpty()
{
    if (xundoStack.empty())
        return true;
    if (xundoStack.size() == 1 && xundoStack.back() != nullptr && xundoStack.back()->action == XUNDO_GROUP_START)
    {
        xundoStack.pop_back();
        return true;
    }
    return false;
}

// Index 0 is the oldest entry. The entry stays the buffer's, so the pointer is good only until
// that entry is undone or cleared.
const XUndoableContainer::XUndoEntry* XUndoableContainer::XgetUndoEntry (int index) const
{
    if (index < 0 || index >= (int) xundoStack.size())
        return nullptr;
    return xundoStack[(size_t) index].get();
}

void XUndoableContainer::xpush (int action, XBaseObject* object, bool owned)
{
    auto entry = std::make_unique<XUndoEntry>();
    entry->action = action;
    entry->object = object;
    entry->owned = owned;
    xundoStack.push_back (std::move (entry));
}

// Returns null unless the top entry is a modification with something recorded in it. The merging
// in the push methods rests on this: whatever else lies on top forces a new entry.
XUndoableContainer::XUndoEntry* XUndoableContainer::xnewestModification() const
{
    if (xundoStack.empty() || xundoStack.back() == nullptr)
        return nullptr;
    auto* newest = xundoStack.back().get();
    const bool holds = newest->object != nullptr || newest->boundsOnly || newest->routeOnly;
    return newest->action == XUNDO_MODIFIED && holds ? newest : nullptr;
}

// Whole copies carry the id in the object, while bounds and route entries keep it in the entry. An
// entry widened to a copy therefore answers from its object.
juce::uint16 XUndoableContainer::xrecordedID (const XUndoEntry& entry)
{
    return entry.object != nullptr ? entry.object->XgetComponentID() : entry.componentID;
}

bool XUndoableContainer::xnewestIsGroupStart() const
{
    return ! xundoStack.empty() && xundoStack.back() != nullptr && xundoStack.back()->action == XUNDO_GROUP_START;
}

void XUndoableContainer::xlogEmptyPush()
{
    logErrorUndoableContainer ("XUndoableContainer::XpushUndoBuffer: Trying to push in empty object. Ignored!");
}
