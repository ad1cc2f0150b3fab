// Undo scenarios; the binary runs clean with LeakSanitizer on
// (ASAN_OPTIONS=detect_leaks=1): the buffer deletes what it owns.
#include "ProjectTestSupport.h"
#include <gtest/gtest.h>

namespace undoablecontainertest
{

using namespace projecttest;

namespace
{
    using U = XUndoableContainer;

    // Every test starts with an empty document that reports to listener. The tests then read the
    // undo buffer entry by entry through actions() and watch what it owns through the count
    // FakeNamedComponent::alive. Tests that loop over a table replace document for each case, and
    // the replacement has no listener, so events stays out of those cases.
    class UndoTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            document = make<TestDocument> (130022);
            ASSERT_NE (document, nullptr);
            document->XaddContainerListener (&listener);
        }

        void TearDown() override { document->XremoveContainerListener (&listener); }

        // The document owns the child, and the returned pointer is a plain view of it. Each call
        // also records an undo step, a group start followed by an ADDED entry, so the pointer
        // dangles once that step is undone.
        FakeNamedComponent* add (const juce::String& name = "Name")
        {
            auto* c = newChild (document.get(), name);
            document->XaddChild (c);
            return c;
        }

        // Lists the entries oldest first, so back() is the latest one and the first that an undo
        // meets.
        std::vector<int> actions() const
        {
            std::vector<int> r;
            for (int i = 0; i < document->XgetUndoEntryCount(); ++i)
                r.push_back (document->XgetUndoEntry (i)->action);
            return r;
        }

        // Members are destroyed in reverse order, so document goes first, while the listener, the
        // registrations and the log it may still use are alive. Keep document last.
        LogCapture log { 1 };
        Registrations registrations;
        std::vector<std::string> events;
        RecordingListener listener { events, "l" };
        std::unique_ptr<TestDocument> document;
    };
}

TEST_F (UndoTest, adding_then_undoing_deletes_the_child_and_leaves_one_group_start)
{
    // Counted before the child exists, so the same number after the undo proves that the child was
    // deleted and not just taken out of the document.
    const int alive = FakeNamedComponent::alive;
    add();
    EXPECT_EQ (actions(), (std::vector<int> { U::XUNDO_GROUP_START, U::XUNDO_ADDED }));
    document->XperformUndoAction();
    EXPECT_EQ (document->XgetNumChildren(), 0);
    EXPECT_EQ (FakeNamedComponent::alive, alive);
    EXPECT_EQ (actions(), (std::vector<int> { U::XUNDO_GROUP_START }));
    // The first undo took the ADDED entry and stopped at the group start, leaving it in place.
    // This second one finds just that start, removes it and changes no child, yet it still sends
    // the started and finished pair.
    document->XperformUndoAction();
    EXPECT_EQ (document->XgetUndoEntryCount(), 0);
    EXPECT_EQ (events, (std::vector<std::string> { "l:added 1", "l:size 700x700", "l:undo started", "l:undo finished",
                                                   "l:undo started", "l:undo finished" }));
}

// A removed child passes to the undo buffer, which keeps it alive. That is why b may still be read
// after XremoveChild, and why undo can hand back the very same object and not a copy.
TEST_F (UndoTest, removing_then_undoing_returns_the_same_object)
{
    add ("A");
    auto* b = add ("B");
    add ("C");
    document->XremoveChild (b);
    EXPECT_TRUE (b->XisRemoved());
    EXPECT_EQ (document->XgetNumChildren(), 2);
    EXPECT_EQ (actions().back(), U::XUNDO_REMOVED);

    document->XperformUndoAction();
    // The child returns under the component id it had before, 2 as the second one added, while its
    // display order is given anew: behind A and C it is third, which is 2 counting from 0.
    EXPECT_EQ (document->XgetChildByCompID (2), b);
    EXPECT_FALSE (b->XisRemoved());
    EXPECT_EQ (b->XgetName(), "B");
    EXPECT_EQ (b->XgetDisplayOrder(), 2);   // renumbered among the others, last added
}

