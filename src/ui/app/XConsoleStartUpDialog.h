#pragma once
#include "ui/app/XBaseDialog.h"

// The start-up dialog: four ways to begin (new design project, open project,
// network view, Dante view), "Exit", and a box to switch the dialog off for
// the next runs. Every button first saves DISPLAY_STARTUP = not ticked, then
// ends the dialog with new 1, open 2, network view 3, Dante view 4, exit -1.
// Ticking the box alone saves nothing.
//
// Content 650 x 430. The console sets the header (logo and title) at start-up
// and launches it with its own dialog id. Message thread only.
class XConsoleStartUpDialog : public juce::Component,
                              public XBaseDialog,
                              private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 650;
    static constexpr int XHEIGHT = 430;
    static constexpr int XNUM_CHOICES = 4;
    // The logo is scaled down to fit this box, keeping its proportions.
    static constexpr int XLOGO_MAX_WIDTH = 150;
    static constexpr int XLOGO_MAX_HEIGHT = 50;

    enum XResult { XRESULT_NEW = 1, XRESULT_OPEN = 2, XRESULT_NETWORK_VIEW = 3, XRESULT_DANTE_VIEW = 4, XRESULT_EXIT = -1 };

    static XConsoleStartUpDialog* XgetInstance();
    static XConsoleStartUpDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsoleStartUpDialog();
    ~XConsoleStartUpDialog() override;

    // A non-empty name loads the logo from that embedded resource (a name the
    // lookup does not find keeps the previous logo; data that is no image
    // leaves none); an empty name drops it. The title label shows the title.
    void XsetHeader (const juce::String& logoResourceName, const juce::String& title);

    // The logo's drawn area: fitted into 150 x 50 at (50, 20); empty without a logo.
    juce::Rectangle<int> XgetLogoBounds() const;
    const juce::Image& XgetLogo() const { return logo; }

    juce::Component* XgetContent() override { return this; }

    juce::Label& XgetTitleLabel() { return titleLabel; }
    juce::Label& XgetDescriptionLabel (int index) { return descriptionLabels[index]; }
    juce::Label& XgetChoiceLabel() { return choiceLabel; }
    juce::ToggleButton& XgetCheckBox() { return checkBox; }
    juce::TextButton& XgetChoiceButton (int index) { return choiceButtons[index]; }
    juce::TextButton& XgetExitButton() { return exitButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;

    juce::Image logo;
    juce::Label titleLabel;
    juce::Label descriptionLabels[XNUM_CHOICES];
    juce::Label choiceLabel;
    juce::ToggleButton checkBox;
    juce::TextButton choiceButtons[XNUM_CHOICES];
    juce::TextButton exitButton;

    JUCE_DECLARE_NON_COPYABLE (XConsoleStartUpDialog)
};
