/*
 * Fills trees from the definition libraries and sorts them. The two add methods walk a library's
 * id list, drop what the filters refuse, resolve the categories to labels, find or make the
 * branches and hang a leaf there. The leaf then passes through applyDriverRule, which may change
 * its text, colours, tooltip and listener. Where a search list is in use, a second leaf is made
 * for it, because a tree item can sit under one parent at a time. Adding does not sort, so a
 * caller runs sortTree or sortChildren once a tree has its contents.
 */
#include "ui/editors/XComponentLibraryBuilder.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XCategoryTables.h"
#include "core/app/XEditionBrand.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/lua/XLuaDriverInstallState.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XTreeBranchItem.h"
#include "ui/kit/XTreeItemComparators.h"
#include "ui/kit/XTreeLeafItem.h"
#include <algorithm>

namespace
{
    constexpr int kDSPModuleLibrary = 9;
    constexpr int kDragTooltip = 9;
    constexpr int kNotInstalledTooltip = 211;
    constexpr int kInstallingTooltip = 212;
    constexpr int kNotInstalledText = 925;
    constexpr int kLoadingText = 744;
    constexpr int kLuaDriverType = 1;

    const juce::String superUserCategory ("SUPER_USER");

    bool superUserOn() { return XSystemSettings::XgetSystemSettings().superUser.load(); }

    // The region and OEM filters of a maker definition; exactOEM is the
    // category branch's comparison. True when the definition stays.
    bool passesMakerFilters (const XObjectDefinition& definition, bool exactOEM)
    {
        // Region and OEM are properties of maker definitions, so other definitions pass untested.
        // Super user mode skips both filters.
        auto* maker = dynamic_cast<const XManufacturerDefinition*> (&definition);
        if (maker == nullptr || superUserOn())
            return true;

        // Region 0 switches the region filter off. An index outside the name list gives an empty
        // name, which switches it off too instead of hiding every maker that names a region.
        const int region = XSystemSettings::XgetSystemSettings().region.load();
        const auto& regions = XSystemSettings::XgetRegionNames();
        const auto regionName = juce::isPositiveAndBelow (region, regions.size()) ? regions[region] : juce::String();
        // The maker's text is searched for the current region's name, so a text naming several
        // regions passes for each of them. An empty text or "All" passes everywhere.
        const auto& regionText = maker->XgetRegion();
        if (region != 0 && regionText.isNotEmpty() && regionText != "All" && regionName.isNotEmpty()
            && ! regionText.contains (regionName))
            return false;

        // The OEM test is reached only after the region test has passed; no OEM text or "OEM_ALL"
        // means that the definition stays for every brand.
        const auto& oem = maker->XgetOEM();
        const auto brand = XEditionBrand::XgetEditionBrandText();
        if (oem.isEmpty() || oem == "OEM_ALL")
            return true;
        // The exact comparison refuses a definition with an OEM text when the brand is empty,
        // while the loose one below accepts it. With the text "A,B" and the brand "A", the exact
        // comparison refuses and the loose one accepts.
        if (exactOEM)
            return oem == brand;
        return brand.isEmpty() || oem.contains (brand);
    }

    // The direct child branch of the text, made (level and order given) and appended when absent.
    XTreeBranchItem& childBranch (XTreeBranchItem& parent, const XCategoryLabel& label, int level)
    {
        // An unresolved label adds no level: the parent itself is returned and the leaf lands one
        // level higher.
        if (! label.resolved)
            return parent;
        // Branches are matched by their shown text, not by category key, so two categories with
        // the same label share one branch. That branch keeps the order number of whichever came
        // first.
        const auto text = label.XgetLabelText();
        for (int i = 0; i < parent.getNumSubItems(); ++i)
            if (auto* branch = dynamic_cast<XTreeBranchItem*> (parent.getSubItem (i)))
                if (branch->XgetName() == text)
                    return *branch;
        auto* made = XComponentLibraryBuilder::makeBranch (text, label.order, level);
        // The parent owns the branch from here and deletes it with its other children.
        parent.addSubItem (made);
        return *made;
    }

