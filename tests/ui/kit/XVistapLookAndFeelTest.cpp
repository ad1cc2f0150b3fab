/*
 * Checks the fonts, colours and drawing that XVistapLookAndFeel and its label variants give to
 * JUCE widgets. The face is picked while a look-and-feel is made, so each test injects the
 * installed faces, and sets the language where it matters, before constructing one. The drawing
 * tests then tie it to a widget through Drawn, or call a drawing method on an image directly, and
 * compare pixels with the expected colours. Points in the middle of an edge show the outline,
 * points further in show the fill.
 */
#include "KitFixture.h"
#include "ui/kit/XVistapLookAndFeel.h"
#include <memory>

namespace
{
    // The trailing underscore keeps the fixture's name apart from the class under test, which the
    // test bodies use by its own name.
    class XVistapLookAndFeel_ : public KitFixture {};

    const juce::Colour blueOutline (0xff0043ce);
    const juce::Colour greyOutline (0xff303030);
    const juce::Colour darkBlue (0xff001141);
    const juce::Colour black (0xff000000);
    const juce::Colour white (0xffffffff);

    const juce::String pickPrefix = "XVistapLookAndFeel::XVistapLookAndFeel: Pick preferred font for language :";

    // A component and its look-and-feel, torn down in the right order.
    struct Drawn
    {
        explicit Drawn (juce::LookAndFeel& laf, juce::Component& c, int w, int h) : component (c)
        {
            // Attached before the bounds are set, so that the layout they trigger already uses it.
            component.setLookAndFeel (&laf);
            component.setBounds (0, 0, w, h);
        }
        // A component refers to its look-and-feel without owning it, so it has to let go before
        // the look-and-feel is destroyed. Declare a Drawn after both of them, and it is destroyed
        // first.
        ~Drawn() { component.setLookAndFeel (nullptr); }
        juce::Component& component;
    };

    // The brightest pixel of an area (by the sum of its channels).
    juce::Colour brightest (const juce::Image& image, juce::Rectangle<int> area)
    {
        juce::Colour best = black;
        // Starts below any possible sum, so the first pixel counts even when it is black. Of
        // equally bright pixels the first one found is kept, and an empty area gives black.
        int bestSum = -1;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                const int sum = c.getRed() + c.getGreen() + c.getBlue();
                if (sum > bestSum)
                {
                    bestSum = sum;
                    best = c;
                }
            }
        return best;
    }
}

// The face of its own table, picked while it is made: "Avenir" first for
// English; exact, case-sensitive; logged; no size choice applied.
TEST_F (XVistapLookAndFeel_, picks_its_face_from_the_touch_panel_table)
{
    struct Case
    {
        int language;
        juce::StringArray installed;
        // Empty when none of the installed faces is expected to be picked.
        juce::String face;
    };
    // The first row shows that the table's order decides, not the order of installation: "Arial"
    // is listed first, yet "Avenir" is picked. In the fourth row "avenir" fails by its case and
    // "Times New Roman" is not accepted either, so no face results. For language 2 "KaiTi" is
    // picked although "Avenir" is installed, so the choice depends on the language too.
    const Case cases[] = {
        { 0, { "Arial", "Avenir" }, "Avenir" },
        { 0, { "Arial", "Arial Unicode MS" }, "Arial Unicode MS" },
        { 0, { "Times New Roman", "Arial" }, "Arial" },
        { 0, { "avenir", "Times New Roman" }, "" },
        { 1, { "KaiTi", "Microsoft YaHei" }, "Microsoft YaHei" },
        { 2, { "KaiTi", "Avenir" }, "KaiTi" },
        { 3, { "Times New Roman", "Courier New" }, "Courier New" },
        { 6, { "Courier" }, "Courier" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.installed.joinIntoString (","));
        // Empties the log, so that the counts below cover this case alone.
        XUtility::XresetLogForNewRun();
        XUtility::XgetLogFile().deleteFile();
        settings().language = c.language;
        injectFaces (c.installed);
        // Set before the constructor runs: if that applied a size choice of its own, 0.8 would be
        // replaced and the check below would fail.
        XFontSizes::XgetFontSizes().XapplyScale (0.8f);

        XVistapLookAndFeel laf;
        EXPECT_EQ (laf.XgetFontTypeFaceName(), c.face);
        EXPECT_EQ (XgetFontScale(), 0.8f) << "no size choice applied";
        if (c.face.isNotEmpty())
            EXPECT_EQ (countLogged (3, pickPrefix + juce::String (c.language) + " Font name :" + c.face), 1);
        else
            EXPECT_EQ (logLines().size(), 0) << "nothing logged without a face";
    }

    // Each label variant picks the same way and logs it too.
    XUtility::XresetLogForNewRun();
    XUtility::XgetLogFile().deleteFile();
    settings().language = 2;
    injectFaces ({ "KaiTi" });
    XVistapSmallLabelLookAndFeel small;
    XVistapMediumLabelLookAndFeel medium;
    XVistapLargeLabelLookAndFeel large;
    for (auto* v : { static_cast<XVistapLookAndFeel*> (&small), static_cast<XVistapLookAndFeel*> (&medium), static_cast<XVistapLookAndFeel*> (&large) })
        EXPECT_EQ (v->XgetFontTypeFaceName(), "KaiTi");
    // Three equal lines, one from each constructor; the lines of the cases above went when the log
    // was emptied.
    EXPECT_EQ (countLogged (3, pickPrefix + "2 Font name :KaiTi"), 3);
}

