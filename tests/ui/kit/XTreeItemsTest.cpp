/*
 * Tests tree leaves and branches on their own: reports to listeners, tooltips, drag payloads, sort
 * orders, the attached object and the shared text colours. Selection and double-click tests put
 * items in a juce::TreeView and compare the lines that Recorder listeners write to a shared list.
 * The other tests call the items and comparators directly, so no window is involved. Objects and
 * definitions are attached by pointer and belong to the test, which keeps them alive while they
 * are in use.
 */
#include "TreeFixture.h"
#include "definitions/XObjectDefinition.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XTreeItemComparators.h"

using morixtest::settle;
using morixtest::TestWindow;

namespace
{
    using Calls = std::vector<juce::String>;
}

// --- reports ---------------------------------------------------------------------------

TEST_F (TreeFixture, SelectionReportsOnSelectOnlyToEachListenerOnceNewestFirst)
{
    Calls calls;
    Recorder first (calls, "first"), second (calls, "second"), third (calls, "third");
    juce::String objectA ("A"), objectB ("B");

    juce::TreeView tree;
    tree.setBounds (0, 0, 200, 200);
    auto* root = new XTreeBranchItem();
    tree.setRootItem (root);
    root->setOpen (true);
    auto* a = new XTreeLeafItem (10, 41);
    auto* b = new XTreeLeafItem (10, 41);
    a->XsetName ("a");
    b->XsetName ("b");
    a->XsetObject (&objectA);
    b->XsetObject (&objectB);
    root->addSubItem (a);
    root->addSubItem (b);

    // Null is ignored, and adding first again neither duplicates nor moves it, so the order of
    // calls is third, second, first.
    a->XaddListener (nullptr);
    a->XaddListener (&first);
    a->XaddListener (&second);
    a->XaddListener (&first);
    a->XaddListener (&third);
    b->XaddListener (&first);
    // The middle one leaves during its own call; the others are still reached.
    second.removeFrom = a;

    // The second argument deselects all other items, so selecting b further down also deselects a.
    a->setSelected (true, true);
    EXPECT_EQ (calls, (Calls { "third selected 1 A", "second selected 1 A", "first selected 1 A" }));

    // Selecting b deselects a, which reports nothing; selecting a again does.
    calls.clear();
    b->setSelected (true, true);
    EXPECT_EQ (calls, (Calls { "first selected 2 B" }));
    calls.clear();
    // second took itself off during the first report, so two lines are left.
    a->setSelected (true, true);
    EXPECT_EQ (calls, (Calls { "third selected 1 A", "first selected 1 A" }));
    calls.clear();
    a->setSelected (false, false);
    EXPECT_TRUE (calls.empty());

    // The tree view does not own its root, so the items are deleted here, before the tree goes out
    // of scope.
    tree.deleteRootItem();
}

TEST_F (TreeFixture, DoubleClickThroughTheWindowReportsOnlyWhenAskedTo)
{
    Calls calls;
    Recorder listener (calls, "l");
    juce::String object ("P");

    TestWindow window (300, 200);
    juce::TreeView tree;
    tree.setBounds (0, 0, 300, 200);
    window.add (tree);
    auto* root = new XTreeBranchItem();
    tree.setRootItem (root);
    root->setOpen (true);
    auto* leaf = new XTreeLeafItem (10, 41);
    leaf->XsetName ("page");
    leaf->XsetObject (&object);
    leaf->XaddListener (&listener);
    root->addSubItem (leaf);
    // Lets the layout finish, as the click position is read from the leaf's row below.
    settle();

    const auto at = window.getLocalPoint (&tree, leaf->getItemPosition (true).getCentre());
    // Two quick clicks at one point are what JUCE counts as a double-click.
    const auto doubleClick = [&] {
        window.clickAt (at);
        window.clickAt (at);
    };

    doubleClick();
    // The first click selected it; the double-click changed nothing further.
    EXPECT_EQ (calls, (Calls { "l selected 1 P" }));
    EXPECT_TRUE (leaf->isSelected());
    EXPECT_EQ (tree.getNumSelectedItems(), 1);
    // The root and the leaf make two rows; together with the next check this shows that the
    // double-click opened or closed nothing.
    EXPECT_EQ (tree.getNumRowsInTree(), 2);
    EXPECT_TRUE (root->isOpen());

    calls.clear();
    leaf->XsetDoubleClickEnabled (true);
    doubleClick();
    // The leaf is still selected from before, so no selection line comes ahead of the
    // double-click.
    EXPECT_EQ (calls, (Calls { "l double page 1 P" }));

    tree.deleteRootItem();
}

