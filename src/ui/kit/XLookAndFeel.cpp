/*
 * Picks a font face for the current language and turns a size choice into a scale that the font
 * overrides multiply into their heights. Face and size meet in xpickPerferredFonts, which the
 * constructor runs once the installed names are in place; XsetDefaultFontTypeFaceName changes the
 * face alone and XsetFontSize the size alone. The scale lives in the shared XFontSizes object, so
 * a size change here also reaches other code that reads those heights. The two drawing overrides
 * hand over to the framework unless an outline would be transparent.
 */
#include "ui/kit/XLookAndFeel.h"
#include "core/app/XLog.h"
#include "core/app/XSystemSettings.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XFontSizes.h"
#include "ui/kit/XInstalledFonts.h"

namespace
{
    int currentLanguage()
    {
        return XSystemSettings::XgetSystemSettings().XgetLanguageIndex();
    }
}

XLookAndFeel::XLookAndFeel()
    : installedFontNames (XInstalledFonts::XgetInstalledFaceNames())
{
    // Runs before the pick so that the shared heights match a known choice even when no preferred
    // face is installed; a successful pick then replaces it with its own size level.
    XsetFontSize (1);
    if (! xpickPerferredFonts())
        XUtilityLog::XwriteLog (XUtilityLog::XLOG_WARNING,
                                "XLookAndFeel::XLookAndFeel: Preferred font not found. Use system default font");
}

XLookAndFeel::~XLookAndFeel() = default;

bool XLookAndFeel::xpickPerferredFonts()
{
    const int language = currentLanguage();
    // The candidate is an index into the language's row of the preferred fonts, and a negative one
    // means no match. Returning on it before the first assignment leaves face and size untouched.
    const int candidate = XpickApplicationFontCandidate (language, installedFontNames);
    if (candidate < 0)
        return false;

    const auto& preferred = XgetApplicationPreferredFonts()[language][candidate];
    const juce::String face (preferred.faceName);
    XUtilityLog::XwriteLogString (XUtilityLog::XLOG_INFO,
                                  "XLookAndFeel::xpickPerferredFonts: Pick preferred font for language :"
                                      + juce::String (language) + " Font name :" + face);
    fontTypeFaceName = face;
    // Goes through XsetFontSize instead of setting the field, so the stored choice and the shared
    // heights stay in step.
    XsetFontSize (preferred.sizeLevel);
    setDefaultSansSerifTypefaceName (face);
    return true;
}

bool XLookAndFeel::XsetDefaultFontTypeFaceName (const juce::String& faceName)
{
    if (! installedFontNames.contains (faceName))
        return false;

    XUtilityLog::XwriteLogString (XUtilityLog::XLOG_INFO,
                                  "XLookAndFeel::XsetDefaultFontTypeFaceName: Switching font for language :"
                                      + juce::String (currentLanguage()) + " Font name :" + faceName);
    fontTypeFaceName = faceName;
    setDefaultSansSerifTypefaceName (faceName);
    return true;
}

void XLookAndFeel::XsetFontSize (int sizeChoice)
{
    fontSizeChoice = sizeChoice;
    auto& sizes = XFontSizes::XgetFontSizes();
    // Starts from the present scale, so a choice that XgetScaleOfChoice does not know leaves it as
    // it was. The choice itself is stored all the same.
    float scale = sizes.scale;
    XFontSizes::XgetScaleOfChoice (sizeChoice, scale);
    sizes.XapplyScale (scale);
}

juce::Font XLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The scaled height is cut to whole points before the factor.
    const auto scaled = (float) (int) ((float) buttonHeight * XgetFontScale());
    // With height 21 and scale 1.1 the product 23.1 is cut to 23, giving 13.8 points. From a
    // scaled height of 25 upwards the limit of 15 applies.
    return juce::Font (juce::jmin (15.0f, scaled * 0.6f));
}

juce::Font XLookAndFeel::getPopupMenuFont()
{
    return juce::Font (17.0f * XgetFontScale());
}

juce::Font XLookAndFeel::getMenuBarFont (juce::MenuBarComponent& bar, int, const juce::String&)
{
    return juce::Font ((float) bar.getHeight() * 0.7f * XgetFontScale());
}

int XLookAndFeel::getMenuBarItemWidth (juce::MenuBarComponent& bar, int itemIndex, const juce::String& itemText)
{
    // Measures with the same font that getMenuBarFont supplies for drawing, so the width follows
    // the scale. The bar's height serves as padding: in a bar 24 high, a text 30.2 wide gives 31 +
    // 24 = 55, while one 10 wide gives 34 and is raised to 40.
    const auto textWidth = getMenuBarFont (bar, itemIndex, itemText).getStringWidthFloat (itemText);
    return juce::jmax (40, (int) std::ceil (textWidth) + bar.getHeight());
}

juce::Font XLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return juce::Font ((float) box.getHeight() * 0.8f * XgetFontScale());
}

void XLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! editor.isEnabled())
        return;
    // A read-only editor counts as unfocused here, so the colour tested is its plain outline
    // colour even while it holds the keyboard focus.
    const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    const auto outline = editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId
                                                    : juce::TextEditor::outlineColourId);
    if (outline.isTransparent())
        return;
    LookAndFeel_V3::drawTextEditorOutline (g, width, height, editor);
}

void XLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // While the label is edited the framework outlines it in the context's
    // colour when disabled; that case, and a visible outline, are its own.
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    if (label.isBeingEdited()
        || ! label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha).isTransparent())
    {
        LookAndFeel_V3::drawLabel (g, label);
        return;
    }

    // The background keeps its full alpha in a disabled label; the text alone is drawn at half.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const juce::Font font (getLabelFont (label));
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (font);

    // The line limit is the number of whole font heights that fit: an area 40 high with a font of
    // 15 allows 2 lines. An area lower than the font still gets one line.
    const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());
}
