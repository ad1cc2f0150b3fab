// The Ostra front panel as the display shows it, driven through the
// window's peer; snapshots go to "screenshots" beside the test binary.
#include "FrontPanelSupport.h"
#include "ui/panelviews/XGUIControlDialComponent.h"

using namespace frontpanel;
using E = XProcessorControlPanelEditorOstra;

namespace
{
    // The helpers are static and keep no state, so what a test sees depends only on its own
    // window, page or editor. Pixel checks come in two kinds: exact equality where a flat colour
    // is expected, and a comparison between two candidate colours where a button is drawn.
    class Screen : public Fixture
    {
    protected:
        // The ASSERT macros need a void function and leave only this one: a snapshot that can't be
        // written fails the test, yet the caller goes on to its pixel checks.
        static void save (const juce::Image& image, const juce::String& name)
        {
            auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                           .getParentDirectory().getChildFile ("screenshots").getChildFile (name + ".png");
            out.getParentDirectory().createDirectory();
            // FileOutputStream opens an existing file at its end, so without this a second run
            // would append the new PNG behind the old one.
            out.deleteFile();
            juce::FileOutputStream stream (out);
            ASSERT_TRUE (stream.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
        }

        // Squared distance of two colours over red, green and blue.
        static int distance (juce::Colour a, juce::Colour b)
        {
            // Alpha is left out. White against the accent colour gives 217, 69 and 111, so 47089 +
            // 4761 + 12321 = 64171.
            const int dr = a.getRed() - b.getRed(), dg = a.getGreen() - b.getGreen(), db = a.getBlue() - b.getBlue();
            return dr * dr + dg * dg + db * db;
        }

        // Says which of two colours a pixel resembles more, so blended or shaded pixels still
        // count. The comparison is strict: a pixel equally far from both gives false whichever way
        // round it is asked.
        static bool nearer (juce::Colour pixel, juce::uint32 to, juce::uint32 than)
        {
            return distance (pixel, juce::Colour (to)) < distance (pixel, juce::Colour (than));
        }

        // A point just inside the left end of a page button, in window coordinates.
        static juce::Point<int> leftEnd (juce::Component& window, juce::Component& button)
        {
            // For a button 30 high this is (8, 9): 30 / 2 - 6 is six pixels above the middle.
            return window.getLocalPoint (&button, juce::Point<int> (8, button.getHeight() / 2 - 6));
        }

        // A page's content point in window coordinates.
        static juce::Point<int> onContent (juce::Component& window, XProcessorControlPanelOstra& page, juce::Point<int> p)
        {
            // The point is mapped from the content, not from the page, so scrolling and zoom are
            // taken into account. It stays in floats until the end and is rounded once.
            return window.getLocalPoint (&page.XgetContent(), p.toFloat()).roundToInt();
        }
    };

