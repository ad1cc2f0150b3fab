/*
 * Tests the small dialogs that report a result by number: their buttons and keys, stored values,
 * listeners, layout and lifetime. A result takes one of two ways: a dialog launched in a window
 * reports to the global listeners under the launch id, and one that no window holds reports to its
 * own listeners. In the cases here 0 stands for acceptance and 1 for cancelling. The dialogs are
 * shared instances that keep their state, so the tests fill them before use and destroy them at
 * the end.
 */
#include "LaunchedDialog.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "ui/app/XAboutDialog.h"
#include "ui/app/XAsyncUserInputDialog.h"
#include "ui/app/XAsyncUserSelectionDialog.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XModalDialogResults.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace
{
    // Writes each call as "name id result" into a list shared by several recorders, which makes
    // the order between them visible. The list pointer starts as null and must be set before the
    // first result arrives.
    struct Recorder : XModalDialogResultListener
    {
        explicit Recorder (std::string n, std::function<void (Recorder&)> onCall = {}) : name (std::move (n)), action (std::move (onCall)) {}
        void XmodalDialogResultCallback (int dialogId, int result) override
        {
            calls->push_back (name + " " + std::to_string (dialogId) + " " + std::to_string (result));
            // Runs after the entry is written, so a recorder that removes itself here still shows
            // up for the current result.
            if (action)
                action (*this);
        }
        std::string name;
        std::function<void (Recorder&)> action;
        std::vector<std::string>* calls = nullptr;
    };

    using dialogtest::LaunchedResult;
    using dialogtest::launchAndAct;

    struct DialogsReleased : testing::Test
    {
        void TearDown() override { XdestroyAllDialogs(); }
    };
}

using DialogBaseTest = DialogsReleased;

TEST_F (DialogBaseTest, each_user_action_ends_the_window_with_its_result)
{
    // The steps run as prepare, launch, act, check. The check comes after the window has gone, so
    // it reads what the dialog kept and not what was on show.
    struct Case
    {
        const char* what;
        std::function<juce::Component*()> prepare;
        std::function<void()> act;
        int result;
        std::function<void()> check;
    };
    auto* selection = XAsyncUserSelectionDialog::XgetInstance();
    auto* input = XAsyncUserInputDialog::XgetInstance();
    auto* about = XAboutDialog::XgetInstance();
    // Refilled for each case, because a cancelled run leaves the selected index at -1.
    const auto fill = [selection] { selection->XsetChoices ("Pick", { "a", "", "c" }); return (juce::Component*) selection; };
    // The editor is changed after the start text is set, so finding "typed" later shows that the
    // value was read from the editor when the dialog was accepted.
    const auto text = [input] { input->XsetTextInput ("Name", "start"); input->XgetEditor().setText ("typed", false); return (juce::Component*) input; };
    // Builds an action that hands the key straight to the editor, so the test does not depend on
    // keyboard focus.
    const auto key = [input] (int code) { return [input, code] { input->XgetEditor().keyPressed (juce::KeyPress (code)); }; };

    const Case cases[] {
        { "selection Ok", fill, [selection] { selection->XgetOkButton().triggerClick(); }, 0,
          [selection] { EXPECT_EQ (selection->XgetSelectedIndex(), 0); } },
        { "selection Cancel", fill, [selection] { selection->XgetCancelButton().triggerClick(); }, 1,
          [selection] { EXPECT_EQ (selection->XgetSelectedIndex(), -1); } },
        { "input Ok", text, [input] { input->XgetOkButton().triggerClick(); }, 0,
          [input] { EXPECT_EQ (input->XgetTextValue(), "typed"); } },
        { "input Return", text, key (juce::KeyPress::returnKey), 0,
          [input] { EXPECT_EQ (input->XgetTextValue(), "typed"); } },
        { "input Cancel", text, [input] { input->XgetCancelButton().triggerClick(); }, 1,
          [input] { EXPECT_EQ (input->XgetTextValue(), ""); } },
        { "input Escape", text, key (juce::KeyPress::escapeKey), 1,
          [input] { EXPECT_EQ (input->XgetTextValue(), ""); } },
        { "About Ok", [about] { return (juce::Component*) about; }, [about] { about->XgetOkButton().triggerClick(); }, 0, [] {} },
    };
    int id = 40;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* content = c.prepare();
        // The id goes up before use, so the seven cases run as 41 to 47, and a late result of one
        // window cannot be taken for the next one's.
        const auto got = launchAndAct (content, ++id, c.act);
        EXPECT_TRUE (got.arrived);
        EXPECT_EQ (got.result, c.result);
        c.check();
    }
}

