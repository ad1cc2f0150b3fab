#include "core/constants/XCharacterConstants.h"
#include "support/ListenerWalkTable.h"
#include "support/TestEnvironment.h"
#include "ui/kit/XModalDialogResults.h"
#include <functional>
#include <vector>

namespace
{
    struct Call
    {
        int receiver, dialogId, result;
        bool operator== (const Call&) const = default;
    };

    // A receiver that logs its calls and may act during them.
    struct Receiver : XModalDialogResultListener
    {
        Receiver (int n, std::vector<Call>& log) : number (n), calls (log) {}
        void XmodalDialogResultCallback (int dialogId, int result) override
        {
            calls.push_back ({ number, dialogId, result });
            if (during)
                during();
        }
        int number;
        std::vector<Call>& calls;
        std::function<void()> during;
    };

    class XModalDialogResults_ : public testing::Test
    {
    protected:
        void TearDown() override { XgetModalDialogResultListeners().clear(); }
        std::vector<Call> calls;
    };
}

// Every receiver gets (id, result), newest first.
TEST_F (XModalDialogResults_, broadcast_reaches_every_receiver_newest_first)
{
    Receiver a (1, calls), b (2, calls), c (3, calls);
    XaddModalDialogResultListener (&a);
    XaddModalDialogResultListener (&b);
    XaddModalDialogResultListener (&c);
    XbroadcastModalDialogResult (11, 5);
    EXPECT_EQ (calls, (std::vector<Call> { { 3, 11, 5 }, { 2, 11, 5 }, { 1, 11, 5 } }));
}

// A receiver removing itself during the broadcast: nobody skipped or called
// twice; one added during it is not called by it.
TEST_F (XModalDialogResults_, receivers_may_remove_themselves_or_add_others_during_a_broadcast)
{
    Receiver a (1, calls), b (2, calls), c (3, calls), d (4, calls), late (9, calls);
    for (auto* r : { &a, &b, &c, &d })
        XaddModalDialogResultListener (r);
    c.during = [&] { XremoveModalDialogResultListener (&c); XaddModalDialogResultListener (&late); };
    d.during = [&] { XremoveModalDialogResultListener (&d); };
    XbroadcastModalDialogResult (3, 1);
    EXPECT_EQ (calls, (std::vector<Call> { { 4, 3, 1 }, { 3, 3, 1 }, { 2, 3, 1 }, { 1, 3, 1 } }));

    calls.clear();
    XbroadcastModalDialogResult (4, 0);
    EXPECT_EQ (calls, (std::vector<Call> { { 9, 4, 0 }, { 2, 4, 0 }, { 1, 4, 0 } }));
}

// Whatever receivers remove or delete during a broadcast, each receiver
// still in the list is called once, newest first.
TEST_F (XModalDialogResults_, each_receiver_still_in_the_list_is_called_once_whatever_the_calls_remove)
{
    struct Probe : XModalDialogResultListener
    {
        Probe (int i, const listenerwalk::Told& t) : id (i), told (t) {}
        void XmodalDialogResultCallback (int, int) override { told (id); }
        const int id;
        const listenerwalk::Told& told;
    };
    listenerwalk::Walk<XModalDialogResultListener> walk;
    walk.make = [] (int id, const listenerwalk::Told& told) { return std::make_unique<Probe> (id, told); };
    walk.add = [] (XModalDialogResultListener* r) { XaddModalDialogResultListener (r); };
    walk.remove = [] (XModalDialogResultListener* r) { XremoveModalDialogResultListener (r); };
    walk.run = [] { XbroadcastModalDialogResult (7, 1); };
    listenerwalk::check (walk);
    EXPECT_TRUE (XgetModalDialogResultListeners().isEmpty());
}

// Registration: null ignored, at most once, removing an absent one ignored,
// room for 16 kept after removals.
TEST_F (XModalDialogResults_, registration_keeps_each_receiver_once)
{
    auto& list = XgetModalDialogResultListeners();
    Receiver a (1, calls), b (2, calls);
    XaddModalDialogResultListener (nullptr);
    EXPECT_TRUE (list.isEmpty());

    XaddModalDialogResultListener (&a);
    XaddModalDialogResultListener (&a);
    EXPECT_EQ (list.size(), 1);
    XremoveModalDialogResultListener (&b);
    EXPECT_EQ (list.size(), 1);
    XremoveModalDialogResultListener (&a);
    EXPECT_TRUE (list.isEmpty());
    XbroadcastModalDialogResult (1, 1);
    EXPECT_TRUE (calls.empty());

    std::vector<std::unique_ptr<Receiver>> many;
    for (int i = 0; i < 40; ++i)
    {
        many.push_back (std::make_unique<Receiver> (i, calls));
        XaddModalDialogResultListener (many.back().get());
    }
    for (auto& r : many)
        XremoveModalDialogResultListener (r.get());
    EXPECT_TRUE (list.isEmpty());

    // Room for 16 is kept: adding 16 again needs no new storage.
    XaddModalDialogResultListener (many[0].get());
    auto* const storage = list.getRawDataPointer();
    ASSERT_NE (storage, nullptr);
    for (int i = 1; i < 16; ++i)
        XaddModalDialogResultListener (many[(size_t) i].get());
    EXPECT_EQ (list.getRawDataPointer(), storage);
    EXPECT_EQ (list.size(), 16);
}
