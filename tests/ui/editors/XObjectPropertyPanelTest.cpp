// The property panel: its parts and layout, the drag of its left edge, the
// collapsed face, the online notice and its arrow images.
#include "PropertyDisplayFixture.h"
#include "core/app/XResources.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XPanelListeners.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XRotatableLabel.h"
#include "ui/kit/XScrollWindow.h"
#include <gtest/gtest.h>

using namespace displaytest;

namespace
{
    // Appends its own name to a log it shares by reference with other recorders, so the order in
    // which several listeners are called can be read from one vector. The log has to outlive the
    // recorder.
    struct ResizeRecorder : XTopLevelPanelResizeListener
    {
        ResizeRecorder (std::vector<std::string>& l, std::string n) : log (l), name (std::move (n)) {}
        void XtopLevelPanelResized (juce::Component* panel) override
        {
            log.push_back (name);
            lastPanel = panel;
        }
        std::vector<std::string>& log;
        std::string name;
        juce::Component* lastPanel = nullptr;
    };

    class XObjectPropertyPanelTest : public PropertyDisplayFixture
    {
    protected:
        // Runs after the test body, so windows and recorders on the body's stack are already gone
        // while the panel still exists. That is why the tests take their recorders off the panel
        // themselves.
        void TearDown() override
        {
            // The panel is one shared instance. Deleting it here keeps its mode, collapsed state
            // and bounds from leaking into the next test, and it goes before the base fixture
            // takes down what it set up.
            XObjectPropertyPanel::XdeleteInstance();
            PropertyDisplayFixture::TearDown();
        }
        // Fetches the instance on each call and keeps no pointer, because teardown deletes the
        // panel between tests.
        static XObjectPropertyPanel& panel() { return *XObjectPropertyPanel::XgetInstance(); }
    };
}

