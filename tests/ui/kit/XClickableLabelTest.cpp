/*
 * Drives a clickable label with simulated mouse and key input and compares what its listeners and
 * its editor end up with. Listeners append each call as one line of text to a shared log, so a
 * single comparison covers the order of the calls, the button and the position. The editing test
 * has a fixed order: the label goes on the desktop, its editor gets the keyboard focus, and only
 * then are keys sent through the window's peer.
 */
#include "KitFixture.h"
#include "PeerMouse.h"
#include "TitleBarRecorder.h"
#include "ui/kit/XClickableLabel.h"

namespace
{
    class XClickableLabel_ : public KitFixture {};

    struct LabelRecorder : XClickableLabelListener
    {
        LabelRecorder (juce::StringArray& log, juce::String name) : lines (log), tag (std::move (name)) {}

        // The first button found held, in the order left, right, middle, names the event. A left
        // press at x 30, y 8 becomes "left 30, 8". A release is named the same way, because its
        // event still carries the button that went up.
        static juce::String describe (const juce::MouseEvent& e)
        {
            juce::String b = e.mods.isLeftButtonDown() ? "left" : e.mods.isRightButtonDown() ? "right"
                           : e.mods.isMiddleButtonDown() ? "middle" : "none";
            return b + " " + e.getPosition().toString();
        }
        void XlabelClickedCallback (const juce::MouseEvent& e) override
        {
            lines.add (tag + ":clicked " + describe (e));
            // Logged first and removed afterwards, so the call in which the listener leaves still
            // shows in the log.
            if (removeOnClick != nullptr)
                removeOnClick->XremoveListener (this);
        }
        void XlabelPressedCallback (const juce::MouseEvent& e) override { lines.add (tag + ":pressed " + describe (e)); }

        // A reference shared by several recorders, which is what makes the order between listeners
        // visible. The log must outlive them.
        juce::StringArray& lines;
        juce::String tag;
        XClickableLabel* removeOnClick = nullptr;
    };

    // A listener that keeps the default bodies.
    struct Silent : XClickableLabelListener {};

    // Gives the label's editor the keyboard focus as a click would, then
    // types the keys through the window's peer.
    juce::TextEditor* focusEditor (juce::Label& label)
    {
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        if (editor == nullptr)
            return nullptr;
        // Running the message loop can delete the editor. The safe pointer then turns null, which
        // ends the loop and makes the function return null instead of a dangling pointer.
        juce::Component::SafePointer<juce::TextEditor> safe (editor);
        // The wait is limited to two seconds. After that the editor is returned even without the
        // focus, so the caller has to check the focus itself.
        const auto end = juce::Time::getMillisecondCounter() + 2000;
        while (safe != nullptr && ! safe->hasKeyboardFocus (false) && juce::Time::getMillisecondCounter() < end)
        {
            morixtest::runMessageLoopFor (5);
            if (safe != nullptr)
                safe->grabKeyboardFocus();
        }
        return safe.getComponent();
    }

    void typeKeys (juce::Component& window, const juce::Array<juce::KeyPress>& keys)
    {
        // The peer is looked up again for each key, and a key is dropped without a word when the
        // window has none.
        for (auto& key : keys)
            if (auto* peer = window.getPeer())
                peer->handleKeyPress (key);
    }

    juce::Array<juce::KeyPress> keysOf (const juce::String& text)
    {
        juce::Array<juce::KeyPress> keys;
        // A line break becomes the Return key without a text character; other characters serve as
        // both key code and text. "ab\n" gives three presses, the last one Return.
        for (auto ch : text)
            keys.add (ch == '\n' ? juce::KeyPress (juce::KeyPress::returnKey)
                                 : juce::KeyPress ((int) ch, {}, ch));
        return keys;
    }
}

