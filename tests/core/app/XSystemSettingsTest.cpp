/*
 * Checks how the system settings behave in memory: the defaults after a reset, font changes for
 * the current language, ownership of the look-and-feel objects, and texts shared between threads.
 * A recording look-and-feel takes the place of the real one, so the tests can see what the
 * settings pass on to it. The tests share one settings object, which the fixture resets before and
 * after each of them.
 */
#include "core/app/XSystemSettings.h"
#include "core/app/XApplicationLookAndFeel.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
    // Records what the settings ask of the application look-and-feel.
    class RecordingLookAndFeel : public XApplicationLookAndFeel
    {
    public:
        // Accepts whatever face it is given, so a refusal seen by a test comes from the settings
        // and not from here. The list keeps the calls in order, which shows whether a refused
        // change was still passed on.
        bool XsetDefaultFontTypeFaceName (const juce::String& f) override { faces.add (f); current = f; return true; }
        void XsetFontSize (int s) override { sizes.add (s); sizeChoice = s; }
        // A failing pick returns before it touches the current face and size. A successful one
        // sets Arial and 2, which differ from the empty face and size 1 of freshly reset settings.
        bool xpickPerferredFonts() override { ++picks; if (! pickSucceeds) return false; current = "Arial"; sizeChoice = 2; return true; }
        juce::String XgetCurrentFontFace() const override { return current; }
        int XgetFontSizeChoice() const override { return sizeChoice; }
        const juce::StringArray& XgetInstalledFontNames() const override { return installed; }
        juce::LookAndFeel& XgetLookAndFeel() override { return laf; }

        juce::StringArray faces, installed { "Arial", "DejaVu Sans" };
        juce::Array<int> sizes;
        juce::String current;
        int sizeChoice = 1, picks = 0;
        bool pickSucceeds = true;
        juce::LookAndFeel_V4 laf;
    };

    class XSystemSettingsTest : public testing::Test
    {
    protected:
        void SetUp() override { XSystemSettings::XresetSystemSettings(); }
        void TearDown() override
        {
            // The settings object outlives the test, so a look-and-feel left in it would still be
            // there for the next one, and several tests begin by expecting none.
            XSystemSettings::XreleaseSystemObjects();
            XSystemSettings::XresetSystemSettings();
        }
    };
}

