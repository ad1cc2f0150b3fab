#include "ui/kit/XTextEditor.h"

void XTextEditor::focusGained (FocusChangeType cause)
{
    startTimer (selectAllDelayMs);
    juce::TextEditor::focusGained (cause);
}

void XTextEditor::focusLost (FocusChangeType cause)
{
    setHighlightedRegion ({ 0, 0 });
    juce::TextEditor::focusLost (cause);
    // A copy: the handler may delete this editor, and with it the handler.
    if (auto handler = focusLostHandler)
        handler();
}

void XTextEditor::timerCallback()
{
    stopTimer();
    const auto length = getTotalNumChars();
    if (length > 0)
        setHighlightedRegion ({ 0, length });
}
