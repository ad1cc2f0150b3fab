/*
 * Checks how the look-and-feel picks and switches its font face and how a size choice becomes a
 * scale, both directly and through the fonts it hands to the framework. The language and the
 * installed faces are set before an XLookAndFeel is constructed, because its constructor does the
 * picking. The scale and the six heights live in one shared XFontSizes object, so constructing
 * another look-and-feel or applying a choice changes what later readers see. The test that draws
 * text also installs its object as the framework's default and has to take it out again.
 */
#include "KitFixture.h"
#include "ui/kit/XLookAndFeel.h"

namespace
{
    // The underscore keeps the fixture's name apart from the class under test, which the test
    // bodies use as XLookAndFeel.
    class XLookAndFeel_ : public KitFixture {};

    const juce::String pickPrefix = "XLookAndFeel::xpickPerferredFonts: Pick preferred font for language :";
    const juce::String notFoundLine = "XLookAndFeel::XLookAndFeel: Preferred font not found. Use system default font";

    // The face the framework's own look-and-feel resolves for a plain font.
    juce::String frameworkDefaultFace()
    {
        // A separate object without any chosen face, so the answer does not depend on what the
        // look-and-feel under test has picked.
        juce::LookAndFeel_V3 plain;
        return plain.getTypefaceForFont (juce::Font (12.0f))->getName();
    }

    // Draws a few letters in the default font with the default look-and-feel.
    juce::Image drawText (const juce::Font& font)
    {
        juce::Image image (juce::Image::RGB, 120, 50, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (font);
        g.drawText ("Hag", 0, 0, 120, 50, juce::Justification::centred, false);
        return image;
    }

    // Walks over the area of the first image and stops at the first difference. Both images must
    // have the same size, as those from drawText have.
    bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }
}

// The preferred face of the language: first installed of its three, exact
// and with case; a pick gives size choice 2 and becomes the default face.
TEST_F (XLookAndFeel_, picks_the_first_installed_preferred_face_of_the_language)
{
    struct Case
    {
        int language;
        juce::StringArray installed;
        juce::String face;   // empty: none found
    };
    // The order of preference decides, not the order of installation: in the first row "Arial
    // Unicode MS" is installed last and still wins. "arial" and "Arial Narrow" do not count as
    // "Arial", since the whole name has to match.
    const Case cases[] = {
        { 1, { "KaiTi", "Microsoft YaHei", "Arial Unicode MS" }, "Arial Unicode MS" },
        { 1, { "KaiTi", "Microsoft YaHei", "DejaVu Sans" }, "Microsoft YaHei" },
        { 1, { "KaiTi", "DejaVu Sans" }, "KaiTi" },
        { 2, { "Microsoft YaHei" }, "Microsoft YaHei" },
        { 0, { "Avenir", "Times New Roman" }, "Times New Roman" },
        { 0, { "Avenir" }, "" },
        { 3, { "Times New Roman", "Courier New" }, "Courier New" },
        { 4, { "arial", "Courier" }, "Courier" },
        { 5, { "Arial Narrow", "times new roman" }, "" },
        { 6, { "Arial" }, "Arial" },
        { 9, { "Arial" }, "Arial" },            // an unknown language reads as English
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.language);
        SCOPED_TRACE (c.installed.joinIntoString (","));
        // The log and the sizes outlive the look-and-feel of the previous case. They are cleared
        // here because the checks below expect exactly one line for each case and start from
        // unscaled heights.
        XUtility::XresetLogForNewRun();
        XUtility::XgetLogFile().deleteFile();
        XFontSizes::XgetFontSizes() = XFontSizes {};
        settings().language = c.language;
        injectFaces (c.installed);

        XLookAndFeel laf;
        EXPECT_EQ (laf.XgetInstalledFontNames(), c.installed);
        EXPECT_EQ (laf.XgetFontTypeFaceName(), c.face);
        EXPECT_EQ (laf.XgetCurrentFontFace(), c.face);
        EXPECT_EQ (&laf.XgetLookAndFeel(), &laf);
        // The log names the language after the fallback, so the setting 9 is written as 0.
        const int language = c.language == 9 ? 0 : c.language;
        if (c.face.isNotEmpty())
        {
            EXPECT_EQ (laf.XgetFontSize(), 2);
            EXPECT_EQ (laf.XgetFontSizeChoice(), 2);
            EXPECT_EQ (XgetFontScale(), 0.9f);
            EXPECT_EQ (XFontSizes::XgetFontSizes().height15, 15.0f * 0.9f);
            EXPECT_EQ (countLogged (3, pickPrefix + juce::String (language) + " Font name :" + c.face), 1);
            EXPECT_EQ (countMentioning ("Preferred font not found"), 0);
            // The picked face (absent here) replaced the framework's default face.
            EXPECT_NE (laf.getTypefaceForFont (juce::Font (12.0f))->getName(), frameworkDefaultFace());
        }
        else
        {
            EXPECT_EQ (laf.XgetFontSize(), 1);
            EXPECT_EQ (XgetFontScale(), 1.0f);
            EXPECT_EQ (XFontSizes::XgetFontSizes().height15, 15.0f);
            EXPECT_EQ (countLogged (2, notFoundLine), 1);
            EXPECT_EQ (countMentioning ("xpickPerferredFonts"), 0);
            EXPECT_EQ (laf.getTypefaceForFont (juce::Font (12.0f))->getName(), frameworkDefaultFace());
        }
    }
}

