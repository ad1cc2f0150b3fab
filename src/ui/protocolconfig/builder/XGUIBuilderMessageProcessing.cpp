/*
 * Edits one processing rule in place: a user's change is written into the rule at once, and the
 * widgets are then loaded again from it, so the rule and not the widgets holds the state.
 * XbuildKeyRows makes the key rows, XloadFromRule fills them, XupdateRowStates shows or hides
 * their widgets and XupdateLayout places them. That order matters, because the later steps walk
 * the lists that the first one fills. Index k in the row lists is also the key's number in the
 * rule. Field selectors use the field id plus 1 as item id.
 */
#include "ui/protocolconfig/builder/XGUIBuilderMessageProcessing.h"
#include "core/util/XUtilityText.h"
#include "protocols/generic/XGenericMessageField.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "protocols/generic/XGenericProcessProxy.h"
#include "protocols/generic/XGenericValueChecks.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageField.h"
#include "ui/protocolconfig/builder/XGUIBuilderParameterKey.h"

namespace
{
    const juce::String nonHexMessage = "Value contains non hex data. Proper format shoudl be space separated Hex value \"FF\"";

    // Only the low eight bits are shown, with two digits in each case: 10 becomes "0x0a" and 255
    // becomes "0xff". commitByte removes the prefix again.
    juce::String byteText (int value) { return "0x" + juce::String::toHexString (value & 0xff).paddedLeft ('0', 2); }
}

// The pointers are kept as they are and the lists are read again at every rebuild, so the rule and
// the lists must outlive this component.
XGUIBuilderMessageProcessing::XGUIBuilderMessageProcessing (XGenericProcessProxy* ruleToEdit,
                                                            const juce::Array<int>* keyNumberList,
                                                            const juce::Array<XGenericParamDefinition*>* keyDefinitionList,
                                                            const juce::Array<int>* fieldIdList,
                                                            const juce::Array<XGUIBuilderMessageField*>* fieldRowList,
                                                            bool isEditable)
    : rule (ruleToEdit), keyNumbers (keyNumberList), keyDefinitions (keyDefinitionList), fieldIds (fieldIdList),
      fieldRows (fieldRowList), editable (isEditable)
{
    for (auto* label : { &valueSourceLabel, &maskLabel, &shiftLabel, &createProxyLabel })
        addAndMakeVisible (label);
    for (auto* c : std::initializer_list<juce::Component*> { &valueSourceSelector, &maskEditor, &shiftEditor,
                                                             &createProxyToggle })
        addAndMakeVisible (c);
    // The order of the captions has to match the column arrays in XlayoutComponents, which holds
    // one x and one width for each of these six.
    for (auto* text : { "UI Parameters", "Data Source", "Fields", "Data Type", "Hardcode Value", "Data Width" })
        addAndMakeVisible (captions.add (new juce::Label ({}, text)));

    valueSourceSelector.addListener (this);
    maskEditor.addListener (this);
    shiftEditor.addListener (this);
    createProxyToggle.addListener (this);

    // Comes first because it sets keyCount; while that is 0, XbuildKeyRows makes no rows.
    fitRule();
    XbuildKeyRows();
    XloadFromRule();
    XupdateRowStates();
    XupdateLayout();
}

XGUIBuilderMessageProcessing::~XGUIBuilderMessageProcessing()
{
    valueSourceSelector.removeListener (this);
    maskEditor.removeListener (this);
    shiftEditor.removeListener (this);
    createProxyToggle.removeListener (this);
    XdeleteKeyRows();
}

// The index is not tested, so key must be below the current size of the list. After the list has
// shrunk, XupdateKeyParameterRows has to run before the old rows are used again.
XGenericParamDefinition* XGUIBuilderMessageProcessing::definition (int key) const
{
    return keyDefinitions != nullptr ? keyDefinitions->getUnchecked (key) : nullptr;
}

bool XGUIBuilderMessageProcessing::isFieldId (int id) const
{
    return fieldIds != nullptr && fieldIds->contains (id);
}

// A missing list counts as no keys. keyCount is also what the layout height is computed from, so
// it has to follow the definitions even when there is no rule.
void XGUIBuilderMessageProcessing::fitRule()
{
    keyCount = keyDefinitions != nullptr ? keyDefinitions->size() : 0;
    if (rule != nullptr)
        rule->XfitToKeyCount (keyCount);
}

void XGUIBuilderMessageProcessing::XupdateKeyParameterRows()
{
    fitRule();
    XbuildKeyRows();
    XloadFromRule();
    XupdateRowStates();
    XupdateLayout();
}