// Any button: pressed on the way down, clicked on the way up, with the event,
// newest listener first; null and duplicates are not added.
TEST_F (XClickableLabel_, reports_presses_and_releases_of_any_button)
{
    XClickableLabel label;
    EXPECT_FALSE (label.XisMultiLineEditing());
    EXPECT_EQ (label.getText(), juce::String());
    EXPECT_EQ (label.getName(), juce::String());
    label.setSize (120, 20);
    juce::StringArray log;
    LabelRecorder a (log, "a"), b (log, "b");
    Silent silent;
    label.XaddListener (&silent);
    label.XaddListener (&a);
    label.XaddListener (&b);
    // Adding the same listener again must not move it to the front either: b, added after a, is
    // still called first below.
    label.XaddListener (&a);
    label.XaddListener (nullptr);
    peermouse::OnDesktop shown (label);

    struct Case
    {
        int button;
        const char* name;
    };
    for (auto c : { Case { juce::ModifierKeys::leftButtonModifier, "left" },
                    Case { juce::ModifierKeys::rightButtonModifier, "right" },
                    Case { juce::ModifierKeys::middleButtonModifier, "middle" } })
    {
        SCOPED_TRACE (c.name);
        log.clear();
        peermouse::pressDragRelease (label, { 30.0f, 8.0f }, {}, c.button);
        const juce::String n (c.name);
        EXPECT_LINES (log, { "b:pressed " + n + " 30, 8", "a:pressed " + n + " 30, 8",
                             "b:clicked " + n + " 30, 8", "a:clicked " + n + " 30, 8" });
    }

    // A listener may remove itself in its call.
    log.clear();
    // The first press and release give four lines, with a still called after b has removed itself
    // during the click. The second gives only a's two, six in all.
    b.removeOnClick = &label;
    peermouse::pressDragRelease (label, { 10.0f, 5.0f });
    peermouse::pressDragRelease (label, { 10.0f, 5.0f });
    EXPECT_LINES (log, { "b:pressed left 10, 5", "a:pressed left 10, 5", "b:clicked left 10, 5", "a:clicked left 10, 5",
                         "a:pressed left 10, 5", "a:clicked left 10, 5" });
}

TEST_F (XClickableLabel_, the_multi_line_form_edits_several_lines)
{
    struct Case
    {
        bool multiLine;
        juce::String typed;
        juce::String editorText;   // after typing; empty when editing ended
        juce::String labelText;
    };
    const Case cases[] = {
        { true, "ab\ncd", "ab\ncd", "" },
        { false, "ab\n", "", "ab" },     // Return ends the editing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.multiLine);
        XClickableLabel label (c.multiLine);
        EXPECT_EQ (label.XisMultiLineEditing(), c.multiLine);
        label.setEditable (true);
        label.setSize (200, 60);
        peermouse::OnDesktop shown (label);
        auto* editor = focusEditor (label);
        ASSERT_NE (editor, nullptr);
        // Checked apart from the null test, since focusEditor also returns an editor that did not
        // get the focus in time.
        ASSERT_TRUE (editor->hasKeyboardFocus (false));
        EXPECT_EQ (editor->isMultiLine(), c.multiLine);
        EXPECT_EQ (editor->getReturnKeyStartsNewLine(), c.multiLine);

        // Return can end the editing and delete the editor while the keys are typed, so the raw
        // pointer is not used after this.
        juce::Component::SafePointer<juce::TextEditor> safe (editor);
        typeKeys (label, keysOf (c.typed));
        if (c.editorText.isNotEmpty())
        {
            // Read at once: the display may move the focus elsewhere later.
            ASSERT_NE (safe.getComponent(), nullptr);
            EXPECT_EQ (safe->getText(), c.editorText);
            // Word wrap: a line longer than the editor takes several.
            const int twoLines = safe->getTextHeight();
            // The new text has no line break, so only wrapping can make it taller than the two
            // typed lines measured before.
            safe->setText ("ab " + juce::String::repeatedString ("word ", 40));
            EXPECT_GT (safe->getTextHeight(), twoLines);
            // The typed text is put back because hideEditor (false) keeps the editor's contents,
            // which then become the label's text.
            safe->setText (c.editorText);
            label.hideEditor (false);
        }
        else
        {
            morixtest::runMessageLoopFor (20);   // the editor passes Return on by a message
            EXPECT_EQ (label.getCurrentTextEditor(), nullptr);   // Return ended the editing
        }
        EXPECT_EQ (label.getText(), c.multiLine ? c.editorText : c.labelText);
    }
}
