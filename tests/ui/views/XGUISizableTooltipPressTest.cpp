#include "ViewsFixture.h"
#include "ui/app/XDisplayEventDispatcher.h"
#include "ui/editors/XdotoolDriver.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace viewtest;

namespace
{
    // What the display shows in an area of the screen, as the user sees it:
    // read back from the server, not drawn again by the framework.
    juce::Image shownOnScreen (juce::Rectangle<int> area)
    {
        juce::Image out (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return out;
        if (auto* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                     (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap))
        {
            const auto channel = [] (unsigned long pixel, unsigned long mask) {
                int shift = 0;
                while (mask != 0 && (mask & 1) == 0)
                {
                    mask >>= 1;
                    ++shift;
                }
                return (juce::uint8) (((pixel >> shift) & mask) * 255 / (mask == 0 ? 1 : mask));
            };
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    const auto p = XGetPixel (image, x, y);
                    out.setPixelAt (x, y, juce::Colour (channel (p, image->red_mask), channel (p, image->green_mask),
                                                        channel (p, image->blue_mask)));
                }
            XDestroyImage (image);
        }
        XCloseDisplay (display);
        return out;
    }

    // The renderer covers the pixels at a repaint's edge (where the menu
    // was) a few levels off those painted in one go: equal up to that.
    bool nearly (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 6 && std::abs (a.getGreen() - b.getGreen()) <= 6
               && std::abs (a.getBlue() - b.getBlue()) <= 6;
    }

    // A view on a canvas in a window, driven through the display as a user
    // drives it, with the framework's tooltip window as the console has it
    // (and, as in the console, a dispatcher of the events Xlib's queue holds).
    class XGUISizableTooltipPress : public ViewsFixture
    {
    protected:
        void SetUp() override
        {
            if (! xdotool::available())
                GTEST_SKIP() << "no xdotool or no display";
            ViewsFixture::SetUp();
            window.add (canvas.editorComponent);
            canvas.acting = true;
            m = model (60, 60, 200, 90, "darkgreen", "lightsteelblue");
            view = addedView (m.get(), canvas);
            // A tall menu: from a press near the view's top it reaches down
            // over the tip, and past the view's right, so that the display
            // hands back the area it covered with the view's corner in it.
            view->menuItems = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
            morixtest::settle();
        }

        void TearDown() override
        {
            if (view == nullptr)
                return;
            tooltips.hideTip();
            juce::PopupMenu::dismissAllActiveMenus();
            morixtest::settle();
            view.reset();
            ViewsFixture::TearDown();
        }

        // Shows the tip so that its left part lies over the bottom edge, about
        // 60 pixels in from the view's left, its top a few rows above the edge,
        // with the pointer on the view (a tip shown with nothing under the
        // pointer goes at the window's next poll).
        juce::Rectangle<int> showTipOverTheBottomEdge()
        {
            const auto body = view->getScreenBounds();
            xdotool::run ("mousemove " + xdotool::screen (body.getCentre()));
            tooltips.displayTip ({ body.getX() + 36, body.getBottom() - 14 },
                                 "A tip long enough to reach past the right of the view under it");
            xdotool::waitFor ([&] { return tooltips.isShowing(); });
            // Until the display has drawn it over the view.
            morixtest::runMessageLoopFor (300);
            return tooltips.getScreenBounds();
        }

        XDisplayEventDispatcher dispatcher;
        morixtest::TestWindow window { 700, 500 };
        FakeViewCanvas canvas;
        juce::TooltipWindow tooltips;
        std::unique_ptr<XSizableComponent> m;
        std::unique_ptr<SizableView> view;
    };
}

// A right press under the tip: the view is selected and repaints (the tip
// still over its bottom edge, so the display keeps that part), the menu opens
// over the tip's right part, then the tip goes and the display hands back the
// part of the edge it uncovered left of the menu: a repaint along the edge
// away from the corners. After the menu is closed the bottom edge shows the
// selection outline all along, as the rest of the view's face: that strip
// was painted with the plain border and kept it.
TEST_F (XGUISizableTooltipPress, a_right_press_on_a_view_under_a_tip_leaves_its_selection_outline_whole)
{
    const auto tip = showTipOverTheBottomEdge();
    const auto body = view->getScreenBounds();
    ASSERT_TRUE (tooltips.isShowing());
    ASSERT_GT (tip.getX(), body.getX() + 20);
    ASSERT_LT (tip.getY(), body.getBottom() - 3);
    ASSERT_GT (tip.getBottom(), body.getBottom());

    // Right of the tip's left edge, near the view's top.
    const juce::Point<int> press (tip.getX() + 60, body.getY() + 12);
    xdotool::run ("mousemove " + xdotool::screen (press));
    ASSERT_TRUE (tooltips.isShowing());
    xdotool::run ("click 3");
    ASSERT_TRUE (xdotool::waitFor ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
    ASSERT_TRUE (view->XisSelected());
    ASSERT_TRUE (xdotool::waitFor ([&] { return ! tooltips.isShowing(); }));
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menu, nullptr);
    ASSERT_TRUE (menu->getScreenBounds().contains (press.x + 2, body.getBottom() - 1));   // over the tip's right part
    ASSERT_GT (menu->getScreenBounds().getRight(), body.getRight())
        << "menu " << menu->getScreenBounds().toString() << ", view " << body.toString() << ", tip " << tip.toString();

    xdotool::run ("key Escape");
    ASSERT_TRUE (xdotool::waitFor ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    morixtest::runMessageLoopFor (300);

    // The bottom two rows, between the resize thumbs at the corners.
    const auto edge = shownOnScreen ({ body.getX(), body.getBottom() - 2, body.getWidth(), 2 });
    const auto orange = juce::Colour (XViewPalette::XSELECTION_OUTLINE);
    juce::String wrong;
    for (int x = 10; x < body.getWidth() - 10; ++x)
        for (int y = 0; y < 2; ++y)
            if (! nearly (edge.getPixelAt (x, y), orange) && wrong.isEmpty())
                wrong << "x " << x << " (tip from " << (tip.getX() - body.getX()) << ", press at "
                      << (press.x - body.getX()) << "), row " << y << ": " << edge.getPixelAt (x, y).toDisplayString (false);
    EXPECT_TRUE (wrong.isEmpty()) << wrong;
    if (! wrong.isEmpty())
        saveScreenshot (shownOnScreen (body.expanded (10)), "XGUISizableTooltipPress");
}
