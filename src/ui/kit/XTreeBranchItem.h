#pragma once
#include "ui/kit/XTreeItemListenerList.h"
#include "core/Juce.h"

// A titled group of a tree, drawn as its name in 18-pixel rows in the text
// colour and size of its level (0 to 3), opened and closed by a double-click.
// A branch that accepts drops takes payloads (XDragAndDropData) of kind
// XDRAG_KIND_TREE_DROPPABLE and hands their objects to its listeners with the
// insert index; other kinds, and payloads without an object, reach nobody.
//
// The four level colours are shared by every branch of every tree (kept with
// the tree colour constants, XgetTreeTextColour): opaque black until the
// library and page displays set them. Message thread only.
class XTreeBranchItem : public juce::TreeViewItem
{
public:
    XTreeBranchItem() = default;

    void XsetName (const juce::String& newName);
    const juce::String& XgetName() const { return name; }
    // The first sort key of branches (XTreeBranchItemComparator).
    void XsetOrderNumber (int number) { orderNumber = number; }
    int XgetOrderNumber() const { return orderNumber; }
    // 0 to 3: the text colour and size; another level draws as level 0 in black.
    void XsetLevel (int newLevel);
    int XgetLevel() const { return level; }
    // From now on the branch takes dropped payloads.
    void XsetAcceptDrops() { acceptDrops = true; }

    void XaddListener (XTreeItemListener* listener) { listeners.add (listener); }

    // Sets the class-wide text colour of a level 0..3. Any other level
    // changes nothing and writes an error line to the log.
    static void XsetTextColour (int level, const juce::Colour& colour);

    // --- framework item behaviour -------------------------------------------------
    bool mightContainSubItems() override { return true; }
    int getItemHeight() const override { return 18; }
    int getItemWidth() const override { return -1; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex) override;

private:
    juce::String name;
    int orderNumber = 0;
    int level = 0;
    bool acceptDrops = false;
    XTreeItemListenerList listeners;

    JUCE_DECLARE_NON_COPYABLE (XTreeBranchItem)
};
