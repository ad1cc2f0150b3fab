#pragma once

class XTreeLeafItem;

// Receives what tree items report. Items hold their listeners as plain, not
// owned pointers: a listener removes itself (or outlives the items) before it
// is deleted. Items call their listeners from the most recently added to the
// first; a listener may remove itself during its call.
class XTreeItemListener
{
public:
    virtual ~XTreeItemListener() = default;

    // A double-click on a leaf that reports double-clicks: the leaf, its row
    // in the whole tree and its attached object.
    virtual void XtreeLeafItemDoubleClickedHandler (XTreeLeafItem* item, int row, void* object) = 0;

    // A leaf became selected: its row in the whole tree and its attached object.
    virtual void XtreeLeafItemSelectedHandler (int row, void* object) = 0;

    // A payload dropped on a branch that accepts drops: where the framework
    // would insert it among the branch's items, and the payload's object.
    virtual void XtreeBranchItemDroppedHandler (int insertIndex, void* object) = 0;
};