TEST_F (UndoTest, moves_in_one_locked_group_record_one_copy)
{
    auto* c = add();
    // This move is made without a push, so it leaves no entry. It sets the state that the undo
    // below has to reach.
    c->XsetPosition (10, 10);
    document->XbeginUndoGroup();
    for (int x : { 20, 30, 40 })
    {
        // The push must come before the change, because the entry holds the state at the moment of
        // the push. The first pass records x = 10; the passes that find x at 20 and 30 add
        // nothing, since the locked group already has a copy of c.
        document->XpushUndoBuffer (U::XUNDO_MODIFIED, c);
        c->XsetPosition (x, x);
    }
    document->XendUndoGroup();
    EXPECT_EQ (actions(), (std::vector<int> { U::XUNDO_GROUP_START, U::XUNDO_ADDED, U::XUNDO_GROUP_START, U::XUNDO_MODIFIED }));
    document->XperformUndoAction();
    EXPECT_EQ (c->XgetX(), 10);
    // Undo writes the recorded state back into the live child. The object is not replaced, so
    // pointers to c stay good.
    EXPECT_EQ (document->XgetChildByCompID (1), c);
}

TEST_F (UndoTest, two_groups_need_two_undos)
{
    auto* c = add();
    // The two entries hold x = 0 and x = 20. Undone newest first, they give 20, then 0, and the
    // third undo takes back the addition itself.
    for (int x : { 20, 30 })
    {
        document->XbeginUndoGroup();
        document->XpushUndoBuffer (U::XUNDO_MODIFIED, c);
        c->XsetPosition (x, 0);
        document->XendUndoGroup();
    }
    document->XperformUndoAction();
    EXPECT_EQ (c->XgetX(), 20);
    document->XperformUndoAction();
    EXPECT_EQ (c->XgetX(), 0);
    document->XperformUndoAction();
    EXPECT_EQ (document->XgetNumChildren(), 0);
}

// Runs each way of recording on a fresh document and compares both the entries and the log lines.
// A refused push has to leave the entries as they were and log one error, while a push during
// loading is dropped without a line.
TEST_F (UndoTest, recording_rules_and_their_log_lines)
{
    struct Case
    {
        const char* label;
        std::function<void (TestDocument&, FakeNamedComponent&)> act;
        std::vector<int> expected;   // the entries after the child's own [4, 1]
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { "invalid 4", [] (auto& d, auto& c) { d.XpushUndoBuffer (4, &c); }, {},
          { error ("XUndoableContainer::XpushUndoBuffer: Invalid Type :4") } },
        { "invalid 7", [] (auto& d, auto& c) { d.XpushUndoBuffer (7, &c); }, {},
          { error ("XUndoableContainer::XpushUndoBuffer: Invalid Type :7") } },
        { "null", [] (auto& d, auto&) { d.XpushUndoBuffer (2, nullptr); }, {},
          { error ("XUndoableContainer::XpushUndoBuffer: Trying to push in empty object. Ignored!") } },
        { "unhandled after a modification",
          [] (auto& d, auto& c)
          {
              // No group is begun here, so the entry joins the group of the addition and no second
              // start appears in the expected list.
              d.XpushUndoBuffer (2, &c);
              // A bare XComponent is not a kind the buffer can copy for a modification. The push
              // is refused with the earlier entry still in place, and nothing may point to plain
              // afterwards because it dies when the lambda returns.
              XComponent plain;
              d.XpushUndoBuffer (2, &plain);
          },
          { U::XUNDO_MODIFIED }, { error ("XUndoableContainer::XpushUndoBuffer: Unhandled object type! Abort push!") } },
        { "loading", [] (auto& d, auto& c) { d.XsetLoading (true); d.XpushUndoBuffer (2, &c); d.XstartUndoGroup(); d.XsetLoading (false); },
          {}, {} },
        { "group start once", [] (auto& d, auto&) { d.XstartUndoGroup(); d.XstartUndoGroup(); }, { U::XUNDO_GROUP_START }, {} },
        { "locked group", [] (auto& d, auto&) { d.XbeginUndoGroup(); d.XstartUndoGroup(); d.XendUndoGroup(); },
          { U::XUNDO_GROUP_START }, {} },
        { "null bounds", [] (auto& d, auto&) { d.XpushBoundsUndo (nullptr); }, {},
          { error ("XUndoableContainer::XpushUndoBuffer: Trying to push in empty object. Ignored!") } },
        { "bounds while loading", [] (auto& d, auto& c) { d.XsetLoading (true); d.XpushBoundsUndo (&c); d.XsetLoading (false); },
          {}, {} },
        { "unhandled after bounds",
          [] (auto& d, auto& c)
          {
              // The same refusal, this time with a bounds record on top of the buffer and not a
              // whole copy.
              d.XpushBoundsUndo (&c);
              XComponent plain;
              d.XpushUndoBuffer (2, &plain);
          },
          { U::XUNDO_MODIFIED }, { error ("XUndoableContainer::XpushUndoBuffer: Unhandled object type! Abort push!") } },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.label);
        document = make<TestDocument> (130022);
        auto* c = add();
        // Cleared after the child is added, so the lines compared below come from the action
        // alone.
        log.clear();
        k.act (*document, *c);
        auto expected = std::vector<int> { U::XUNDO_GROUP_START, U::XUNDO_ADDED };
        expected.insert (expected.end(), k.expected.begin(), k.expected.end());
        EXPECT_EQ (actions(), expected);
        EXPECT_EQ (log.lines(), k.lines);
    }
}

