/*
 * Sends every allocation, release and address check to one of three separate regions, for views,
 * points and links; a block must go back through the release function of the region that gave it.
 */
#include "ui/views/XGUIConnectableStorage.h"
#include "core/util/XClassStorage.h"

namespace
{
    XClassStorage::Region& viewRegion()
    {
        // Made on the first call, so an allocation during static initialisation already finds its
        // region. Only a reference is held, so nothing here destroys the region at exit.
        static auto& made = XClassStorage::XmakeRegion();
        return made;
    }

    XClassStorage::Region& pointRegion()
    {
        static auto& made = XClassStorage::XmakeRegion();
        return made;
    }

    XClassStorage::Region& linkRegion()
    {
        static auto& made = XClassStorage::XmakeRegion();
        return made;
    }

    // Every block of the link region takes a multiple of a cache line; the
    // chunks start on one, so every block does.
    std::size_t linkBlockBytes (std::size_t size)
    {
        const auto a = XGUIConnectableStorage::XLINK_BLOCK_ALIGNMENT;
        // Rounds up: 700 gives 763 / 64 = 11 lines, so 704; 704 stays 704.
        return (size + a - 1) / a * a;
    }
}

namespace XGUIConnectableStorage
{
    void* Xallocate (std::size_t size) { return XClassStorage::Xallocate (viewRegion(), size); }
    void Xrelease (void* block, std::size_t size) { XClassStorage::Xrelease (viewRegion(), block, size); }
    bool XisInChunks (const void* address) { return XClassStorage::XisInChunks (viewRegion(), address); }

    void* XallocatePoint (std::size_t size) { return XClassStorage::Xallocate (pointRegion(), size); }
    void XreleasePoint (void* block, std::size_t size) { XClassStorage::Xrelease (pointRegion(), block, size); }
    bool XisInPointChunks (const void* address) { return XClassStorage::XisInChunks (pointRegion(), address); }

    void* XallocateLink (std::size_t size) { return XClassStorage::Xallocate (linkRegion(), linkBlockBytes (size)); }
    // Rounds the size as XallocateLink did, since freed blocks are kept by size: a 700-byte
    // request must return as 704.
    void XreleaseLink (void* block, std::size_t size) { XClassStorage::Xrelease (linkRegion(), block, linkBlockBytes (size)); }
    bool XisInLinkChunks (const void* address) { return XClassStorage::XisInChunks (linkRegion(), address); }
}
