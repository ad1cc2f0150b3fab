#include "model/XComponent.h"
#include "model/XIO.h"
#include "model/XListenerSlots.h"
#include "model/XSystemIOKinds.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The listener lists of the model objects keep their first listener inline
// and the others in a vector; these tests go through the places where the two
// meet: the first leaving while others stay, and changes while the list is told.

namespace
{
    struct Slot
    {
        int id = 0;
    };

    // The ids in the list's order.
    std::vector<int> idsOf (XListenerSlots<Slot>& list)
    {
        std::vector<int> ids;
        for (int i = 0; i < list.size(); ++i)
            ids.push_back (list.get (i)->id);
        return ids;
    }
}

TEST (XListenerSlots, adds_and_removals_in_any_order_keep_the_others_in_their_order)
{
    struct Case
    {
        const char* what;
        std::vector<int> added;     // ids 1..4 of the slots below; repeated ids are held once
        std::vector<int> removed;   // 9 is a slot never added
        std::vector<int> expected;
    };
    const std::vector<Case> cases {
        { "first only", { 1 }, {}, { 1 } },
        { "first removed", { 1 }, { 1 }, {} },
        { "first added twice", { 1, 1 }, {}, { 1 } },
        { "second added", { 1, 2 }, {}, { 1, 2 } },
        { "first removed, then second", { 1, 2 }, { 1, 2 }, {} },
        { "second removed, then first", { 1, 2 }, { 2, 1 }, {} },
        { "first removed, second moves up", { 1, 2, 3 }, { 1 }, { 2, 3 } },
        { "middle removed", { 1, 2, 3 }, { 2 }, { 1, 3 } },
        { "first removed, the second left alone", { 1, 2 }, { 1 }, { 2 } },
        { "one never added", { 1, 2 }, { 9 }, { 1, 2 } },
        { "one never added beside a first alone", { 1 }, { 9 }, { 1 } },
        { "all removed, last, first, middle", { 1, 2, 3 }, { 3, 1, 2 }, {} },
    };
    Slot slots[10];
    for (int i = 0; i < 10; ++i)
        slots[i].id = i;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XListenerSlots<Slot> list;
        for (int id : c.added)
            list.add (&slots[id]);
        for (int id : c.removed)
            list.remove (&slots[id]);
        EXPECT_EQ (idsOf (list), c.expected);
        EXPECT_EQ (list.isEmpty(), c.expected.empty());
        for (int id = 1; id < 10; ++id)
            EXPECT_EQ (list.contains (&slots[id]), std::find (c.expected.begin(), c.expected.end(), id) != c.expected.end()) << id;

        // The list still takes listeners after what was done to it, the
        // second after it whether or not the list held a second before.
        list.add (&slots[4]);
        list.add (&slots[5]);
        auto withFourAndFive = c.expected;
        withFourAndFive.push_back (4);
        withFourAndFive.push_back (5);
        EXPECT_EQ (idsOf (list), withFourAndFive);
        EXPECT_TRUE (list.remove (&slots[4]));
        EXPECT_TRUE (list.contains (&slots[5]));
    }

    XListenerSlots<Slot> list;
    EXPECT_FALSE (list.add (nullptr));
    EXPECT_FALSE (list.remove (nullptr));
    EXPECT_TRUE (list.isEmpty());
}

namespace
{
    // Told by a component it is going away; may change the component's list
    // while told, and leaves the list when it goes away first.
    struct Watcher : XComponentDestroyedListener
    {
        Watcher (std::vector<int>& o, int i) : order (o), id (i) {}
        ~Watcher() override
        {
            if (model != nullptr)
                model->XremoveDestroyedListener (this);
        }

        void watch (XComponent& c)
        {
            model = &c;
            c.XaddDestroyedListener (this);
        }

        void XcomponentDestroyed (XComponent* c) override
        {
            order.push_back (id);
            model = nullptr;
            for (auto* other : removesWhenTold)
            {
                c->XremoveDestroyedListener (other);
                other->model = nullptr;
            }
        }

        std::vector<int>& order;
        int id;
        XComponent* model = nullptr;
        std::vector<Watcher*> removesWhenTold;
    };
}

