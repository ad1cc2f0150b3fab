// A link leaves the lists its ends registered it in, even when its own in-out
// flag (read from a file) says otherwise.
#include "model/ConnectivityTestSupport.h"
#include <gtest/gtest.h>

using namespace conntest;

TEST (XLinkDisconnect, LeavesTheListsItsEndsChose)
{
    Registrations registrations;
    TestContainer document;
    document.loading = true;
    Conn::layout = "IX";
    Conn::outputs = 1;
    std::unique_ptr<Conn> a (newConn (&document, 1, "A"));
    std::unique_ptr<Conn> b (newConn (&document, 2, "B"));
    document.children = { a.get(), b.get() };
    a->XsetOwner (&document);
    b->XsetOwner (&document);

    struct Row { const char* what; bool fromInOut; int inOutFlag; int destination; };
    const Row rows[] = {
        { "output to input, flag agrees", false, 0, 0 },
        { "output to input, flag says in-out", false, 1, 0 },
        { "output to in-out, flag agrees", false, 0, 1 },
        { "in-out to input, flag says output", true, 0, 0 },
        { "in-out to in-out, flag agrees", true, 1, 1 },
    };
    for (const auto& row : rows)
    {
        XIO* from = row.fromInOut ? a->in (1) : a->out (0);
        XLink* link = row.fromInOut ? from->XcreateNewInputAndOutputSourceLink (1, 1, 2, row.destination)
                                    : from->XcreateNewOutputLink (1, 0, 2, row.destination);
        ASSERT_NE (link, nullptr) << row.what;
        // Creation has already put the link in lists picked by the points at its ends. Overwriting
        // the flag now makes rows two and four contradict those lists, so a disconnect that went
        // by the flag would look in the wrong one.
        link->XsetInOut (row.inOutFlag);
        XIO* to = b->in (row.destination);
        // Proves the link did arrive. Without this, the empty lists checked below could also pass
        // for a link that was never registered.
        ASSERT_TRUE (to->XgetInputLink() == link || to->XgetInOutDestLinks().contains (link)) << row.what;
        link->XdisconnectAll();
        EXPECT_EQ (to->XgetInputLink(), nullptr) << row.what;
        EXPECT_TRUE (to->XgetInOutDestLinks().isEmpty()) << row.what;
        EXPECT_FALSE (to->XisConnected()) << row.what;
        EXPECT_TRUE (from->XgetOutputLinks().isEmpty() && from->XgetInOutSourceLinks().isEmpty()) << row.what;
        // Disconnecting leaves the link object alive, so the row frees it. The next row uses a and
        // b again and needs their lists empty by now.
        delete link;
    }
}