// Listeners are detached first, because clear() deletes the widgets these arrays own. It must not
// run from a callback of one of the row widgets, as that would delete the caller.
void XGUIBuilderMessageProcessing::XdeleteKeyRows()
{
    for (auto* box : keySources)
        box->removeListener (this);
    for (auto* box : keyFieldSelectors)
        box->removeListener (this);
    for (auto* editor : keyValueEditors)
        editor->removeListener (this);
    keyNames.clear();
    keySources.clear();
    keyFieldSelectors.clear();
    keyTypeLabels.clear();
    keyValueEditors.clear();
    keyWidthEditors.clear();
}

// The old rows go first, so repeated calls do not pile up rows. Without a rule or keys it stops
// there and the row lists stay empty, which makes the loops in the load, state and layout steps do
// nothing.
void XGUIBuilderMessageProcessing::XbuildKeyRows()
{
    XdeleteKeyRows();
    if (rule == nullptr || keyCount <= 0)
        return;

    // Clearing also loses the selection; XloadFromRule sets it again from the rule.
    valueSourceSelector.clear (juce::dontSendNotification);
    // JUCE keeps item id 0 for "nothing selected", so ids are shifted by one: field 0 becomes item
    // 1, field 4 becomes item 5. comboBoxChanged takes the 1 off again.
    if (fieldRows != nullptr)
        for (auto* row : *fieldRows)
            if (row != nullptr && row->XgetField() != nullptr && row->XgetFieldTitle().isNotEmpty())
                valueSourceSelector.addItem (row->XgetFieldTitle(), row->XgetField()->XgetID() + 1);

    for (int k = 0; k < keyCount; ++k)
    {
        addAndMakeVisible (keyNames.add (new juce::Label()));

        auto* source = keySources.add (new juce::ComboBox());
        source->addItem ("Unknown", sourceUnknown);
        source->addItem ("Message Field", sourceMessageField);
        source->addItem ("Hardcode Value", sourceHardcoded);
        source->addListener (this);
        addAndMakeVisible (source);

        auto* field = keyFieldSelectors.add (new juce::ComboBox());
        // This item stands for no field; keyFieldChosen does not write it to the rule.
        field->addItem ("Unknown", unknownFieldId);
        if (fieldRows != nullptr)
            for (auto* row : *fieldRows)
                if (row != nullptr && row->XgetField() != nullptr)
                    field->addItem (row->XgetFieldTitle(), row->XgetField()->XgetID() + 1);
        field->addListener (this);
        // Added hidden, like the type, value and width widgets below. Which of them appear depends
        // on the key's source, and XupdateRowStates decides that.
        addChildComponent (field);

        addChildComponent (keyTypeLabels.add (new juce::Label()));

        auto* value = keyValueEditors.add (new XTextEditor());
        value->setColour (juce::TextEditor::backgroundColourId, juce::Colour (selectorColour));
        value->addListener (this);
        addChildComponent (value);

        // Nothing listens to the width: what is typed there has no effect.
        auto* width = keyWidthEditors.add (new XTextEditor());
        width->setColour (juce::TextEditor::backgroundColourId, juce::Colour (widthColour));
        width->setReadOnly (true);
        addChildComponent (width);
    }
}

