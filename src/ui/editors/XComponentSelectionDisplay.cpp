/*
 * Shows one of several component trees in a single tree view, chosen by the display mode, and
 * replaces it with a branch of matches while the user searches. The constructor builds the trees
 * through XComponentLibraryBuilder, together with search lists that own a second set of leaves. A
 * search lends matching leaves from the current mode's list to the search branch, so they must be
 * detached before a list is cleared or destroyed. Mode, organise choice and search flag together
 * decide which root is shown. Open branches are kept in the system settings as text paths.
 */
#include "ui/editors/XComponentSelectionDisplay.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XCategoryTables.h"
#include "core/util/XUtility.h"
#include "project/XProjectPresetContainer.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XComponentLibraryBuilder.h"
#include "ui/kit/XTreeBranchItem.h"
#include "ui/kit/XTreeLeafItem.h"

namespace
{
    using B = XComponentLibraryBuilder;

    // Library kinds of the definition libraries.
    constexpr int kPanelControls = 5, kDSPModules = 9, kCTLModules = 10, kSystemComponents = 11, kDevices = 13,
                  kThirdPartyControls = 14, kGenericControls = 15;

    // Used when no state has been saved for the manufacturer tree. Each pair of parentheses names
    // one open branch by its path of shown texts, in the form that collectOpenState writes.
    const juce::String defaultSystemState ("(Devices->Bernow)(Devices)(Other System Components)");

    // The second system tree, organised by type, exists in editions 0 and 7 only; elsewhere its
    // root stays null.
    bool hasTypeTree()
    {
        const int edition = XUtility::XgetEditionIndex();
        return edition == 0 || edition == 7;
    }

    // The branch and its descendants down to level 3, path texts joined by "->".
    void collectOpenState (juce::TreeViewItem& item, const juce::String& path, int level, juce::String& out)
    {
        for (int i = 0; i < item.getNumSubItems(); ++i)
            if (auto* branch = dynamic_cast<XTreeBranchItem*> (item.getSubItem (i)))
            {
                // The root's own name is not part of the path, so the first level starts with the
                // bare branch text.
                const auto own = path.isEmpty() ? branch->XgetName() : path + "->" + branch->XgetName();
                // Children are written before their parent: an open "Devices" with an open "A"
                // inside gives "(Devices->A)(Devices)". The descent does not depend on the branch
                // being open, so open branches inside a closed one are recorded too.
                if (level < 3)
                    collectOpenState (*branch, own, level + 1, out);
                if (branch->isOpen())
                    out << "(" << own << ")";
            }
    }

    void restoreOpenState (juce::TreeViewItem& item, const juce::String& path, int level, const juce::String& state)
    {
        for (int i = 0; i < item.getNumSubItems(); ++i)
            if (auto* branch = dynamic_cast<XTreeBranchItem*> (item.getSubItem (i)))
            {
                const auto own = path.isEmpty() ? branch->XgetName() : path + "->" + branch->XgetName();
                // The parentheses make the match cover a whole path: "(Devices)" is not found in
                // "(Devices->A)". A branch that the text does not name is closed, so an empty text
                // closes everything down to level 3, while the starting item itself is left alone.
                branch->setOpen (state.contains ("(" + own + ")"));
                if (level < 3)
                    restoreOpenState (*branch, own, level + 1, state);
            }
    }

    void prepareButton (juce::TextButton& button, int textId, int tooltipId, juce::Button::Listener* listener)
    {
        button.setButtonText (XgetUIText (textId));
        button.setTooltip (XgetDeviceMessageText (tooltipId));
        button.addListener (listener);
    }
}

