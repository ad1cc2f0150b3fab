/*
 * Drives the string, multiline, number, date and time boxes and the bare XTextEditor, and checks
 * what they show, hold and report to listeners. Tests that need no focus set the editor's text and
 * call XcommitText themselves; the others place the box in a TestWindow and send keys inside
 * morixtest::withSteadyFocus. Reports end up in the fixture's recorder, which has to be connected
 * to a box first and is cleared when one test goes through several boxes or rows. Values that are
 * gone once the focus moves are copied into locals and compared afterwards.
 */
#include "PropertyBoxFixture.h"
#include "ui/kit/XInputTextBoxes.h"
#include "ui/kit/XLookAndFeel.h"
#include "ui/kit/XNumberInputTextBoxes.h"

using morixtest::settle;
using morixtest::TestWindow;

namespace
{
    // A listener that takes itself out of the box during its call.
    struct SelfRemover : XPropertyInputBoxListener
    {
        XPropertyInputBox* box = nullptr;
        std::vector<juce::String>* order = nullptr;
        juce::String name;
        void XpropertyDataChangedHandler (int, const juce::var&) override
        {
            // The name is recorded before the removal, so this call still counts; from the next
            // commit on it is missing from the order.
            order->push_back (name);
            box->XremoveListener (this);
        }
    };

    struct Named : XPropertyInputBoxListener
    {
        std::vector<juce::String>* order = nullptr;
        juce::String name;
        void XpropertyDataChangedHandler (int, const juce::var&) override { order->push_back (name); }
    };

    // Commits without a window or focus: false keeps setText from sending a change message, and
    // XcommitText is then called directly in place of Return or a focus loss.
    void commitText (XStringInputTextBox& box, const juce::String& text)
    {
        box.XgetEditor().setText (text, false);
        box.XcommitText (box.XgetEditor());
    }
}

class XInputTextBoxesTest : public PropertyBoxFixture
{
};

TEST_F (XInputTextBoxesTest, ListenersNewestFirstWithoutDuplicatesOneRemovingItself)
{
    XStringInputTextBox box;
    EXPECT_EQ (box.XgetPropertyIndex(), -1);
    box.XsetPropertyIndex (42);

    std::vector<juce::String> order;
    Named a, c;
    SelfRemover b;
    a.order = b.order = c.order = &order;
    a.name = "a";
    b.name = "b";
    c.name = "c";
    b.box = &box;
    // Calls come newest first, so adding a, b, c must give c, b, a. Adding a second time neither
    // duplicates it nor moves it to the front, which would give a, c, b; the null listener is left
    // out of the count of 3.
    box.XaddListener (&a);
    box.XaddListener (&b);
    box.XaddListener (&c);
    box.XaddListener (&a);
    box.XaddListener (nullptr);
    EXPECT_EQ (box.XgetNumListeners(), 3);
    box.XaddListener (&recorder);

    commitText (box, "x");
    EXPECT_EQ (order, (std::vector<juce::String> { "c", "b", "a" }));
    ASSERT_EQ (recorder.reports.size(), 1u);
    EXPECT_EQ (recorder.reports[0].index, 42);
    EXPECT_TRUE (recorder.reports[0].value.isString());

    // The new text must differ from "x", because an unchanged commit reports nothing. b took
    // itself out during the first round, yet a, which comes after it, was still reached.
    order.clear();
    commitText (box, "y");
    EXPECT_EQ (order, (std::vector<juce::String> { "c", "a" }));
}

TEST_F (XInputTextBoxesTest, EditorColoursAndFontAtConstruction)
{
    XLookAndFeel lf;
    lf.XsetFontSize (0);
    XStringInputTextBox box;
    EXPECT_FLOAT_EQ (box.XgetEditor().getFont().getHeight(), 15.6f);
    EXPECT_FALSE (box.XgetEditor().getFont().isBold());
    EXPECT_EQ (box.XgetEditor().findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xffedededu);
    box.XsetEnabled (false);
    EXPECT_FALSE (box.XgetEditor().isEnabled());
    EXPECT_EQ (box.XgetEditor().findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xff9a9a9au);
    box.XsetEnabled (true);
    EXPECT_EQ (box.XgetEditor().findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xffedededu);

    // With the mixed flag set first, the value handed in afterwards is not shown: "abc" gives the
    // placeholder as text, value and reset text alike.
    box.XsetSelectionState (true, false);
    box.XsetPropertyValue ("abc");
    EXPECT_EQ (box.XgetEditor().getText(), "<-->");
    EXPECT_EQ (box.XgetValue(), "<-->");
    EXPECT_EQ (box.XgetResetText(), "<-->");
}

