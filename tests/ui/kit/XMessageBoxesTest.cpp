/*
 * Checks the kit's message and input boxes on two routes: in their real windows, answered by an
 * AlertWindowAnswerer, and through the XDialogs responder, where a script gives the answer. The
 * answerer or responder has to be in place before the box is called, because the call returns only
 * after the answer. The table from boxes() describes the choice boxes, and several tests run
 * through it to compare icon, title, captions and result. The last test uses the responder for the
 * overwrite question that goes with adding a file extension.
 */
#include "KitFixture.h"
#include "core/app/XDialogs.h"
#include "support/AlertWindowDriver.h"
#include "support/TestMessageLoop.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include <atomic>
#include <thread>

namespace
{
    class XMessageBoxes_ : public KitFixture
    {
    protected:
        // The text language outlives a test, so it is set back to 0 here, which also covers a test
        // that an ASSERT ended early.
        void TearDown() override
        {
            XsetUITextLanguage (0);
            KitFixture::TearDown();
        }
    };

    using Icon = juce::MessageBoxIconType;
    // -1 lies outside the 0, 1 and 2 that the other boxes return, so the two cannot be confused.
    constexpr int nothing = -1;   // the information box returns nothing

    struct Box
    {
        const char* name;
        // Brings the different return types to one int: true becomes 1, false 0, and the
        // information box yields the constant above.
        std::function<int (const juce::String&)> show;
        Icon icon;
        const char* title;
        juce::StringArray buttons;
        // Has the same length and order as the captions. The first entry is also the expected
        // answer to Return and the last one the answer to Escape.
        std::vector<int> results;   // of each button, left to right
    };

    // The captions test takes the first and the sixth entry by position, so a new box belongs at
    // the end or those accesses must change too.
    std::vector<Box> boxes()
    {
        // A result is not the button's position: with three buttons the first gives 1, the middle
        // one 2 and the last 0.
        return {
            { "warning ok/cancel", [] (auto& m) { return XshowWarningOkCancelBox (m) ? 1 : 0; },
              Icon::WarningIcon, "Warning Detected.", { "Ok", "Cancel" }, { 1, 0 } },
            { "question ok/cancel", [] (auto& m) { return XshowQuestionOkCancelBox (m) ? 1 : 0; },
              Icon::QuestionIcon, "Please Select", { "Ok", "Cancel" }, { 1, 0 } },
            { "question yes/no", [] (auto& m) { return XshowQuestionYesNoBox (m) ? 1 : 0; },
              Icon::QuestionIcon, "Please Select", { "Yes", "No" }, { 1, 0 } },
            { "question yes/cancel", [] (auto& m) { return XshowQuestionYesCancelBox (m) ? 1 : 0; },
              Icon::QuestionIcon, "Please Select", { "Yes", "Cancel" }, { 1, 0 } },
            { "question yes/no/cancel", [] (auto& m) { return XshowQuestionYesNoCancelBox (m); },
              Icon::QuestionIcon, "Please Select", { "Yes", "No", "Cancel" }, { 1, 2, 0 } },
            { "save/discard/cancel", [] (auto& m) { return XshowSaveDiscardCancelBox (m); },
              Icon::QuestionIcon, "Please Select", { "Save", "Discard", "Cancel" }, { 1, 2, 0 } },
            { "information", [] (auto& m) { XshowInformationBox (m); return nothing; },
              Icon::InfoIcon, "Application Information", { "Ok" }, { nothing } },
        };
    }

    // Shows the box and answers its real window with the action.
    int answerWith (const Box& box, morixtest::AlertWindowAnswerer::Action action,
                    morixtest::AlertWindowContents* seen = nullptr)
    {
        // Must exist before show is called, since that call blocks until the window has been
        // answered.
        morixtest::AlertWindowAnswerer answerer (std::move (action));
        const int result = box.show ("The message of the box");
        // A result of 0 alone could not tell a pressed Cancel from a box that was never answered,
        // so the answer itself is checked as well.
        EXPECT_TRUE (answerer.answered()) << box.name;
        // Copied out because the answerer ends with this function.
        if (seen != nullptr)
            *seen = answerer.seen();
        return result;
    }
}

