/*
 * Builds the editor rows for one message record and turns header edits, button clicks and row
 * callbacks into changes of that record. An event normally changes the record first, then the rows
 * and id lists, and ends in a new layout that the listeners hear about. Row i, its "Delete" button
 * and its entry in the id list share one index, so the lists must grow and shrink together. The
 * processing rows hold pointers to the field id list and the field row list, which is why fields
 * are built before rules and deleted after them. Once the record pointer is null, the event
 * handlers do nothing.
 */
#include "ui/protocolconfig/builder/XGUIBuilderMessage.h"
#include "protocols/generic/XGenericMessageDescription.h"
#include "protocols/generic/XGenericMessageField.h"
#include "protocols/generic/XGenericProcessProxy.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageField.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageProcessing.h"

// Only stores the pointers it is given, so the message, the test id and the lists must outlive
// this editor or be dropped through XclearRows.
XGUIBuilderMessage::XGUIBuilderMessage (XGenericMessageDescription* messageToEdit, XDSPGenericParameterID* testId,
                                        const Numbers* keyNumberList, const Definitions* keyDefinitionList,
                                        const Numbers* deviceNumberList, const Definitions* deviceDefinitionList,
                                        const Numbers* tableIdList, bool isEditable)
    : message (messageToEdit), testParameterID (testId), keyNumbers (keyNumberList),
      keyDefinitions (keyDefinitionList), deviceNumbers (deviceNumberList),
      deviceDefinitions (deviceDefinitionList), stringTableIds (tableIdList), editable (isEditable)
{
    // Item ids are the direction value plus one, because a combo box keeps id 0 for "nothing
    // selected": direction 0 is item 1, direction 1 is item 2.
    directionSelector.addItem ("Outgoing Message", 1);
    directionSelector.addItem ("Incoming Message", 2);
    for (auto* c : std::initializer_list<juce::Component*> {
             &idCaption, &idLabel, &nameCaption, &descriptionCaption, &nameEditor, &descriptionEditor,
             &sourceHeading, &typeHeading, &widthHeading, &testButton, &addFieldButton })
        addAndMakeVisible (c);
    // These four start hidden, unlike the children above.
    addChildComponent (directionSelector);
    addChildComponent (directionLabel);
    addChildComponent (testInputEditor);
    addChildComponent (addProcessingButton);

    directionSelector.addListener (this);
    nameEditor.addListener (this);
    descriptionEditor.addListener (this);
    for (auto* b : { &testButton, &addFieldButton, &addProcessingButton })
        b->addListener (this);

    if (message != nullptr)
    {
        // All fields come before the first rule, since each processing row is handed the addresses
        // of the field id list and the field row list and should find them filled.
        for (int i = 0; i < message->XgetFieldCount(); ++i)
        {
            auto* field = message->XgetEditableField (i);
            makeFieldRow (field);
            fieldIds.add (field->XgetID());
            // Ends as the id of the last field in row order, from which addField counts on.
            lastFieldId = field->XgetID();
        }
        XnumberFieldTitles();
        for (int i = 0; i < message->XgetProcessProxyCount(); ++i)
        {
            auto* rule = message->XgetEditableProcessProxy (i);
            makeProcessingRow (rule);
            ruleIds.add (rule->XgetID());
            lastRuleId = rule->XgetID();
        }
    }
    // Needs every field row in place, and runs before the layout because the checksum state can
    // change how the field rows are laid out.
    XupdateChecksumPresence();
    XloadFromMessage();
    XupdateLayout();
    XupdateEditable();
}

XGUIBuilderMessage::~XGUIBuilderMessage()
{
    directionSelector.removeListener (this);
    nameEditor.removeListener (this);
    descriptionEditor.removeListener (this);
    for (auto* b : { &testButton, &addFieldButton, &addProcessingButton })
        b->removeListener (this);
    // Deletes the rows while this object is still whole, since they hold it as their listener.
    XclearRows();
}

