/*
 * Lets the user pick a control page size from presets or type it, and keeps the answer as one
 * stored width and height. XsetPageSizes seeds that pair and chooses the mode. Afterwards a preset
 * choice, Return or focus loss may change it, and each of these ends by writing the stored numbers
 * back to the editors. Custom mode decides whether the editors accept typing. Call XsetPageSizes
 * before each showing, because the instance is shared and Cancel leaves 0 x 0 behind.
 */
#include "ui/app/XAsyncControlPageSizeDialog.h"
#include "text/XLocalisedText.h"

namespace
{
    XAsyncControlPageSizeDialog* instanceAsyncControlPageSizeDialog = nullptr;

    // Ids passed to XgetUIText. All but kCustom are looked up in the constructor, so an existing
    // instance keeps those texts until it is deleted.
    constexpr int kTitleAsyncControlPageSizeDialog = 423;
    constexpr int kCustom = 424;
    constexpr int kWidth = 118;
    constexpr int kHeight = 119;
    constexpr int kOkAsyncControlPageSizeDialog = 79;
    constexpr int kCancelAsyncControlPageSizeDialog = 80;
}

XAsyncControlPageSizeDialog* XAsyncControlPageSizeDialog::XgetInstance()
{
    if (instanceAsyncControlPageSizeDialog == nullptr)
        instanceAsyncControlPageSizeDialog = new XAsyncControlPageSizeDialog();
    return instanceAsyncControlPageSizeDialog;
}

XAsyncControlPageSizeDialog* XAsyncControlPageSizeDialog::XgetInstanceIfExists()
{
    return instanceAsyncControlPageSizeDialog;
}

void XAsyncControlPageSizeDialog::XdeleteInstance()
{
    // The pointer is cleared before the destructor runs, so XgetInstanceIfExists already answers
    // null during the deletion.
    delete std::exchange (instanceAsyncControlPageSizeDialog, nullptr);
}

XAsyncControlPageSizeDialog::XAsyncControlPageSizeDialog()
    : widthEditor ("PageWidth"), heightEditor ("PageHeight"), okButton (XgetUIText (kOkAsyncControlPageSizeDialog)), cancelButton (XgetUIText (kCancelAsyncControlPageSizeDialog))
{
    setName ("ControlPageSizeDialog");
    titleLabel.setText (XgetUIText (kTitleAsyncControlPageSizeDialog), juce::dontSendNotification);
    titleLabel.setFont (juce::Font (XgetStandardFontHeight()));
    widthLabel.setText (XgetUIText (kWidth), juce::dontSendNotification);
    heightLabel.setText (XgetUIText (kHeight), juce::dontSendNotification);
    for (auto* label : { &titleLabel, &widthLabel, &heightLabel })
    {
        label->setColour (juce::Label::textColourId, juce::Colour (XTEXT_COLOUR));
        addAndMakeVisible (label);
    }
    comboBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (XEDITABLE_FIELD_COLOUR));
    comboBox.addListener (this);
    addAndMakeVisible (comboBox);
    for (auto* editor : { &widthEditor, &heightEditor })
    {
        // No length limit and no character filter: any text can be typed, and xtakeTypedValue does
        // the checking.
        editor->setInputRestrictions (0);
        editor->addListener (this);
        addAndMakeVisible (editor);
    }
    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    xsetCustomMode (false);
    setSize (XWIDTH, XHEIGHT);
}

XAsyncControlPageSizeDialog::~XAsyncControlPageSizeDialog()
{
    comboBox.removeListener (this);
    widthEditor.removeListener (this);
    heightEditor.removeListener (this);
}

void XAsyncControlPageSizeDialog::XsetPageSizes (int width, int height, int n, const juce::StringArray& names,
                                                 const juce::Array<int>& widths, const juce::Array<int>& heights,
                                                 bool customAllowed)
{
    pageWidth = width;
    pageHeight = height;
    // A count beyond the lists is cut to what they hold.
    numPresets = juce::jmax (0, juce::jmin (n, names.size(), widths.size(), heights.size()));
    presetNames = &names;
    // comboBoxChanged reads both lists later through these pointers, so the caller must keep them
    // alive and in the same order while the dialog is in use.
    presetWidths = &widths;
    presetHeights = &heights;

    // The test uses n, not numPresets: with n = 3 and empty lists the combo box is still cleared,
    // and holds just the custom item if that is allowed.
    if (n > 0 || ! customAllowed)
    {
        comboBox.clear (juce::dontSendNotification);
        // The id is the list position + 1, since JUCE reserves id 0 for no selection. Names "A",
        // "", "C" give the ids 1 and 3, so id - 1 still finds the right width and height.
        for (int i = 0; i < numPresets; ++i)
            if (names[i].isNotEmpty())
                comboBox.addItem (names[i], i + 1);
        if (customAllowed)
            comboBox.addItem (XgetUIText (kCustom), XCUSTOM_ITEM_ID);

        int match = -1;
        // The loop stops at the first match, so of two presets with equal sizes the earlier one is
        // selected.
        for (int i = 0; i < numPresets && match < 0; ++i)
            if (widths[i] == width && heights[i] == height)
                match = i;
        if (match >= 0)
        {
            // Without a notification comboBoxChanged does not run, so each branch here sets the
            // custom mode itself.
            comboBox.setSelectedId (match + 1, juce::dontSendNotification);
            xsetCustomMode (false);
        }
        else if (customAllowed)
        {
            comboBox.setSelectedId (XCUSTOM_ITEM_ID, juce::dontSendNotification);
            xsetCustomMode (true);
        }
        else
        {
            // Id 0 deselects. The size passed in stays stored and shown, read-only, until a preset
            // is chosen.
            comboBox.setSelectedId (0, juce::dontSendNotification);
            xsetCustomMode (false);
        }
    }
    else
        xsetCustomMode (true);
    xshowSize();
}

