/*
 * Builds the form for a generic parameter id and fills it from a working copy. A binding copies
 * the id, lists the protocols, takes copies of the chosen protocol's key parameters, fills the
 * message lists, and only then builds the rows, selections and texts that depend on them. Key
 * parameter i, row i and key value i belong together, so a change of keyParams has to be followed
 * by XbuildParameterRows. Filling uses dontSendNotification, which keeps it from being taken for
 * an edit by the user.
 */
#include "ui/protocolconfig/XConsoleGenericControlScreen.h"
#include "core/constants/XNetworkConstants.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr int kLabelX = 70;
    constexpr int kFieldX = 175;
    constexpr int kRowHeight = 20;
    // UI text numbers of the section headings, in the order of XSECTION_TOPS; paint uses one index
    // for both.
    constexpr int kHeadingTexts[4] = { 634, 428, 635, 636 };

    void styleLabel (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, juce::Colour (XConsoleGenericControlScreen::XLABEL_COLOUR));
        label.setMinimumHorizontalScale (0.5f);
    }

    void styleEditor (juce::TextEditor& editor)
    {
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (XConsoleGenericControlScreen::XFIELD_COLOUR));
        editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    }
}

XConsoleGenericControlScreen::XConsoleGenericControlScreen()
{
    styleLabel (ipLabel, XgetUIText (429));
    styleLabel (maxLabel, "Control Value Max");
    styleLabel (minLabel, "Control Value Min");
    styleLabel (decimalsLabel, "Num of decimal");
    styleLabel (protocolLabel, XgetUIText (431));
    styleLabel (writeLabel, XgetUIText (630));
    styleLabel (writeReplyLabel, XgetUIText (631));
    styleLabel (readLabel, XgetUIText (632));
    styleLabel (readReplyLabel, XgetUIText (633));
    for (auto* label : { &ipLabel, &maxLabel, &minLabel, &decimalsLabel, &protocolLabel, &writeLabel, &writeReplyLabel,
                         &readLabel, &readReplyLabel })
        addAndMakeVisible (label);
    for (auto* editor : { &ipEditor, &maxEditor, &minEditor })
    {
        styleEditor (*editor);
        editor->addListener (this);
        addAndMakeVisible (editor);
    }
    for (auto* box : { &decimalsBox, &protocolBox, &writeBox, &writeReplyBox, &readBox, &readReplyBox })
    {
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (XFIELD_COLOUR));
        box->setColour (juce::ComboBox::textColourId, juce::Colours::black);
        box->addListener (this);
        addAndMakeVisible (box);
    }

    // Item ids are the number of decimals plus one, since a JUCE combo box reserves id 0 for
    // "nothing selected": "0" has id 1 and "3" has id 4.
    for (int i = 0; i < 4; ++i)
        decimalsBox.addItem (juce::String (i), i + 1);

    xfillProtocolList();
    setSize (765, 370);
}

void XConsoleGenericControlScreen::xfillProtocolList()
{
    protocolBox.clear (juce::dontSendNotification);
    protocolBox.addItem (XgetUIText (453), XNONE_PROTOCOL_ITEM);
    // Without a library manager the list holds just the "None" entry.
    if (auto* manager = XDefinitionLibraryManager::getInstance())
    {
        const auto& library = manager->XgetGenericProtocolLibrary();
        const auto ids = library.XgetDefinitionIDList();
        const auto descriptions = library.XgetDefinitionDescriptionList();
        // The two lists are paired by index, and the definition id itself becomes the item id, so
        // a selection can be matched with the working copy directly. Id 0 is skipped because it
        // stands for no protocol and JUCE does not accept it as an item id.
        for (int i = 0; i < ids.size() && i < descriptions.size(); ++i)
            if (ids[i] != 0 && descriptions[i].isNotEmpty())
                protocolBox.addItem (descriptions[i], ids[i]);
    }
}

XConsoleGenericControlScreen::~XConsoleGenericControlScreen()
{
    for (auto* editor : { &ipEditor, &maxEditor, &minEditor })
        editor->removeListener (this);
    for (auto* box : { &decimalsBox, &protocolBox, &writeBox, &writeReplyBox, &readBox, &readReplyBox })
        box->removeListener (this);
    for (auto* row : rows)
        row->value.removeListener (this);
}

juce::String XConsoleGenericControlScreen::XgetValueTypeName (int valueType)
{
    return juce::isPositiveAndBelow (valueType, XGENERIC_VALUE_TYPE_NAMES.size()) ? XGENERIC_VALUE_TYPE_NAMES[valueType]
                                                                                   : XGENERIC_VALUE_TYPE_NAMES[0];
}

const XGenericProtocolDefinition* XConsoleGenericControlScreen::xfindProtocol (int protocolId)
{
    auto* manager = XDefinitionLibraryManager::getInstance();
    if (manager == nullptr || protocolId == 0)
        return nullptr;
    // The cast also gives null when the id belongs to a definition of another kind, so callers
    // treat that like a protocol that does not exist.
    return dynamic_cast<const XGenericProtocolDefinition*> (manager->XgetDefinition (protocolId));
}

