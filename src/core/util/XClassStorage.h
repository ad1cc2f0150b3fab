#pragma once
#include <cstddef>

// Storage for the objects of a class (and every class made from it) that a
// program makes by the thousand and walks in turn: the class takes it through
// its operator new, from a region of its own.
//
//     static void* operator new (std::size_t size) { return XClassStorage::Xallocate (region(), size); }
//     static void operator delete (void* block, std::size_t size) { XClassStorage::Xrelease (region(), block, size); }
//
// Taken one by one from the general heap, each object lies among the many
// smaller ones made with it, pages apart from the next, and a walk over them
// misses the address cache at nearly every one. In a region the objects lie
// next to each other: blocks are cut one after the other from large chunks,
// and a freed block waits, with the others of its size, for the next object
// of that size.
//
// A page of thousands of objects spreads them over megabytes, and a walk
// over them (the opening, the closing, a drag) reads them in turn: in pages
// of the common small size nearly every object would need one more entry of
// the address translation cache, which holds far fewer. A chunk is therefore
// as large as one huge page of the system, starts on a multiple of it, and
// asks the system to back it with huge pages where it will (on Linux:
// madvise, as the system's "madvise" setting expects). A program that makes
// only a few objects reserves one chunk per region.
//
// Blocks of more than XMAX_BLOCK bytes come from the general heap. Chunks are
// kept once made: the storage of the most objects alive at once stays
// reserved for the next page opened. Freed blocks are marked unreadable for
// the address sanitizer until they are handed out again. Any thread: one lock
// guards the chunks and the lists of each region (a flag: the objects are
// made and deleted on the message thread and it is nearly never found taken).
namespace XClassStorage
{
    // One huge page of the system; chunks start on a multiple of it.
    constexpr std::size_t XCHUNK_BYTES = 2 * 1024 * 1024;
    constexpr std::size_t XMAX_BLOCK = 4096;
    // Every block starts on a multiple of this and takes a multiple of it.
    constexpr std::size_t XBLOCK_ALIGNMENT = 16;

    struct Region;
    // A new, empty region; never destroyed (objects may still be deleted
    // while the program's statics go away). Made once per class, kept in a
    // function's static.
    Region& XmakeRegion();

    // A block of at least the size; never null (the general heap's failure
    // is thrown as it is).
    void* Xallocate (Region& region, std::size_t size);
    // A block from Xallocate with the size it was asked with; null is ignored.
    void Xrelease (Region& region, void* block, std::size_t size);
    // Whether the address lies in one of the region's chunks.
    bool XisInChunks (Region& region, const void* address);
}
