/*
 * Drags leaves of the library tree onto a drop area beside it and checks which kind number and
 * object pointer arrive. Each table row gives a display mode, a leaf name and the expected result.
 * The loop switches the mode, makes the leaf visible, plays a mouse drag through the window and
 * compares the single recorded drop with the row. The expected object is the manager's definition,
 * the preset with ID 4, or null.
 */
#include "LibraryFixture.h"
#include "ui/kit/PeerMouse.h"

using namespace librarytest;

namespace
{
    // A drop area beside the library that keeps what reaches it.
    struct RecordingTarget : juce::Component, juce::DragAndDropTarget
    {
        bool isInterestedInDragSource (const SourceDetails&) override { return true; }
        void itemDropped (const SourceDetails& details) override
        {
            // A description that yields no drag data is stored as kind -1, which no row expects,
            // so it fails the kind check instead of going unnoticed.
            auto* data = XDragAndDropData::XfromVar (details.description);
            drops.push_back ({ data != nullptr ? data->XgetKind() : -1, data != nullptr ? data->XgetObject() : nullptr });
        }
        std::vector<std::pair<int, void*>> drops;
    };
}

TEST_F (LibraryTest, each_kind_of_leaf_drags_its_kind_and_object_into_a_drop_target)
{
    auto& d = make();
    XProjectPresetContainer presets;
    presets.XobjectInitialize();
    d.XsetPresetContainer (&presets);
    // The display lets go of the presets before they end, also when a check stops the test early.
    const juce::ScopeGuard detach { [&] { d.XsetPresetContainer (nullptr); } };

    morixtest::TestWindow window (600, 500);
    d.setBounds (0, 0, 250, 500);
    window.add (d);
    RecordingTarget target;
    target.setBounds (320, 0, 250, 500);
    window.add (target);

    auto* manager = XDefinitionLibraryManager::getInstance();
    struct Row
    {
        int mode;
        const char* leaf;
        int kind;
        int definitionId;   // 0: the object checked below
    };
    const Row rows[] {
        { 5, "No Preset Defined", 0, 0 },  { 1, "Amp One", 1, 701100 },   { 1, "Speaker Sym", 2, 70100 },
        { 2, "Filter A", 4, 800100 },      { 3, "And Gate", 5, 850100 },  { 4, "Volume Dial", 6, 110100 },
        { 4, "Ext Relay", 11, 130100 },    { 4, "Gen Knob", 12, 140100 }, { 6, "Gen Knob", 13, 140100 },
        { 4, "Preset Button : Show", 14, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.leaf);
        // The preset is added before the mode is set, so the mode is entered with the preset
        // already in the container.
        if (row.kind == 14)
            ASSERT_TRUE (presets.XaddProjectPresetData (4, "Show", true));
        d.XsetDisplayMode (row.mode);
        auto* root = d.XgetTreeView().getRootItem();
        ASSERT_NE (root, nullptr);
        auto* leaf = leafNamed (*root, row.leaf);
        ASSERT_NE (leaf, nullptr);
        for (auto* parent = leaf->getParentItem(); parent != nullptr; parent = parent->getParentItem())
            parent->setOpen (true);
        d.XgetTreeView().scrollToKeepItemVisible (leaf);
        morixtest::settle();

        // The position is relative to the tree view, so it is converted to window coordinates
        // before the drag.
        const auto rowArea = leaf->getItemPosition (true);
        const auto from = window.getLocalPoint (&d.XgetTreeView(), juce::Point<int> (rowArea.getX() + 20, rowArea.getCentreY()));
        target.drops.clear();
        // The end point lies inside the target, which covers x 320 to 569 and y 0 to 499.
        peermouse::dragAndDrop (window, d, from, { 450, 250 });

        ASSERT_EQ (target.drops.size(), 1u);
        EXPECT_EQ (target.drops[0].first, row.kind);
        if (row.definitionId != 0)
            EXPECT_EQ (target.drops[0].second, static_cast<void*> (manager->XgetDefinition (row.definitionId)));
        else if (row.kind == 14)
            EXPECT_EQ (target.drops[0].second, static_cast<void*> (presets.XgetPresetByID (4)));
        else
            EXPECT_EQ (target.drops[0].second, nullptr);
        // Going through mode 0 makes the next row's mode a real change, even where neighbouring
        // rows share one, as the rows of mode 4 do.
        d.XsetDisplayMode (0);
    }
    window.removeChildComponent (&d);
    window.removeChildComponent (&target);
    d.XsetPresetContainer (nullptr);
}