// The order of the steps matters. The exclusion lists and the search branch must be ready before
// XfillSystemTrees uses them, each tree must be filled before its open state is restored, and the
// tree view must exist before setSize leads to resized.
XComponentSelectionDisplay::XComponentSelectionDisplay()
{
    setName ("XComponentSelectionDisplay");

    // 1. Children, exclusion lists, level colours, the tree view.
    XfillCategoryExclusionLists();
    // The level colours are set through a static call, so they belong to the branch class and not
    // to this display.
    for (int level = 0; level < 3; ++level)
        XTreeBranchItem::XsetTextColour (level, juce::Colour (0xff262626));
    XTreeBranchItem::XsetTextColour (3, juce::Colour (0xff323232));
    xtreeView = std::make_unique<juce::TreeView> ("ComponentTree");
    xtreeView->setIndentSize (10);
    xtreeView->setColour (juce::TreeView::backgroundColourId, juce::Colour (XBACKGROUND_COLOUR));
    addAndMakeVisible (*xtreeView);

    xsearchLabel.setText (XgetUIText (586), juce::dontSendNotification);
    xsearchLabel.setFont (juce::Font (12.0f));
    xsearchLabel.setColour (juce::Label::textColourId, juce::Colour (XSEARCH_IDLE_COLOUR));
    addAndMakeVisible (xsearchLabel);
    xsearchBox.setFont (juce::Font (12.0f));
    xsearchBox.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xffffffff));
    xsearchBox.setColour (juce::TextEditor::textColourId, juce::Colour (0xff323232));
    xsearchBox.setTooltip (XgetDeviceMessageText (7));
    xsearchBox.addListener (this);
    addAndMakeVisible (xsearchBox);
    prepareButton (xdoneButton, 219, 8, this);
    // Added without being shown; xenterSearching makes it visible.
    addChildComponent (xdoneButton);
    prepareButton (xbyManufacturerButton, 642, 15, this);
    prepareButton (xbyTypeButton, 643, 16, this);
    // Both organise buttons stay hidden until xupdateOrganiseButtons finds system mode in an
    // edition with the type tree.
    addChildComponent (xbyManufacturerButton);
    addChildComponent (xbyTypeButton);

    // 2. The search branch, "Devices" and "Other System Components".
    xsearchBranch.reset (B::makeBranch (XgetUIText (584), 0, 0));
    // Plain pointers to branches that the system root owns once they are added to it below.
    // XfillSystemTrees empties them but does not delete them, so the pointers last as long as the
    // root.
    xdevicesBranch = B::makeBranch (XgetUIText (644), 0, 1);
    xotherSystemBranch = B::makeBranch (XgetUIText (645), 0, 1);

    // 3. The system trees.
    xsystemRoot.reset (B::makeBranch (XgetUIText (39), 0, 0));
    xsystemRoot->addSubItem (xotherSystemBranch);
    xsystemRoot->addSubItem (xdevicesBranch);
    // Code that touches this root tests it for null, since most editions go without it.
    if (hasTypeTree())
        xsystemTypeRoot.reset (B::makeBranch (XgetUIText (39), 0, 0));

    // 4. Their contents and open states.
    XfillSystemTrees();
    auto& settings = XSystemSettings::XgetSystemSettings();
    const auto brand = settings.halvorinBrandTree.get();
    // The restore sets the state of branches that exist at that moment, which is why it follows
    // the filling. Only this tree has a default; an empty text for the type tree leaves its
    // branches closed.
    XrestoreTreeOpenState (xsystemRoot.get(), brand.isEmpty() ? defaultSystemState : brand);
    if (xsystemTypeRoot != nullptr)
        XrestoreTreeOpenState (xsystemTypeRoot.get(), settings.halvorinTypeTree.get());

    const auto& none = XgetCategoryNoExclusionList();
    // 5. DSP modules, with the drawing elements of the system components.
    xdspRoot.reset (B::makeBranch (XgetUIText (61), 0, 0));
    auto& dspSearch = xsearchLists[(int) XTree::dsp];
    B::addDefinitionBranch (*this, *xdspRoot, kDSPModules, XDRAG_DSP_MODULE, true, none, &dspSearch);
    // These leaves keep the drag kind of the system components although they stand in the module
    // tree, so a drop can tell the two libraries apart.
    B::addCategoryBranch (*this, *xdspRoot, kSystemComponents, XDRAG_SYSTEM_COMPONENT, XCATEGORY_DRAWING_ELEMENTS, dspSearch);
    // Sorted once after both libraries are in, because adding does not keep an order. The true
    // flag opens the branches, but step 9 overrides that.
    B::sortTree (*xdspRoot, true);

    // 6. Control-logic modules, likewise.
    xcontrolLogicRoot.reset (B::makeBranch (XgetUIText (716), 0, 0));
    auto& ctlSearch = xsearchLists[(int) XTree::controlLogic];
    B::addDefinitionBranch (*this, *xcontrolLogicRoot, kCTLModules, XDRAG_CTL_MODULE, true, none, &ctlSearch);
    B::addCategoryBranch (*this, *xcontrolLogicRoot, kSystemComponents, XDRAG_SYSTEM_COMPONENT,
                          XCATEGORY_DRAWING_ELEMENTS, ctlSearch);
    B::sortTree (*xcontrolLogicRoot, true);

    // 7. Panel controls, then their "Project Presets" branch.
    xpanelControlRoot.reset (B::makeBranch (XgetUIText (71), 0, 0));
    auto& panelSearch = xsearchLists[(int) XTree::panelControl];
    // Three libraries go into one root and one search list. Categories whose labels have the same
    // text share a branch across the libraries, while the drag kind still tells the leaves apart.
    B::addDefinitionBranch (*this, *xpanelControlRoot, kPanelControls, XDRAG_PANEL_CONTROL, true, none, &panelSearch);
    B::addDefinitionBranch (*this, *xpanelControlRoot, kThirdPartyControls, XDRAG_THIRD_PARTY_CONTROL, true, none,
                            &panelSearch);
    B::addDefinitionBranch (*this, *xpanelControlRoot, kGenericControls, XDRAG_GENERIC_CONTROL, true, none, &panelSearch);
    B::sortTree (*xpanelControlRoot, true);
    xpanelPresetBranch = B::makeBranch (XgetUIText (625), 0, 1);
    // Added after the sort so that it stays behind the category branches. It is empty until
    // XpresetContainerChanged fills it, and the panel control root owns it.
    xpanelControlRoot->addSubItem (xpanelPresetBranch);

    // 8. The preset tree and the Lua UI tree.
    xpresetRoot.reset (B::makeBranch (XgetUIText (625), 0, 0));
    xluaUIRoot.reset (B::makeBranch ("Lua UI Components", 0, 0));
    auto& luaSearch = xsearchLists[(int) XTree::luaUI];
    B::addDefinitionBranch (*this, *xluaUIRoot, kPanelControls, XDRAG_PANEL_CONTROL, true, none, &luaSearch);
    // The generic controls appear here a second time with a drag kind of their own, so the same
    // definition is dragged differently from this tree than from the panel control tree.
    B::addDefinitionBranch (*this, *xluaUIRoot, kGenericControls, XDRAG_LUA_UI_CONTROL, true, none, &luaSearch);
    B::sortTree (*xluaUIRoot, true);

    // 9. Layout, mode 0, the saved open states.
    xdisplayMode = 0;
    // These replace the open branches left by sortTree. A tree with no saved text therefore ends
    // with its branches closed under an open root. The Lua UI tree is not restored and stays open.
    XrestoreTreeOpenState (xdspRoot.get(), settings.dspTree.get());
    XrestoreTreeOpenState (xpanelControlRoot.get(), settings.controlTree.get());
    XrestoreTreeOpenState (xcontrolLogicRoot.get(), settings.ctlTree.get());
    setSize (250, 400);
}

