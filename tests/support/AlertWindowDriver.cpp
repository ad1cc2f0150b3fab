/*
 * Reads a modal alert window and works it through its peer, so that keys and clicks take the
 * framework's own input path. AlertWindowAnswerer polls with a timer, because the code that shows
 * the box is blocked in a modal loop that still delivers timer callbacks. Once a window shows, it
 * records the contents and runs one action, built by pressing(), clicking() or typingThen(). From
 * then on the timer only watches for the window to close. All of this belongs on the message
 * thread.
 */
#include "support/AlertWindowDriver.h"

morixtest::AlertWindowContents morixtest::readAlertWindow (juce::AlertWindow& window)
{
    AlertWindowContents c;
    // Read first, as it is cut from the description: title "Save" and description "Save. Done?"
    // leave "Done?". A description without that prefix gives an empty message.
    c.title = window.getName();
    // The framework keeps the message for accessibility as "title. message".
    c.message = window.getDescription().fromFirstOccurrenceOf (c.title + ". ", false, false);
    c.icon = window.getAlertType();
    for (auto* b : alertWindowButtons (window))
        c.buttons.add (b->getButtonText());
    for (auto* child : window.getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
        {
            // The first in child order, which is also the editor typeText() types into.
            if (c.editors.isEmpty())
            {
                c.editorText = editor->getText();
                c.passwordCharacter = editor->getPasswordCharacter();
            }
            c.editors.add (editor->getName());
        }
    c.image = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    return c;
}

juce::Array<juce::TextButton*> morixtest::alertWindowButtons (juce::AlertWindow& window)
{
    juce::Array<juce::TextButton*> buttons;
    for (auto* child : window.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            buttons.add (b);
    // Child order need not be the order on screen, so the buttons are sorted by their left edge.
    std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
    return buttons;
}

void morixtest::pressKey (juce::Component& window, const juce::KeyPress& key)
{
    if (auto* peer = window.getPeer())
        peer->handleKeyPress (key);
}

// Does nothing when the window has no peer or no button has the caption, so a test should check
// the outcome.
void morixtest::clickButton (juce::AlertWindow& window, const juce::String& caption)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;
    for (auto* b : alertWindowButtons (window))
    {
        if (b->getButtonText() != caption)
            continue;
        // The peer expects positions relative to the window, not to the button.
        const auto where = window.getLocalPoint (b, b->getLocalBounds().getCentre()).toFloat();
        const auto now = juce::Time::currentTimeMillis();
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        // Three events make a click: the pointer arrives with no button down, the left button goes
        // down, then it is released. The times rise by 1 ms to keep them in order.
        peer->handleMouseEvent (mouse, where, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, now);
        peer->handleMouseEvent (mouse, where, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now + 1);
        peer->handleMouseEvent (mouse, where, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, now + 2);
        return;
    }
}

void morixtest::typeText (juce::AlertWindow& window, const juce::String& text)
{
    juce::TextEditor* editor = nullptr;
    for (auto* child : window.getChildren())
        if ((editor = dynamic_cast<juce::TextEditor*> (child)) != nullptr)
            break;
    auto* peer = window.getPeer();
    if (editor == nullptr || peer == nullptr)
        return;

    // As a person clicks into the editor: the window's peer takes the focus
    // (the display answers on a later turn of the loop), then the editor.
    juce::Component::SafePointer<juce::TextEditor> safe (editor);
    // A person cannot type before the window has handled what it posted to
    // itself when it was made (the editor's first text among it).
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    // The loop may have closed the window. The editor is tested first, so the window is not
    // touched once its editor is gone; the peer is fetched again as it may have changed.
    if (safe == nullptr || (peer = window.getPeer()) == nullptr)
        return;
    editor->grabKeyboardFocus();
    // Waits at most 2 seconds for the focus, so a display that never grants it cannot hang the
    // test; the keys are sent even then.
    const auto end = juce::Time::getMillisecondCounter() + 2000;
    while (safe != nullptr && ! safe->hasKeyboardFocus (false) && juce::Time::getMillisecondCounter() < end)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        if (safe != nullptr && peer->isFocused())
            safe->grabKeyboardFocus();
    }
    for (auto ch : text)
        pressKey (window, juce::KeyPress ((int) ch, {}, ch));
}

morixtest::AlertWindowAnswerer::AlertWindowAnswerer (Action a, int timeout)
    : action (std::move (a)), timeoutMs (timeout)
{
    startTimer (10);
}

morixtest::AlertWindowAnswerer::~AlertWindowAnswerer()
{
    stopTimer();
}

// Works in two phases, split by done: first it waits for a window to answer, then it watches the
// answered one until it has closed.
void morixtest::AlertWindowAnswerer::timerCallback()
{
    if (done)
    {
        // Left open by the action: end it after the time-out.
        if (answeredWindow != nullptr && juce::Time::getMillisecondCounter() - answeredAt > (juce::uint32) timeoutMs)
            answeredWindow->exitModalState (-99);
        // The safe pointer becomes null when the window is deleted, which also counts as closed.
        if (answeredWindow == nullptr || ! answeredWindow->isCurrentlyModal())
            stopTimer();
        return;
    }

    // Another kind of modal component fails the cast and is left alone; the next tick looks again.
    auto* window = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    if (window == nullptr || ! window->isShowing() || window->getPeer() == nullptr)
        return;

    // Recorded before the action, which may close the window. done is set before it too:
    // typeText() runs the message loop, where this callback could fire again and answer twice.
    contents = readAlertWindow (*window);
    done = true;
    answeredAt = juce::Time::getMillisecondCounter();
    answeredWindow = window;
    action (*window);
}

morixtest::AlertWindowAnswerer::Action morixtest::pressing (int keyCode)
{
    return [keyCode] (juce::AlertWindow& w) { pressKey (w, juce::KeyPress (keyCode)); };
}

morixtest::AlertWindowAnswerer::Action morixtest::clicking (const juce::String& caption)
{
    return [caption] (juce::AlertWindow& w) { clickButton (w, caption); };
}

// Both steps get the same window, and the second runs after the last key was delivered, so a text
// can be followed by a key or a click.
morixtest::AlertWindowAnswerer::Action morixtest::typingThen (const juce::String& text, AlertWindowAnswerer::Action then)
{
    return [text, then] (juce::AlertWindow& w)
    {
        typeText (w, text);
        then (w);
    };
}
