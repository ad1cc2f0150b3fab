#pragma once
#include "ui/kit/XWorkAreaWindow.h"

// The screen of the interface selection dialog: a prompt and a combo box of
// the local interfaces. The content needs 175 pixels; in a parent (or, without
// one, a monitor area) at least 176 high the screen takes that height and
// centres the content, otherwise it is 175 high. With w the width, the column
// is 450 wide at (w - 450) / 2 when w > 450, else w wide at 0; the prompt at
// (x, offset + 20, column, 90), the combo box at (x + 50, offset + 130,
// column - 100, 25). Message thread only.
class XNetworkInterfaceSelectionScreen : public XWorkAreaWindow
{
public:
    static constexpr int XNEEDED_HEIGHT = 175;

    XNetworkInterfaceSelectionScreen();
    ~XNetworkInterfaceSelectionScreen() override;

    // The single screen, made by the dialog; null without it.
    static XNetworkInterfaceSelectionScreen* XgetInstanceIfExists();

    // Refills the combo box: every non-empty text with id = its position + 1;
    // the first one added is selected (the change reported asynchronously).
    void XsetInterfaces (const juce::String& prompt, const juce::StringArray& interfaces);
    // The selected item id; 0 when nothing is selected.
    int XgetSelectedInterfaceId() const;

    void XsetLayoutWidth (int width);
    int XgetLayoutWidth() const { return layoutWidth; }
    int XgetLayoutHeight() const { return layoutHeight; }
    int XgetVerticalOffset() const { return verticalOffset; }

    juce::Label& XgetPromptLabel() { return promptLabel; }
    juce::ComboBox& XgetComboBox() { return comboBox; }

    void resized() override;

private:
    juce::Label promptLabel;
    juce::ComboBox comboBox;
    int layoutWidth = 460;
    int layoutHeight = 250;
    int verticalOffset = 0;

    JUCE_DECLARE_NON_COPYABLE (XNetworkInterfaceSelectionScreen)
};
