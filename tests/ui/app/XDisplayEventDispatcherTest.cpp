#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "ui/app/XDisplayEventDispatcher.h"
#include <functional>
#include <memory>

#if JUCE_LINUX
 #include <X11/Xlib.h>
 #undef KeyPress
 #include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>

namespace
{
    // A window that records the areas it has painted (its own coordinates).
    struct PaintedWindow : juce::Component
    {
        PaintedWindow()
        {
            setOpaque (true);
            setBounds (100, 100, 300, 300);
            addToDesktop (0);
            setVisible (true);
        }
        ~PaintedWindow() override { removeFromDesktop(); }
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::white);
            painted.add (g.getClipBounds());
        }
        juce::RectangleList<int> painted;
    };

    // A plain window of the given screen bounds that paints itself.
    struct CoverWindow : juce::Component
    {
        explicit CoverWindow (juce::Rectangle<int> bounds)
        {
            setOpaque (true);
            setBounds (bounds);
            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            setVisible (true);
        }
        ~CoverWindow() override { removeFromDesktop(); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkred); }
    };

    // The content of a dialog window.
    struct DialogContent : juce::Component
    {
        DialogContent() { setSize (120, 80); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkblue); }
    };

    // The desktop windows showing.
    juce::Array<juce::Component*> showingWindows()
    {
        juce::Array<juce::Component*> result;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c->isShowing())
                result.add (c);
        return result;
    }

    // The desktop windows showing other than the given one and those already
    // there (a dialog an earlier test of the process left open): their screen bounds.
    juce::RectangleList<int> otherWindows (const juce::Component& except, const juce::Array<juce::Component*>& already)
    {
        juce::RectangleList<int> result;
        for (auto* c : showingWindows())
            if (c != &except && ! already.contains (c))
                result.add (c->getScreenBounds());
        return result;
    }

    const juce::Rectangle<int> coverArea { 180, 180, 120, 80 };
}

// Each way a window over another one goes away, with nothing else happening
// on the display afterwards (no pointer move, no key): the lower window paints
// again all that the closed one covered. The closing runs from a posted
// message, as the framework's own ends of dialogs, menus and drag images do.
TEST (DisplayEventDispatcher, the_window_below_a_closed_window_is_painted_again_without_further_input)
{
    struct Case
    {
        const char* what;
        std::function<void()> open;
        std::function<void()> close;
    };

    std::unique_ptr<CoverWindow> cover;
    juce::Component::SafePointer<juce::DialogWindow> dialog;

    const Case cases[] {
        { "a window deleted",
          [&] { cover = std::make_unique<CoverWindow> (coverArea); },
          [&] { cover.reset(); } },
        { "a dialog window dismissed",
          [&] {
              juce::DialogWindow::LaunchOptions options;
              options.content.setOwned (new DialogContent());
              options.dialogTitle = "Dialog";
              options.useNativeTitleBar = false;
              options.resizable = false;
              dialog = options.launchAsync();
              if (dialog != nullptr)
                  dialog->setTopLeftPosition (coverArea.getPosition());
          },
          [&] { if (dialog != nullptr) dialog->exitModalState (0); } },
        { "a pop-up menu dismissed",
          [] {
              juce::PopupMenu menu;
              menu.addItem (1, "First item of the menu");
              menu.addItem (2, "Second item of the menu");
              menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (coverArea.withSize (1, 1)));
          },
          [] { juce::PopupMenu::dismissAllActiveMenus(); } },
    };

    XDisplayEventDispatcher dispatcher;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto already = showingWindows();
        PaintedWindow below;
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return below.painted.containsRectangle (below.getLocalBounds()); }, 5000));

        c.open();
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! otherWindows (below, already).isEmpty(); }, 5000));
        // Shown and painted, its exposures handled.
        morixtest::runMessageLoopFor (300);
        const auto covered = otherWindows (below, already).getBounds().getIntersection (below.getScreenBounds()) - below.getScreenPosition();
        ASSERT_FALSE (covered.isEmpty());
        below.painted.clear();

        juce::MessageManager::callAsync (c.close);
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return otherWindows (below, already).isEmpty(); }, 5000));
        EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return below.painted.containsRectangle (covered); }, 2000))
            << "covered " << covered.toString() << ", painted again " << below.painted.getBounds().toString();
        morixtest::runMessageLoopFor (100);
    }
}

namespace
{
    // A configure event as a window manager sends it to a window it manages
    // (send_event set), with the given root geometry.
    void sendConfigure (juce::Component& window, juce::Rectangle<int> area)
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        ASSERT_NE (system, nullptr);
        ::Display* display = system->getDisplay();
        const auto handle = (::Window) window.getPeer()->getNativeHandle();
        XEvent event {};
        event.xconfigure.type = ConfigureNotify;
        event.xconfigure.event = handle;
        event.xconfigure.window = handle;
        event.xconfigure.x = area.getX();
        event.xconfigure.y = area.getY();
        event.xconfigure.width = area.getWidth();
        event.xconfigure.height = area.getHeight();
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSendEvent (display, handle, False, StructureNotifyMask, &event);
        XFlush (display);
    }

    bool popupIsModal()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        auto* peer = modal != nullptr ? modal->getPeer() : nullptr;
        return peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;
    }
}

// A window manager answers the activation the framework asks for at every
// mouse press with a configure event that repeats the geometry it sent last.
// On a window with a title bar the framework took it for a title-bar drag and
// closed the list the same press had opened (a combo box's first click after
// a chooser showed nothing). A new geometry is a real drag, which still closes
// the list.
TEST (DisplayEventDispatcher, a_repeated_configure_reply_leaves_a_list_open_and_a_drag_closes_it)
{
    XDisplayEventDispatcher dispatcher;
    juce::DocumentWindow window ("Titled", juce::Colours::grey, 0, true);
    window.setUsingNativeTitleBar (true);
    juce::Component content;
    content.setSize (300, 200);
    juce::ComboBox box;
    box.addItem ("First channel", 1);
    box.addItem ("Second channel", 2);
    box.setBounds (20, 20, 160, 24);
    content.addAndMakeVisible (box);
    window.setContentNonOwned (&content, true);
    window.setTopLeftPosition (200, 200);
    window.setVisible (true);
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return window.isShowing(); }, 5000));
    ASSERT_NE (window.getPeer()->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar, 0);
    // The dispatcher's first pass (its timer's, in the application) sets up
    // its reading of configure events once the display is open.
    dispatcher.XdispatchQueuedEvents();

    // The window manager's own idea of the window, a few pixels off the
    // framework's (as a frame's border can make it), sent before the list opens.
    const auto area = window.getScreenBounds();
    const auto managersArea = area.translated (3, 0);
    sendConfigure (window, managersArea);
    morixtest::runMessageLoopFor (200);

    box.showPopup();
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return box.isPopupActive() && popupIsModal(); }, 5000));
    morixtest::runMessageLoopFor (200);

    const struct
    {
        const char* what;
        juce::Rectangle<int> sent;
        bool staysOpen;
    } steps[] {
        { "the window manager's last geometry again", managersArea, true },
        { "a new geometry: the window dragged", area.translated (40, 0), false },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        sendConfigure (window, step.sent);
        if (step.staysOpen)
        {
            morixtest::runMessageLoopFor (500);
            EXPECT_TRUE (box.isPopupActive() && popupIsModal()) << "the list closed at a repeated configure reply";
        }
        else
        {
            EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! box.isPopupActive(); }, 5000))
                << "the list stayed open while the window was dragged";
        }
    }
    juce::PopupMenu::dismissAllActiveMenus();
    morixtest::runMessageLoopFor (100);
}
#endif