// A failed pick changes nothing; a later successful one takes choice 2 again
// even after another choice was applied.
TEST_F (XLookAndFeel_, a_failed_pick_changes_nothing)
{
    settings().language = 1;
    injectFaces ({ "KaiTi" });
    XLookAndFeel laf;
    ASSERT_EQ (laf.XgetFontTypeFaceName(), "KaiTi");
    // Choice 4 differs both from the 1 of a new object and from the 2 of a pick, so a wrong reset
    // to either would show below.
    laf.XsetFontSize (4);

    // "KaiTi" is not among the preferred faces of language 0, so nothing installed matches and the
    // pick returns false.
    settings().language = 0;
    EXPECT_FALSE (laf.xpickPerferredFonts());
    EXPECT_EQ (laf.XgetFontTypeFaceName(), "KaiTi");
    EXPECT_EQ (laf.XgetFontSize(), 4);
    EXPECT_EQ (XgetFontScale(), 1.2f);

    // Language 2 does accept "KaiTi". The face stays the same, yet the pick still counts as a
    // success and brings back choice 2.
    settings().language = 2;
    EXPECT_TRUE (laf.xpickPerferredFonts());
    EXPECT_EQ (laf.XgetFontTypeFaceName(), "KaiTi");
    EXPECT_EQ (laf.XgetFontSize(), 2);
    // The preview of choice 2 has to agree with the height actually in force, 15 x 0.9 = 13.5.
    EXPECT_EQ (XgetFontSizeHeight (laf.XgetFontSize()), XFontSizes::XgetFontSizes().height15);
    EXPECT_EQ (countLogged (3, pickPrefix + "2 Font name :KaiTi"), 1);
}

