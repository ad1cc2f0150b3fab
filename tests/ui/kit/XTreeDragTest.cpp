/*
 * Tests dropping tree leaves on tree branches, once with real mouse events and once by direct
 * calls. TwoTrees builds a source tree and a target tree inside one drag-and-drop container, and
 * its drag method presses, moves and releases through the window's peer. The branches report a
 * drop to Recorder listeners, which write lines into a shared list that each case compares and
 * clears. The direct test hands made-up drag descriptions to an accepting and a refusing branch,
 * with no window or tree at all.
 */
#include "TreeFixture.h"
#include "support/TestMessageLoop.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/PeerMouse.h"

using morixtest::settle;
using morixtest::TestWindow;

namespace
{
    using Calls = std::vector<juce::String>;

    // A juce::TreeView looks for a DragAndDropContainer among its parents when a drag starts, so
    // the common parent of both trees has to be one.
    struct DragArea : juce::Component, juce::DragAndDropContainer
    {
    };

    // Two trees in a drag-and-drop container: a source tree of leaves and a
    // target tree whose middle branch accepts drops.
    struct TwoTrees
    {
        // The window and the listeners are held by reference and not owned; they have to outlive
        // this object.
        TwoTrees (TestWindow& w, XTreeItemListener& acceptingListener, XTreeItemListener& groupListener,
                  XTreeItemListener& others)
            : window (w)
        {
            area.setBounds (0, 0, 460, 300);
            source.setBounds (0, 0, 200, 300);
            target.setBounds (240, 0, 200, 300);
            area.addAndMakeVisible (source);
            area.addAndMakeVisible (target);
            window.add (area);

            // Roots are allocated here and deleted in the destructor, because a juce::TreeView
            // does not own its root item.
            auto* sourceRoot = new XTreeBranchItem();
            sourceRoot->XsetName ("Library");
            source.setRootItem (sourceRoot);
            sourceRoot->setOpen (true);
            kind10 = addLeaf (*sourceRoot, "kind 10", 10, &objectA);
            kind9 = addLeaf (*sourceRoot, "kind 9", 9, &objectB);
            disabled = addLeaf (*sourceRoot, "disabled", 10, &objectC);
            disabled->XsetItemEnabled (false);
            noObject = addLeaf (*sourceRoot, "no object", 10, nullptr);

            // Pages (refuses)
            //   refusing
            //   accepting (closed, empty)
            //   group (accepts, open)
            //     p1, p2 (refuse)
            auto* targetRoot = new XTreeBranchItem();
            targetRoot->XsetName ("Pages");
            target.setRootItem (targetRoot);
            targetRoot->setOpen (true);
            // The branches that refuse report to others, so a drop that wrongly reached one would
            // appear in the calls as "other".
            targetRoot->XaddListener (&others);
            refusing = addBranch (*targetRoot, "refusing", others);
            accepting = addBranch (*targetRoot, "accepting", acceptingListener);
            accepting->XsetAcceptDrops();
            group = addBranch (*targetRoot, "group", groupListener);
            group->XsetAcceptDrops();
            // Opened so that p1 has a visible row to drop on.
            group->setOpen (true);
            p1 = addBranch (*group, "p1", others);
            addBranch (*group, "p2", others);
            // Lets pending layout finish first, since at() reads row positions.
            settle();
        }

        ~TwoTrees()
        {
            // Done while both trees still exist: this detaches each root and deletes it along with
            // its sub-items.
            source.deleteRootItem();
            target.deleteRootItem();
        }

        static XTreeLeafItem* addLeaf (XTreeBranchItem& root, const juce::String& name, int kind, juce::String* object)
        {
            auto* leaf = new XTreeLeafItem (kind, 41);
            leaf->XsetName (name);
            leaf->XsetObject (object);
            // From here on the root owns the leaf; the returned pointer is good until the root is
            // deleted.
            root.addSubItem (leaf);
            return leaf;
        }

        static XTreeBranchItem* addBranch (XTreeBranchItem& root, const juce::String& name, XTreeItemListener& listener)
        {
            auto* branch = new XTreeBranchItem();
            branch->XsetName (name);
            branch->XsetLevel (1);
            branch->XaddListener (&listener);
            root.addSubItem (branch);
            return branch;
        }

        // A point of an item's row in window coordinates: yFraction 0.5 is the
        // middle of the row.
        juce::Point<int> at (juce::TreeView& tree, juce::TreeViewItem& item, float yFraction = 0.5f)
        {
            // The position is relative to the tree view's top left corner, so it can be converted
            // straight to the window. The x offset of 30 moves the point in from the row's left
            // edge.
            auto row = item.getItemPosition (true);
            return window.getLocalPoint (&tree, juce::Point<int> (row.getX() + 30,
                                                                  row.getY() + juce::roundToInt (yFraction * (float) row.getHeight())));
        }

