#pragma once
#include <cstddef>

// Storage for the connectable views (XGUIConnectivityComponent and every
// class made from it) and for their point views (XGUIIO and every class made
// from it), which take it through their class's operator new.
//
// An editor holds these views by the thousand as the children of its canvas,
// and the framework walks every child at each pointer move (the view under
// the pointer) and each paint. Taken one by one from the general heap, each
// view lies among the many smaller objects made with it (its point views,
// their links, their names), pages apart from the next, so the walk misses
// the address cache at nearly every child. Here the views lie next to each
// other: blocks are cut one after the other from large chunks, and a freed
// block waits, with the others of its size, for the next view of that size.
//
//     static void* operator new (std::size_t size) { return XGUIConnectableStorage::Xallocate (size); }
//     static void operator delete (void* block, std::size_t size) { XGUIConnectableStorage::Xrelease (block, size); }
//
// The point views have a region of their own, cut from chunks of their own
// in the same way. The canvas's walks read the connectable views and not
// their points, so points cut between the views would only spread the views
// over more of the address cache; the points of one view, made one after the
// other, still lie next to each other for the paint and the layout, which
// read them together. Each of a page's thousands of points taken from the
// general heap was also one more small block for it to sort and merge when
// the page closed.
//
//     static void* operator new (std::size_t size) { return XGUIConnectableStorage::XallocatePoint (size); }
//     static void operator delete (void* block, std::size_t size) { XGUIConnectableStorage::XreleasePoint (block, size); }
//
// The link views have a third region. A page's links are made one after the
// other as their points are, each a block of some 700 bytes; from the general
// heap each was one more block among the points' and names' small ones, to
// be found, sorted and merged again when the page closed. In their own
// region they lie together for the link layer, which reads them when it
// draws and when it looks for the link under the pointer.
//
//     static void* operator new (std::size_t size) { return XGUIConnectableStorage::XallocateLink (size); }
//     static void operator delete (void* block, std::size_t size) { XGUIConnectableStorage::XreleaseLink (block, size); }
//
// A page of thousands of views spreads them over tens of megabytes, and a
// walk over them (the opening, the closing, a drag) reads them in turn: in
// pages of the common small size nearly every view would need one more
// entry of the address translation cache, which holds far fewer. A chunk is
// therefore as large as one huge page of the system, starts on a multiple of
// it, and asks the system to back it with huge pages where it will (on
// Linux: madvise, as the system's "madvise" setting expects); the region of a
// page's views then takes a few entries. A program that makes only a few
// views reserves one chunk per region.
//
// Blocks of more than XMAX_BLOCK bytes come from the general heap. Chunks are
// kept once made: the storage of the most views alive at once stays reserved
// for the next page opened. Freed blocks are marked unreadable for the
// address sanitizer until they are handed out again. Any thread: one lock
// guards the chunks and the lists of each region (a flag: the views are
// made and deleted on the message thread and it is nearly never found taken).
namespace XGUIConnectableStorage
{
    // One huge page of the system; chunks start on a multiple of it.
    constexpr std::size_t XCHUNK_BYTES = 2 * 1024 * 1024;
    constexpr std::size_t XMAX_BLOCK = 4096;
    // Every block starts on a multiple of this and takes a multiple of it.
    constexpr std::size_t XBLOCK_ALIGNMENT = 16;

    // A block of at least the size; never null (the general heap's failure
    // is thrown as it is).
    void* Xallocate (std::size_t size);
    // A block from Xallocate with the size it was asked with; null is ignored.
    void Xrelease (void* block, std::size_t size);
    // Whether the address lies in one of the connectable views' chunks.
    bool XisInChunks (const void* address);

    // The same for the point views' region.
    void* XallocatePoint (std::size_t size);
    void XreleasePoint (void* block, std::size_t size);
    bool XisInPointChunks (const void* address);

    // The same for the link views' region.
    void* XallocateLink (std::size_t size);
    void XreleaseLink (void* block, std::size_t size);
    bool XisInLinkChunks (const void* address);
}