TEST_F (DialogBaseTest, choices_skip_empty_entries_and_keep_their_ids)
{
    auto* d = XAsyncUserSelectionDialog::XgetInstance();
    d->XsetChoices ("Pick one", { "a", "", "c" });
    auto& combo = d->XgetComboBox();
    ASSERT_EQ (combo.getNumItems(), 2);
    // An item's id is its place in the given list plus one. The empty second entry is left out but
    // still uses up id 2, so "c" has id 3 at index 1.
    EXPECT_EQ (combo.getItemId (0), 1);
    EXPECT_EQ (combo.getItemId (1), 3);
    EXPECT_EQ (combo.getItemText (1), "c");
    EXPECT_EQ (d->XgetPromptLabel().getText(), "Pick one");
    EXPECT_EQ (d->XgetSelectedIndex(), 0);
    EXPECT_EQ (combo.getSelectedItemIndex(), 0);

    // The third choice and Ok: index 1 among the added items, result 0.
    combo.setSelectedId (3, juce::dontSendNotification);
    std::vector<std::string> calls;
    Recorder r ("r");
    r.calls = &calls;
    d->XaddResultListener (&r);
    d->XgetOkButton().triggerClick();
    morixtest::runMessageLoopUntil ([&] { return ! calls.empty(); }, 2000);
    EXPECT_EQ (d->XgetSelectedIndex(), 1);
    // No window and no id were set, so the result carries the id -1.
    EXPECT_EQ (calls, (std::vector<std::string> { "r -1 0" }));

    // An empty list: nothing selected, Ok stores the combo box's -1.
    d->XsetChoices ("None", {});
    EXPECT_EQ (combo.getNumItems(), 0);
    EXPECT_EQ (d->XgetSelectedIndex(), -1);
    d->XgetOkButton().triggerClick();
    // The recorder is still registered, so the second Ok is recognised by the list growing to two
    // entries.
    morixtest::runMessageLoopUntil ([&] { return calls.size() == 2; }, 2000);
    EXPECT_EQ (d->XgetSelectedIndex(), -1);
    // The dialog outlives the local recorder, so the recorder has to be removed before it goes out
    // of scope.
    d->XremoveResultListener (&r);
}

TEST_F (DialogBaseTest, results_go_to_the_dialogs_own_listeners_newest_first_when_no_window_holds_it)
{
    auto* d = XAsyncUserInputDialog::XgetInstance();
    std::vector<std::string> calls;
    Recorder first ("first");
    // Removes itself in the middle of a notification; the recorder after it in line, "first", must
    // still be called.
    Recorder second ("second", [d] (Recorder& self) { d->XremoveResultListener (&self); });
    Recorder third ("third");
    for (auto* r : { &first, &second, &third })
    {
        r->calls = &calls;
        d->XaddResultListener (r);
    }
    d->XaddResultListener (&third);   // once only

    d->XnotifyResult (5);
    // Read without running the message loop, since this call reaches the listeners before it
    // returns. One entry for "third" shows that the repeated registration added nothing.
    EXPECT_EQ (calls, (std::vector<std::string> { "third -1 5", "second -1 5", "first -1 5" }));

    calls.clear();
    d->XsetDialogId (12);
    d->XsetTextInput ("Prompt", "x");
    d->XgetEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    morixtest::runMessageLoopUntil ([&] { return ! calls.empty(); }, 2000);
    // The set id 12 replaces -1, and "second" is missing because it left during the first round.
    // The Escape key gives 1 and empties the stored text.
    EXPECT_EQ (calls, (std::vector<std::string> { "third 12 1", "first 12 1" }));
    EXPECT_EQ (d->XgetTextValue(), "");
    d->XremoveResultListener (&first);
    d->XremoveResultListener (&third);
}

