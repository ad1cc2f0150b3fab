/*
 * Draws a small tree of branches and leaves into an image and judges the items' painting by its
 * pixels. PaintedTree builds the tree in a window, draw() takes the picture and row() gives an
 * item's rectangle in the same window coordinates. inkIn() then reduces a row to the box around
 * its text and its brightest pixel, which the tests compare with the expected colour, place and
 * size. Text is judged by ratios and tolerances, since antialiasing and whole pixels blur exact
 * values.
 */
#include "TreeFixture.h"

namespace treepainttest
{

using morixtest::settle;
using morixtest::TestWindow;

namespace
{
    // The extent of the text drawn in a row: pixels that differ clearly from
    // the row's background.
    struct Ink
    {
        juce::Rectangle<int> bounds;
        juce::Colour brightest;
        // Both column limits are inclusive. The result is the y of the highest ink pixel there, or
        // INT_MAX when there is none.
        int topInColumns (const juce::Image& image, int fromX, int toX, juce::Colour background) const;
    };

    bool isInk (juce::Colour pixel, juce::Colour background)
    {
        // The largest difference in one channel decides, so pure blue text counts as much as
        // white. A grey of 40 over black is still background, 41 is ink. The fill of a selected
        // leaf, about 76 of blue over black, would count as ink too, so such a row can't be
        // measured against the plain background.
        const int d = std::max ({ std::abs ((int) pixel.getRed() - (int) background.getRed()),
                                  std::abs ((int) pixel.getGreen() - (int) background.getGreen()),
                                  std::abs ((int) pixel.getBlue() - (int) background.getBlue()) });
        return d > 40;
    }

    Ink inkIn (const juce::Image& image, juce::Rectangle<int> row, juce::Colour background)
    {
        Ink ink;
        // These start values let the first ink pixel set all four edges; right stays -1 when there
        // is none.
        int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
        float best = -1.0f;
        for (int y = row.getY(); y < row.getBottom(); ++y)
            for (int x = row.getX(); x < row.getRight(); ++x)
            {
                auto p = image.getPixelAt (x, y);
                if (! isInk (p, background))
                    continue;
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
                const float level = (float) p.getRed() + p.getGreen() + p.getBlue();
                if (level > best)
                {
                    best = level;
                    ink.brightest = p;
                }
            }
        // Right and bottom are exclusive: a single ink pixel at (5, 7) gives a box of 1 by 1
        // there. Without ink the bounds stay empty.
        if (right >= 0)
            ink.bounds = juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
        return ink;
    }

    int Ink::topInColumns (const juce::Image& image, int fromX, int toX, juce::Colour background) const
    {
        for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
            for (int x = fromX; x <= toX; ++x)
                if (isInk (image.getPixelAt (x, y), background))
                    return y;
        return INT_MAX;
    }

    bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
    }

    const juce::Colour background (0xff000000);

    // A tree on black with a branch of each level and leaves in each state.
    struct PaintedTree
    {
        explicit PaintedTree (TestWindow& w) : window (w)
        {
            tree.setBounds (0, 0, 300, 300);
            tree.setColour (juce::TreeView::backgroundColourId, background);
            window.add (tree);
            levels[0] = new XTreeBranchItem();
            tree.setRootItem (levels[0]);
            levels[0]->setOpen (true);
            for (int level = 1; level < 4; ++level)
            {
                levels[level] = new XTreeBranchItem();
                levels[level]->XsetLevel (level);
                // The three other branches are siblings, so their level comes from XsetLevel and
                // not from their depth. The root item owns them from here on.
                levels[0]->addSubItem (levels[level]);
            }
            for (auto* b : levels)
                b->XsetName ("HHHH");
            for (auto** leaf : { &enabled, &disabled, &selected, &longName })
            {
                *leaf = new XTreeLeafItem (10, 41);
                (*leaf)->XsetName ("HHHH");
                levels[0]->addSubItem (*leaf);
            }
            disabled->XsetItemEnabled (false);
            longName->XsetName (juce::String::repeatedString ("H", 60));
            // The false leaves other selections alone, so this leaf and the branch below end up
            // selected together.
            selected->setSelected (true, false);
            levels[1]->setSelected (true, false);
            settle();
        }

