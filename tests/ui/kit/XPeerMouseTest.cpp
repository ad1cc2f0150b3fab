// Mouse input through a window's peer (tests/ui/kit/PeerMouse.h) and the
// window system's realtime query of the buttons, which asks the display: its
// real pointer never holds the button of a press delivered through the peer.
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "ui/kit/PeerMouse.h"
#include <gtest/gtest.h>
#include <memory>

// (A namespace of its own: the folder's files are built together.)
namespace peermousetest
{
    using Events = std::vector<juce::String>;

    // A window that writes down the presses, drags and releases it gets, each
    // with its point; on a press it may open a window of its own, as a drag
    // opens its image's window.
    struct Recorder : juce::Component
    {
        void mouseDown (const juce::MouseEvent& e) override
        {
            add ("down", e);
            if (opensWindowOnPress)
            {
                opened = std::make_unique<juce::Component>();
                opened->setBounds (500, 400, 40, 20);
                opened->setVisible (true);
                opened->addToDesktop (0);
            }
        }
        void mouseDrag (const juce::MouseEvent& e) override { add ("drag", e); }
        void mouseUp (const juce::MouseEvent& e) override { add ("up", e); }
        void add (const char* what, const juce::MouseEvent& e) { events.push_back (juce::String (what) + " " + e.getPosition().toString()); }
        Events events;
        bool opensWindowOnPress = false;
        std::unique_ptr<juce::Component> opened;
    };
}

// While a press delivered through the peer is held, a realtime query (the
// framework's drag auto-repeat makes one 50 ms into a drag) leaves the button
// in the current modifiers: the window system ignores the crossing events of
// the real pointer exactly while a button is down there, and without it one
// arriving late ends the press at the real pointer. The answer itself says no
// button, as the display does, so that the auto-repeat stops rather than move
// the drag to the real pointer. Once released, the display is asked again.
TEST (PeerMouseTest, a_realtime_query_leaves_a_held_press_held)
{
    const struct
    {
        const char* what;
        bool opensWindowOnPress;
    } cases[] = {
        { "a press", false },
        // The new window's peer sets the window system's own query again.
        { "a press that opens a window", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        peermousetest::Recorder window;
        window.opensWindowOnPress = c.opensWindowOnPress;
        window.setBounds (0, 0, 400, 300);
        peermouse::OnDesktop onDesktop (window);
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&window] { return window.getPeer() != nullptr && window.isShowing(); }));
        auto& peer = *window.getPeer();
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        auto time = juce::Time::currentTimeMillis();

        peermouse::deliver (peer, { 100.0f, 100.0f }, {}, ++time);
        peermouse::deliver (peer, { 100.0f, 100.0f }, left, ++time);
        EXPECT_EQ (window.opened != nullptr, c.opensWindowOnPress);
        EXPECT_FALSE (juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown());
        EXPECT_TRUE (juce::ModifierKeys::currentModifiers.isLeftButtonDown());
        morixtest::settle();
        peermouse::deliver (peer, { 120.0f, 110.0f }, left, ++time);
        EXPECT_FALSE (juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown());
        EXPECT_TRUE (juce::ModifierKeys::currentModifiers.isLeftButtonDown());
        EXPECT_TRUE (juce::Desktop::getInstance().getMainMouseSource().isDragging());

        peermouse::deliver (peer, { 120.0f, 110.0f }, {}, ++time);
        morixtest::settle();
        EXPECT_EQ (window.events, (peermousetest::Events { "down 100, 100", "drag 120, 110", "up 120, 110" }));

        // Released: a button the current modifiers claim without a press of
        // ours is taken back by the display's answer, as the window system does.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::rightButtonModifier);
        EXPECT_FALSE (juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown());
        EXPECT_FALSE (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown());
    }
}
