/*
 * Drives a container of child components through its public calls and checks what it hands out,
 * reports and deletes. The tests start from the fixture's fresh container, fill it through add()
 * and compare ids() and orders() with literal vectors. Both helpers walk the child list, so a
 * vector's position is the child's place in that list, whatever its display order. Tests that
 * provoke errors compare the captured log lines whole, so an extra or reordered message also fails
 * them.
 */
#include "ProjectTestSupport.h"
#include "project/XContainerEditingAttributes.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>

using namespace projecttest;

namespace
{
    class ContainerTest : public testing::Test
    {
    protected:
        // A fatal failure here keeps the test body from running, so the tests may use the
        // container without checking it for null.
        void SetUp() override
        {
            container = make<TestNamedContainer> (130003);
            ASSERT_NE (container, nullptr);
        }

        // An id of 0 and an order of -1 ask the container to choose; other values used here are
        // kept, as for a loaded child. Both must be set before XaddChild, which fills in what is
        // missing. The container owns the child, so the returned pointer is good only until the
        // child is removed.
        FakeNamedComponent* add (const juce::String& name = "Name", int id = 0, int order = -1)
        {
            auto* c = newChild (container.get(), name, id);
            c->XsetDisplayOrder (order);
            container->XaddChild (c);
            return c;
        }

        std::vector<int> ids() const
        {
            std::vector<int> r;
            for (auto* c : container->XgetChildren())
                r.push_back (c->XgetComponentID());
            return r;
        }

        // Shows display orders by list position: { 2, 0, 1 } means that the first child in the
        // list has the highest order. Changing an order does not move the child in the list.
        std::vector<int> orders() const
        {
            std::vector<int> r;
            for (auto* c : container->XgetChildren())
                r.push_back (c->XgetDisplayOrder());
            return r;
        }

        // Members are destroyed in reverse order, so the container and its children go while the
        // registrations and the log capture still exist.
        LogCapture log { 1 };
        Registrations registrations;
        std::unique_ptr<TestNamedContainer> container;
    };
}

TEST_F (ContainerTest, ids_and_display_orders_are_given_out_and_reused)
{
    auto* a = add();
    add();
    auto* c = add();
    EXPECT_EQ (ids(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (orders(), (std::vector<int> { 0, 1, 2 }));

    // Removal closes the gap in the display orders: the third child drops from 2 to 1. Its id
    // stays 3.
    container->XremoveChildByCompID (2);
    EXPECT_EQ (orders(), (std::vector<int> { 0, 1 }));
    // The released id 2 is used up first. After that the next new id is one above the highest, 4.
    EXPECT_EQ (add()->XgetComponentID(), 2);
    EXPECT_EQ (add()->XgetComponentID(), 4);
    EXPECT_EQ (container->XgetChildByCompID (1), a);
    EXPECT_EQ (container->XgetChildByCompID (3), c);
}

// Removing 5 before 102 shows that the order of release does not matter. Once both are taken
// again, the next id is 103: the numbers 1 to 4 were never given out or released, so they are not
// filled in.
TEST_F (ContainerTest, released_ids_come_back_in_hash_map_slot_order)
{
    for (int id : { 5, 102 })
        add ("Name", id);
    container->XremoveChildByCompID (5);
    container->XremoveChildByCompID (102);
    // 102 lies in slot 1 of 101, 5 in slot 5
    EXPECT_EQ (add()->XgetComponentID(), 102);
    EXPECT_EQ (add()->XgetComponentID(), 5);
    EXPECT_EQ (add()->XgetComponentID(), 103);
}

// New values continue from the highest loaded ones: after id 7 and order 10 come 8 and 11.
TEST_F (ContainerTest, loaded_ids_and_orders_are_kept)
{
    add ("Name", 7, 10);
    EXPECT_EQ (container->XgetHighestDisplayOrder(), 10);
    EXPECT_EQ (add()->XgetDisplayOrder(), 11);
    EXPECT_EQ (ids(), (std::vector<int> { 7, 8 }));
}

// Both children stay in the list, but a lookup by id finds the first. The clash is logged twice,
// once for the id list and once for the child itself.
TEST_F (ContainerTest, duplicate_ids_are_tolerated_and_removing_the_second_keeps_the_first_id)
{
    auto* first = add ("A", 4);
    auto* second = add ("B", 4);
    EXPECT_EQ (container->XgetNumChildren(), 2);
    EXPECT_EQ (container->XgetChildByCompID (4), first);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                error ("XBaseContainer::XaddChild: duplicate child compID. Cannot add to ID list :4"),
                                error ("XBaseContainer::XaddChild: duplicate child compID :4") }));

    container->XremoveChild (second);
    // the first child still holds 4: a new child must not get it
    EXPECT_EQ (add()->XgetComponentID(), 5);
    EXPECT_EQ (container->XgetChildByCompID (4), first);
}