    juce::String searchText (XObjectDefinition& definition)
    {
        // Search leaves carry the maker in their text, so a search for the maker also finds its
        // devices: maker "Acme" and name "X1" give "Acme - X1".
        if (auto* maker = dynamic_cast<XManufacturerDefinition*> (&definition))
            if (maker->XgetManufacturer().isNotEmpty())
                return maker->XgetManufacturer() + " - " + definition.XgetName();
        return definition.XgetName();
    }

    // Whether a goes before b among a branch's children.
    bool before (juce::TreeViewItem* a, juce::TreeViewItem* b, bool asBranches)
    {
        // The branch order applies only when both items are branches. A mixed pair falls to the
        // leaf order even when asBranches is set, which happens where leaves hang beside branches
        // because a category label did not resolve.
        auto* branchA = dynamic_cast<XTreeBranchItem*> (a);
        auto* branchB = dynamic_cast<XTreeBranchItem*> (b);
        if (asBranches && branchA != nullptr && branchB != nullptr)
            return XTreeBranchItemComparator {} (a, b);
        return XTreeLeafItemComparator {} (a, b);
    }
}

// The caller owns the returned branch until it is added to a parent item or put into a smart
// pointer.
XTreeBranchItem* XComponentLibraryBuilder::makeBranch (const juce::String& text, int order, int level)
{
    auto* branch = new XTreeBranchItem();
    branch->XsetName (text);
    branch->XsetOrderNumber (order);
    branch->XsetLevel (level);
    return branch;
}

// Ownership works as in makeBranch: the leaf goes either to a parent item or into a search list.
// The definition is handed over as a plain pointer.
XTreeLeafItem* XComponentLibraryBuilder::makeLeaf (const juce::String& text, int dragKind, int tooltipId,
                                                   XObjectDefinition* definition, juce::uint32 colour,
                                                   juce::uint32 offColour)
{
    auto* leaf = new XTreeLeafItem (dragKind, tooltipId);
    leaf->XsetName (text);
    leaf->XsetObject (definition);
    leaf->XsetTextColours (juce::Colour (colour), juce::Colour (offColour));
    return leaf;
}

void XComponentLibraryBuilder::addDefinitionBranch (XComponentSelectionDisplay& display, XTreeBranchItem& parent,
                                                    int libraryKind, int dragKind, bool cat1First,
                                                    const juce::StringArray& exclusions, SearchList* searchList)
{
    // Without a manager the tree simply stays as it is.
    auto* manager = XDefinitionLibraryManager::getInstance();
    if (manager == nullptr)
        return;
    const bool editionOne = XUtility::XgetEditionIndex() == 1;
    const auto firmName = XEditionBrand::XgetEditionOneFirmName();

    for (int id : manager->XgetDefinitionIDList (libraryKind))
    {
        auto* definition = manager->XgetDefinition (id);
        if (definition == nullptr || definition->XisHidden())
            continue;
        // These are copies, since the edition rule below may rewrite them. With cat1First false
        // the two categories trade places, and every later test on the primary one then sees CAT2.
        auto primary = cat1First ? definition->XgetCategory1() : definition->XgetCategory2();
        auto secondary = cat1First ? definition->XgetCategory2() : definition->XgetCategory1();
        // A hidden mark in either category drops the definition, whichever of them comes first in
        // the tree.
        if (primary == XCATEGORY_HIDDEN || secondary == XCATEGORY_HIDDEN)
            continue;
        if ((primary == superUserCategory || secondary == superUserCategory) && ! superUserOn())
            continue;
        if (libraryKind == kDSPModuleLibrary)
            if (auto* module = dynamic_cast<XDSPModuleDefinition*> (definition); module != nullptr && module->XisObsolete())
                continue;
        // In edition 1 the firm's own branch level is removed: firm name and "Mixers" become
        // "Mixers" and no second category. This must come before the labels are resolved and the
        // exclusion list is asked, as both work on the shifted values.
        if (editionOne && primary == firmName)
        {
            primary = secondary;
            secondary = {};
        }
        // The loose OEM comparison is used here; addCategoryBranch uses the exact one.
        if (! passesMakerFilters (*definition, false))
            continue;
        const auto labels = XresolveCategories (primary, secondary);
        if (! exclusions.isEmpty() && exclusions.contains (primary))
            continue;

        const auto name = definition->XgetName();
        auto* leaf = makeLeaf (name, dragKind, kDragTooltip, definition, XComponentSelectionDisplay::XLEAF_COLOUR,
                               XComponentSelectionDisplay::XLEAF_OFF_COLOUR);
        // Branches are made only after a definition has passed all the filters, so a category
        // whose definitions are all refused leaves no empty branch. Without a category both
        // references end at the parent and the leaf hangs directly under it.
        auto& first = labels.hasCategory ? childBranch (parent, labels.first, 1) : parent;
        auto& second = labels.hasCategory ? childBranch (first, labels.second, 2) : first;
        second.addSubItem (leaf);
        // This comes after the leaf's own set-up because it overwrites the text and the colours
        // given by makeLeaf.
        applyDriverRule (display, *leaf, definition, name);

        if (searchList != nullptr)
        {
            auto* found = makeLeaf (searchText (*definition), dragKind, kDragTooltip, definition,
                                    XComponentSelectionDisplay::XLEAF_COLOUR, XComponentSelectionDisplay::XLEAF_OFF_COLOUR);
            // The list owns the search leaf; the display only lends it to its search branch while
            // it matches.
            searchList->emplace_back (found);
            applyDriverRule (display, *found, definition, searchText (*definition));
        }
    }
}