bool XGUIBuilderMessage::isIncoming() const
{
    return message != nullptr && message->XgetInOut() == XGenericMessageDescription::X_MESSAGE_IN;
}

// The button is owned by the given list and must be added right after its row, because
// buttonClicked finds the row to delete by the button's index.
juce::TextButton* XGUIBuilderMessage::makeDeleteButton (juce::OwnedArray<juce::TextButton>& list)
{
    auto* button = list.add (new juce::TextButton ("Delete"));
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (deleteColour));
    button->addListener (this);
    addAndMakeVisible (button);
    return button;
}

// Puts the row into both the owning list and the plain list the processing rows read. The field's
// id is not added here; the caller adds it to fieldIds. The message must not be null.
XGUIBuilderMessageField* XGUIBuilderMessage::makeFieldRow (XGenericMessageField* field)
{
    auto* row = fieldRows.add (new XGUIBuilderMessageField (field, message->XgetInOut(), keyNumbers, keyDefinitions,
                                                            deviceNumbers, deviceDefinitions, stringTableIds,
                                                            editable));
    fieldRowList.add (row);
    row->XaddComponentListener (this);
    addAndMakeVisible (row);
    makeDeleteButton (fieldDeleteButtons);
    return row;
}

void XGUIBuilderMessage::makeProcessingRow (XGenericProcessProxy* rule)
{
    auto* row = processingRows.add (new XGUIBuilderMessageProcessing (rule, keyNumbers, keyDefinitions, &fieldIds,
                                                                      &fieldRowList, editable));
    row->XaddComponentListener (this);
    addAndMakeVisible (row);
    makeDeleteButton (processingDeleteButtons);
}

// --- header --------------------------------------------------------------------------------------

void XGUIBuilderMessage::XloadFromMessage()
{
    if (message == nullptr)
        return;
    idLabel.setText (juce::String (message->XgetID()), juce::dontSendNotification);
    // Set without notification, so that loading does not come back through comboBoxChanged as a
    // user change.
    directionSelector.setSelectedId (message->XgetInOut() + 1, juce::dontSendNotification);
    directionLabel.setText (isIncoming() ? "Incoming Message" : "Outgoing Message", juce::dontSendNotification);
    nameEditor.setText (message->XgetName(), false);
    descriptionEditor.setText (message->XgetDescription(), false);
    testButton.setButtonText (isIncoming() ? "Interpret Test Message" : "Generate Test Message");
}

// Covers the header widgets only; the rows received the editable flag when they were made.
void XGUIBuilderMessage::XupdateEditable()
{
    const auto colour = juce::Colour (editable ? enabledColour : disabledColour);
    for (auto* editor : { &nameEditor, &descriptionEditor })
    {
        editor->setEnabled (editable);
        editor->setColour (juce::TextEditor::backgroundColourId, colour);
    }
    directionSelector.setEnabled (editable);
    directionSelector.setColour (juce::ComboBox::backgroundColourId, colour);
}

// Runs on Return and on loss of focus, so the same text may be stored twice in a row, which does
// no harm.
void XGUIBuilderMessage::commitHeader (juce::TextEditor& editor)
{
    if (message == nullptr)
        return;
    if (&editor == &nameEditor)
        message->XsetName (nameEditor.getText());
    else if (&editor == &descriptionEditor)
        message->XsetDescription (descriptionEditor.getText());
}

// --- rows ----------------------------------------------------------------------------------------

void XGUIBuilderMessage::XnumberFieldTitles()
{
    for (int i = 0; i < fieldRows.size(); ++i)
        fieldRows[i]->XsetFieldTitle ("Field " + juce::String (i));
}

void XGUIBuilderMessage::XsetFieldsDirection()
{
    if (message == nullptr)
        return;
    for (auto* row : fieldRows)
    {
        row->XsetMessageDirection (message->XgetInOut());
        row->XupdateLayout();
    }
}

