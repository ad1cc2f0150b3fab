#pragma once
#include "core/Juce.h"

// The touch-panel look-and-feel: the framework's version-3 look-and-feel with
// a dark colour scheme, rounded blue outlines and 28-point fonts in a face
// picked per language from its own table ("Avenir" first for English). It
// applies no size choice. The settings' start-up makes one of it and of each
// label variant below and keeps them until shutdown.
class XVistapLookAndFeel : public juce::LookAndFeel_V3
{
public:
    // Sets the colour scheme and picks the face of the current language from
    // the installed faces (nothing happens, silently, when none is installed).
    XVistapLookAndFeel();
    ~XVistapLookAndFeel() override;

    juce::String XgetFontTypeFaceName() const { return fontTypeFaceName; }

    static constexpr juce::uint32 outlineColour = 0xff0043ce;
    static constexpr juce::uint32 disabledOutlineColour = 0xff303030;
    static constexpr juce::uint32 darkBlue = 0xff001141;
    static constexpr juce::uint32 midBlue = 0xff002d9c;
    static constexpr juce::uint32 disabledTextColour = 0xff555555;
    static constexpr float cornerSize = 10.0f;
    static constexpr float outlineThickness = 2.0f;
    static constexpr float fontHeight = 28.0f;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

protected:
    // A plain font of the picked face (the framework's sans-serif face while
    // none was picked).
    juce::Font faceFont (float height) const;

private:
    juce::String fontTypeFaceName;

    JUCE_DECLARE_NON_COPYABLE (XVistapLookAndFeel)
};

// Label variants: only the label font differs (28, 24 and 20 points).
class XVistapLargeLabelLookAndFeel : public XVistapLookAndFeel
{
public:
    juce::Font getLabelFont (juce::Label&) override { return faceFont (28.0f); }
};

class XVistapMediumLabelLookAndFeel : public XVistapLookAndFeel
{
public:
    juce::Font getLabelFont (juce::Label&) override { return faceFont (24.0f); }
};

class XVistapSmallLabelLookAndFeel : public XVistapLookAndFeel
{
public:
    juce::Font getLabelFont (juce::Label&) override { return faceFont (20.0f); }
};
