#pragma once
#include "core/Juce.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include <vector>

// Mouse input delivered through a window's peer, as the display would deliver
// it: the component under the point gets the event. The component must be on
// the desktop (see OnDesktop).
namespace peermouse
{
    inline juce::int64& clock()
    {
        static juce::int64 t = juce::Time::currentTimeMillis();
        return t;
    }

    // One event to the peer. The buttons it carries become the display's
    // current buttons, as the window system's own button handling would make
    // them: while a button is held, the crossing events the display sends on
    // its own (a test window of another process mapped over the real pointer,
    // or this window appearing under it) are ignored, instead of ending the
    // press at the real pointer's position in the middle of a drag.
    inline void deliver (juce::ComponentPeer& peer, juce::Point<float> where, juce::ModifierKeys mods, juce::int64 time)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (
            mods.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers);
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, mods,
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, time);
    }

    inline void send (juce::Component& window, juce::Point<float> where, juce::ModifierKeys mods)
    {
        if (auto* peer = window.getPeer())
            deliver (*peer, where, mods, clock() += 50);
    }

    inline juce::ModifierKeys buttonMods (int flag) { return juce::ModifierKeys (flag); }

    // Moves there, presses the button (a ModifierKeys flag), moves with it
    // held to each point of the drag, and releases at the last point.
    inline void pressDragRelease (juce::Component& window, juce::Point<float> from,
                                  const std::vector<juce::Point<float>>& drag = {},
                                  int button = juce::ModifierKeys::leftButtonModifier)
    {
        send (window, from, {});
        send (window, from, buttonMods (button));
        auto last = from;
        for (auto p : drag)
        {
            send (window, p, buttonMods (button));
            last = p;
        }
        send (window, last, {});
    }

    // A left click in the middle of a child (any depth) of the window.
    inline void click (juce::Component& window, juce::Component& child,
                       int button = juce::ModifierKeys::leftButtonModifier)
    {
        pressDragRelease (window, window.getLocalPoint (&child, child.getLocalBounds().getCentre()).toFloat(), {}, button);
    }

    // Puts a component on the desktop, visible, for the life of the object.
    struct OnDesktop
    {
        explicit OnDesktop (juce::Component& c) : component (c)
        {
            component.setVisible (true);
            component.addToDesktop (0);
            morixtest::runMessageLoopFor (20);
        }
        ~OnDesktop() { component.removeFromDesktop(); }
        juce::Component& component;
    };

    // A drag and drop as a person makes it: press at the point, move in eight
    // steps to the other with the button held, release; then waits until the
    // container's drag (and its animation) is over.
    inline void dragAndDrop (juce::Component& window, juce::DragAndDropContainer& container, juce::Point<int> from,
                             juce::Point<int> to)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return;
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        auto time = juce::Time::currentTimeMillis();
        const auto sendAt = [&] (juce::Point<int> p, juce::ModifierKeys mods) {
            deliver (*peer, p.toFloat(), mods, ++time);
            morixtest::settle();
        };
        sendAt (from, {});
        sendAt (from, down);
        for (int step = 1; step <= 8; ++step)
            sendAt (from + (to - from) * step / 8, down);
        sendAt (to, {});
        morixtest::runMessageLoopUntil ([&container] {
            return ! container.isDragAndDropActive() && ! juce::Desktop::getInstance().getAnimator().isAnimating();
        }, 10000);
        morixtest::settle();
    }
}