XComponentSelectionDisplay::~XComponentSelectionDisplay()
{
    // Takes this display off the container's listeners, so that no notice reaches it after its
    // destruction.
    XsetPresetContainer (nullptr);
    // The tree view does not own its root item, so it has to let go of it before the roots are
    // destroyed.
    xtreeView->setRootItem (nullptr);
    // Must come before the lists are cleared. A leaf still under the search branch would be
    // deleted by the list and again by the branch.
    xdetachSearchResults();
    for (auto& list : xsearchLists)
        list.clear();
    xsearchBox.removeListener (this);
    for (auto* button : { &xdoneButton, &xbyManufacturerButton, &xbyTypeButton })
        button->removeListener (this);
}

// For the system tree this is the manufacturer root, even while the display shows the tree by
// type.
XTreeBranchItem* XComponentSelectionDisplay::XgetRoot (XTree tree) const
{
    switch (tree)
    {
        case XTree::system: return xsystemRoot.get();
        case XTree::dsp: return xdspRoot.get();
        case XTree::controlLogic: return xcontrolLogicRoot.get();
        case XTree::panelControl: return xpanelControlRoot.get();
        case XTree::preset: return xpresetRoot.get();
        case XTree::luaUI: return xluaUIRoot.get();
        case XTree::numTrees: break;
    }
    return nullptr;
}