// The colour scheme: 16 rows, 22 framework colour ids.
TEST_F (XVistapLookAndFeel_, sets_the_touch_panel_colours)
{
    injectFaces ({});
    XVistapLookAndFeel laf;
    const juce::Colour blue2d (0xff002d9c);
    const std::pair<int, juce::Colour> rows[] = {
        { juce::ComboBox::backgroundColourId, black },
        { juce::ComboBox::outlineColourId, black },
        { juce::ComboBox::focusedOutlineColourId, black },
        { juce::ComboBox::arrowColourId, blue2d },
        { juce::ComboBox::textColourId, white },
        { juce::PopupMenu::backgroundColourId, darkBlue },
        { juce::PopupMenu::textColourId, white },
        { juce::TextButton::buttonColourId, darkBlue },
        { juce::TextButton::textColourOnId, white },
        { juce::TextButton::textColourOffId, white },
        { juce::TextEditor::backgroundColourId, black },
        { juce::TextEditor::outlineColourId, black },
        { juce::TextEditor::focusedOutlineColourId, black },
        { juce::TextEditor::highlightColourId, white },
        { juce::TextEditor::highlightedTextColourId, blue2d },
        { juce::TextEditor::textColourId, white },
        { juce::CaretComponent::caretColourId, white },
        { juce::ToggleButton::tickColourId, white },
        { juce::ToggleButton::textColourId, white },
        { juce::Slider::thumbColourId, blue2d },
        { juce::Slider::trackColourId, darkBlue },
        { juce::ScrollBar::thumbColourId, blueOutline },
    };
    for (auto [id, colour] : rows)
    {
        // JUCE answers findColour() with black for an id that was not set, so the rows that expect
        // black would prove little without this check.
        EXPECT_TRUE (laf.isColourSpecified (id)) << std::hex << id;
        EXPECT_EQ (laf.findColour (id), colour) << std::hex << id;
    }
}