// Typed sequences through the window's peer and what they leave behind.
TEST_F (XInputTextBoxesTest, TypedSequences)
{
    // value is a plain "abc". mixedShown sets the flag and then the value again, so the editor
    // shows "<-->". mixedFlagOnly sets the flag last, so the editor still shows "abc" while the
    // box counts as mixed.
    enum class Start { value, mixedShown, mixedFlagOnly };
    enum class Op { focus, end, type, ret, escape, blur, setText };
    struct Step
    {
        Op op;
        juce::String text = {};
    };
    // shown is the editor's text and value is what XgetValue gives. They are checked separately
    // because they can differ, as in the last row, which ends with "abc" shown and "<-->" held.
    struct Row
    {
        const char* name;
        Start start;
        std::vector<Step> steps;
        juce::StringArray reports;
        juce::String shown;
        juce::String value;
    };

    // Focus selects the whole text, so typing straight after it replaces the text. End drops that
    // selection, yet "7" typed after the placeholder gives "7" and not "<-->7". In the last row
    // the text set from outside becomes what Escape goes back to: "abc" grows to "abczz", then
    // returns to "abc" without a report.
    const std::vector<Row> rows {
        { "placeholder then 7", Start::mixedShown,
          { { Op::focus }, { Op::end }, { Op::type, "7" }, { Op::ret } }, { "7" }, "7", "7" },
        { "mixed, equal text still reports", Start::mixedFlagOnly,
          { { Op::focus }, { Op::type, "abc" }, { Op::ret } }, { "abc" }, "abc", "abc" },
        { "unchanged commit", Start::value,
          { { Op::focus }, { Op::ret }, { Op::blur } }, {}, "abc", "abc" },
        { "changed commit on Return", Start::value,
          { { Op::focus }, { Op::type, "xy" }, { Op::ret } }, { "xy" }, "xy", "xy" },
        { "changed commit on focus loss", Start::value,
          { { Op::focus }, { Op::type, "xy" }, { Op::blur } }, { "xy" }, "xy", "xy" },
        { "Escape restores the text set from outside", Start::value,
          { { Op::focus }, { Op::type, "xyz" }, { Op::escape }, { Op::blur } }, {}, "abc", "abc" },
        { "typed over the placeholder, then set from outside", Start::mixedShown,
          { { Op::focus }, { Op::end }, { Op::type, "abc" }, { Op::setText, "abc" },
            { Op::end }, { Op::type, "zz" }, { Op::escape } }, {}, "abc", "<-->" },
    };

    TestWindow window;
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        std::unique_ptr<XStringInputTextBox> box;
        bool focused = true;
        ASSERT_TRUE (morixtest::withSteadyFocus (window, [&] {
            window.unfocus();
            // box is null when a row starts, so a box found here comes from an earlier run of this
            // block; the recorder is taken off it before it is replaced.
            if (box != nullptr)
                box->XremoveListener (&recorder);
            box = std::make_unique<XStringInputTextBox>();
            recorder.clear();
            lend (*box);
            place (window, *box, { 10, 10, 200, 24 });

            // The order makes the start state: the mixed flag is off at first so that "abc" really
            // lands in the editor, and the two mixed starts then build on that.
            setQuietly ([&] {
                box->XsetEnabled (true);
                box->XsetSelectionState (false, true);
                box->XsetPropertyValue ("abc");
                if (row.start == Start::mixedShown)
                {
                    box->XsetSelectionState (true, false);
                    box->XsetPropertyValue ("abc");
                }
                if (row.start == Start::mixedFlagOnly)
                    box->XsetSelectionState (true, false);
            });

            for (auto& step : row.steps)
            {
                switch (step.op)
                {
                    case Op::focus:
                        // The full selection is part of the condition because the rows rely on it:
                        // without it "xy" would be inserted into "abc" instead of replacing it.
                        // Each row begins with this step, so a repeated run overwrites the earlier
                        // result.
                        focused = focusEditor (window, box->XgetEditor())
                                  && box->XgetEditor().getHighlightedRegion().getLength() == box->XgetEditor().getTotalNumChars();
                        break;
                    case Op::end:    window.pressAndSettle (juce::KeyPress (juce::KeyPress::endKey)); break;
                    case Op::type:   window.typeAndSettle (step.text); break;
                    case Op::ret:    window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey)); break;
                    case Op::escape: window.pressAndSettle (juce::KeyPress (juce::KeyPress::escapeKey)); break;
                    case Op::blur:   window.unfocus(); break;
                    case Op::setText:
                        // The mixed flag is cleared first, so the text arrives at a box that is no
                        // longer mixed, while the user's edit is still open.
                        setQuietly ([&] { box->XsetSelectionState (false, true); box->XsetText (step.text); });
                        break;
                }
            }
        }));
        EXPECT_TRUE (focused) << "the editor did not take the focus and select its text";
        EXPECT_EQ (recorder.texts(), row.reports);
        EXPECT_EQ (box->XgetEditor().getText(), row.shown);
        EXPECT_EQ (box->XgetValue(), row.value);
        // The recorder is taken off before the focus goes, so a commit caused by that loss is not
        // recorded, and before the box is destroyed at the end of the row.
        box->XremoveListener (&recorder);
        window.unfocus();
    }
}

