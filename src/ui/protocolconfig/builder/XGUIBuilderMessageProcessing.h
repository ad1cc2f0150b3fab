#pragma once
#include "ui/kit/XTextEditor.h"
#include "ui/protocolconfig/builder/XGUIBuilderBaseComponent.h"
#include <map>

class XGenericParamDefinition;
class XGenericProcessProxy;
class XGUIBuilderMessageField;

// The editor of one message-processing rule of an incoming message: which
// field carries the value, its bit mask and shift, whether a missing
// parameter proxy is made, and for every key parameter whether its value
// comes from a message field or from a hardcoded value. The first line and
// the column captions take 65 pixels, each key row 30; the row is 760 wide.
// Nothing given at construction is owned.
class XGUIBuilderMessageProcessing : public XGUIBuilderBaseComponent,
                                     public juce::Button::Listener,
                                     public juce::TextEditor::Listener,
                                     public juce::ComboBox::Listener
{
public:
    enum KeySource { sourceMessageField = 1, sourceHardcoded = 2, sourceUnknown = 1000 };
    static constexpr int unknownFieldId = 1000;
    static constexpr juce::uint32 selectorColour = 0xffeeeeee;
    static constexpr juce::uint32 pinkColour = 0xffffc0cb;
    static constexpr juce::uint32 widthColour = 0xff9a9a9a;
    static constexpr juce::uint32 fillColour = 0xfff0f8ff;
    static constexpr juce::uint32 outlineColour = 0xff555555;

    XGUIBuilderMessageProcessing (XGenericProcessProxy* rule, const juce::Array<int>* keyNumbers,
                                  const juce::Array<XGenericParamDefinition*>* keyDefinitions,
                                  const juce::Array<int>* fieldIds,
                                  const juce::Array<XGUIBuilderMessageField*>* fieldRows, bool editable);
    ~XGUIBuilderMessageProcessing() override;

    // Fits the rule to the key parameters as they are now and builds again.
    void XupdateKeyParameterRows();
    void XbuildKeyRows();
    void XloadFromRule();
    void XupdateRowStates();
    void XdeleteKeyRows();
    // VALUE_FIELD and the key field entries that the map names take their new ids.
    void XremapFieldIDs (const std::map<int, int>& oldToNew);
    // The key numbers of the hardcoded entries that the map names.
    void XremapKeyParameterNumbers (const std::map<int, int>& oldToNew);
    // References to fields that are gone fall back: the value field to 0,
    // key fields to -1.
    void XcheckFieldReferences();
    XGenericProcessProxy* XgetRule() const { return rule; }
    int XgetKeyCount() const { return keyCount; }

    void XlayoutComponents() override;
    void paint (juce::Graphics&) override;

    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void textEditorReturnKeyPressed (juce::TextEditor& e) override { XcommitTextEditor (e); }
    void textEditorFocusLost (juce::TextEditor& e) override { XcommitTextEditor (e); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void XcommitTextEditor (juce::TextEditor& editor);

    // The fixed widgets.
    juce::Label valueSourceLabel { {}, "Data Value Source" }, maskLabel { {}, "Value Bit Mask" },
        shiftLabel { {}, "Value Bit Shift" }, createProxyLabel { {}, "Create Proxy" };
    juce::ComboBox valueSourceSelector;
    XTextEditor maskEditor, shiftEditor;
    juce::ToggleButton createProxyToggle;
    juce::OwnedArray<juce::Label> captions;
    // The key rows, one entry per key parameter in each list.
    juce::OwnedArray<juce::Label> keyNames;
    juce::OwnedArray<juce::ComboBox> keySources;
    juce::OwnedArray<juce::ComboBox> keyFieldSelectors;
    juce::OwnedArray<juce::Label> keyTypeLabels;
    juce::OwnedArray<XTextEditor> keyValueEditors;
    juce::OwnedArray<XTextEditor> keyWidthEditors;

private:
    void fitRule();
    void keySourceChosen (int key, int item);
    void keyFieldChosen (int key, int item);
    void commitByte (XTextEditor& editor, bool mask);
    void commitKeyValue (int key);
    XGenericParamDefinition* definition (int key) const;
    bool isFieldId (int id) const;

    XGenericProcessProxy* rule;
    const juce::Array<int>* keyNumbers;
    const juce::Array<XGenericParamDefinition*>* keyDefinitions;
    const juce::Array<int>* fieldIds;
    const juce::Array<XGUIBuilderMessageField*>* fieldRows;
    bool editable;
    int keyCount = 0;
};
