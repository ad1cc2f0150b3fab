#pragma once
#include "project/XProjectPresetContainerListener.h"
#include "ui/kit/XTreeItemListener.h"
#include <memory>
#include <vector>

class XObjectDefinition;
class XProjectPresetContainer;
class XTreeBranchItem;
class XTreeLeafItem;

// The content of the component library: one tree view whose root is the tree
// of the focused editor's library mode, a search box over that tree's search
// leaves, and the two organise buttons of the system tree.
//
//   mode  root                                   root item   search list
//   0     none                                   -           none
//   1     "System Components" by manufacturer    hidden      system
//         (by type in editions 0 and 7 when asked: shown)
//   2     "DSP Modules"                          shown       DSP
//   3     "Controller Control Modules"           shown       control logic
//   4     "Panel Control Components"             shown       panel controls
//   5     "Project Presets"                      shown       (none found)
//   6     "Lua UI Components"                    shown       Lua UI
//
// The trees are filled once from the definition libraries, filtered by the
// SUPER_USER setting, the region setting and the edition's brand: a
// definition lands under its first and second category branch (CAT1, CAT2
// through the category table), its leaf dragging the definition with the
// drag kind of its library. The preset branches follow the bound project's
// presets. The open branches of five trees are kept as path strings
// ("(Devices->Bernow)(Devices)") in the settings.
//
// Owns every item: the roots with their branches and leaves, and the search
// leaves, which the search branch shows without owning. Message thread only.
class XComponentSelectionDisplay : public XProjectPresetContainerListener,
                                   public XTreeItemListener,
                                   public juce::Component,
                                   public juce::DragAndDropContainer,
                                   public juce::Button::Listener,
                                   public juce::TextEditor::Listener
{
public:
    static constexpr juce::uint32 XBACKGROUND_COLOUR = 0xffbfc6cd;
    static constexpr juce::uint32 XLINE_COLOUR = 0xff808080;
    static constexpr juce::uint32 XSEARCH_IDLE_COLOUR = 0xff808080;
    static constexpr juce::uint32 XSEARCH_ACTIVE_COLOUR = 0xff000000;
    static constexpr juce::uint32 XLEAF_COLOUR = 0xff323232;
    static constexpr juce::uint32 XLEAF_OFF_COLOUR = 0xffff0000;
    static constexpr juce::uint32 XDRIVER_OFF_COLOUR = 0xff808080;
    static constexpr juce::uint32 XPRESET_OFF_COLOUR = 0xff121212;
    static constexpr juce::uint32 XORGANISE_ON_BACKGROUND = 0xffbfc6cd;
    static constexpr juce::uint32 XORGANISE_ON_TEXT = 0xff000000;
    static constexpr juce::uint32 XORGANISE_OFF_BACKGROUND = 0xffd3d3d3;
    static constexpr juce::uint32 XORGANISE_OFF_TEXT = 0xff555555;

    // The drag kinds the library hands out.
    enum XDragKind
    {
        XDRAG_NONE = 0, XDRAG_DEVICE = 1, XDRAG_SYSTEM_COMPONENT = 2, XDRAG_DSP_MODULE = 4, XDRAG_CTL_MODULE = 5,
        XDRAG_PANEL_CONTROL = 6, XDRAG_THIRD_PARTY_CONTROL = 11, XDRAG_GENERIC_CONTROL = 12,
        XDRAG_LUA_UI_CONTROL = 13, XDRAG_PRESET = 14
    };

    // The trees the tree view shows, one per search list too.
    enum class XTree { system, dsp, controlLogic, panelControl, preset, luaUI, numTrees };

    XComponentSelectionDisplay();
    // Unbinds the project, empties the view, detaches the search results and
    // deletes the search leaves, then the trees.
    ~XComponentSelectionDisplay() override;

    // Leaves the previous preset list, binds this one (not owned), rebuilds
    // the preset branches and joins its listeners; null only unbinds.
    void XsetPresetContainer (XProjectPresetContainer* presets);
    XProjectPresetContainer* XgetPresetContainer() const { return xpresets; }

    // Nothing when unchanged; otherwise the mode's root, out of searching.
    void XsetDisplayMode (int mode);
    int XgetDisplayMode() const { return xdisplayMode; }

    // Rebuilds both preset branches from the bound list. A null container
    // (a notice not from a preset list) draws "No Preset Defined" in the
    // leaf colour instead of red.
    void XpresetContainerChanged (XProjectPresetContainer* container) override;

    // The five open-state strings into the settings record.
    void XsaveTreeStates();
    // "(T1->T2->T3)", "(T1->T2)", "(T1)" of the open branches below the root.
    static juce::String XgetTreeOpenState (juce::TreeViewItem* root);
    // Opens the branches of levels 1 to 3 whose path occurs in the text and
    // closes every other one.
    static void XrestoreTreeOpenState (juce::TreeViewItem* root, const juce::String& state);

    // Refills the two system trees (and the system search list).
    void XfillSystemTrees();

    // --- XTreeItemListener: received and ignored ---------------------------------------------------
    void XtreeLeafItemDoubleClickedHandler (XTreeLeafItem*, int, void*) override {}
    void XtreeLeafItemSelectedHandler (int, void*) override {}
    void XtreeBranchItemDroppedHandler (int, void*) override {}

    // --- parts, for the panel and for checks -----------------------------------------------------
    juce::TreeView& XgetTreeView() { return *xtreeView; }
    XTreeBranchItem* XgetRoot (XTree tree) const;
    XTreeBranchItem* XgetSystemTypeRoot() const { return xsystemTypeRoot.get(); }
    XTreeBranchItem* XgetSearchBranch() const { return xsearchBranch.get(); }
    XTreeBranchItem* XgetDevicesBranch() const { return xdevicesBranch; }
    XTreeBranchItem* XgetOtherSystemBranch() const { return xotherSystemBranch; }
    XTreeBranchItem* XgetPanelPresetBranch() const { return xpanelPresetBranch; }
    const std::vector<std::unique_ptr<XTreeLeafItem>>& XgetSearchList (XTree tree) const;
    juce::Label& XgetSearchLabel() { return xsearchLabel; }
    juce::TextEditor& XgetSearchBox() { return xsearchBox; }
    juce::TextButton& XgetDoneButton() { return xdoneButton; }
    juce::TextButton& XgetByManufacturerButton() { return xbyManufacturerButton; }
    juce::TextButton& XgetByTypeButton() { return xbyTypeButton; }
    bool XisSearching() const { return xsearching; }
    bool XisByManufacturer() const { return xbyManufacturer; }

    void resized() override;
    void paint (juce::Graphics& g) override;

    // The search box and the buttons: a text searches (an empty one leaves
    // searching), Return searches even an empty text, Escape and "Done" leave.
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override {}

private:
    friend struct XComponentLibraryBuilder;

    void xshowModeRoot();
    void xenterSearching();
    void xleaveSearching();
    void xsearch (const juce::String& text);
    void xupdateOrganiseButtons();
    bool xhasOrganiseButtons() const;
    std::vector<std::unique_ptr<XTreeLeafItem>>* xcurrentSearchList();
    void xdetachSearchResults();

    XProjectPresetContainer* xpresets = nullptr;   // not owned
    std::unique_ptr<juce::TreeView> xtreeView;
    std::unique_ptr<XTreeBranchItem> xsearchBranch;
    std::unique_ptr<XTreeBranchItem> xsystemRoot;       // by manufacturer
    std::unique_ptr<XTreeBranchItem> xsystemTypeRoot;   // editions 0 and 7
    std::unique_ptr<XTreeBranchItem> xdspRoot;
    std::unique_ptr<XTreeBranchItem> xcontrolLogicRoot;
    std::unique_ptr<XTreeBranchItem> xpanelControlRoot;
    std::unique_ptr<XTreeBranchItem> xpresetRoot;
    std::unique_ptr<XTreeBranchItem> xluaUIRoot;
    XTreeBranchItem* xdevicesBranch = nullptr;          // children of the system root
    XTreeBranchItem* xotherSystemBranch = nullptr;
    XTreeBranchItem* xpanelPresetBranch = nullptr;      // last child of the panel-control root
    std::vector<std::unique_ptr<XTreeLeafItem>> xsearchLists[(int) XTree::numTrees];

    int xdisplayMode = 0;
    bool xbyManufacturer = true;
    bool xsearching = false;

    juce::Label xsearchLabel;
    juce::TextEditor xsearchBox;
    juce::TextButton xdoneButton;
    juce::TextButton xbyManufacturerButton;
    juce::TextButton xbyTypeButton;

    JUCE_DECLARE_NON_COPYABLE (XComponentSelectionDisplay)
};