TEST_F (UndoTest, buffer_emptiness_clearing_and_remove_all)
{
    EXPECT_TRUE (document->XisUndoBufferEmpty());
    // On an empty buffer a group start is not recorded, so the count stays 0 and there is no step
    // without content to undo.
    document->XstartUndoGroup();
    EXPECT_TRUE (document->XisUndoBufferEmpty());
    EXPECT_EQ (document->XgetUndoEntryCount(), 0);
    add();
    EXPECT_FALSE (document->XisUndoBufferEmpty());

    // Counted with one child alive. Two more are added and then three are deleted, so the result
    // is alive + 2 - 3 = alive - 1.
    const int alive = FakeNamedComponent::alive;
    add();
    add();
    document->XremoveAllChildren();
    EXPECT_EQ (document->XgetNumChildren(), 0);
    // Removing everything empties the undo buffer as well, so it cannot be undone.
    EXPECT_EQ (document->XgetUndoEntryCount(), 0);
    EXPECT_EQ (FakeNamedComponent::alive, alive - 1);   // the first child went too
}

TEST_F (UndoTest, a_copy_whose_live_object_is_gone_is_logged_and_deleted)
{
    add();
    // a component that is no child of the document (its live object is not there)
    FakeNamedComponent elsewhere;
    elsewhere.XsetObjectID (70001);
    elsewhere.XsetComponentID (55);
    // The group of its own keeps this undo apart from the child added above. Without it the entry
    // would join the group of the addition, and the same undo would remove that child too.
    document->XbeginUndoGroup();
    document->XpushUndoBuffer (U::XUNDO_MODIFIED, &elsewhere);
    document->XendUndoGroup();
    // Taken after the push, so it includes the copy the buffer made. elsewhere lives on the stack
    // and outlasts the check, which leaves the copy as the one object that can go.
    const int alive = FakeNamedComponent::alive;
    log.clear();
    document->XperformUndoAction();
    EXPECT_EQ (FakeNamedComponent::alive, alive - 1);   // the copy
    EXPECT_EQ (document->XgetNumChildren(), 1);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
                                error ("XUndoableContainer::XperformUndoAction: Cannot obtain object to undo. Object ID:55") });
}

