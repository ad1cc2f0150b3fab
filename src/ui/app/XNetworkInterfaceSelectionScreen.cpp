/*
 * Fills a combo box with interface names and reports the choice as an id derived from the name's
 * place in the list. XsetInterfaces loads the prompt and the names, and XgetSelectedInterfaceId
 * reads the choice back. XsetLayoutWidth settles height and vertical offset, which resized() then
 * uses to place both controls.
 */
#include "ui/app/XNetworkInterfaceSelectionScreen.h"
#include "text/XLocalisedText.h"
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XFontSizes.h"

namespace
{
    XNetworkInterfaceSelectionScreen* instanceNetworkInterfaceSelectionScreen = nullptr;
}

XNetworkInterfaceSelectionScreen::XNetworkInterfaceSelectionScreen()
{
    setName ("NetworkInterfaceSelectionScreen");
    // The first screen alive holds the pointer; a later one leaves it alone, and the destructor
    // clears it only for its holder.
    if (instanceNetworkInterfaceSelectionScreen == nullptr)
        instanceNetworkInterfaceSelectionScreen = this;

    promptLabel.setJustificationType (juce::Justification::centred);
    promptLabel.setFont (juce::Font (XFontSizes::XgetFontSizes().height15));
    promptLabel.setInterceptsMouseClicks (false, false);
    promptLabel.setColour (juce::Label::textColourId, juce::Colour (XBaseDialog::XTEXT_COLOUR));
    promptLabel.setText (XgetMessageText (27), juce::dontSendNotification);
    addAndMakeVisible (promptLabel);

    comboBox.setJustificationType (juce::Justification::centred);
    comboBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (XBaseDialog::XEDITABLE_FIELD_COLOUR));
    comboBox.setColour (juce::ComboBox::textColourId, juce::Colour (XBaseDialog::XTEXT_COLOUR));
    addAndMakeVisible (comboBox);

    setSize (layoutWidth, layoutHeight);
}

XNetworkInterfaceSelectionScreen::~XNetworkInterfaceSelectionScreen()
{
    if (instanceNetworkInterfaceSelectionScreen == this)
        instanceNetworkInterfaceSelectionScreen = nullptr;
}

XNetworkInterfaceSelectionScreen* XNetworkInterfaceSelectionScreen::XgetInstanceIfExists()
{
    return instanceNetworkInterfaceSelectionScreen;
}

void XNetworkInterfaceSelectionScreen::XsetInterfaces (const juce::String& prompt, const juce::StringArray& interfaces)
{
    comboBox.clear (juce::dontSendNotification);
    int first = 0;
    for (int i = 0; i < interfaces.size(); ++i)
    {
        // Skipped texts still use up their number, so an id minus 1 is the index in the caller's
        // list: { "", "a", "b" } gives ids 2 and 3 and selects 2. Ids start at 1 because JUCE
        // keeps 0 for no selection.
        if (interfaces[i].isEmpty())
            continue;
        comboBox.addItem (interfaces[i], i + 1);
        if (first == 0)
            first = i + 1;
    }
    if (first != 0)
        comboBox.setSelectedId (first, juce::sendNotificationAsync);
    promptLabel.setText (prompt, juce::dontSendNotification);
}

int XNetworkInterfaceSelectionScreen::XgetSelectedInterfaceId() const
{
    return comboBox.getSelectedId();
}

void XNetworkInterfaceSelectionScreen::XsetLayoutWidth (int width)
{
    layoutWidth = width;
    const int available = XgetAvailableHeight();

    if (available > XNEEDED_HEIGHT)
    {
        layoutHeight = available;
        verticalOffset = (available - XNEEDED_HEIGHT) / 2;
    }
    else
    {
        layoutHeight = XNEEDED_HEIGHT;
        verticalOffset = 0;
    }
    setSize (width, layoutHeight);
    // setSize calls resized() only when the size changes, but the offset can change alone: from
    // the initial 460 x 250, width 460 with 250 available keeps the size and moves the offset from
    // 0 to 37.
    resized();
}

void XNetworkInterfaceSelectionScreen::resized()
{
    const int w = getWidth();
    // A width of 460 gives x = 5 and a combo box 350 wide at 55; a width of 300 gives x = 0 and
    // one 200 wide at 50.
    const int column = w > 450 ? 450 : w;
    const int x = w > 450 ? (w - 450) / 2 : 0;
    promptLabel.setBounds (x, verticalOffset + 20, column, 90);
    comboBox.setBounds (x + 50, verticalOffset + 130, column - 100, 25);
}