TEST_F (XObjectPropertyPanelTest, PartsAndLayout)
{
    auto& p = panel();
    EXPECT_EQ (XObjectPropertyPanel::XgetInstance(), &p);
    // In mode 1 the online notice is a child of the panel, so it is in place when the size is set
    // and its bounds can be checked along with the others.
    p.XsetOperationMode (1);
    p.setBounds (0, 0, 250, 600);

    // The header row is 20 high, so the viewport starts at y 20 and gets 600 - 20 = 580.
    EXPECT_EQ (p.XgetScrollWindow().getBounds(), juce::Rectangle<int> (0, 20, 250, 580));
    EXPECT_EQ (p.XgetScrollWindow().getViewedComponent(), &p.XgetDisplay());
    EXPECT_EQ (p.XgetBorder().getBounds(), juce::Rectangle<int> (0, 0, 250, 600));
    // JUCE orders a BorderSize as top, left, bottom, right: the 3 pixels are on the left, the edge
    // that is dragged.
    EXPECT_EQ (p.XgetBorder().getBorderThickness(), juce::BorderSize<int> (0, 3, 0, 0));
    // Inset by 3 on both sides, 250 - 2 * 3 = 244, and placed below the header.
    EXPECT_EQ (p.XgetOnlineNotice().getBounds(), juce::Rectangle<int> (3, 20, 244, 580));
    EXPECT_EQ (p.XgetCollapseButton().getBounds(), juce::Rectangle<int> (0, 0, 20, 20));
    EXPECT_EQ (p.XgetExpandButton().getBounds(), juce::Rectangle<int> (0, 0, 20, 20));
    // getBounds() ignores a component's transform: this is the label lying flat, 580 long and 20
    // high. The check of getBoundsInParent() below includes the rotation, which swaps the two
    // sizes.
    EXPECT_EQ (p.XgetVerticalTitle().getBounds(), juce::Rectangle<int> (-20, 0, 580, 20));
    EXPECT_EQ (p.XgetExpandLabel().getBounds(), juce::Rectangle<int> (0, 20, 250, 580));
    EXPECT_EQ (p.XgetTitleLabel().getBounds(), juce::Rectangle<int> (20, 0, 230, 20));
    // The turned title covers the strip below the buttons.
    EXPECT_EQ (p.XgetVerticalTitle().getBoundsInParent(), juce::Rectangle<int> (0, 20, 20, 580));
    EXPECT_EQ (p.XgetDisplay().XgetAvailableWidth(), 250);
    // The display is given the height of the whole panel, 600, not the 580 of the viewport.
    EXPECT_EQ (p.XgetDisplay().XgetAvailableHeight(), 600);

    auto& title = p.XgetTitleLabel();
    // Compared with the text table and then with the literal, so both a wrong text number and a
    // changed table entry show up.
    EXPECT_EQ (title.getText(), XgetUIText (239));
    EXPECT_EQ (title.getText(), "Object Property");
    EXPECT_EQ (title.getTooltip(), XgetDeviceMessageText (172));
    EXPECT_EQ (title.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (title.getFont().getHeight(), 18.0f);
    EXPECT_EQ (title.findColour (juce::Label::backgroundColourId).getARGB(), 0xff828282u);
    EXPECT_EQ (title.findColour (juce::Label::textColourId).getARGB(), 0xffd2d2d2u);
    EXPECT_EQ (p.XgetVerticalTitle().XgetText(), "Object Property");
    EXPECT_EQ (p.XgetVerticalTitle().XgetBackgroundColour().getARGB(), 0xff828282u);

    auto& notice = p.XgetOnlineNotice();
    EXPECT_EQ (notice.getText(), XgetUIText (274));
    EXPECT_EQ (notice.findColour (juce::Label::backgroundColourId), juce::Colours::black.withAlpha (0.6f));
    EXPECT_EQ (notice.findColour (juce::Label::textColourId).getARGB(), 0xffd2d2d2u);
    EXPECT_EQ (notice.getFont().getHeight(), 18.0f);

    // Expanded: title, collapse button, viewport; the collapsed face hidden.
    EXPECT_TRUE (p.XgetCollapseButton().isVisible());
    EXPECT_FALSE (p.XgetExpandButton().isVisible());
    EXPECT_FALSE (p.XgetVerticalTitle().isVisible());
    EXPECT_FALSE (p.XgetExpandLabel().isVisible());
    EXPECT_TRUE (p.XgetScrollWindow().isVisible());

    // Narrower than 200: the rows are still laid out for 200, the viewport scrolls sideways.
    p.setBounds (0, 0, 120, 600);
    // The width passed to the rows has a floor of 200: 250 goes through unchanged, 120 becomes
    // 200.
    EXPECT_EQ (p.XgetDisplay().XgetAvailableWidth(), 200);
    Shown shown (Rows { { 1, "Name" } });
    p.XshowComponentsProperties (nullptr, { shown.view.get() }, true, true);
    EXPECT_EQ (p.XgetDisplay().XgetLabelWidth(), 62);
    // Rows wider than the visible part are what makes the viewport scroll sideways.
    EXPECT_GT (p.XgetDisplay().getWidth(), p.XgetScrollWindow().getViewWidth());
}

// The right edge has to stay at 750 throughout, so a change of width must move x by the same
// amount the other way.
TEST_F (XObjectPropertyPanelTest, DraggingTheLeftEdgeKeepsTheWidthBetween100And350)
{
    morixtest::TestWindow window (800, 600);
    auto& p = panel();
    window.add (p);
    p.setBounds (500, 0, 250, 600);
    std::vector<std::string> log;
    ResizeRecorder console (log, "console");
    p.XaddResizeListener (&console);
    morixtest::settle();

    // Far to the left: 350 wide, the right edge where it was.
    peermouse::pressDragRelease (window, { 501.0f, 300.0f }, { { 480.0f, 300.0f }, { 10.0f, 300.0f } });
    morixtest::settle();
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (400, 0, 350, 600));
    EXPECT_EQ (p.XgetPanelWidth(), 350);
    // How many resizes one drag causes is left open; at least one must be reported.
    EXPECT_FALSE (log.empty());
    EXPECT_EQ (console.lastPanel, &p);
    EXPECT_EQ (p.XgetDisplay().XgetAvailableWidth(), 350);

    // Far to the right: 100 wide; the rows still laid out for 200.
    peermouse::pressDragRelease (window, { 401.0f, 300.0f }, { { 420.0f, 300.0f }, { 790.0f, 300.0f } });
    morixtest::settle();
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (650, 0, 100, 600));
    EXPECT_EQ (p.XgetPanelWidth(), 100);
    EXPECT_EQ (p.XgetDisplay().XgetAvailableWidth(), 200);
    // The recorder is a local and the panel lives on until teardown, so it must leave the list
    // here.
    p.XremoveResizeListener (&console);
}

// Covers three rules of the listener list: a listener added twice is called once, the newest is
// called first, and setting the state the panel already has calls nobody.
TEST_F (XObjectPropertyPanelTest, CollapsingTellsTheListenersOnceNewestFirst)
{
    auto& p = panel();
    p.setBounds (0, 0, 250, 600);
    std::vector<std::string> log;
    ResizeRecorder first (log, "first");
    ResizeRecorder second (log, "second");
    p.XaddResizeListener (&first);
    p.XaddResizeListener (&second);
    p.XaddResizeListener (&first);

    p.XsetMinimised (true);
    p.XsetMinimised (true);
    EXPECT_EQ (log, (std::vector<std::string> { "second", "first" }));
    EXPECT_FALSE (p.XgetCollapseButton().isVisible());
    EXPECT_TRUE (p.XgetExpandButton().isVisible());
    EXPECT_TRUE (p.XgetVerticalTitle().isVisible());
    EXPECT_TRUE (p.XgetExpandLabel().isVisible());

    // Resizing tells them too.
    log.clear();
    // The height really changes, from 600 to 500. JUCE does not call resized() when the size stays
    // the same, so equal bounds would leave the log empty.
    p.setBounds (0, 0, 250, 500);
    EXPECT_EQ (log, (std::vector<std::string> { "second", "first" }));
    p.XremoveResizeListener (&first);
    p.XremoveResizeListener (&second);
}