// A move records the bounds alone; mixed with whole copies in one locked
// group, undo still brings back the state from before the group's first change.
TEST_F (UndoTest, bounds_records_merge_with_copies_and_undo_to_the_state_before_the_run)
{
    using Act = std::function<void (TestDocument&, FakeNamedComponent&, FakeNamedComponent&)>;
    struct Case
    {
        const char* label;
        Act act;                   // inside one locked group
        std::vector<bool> copies;  // the group's entries: whole copy (true) or bounds only
    };
    const Case cases[] = {
        { "bounds, then a move",
          [] (auto& d, auto& c, auto&) { d.XpushBoundsUndo (&c); c.XsetBounds (50, 60, 200, 90); }, { false } },
        { "three moves in a run",
          [] (auto& d, auto& c, auto&)
          {
              // The first push records 10, 10, 100 x 80. The next two find a record for c in the
              // locked group and add nothing, so one entry covers the whole run.
              for (int x : { 20, 30, 40 })
              {
                  d.XpushBoundsUndo (&c);
                  c.XsetBounds (x, x, 100 + x, 80);
              }
          },
          { false } },
        { "a copy, a rename, then bounds and a move",
          [] (auto& d, auto& c, auto&)
          {
              // The whole copy already holds the bounds as they were, so the bounds push after it
              // has nothing to add and the group keeps a single entry.
              d.XpushUndoBuffer (U::XUNDO_MODIFIED, &c);
              c.XsetName ("Renamed");
              d.XpushBoundsUndo (&c);
              c.XsetBounds (50, 60, 100, 80);
          },
          { true } },
        { "bounds and a move, then a copy and a rename: widened",
          [] (auto& d, auto& c, auto&)
          {
              // The bounds record is turned into a whole copy when the second push comes, but by
              // then c already stands at 50, 60. The entry must keep the earlier 10, 10, 100 x 80
              // and take just the rest, such as the name First, from the later moment; otherwise
              // undo would stop at 50, 60.
              d.XpushBoundsUndo (&c);
              c.XsetBounds (50, 60, 100, 80);
              d.XpushUndoBuffer (U::XUNDO_MODIFIED, &c);
              c.XsetName ("Renamed");
              c.XsetFontSize (30);
              c.XsetBounds (70, 70, 120, 80);
          },
          { true } },
        { "two components moved",
          [] (auto& d, auto& c, auto& e)
          {
              // Entries merge per component, so two components in one group give two records, in
              // the order of the pushes.
              d.XpushBoundsUndo (&c);
              d.XpushBoundsUndo (&e);
              c.XsetBounds (50, 60, 100, 80);
              e.XsetBounds (500, 600, 10, 20);
          },
          { false, false } },
        { "bounds of one, a copy of the other",
          [] (auto& d, auto& c, auto& e)
          {
              // A whole copy of one component does not widen the record of the other: c keeps its
              // bounds record while e gets a copy.
              d.XpushBoundsUndo (&c);
              d.XpushUndoBuffer (U::XUNDO_MODIFIED, &e);
              c.XsetBounds (50, 60, 100, 80);
              e.XsetName ("Other");
              e.XsetBounds (500, 600, 10, 20);
          },
          { false, true } },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.label);
        document = make<TestDocument> (130022);
        auto* c = add ("First");
        auto* e = add ("Second");
        // These bounds are set without a push, so they add no entries and are the state each case
        // has to return to.
        c->XsetBounds (10, 10, 100, 80);
        e->XsetBounds (300, 20, 60, 40);
        // Entries are counted from 0, so this count is also the index at which the group start of
        // the case will stand.
        const int before = document->XgetUndoEntryCount();
        // Taken before any undo copy exists, so the same number at the end means that the copies
        // are gone and both children are still there.
        const int alive = FakeNamedComponent::alive;

        document->XbeginUndoGroup();
        k.act (*document, *c, *e);
        document->XendUndoGroup();

        // One start plus one entry for each element of copies: two bounds records give before + 3.
        // It is an ASSERT because the loop below reads the entries by index.
        ASSERT_EQ (document->XgetUndoEntryCount(), before + 1 + (int) k.copies.size());
        EXPECT_EQ (document->XgetUndoEntry (before)->action, U::XUNDO_GROUP_START);
        for (size_t i = 0; i < k.copies.size(); ++i)
        {
            const auto* entry = document->XgetUndoEntry (before + 1 + (int) i);
            EXPECT_EQ (entry->action, U::XUNDO_MODIFIED) << i;
            // A bounds record carries no object, and a whole copy has boundsOnly off, so the two
            // checks must agree for each entry.
            EXPECT_EQ (entry->object != nullptr, k.copies[i]) << i;
            EXPECT_EQ (entry->boundsOnly, ! k.copies[i]) << i;
        }

        // A single undo has to restore both components. The checks are the same for every case, so
        // they also catch a change to a component that the case left alone.
        document->XperformUndoAction();
        EXPECT_EQ (c->XgetX(), 10);
        EXPECT_EQ (c->XgetY(), 10);
        EXPECT_EQ (c->XgetComponentWidth(), 100);
        EXPECT_EQ (c->XgetComponentHeight(), 80);
        EXPECT_EQ (c->XgetName(), "First");
        EXPECT_EQ (c->XgetFontSize(), XSizableComponent::XDEFAULT_FONT_SIZE);
        EXPECT_EQ (e->XgetX(), 300);
        EXPECT_EQ (e->XgetY(), 20);
        EXPECT_EQ (e->XgetComponentWidth(), 60);
        EXPECT_EQ (e->XgetComponentHeight(), 40);
        EXPECT_EQ (e->XgetName(), "Second");
        EXPECT_EQ (document->XgetUndoEntryCount(), before + 1);   // the group's start stays
        EXPECT_EQ (document->XgetNumChildren(), 2);
        EXPECT_EQ (FakeNamedComponent::alive, alive);   // no copy left behind
    }
}

