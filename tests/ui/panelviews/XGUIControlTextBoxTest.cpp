// The text boxes: what the control-logic box shows and sends by value kind
// and hex switch, its refusals, the hex/ASCII switch and its layout; the
// parameter text box showing what its control accepted, its Ctrl clicks and
// its "Detail Config" row.
#include "PanelViewsFixture.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XPropertyListInterface.h"
#include "panels/controls/XControlTextBoxComponents.h"
#include "text/XLocalisedText.h"
#include "ui/panelviews/XGUIControlTextBoxComponents.h"
#include "ui/panelviews/XTextBoxConversions.h"

namespace guicontroltextboxtest
{

using namespace panelviewtest;

namespace
{
    using CTLTextBox = SettableControl<XControlCTLTextBoxComponent>;
    using TextBox = SettableControl<XControlTextBoxComponent>;

    // Changes the modifier keys that JUCE reports as current for as long as the object lives. That
    // state is static and shared, so the destructor puts the old keys back however the scope is
    // left, and later clicks do not see Ctrl.
    struct HeldKeys
    {
        explicit HeldKeys (juce::ModifierKeys keys) : saved (juce::ModifierKeys::currentModifiers)
        {
            juce::ModifierKeys::currentModifiers = keys;
        }
        ~HeldKeys() { juce::ModifierKeys::currentModifiers = saved; }
        juce::ModifierKeys saved;
    };

    // A view that records what reaches the edit handling from its children.
    template <class View>
    struct Recording : View
    {
        using View::View;
        // Keeps the kinds in order of arrival and does not call the base class, so the edit
        // handling itself never runs in these tests.
        void XhandleChildMouseEvent (int kind, const juce::MouseEvent&) override { childEvents.push_back (kind); }
        std::vector<int> childEvents;
    };

    // Press and release with Ctrl held, through the window's peer.
    void ctrlClick (juce::Component& window, juce::Component& child)
    {
        // Ctrl is given twice, in the shared state here and in each event below, so code that asks
        // either of them sees it.
        HeldKeys keys (juce::ModifierKeys::ctrlModifier);
        // The centre of the child in the window's coordinates, since the events are sent to the
        // window and not to the child.
        const auto at = window.getLocalPoint (&child, child.getLocalBounds().getCentre()).toFloat();
        const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
        peermouse::send (window, at, ctrl);
        // The middle one of three events at the same spot carries the button flag. The first
        // brings the pointer there, this one presses, and the last, without the flag, releases.
        peermouse::send (window, at, ctrl.withFlags (juce::ModifierKeys::leftButtonModifier));
        peermouse::send (window, at, ctrl);
        peermouse::clock() += 1000;   // the next press is a first click
    }

    // Collects property rows by id. A second row with the same id would replace the first, so
    // counting an id gives 0 or 1.
    struct Rows : XPropertyListInterface
    {
        void XaddProperty (int id, bool readOnly, const juce::var& value) override { rows[id] = { readOnly, value }; }
        std::map<int, std::pair<bool, juce::var>> rows;
    };

    // Each value is cut to its low 8 bits and appended as one byte, so 0x0a and 0xc3 can be
    // written as plain numbers.
    juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (int v : values)
        {
            const auto b = (juce::uint8) v;
            block.append (&b, 1);
        }
        return block;
    }

    // A readable form of a stored value: "s:text", "i:n", "d:x" or "b:hex".
    std::string formOf (const juce::var& value)
    {
        // The prefix keeps the type visible: the string "42" and the integer 42 have the same
        // toString but give "s:42" and "i:42". Whatever is neither binary, string nor double falls
        // through to "i:".
        if (const auto* block = value.getBinaryData())
            return "b:" + XUtility::XmemoryBlockToHexString (*block).toStdString();
        if (value.isString())
            return "s:" + value.toString().toStdString();
        if (value.isDouble())
            return "d:" + value.toString().toStdString();
        return "i:" + value.toString().toStdString();
    }

    class TextBoxView : public PanelViewsTest
    {
    protected:
        // A control-logic box of the kind, bound to a parameter of range 0..1000.
        std::unique_ptr<Recording<XGUIControlCTLTextBoxComponent>> ctlBox (CTLTextBox& box, int valueKind, int hexConversion,
                                                                           int maxLength = -1, int width = 200, int height = 30)
        {
            // The box is loaded, bound and sized before its view is made, so the view starts from
            // a complete control. The box must outlive the view, which is given its address.
            load (box, "TEXT_VT=\"" + juce::String (valueKind) + "\" HEX_CONV=\"" + juce::String (hexConversion) + "\" MAX_ASCII=\""
                           + juce::String (maxLength) + "\"");
            auto id = levelId (0, 6);
            EXPECT_TRUE (box.XaddDSPParameterID (id));
            box.putOnline (true, true, false);
            box.XsetBounds (100, 100, width, height);
            return addedView<Recording<XGUIControlCTLTextBoxComponent>> (&box, canvas);
        }
        // The tests read the messages put up by the views from here, so a refusal can be checked
        // by its text.
        ScriptedBoxes boxes;
    };
}