// Switching the face: only an installed one (exact name), logged, stored and
// made the default sans-serif face; text drawn afterwards uses it.
TEST_F (XLookAndFeel_, default_face_switches_only_to_an_installed_face)
{
    settings().language = 4;   // none of its preferred faces is installed
    injectFaces ({ "DejaVu Sans", "DejaVu Serif" });
    XLookAndFeel laf;
    // Switching the face must leave this choice alone, unlike a pick, which sets choice 2.
    laf.XsetFontSize (5);
    // Text drawing asks the default look-and-feel for its typeface, so laf has to be installed
    // before the first image. The framework also caches typefaces for the whole process; clearing
    // the cache keeps one resolved earlier out of the comparison.
    juce::LookAndFeel::setDefaultLookAndFeel (&laf);
    juce::Typeface::clearTypefaceCache();

    // A new font object each time: a font keeps the typeface it first used.
    auto defaultFont = [] { return juce::Font (30.0f); };
    const auto before = drawText (defaultFont());   // the framework's face

    // Each name misses the exact match in its own way: not installed, wrong case, only the
    // beginning of a name, and empty.
    for (const char* refused : { "Arial", "dejavu serif", "DejaVu", "" })
    {
        EXPECT_FALSE (laf.XsetDefaultFontTypeFaceName (refused)) << refused;
        EXPECT_EQ (laf.XgetFontTypeFaceName(), "");
    }
    EXPECT_EQ (countMentioning ("Switching font"), 0);

    EXPECT_TRUE (laf.XsetDefaultFontTypeFaceName ("DejaVu Serif"));
    EXPECT_EQ (laf.XgetFontTypeFaceName(), "DejaVu Serif");
    EXPECT_EQ (laf.XgetFontSize(), 5);
    EXPECT_EQ (XgetFontScale(), 1.1f);
    EXPECT_EQ (countLogged (3, "XLookAndFeel::XsetDefaultFontTypeFaceName: Switching font for language :4 Font name :DejaVu Serif"), 1);
    EXPECT_EQ (laf.getTypefaceForFont (defaultFont())->getName(), "DejaVu Serif");
    const auto serifText = drawText (defaultFont());
    EXPECT_FALSE (sameImage (serifText, before)) << "text drawn afterwards uses the new face";
    saveScreenshot (serifText, "default_face_dejavu_serif");

    EXPECT_TRUE (laf.XsetDefaultFontTypeFaceName ("DejaVu Sans"));
    EXPECT_EQ (laf.getTypefaceForFont (defaultFont())->getName(), "DejaVu Sans");
    EXPECT_FALSE (sameImage (drawText (defaultFont()), serifText));
    // laf is a local object, so the framework must stop using it as the default before the test
    // ends and destroys it.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// The six heights of every choice as single-precision products of the scale;
// other choices are stored but keep the scale and heights.
TEST_F (XLookAndFeel_, font_size_choice_sets_the_scale_and_the_six_heights)
{
    // A reference to the shared object, not a copy, so the checks below see the values left by the
    // latest XsetFontSize.
    const auto& sizes = XFontSizes::XgetFontSizes();
    // Before any choice: the values of choice 1.
    EXPECT_EQ (sizes.scale, 1.0f);
    EXPECT_EQ (XgetFontScale(), 1.0f);
    const float initial[6] = { sizes.height30, sizes.height18, sizes.height15, sizes.height12, sizes.height11, sizes.height10 };
    const float bases[6] = { 30, 18, 15, 12, 11, 10 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (initial[i], bases[i]);

    struct Row
    {
        int choice;
        float scale;
        float heights[6];   // as printed in the size table
    };
    // The numbers of the choices do not follow the scale: 0 is the largest, 4 and 5 lie between 0
    // and 1, and 2 and 3 shrink the text.
    const Row rows[] = {
        { 0, 1.3f, { 39, 23.4f, 19.5f, 15.6f, 14.3f, 13 } },
        { 4, 1.2f, { 36, 21.6f, 18, 14.4f, 13.2f, 12 } },
        { 5, 1.1f, { 33, 19.8f, 16.5f, 13.2f, 12.1f, 11 } },
        { 1, 1.0f, { 30, 18, 15, 12, 11, 10 } },
        { 2, 0.9f, { 27, 16.2f, 13.5f, 10.8f, 9.9f, 9 } },
        { 3, 0.8f, { 24, 14.4f, 12, 9.6f, 8.8f, 8 } },
    };
    settings().language = 0;
    injectFaces ({});
    XLookAndFeel laf;
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.choice);
        laf.XsetFontSize (r.choice);
        EXPECT_EQ (laf.XgetFontSize(), r.choice);
        EXPECT_EQ (sizes.scale, r.scale);
        EXPECT_EQ (XgetFontScale(), r.scale);
        const float got[6] = { sizes.height30, sizes.height18, sizes.height15, sizes.height12, sizes.height11, sizes.height10 };
        for (int i = 0; i < 6; ++i)
        {
            // Exact equality holds because both sides are the same single-precision product. The
            // decimals of the table, such as 23.4 for 18 x 1.3, may differ from it in the last
            // digits, so they are compared with a tolerance.
            EXPECT_EQ (got[i], bases[i] * r.scale) << "base " << bases[i];
            EXPECT_NEAR (got[i], r.heights[i], 1e-4) << "base " << bases[i];
        }
        EXPECT_EQ (XgetFontSizeHeight (r.choice), r.heights[2]);
    }

    // The scale 1.3 differs from the 1.0 of a new object and from the 0.9 of a pick, so the loop
    // shows that the old scale is kept and not replaced by a fallback.
    laf.XsetFontSize (0);
    // -1 and 6 lie just outside the valid choices 0 to 5.
    for (int outside : { 9, -1, 6 })
    {
        laf.XsetFontSize (outside);
        EXPECT_EQ (laf.XgetFontSize(), outside);
        EXPECT_EQ (sizes.scale, 1.3f);
        EXPECT_EQ (sizes.height30, 30.0f * 1.3f);
        EXPECT_EQ (sizes.height10, 10.0f * 1.3f);
    }

    // A new look-and-feel starts at choice 1 again.
    XLookAndFeel fresh;
    // Constructing the second object also resets the shared scale from 1.3 to 1.0, although laf
    // still exists.
    EXPECT_EQ (fresh.XgetFontSize(), 1);
    EXPECT_EQ (sizes.scale, 1.0f);
    EXPECT_EQ (sizes.height15, 15.0f);
}

TEST (XgetFontSizeHeight, previews_the_fifteen_point_height_of_a_choice)
{
    // Numbers outside 0 to 5 are previewed like choice 2, 15 x 0.9 = 13.5. XsetFontSize treats
    // them differently: it keeps the scale in force.
    const std::pair<int, float> rows[] = { { 0, 19.5f }, { 1, 15.0f }, { 2, 13.5f }, { 3, 12.0f }, { 4, 18.0f },
                                           { 5, 16.5f }, { 9, 13.5f }, { -1, 13.5f }, { 6, 13.5f } };
    const float before = XgetFontScale();
    for (auto [choice, height] : rows)
        EXPECT_EQ (XgetFontSizeHeight (choice), height) << choice;
    EXPECT_EQ (XgetFontScale(), before) << "a preview applies nothing";
}