        // A TreeView doesn't own its root item; this deletes it and its sub-items while the tree
        // still exists.
        ~PaintedTree() { tree.deleteRootItem(); }

        juce::Rectangle<int> row (juce::TreeViewItem& item) const
        {
            // An open item's position spans its sub-items too.
            auto r = item.getItemPosition (true).withHeight (item.getItemHeight());
            // The open root's position is 4 * 18 + 4 * 16 = 136 pixels high and was cut to its own
            // 18 above. Adding the tree's origin makes the result usable on a picture of the whole
            // window.
            return r + window.getLocalPoint (&tree, juce::Point<int>());
        }

        juce::Image draw()
        {
            tree.repaint();
            settle();
            return window.snapshot();
        }

        TestWindow& window;
        juce::TreeView tree;
        XTreeBranchItem* levels[4] {};
        XTreeLeafItem *enabled = nullptr, *disabled = nullptr, *selected = nullptr, *longName = nullptr;
    };
}

TEST_F (TreeFixture, ItemsDrawTheirNamesInTheColourAndSizeOfTheirKindAndLevel)
{
    const juce::Colour levelColours[] = { juce::Colour (0xffff0000), juce::Colour (0xff00ff00), juce::Colour (0xff4040ff),
                                          juce::Colour (0xffffff00) };
    for (int level = 0; level < 4; ++level)
        XTreeBranchItem::XsetTextColour (level, levelColours[level]);

    TestWindow window (320, 320);
    PaintedTree t (window);
    const auto image = t.draw();
    saveScreenshot (image, "tree_items");

    // Row heights.
    for (auto* b : t.levels)
        EXPECT_EQ (b->getItemHeight(), 18);
    EXPECT_EQ (t.levels[3]->getItemPosition (true).getHeight(), 18);
    EXPECT_EQ (t.enabled->getItemPosition (true).getHeight(), 16);

    // A selected leaf is filled blue at alpha 0x4c; a selected branch is not.
    const auto selectedRow = t.row (*t.selected);
    // One pixel in lies left of the name, so the fill shows there without text.
    EXPECT_TRUE (near (image.getPixelAt (selectedRow.getX() + 1, selectedRow.getCentreY()),
                       background.overlaidWith (juce::Colour (0x4c0000ff))));
    const auto branchRow = t.row (*t.levels[1]);
    // Without this, the next check would also pass for a branch that was not selected at all.
    ASSERT_TRUE (t.levels[1]->isSelected());
    EXPECT_TRUE (near (image.getPixelAt (branchRow.getX() + 1, branchRow.getCentreY()), background));

    // Leaf text: white, grey when disabled.
    const auto enabledInk = inkIn (image, t.row (*t.enabled), background);
    const auto disabledInk = inkIn (image, t.row (*t.disabled), background);
    ASSERT_FALSE (enabledInk.bounds.isEmpty());
    ASSERT_FALSE (disabledInk.bounds.isEmpty());
    // Thin antialiased strokes may not reach full white, so a lower limit is used; equal channels
    // rule out a tint.
    EXPECT_GT (enabledInk.brightest.getRed(), 0xa0);
    EXPECT_EQ (enabledInk.brightest.getRed(), enabledInk.brightest.getBlue());
    EXPECT_LE (disabledInk.brightest.getRed(), 0x82);
    EXPECT_GT (disabledInk.brightest.getRed(), 0x40);
    EXPECT_EQ (disabledInk.brightest.getRed(), disabledInk.brightest.getGreen());

    // Branch text in its level's class-wide colour: the same hue over black.
    for (int level = 0; level < 4; ++level)
    {
        SCOPED_TRACE (level);
        const auto ink = inkIn (image, t.row (*t.levels[level]), background);
        ASSERT_FALSE (ink.bounds.isEmpty());
        const auto c = levelColours[level];
        // Dividing by the channel sum cancels the darkening by antialiasing. For 0xff4040ff the
        // shares are 64, 64 and 255 of 383, or 0.17, 0.17 and 0.67; a half-covered pixel of (32,
        // 32, 128) gives the same shares.
        const float scale = (float) ink.brightest.getBlue() + ink.brightest.getGreen() + ink.brightest.getRed();
        const float full = (float) c.getBlue() + c.getGreen() + c.getRed();
        for (auto channel : { &juce::Colour::getRed, &juce::Colour::getGreen, &juce::Colour::getBlue })
            EXPECT_NEAR ((float) (ink.brightest.*channel)() / scale, (float) (c.*channel)() / full, 0.06f);
    }

    // The name starts 4 pixels into the row, inside the row.
    for (juce::TreeViewItem* item : { (juce::TreeViewItem*) t.enabled, (juce::TreeViewItem*) t.levels[2] })
    {
        const auto row = t.row (*item);
        const auto ink = inkIn (image, row, background);
        EXPECT_GE (ink.bounds.getX() - row.getX(), 4);
        EXPECT_LE (ink.bounds.getX() - row.getX(), 6);
        EXPECT_TRUE (row.contains (ink.bounds));
        EXPECT_NEAR (ink.bounds.toFloat().getCentreY(), row.toFloat().getCentreY(), 3.0f);
    }

    // Text heights: 0.9, 0.8, 0.8, 0.7 of the 18-pixel branch rows and 0.7 of
    // the 16-pixel leaf rows.
    int heights[4];
    // The names are the same capitals, so the ink heights follow the font heights: 16.2, 14.4,
    // 14.4 and 12.6 for the branches and 11.2 for the leaf.
    for (int level = 0; level < 4; ++level)
        heights[level] = inkIn (image, t.row (*t.levels[level]), background).bounds.getHeight();
    const int leafHeight = enabledInk.bounds.getHeight();
    EXPECT_EQ (heights[1], heights[2]);
    EXPECT_GT (heights[0], heights[1]);
    EXPECT_GT (heights[2], heights[3]);
    EXPECT_GT (heights[3], leafHeight);
    EXPECT_NEAR ((float) heights[0] / (float) leafHeight, (0.9f * 18.0f) / (0.7f * 16.0f), 0.2f);

    // A name too long for the row ends in an ellipsis inside it: its last
    // columns hold only the low dots, no full-height letter.
    const auto longRow = t.row (*t.longName);
    const auto longInk = inkIn (image, longRow, background);
    EXPECT_LE (longInk.bounds.getRight(), longRow.getRight());
    EXPECT_GT (longInk.bounds.getRight(), longRow.getRight() - 12);
    // The range includes the last ink column, so a pixel is found. Dots sit near the baseline and
    // give a top below the centre; a cut-off letter would give one above it.
    EXPECT_GT (longInk.topInColumns (image, longInk.bounds.getRight() - 6, longInk.bounds.getRight() - 1, background),
               longInk.bounds.getCentreY());
    // The counterpart on a short name: the same search finds the last letter at its full height,
    // which shows that it can tell letters from dots.
    EXPECT_EQ (enabledInk.topInColumns (image, enabledInk.bounds.getRight() - 3, enabledInk.bounds.getRight() - 1, background),
               enabledInk.bounds.getY());
}

TEST_F (TreeFixture, TextScalesWithTheFontScale)
{
    TestWindow window (320, 320);
    PaintedTree t (window);
    const int before = inkIn (t.draw(), t.row (*t.enabled), background).bounds.getHeight();

    // The tree has been built and drawn already, so the new scale has to reach existing items.
    XFontSizes::XgetFontSizes().XapplyScale (1.3f);
    const auto image = t.draw();
    const int after = inkIn (image, t.row (*t.enabled), background).bounds.getHeight();
    saveScreenshot (image, "tree_items_scale_1_3");
    ASSERT_GT (before, 0);
    // The tolerance absorbs whole-pixel heights but not a missing scale: 8 growing to 10 gives
    // 1.25 and passes, while 8 staying 8 gives 1.0 and fails.
    EXPECT_NEAR ((float) after / (float) before, 1.3f, 0.2f);
}

} // namespace treepainttest
