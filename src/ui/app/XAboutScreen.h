#pragma once
#include "ui/kit/XWorkAreaWindow.h"

// The screen of the About dialog: a logo scaled to the column, a title line
// and a second line, centred in the height of its parent (or of the monitor
// area without one). With w the width: column c = min(270, w - 20) at
// x = (w - c) / 2; logo height s = logo height * c / logo width (0 without a
// logo); needed height 85 + s; the logo at (x, offset + 10, c, s), the title
// at (x, offset + s + 20, c, 25), the second line at (x, offset + s + 55, c, 20).
// Message thread only.
class XAboutScreen : public XWorkAreaWindow
{
public:
    static constexpr int XINITIAL_WIDTH = 250;
    static constexpr int XINITIAL_HEIGHT = 300;

    XAboutScreen();
    ~XAboutScreen() override;

    // A non-empty name loads the logo from the embedded resource of that name
    // (a name not found keeps the previous logo; data that is no image leaves
    // none); an empty name drops the logo. Then both texts are set and the
    // screen is laid out.
    void XsetAboutContent (const juce::String& logoResourceName, const juce::String& title,
                           const juce::String& secondText);

    // Stores the width, recomputes the layout height and takes width x height.
    void XsetLayoutWidth (int width);

    int XgetLayoutWidth() const { return layoutWidth; }
    int XgetLayoutHeight() const { return layoutHeight; }
    int XgetVerticalOffset() const { return verticalOffset; }
    // Where the logo is drawn (empty without a logo).
    juce::Rectangle<int> XgetLogoBounds() const { return logoBounds; }
    const juce::Image& XgetLogo() const { return logo; }
    juce::Label& XgetTitleLabel() { return titleLabel; }
    juce::Label& XgetSecondLabel() { return secondLabel; }

    void paint (juce::Graphics& g) override;

private:
    void xlayout();

    juce::Image logo;
    juce::Label titleLabel;
    juce::Label secondLabel;
    int layoutWidth = XINITIAL_WIDTH;
    int layoutHeight = XINITIAL_HEIGHT;
    int verticalOffset = 0;
    juce::Rectangle<int> logoBounds;

    JUCE_DECLARE_NON_COPYABLE (XAboutScreen)
};
