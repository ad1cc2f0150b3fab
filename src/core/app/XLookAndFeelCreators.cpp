/*
 * Keeps one process-wide set of look-and-feel makers behind a mutex. Registering replaces the
 * whole set and readers take a copy, so a maker runs after the lock has been released.
 */
#include "core/app/XLookAndFeelCreators.h"
#include <mutex>

namespace
{
    std::mutex& creatorLock()
    {
        static std::mutex m;
        return m;
    }

    XLookAndFeelCreators& registered()
    {
        static XLookAndFeelCreators c;
        return c;
    }
}

void XLookAndFeelCreators::XregisterCreators (XLookAndFeelCreators creators)
{
    std::lock_guard<std::mutex> l (creatorLock());
    registered() = std::move (creators);
}

void XLookAndFeelCreators::XclearCreators()
{
    XregisterCreators ({});
}

XLookAndFeelCreators XLookAndFeelCreators::XgetCreators()
{
    std::lock_guard<std::mutex> l (creatorLock());
    return registered();
}
