#pragma once
#include "core/util/XClassStorage.h"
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
// draws and when it looks for the link under the pointer. Each starts on a
// cache line (XLINK_BLOCK_ALIGNMENT): a drag step reads the first seven
// lines of thousands of links, which a block starting part-way into a line
// spreads over eight. The edit states of the links (made when a link is
// first selected, bent or kept straight) take their blocks here too, each
// with the route a drag step keeps in it on one line.
//
//     static void* operator new (std::size_t size) { return XGUIConnectableStorage::XallocateLink (size); }
//     static void operator delete (void* block, std::size_t size) { XGUIConnectableStorage::XreleaseLink (block, size); }
//
// Each region is an XClassStorage region (chunks of one huge page, freed
// blocks kept by size, blocks over XMAX_BLOCK from the general heap).
namespace XGUIConnectableStorage
{
    constexpr std::size_t XCHUNK_BYTES = XClassStorage::XCHUNK_BYTES;
    constexpr std::size_t XMAX_BLOCK = XClassStorage::XMAX_BLOCK;
    constexpr std::size_t XBLOCK_ALIGNMENT = XClassStorage::XBLOCK_ALIGNMENT;
    // Blocks of the link region start on a multiple of this and take a
    // multiple of it (one cache line); those over XMAX_BLOCK come from the
    // general heap as they are.
    constexpr std::size_t XLINK_BLOCK_ALIGNMENT = 64;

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