// Needs a list of its own, because the fixture's container has no name registry and leaves names
// as they are.
TEST_F (ContainerTest, names_are_made_unique_through_the_registry)
{
    auto list = make<TestNamedContainer> (78102);
    ASSERT_NE (list->XgetNameRegistry(), nullptr);
    EXPECT_EQ (container->XgetNameRegistry(), nullptr);

    auto addTo = [&] (const juce::String& name) { auto* c = newChild (list.get(), name); list->XaddChild (c); return c; };
    auto* gain = addTo ("Gain");
    // Names are compared without regard to case, yet the new name keeps its own spelling. "GAIN"
    // becomes "GAIN-2" because "Gain" and "Gain-1" are both taken.
    EXPECT_EQ (addTo ("Gain")->XgetName(), "Gain-1");
    EXPECT_EQ (addTo ("GAIN")->XgetName(), "GAIN-2");
    EXPECT_EQ (list->XgetUniqueName ("gain"), "gain-3");
    EXPECT_EQ (container->XgetUniqueName ("gain"), "gain");

    // Removing the child gives back the bare name, so "gain" is accepted without a suffix although
    // "Gain-1" and "GAIN-2" are still there.
    list->XremoveChild (gain);
    EXPECT_EQ (addTo ("gain")->XgetName(), "gain");

    // renaming within the list goes through the same registry
    auto* other = addTo ("Other");
    // Must exist before the renames, so that their messages land in its requests. Unlike adding,
    // renaming does not invent a suffix: "GAIN-1" is refused because "Gain-1" has it, and an empty
    // name is refused with a different message.
    DialogScript dialogs;
    EXPECT_FALSE (other->XsetPropertyValue (1, juce::String ("GAIN-1")));
    EXPECT_FALSE (other->XsetPropertyValue (1, juce::String()));
    ASSERT_EQ (dialogs.requests.size(), 2u);
    EXPECT_EQ (dialogs.requests[0].message, XgetMessageText (155));
    EXPECT_EQ (dialogs.requests[1].message, XgetMessageText (90));
    EXPECT_TRUE (other->XsetPropertyValue (1, juce::String ("Fresh")));
    // A successful rename registers the new name and releases the old one.
    EXPECT_TRUE (list->XgetNameRegistry()->XhasName ("FRESH"));
    EXPECT_FALSE (list->XgetNameRegistry()->XhasName ("Other"));
}

TEST_F (ContainerTest, factory_gives_registries_by_the_map)
{
    auto project = make<TestDocument> (130001);
    auto schematic = make<TestDocument> (130022);
    ASSERT_NE (project, nullptr);
    EXPECT_NE (project->XgetNameRegistry(), nullptr);
    EXPECT_NE (project->XgetSecondIDAllocator(), nullptr);
    EXPECT_EQ (schematic->XgetNameRegistry(), nullptr);
    EXPECT_EQ (schematic->XgetSecondIDAllocator(), nullptr);

    // The factory returns a raw pointer, and with no parent given the test takes ownership itself.
    std::unique_ptr<XBaseObject> attributes (XBaseObject::XcreateObject (231001, nullptr));
    EXPECT_NE (dynamic_cast<XContainerEditingAttributes*> (attributes.get()), nullptr);
}