// In the multiline box Return belongs to the text and must not commit, unlike in the single-line
// rows: "a", End, Return, "b" makes "a\nb" with no report, and the focus loss then reports the
// whole text once.
TEST_F (XInputTextBoxesTest, MultilineReturnStartsLineAndFocusLossCommits)
{
    TestWindow window;
    std::unique_ptr<XMultilineInputTextBox> box;
    juce::String beforeFocusLoss;
    size_t reportsBeforeFocusLoss = 0;
    ASSERT_TRUE (morixtest::withSteadyFocus (window, [&] {
        window.unfocus();
        box = std::make_unique<XMultilineInputTextBox>();
        recorder.clear();
        lend (*box);
        place (window, *box, { 10, 10, 200, 80 });
        setQuietly ([&] { box->XsetPropertyValue ("a"); });

        focusEditor (window, box->XgetEditor());
        window.pressAndSettle (juce::KeyPress (juce::KeyPress::endKey));
        window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        window.typeAndSettle ("b");
        beforeFocusLoss = box->XgetEditor().getText();
        reportsBeforeFocusLoss = recorder.reports.size();
        window.unfocus();
    }));
    EXPECT_EQ (beforeFocusLoss, "a\nb");
    EXPECT_EQ (reportsBeforeFocusLoss, 0u);
    EXPECT_EQ (recorder.texts(), juce::StringArray { "a\nb" });
}

TEST_F (XInputTextBoxesTest, TypedTextIsCommittedOnceAsTheFocusLeaves)
{
    // A click elsewhere takes the focus; whatever the click then does (the
    // property panel showing another selection) must find the typed value
    // already taken, not waiting in the message queue.
    struct Case
    {
        // "int32" and "multiline" are matched by name below; any other kind makes a string box.
        const char* kind;
        bool mixed;
        const char* typed;
        const char* reported;
    };
    const Case cases[] = {
        { "string", false, "Stage", "Stage" },
        { "string", true, "Stage", "Stage" },
        { "multiline", false, "Left", "Left" },
        { "int32", false, "42", "42" },
        { "int32", true, "42", "42" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.kind) + (k.mixed ? ", mixed" : ""));
        TestWindow window;
        juce::Component elsewhere;
        elsewhere.setWantsKeyboardFocus (true);
        elsewhere.setBounds (10, 120, 50, 20);
        window.add (elsewhere);
        std::unique_ptr<XBaseInputTextBox> box;
        if (juce::String (k.kind) == "int32")
            box = std::make_unique<XInt32InputTextBox>();
        else if (juce::String (k.kind) == "multiline")
            box = std::make_unique<XMultilineInputTextBox>();
        else
            box = std::make_unique<XStringInputTextBox>();
        recorder.clear();
        size_t atLoss = 0;
        ASSERT_TRUE (morixtest::withSteadyFocus (window, [&] {
            window.unfocus();
            lend (*box);
            place (window, *box, { 10, 10, 200, 60 });
            if (k.mixed)
            {
                box->XsetSelectionState (true, false);
                box->XshowMixedValues();
            }
            focusEditor (window, box->XgetEditor());
            // Selects everything by hand, so the typing replaces the content whether or not the
            // editor has made its own selection yet.
            box->XgetEditor().selectAll();
            window.typeAndSettle (k.typed);
            ASSERT_TRUE (recorder.reports.empty());
            elsewhere.grabKeyboardFocus();
            // Counted before settle lets queued messages run: 1 here means the commit happened
            // inside grabKeyboardFocus. The full list is compared after settling, so a second,
            // late report would show too.
            atLoss = recorder.reports.size();
            settle();
        }));
        EXPECT_EQ (atLoss, 1u);
        EXPECT_EQ (recorder.texts(), juce::StringArray { k.reported });
    }
}

