#pragma once
#include "ui/editors/XBaseEditor.h"
#include <memory>

class XLuaDriverContainer;

// Told by the script page outside edit mode: the script to apply and a
// request to empty the console log. Called from the last listener to the first.
class XLuaDriverScriptEditorListener
{
public:
    virtual ~XLuaDriverScriptEditorListener() = default;
    virtual void XapplyLuaScript (const juce::String& script) = 0;
    virtual void XclearConsoleLog() = 0;
};

// The script page of a Lua driver (object 220020): a code editor with Lua
// colouring bound to the driver's script text.
//
// Edit mode (0, compact): the console is hidden and every change of the
// document goes straight into the driver (XLuaDriverContainer::XsetDriverText).
// Any other mode shows the console log (display only) with "Clear", and a
// change only marks the script modified until "Apply Script" hands the text
// to the listeners; changing the mode drops that mark without applying.
//
// Layout (W, H preferred size, initially 600 x 800; w current width):
//     title               (10, 10, W - 20, 20)
//     console shown:      "Console Log : " (10, 30, W - 20, 20), "Clear" (w - 80, 30, 70, 20),
//                         log (10, 55, w - 20, 300); the script section at y = 370
//     console hidden:     the script section at y = 30
//     script section      "Lua Script Body : " (10, y, 120, 20), "Apply Script" (140, y, 70, 20),
//                         script (10, y + 25, w - 20, H - (y + 25) - 10)
//
// A container that is not a Lua driver leaves the document empty and edits go
// nowhere. Message thread only.
class XLuaDriverScriptEditor : public XBaseEditor,
                               private juce::CodeDocument::Listener
{
public:
    static constexpr juce::uint32 XSCRIPT_BACKGROUND = 0xffffffff;
    static constexpr juce::uint32 XLOG_BACKGROUND = 0xffaaaaaa;
    static constexpr juce::uint32 XBUTTON_COLOUR = 0xffffc0cb;

    explicit XLuaDriverScriptEditor (XBaseContainer* container);
    ~XLuaDriverScriptEditor() override;

    void XsetDisplayMode (int mode) override;

    void XaddScriptEditorListener (XLuaDriverScriptEditorListener* listener);
    void XremoveScriptEditorListener (XLuaDriverScriptEditorListener* listener);

    bool XisCompact() const { return xcompact; }
    bool XisScriptModified() const { return xmodified; }
    juce::String XgetScriptText() const { return xscriptDocument.getAllContent(); }

    // The parts, for the hosting panel and checks.
    juce::CodeEditorComponent& XgetScriptEditor() { return *xscriptEditor; }
    juce::CodeEditorComponent& XgetLogEditor() { return *xlogEditor; }
    juce::CodeDocument& XgetLogDocument() { return xlogDocument; }
    juce::TextButton& XgetApplyButton() { return xapplyButton; }
    juce::TextButton& XgetClearButton() { return xclearButton; }
    juce::Label& XgetTitleLabel() { return xtitleLabel; }
    juce::Label& XgetScriptLabel() { return xscriptLabel; }
    juce::Label& XgetLogLabel() { return xlogLabel; }

    void resized() override;
    void buttonClicked (juce::Button* button) override;

private:
    void codeDocumentTextInserted (const juce::String& newText, int insertIndex) override;
    void codeDocumentTextDeleted (int startIndex, int endIndex) override;
    void xdocumentChanged();
    void xupdateControls();
    XLuaDriverContainer* xgetDriver() const;

    juce::Label xtitleLabel;
    juce::Label xscriptLabel;
    juce::Label xlogLabel;
    juce::CodeDocument xscriptDocument;
    juce::CodeDocument xlogDocument;
    juce::LuaTokeniser xtokeniser;
    std::unique_ptr<juce::CodeEditorComponent> xscriptEditor;
    std::unique_ptr<juce::CodeEditorComponent> xlogEditor;
    juce::TextButton xapplyButton;
    juce::TextButton xclearButton;
    bool xcompact = true;
    bool xmodified = false;
    bool xloading = false;
    int xpreferredWidth = 600;
    int xpreferredHeight = 800;
    juce::Array<XLuaDriverScriptEditorListener*> xscriptListeners;

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverScriptEditor)
};
