#pragma once
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XTextEditor.h"

// "Select Panel Size": the width and height of a control page, from a list of
// named preset sizes or, when the caller allows it, as a custom size typed
// into the two editors. The control panel editor fills it, launches it and
// reads the size when its result arrives:
//
//     auto* d = XAsyncControlPageSizeDialog::XgetInstance();
//     d->XsetPageSizes (w, h, n, names, widths, heights, true);
//     XlaunchDialogWindow (d->XgetContent(), title, false, true, myId);
//     ... on (myId, 0): d->XgetPageSize (w, h);
//
// Ok ends with 0, Cancel with 1 (and the size 0 x 0). The preset lists are the
// caller's, held by reference until the next XsetPageSizes. A typed size is
// taken on Return or focus loss when it is decimal digits only and lies in
// 200..3000; anything else reverts the editor, as Escape does. Content
// 400 x 180. Message thread only.
class XAsyncControlPageSizeDialog : public juce::Component,
                                    public XBaseDialog,
                                    private juce::Button::Listener,
                                    private juce::TextEditor::Listener,
                                    private juce::ComboBox::Listener
{
public:
    static constexpr int XWIDTH = 400;
    static constexpr int XHEIGHT = 180;
    static constexpr int XCUSTOM_ITEM_ID = 10000;
    static constexpr int XMIN_SIZE = 200;
    static constexpr int XMAX_SIZE = 3000;
    static constexpr int XOK_RESULT = 0;
    static constexpr int XCANCEL_RESULT = 1;

    static XAsyncControlPageSizeDialog* XgetInstance();
    static XAsyncControlPageSizeDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XAsyncControlPageSizeDialog();
    ~XAsyncControlPageSizeDialog() override;

    // Stores the size and the lists. When n > 0 or custom sizes are not
    // allowed, the combo box is refilled (non-empty names with ids 1..n, then
    // "Custom Defined Size" with id 10000 when allowed) and the first preset of
    // this size is selected (custom mode off); with none, "Custom Defined
    // Size" with custom mode on when allowed, else nothing selected. With n = 0
    // and custom allowed the combo box is left alone and custom mode is on.
    // The editors then show the size.
    void XsetPageSizes (int width, int height, int n, const juce::StringArray& names,
                        const juce::Array<int>& widths, const juce::Array<int>& heights, bool customAllowed);
    // The current size; 0 x 0 after Cancel.
    void XgetPageSize (int& width, int& height) const;

    bool XisCustomMode() const { return customMode; }

    juce::Label& XgetTitleLabel() { return titleLabel; }
    juce::ComboBox& XgetComboBox() { return comboBox; }
    juce::Label& XgetWidthLabel() { return widthLabel; }
    juce::Label& XgetHeightLabel() { return heightLabel; }
    XTextEditor& XgetWidthEditor() { return widthEditor; }
    XTextEditor& XgetHeightEditor() { return heightEditor; }
    juce::TextButton& XgetOkButton() { return okButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    juce::Component* XgetContent() override { return this; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    void xtakeTypedValue (juce::TextEditor& editor);
    void xshowSize();
    void xsetCustomMode (bool custom);

    juce::Label titleLabel, widthLabel, heightLabel;
    juce::ComboBox comboBox;
    XTextEditor widthEditor, heightEditor;
    juce::TextButton okButton, cancelButton;

    // The caller's lists (not owned), valid between XsetPageSizes and the result.
    int numPresets = 0;
    const juce::StringArray* presetNames = nullptr;
    const juce::Array<int>* presetWidths = nullptr;
    const juce::Array<int>* presetHeights = nullptr;
    int pageWidth = 0, pageHeight = 0;
    bool customMode = false;

    JUCE_DECLARE_NON_COPYABLE (XAsyncControlPageSizeDialog)
};
