#pragma once
#include "project/XNamedContainer.h"

class XLink;
#include <deque>
#include <memory>

// A named container that remembers what was done to its children, so that
// the newest user action can be undone. It records additions and removals of
// children and, through XpushUndoBuffer, copies of components (and links)
// taken before they change. Entries are grouped: each group starts with a
// group-start entry; an editor that changes several objects holds one group
// open with XbeginUndoGroup / XendUndoGroup. XperformUndoAction reverses the
// newest group; there is no redo and no depth limit.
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
    static void xlogEmptyPush();

    std::deque<std::unique_ptr<XUndoEntry>> xundoStack;
    bool xundoing = false;
    bool xgroupLock = false;
    bool xloading = false;
};