// Looks through all field rows for a checksum field and passes the result to every row. It also
// changes the record: with no checksum field left, each field loses its "in checksum" flag. Call
// it after any change that can add or remove a checksum field.
void XGUIBuilderMessage::XupdateChecksumPresence()
{
    messageHasChecksum = false;
    messageChecksumType = XGenericMessageField::X_CS_NORMAL;
    for (auto* row : fieldRows)
        if (row->XgetField() != nullptr && row->XgetField()->XgetDataType() == XGenericMessageField::X_FIELD_CHECKSUM)
        {
            messageHasChecksum = true;
            messageChecksumType = row->XgetField()->XgetChecksumType();   // the last one receives the checksum
        }
    for (auto* row : fieldRows)
    {
        // The type goes first, because the next call lays the row out.
        row->XsetMessageChecksumType (messageChecksumType);
        row->XsetMessageHasChecksum (messageHasChecksum);   // also clears CS_REQ without one; lays the row out
    }
}

void XGUIBuilderMessage::XcheckProcessingReferences()
{
    for (auto* row : processingRows)
        row->XcheckFieldReferences();
}

// Ids 4, 7 and 9 in row order become 0, 1 and 2, and a rule that named field 7 then names field 1.
// The map is completed before any rule is touched, so each rule is translated once, from old ids
// to new ones.
void XGUIBuilderMessage::XrenumberFields()
{
    std::map<int, int> oldToNew;
    for (int i = 0; i < fieldRows.size(); ++i)
    {
        auto* field = fieldRows[i]->XgetField();
        if (field == nullptr)
            continue;
        oldToNew[field->XgetID()] = i;
        field->XsetID (i);
        // The processing rows see this change at once through their pointer to the list.
        fieldIds.set (i, i);
    }
    // The next added field then gets the row count as its id: after three rows, id 3. Without rows
    // the counter stays where it was.
    if (! fieldRows.isEmpty())
        lastFieldId = fieldRows.size() - 1;
    for (auto* row : processingRows)
        row->XremapFieldIDs (oldToNew);
}

void XGUIBuilderMessage::XremapKeyParameterNumbers (const std::map<int, int>& oldToNew)
{
    for (auto* row : fieldRows)
        row->XremapKeyParameterNumber (oldToNew);
    for (auto* row : processingRows)
        row->XremapKeyParameterNumbers (oldToNew);
}

// Only the field rows are asked, as the processing rows are given key parameters but no device
// parameters.
void XGUIBuilderMessage::XremapDeviceParameterNumbers (const std::map<int, int>& oldToNew)
{
    for (auto* row : fieldRows)
        row->XremapDeviceParameterNumber (oldToNew);
}

void XGUIBuilderMessage::XremapLookupTable (const std::map<int, int>& oldToNew)
{
    if (message == nullptr)
        return;
    // A table id that is not in the map stays as it is.
    if (const auto it = oldToNew.find (message->XgetLookupTable()); it != oldToNew.end())
        message->XsetLookupTable (it->second);
}

void XGUIBuilderMessage::XfillKeyParameterLists()
{
    for (auto* row : fieldRows)
        row->XfillKeyParameterList();
    for (auto* row : processingRows)
    {
        // Rebuilding the key parameter rows does not place them, so each processing row is laid
        // out afterwards.
        row->XupdateKeyParameterRows();
        row->XupdateLayout();
    }
}

void XGUIBuilderMessage::XfillDeviceParameterLists()
{
    for (auto* row : fieldRows)
        row->XfillDeviceParameterList();
}

void XGUIBuilderMessage::XfillStringLookupTableLists()
{
    for (auto* row : fieldRows)
        row->XfillStringLookupTableList();
}

void XGUIBuilderMessage::XclearRows()
{
    message = nullptr;
    keyNumbers = nullptr;
    deviceNumbers = nullptr;
    editable = false;
    testBuffer.reset();
    fieldByteLengths.clear();
    // The processing rows hold the field row list: they go first.
    processingRows.clear();
    processingDeleteButtons.clear();
    fieldRowList.clear();
    fieldRows.clear();
    fieldDeleteButtons.clear();
}

