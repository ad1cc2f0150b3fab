#include "ui/views/XGUIConnectableStorage.h"
#include "core/util/XClassStorage.h"

namespace
{
    XClassStorage::Region& viewRegion()
    {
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
}

namespace XGUIConnectableStorage
{
    void* Xallocate (std::size_t size) { return XClassStorage::Xallocate (viewRegion(), size); }
    void Xrelease (void* block, std::size_t size) { XClassStorage::Xrelease (viewRegion(), block, size); }
    bool XisInChunks (const void* address) { return XClassStorage::XisInChunks (viewRegion(), address); }

    void* XallocatePoint (std::size_t size) { return XClassStorage::Xallocate (pointRegion(), size); }
    void XreleasePoint (void* block, std::size_t size) { XClassStorage::Xrelease (pointRegion(), block, size); }
    bool XisInPointChunks (const void* address) { return XClassStorage::XisInChunks (pointRegion(), address); }

    void* XallocateLink (std::size_t size) { return XClassStorage::Xallocate (linkRegion(), size); }
    void XreleaseLink (void* block, std::size_t size) { XClassStorage::Xrelease (linkRegion(), block, size); }
    bool XisInLinkChunks (const void* address) { return XClassStorage::XisInChunks (linkRegion(), address); }
}