// The button names the form now shown, not the one a click would bring: switch 1 starts as "Hex"
// and switch 2 as "ASCII". Switches 0 and 3 hide it. With switch 3, bytes that are not printable
// text appear as dots, so 41 0a c3 is shown as "A..".
TEST_F (TextBoxView, the_control_logic_box_shows_each_kind_and_switch)
{
    const struct
    {
        int kind, conversion;
        juce::var stored;
        // Handed over beside the stored value as its whole-number form, such as 33 for 33.3.
        int integer;
        const char* shown;
        const char* button;   // null: no button
    } rows[] = {
        { 0, 0, "AB", 0, "AB", nullptr },
        { 0, 1, "AB", 0, "41 42", "Hex" },
        { 0, 2, "AB", 0, "AB", "ASCII" },
        { 0, 3, "AB", 0, "AB", nullptr },
        { 1, 0, 42, 42, "42", nullptr },
        { 2, 0, 2.5, 2, "2.5", nullptr },
        { 3, 1, 33.3, 33, "33.3", "Hex" },
        { 4, 0, bytes ({ 0x41, 0x0a }), 0, "41 0a", nullptr },
        { 4, 1, bytes ({ 0x41, 0x42 }), 0, "41 42", "Hex" },
        { 4, 2, bytes ({ 0x41, 0x42 }), 0, "AB", "ASCII" },
        { 4, 2, bytes ({ 0x41, 0x0a }), 0, "41 0a", "Hex" },   // not text: hex after all
        { 4, 3, bytes ({ 0x41, 0x0a, 0xc3 }), 0, "A..", nullptr },
        { 4, 3, bytes ({ 0x41, 0x42 }), 0, "AB", nullptr },
        { 5, 0, "10.0.0.1", 0, "10.0.0.1", nullptr },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.kind) + "/" + juce::String (row.conversion) + " " + row.shown);
        CTLTextBox box;
        auto view = ctlBox (box, row.kind, row.conversion);
        // Set after the view exists, so the label has to follow a change and not just its first
        // fill.
        box.setVariant (row.stored, row.integer);
        EXPECT_EQ (view->XgetLabel()->getText(), juce::String (row.shown));
        auto* button = view->XgetButton();
        // The button exists in every case; where the table has null it is merely hidden.
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->isVisible(), row.button != nullptr);
        if (row.button != nullptr)
        {
            EXPECT_EQ (button->getButtonText(), juce::String (row.button));
            // A visible button takes the right 40 of the 200 pixels from the label and keeps one
            // pixel free above, below and to the right, which leaves 39 by 28.
            EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (160, 1, 39, 28));
            EXPECT_EQ (view->XgetLabel()->getBounds(), juce::Rectangle<int> (0, 0, 160, 30));
        }
        else
        {
            EXPECT_EQ (view->XgetLabel()->getBounds(), juce::Rectangle<int> (0, 0, 200, 30));
        }
    }
}

