/*
 * Orders tree items by strict "goes before" tests, which compareElements turns into the three-way
 * result the framework's sort needs. The branch ordering falls back on the leaf ordering unless
 * both items are branches. A pair that cannot be compared yields false both ways and so counts as
 * equal.
 */
#include "ui/kit/XTreeItemComparators.h"
#include "definitions/XDragableDefinition.h"
#include "ui/kit/XTreeBranchItem.h"
#include "ui/kit/XTreeLeafItem.h"

bool XTreeLeafItemComparator::operator() (juce::TreeViewItem* a, juce::TreeViewItem* b) const
{
    auto* leafA = dynamic_cast<XTreeLeafItem*> (a);
    auto* leafB = dynamic_cast<XTreeLeafItem*> (b);
    if (leafA == nullptr || leafB == nullptr)
        return false;
    auto* definitionA = leafA->XgetDefinition();
    auto* definitionB = leafB->XgetDefinition();
    // Without two definitions there is no order to compare, and the pair ties.
    if (definitionA == nullptr || definitionB == nullptr)
        return false;
    // Display orders are unsigned: a negative number sorts after every other.
    return (juce::uint32) definitionA->XgetDisplayOrder() < (juce::uint32) definitionB->XgetDisplayOrder();
}

int XTreeLeafItemComparator::compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b) const
{
    // The second test runs only when a does not go first; orders 3 and 3 fail both and give 0.
    return (*this) (a, b) ? -1 : ((*this) (b, a) ? 1 : 0);
}

bool XTreeBranchItemComparator::operator() (juce::TreeViewItem* a, juce::TreeViewItem* b) const
{
    auto* branchA = dynamic_cast<XTreeBranchItem*> (a);
    auto* branchB = dynamic_cast<XTreeBranchItem*> (b);
    // For a branch and a leaf the leaf ordering's cast fails too, so they tie.
    if (branchA == nullptr || branchB == nullptr)
        return XTreeLeafItemComparator {} (a, b);
    if (branchA->XgetOrderNumber() != branchB->XgetOrderNumber())
        return branchA->XgetOrderNumber() < branchB->XgetOrderNumber();
    return branchA->XgetName().compareIgnoreCase (branchB->XgetName()) < 0;
}

int XTreeBranchItemComparator::compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b) const
{
    return (*this) (a, b) ? -1 : ((*this) (b, a) ? 1 : 0);
}
