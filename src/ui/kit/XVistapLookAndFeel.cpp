/*
 * Gives the standard controls a dark scheme with rounded outlines and one font face. The
 * constructor sets the colours, then looks for an installed face preferred for the current
 * language and remembers it. The font callbacks all go through faceFont, so that one choice
 * reaches buttons, menus, combo boxes and labels. The language is read only during construction,
 * so a later change of language does not alter the face of an existing instance. Some drawing
 * callbacks replace the framework's drawing outright, others call it and adjust the result.
 */
#include "ui/kit/XVistapLookAndFeel.h"
#include "core/app/XLog.h"
#include "core/app/XSystemSettings.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XInstalledFonts.h"

using juce::Colour;
namespace Colours = juce::Colours;

XVistapLookAndFeel::XVistapLookAndFeel()
{
    const Colour black = Colours::black;
    const Colour white = Colours::white;

    // These are defaults: a component that sets its own colour for one of these ids overrides them
    // wherever the drawing asks the component with findColour.
    setColour (juce::ComboBox::backgroundColourId, black);
    setColour (juce::ComboBox::outlineColourId, black);
    setColour (juce::ComboBox::focusedOutlineColourId, black);
    setColour (juce::ComboBox::arrowColourId, Colour (midBlue));
    setColour (juce::ComboBox::textColourId, white);
    setColour (juce::PopupMenu::backgroundColourId, Colour (darkBlue));
    setColour (juce::PopupMenu::textColourId, white);
    setColour (juce::TextButton::buttonColourId, Colour (darkBlue));
    setColour (juce::TextButton::textColourOnId, white);
    setColour (juce::TextButton::textColourOffId, white);
    setColour (juce::TextEditor::backgroundColourId, black);
    setColour (juce::TextEditor::outlineColourId, black);
    setColour (juce::TextEditor::focusedOutlineColourId, black);
    setColour (juce::TextEditor::highlightColourId, white);
    // Selected text is blue because the highlight behind it is white, as is the normal text.
    setColour (juce::TextEditor::highlightedTextColourId, Colour (midBlue));
    setColour (juce::TextEditor::textColourId, white);
    setColour (juce::CaretComponent::caretColourId, white);
    setColour (juce::ToggleButton::tickColourId, white);
    setColour (juce::ToggleButton::textColourId, white);
    setColour (juce::Slider::thumbColourId, Colour (midBlue));
    setColour (juce::Slider::trackColourId, Colour (darkBlue));
    setColour (juce::ScrollBar::thumbColourId, Colour (outlineColour));

    // Its own snapshot of the installed faces, not kept.
    const auto installed = XInstalledFonts::XgetInstalledFaceNames();
    const int language = XSystemSettings::XgetSystemSettings().XgetLanguageIndex();
    const int candidate = XpickTouchPanelFontCandidate (language, installed);
    // The candidate is a position in the language's row of the font table, so 0 is its first
    // choice. A negative one leaves the face name empty, and faceFont then falls back.
    if (candidate >= 0)
    {
        const juce::String face (XgetTouchPanelPreferredFonts()[language][candidate]);
        XUtilityLog::XwriteLogString (XUtilityLog::XLOG_INFO,
                                      "XVistapLookAndFeel::XVistapLookAndFeel: Pick preferred font for language :"
                                          + juce::String (language) + " Font name :" + face);
        fontTypeFaceName = face;
        // faceFont names the face itself; this also covers fonts that ask this look-and-feel for
        // the default sans-serif face.
        setDefaultSansSerifTypefaceName (face);
    }
}

XVistapLookAndFeel::~XVistapLookAndFeel() = default;

juce::Font XVistapLookAndFeel::faceFont (float height) const
{
    const auto name = fontTypeFaceName.isNotEmpty() ? fontTypeFaceName : juce::Font::getDefaultSansSerifFontName();
    return juce::Font (name, height, juce::Font::plain);
}

void XVistapLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    g.fillAll (editor.findColour (juce::TextEditor::backgroundColourId));
}

void XVistapLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor gets no outline at all, unlike a disabled combo box, whose outline only
    // turns grey.
    if (! editor.isEnabled())
        return;
    g.setColour (Colour (outlineColour));
    // The stroke is centred on the edge, so 1 of its 2 pixels falls outside the bounds.
    g.drawRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize, outlineThickness);
}

// The highlighted and down flags are ignored: a pressed button looks different only if the caller
// passes another background colour.
void XVistapLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const Colour& backgroundColour,
                                               bool, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (Colour (outlineColour));
    g.drawRoundedRectangle (bounds, cornerSize, outlineThickness);
}

// The button height is ignored, so the text stays at 28 in a low button too.
juce::Font XVistapLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return faceFont (fontHeight);
}

void XVistapLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // The fill alone shows the state, dark blue for on and black for off, as no tick is drawn.
    g.setColour (button.getToggleState() ? Colour (darkBlue) : Colours::black);
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (Colour (outlineColour));
    g.drawRoundedRectangle (bounds, cornerSize, outlineThickness);

    g.setFont (faceFont (fontHeight));
    // Fixed colours are used here, so a text colour set on the button itself has no effect.
    g.setColour (button.isEnabled() ? Colours::white : Colour (disabledTextColour));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

// Deliberately empty, so that the base class's tick box does not appear.
void XVistapLookAndFeel::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float,
                                      bool, bool, bool, bool)
{
}

void XVistapLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                            bool isSeparator, bool isActive, bool isHighlighted, bool,
                                            bool hasSubMenu, const juce::String& text,
                                            const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const Colour* textColour)
{
    // The ticked flag is replaced by false, so a chosen item is drawn without a tick; everything
    // else passes through unchanged.
    LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, false, hasSubMenu,
                                       text, shortcutKeyText, icon, textColour);
}

juce::Font XVistapLookAndFeel::getPopupMenuFont()
{
    return faceFont (fontHeight);
}

void XVistapLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    // The base drawing comes first because it fills the box and would cover the rounded outline.
    LookAndFeel_V3::drawComboBox (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box);
    g.setColour (Colour (box.isEnabled() ? outlineColour : disabledOutlineColour));
    g.drawRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize, outlineThickness);
}

juce::Font XVistapLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return faceFont (fontHeight);
}

void XVistapLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int h = box.getHeight();
    // Leaves a strip as wide as the box is high on each side: a 200 x 40 box gets a label at x 40,
    // 120 wide. The framework uses the space right of the label as the arrow's button area, so
    // changing these bounds moves the arrow too. A box narrower than twice its height gives a
    // negative width, which setBounds treats as 0.
    label.setBounds (h, 0, box.getWidth() - 2 * h, h);
    label.setFont (getComboBoxFont (box));
}

// The label's own font is not consulted, so setting one on a label does not change its size here;
// the label variants override this method to get other sizes.
juce::Font XVistapLookAndFeel::getLabelFont (juce::Label&)
{
    return faceFont (fontHeight);
}