// The form on display decides how typing is read: "41 42" becomes "AB" while hex is shown but
// stays as typed while ASCII is shown. Kind 3 cuts to one decimal without rounding, 33.37 to 33.3,
// and takes 0.0 to 100.0 for the bound range of 0..1000. The length limit is inclusive: 8
// characters pass at 8, and 9 are refused.
TEST_F (TextBoxView, typed_text_is_sent_in_the_form_of_its_kind_or_refused_with_its_message)
{
    const struct
    {
        int kind, conversion, maxLength;
        const char* typed;
        std::string sent;      // empty: refused
        // Read for refused rows alone, so the accepted ones leave it at 0.
        int message = 0;
    } rows[] = {
        { 0, 0, -1, "hello", "s:hello" },
        { 0, 1, -1, "41 42", "s:AB" },             // hex shown: hex typed
        { 0, 2, -1, "41 42", "s:41 42" },          // ASCII shown: taken as it is
        { 0, 0, 8, "123456789", "", 492 },
        { 0, 0, 8, "12345678", "s:12345678" },
        { 0, 0, 0, "123456789", "s:123456789" },   // 0: no limit
        { 1, 0, -1, "42", "i:42" },
        { 2, 0, -1, "2.75", "d:2.75" },
        { 3, 0, -1, "33.37", "d:33.3" },
        { 3, 0, -1, "100.0", "d:100.0" },
        { 3, 0, -1, "-0.1", "", 393 },
        { 3, 0, -1, "100.1", "", 393 },
        { 4, 0, -1, "41 0a", "b:41 0a" },
        { 4, 2, -1, "AB", "b:41 42" },
        { 4, 2, 1, "AB", "", 492 },
        { 5, 0, -1, "192.168.1.20", "s:192.168.1.20" },
        { 5, 0, -1, "10.0.0.256", "", 394 },
        { 5, 0, -1, "10.0.0", "", 394 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.kind) + "/" + juce::String (row.conversion) + " \"" + row.typed + "\"");
        CTLTextBox box;
        auto view = ctlBox (box, row.kind, row.conversion, row.maxLength);
        const juce::var before ("stored");
        // A known text to start from, so a refusal can be seen to leave the control's value alone.
        box.setVariant (before);
        boxes.messages.clear();
        // The synchronous notification runs the view's handling before setText returns, so the
        // results can be read at once.
        view->XgetLabel()->setText (row.typed, juce::sendNotificationSync);
        if (row.sent.empty())
        {
            juce::String expected = XgetMessageText (row.message);
            // Message 492 is the start of a sentence that the limit completes, as in "Text cannot
            // be longer than 8 Characters".
            if (row.message == 492)
                expected << row.maxLength << " Characters";
            EXPECT_EQ (boxes.messages, std::vector<std::string> { expected.toStdString() });
            EXPECT_EQ (formOf (box.XgetCurrentVariant()), "s:stored");
        }
        else
        {
            EXPECT_TRUE (boxes.messages.empty());
            EXPECT_EQ (formOf (box.XgetCurrentVariant()), row.sent);
        }
        // the box shows what the control holds
        bool hex = view->XisHexDisplay();
        // After a refusal the typed text must be gone and the stored value shown again. The view's
        // own hex state goes into the conversion, as it decides between two forms of the same
        // value.
        EXPECT_EQ (view->XgetLabel()->getText(),
                   XTextBoxConversions::XgetShownText (box.XgetCurrentVariant(), box.XgetCurrentValue(), row.kind, row.conversion, hex));
    }
    // Pins the wording itself. The loop looks up its expected text in the same table and would not
    // notice a changed entry.
    EXPECT_EQ (XgetMessageText (492), "Text cannot be longer than ");
}

TEST_F (TextBoxView, the_switch_shows_text_only_for_text_data)
{
    // a string shown as 41 42 switches to AB, and back
    CTLTextBox text;
    auto view = ctlBox (text, 0, 1);
    text.setVariant ("AB");
    view->XsetDisplayMode (1, false);
    // Stops the test here if the box does not start in hex, since the clicks below would then
    // prove the opposite switch.
    ASSERT_EQ (view->XgetLabel()->getText(), "41 42");
    peermouse::click (window, *view->XgetButton());
    EXPECT_FALSE (view->XisHexDisplay());
    EXPECT_EQ (view->XgetLabel()->getText(), "AB");
    EXPECT_EQ (view->XgetButton()->getButtonText(), "ASCII");
    peermouse::click (window, *view->XgetButton());
    EXPECT_TRUE (view->XisHexDisplay());
    EXPECT_EQ (view->XgetLabel()->getText(), "41 42");
    EXPECT_TRUE (boxes.messages.empty());

    // bytes holding a line feed stay in hex, with message 392
    CTLTextBox stream;
    auto streamView = ctlBox (stream, 4, 1);
    stream.setVariant (bytes ({ 0x41, 0x0a }));
    streamView->XsetDisplayMode (1, false);
    // 0x0a is not printable text, so the click must leave the display in hex and put up one
    // message. The last check shows that the stored bytes are not touched either.
    peermouse::click (window, *streamView->XgetButton());
    EXPECT_EQ (boxes.messages, std::vector<std::string> { XgetMessageText (392).toStdString() });
    EXPECT_TRUE (streamView->XisHexDisplay());
    EXPECT_EQ (streamView->XgetLabel()->getText(), "41 0a");
    EXPECT_EQ (formOf (stream.XgetCurrentVariant()), "b:41 0a");
}