// Both boxes take typed text into the editor but do not pass it on: "9" typed after End gives
// "2026-12-139", which stays there through Return and focus loss without a report.
TEST_F (XInputTextBoxesTest, DateAndTimeBoxesNeverReport)
{
    TestWindow window;
    std::unique_ptr<XDateSelectorBox> date;
    std::unique_ptr<XTimeSelectorBox> time;
    ASSERT_TRUE (morixtest::withSteadyFocus (window, [&] {
        window.unfocus();
        date = std::make_unique<XDateSelectorBox>();
        time = std::make_unique<XTimeSelectorBox>();
        recorder.clear();
        lend (*date);
        lend (*time);
        place (window, *date, { 10, 10, 200, 24 });
        place (window, *time, { 10, 40, 200, 24 });
        setQuietly ([&] { date->XsetPropertyValue ("2026-12-13"); time->XsetPropertyValue ("12:00"); });

        // The casts give both pointers one type, which the braced list needs for its element type
        // to be deduced.
        for (auto* box : { (XStringInputTextBox*) date.get(), (XStringInputTextBox*) time.get() })
        {
            focusEditor (window, box->XgetEditor());
            window.pressAndSettle (juce::KeyPress (juce::KeyPress::endKey));
            window.typeAndSettle ("9");
            window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
            window.unfocus();
        }
    }));
    EXPECT_EQ (date->XgetEditor().getText(), "2026-12-139");
    EXPECT_EQ (time->XgetEditor().getText(), "12:009");
    EXPECT_TRUE (recorder.reports.empty());
}

TEST_F (XInputTextBoxesTest, WholeNumberValidation)
{
    // Valid text may be unfinished, as "" and "-" are on the way to a number. The accepted size
    // ends at 2^60 - 1: 1152921504606846975 passes with either sign, and one more fails although
    // it still parses exactly.
    const struct
    {
        const char* text;
        bool valid;
        // What XparseInt64 gives, for invalid text too: it reads a sign and the digits after it up
        // to the first other character, so "5-" gives 5 and "+-3" gives 0, and it stops at the
        // int64 limits instead of wrapping.
        juce::int64 parsed;
    } rows[] {
        { "", true, 0 },
        { "-", true, 0 },
        { "+7", true, 7 },
        { "007", true, 7 },
        { "5-", false, 5 },
        { "+-3", false, 0 },
        { "1a", false, 1 },
        { " 1", false, 0 },
        { "1152921504606846975", true, 1152921504606846975LL },
        { "-1152921504606846975", true, -1152921504606846975LL },
        { "1152921504606846976", false, 1152921504606846976LL },
        { "9223372036854775807", false, std::numeric_limits<juce::int64>::max() },
        { "-9223372036854775808", false, std::numeric_limits<juce::int64>::min() },
        { "9223372036854775808", false, std::numeric_limits<juce::int64>::max() },
        { "1234567890123456789012345", false, std::numeric_limits<juce::int64>::max() },
        { "-1234567890123456789012345", false, std::numeric_limits<juce::int64>::min() },
    };
    XInt64InputTextBox box;
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (box.XisValidText (row.text), row.valid);
        EXPECT_EQ (XNumberInputTextBox::XparseInt64 (row.text), row.parsed);
    }
}