void XConsoleGenericControlScreen::xtakeKeyParameters (const XGenericProtocolDefinition* protocol)
{
    keyParams.clear();
    if (protocol == nullptr)
        return;
    for (auto* definition : protocol->XgetProtocolDescription().XgetKeyParamDefinitions())
    {
        // Full copies are kept rather than pointers into the library, whose definitions can be
        // deleted while this screen lives. The OwnedArray deletes the copies at the next clear.
        auto* copy = new XGenericParamDefinition();
        definition->XcopyTo (copy);
        keyParams.add (copy);
    }
}

void XConsoleGenericControlScreen::xfillMessageLists (const XGenericProtocolDefinition& protocol)
{
    juce::Array<int> ids;
    juce::StringArray names;
    protocol.XgetMessageList (ids, names);
    // The four lists get the same entries, whatever role a message plays; the message ids serve as
    // item ids, with -1 for "None".
    for (auto* box : xmessageBoxes())
    {
        box->clear (juce::dontSendNotification);
        box->addItem (XgetUIText (453), XNO_MESSAGE_ITEM);
        for (int i = 0; i < ids.size() && i < names.size(); ++i)
            if (ids[i] != 0 && names[i].isNotEmpty())
                box->addItem (names[i], ids[i]);
    }
}

void XConsoleGenericControlScreen::xsetSingleMessageEntry (const juce::String& text)
{
    for (auto* box : xmessageBoxes())
    {
        box->clear (juce::dontSendNotification);
        box->addItem (text, XNO_MESSAGE_ITEM);
    }
}

void XConsoleGenericControlScreen::xsizeToRows()
{
    // Only the height changes: three rows give 360 + 3 x 25 = 435, which is also where the frame
    // of the last section ends.
    setBounds (getX(), getY(), getWidth(), XBASE_HEIGHT + XROW_PITCH * rows.size());
}

void XConsoleGenericControlScreen::XsetControlObject (XControlBaseComponent* controlObject, XDSPGenericParameterID* id)
{
    control = controlObject;
    parameterId = id;
    // With a null id the working copy keeps its earlier values, and the form goes on to show
    // those.
    if (id != nullptr)
        working.XcopyFrom (id);
    // The dialog lives as long as the console, while the protocol builder
    // creates, renames and deletes protocols: each binding (each opening)
    // lists the library as it is now.
    xfillProtocolList();

    if (working.XgetProtocolID() == 0)
    {
        protocolBox.setSelectedId (XNONE_PROTOCOL_ITEM, juce::dontSendNotification);
        xtakeKeyParameters (nullptr);
        xsetSingleMessageEntry (XgetUIText (453));
    }
    else if (auto* protocol = xfindProtocol (working.XgetProtocolID()))
    {
        xtakeKeyParameters (protocol);
        xfillMessageLists (*protocol);
    }
    else
    {
        // A protocol this installation lacks: nothing to show of it; the
        // working copy keeps its values.
        xtakeKeyParameters (nullptr);
        xsetSingleMessageEntry (XgetUIText (60));
    }
    // The order matters: the texts go into the rows just built, and the height follows from their
    // final number.
    XbuildParameterRows();
    XupdateSelections();
    XupdateValueTexts();
    xsizeToRows();
}

// Existing rows are reused and only the difference is made or removed: going from 3 to 5
// parameters adds two rows, going to 1 deletes two. Reused rows still hold the old values until
// XupdateValueTexts runs.
void XConsoleGenericControlScreen::XbuildParameterRows()
{
    const int count = keyParams.size();
    for (int i = 0; i < count; ++i)
    {
        if (i >= rows.size())
        {
            auto* row = rows.add (new Row());
            row->name.setColour (juce::Label::textColourId, juce::Colour (XLABEL_COLOUR));
            row->type.setColour (juce::Label::textColourId, juce::Colour (XLABEL_COLOUR));
            styleEditor (row->value);
            row->value.addListener (this);
            addAndMakeVisible (row->name);
            addAndMakeVisible (row->type);
            addAndMakeVisible (row->value);
        }
        rows[i]->name.setText (keyParams[i]->XgetName() + " :", juce::dontSendNotification);
        rows[i]->type.setText (XgetValueTypeName (keyParams[i]->XgetValueType()), juce::dontSendNotification);
    }
    // Rows are taken from the end, so the remaining indexes still match keyParams. Deleting a row
    // destroys its widgets, which also takes them off the screen.
    while (rows.size() > count)
    {
        rows.getLast()->value.removeListener (this);
        rows.removeLast();
    }
    // Needed here because xsizeToRows causes no layout when the height stays the same, and new
    // rows would have no bounds if they were made without a later size change.
    resized();
    repaint();
}

