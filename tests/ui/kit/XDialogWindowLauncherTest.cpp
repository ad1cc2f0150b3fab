#include "KitFixture.h"
#include "core/constants/XCharacterConstants.h"
#include "support/AlertWindowDriver.h"
#include "support/TestMessageLoop.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XModalDialogResults.h"
#include <cstdlib>
#include <vector>

#if JUCE_LINUX
 #include <X11/Xatom.h>
 #include <X11/Xlib.h>
 #undef KeyPress
 #include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>
#endif

namespace
{
    // Content that paints nothing and can take the keyboard focus.
    struct Content : juce::Component
    {
        Content()
        {
            setSize (300, 200);
            setWantsKeyboardFocus (true);
        }
        void focusGained (FocusChangeType) override { ++focusGains; }
        int focusGains = 0;
    };

    struct Results : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogId, int result) override { got.push_back ({ dialogId, result }); }
        std::vector<std::pair<int, int>> got;
    };

    class XlaunchDialogWindow_ : public KitFixture
    {
    protected:
        void TearDown() override
        {
            XgetModalDialogResultListeners().clear();
            KitFixture::TearDown();
        }

        static juce::DialogWindow* windowOf (juce::Component& content)
        {
            return content.findParentComponentOfClass<juce::DialogWindow>();
        }

        // Ends the window as the content would, or closes it, and waits until
        // it is gone.
        static bool endAndWait (juce::Component& content, std::function<void (juce::DialogWindow&)> end)
        {
            auto* w = windowOf (content);
            if (w == nullptr)
                return false;
            end (*w);
            return morixtest::runMessageLoopUntil ([&] { return windowOf (content) == nullptr; }, 3000);
        }
    };
}

// The window as launched: title, light grey background, native title bar,
// resizable without the corner resizer, centred; returns at once.
TEST_F (XlaunchDialogWindow_, shows_the_content_in_a_centred_dialog_window)
{
    Content content;
    const int contentWidth = content.getWidth(), contentHeight = content.getHeight();
    XlaunchDialogWindow (&content, "Device Settings", true, false, 0);
    auto* window = windowOf (content);
    ASSERT_NE (window, nullptr) << "the window exists as soon as the call returns";
    EXPECT_TRUE (window->isCurrentlyModal());
    morixtest::runMessageLoopFor (100);

    EXPECT_EQ (window->getName(), "Device Settings");
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xffd3d3d3));
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_TRUE (window->isResizable());
    for (auto* child : window->getChildren())
        EXPECT_EQ (dynamic_cast<juce::ResizableCornerComponent*> (child), nullptr) << "no corner resizer";
    EXPECT_EQ (window->getContentComponent(), &content);
    // The content keeps the size it was given (the window holds nothing else).
    EXPECT_EQ (content.getWidth(), contentWidth);
    EXPECT_EQ (content.getHeight(), contentHeight);
    EXPECT_EQ (window->getWidth(), contentWidth);
    EXPECT_EQ (window->getHeight(), contentHeight);

    const auto display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds());
    ASSERT_NE (display, nullptr);
    // Centred, with the window manager's frame once it has framed the window
    // (which can be a while after it is shown on a loaded machine).
    const auto centred = [&]
    {
        const auto c = window->getScreenBounds().getCentre();
        return std::abs (c.x - display->userArea.getCentreX()) <= 8 && std::abs (c.y - display->userArea.getCentreY()) <= 8;
    };
    morixtest::runMessageLoopUntil (centred, 3000);
    const auto centre = window->getScreenBounds().getCentre();
    EXPECT_NEAR (centre.x, display->userArea.getCentreX(), 8);
    EXPECT_NEAR (centre.y, display->userArea.getCentreY(), 8);

    // The content paints nothing: the window's background shows at its centre.
    const auto shot = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
    const auto mid = window->getLocalPoint (&content, content.getLocalBounds().getCentre());
    EXPECT_EQ (shot.getPixelAt (mid.x, mid.y), juce::Colour (0xffd3d3d3));
    saveScreenshot (shot, "dialog_window");

    EXPECT_TRUE (endAndWait (content, [] (juce::DialogWindow& w) { w.exitModalState (0); }));

    Content fixed;
    XlaunchDialogWindow (&fixed, "Fixed", false, false, 0);
    ASSERT_NE (windowOf (fixed), nullptr);
    EXPECT_FALSE (windowOf (fixed)->isResizable());
    EXPECT_TRUE (endAndWait (fixed, [] (juce::DialogWindow& w) { w.exitModalState (0); }));
}

