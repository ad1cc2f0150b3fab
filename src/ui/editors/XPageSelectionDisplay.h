#pragma once
#include "ui/kit/XTreeItemListener.h"
#include "core/Juce.h"
#include <memory>

class XBaseContainer;
class XRotatableLabel;
class XTopLevelPanelResizeListener;
class XTreeBranchItem;

// What the page list asks of the panel that owns it. Called from the last
// listener to the first.
class XPageSelectionDisplayListener
{
public:
    virtual ~XPageSelectionDisplayListener() = default;
    // A page item became selected: its row in the tree and the page.
    virtual void XpageSelected (int row, void* page) = 0;
    virtual void XaddPageRequest() = 0;
    virtual void XrenamePageRequest() = 0;
    virtual void XdeletePageRequest() = 0;
    virtual void XpageSizeRequest() = 0;
    // A page dragged within the tree was dropped on its root.
    virtual void XpageMoved (int insertPosition, void* page) = 0;
};

// The side panel of a multi-page editor panel: the tree "Pages" with one
// draggable leaf per named page in display order (the listing stops at the
// first order without a child), "Add", "Delete", "Rename" and "Resize Panel",
// two arrows that collapse it to a vertical "Page Selection" label and expand
// it again, and its right edge (3 pixels) that the user drags between 100 and
// 250 pixels wide.
//
// Layout (W x H): tree (0, 40, W - 3, H - 40), edge over the whole panel;
// collapsible: arrows (W - 20, 0, 20, 20), vertical label (-20, 0) sized
// H - 20 by W, "Resize Panel" (0, 0, W - 20, 20), the other three at y = 20,
// W / 3 wide and 20 high; not collapsible: the three at y = 0, 40 high.
//
// The resize listeners are told (with this display as the panel, the page
// list's kind of notice) after every layout and every change of the
// collapsed state. Message thread only.
class XPageSelectionDisplay : public juce::Component,
                              public juce::DragAndDropContainer,
                              public XTreeItemListener,
                              private juce::Button::Listener
{
public:
    static constexpr int XMINIMUM_WIDTH = 100;
    static constexpr int XMAXIMUM_WIDTH = 250;
    static constexpr int XEDGE = 3;
    static constexpr int XPAGES_TEXT = 375;
    static constexpr int XPAGE_SELECTION_TEXT = 372;
    static constexpr int XADD_TEXT = 373;
    static constexpr int XDELETE_TEXT = 89;
    static constexpr int XRENAME_TEXT = 374;
    static constexpr int XRESIZE_TEXT = 422;
    // The captions of the CAN controller's panels.
    static constexpr int XNEW_PANEL_TEXT = 868;
    static constexpr int XSETTINGS_TEXT = 3;

    XPageSelectionDisplay();
    ~XPageSelectionDisplay() override;

    // Lists the container's pages (the root emptied first).
    void XsetPageContainer (XBaseContainer* container);
    XBaseContainer* XgetPageContainer() const { return pageContainer; }
    // Selects the root's index-th item only; past the end nothing happens.
    void XselectPageItem (int index);
    void XdisableCollapse();
    bool XisCollapsed() const { return collapsed; }
    bool XisCollapsible() const { return collapsible; }
    // Collapses (true) or expands; the listeners are told on a change only.
    void XsetCollapsed (bool collapse);
    // "New Panel", "Delete", "Settings" in place of "Add", "Delete", "Rename".
    void XuseControllerCaptions();
    // The mode of the owning panel (0 design): the buttons work in design
    // mode only, "Delete", "Rename" and "Resize Panel" while a page is listed.
    void XsetMode (int mode);
    int XgetMode() const { return mode; }
    int XgetNumPages() const;

    void XaddResizeListener (XTopLevelPanelResizeListener* listener);
    void XremoveResizeListener (XTopLevelPanelResizeListener* listener);
    void XaddPageSelectionListener (XPageSelectionDisplayListener* listener);
    void XremovePageSelectionListener (XPageSelectionDisplayListener* listener);

    // --- parts, for the owner and checks --------------------------------------------------------------
    juce::TreeView& XgetTree() { return tree; }
    XTreeBranchItem& XgetRoot() { return *root; }
    juce::TextButton& XgetAddButton() { return addButton; }
    juce::TextButton& XgetDeleteButton() { return deleteButton; }
    juce::TextButton& XgetRenameButton() { return renameButton; }
    juce::TextButton& XgetResizeButton() { return resizeButton; }
    juce::ImageButton& XgetCollapseButton() { return collapseButton; }
    juce::ImageButton& XgetExpandButton() { return expandButton; }
    XRotatableLabel& XgetVerticalLabel() { return *verticalLabel; }
    juce::ResizableBorderComponent& XgetBorder() { return *border; }
    juce::ComponentBoundsConstrainer& XgetConstrainer() { return constrainer; }

    // --- XTreeItemListener ------------------------------------------------------------------------
    void XtreeLeafItemDoubleClickedHandler (XTreeLeafItem*, int, void*) override {}
    void XtreeLeafItemSelectedHandler (int row, void* object) override;
    void XtreeBranchItemDroppedHandler (int insertIndex, void* object) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void xtellResizeListeners();
    void xenableButtons();
    template <class Call>
    void xforEachPageListener (Call&& call)
    {
        for (int i = pageListeners.size(); --i >= 0;)
            if (i < pageListeners.size())
                call (*pageListeners.getUnchecked (i));
    }

    XBaseContainer* pageContainer = nullptr;
    bool collapsible = true;
    bool collapsed = false;
    int mode = 0;
    juce::Array<XTopLevelPanelResizeListener*> resizeListeners;
    juce::Array<XPageSelectionDisplayListener*> pageListeners;

    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<juce::ResizableBorderComponent> border;
    juce::TreeView tree;
    std::unique_ptr<XTreeBranchItem> root;
    std::unique_ptr<XRotatableLabel> verticalLabel;
    juce::ImageButton collapseButton;
    juce::ImageButton expandButton;
    juce::TextButton addButton;
    juce::TextButton deleteButton;
    juce::TextButton renameButton;
    juce::TextButton resizeButton;

    JUCE_DECLARE_NON_COPYABLE (XPageSelectionDisplay)
};
