#pragma once
#include "core/Juce.h"

// What the settings record needs of the application look-and-feel (the UI kit's
// XLookAndFeel implements it): its font face and size choice for the current
// language, and the installed font faces.
class XApplicationLookAndFeel
{
public:
    virtual ~XApplicationLookAndFeel() = default;

    // Switches the default face for the current language; false when the face
    // is not installed.
    virtual bool XsetDefaultFontTypeFaceName (const juce::String& faceName) = 0;
    // Stores the size choice (0..5) and applies its scale.
    virtual void XsetFontSize (int sizeChoice) = 0;
    // Tries the current language's preferred faces; true when one was taken.
    virtual bool xpickPerferredFonts() = 0;

    virtual juce::String XgetCurrentFontFace() const = 0;
    virtual int XgetFontSizeChoice() const = 0;
    virtual const juce::StringArray& XgetInstalledFontNames() const = 0;

    // The framework look-and-feel object to install.
    virtual juce::LookAndFeel& XgetLookAndFeel() = 0;
};
