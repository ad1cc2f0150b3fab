#pragma once
#include "ui/app/XBaseDialog.h"

// A choice from a list: a prompt, a combo box, Ok (result 0) and Cancel
// (result 1). The caller fills it, launches it with its own dialog id and
// reads the selected index when its result arrives:
//
//     auto* d = XAsyncUserSelectionDialog::XgetInstance();
//     d->XsetChoices (prompt, choices);
//     XaddModalDialogResultListener (this);
//     XlaunchDialogWindow (d->XgetContent(), title, false, true, myId);
//     ... on (myId, 0): d->XgetSelectedIndex()
//
// Content 400 x 200. Message thread only.
class XAsyncUserSelectionDialog : public juce::Component,
                                  public XBaseDialog,
                                  private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 400;
    static constexpr int XHEIGHT = 200;
    static constexpr int XROW_HEIGHT = 25;

    static XAsyncUserSelectionDialog* XgetInstance();
    static XAsyncUserSelectionDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XAsyncUserSelectionDialog();
    ~XAsyncUserSelectionDialog() override;

    // Sets the prompt and fills the combo box with every non-empty choice,
    // item id = its position in the list + 1 (an empty choice is skipped and
    // its id unused). A non-empty list selects the first added item (index 0).
    void XsetChoices (const juce::String& prompt, const juce::StringArray& choices);

    // The combo box's position of the item chosen with Ok (0-based among the
    // added items), or -1.
    int XgetSelectedIndex() const { return selectedIndex; }

    juce::Component* XgetContent() override { return this; }

    juce::Label& XgetPromptLabel() { return promptLabel; }
    juce::ComboBox& XgetComboBox() { return comboBox; }
    juce::TextButton& XgetOkButton() { return okButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;

    juce::Label promptLabel;
    juce::ComboBox comboBox;
    juce::TextButton okButton;
    juce::TextButton cancelButton;
    int selectedIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (XAsyncUserSelectionDialog)
};