void XAsyncControlPageSizeDialog::XgetPageSize (int& width, int& height) const
{
    width = pageWidth;
    height = pageHeight;
}

void XAsyncControlPageSizeDialog::xsetCustomMode (bool custom)
{
    customMode = custom;
    const auto colour = juce::Colour (custom ? XEDITABLE_FIELD_COLOUR : XREADONLY_FIELD_COLOUR);
    for (auto* editor : { &widthEditor, &heightEditor })
    {
        editor->setEnabled (custom);
        editor->setColour (juce::TextEditor::backgroundColourId, colour);
        editor->repaint();
    }
}

void XAsyncControlPageSizeDialog::xshowSize()
{
    widthEditor.setText (juce::String (pageWidth), false);
    heightEditor.setText (juce::String (pageHeight), false);
}

void XAsyncControlPageSizeDialog::comboBoxChanged (juce::ComboBox*)
{
    // Switching to custom keeps the last size as the starting point for typing. An id that is
    // neither custom nor within 1..numPresets, such as 0 for no selection, changes neither size
    // nor mode.
    const int id = comboBox.getSelectedId();
    if (id == XCUSTOM_ITEM_ID)
        xsetCustomMode (true);
    else if (id >= 1 && id <= numPresets && presetWidths != nullptr && presetHeights != nullptr)
    {
        pageWidth = (*presetWidths)[id - 1];
        pageHeight = (*presetHeights)[id - 1];
        xsetCustomMode (false);
    }
    xshowSize();
}

// Stores the typed number if it is valid, then rewrites the editor from the stored value in either
// case. "0800" becomes 800 and is shown as "800"; "3001" and "12000" are refused and the old
// number returns. A focus loss after Return is harmless, as the editor then already holds the
// stored value.
void XAsyncControlPageSizeDialog::xtakeTypedValue (juce::TextEditor& editor)
{
    const auto text = editor.getText();
    // Leading zeros are dropped first, so a long run of digits cannot overflow.
    const auto digits = text.trimCharactersAtStart ("0");
    if (text.isNotEmpty() && text.containsOnly ("0123456789") && digits.length() <= 4)
    {
        const int value = digits.getIntValue();
        // The conditional yields the member itself, so the assignment goes to pageWidth for the
        // width editor and to pageHeight for the other one.
        if (value >= XMIN_SIZE && value <= XMAX_SIZE)
            (&editor == &widthEditor ? pageWidth : pageHeight) = value;
    }
    editor.setText (juce::String (&editor == &widthEditor ? pageWidth : pageHeight), false);
}

void XAsyncControlPageSizeDialog::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    xtakeTypedValue (editor);
}

void XAsyncControlPageSizeDialog::textEditorFocusLost (juce::TextEditor& editor)
{
    xtakeTypedValue (editor);
}

void XAsyncControlPageSizeDialog::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    editor.setText (juce::String (&editor == &widthEditor ? pageWidth : pageHeight), false);
}

void XAsyncControlPageSizeDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XfinishDialog (XOK_RESULT);
    else if (button == &cancelButton)
    {
        // The size is zeroed before finishing, because without a dialog window XfinishDialog calls
        // the listeners at once and they may read it.
        pageWidth = 0;
        pageHeight = 0;
        XfinishDialog (XCANCEL_RESULT);
    }
}

void XAsyncControlPageSizeDialog::resized()
{
    // At the width 400, c is 340, x is 30 and q is 85, so the four fields start at 30, 115, 200
    // and 285. The buttons span 90..160 and 240..310, symmetric about the centre.
    const int w = getWidth();
    const int h = getHeight();
    const int c = juce::jmin (400, w - 60);
    const int x = (w - c) / 2;
    const int q = c / 4;
    titleLabel.setBounds (x, 20, c, 20);
    comboBox.setBounds (x, 45, c, 20);
    widthLabel.setBounds (x, 85, q, 20);
    widthEditor.setBounds (x + q, 85, q, 20);
    heightLabel.setBounds (x + 2 * q, 85, q, 20);
    heightEditor.setBounds (x + 3 * q, 85, q, 20);
    okButton.setBounds (w / 2 - 110, h - 40, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    cancelButton.setBounds (w / 2 + 40, h - 40, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XAsyncControlPageSizeDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
    g.setColour (juce::Colour (XTEXT_COLOUR));
    g.drawRect (getLocalBounds(), 1);
}
