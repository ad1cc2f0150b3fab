#include "support/TestMessageLoop.h"
#include "ui/kit/XMouseMoveEventFilter.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
    struct Delivery
    {
        int kind, v1, v2, v3, v4;
        bool operator== (const Delivery&) const = default;
    };

    // Records what reaches it, with a shared log of who was called in what
    // order; can remove itself (or another listener) on its first call.
    struct Recorder : XMouseFilterEventListener
    {
        explicit Recorder (std::vector<Recorder*>* callOrder = nullptr) : order (callOrder) {}

        void XmouseFilterEventCallback (int kind, int v1, int v2, int v3, int v4) override
        {
            got.push_back ({ kind, v1, v2, v3, v4 });
            if (order != nullptr)
                order->push_back (this);
            if (removeOnCall != nullptr)
            {
                XMouseMoveEventFilter::XgetInstance()->XremoveListener (removeOnCall);
                removeOnCall = nullptr;
            }
        }

        std::vector<Delivery> got;
        std::vector<Recorder*>* order;
        XMouseFilterEventListener* removeOnCall = nullptr;
    };

    class MouseMoveEventFilterTest : public testing::Test
    {
    protected:
        void TearDown() override { XMouseMoveEventFilter::XdeleteInstance(); }

        static XMouseMoveEventFilter& filter() { return *XMouseMoveEventFilter::XgetInstance(); }

        // Runs the message loop until the filter has nothing pending, then
        // once more through everything queued.
        static void deliver()
        {
            ASSERT_TRUE (morixtest::runMessageLoopUntil ([] { return ! filter().XisPending(); }, 5000));
            morixtest::runMessageLoopFor (1);
        }
    };
}

TEST_F (MouseMoveEventFilterTest, OneInstanceUntilDeletedThenANewOne)
{
    auto* first = XMouseMoveEventFilter::XgetInstance();
    EXPECT_EQ (first, XMouseMoveEventFilter::XgetInstance());

    Recorder old;
    first->XaddListener (&old);
    first->XpostMouseEvent (1, 1, 2, 3, 4);
    XMouseMoveEventFilter::XdeleteInstance();

    // The new filter starts idle and knows nothing of the old one's listeners
    // or its pending post.
    auto& renewed = filter();
    EXPECT_FALSE (renewed.XisPending());
    EXPECT_EQ (renewed.XgetTimerPeriod(), 0);
    Recorder fresh;
    renewed.XaddListener (&fresh);
    renewed.XpostMouseEvent (3, 5, 6, 7, 8);
    deliver();
    EXPECT_TRUE (old.got.empty());
    EXPECT_EQ (fresh.got, (std::vector<Delivery> { { 3, 5, 6, 7, 8 } }));
}

TEST_F (MouseMoveEventFilterTest, ListenersAreAddedOnceNeverNullAndRemovedQuietly)
{
    std::vector<Recorder*> order;
    Recorder a (&order), b (&order), absent;
    filter().XaddListener (nullptr);
    filter().XaddListener (&a);
    filter().XaddListener (&b);
    filter().XaddListener (&a);
    filter().XremoveListener (&absent);

    filter().XpostMouseEvent (1, 0, 0, 10, 10);
    deliver();
    // Once each, the most recently added first.
    EXPECT_EQ (order, (std::vector<Recorder*> { &b, &a }));

    filter().XremoveListener (&b);
    filter().XpostMouseEvent (1, 0, 0, 20, 20);
    deliver();
    EXPECT_EQ (b.got.size(), 1u);
    EXPECT_EQ (a.got.back(), (Delivery { 1, 0, 0, 20, 20 }));
}