// Differs from addDefinitionBranch in its selection: CAT1 must equal the category, the OEM
// comparison is exact, and neither the super user category nor the edition's firm name gets
// special treatment. A search leaf is made for every definition that is added.
void XComponentLibraryBuilder::addCategoryBranch (XComponentSelectionDisplay& display, XTreeBranchItem& parent,
                                                  int libraryKind, int dragKind, const juce::String& category,
                                                  SearchList& searchList)
{
    auto* manager = XDefinitionLibraryManager::getInstance();
    if (manager == nullptr)
        return;

    for (int id : manager->XgetDefinitionIDList (libraryKind))
    {
        auto* definition = manager->XgetDefinition (id);
        if (definition == nullptr || definition->XisHidden())
            continue;
        // References are enough here, as nothing below rewrites the categories.
        const auto& primary = definition->XgetCategory1();
        const auto& secondary = definition->XgetCategory2();
        if (primary != category || secondary == XCATEGORY_HIDDEN)
            continue;
        if (libraryKind == kDSPModuleLibrary)
            if (auto* module = dynamic_cast<XDSPModuleDefinition*> (definition); module != nullptr && module->XisObsolete())
                continue;
        if (! passesMakerFilters (*definition, true))
            continue;
        const auto labels = XresolveCategories (primary, secondary);

        const auto name = definition->XgetName();
        auto* leaf = makeLeaf (name, dragKind, kDragTooltip, definition, XComponentSelectionDisplay::XLEAF_COLOUR,
                               XComponentSelectionDisplay::XLEAF_OFF_COLOUR);
        // No test of hasCategory is needed: childBranch hands back its parent for a label that is
        // not resolved.
        auto& first = childBranch (parent, labels.first, 1);
        auto& second = childBranch (first, labels.second, 2);
        second.addSubItem (leaf);
        applyDriverRule (display, *leaf, definition, name);

        auto* found = makeLeaf (searchText (*definition), dragKind, kDragTooltip, definition,
                                XComponentSelectionDisplay::XLEAF_COLOUR, XComponentSelectionDisplay::XLEAF_OFF_COLOUR);
        searchList.emplace_back (found);
        applyDriverRule (display, *found, definition, searchText (*definition));
    }
}

