#pragma once
#include "ui/panelviews/XGUIControlComponent.h"

class XControlCTLTextEditorComponent;

// The script editor of a control-logic text value (501322): a code editor
// (no syntax colouring) over the control's text, in which each carriage
// return is stored as backslash and "r" and shown as a real one again.
//
// Offline every edit is stored at once; online the first edit after a
// submit marks the editor modified and turns "Submit" pink, and nothing is
// sent until "Submit" is pressed. Above the editor, when LOAD_FILE is on:
//
//   "Submit" (5, 2)   "Load script from file..." (140, 2)   "Save script to file..." (275, 2)
//
// each 130 x 30, the editor at (2, 37, w - 4, h - 39). A read-only control
// hides "Submit" and the load button and disables the editor, which then
// takes (2, 2, w - 4, h - 5). Scripts are read from and written to "*.lua"
// files as UTF-8; the choosers start in the last used folder and move it to
// the chosen file's folder. A save goes through a temporary file, so a
// failed save keeps the old file, and says so. Minimum size 200 x 200.
class XGUIControlCTLTextEditorComponent : public XGUIControlComponent,
                                          public juce::Button::Listener,
                                          public juce::CodeDocument::Listener
{
public:
    static constexpr int XMIN_SIZE = 200;
    static constexpr juce::uint32 XIDLE_COLOUR = 0xFFD3D3D3;
    static constexpr juce::uint32 XMODIFIED_COLOUR = 0xFFFFC0CB;
    static constexpr int XLOAD_TITLE_TEXT = 885;      // "Select Lua Script file"
    static constexpr int XSUBMIT_TOOLTIP_TEXT = 207;  // device message text

    explicit XGUIControlCTLTextEditorComponent (XComponent* model);
    // The editor, then the buttons, then the document.
    ~XGUIControlCTLTextEditorComponent() override;

    // A new code editor over the document (any old one deleted), the
    // buttons set up, then the base's refresh.
    void XrefreshFromModel() override;
    // The control's script into the document; modified off.
    void XobtainDataFromModel() override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void codeDocumentTextInserted (const juce::String& newText, int insertIndex) override;
    void codeDocumentTextDeleted (int startIndex, int endIndex) override;

    bool XisModified() const { return xmodified; }
    bool XisShowButtons() const { return xshowButtons; }
    juce::CodeDocument& XgetDocument() { return xdocument; }
    juce::CodeEditorComponent* XgetEditor() const { return xeditor.get(); }
    juce::TextButton& XgetSubmitButton() { return xsubmitButton; }
    juce::TextButton& XgetLoadButton() { return xloadButton; }
    juce::TextButton& XgetSaveButton() { return xsaveButton; }

    // The document's text as the control stores it (carriage returns as backslash-r).
    juce::String XgetStoredText() const;

private:
    XControlCTLTextEditorComponent* xgetEditorModel() const;
    void xdocumentChanged();
    void xsetSubmitIdle();
    void xsubmit();
    void xloadScript();
    void xsaveScript();

    juce::CodeDocument xdocument;
    juce::TextButton xsubmitButton { "Submit" };
    juce::TextButton xloadButton { "Load script from file..." };
    juce::TextButton xsaveButton { "Save script to file..." };
    std::unique_ptr<juce::CodeEditorComponent> xeditor;
    bool xshowButtons = true;
    bool xmodified = false;
    bool xloading = false;   // set while the control's script fills the document
};