// The window is shown with the content at its own size and not resized after:
// a resize once the window is mapped can cross the window manager's report of
// the first size and leave the content taller than it was made, its buttons
// lower.
TEST_F (XlaunchDialogWindow_, the_window_is_shown_at_its_size_and_not_resized_after)
{
    struct Recording : Content
    {
        void resized() override
        {
            if (isShowing())
                shownSizes.push_back ({ getWidth(), getHeight() });
        }
        std::vector<std::pair<int, int>> shownSizes;
    };
    for (const bool resizable : { false, true })
    {
        Recording content;
        XlaunchDialogWindow (&content, "Sizes", resizable, false, 0);
        ASSERT_NE (windowOf (content), nullptr);
        morixtest::runMessageLoopFor (200);
        // Once shown, nothing resizes it: the first size mapped is the last.
        for (const auto& [w, h] : content.shownSizes)
            ADD_FAILURE() << "resized to " << w << "x" << h << " while showing (resizable " << resizable << ")";
        EXPECT_EQ (content.getWidth(), 300);
        EXPECT_EQ (content.getHeight(), 200);
        EXPECT_TRUE (endAndWait (content, [] (juce::DialogWindow& w) { w.exitModalState (0); }));
    }
}

// The content is the caller's: it survives the window and can be shown again;
// it is asked to take the keyboard focus.
TEST_F (XlaunchDialogWindow_, content_survives_the_window_and_takes_the_focus)
{
    Content content;
    for (int round = 0; round < 2; ++round)
    {
        XlaunchDialogWindow (&content, "Again", true, false, 0);
        ASSERT_NE (windowOf (content), nullptr);
        EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return content.hasKeyboardFocus (false); }, 3000));
        EXPECT_TRUE (endAndWait (content, [] (juce::DialogWindow& w) { w.closeButtonPressed(); }));
        EXPECT_EQ (content.getParentComponent(), nullptr);
        EXPECT_FALSE (content.isOnDesktop());
    }
    EXPECT_GE (content.focusGains, 2);
}

// Escape closes the window only when asked to.
TEST_F (XlaunchDialogWindow_, escape_closes_only_when_asked)
{
    Results results;
    XaddModalDialogResultListener (&results);

    Content kept;
    XlaunchDialogWindow (&kept, "Kept", true, false, 7);
    ASSERT_NE (windowOf (kept), nullptr);
    morixtest::runMessageLoopFor (50);
    morixtest::pressKey (*windowOf (kept), juce::KeyPress (juce::KeyPress::escapeKey));
    morixtest::runMessageLoopFor (100);
    EXPECT_NE (windowOf (kept), nullptr);
    EXPECT_TRUE (results.got.empty());
    EXPECT_TRUE (endAndWait (kept, [] (juce::DialogWindow& w) { w.exitModalState (3); }));

    Content closing;
    XlaunchDialogWindow (&closing, "Closing", true, true, 8);
    ASSERT_NE (windowOf (closing), nullptr);
    morixtest::runMessageLoopFor (50);
    morixtest::pressKey (*windowOf (closing), juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return windowOf (closing) == nullptr; }, 3000));
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return results.got.size() == 2; }, 3000));
    EXPECT_EQ (results.got, (std::vector<std::pair<int, int>> { { 7, 3 }, { 8, 0 } }));
}

// The result reaches the receivers with the id: the content's own value, or 0
// when the window was closed; ids 0 and -1 reach nobody.
TEST_F (XlaunchDialogWindow_, the_result_goes_to_the_receivers_with_the_dialog_id)
{
    Results first, second;
    XaddModalDialogResultListener (&first);
    XaddModalDialogResultListener (&second);
    std::vector<int> order;
    struct Tagged : XModalDialogResultListener
    {
        Tagged (int t, std::vector<int>& o) : tag (t), order (o) {}
        void XmodalDialogResultCallback (int, int) override { order.push_back (tag); }
        int tag;
        std::vector<int>& order;
    } one (1, order), two (2, order);
    XaddModalDialogResultListener (&one);
    XaddModalDialogResultListener (&two);

    struct Case { int dialogId; bool close; int value; std::vector<std::pair<int, int>> expected; };
    const Case cases[] = {
        { 101, false, 42, { { 101, 42 } } },
        { 5, true, 0, { { 5, 0 } } },
        { 0, false, 9, {} },
        { -1, false, 9, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dialogId);
        first.got.clear();
        second.got.clear();
        order.clear();
        Content content;
        XlaunchDialogWindow (&content, "Result", true, false, c.dialogId);
        EXPECT_TRUE (first.got.empty()) << "nothing before the window ends";
        EXPECT_TRUE (endAndWait (content, [&] (juce::DialogWindow& w)
        {
            if (c.close)
                w.closeButtonPressed();
            else
                w.exitModalState (c.value);
        }));
        morixtest::runMessageLoopFor (50);
        EXPECT_EQ (first.got, c.expected);
        EXPECT_EQ (second.got, c.expected);
        EXPECT_EQ (order, (c.expected.empty() ? std::vector<int> {} : std::vector<int> { 2, 1 }));
    }
}

