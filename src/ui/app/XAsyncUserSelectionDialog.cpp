/*
 * Offers a list of choices in a combo box and reports the position of the one confirmed.
 * XsetChoices fills the shared instance, and the index is read from the combo box when Ok is
 * pressed, not while the user browses. Network-view tiles use the same instance through two
 * functions registered during static initialisation.
 */
#include "ui/app/XAsyncUserSelectionDialog.h"
#include "text/XLocalisedText.h"
#include "ui/app/XSmallDialogLayout.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XAsyncUserSelectionDialog* instanceAsyncUserSelectionDialog = nullptr;

    // The network-view tiles' serial-port choice reaches the dialog through here.
    juce::Component* fillForTile (const juce::String& prompt, const juce::StringArray& choices)
    {
        auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
        dialog->XsetChoices (prompt, choices);
        return dialog->XgetContent();
    }

    int selectedIndexForTile()
    {
        // Asking for the index does not create a dialog; without one the answer is -1, the same as
        // after Cancel.
        auto* dialog = XAsyncUserSelectionDialog::XgetInstanceIfExists();
        return dialog != nullptr ? dialog->XgetSelectedIndex() : -1;
    }

    // Initialised for the side effect of registering. Only function addresses are passed, so the
    // dialog itself is not built until fillForTile or another caller asks for it.
    const bool registeredAsyncUserSelectionDialog = XregisterNVSelectionDialog ({ &fillForTile, &selectedIndexForTile });
}

XAsyncUserSelectionDialog* XAsyncUserSelectionDialog::XgetInstance()
{
    if (instanceAsyncUserSelectionDialog == nullptr)
        instanceAsyncUserSelectionDialog = new XAsyncUserSelectionDialog();
    return instanceAsyncUserSelectionDialog;
}

XAsyncUserSelectionDialog* XAsyncUserSelectionDialog::XgetInstanceIfExists()
{
    return instanceAsyncUserSelectionDialog;
}

void XAsyncUserSelectionDialog::XdeleteInstance()
{
    delete instanceAsyncUserSelectionDialog;
    instanceAsyncUserSelectionDialog = nullptr;
}

XAsyncUserSelectionDialog::XAsyncUserSelectionDialog()
    : okButton (XgetUIText (79)), cancelButton (XgetUIText (80))
{
    setName ("UserSelectionDialog");
    promptLabel.setJustificationType (juce::Justification::centredLeft);
    promptLabel.setFont (juce::Font (XgetStandardFontHeight()));
    promptLabel.setColour (juce::Label::textColourId, juce::Colour (XTEXT_COLOUR));
    addAndMakeVisible (promptLabel);

    comboBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (XEDITABLE_FIELD_COLOUR));
    addAndMakeVisible (comboBox);

    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);

    setSize (XWIDTH, XHEIGHT);
}

XAsyncUserSelectionDialog::~XAsyncUserSelectionDialog() = default;

void XAsyncUserSelectionDialog::XsetChoices (const juce::String& prompt, const juce::StringArray& choices)
{
    promptLabel.setText (prompt, juce::dontSendNotification);
    comboBox.clear (juce::dontSendNotification);
    // Skipped choices shift the later positions: for "", "COM3" the one item has id 2 but position
    // 0, and Ok reports 0.
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].isNotEmpty())
            comboBox.addItem (choices[i], i + 1);

    if (choices.isEmpty())
    {
        selectedIndex = -1;
        return;
    }
    // Set directly because this class does not listen to the combo box; until a button is pressed
    // the index reads 0.
    selectedIndex = 0;
    comboBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
}

void XAsyncUserSelectionDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // With nothing selected, as after an empty list, this gives -1 although the result is
        // still 0.
        selectedIndex = comboBox.getSelectedItemIndex();
        XfinishDialog (0);
        return;
    }
    selectedIndex = -1;
    XfinishDialog (1);
}

void XAsyncUserSelectionDialog::resized()
{
    const auto layout = XSmallDialogLayout::XcomputeLayout (getWidth(), getHeight(), XROW_HEIGHT);
    promptLabel.setBounds (layout.prompt);
    comboBox.setBounds (layout.field);
    okButton.setBounds (layout.ok);
    cancelButton.setBounds (layout.cancel);
}

void XAsyncUserSelectionDialog::paint (juce::Graphics& g)
{
    XSmallDialogLayout::XpaintBackground (g, getWidth(), getHeight());
}