// Fonts: the picked face at 28 points, plain; labels 28, 28, 24 and 20.
TEST_F (XVistapLookAndFeel_, fonts_use_its_face_at_twenty_eight_points)
{
    settings().language = 3;
    injectFaces ({ "Arial" });
    XVistapLookAndFeel laf;
    XVistapLargeLabelLookAndFeel large;
    XVistapMediumLabelLookAndFeel medium;
    XVistapSmallLabelLookAndFeel small;

    juce::TextButton button;
    juce::ComboBox box;
    juce::Label label;
    auto expectFace = [] (const juce::Font& f, float height, const char* what)
    {
        EXPECT_EQ (f.getTypefaceName(), "Arial") << what;
        EXPECT_EQ (f.getHeight(), height) << what;
        EXPECT_EQ (f.getStyleFlags(), juce::Font::plain) << what;
    };
    // The button height passed in is 12, so a font derived from it would come out far smaller; 28
    // shows that the height is ignored.
    expectFace (laf.getTextButtonFont (button, 12), 28.0f, "text button");
    expectFace (laf.getPopupMenuFont(), 28.0f, "pop-up menu");
    expectFace (laf.getComboBoxFont (box), 28.0f, "combo box");

    const std::pair<XVistapLookAndFeel*, float> labels[] = { { &laf, 28.0f }, { &large, 28.0f }, { &medium, 24.0f }, { &small, 20.0f } };
    for (auto [l, height] : labels)
    {
        expectFace (l->getLabelFont (label), height, "label");
        // The variants differ only in the label font.
        expectFace (l->getComboBoxFont (box), 28.0f, "variant combo box");
    }

    // Without a face: the framework's sans-serif face.
    settings().language = 0;
    injectFaces ({});
    XVistapLookAndFeel plain;
    // This is JUCE's placeholder name for the default sans-serif face, not the name of an
    // installed font. The height stays at 28 without a picked face.
    EXPECT_EQ (plain.getLabelFont (label).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (plain.getLabelFont (label).getHeight(), 28.0f);
}

// Text editor: its own background (not the parent's); blue rounded outline
// only while it and its parents are enabled.
TEST_F (XVistapLookAndFeel_, text_editor_background_and_outline)
{
    injectFaces ({});
    XVistapLookAndFeel laf;
    juce::Component parent;
    // Green on the parent tells an inherited colour apart from the look-and-feel's black.
    parent.setColour (juce::TextEditor::backgroundColourId, juce::Colours::green);
    parent.setBounds (0, 0, 200, 60);
    juce::TextEditor editor;
    parent.addAndMakeVisible (editor);
    Drawn d (laf, editor, 200, 60);

    auto shot = snapshot (editor);
    saveScreenshot (shot, "vistap_text_editor_enabled");
    EXPECT_EQ (shot.getPixelAt (100, 0), blueOutline) << "outline at mid-top";
    EXPECT_EQ (shot.getPixelAt (0, 30), blueOutline) << "outline at mid-left";
    EXPECT_EQ (shot.getPixelAt (100, 30), black) << "the look-and-feel's colour, not the parent's";

    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::red);
    shot = snapshot (editor);
    EXPECT_EQ (shot.getPixelAt (100, 30), juce::Colour (juce::Colours::red)) << "the editor's own colour";

    parent.setEnabled (false);
    // isEnabled() takes the parents into account, so the editor reports false although its own
    // flag is still on.
    ASSERT_TRUE (editor.isEnabled() == false);
    shot = snapshot (editor);
    saveScreenshot (shot, "vistap_text_editor_disabled");
    // The editor's red fill reaches the edge, so it shows where the outline was.
    EXPECT_EQ (shot.getPixelAt (100, 0), juce::Colour (juce::Colours::red)) << "no outline when a parent is disabled";

    // Enabled again, so that the editor's own flag alone causes the next result.
    parent.setEnabled (true);
    editor.setEnabled (false);
    EXPECT_EQ (snapshot (editor).getPixelAt (100, 0), juce::Colour (juce::Colours::red));
}

// Button background: the button's colour in a rounded rectangle with the blue
// outline.
TEST_F (XVistapLookAndFeel_, text_button_background_is_rounded_with_a_blue_outline)
{
    injectFaces ({});
    XVistapLookAndFeel laf;
    juce::TextButton button ("OK");
    Drawn d (laf, button, 160, 50);

    auto shot = snapshot (button);
    saveScreenshot (shot, "vistap_text_button");
    EXPECT_EQ (shot.getPixelAt (80, 0), blueOutline);
    // Far enough left to miss the centred text, and far enough in to miss the outline and the
    // corners.
    EXPECT_EQ (shot.getPixelAt (12, 25), darkBlue) << "the look-and-feel's button colour, inside on the left";
    EXPECT_NE (shot.getPixelAt (0, 0), darkBlue) << "rounded corner";

    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff7a1f2b));
    shot = snapshot (button);
    EXPECT_EQ (shot.getPixelAt (12, 25), juce::Colour (0xff7a1f2b)) << "the button's own colour";
    // The button is 50 pixels high, so 49 is its last row.
    EXPECT_EQ (shot.getPixelAt (80, 49), blueOutline) << "outline at mid-bottom";
}

// Toggle button: no tick box; filled dark blue when on, black when off, blue
// outline, text in white (grey when disabled).
TEST_F (XVistapLookAndFeel_, toggle_button_is_a_filled_rounded_box_without_tick)
{
    injectFaces ({});
    XVistapLookAndFeel laf;
    juce::ToggleButton toggle ("Mute");
    Drawn d (laf, toggle, 200, 60);
    // The middle of the button, 60 pixels in from either side and 10 from top and bottom. It
    // leaves out the outline, so the brightest pixel in it belongs to the text.
    const juce::Rectangle<int> textArea (60, 10, 80, 40);

    toggle.setToggleState (true, juce::dontSendNotification);
    auto on = snapshot (toggle);
    saveScreenshot (on, "vistap_toggle_on");
    toggle.setToggleState (false, juce::dontSendNotification);
    auto off = snapshot (toggle);
    saveScreenshot (off, "vistap_toggle_off");

    // At half height these points lie inside the outline and left of the text, so a tick box drawn
    // there would break the even fill.
    for (int x : { 6, 12, 20, 30 })   // where the framework puts its tick box
    {
        EXPECT_EQ (on.getPixelAt (x, 30), darkBlue) << x;
        EXPECT_EQ (off.getPixelAt (x, 30), black) << x;
    }
    EXPECT_EQ (on.getPixelAt (100, 0), blueOutline);
    EXPECT_EQ (off.getPixelAt (100, 0), blueOutline);
    EXPECT_EQ (brightest (on, textArea), white);
    EXPECT_EQ (brightest (off, textArea), white);

    // The toggle was last set to off, which is why the fill below is expected to be black.
    toggle.setEnabled (false);
    auto disabled = snapshot (toggle);
    saveScreenshot (disabled, "vistap_toggle_disabled");
    // The grey text is brighter than the black fill, so the brightest pixel gives the text colour
    // at full coverage.
    EXPECT_EQ (brightest (disabled, textArea), juce::Colour (0xff555555));
    EXPECT_EQ (disabled.getPixelAt (12, 30), black);
}