// Tells the listeners even if the layout ends at the same size as before.
void XGUIBuilderMessage::sizeChanged()
{
    XupdateLayout();
    listeners.XnotifyComponentSizeChanged();
}

// With a last id of 4 the new field gets 5; in a message that never had a field, -1 leads to 0.
void XGUIBuilderMessage::addField()
{
    auto* field = new XGenericMessageField();
    field->XsetID (++lastFieldId);
    fieldIds.add (field->XgetID());
    message->XaddField (field);
    auto* row = makeFieldRow (field);
    // A new row knows nothing of the message's checksum yet, so it is given the current state here
    // instead of every row being updated.
    row->XsetMessageChecksumType (messageChecksumType);
    row->XsetMessageHasChecksum (messageHasChecksum);
    XcheckProcessingReferences();
    sizeChanged();
}

// The order matters: the id and the list entry go first, so the processing rows no longer find the
// field, then the row lets go of the field and is deleted, and only then does the message remove
// the field.
void XGUIBuilderMessage::deleteField (int index)
{
    auto* row = fieldRows[index];
    auto* field = row->XgetField();
    fieldIds.remove (index);
    fieldRowList.removeFirstMatchingValue (row);
    row->XclearModel();
    fieldRows.remove (index);
    fieldDeleteButtons.remove (index);
    message->XremoveField (field);
    // The deleted field may have been the checksum field, or the one whose checksum type the
    // others received.
    XupdateChecksumPresence();
    XcheckProcessingReferences();
    sizeChanged();
}

void XGUIBuilderMessage::addProcessingRule()
{
    auto* rule = new XGenericProcessProxy();
    rule->XsetID (++lastRuleId);
    message->XaddProcessProxy (rule);
    ruleIds.add (rule->XgetID());
    makeProcessingRow (rule);
    sizeChanged();
}

void XGUIBuilderMessage::deleteProcessingRule (int index)
{
    // Read before the row is deleted; the row then goes before the rule it points to is removed
    // from the message.
    auto* rule = processingRows[index]->XgetRule();
    ruleIds.remove (index);
    processingRows.remove (index);
    processingDeleteButtons.remove (index);
    message->XremoveProcessProxy (rule);
    sizeChanged();
}

// --- events --------------------------------------------------------------------------------------

void XGUIBuilderMessage::XcomponentSizeChanged()
{
    // A row that changes size inside this layout is placed by it already.
    if (layingOut)
        return;
    sizeChanged();
}

void XGUIBuilderMessage::XchecksumFieldChanged()
{
    XupdateChecksumPresence();
}

void XGUIBuilderMessage::comboBoxChanged (juce::ComboBox* box)
{
    // Id 0 means no selection and would otherwise be stored as direction -1.
    if (message == nullptr || box != &directionSelector || directionSelector.getSelectedId() == 0)
        return;
    message->XsetInOut (directionSelector.getSelectedId() - 1);
    // Reloads the header because the direction also decides the direction label and the text of
    // the test button.
    XloadFromMessage();
    XupdateEditable();
    XupdateLayout();
    XsetFieldsDirection();
}

// The casts serve only to compare addresses, and a button found in neither list is ignored. The
// null check here also covers the add and delete methods, which use the message unchecked.
void XGUIBuilderMessage::buttonClicked (juce::Button* button)
{
    if (message == nullptr)
        return;
    if (button == &testButton)
        runTest();
    else if (button == &addFieldButton)
        addField();
    else if (button == &addProcessingButton)
        addProcessingRule();
    else if (const int f = fieldDeleteButtons.indexOf (static_cast<juce::TextButton*> (button)); f >= 0)
        deleteField (f);
    else if (const int p = processingDeleteButtons.indexOf (static_cast<juce::TextButton*> (button)); p >= 0)
        deleteProcessingRule (p);
}
