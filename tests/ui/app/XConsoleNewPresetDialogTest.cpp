/*
 * Drives the dialog that adds a preset to a project and compares the message boxes raised, the
 * results sent and the container's contents. The fixture fills a container with presets 0 to 2,
 * shows the shared dialog in a test window and diverts message boxes into a list. A test calls
 * XinitNewPreset with container, limit and caption, presses a control and lets the message loop
 * settle before it checks. Preset ids count from 0 but the numbers on screen from 1, so the
 * dialog's 4 is the container's 3.
 */
#include "core/app/XDialogs.h"
#include "project/XProjectPresetContainer.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleNewPresetDialog.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XFontSizes.h"
#include "ui/kit/XModalDialogResults.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace consolenewpresetdialogtest
{

namespace
{
    struct Results : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int, int r) override { results.push_back (r); }
        std::vector<int> results;
    };

    class NewPresetDialogTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                // Warnings and ok/cancel boxes are stored as title and message, other kinds with a
                // leading question mark. A box of the wrong kind therefore fails the comparison
                // with warning() even when its text is right.
                boxes.push_back ((r.kind == XDialogs::Kind::warning || r.kind == XDialogs::Kind::okCancel ? "" : "?")
                                 + r.title.toStdString() + ": " + r.message.toStdString());
                return 1;
            });
            presets.XobjectInitialize();
            // Ids 0, 1 and 2 are taken, which the dialog shows as 1, 2 and 3; the first number it
            // can offer is 4.
            for (int n = 0; n < 3; ++n)
                ASSERT_TRUE (presets.XaddProjectPresetData (n, n == 0 ? "Preset A" : "Used " + juce::String (n), false));
        }

        void TearDown() override
        {
            // The listener is a member of the fixture, so the dialog must forget it before the
            // fixture goes.
            if (auto* d = XConsoleNewPresetDialog::XgetInstanceIfExists())
                d->XremoveResultListener (&results);
            // Window and dialog go while presets is still alive, because the dialog keeps a
            // pointer to the container.
            window.reset();
            XdestroyAllDialogs();
            XDialogs::XresetResponder();
            // The font scale is shared by the process, so the 1.2 set by the layout test would
            // otherwise reach later tests.
            XFontSizes::XgetFontSizes().XapplyScale (1.0f);
        }

        // The dialog in a window of the display, as a person meets it.
        XConsoleNewPresetDialog& shown()
        {
            auto* d = XConsoleNewPresetDialog::XgetInstance();
            // Runs again on repeated calls, as in the case loop below. The single result expected
            // there holds because adding the same listener twice still gives one callback.
            d->XaddResultListener (&results);
            if (window == nullptr)
            {
                window = std::make_unique<morixtest::TestWindow> (XConsoleNewPresetDialog::XWIDTH, XConsoleNewPresetDialog::XHEIGHT);
                d->setTopLeftPosition (0, 0);
                window->add (*d);
            }
            morixtest::settle();
            return *d;
        }

        // A preset of the number with an empty name: a free number that the
        // container still refuses.
        void addUnnamedPreset (int number)
        {
            auto* preset = dynamic_cast<XProjectPreset*> (XBaseObject::XcreateObject (78101, &presets));
            ASSERT_NE (preset, nullptr);
            // This is the zero-based id, so 5 here is number 6 in the combo.
            preset->XsetPresetID ((juce::uint16) number);
            presets.XaddChild (preset);
        }

        static std::string warning (int messageId)
        {
            return (XgetUIText (341) + ": " + XgetMessageText (messageId)).toStdString();
        }

        XProjectPresetContainer presets;
        Results results;
        std::vector<std::string> boxes;
        std::unique_ptr<morixtest::TestWindow> window;
    };
}

