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
    class TestWindow : public juce::Component,
                       private juce::Timer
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

        // How often the display was seen giving the keyboard focus to another
        // window since this one was made. Test processes that run side by side
        // share one display and take the focus from each other now and then;
        // a test that types compares the count before and after a step.
        int focusLosses() const { return losses; }

        void paint (juce::Graphics& g) override;

    private:
        void timerCallback() override;
        void checkFocus();
        int losses = 0;
        bool hadFocus = true;
    };

    // Runs the attempt until one has run while the window kept the display's
    // focus throughout, at most eight times; false when none did. The
    // attempt starts from scratch each time (its own boxes and records).
    template <typename Attempt>
    bool withSteadyFocus (TestWindow& window, Attempt&& attempt)
    {
        for (int i = 0; i < 8; ++i)
        {
            const int before = window.focusLosses();
            attempt();
            if (window.focusLosses() == before)
                return true;
        }
        return false;
    }

    // Runs the message loop until everything queued so far, and what that
    // queued in turn (a few rounds deep), has been delivered.
    void settle();
}
