#pragma once
#include "core/Juce.h"
#include <functional>

// Drives the real modal alert windows of the message boxes in tests: reads
// what a window shows and answers it as a person would, with keys and clicks
// delivered through the window's peer.
namespace morixtest
{
    // What an alert window shows.
    struct AlertWindowContents
    {
        juce::String title;
        juce::String message;
        juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
        juce::StringArray buttons;                 // captions, left to right
        juce::StringArray editors;                 // names of its text editors
        juce::String editorText;                   // contents of the first editor
        juce::juce_wchar passwordCharacter = 0;    // of the first editor
        juce::Image image;                         // as drawn
    };

    AlertWindowContents readAlertWindow (juce::AlertWindow& window);

    // The window's buttons, left to right.
    juce::Array<juce::TextButton*> alertWindowButtons (juce::AlertWindow& window);

    // A key press delivered to the window's peer (to the focused component).
    void pressKey (juce::Component& window, const juce::KeyPress& key);
    // A left click in the middle of the button with the caption, through the peer.
    void clickButton (juce::AlertWindow& window, const juce::String& caption);
    // Focuses the window's first text editor and types the text key by key.
    void typeText (juce::AlertWindow& window, const juce::String& text);

    // Answers the next modal alert window: once one is showing, records what
    // it shows and runs the action on it, on a turn of the message loop (also
    // inside the window's own modal loop). Make it before the box is shown;
    // keep it until the box has returned. A window the action leaves open is
    // ended with -99 after the time-out, so a test ends by itself.
    class AlertWindowAnswerer : private juce::Timer
    {
    public:
        using Action = std::function<void (juce::AlertWindow&)>;
        explicit AlertWindowAnswerer (Action action, int timeoutMs = 5000);
        ~AlertWindowAnswerer() override;

        bool answered() const { return done; }
        const AlertWindowContents& seen() const { return contents; }

    private:
        void timerCallback() override;

        Action action;
        int timeoutMs;
        juce::uint32 answeredAt = 0;
        juce::Component::SafePointer<juce::AlertWindow> answeredWindow;
        bool done = false;
        AlertWindowContents contents;
    };

    // Actions for the answerer.
    AlertWindowAnswerer::Action pressing (int keyCode);
    AlertWindowAnswerer::Action clicking (const juce::String& caption);
    AlertWindowAnswerer::Action typingThen (const juce::String& text, AlertWindowAnswerer::Action then);
}
