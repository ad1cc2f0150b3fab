/*
 * Connects four combo boxes to one entry of a message sending list. The constructor fills the
 * choices and then loads the entry, since a combo box can only select an id it already holds. From
 * there a user's choice goes through comboBoxChanged() into the entry, and the row is reloaded
 * from it. All loading is silent, so showing a value never writes it back.
 */
#include "ui/protocolconfig/builder/XGUIBuilderMessagePolling.h"
#include "protocols/generic/XGenericMessageDescription.h"
#include "protocols/generic/XGenericOutMessage.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessage.h"

namespace
{
    // The division drops any remainder: 30000 gives "30s", but 1500 would read "1s". Times of a
    // second or more therefore have to be whole seconds.
    juce::String timeText (int ms)
    {
        return ms >= 1000 ? juce::String (ms / 1000) + "s" : juce::String (ms) + "ms";
    }
}

XGUIBuilderMessagePolling::XGUIBuilderMessagePolling (XGenericOutMessage* entryToEdit, int rowForm,
                                                      const juce::Array<XGUIBuilderMessage*>* editors,
                                                      const juce::Array<int>* ids, bool isEditable)
    : entry (entryToEdit), form (rowForm), messageEditors (editors), messageIds (ids), editable (isEditable)
{
    const juce::Array<int> offsets { 50, 100, 150, 200, 250, 300, 400, 500, 600, 700, 800, 900, 1000 };
    fillTimes (startOffsetSelector, offsets);
    fillTimes (periodicTimeSelector, { 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 30000, 60000 });
    fillTimes (sendGapSelector, offsets);
    messageSelector.setJustificationType (juce::Justification::centredLeft);

    for (auto* box : { &messageSelector, &startOffsetSelector, &periodicTimeSelector, &sendGapSelector })
    {
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (selectorColour));
        box->setColour (juce::ComboBox::textColourId, juce::Colours::black);
        box->addListener (this);
        // Added invisible; XlayoutComponents() shows the boxes that the form uses.
        addChildComponent (box);
    }

    XfillMessageList();
    XloadFromEntry();
    XupdateEditable();
    XupdateLayout();
}

XGUIBuilderMessagePolling::~XGUIBuilderMessagePolling()
{
    for (auto* box : { &messageSelector, &startOffsetSelector, &periodicTimeSelector, &sendGapSelector })
        box->removeListener (this);
}

// Using the time itself as item id avoids a lookup table, but each time must be non-zero, unique
// and different from notSpecifiedId.
void XGUIBuilderMessagePolling::fillTimes (juce::ComboBox& box, const juce::Array<int>& times)
{
    box.addItem ("Not Specified", notSpecifiedId);
    box.addSeparator();
    for (auto ms : times)
        box.addItem (timeText (ms), ms);
}

void XGUIBuilderMessagePolling::showTime (juce::ComboBox& box, int ms)
{
    box.setSelectedId (ms == -1 ? notSpecifiedId : ms, juce::dontSendNotification);
}

void XGUIBuilderMessagePolling::XfillMessageList()
{
    if (entry == nullptr || messageIds == nullptr)
        return;
    messageSelector.clear (juce::dontSendNotification);
    // Editors and ids are matched by position, so both arrays must keep the same order.
    const int count = messageEditors != nullptr ? juce::jmin (messageIds->size(), messageEditors->size()) : 0;
    for (int i = 0; i < count; ++i)
    {
        auto* editor = messageEditors->getUnchecked (i);
        auto* message = editor != nullptr ? editor->XgetMessage() : nullptr;
        if (message != nullptr && message->XgetInOut() == XGenericMessageDescription::X_MESSAGE_OUT)
        {
            const int id = messageIds->getUnchecked (i);
            // The id is shifted by 1 because a combo box treats 0 as no selection; message 0 gets
            // item 1.
            messageSelector.addItem ("Message " + juce::String (id), id + 1);
        }
    }
    // Clearing dropped the selection. If the entry's message is not among the outgoing ones, the
    // box stays empty and the entry keeps its id.
    messageSelector.setSelectedId (entry->XgetMessageID() + 1, juce::dontSendNotification);
}

void XGUIBuilderMessagePolling::XloadFromEntry()
{
    if (entry == nullptr)
        return;
    messageSelector.setSelectedId (entry->XgetMessageID() + 1, juce::dontSendNotification);
    showTime (startOffsetSelector, entry->XgetStartOffset());
    showTime (periodicTimeSelector, entry->XgetPeriodicTime());
    showTime (sendGapSelector, entry->XgetSendGap());
}

void XGUIBuilderMessagePolling::XupdateEditable()
{
    for (auto* box : { &messageSelector, &startOffsetSelector, &periodicTimeSelector, &sendGapSelector })
        box->setEnabled (editable);
}

// One lookup per call, so a swap works: with 1 to 2 and 2 to 1 in the map, an entry on 1 ends at
// 2. The selector is not refreshed here; it needs XfillMessageList() afterwards.
void XGUIBuilderMessagePolling::XremapMessageId (const std::map<int, int>& oldToNew)
{
    if (entry == nullptr)
        return;
    const auto it = oldToNew.find (entry->XgetMessageID());
    if (it != oldToNew.end())
        entry->XsetMessageID (it->second);
}

void XGUIBuilderMessagePolling::XlayoutComponents()
{
    messageSelector.setBounds (0, 0, 120, 20);
    messageSelector.setVisible (true);
    // Both timing boxes share one place, and the form decides which is seen. Any form other than
    // startUpForm shows the period.
    startOffsetSelector.setBounds (140, 0, 100, 20);
    periodicTimeSelector.setBounds (140, 0, 100, 20);
    startOffsetSelector.setVisible (form == startUpForm);
    periodicTimeSelector.setVisible (form != startUpForm);
    sendGapSelector.setBounds (260, 0, 150, 20);
    sendGapSelector.setVisible (true);
    XsetLayoutSize (430, 25);
}

void XGUIBuilderMessagePolling::comboBoxChanged (juce::ComboBox* box)
{
    if (entry == nullptr)
        return;
    const int id = box->getSelectedId();
    // Nothing is selected; going on would store message id -1 or a time of 0.
    if (id == 0)
        return;
    // Meant for the timing boxes only: item 5000 stores 5000. The message box undoes its own shift
    // instead, so item 4 stores message 3.
    const int ms = id == notSpecifiedId ? -1 : id;
    if (box == &messageSelector)
        entry->XsetMessageID (id - 1);
    else if (box == &startOffsetSelector)
        entry->XsetStartOffset (ms);
    else if (box == &periodicTimeSelector)
        entry->XsetPeriodicTime (ms);
    else if (box == &sendGapSelector)
        entry->XsetSendGap (ms);
    // Shows what the entry really holds now. This cannot call back into this method, as the reload
    // sends no notifications.
    XloadFromEntry();
    XupdateEditable();
}