TEST (XListenerSlots, a_component_going_away_tells_what_is_left_of_its_list_as_it_is_changed)
{
    // Watchers 1, 2, 3 added in that order, told 3, 2, 1. "removes" lists
    // who each one removes when told (0 for itself). The list is told by
    // index, as it was when it was a vector: one removed before its turn is
    // not told, and the one told moves down into the next index and is told
    // again.
    struct Case
    {
        const char* what;
        int count;
        std::vector<std::pair<int, int>> removes;   // { told, removed }
        std::vector<int> expected;
    };
    const std::vector<Case> cases {
        { "the first alone", 1, {}, { 1 } },
        { "the first removes itself", 1, { { 1, 0 } }, { 1 } },
        { "two", 2, {}, { 2, 1 } },
        { "the second removes the first before its turn", 2, { { 2, 1 } }, { 2, 2 } },
        { "the second removes itself", 2, { { 2, 0 } }, { 2, 1 } },
        { "the last removes the first, the inline one", 3, { { 3, 1 } }, { 3, 3, 2 } },
        { "the last removes the middle one", 3, { { 3, 2 } }, { 3, 3, 1 } },
        { "the middle one removes the last, already told", 3, { { 2, 3 } }, { 3, 2, 1 } },
        { "the middle one removes the first and itself", 3, { { 2, 1 }, { 2, 0 } }, { 3, 2, 3 } },
        { "each removes itself", 3, { { 3, 0 }, { 2, 0 }, { 1, 0 } }, { 3, 2, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<int> order;
        std::vector<std::unique_ptr<Watcher>> watchers;
        for (int i = 1; i <= c.count; ++i)
            watchers.push_back (std::make_unique<Watcher> (order, i));
        {
            XComponent component;
            for (auto& w : watchers)
                w->watch (component);
            for (auto [told, removed] : c.removes)
                watchers[(size_t) told - 1]->removesWhenTold.push_back (watchers[(size_t) (removed == 0 ? told : removed) - 1].get());
            EXPECT_EQ (component.XgetNumDestroyedListeners(), c.count);
        }
        EXPECT_EQ (order, c.expected);
    }
}

TEST (XListenerSlots, a_listener_and_its_component_go_away_in_either_order)
{
    std::vector<int> order;

    // The listener outlives its component: told once, then nothing of the
    // component is touched when it goes.
    auto outliving = std::make_unique<Watcher> (order, 1);
    {
        XComponent component;
        outliving->watch (component);
    }
    EXPECT_EQ (order, std::vector<int> { 1 });
    EXPECT_EQ (outliving->model, nullptr);
    outliving.reset();

    // The component outlives its listeners: the first (inline) and the
    // second leave, the third stays and is the only one told.
    order.clear();
    Watcher third (order, 3);
    {
        XComponent component;
        auto first = std::make_unique<Watcher> (order, 1);
        auto second = std::make_unique<Watcher> (order, 2);
        first->watch (component);
        second->watch (component);
        third.watch (component);
        first.reset();
        EXPECT_EQ (component.XgetNumDestroyedListeners(), 2);
        second.reset();
        EXPECT_EQ (component.XgetNumDestroyedListeners(), 1);
    }
    EXPECT_EQ (order, std::vector<int> { 3 });

    // Emptied by its only listener leaving, a component takes one again.
    order.clear();
    {
        XComponent component;
        auto gone = std::make_unique<Watcher> (order, 4);
        gone->watch (component);
        gone.reset();
        EXPECT_EQ (component.XgetNumDestroyedListeners(), 0);
        third.watch (component);
        EXPECT_EQ (component.XgetNumDestroyedListeners(), 1);
    }
    EXPECT_EQ (order, std::vector<int> { 3 });
}

namespace
{
    // Counts the detail-text calls of a point; may remove listeners when told.
    struct DetailListener : XIOListener
    {
        DetailListener (std::vector<int>& o, int i) : order (o), id (i) {}
        void XIONewInputAndOutputSourceLinkCreatedHandler (XLink*, juce::uint16, int, juce::uint16, int) override {}
        void XIONewOutputSourceLinkCreatedHandler (XLink*, juce::uint16, int, juce::uint16, int) override {}
        void XIOInputAndOutputSourceLinkDeletedHandler (XLink*) override {}
        void XIOOutputSourceLinkDeletedHandler (XLink*) override {}
        void XIOClearDetailTextHandler() override
        {
            order.push_back (id);
            for (auto* other : removesWhenTold)
                point->XremoveListener (other);
        }
        void XIOAppendDetailTextHandler (const juce::String&) override { order.push_back (10 * id); }

        std::vector<int>& order;
        int id;
        XIO* point = nullptr;
        std::vector<XIOListener*> removesWhenTold;
    };
}

TEST (XListenerSlots, a_point_tells_its_listeners_last_to_first_as_they_leave)
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XSystemDanteConnectionDetailIO::XOBJECT_ID, nullptr));
    auto* point = dynamic_cast<XSystemDanteConnectionDetailIO*> (made.get());
    ASSERT_NE (point, nullptr);

    std::vector<int> order;
    DetailListener first (order, 1), second (order, 2), third (order, 3);
    for (auto* l : { &first, &second, &third })
    {
        l->point = point;
        point->XaddListener (l);
    }
    point->XaddListener (&first);   // held once

    // The last one removes the first (inline) one before its turn and, told
    // by index, is told again from the index it moved down to; the second
    // removes itself.
    third.removesWhenTold = { &first };
    second.removesWhenTold = { &second };
    point->XclearDetailText();
    EXPECT_EQ (order, (std::vector<int> { 3, 3, 2 }));

    order.clear();
    point->XappendDetailText ("x");
    EXPECT_EQ (order, (std::vector<int> { 30 }));

    // The one left removed, the first added again: it alone is told.
    point->XremoveListener (&third);
    point->XaddListener (&first);
    order.clear();
    point->XappendDetailText ("x");
    EXPECT_EQ (order, (std::vector<int> { 10 }));
    point->XremoveListener (&first);
    order.clear();
    point->XappendDetailText ("x");
    EXPECT_TRUE (order.empty());
}
