#pragma once
#include "core/Juce.h"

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

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (XTextEditor)
};
