#pragma once
#include "project/XNamedContainer.h"

class XLink;
#include <deque>
#include <memory>

// A named container that remembers what was done to its children, so that
// the newest user action can be undone. It records additions and removals of
// children and, through XpushUndoBuffer, copies of components (and links)
// taken before they change; a change of nothing but a component's place and
// size (the editors' moves and resizes) is recorded through XpushBoundsUndo
// as the four values alone, without a copy. Entries are grouped: each group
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
    bool xnewestIsGroupStart() const;
    // The newest entry when it is a modification that holds a copy or bounds.
    XUndoEntry* xnewestModification() const;
    // A copy of the object through the factory, or none (logged).
    static XBaseObject* xcopyOf (XBaseObject* object);
    static void xlogEmptyPush();

    std::deque<std::unique_ptr<XUndoEntry>> xundoStack;
    bool xundoing = false;
    bool xgroupLock = false;
    bool xloading = false;
};
