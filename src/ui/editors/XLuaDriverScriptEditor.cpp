/*
 * Edits the script text of a Lua driver, with a log view above it outside mode 0. Document changes
 * arrive at xdocumentChanged(): in mode 0 the whole text goes straight to the driver, in other
 * modes it is only flagged as modified until the apply button hands it to the registered
 * listeners. The display mode therefore decides both the layout and where an edit ends up. The
 * loading flag keeps the first fill of the document from counting as an edit.
 */
#include "ui/editors/XLuaDriverScriptEditor.h"
#include "core/object/XObjectFactory.h"
#include "project/XLuaDriverContainer.h"
#include "text/XLocalisedText.h"

namespace
{
    // Initialising the constant performs the factory registration; its value is not needed
    // afterwards.
    const bool registeredLuaDriverScriptEditor
        = XObjectFactory::XregisterClassWithCreator<XLuaDriverScriptEditor, XBaseContainer> (XClassKey::XLuaDriverScriptEditor);

    constexpr int kTitleTextLuaDriverScriptEditor = 905;
    constexpr int kScriptLabelText = 906;
    constexpr int kLogLabelText = 907;
    constexpr int kApplyText = 908;
    constexpr int kClearText = 35;

    void setUpLabelLuaDriverScriptEditor (juce::Label& label, int textId, float fontHeight, juce::Justification justification)
    {
        label.setText (XgetUIText (textId), juce::dontSendNotification);
        label.setFont (juce::Font (fontHeight, juce::Font::plain));
        label.setJustificationType (justification);
        label.setInterceptsMouseClicks (false, false);
    }

    void setUpButton (juce::TextButton& button, int textId)
    {
        button.setButtonText (XgetUIText (textId));
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (XLuaDriverScriptEditor::XBUTTON_COLOUR));
    }
}

XLuaDriverScriptEditor::XLuaDriverScriptEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    juce::ignoreUnused (registeredLuaDriverScriptEditor);
    xsetPlainBackgroundOnly();

    setUpLabelLuaDriverScriptEditor (xtitleLabel, kTitleTextLuaDriverScriptEditor, 18.0f, juce::Justification::centred);
    setUpLabelLuaDriverScriptEditor (xscriptLabel, kScriptLabelText, 15.0f, juce::Justification::centredLeft);
    setUpLabelLuaDriverScriptEditor (xlogLabel, kLogLabelText, 15.0f, juce::Justification::centredLeft);
    setUpButton (xapplyButton, kApplyText);
    setUpButton (xclearButton, kClearText);

    // The component refers to the document and tokeniser without owning them, so both must outlive
    // it.
    xscriptEditor = std::make_unique<juce::CodeEditorComponent> (xscriptDocument, &xtokeniser);
    xscriptEditor->setColour (juce::CodeEditorComponent::backgroundColourId, juce::Colour (XSCRIPT_BACKGROUND));
    // Without a tokeniser the log is shown as plain text, with no syntax colouring.
    xlogEditor = std::make_unique<juce::CodeEditorComponent> (xlogDocument, nullptr);
    xlogEditor->setColour (juce::CodeEditorComponent::backgroundColourId, juce::Colour (XLOG_BACKGROUND));
    // Disabled so that the user cannot type into the log.
    xlogEditor->setEnabled (false);

    for (juce::Component* part : { static_cast<juce::Component*> (&xtitleLabel), static_cast<juce::Component*> (&xscriptLabel),
                                   static_cast<juce::Component*> (&xlogLabel), static_cast<juce::Component*> (xscriptEditor.get()),
                                   static_cast<juce::Component*> (xlogEditor.get()), static_cast<juce::Component*> (&xapplyButton),
                                   static_cast<juce::Component*> (&xclearButton) })
        addAndMakeVisible (part);

    xscriptDocument.addListener (this);
    xapplyButton.addListener (this);
    xclearButton.addListener (this);

    if (auto* driver = xgetDriver())
    {
        // The document listener is already attached, so replacing the content calls back at once.
        // Without this flag the load would be written back to the driver or flagged as a change.
        const juce::ScopedValueSetter<bool> loading (xloading, true);
        xscriptDocument.replaceAllContent (driver->XgetDriverText());
        // Keeps undo from going back past the loaded script to the document's state before it.
        xscriptDocument.clearUndoHistory();
        xscriptDocument.setSavePoint();
    }
    xupdateControls();
}

XLuaDriverScriptEditor::~XLuaDriverScriptEditor()
{
    xscriptDocument.removeListener (this);
    xapplyButton.removeListener (this);
    xclearButton.removeListener (this);
    // The editors detach from their documents when destroyed, so they go while those members still
    // exist.
    xscriptEditor.reset();
    xlogEditor.reset();
    xscriptListeners.clear();
}

