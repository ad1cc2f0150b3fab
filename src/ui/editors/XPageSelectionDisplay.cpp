/*
 * Lists a container's pages as leaves of a tree and turns clicks, selections and drops into
 * requests to the page listeners. It changes no page itself: the listeners do the work, and
 * XsetPageContainer rebuilds the leaves from the container. The mode and the number of leaves
 * together decide which buttons are enabled. Collapsing swaps which children are visible, and the
 * resize listeners hear of it as they hear of each layout. Both listener lists hold plain
 * pointers, so a listener must remove itself before it is deleted.
 */
#include "ui/editors/XPageSelectionDisplay.h"
#include "core/app/XResources.h"
#include "model/XNamedComponent.h"
#include "project/XBaseContainer.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XPanelListeners.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XPanelColours.h"
#include "ui/kit/XRotatableLabel.h"
#include "ui/kit/XTreeBranchItem.h"
#include "ui/kit/XTreeLeafItem.h"

namespace
{
    constexpr int kArrowSize = 20;
    constexpr int kLabelThickness = 20;
    constexpr int kButtonRow = 20;
    constexpr int kTreeTop = 40;
    // The page leaves carry no tooltip.
    constexpr int kNoTooltip = -1;
    // The border takes any vertical size; only its right edge is dragged.
    constexpr int kAnyHeight = 0x3fffffff;

    // Gives a null image when the resource is missing or empty. The size is tested before the
    // cast, because a negative int would become a huge size_t.
    juce::Image loadImagePageSelectionDisplay (const char* name)
    {
        int size = 0;
        const char* data = XResources::XgetNamedResource (name, size);
        if (data == nullptr || size <= 0)
            return {};
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }

    void setUpArrow (juce::ImageButton& button, const char* imageName)
    {
        const auto image = loadImagePageSelectionDisplay (imageName);
        const auto none = juce::Colours::transparentBlack;
        // The button keeps its own size and the image is scaled inside it in proportion. It is
        // opaque at rest and drawn at 0.8 when hovered or pressed; the transparent overlays leave
        // its colours alone.
        button.setImages (false, true, true, image, 1.0f, none, image, 0.8f, none, image, 0.8f, none);
    }
}

XPageSelectionDisplay::XPageSelectionDisplay()
{
    constrainer.setMinimumWidth (XMINIMUM_WIDTH);
    constrainer.setMaximumWidth (XMAXIMUM_WIDTH);
    constrainer.setMinimumHeight (0);
    constrainer.setMaximumHeight (kAnyHeight);
    border = std::make_unique<juce::ResizableBorderComponent> (this, &constrainer);
    // BorderSize takes top, left, bottom, right, so the three zeros leave only the right edge to
    // drag.
    border->setBorderThickness (juce::BorderSize<int> (0, 0, 0, XEDGE));

    root = std::make_unique<XTreeBranchItem>();
    root->XsetName (XgetUIText (XPAGES_TEXT));
    root->XsetAcceptDrops();
    root->XaddListener (this);
    // The tree view does not own its root item; the unique_ptr does, which is why the destructor
    // must detach it.
    tree.setRootItem (root.get());
    tree.setRootItemVisible (true);
    tree.setColour (juce::TreeView::backgroundColourId, juce::Colours::transparentBlack);
    root->setOpen (true);

    setUpArrow (collapseButton, "LeftArrowIcon_png");
    setUpArrow (expandButton, "RightArrowIcon_png");

    verticalLabel = std::make_unique<XRotatableLabel>();
    verticalLabel->XsetText (XgetUIText (XPAGE_SELECTION_TEXT));
    verticalLabel->XsetRotationAndAlignment (1, 0);
    verticalLabel->XsetRowHeight (kLabelThickness);

    addButton.setButtonText (XgetUIText (XADD_TEXT));
    deleteButton.setButtonText (XgetUIText (XDELETE_TEXT));
    renameButton.setButtonText (XgetUIText (XRENAME_TEXT));
    resizeButton.setButtonText (XgetUIText (XRESIZE_TEXT));

    addAndMakeVisible (tree);
    for (auto* button : { &addButton, &deleteButton, &renameButton, &resizeButton })
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }
    addAndMakeVisible (collapseButton);
    // Added without being shown, to match the expanded state in which the display starts.
    addChildComponent (expandButton);
    addChildComponent (*verticalLabel);
    collapseButton.addListener (this);
    expandButton.addListener (this);
    // Added last to lie in front of the other children, although it spans the whole panel. It
    // reacts to the mouse only within its edge, so clicks elsewhere reach the parts behind it.
    addAndMakeVisible (*border);

    // No page is listed yet, so only the add button starts enabled, as xenableButtons would
    // decide.
    for (auto* button : { &deleteButton, &renameButton, &resizeButton })
        button->setEnabled (false);
}

