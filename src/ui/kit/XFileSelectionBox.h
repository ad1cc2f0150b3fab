#pragma once
#include "ui/kit/XPropertyInputBox.h"

// Shows a file path (in an editor the user cannot type into) with "Select..."
// and "Clear" buttons below it. "Select..." opens the file chooser of the
// dialog seam in the settings' browse folder for one file (of the filter's
// extension, "*.png" for ".png"; every file without a filter) and reports
// the chosen file's full path when it changed; "Clear" reports the empty text
// on every click. The chooser's folder follows the last choice, also when the
// chosen file is gone (then it is not taken).
class XFileSelectionBox : public XPropertyInputBox,
                          public juce::Button::Listener
{
public:
    static constexpr juce::uint32 enabledColour = 0xffededed;
    static constexpr juce::uint32 disabledColour = 0xff9a9a9a;

    // The button texts are those of the language current now.
    XFileSelectionBox();
    ~XFileSelectionBox() override;

    XPROPERTY_BOX_PLACING (panel)
    void XsetEnabled (bool shouldBeEnabled) override;
    juce::Component* XgetComponent() override { return &panel; }
    void XshowMixedValues() override;

    // The file filter: an extension such as ".png"; empty for any file.
    void XsetAuxText (const juce::String& filter) { fileFilter = filter; }
    const juce::String& XgetAuxText() const { return fileFilter; }

    // Shows a path without reporting it.
    void XsetFileName (const juce::String& text);
    const juce::String& XgetFileName() const { return fileName; }

    juce::TextEditor& XgetPathEditor() { return pathEditor; }
    juce::TextButton& XgetSelectButton() { return selectButton; }
    juce::TextButton& XgetClearButton() { return clearButton; }

    void buttonClicked (juce::Button*) override;

private:
    // Lays the three children out whenever the panel's size changes.
    struct Panel : juce::Component
    {
        explicit Panel (XFileSelectionBox& o) : owner (o) {}
        void resized() override { owner.layOut(); }
        XFileSelectionBox& owner;
    };

    void layOut();
    void selectFile();
    void showFileName() { pathEditor.setText (fileName, false); }

    Panel panel { *this };
    juce::TextEditor pathEditor;
    juce::TextButton selectButton;
    juce::TextButton clearButton;
    juce::String fileName;
    juce::String fileFilter;
};
