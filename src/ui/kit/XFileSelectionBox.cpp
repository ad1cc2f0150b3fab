/*
 * One path is kept in fileName, and the editor only mirrors it. Picking or clearing changes
 * fileName, refreshes the editor and then calls XreportValue, while a path set from outside goes
 * through the first two steps alone. In the mixed state fileName holds mixedText itself, so the
 * next file picked differs from it and is reported.
 */
#include "ui/kit/XFileSelectionBox.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr int selectTextId = 651;       // "Select..."
    constexpr int clearTextId = 35;         // "Clear"
    constexpr int chooserTitleId = 7;       // "Please select the property file."
}

XFileSelectionBox::XFileSelectionBox()
{
    pathEditor.setEnabled (false);
    pathEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (enabledColour));
    selectButton.setButtonText (XgetUIText (selectTextId));
    clearButton.setButtonText (XgetUIText (clearTextId));
    selectButton.addListener (this);
    clearButton.addListener (this);
    panel.addAndMakeVisible (pathEditor);
    panel.addAndMakeVisible (selectButton);
    panel.addAndMakeVisible (clearButton);
}

XFileSelectionBox::~XFileSelectionBox()
{
    selectButton.removeListener (this);
    clearButton.removeListener (this);
}

void XFileSelectionBox::layOut()
{
    const int w = panel.getWidth();
    const int h = panel.getHeight();
    const int half = h / 2;
    const int buttonWidth = (w - 30) / 2;
    // Integer halves leave the spare pixel between the buttons: a 231 x 41 panel gives half 20 and
    // buttonWidth 100, so the editor takes y 0 to 20, and below it from y 21 the buttons span x 30
    // to 130 and 131 to 231.
    pathEditor.setBounds (0, 0, w, half);
    selectButton.setBounds (30, half + 1, buttonWidth, half - 1);
    clearButton.setBounds (w - buttonWidth, half + 1, buttonWidth, half - 1);
}

void XFileSelectionBox::XsetEnabled (bool b)
{
    // Only the colour follows the state; the editor itself stays disabled from the constructor on,
    // so enabling the box never makes the path typable.
    pathEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (b ? enabledColour : disabledColour));
    selectButton.setEnabled (b);
    clearButton.setEnabled (b);
}

void XFileSelectionBox::XshowMixedValues()
{
    fileName = mixedText;
    showFileName();
}

void XFileSelectionBox::XsetFileName (const juce::String& text)
{
    if (XisMixed())
    {
        XshowMixedValues();
        return;
    }
    if (text == fileName && fileName != mixedText)
        return;
    fileName = text;
    showFileName();
}

void XFileSelectionBox::buttonClicked (juce::Button* clicked)
{
    if (clicked == &selectButton)
    {
        selectFile();
    }
    else if (clicked == &clearButton)
    {
        fileName = juce::String();
        showFileName();
        XreportValue (fileName);
    }
}

void XFileSelectionBox::selectFile()
{
    // The first use of the settings in a run gives every field its default.
    auto& settings = XSystemSettings::XgetSystemSettings();

    XDialogs::FileRequest request;
    request.title = XgetMessageText (chooserTitleId);
    request.startFolder = juce::File (settings.browseFolder.get());
    request.pattern = fileFilter.isEmpty() ? juce::String() : "*" + fileFilter;
    request.save = false;
    const auto chosen = XDialogs::XchooseFile (request);
    if (! chosen.has_value())
        return;

    settings.browseFolder = chosen->getParentDirectory().getFullPathName();
    if (! chosen->existsAsFile())
        return;
    const auto p = chosen->getFullPathName();
    if (p == mixedText || p == fileName)
        return;
    fileName = p;
    showFileName();
    // Reported last: fileName already equals p, so a receiver that answers with XsetFileName (p)
    // on a box that is not mixed changes nothing.
    XreportValue (p);
}
