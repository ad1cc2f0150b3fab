/*
 * Shows a control's script in a code editor and carries edits back to the control. The document
 * member holds the text and outlives each editor built over it, so a refresh can replace the
 * editor without losing the script. Text flows in through XobtainDataFromModel, with xloading set
 * so that the document's own notifications are ignored. User edits and loaded files flow out
 * through xdocumentChanged, which stores them at once offline or arms "Submit" online.
 * XrefreshFromModel must build the editor and buttons before it calls the base, because the base's
 * refresh fills and places them.
 */
#include "ui/panelviews/XGUIControlCTLTextEditorComponent.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "panels/controls/XControlTextBoxComponents.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    // Initialising this constant is what registers the class with the factory; the constructor
    // mentions it only to keep the compiler from reporting it as unused.
    const bool registeredGUIControlCTLTextEditorComponent = XObjectFactory::XregisterClassWithCreator<XGUIControlCTLTextEditorComponent, XComponent> (
        XClassKey::XGUIControlCTLTextEditorComponent);

    constexpr int buttonWidth = 130;
    constexpr int buttonHeight = 30;
    // Each step is a button's width plus a gap of 5: 5 + 130 + 5 = 140, and 140 + 130 + 5 = 275.
    constexpr int buttonX[] = { 5, 140, 275 };
    constexpr int buttonY = 2;
    // The buttons end at 2 + 30 = 32, which leaves 5 pixels above the editor.
    constexpr int editorTop = 37;

    const char* const luaPattern = "*.lua";
}

XGUIControlCTLTextEditorComponent::XGUIControlCTLTextEditorComponent (XComponent* model) : XGUIControlComponent (model)
{
    juce::ignoreUnused (registeredGUIControlCTLTextEditorComponent);
    // Replaces the smaller limits the base constructor has just set, so this must stay in the
    // body, after the base has run.
    xbaseMinWidth = xminWidth = XMIN_SIZE;
    xbaseMinHeight = xminHeight = XMIN_SIZE;
    xdocument.addListener (this);
}

XGUIControlCTLTextEditorComponent::~XGUIControlCTLTextEditorComponent()
{
    // Leaves the document first, so nothing during the teardown can call back into this view. The
    // editor goes next because it refers to the document, which must outlive it.
    xdocument.removeListener (this);
    xeditor.reset();
    for (auto* button : { &xsubmitButton, &xloadButton, &xsaveButton })
        button->removeListener (this);
}

XControlCTLTextEditorComponent* XGUIControlCTLTextEditorComponent::xgetEditorModel() const
{
    // Null when the model is missing or of another class, so callers test the result.
    return dynamic_cast<XControlCTLTextEditorComponent*> (xmodel);
}

juce::String XGUIControlCTLTextEditorComponent::XgetStoredText() const
{
    return XUtility::XescapeCarriageReturns (xdocument.getAllContent());
}

// --- set-up and refresh -----------------------------------------------------------------------------

void XGUIControlCTLTextEditorComponent::XrefreshFromModel()
{
    // The parent's child list holds plain pointers, so the old editor leaves it before being
    // deleted.
    if (xeditor != nullptr)
        removeChildComponent (xeditor.get());
    xeditor.reset();
    xeditor = std::make_unique<juce::CodeEditorComponent> (xdocument, nullptr);
    xeditor->setEnabled (! xreadOnly);
    addAndMakeVisible (xeditor.get());

    xsubmitButton.setTooltip (XgetDeviceMessageText (XSUBMIT_TOOLTIP_TEXT));
    xsetSubmitIdle();
    for (auto* button : { &xsubmitButton, &xloadButton, &xsaveButton })
    {
        button->addListener (this);   // the list keeps one entry per listener
        if (button->getParentComponent() != this)
            addAndMakeVisible (button);
    }
    // The base calls the virtual XobtainDataFromModel, so this class's override runs here and
    // finds the new editor in place.
    XGUIControlComponent::XrefreshFromModel();
    // Called directly because JUCE reports a resize only when the size changes, and a new editor
    // in a view of unchanged size would stay without bounds.
    resized();
    // The new editor was added on top of the overlays, so they are raised again.
    XupdateControlChildren();
}

void XGUIControlCTLTextEditorComponent::xsetSubmitIdle()
{
    xmodified = false;
    xsubmitButton.setEnabled (false);
    xsubmitButton.setColour (juce::TextButton::buttonColourId, juce::Colour (XIDLE_COLOUR));
}

void XGUIControlCTLTextEditorComponent::XobtainDataFromModel()
{
    // The base copies the read-only state first; the editor and button settings below depend on
    // it.
    XGUIControlComponent::XobtainDataFromModel();
    auto* model = xgetEditorModel();
    if (model == nullptr)
        return;
    if (xeditor != nullptr)
        xeditor->setEnabled (! xreadOnly);

    const auto script = XUtility::XunescapeCarriageReturns (model->XgetCurrentVariant().isString()
                                                                ? model->XgetCurrentVariant().toString()
                                                                : juce::String());
    // Equal text is left alone, which keeps the caret and undo history through a refresh that
    // changes nothing.
    if (script != xdocument.getAllContent())
    {
        // Without this flag the replacement would count as a user edit: sent straight back to the
        // control offline, or marked modified online.
        const juce::ScopedValueSetter<bool> loading (xloading, true);
        xdocument.replaceAllContent (script);
    }
    xshowButtons = model->XisLoadFromFile();
    xloadButton.setVisible (xshowButtons && ! xreadOnly);
    xsubmitButton.setVisible (! xreadOnly);
    xsaveButton.setVisible (true);
    // The document now matches the control, so nothing is waiting to be submitted.
    xsetSubmitIdle();
    resized();
    repaint();
}

