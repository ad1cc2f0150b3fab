#pragma once
#include "core/Juce.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>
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

    namespace detail
    {
        // The buttons of the last event delivered here (0 once released).
        inline int& heldButtons()
        {
            static int buttons = 0;
            return buttons;
        }

        // The window system's realtime query of the modifier keys and buttons:
        // a member of every peer, set again by each peer made.
        struct RealtimeQuery : juce::ComponentPeer
        {
            static std::function<juce::ModifierKeys()>& query() { return getNativeRealtimeModifiers; }
        };

        // While a press of ours is held, a realtime query is answered without
        // asking the display. The display's real pointer holds no button, and
        // asking it makes the window system write that into the current
        // modifiers: the press we hold would be gone from them, and the next
        // crossing event of the real pointer (a window that closed over it
        // some time before, delivered late on a loaded machine) would end the
        // press at the real pointer, in the middle of a drag. The framework's
        // drag auto-repeat asks on its first tick, 50 ms into a drag. The
        // answer keeps what the display would say, no button down, so that the
        // auto-repeat still stops there instead of moving the drag to the
        // real pointer.
        struct HeldPressAnswer
        {
            std::function<juce::ModifierKeys()> display;
            juce::ModifierKeys operator()() const
            {
                if (heldButtons() != 0 || display == nullptr)
                    return juce::ModifierKeys::currentModifiers.withoutMouseButtons();
                return display();
            }
        };

        // Puts the answer in place again after a peer was made (a drag's image
        // window, a dialog) and set the display's query back.
        inline void answerRealtimeQueries()
        {
            auto& query = RealtimeQuery::query();
            if (query == nullptr || query.target<HeldPressAnswer>() != nullptr)
                return;
            query = HeldPressAnswer { query };
        }
    }

    // One event to the peer. The buttons it carries become the display's
    // current buttons, as the window system's own button handling would make
    // them: while a button is held, the crossing events the display sends on
    // its own (a test window of another process mapped over the real pointer,
    // or this window appearing under it) are ignored, instead of ending the
    // press at the real pointer's position in the middle of a drag; and a
    // realtime query of the display does not take the button away again (see
    // detail::HeldPressAnswer).
    inline void deliver (juce::ComponentPeer& peer, juce::Point<float> where, juce::ModifierKeys mods, juce::int64 time)
    {
        const int buttons = mods.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons);
        detail::heldButtons() = buttons;
        detail::answerRealtimeQueries();
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, mods,
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, time);
        // The event may have opened a window (a drag's image), whose peer set the query back.
        detail::answerRealtimeQueries();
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
    // container's drag (and its animation) is over. A press that something
    // other than these events ended before the release fails the test, naming
    // the step.
    inline void dragAndDrop (juce::Component& window, juce::DragAndDropContainer& container, juce::Point<int> from,
                             juce::Point<int> to)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return;
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        auto time = juce::Time::currentTimeMillis();
        bool held = true;
        const auto sendAt = [&] (juce::Point<int> p, juce::ModifierKeys mods, const char* step) {
            deliver (*peer, p.toFloat(), mods, ++time);
            morixtest::settle();
            if (held && mods.isAnyMouseButtonDown() && ! juce::Desktop::getInstance().getMainMouseSource().isDragging())
            {
                held = false;
                ADD_FAILURE() << "the press at " << from.toString() << " was ended before the release, after " << step
                              << " (at " << p.toString() << ")";
            }
        };
        sendAt (from, {}, "the move to the press point");
        sendAt (from, down, "the press");
        for (int step = 1; step <= 8; ++step)
            sendAt (from + (to - from) * step / 8, down, ("drag step " + std::to_string (step)).c_str());
        sendAt (to, {}, "the release");
        morixtest::runMessageLoopUntil ([&container] {
            return ! container.isDragAndDropActive() && ! juce::Desktop::getInstance().getAnimator().isAnimating();
        }, 10000);
        morixtest::settle();
    }
}
