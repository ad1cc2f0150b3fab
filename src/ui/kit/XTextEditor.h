#pragma once
#include "core/Juce.h"
#include <functional>

// The framework's text editor, which selects its whole text 50 ms after it
// gains the focus (so that typing replaces it) and drops the selection when it
// loses the focus. Property boxes, dialogs and table cells use it.
class XTextEditor : public juce::TextEditor,
                    private juce::Timer
{
public:
    static constexpr int selectAllDelayMs = 50;

    explicit XTextEditor (const juce::String& name = {}) : juce::TextEditor (name) {}
    ~XTextEditor() override { stopTimer(); }

    // The select-all timer's interval while it runs, 0 otherwise.
    int XgetSelectTimerInterval() const { return getTimerInterval(); }

    // Called as the focus leaves, before the framework's focus-lost listener
    // call, which comes later from the message queue: by then a click that
    // took the focus may have changed what the typed text was meant for (the
    // property panel shows another selection), so what is typed is taken here.
    // The handler may delete the editor.
    void XsetFocusLostHandler (std::function<void()> handler) { focusLostHandler = std::move (handler); }

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    void timerCallback() override;

    std::function<void()> focusLostHandler;

    JUCE_DECLARE_NON_COPYABLE (XTextEditor)
};