const std::vector<std::unique_ptr<XTreeLeafItem>>& XComponentSelectionDisplay::XgetSearchList (XTree tree) const
{
    // Clamped into the array, so numTrees gives the last list instead of reading past the end.
    return xsearchLists[juce::jlimit (0, (int) XTree::numTrees - 1, (int) tree)];
}

void XComponentSelectionDisplay::xdetachSearchResults()
{
    // The leaves are detached but not deleted, since the search lists own them. Running backwards
    // keeps the remaining indices valid.
    for (int i = xsearchBranch->getNumSubItems(); --i >= 0;)
        xsearchBranch->removeSubItem (i, false);
}

// --- the system trees -----------------------------------------------------------------------------

void XComponentSelectionDisplay::XfillSystemTrees()
{
    auto& systemSearch = xsearchLists[(int) XTree::system];
    // The search branch has to give back its borrowed leaves before the list that owns them is
    // cleared.
    xdetachSearchResults();
    systemSearch.clear();
    // Deletes the contents but keeps the two branch objects, so the member pointers stay valid.
    // The open states of the deleted inner branches go with them; the constructor restores the
    // saved ones after this call.
    xdevicesBranch->clearSubItems();
    xotherSystemBranch->clearSubItems();
    if (xsystemTypeRoot != nullptr)
        xsystemTypeRoot->clearSubItems();

    const auto& exclusions = XgetCategoryExclusionList();
    B::addDefinitionBranch (*this, *xdevicesBranch, kDevices, XDRAG_DEVICE, true, exclusions, &systemSearch);
    B::addDefinitionBranch (*this, *xdevicesBranch, kSystemComponents, XDRAG_SYSTEM_COMPONENT, true, exclusions,
                            &systemSearch);
    // Two libraries times three categories make six passes, all into the one branch. Matching
    // labels from both libraries end up in a common sub-branch, and the drag kind follows the
    // library.
    for (int library : { kDevices, kSystemComponents })
        for (const auto& category : { XCATEGORY_DRAWING_ELEMENTS, XCATEGORY_IMAGE_ELEMENTS, XCATEGORY_USER_DEFINED })
            B::addCategoryBranch (*this, *xotherSystemBranch, library,
                                  library == kDevices ? XDRAG_DEVICE : XDRAG_SYSTEM_COMPONENT, category, systemSearch);

    B::sortChildren (*xdevicesBranch, true);
    for (auto* branch : { xdevicesBranch, xotherSystemBranch })
    {
        // Sorts from the inside out like sortTree, but leaves the open flags of the inner branches
        // alone.
        for (int i = 0; i < branch->getNumSubItems(); ++i)
            if (auto* first = dynamic_cast<XTreeBranchItem*> (branch->getSubItem (i)))
            {
                for (int j = 0; j < first->getNumSubItems(); ++j)
                    if (auto* second = dynamic_cast<XTreeBranchItem*> (first->getSubItem (j)))
                        B::sortChildren (*second, false);
                B::sortChildren (*first, true);
            }
        B::sortChildren (*branch, true);
    }
    // Both children were made with order number 0, so their texts decide: "Devices" comes before
    // "Other System Components" although it was added second.
    B::sortChildren (*xsystemRoot, true);
    xsystemRoot->setOpen (true);

    if (xsystemTypeRoot != nullptr)
    {
        const auto& none = XgetCategoryNoExclusionList();
        // The same definitions again with CAT2 as the outer level. No search list is passed
        // because system mode searches one list for both arrangements; passing it would make every
        // match appear twice.
        B::addDefinitionBranch (*this, *xsystemTypeRoot, kDevices, XDRAG_DEVICE, false, none, nullptr);
        B::addDefinitionBranch (*this, *xsystemTypeRoot, kSystemComponents, XDRAG_SYSTEM_COMPONENT, false, none, nullptr);
        B::sortTree (*xsystemTypeRoot, false);
    }
}

// --- presets --------------------------------------------------------------------------------------