XLuaDriverContainer* XLuaDriverScriptEditor::xgetDriver() const
{
    return dynamic_cast<XLuaDriverContainer*> (XgetEditedContainer());
}

// Listeners are held as plain pointers and not owned, so each must be removed before it is
// destroyed. Adding one twice has no effect, and a single removal is enough.
void XLuaDriverScriptEditor::XaddScriptEditorListener (XLuaDriverScriptEditorListener* listener)
{
    if (listener != nullptr)
        xscriptListeners.addIfNotAlreadyThere (listener);
}

void XLuaDriverScriptEditor::XremoveScriptEditorListener (XLuaDriverScriptEditorListener* listener)
{
    xscriptListeners.removeFirstMatchingValue (listener);
}

void XLuaDriverScriptEditor::XsetDisplayMode (int mode)
{
    XBaseEditor::XsetDisplayMode (mode);
    // Text not yet applied stays in the document, but the apply button is greyed until the next
    // edit.
    xmodified = false;
    xcompact = mode == 0;
    xupdateControls();
}

// Ends with resized() because the position of the script area depends on whether the console is
// shown. The script itself stays editable in either case.
void XLuaDriverScriptEditor::xupdateControls()
{
    const bool consoleShown = ! xcompact;
    xscriptEditor->setEnabled (true);
    xscriptEditor->setColour (juce::CodeEditorComponent::backgroundColourId, juce::Colour (XSCRIPT_BACKGROUND));
    xapplyButton.setVisible (consoleShown);
    xapplyButton.setEnabled (xmodified);
    xlogEditor->setColour (juce::CodeEditorComponent::backgroundColourId, juce::Colour (XLOG_BACKGROUND));
    xclearButton.setVisible (consoleShown);
    xclearButton.setEnabled (consoleShown);
    xlogLabel.setVisible (consoleShown);
    xlogEditor->setVisible (consoleShown);
    resized();
}

void XLuaDriverScriptEditor::resized()
{
    const int w = getWidth();
    xtitleLabel.setBounds (10, 10, xpreferredWidth - 20, 20);
    // Compact, the script label is at 30 and its editor at 55. With the console, the log fills 55
    // to 355, the label moves to 370 and the editor to 395.
    int y = 30;
    if (! xcompact)
    {
        xlogLabel.setBounds (10, 30, xpreferredWidth - 20, 20);
        xclearButton.setBounds (w - 80, 30, 70, 20);
        xlogEditor->setBounds (10, 55, w - 20, 300);
        y = 370;
    }
    xscriptLabel.setBounds (10, y, 120, 20);
    xapplyButton.setBounds (140, y, 70, 20);
    // The bottom edge stays 10 above xpreferredHeight in both layouts; the component's actual
    // height is not used.
    xscriptEditor->setBounds (10, y + 25, w - 20, xpreferredHeight - (y + 25) - 10);
}

void XLuaDriverScriptEditor::codeDocumentTextInserted (const juce::String&, int)
{
    xdocumentChanged();
}

void XLuaDriverScriptEditor::codeDocumentTextDeleted (int, int)
{
    xdocumentChanged();
}

void XLuaDriverScriptEditor::xdocumentChanged()
{
    auto* driver = xgetDriver();
    if (xloading || driver == nullptr)
        return;
    if (XgetDisplayMode() == 0)
    {
        // Runs for each insertion and deletion, so the driver follows the typing without an apply
        // step.
        driver->XsetDriverText (xscriptDocument.getAllContent());
        return;
    }
    xmodified = true;
    xapplyButton.setEnabled (true);
}

void XLuaDriverScriptEditor::buttonClicked (juce::Button* button)
{
    if (button == &xapplyButton)
    {
        if (! xmodified)
            return;
        // Cleared before the listeners run, so that an edit made during their calls flags the text
        // as modified again.
        xmodified = false;
        xapplyButton.setEnabled (false);
        if (XgetDisplayMode() != 0)
        {
            const auto text = xscriptDocument.getAllContent();
            // Counts down and checks the size again because a listener may remove entries while
            // being called. If the call at index 2 of three removes two, index 1 is skipped and
            // index 0 still runs.
            for (int i = xscriptListeners.size(); --i >= 0;)
                if (i < xscriptListeners.size())
                    xscriptListeners.getUnchecked (i)->XapplyLuaScript (text);
        }
        return;
    }
    if (button == &xclearButton && XgetDisplayMode() != 0)
    {
        // Clearing is left to the listeners; the log document is not touched here.
        for (int i = xscriptListeners.size(); --i >= 0;)
            if (i < xscriptListeners.size())
                xscriptListeners.getUnchecked (i)->XclearConsoleLog();
        return;
    }
    // Takes the buttons not handled above, and the clear button in mode 0.
    XBaseEditor::buttonClicked (button);
}