XPageSelectionDisplay::~XPageSelectionDisplay()
{
    // The root is declared after the tree and would be destroyed before it, so the tree has to let
    // go of it first.
    tree.setRootItem (nullptr);
    // Emptied early so that nothing that happens during the rest of the teardown is reported to a
    // listener.
    resizeListeners.clear();
    pageListeners.clear();
    for (auto* button : { &addButton, &deleteButton, &renameButton, &resizeButton })
        button->removeListener (this);
    collapseButton.removeListener (this);
    expandButton.removeListener (this);
    removeAllChildren();
    verticalLabel.reset();
    root.reset();
    border.reset();
}

// --- pages ---------------------------------------------------------------------------------------

void XPageSelectionDisplay::XsetPageContainer (XBaseContainer* container)
{
    pageContainer = container;
    // Deletes the old leaves, which the root owns. With a null container the list then stays
    // empty.
    root->clearSubItems();
    if (container != nullptr)
    {
        // Scans all children once for each order, from 0 up, and ends at the first order nobody
        // has. Orders 0, 1 and 3 list two pages, and the third is left out. Children sharing an
        // order are all listed, in the container's sequence.
        for (int order = 0;; ++order)
        {
            bool found = false;
            for (auto* child : container->XgetChildren())
            {
                if (child == nullptr || child->XgetDisplayOrder() != order)
                    continue;
                // Set before the cast, so a child that is no named component gets no leaf but does
                // not end the listing. Rows can therefore differ from orders: if the child of
                // order 1 has no leaf, the page of order 2 is in row 1.
                found = true;
                if (auto* page = dynamic_cast<XNamedComponent*> (child))
                {
                    auto* leaf = new XTreeLeafItem (XDRAG_KIND_TREE_DROPPABLE, kNoTooltip);
                    leaf->XsetName (page->XgetName());
                    // Stored from the child pointer, not from the cast page. A receiver must cast
                    // the void pointer back to the child's type, as the two addresses may differ.
                    leaf->XsetObject (static_cast<void*> (child));
                    leaf->XaddListener (this);
                    // The root takes ownership of the leaf, so it is not deleted here.
                    root->addSubItem (leaf);
                }
            }
            if (! found)
                break;
        }
    }
    root->setOpen (true);
    // Runs after the leaves are in place, because it counts them.
    xenableButtons();
}

int XPageSelectionDisplay::XgetNumPages() const
{
    return root->getNumSubItems();
}

void XPageSelectionDisplay::XsetMode (int newMode)
{
    mode = newMode;
    xenableButtons();
}

void XPageSelectionDisplay::xenableButtons()
{
    const bool design = mode == 0;
    addButton.setEnabled (design);
    // In mode 0 with no pages only the add button works; in another mode all four are off,
    // whatever is listed.
    for (auto* button : { &deleteButton, &renameButton, &resizeButton })
        button->setEnabled (design && XgetNumPages() > 0);
}

void XPageSelectionDisplay::XselectPageItem (int index)
{
    // The index is a row of the tree, not a display order. Negative values are ignored too.
    if (! juce::isPositiveAndBelow (index, root->getNumSubItems()))
        return;
    root->getSubItem (index)->setSelected (true, true);
}

void XPageSelectionDisplay::XtreeLeafItemSelectedHandler (int row, void* object)
{
    xforEachPageListener ([row, object] (XPageSelectionDisplayListener& l) { l.XpageSelected (row, object); });
}

void XPageSelectionDisplay::XtreeBranchItemDroppedHandler (int insertIndex, void* object)
{
    // The leaf is not moved here. Listeners change the page order, and XsetPageContainer then
    // lists it anew.
    xforEachPageListener ([insertIndex, object] (XPageSelectionDisplayListener& l) { l.XpageMoved (insertIndex, object); });
}

void XPageSelectionDisplay::XuseControllerCaptions()
{
    addButton.setButtonText (XgetUIText (XNEW_PANEL_TEXT));
    deleteButton.setButtonText (XgetUIText (XDELETE_TEXT));
    renameButton.setButtonText (XgetUIText (XSETTINGS_TEXT));
}

// --- collapsing and listeners ----------------------------------------------------------------------