// Each box in its real window: icon, title, message, captions left to right,
// each button's result, Return the first button, Escape the last.
TEST_F (XMessageBoxes_, each_box_shows_its_icon_title_and_buttons_and_returns_the_choice)
{
    for (const auto& box : boxes())
    {
        SCOPED_TRACE (box.name);
        morixtest::AlertWindowContents seen;
        for (int i = 0; i < box.buttons.size(); ++i)
        {
            // A click closes the box, so each button gets a new window; a box with three buttons
            // is shown five times, counting Return and Escape.
            EXPECT_EQ (answerWith (box, morixtest::clicking (box.buttons[i]), &seen), box.results[(size_t) i])
                << "button " << box.buttons[i];
            EXPECT_EQ (seen.icon, box.icon);
            EXPECT_EQ (seen.title, box.title);
            EXPECT_EQ (seen.message, "The message of the box");
            EXPECT_EQ (seen.buttons, box.buttons);
            EXPECT_TRUE (seen.editors.isEmpty());
        }
        EXPECT_EQ (answerWith (box, morixtest::pressing (juce::KeyPress::returnKey)), box.results.front()) << "Return";
        EXPECT_EQ (answerWith (box, morixtest::pressing (juce::KeyPress::escapeKey)), box.results.back()) << "Escape";
        // The two key answers above pass no place for their contents, so seen still holds the
        // window of the last button.
        if (box.icon == Icon::WarningIcon)
            saveScreenshot (seen.image, "warning_box");
    }
}

// Captions and titles follow the current language; empty cells show English.
TEST_F (XMessageBoxes_, captions_follow_the_current_language)
{
    const Box warning = boxes().front();
    morixtest::AlertWindowContents seen;

    XsetUITextLanguage (3);
    // The button is found by its translated caption, "OK" in German where the English box has
    // "Ok".
    EXPECT_TRUE (answerWith (warning, morixtest::clicking ("OK"), &seen));
    EXPECT_EQ (seen.title, "Warnung erkannt.");
    EXPECT_EQ (seen.buttons, juce::StringArray ({ "OK", "Abbrechen" }));

    const Box saveBox = boxes()[5];
    // Escape works without knowing a caption, so the translated words for the first two buttons
    // are not needed here.
    EXPECT_EQ (answerWith (saveBox, morixtest::pressing (juce::KeyPress::escapeKey), &seen), 0);
    EXPECT_EQ (seen.title, "Bitte auswählen");
    juce::StringArray saveCaptions;
    // The expected captions come from the text table by their ids, in the order of the buttons;
    // only the last is also compared with a fixed word below.
    for (int id : { 937, 938, 80 })
        saveCaptions.add (XgetUIText (id));
    EXPECT_EQ (seen.buttons.joinIntoString ("|"), saveCaptions.joinIntoString ("|"));
    EXPECT_EQ (saveCaptions[2], "Abbrechen");

    XsetUITextLanguage (4);   // Italian: empty cells
    // Guards the premise of this part. Once the cell has a translation, the fallback to English
    // can no longer be seen here and the test stops.
    ASSERT_EQ (XgetUITextCell (341, 4), "");
    EXPECT_FALSE (answerWith (warning, morixtest::clicking ("Cancel"), &seen));
    EXPECT_EQ (seen.title, "Warning Detected.");
    EXPECT_EQ (seen.buttons, juce::StringArray ({ "Ok", "Cancel" }));
}

// A script answers the same boxes through the dialog seam, seeing the icon,
// the title and the captions.
TEST_F (XMessageBoxes_, a_script_answers_the_boxes_through_the_dialog_seam)
{
    for (const auto& box : boxes())
    {
        SCOPED_TRACE (box.name);
        for (size_t i = 0; i < box.results.size(); ++i)
        {
            XDialogs::Request seen;
            // The script has to return some number even for the information box, which drops it.
            const int answer = box.results[i] == nothing ? 1 : box.results[i];
            // The lambda refers to locals of this pass, so the next pass installs its own
            // responder before it shows a box.
            XDialogs::XsetResponder ([&] (const XDialogs::Request& r) { seen = r; return answer; });
            EXPECT_EQ (box.show ("scripted"), box.results[i]);
            EXPECT_EQ (XDialogs::XgetIcon (seen), box.icon);
            EXPECT_EQ (seen.title, box.title);
            EXPECT_EQ (seen.message, "scripted");
            EXPECT_EQ (XDialogs::XgetButtons (seen), box.buttons);
        }
    }
}

