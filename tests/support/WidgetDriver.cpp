#include "support/WidgetDriver.h"
#include "support/TestMessageLoop.h"

namespace
{
    // One window on the display for the whole run, holding the test window
    // of the running test: windows made and destroyed test after test leave
    // the display moving the focus about for a while afterwards, which would
    // reach a box in the middle of a later test. Deleted with the framework.
    class Desk : public juce::Component,
                 private juce::DeletedAtShutdown
    {
    public:
        static Desk& get()
        {
            static Desk* desk = nullptr;
            if (desk == nullptr)
            {
                // Things deleted at shutdown go in the reverse order of their
                // making: the framework's desktop is made first, so that the
                // desk leaves it before it goes.
                juce::Desktop::getInstance();
                desk = new Desk();
            }
            return *desk;
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

    private:
        Desk()
        {
            setOpaque (true);
            setWantsKeyboardFocus (true);
            setBounds (40, 40, 1200, 1000);
            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            setVisible (true);
            morixtest::runMessageLoopUntil ([this] { return getPeer() != nullptr && isShowing(); }, 2000);
        }
        ~Desk() override { removeFromDesktop(); }
    };
}

morixtest::TestWindow::TestWindow (int width, int height)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
    setBounds (0, 0, width, height);
    Desk::get().addAndMakeVisible (this);
    if (auto* peer = getPeer())
    {
        peer->grabFocus();
        runMessageLoopUntil ([peer] { return peer->isFocused(); }, 2000);
    }
    grabKeyboardFocus();
    settle();
    hadFocus = getPeer() != nullptr && getPeer()->isFocused();
    startTimer (1);
}

void morixtest::TestWindow::checkFocus()
{
    const bool has = getPeer() != nullptr && getPeer()->isFocused();
    if (hadFocus && ! has)
        ++losses;
    hadFocus = has;
}

void morixtest::TestWindow::timerCallback()
{
    checkFocus();
}

morixtest::TestWindow::~TestWindow()
{
    stopTimer();
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
    settle();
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
    checkFocus();
    if (! hadFocus)
        ++losses; // the key would not have reached this window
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