void XPageSelectionDisplay::XdisableCollapse()
{
    // Nothing sets this back to true, so the choice lasts for the life of the display.
    collapsible = false;
    collapseButton.setVisible (false);
    resizeButton.setVisible (false);
    // The size has not changed, so the layout must be called directly to move the three buttons
    // into the freed row.
    resized();
}

void XPageSelectionDisplay::XsetCollapsed (bool collapse)
{
    if (collapse == collapsed)
        return;
    collapsed = collapse;
    collapseButton.setVisible (! collapsed);
    expandButton.setVisible (collapsed);
    verticalLabel->setVisible (collapsed);
    for (auto* button : { &addButton, &deleteButton, &renameButton, &resizeButton })
        button->setVisible (! collapsed);
    // The width is not touched here. A listener that arranges the panels has to read XisCollapsed
    // and set it.
    xtellResizeListeners();
}

void XPageSelectionDisplay::XaddResizeListener (XTopLevelPanelResizeListener* listener)
{
    if (listener != nullptr)
        resizeListeners.addIfNotAlreadyThere (listener);
}

void XPageSelectionDisplay::XremoveResizeListener (XTopLevelPanelResizeListener* listener)
{
    resizeListeners.removeFirstMatchingValue (listener);
}

void XPageSelectionDisplay::XaddPageSelectionListener (XPageSelectionDisplayListener* listener)
{
    if (listener != nullptr)
        pageListeners.addIfNotAlreadyThere (listener);
}

void XPageSelectionDisplay::XremovePageSelectionListener (XPageSelectionDisplayListener* listener)
{
    pageListeners.removeFirstMatchingValue (listener);
}

void XPageSelectionDisplay::xtellResizeListeners()
{
    // Runs backwards and tests the index again, since a listener may remove itself or others
    // during the call. If the last of three leaves only one behind, index 1 is skipped and index 0
    // is still told.
    for (int i = resizeListeners.size(); --i >= 0;)
        if (i < resizeListeners.size())
            resizeListeners.getUnchecked (i)->XtopLevelPanelResized (this);
}

void XPageSelectionDisplay::buttonClicked (juce::Button* button)
{
    if (button == &collapseButton)
        XsetCollapsed (true);
    else if (button == &expandButton)
        XsetCollapsed (false);
    else if (button == &addButton)
        xforEachPageListener ([] (XPageSelectionDisplayListener& l) { l.XaddPageRequest(); });
    else if (button == &renameButton)
        xforEachPageListener ([] (XPageSelectionDisplayListener& l) { l.XrenamePageRequest(); });
    else if (button == &deleteButton)
        xforEachPageListener ([] (XPageSelectionDisplayListener& l) { l.XdeletePageRequest(); });
    else if (button == &resizeButton)
        xforEachPageListener ([] (XPageSelectionDisplayListener& l) { l.XpageSizeRequest(); });
}

// --- layout and paint ------------------------------------------------------------------------------

void XPageSelectionDisplay::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Stops short of the right side so that the tree does not reach under the draggable edge.
    tree.setBounds (0, kTreeTop, w - XEDGE, h - kTreeTop);
    border->setBounds (0, 0, w, h);
    if (collapsible)
    {
        collapseButton.setBounds (w - kArrowSize, 0, kArrowSize, kArrowSize);
        expandButton.setBounds (w - kArrowSize, 0, kArrowSize, kArrowSize);
        verticalLabel->setBounds (-kLabelThickness, 0, h - kLabelThickness, w);
        resizeButton.setBounds (0, 0, w - kArrowSize, kButtonRow);
        // Integer division can leave a few pixels unused: at a width of 100 the buttons are 33
        // wide, start at 0, 33 and 66, and end at 99.
        addButton.setBounds (0, kButtonRow, w / 3, kButtonRow);
        deleteButton.setBounds (w / 3, kButtonRow, w / 3, kButtonRow);
        renameButton.setBounds (2 * (w / 3), kButtonRow, w / 3, kButtonRow);
    }
    else
    {
        // Without the arrow row the three buttons take both rows, filling the 40 pixels above the
        // tree.
        addButton.setBounds (0, 0, w / 3, 2 * kButtonRow);
        deleteButton.setBounds (w / 3, 0, w / 3, 2 * kButtonRow);
        renameButton.setBounds (2 * (w / 3), 0, w / 3, 2 * kButtonRow);
    }
    xtellResizeListeners();
}

void XPageSelectionDisplay::paint (juce::Graphics& g)
{
    // The tree's own background is transparent, so this colour also shows behind the pages.
    g.fillAll (XgetPanelBackgroundColour());
}