// Copies the rule into the widgets and changes nothing in the rule. For each key a known message
// field wins, then a hardcoded value, and a key with neither is shown as unknown in pink.
void XGUIBuilderMessageProcessing::XloadFromRule()
{
    if (rule == nullptr)
        return;
    // The notification arrives later through comboBoxChanged, which writes the same field back and
    // loads again. On that second load the id is unchanged, JUCE sends nothing, and the cycle
    // ends.
    valueSourceSelector.setSelectedId (rule->XgetValueField() + 1, juce::sendNotificationAsync);
    maskEditor.setText (byteText (rule->XgetValueBitMask()), false);
    shiftEditor.setText (byteText (rule->XgetValueBitShift()), false);
    createProxyToggle.setToggleState (rule->XgetCreateProxyIfNeeded(), juce::dontSendNotification);

    const auto grey = juce::Colour (selectorColour);
    const auto pink = juce::Colour (pinkColour);
    // Runs over the rows that exist, not over keyCount, since the rows may not have been built.
    for (int k = 0; k < keyNames.size(); ++k)
    {
        auto* def = definition (k);
        keyNames[k]->setText (def != nullptr ? def->XgetName() : juce::String(), juce::dontSendNotification);
        auto* source = keySources[k];
        auto* field = keyFieldSelectors[k];

        const int keyField = rule->XgetKeyField (k);
        juce::String text;
        int width = 0, type = 0;
        // The id must still be in the field list. A key that points at a field no longer there
        // falls through to the next two cases.
        if (keyField >= 0 && isFieldId (keyField))
        {
            source->setSelectedId (sourceMessageField, juce::dontSendNotification);
            field->setSelectedId (keyField + 1, juce::dontSendNotification);
            source->setColour (juce::ComboBox::backgroundColourId, grey);
            field->setColour (juce::ComboBox::backgroundColourId, grey);
        }
        else if (rule->XgetHardcodedKeyValue (k, text, width, type))
        {
            source->setSelectedId (sourceHardcoded, juce::dontSendNotification);
            source->setColour (juce::ComboBox::backgroundColourId, grey);
            field->setSelectedId (unknownFieldId, juce::dontSendNotification);
            field->setColour (juce::ComboBox::backgroundColourId, pink);
            // Value types count from 1 while the names count from 0: type 1 takes names[0] and
            // type 12 takes names[11], "String". Type 0 and numbers past the end of the list show
            // "Unknown".
            const int valueType = def != nullptr ? def->XgetValueType() : 0;
            const auto& names = XGUIBuilderParameterKey::XgetTypeNames();
            keyTypeLabels[k]->setText (valueType >= 1 && valueType <= names.size() ? names[valueType - 1]
                                                                                   : juce::String ("Unknown"),
                                       juce::dontSendNotification);
            keyValueEditors[k]->setText (text, false);
            keyWidthEditors[k]->setText (juce::String (width), false);
        }
        else
        {
            source->setSelectedId (sourceUnknown, juce::dontSendNotification);
            field->setSelectedId (unknownFieldId, juce::dontSendNotification);
            source->setColour (juce::ComboBox::backgroundColourId, pink);
            field->setColour (juce::ComboBox::backgroundColourId, pink);
        }
    }
}

// Changes visibility and enabling only, so it has to follow each change of a key's source. The
// texts and selections come from XloadFromRule.
void XGUIBuilderMessageProcessing::XupdateRowStates()
{
    if (rule == nullptr)
        return;
    for (auto* c : std::initializer_list<juce::Component*> { &valueSourceSelector, &maskEditor, &shiftEditor,
                                                             &createProxyToggle })
        c->setEnabled (editable);

    const int fieldCount = fieldIds != nullptr ? fieldIds->size() : 0;
    for (int k = 0; k < keyNames.size(); ++k)
    {
        const int keyField = rule->XgetKeyField (k);
        juce::String text;
        int width = 0, type = 0;
        const bool fromField = keyField >= 0 && keyField < fieldCount;
        // The hardcoded value is asked for only when no field supplies the key, so a row shows
        // either the field selector or the type, value and width, not both.
        const bool hardcoded = ! fromField && rule->XgetHardcodedKeyValue (k, text, width, type);

        keyNames[k]->setVisible (true);
        keySources[k]->setVisible (true);
        keyFieldSelectors[k]->setVisible (fromField);
        keyTypeLabels[k]->setVisible (hardcoded);
        keyValueEditors[k]->setVisible (hardcoded);
        keyWidthEditors[k]->setVisible (hardcoded);
        for (auto* c : std::initializer_list<juce::Component*> { keyNames[k], keySources[k], keyFieldSelectors[k],
                                                                 keyTypeLabels[k], keyValueEditors[k],
                                                                 keyWidthEditors[k] })
            c->setEnabled (editable);
    }
}

// Each reference is looked up once by its old id, so a swap such as 1 to 2 and 2 to 1 comes out
// right. Ids that the map does not name stay. Only the rule changes; the selectors keep the old
// ids until the rows are built and loaded again.
void XGUIBuilderMessageProcessing::XremapFieldIDs (const std::map<int, int>& oldToNew)
{
    if (rule == nullptr)
        return;
    if (const auto it = oldToNew.find (rule->XgetValueField()); it != oldToNew.end())
        rule->XsetValueField (it->second);
    for (int k = 0; k < rule->XgetKeyFieldCount(); ++k)
        if (const auto it = oldToNew.find (rule->XgetKeyField (k)); it != oldToNew.end())
            rule->XsetKeyFieldEntry (k, it->second);
}

// Changes the rule only, so the rows have to be refreshed afterwards by the caller.
void XGUIBuilderMessageProcessing::XremapKeyParameterNumbers (const std::map<int, int>& oldToNew)
{
    if (rule != nullptr)
        rule->XremapHardcodedKeyNumbers (oldToNew);
}

