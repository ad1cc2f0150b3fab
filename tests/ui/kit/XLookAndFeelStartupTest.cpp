/*
 * Runs the settings' whole start-up against a Settings.xml written on the spot and checks which
 * look-and-feel objects, font face and size choice come out of it. A test first fixes the
 * installed faces with injectFaces, then calls startUp, and last reads the results from
 * settings(), the shared font sizes and the log. That order matters, because the faces are looked
 * up while the start-up makes the look-and-feels.
 */
#include "KitFixture.h"
#include "ui/kit/XLookAndFeel.h"
#include "ui/kit/XVistapLookAndFeel.h"
#include <typeinfo>

namespace
{
    // The settings' start-up with the kit's own makers registered.
    class XLookAndFeelStartup : public KitFixture
    {
    protected:
        static juce::File dataFolder()
        {
            return morixtest::testHome().getChildFile (".MorixConsole").getChildFile ("MorixConsole");
        }

        // A failed ASSERT leaves this helper but not the calling test, so the tests check the
        // look-and-feel pointer for null before they use it.
        static void startUp (const juce::String& settingsAttributes)
        {
            const auto folder = dataFolder();
            ASSERT_TRUE (folder.createDirectory().wasOk());
            // The attributes go into the element unchanged, so a caller passes finished XML such
            // as LANGUAGE="1", quotes included.
            ASSERT_TRUE (folder.getChildFile ("Settings.xml").replaceWithText (
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n<SYSTEM_SETTINGS LOG_TO_FILE=\"TRUE\" "
                + settingsAttributes + ">\n</SYSTEM_SETTINGS>\n</BERNOW>"));
            XUtility::XresetLogForNewRun();
            XSystemSettings::XinitializeApplicationFolders ("MorixConsole", "Morix Console", true, false);
            ASSERT_EQ (XUtility::XgetLogFile().getParentDirectory(), folder);
        }

        // Null both when nothing was made and when the object is of another class. The raw pointer
        // owns nothing and has to be fetched again after the settings release their objects.
        static XLookAndFeel* applicationLookAndFeel()
        {
            return dynamic_cast<XLookAndFeel*> (settings().applicationLookAndFeel.get().get());
        }
    };
}

// The start-up makes the kit's five classes; language 1 picks "Microsoft YaHei"
// with size choice 2 and saves both for the language.
TEST_F (XLookAndFeelStartup, makes_the_real_look_and_feels_and_saves_the_pick)
{
    // "Arial Unicode MS" comes first for language 1 and is left out here, so the second candidate
    // wins over "KaiTi".
    injectFaces ({ "Microsoft YaHei", "KaiTi", "DejaVu Sans" });
    startUp ("LANGUAGE=\"1\"");

    auto* laf = applicationLookAndFeel();
    ASSERT_NE (laf, nullptr);
    EXPECT_EQ (laf->XgetFontTypeFaceName(), "Microsoft YaHei");
    EXPECT_EQ (laf->XgetFontSize(), 2);
    EXPECT_EQ (XgetFontScale(), 0.9f);
    EXPECT_EQ (settings().XgetFontFaceOf (1), "Microsoft YaHei");
    EXPECT_EQ (settings().fontSizes[1].load(), 2);
    // Picked when made, and again by the start-up for the empty saved face.
    EXPECT_EQ (countLogged (3, "XLookAndFeel::xpickPerferredFonts: Pick preferred font for language :1 Font name :Microsoft YaHei"), 2);

    const std::pair<std::shared_ptr<juce::LookAndFeel>, const std::type_info*> others[] = {
        { settings().touchPanelLookAndFeel.get(), &typeid (XVistapLookAndFeel) },
        { settings().smallLabelLookAndFeel.get(), &typeid (XVistapSmallLabelLookAndFeel) },
        { settings().mediumLabelLookAndFeel.get(), &typeid (XVistapMediumLabelLookAndFeel) },
        { settings().largeLabelLookAndFeel.get(), &typeid (XVistapLargeLabelLookAndFeel) },
    };
    for (auto& [object, type] : others)
    {
        ASSERT_NE (object, nullptr) << type->name();
        // Compares the exact class. The cast on the next line succeeds for the label classes too,
        // so it could not tell the four apart.
        EXPECT_EQ (typeid (*object), *type);
        EXPECT_EQ (dynamic_cast<XVistapLookAndFeel&> (*object).XgetFontTypeFaceName(), "Microsoft YaHei");
    }
    EXPECT_EQ (countLogged (3, "XVistapLookAndFeel::XVistapLookAndFeel: Pick preferred font for language :1 Font name :Microsoft YaHei"), 4);
}