void XGUIControlCTLTextEditorComponent::resized()
{
    XGUIControlComponent::resized();
    const int w = getWidth(), h = getHeight();
    if (xeditor != nullptr)
    {
        // For a 300 x 200 view the editor gets (2, 2, 296, 195) when read-only and (2, 37, 296,
        // 161) otherwise.
        if (xreadOnly)
            xeditor->setBounds (2, 2, w - 4, h - 5);
        else
            xeditor->setBounds (2, editorTop, w - 4, h - editorTop - 2);
    }
    int i = 0;
    // The order must match buttonX, since i picks the position.
    for (auto* button : { &xsubmitButton, &xloadButton, &xsaveButton })
    {
        if (xshowButtons)
            button->setBounds (buttonX[i], buttonY, buttonWidth, buttonHeight);
        else
            button->setBounds ({});
        ++i;
    }
}

// --- edits ---------------------------------------------------------------------------------------------

void XGUIControlCTLTextEditorComponent::codeDocumentTextInserted (const juce::String&, int)
{
    xdocumentChanged();
}

void XGUIControlCTLTextEditorComponent::codeDocumentTextDeleted (int, int)
{
    xdocumentChanged();
}

void XGUIControlCTLTextEditorComponent::xdocumentChanged()
{
    auto* model = xgetEditorModel();
    if (xloading || model == nullptr)
        return;
    if (model->XisOnlineMode())
    {
        // Only the first edit touches the button; later ones find the flag set and leave at once.
        if (! xmodified)
        {
            xmodified = true;
            xsubmitButton.setEnabled (true);
            xsubmitButton.setColour (juce::TextButton::buttonColourId, juce::Colour (XMODIFIED_COLOUR));
        }
        return;
    }
    model->XupdateNetworkDSPValue (XgetStoredText());
    xsetSubmitIdle();
}

void XGUIControlCTLTextEditorComponent::xsubmit()
{
    if (auto* model = xgetEditorModel())
        model->XupdateNetworkDSPValue (XgetStoredText());
    xsetSubmitIdle();
}

void XGUIControlCTLTextEditorComponent::buttonClicked (juce::Button* button)
{
    if (button == &xsubmitButton)
        xsubmit();
    else if (button == &xloadButton)
        xloadScript();
    else if (button == &xsaveButton)
        xsaveScript();
}

// --- files ------------------------------------------------------------------------------------------------

void XGUIControlCTLTextEditorComponent::xloadScript()
{
    auto& settings = XSystemSettings::XgetSystemSettings();
    XDialogs::FileRequest request;
    request.title = XgetUIText (XLOAD_TITLE_TEXT);
    request.startFolder = juce::File (settings.browseFolder.get());
    request.pattern = luaPattern;
    const auto chosen = XDialogs::XchooseFile (request);
    if (! chosen.has_value())
        return;
    settings.browseFolder = chosen->getParentDirectory().getFullPathName();

    juce::MemoryBlock bytes;
    // A missing, empty or unreadable file leaves the current script untouched.
    if (! chosen->existsAsFile() || chosen->getSize() <= 0 || ! chosen->loadFileAsData (bytes) || bytes.isEmpty())
        return;
    // The document listener stores the text (offline) or marks it modified (online).
    xdocument.replaceAllContent (XUtility::XtextFromDeviceBytes (bytes.getData(), bytes.getSize()));
}

void XGUIControlCTLTextEditorComponent::xsaveScript()
{
    auto& settings = XSystemSettings::XgetSystemSettings();
    XDialogs::FileRequest request;
    request.title = XgetUIText (XLOAD_TITLE_TEXT);
    request.startFolder = juce::File (settings.browseFolder.get());
    request.pattern = luaPattern;
    request.save = true;
    const auto answer = XDialogs::XchooseFile (request);
    if (! answer.has_value() || *answer == juce::File())
        return;
    const auto chosen = XwithPatternExtension (*answer, request.pattern);
    if (! chosen.has_value())
        return;
    settings.browseFolder = chosen->getParentDirectory().getFullPathName();

    // Taken straight from the document, not through XgetStoredText, so the file gets real carriage
    // returns instead of the escaped form.
    const auto text = xdocument.getAllContent();
    const auto folder = chosen->getParentDirectory();
    // The write is tried only once the folder exists; createDirectory also succeeds for a folder
    // already there.
    const bool saved = folder.createDirectory().wasOk()
                       && XApplicationFolders::XsaveThroughTemporaryFile (
                           folder.getFullPathName(), chosen->getFileName(),
                           [&text] (juce::OutputStream& out) { return XUtility::XwriteStringToStream (out, text); });
    if (saved)
        return;
    XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                               "XGUIControlCTLTextEditorComponent->xsaveScript: Cannot save script file " + chosen->getFullPathName());
    XshowWarningOkCancelBox ("Cannot save the script to file: " + chosen->getFullPathName());
}
