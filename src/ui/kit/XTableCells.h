#pragma once
#include "core/Juce.h"
#include "ui/kit/XTextEditor.h"

// Tables: a framework table list box whose model is a screen derived from
// XBaseTableScreen, with editable cells derived from XBaseTableComponent.
// A cell knows its row, column and screen (its owner, may be null) and asks
// the owner to accept each edit through one of the three handlers; a refused
// edit is undone in the cell. Screens make their cells when the table asks
// them to refresh the component of a cell. Message thread only.
class XBaseTableScreen : public juce::Component,
                         public juce::TableListBoxModel
{
public:
    // Defaults: no rows, nothing painted.
    int getNumRows() override { return 0; }
    void paintRowBackground (juce::Graphics&, int, int, int, bool) override {}
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}

    // A text cell asks to take the text; true accepts it.
    virtual bool XtextCellModifiedHandler (int row, int column, juce::String& text);
    // A combo cell asks to take the entry id; true accepts it.
    virtual bool XcomboCellModifiedHandler (int row, int column, int id);
    // A button cell was clicked with its action id; the result is not used.
    virtual bool XbuttonCellClickedHandler (int row, int column, int actionId);
};

// A cell: grey (0xff808080) lines along its bottom and right edges, its inner
// component 2 pixels in from every side.
class XBaseTableComponent : public juce::Component
{
public:
    static constexpr juce::uint32 lineColour = 0xff808080;

    XBaseTableComponent (int row, int column, XBaseTableScreen* owner)
        : row (row), column (column), owner (owner) {}

    virtual juce::Component* XgetCellComponent() = 0;

    int XgetRow() const { return row; }
    int XgetColumn() const { return column; }
    XBaseTableScreen* XgetOwner() const { return owner; }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    const int row;
    const int column;
    XBaseTableScreen* const owner;
};

// A text field with a transparent background. Return and focus loss commit
// (the owner may refuse, and the accepted text comes back); Escape always
// brings the accepted text back. Without owner every edit is accepted.
class XTextEditorTableComponent : public XBaseTableComponent,
                                  public juce::TextEditor::Listener
{
public:
    XTextEditorTableComponent (int row, int column, XBaseTableScreen* owner);
    ~XTextEditorTableComponent() override;

    void XsetText (const juce::String& newText);
    const juce::String& XgetText() const { return text; }
    juce::Component* XgetCellComponent() override { return &editor; }
    XTextEditor& XgetEditor() { return editor; }

    void textEditorReturnKeyPressed (juce::TextEditor&) override { commit(); }
    void textEditorFocusLost (juce::TextEditor&) override { commit(); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { editor.setText (text, true); }

private:
    void commit();

    juce::String text;
    XTextEditor editor;
};

// A button; a click tells the owner (row, column, action id).
class XButtonTableComponent : public XBaseTableComponent,
                              public juce::Button::Listener
{
public:
    XButtonTableComponent (int row, int column, XBaseTableScreen* owner,
                           const juce::String& caption, int actionId);
    ~XButtonTableComponent() override;

    void XsetButtonColour (juce::Colour colour) { button.setColour (juce::TextButton::buttonColourId, colour); }
    juce::Component* XgetCellComponent() override { return &button; }
    juce::TextButton& XgetButton() { return button; }
    int XgetActionId() const { return actionId; }

    void buttonClicked (juce::Button*) override;

private:
    juce::TextButton button;
    const int actionId;
};

// A combo box. A pick asks the owner; a refused pick brings the last accepted
// entry back. The id 9999 marks an entry an owner can show but the user cannot
// choose: picking it brings the last entry back without asking. A change that
// leaves no entry shown (id 0) does not reach the owner.
class XComboBoxTableComponent : public XBaseTableComponent,
                                public juce::ComboBox::Listener
{
public:
    static constexpr int notChoosableId = 9999;

    XComboBoxTableComponent (int row, int column, XBaseTableScreen* owner);
    ~XComboBoxTableComponent() override;

    // The first `count` entries, leaving out those with an empty text or the
    // id 0 (and those past the end of either list).
    void XsetItems (const juce::StringArray& names, const juce::Array<int>& ids, int count);
    // Shows the entry with the id (none when no entry has it), without a
    // change notification.
    void XsetSelectedId (int id);

    int XgetLastId() const { return lastId; }
    juce::Component* XgetCellComponent() override { return &combo; }
    juce::ComboBox& XgetCombo() { return combo; }

    void comboBoxChanged (juce::ComboBox*) override;

private:
    int lastId = 0;
    juce::ComboBox combo;
};
