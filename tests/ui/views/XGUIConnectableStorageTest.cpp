#include "ConnectivityFixture.h"
#include "ui/views/XGUIConnectableStorage.h"
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#if defined(__SANITIZE_ADDRESS__)
    #define XSTORAGE_TEST_ASAN 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer)
        #define XSTORAGE_TEST_ASAN 1
    #endif
#endif
#if defined(XSTORAGE_TEST_ASAN)
    #include <sanitizer/asan_interface.h>
#endif

using namespace viewtest;

namespace
{
    namespace storage = XGUIConnectableStorage;

    // Sizes no view has, so that no block freed by another test is handed
    // out here.
    constexpr std::size_t sizeA = 3008;
    constexpr std::size_t sizeB = 3024;
    constexpr std::size_t sizeC = 3040;

    std::uintptr_t addressOf (const void* p)
    {
        return reinterpret_cast<std::uintptr_t> (p);
    }

    // Whether the sanitizer build would stop a read of the address (always
    // true without the sanitizer, which marks nothing).
    bool unreadable (const void* p)
    {
#if defined(XSTORAGE_TEST_ASAN)
        return __asan_address_is_poisoned (p) != 0;
#else
        (void) p;
        return true;
#endif
    }

    using XGUIConnectableViews = ConnectivityFixture;
}

// Blocks asked for one after another lie one after another, whatever else
// the program takes from the general heap between them; only a new chunk
// breaks the row.
TEST (XGUIConnectableStorage, blocks_asked_for_in_turn_lie_next_to_each_other)
{
    std::vector<void*> blocks;
    std::vector<std::unique_ptr<char[]>> between;
    for (int i = 0; i < 40; ++i)
    {
        blocks.push_back (storage::Xallocate (sizeC));
        between.emplace_back (new char[4096]);
    }
    int breaks = 0;
    for (size_t i = 1; i < blocks.size(); ++i)
        if (addressOf (blocks[i]) != addressOf (blocks[i - 1]) + sizeC)
            ++breaks;
    // 40 blocks of 3,040 bytes fill less than half a chunk: one new chunk at most.
    EXPECT_LE (breaks, 1);
    // Freed last first, they are handed out again in the same order.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
    {
        EXPECT_TRUE (storage::XisInChunks (*it));
        storage::Xrelease (*it, sizeC);
    }
    for (auto* block : blocks)
        EXPECT_EQ (storage::Xallocate (sizeC), block);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        storage::Xrelease (*it, sizeC);
}

// A freed block goes to the next request of its size (rounded up to the
// alignment), the last freed first, and never to a request of another size.
TEST (XGUIConnectableStorage, a_freed_block_goes_to_the_next_request_of_its_size)
{
    auto* a = storage::Xallocate (sizeA);
    auto* b = storage::Xallocate (sizeA);
    auto* c = storage::Xallocate (sizeB);
    storage::Xrelease (a, sizeA);
    storage::Xrelease (b, sizeA);
    EXPECT_TRUE (unreadable (a));
    EXPECT_TRUE (unreadable (b));

    auto* other = storage::Xallocate (sizeB);
    EXPECT_NE (other, a);
    EXPECT_NE (other, b);
    auto* rounded = storage::Xallocate (sizeA - 7);   // the same 3,008-byte block
    EXPECT_EQ (rounded, b);
    auto* again = storage::Xallocate (sizeA);
    EXPECT_EQ (again, a);
    std::memset (again, 0x5a, sizeA);   // readable and writable again, all of it

    for (auto [block, size] : { std::pair { rounded, sizeA - 7 }, std::pair { again, sizeA }, std::pair { c, sizeB },
                                std::pair { other, sizeB } })
        storage::Xrelease (block, size);
}

TEST (XGUIConnectableStorage, blocks_are_aligned_and_large_ones_come_from_the_general_heap)
{
    for (const std::size_t size : { (std::size_t) 1, (std::size_t) 17, (std::size_t) 650, storage::XMAX_BLOCK })
    {
        SCOPED_TRACE (size);
        auto* block = storage::Xallocate (size);
        EXPECT_EQ (addressOf (block) % storage::XBLOCK_ALIGNMENT, 0u);
        EXPECT_TRUE (storage::XisInChunks (block));
        storage::Xrelease (block, size);
    }
    auto* large = storage::Xallocate (storage::XMAX_BLOCK + 1);
    EXPECT_FALSE (storage::XisInChunks (large));
    std::memset (large, 0, storage::XMAX_BLOCK + 1);
    storage::Xrelease (large, storage::XMAX_BLOCK + 1);
    storage::Xrelease (nullptr, sizeA);   // ignored
}

