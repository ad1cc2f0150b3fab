/*
 * Compares, pixel by pixel, how editors, labels and property boxes paint under XLookAndFeel and
 * under FrameworkOutlines, which hands outlines and labels back to LookAndFeel_V3.
 * expectFrameworkPixels does the work: it paints the components once, applies a change, then
 * paints each under both and compares the images. Each test supplies a table of named changes. The
 * first two tests build a fresh component on a window per case, while the last keeps its boxes
 * across cases, so its changes add up.
 */
#include "PropertyBoxFixture.h"
#include "ui/kit/XComboBoxes.h"
#include "ui/kit/XInputTextBoxes.h"
#include "ui/kit/XLookAndFeel.h"
#include "ui/kit/XNumberInputTextBoxes.h"
#include <array>
#include <functional>

// The look-and-feel leaves out editor and label outlines that paint nothing;
// every pixel must stay what the framework's own drawing gives, in whatever
// state the component was put after it was first painted.
namespace
{
    class XLookAndFeelOutlines_ : public PropertyBoxFixture {};

    // The application look-and-feel with the framework's outline and label
    // drawing put back: same faces, sizes and colours otherwise.
    struct FrameworkOutlines : XLookAndFeel
    {
        void drawTextEditorOutline (juce::Graphics& g, int w, int h, juce::TextEditor& e) override
        {
            // Naming LookAndFeel_V3 goes past the XLookAndFeel version; an unqualified call would
            // come back to this override without end.
            LookAndFeel_V3::drawTextEditorOutline (g, w, h, e);
        }
        void drawLabel (juce::Graphics& g, juce::Label& l) override { LookAndFeel_V3::drawLabel (g, l); }
    };

    // The component painted over an opaque ground, so that any fill shows.
    juce::Image paintOver (juce::Component& c)
    {
        // The image takes the component's size, so bounds must be set before this is called.
        // Passing false to paintEntireComponent keeps the component's own alpha in effect, and its
        // children are painted too.
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff336699));
        c.paintEntireComponent (g, false);
        return image;
    }

    // False, with the first pixel where the two differ, when they differ.
    bool samePixels (const juce::Image& a, const juce::Image& b, juce::String& where)
    {
        // The size of a drives the loops, so both images must be equally large, as two paintings
        // of one component are. The search goes row by row from the top: a first difference at x
        // 3, y 0 gives a text that begins "3,0: ". For equal images where is left untouched.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                {
                    where = juce::String (x) + "," + juce::String (y) + ": " + a.getPixelAt (x, y).toString()
                            + " instead of " + b.getPixelAt (x, y).toString();
                    return false;
                }
        return true;
    }

    // Paints the components under the application look-and-feel (once before
    // the change, once after it) and under the framework's drawing.
    void expectFrameworkPixels (std::initializer_list<juce::Component*> components, XLookAndFeel& laf,
                                FrameworkOutlines& reference, const std::function<void()>& change)
    {
        // The components all get their first painting before the change, since one change may
        // touch several of them. Anything kept from that painting must not show in the next one.
        for (auto* c : components)
        {
            c->setLookAndFeel (&laf);
            paintOver (*c);
        }
        change();
        for (auto* c : components)
        {
            // Painted before the reference is put in, so both images come from the same changed
            // state. The pointer goes back to null at the end, so the component does not hold on
            // to a look-and-feel that belongs to the test.
            const auto painted = paintOver (*c);
            c->setLookAndFeel (&reference);
            const auto expected = paintOver (*c);
            c->setLookAndFeel (nullptr);
            juce::String where;
            EXPECT_TRUE (samePixels (painted, expected, where)) << c->getName() << " " << where.toStdString();
        }
    }
}

TEST_F (XLookAndFeelOutlines_, text_editors_paint_as_the_framework_draws_them)
{
    XLookAndFeel laf;
    FrameworkOutlines reference;
    morixtest::TestWindow window (300, 100);

    struct Case
    {
        const char* name;
        // Returns void, so a change may use ASSERT_TRUE; a failed focus then ends the lambda, not
        // the whole test.
        std::function<void (XTextEditor&)> change;
    };
    // Which outline is drawn depends on focus, read-only and enabled state as well as on colour,
    // so a visible outline is tried with each. A colour with alpha 0 can still carry red, so
    // comparing with transparent black would not find every invisible outline.
    const Case cases[] = {
        { "default", [] (XTextEditor&) {} },
        { "new text", [] (XTextEditor& e) { e.setText ("changed 5678"); } },
        { "visible outline", [] (XTextEditor& e) { e.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff00aa00)); } },
        { "half outline", [] (XTextEditor& e) { e.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x80ff0000)); } },
        { "clear red outline", [] (XTextEditor& e) { e.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00ff0000)); } },
        { "disabled, visible outline", [] (XTextEditor& e) {
              e.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff00aa00));
              e.setEnabled (false); } },
        { "read-only, visible outline", [] (XTextEditor& e) {
              e.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff00aa00));
              e.setReadOnly (true); } },
        { "focused", [&window] (XTextEditor& e) { ASSERT_TRUE (window.focus (e)); } },
        { "focused, clear focus outline", [&window] (XTextEditor& e) {
              // The two outline colours are opposites here, one clear and one visible, so a
              // drawing that consulted the wrong one for a focused editor would show.
              e.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
              e.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff00aa00));
              ASSERT_TRUE (window.focus (e)); } },
        { "focused read-only, visible outline", [&window] (XTextEditor& e) {
              e.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff00aa00));
              e.setReadOnly (true);
              ASSERT_TRUE (window.focus (e)); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new editor for each case, so no colour or flag carries over. It has to be on the
        // window for the cases that take the focus.
        XTextEditor editor;
        editor.setBounds (10, 10, 120, 26);
        editor.setText ("1234", false);
        window.add (editor);
        expectFrameworkPixels ({ &editor }, laf, reference, [&] { c.change (editor); });
        // The focus is given up while this editor still exists, before the next case builds
        // another.
        window.unfocus();
    }
}

