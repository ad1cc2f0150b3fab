/*
 * Checks the start-up menu dialog: its texts and geometry, the setting it saves, the results its
 * buttons send, and the logo and lines it paints. Pressing a button turns the check box into the
 * display-at-startup setting, writes Settings.xml and after that sends the dialog id and a result
 * to the listeners. The fixture points the settings at a test folder and deletes the file, so what
 * is read back was written by the running test. LogoResources replaces the resource lookup with
 * PNGs made in memory, and the drawing is compared at chosen pixels.
 */
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleStartUpDialog.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XModalDialogResults.h"
#include <gtest/gtest.h>
#include <vector>

namespace consolestartupdialogtest
{

namespace
{
    // PNGs served as resources: "wide_png" 300 x 200, "small_png" 100 x 20,
    // both red; "junk_png" holds no image.
    class LogoResources
    {
    public:
        LogoResources()
        {
            // Encoded before the override is installed. The lookup hands out pointers into these
            // two members and captures this, so the object must stay alive while the override is
            // in place.
            wide = makePng (300, 200);
            small = makePng (100, 20);
            XResources::XsetOverride ([this] (const juce::String& name, int& size) -> const char*
            {
                // A name that matches nothing ends in nullptr, which the dialog takes as not
                // found; junk_png instead succeeds with four bytes that decode to no image.
                const juce::MemoryBlock* block = name == "wide_png" ? &wide : name == "small_png" ? &small : nullptr;
                if (block != nullptr)
                {
                    size = (int) block->getSize();
                    return static_cast<const char*> (block->getData());
                }
                if (name == "junk_png")
                {
                    size = 4;
                    return "junk";
                }
                return nullptr;
            });
        }
        ~LogoResources() { XResources::XresetOverride(); }

    private:
        static juce::MemoryBlock makePng (int w, int h)
        {
            juce::Image image (juce::Image::ARGB, w, h, true);
            juce::Graphics (image).fillAll (juce::Colours::red);
            juce::MemoryBlock png;
            juce::MemoryOutputStream out (png, false);
            juce::PNGImageFormat().writeImageToStream (image, out);
            return png;
        }
        juce::MemoryBlock wide, small;
    };

    struct Results : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int id, int r) override { results.push_back ({ id, r }); }
        std::vector<std::pair<int, int>> results;
    };

    struct StartUpDialogTest : testing::Test
    {
        void SetUp() override
        {
            XSystemSettings::XresetSystemSettings();
            // The folder is set after the reset, on the settings the test will use, and the old
            // file goes so that a missing save shows as "<no file>".
            XSystemSettings::XgetSystemSettings().dataFolder.set (morixtest::testHome().getFullPathName());
            settingsFile().deleteFile();
        }
        void TearDown() override
        {
            XdestroyAllDialogs();
            XSystemSettings::XresetSystemSettings();
        }

        static juce::File settingsFile() { return morixtest::testHome().getChildFile ("Settings.xml"); }

        // DISPLAY_STARTUP as written in the settings file ("TRUE" when on, absent when off).
        static juce::String savedDisplayStartup()
        {
            // Four answers are kept apart: the attribute's value, "<absent>" for a missing
            // attribute, "<no element>" for a missing settings element and "<no file>" when
            // nothing could be parsed. A setting saved as off is thus not confused with one that
            // was not saved.
            auto xml = juce::parseXML (settingsFile());
            if (xml == nullptr)
                return "<no file>";
            auto* e = xml->hasTagName ("SYSTEM_SETTINGS") ? xml.get() : xml->getChildByName ("SYSTEM_SETTINGS");
            return e != nullptr ? e->getStringAttribute ("DISPLAY_STARTUP", "<absent>") : "<no element>";
        }
    };
}