// Changes a selection of fields first, so the reset has something to undo: the timeout goes from
// 12 back to 3 and display start-up from false back to true. Data folder and simplify count are
// changed as well, but must survive.
TEST_F (XSystemSettingsTest, reset_gives_the_defaults)
{
    auto& s = XSystemSettings::XgetSystemSettings();
    s.superUser = true;
    s.language = 3;
    s.deviceTimeout = 12;
    s.displayStartup = false;
    s.XsetRecentProject (4, "/p/x.pjxml");
    s.dspTree = "open";
    s.fontSizes[2] = 5;
    // The language of the interface texts is kept outside the settings object, and the reset has
    // to bring it back to 0 too.
    XsetUITextLanguage (3);
    s.dataFolder = "/kept";
    s.editingSimplifyCount = 7;

    XSystemSettings::XresetSystemSettings();

    EXPECT_FALSE (s.superUser);
    EXPECT_FALSE (s.factoryMode);
    EXPECT_FALSE (s.supportMode);
    EXPECT_FALSE (s.noNetwork);
    EXPECT_FALSE (s.advancedMenus);
    EXPECT_FALSE (s.skipDante);
    EXPECT_FALSE (s.logToFile);
    EXPECT_FALSE (s.logDSPDebug);
    EXPECT_FALSE (s.advancedProperties);
    EXPECT_TRUE (s.displayStartup);
    EXPECT_TRUE (s.fullParamRead);
    EXPECT_EQ (s.language.load(), 0);
    EXPECT_EQ (s.region.load(), 1);
    EXPECT_EQ (s.termsVersion.load(), 0);
    EXPECT_EQ (s.deviceTimeout.load(), 3);
    EXPECT_EQ (s.dspPeriodicRead.load(), 0);
    EXPECT_EQ (s.thirdPartyPeriodicRead.load(), 5);
    EXPECT_EQ (s.versionText.get(), "4.6.3 Beta2");
    for (int l = 0; l < 7; ++l)
    {
        EXPECT_EQ (s.XgetFontFaceOf (l), "");
        EXPECT_EQ (s.fontSizes[(size_t) l].load(), 1);
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (s.XgetRecentProject (i), "");
    EXPECT_EQ (s.dspTree.get(), "");
    EXPECT_EQ (XgetUITextLanguage(), 0);
    EXPECT_EQ (XgetMessageTextLanguage(), 0);
    EXPECT_EQ (XgetDeviceMessageTextLanguage(), 0);
    // Compared with the home folder of whoever runs the test, as the value depends on the machine.
    EXPECT_EQ (s.browseFolder.get(), juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName());
    // Fields the reset keeps.
    EXPECT_EQ (s.dataFolder.get(), "/kept");
    EXPECT_EQ (s.editingSimplifyCount.load(), 7);
}

// The eight names match the region numbers 0 to 7 that the settings file accepts, so a name added
// or removed here has to go together with that range.
TEST_F (XSystemSettingsTest, region_names_in_index_order)
{
    EXPECT_EQ (XSystemSettings::XgetRegionNames(),
               juce::StringArray ({ "All", "Europe", "North_America", "South_America", "Africa", "Asia_Pacific", "China", "Others" }));
    EXPECT_TRUE (XSystemSettings::XgetReleaseNotes().startsWith ("Version 4.6.3 Beta2"));
}

// A face belongs to the current language, here 3. The change needs a look-and-feel, a non-empty
// name and a name that differs from the stored one; otherwise the call gives false.
TEST_F (XSystemSettingsTest, font_face_change_needs_a_new_face_and_a_look_and_feel)
{
    auto& s = XSystemSettings::XgetSystemSettings();
    s.language = 3;

    EXPECT_FALSE (XSystemSettings::XsetFontFace ("Arial")) << "no look-and-feel yet";

    auto laf = std::make_shared<RecordingLookAndFeel>();
    s.applicationLookAndFeel = laf;
    s.modified = false;

    EXPECT_FALSE (XSystemSettings::XsetFontFace (""));
    EXPECT_TRUE (XSystemSettings::XsetFontFace ("Arial"));
    EXPECT_EQ (s.XgetFontFaceOf (3), "Arial");
    EXPECT_EQ (XSystemSettings::XgetFontFace(), "Arial");
    EXPECT_EQ (laf->faces, juce::StringArray ({ "Arial" }));
    EXPECT_TRUE (s.modified);

    // Cleared again so that the repeated call can be seen to leave it alone.
    s.modified = false;
    EXPECT_FALSE (XSystemSettings::XsetFontFace ("Arial"));
    EXPECT_FALSE (s.modified);
    EXPECT_EQ (s.XgetFontFaceOf (0), "") << "other languages untouched";
}

// Sizes start at 1, so asking for 1 changes nothing and gives false. Asking for 4 stores it under
// language 5. The recorded list holds just the 4, so the refused call did not reach the
// look-and-feel.
TEST_F (XSystemSettingsTest, font_size_change_applies_through_the_look_and_feel)
{
    auto& s = XSystemSettings::XgetSystemSettings();
    auto laf = std::make_shared<RecordingLookAndFeel>();
    s.applicationLookAndFeel = laf;
    s.language = 5;
    s.modified = false;

    EXPECT_FALSE (XSystemSettings::XsetFontSize (1)) << "already 1";
    EXPECT_FALSE (s.modified);
    EXPECT_TRUE (XSystemSettings::XsetFontSize (4));
    EXPECT_EQ (XSystemSettings::XgetFontSize(), 4);
    EXPECT_EQ (s.fontSizes[5].load(), 4);
    EXPECT_EQ (laf->sizes, juce::Array<int> ({ 4 }));
    EXPECT_TRUE (s.modified);
}

// Here the look-and-feel chooses and the settings copy its choice afterwards. When the pick fails
// nothing is copied and the settings are not marked as modified.
TEST_F (XSystemSettingsTest, repick_copies_the_picked_face_and_size)
{
    auto& s = XSystemSettings::XgetSystemSettings();
    XSystemSettings::XrepickPreferredFonts(); // without a look-and-feel: nothing
    EXPECT_EQ (XSystemSettings::XgetFontFace(), "");

    auto laf = std::make_shared<RecordingLookAndFeel>();
    laf->pickSucceeds = false;
    s.applicationLookAndFeel = laf;
    s.modified = false;
    XSystemSettings::XrepickPreferredFonts();
    EXPECT_EQ (XSystemSettings::XgetFontFace(), "");
    EXPECT_FALSE (s.modified);

    laf->pickSucceeds = true;
    XSystemSettings::XrepickPreferredFonts();
    EXPECT_EQ (XSystemSettings::XgetFontFace(), "Arial");
    EXPECT_EQ (XSystemSettings::XgetFontSize(), 2);
    EXPECT_TRUE (s.modified);
    EXPECT_EQ (XSystemSettings::XgetInstalledFontNames(), laf->installed);
}

TEST_F (XSystemSettingsTest, installed_fonts_empty_without_look_and_feel_and_release_drops_objects)
{
    auto& s = XSystemSettings::XgetSystemSettings();
    EXPECT_TRUE (XSystemSettings::XgetInstalledFontNames().isEmpty());

    std::weak_ptr<RecordingLookAndFeel> watch;
    {
        // The inner scope ends the local pointer, leaving the settings as the one owner. The
        // object must still live after the scope and be gone after the release.
        auto laf = std::make_shared<RecordingLookAndFeel>();
        watch = laf;
        s.applicationLookAndFeel = laf;
        s.touchPanelLookAndFeel = std::make_shared<juce::LookAndFeel_V4>();
    }
    EXPECT_FALSE (watch.expired());
    XSystemSettings::XreleaseSystemObjects();
    EXPECT_TRUE (watch.expired());
    EXPECT_EQ (s.touchPanelLookAndFeel.get(), nullptr);
    EXPECT_EQ (s.applicationLookAndFeel.get(), nullptr);
}

// The writer switches between 300 times "a" and 500 times "b". A read that mixed the two or caught
// a partly copied text would equal neither and be counted.
TEST_F (XSystemSettingsTest, texts_read_while_another_thread_writes_are_never_torn)
{
    auto& s = XSystemSettings::XgetSystemSettings();
    const juce::String a = juce::String::repeatedString ("a", 300);
    const juce::String b = juce::String::repeatedString ("b", 500);
    // Assigned before the reader starts, so that its first read already finds one of the two
    // texts.
    s.lastUsedIP = a;
    std::atomic<bool> stop { false };
    std::atomic<int> bad { 0 };
    std::thread reader ([&]
    {
        while (! stop)
        {
            const auto v = s.lastUsedIP.get();
            if (v != a && v != b)
                ++bad;
        }
    });
    for (int i = 0; i < 20000; ++i)
        s.lastUsedIP = (i % 2 == 0) ? b : a;
    // Has to come before the join, as the reader loops until it sees this flag.
    stop = true;
    reader.join();
    EXPECT_EQ (bad.load(), 0);
}
