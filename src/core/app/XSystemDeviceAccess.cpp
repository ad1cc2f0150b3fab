/*
 * Holds the registered device operations as one set behind a mutex, replaced as a whole and handed
 * out by copy. XcreateSystemDevice calls the maker from such a copy, so the maker runs unlocked
 * and may use the registry itself.
 */
#include "core/app/XSystemDeviceAccess.h"
#include <mutex>

namespace
{
    std::mutex& accessLock()
    {
        static std::mutex m;
        return m;
    }

    XSystemDeviceAccess& registered()
    {
        static XSystemDeviceAccess a;
        return a;
    }
}

void XSystemDeviceAccess::XregisterAccess (XSystemDeviceAccess access)
{
    std::lock_guard<std::mutex> l (accessLock());
    registered() = std::move (access);
}

void XSystemDeviceAccess::XclearAccess()
{
    XregisterAccess ({});
}

XSystemDeviceAccess XSystemDeviceAccess::XgetAccess()
{
    std::lock_guard<std::mutex> l (accessLock());
    return registered();
}

std::shared_ptr<XHalvorinDeviceID> XSystemDeviceAccess::XcreateSystemDevice()
{
    auto access = XgetAccess();
    return access.create ? access.create() : nullptr;
}