TEST_F (NewPresetDialogTest, layout_texts_and_fonts)
{
    // Set before shown() creates the dialog, so its labels are made at this scale. A height of 15
    // times 1.2 gives the 18 expected below.
    XFontSizes::XgetFontSizes().XapplyScale (1.2f);
    auto& d = shown();
    d.XinitNewPreset (&presets, 200, "New preset for Rack");
    EXPECT_EQ (d.getWidth(), 480);
    EXPECT_EQ (d.getHeight(), 260);
    using R = juce::Rectangle<int>;
    EXPECT_EQ (d.XgetCaptionLabel().getBounds(), R (40, 20, 400, 25));
    EXPECT_EQ (d.XgetNumberLabel().getBounds(), R (40, 50, 400, 20));
    EXPECT_EQ (d.XgetNumberBox().getBounds(), R (40, 75, 400, 20));
    EXPECT_EQ (d.XgetNameLabel().getBounds(), R (40, 100, 400, 20));
    EXPECT_EQ (d.XgetNameEditor().getBounds(), R (40, 125, 400, 20));
    EXPECT_EQ (d.XgetMuteToggle().getBounds(), R (40, 165, 400, 20));
    EXPECT_EQ (d.XgetOkButton().getBounds(), R (130, 220, 70, 30));
    EXPECT_EQ (d.XgetCancelButton().getBounds(), R (280, 220, 70, 30));

    EXPECT_EQ (d.XgetCaptionLabel().getText(), "New preset for Rack");
    EXPECT_EQ (d.XgetNumberLabel().getText(), "Select the Preset Number to use.");
    EXPECT_EQ (d.XgetNameLabel().getText(), "Enter a unique preset name.");
    EXPECT_EQ (d.XgetMuteToggle().getButtonText(), "Mute device audio during Preset Action.");
    EXPECT_EQ (d.XgetOkButton().getButtonText(), XgetUIText (79));
    EXPECT_EQ (d.XgetCancelButton().getButtonText(), "Cancel");
    for (auto* label : { &d.XgetCaptionLabel(), &d.XgetNumberLabel(), &d.XgetNameLabel() })
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 18.0f);

    const auto image = window->snapshot();
    auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("screenshots").getChildFile ("new_preset_dialog.png");
    out.getParentDirectory().createDirectory();
    // A FileOutputStream opened on an existing file writes at its end, so an old picture has to go
    // first or the new PNG would follow its bytes.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    // The dialog background between the rows.
    EXPECT_EQ (image.getPixelAt (20, 155).getARGB(), 0xffd3d3d3u);
}

TEST_F (NewPresetDialogTest, the_combo_offers_the_free_numbers_up_to_the_limit)
{
    auto& d = shown();
    auto& combo = d.XgetNumberBox();

    d.XinitNewPreset (&presets, 200, "c");
    // 4 to 200 inclusive is 197 numbers. The item id equals the number shown, and the lowest free
    // one is selected and used in the proposed name.
    ASSERT_EQ (combo.getNumItems(), 197);
    EXPECT_EQ (combo.getItemId (0), 4);
    EXPECT_EQ (combo.getItemText (0), "4");
    EXPECT_EQ (combo.getSelectedId(), 4);
    EXPECT_EQ (d.XgetNameEditor().getText(), "Preset 4");

    // A preset without a name leaves its number free.
    addUnnamedPreset (5);
    d.XinitNewPreset (&presets, 70, "c");
    // 4 to 70 inclusive is 67 items. Index 2 is number 6, the unnamed preset's id 5 plus one, so
    // it is still offered.
    ASSERT_EQ (combo.getNumItems(), 67);
    EXPECT_EQ (combo.getItemId (2), 6);
    EXPECT_EQ (combo.getItemId (66), 70);
    EXPECT_EQ (d.XgetPresetLimit(), 70);

    // Every number used: an empty combo, "Preset 0", and Ok refuses it.
    d.XinitNewPreset (&presets, 3, "c");
    EXPECT_EQ (combo.getNumItems(), 0);
    EXPECT_EQ (d.XgetNameEditor().getText(), "Preset 0");
    // With no items the selected id is 0, which yields the name above and fails the number check.
    // No result is sent, so the dialog has not ended.
    d.XgetOkButton().triggerClick();
    morixtest::settle();
    EXPECT_EQ (boxes, std::vector<std::string> { warning (86) });
    EXPECT_EQ (XgetMessageText (86), "Invalid Preset Number. Please retry.");
    EXPECT_TRUE (results.results.empty());

    // Without a container only the two values are kept; the caption stays.
    d.XinitNewPreset (nullptr, 50, "other");
    EXPECT_EQ (d.XgetPresetContainer(), nullptr);
    EXPECT_EQ (d.XgetPresetLimit(), 50);
    EXPECT_EQ (d.XgetCaptionLabel().getText(), "c");
}