void XComponentSelectionDisplay::XsetPresetContainer (XProjectPresetContainer* presets)
{
    // Leaves the previous container before the pointer is replaced, otherwise that container would
    // go on notifying this display.
    if (xpresets != nullptr)
        xpresets->XremovePresetListener (this);
    xpresets = presets;
    if (presets == nullptr)
        return;
    // Fills the preset branches at once instead of waiting for the container's first notice.
    XpresetContainerChanged (presets);
    // Removing before adding keeps a single registration if this display is already on the
    // container's list.
    presets->XremovePresetListener (this);
    presets->XaddPresetListener (this);
}

void XComponentSelectionDisplay::XpresetContainerChanged (XProjectPresetContainer* container)
{
    if (xpanelPresetBranch == nullptr || xpresetRoot == nullptr)
        return;
    // Both branches are rebuilt from nothing on each notice. The presets are read from the stored
    // container; the argument only affects the colour of the placeholder.
    xpanelPresetBranch->clearSubItems();
    xpresetRoot->clearSubItems();

    bool any = false;
    if (xpresets != nullptr)
        for (int id = 0; id < XProjectPresetContainer::kNumPresets; ++id)
        {
            // Ids without a preset and presets without a name are passed over, so they get no leaf
            // and do not count as present.
            auto* preset = xpresets->XgetPresetByID (id);
            if (preset == nullptr || preset->XgetName().isEmpty())
                continue;
            any = true;
            // One preset needs two leaves, since an item can have only one parent. The leaf in the
            // panel control tree gets a prefix to its name and a different tooltip.
            for (auto* branch : { xpanelPresetBranch, xpresetRoot.get() })
            {
                const bool panel = branch == xpanelPresetBranch;
                auto* leaf = new XTreeLeafItem (XDRAG_PRESET, panel ? 14 : 33);
                leaf->XsetName (panel ? XgetUIText (626) + preset->XgetName() : preset->XgetName());
                leaf->XsetObject (static_cast<void*> (preset));
                leaf->XsetTextColours (juce::Colour (XLEAF_COLOUR), juce::Colour (XPRESET_OFF_COLOUR));
                branch->addSubItem (leaf);
            }
        }

    // With no named preset each branch gets one placeholder leaf of drag kind XDRAG_NONE, so that
    // neither is left empty.
    if (! any)
        for (auto* branch : { xpanelPresetBranch, xpresetRoot.get() })
        {
            auto* leaf = new XTreeLeafItem (XDRAG_NONE, 13);
            leaf->XsetName (XgetUIText (316));
            leaf->XsetTextColours (juce::Colour (container != nullptr ? XLEAF_OFF_COLOUR : XLEAF_COLOUR),
                                   juce::Colour (XPRESET_OFF_COLOUR));
            branch->addSubItem (leaf);
        }
    xpanelPresetBranch->setOpen (true);
    xpresetRoot->setOpen (true);
}

// --- open states ----------------------------------------------------------------------------------

juce::String XComponentSelectionDisplay::XgetTreeOpenState (juce::TreeViewItem* root)
{
    juce::String state;
    // A null root gives an empty text, as happens for the type tree in editions that have none.
    if (root != nullptr)
        collectOpenState (*root, {}, 1, state);
    return state;
}

void XComponentSelectionDisplay::XrestoreTreeOpenState (juce::TreeViewItem* root, const juce::String& state)
{
    if (root != nullptr)
        restoreOpenState (*root, {}, 1, state);
}

void XComponentSelectionDisplay::XsaveTreeStates()
{
    auto& settings = XSystemSettings::XgetSystemSettings();
    // Five trees are kept; the preset tree and the Lua UI tree are not saved. The paths are made
    // of shown texts, so a state saved under other branch names will not match and those branches
    // come back closed.
    settings.halvorinBrandTree.set (XgetTreeOpenState (xsystemRoot.get()));
    settings.halvorinTypeTree.set (XgetTreeOpenState (xsystemTypeRoot.get()));
    settings.dspTree.set (XgetTreeOpenState (xdspRoot.get()));
    settings.ctlTree.set (XgetTreeOpenState (xcontrolLogicRoot.get()));
    settings.controlTree.set (XgetTreeOpenState (xpanelControlRoot.get()));
}

// --- modes and search -----------------------------------------------------------------------------

