/*
 * Setting the content loads the logo, fills the two labels and runs the layout, whose results
 * paint then uses. The layout starts from one width: it scales the logo to the column, centres the
 * block when there is height to spare and resizes the component. A changed logo therefore needs a
 * new layout before it is drawn in the right place.
 */
#include "ui/app/XAboutScreen.h"
#include "core/app/XResources.h"
#include "ui/app/XBaseDialog.h"

XAboutScreen::XAboutScreen()
{
    setName ("AboutScreen");
    for (auto* label : { &titleLabel, &secondLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        label->setColour (juce::Label::textColourId, juce::Colour (XBaseDialog::XTEXT_COLOUR));
        addAndMakeVisible (*label);
    }
    titleLabel.setFont (juce::Font (XBaseDialog::XgetStandardFontHeight()));
    secondLabel.setFont (juce::Font (XBaseDialog::XgetSmallestFontHeight()));
    setSize (XINITIAL_WIDTH, XINITIAL_HEIGHT);
}

XAboutScreen::~XAboutScreen() = default;

void XAboutScreen::XsetAboutContent (const juce::String& logoResourceName, const juce::String& title,
                                     const juce::String& secondText)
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
    secondLabel.setText (secondText, juce::dontSendNotification);
    // Runs again at the unchanged width, since another logo can change the height needed.
    XsetLayoutWidth (layoutWidth);
}

void XAboutScreen::XsetLayoutWidth (int width)
{
    layoutWidth = width;
    const int c = juce::jmin (270, width - 20);
    // Multiplying first keeps the integer division useful: at width 250 the column is 230, and a
    // 460 x 100 logo gets 100 * 230 / 460 = 50, where 100 / 460 would give 0.
    const int s = (logo.isValid() && logo.getWidth() > 0 && logo.getHeight() > 0)
                      ? logo.getHeight() * c / logo.getWidth() : 0;
    const int needed = 85 + s;

    const int available = XgetAvailableHeight();

    // With 300 available and 135 needed, the block starts 165 / 2 = 82 down; with less room it
    // starts at 0 and the screen takes the needed height.
    if (available > needed)
    {
        layoutHeight = available;
        verticalOffset = (available - needed) / 2;
    }
    else
    {
        layoutHeight = needed;
        verticalOffset = 0;
    }

    const int x = (width - c) / 2;
    logoBounds = s > 0 ? juce::Rectangle<int> (x, verticalOffset + 10, c, s) : juce::Rectangle<int>();
    titleLabel.setBounds (x, verticalOffset + s + 20, c, 25);
    secondLabel.setBounds (x, verticalOffset + s + 55, c, 20);
    setSize (width, layoutHeight);
}

void XAboutScreen::paint (juce::Graphics& g)
{
    XWorkAreaWindow::paint (g);
    if (logo.isValid() && ! logoBounds.isEmpty())
        g.drawImage (logo, logoBounds.toFloat(), juce::RectanglePlacement::stretchToFit);
}
