#pragma once
#include <cstddef>
#include <cstdint>
#if defined(__linux__)
 #include <sys/mman.h>
 #include <unistd.h>
#endif

// Fresh memory that is about to be written whole (a file read into it, a
// picture decoded into it) gets its pages from the system on their first
// writes, one fault a page. Asked for at once instead, the pages come in one
// call, for about half the time of those faults. Only the pages that lie
// wholly inside the block are asked for; pages that are there already stay
// as they are, and the contents never change. Where the system cannot do it
// (not Linux, or a Linux before 5.14) nothing happens.
namespace XMemoryPrefault
{
    // Blocks smaller than this are left to their faults.
    constexpr std::size_t XMIN_BYTES = 256 * 1024;

    inline void XprepareForWriting (void* data, std::size_t size)
    {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
        if (data == nullptr || size < XMIN_BYTES)
            return;
        static const auto page = (std::uintptr_t) sysconf (_SC_PAGESIZE);
        if (page == 0 || (page & (page - 1)) != 0)
            return;
        const auto start = ((std::uintptr_t) data + page - 1) & ~(page - 1);
        const auto end = ((std::uintptr_t) data + size) & ~(page - 1);
        if (end > start)
            (void) madvise ((void*) start, end - start, MADV_POPULATE_WRITE);
#else
        (void) data;
        (void) size;
#endif
    }
}