std::vector<std::unique_ptr<XTreeLeafItem>>* XComponentSelectionDisplay::xcurrentSearchList()
{
    // Maps modes 1 to 6 to their lists. Any other mode has none, and a search there finds nothing.
    switch (xdisplayMode)
    {
        case 1: return &xsearchLists[(int) XTree::system];
        case 2: return &xsearchLists[(int) XTree::dsp];
        case 3: return &xsearchLists[(int) XTree::controlLogic];
        case 4: return &xsearchLists[(int) XTree::panelControl];
        case 5: return &xsearchLists[(int) XTree::preset];
        case 6: return &xsearchLists[(int) XTree::luaUI];
        default: return nullptr;
    }
}

void XComponentSelectionDisplay::xshowModeRoot()
{
    XTreeBranchItem* root = nullptr;
    bool rootShown = true;
    switch (xdisplayMode)
    {
        case 1:
            // System mode has two possible trees. The manufacturer tree also serves when the type
            // tree does not exist, whatever the organise choice says.
            if (xbyManufacturer || xsystemTypeRoot == nullptr)
            {
                root = xsystemRoot.get();
                // The manufacturer root is hidden, so its two branches appear as the top level.
                rootShown = false;
            }
            else
                root = xsystemTypeRoot.get();
            break;
        case 2: root = xdspRoot.get(); break;
        case 3: root = xcontrolLogicRoot.get(); break;
        case 4: root = xpanelControlRoot.get(); break;
        case 5: root = xpresetRoot.get(); break;
        case 6: root = xluaUIRoot.get(); break;
        default: break;
    }
    // The root is set only when it differs from the one already shown.
    if (xtreeView->getRootItem() != root)
        xtreeView->setRootItem (root);
    if (root != nullptr)
        xtreeView->setRootItemVisible (rootShown);
}

void XComponentSelectionDisplay::XsetDisplayMode (int mode)
{
    // Asking for the current mode changes nothing, not even a running search. buttonClicked gets
    // round this by setting the mode to -1 first.
    if (mode == xdisplayMode)
        return;
    // Stored before the calls below, because xshowModeRoot, xsearch and xupdateOrganiseButtons all
    // read it.
    xdisplayMode = mode;
    xsearching = false;
    xshowModeRoot();
    xdoneButton.setVisible (false);
    // The false argument suppresses the change notice, which would otherwise come back through
    // textEditorTextChanged.
    xsearchBox.setText ({}, false);
    xsearchLabel.setColour (juce::Label::textColourId, juce::Colour (XSEARCH_IDLE_COLOUR));
    // An empty text only returns the borrowed leaves to the previous mode's list.
    xsearch ({});
    xupdateOrganiseButtons();
    // The organise buttons may have come or gone, and the top of the tree view depends on them.
    resized();
}

void XComponentSelectionDisplay::xenterSearching()
{
    xsearching = true;
    xdoneButton.setVisible (true);
    xsearchLabel.setColour (juce::Label::textColourId, juce::Colour (XSEARCH_ACTIVE_COLOUR));
    // Return can be pressed while a search is already showing, in which case the root is left in
    // place.
    if (xtreeView->getRootItem() != xsearchBranch.get())
        xtreeView->setRootItem (xsearchBranch.get());
    xtreeView->setRootItemVisible (true);
    // No new layout is needed here: the organise buttons depend on mode and edition, not on
    // searching, so the tree view keeps its place.
    xupdateOrganiseButtons();
}

void XComponentSelectionDisplay::xleaveSearching()
{
    // Cleared first, because xupdateOrganiseButtons skips the colours while the flag is set.
    xsearching = false;
    // The mode's own tree replaces the search branch before xsearch takes the leaves off it.
    xshowModeRoot();
    xdoneButton.setVisible (false);
    xsearchBox.setText ({}, false);
    xsearchLabel.setColour (juce::Label::textColourId, juce::Colour (XSEARCH_IDLE_COLOUR));
    xsearch ({});
    xupdateOrganiseButtons();
    resized();
}

void XComponentSelectionDisplay::xsearch (const juce::String& text)
{
    // Results of the previous text go back first, so a leaf that still matches is not added to the
    // branch twice.
    xdetachSearchResults();
    if (text.isNotEmpty())
        if (auto* list = xcurrentSearchList())
            for (auto& leaf : *list)
                if (leaf->XgetName().containsIgnoreCase (text))
                    xsearchBranch->addSubItem (leaf.get());
    // Matches arrive in list order, which is the order of the libraries, and are put into leaf
    // order here.
    B::sortChildren (*xsearchBranch, false);
    xsearchBranch->setOpen (true);
}