TEST_F (ContainerTest, display_orders_normalise_and_move)
{
    auto* a = add ("A", 0, 40);
    auto* b = add ("B", 0, 5);
    auto* c = add ("C", 0, 17);
    // Orders 40, 5 and 17 become their ranks 2, 0 and 1, closing the gaps.
    container->XnormaliseDisplayOrder();
    EXPECT_EQ (orders(), (std::vector<int> { 2, 0, 1 }));
    EXPECT_EQ (container->XgetHighestDisplayOrder(), 2);

    // Moving to the front takes the highest order plus one, 3, and leaves the gap at 2 open.
    container->XbringChildToFront (b->XgetComponentID());
    EXPECT_EQ (b->XgetDisplayOrder(), 3);
    // Moving to the back gives A order 0 and shifts the others up by one: B goes from 3 to 4, C
    // from 1 to 2.
    container->XsendChildToBack (a->XgetComponentID());
    EXPECT_EQ (orders(), (std::vector<int> { 0, 4, 2 }));
    // C takes order 1, B moves up from 4 to 5 to make room, and A stays at 0 below the insertion
    // point.
    container->XinsertChildDisplayOrder (c, 1);
    EXPECT_EQ (orders(), (std::vector<int> { 0, 5, 1 }));

    // The counter is passed by reference and advances even when no child has that order. A null
    // result therefore marks a gap, not the end: B is still at 5.
    int counter = 1;
    EXPECT_EQ (container->XgetChildByOrder (counter), c);
    EXPECT_EQ (counter, 2);
    EXPECT_EQ (container->XgetChildByOrder (counter), nullptr);
    EXPECT_EQ (counter, 3);
}

TEST_F (ContainerTest, display_orders_near_the_integer_limit_do_not_wrap)
{
    add ("A", 0, std::numeric_limits<int>::max());
    // One above the maximum would wrap to a negative order, so B shares the maximum with A.
    // Normalising then ranks C first at 0, and the tie goes to A before B by list order.
    auto* b = add ("B");
    EXPECT_EQ (b->XgetDisplayOrder(), std::numeric_limits<int>::max());
    add ("C", 0, std::numeric_limits<int>::max() - 1);
    container->XnormaliseDisplayOrder();
    EXPECT_EQ (orders(), (std::vector<int> { 1, 2, 0 }));
}

// Equal orders rank in list order; a negative order is shifted up by the
// number of children and takes no rank (it may then equal a rank given out).
TEST_F (ContainerTest, display_orders_normalise_ties_in_list_order_and_shift_negative_ones)
{
    // In { 7, 2, 7, 2, 0 } the 0 ranks first, the two 2s take 1 and 2, and the two 7s take 3 and
    // 4. In { -1, 5, -3, 5 } the negatives become 3 and 1 by adding four, while the 5s take ranks
    // 0 and 1, so 1 occurs twice.
    const struct
    {
        std::vector<int> before, after;
    } cases[] {
        { { 3, 3, 1 }, { 1, 2, 0 } },
        { { 7, 2, 7, 2, 0 }, { 3, 1, 4, 2, 0 } },
        { { -1, 5, -3, 5 }, { 3, 0, 1, 1 } },
        { { -10, 2 }, { -8, 0 } },
        { { -1, -2 }, { 1, 0 } },
        { { std::numeric_limits<int>::min(), 0 }, { std::numeric_limits<int>::min() + 2, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.before));
        container->XremoveAllChildren();
        for (size_t i = 0; i < c.before.size(); ++i)
            add();
        // Orders are set after adding, because XaddChild would replace an order of -1 with one of
        // its own.
        for (size_t i = 0; i < c.before.size(); ++i)
            container->XgetChildren()[(int) i]->XsetDisplayOrder (c.before[i]);
        container->XnormaliseDisplayOrder();
        EXPECT_EQ (orders(), c.after);
        // The highest order is reported as the number of children minus one even when negatives
        // leave other values: { -10, 2 } reports 1.
        EXPECT_EQ (container->XgetHighestDisplayOrder(), (int) c.before.size() - 1);
    }
}

