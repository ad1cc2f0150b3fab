#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/kit/XQueuedDisplayEvents.h"

namespace
{
    // The dialog window, put together in the order that gives its native
    // window the content's size from the start. The framework's own launch
    // sizes the window around the content with the framework's frame and only
    // then switches to the platform's title bar: its native window is made at
    // the framed size and resized once more, and a window manager that applies
    // that resize late leaves the content the frame larger (28 px taller, its
    // buttons lower) for good.
    class LaunchedDialogWindow : public juce::DialogWindow,
                                 private juce::Timer
    {
    public:
        LaunchedDialogWindow (juce::Component& content, const juce::String& title, bool resizable, bool escapeCloses)
            : juce::DialogWindow (title, juce::Colours::lightgrey, escapeCloses, false)
        {
            // Not on the desktop yet: the platform's title bar first, so that
            // the window's border is none when it is sized around the content.
            setUsingNativeTitleBar (true);
            setAlwaysOnTop (anotherWindowIsAlwaysOnTop());
            setResizable (resizable, false);
            setContentNonOwned (&content, true);
            centreWithSize (getWidth(), getHeight());
            // The window manager puts its frame where the window asks to be:
            // with the frame of the last dialog, the inner area lands centred
            // at once and the check below finds nothing to move.
            if (! lastFrame().isEmpty())
                setTopLeftPosition (getX() - lastFrame().getLeft(), getY() - lastFrame().getTop());
            addToDesktop();
            startTimer (kCheckMs);
        }

        void closeButtonPressed() override { setVisible (false); }

        // The content asks for the keyboard focus as soon as it is launched,
        // but a window manager gives the window the focus only once it has
        // mapped it, and then to the window itself: passed on to the content.
        void focusGained (FocusChangeType) override
        {
            if (auto* content = getContentComponent(); content != nullptr && content->isShowing())
                content->grabKeyboardFocus();
        }

    private:
        static constexpr int kCheckMs = 20;
        static constexpr int kChecks = 150;
        // Half a second where it was put: on a loaded machine the window
        // manager's answer to a move can come a good while after the move.
        static constexpr int kSteadyChecks = 25;

        // Centred before it was shown, the window could not allow for the
        // window manager's frame, which is only known once the frame is
        // there: centred again then (a move; the size stays). The window's
        // place is reported after the frame, so it is checked until it has
        // stayed centred a few checks running. And a window manager may map
        // the window without giving it the focus (or give it before the
        // window asked): until the focus has been inside once, it is asked
        // for again. Without a frame or the focus within three seconds
        // the window stays as it is.
        //
        // All of it is learnt from the window manager's events, and those can
        // be left in Xlib's queue by any call that waits for the server (the
        // checks here among them: isShowing() asks for the window's state, a
        // focus request asks for its attributes). Nothing wakes the run loop
        // for them then: the window kept the place it was put at before its
        // frame was known (the frame's height above the centre) and never had
        // the focus. So each check first hands on what waits there.
        void timerCallback() override
        {
            juce::Component::SafePointer<LaunchedDialogWindow> self (this);
            XdispatchQueuedDisplayEvents();
            if (self == nullptr)
                return;
            const bool placed = placeWithFrame();
            const bool focused = focusHasBeenInside();
            if ((placed && focused) || ++checks >= kChecks)
                stopTimer();
        }

        bool placeWithFrame()
        {
            auto* peer = getPeer();
            const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize {};
            if (! frame || frame->isEmpty())
                return false;
            if (steadyChecks >= kSteadyChecks)
                return true;
            lastFrame() = *frame;
            const auto before = getBounds();
            centreWithSize (getWidth(), getHeight());
            steadyChecks = getBounds() == before ? steadyChecks + 1 : 0;
            return steadyChecks >= kSteadyChecks;
        }

        bool focusHasBeenInside()
        {
            auto* content = getContentComponent();
            if (focusWasInside || content == nullptr || hasKeyboardFocus (true))
                return focusWasInside = true;
            // Not while another modal window (a message box the content
            // opened) is above this one.
            if (isShowing() && juce::Component::getCurrentlyModalComponent() == this)
                content->grabKeyboardFocus();
            return false;
        }

        // The window manager's frame around the last dialog (message thread only).
        static juce::BorderSize<int>& lastFrame()
        {
            static juce::BorderSize<int> frame;
            return frame;
        }

        // A dialog shown while an always-on-top window is showing stays above it.
        static bool anotherWindowIsAlwaysOnTop()
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != nullptr && c->isAlwaysOnTop() && c->isShowing())
                    return true;
            return false;
        }

        int checks = 0;
        int steadyChecks = 0;
        bool focusWasInside = false;

        JUCE_DECLARE_NON_COPYABLE (LaunchedDialogWindow)
    };
}

void XlaunchDialogWindow (juce::Component* content, const juce::String& title,
                                         bool resizable, bool escapeCloses, int dialogId)
{
    if (content == nullptr)
        return;

    auto* window = new LaunchedDialogWindow (*content, title, resizable, escapeCloses);
    window->enterModalState (true, nullptr, true);
    if (dialogId > 0)
        juce::ModalComponentManager::getInstance()->attachCallback (
            window, juce::ModalCallbackFunction::create ([dialogId] (int result)
                                                         { XbroadcastModalDialogResult (dialogId, result); }));
    content->grabKeyboardFocus();
}
