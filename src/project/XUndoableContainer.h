#pragma once
#include "model/XLink.h"
#include "project/XNamedContainer.h"
#include <deque>
#include <memory>

// A named container that remembers what was done to its children, so that
// the newest user action can be undone. It records additions and removals of
// children and, through XpushUndoBuffer, copies of components (and links)
// taken before they change; a change of nothing but a component's place and
// size (the editors' moves and resizes) is recorded through XpushBoundsUndo
// as the four values alone, without a copy, and the new route of a link
// whose ends moved with them through XpushRouteUndo. Entries are grouped: each group
// starts with a group-start entry; an editor that changes several objects
// holds one group open with XbeginUndoGroup / XendUndoGroup.
// XperformUndoAction reverses the newest group; there is no redo and no depth
// limit.
//
// Nothing is recorded while the container loads or undoes. Objects the buffer
// holds carry the held mark, so that removing them does not delete them; the
// buffer owns removed objects and copies and deletes what it no longer uses.
class XUndoableContainer : public XNamedContainer
{
public:
    enum XUndoAction { XUNDO_ADDED = 1, XUNDO_MODIFIED = 2, XUNDO_REMOVED = 3, XUNDO_GROUP_START = 4 };

    struct XUndoEntry
    {
        int action = 0;
        XBaseObject* object = nullptr;
        bool owned = false;
        // A modification of a component's bounds only: no object, the
        // component id and the bounds before the change.
        bool boundsOnly = false;
        juce::uint16 componentID = 0;
        juce::Rectangle<int> bounds;
        // A modification of a link's route only: no object, the link's
        // component id (above), its ends and the route before the change.
        bool routeOnly = false;
        juce::uint16 sourceID = 0, destinationID = 0;
        int sourceIndex = 0, destinationIndex = 0;
        XLink::XRoute route;
    };

    ~XUndoableContainer() override;

    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    // Removes every child (recorded), then clears the buffer.
    void XremoveAllChildren() override;
    void XsetLoading (bool loading) override { xloading = loading; }

    bool XisUndoable() const override { return true; }
    void XstartUndoGroup() override;
    void XbeginUndoGroup();
    void XendUndoGroup() { xgroupLock = false; }
    void XpushUndoBuffer (int action, XBaseObject* object) override;
    // Records a component before a change of its position and size and of
    // nothing else: a modification entry holding the bounds, which undo puts
    // back (the component then sends its change message). It follows the
    // rules of a modification: nothing while loading or undoing, nothing when
    // the newest entry already records the component. A later modification of
    // the same component right behind it widens it to a whole copy (taken then,
    // with these bounds), so the entry still holds the state before the run.
    void XpushBoundsUndo (XSizableComponent* component);
    // The same for a link whose route alone changes (its ends moved with
    // their components): undo finds the live link by its ends, as for a
    // copy, and puts the route back. A link owned by another container is
    // recorded as a whole copy.
    void XpushRouteUndo (XLink* link);
    void XperformUndoAction();
    void XclearUndoBuffer();
    // True when empty, or when only a group start is left (which is dropped).
    bool XisUndoBufferEmpty();

    bool XisLoading() const override { return xloading; }
    bool XisUndoing() const override { return xundoing; }
    int XgetUndoEntryCount() const { return (int) xundoStack.size(); }
    const XUndoEntry* XgetUndoEntry (int index) const;

private:
    void xpush (int action, XBaseObject* object, bool owned);
    // Reverses one link entry: removes an added link, restores a modified one, re-attaches a removed one.
    void xundoLink (int action, XLink* link);
    void xundoRoute (const XUndoEntry& entry);
    // The live link a modification entry names, found from its source point; null (logged) when there is none.
    XLink* xfindModifiedLink (XIO* point, juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId,
                              int destinationIndex);
    bool xnewestIsGroupStart() const;
    // The newest entry when it is a modification that holds a copy, bounds or a route.
    XUndoEntry* xnewestModification() const;
    // The component id of what a modification entry records.
    static juce::uint16 xrecordedID (const XUndoEntry& entry);
    // A copy of the object through the factory, or none (logged).
    static XBaseObject* xcopyOf (XBaseObject* object);
    static void xlogEmptyPush();

    std::deque<std::unique_ptr<XUndoEntry>> xundoStack;
    bool xundoing = false;
    bool xgroupLock = false;
    bool xloading = false;
};