TEST_F (MouseMoveEventFilterTest, PostsBeforeATickGiveOneDeliveryOfTheLast)
{
    Recorder r;
    filter().XaddListener (&r);

    EXPECT_EQ (filter().XgetTimerPeriod(), 0);
    filter().XpostMouseEvent (1, 1, 1, 1, 1);
    EXPECT_TRUE (filter().XisPending());
    EXPECT_EQ (filter().XgetTimerPeriod(), 40);
    filter().XpostMouseEvent (1, 2, 2, 2, 2);
    filter().XpostMouseEvent (3, 7, 8, 9, 10);
    deliver();

    EXPECT_EQ (r.got, (std::vector<Delivery> { { 3, 7, 8, 9, 10 } }));
    // Idle again: the timer runs only while a post waits.
    EXPECT_EQ (filter().XgetTimerPeriod(), 0);

    // A post after the delivery starts a new wait and gives a new delivery.
    filter().XpostMouseEvent (1, -5, 6, 0, 0);
    EXPECT_EQ (filter().XgetTimerPeriod(), 40);
    deliver();
    EXPECT_EQ (r.got, (std::vector<Delivery> { { 3, 7, 8, 9, 10 }, { 1, -5, 6, 0, 0 } }));
}

TEST_F (MouseMoveEventFilterTest, AStopBeforeTheTickDropsThePost)
{
    Recorder r;
    filter().XaddListener (&r);
    filter().XpostMouseEvent (3, 1, 2, 3, 4);
    filter().XstopFilter();
    EXPECT_FALSE (filter().XisPending());
    EXPECT_EQ (filter().XgetTimerPeriod(), 0);

    // Longer than several periods: nothing is on its way.
    morixtest::runMessageLoopFor (3 * XMouseMoveEventFilter::periodMs);
    EXPECT_TRUE (r.got.empty());

    // The next post is delivered with its own values only.
    filter().XpostMouseEvent (1, 9, 0, 0, 0);
    deliver();
    EXPECT_EQ (r.got, (std::vector<Delivery> { { 1, 9, 0, 0, 0 } }));
}

TEST_F (MouseMoveEventFilterTest, AListenerRemovingItselfDoesNotDisturbTheOthers)
{
    std::vector<Recorder*> order;
    Recorder first (&order), middle (&order), last (&order);
    filter().XaddListener (&first);
    filter().XaddListener (&middle);
    filter().XaddListener (&last);
    middle.removeOnCall = &middle;

    filter().XpostMouseEvent (3, 1, 0, 0, 0);
    deliver();
    EXPECT_EQ (order, (std::vector<Recorder*> { &last, &middle, &first }));

    order.clear();
    filter().XpostMouseEvent (3, 2, 0, 0, 0);
    deliver();
    EXPECT_EQ (order, (std::vector<Recorder*> { &last, &first }));
}

TEST_F (MouseMoveEventFilterTest, PostsFromAnotherThreadAreDeliveredAsWholeSets)
{
    // The kind is derived from the values, so a delivery that paired one
    // post's kind with another post's values shows.
    const auto kindOf = [] (int i) { return 1 + i % 5; };

    Recorder r;
    filter().XaddListener (&r);
    auto* shared = &filter();
    std::atomic<bool> stop { false };
    std::atomic<int> lastPosted { 0 };

    // Posts without pause until the message thread has made several
    // deliveries meanwhile.
    std::thread poster ([&] {
        for (int i = 1; ! stop.load(); ++i)
        {
            shared->XpostMouseEvent (kindOf (i), i, i, i, i);
            lastPosted = i;
            if (i % 64 == 0)
                std::this_thread::yield();
        }
    });
    const bool several = morixtest::runMessageLoopUntil ([&] { return r.got.size() >= 5; }, 20000);
    stop = true;
    poster.join();
    ASSERT_TRUE (several);
    deliver();
    const int posts = lastPosted.load();

    ASSERT_FALSE (r.got.empty());
    int previous = 0;
    for (const auto& d : r.got)
    {
        ASSERT_EQ (d.v2, d.v1);
        ASSERT_EQ (d.v3, d.v1);
        ASSERT_EQ (d.v4, d.v1);
        ASSERT_EQ (d.kind, kindOf (d.v1)) << "values of post " << d.v1;
        ASSERT_GT (d.v1, previous);
        previous = d.v1;
    }
    // The last post is never lost.
    EXPECT_EQ (r.got.back(), (Delivery { kindOf (posts), posts, posts, posts, posts }));
}