// Puts the leaf into one of three states: driver absent, being installed, or present. The text is
// built from the name passed in and not from the leaf's current text, so applying the rule again
// does not pile up suffixes.
void XComponentLibraryBuilder::applyDriverRule (XComponentSelectionDisplay& display, XTreeLeafItem& leaf,
                                                XObjectDefinition* definition, const juce::String& name)
{
    // The cast gives null for a null definition as well as for other kinds, and such a leaf keeps
    // what makeLeaf gave it.
    auto* device = dynamic_cast<XDorvanDeviceDefinition*> (definition);
    if (device == nullptr || device->XgetCtlDriverType() != kLuaDriverType)
        return;
    auto* manager = XDefinitionLibraryManager::getInstance();
    auto* driver = manager != nullptr ? manager->XgetLuaDeviceDriverDefinition (device->XgetCtlProtocolID()) : nullptr;
    if (driver == nullptr)
        return;

    leaf.XsetTextColours (juce::Colour (XComponentSelectionDisplay::XLEAF_COLOUR),
                          juce::Colour (XComponentSelectionDisplay::XDRIVER_OFF_COLOUR));
    // A running installation takes precedence over a driver file that is already present, so a
    // driver being replaced shows as loading and stays disabled.
    const bool installing = XLuaDriverInstallState::XisDriverBeingInstalled (driver->XgetID());
    const bool installed = driver->XgetDriverFilePresent() != 0;
    if (! installing && ! installed)
    {
        leaf.XsetName (name + XgetUIText (kNotInstalledText));
        leaf.XsetItemEnabled (false);
        // An absent driver is the one state in which the disabled leaf reacts to a double click
        // and reports to the display.
        leaf.XsetDoubleClickEnabled (true);
        // Removing first keeps the display from being registered twice when the rule runs again on
        // the same leaf.
        leaf.XremoveListener (&display);
        leaf.XaddListener (&display);
        leaf.XsetTooltipTextId (kNotInstalledTooltip);
        return;
    }
    if (installing)
    {
        leaf.XsetName (name + " - " + XgetUIText (kLoadingText));
        leaf.XsetItemEnabled (false);
        leaf.XsetTooltipTextId (kInstallingTooltip);
    }
    else
    {
        leaf.XsetName (name);
        leaf.XsetItemEnabled (true);
        leaf.XsetTooltipTextId (kDragTooltip);
    }
    // Shared by the installing and the installed state: both undo the double click and the
    // listener that an earlier "not installed" state may have set.
    leaf.XsetDoubleClickEnabled (false);
    leaf.XremoveListener (&display);
}

void XComponentLibraryBuilder::sortChildren (juce::TreeViewItem& parent, bool asBranches)
{
    // The order is worked out on a separate list of pointers, then the children are taken off and
    // put back in that order.
    std::vector<juce::TreeViewItem*> children;
    for (int i = 0; i < parent.getNumSubItems(); ++i)
        children.push_back (parent.getSubItem (i));
    std::stable_sort (children.begin(), children.end(),
                      [asBranches] (juce::TreeViewItem* a, juce::TreeViewItem* b) { return before (a, b, asBranches); });
    // The false argument detaches the items without deleting them; deleting would leave the list
    // above full of dangling pointers. Running backwards keeps the remaining indices valid.
    for (int i = parent.getNumSubItems(); --i >= 0;)
        parent.removeSubItem (i, false);
    for (auto* child : children)
        parent.addSubItem (child);
}

void XComponentLibraryBuilder::sortTree (XTreeBranchItem& root, bool open)
{
    // Works from the inside out over the two category levels that the add methods can make. Leaves
    // hanging directly under the root or a first-level branch are reordered along with the
    // branches beside them.
    for (int i = 0; i < root.getNumSubItems(); ++i)
        if (auto* first = dynamic_cast<XTreeBranchItem*> (root.getSubItem (i)))
        {
            for (int j = 0; j < first->getNumSubItems(); ++j)
                if (auto* second = dynamic_cast<XTreeBranchItem*> (first->getSubItem (j)))
                {
                    sortChildren (*second, false);
                    second->setOpen (open);
                }
            sortChildren (*first, true);
            first->setOpen (open);
        }
    sortChildren (root, true);
    // The root is opened whatever the flag says, so that the first level can be seen even in a
    // tree that starts closed.
    root.setOpen (true);
}