// The tick box draws nothing; pop-up menu items never show the tick.
TEST_F (XVistapLookAndFeel_, no_tick_box_and_no_menu_tick)
{
    injectFaces ({});
    XVistapLookAndFeel laf;
    juce::ToggleButton owner;

    juce::Image box (juce::Image::ARGB, 40, 40, true);
    {
        // The inner scope ends the Graphics before the image's pixels are read.
        juce::Graphics g (box);
        g.fillAll (juce::Colours::orange);
        laf.drawTickBox (g, owner, 0, 0, 40, 40, true, true, false, false);
    }
    // Samples a grid of 14 by 14 points, 3 pixels apart, and stops at the first one that is no
    // longer orange.
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 40; x += 3)
            ASSERT_EQ (box.getPixelAt (x, y), juce::Colour (juce::Colours::orange)) << x << "," << y;

    auto drawItem = [&] (bool ticked, bool frameworkDrawing)
    {
        juce::Image image (juce::Image::RGB, 240, 36, true);
        juce::Graphics g (image);
        g.fillAll (darkBlue);
        const juce::Rectangle<int> area (0, 0, 240, 36);
        // Naming the base class calls the framework's version directly and bypasses the override.
        // Virtual calls made inside it still reach this look-and-feel, so both pictures share its
        // font and colours and can be compared pixel by pixel.
        if (frameworkDrawing)
            laf.LookAndFeel_V2::drawPopupMenuItem (g, area, false, true, false, ticked, false, "Item", "", nullptr, nullptr);
        else
            laf.drawPopupMenuItem (g, area, false, true, false, ticked, false, "Item", "", nullptr, nullptr);
        return image;
    };
    auto differs = [] (const juce::Image& a, const juce::Image& b)
    {
        // Takes the size from the first image; the second must be at least as large, which holds
        // here because drawItem makes them equal.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };
    const auto tickedItem = drawItem (true, false);
    // Proves that a tick is visible in such a picture at all. Without it, the comparison below
    // would also pass if ticked and unticked items looked the same in the framework.
    ASSERT_TRUE (differs (drawItem (true, true), drawItem (false, true))) << "the framework draws a tick";
    EXPECT_FALSE (differs (tickedItem, drawItem (false, true))) << "drawn as the framework's unticked item";
    saveScreenshot (tickedItem, "vistap_menu_item_ticked");
}

// Combo box: blue outline when enabled, grey when disabled; the text label
// leaves a square of the box's height free on both sides.
TEST_F (XVistapLookAndFeel_, combo_box_outline_and_text_position)
{
    injectFaces ({});
    XVistapLookAndFeel laf;
    juce::ComboBox box;
    box.addItem ("One", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    Drawn d (laf, box, 300, 40);
    box.resized();

    // The box keeps its label private, so it is found among the children. The search comes after
    // the look-and-feel is attached, because JUCE makes the label anew when that changes and an
    // earlier pointer would dangle.
    juce::Label* text = nullptr;
    for (auto* child : box.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            text = l;
    ASSERT_NE (text, nullptr);
    // For a box of 300 by 40 the label starts at 40 and is 300 - 2 * 40 = 220 wide.
    EXPECT_EQ (text->getBounds(), juce::Rectangle<int> (40, 0, 220, 40));
    EXPECT_EQ (text->getFont().getHeight(), 28.0f);

    auto shot = snapshot (box);
    saveScreenshot (shot, "vistap_combo_enabled");
    EXPECT_EQ (shot.getPixelAt (150, 0), blueOutline);
    EXPECT_EQ (shot.getPixelAt (0, 20), blueOutline);

    box.setEnabled (false);
    shot = snapshot (box);
    saveScreenshot (shot, "vistap_combo_disabled");
    EXPECT_EQ (shot.getPixelAt (150, 0), greyOutline);

    // Setting new bounds lays the label out again by itself. The free squares shrink with the
    // height: 30 on both sides leaves 200 - 2 * 30 = 140.
    box.setBounds (0, 0, 200, 30);
    EXPECT_EQ (text->getBounds(), juce::Rectangle<int> (30, 0, 140, 30));
}