TEST_F (TextBoxView, ctrl_clicks_go_to_the_edit_handling_and_a_read_only_box_is_not_edited)
{
    for (const bool readOnly : { false, true })
    {
        SCOPED_TRACE (readOnly);
        CTLTextBox ctl;
        auto ctlView = ctlBox (ctl, 0, 0);
        ctl.putNotControllable (readOnly);
        // The control was changed after its view was made, so the view has to be told to read it
        // again. The parameter box below is set up before its view and needs no such call.
        ctlView->XrefreshFromModel();
        TextBox param;
        param.XsetBounds (400, 100, 100, 30);
        param.putNotControllable (readOnly);
        param.putOnline (true, true, false);
        auto paramView = addedView<Recording<XGUIControlTextBoxComponent>> (&param, canvas);
        // The two views have different types, and a braced list needs a single one, hence the
        // casts to their common base.
        for (auto* view : { (XGUIControlComponent*) ctlView.get(), (XGUIControlComponent*) paramView.get() })
            view->XsetDisplayMode (1, false);

        // Editing starts on a double click, and not at all when the control is read-only. A single
        // click stays free for other uses.
        EXPECT_EQ (ctlView->XgetLabel()->isEditableOnDoubleClick(), ! readOnly);
        EXPECT_FALSE (ctlView->XgetLabel()->isEditableOnSingleClick());
        EXPECT_EQ (paramView->XgetLabel()->isEditableOnDoubleClick(), ! readOnly);

        ctrlClick (window, *ctlView->XgetLabel());
        ctrlClick (window, *paramView->XgetLabel());
        // the control-logic box passes a Ctrl press even when read-only
        EXPECT_EQ (ctlView->childEvents, (readOnly ? std::vector<int> { 1 } : std::vector<int> { 1, 0 }));
        // Unlike the other box, this one passes nothing on when read-only. Kind 1 is the press and
        // 0 the release. The outer brackets are needed because the macro would otherwise split its
        // arguments at the comma in { 1, 0 }.
        EXPECT_EQ (paramView->childEvents, (readOnly ? std::vector<int> {} : std::vector<int> { 1, 0 }));

        // a plain click only edits
        ctlView->childEvents.clear();
        // The same click without Ctrl. The list was emptied first, as it still held the events of
        // the Ctrl click.
        peermouse::click (window, *ctlView->XgetLabel());
        EXPECT_TRUE (ctlView->childEvents.empty());
    }
}

TEST_F (TextBoxView, the_parameter_box_shows_what_its_control_accepted)
{
    TextBox generic;
    generic.XbindNewGenericParameter();
    generic.XsetBounds (100, 100, 100, 30);
    auto view = addedView<XGUIControlTextBoxComponent> (&generic, canvas);
    // This box has no hex button, so the label fills it.
    EXPECT_EQ (view->XgetLabel()->getBounds(), juce::Rectangle<int> (0, 0, 100, 30));
    view->XgetLabel()->setText ("abc", juce::sendNotificationSync);
    EXPECT_EQ (generic.XgetCurrentVariant().toString(), "abc");
    EXPECT_EQ (view->XgetLabel()->getText(), generic.XgetValueText());
    // The control may add to what was typed when it forms its text, so only the beginning is
    // compared.
    EXPECT_TRUE (view->XgetLabel()->getText().startsWith ("abc"));

    // a control that cannot take text keeps its value, and the box shows it
    TextBox unbound;
    unbound.XsetBounds (300, 100, 100, 30);
    auto refused = addedView<XGUIControlTextBoxComponent> (&unbound, canvas);
    // Taken before the edit, so the last check compares the label with the text from before the
    // refusal.
    const auto shownBefore = unbound.XgetValueText();
    refused->XgetLabel()->setText ("xyz", juce::sendNotificationSync);
    EXPECT_NE (unbound.XgetCurrentVariant().toString(), "xyz");
    EXPECT_EQ (refused->XgetLabel()->getText(), shownBefore);
}

TEST_F (TextBoxView, detail_config_for_a_generic_binding_of_the_super_user)
{
    auto& settings = XSystemSettings::XgetSystemSettings();
    // The settings object is shared beyond this test, so the flag is remembered here and put back
    // after the loops.
    const bool saved = settings.superUser.load();
    for (const bool super : { false, true })
        for (const bool generic : { false, true })
        {
            SCOPED_TRACE (juce::String ((int) super) + (generic ? " generic" : " own"));
            // Set before the view is made and asked for its rows, so both see the flag of this
            // pass.
            settings.superUser = super;
            TextBox box;
            if (generic)
                box.XbindNewGenericParameter();
            else
            {
                auto id = levelId();
                ASSERT_TRUE (box.XaddDSPParameterID (id));
            }
            box.XsetBounds (100, 100, 100, 30);
            auto view = addedView<XGUIControlTextBoxComponent> (&box, canvas);
            Rows rows;
            ASSERT_TRUE (view->XgetPropertyList (rows, true, true));
            // Neither condition is enough alone: of the four combinations, just the super user
            // with a generic binding gets the row.
            EXPECT_EQ (rows.rows.count (XGUIControlComponent::XDETAIL_CONFIG_ROW), super && generic ? 1u : 0u);
        }
    settings.superUser = saved;
}

} // namespace guicontroltextboxtest
