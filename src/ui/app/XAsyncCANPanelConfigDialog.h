#pragma once
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XTextEditor.h"
#include <vector>

class XCANControllerContainer;
class XControlPanelCANContainer;

// "CAN Panel Configuration": the name, type (its layout template) and CAN bus
// id of a CAN panel of a CAN controller, checked against that controller. The
// control panel editor fills it for a new panel or one being edited,
// launches it and reads the settings when result 0 arrives:
//
//     auto* d = XAsyncCANPanelConfigDialog::XgetInstance();
//     d->XsetPanel (controller, nullptr, defaultName);
//     XlaunchDialogWindow (d->XgetContent(), title, false, true, myId);
//     ... on (myId, 0): d->XgetPanelSettings (name, resource, busId);
//
// A bus id another panel of the controller uses is refused (message 428) and
// the previous choice comes back; a name the controller already holds is
// answered with its unique-name suggestion (message 121, Yes takes it, No
// puts the stored name back). Ok ends with 0, Cancel with 1; neither changes
// the stored values. The controller and the panel are held (not owned) only
// for the one showing. Content 500 x 280. Message thread only.
class XAsyncCANPanelConfigDialog : public juce::Component,
                                   public XBaseDialog,
                                   private juce::Button::Listener,
                                   private juce::TextEditor::Listener,
                                   private juce::ComboBox::Listener
{
public:
    static constexpr int XWIDTH = 500;
    static constexpr int XHEIGHT = 280;
    static constexpr int XOK_RESULT = 0;
    static constexpr int XCANCEL_RESULT = 1;
    static constexpr int XBUS_ID_TAKEN_MESSAGE = 428;
    static constexpr int XNAME_TAKEN_MESSAGE = 121;
    static constexpr int XNO_FREE_BUS_ID = 99;

    // The panel types: combo item id, shown text, template resource name.
    struct XPanelType
    {
        int itemId;
        const char* text;
        const char* resource;
    };
    static constexpr XPanelType XPANEL_TYPES[] = {
        { 1, "4 Buttons 1 Knob", "CAN_S4K1_xml" },
        { 2, "4 Buttons", "CAN_S4_xml" },
        { 3, "1 Knob", "CAN_K1_xml" },
    };

    static XAsyncCANPanelConfigDialog* XgetInstance();
    static XAsyncCANPanelConfigDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XAsyncCANPanelConfigDialog();
    ~XAsyncCANPanelConfigDialog() override;

    // Editing a panel: its name without its bus id suffix, its type (the type
    // box disabled) and bus id. A new panel (panel null): the default name,
    // type 1 ("CAN_S4K1_xml", box enabled) and the controller's first free
    // bus id (99 when all are taken). Then the bus id's item is selected
    // (none for 99), without notification.
    void XsetPanel (XCANControllerContainer* controller, XControlPanelCANContainer* panel, const juce::String& defaultName);
    // The stored name, type resource name and bus id.
    void XgetPanelSettings (juce::String& name, juce::String& resource, juce::uint8& busId) const;

    const juce::String& XgetName() const { return panelName; }
    const juce::String& XgetResource() const { return resourceName; }
    juce::uint8 XgetBusID() const { return busID; }

    XTextEditor& XgetNameEditor() { return nameEditor; }
    juce::ComboBox& XgetTypeComboBox() { return typeComboBox; }
    juce::ComboBox& XgetBusIDComboBox() { return busComboBox; }
    juce::TextButton& XgetOkButton() { return okButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    juce::Component* XgetContent() override { return this; }

    void resized() override;
    // A text the dialog paints: the title (standard font, centred) and the
    // three captions (small font, right-justified), for a content w wide.
    struct XPaintedText
    {
        juce::String text;
        juce::Rectangle<int> area;
        juce::Justification justification;
        float fontHeight;
    };
    static std::vector<XPaintedText> XgetPaintedTexts (int width);

    // Background and outline, then XgetPaintedTexts in the dialog text colour.
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    void xcheckTypedName();
    void xselectBusItem();

    XTextEditor nameEditor;
    juce::ComboBox typeComboBox, busComboBox;
    juce::TextButton okButton, cancelButton;

    XCANControllerContainer* controller = nullptr;   // not owned, for one showing
    XControlPanelCANContainer* panel = nullptr;      // not owned; null for a new panel
    juce::String panelName;
    juce::String resourceName;
    juce::uint8 busID = 0;

    JUCE_DECLARE_NON_COPYABLE (XAsyncCANPanelConfigDialog)
};
