#pragma once
#include "core/app/XApplicationLookAndFeel.h"
#include "core/app/XLookAndFeelCreators.h"
#include <memory>
#include <vector>

// Stand-in for the UI kit's application look-and-feel: a configurable list of
// installed faces and, per language, three preferred faces with their size
// choice. Like the real one it picks the preferred face on construction.
class FakeLookAndFeel : public XApplicationLookAndFeel
{
public:
    struct Preferred
    {
        juce::String face;
        int sizeChoice = 2;
    };

    // Shared by every fake made after it is set.
    static inline juce::StringArray installedFaces;
    static inline std::vector<Preferred> preferred;   // of the current language, in order

    FakeLookAndFeel();

    bool XsetDefaultFontTypeFaceName (const juce::String& faceName) override;
    void XsetFontSize (int sizeChoice) override;
    bool xpickPerferredFonts() override;
    juce::String XgetCurrentFontFace() const override { return currentFace; }
    int XgetFontSizeChoice() const override { return sizeChoice; }
    const juce::StringArray& XgetInstalledFontNames() const override { return installed; }
    juce::LookAndFeel& XgetLookAndFeel() override { return lookAndFeel; }

    juce::String currentFace;
    int sizeChoice = 1;
    juce::StringArray installed;

    // Registers makers of a fake application look-and-feel and four plain
    // framework look-and-feels; the last application one made is kept in made.
    static void install();
    static void uninstall();
    static inline std::weak_ptr<FakeLookAndFeel> made;
    static inline int madeCount = 0;

private:
    bool pick();
    juce::LookAndFeel_V4 lookAndFeel;
};