void XConsoleGenericControlScreen::XupdateSelections()
{
    // Shows the stored decimals even outside the list's entries, without changing them.
    decimalsBox.setText (juce::String (working.XgetNumberOfDecimals()), juce::dontSendNotification);
    const int protocol = working.XgetProtocolID();
    // The working copy uses 0 for "none", which JUCE would read as clearing the selection, so 0 is
    // translated to the id of the "None" entry. The messages below get the same treatment with -1.
    protocolBox.setSelectedId (protocol == 0 ? XNONE_PROTOCOL_ITEM : protocol, juce::dontSendNotification);
    // The order must match xmessageBoxes: write, write reply, read, read reply.
    const int messages[] = { working.XgetWriteMessageID(), working.XgetWriteReplyMessageID(),
                             working.XgetReadMessageID(), working.XgetReadReplyMessageID() };
    const auto boxes = xmessageBoxes();
    for (int i = 0; i < 4; ++i)
        boxes[i]->setSelectedId (messages[i] == 0 ? XNO_MESSAGE_ITEM : messages[i], juce::dontSendNotification);
}

void XConsoleGenericControlScreen::XupdateValueTexts()
{
    auto show = [] (juce::TextEditor& editor, const juce::String& text)
    {
        // An editor that already shows the right text is left alone, so a refresh does not disturb
        // its caret or selection.
        if (editor.getText() != text)
            editor.setText (text, juce::dontSendNotification);
    };
    show (ipEditor, working.XgetIPAddress());
    show (maxEditor, juce::String (working.XgetDSPMax()));
    show (minEditor, juce::String (working.XgetDSPMin()));
    // Both counts limit the loop, because rows and keyParams can differ in number between taking
    // new key parameters and rebuilding the rows.
    for (int i = 0; i < rows.size() && i < keyParams.size(); ++i)
        show (rows[i]->value, XformatKeyValue (working, i, keyParams[i]->XgetValueType()));
}

void XConsoleGenericControlScreen::buttonClicked (juce::Button*)
{
    if (parameterId != nullptr)
        XupdateValueTexts();
}

void XConsoleGenericControlScreen::resized()
{
    const int width = getWidth();
    auto place = [] (juce::Component& c, int x, int y, int w) { c.setBounds (x, y, w, kRowHeight); };

    int y = XSECTION_TOPS[0] + XROW_PITCH;
    place (ipLabel, kLabelX, y, 100);
    place (ipEditor, kFieldX, y, 200);

    y = XSECTION_TOPS[1] + XROW_PITCH;
    // The second column starts a little right of the middle: at a width of 825 it begins at 432,
    // the maximum's editor is 247 wide and the minimum's editor runs from 537 to 770. The jmax
    // calls keep a very narrow screen from producing negative widths.
    const int half = width / 2 + 20;
    place (maxLabel, kLabelX, y, 100);
    place (maxEditor, kFieldX, y, juce::jmax (0, half - kFieldX - 10));
    place (minLabel, half, y, 100);
    place (minEditor, half + 105, y, juce::jmax (0, width - 50 - half - 110));
    place (decimalsLabel, kLabelX, y + XROW_PITCH, 100);
    place (decimalsBox, kFieldX, y + XROW_PITCH, 200);

    y = XSECTION_TOPS[2] + XROW_PITCH;
    // Labels and boxes are paired by index, so both arrays must keep the same order. The five
    // lines start at y 190 and end at 310, inside the frame that closes at 320.
    juce::Label* labels[] = { &protocolLabel, &writeLabel, &writeReplyLabel, &readLabel, &readReplyLabel };
    juce::ComboBox* boxes[] = { &protocolBox, &writeBox, &writeReplyBox, &readBox, &readReplyBox };
    for (int i = 0; i < 5; ++i)
    {
        place (*labels[i], kLabelX, y + i * XROW_PITCH, 100);
        place (*boxes[i], kFieldX, y + i * XROW_PITCH, 200);
    }

    // The first row starts 20 below the section top, at 350, and not a full row pitch as in the
    // other sections; the frame height in paint allows for this.
    y = XSECTION_TOPS[3] + 20;
    for (int i = 0; i < rows.size(); ++i)
    {
        const int rowY = y + i * XROW_PITCH;
        place (rows[i]->name, kLabelX, rowY, 100);
        place (rows[i]->type, kFieldX, rowY, 150);
        place (rows[i]->value, 345, rowY, juce::jmax (0, width - 20 - 345));
    }
}

void XConsoleGenericControlScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND));
    // These heights must follow the layout in resized. Only the last frame grows: with two rows it
    // is 80 high and ends at 410, while the second row's widgets end at 395.
    const int heights[4] = { 55, 80, 155, 30 + XROW_PITCH * rows.size() };
    g.setFont (juce::Font (12.0f));
    for (int i = 0; i < 4; ++i)
    {
        g.setColour (juce::Colour (XFRAME_COLOUR));
        g.drawRoundedRectangle (juce::Rectangle<int> (50, XSECTION_TOPS[i], getWidth() - 100, heights[i]).toFloat(), 5.0f,
                                1.0f);
        g.setColour (juce::Colour (XHEADING_COLOUR));
        g.drawText (XgetUIText (kHeadingTexts[i]), 55, XSECTION_TOPS[i] + 2, 400, 15, juce::Justification::centredLeft,
                    true);
    }
}