TEST_F (NewPresetDialogTest, ok_and_return_check_then_add_the_preset)
{
    enum Setup { plain, numberTakenAfterwards, unnamedAtChoice };
    struct Case
    {
        const char* what;
        Setup setup;
        const char* name;
        std::vector<int> messages;
        std::vector<int> results;
        const char* editorAfter;
    };
    // A result of 3 is the zero-based id for the selected number 4. The first three refusals send
    // no result, while a refusal by the container itself ends the dialog with -1. A duplicate name
    // empties the editor; a taken number leaves the text. Names compare by case, so "preset a"
    // passes beside "Preset A".
    const Case cases[] {
        { "number taken", numberTakenAfterwards, "Fresh", { 86 }, {}, "Fresh" },
        { "empty name", plain, "", { 87 }, {}, "" },
        { "duplicate name", plain, "Preset A", { 88 }, {}, "" },
        { "refused add", unnamedAtChoice, "Fresh", { 89 }, { -1 }, "Fresh" },
        { "same name in another case", plain, "preset a", {}, { 3 }, "preset a" },
    };

    for (bool byReturn : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.what) + (byReturn ? " (Return)" : " (Ok)"));
            XProjectPresetContainer fresh;
            fresh.XobjectInitialize();
            for (int n = 0; n < 3; ++n)
                ASSERT_TRUE (fresh.XaddProjectPresetData (n, n == 0 ? "Preset A" : "Used " + juce::String (n), false));
            auto& d = shown();
            // Fills the combo and selects 4 before the setup below changes the container. The
            // choice is then out of date, so Ok has to check the number again.
            d.XinitNewPreset (&fresh, 200, "c");
            if (c.setup == numberTakenAfterwards)
                ASSERT_TRUE (fresh.XaddProjectPresetData (3, "Late", false));
            if (c.setup == unnamedAtChoice)
            {
                auto* preset = dynamic_cast<XProjectPreset*> (XBaseObject::XcreateObject (78101, &fresh));
                ASSERT_NE (preset, nullptr);
                // Id 3 exists but has no name: the dialog's check counts number 4 as free, then
                // the container refuses the add, giving message 89.
                preset->XsetPresetID (3);
                fresh.XaddChild (preset);
            }
            const int before = fresh.XgetNumChildren();

            const bool steady = morixtest::withSteadyFocus (*window, [&] {
                // The records are cleared inside the lambda, so what is compared below comes from
                // this press alone. A failing ASSERT in here leaves just the lambda, not the test.
                boxes.clear();
                results.results.clear();
                d.XgetNameEditor().setText (c.name, false);
                if (byReturn)
                {
                    ASSERT_TRUE (window->focus (d.XgetNameEditor()));
                    window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
                }
                else
                {
                    window->click (d.XgetOkButton());
                    morixtest::settle();
                }
            });
            ASSERT_TRUE (steady);

            std::vector<std::string> expected;
            for (int m : c.messages)
                expected.push_back (warning (m));
            EXPECT_EQ (boxes, expected);
            EXPECT_EQ (results.results, c.results);
            EXPECT_EQ (d.XgetNameEditor().getText(), juce::String (c.editorAfter));
            if (c.results == std::vector<int> { 3 })
            {
                auto* added = fresh.XgetTablePreset (3);
                ASSERT_NE (added, nullptr);
                EXPECT_EQ (added->XgetName(), "preset a");
                // The toggle off: the audio stays on while the preset is applied.
                EXPECT_TRUE (added->XisNoMute());
            }
            else
            {
                EXPECT_EQ (fresh.XgetNumChildren(), before);
            }
            // fresh is destroyed at the end of this pass while the dialog lives on, so the dialog
            // must let go of its pointer first.
            d.XinitNewPreset (nullptr, 200, "c");
        }
    EXPECT_EQ (XgetMessageText (87), "Preset name cannot be empty. Please retry.");
    EXPECT_EQ (XgetMessageText (88), "Detected duplicate preset names. Please retry.");
    EXPECT_EQ (XgetMessageText (89), "Error setting new Preset for the project.");
}

TEST_F (NewPresetDialogTest, cancel_no_container_and_the_toggle_kept_between_uses)
{
    auto& d = shown();
    d.XinitNewPreset (&presets, 200, "c");
    window->click (d.XgetCancelButton());
    morixtest::settle();
    EXPECT_EQ (results.results, std::vector<int> { -1 });

    results.results.clear();
    d.XinitNewPreset (nullptr, 200, "c");
    // Without a container Ok ends the dialog with -1 and no message box. triggerClick posts a
    // message, hence the settling before the check.
    d.XgetOkButton().triggerClick();
    morixtest::settle();
    EXPECT_EQ (results.results, std::vector<int> { -1 });
    EXPECT_TRUE (boxes.empty());

    // The toggle as the user left it, carried into the new preset and kept.
    EXPECT_FALSE (d.XgetMuteToggle().getToggleState());
    results.results.clear();
    d.XinitNewPreset (&presets, 200, "c");
    window->click (d.XgetMuteToggle());
    morixtest::settle();
    ASSERT_TRUE (d.XgetMuteToggle().getToggleState());
    d.XgetOkButton().triggerClick();
    morixtest::settle();
    EXPECT_EQ (results.results, std::vector<int> { 3 });
    ASSERT_NE (presets.XgetTablePreset (3), nullptr);
    EXPECT_EQ (presets.XgetTablePreset (3)->XgetName(), "Preset 4");
    EXPECT_FALSE (presets.XgetTablePreset (3)->XisNoMute());

    // Number 4 is now taken, so the next free one is 5. The name is proposed afresh but the toggle
    // is left alone.
    d.XinitNewPreset (&presets, 200, "c");
    EXPECT_TRUE (d.XgetMuteToggle().getToggleState());
    EXPECT_EQ (d.XgetNameEditor().getText(), "Preset 5");
    EXPECT_EQ (XConsoleNewPresetDialog::XgetInstance(), &d);
}

} // namespace consolenewpresetdialogtest