TEST_F (ContainerTest, listeners_are_told_last_to_first_and_may_leave)
{
    std::vector<std::string> events;
    RecordingListener first (events, "first"), second (events, "second");
    container->XaddContainerListener (&first);
    container->XaddContainerListener (&second);
    // The second registration of the same listener and the null one must both be ignored;
    // otherwise "second" would appear twice for each event.
    container->XaddContainerListener (&second);
    container->XaddContainerListener (nullptr);
    container->XaddContainerRemovalListener (&first);
    container->XaddContainerRemovalListener (&second);
    // This listener drops out on being told of the removal. "first" must still hear of that
    // removal, and the last add reaches "first" alone.
    second.leaveWhenTold = container.get();

    add();
    container->XsetContainerSize (3000, 2000);   // unchanged: nobody is told
    container->XsetContainerSize (400, 300);
    container->XremoveChildByCompID (1);
    add();
    EXPECT_EQ (events, (std::vector<std::string> { "second:added 1", "first:added 1", "second:size 400x300", "first:size 400x300",
                                                   "second:removed", "first:removed", "first:added 1" }));
}

TEST_F (ContainerTest, removal_releases_name_and_id_and_deletes_unless_held)
{
    const int before = FakeNamedComponent::alive;
    auto* kept = add ("Kept");
    auto* gone = add ("Gone");
    // A child marked as removed is taken out of the list but not deleted, so the caller owns it
    // afterwards and deletes it below. The unmarked child is deleted by the container, which
    // leaves one more alive than before.
    kept->XsetRemoved (true);
    container->XremoveChild (kept);
    container->XremoveChild (gone);
    EXPECT_EQ (FakeNamedComponent::alive, before + 1);
    EXPECT_EQ (container->XgetNumChildren(), 0);
    delete kept;

    add();
    add();
    add();
    add();
    container->XremoveAllChildren();
    EXPECT_EQ (container->XgetNumChildren(), 0);
    EXPECT_EQ (FakeNamedComponent::alive, before);
}

TEST_F (ContainerTest, module_count_counts_dsp_module_components_of_the_id)
{
    auto addModule = [&] (int id, bool moduleClass)
    {
        auto* m = dynamic_cast<FakeDSPModule*> (XBaseObject::XcreateObject (id, container.get()));
        m->dspModuleClass = moduleClass;
        container->XaddChild (m);
    };
    // Of the three children with id 5 two carry the module flag, so asking for 2 succeeds and
    // asking for 3 fails. The plain child from add() is not counted.
    addModule (5, true);
    addModule (5, true);
    addModule (5, false);
    addModule (6, true);
    add();
    EXPECT_TRUE (container->XhasModuleCount (5, 2));
    EXPECT_FALSE (container->XhasModuleCount (5, 3));
    EXPECT_TRUE (container->XhasModuleCount (6, 1));
    EXPECT_TRUE (container->XhasModuleCount (7, 0));
    EXPECT_FALSE (container->XhasModuleCount (5, -1));   // counted without sign
}

TEST_F (ContainerTest, extent_children_modified_and_the_default_operations)
{
    auto* a = add ("A");
    a->XsetBounds (100, 50, 200, 100);
    auto* b = add ("B");
    b->XsetBounds (10, 400, 20, 30);
    int right = -1, bottom = -1;
    // The two edges may come from different children: right is 100 + 200 from A, bottom is 400 +
    // 30 from B.
    container->XgetChildrenExtent (right, bottom);
    EXPECT_EQ (right, 300);
    EXPECT_EQ (bottom, 430);

    container->XsetChildrenModified (true);
    EXPECT_TRUE (a->XisModified());
    EXPECT_TRUE (b->XisModified());

    // This counter advances only when a child is returned, so it stops at 2, the number of
    // children, unlike the one of XgetChildByOrder.
    int counter = 0;
    EXPECT_EQ (container->XgetNextChild (counter), a);
    EXPECT_EQ (container->XgetNextChild (counter), b);
    EXPECT_EQ (container->XgetNextChild (counter), nullptr);
    EXPECT_EQ (counter, 2);
    EXPECT_EQ (container->XgetChildNameByCompID (2), "B");
    EXPECT_EQ (container->XgetChildNameByCompID (9), "");

    // From here on the log must hold just the messages of the calls below. XacceptsObjectKind and
    // XcreateDefaultChild refuse without logging, so they have no line in the list.
    log.clear();
    EXPECT_FALSE (container->XacceptsObjectKind (-1));
    EXPECT_FALSE (container->XloadContainerXMLFromResource ("Res"));
    EXPECT_FALSE (container->XloadContainerXMLFromDataBuffer ({}));
    EXPECT_FALSE (container->XcreateObjectEditor (nullptr, nullptr, nullptr));
    EXPECT_FALSE (container->XcreateObjectControlPanel (nullptr, nullptr, nullptr));
    EXPECT_EQ (container->XcreateObjectEditorForChild (nullptr, nullptr), nullptr);
    EXPECT_EQ (container->XcreateDefaultChild(), nullptr);
    container->XaddChild (nullptr);
    // The qualified name bypasses virtual dispatch, so the base class's own null check is what
    // runs.
    container->XBaseContainer::XremoveChild (nullptr);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                error ("XBaseContainer->XloadContainerXMLFromResource: Not implemented for resource:Res"),
                                error ("XBaseContainer->XloadContainerXMLFromDataBuffer: Not implemented"),
                                error ("XBaseContainer->XcreateObjectEditor: No Editor defined for object!"),
                                error ("XBaseContainer->XcreateObjectControlPanel: No Control Panel defined for object!"),
                                error ("XBaseContainer->XcreateObjectEditorForChild: No Editor defined for object!"),
                                error ("XBaseContainer::XaddChild: trying to add null child"),
                                error ("XBaseContainer::XremoveChild: trying to remove null child") }));

    XBaseContainer bare;
    bare.XupdateChildParentContainer();
    EXPECT_EQ (log.lines().back(), error ("XBaseContainer::XupdateChildParentContainer: Invalid parent container object!"));
    EXPECT_FALSE (bare.XloadContainerXML (juce::XmlElement ("X")));
}