TEST_F (UndoTest, bounds_in_two_groups_need_two_undos_and_a_gone_component_is_logged)
{
    auto* c = add();
    c->XsetBounds (0, 0, 100, 80);
    // The records hold 0 with width 100 and 20 with width 120. Undo gives them back newest first,
    // position and size together.
    for (int x : { 20, 30 })
    {
        document->XbeginUndoGroup();
        document->XpushBoundsUndo (c);
        c->XsetBounds (x, 0, 100 + x, 80);
        document->XendUndoGroup();
    }
    document->XperformUndoAction();
    EXPECT_EQ (c->XgetX(), 20);
    EXPECT_EQ (c->XgetComponentWidth(), 120);
    document->XperformUndoAction();
    EXPECT_EQ (c->XgetX(), 0);
    EXPECT_EQ (c->XgetComponentWidth(), 100);

    // A component that is no child of the document.
    FakeNamedComponent elsewhere;
    elsewhere.XsetObjectID (70001);
    elsewhere.XsetComponentID (55);
    document->XbeginUndoGroup();
    // No copy is made for a bounds record, so the component is looked up in the document by its
    // component id when undone. Id 55 is not there, which gives the error line and leaves the one
    // child alone.
    document->XpushBoundsUndo (&elsewhere);
    document->XendUndoGroup();
    log.clear();
    document->XperformUndoAction();
    EXPECT_EQ (document->XgetNumChildren(), 1);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
                                error ("XUndoableContainer::XperformUndoAction: Cannot obtain object to undo. Object ID:55") });
}

TEST_F (UndoTest, popped_objects_of_unknown_kind_are_logged_and_deleted_when_owned)
{
    add();
    // Pushed as REMOVED, the object belongs to the buffer from then on, and the test must not
    // delete or use it. Unlike a modification, this push takes a bare XComponent; the unknown kind
    // is noticed when the entry is undone.
    auto* stranger = new XComponent();
    stranger->XsetObjectID (4242);
    document->XpushUndoBuffer (U::XUNDO_REMOVED, stranger);
    log.clear();
    // Nothing here counts XComponent objects, so a missing delete would show up just as a leak
    // when the binary runs with leak detection.
    document->XperformUndoAction();
    EXPECT_EQ (log.lines(), std::vector<std::string> {
                                error ("XUndoableContainer::XperformUndoAction: Undo Pop operation. Unknown object type :4242") });
    EXPECT_EQ (document->XgetNumChildren(), 0);   // the whole group, with the addition, is undone
}

TEST_F (UndoTest, undoing_a_removal_of_a_renamed_twin_makes_its_name_unique)
{
    auto list = make<TestDocument> (130001);
    auto* a = newChild (list.get(), "Gain");
    list->XaddChild (a);
    list->XremoveChild (a);
    list->XaddChild (newChild (list.get(), "Gain"));
    // Undo runs newest first, so the second Gain is deleted before the first one returns. The name
    // is free again by then, and a keeps it unchanged.
    list->XperformUndoAction();   // undoes the second addition
    list->XperformUndoAction();   // brings the first back
    ASSERT_EQ (list->XgetNumChildren(), 1);
    EXPECT_EQ (list->XgetChildren()[0], a);
    EXPECT_EQ (a->XgetName(), "Gain");
    EXPECT_TRUE (list->XgetNameRegistry()->XhasName ("Gain"));
}

} // namespace undoablecontainertest
