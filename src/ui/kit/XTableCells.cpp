/*
 * Carries an edit made inside a table cell to the cell's owner and settles the outcome. A text or
 * combo cell keeps the last accepted value beside what its inner component shows: acceptance
 * updates the kept value, refusal puts it back on show. Setting a value from code changes both
 * without asking the owner.
 */
#include "ui/kit/XTableCells.h"

// The defaults refuse, so a screen must override the handler of each kind of edit it wants to
// take.
bool XBaseTableScreen::XtextCellModifiedHandler (int, int, juce::String&)
{
    return false;
}

bool XBaseTableScreen::XcomboCellModifiedHandler (int, int, int)
{
    return false;
}

bool XBaseTableScreen::XbuttonCellClickedHandler (int, int, int)
{
    return false;
}

// --- every cell ---------------------------------------------------------------------

void XBaseTableComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setColour (juce::Colour (lineColour));
    g.drawLine (0.0f, h, w, h);
    g.drawLine (w, 0.0f, w, h);
}

void XBaseTableComponent::resized()
{
    if (auto* inner = XgetCellComponent())
        inner->setBounds (2, 2, getWidth() - 4, getHeight() - 4);
}

// --- text ---------------------------------------------------------------------------

XTextEditorTableComponent::XTextEditorTableComponent (int r, int c, XBaseTableScreen* o)
    : XBaseTableComponent (r, c, o)
{
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000u));
    editor.addListener (this);
    addAndMakeVisible (editor);
}

XTextEditorTableComponent::~XTextEditorTableComponent()
{
    editor.removeListener (this);
}

void XTextEditorTableComponent::XsetText (const juce::String& newText)
{
    text = newText;
    // This sends a text-change message, but the cell handles only Return, Escape and focus loss,
    // so no commit follows.
    editor.setText (newText);
}

void XTextEditorTableComponent::commit()
{
    // v is not compared with text: Return and the focus loss after it each ask the owner, even for
    // an unchanged text. The handler gets v by reference, so what is kept on acceptance is v as
    // the owner left it.
    auto v = editor.getText();
    if (owner == nullptr)
    {
        text = v;
        return;
    }
    if (owner->XtextCellModifiedHandler (row, column, v))
        text = v;
    else
        editor.setText (text, true);
}

// --- button -------------------------------------------------------------------------

XButtonTableComponent::XButtonTableComponent (int r, int c, XBaseTableScreen* o,
                                              const juce::String& caption, int action)
    : XBaseTableComponent (r, c, o), actionId (action)
{
    button.setButtonText (caption);
    button.addListener (this);
    addAndMakeVisible (button);
}

XButtonTableComponent::~XButtonTableComponent()
{
    button.removeListener (this);
}

void XButtonTableComponent::buttonClicked (juce::Button*)
{
    if (owner != nullptr)
        owner->XbuttonCellClickedHandler (row, column, actionId);
}

// --- combo --------------------------------------------------------------------------

XComboBoxTableComponent::XComboBoxTableComponent (int r, int c, XBaseTableScreen* o)
    : XBaseTableComponent (r, c, o)
{
    combo.setName ({});
    combo.addListener (this);
    addAndMakeVisible (combo);
}

XComboBoxTableComponent::~XComboBoxTableComponent()
{
    combo.removeListener (this);
}

// With names A, empty, C, ids 1, 2, 0 and count 5 only A is added; 0 is the combo box's own id for
// no selection. lastId is left alone, so call XsetSelectedId after a refill to bring the two back
// in step.
void XComboBoxTableComponent::XsetItems (const juce::StringArray& names, const juce::Array<int>& ids, int count)
{
    combo.clear (juce::dontSendNotification);
    for (int i = 0; i < count && i < names.size() && i < ids.size(); ++i)
        if (names[i].isNotEmpty() && ids[i] != 0)
            combo.addItem (names[i], ids[i]);
}

void XComboBoxTableComponent::XsetSelectedId (int id)
{
    lastId = id;
    combo.setSelectedId (id, juce::dontSendNotification);
}

void XComboBoxTableComponent::comboBoxChanged (juce::ComboBox*)
{
    const int id = combo.getSelectedId();
    if (id == notChoosableId)
    {
        // The notification comes back here later with id equal to lastId and ends without asking
        // the owner: with lastId 3, picking 9999 shows 3 again and the second call stops at the
        // comparison.
        combo.setSelectedId (lastId, juce::sendNotificationAsync);
        return;
    }
    // No entry shown: what restoring an id that names no entry leaves. It
    // is no choice of the user's, so the owner is not asked to take id 0.
    if (id == 0)
        return;
    if (owner == nullptr || id == lastId)
    {
        lastId = id;
        return;
    }
    // The owner may show another entry than the one picked (a date that
    // ran on into the next month): that one is the accepted entry.
    if (owner->XcomboCellModifiedHandler (row, column, id))
        lastId = combo.getSelectedId() != 0 ? combo.getSelectedId() : id;
    else
        combo.setSelectedId (lastId, juce::sendNotificationAsync);
}
