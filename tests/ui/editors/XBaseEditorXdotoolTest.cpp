// The editor driven by the display itself: xdotool moves the pointer, presses
// the buttons and types on the test's X display, as a user would. Pictures of
// the steps go to "screenshots" beside the test binary.
#include "EditorFixture.h"
#include "XdotoolDriver.h"

using namespace editortest;

namespace
{
    class XdotoolEditor : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            EditorFixture::SetUp();
            if (! xdotool::available())
                GTEST_SKIP() << "no xdotool or no display";
        }

        static void xdo (const juce::String& arguments) { xdotool::run (arguments); }
        static juce::String at (juce::Component& c, juce::Point<int> local) { return xdotool::at (c, local); }
        static juce::String centre (juce::Component& c) { return xdotool::centre (c); }
        void shoot (const juce::String& name) { xdotool::shoot (*editor, "Editor" + name); }
        static void waitFor (std::function<bool()> condition) { xdotool::waitFor (std::move (condition)); }

        void typeKeys (const juce::String& keys)
        {
            editor->grabKeyboardFocus();
            morixtest::runMessageLoopFor (100);
            xdo ("key --clearmodifiers " + keys);
        }
    };
}

TEST_F (XdotoolEditor, click_drag_undo_band_copy_paste_and_a_link_through_the_display)
{
    auto& a = module (100, 100);
    auto& b = module (400, 100);
    open();
    window->toFront (true);
    morixtest::runMessageLoopFor (200);
    auto* va = viewOf (a);
    auto* vb = viewOf (b);

    // A click selects.
    xdo ("mousemove " + centre (*va) + " click 1");
    waitFor ([&] { return editor->XgetSelectedComponents().size() == 1; });
    EXPECT_EQ (editor->XgetSelectedComponents(), juce::Array<XGUISizableComponent*> { va });
    shoot ("Selected");

    // A drag moves on the grid: 37 and 24 pixels give 30 and 20.
    const auto from = va->localPointToGlobal (va->getLocalBounds().getCentre());
    xdo ("mousemove " + centre (*va) + " mousedown 1 mousemove " + juce::String (from.x + 12) + " " + juce::String (from.y + 9)
         + " sleep 0.1 mousemove " + juce::String (from.x + 25) + " " + juce::String (from.y + 16)
         + " sleep 0.1 mousemove " + juce::String (from.x + 37) + " " + juce::String (from.y + 24)
         + " sleep 0.2 mousemove " + juce::String (from.x + 38) + " " + juce::String (from.y + 25) + " sleep 0.3 mouseup 1");
    waitFor ([&] { return boundsOf (a).getPosition() == juce::Point<int> (130, 120); });
    EXPECT_EQ (boundsOf (a).getPosition(), juce::Point<int> (130, 120));
    shoot ("Moved");

    // Ctrl+Z puts it back.
    typeKeys ("ctrl+z");
    waitFor ([&] { return va->getX() == 100; });
    EXPECT_EQ (boundsOf (a).getPosition(), juce::Point<int> (100, 100));
    EXPECT_EQ (va->getPosition(), juce::Point<int> (100, 100));

    // A band from the empty top left to below both modules selects the two.
    xdo ("mousemove " + at (*editor, { 60, 60 }) + " mousedown 1 mousemove " + at (*editor, { 300, 150 })
         + " sleep 0.1 mousemove " + at (*editor, { 560, 250 }) + " sleep 0.1 mouseup 1");
    waitFor ([&] { return editor->XgetSelectedComponents().size() == 2; });
    EXPECT_EQ (editor->XgetSelectedComponents().size(), 2);
    shoot ("Band");

    // Ctrl+C, Ctrl+V with the first module alone: the copy 20 pixels right and
    // down. A click on a selected view keeps the selection: Escape first.
    typeKeys ("Escape");
    waitFor ([&] { return editor->XgetSelectedComponents().isEmpty(); });
    EXPECT_TRUE (editor->XgetSelectedComponents().isEmpty());
    xdo ("mousemove " + centre (*va) + " click 1");
    waitFor ([&] { return editor->XgetSelectedComponents().size() == 1; });
    typeKeys ("ctrl+c ctrl+v");
    waitFor ([&] { return document->XgetNumChildren() == 3; });
    ASSERT_EQ (document->XgetNumChildren(), 3);
    auto* pasted = dynamic_cast<TestModule*> (document->XgetChildren().getLast());
    ASSERT_NE (pasted, nullptr);
    EXPECT_EQ (boundsOf (*pasted).getPosition(), juce::Point<int> (120, 120));
    shoot ("Pasted");

    // A drag from an output point of b to an input point of the paste makes one link.
    typeKeys ("Escape");
    auto* out = vb->XgetOutputPointView (0);
    auto* in = viewOf (*pasted)->XgetInputPointView (1);
    ASSERT_NE (out, nullptr);
    ASSERT_NE (in, nullptr);
    const int linksBefore = numLinkViews();
    // A point is painted by its module view, at its box there.
    auto& outView = *vb;
    auto& inView = *viewOf (*pasted);
    const auto outCentre = out->XgetPointBounds().getCentre(), inCentre = in->XgetPointBounds().getCentre();
    const auto start = outView.localPointToGlobal (outCentre);
    xdo ("mousemove " + at (outView, outCentre) + " mousedown 1 mousemove " + juce::String (start.x + 5) + " "
         + juce::String (start.y + 5) + " sleep 0.2 mousemove " + at (inView, inCentre + juce::Point<int> (1, 1))
         + " sleep 0.2 mousemove " + at (inView, inCentre) + " sleep 0.2 mouseup 1");
    waitFor ([&] { return b.XgetOutputPoint (0)->XgetOutputLinks().size() == 1; });
    ASSERT_EQ (b.XgetOutputPoint (0)->XgetOutputLinks().size(), 1);
    auto* made = b.XgetOutputPoint (0)->XgetOutputLinks().getFirst();
    EXPECT_TRUE (made->XisSameLink (b.XgetComponentID(), 0, pasted->XgetComponentID(), 1));
    EXPECT_EQ (numLinkViews(), linksBefore + 1);
    EXPECT_NE (linkViewOf (*made), nullptr);
    shoot ("Linked");

    // Ctrl+Z takes the link away again, model and view.
    typeKeys ("ctrl+z");
    waitFor ([&] { return b.XgetOutputPoint (0)->XgetOutputLinks().isEmpty(); });
    EXPECT_TRUE (b.XgetOutputPoint (0)->XgetOutputLinks().isEmpty());
    EXPECT_EQ (numLinkViews(), linksBefore);
    EXPECT_EQ (document->XgetNumChildren(), 3);
}