        // Press, drag in steps and release through the window's peer.
        void drag (juce::Point<int> from, juce::Point<int> to)
        {
            auto* peer = window.getPeer();
            ASSERT_NE (peer, nullptr);
            const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
            // Every event gets a time one millisecond later than the one before, so no two share a
            // timestamp.
            auto time = juce::Time::currentTimeMillis();
            const auto send = [&] (juce::Point<int> p, juce::ModifierKeys mods) {
                peermouse::deliver (*peer, p.toFloat(), mods, ++time);
                settle();
            };
            // The pointer first arrives without a button, so that the press below starts on the
            // leaf.
            send (from, {});
            send (from, down);
            // Eight moves, so the drag begins over the source and then passes to the target. A
            // distance of 240, 80 gives steps of 30, 10. Multiplying before dividing means
            // rounding does not add up, and step 8 lands exactly on the end point.
            for (int step = 1; step <= 8; ++step)
                send (from + (to - from) * step / 8, down);
            send (to, {});
            // The drag image fades out on the desktop's animator, in a window
            // of its own: gone before the next step (and before the display).
            morixtest::runMessageLoopUntil ([this] {
                return ! area.isDragAndDropActive() && ! juce::Desktop::getInstance().getAnimator().isAnimating();
            }, 2000);
            settle();
        }

        TestWindow& window;
        DragArea area;
        juce::TreeView source, target;
        // The listeners get pointers to these strings, and the text ends up in the expected lines,
        // as in "dropped 0 A".
        juce::String objectA { "A" }, objectB { "B" }, objectC { "C" };
        XTreeLeafItem *kind10 = nullptr, *kind9 = nullptr, *disabled = nullptr, *noObject = nullptr;
        XTreeBranchItem *refusing = nullptr, *accepting = nullptr, *group = nullptr, *p1 = nullptr;
    };
}

TEST_F (TreeFixture, DragsThroughTheWindowReachOnlyAnAcceptingBranchWithKind10AndAnObject)
{
    Calls calls;
    Recorder acceptingListener (calls, "accepting"), groupListener (calls, "group"), others (calls, "other");
    std::vector<int> requests;
    // Records the interval and still passes it to the desktop, so the drag gets its repeated
    // events as usual.
    XTreeLeafItem::XsetDragAutoRepeatRequest ([&requests] (int ms) {
        requests.push_back (ms);
        juce::Desktop::getInstance().beginDragAutoRepeat (ms);
    });

    TestWindow window (480, 320);
    TwoTrees trees (window, acceptingListener, groupListener, others);

    struct Case
    {
        const char* what;
        XTreeLeafItem* leaf;
        XTreeBranchItem* onto;
        float yFraction;
        Calls expected;
    };
    // p1 is at index 0 in group, so a drop low on its row goes to group at 0 + 1 = 1. An empty
    // list means that no listener at all heard of a drop.
    const Case cases[] = {
        // The middle of a closed branch: into it, at index 0.
        { "kind 10 into accepting", trees.kind10, trees.accepting, 0.5f, { "accepting dropped 0 A" } },
        // The lower part of a row: after it, into its parent, at its index plus one.
        { "kind 10 below p1", trees.kind10, trees.p1, 0.85f, { "group dropped 1 A" } },
        { "kind 9", trees.kind9, trees.accepting, 0.5f, {} },
        { "disabled leaf", trees.disabled, trees.accepting, 0.5f, {} },
        // Neither the branch nor the root it falls through to accepts.
        { "refusing branch", trees.kind10, trees.refusing, 0.5f, {} },
        { "null object", trees.noObject, trees.accepting, 0.5f, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        calls.clear();
        requests.clear();
        trees.drag (trees.at (trees.source, *c.leaf), trees.at (trees.target, *c.onto, c.yFraction));
        // The requests are compared even for refused drops: the refusal lies with the target, so
        // the leaf starts its drag either way.
        EXPECT_EQ (calls, c.expected);
        // Every drag started, and asked for auto-repeat every 50 ms.
        EXPECT_EQ (requests, (std::vector<int> { 50 }));
    }
}

TEST_F (TreeFixture, AnAcceptingBranchTakesOnlyKind10)
{
    Calls calls;
    Recorder listener (calls, "l");
    juce::String object ("X");
    // Items on the stack and outside any tree are enough, as the two drop methods are called
    // directly.
    XTreeBranchItem accepting, refusing;
    accepting.XsetAcceptDrops();
    accepting.XaddListener (&listener);
    refusing.XaddListener (&listener);
    juce::Component sourceComponent;

    const struct
    {
        XTreeBranchItem* branch;
        // Holds a reference to its payload, which therefore lives as long as the table.
        juce::var description;
        bool interested;
        Calls dropped;
    } cases[] = {
        { &accepting, juce::var (new XDragAndDropData (10)), true, { "l dropped 3 X" } },
        { &accepting, juce::var (new XDragAndDropData (9)), false, {} },
        { &accepting, juce::var (new XDragAndDropData (0)), false, {} },
        { &accepting, juce::var ("kind 10"), false, {} },
        { &accepting, juce::var(), false, {} },
        { &refusing, juce::var (new XDragAndDropData (10)), false, {} },
    };
    for (const auto& c : cases)
    {
        // Text and empty descriptions give no payload here and are passed on as they are.
        if (auto* payload = XDragAndDropData::XfromVar (c.description))
            payload->XsetObject (&object);
        const juce::DragAndDropTarget::SourceDetails details (c.description, &sourceComponent, {});
        calls.clear();
        EXPECT_EQ (c.branch->isInterestedInDragSource (details), c.interested);
        // Called even when the branch showed no interest, to prove that the drop itself checks
        // again. The index 3 should reach the listener unchanged.
        c.branch->itemDropped (details, 3);
        EXPECT_EQ (calls, c.dropped);
    }
}
