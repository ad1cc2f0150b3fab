/*
 * Shows the write and read command strings of one control in two framed, read-only editors.
 * Binding a control decides which sections appear and where, sizes the screen to fit, and asks the
 * control's first proxy for both strings. Layout and painting then work from the same stored flags
 * and top positions, which keeps frames and editors aligned.
 */
#include "ui/protocolconfig/XConsoleNativeControlStringScreen.h"
#include "panels/XControlBaseComponent.h"
#include "proxies/XDSPProxy.h"
#include "text/XLocalisedText.h"

XConsoleNativeControlStringScreen::XConsoleNativeControlStringScreen()
{
    for (auto* editor : { &writeEditor, &readEditor })
    {
        editor->setMultiLine (true, true);
        // Read-only, not disabled: the text stays selectable for copying.
        editor->setReadOnly (true);
        editor->setCaretVisible (false);
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (XEDITOR_BACKGROUND));
        editor->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        addAndMakeVisible (editor);
    }
    setSize (580, 290);
}

// The editor sits inside the frame that paint() draws: for top 90 the frame covers y 90 to 170 and
// the editor 110 to 150. A hidden editor is removed from the screen and added again when a later
// control needs it.
void XConsoleNativeControlStringScreen::xplaceSection (juce::TextEditor& editor, bool shown, int top)
{
    if (shown)
    {
        addAndMakeVisible (editor);
        editor.setReadOnly (true);
        editor.setMultiLine (true, true);
        editor.setBounds (75, top + 20, getWidth() - 145, 40);
    }
    else
    {
        removeChildComponent (&editor);
        editor.setVisible (false);
    }
}

void XConsoleNativeControlStringScreen::XsetControlObject (XControlBaseComponent* controlObject)
{
    control = controlObject;
    if (control == nullptr)
    {
        // Without a control only the help text remains, in the 90 pixels above the sections.
        writeShown = readShown = false;
        setSize (getWidth(), 90);
        resized();
        repaint();
        return;
    }
    readShown = true;
    writeShown = ! control->XisMeter();
    // Sections are 90 apart. A meter has no write section, so its read section moves up to 90 and
    // the height is 180; otherwise the read section is at 180 and the height is 270. These fields
    // must be set before setSize, which can call resized() at once.
    writeTop = 90;
    readTop = writeShown ? 180 : 90;
    setSize (getWidth(), 90 + 90 * ((writeShown ? 1 : 0) + 1));

    const auto& proxies = control->XgetHeldProxies();
    if (! proxies.isEmpty() && proxies.getFirst() != nullptr)
    {
        auto* proxy = proxies.getFirst();
        const juce::var value = control->XgetCurrentVariant();
        proxy->XobtainDSPWriteCommandString (value, writeString);
        proxy->XobtainDSPReadCommandString (readString);
        // No change message is sent to listeners, as this is not a user's edit.
        writeEditor.setText (writeString, juce::dontSendNotification);
        readEditor.setText (readString, juce::dontSendNotification);
    }
    resized();
    repaint();
}

void XConsoleNativeControlStringScreen::resized()
{
    xplaceSection (writeEditor, writeShown, writeTop);
    xplaceSection (readEditor, readShown, readTop);
}

void XConsoleNativeControlStringScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffbfc6cd));
    g.setColour (juce::Colour (0xff323232));
    g.setFont (juce::Font (15.0f));
    g.drawFittedText (XgetUIText (XHELP_TEXT), 50, 20, getWidth() - 50, 80, juce::Justification::topLeft, 2);
    struct Section { bool shown; int top; int heading; };
    for (const auto& s : { Section { writeShown, writeTop, XWRITE_HEADING }, Section { readShown, readTop, XREAD_HEADING } })
    {
        if (! s.shown)
            continue;
        g.setColour (juce::Colour (0xffdddddd));
        g.drawRoundedRectangle (juce::Rectangle<int> (50, s.top, getWidth() - 100, 80).toFloat(), 5.0f, 1.0f);
        g.setColour (juce::Colour (0xff5d5d5d));
        g.setFont (juce::Font (12.0f));
        g.drawText (XgetUIText (s.heading), 55, s.top + 2, getWidth() - 110, 15, juce::Justification::centredLeft, true);
    }
}