TEST_F (XInputTextBoxesTest, Int32CommitsSaturateAndReportInts)
{
    // A commit compares numbers, not texts: "" and "-" count as 0, so they report over 5 but not
    // over 0. The mixed flag makes even an equal number report. Numbers outside the int range go
    // to the nearest limit, 3000000000 becoming 2147483647.
    const struct
    {
        const char* name;
        int startValue;
        bool mixed;
        const char* typed;
        bool reports;
        // Read when reports is true. The lowest int is written as a subtraction because 2147483648
        // by itself does not fit an int.
        int reported;
    } rows[] {
        { "above the range", 5, false, "3000000000", true, 2147483647 },
        { "below the range", 5, false, "-3000000000", true, -2147483647 - 1 },
        { "empty", 5, false, "", true, 0 },
        { "lone minus", 5, false, "-", true, 0 },
        { "empty at 0", 0, false, "", false, 0 },
        { "lone minus at 0", 0, false, "-", false, 0 },
        { "empty at 0, mixed", 0, true, "", true, 0 },
        { "unchanged", 12, false, "12", false, 0 },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        XInt32InputTextBox box;
        recorder.clear();
        lend (box);
        setQuietly ([&] { box.XsetValue (row.startValue); });
        EXPECT_EQ (box.XgetEditor().getText(), juce::String (row.startValue));
        // Set after the value; in the other order the editor would show the placeholder and the
        // check above would fail.
        if (row.mixed)
            box.XsetSelectionState (true, false);
        box.XgetEditor().setText (row.typed, false);
        box.XcommitText (box.XgetEditor());
        ASSERT_EQ (recorder.reports.size(), row.reports ? 1u : 0u);
        if (row.reports)
        {
            EXPECT_TRUE (recorder.reports[0].value.isInt());
            EXPECT_EQ ((int) recorder.reports[0].value, row.reported);
            EXPECT_EQ (box.XgetValue(), row.reported);
        }
    }
}

TEST_F (XInputTextBoxesTest, Int64ReportsInt64AndNoValueNumber)
{
    XInt64InputTextBox box;
    lend (box);
    // Before a value arrives XgetValue gives noValue rather than 0, so an unset box can be told
    // from one holding 0.
    EXPECT_EQ (box.XgetValue(), XPropertyInputBox::noValue);
    // 5000000000 does not fit in 32 bits, so the report has to carry an int64.
    box.XgetEditor().setText ("5000000000", false);
    box.XcommitText (box.XgetEditor());
    ASSERT_EQ (recorder.reports.size(), 1u);
    EXPECT_TRUE (recorder.reports[0].value.isInt64());
    EXPECT_EQ ((juce::int64) recorder.reports[0].value, 5000000000LL);

    // The no-value number is shown as a number when set: it is stored, and a
    // second call sets it again because it still means "nothing shown".
    XInt32InputTextBox small;
    setQuietly ([&] { small.XsetValue (XPropertyInputBox::noValue); });
    EXPECT_EQ (small.XgetEditor().getText(), "-2147483647");
    setQuietly ([&] { small.XsetValue (-12); });
    EXPECT_EQ (small.XgetEditor().getText(), "-12");

    // In a mixed box the number 3 is neither shown nor returned: the editor gets the placeholder
    // and XgetValue gives noValue.
    small.XsetSelectionState (true, false);
    setQuietly ([&] { small.XsetValue (3); });
    EXPECT_EQ (small.XgetEditor().getText(), "<-->");
    EXPECT_EQ (small.XgetValue(), XPropertyInputBox::noValue);
}

