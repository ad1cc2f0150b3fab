#include "core/util/XClassStorage.h"
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>
#include <vector>
#if defined(__linux__)
    #include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
    #define XCLASS_STORAGE_ASAN 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer)
        #define XCLASS_STORAGE_ASAN 1
    #endif
#endif
#if defined(XCLASS_STORAGE_ASAN)
    #include <sanitizer/asan_interface.h>
#endif

namespace
{
    void markUnreadable (void* block, std::size_t size)
    {
#if defined(XCLASS_STORAGE_ASAN)
        ASAN_POISON_MEMORY_REGION (block, size);
#else
        (void) block;
        (void) size;
#endif
    }

    void markReadable (void* block, std::size_t size)
    {
#if defined(XCLASS_STORAGE_ASAN)
        ASAN_UNPOISON_MEMORY_REGION (block, size);
#else
        (void) block;
        (void) size;
#endif
    }

    // The lock of a region. Its objects are made and deleted on the
    // message thread, one at a time and thousands in a row, so the lock is
    // nearly never found taken; a flag taken and given back costs a fraction
    // of a mutex's calls. A thread that finds it taken lets the others run
    // until it is free.
    class Lock
    {
    public:
        void lock() noexcept
        {
            while (taken.test_and_set (std::memory_order_acquire))
                std::this_thread::yield();
        }
        void unlock() noexcept { taken.clear (std::memory_order_release); }

    private:
        std::atomic_flag taken = ATOMIC_FLAG_INIT;
    };

    struct Storage
    {
        struct Sized
        {
            std::size_t size;
            std::vector<void*> freed;   // the last freed on top
        };

        // Guards everything below.
        Lock lock;
        std::vector<char*> chunks;
        char* next = nullptr;   // the uncut rest of the last chunk
        char* end = nullptr;
        std::vector<Sized> sizes;   // a few: one per class
        std::size_t lastSized = 0;  // the entry asked for last

        // A page's objects come and go by the thousand, nearly all of one
        // class in a row: the entry asked for last is tried first.
        Sized& sized (std::size_t size)
        {
            if (lastSized < sizes.size() && sizes[lastSized].size == size)
                return sizes[lastSized];
            for (std::size_t i = 0; i < sizes.size(); ++i)
                if (sizes[i].size == size)
                {
                    lastSized = i;
                    return sizes[i];
                }
            sizes.push_back ({ size, {} });
            lastSized = sizes.size() - 1;
            return sizes.back();
        }
    };

    // A chunk on a multiple of its size, which the system is asked to back
    // with a huge page (the general heap keeps the unused rest of the space
    // it took to find the multiple: never touched, it takes no memory).
    char* newChunk()
    {
        const auto bytes = XClassStorage::XCHUNK_BYTES;
        auto* chunk = static_cast<char*> (::operator new (bytes, std::align_val_t (bytes)));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        ::madvise (chunk, bytes, MADV_HUGEPAGE);   // a refusal leaves small pages: nothing to do
#endif
        return chunk;
    }

    std::size_t blockSize (std::size_t size)
    {
        const auto a = XClassStorage::XBLOCK_ALIGNMENT;
        return std::max (a, (size + a - 1) / a * a);
    }

    void* allocateIn (Storage& s, std::size_t size)
    {
        if (size > XClassStorage::XMAX_BLOCK)
            return ::operator new (size);
        const auto bytes = blockSize (size);
        const std::lock_guard<Lock> guard (s.lock);
        auto& sized = s.sized (bytes);
        if (! sized.freed.empty())
        {
            auto* block = sized.freed.back();
            sized.freed.pop_back();
            markReadable (block, bytes);
            return block;
        }
        if (s.next == nullptr || (std::size_t) (s.end - s.next) < bytes)
        {
            auto* chunk = newChunk();
            markUnreadable (chunk, XClassStorage::XCHUNK_BYTES);
            s.chunks.push_back (chunk);
            s.next = chunk;
            s.end = chunk + XClassStorage::XCHUNK_BYTES;
        }
        auto* block = s.next;
        s.next += bytes;
        markReadable (block, bytes);
        return block;
    }

    void releaseIn (Storage& s, void* block, std::size_t size)
    {
        if (block == nullptr)
            return;
        if (size > XClassStorage::XMAX_BLOCK)
        {
            ::operator delete (block);
            return;
        }
        const auto bytes = blockSize (size);
        const std::lock_guard<Lock> guard (s.lock);
        markUnreadable (block, bytes);
        s.sized (bytes).freed.push_back (block);
    }

    bool isInChunksOf (Storage& s, const void* address)
    {
        const std::lock_guard<Lock> guard (s.lock);
        const auto at = reinterpret_cast<std::uintptr_t> (address);
        return std::any_of (s.chunks.begin(), s.chunks.end(), [at] (const char* chunk) {
            const auto start = reinterpret_cast<std::uintptr_t> (chunk);
            return at >= start && at - start < XClassStorage::XCHUNK_BYTES;
        });
    }
}

namespace XClassStorage
{
    struct Region : Storage
    {
    };

    // Made once and never destroyed: objects may still be deleted while the
    // program's statics go away.
    Region& XmakeRegion() { return *new Region(); }
    void* Xallocate (Region& region, std::size_t size) { return allocateIn (region, size); }
    void Xrelease (Region& region, void* block, std::size_t size) { releaseIn (region, block, size); }
    bool XisInChunks (Region& region, const void* address) { return isInChunksOf (region, address); }
}
