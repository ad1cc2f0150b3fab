#pragma once

namespace juce { class TreeViewItem; }

// The two orderings with which an owner sorts a branch's children, e.g.
//     XTreeBranchItemComparator byOrder;
//     branch->sortSubItems (byOrder);
// Each says whether a goes before b; items that neither puts first may end up
// in any order.

// Leaves by the display order of their attached draggable definitions: true
// only when both are leaves with such a definition and a's is the smaller. A
// leaf without one (no object, or an object that is not such a definition) is
// never put first.
struct XTreeLeafItemComparator
{
    bool operator() (juce::TreeViewItem* a, juce::TreeViewItem* b) const;
    // The form the framework's sort calls: -1 when a goes first, 1 when b
    // does, else 0.
    int compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b) const;
};

// Branches by order number, then by name without regard to case; when not
// both are branches, the leaf ordering decides.
struct XTreeBranchItemComparator
{
    bool operator() (juce::TreeViewItem* a, juce::TreeViewItem* b) const;
    int compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b) const;
};
