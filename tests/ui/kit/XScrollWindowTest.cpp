/*
 * Checks a scrolling viewport and a plain work area: their optional background fill, the scroll
 * bars, and what they tell their listeners. The recorders append one line per callback to a log
 * shared by the listeners of a test, so the log shows both content and order. In both classes the
 * listener added last is told first, and adding one twice or adding null has no effect. Some
 * events arrive during the call that causes them, while a moved scroll bar reports only once the
 * message loop runs.
 */
#include "KitFixture.h"
#include "PeerMouse.h"
#include "TitleBarRecorder.h"
#include "support/TestMessageLoop.h"
#include "ui/kit/XPanelColours.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/kit/XWorkAreaWindow.h"

namespace
{
    class XScrollWindow_ : public KitFixture
    {
    protected:
        void TearDown() override
        {
            // The panel colour is shared by the whole program and one test changes it. Putting it
            // back keeps the tests independent of the order they run in.
            XsetPanelBackgroundColour (juce::Colour (0xffcdcdcd));
            KitFixture::TearDown();
        }
    };

    // No class of the system listens to these windows; the tests do.
    struct ScrollRecorder : XScrollWindowListener
    {
        // The log is held by reference, so it has to be declared before the recorder and outlive
        // it.
        ScrollRecorder (juce::StringArray& log, juce::String name) : lines (log), tag (std::move (name)) {}
        void XscrollWindowResized (XScrollWindow* window) override
        {
            // The view size is read from the window during the callback, so the logged numbers
            // show that the layout was already up to date when the listener was told.
            lines.add (tag + ":resized " + juce::String (window->getWidth()) + " view "
                       + juce::String (window->getViewWidth()) + "x" + juce::String (window->getViewHeight()));
        }
        void XscrollWindowScrolled (XScrollWindow* window, int x, int y) override
        {
            // The suffix appears if the window has not reached the reported position yet. Expected
            // lines without it therefore also prove that the move comes before the callback.
            lines.add (tag + ":scrolled " + juce::String (x) + "," + juce::String (y)
                       + (window->getViewPosition() == juce::Point<int> (x, y) ? "" : " (not yet moved)"));
        }
        juce::StringArray& lines;
        juce::String tag;
    };

    struct ClickRecorder : XWorkAreaWindowListener
    {
        ClickRecorder (juce::StringArray& log, juce::String name) : lines (log), tag (std::move (name)) {}
        void XworkAreaWindowClicked() override { lines.add (tag + ":clicked"); }
        juce::StringArray& lines;
        juce::String tag;
    };
}

TEST_F (XScrollWindow_, panel_background_fills_with_the_shared_colour)
{
    XScrollWindow window;
    EXPECT_EQ (window.getScrollBarThickness(), 12);
    EXPECT_EQ (window.getName(), juce::String());
    EXPECT_EQ (window.getViewedComponent(), nullptr);
    EXPECT_FALSE (window.XisFillingBackground());
    window.setSize (200, 100);
    EXPECT_EQ (snapshot (window).getPixelAt (100, 50).getAlpha(), 0);   // nothing painted

    window.XsetPanelBackground();
    EXPECT_EQ (snapshot (window).getPixelAt (100, 50), juce::Colour (0xffcdcdcd));

    // The colour is read from the shared value when the fill is turned on.
    XsetPanelBackgroundColour (juce::Colour (0xffb0c0d0));
    // A second window is used because the first one had its fill turned on before the colour
    // changed.
    XScrollWindow other;
    other.setSize (200, 100);
    other.XsetPanelBackground();
    EXPECT_EQ (snapshot (other).getPixelAt (100, 50), juce::Colour (0xffb0c0d0));
}