TEST_F (TreeFixture, TooltipIsTheDeviceMessageInTheCurrentLanguage)
{
    XTreeLeafItem leaf (10, 41);
    EXPECT_EQ (leaf.getTooltip(), XgetDeviceMessageText (41));
    EXPECT_EQ (leaf.getTooltip(), "Device Resource Monitor");
    // The same leaf is asked again: the text is looked up at the time of the call and not stored
    // when the leaf is made.
    XsetDeviceMessageTextLanguage (3);
    EXPECT_EQ (leaf.getTooltip(), XgetDeviceMessageTextCell (41, 3));
    // Guards the check above, which would prove nothing if both languages had the same text.
    EXPECT_NE (leaf.getTooltip(), "Device Resource Monitor");

    XsetDeviceMessageTextLanguage (0);
    // An id without a message gives the fallback text instead of an empty tooltip.
    leaf.XsetTooltipTextId (231);
    EXPECT_EQ (leaf.getTooltip(), "*** Unknown Message ***");
}

// --- drag payloads ---------------------------------------------------------------------

TEST_F (TreeFixture, DragStartMakesAPayloadOfKindAndObjectAndAsksForAutoRepeat)
{
    std::vector<int> requests;
    // Only records the interval. No mouse drag is going on, so there is nothing for the desktop to
    // repeat.
    XTreeLeafItem::XsetDragAutoRepeatRequest ([&requests] (int ms) { requests.push_back (ms); });
    juce::String object ("O");

    XTreeLeafItem leaf (10, 41);
    leaf.XsetObject (&object);

    // The var owns the payload, while the pointer taken from it below does not keep it alive.
    juce::var held = leaf.getDragSourceDescription();
    auto* payload = XDragAndDropData::XfromVar (held);
    ASSERT_NE (payload, nullptr);
    EXPECT_EQ (payload->XgetKind(), 10);
    EXPECT_EQ (payload->XgetObject(), &object);
    EXPECT_EQ (requests, (std::vector<int> { 50 }));

    // A disabled leaf still drags, with kind 0.
    leaf.XsetItemEnabled (false);
    juce::var disabled = leaf.getDragSourceDescription();
    ASSERT_NE (XDragAndDropData::XfromVar (disabled), nullptr);
    // Kind 0 is one of the kinds an accepting branch turns down, so the drag can start but the
    // drop has no effect.
    EXPECT_EQ (XDragAndDropData::XfromVar (disabled)->XgetKind(), 0);
    EXPECT_EQ (XDragAndDropData::XfromVar (disabled)->XgetObject(), &object);

    // The payload lives while any var holds it.
    EXPECT_EQ (payload->getReferenceCount(), 1);
    juce::var copy = held;
    EXPECT_EQ (payload->getReferenceCount(), 2);
    // The copy now holds the last reference, so the raw pointer can still be used in the next
    // line.
    held = juce::var();
    EXPECT_EQ (payload->getReferenceCount(), 1);
    EXPECT_EQ (XDragAndDropData::XfromVar (copy)->XgetKind(), 10);

    // Something that is not a payload is none.
    EXPECT_EQ (XDragAndDropData::XfromVar (juce::var ("text")), nullptr);
    EXPECT_EQ (XDragAndDropData::XfromVar (juce::var()), nullptr);
}

// --- orderings -------------------------------------------------------------------------

TEST_F (TreeFixture, BranchesSortByOrderNumberThenNameIgnoringCase)
{
    XTreeBranchItem root;
    // By name alone b would come before c, yet it has to end up last because its number 2 is
    // compared first.
    const std::pair<int, const char*> given[] = { { 2, "b" }, { 1, "c" }, { 1, "A" } };
    for (auto& [order, name] : given)
    {
        auto* branch = new XTreeBranchItem();
        branch->XsetOrderNumber (order);
        branch->XsetName (name);
        root.addSubItem (branch);
    }
    XTreeBranchItemComparator byOrder;
    root.sortSubItems (byOrder);

    juce::StringArray sorted;
    for (int i = 0; i < root.getNumSubItems(); ++i)
    {
        auto* b = dynamic_cast<XTreeBranchItem*> (root.getSubItem (i));
        // Number and name are joined into one string, such as "1A", so that one comparison checks
        // both.
        sorted.add (juce::String (b->XgetOrderNumber()) + b->XgetName());
    }
    EXPECT_EQ (sorted, juce::StringArray ({ "1A", "1c", "2b" }));
}