// The framework operations scaled by the size choice.
TEST_F (XLookAndFeel_, scaled_fonts_of_buttons_menus_and_combo_boxes)
{
    settings().language = 0;
    injectFaces ({});
    XLookAndFeel laf;
    auto expectPlain = [] (const juce::Font& f, float height, const char* what)
    {
        EXPECT_NEAR (f.getHeight(), height, 1e-4) << what;
        EXPECT_EQ (f.getStyleFlags(), juce::Font::plain) << what;
    };

    juce::TextButton button ("b");
    struct ButtonRow { int height; int choice; float expected; };
    // The font height is trunc (button height x scale) x 0.6, at most 15. The truncation shows in
    // the third row: 17 x 0.9 = 15.3 becomes 15 and gives 9.0, where the untruncated value would
    // give 9.18, far outside the tolerance.
    const ButtonRow buttonRows[] = {
        { 20, 0, 15.0f },    // trunc(26) x 0.6 = 15.6, limited
        { 20, 3, 9.6f },     // trunc(16) x 0.6
        { 17, 2, 9.0f },     // trunc(15.3) = 15
        { 11, 4, 7.8f },     // trunc(13.2) = 13
        { 30, 1, 15.0f },    // 18, limited
        { 14, 0, 10.8f },    // trunc(18.2) = 18
    };
    for (auto r : buttonRows)
    {
        laf.XsetFontSize (r.choice);
        expectPlain (laf.getTextButtonFont (button, r.height), r.expected, "text button");
    }

    // The base height is 17: x 1.3 = 22.1 and x 0.8 = 13.6.
    const std::pair<int, float> popupRows[] = { { 0, 22.1f }, { 1, 17.0f }, { 3, 13.6f } };
    for (auto [choice, height] : popupRows)
    {
        laf.XsetFontSize (choice);
        expectPlain (laf.getPopupMenuFont(), height, "pop-up menu");
    }

    juce::MenuBarComponent bar;
    struct BarRow { int barHeight; int choice; float font; };
    // The font is 0.7 of the bar height times the scale, so 20 x 0.7 x 0.9 = 12.6 and 30 x 0.7 x
    // 1.3 = 27.3.
    const BarRow barRows[] = { { 20, 1, 14.0f }, { 20, 2, 12.6f }, { 30, 0, 27.3f } };
    for (auto r : barRows)
    {
        bar.setSize (400, r.barHeight);
        laf.XsetFontSize (r.choice);
        expectPlain (laf.getMenuBarFont (bar, 0, "File"), r.font, "menu bar");
    }

    // Item width: the text width in the bar font, rounded up, plus the bar
    // height; never below 40.
    laf.XsetFontSize (1);
    bar.setSize (400, 20);
    EXPECT_EQ (laf.getMenuBarItemWidth (bar, 0, "i"), 40);
    EXPECT_EQ (laf.getMenuBarItemWidth (bar, 0, ""), 40);
    const juce::String longText ("Preferences and Communication Settings");
    // 14 is the bar font at choice 1, 20 x 0.7 x 1.0, so the text is measured here in the same
    // font that the look-and-feel uses.
    const float textWidth = juce::Font (14.0f).getStringWidthFloat (longText);
    // With a text wider than 40 the minimum width cannot hide a wrong sum in the next check.
    ASSERT_GT (textWidth, 40.0f);
    EXPECT_EQ (laf.getMenuBarItemWidth (bar, 0, longText), (int) std::ceil (textWidth) + 20);
    // Only the text part grows with the choice; the bar height of 20 is added unscaled.
    laf.XsetFontSize (0);
    EXPECT_EQ (laf.getMenuBarItemWidth (bar, 0, longText),
               (int) std::ceil (juce::Font (20.0f * 0.7f * 1.3f).getStringWidthFloat (longText)) + 20);

    juce::ComboBox box;
    struct ComboRow { int height; int choice; float font; };
    // The font is 0.8 of the box height times the scale, without the upper limit of the buttons:
    // 50 x 0.8 x 1.3 = 52, and 25 x 0.8 x 0.8 = 16.
    const ComboRow comboRows[] = { { 20, 1, 16.0f }, { 50, 0, 52.0f }, { 25, 3, 16.0f } };
    for (auto r : comboRows)
    {
        box.setSize (200, r.height);
        laf.XsetFontSize (r.choice);
        expectPlain (laf.getComboBoxFont (box), r.font, "combo box");
    }
}