TEST_F (ContainerTest, named_container_marks_itself_and_its_ancestors_once)
{
    XComponent top;
    container->XsetParent (&top);
    add();
    EXPECT_TRUE (container->XisModified());
    EXPECT_TRUE (top.XisModified());
    // Clears the ancestor but leaves the container marked. The next add finds the container
    // already marked and does not walk up again.
    top.XsetModified (false);
    add();
    EXPECT_FALSE (top.XisModified());   // the container was already marked

    // Once its own mark is cleared, the next change marks the container and its ancestors afresh.
    container->XsetModified (false);
    container->XremoveChildByCompID (1);
    EXPECT_TRUE (container->XisModified());
    EXPECT_TRUE (top.XisModified());

    EXPECT_TRUE (container->XsetModifiedRecursive (false));
    EXPECT_FALSE (container->XisModified());
    EXPECT_FALSE (dynamic_cast<XComponent*> (container->XgetChildren()[0])->XisModified());
    container->XsetModifiedRecursive (true);
    EXPECT_TRUE (dynamic_cast<XComponent*> (container->XgetChildren()[0])->XisModified());
}

// A nested container is copied with its own children. The copies keep their ids, 9 and 3, and get
// the target side as parent.
TEST_F (ContainerTest, children_are_cloned_recursively)
{
    auto* inner = dynamic_cast<TestNamedContainer*> (XBaseObject::XcreateObject (130003, container.get()));
    inner->XsetName ("Inner");
    inner->XaddChild (newChild (inner, "Deep", 9));
    container->XaddChild (inner);
    add ("Top", 3)->XsetBounds (5, 6, 70, 80);

    auto target = make<TestNamedContainer> (130003);
    EXPECT_TRUE (container->XcloneChildren (target.get()));
    ASSERT_EQ (target->XgetNumChildren(), 2);
    auto* innerCopy = dynamic_cast<TestNamedContainer*> (target->XgetChildren()[0]);
    ASSERT_NE (innerCopy, nullptr);
    EXPECT_NE (innerCopy, inner);
    EXPECT_EQ (innerCopy->XgetParent(), target.get());
    ASSERT_EQ (innerCopy->XgetNumChildren(), 1);
    EXPECT_EQ (dynamic_cast<XNamedComponent*> (innerCopy->XgetChildren()[0])->XgetName(), "Deep");
    EXPECT_EQ (innerCopy->XgetChildren()[0]->XgetComponentID(), 9);
    auto* top = dynamic_cast<FakeNamedComponent*> (target->XgetChildByCompID (3));
    ASSERT_NE (top, nullptr);
    EXPECT_EQ (top->XgetComponentWidth(), 70);
    EXPECT_FALSE (container->XcloneChildren (nullptr));
}