#if JUCE_LINUX
namespace
{
    // The framework's own connection to the display.
    ::Display* frameworkDisplay()
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        return system != nullptr ? system->getDisplay() : nullptr;
    }

    bool windowManagerRuns (::Display* display)
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None)
            return false;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW,
                                               &type, &format, &items, &after, &data) == Success
                           && items == 1;
        if (data != nullptr)
            XFree (data);
        return found;
    }

    // Asked on the framework's connection, as the framework's own calls ask:
    // each answer reads the events that came before it into Xlib's queue.
    bool framedMappedAndFocused (::Display* display, ::Window window)
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto extents = XInternAtom (display, "_NET_FRAME_EXTENTS", False);
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool framed = XGetWindowProperty (display, window, extents, 0, 4, False, XA_CARDINAL,
                                                &type, &format, &items, &after, &data) == Success
                            && items == 4;
        if (data != nullptr)
            XFree (data);
        XWindowAttributes attributes {};
        const bool mapped = XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
        ::Window focus = None;
        int revert = 0;
        XGetInputFocus (display, &focus, &revert);
        return framed && mapped && focus == window;
    }
}

// The window manager frames, places and focuses the dialog while the
// framework is busy elsewhere, and the framework's own calls that wait for
// the server (a window's state, a paint) read the window manager's events
// into Xlib's queue, where nothing wakes the run loop for them: the dialog
// still ends centred with its frame, and the content has the focus.
TEST_F (XlaunchDialogWindow_, events_left_in_xlibs_queue_still_place_and_focus_the_dialog)
{
    // One dialog first, so that the next one is put where the last frame
    // puts its inner area at the centre, before its own frame is there.
    Content first;
    XlaunchDialogWindow (&first, "First", true, false, 0);
    ASSERT_NE (windowOf (first), nullptr);
    auto* connection = frameworkDisplay();
    if (connection == nullptr || ! windowManagerRuns (connection))
    {
        EXPECT_TRUE (endAndWait (first, [] (juce::DialogWindow& w) { w.exitModalState (0); }));
        GTEST_SKIP() << "no window manager on the display";
    }
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return first.hasKeyboardFocus (false); }, 3000));
    morixtest::runMessageLoopFor (600);
    ASSERT_TRUE (endAndWait (first, [] (juce::DialogWindow& w) { w.exitModalState (0); }));
    // Its window gone from the display too.
    morixtest::runMessageLoopFor (300);

    Content content;
    XlaunchDialogWindow (&content, "Busy", true, false, 0);
    auto* window = windowOf (content);
    ASSERT_NE (window, nullptr);
    // Its first paint done now, so that no paint's reply wakes the run loop later.
    window->getPeer()->performAnyPendingRepaintsNow();
    const auto handle = (::Window) window->getPeer()->getNativeHandle();
    const auto until = juce::Time::getMillisecondCounter() + 3000;
    while (! framedMappedAndFocused (connection, handle))
    {
        ASSERT_LT (juce::Time::getMillisecondCounter(), until) << "the window manager did not frame the window";
        juce::Thread::sleep (10);
    }
    // The window manager's last events for it, read into the queue as well.
    juce::Thread::sleep (300);
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync (connection, False);
    }

    const auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (screen, nullptr);
    const auto centre = screen->userArea.getCentre();
    const auto centred = [&]
    {
        const auto c = window->getScreenBounds().getCentre();
        return std::abs (c.x - centre.x) <= 8 && std::abs (c.y - centre.y) <= 8;
    };
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return centred() && content.hasKeyboardFocus (false); }, 3000))
        << "at " << window->getScreenBounds().toString() << ", focus in the content " << content.hasKeyboardFocus (false);
    EXPECT_TRUE (endAndWait (content, [] (juce::DialogWindow& w) { w.exitModalState (0); }));
}
#endif