TEST_F (TreeFixture, LeavesSortByDisplayOrderAndOnlyLeavesWithADefinitionGoFirst)
{
    // The definitions are created before the leaves that point to them, so they are destroyed
    // after them.
    auto five = definition ("DISPLAY_ORDER=\"5\"");
    auto two = definition ("DISPLAY_ORDER=\"2\"");
    auto absent = definition ("");
    XObjectDefinition plain; // a definition that cannot be dragged
    juce::String notADefinition ("page");

    XTreeLeafItem leafFive (10, 1), leafTwo (10, 1), leafAbsent (10, 1), leafPlain (10, 1), leafPage (10, 1),
        leafNone (10, 1);
    leafFive.XsetObject (five.get());
    leafTwo.XsetObject (two.get());
    leafAbsent.XsetObject (absent.get());
    leafPlain.XsetObject (&plain);
    leafPage.XsetObject (&notADefinition);
    XTreeBranchItem branch;

    const XTreeLeafItemComparator before;
    EXPECT_TRUE (before (&leafTwo, &leafFive));
    EXPECT_FALSE (before (&leafFive, &leafTwo));
    // A leaf does not go before itself, as a sort needs a strict ordering.
    EXPECT_FALSE (before (&leafTwo, &leafTwo));
    // DISPLAY_ORDER absent reads as 0.
    EXPECT_TRUE (before (&leafAbsent, &leafTwo));

    // Without a draggable definition a leaf never goes first, nor after.
    for (auto* without : { &leafPlain, &leafPage, &leafNone })
        for (auto* other : { &leafFive, &leafTwo, &leafAbsent, &leafPlain, &leafPage, &leafNone })
        {
            EXPECT_FALSE (before (without, other));
            EXPECT_FALSE (before (other, without));
        }
    // Not both leaves: no order, whichever ordering asks.
    EXPECT_FALSE (before (&leafTwo, &branch));
    EXPECT_FALSE (XTreeBranchItemComparator {} (&branch, &leafTwo));
    EXPECT_FALSE (XTreeBranchItemComparator {} (&leafTwo, &branch));
    // Given two leaves, the branch ordering goes by their display order, here 2 before 5.
    EXPECT_TRUE (XTreeBranchItemComparator {} (&leafTwo, &leafFive));

    // Sorting a branch's leaves.
    XTreeBranchItem root;
    // Added as 5, 0, 2, so the list is out of order until it is sorted.
    for (auto* d : { five.get(), absent.get(), two.get() })
    {
        auto* leaf = new XTreeLeafItem (10, 1);
        leaf->XsetObject (d);
        root.addSubItem (leaf);
    }
    XTreeLeafItemComparator byDisplayOrder;
    root.sortSubItems (byDisplayOrder);
    std::vector<int> orders;
    for (int i = 0; i < root.getNumSubItems(); ++i)
        orders.push_back (dynamic_cast<XTreeLeafItem*> (root.getSubItem (i))->XgetDefinition()->XgetDisplayOrder());
    EXPECT_EQ (orders, (std::vector<int> { 0, 2, 5 }));
}

TEST_F (TreeFixture, AttachingSomethingElseForgetsTheDefinition)
{
    auto d = definition ("DISPLAY_ORDER=\"3\"");
    juce::String other ("x");
    XTreeLeafItem leaf (10, 1);
    // One call sets both the plain object pointer and the definition, so the two must change
    // together in every step below.
    leaf.XsetObject (d.get());
    EXPECT_EQ (leaf.XgetDefinition(), d.get());
    EXPECT_EQ (leaf.XgetObject(), static_cast<void*> (d.get()));
    leaf.XsetObject (&other);
    EXPECT_EQ (leaf.XgetDefinition(), nullptr);
    EXPECT_EQ (leaf.XgetObject(), &other);
    leaf.XsetObject (d.get());
    // The definition is attached again first, so that null has something to clear.
    leaf.XsetObject (nullptr);
    EXPECT_EQ (leaf.XgetDefinition(), nullptr);
    EXPECT_EQ (leaf.XgetObject(), nullptr);
}

// --- branch colours ----------------------------------------------------------------------

TEST_F (TreeFixture, BranchTextColoursAreSharedAndAnInvalidLevelIsLogged)
{
    const juce::Colour colours[] = { juce::Colour (0xffff0000), juce::Colour (0xff00ff00), juce::Colour (0xff0000ff),
                                     juce::Colour (0xff123456) };
    // The colours are shared by all branches, so this check also needs earlier tests to have left
    // none of theirs behind.
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ (XgetTreeTextColour (level), juce::Colour (0xff000000));
    for (int level = 0; level < 4; ++level)
        XTreeBranchItem::XsetTextColour (level, colours[level]);
    // Read back only after all four are set, so a level that overwrote another one would be
    // noticed.
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ (XgetTreeTextColour (level), colours[level]);

    // The values just outside the valid levels 0 to 3. Each must be logged with its number and
    // change nothing.
    for (int bad : { 4, -1 })
    {
        XTreeBranchItem::XsetTextColour (bad, juce::Colour (0xffffffff));
        EXPECT_EQ (countLogged (1, "XTreeBranchItem::XsetTextColour : invalid level to set color :" + juce::String (bad)), 1);
    }
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ (XgetTreeTextColour (level), colours[level]);
}
