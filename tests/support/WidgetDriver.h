#pragma once
#include "core/Juce.h"

// Drives widgets as a person would, in a real window on the test display:
// keys and clicks go in through the window's peer, and the message loop is run
// until the notifications the widgets queued (text changes, Return, Escape,
// focus loss, combo changes) have been delivered.
namespace morixtest
{
    // The test's window: a component of the given size in the top-left corner
    // of one window that stays on the display for the whole run (its peer is
    // that window's).
    class TestWindow : public juce::Component
    {
    public:
        // Shown at once, holding the keyboard focus.
        explicit TestWindow (int width = 800, int height = 600);
        ~TestWindow() override;

        // Adds a child at the bounds it already has.
        void add (juce::Component& child);

        // Gives the keyboard focus to a component as a click would: the
        // window's peer takes the focus first. False when it did not arrive.
        bool focus (juce::Component& target);
        // Moves the focus away to the window itself (the focused component
        // loses it), then settles.
        void unfocus();

        // Key presses delivered to the peer (to the focused component).
        void press (const juce::KeyPress& key);
        void type (const juce::String& text);
        // Presses then settles.
        void pressAndSettle (const juce::KeyPress& key);
        void typeAndSettle (const juce::String& text);

        // A left click at a point of the window, or in the middle of a
        // component inside it, through the peer.
        void clickAt (juce::Point<int> where);
        void click (juce::Component& inside);

        // The window as drawn.
        juce::Image snapshot();

        void paint (juce::Graphics& g) override;
    };

    // Runs the message loop until everything queued so far, and what that
    // queued in turn (a few rounds deep), has been delivered.
    void settle();
}