TEST_F (StartUpDialogTest, content_texts_and_layout)
{
    auto* d = XConsoleStartUpDialog::XgetInstance();
    EXPECT_EQ (d, XConsoleStartUpDialog::XgetInstance());
    EXPECT_EQ (d->XgetContent()->getWidth(), 650);
    EXPECT_EQ (d->XgetContent()->getHeight(), 430);

    d->XsetHeader ({}, "Morix Console Startup");
    EXPECT_EQ (d->XgetTitleLabel().getText(), "Morix Console Startup");
    EXPECT_EQ (d->XgetTitleLabel().getBounds(), juce::Rectangle<int> (220, 20, 380, 50));
    // Both start as true, so the false checked below comes from the label: clicks pass through the
    // title.
    bool clicks = true, childClicks = true;
    d->XgetTitleLabel().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (d->XgetChoiceButton (i).getButtonText(), XgetUIText (515 + i));
        // Rows start at 95 and lie 75 apart: 95, 170, 245 and 320. The grey lines checked in the
        // logo test, at 145, 220 and 295, fall in the gaps between them.
        EXPECT_EQ (d->XgetChoiceButton (i).getBounds(), juce::Rectangle<int> (50, 95 + 75 * i, 150, 30));
        EXPECT_EQ (d->XgetDescriptionLabel (i).getText(), XgetUIText (520 + i));
        EXPECT_EQ (d->XgetDescriptionLabel (i).getBounds(), juce::Rectangle<int> (220, 95 + 75 * i, 380, 30));
    }
    EXPECT_EQ (d->XgetChoiceButton (0).getButtonText(), "New Design Project");
    EXPECT_EQ (d->XgetChoiceButton (2).getButtonText(), "Start \"Network View\"");
    EXPECT_EQ (d->XgetDescriptionLabel (3).getText(), "Manage real time Dante connections");
    EXPECT_EQ (d->XgetChoiceLabel().getText(), "Do not show this menu at next startup");
    EXPECT_EQ (d->XgetChoiceLabel().getBounds(), juce::Rectangle<int> (30, 395, 380, 30));
    EXPECT_EQ (d->XgetCheckBox().getBounds(), juce::Rectangle<int> (10, 395, 30, 30));
    EXPECT_EQ (d->XgetExitButton().getButtonText(), XgetUIText (14));
    EXPECT_EQ (d->XgetExitButton().getBounds(), juce::Rectangle<int> (560, 395, 80, 25));
}

TEST_F (StartUpDialogTest, every_button_saves_the_setting_first_then_ends_with_its_result)
{
    auto* d = XConsoleStartUpDialog::XgetInstance();
    Results own;
    d->XaddResultListener (&own);
    d->XsetDialogId (3);

    // What the setting holds when the result arrives, per button and box.
    struct Seen : XModalDialogResultListener
    {
        // Reads the file during the callback, so the recorded text is what was on disk when the
        // result arrived; a save made afterwards would show as "<no file>".
        void XmodalDialogResultCallback (int, int) override { saved.push_back (StartUpDialogTest::savedDisplayStartup()); }
        std::vector<juce::String> saved;
    } seen;
    d->XaddResultListener (&seen);

    struct Case { int button; bool ticked; int result; const char* saved; };
    // Choice i ends with i + 1 and button 4, the exit button, with -1. The box means "do not
    // show", so unticked saves TRUE and ticked leaves the attribute out.
    const Case cases[] {
        { 0, false, 1, "TRUE" }, { 1, false, 2, "TRUE" }, { 2, false, 3, "TRUE" }, { 3, false, 4, "TRUE" },
        { 4, false, -1, "TRUE" }, { 0, true, 1, "<absent>" }, { 3, true, 4, "<absent>" }, { 4, true, -1, "<absent>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + (c.ticked ? " ticked" : " unticked"));
        own.results.clear();
        seen.saved.clear();
        settingsFile().deleteFile();
        XSystemSettings::XgetSystemSettings().displayStartup = c.ticked;   // the opposite of what is saved

        // Ticking alone saves nothing.
        d->XgetCheckBox().setToggleState (c.ticked, juce::sendNotificationSync);
        EXPECT_FALSE (settingsFile().existsAsFile());

        auto& button = c.button < 4 ? d->XgetChoiceButton (c.button) : d->XgetExitButton();
        button.triggerClick();
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! own.results.empty(); }, 2000));
        ASSERT_EQ (own.results.size(), 1u);
        EXPECT_EQ (own.results[0], std::make_pair (3, c.result));
        ASSERT_EQ (seen.saved.size(), 1u);
        EXPECT_EQ (seen.saved[0], c.saved);
        // The value in memory must have flipped from the c.ticked set above to its opposite, so a
        // button that saved without reading the box would fail.
        EXPECT_EQ (XSystemSettings::XgetSystemSettings().displayStartup.load(), ! c.ticked);
    }
    // Both listeners are locals, while the dialog lives until TearDown.
    d->XremoveResultListener (&own);
    d->XremoveResultListener (&seen);
}