// No candidate installed: the warning, the framework's face, choice 1.
TEST_F (XLookAndFeelStartup, without_a_preferred_face_keeps_the_framework_face)
{
    injectFaces ({ "DejaVu Sans", "Noto Sans CJK SC" });
    // Without this, the scale of 1.0 below could simply be the initial value; now it proves that
    // the start-up sets the shared sizes back.
    XFontSizes::XgetFontSizes().XapplyScale (0.8f);   // left by an earlier look-and-feel
    startUp ("LANGUAGE=\"1\"");

    auto* laf = applicationLookAndFeel();
    ASSERT_NE (laf, nullptr);
    EXPECT_EQ (countLogged (2, "XLookAndFeel::XLookAndFeel: Preferred font not found. Use system default font"), 1);
    EXPECT_EQ (laf->XgetFontTypeFaceName(), "");
    EXPECT_EQ (laf->XgetFontSize(), 1);
    const auto& sizes = XFontSizes::XgetFontSizes();
    EXPECT_EQ (sizes.scale, 1.0f);
    EXPECT_EQ (sizes.height30, 30.0f);
    EXPECT_EQ (sizes.height10, 10.0f);
    EXPECT_EQ (settings().XgetFontFaceOf (1), "");
    EXPECT_EQ (settings().fontSizes[1].load(), 1);
}

// A saved face still installed is switched to and the saved size applied; a
// saved face no longer installed gives way to the preferred one.
TEST_F (XLookAndFeelStartup, applies_the_saved_face_and_size_of_the_language)
{
    injectFaces ({ "Arial", "Courier New" });
    startUp ("LANGUAGE=\"3\" SELECTED_FONT_3=\"Courier New\" FONT_SIZE_3=\"4\"");
    auto* laf = applicationLookAndFeel();
    ASSERT_NE (laf, nullptr);
    EXPECT_EQ (laf->XgetFontTypeFaceName(), "Courier New");
    // The saved choice 4 wins over the choice 2 that a pick would leave, hence the scale of 1.2.
    EXPECT_EQ (laf->XgetFontSize(), 4);
    EXPECT_EQ (XgetFontScale(), 1.2f);
    EXPECT_EQ (countLogged (3, "XLookAndFeel::XsetDefaultFontTypeFaceName: Switching font for language :3 Font name :Courier New"), 1);

    // The second run starts from nothing. The old laf pointer must not be used from here until it
    // is fetched again after startUp.
    XSystemSettings::XreleaseSystemObjects();
    dataFolder().deleteRecursively();
    injectFaces ({ "Arial" });
    startUp ("LANGUAGE=\"3\" SELECTED_FONT_3=\"Courier New\" FONT_SIZE_3=\"0\"");
    laf = applicationLookAndFeel();
    ASSERT_NE (laf, nullptr);
    EXPECT_EQ (laf->XgetFontTypeFaceName(), "Arial");
    EXPECT_EQ (settings().XgetFontFaceOf (3), "Arial");
    // 0 is a real choice, the one with the largest scale, and not a sign for "unset"; it is kept
    // although the saved face was replaced.
    EXPECT_EQ (laf->XgetFontSize(), 0);
    EXPECT_EQ (XgetFontScale(), 1.3f);
}

// Installed as the framework's default, it draws every component; the test
// takes it out again before the settings release it.
TEST_F (XLookAndFeelStartup, installed_as_default_restyles_components)
{
    injectFaces ({});
    startUp ("LANGUAGE=\"0\"");
    auto* laf = applicationLookAndFeel();
    ASSERT_NE (laf, nullptr);
    laf->XsetFontSize (0);

    juce::TextButton button ("Apply");
    button.setSize (80, 20);
    juce::LookAndFeel::setDefaultLookAndFeel (&laf->XgetLookAndFeel());
    // The button has neither a parent nor a look-and-feel of its own, so it asks for the current
    // default on each call.
    EXPECT_EQ (&button.getLookAndFeel(), laf);
    // 20 x 1.3 = 26, x 0.6 = 15.6, limited to 15. The menu font below has no such limit: 17 x 1.3
    // = 22.1.
    EXPECT_EQ (button.getLookAndFeel().getTextButtonFont (button, 20).getHeight(), 15.0f);
    EXPECT_NEAR (button.getLookAndFeel().getPopupMenuFont().getHeight(), 22.1f, 1e-4);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    EXPECT_NE (&button.getLookAndFeel(), laf);
}