// Mends the rule first and then rebuilds the rows, so the selectors show the mended references. If
// fields were renumbered too, XremapFieldIDs has to run before this, or a reference still under
// its old id would be reset as missing. The key count is not fitted here; XupdateKeyParameterRows
// does that.
void XGUIBuilderMessageProcessing::XcheckFieldReferences()
{
    if (rule != nullptr)
    {
        if (fieldIds == nullptr || fieldIds->isEmpty() || ! isFieldId (rule->XgetValueField()))
            rule->XsetValueField (0);
        for (int k = 0; k < rule->XgetKeyFieldCount(); ++k)
            if (! isFieldId (rule->XgetKeyField (k)))
                rule->XsetKeyFieldEntry (k, -1);
    }
    XbuildKeyRows();
    XloadFromRule();
    XupdateRowStates();
    XupdateLayout();
}

void XGUIBuilderMessageProcessing::XlayoutComponents()
{
    valueSourceLabel.setBounds (0, 10, 100, 20);
    valueSourceSelector.setBounds (110, 10, 100, 20);
    maskLabel.setBounds (220, 10, 90, 20);
    maskEditor.setBounds (320, 10, 100, 20);
    shiftLabel.setBounds (430, 10, 90, 20);
    shiftEditor.setBounds (530, 10, 100, 20);
    createProxyLabel.setBounds (640, 10, 70, 20);
    createProxyToggle.setBounds (720, 10, 30, 20);

    // Left edges and widths of the six columns, shared by the captions and the key rows. The last
    // column ends at 740, inside the total width of 760.
    const int xs[] = { 0, 120, 240, 380, 500, 670 };
    const int ws[] = { 100, 100, 120, 100, 150, 70 };
    for (int i = 0; i < captions.size(); ++i)
        captions[i]->setBounds (xs[i], 40, ws[i], 20);

    for (int k = 0; k < keyNames.size(); ++k)
    {
        // Row 0 starts at 65 and row 2 at 125; with three keys the height below comes to 155.
        const int y = 65 + 30 * k;
        keyNames[k]->setBounds (xs[0], y, ws[0], 20);
        keySources[k]->setBounds (xs[1], y, ws[1], 20);
        keyFieldSelectors[k]->setBounds (xs[2], y, ws[2], 20);
        keyTypeLabels[k]->setBounds (xs[3], y, ws[3], 20);
        keyValueEditors[k]->setBounds (xs[4], y, ws[4], 20);
        keyWidthEditors[k]->setBounds (xs[5], y, ws[5], 20);
    }
    XsetLayoutSize (760, 65 + 30 * keyCount);
}

// The box leaves 3 pixels free above and below. The message editor stacks these components without
// a gap, so this is what separates two neighbours.
void XGUIBuilderMessageProcessing::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (fillColour));
    g.fillRoundedRectangle (0.0f, 3.0f, (float) getWidth(), (float) getHeight() - 6.0f, 5.0f);
    g.setColour (juce::Colour (outlineColour));
    g.drawRoundedRectangle (1.0f, 4.0f, (float) getWidth() - 2.0f, (float) getHeight() - 8.0f, 5.0f, 1.0f);
}

// --- user changes --------------------------------------------------------------------------------

void XGUIBuilderMessageProcessing::keySourceChosen (int key, int item)
{
    // A key switched to a message field starts on field 0, and the user picks another one in the
    // selector that then appears.
    if (item == sourceMessageField)
        rule->XsetKeyField (key, 0);
    else if (item == sourceHardcoded)
    {
        // A new hardcoded value starts from the type's default text, converted to the stored form
        // in the same way as in commitKeyValue. Without a definition it starts empty with value
        // type 0.
        auto* def = definition (key);
        const int valueType = def != nullptr ? def->XgetValueType() : 0;
        rule->XsetHardcodedKeyValue (key, def != nullptr ? XgenericHardcodedKeyText (valueType, def->XgetTypeDefaultText())
                                                         : juce::String(),
                                     XgenericValueTypeToFieldType (valueType));
    }
    else if (item == sourceUnknown)
        rule->XclearKey (key);
    // A new source changes which widgets the row needs, so the states and the layout follow the
    // load. keyFieldChosen keeps the source and needs the load alone.
    XloadFromRule();
    XupdateRowStates();
    XupdateLayout();
}

void XGUIBuilderMessageProcessing::keyFieldChosen (int key, int item)
{
    // "Unknown" and ids missing from the field list are not written; the load below then puts the
    // rule's own choice back in the selector.
    if (item != unknownFieldId && isFieldId (item - 1))
        rule->XsetKeyField (key, item - 1);
    XloadFromRule();
}