namespace
{
    // What the system says of the mapping holding the address in its
    // "THPeligible" line (1: it may back it with huge pages); -1 when it says
    // nothing of it.
    int hugePageEligibility (const void* address)
    {
        std::ifstream maps ("/proc/self/smaps");
        std::string line;
        bool inside = false;
        while (std::getline (maps, line))
        {
            std::uintptr_t from = 0, to = 0;
            char dash = 0;
            std::istringstream head (line);
            if (head >> std::hex >> from >> dash >> to && dash == '-')
            {
                inside = addressOf (address) >= from && addressOf (address) < to;
                continue;
            }
            if (inside && line.rfind ("THPeligible:", 0) == 0)
                return std::stoi (line.substr (12));
        }
        return -1;
    }

    // Whether the system backs anything with huge pages at all.
    bool hugePagesOffOrUnknown()
    {
        std::ifstream setting ("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string text;
        return ! std::getline (setting, text) || text.find ("[never]") != std::string::npos;
    }
}

// A chunk is one huge page of the system and starts on a multiple of it: the
// start of the span of that size round a block and its last byte lie in the
// same region's chunks. The system is asked to back it with huge pages.
TEST (XGUIConnectableStorage, chunks_are_huge_pages_on_their_own_boundaries)
{
    for (auto [allocate, release, inChunks] :
         { std::tuple { &storage::Xallocate, &storage::Xrelease, &storage::XisInChunks },
           std::tuple { &storage::XallocatePoint, &storage::XreleasePoint, &storage::XisInPointChunks },
           std::tuple { &storage::XallocateLink, &storage::XreleaseLink, &storage::XisInLinkChunks } })
    {
        auto* block = allocate (sizeC);
        const auto start = addressOf (block) / storage::XCHUNK_BYTES * storage::XCHUNK_BYTES;
        EXPECT_TRUE (inChunks (reinterpret_cast<const void*> (start)));
        EXPECT_TRUE (inChunks (reinterpret_cast<const void*> (start + storage::XCHUNK_BYTES - 1)));
#if defined(__linux__)
        if (! hugePagesOffOrUnknown())
            EXPECT_EQ (hugePageEligibility (block), 1);
#endif
        release (block, sizeC);
    }
}

// Two threads taking and freeing blocks at once never get the same block:
// each block keeps the stamp its owner wrote until the owner frees it.
TEST (XGUIConnectableStorage, threads_taking_and_freeing_blocks_at_once_never_share_one)
{
    std::atomic<int> damaged { 0 };
    const auto work = [&damaged] (unsigned char stamp) {
        std::vector<void*> held;
        for (int round = 0; round < 4000; ++round)
        {
            auto* block = storage::Xallocate (sizeB);
            std::memset (block, stamp, sizeB);
            held.push_back (block);
            if (round % 3 == 2)
                for (int k = 0; k < 2; ++k)
                {
                    auto* mine = static_cast<unsigned char*> (held.back());
                    held.pop_back();
                    if (mine[0] != stamp || mine[sizeB - 1] != stamp)
                        ++damaged;
                    storage::Xrelease (mine, sizeB);
                }
        }
        for (auto* block : held)
        {
            if (static_cast<unsigned char*> (block)[sizeB / 2] != stamp)
                ++damaged;
            storage::Xrelease (block, sizeB);
        }
    };
    std::thread first (work, (unsigned char) 0x11);
    std::thread second (work, (unsigned char) 0x22);
    first.join();
    second.join();
    EXPECT_EQ (damaged.load(), 0);
}

// Connectable views take their storage here, with the size of their own
// class: a view deleted leaves its block (unreadable) for the next view of
// its class.
TEST_F (XGUIConnectableViews, a_connectable_view_lives_in_the_storage_and_leaves_its_block_to_the_next)
{
    auto& m = module ("m", "pp", "p");
    auto& first = viewOf (m);
    EXPECT_TRUE (storage::XisInChunks (&first));
    const void* place = &first;
    views.clear();   // deletes the view through its base class
    canvas.views.clear();
    EXPECT_TRUE (unreadable (place));

    auto& second = viewOf (m);
    EXPECT_EQ (static_cast<const void*> (&second), place);
    EXPECT_EQ (second.XgetInputPointViews().size(), 2);

    // A view made on the stack is not the storage's.
    XGUIModuleConnectivityComponent onTheStack (&m);
    EXPECT_FALSE (storage::XisInChunks (&onTheStack));
}

// Point views take their storage from a region of their own: none lies among
// the connectable views (which the canvas walks), and a view's deleted
// points leave their blocks, unreadable, to the points of the next view.
TEST_F (XGUIConnectableViews, point_views_live_in_a_region_of_their_own)
{
    auto& a = module ("a", "pp", "ppp");
    auto& b = module ("b", "p", "p", 200, 0);
    auto& first = viewOf (a);
    auto& second = viewOf (b);
    std::vector<const void*> places;
    for (auto* view : { &first, &second })
    {
        EXPECT_TRUE (storage::XisInChunks (view));
        EXPECT_FALSE (storage::XisInPointChunks (view));
        for (auto* side : { &view->XgetInputPointViews(), &view->XgetOutputPointViews() })
            for (auto* point : *side)
            {
                ASSERT_NE (point, nullptr);
                EXPECT_TRUE (storage::XisInPointChunks (point));
                EXPECT_FALSE (storage::XisInChunks (point));
                if (view == &first)
                    places.push_back (point);
            }
    }
    ASSERT_EQ (places.size(), 5u);

    dropView (first);
    for (auto* place : places)
        EXPECT_TRUE (unreadable (place));

    auto& again = viewOf (a);
    std::vector<const void*> reused;
    for (auto* side : { &again.XgetInputPointViews(), &again.XgetOutputPointViews() })
        for (auto* point : *side)
            reused.push_back (point);
    std::sort (places.begin(), places.end());
    std::sort (reused.begin(), reused.end());
    EXPECT_EQ (reused, places);
    EXPECT_EQ (again.XgetOutputPointView (2)->XgetIOModel(), a.XgetOutputPoint (2));
}

// A class made from the point view takes its blocks by its own size, also
// when it is deleted through one of the framework's bases.
TEST (XGUIConnectableStorage, a_larger_point_class_is_freed_with_its_own_size)
{
    struct LargerPoint : XGUIIO
    {
        LargerPoint() : XGUIIO (nullptr) {}
        char extra[328] {};
    };
    auto* point = new LargerPoint();
    EXPECT_TRUE (storage::XisInPointChunks (point));
    const void* place = point;
    delete static_cast<juce::Component*> (point);
    EXPECT_TRUE (unreadable (place));
    auto* plain = new XGUIIO (nullptr);   // another size: not that block
    EXPECT_NE (static_cast<const void*> (plain), place);
    auto* next = new LargerPoint();
    EXPECT_EQ (static_cast<const void*> (next), place);
    delete next;
    delete plain;
}

// Link views take their storage from a third region: none lies among the
// connectable or the point views, and the blocks of a view's deleted links,
// unreadable, go to the links of the next view.
TEST_F (XGUIConnectableViews, link_views_live_in_a_region_of_their_own)
{
    auto& a = module ("a", "p", "pp");
    auto& b = module ("b", "pp", "p", 300, 0);
    link (a, 0, b, 0);
    link (a, 1, b, 1);
    auto& first = viewOf (a);
    viewOf (b);
    std::vector<const void*> places;
    for (int output = 0; output < 2; ++output)
    {
        auto* point = first.XgetOutputPointView (output);
        ASSERT_NE (point, nullptr);
        ASSERT_EQ (point->XgetOutputLinks().size(), 1);
        auto* lv = point->XgetOutputLinks().getFirst();
        EXPECT_TRUE (storage::XisInLinkChunks (lv));
        EXPECT_FALSE (storage::XisInChunks (lv));
        EXPECT_FALSE (storage::XisInPointChunks (lv));
        places.push_back (lv);
    }
    EXPECT_FALSE (storage::XisInLinkChunks (&first));
    EXPECT_FALSE (storage::XisInLinkChunks (first.XgetOutputPointView (0)));

    dropView (first);
    for (auto* place : places)
        EXPECT_TRUE (unreadable (place));

    auto& again = viewOf (a);
    std::vector<const void*> reused;
    for (int output = 0; output < 2; ++output)
        for (auto* lv : again.XgetOutputPointView (output)->XgetOutputLinks())
        {
            reused.push_back (lv);
            EXPECT_EQ (lv->XgetLinkModel(), a.XgetOutputPoint (output)->XgetOutputLinks().getFirst());
        }
    std::sort (places.begin(), places.end());
    std::sort (reused.begin(), reused.end());
    EXPECT_EQ (reused, places);
}

// Every block of the link region starts on a cache line, whatever size it is
// asked with: blocks asked for in turn lie the size rounded up to a line
// apart, and a freed one goes to the next request of that rounded size.
TEST (XGUIConnectableStorage, link_blocks_start_on_a_cache_line_whatever_their_size)
{
    const auto line = storage::XLINK_BLOCK_ALIGNMENT;
    // Sizes no link class has, neither a multiple of a line.
    for (const std::size_t size : { std::size_t { 1000 }, std::size_t { 3016 } })
    {
        const auto rounded = (size + line - 1) / line * line;
        std::vector<void*> blocks;
        for (int i = 0; i < 6; ++i)
        {
            blocks.push_back (storage::XallocateLink (size));
            EXPECT_EQ (addressOf (blocks.back()) % line, 0u) << size;
            std::memset (blocks.back(), i + 1, size);
        }
        int breaks = 0;
        for (size_t i = 1; i < blocks.size(); ++i)
            if (addressOf (blocks[i]) != addressOf (blocks[i - 1]) + rounded)
                ++breaks;
        EXPECT_LE (breaks, 1) << size;
        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ (static_cast<unsigned char*> (blocks[i])[size - 1], (unsigned char) (i + 1)) << size;

        storage::XreleaseLink (blocks[2], size);
        EXPECT_EQ (storage::XallocateLink (rounded - 1), blocks[2]) << size;
        for (auto* block : blocks)
            storage::XreleaseLink (block, size);
    }
}