    // White is what the current page's button is expected to be near at its left end, the accent
    // colour what the others are near.
    constexpr juce::uint32 white = 0xffffffff;
    constexpr juce::uint32 accent = 0xff26ba90;
    constexpr juce::uint32 oliveDrab = 0xff6b8e23;
}

TEST_F (Screen, ThePageButtonsShowTheCurrentPageAndAClickOnOutputsSwitches)
{
    // The window is declared before the editor, so the editor is destroyed first and leaves its
    // parent while that still exists.
    morixtest::TestWindow window (854, 879);
    auto editor = makeEditor();
    editor->setBounds (0, 0, 854, 879);
    window.add (*editor);
    morixtest::settle();

    auto& inputs = *editor->XgetPageButton (E::XINPUTS_BUTTON);
    auto& mixer = *editor->XgetPageButton (E::XMIXER_BUTTON);
    auto& outputs = *editor->XgetPageButton (E::XOUTPUTS_BUTTON);

    // Nothing has been clicked yet, so this also fixes the inputs page as the one a new editor
    // opens with.
    auto shot = window.snapshot();
    save (shot, "ostra_editor_inputs");
    EXPECT_EQ (shot.getPixelAt (5, 5).getARGB(), 0xff505050u);
    EXPECT_TRUE (nearer (shot.getPixelAt (leftEnd (window, inputs).x, leftEnd (window, inputs).y), white, accent));
    // Checked along with the current button, since buttons that all looked alike would pass the
    // first check alone.
    EXPECT_TRUE (nearer (shot.getPixelAt (leftEnd (window, mixer).x, leftEnd (window, mixer).y), accent, white));

    window.click (outputs);
    morixtest::settle();
    // Compares pointers: the editor must show the very page it holds in that slot, not another one
    // of the same kind.
    EXPECT_EQ (editor->XgetCurrentPage(), editor->XgetFixedPage (E::XOUTPUTS_PAGE));
    shot = window.snapshot();
    save (shot, "ostra_editor_outputs");
    EXPECT_TRUE (nearer (shot.getPixelAt (leftEnd (window, outputs).x, leftEnd (window, outputs).y), white, accent));
    // The inputs button has to lose its highlight as well, not just the outputs button gain one.
    EXPECT_TRUE (nearer (shot.getPixelAt (leftEnd (window, inputs).x, leftEnd (window, inputs).y), accent, white));
}

TEST_F (Screen, FilterOpensTheChannelPageLinksLightAndTheFrameIsDrawnAtBothZooms)
{
    // Set before the editor is made, so the link already exists when the inputs page is built.
    XDeviceLinks::getInstance().XsetLink ((juce::int64) kDevice, 0, 2, 1);   // input B in group 2
    morixtest::TestWindow window (854, 879);
    auto editor = makeEditor();
    editor->setBounds (0, 0, 854, 879);
    window.add (*editor);
    morixtest::settle();

    auto& inputs = *editor->XgetFixedPage (E::XINPUTS_PAGE);
    auto shot = window.snapshot();
    // The buttons lie in rows of four, one row per input: index 4 * 1 + 2 = 6 is input B, group 2,
    // and index 5 is its unlinked neighbour.
    auto& lit = *inputs.XgetLinkButtons()[4 * 1 + 2];
    const auto litPoint = window.getLocalPoint (&lit, juce::Point<int> (4, lit.getHeight() / 2));
    // Takes the height of the lit button, which holds as long as both link buttons are equally
    // high.
    const auto unlitPoint = window.getLocalPoint (inputs.XgetLinkButtons()[4 * 1 + 1].get(), juce::Point<int> (4, lit.getHeight() / 2));
    EXPECT_TRUE (nearer (shot.getPixelAt (litPoint.x, litPoint.y), 0xff32cd32, 0xff778899));
    EXPECT_TRUE (nearer (shot.getPixelAt (unlitPoint.x, unlitPoint.y), 0xff778899, 0xff32cd32));
    const auto frameEdge = onContent (window, inputs, { 30, 300 });
    EXPECT_EQ (shot.getPixelAt (frameEdge.x, frameEdge.y).getARGB(), oliveDrab);

    // Output strip 3's "Filter" opens output page 3.
    window.click (*editor->XgetPageButton (E::XOUTPUTS_BUTTON));
    morixtest::settle();
    auto& outputsPage = *editor->XgetFixedPage (E::XOUTPUTS_PAGE);
    save (window.snapshot(), "ostra_outputs_page");
    // Indices count from zero, so button 3 must lead to entry 3 of the output channel pages, and
    // that page must report channel 3.
    window.click (*outputsPage.XgetDetailButtons()[3]);
    morixtest::settle();
    EXPECT_EQ (editor->XgetCurrentPage(), editor->XgetOutputChannelPages()[3].get());
    EXPECT_EQ (editor->XgetCurrentPage()->XgetChannel(), 3);
    // The Outputs button stays on while one of the output channel pages is open.
    EXPECT_TRUE (editor->XgetPageButton (E::XOUTPUTS_BUTTON)->getToggleState());

    // At zoom 2 the frame's left edge is at twice the place on the inputs page.
    window.click (*editor->XgetPageButton (E::XINPUTS_BUTTON));
    editor->XsetZoomFactor (2.0f);
    morixtest::settle();
    shot = window.snapshot();
    save (shot, "ostra_inputs_page_zoom_2");
    EXPECT_EQ (editor->XgetCurrentPage(), &inputs);
    // Content point (30, 300) doubled. It is given in page coordinates on purpose: mapping it
    // through the content would follow whatever scale was set and would not show that the factor
    // is 2.
    const auto zoomed = window.getLocalPoint (&inputs, juce::Point<int> (60, 600));
    EXPECT_EQ (shot.getPixelAt (zoomed.x, zoomed.y).getARGB(), oliveDrab);
    // Zoom changes the content only. The page keeps its place below the top 65 pixels, and 65 +
    // 814 fills the editor's height of 879.
    EXPECT_EQ (inputs.getBounds(), juce::Rectangle<int> (0, 65, 854, 814));
}

TEST_F (Screen, TheRoutingPagesDrawTheirGreyCaptionsAndScrollToTheLastDanteOutput)
{
    constexpr juce::uint32 captionGrey = 0xff8a8a8a;
    // The page stands here without an editor, so the window is only as high as a page: 879 - 65 =
    // 814.
    morixtest::TestWindow window (854, 814);
    auto page = makePage (2);
    page->setBounds (0, 0, 854, 814);
    window.add (*page);
    page->XsetPageVisible (true);
    morixtest::settle();

    auto shot = window.snapshot();
    save (shot, "ostra_output_select_page");
    // Clear of the text of "Output Channel" (5, 77, 84, 327).
    const auto inCaption = onContent (window, *page, { 8, 80 });
    EXPECT_EQ (shot.getPixelAt (inCaption.x, inCaption.y).getARGB(), captionGrey);

    // Scrolled to the right end, the end of "Dante Output" (638, 0, 975, 35)
    // stands at the page's right edge.
    page->setViewPosition (page->XgetContent().getWidth(), 0);
    morixtest::settle();
    shot = window.snapshot();
    save (shot, "ostra_output_select_page_right_end");
    // Content x 1600 lies 13 pixels before the caption's end at 638 + 975 = 1613. For it to stand
    // at 819, the view must have scrolled by 1600 - 819 = 781.
    const auto danteEnd = window.getLocalPoint (page.get(), juce::Point<int> (819, 3));
    // Position first, then colour: a failure here means wrong scrolling or content width, a
    // failure only in the next check means wrong drawing.
    EXPECT_EQ (onContent (window, *page, { 1600, 3 }), danteEnd);
    EXPECT_EQ (shot.getPixelAt (danteEnd.x, danteEnd.y).getARGB(), captionGrey);
    page->XsetPageVisible (false);

    // The other routing pages, each with its first caption in grey.
    for (int kind : { 0, 15, 1 })
    {
        auto other = makePage (kind);
        other->setBounds (0, 0, 854, 814);
        window.add (*other);
        morixtest::settle();
        shot = window.snapshot();
        save (shot, "ostra_routing_page_kind_" + juce::String (kind));
        const auto corner = onContent (window, *other, { 8, 80 });
        EXPECT_EQ (shot.getPixelAt (corner.x, corner.y).getARGB(), captionGrey) << kind;
        // Taken out before the page is destroyed at the end of the pass, so the next kind is not
        // drawn together with this one.
        window.removeChildComponent (other.get());
    }
}

// Every round knob of the front panel sits where its dial's layout puts it,
// after the editor, its pages and their content went into their parents and
// the editor into a window, and after the editor moved to another window.
TEST_F (Screen, RoundKnobsSitWhereTheirDialsLayThemOutAfterTheParentsChange)
{
    auto editor = makeEditor();
    editor->setBounds (0, 0, 854, 879);
    // Plain pointers into the editor, which owns the pages; they stay valid through the moves
    // because the editor outlives both windows.
    std::vector<XProcessorControlPanelOstra*> pages;
    for (int slot = 0; slot < E::XNUM_FIXED_PAGES; ++slot)
        if (auto* page = editor->XgetFixedPage (slot))
            pages.push_back (page);
    for (auto* list : { &editor->XgetInputChannelPages(), &editor->XgetOutputChannelPages() })
        for (auto& page : *list)
            pages.push_back (page.get());

    // Sets the count anew on each call and stops at the first misplaced knob, so one layout fault
    // gives one message instead of one per knob. The count is complete only when it returns true.
    const auto knobsWhereLaidOut = [&pages] (int& knobs)
    {
        knobs = 0;
        for (auto* page : pages)
            for (auto& view : page->XgetViews())
            {
                auto* dial = dynamic_cast<XGUIControlDialComponent*> (view.get());
                auto* knob = dial != nullptr ? dial->XgetKnob() : nullptr;
                // Views that are no dials, dials without a knob and knobs of types other than 9
                // and 20 are passed over.
                if (knob == nullptr || (knob->XgetType() != 9 && knob->XgetType() != 20))
                    continue;
                ++knobs;
                // A knob at (0, 0) fails even if the dial reports the same place, since two
                // positions that were never set would otherwise agree.
                if (knob->getBounds() != dial->XgetKnobBounds() || knob->getBounds().getPosition().isOrigin())
                {
                    ADD_FAILURE() << "page kind " << page->XgetPageKind() << ": knob at " << knob->getBounds().toString()
                                  << ", laid out at " << dial->XgetKnobBounds().toString();
                    return false;
                }
            }
        return true;
    };

    int knobs = 0;
    EXPECT_TRUE (knobsWhereLaidOut (knobs));
    // With no knobs the loop would return true without having compared anything.
    ASSERT_GT (knobs, 0) << "no round knob on the front panel: the check would see nothing";
    {
        morixtest::TestWindow window (854, 879);
        window.add (*editor);
        morixtest::settle();
        EXPECT_TRUE (knobsWhereLaidOut (knobs));
        // The first window is still alive here, so the editor goes straight from one parent to the
        // next.
        morixtest::TestWindow other (854, 879);
        other.add (*editor);
        morixtest::settle();
        EXPECT_TRUE (knobsWhereLaidOut (knobs));
        other.removeChildComponent (editor.get());
    }
}

// The dials of a front panel make their value labels when they are first
// painted: every page of an editor whose dials made them right after it was
// built, as they all did, and of one whose dials make them as the page is
// painted, gives the same pixels, and the same labels afterwards.
TEST_F (Screen, EveryPageLooksTheSameWhetherItsDialsMadeTheirLabelsAtOnceOrWhenPainted)
{
    // The order is fixed: fixed pages, input channels, output channels. The same index in two
    // editors therefore means the same page.
    const auto pagesOf = [] (E& editor)
    {
        std::vector<XProcessorControlPanelOstra*> pages;
        for (int slot = 0; slot < E::XNUM_FIXED_PAGES; ++slot)
            if (auto* page = editor.XgetFixedPage (slot))
                pages.push_back (page);
        for (auto* list : { &editor.XgetInputChannelPages(), &editor.XgetOutputChannelPages() })
            for (auto& page : *list)
                pages.push_back (page.get());
        return pages;
    };
    // Keeps the order of the page's views, so dials can be paired by index too.
    const auto dialsOf = [] (XProcessorControlPanelOstra& page)
    {
        std::vector<XGUIControlDialComponent*> dials;
        for (auto& view : page.XgetViews())
            if (auto* dial = dynamic_cast<XGUIControlDialComponent*> (view.get()))
                dials.push_back (dial);
        return dials;
    };
    auto early = makeEditor();
    auto late = makeEditor();
    for (auto* editor : { early.get(), late.get() })
        editor->setBounds (0, 0, 854, 879);
    const auto earlyPages = pagesOf (*early);
    const auto latePages = pagesOf (*late);
    ASSERT_EQ (earlyPages.size(), latePages.size());

    int labels = 0, made = 0;
    for (size_t i = 0; i < earlyPages.size(); ++i)
    {
        // Asking for the label makes it. This loop is the only thing that sets the early editor
        // apart from the late one.
        for (auto* dial : dialsOf (*earlyPages[i]))
            labels += dial->XgetValueLabel() != nullptr ? 1 : 0;
        // Only looks, and makes nothing. Calling XgetValueLabel on the late dials here would make
        // both editors alike and the comparison empty.
        for (auto* dial : dialsOf (*latePages[i]))
            made += dial->XhasMadeValueLabel() ? 1 : 0;
    }
    ASSERT_GT (labels, 0) << "no value label on the front panel: the check would see nothing";
    EXPECT_EQ (made, 0) << "no label is made before its dial is painted";

    for (size_t i = 0; i < earlyPages.size(); ++i)
    {
        auto& a = *earlyPages[i];
        auto& b = *latePages[i];
        SCOPED_TRACE (testing::Message() << "page kind " << a.XgetPageKind() << ", channel " << (int) a.XgetChannel());
        // Equal sizes also keep the pixel loop, which runs over the early image, within the late
        // one.
        ASSERT_EQ (a.getBounds(), b.getBounds());
        const auto render = [] (XProcessorControlPanelOstra& page)
        {
            // At least one pixel each way, as an empty page would give an invalid image. It starts
            // out cleared, so places that nothing paints compare equal.
            juce::Image image (juce::Image::ARGB, juce::jmax (1, page.getWidth()), juce::jmax (1, page.getHeight()), true);
            juce::Graphics g (image);
            // Paints the page with its children and needs no window. For the late editor this is
            // the first paint, so labels made during it must already show in this same image.
            page.paintEntireComponent (g, false);
            return image;
        };
        const auto earlyImage = render (a);
        const auto lateImage = render (b);
        // Counted and checked once, so a page that differs gives one failure with the number of
        // pixels.
        int differing = 0;
        for (int y = 0; y < earlyImage.getHeight(); ++y)
            for (int x = 0; x < earlyImage.getWidth(); ++x)
                differing += earlyImage.getPixelAt (x, y) != lateImage.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);

        const auto earlyDials = dialsOf (a);
        const auto lateDials = dialsOf (b);
        ASSERT_EQ (earlyDials.size(), lateDials.size());
        for (size_t d = 0; d < earlyDials.size(); ++d)
        {
            auto* shown = earlyDials[d]->XgetValueLabel();
            if (shown == nullptr)
                continue;
            // Painted within the page's view only: those below it are made when asked.
            auto* made = lateDials[d]->XgetValueLabel();
            ASSERT_NE (made, nullptr);
            EXPECT_EQ (made->getText(), shown->getText());
            EXPECT_EQ (made->getBounds(), shown->getBounds());
            // A label added late would by default land in front of the dial's other children; it
            // must have the same place in the order as one made at once.
            EXPECT_EQ (lateDials[d]->getIndexOfChildComponent (made), earlyDials[d]->getIndexOfChildComponent (shown));
        }
    }
}