TEST_F (DialogBaseTest, the_small_dialogs_lay_out_and_paint_their_outline)
{
    struct Case { const char* what; juce::Component* content; juce::Rectangle<int> prompt, field, ok, cancel, size; };
    auto* selection = XAsyncUserSelectionDialog::XgetInstance();
    auto* input = XAsyncUserInputDialog::XgetInstance();
    // A separate object and not the shared instance, because numeric input switches the dialog to
    // the smaller layout while the shared one is measured in its normal size.
    auto* compact = new XAsyncUserInputDialog();
    std::unique_ptr<XAsyncUserInputDialog> compactOwner (compact);
    compact->XsetNumericInput (14.0f);

    // Both sizes keep 30 pixels at the sides, so the rows are 400 - 60 = 340 or 350 - 60 = 290
    // wide. The buttons start 40 above the lower edge with 80 between them: 90 + 70 + 80 + 70 + 90
    // = 400, and 65 + 70 + 80 + 70 + 65 = 350.
    const Case cases[] {
        { "selection", selection, { 30, 42, 340, 25 }, { 30, 79, 340, 25 }, { 90, 160, 70, 30 }, { 240, 160, 70, 30 }, { 0, 0, 400, 200 } },
        { "input", input, { 30, 42, 340, 25 }, { 30, 79, 340, 25 }, { 90, 160, 70, 30 }, { 240, 160, 70, 30 }, { 0, 0, 400, 200 } },
        { "compact", compact, { 30, 25, 290, 20 }, { 30, 55, 290, 20 }, { 65, 110, 70, 30 }, { 215, 110, 70, 30 }, { 0, 0, 350, 150 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.content->getLocalBounds(), c.size);
        // The children are read by index below as prompt, field, Ok and Cancel, so the order in
        // which a dialog adds them matters here.
        ASSERT_EQ (c.content->getNumChildComponents(), 4);
        EXPECT_EQ (c.content->getChildComponent (0)->getBounds(), c.prompt);
        EXPECT_EQ (c.content->getChildComponent (1)->getBounds(), c.field);
        EXPECT_EQ (c.content->getChildComponent (2)->getBounds(), c.ok);
        EXPECT_EQ (c.content->getChildComponent (3)->getBounds(), c.cancel);

        auto shot = c.content->createComponentSnapshot (c.content->getLocalBounds());
        EXPECT_EQ (shot.getPixelAt (0, 0), juce::Colour (XBaseDialog::XTEXT_COLOUR));
        EXPECT_EQ (shot.getPixelAt (c.size.getWidth() - 1, c.size.getHeight() / 2), juce::Colour (XBaseDialog::XTEXT_COLOUR));
        // Three pixels in from the corner the background already shows, so the outline is at most
        // three pixels thick.
        EXPECT_EQ (shot.getPixelAt (3, 3), juce::Colour (XBaseDialog::XBACKGROUND_COLOUR));
    }
    EXPECT_EQ (compact->XgetRowHeight(), 20);
    EXPECT_FLOAT_EQ (compact->XgetEditor().getFont().getHeight(), 14.0f);
    EXPECT_EQ (selection->XgetOkButton().getButtonText(), "Ok");
    EXPECT_EQ (selection->XgetCancelButton().getButtonText(), "Cancel");
}

TEST_F (DialogBaseTest, the_singletons_are_made_once_and_released_together)
{
    EXPECT_EQ (XAboutDialog::XgetInstanceIfExists(), nullptr);
    auto* about = XAboutDialog::XgetInstance();
    EXPECT_EQ (XAboutDialog::XgetInstance(), about);
    auto* input = XAsyncUserInputDialog::XgetInstance();
    EXPECT_EQ (XAsyncUserInputDialog::XgetInstance(), input);
    // This lookup does not create the dialog, so the selection dialog is still absent and the
    // release below also covers one that was never made.
    EXPECT_EQ (XAsyncUserSelectionDialog::XgetInstanceIfExists(), nullptr);

    XdestroyAllDialogs();
    EXPECT_EQ (XAboutDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XAsyncUserInputDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XAsyncUserSelectionDialog::XgetInstanceIfExists(), nullptr);
}