// Finds the sender by its place in the row lists, which is the key's number. The handlers load the
// existing rows again instead of rebuilding them, because a rebuild would delete the combo box
// that is still making this call.
void XGUIBuilderMessageProcessing::comboBoxChanged (juce::ComboBox* box)
{
    if (rule == nullptr)
        return;
    const int id = box->getSelectedId();
    if (id == 0)
        return;
    if (box == &valueSourceSelector)
    {
        rule->XsetValueField (id - 1);
        XloadFromRule();
        return;
    }
    if (const int k = keySources.indexOf (box); k >= 0)
        keySourceChosen (k, id);
    else if (const int f = keyFieldSelectors.indexOf (box); f >= 0)
        keyFieldChosen (f, id);
}

void XGUIBuilderMessageProcessing::buttonClicked (juce::Button* button)
{
    if (rule == nullptr || button != &createProxyToggle)
        return;
    // The toggle has already flipped when JUCE reports the click, so its state is the new value.
    rule->XsetCreateProxyIfNeeded (createProxyToggle.getToggleState());
    XloadFromRule();
}

// Drops what was typed by showing the rule's values again.
void XGUIBuilderMessageProcessing::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    XloadFromRule();
    XupdateRowStates();
}

// Both Return and a lost focus lead here, so the same text can be committed twice in a row. The
// casts hold because this object listens only to editors of type XTextEditor.
void XGUIBuilderMessageProcessing::XcommitTextEditor (juce::TextEditor& editor)
{
    if (rule == nullptr)
        return;
    if (&editor == &maskEditor || &editor == &shiftEditor)
        commitByte (static_cast<XTextEditor&> (editor), &editor == &maskEditor);
    else if (const int k = keyValueEditors.indexOf (static_cast<XTextEditor*> (&editor)); k >= 0)
        commitKeyValue (k);
}

void XGUIBuilderMessageProcessing::commitByte (XTextEditor& editor, bool mask)
{
    // The prefix goes, in upper or lower case, so that the text byteText wrote can be committed
    // again unchanged.
    const auto text = editor.getText().replace ("0x", "", true);
    if (! XUtilityText::XisHexByteText (text))
    {
        // The typed text stays for the user to mend.
        XshowWarningOkCancelBox (nonHexMessage);
        return;
    }
    // Leading zeros are dropped before the length is tested, so "00 00 00 1f" counts as two digits
    // and gives 31. More than eight digits are replaced by a number that is out of range, because
    // a very long text would overflow the conversion and could end up as a small value. Zeros
    // alone leave an empty text, which reads as 0.
    const auto digits = text.removeCharacters (" ").trimCharactersAtStart ("0");
    const auto value = digits.length() > 8 ? (juce::int64) 0x100000000LL : (juce::int64) digits.getHexValue64();
    // Bytes are joined into one number: "ff" gives 255 and is taken, "01 00" gives 256 and is
    // refused.
    if (value >= 0 && value <= 255)
    {
        if (mask)
            rule->XsetValueBitMask ((juce::uint8) value);
        else
            rule->XsetValueBitShift ((juce::uint8) value);
    }
    else
    {
        XshowWarningOkCancelBox ("Value must be between 0 - 255");
    }
    // Runs after both outcomes: an accepted "f" is shown as "0x0f", and a refused number gives way
    // to the rule's old value.
    XloadFromRule();
}

void XGUIBuilderMessageProcessing::commitKeyValue (int key)
{
    auto* def = definition (key);
    if (def == nullptr)
        return;
    const auto text = keyValueEditors[key]->getText();
    juce::String message;
    // The definition judges the text as typed, before it is converted. The message is captured by
    // value below because the box opens after this method has returned.
    if (! def->XvalidateValue (text, message))
    {
        // Told without waiting for the answer: the row goes on at once.
        juce::MessageManager::callAsync ([message] { XshowWarningOkCancelBox (message); });
        // Leaves without a load, so the refused text stays in the editor and the rule keeps its
        // old value.
        return;
    }
    // Checked as the key's number, stored as the bytes the reader compares.
    rule->XsetHardcodedKeyValue (key, XgenericHardcodedKeyText (def->XgetValueType(), text),
                                 XgenericValueTypeToFieldType (def->XgetValueType()));
    // Shows the converted text and its width as the rule now holds them, which can differ from
    // what was typed.
    XloadFromRule();
    XupdateRowStates();
    XupdateLayout();
}
