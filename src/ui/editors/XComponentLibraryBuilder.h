#pragma once
#include "ui/editors/XComponentSelectionDisplay.h"

class XTreeBranchItem;
class XTreeLeafItem;

// How the component library fills its trees from the definition libraries:
// the definition branch (every definition of a library, under its two
// category branches), the category branch (the definitions of one CAT1
// only), the rule of the Lua driver devices and the sorting of a tree.
// Message thread only.
struct XComponentLibraryBuilder
{
    using SearchList = std::vector<std::unique_ptr<XTreeLeafItem>>;

    // The definitions of one library under the parent; CAT1 first or CAT2
    // first; leaving out those whose primary category the exclusion list
    // holds; each with a search leaf in the list when one is given.
    static void addDefinitionBranch (XComponentSelectionDisplay& display, XTreeBranchItem& parent, int libraryKind,
                                     int dragKind, bool cat1First, const juce::StringArray& exclusions,
                                     SearchList* searchList);
    // The definitions of one library whose CAT1 is the category, each with a search leaf.
    static void addCategoryBranch (XComponentSelectionDisplay& display, XTreeBranchItem& parent, int libraryKind,
                                   int dragKind, const juce::String& category, SearchList& searchList);
    // Colours, text, drag state, tooltip and listener of a leaf of a device
    // run by a Lua driver; nothing for other leaves or a driver not found.
    static void applyDriverRule (XComponentSelectionDisplay& display, XTreeLeafItem& leaf, XObjectDefinition* definition,
                                 const juce::String& name);
    // Leaves of each second-level branch, then the children of each
    // first-level branch, then the root's children; branches opened or
    // closed by the flag, the root opened.
    static void sortTree (XTreeBranchItem& root, bool open);
    // The children of a branch, stable: leaves by unsigned display order,
    // branches by order number and then text ignoring case.
    static void sortChildren (juce::TreeViewItem& parent, bool asBranches);

    static XTreeBranchItem* makeBranch (const juce::String& text, int order, int level);
    static XTreeLeafItem* makeLeaf (const juce::String& text, int dragKind, int tooltipId, XObjectDefinition* definition,
                                    juce::uint32 colour, juce::uint32 offColour);
};
