#pragma once
#include "core/app/XApplicationLookAndFeel.h"

// The application look-and-feel: the framework's version-3 look-and-feel with
// a preferred font face per user-interface language and the process-wide font
// size choice (XFontSizes), which scales the fonts of text buttons, pop-up
// menus, the menu bar and combo boxes.
//
// The settings' start-up makes it (it picks its face at once) and keeps it; the
// console installs it as the framework's default look-and-feel. The installed
// faces are read once, when it is made (XInstalledFonts).
class XLookAndFeel : public juce::LookAndFeel_V3,
                     public XApplicationLookAndFeel
{
public:
    // Takes the installed faces, applies size choice 1 and picks the preferred
    // face; without one it logs a warning and keeps the framework's face.
    XLookAndFeel();
    ~XLookAndFeel() override;

    // The first of the current language's three preferred faces that is
    // installed becomes the face, with its size choice; false, nothing
    // changed, when none is installed.
    bool xpickPerferredFonts() override;

    // False, nothing changed, when the face is not installed. Otherwise the
    // face becomes the default sans-serif face; the size choice stays.
    bool XsetDefaultFontTypeFaceName (const juce::String& faceName) override;

    // Stores the choice; 0..5 set the scale of XFontSizes, any other value
    // keeps it; the six heights are recomputed from the scale.
    void XsetFontSize (int sizeChoice) override;

    juce::String XgetFontTypeFaceName() const { return fontTypeFaceName; }
    const juce::StringArray& XgetInstalledFontNames() const override { return installedFontNames; }
    int XgetFontSize() const { return fontSizeChoice; }

    juce::String XgetCurrentFontFace() const override { return XgetFontTypeFaceName(); }
    int XgetFontSizeChoice() const override { return XgetFontSize(); }
    juce::LookAndFeel& XgetLookAndFeel() override { return *this; }

    // --- framework operations, scaled by XFontSizes -------------------------
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    int getMenuBarItemWidth (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    // --- framework drawing, without the outlines that paint nothing --------
    // The framework draws the outline of every editor and label as a list of
    // four rectangles, even in the transparent colour both have by default,
    // and such a fill costs about as much as the text inside. These two draw
    // exactly what the framework draws, but leave out an outline whose colour
    // (after the half alpha of a disabled label) is transparent.
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    juce::StringArray installedFontNames;
    juce::String fontTypeFaceName;
    int fontSizeChoice = 1;

    JUCE_DECLARE_NON_COPYABLE (XLookAndFeel)
};