void XComponentSelectionDisplay::textEditorTextChanged (juce::TextEditor& editor)
{
    const auto text = editor.getText();
    if (text.isNotEmpty())
    {
        // Only the first character switches the view; later ones just refresh the matches.
        if (! xsearching)
            xenterSearching();
        xsearch (text);
    }
    else if (xsearching)
    {
        // Deleting the last character by hand ends the search just as the Done button does.
        xleaveSearching();
    }
}

void XComponentSelectionDisplay::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return enters the search view even with an empty box, which then shows a search branch
    // without matches until text is typed or the search is left.
    xenterSearching();
    xsearch (editor.getText());
}

void XComponentSelectionDisplay::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Harmless outside a search: the current mode's tree is set again and the empty box stays
    // empty.
    xleaveSearching();
}

// --- organise buttons -----------------------------------------------------------------------------

bool XComponentSelectionDisplay::xhasOrganiseButtons() const
{
    return xdisplayMode == 1 && hasTypeTree();
}

void XComponentSelectionDisplay::xupdateOrganiseButtons()
{
    const bool shown = xhasOrganiseButtons();
    xbyManufacturerButton.setVisible (shown);
    xbyTypeButton.setVisible (shown);
    // During a search the colours stay as they were; xleaveSearching calls this again once the
    // flag is cleared.
    if (! shown || xsearching)
        return;
    auto paintButton = [] (juce::TextButton& button, bool current) {
        button.setColour (juce::TextButton::buttonColourId,
                          juce::Colour (current ? XORGANISE_ON_BACKGROUND : XORGANISE_OFF_BACKGROUND));
        button.setColour (juce::TextButton::textColourOffId,
                          juce::Colour (current ? XORGANISE_ON_TEXT : XORGANISE_OFF_TEXT));
    };
    paintButton (xbyManufacturerButton, xbyManufacturer);
    paintButton (xbyTypeButton, ! xbyManufacturer);
}

void XComponentSelectionDisplay::buttonClicked (juce::Button* button)
{
    if (button == &xdoneButton)
    {
        xleaveSearching();
        return;
    }
    // True asks for the manufacturer tree, false for the type tree. The next test drops any other
    // button and a click on the arrangement already shown.
    const bool wanted = button == &xbyManufacturerButton;
    if ((button != &xbyManufacturerButton && button != &xbyTypeButton) || wanted == xbyManufacturer)
        return;
    xbyManufacturer = wanted;
    // No mode has the value -1, so the call below does not return early and swaps the root. It
    // also ends a running search, as any change of mode does.
    xdisplayMode = -1;
    XsetDisplayMode (1);
}

// --- layout ---------------------------------------------------------------------------------------

void XComponentSelectionDisplay::resized()
{
    // At the initial 250 x 400 the search box spans x 40 to 215, the Done button starts at 217 and
    // each organise button is 125 wide. With an odd width the halves round down and one pixel
    // stays free at the right.
    const int w = getWidth(), h = getHeight();
    xsearchLabel.setBounds (0, 4, 37, 18);
    xsearchBox.setBounds (40, 3, w - 75, 18);
    xdoneButton.setBounds (w - 33, 3, 30, 20);
    xbyManufacturerButton.setBounds (0, 25, w / 2, 20);
    xbyTypeButton.setBounds (w / 2, 25, w / 2, 20);
    // Visible organise buttons push the tree down by their height: at a height of 400 it starts at
    // 45 and is 355 high, otherwise it starts at 25 and is 375 high. Visibility must therefore be
    // updated before this runs.
    const int b = xbyManufacturerButton.isVisible() ? 20 : 0;
    xtreeView->setBounds (0, 25 + b, w, h - 25 - b);
}

void XComponentSelectionDisplay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
    g.setColour (juce::Colour (XLINE_COLOUR));
    // Pixels 0 to width - 2 of row 25.
    g.drawHorizontalLine (25, 0.0f, (float) (getWidth() - 1));
}