TEST_F (XObjectPropertyPanelTest, ButtonsAndTheCollapsedLabelThroughThePeer)
{
    morixtest::TestWindow window (400, 600);
    auto& p = panel();
    window.add (p);
    p.setBounds (100, 0, 250, 600);
    morixtest::settle();

    peermouse::click (window, p.XgetCollapseButton());
    morixtest::settle();
    EXPECT_TRUE (p.XisMinimised());

    peermouse::click (window, p.XgetExpandButton());
    morixtest::settle();
    EXPECT_FALSE (p.XisMinimised());

    // Collapsed, a click anywhere below the buttons expands.
    p.XsetMinimised (true);
    // The test sets the narrow strip itself. The click at (390, 400) is then (10, 400) inside the
    // panel, well below the 20 pixel header.
    p.setBounds (380, 0, 20, 600);
    morixtest::settle();
    peermouse::pressDragRelease (window, { 390.0f, 400.0f });
    morixtest::settle();
    EXPECT_FALSE (p.XisMinimised());
}

TEST_F (XObjectPropertyPanelTest, OnlineNoticeFollowsModeAndCollapsedState)
{
    auto& p = panel();
    p.setBounds (0, 0, 250, 600);
    auto& notice = p.XgetOnlineNotice();
    // A new panel starts without the notice as a child; it is attached by the mode, not by
    // construction.
    EXPECT_EQ (notice.getParentComponent(), nullptr);

    p.XsetOperationMode (1);
    EXPECT_EQ (notice.getParentComponent(), &p);
    EXPECT_TRUE (notice.isVisible());

    p.XsetMinimised (true);
    EXPECT_FALSE (notice.isVisible());
    p.XsetMinimised (false);
    EXPECT_TRUE (notice.isVisible());

    // Mode 0 removes it, collapsed or not.
    p.XsetMinimised (true);
    // The mode changes while collapsed, so the expansion that follows must look at the mode and
    // not simply bring the notice back.
    p.XsetOperationMode (0);
    EXPECT_EQ (notice.getParentComponent(), nullptr);
    p.XsetMinimised (false);
    EXPECT_EQ (notice.getParentComponent(), nullptr);

    // Going online while collapsed keeps it hidden until expanded.
    p.XsetMinimised (true);
    p.XsetOperationMode (1);
    EXPECT_EQ (notice.getParentComponent(), &p);
    EXPECT_FALSE (notice.isVisible());
    p.XsetMinimised (false);
    EXPECT_TRUE (notice.isVisible());
    EXPECT_EQ (p.XgetOperationMode(), 1);

    // Drawn over the properties: black at 0.6 over what lies below it.
    p.setBounds (0, 0, 250, 600);
    // The point (10, 590) lies inside the notice's area, x 3 to 247 and y 20 to 600. The same
    // pixel is read with the notice and then without it.
    const auto online = p.createComponentSnapshot (p.getLocalBounds(), true, 1.0f).getPixelAt (10, 590);
    p.XsetOperationMode (0);
    const auto below = p.createComponentSnapshot (p.getLocalBounds(), true, 1.0f).getPixelAt (10, 590);
    // Black at 0.6 leaves 0.4 of each channel: a value of 100 becomes about 40. The tolerance of 2
    // allows for rounding in the 8-bit blend.
    const auto expected = below.overlaidWith (juce::Colours::black.withAlpha (0.6f));
    EXPECT_NEAR (online.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (online.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (online.getBlue(), expected.getBlue(), 2);
    // If the pixel below were black already, the blend would match even without a notice; this
    // check rules that out.
    EXPECT_NE (online, below);
}

TEST_F (XObjectPropertyPanelTest, ArrowImagesAreEmbeddedAndShown)
{
    // The names are looked up as embedded resources, then decoded from memory. The ASSERTs stop
    // the test before a null pointer or an invalid image is used.
    for (const char* name : { "LeftArrowIcon_png", "RightArrowIcon_png" })
    {
        int size = 0;
        const char* data = XResources::XgetNamedResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_EQ (image.getWidth(), 20);
        EXPECT_EQ (image.getHeight(), 20);
    }
    auto& p = panel();
    EXPECT_TRUE (p.XgetCollapseButton().getNormalImage().isValid());
    EXPECT_TRUE (p.XgetExpandButton().getNormalImage().isValid());
    // The collapse arrow points right: its opaque pixels lean left of the tip.
    const auto right = p.XgetCollapseButton().getNormalImage();
    // Row 10 is the middle of the 20 pixel image and row 2 lies near its top: an arrowhead has
    // colour at the first and is still transparent at the second.
    EXPECT_GT (right.getPixelAt (7, 10).getAlpha(), 0);
    EXPECT_EQ (right.getPixelAt (7, 2).getAlpha(), 0);
    const auto left = p.XgetExpandButton().getNormalImage();
    // The mirrored column: 19 - 7 = 12.
    EXPECT_GT (left.getPixelAt (12, 10).getAlpha(), 0);
}