// The input box: one editor "UserInput" showing the text, masked with U+2022
// for passwords; typed text comes back only on "Ok".
TEST_F (XMessageBoxes_, user_input_box_returns_the_typed_text_only_on_ok)
{
    struct Case
    {
        const char* name;
        bool password;
        morixtest::AlertWindowAnswerer::Action action;
        bool result;
        // What the caller's variable holds afterwards. A cancelled box must leave the old text in
        // it, whatever was typed.
        juce::String textAfter;
    };
    const Case cases[] = {
        { "typed then Return", false, morixtest::typingThen ("new-pass", morixtest::pressing (juce::KeyPress::returnKey)), true, "new-pass" },
        { "typed then Ok", true, morixtest::typingThen ("s3cret", morixtest::clicking ("Ok")), true, "s3cret" },
        { "typed then Escape", true, morixtest::typingThen ("abc", morixtest::pressing (juce::KeyPress::escapeKey)), false, "old" },
        { "typed then Cancel", false, morixtest::typingThen ("abc", morixtest::clicking ("Cancel")), false, "old" },
        { "Return untouched", false, morixtest::pressing (juce::KeyPress::returnKey), true, "old" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String text = "old";
        morixtest::AlertWindowContents seen;
        juce::String typedSeen;
        // Wraps the action of the case so that the field can be read after the typing, while the
        // window still exists. In the cancelled cases this proves that the text was really changed
        // and that "old" comes back because of the cancel.
        morixtest::AlertWindowAnswerer answerer ([&] (juce::AlertWindow& w)
        {
            c.action (w);
            if (auto* editor = w.getTextEditor ("UserInput"))
                typedSeen = editor->getText();
        });
        EXPECT_EQ (XshowUserInputBox ("Change Password", "Please enter project password", text, c.password), c.result);
        ASSERT_TRUE (answerer.answered());
        seen = answerer.seen();
        EXPECT_EQ (text, c.textAfter);
        EXPECT_EQ (seen.title, "Change Password");
        EXPECT_EQ (seen.message, "Please enter project password");
        EXPECT_EQ (seen.icon, Icon::QuestionIcon);
        EXPECT_EQ (seen.editors, juce::StringArray ({ "UserInput" }));
        // The contents are recorded before the action types anything, so the field still shows the
        // text passed in.
        EXPECT_EQ (seen.editorText, "old");
        // 0 means that the field shows its text unmasked.
        EXPECT_EQ (seen.passwordCharacter, c.password ? (juce::juce_wchar) 0x2022 : 0);
        EXPECT_EQ (seen.buttons, juce::StringArray ({ "Ok", "Cancel" }));
        if (! c.result)
            EXPECT_NE (typedSeen, "old") << "the user did edit the box";
    }

    // What a person sees of a password box: bullets, not the text.
    juce::String secret = "hunter2";
    morixtest::AlertWindowAnswerer answerer (morixtest::pressing (juce::KeyPress::escapeKey));
    EXPECT_FALSE (XshowUserInputBox ("Change Password", "Please enter project password", secret, true));
    saveScreenshot (answerer.seen().image, "masked_input_box");
}

// The input box's field is where the keyboard focus goes when the box
// takes it, so the keys a user types at once reach the field.
TEST_F (XMessageBoxes_, the_input_box_takes_what_is_typed_at_once)
{
    for (const bool password : { false, true })
    {
        SCOPED_TRACE (password ? "password" : "text");
        // The window is gone when the box returns, so these pointers serve only for comparing
        // addresses and must not be dereferenced after the call.
        juce::Component* first = nullptr;
        juce::Component* field = nullptr;
        morixtest::AlertWindowAnswerer answerer ([&] (juce::AlertWindow& w)
        {
            field = w.getTextEditor ("UserInput");
            // Asks the framework which component it would focus first, so the result does not
            // depend on the window system granting real keyboard focus.
            first = juce::KeyboardFocusTraverser().getDefaultComponent (&w);
            // The lambda replaces the usual action and must close the box itself, or the call
            // below would not return.
            morixtest::pressing (juce::KeyPress::escapeKey) (w);
        });
        juce::String text = "old";
        XshowUserInputBox ("Change Password", "Please enter project password", text, password);
        ASSERT_TRUE (answerer.answered());
        // Without this check two null pointers would compare equal and the next line would pass.
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (first, field);
    }
}

// A script answers the input box through the seam and writes the text.
TEST_F (XMessageBoxes_, a_script_answers_the_input_box)
{
    XDialogs::Request seen;
    XDialogs::XsetResponder ([&] (const XDialogs::Request& r)
    {
        // The request is copied before the script writes its text, so seen.text is what the box
        // started with.
        seen = r;
        *r.editedText = "from script";
        return 1;
    });
    juce::String text = "before";
    EXPECT_TRUE (XshowUserInputBox ("T", "M", text, true));
    EXPECT_EQ (text, "from script");
    EXPECT_EQ (seen.kind, XDialogs::Kind::userInput);
    EXPECT_EQ (seen.text, "before");
    EXPECT_TRUE (seen.password);

    // With the answer 0 the text written by the script does not reach the caller, whose variable
    // keeps the result of the first script.
    XDialogs::XsetResponder ([] (const XDialogs::Request& r) { *r.editedText = "ignored"; return 0; });
    EXPECT_FALSE (XshowUserInputBox ("T", "M", text, false));
    EXPECT_EQ (text, "from script");
}

// Called from a worker, the box appears on the message thread and the worker
// gets the answer.
TEST_F (XMessageBoxes_, a_box_called_from_a_worker_shows_on_the_message_thread)
{
    // Atomic, like the two values below, because different threads write and read them.
    std::atomic<bool> onMessageThread { false };
    morixtest::AlertWindowAnswerer answerer ([&] (juce::AlertWindow& w)
    {
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        morixtest::clickButton (w, "No");
    });
    // -5 is none of the box's answers, so a result that was never set would show.
    std::atomic<int> result { -5 };
    std::atomic<bool> finished { false };
    std::thread worker ([&]
    {
        result = XshowQuestionYesNoCancelBox ("From a worker");
        finished = true;
    });
    // The message loop has to run before the join: the worker waits for a box that only this
    // thread can show, so joining first would leave both waiting for each other.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return finished.load(); }, 10000));
    worker.join();
    EXPECT_TRUE (answerer.answered());
    EXPECT_TRUE (onMessageThread.load());
    EXPECT_EQ (result.load(), 2);
    EXPECT_EQ (answerer.seen().message, "From a worker");
}

// The seam's own boxes use the same window, with English framework captions.
TEST_F (XMessageBoxes_, the_seams_own_boxes_use_the_same_window)
{
    morixtest::AlertWindowAnswerer answerer (morixtest::clicking ("No"));
    EXPECT_EQ (XDialogs::XaskYesNoCancel ("Title", "Body"), 2);
    EXPECT_EQ (answerer.seen().buttons, juce::StringArray ({ "Yes", "No", "Cancel" }));
    EXPECT_EQ (answerer.seen().icon, Icon::QuestionIcon);

    morixtest::AlertWindowAnswerer info (morixtest::pressing (juce::KeyPress::escapeKey));
    XDialogs::XshowWarning ("Careful", "Body");
    // The framework's own caption is "OK", while the kit's information box has "Ok".
    EXPECT_EQ (info.seen().buttons, juce::StringArray ({ "OK" }));
    EXPECT_EQ (info.seen().icon, Icon::WarningIcon);
    EXPECT_EQ (info.seen().title, "Careful");
}

// A save chooser's answer and the file it stands for: the pattern's one
// extension is added to a name typed without it, and an existing file of the
// extended name is overwritten only when the user says so.
TEST_F (XMessageBoxes_, a_name_typed_without_the_patterns_extension_gets_it)
{
    // Only the unused name is wanted; the path becomes a folder, which is removed with its
    // contents at the end of the test.
    const juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("Kept.sxml").replaceWithText ("old"));

    struct Case
    {
        const char* pattern;
        const char* typed;
        int answer;              // to the overwrite question, -1 when none may come
        const char* expected;    // file name, nullptr for nothing
    };
    // The pattern's extension is compared without regard to case and appended, never substituted,
    // so "Main.Hall" becomes "Main.Hall.sxml". A pattern without exactly one extension, such as
    // "*", an empty one or "*.png;*.jpg", leaves the name as typed.
    const Case cases[] = {
        { "*.sxml", "Hall", -1, "Hall.sxml" },
        { "*.sxml", "Hall.sxml", -1, "Hall.sxml" },
        { "*.sxml", "Hall.SXML", -1, "Hall.SXML" },
        { "*.sxml", "Main.Hall", -1, "Main.Hall.sxml" },
        { "*.xlsx", "Controls", -1, "Controls.xlsx" },
        { "*.sxml", "Kept", 1, "Kept.sxml" },
        { "*.sxml", "Kept", 0, nullptr },
        { "*.sxml", "Kept.sxml", -1, "Kept.sxml" },     // the chooser asked about this one itself
        { "*", "Hall", -1, "Hall" },
        { "", "Hall", -1, "Hall" },
        { "*.png;*.jpg", "Hall", -1, "Hall" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pattern) + " " + c.typed);
        int asked = 0;
        juce::String message;
        // An unexpected question would get the answer -1, but it would still be counted and fail
        // the check of asked.
        XDialogs::XsetResponder ([&] (const XDialogs::Request& r) { ++asked; message = r.message; return c.answer; });
        const auto file = XwithPatternExtension (folder.getChildFile (c.typed), c.pattern);
        // The responder refers to locals of this pass and is removed before they end.
        XDialogs::XresetResponder();
        EXPECT_EQ (asked, c.answer < 0 ? 0 : 1);
        // The question has to name the extended file, since the user typed only "Kept" and must
        // know which file is at stake.
        if (c.answer >= 0)
            EXPECT_TRUE (message.contains (folder.getChildFile ("Kept.sxml").getFullPathName())) << message;
        if (c.expected == nullptr)
            EXPECT_FALSE (file.has_value());
        else
        {
            ASSERT_TRUE (file.has_value());
            EXPECT_EQ (*file, folder.getChildFile (c.expected));
        }
    }
    // Even the case answered with 1 leaves the old content, because the function only returns the
    // file and writes nothing.
    EXPECT_EQ (folder.getChildFile ("Kept.sxml").loadFileAsString(), "old");
    folder.deleteRecursively();
}
