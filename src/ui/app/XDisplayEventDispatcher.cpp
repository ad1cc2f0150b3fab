#include "ui/app/XDisplayEventDispatcher.h"
#include "ui/kit/XQueuedDisplayEvents.h"

#if JUCE_LINUX
 #include <X11/Xlib.h>
 #include <X11/Xlibint.h>
 #include <X11/Xutil.h>
 #undef KeyPress
 #include <array>
 #include <map>
 #include <mutex>
 // The framework's X window system (its display connection).
 #include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>
#endif

#if JUCE_LINUX
namespace
{
    // A window manager answers a window's activation (the framework asks for
    // one at every mouse press) with a configure event it sends itself, the
    // window's geometry unchanged. The framework takes every such event on a
    // window with a title bar as the title bar being dragged and closes the
    // pop-up menu showing: a combo box's list opened by the same press closed
    // again before it was seen. So while a pop-up is the modal component, a
    // sent configure event that repeats the window's last sent geometry is
    // dropped as Xlib reads it; one with a new geometry (a real drag) still
    // closes the pop-up.
    using WireToEvent = Bool (*) (::Display*, XEvent*, xEvent*);
    WireToEvent previousConfigureReader = nullptr;
    std::once_flag configureReaderInstalled;

    std::mutex& sentGeometryLock()
    {
        static std::mutex m;
        return m;
    }

    std::map<::Window, std::array<int, 4>>& sentGeometries()
    {
        static std::map<::Window, std::array<int, 4>> geometries;
        return geometries;
    }

    bool popupIsModal()
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            return false;
        auto* modal = juce::Component::getCurrentlyModalComponent();
        auto* peer = modal != nullptr ? modal->getPeer() : nullptr;
        return peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;
    }

    Bool readConfigureEvent (::Display* display, XEvent* event, xEvent* wire)
    {
        if (previousConfigureReader == nullptr || ! previousConfigureReader (display, event, wire))
            return False;
        const auto& configure = event->xconfigure;
        if (! configure.send_event)
            return True;
        const std::array<int, 4> geometry { configure.x, configure.y, configure.width, configure.height };
        bool repeated = false;
        {
            std::lock_guard<std::mutex> l (sentGeometryLock());
            auto& geometries = sentGeometries();
            const auto [entry, added] = geometries.try_emplace (configure.window, geometry);
            repeated = ! added && entry->second == geometry;
            entry->second = geometry;
        }
        return repeated && popupIsModal() ? False : True;
    }

    void installConfigureReader (::Display* display)
    {
        // Xlib locks the display itself for the exchange.
        std::call_once (configureReaderInstalled, [display] {
            previousConfigureReader = XESetWireToEvent (display, ConfigureNotify, readConfigureEvent);
        });
    }
}
#endif

XDisplayEventDispatcher::XDisplayEventDispatcher()
{
   #if JUCE_LINUX
    if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = system->getDisplay())
            installConfigureReader (display);
   #endif
    startTimer (XCHECK_PERIOD_MS);
}

XDisplayEventDispatcher::~XDisplayEventDispatcher()
{
    stopTimer();
}

int XDisplayEventDispatcher::XdispatchQueuedEvents()
{
   #if JUCE_LINUX
    if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = system->getDisplay())
            installConfigureReader (display);
   #endif
    return XdispatchQueuedDisplayEvents();
}

void XDisplayEventDispatcher::timerCallback()
{
    XdispatchQueuedEvents();
}
