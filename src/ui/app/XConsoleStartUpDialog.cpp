/*
 * Offers the ways to begin a session and reports the chosen one as the dialog result. The
 * constructor builds the fixed texts and buttons, while XsetHeader supplies the logo and title
 * separately and can be called again at any time. All buttons arrive in buttonClicked, which maps
 * the button to a result, saves the start-up setting and only then ends the dialog. The separator
 * lines in paint and the positions in resized are fixed numbers that have to be changed together.
 */
#include "ui/app/XConsoleStartUpDialog.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XFontSizes.h"

namespace
{
    XConsoleStartUpDialog* instanceConsoleStartUpDialog = nullptr;

    // The results of the four choice buttons, top to bottom.
    constexpr int choiceResults[XConsoleStartUpDialog::XNUM_CHOICES] {
        XConsoleStartUpDialog::XRESULT_NEW, XConsoleStartUpDialog::XRESULT_OPEN,
        XConsoleStartUpDialog::XRESULT_NETWORK_VIEW, XConsoleStartUpDialog::XRESULT_DANTE_VIEW
    };

    void prepareLabelConsoleStartUpDialog (juce::Label& label, float fontHeight)
    {
        label.setFont (juce::Font (fontHeight));
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::centredLeft);
        label.setColour (juce::Label::textColourId, juce::Colour (XBaseDialog::XTEXT_COLOUR));
    }
}

XConsoleStartUpDialog* XConsoleStartUpDialog::XgetInstance()
{
    if (instanceConsoleStartUpDialog == nullptr)
        instanceConsoleStartUpDialog = new XConsoleStartUpDialog();
    return instanceConsoleStartUpDialog;
}

XConsoleStartUpDialog* XConsoleStartUpDialog::XgetInstanceIfExists()
{
    return instanceConsoleStartUpDialog;
}

void XConsoleStartUpDialog::XdeleteInstance()
{
    delete instanceConsoleStartUpDialog;
    instanceConsoleStartUpDialog = nullptr;
}

XConsoleStartUpDialog::XConsoleStartUpDialog()
{
    setName ("StartUpDialog");
    const auto& fonts = XFontSizes::XgetFontSizes();

    prepareLabelConsoleStartUpDialog (titleLabel, fonts.height30);
    addAndMakeVisible (titleLabel);

    // Button texts use ids 515 to 518 and descriptions 520 to 523. Id 519 between them belongs to
    // the check box label, so a fifth choice would collide with it and needs different ids.
    for (int i = 0; i < XNUM_CHOICES; ++i)
    {
        prepareLabelConsoleStartUpDialog (descriptionLabels[i], fonts.height18);
        descriptionLabels[i].setText (XgetUIText (520 + i), juce::dontSendNotification);
        addAndMakeVisible (descriptionLabels[i]);

        choiceButtons[i].setButtonText (XgetUIText (515 + i));
        choiceButtons[i].addListener (this);
        addAndMakeVisible (choiceButtons[i]);
    }

    prepareLabelConsoleStartUpDialog (choiceLabel, fonts.height15);
    choiceLabel.setText (XgetUIText (519), juce::dontSendNotification);
    addAndMakeVisible (choiceLabel);

    checkBox.addListener (this);
    addAndMakeVisible (checkBox);

    exitButton.setButtonText (XgetUIText (14));
    exitButton.addListener (this);
    addAndMakeVisible (exitButton);

    // Comes last because it triggers resized, which lays out the children prepared above.
    setSize (XWIDTH, XHEIGHT);
}

XConsoleStartUpDialog::~XConsoleStartUpDialog() = default;

void XConsoleStartUpDialog::XsetHeader (const juce::String& logoResourceName, const juce::String& title)
{
    if (logoResourceName.isEmpty())
    {
        logo = {};
    }
    else
    {
        int size = 0;
        if (const char* data = XResources::XgetNamedResource (logoResourceName, size); data != nullptr && size > 0)
            logo = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }
    titleLabel.setText (title, juce::dontSendNotification);
    // The logo is drawn by paint and is no child component, so a change of it needs an explicit
    // repaint.
    repaint();
}

// Limits the width first, then the height; the second step only shrinks further, so both limits
// hold. A 300 x 200 logo becomes 150 x 100 and then 75 x 50. Smaller logos keep their size.
// Integer division can reduce a very flat logo to height 0, for example 1000 x 2, and paint then
// skips it.
juce::Rectangle<int> XConsoleStartUpDialog::XgetLogoBounds() const
{
    if (! logo.isValid() || logo.getWidth() <= 0 || logo.getHeight() <= 0)
        return {};

    int w = logo.getWidth();
    int h = logo.getHeight();
    if (w > XLOGO_MAX_WIDTH)
    {
        h = h * XLOGO_MAX_WIDTH / w;
        w = XLOGO_MAX_WIDTH;
    }
    if (h > XLOGO_MAX_HEIGHT)
    {
        w = w * XLOGO_MAX_HEIGHT / h;
        h = XLOGO_MAX_HEIGHT;
    }
    return { 50, 20, w, h };
}

void XConsoleStartUpDialog::resized()
{
    const int w = getWidth();
    titleLabel.setBounds (220, 20, w - 270, 50);
    // Rows start at y = 95, 170, 245 and 320 and are 30 high; the grey lines that paint draws at
    // 145, 220 and 295 fall in the gaps between them.
    for (int i = 0; i < XNUM_CHOICES; ++i)
    {
        descriptionLabels[i].setBounds (220, 95 + 75 * i, w - 270, 30);
        choiceButtons[i].setBounds (50, 95 + 75 * i, 150, 30);
    }
    checkBox.setBounds (10, 395, 30, 30);
    // Starts inside the 30 pixel wide check box area; the label ignores the mouse, so clicks there
    // still reach the box.
    choiceLabel.setBounds (30, 395, w - 270, 30);
    exitButton.setBounds (w - 90, 395, 80, 25);
}

void XConsoleStartUpDialog::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));

    // Stretching doesn't distort the logo, since the bounds were already computed from its
    // proportions.
    if (const auto bounds = XgetLogoBounds(); ! bounds.isEmpty())
        g.drawImage (logo, bounds.toFloat(), juce::RectanglePlacement::stretchToFit);

    g.setColour (juce::Colour (0xff000000));
    for (int y : { 80, 385 })
        g.drawHorizontalLine (y, 10.0f, (float) (w - 10));

    g.setColour (juce::Colour (0xff808080));
    for (int y : { 145, 220, 295 })
        g.drawHorizontalLine (y, 50.0f, (float) (w - 50));
}

void XConsoleStartUpDialog::buttonClicked (juce::Button* button)
{
    // The box itself changes nothing until a button is pressed.
    if (button == &checkBox)
        return;

    // XRESULT_EXIT also serves as "no choice matched", so the check after the loop has to tell the
    // exit button from an unknown one.
    int result = XRESULT_EXIT;
    for (int i = 0; i < XNUM_CHOICES; ++i)
        if (button == &choiceButtons[i])
            result = choiceResults[i];
    if (result == XRESULT_EXIT && button != &exitButton)
        return;

    // Saved for every button, Exit included, and before XfinishDialog, so the setting is already
    // stored when the result is delivered.
    auto& settings = XSystemSettings::XgetSystemSettings();
    settings.displayStartup = ! checkBox.getToggleState();
    settings.modified = true;
    XSystemSettings::XsaveSystemSettings();

    XfinishDialog (result);
}