TEST_F (XLookAndFeelOutlines_, labels_paint_as_the_framework_draws_them)
{
    XLookAndFeel laf;
    FrameworkOutlines reference;
    morixtest::TestWindow window (300, 100);

    struct Case
    {
        const char* name;
        std::function<void (juce::Label&)> change;
    };
    const Case cases[] = {
        { "default", [] (juce::Label&) {} },
        { "new text and colours", [] (juce::Label& l) {
              l.setText ("Changed", juce::dontSendNotification);
              l.setColour (juce::Label::textColourId, juce::Colour (0xffcc2200));
              l.setColour (juce::Label::backgroundColourId, juce::Colour (0x80ffff00)); } },
        { "font, place and border", [] (juce::Label& l) {
              l.setFont (juce::Font (20.0f, juce::Font::bold));
              l.setJustificationType (juce::Justification::centredRight);
              l.setBorderSize ({ 4, 9, 2, 6 }); } },
        { "squeezed text", [] (juce::Label& l) {
              l.setText ("A text far too long for the label", juce::dontSendNotification);
              l.setMinimumHorizontalScale (0.5f); } },
        { "visible outline", [] (juce::Label& l) { l.setColour (juce::Label::outlineColourId, juce::Colour (0xff0000ff)); } },
        { "disabled", [] (juce::Label& l) { l.setEnabled (false); } },
        { "disabled, visible outline", [] (juce::Label& l) {
              // At half strength alpha 0x80 becomes 0x40, so this outline still shows on the
              // disabled label, unlike the faintest one below.
              l.setColour (juce::Label::outlineColourId, juce::Colour (0x80ff0000));
              l.setEnabled (false); } },
        // Alpha 1 halves to nothing on a disabled label.
        { "disabled, faintest outline", [] (juce::Label& l) {
              l.setColour (juce::Label::outlineColourId, juce::Colour (0x01ff0000));
              l.setEnabled (false); } },
        { "being edited, visible outline", [] (juce::Label& l) {
              // The open editor is a child of the label, so it appears in both paintings and
              // follows the look-and-feel set on the label.
              l.setColour (juce::Label::outlineColourId, juce::Colour (0xff0000ff));
              l.showEditor(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Label label ({}, "Red");
        label.setEditable (true);
        label.setBounds (10, 10, 140, 30);
        window.add (label);
        expectFrameworkPixels ({ &label }, laf, reference, [&] { c.change (label); });
    }
}

// The grid the property panel shows: editors and colour combos, whose text
// sits in a label, after a new value, a disabled state and a new size.
TEST_F (XLookAndFeelOutlines_, property_boxes_paint_as_the_framework_draws_them)
{
    XLookAndFeel laf;
    FrameworkOutlines reference;

    XStringInputTextBox text;
    XInt32InputTextBox number;
    XColorComboBox colour;
    text.XsetPropertyValue ("text");
    number.XsetValue (1234);
    colour.XselectMatchingItem ("Red");

    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const std::array<XPropertyInputBox*, 3> boxes { &text, &number, &colour };
    // The cases run in this order on the same three boxes: those disabled in the third case are
    // still disabled when the last one makes them mixed and takes them from 58 by 24 to 90 by 34.
    // Moving a case changes what the later ones test.
    const Case cases[] = {
        { "as made", [] {} },
        { "new values", [&] {
              text.XsetPropertyValue ("another text");
              number.XsetValue (-98765);
              colour.XselectMatchingItem ("DarkOliveGreen"); } },
        { "disabled", [&] {
              text.XsetEnabled (false);
              number.XsetEnabled (false);
              colour.XsetEnabled (false); } },
        { "mixed and resized", [&] {
              for (auto* box : boxes)
              {
                  box->XsetSelectionState (true, false);
                  box->XshowMixedValues();
                  box->XsetSize (90, 34);
              }
              // Lets queued messages run before the painting that follows the change.
              morixtest::settle(); } },
    };
    for (auto* box : boxes)
    {
        box->XsetVisible (true);
        box->XsetBounds (0, 0, 58, 24);
    }
    // One call checks three components, and the name is what tells them apart in a failure
    // message.
    text.XgetComponent()->setName ("text");
    number.XgetComponent()->setName ("number");
    colour.XgetComponent()->setName ("colour");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectFrameworkPixels ({ text.XgetComponent(), number.XgetComponent(), colour.XgetComponent() }, laf,
                               reference, c.change);
    }
}
