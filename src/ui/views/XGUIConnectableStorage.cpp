#include "ui/views/XGUIConnectableStorage.h"
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
    #define XCONNECTABLE_STORAGE_ASAN 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer)
        #define XCONNECTABLE_STORAGE_ASAN 1
    #endif
#endif
#if defined(XCONNECTABLE_STORAGE_ASAN)
    #include <sanitizer/asan_interface.h>
#endif

namespace
{
    void markUnreadable (void* block, std::size_t size)
    {
#if defined(XCONNECTABLE_STORAGE_ASAN)
        ASAN_POISON_MEMORY_REGION (block, size);
#else
        (void) block;
        (void) size;
#endif
    }

    void markReadable (void* block, std::size_t size)
    {
#if defined(XCONNECTABLE_STORAGE_ASAN)
        ASAN_UNPOISON_MEMORY_REGION (block, size);
#else
        (void) block;
        (void) size;
#endif
    }

    struct Storage
    {
        struct Sized
        {
            std::size_t size;
            std::vector<void*> freed;   // the last freed on top
        };

        // Guards everything below.
        std::mutex lock;
        std::vector<char*> chunks;
        char* next = nullptr;   // the uncut rest of the last chunk
        char* end = nullptr;
        std::vector<Sized> sizes;   // a few: one per class of view

        Sized& sized (std::size_t size)
        {
            for (auto& s : sizes)
                if (s.size == size)
                    return s;
            sizes.push_back ({ size, {} });
            return sizes.back();
        }
    };

    // Made once and never destroyed: views may still be deleted while the
    // program's statics go away.
    Storage& viewStorage()
    {
        static auto* made = new Storage();
        return *made;
    }

    Storage& pointStorage()
    {
        static auto* made = new Storage();
        return *made;
    }

    std::size_t blockSize (std::size_t size)
    {
        const auto a = XGUIConnectableStorage::XBLOCK_ALIGNMENT;
        return std::max (a, (size + a - 1) / a * a);
    }

    void* allocateIn (Storage& s, std::size_t size)
    {
        if (size > XGUIConnectableStorage::XMAX_BLOCK)
            return ::operator new (size);
        const auto bytes = blockSize (size);
        const std::lock_guard<std::mutex> guard (s.lock);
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
            auto* chunk = static_cast<char*> (::operator new (XGUIConnectableStorage::XCHUNK_BYTES, std::align_val_t (64)));
            markUnreadable (chunk, XGUIConnectableStorage::XCHUNK_BYTES);
            s.chunks.push_back (chunk);
            s.next = chunk;
            s.end = chunk + XGUIConnectableStorage::XCHUNK_BYTES;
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
        if (size > XGUIConnectableStorage::XMAX_BLOCK)
        {
            ::operator delete (block);
            return;
        }
        const auto bytes = blockSize (size);
        const std::lock_guard<std::mutex> guard (s.lock);
        markUnreadable (block, bytes);
        s.sized (bytes).freed.push_back (block);
    }

    bool isInChunksOf (Storage& s, const void* address)
    {
        const std::lock_guard<std::mutex> guard (s.lock);
        const auto at = reinterpret_cast<std::uintptr_t> (address);
        return std::any_of (s.chunks.begin(), s.chunks.end(), [at] (const char* chunk) {
            const auto start = reinterpret_cast<std::uintptr_t> (chunk);
            return at >= start && at - start < XGUIConnectableStorage::XCHUNK_BYTES;
        });
    }
}

namespace XGUIConnectableStorage
{
    void* Xallocate (std::size_t size) { return allocateIn (viewStorage(), size); }
    void Xrelease (void* block, std::size_t size) { releaseIn (viewStorage(), block, size); }
    bool XisInChunks (const void* address) { return isInChunksOf (viewStorage(), address); }

    void* XallocatePoint (std::size_t size) { return allocateIn (pointStorage(), size); }
    void XreleasePoint (void* block, std::size_t size) { releaseIn (pointStorage(), block, size); }
    bool XisInPointChunks (const void* address) { return isInChunksOf (pointStorage(), address); }
}
