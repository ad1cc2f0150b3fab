#include "support/WidgetDriver.h"
#include "support/TestMessageLoop.h"

morixtest::TestWindow::TestWindow (int width, int height)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
    setBounds (40, 40, width, height);
    addToDesktop (juce::ComponentPeer::windowIsTemporary);
    setVisible (true);
    runMessageLoopUntil ([this] { return getPeer() != nullptr && isShowing(); }, 2000);
    // The display answers focus requests on later turns of the loop; the
    // window holds the focus before any test starts typing, so no late
    // focus change of the display reaches a box in the middle of a test.
    if (auto* peer = getPeer())
    {
        peer->grabFocus();
        runMessageLoopUntil ([peer] { return peer->isFocused(); }, 2000);
    }
    runMessageLoopFor (30);
    settle();
}

morixtest::TestWindow::~TestWindow()
{
    removeFromDesktop();
}

void morixtest::TestWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void morixtest::TestWindow::add (juce::Component& child)
{
    addAndMakeVisible (child);
}

bool morixtest::TestWindow::focus (juce::Component& target)
{
    juce::Component::SafePointer<juce::Component> safe (&target);
    // Asks again while the display moves the focus about (a window of an
    // earlier test going away can take it once more), until the target has
    // held it for a few turns of the loop.
    const auto end = juce::Time::getMillisecondCounter() + 3000;
    int heldFor = 0;
    while (safe != nullptr && juce::Time::getMillisecondCounter() < end)
    {
        auto* peer = getPeer();
        if (peer == nullptr)
            return false;
        if (! peer->isFocused())
        {
            heldFor = 0;
            peer->grabFocus();
        }
        else if (! safe->hasKeyboardFocus (true))
        {
            heldFor = 0;
            safe->grabKeyboardFocus();
        }
        else if (++heldFor >= 4)
        {
            break;
        }
        runMessageLoopFor (5);
    }
    settle();
    return safe != nullptr && safe->hasKeyboardFocus (true);
}

void morixtest::TestWindow::unfocus()
{
    grabKeyboardFocus();
    settle();
}

void morixtest::TestWindow::press (const juce::KeyPress& key)
{
    if (auto* peer = getPeer())
        peer->handleKeyPress (key);
}

void morixtest::TestWindow::type (const juce::String& text)
{
    for (auto ch : text)
        press (juce::KeyPress ((int) ch, {}, ch));
}

void morixtest::TestWindow::pressAndSettle (const juce::KeyPress& key)
{
    press (key);
    settle();
}

void morixtest::TestWindow::typeAndSettle (const juce::String& text)
{
    // Each key as its own event, handled before the next, as typing is.
    for (auto ch : text)
    {
        press (juce::KeyPress ((int) ch, {}, ch));
        settle();
    }
}

void morixtest::TestWindow::clickAt (juce::Point<int> where)
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return;
    const auto at = where.toFloat();
    const auto now = juce::Time::currentTimeMillis();
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    peer->handleMouseEvent (mouse, at, {}, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, now);
    peer->handleMouseEvent (mouse, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now + 1);
    peer->handleMouseEvent (mouse, at, {}, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, now + 2);
    settle();
}

void morixtest::TestWindow::click (juce::Component& inside)
{
    clickAt (getLocalPoint (&inside, inside.getLocalBounds().getCentre()));
}

juce::Image morixtest::TestWindow::snapshot()
{
    return createComponentSnapshot (getLocalBounds(), true, 1.0f);
}

void morixtest::settle()
{
    // Messages are delivered in order: once a marker posted now arrives,
    // everything queued before it has been handled.
    for (int round = 0; round < 4; ++round)
    {
        auto arrived = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([arrived] { *arrived = true; });
        runMessageLoopUntil ([arrived] { return *arrived; }, 2000);
    }
}