TEST_F (XScrollWindow_, vertical_scroll_bar_only)
{
    juce::Component content;
    content.setSize (500, 500);
    XScrollWindow window;
    // The false leaves ownership with the test. The content lives on the stack and is declared
    // before the window, so it outlives it.
    window.setViewedComponent (&content, false);
    window.setSize (200, 200);
    EXPECT_TRUE (window.isVerticalScrollBarShown());
    EXPECT_TRUE (window.isHorizontalScrollBarShown());   // the framework's default

    window.XshowVerticalScrollBarOnly();
    EXPECT_TRUE (window.isVerticalScrollBarShown());
    EXPECT_FALSE (window.isHorizontalScrollBarShown());
    EXPECT_TRUE (window.getVerticalScrollBar().isVisible());
    EXPECT_FALSE (window.getHorizontalScrollBar().isVisible());
    // The vertical bar takes 12 of the 200 pixels of width; without a horizontal bar the full
    // height remains.
    EXPECT_EQ (window.getViewWidth(), 188);
    EXPECT_EQ (window.getViewHeight(), 200);

    // Still scrolls both ways.
    window.setViewPosition (120, 90);
    EXPECT_EQ (window.getViewPosition(), juce::Point<int> (120, 90));

    // A short content needs no vertical bar.
    content.setSize (500, 150);
    EXPECT_FALSE (window.getVerticalScrollBar().isVisible());
    EXPECT_FALSE (window.getHorizontalScrollBar().isVisible());
}

TEST_F (XScrollWindow_, listeners_hear_of_resizes_and_moves)
{
    juce::Component content;
    content.setSize (500, 500);
    XScrollWindow window;
    window.setViewedComponent (&content, false);
    juce::StringArray log;
    ScrollRecorder a (log, "a"), b (log, "b");
    window.XaddListener (&a);
    window.XaddListener (&b);
    // Adding the first listener again must not move it to the front: the lines below still begin
    // with b.
    window.XaddListener (&a);
    window.XaddListener (nullptr);

    window.setSize (200, 150);
    // Both bars are shown here, so 12 is taken from each side: 200 - 12 = 188 and 150 - 12 = 138.
    EXPECT_LINES (log, { "b:resized 200 view 188x138", "a:resized 200 view 188x138" });

    log.clear();
    window.setViewPosition (40, 60);
    EXPECT_LINES (log, { "b:scrolled 40,60", "a:scrolled 40,60" });

    log.clear();
    window.XremoveListener (&b);
    window.getVerticalScrollBar().setCurrentRangeStart (100.0);   // as a drag of the bar: told later
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! log.isEmpty(); }, 2000));
    // Only y changes, to 100; x keeps the 40 from the earlier move. The removed listener hears
    // nothing.
    EXPECT_LINES (log, { "a:scrolled 40,100" });
}

TEST_F (XScrollWindow_, work_area_reports_left_presses_only)
{
    XWorkAreaWindow area;
    area.setSize (120, 80);
    juce::StringArray log;
    ClickRecorder a (log, "a"), b (log, "b");
    area.XaddListener (&a);
    area.XaddListener (&b);
    area.XaddListener (&b);
    area.XaddListener (nullptr);
    peermouse::OnDesktop shown (area);

    // A press with two drag steps and a release gives one line per listener, so only the press is
    // reported.
    peermouse::pressDragRelease (area, { 20.0f, 20.0f }, { { 60.0f, 50.0f }, { 70.0f, 60.0f } });
    EXPECT_LINES (log, { "b:clicked", "a:clicked" });

    log.clear();
    peermouse::pressDragRelease (area, { 20.0f, 20.0f }, { { 40.0f, 30.0f } }, juce::ModifierKeys::rightButtonModifier);
    peermouse::pressDragRelease (area, { 20.0f, 20.0f }, {}, juce::ModifierKeys::middleButtonModifier);
    EXPECT_TRUE (log.isEmpty());
}

TEST_F (XScrollWindow_, work_area_is_transparent_until_filled)
{
    XWorkAreaWindow area;
    area.setSize (120, 80);
    EXPECT_FALSE (area.XisFillingBackground());
    EXPECT_EQ (area.XgetBackgroundColour(), juce::Colour (0x00000000));
    EXPECT_EQ (snapshot (area).getPixelAt (60, 40).getAlpha(), 0);

    // Fill switch and colour are separate settings, and a visible background needs both. Turning
    // the switch off again is enough to make the area transparent.
    area.XsetFillBackground (true);
    EXPECT_EQ (snapshot (area).getPixelAt (60, 40).getAlpha(), 0);   // the colour is still transparent
    area.XsetBackgroundColour (juce::Colour (0xff4080c0));
    EXPECT_EQ (snapshot (area).getPixelAt (60, 40), juce::Colour (0xff4080c0));
    area.XsetFillBackground (false);
    EXPECT_EQ (snapshot (area).getPixelAt (60, 40).getAlpha(), 0);
}
