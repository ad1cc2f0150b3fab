#pragma once
#include "ui/protocolconfig/builder/XGUIBuilderBaseComponent.h"
#include <map>

class XGenericOutMessage;
class XGUIBuilderMessage;

// The one-row editor of one entry of a protocol's start-up or periodic
// message lists: which outgoing message is sent, its start offset (start-up
// form) or period (periodic form), and the gap before the next message. The
// timing selectors' item ids are milliseconds; "Not Specified" stands for -1.
// A value without an item leaves its selector empty. The row is 430 x 25.
// Nothing given at construction is owned.
class XGUIBuilderMessagePolling : public XGUIBuilderBaseComponent,
                                  public juce::ComboBox::Listener
{
public:
    enum Form { periodicForm = 0, startUpForm = 1 };
    static constexpr int notSpecifiedId = 9999999;
    static constexpr juce::uint32 selectorColour = 0xffeeeeee;

    XGUIBuilderMessagePolling (XGenericOutMessage* entry, int form,
                               const juce::Array<XGUIBuilderMessage*>* messageEditors,
                               const juce::Array<int>* messageIds, bool editable);
    ~XGUIBuilderMessagePolling() override;

    // "Message <id>" (item id + 1) for every outgoing message, walking the
    // editors and ids to the shorter end; then shows the entry's message.
    void XfillMessageList();
    // The entry's message and timings, without notification.
    void XloadFromEntry();
    void XupdateEditable();
    // MESSAGE_ID that the map names becomes its new id.
    void XremapMessageId (const std::map<int, int>& oldToNew);
    XGenericOutMessage* XgetOutMessage() const { return entry; }

    void XlayoutComponents() override;
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox messageSelector, startOffsetSelector, periodicTimeSelector, sendGapSelector;

private:
    static void fillTimes (juce::ComboBox& box, const juce::Array<int>& times);
    static void showTime (juce::ComboBox& box, int ms);

    XGenericOutMessage* entry;
    int form;
    const juce::Array<XGUIBuilderMessage*>* messageEditors;
    const juce::Array<int>* messageIds;
    bool editable;
};