TEST_F (StartUpDialogTest, launched_in_a_window_exit_reaches_the_listeners_with_the_launch_id)
{
    auto* d = XConsoleStartUpDialog::XgetInstance();
    Results listener;
    XaddModalDialogResultListener (&listener);
    // The 3 is the launch id, which comes back with the result. The short loop run lets the window
    // open before its controls are used.
    XlaunchDialogWindow (d->XgetContent(), XgetUIText (524), false, false, 3);
    morixtest::runMessageLoopFor (20);
    d->XgetCheckBox().setToggleState (true, juce::sendNotificationSync);
    d->XgetExitButton().triggerClick();
    morixtest::runMessageLoopUntil ([&] { return ! listener.results.empty(); }, 2000);
    // Waits for the modal state to end too, so the window is not left over for TearDown or the
    // next test.
    morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
    // Removed before the first ASSERT, since a failing one returns and would leave a pointer to a
    // dead local registered.
    XremoveModalDialogResultListener (&listener);

    ASSERT_EQ (listener.results.size(), 1u);
    EXPECT_EQ (listener.results[0], std::make_pair (3, -1));
    EXPECT_EQ (savedDisplayStartup(), "<absent>");
}

TEST_F (StartUpDialogTest, logo_is_fitted_into_one_hundred_fifty_by_fifty_and_lines_drawn)
{
    LogoResources resources;
    auto* d = XConsoleStartUpDialog::XgetInstance();
    auto& content = *d->XgetContent();
    const juce::Colour background (XBaseDialog::XBACKGROUND_COLOUR);

    // 300 x 200 is drawn 75 x 50 at (50, 20).
    d->XsetHeader ("wide_png", "Title");
    // The smaller ratio decides: 150 / 300 is 0.5 and 50 / 200 is 0.25, so the logo becomes 75 x
    // 50 and covers x 50 to 125 and y 20 to 70. The pixels below lie about two inside and outside
    // these edges.
    EXPECT_EQ (d->XgetLogoBounds(), juce::Rectangle<int> (50, 20, 75, 50));
    auto shot = content.createComponentSnapshot (content.getLocalBounds());
    EXPECT_EQ (shot.getPixelAt (52, 22), juce::Colours::red);
    EXPECT_EQ (shot.getPixelAt (123, 68), juce::Colours::red);
    EXPECT_EQ (shot.getPixelAt (127, 40), background);
    EXPECT_EQ (shot.getPixelAt (60, 72), background);

    // The separating lines: black at 80 and 385 from 10 to w - 10, grey
    // between the choices from 50 to w - 50.
    for (int y : { 80, 385 })
    {
        EXPECT_EQ (shot.getPixelAt (12, y), juce::Colours::black) << y;
        EXPECT_EQ (shot.getPixelAt (637, y), juce::Colours::black) << y;
        EXPECT_EQ (shot.getPixelAt (5, y), background) << y;
        EXPECT_NE (shot.getPixelAt (12, y + 2), juce::Colours::black) << y;
    }
    for (int y : { 145, 220, 295 })
    {
        EXPECT_EQ (shot.getPixelAt (300, y), juce::Colour (0xff808080)) << y;
        EXPECT_EQ (shot.getPixelAt (40, y), background) << y;
        EXPECT_EQ (shot.getPixelAt (610, y), background) << y;
    }

    // 100 x 20 keeps its size.
    d->XsetHeader ("small_png", "Title");
    // Filling the box would enlarge it 1.5 times to 150 x 30; a logo that already fits is left at
    // its own size, ending at x 150 and y 40.
    EXPECT_EQ (d->XgetLogoBounds(), juce::Rectangle<int> (50, 20, 100, 20));
    shot = content.createComponentSnapshot (content.getLocalBounds());
    EXPECT_EQ (shot.getPixelAt (148, 38), juce::Colours::red);
    EXPECT_EQ (shot.getPixelAt (148, 42), background);

    // A name the lookup does not find keeps the logo; data that is no image
    // drops it; an empty name drops it too.
    d->XsetHeader ("missing_png", "Title");
    EXPECT_EQ (d->XgetLogoBounds(), juce::Rectangle<int> (50, 20, 100, 20));
    d->XsetHeader ("junk_png", "Title");
    EXPECT_TRUE (d->XgetLogoBounds().isEmpty());
    // The junk data has already dropped the logo, so one is loaded again for the empty name to
    // remove.
    d->XsetHeader ("wide_png", "Title");
    d->XsetHeader ({}, "Title");
    EXPECT_FALSE (d->XgetLogo().isValid());
    shot = content.createComponentSnapshot (content.getLocalBounds());
    EXPECT_EQ (shot.getPixelAt (60, 40), background);

    auto out = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots/startup_dialog.png");
    out.getParentDirectory().createDirectory();
    // FileOutputStream appends to a file that exists, so the previous picture is deleted first.
    out.deleteFile();
    d->XsetHeader ("wide_png", "Morix Console Startup");
    juce::FileOutputStream stream (out);
    juce::PNGImageFormat().writeImageToStream (content.createComponentSnapshot (content.getLocalBounds()), stream);
}

} // namespace consolestartupdialogtest