TEST_F (XInputTextBoxesTest, TypingIntoNumberBoxUndoesInvalidText)
{
    TestWindow window;
    std::unique_ptr<XInt32InputTextBox> box;
    juce::String afterMinus, afterLetters;
    ASSERT_TRUE (morixtest::withSteadyFocus (window, [&] {
        window.unfocus();
        box = std::make_unique<XInt32InputTextBox>();
        recorder.clear();
        lend (*box);
        place (window, *box, { 10, 10, 200, 24 });
        setQuietly ([&] { box->XsetValue (5); });
        focusEditor (window, box->XgetEditor());
        // End drops the selection made on focus, so the characters are added after 5 instead of
        // replacing it.
        window.pressAndSettle (juce::KeyPress (juce::KeyPress::endKey));
        // A minus is accepted alone but not behind a digit, so "5-" goes back to "5". Of "1a" the
        // 1 stays and the a is undone, which leaves the "51" that Return reports.
        window.typeAndSettle ("-");
        afterMinus = box->XgetEditor().getText();
        window.typeAndSettle ("1a");
        afterLetters = box->XgetEditor().getText();
        window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
    }));
    EXPECT_EQ (afterMinus, "5");
    EXPECT_EQ (afterLetters, "51");
    EXPECT_EQ (recorder.texts(), juce::StringArray { "51" });
}

TEST_F (XInputTextBoxesTest, EditorSelectsAllAfterFocusAndClearsOnLoss)
{
    TestWindow window;
    XTextEditor editor;
    editor.setBounds (10, 10, 200, 24);
    window.add (editor);
    editor.setText ("hello", false);
    editor.setCaretPosition (2);

    // The focus starts the 50 ms timer; the selection comes when it fires.
    editor.focusGained (juce::Component::focusChangedDirectly);
    // The handler was called directly and no messages have run since, so the timer is still
    // pending and nothing is selected yet.
    EXPECT_EQ (editor.XgetSelectTimerInterval(), 50);
    EXPECT_EQ (editor.getHighlightedRegion().getLength(), 0);
    editor.focusLost (juce::Component::focusChangedDirectly);
    settle();

    bool selected = false;
    bool clearedOnLoss = false;
    ASSERT_TRUE (morixtest::withSteadyFocus (window, [&] {
        window.unfocus();
        editor.setCaretPosition (2);
        // The timer needs the message loop to fire, so the loop runs until all of "hello", 0 to 5,
        // is selected. The interval is read last: 0 means the timer has stopped and will not
        // select again while the user works in the text.
        selected = window.focus (editor)
                   && morixtest::runMessageLoopUntil ([&] { return editor.getHighlightedRegion() == juce::Range<int> (0, 5); })
                   && editor.XgetSelectTimerInterval() == 0;
        window.unfocus();
        // An empty range elsewhere would fail too: the selection must collapse to position 0.
        clearedOnLoss = editor.getHighlightedRegion() == juce::Range<int> (0, 0);
    }));
    EXPECT_TRUE (selected);
    EXPECT_TRUE (clearedOnLoss);
}

// A value longer than its box, set from outside, shows its start (the object
// panel's type box showed only the end of a long device type); while the user
// is in the box, a new value leaves the caret where the framework puts it.
TEST_F (XInputTextBoxesTest, LongValueSetFromOutsideShowsItsStart)
{
    const juce::String longType ("Bernow 4 In / 16 Out, 16 Channel Processor with Dante");
    TestWindow window;
    XStringInputTextBox box;
    place (window, box, { 10, 10, 90, 20 });
    auto& editor = box.XgetEditor();
    // Makes sure the text is more than twice as wide as the editor; if it fitted, its start would
    // be in view wherever the caret stood.
    ASSERT_GT (editor.getFont().getStringWidthFloat (longType), 2.0f * (float) editor.getWidth());

    // Asks which character lies just inside the left edge at half height. Index 0 means the view
    // is at the start; a text scrolled to its end would give a larger index.
    const auto firstShown = [&] { return editor.getTextIndexAt (editor.getLeftIndent() + 2, editor.getHeight() / 2); };
    for (const auto& text : { longType, juce::String ("Short"), longType + " again" })
    {
        box.XsetPropertyValue (text);
        settle();
        EXPECT_EQ (editor.getText(), text);
        EXPECT_EQ (firstShown(), 0) << text;
        EXPECT_EQ (editor.getCaretPosition(), 0) << text;
    }

    ASSERT_TRUE (morixtest::withSteadyFocus (window, [&] {
        ASSERT_TRUE (focusEditor (window, editor));
        // With the focus inside, the same call must not jump to the start: the caret ends up
        // behind the last character.
        box.XsetPropertyValue (longType + " while typing");
        settle();
        EXPECT_EQ (editor.getCaretPosition(), editor.getTotalNumChars());
        window.unfocus();
    }));
}
