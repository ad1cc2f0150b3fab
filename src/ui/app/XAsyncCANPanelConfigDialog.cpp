/*
 * Edits the name, type and bus id of a CAN panel in working copies, leaving the panel itself
 * alone. XsetPanel fills panelName, resourceName and busID from an existing panel, or with
 * defaults for a new one. The widget callbacks then update them, asking the controller whether a
 * name or bus id is free, and a refused entry puts the widget back to the working copy. The order
 * of use is XsetPanel, the run of the dialog, then XgetPanelSettings; the controller is held as a
 * plain pointer and must stay alive meanwhile.
 */
#include "ui/app/XAsyncCANPanelConfigDialog.h"
#include "panels/XCANControllerContainer.h"
#include "panels/XControlPanelCANContainer.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XFontSizes.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    XAsyncCANPanelConfigDialog* instanceAsyncCANPanelConfigDialog = nullptr;

    // Row ids in the UI text table, except kNumBusIds; an id outside that table would show its
    // fallback text.
    constexpr int kTitleAsyncCANPanelConfigDialog = 869;
    constexpr int kName = 114;
    constexpr int kType = 115;
    constexpr int kBusId = 870;
    constexpr int kOkAsyncCANPanelConfigDialog = 79;
    constexpr int kCancelAsyncCANPanelConfigDialog = 80;
    constexpr int kNumBusIds = 16;
}

XAsyncCANPanelConfigDialog* XAsyncCANPanelConfigDialog::XgetInstance()
{
    if (instanceAsyncCANPanelConfigDialog == nullptr)
        instanceAsyncCANPanelConfigDialog = new XAsyncCANPanelConfigDialog();
    return instanceAsyncCANPanelConfigDialog;
}

XAsyncCANPanelConfigDialog* XAsyncCANPanelConfigDialog::XgetInstanceIfExists()
{
    return instanceAsyncCANPanelConfigDialog;
}

void XAsyncCANPanelConfigDialog::XdeleteInstance()
{
    // The pointer is cleared before the destructor runs, so XgetInstanceIfExists gives null even
    // while the dialog is being destroyed.
    delete std::exchange (instanceAsyncCANPanelConfigDialog, nullptr);
}

XAsyncCANPanelConfigDialog::XAsyncCANPanelConfigDialog()
    : nameEditor ("CANPanelName"), okButton (XgetUIText (kOkAsyncCANPanelConfigDialog)), cancelButton (XgetUIText (kCancelAsyncCANPanelConfigDialog))
{
    setName ("CANPanelConfigDialog");
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (XEDITABLE_FIELD_COLOUR));
    nameEditor.addListener (this);
    addAndMakeVisible (nameEditor);
    for (const auto& type : XPANEL_TYPES)
        typeComboBox.addItem (type.text, type.itemId);
    // A ComboBox reserves item id 0 for "nothing selected", so items are one above their bus ids:
    // bus 0 is item 1 and bus 15 is item 16.
    for (int id = 0; id < kNumBusIds; ++id)
        busComboBox.addItem (juce::String (id), id + 1);
    for (auto* box : { &typeComboBox, &busComboBox })
    {
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (XEDITABLE_FIELD_COLOUR));
        box->addListener (this);
        addAndMakeVisible (box);
    }
    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    setSize (XWIDTH, XHEIGHT);
}

XAsyncCANPanelConfigDialog::~XAsyncCANPanelConfigDialog()
{
    nameEditor.removeListener (this);
    typeComboBox.removeListener (this);
    busComboBox.removeListener (this);
}

void XAsyncCANPanelConfigDialog::XsetPanel (XCANControllerContainer* canController, XControlPanelCANContainer* canPanel,
                                            const juce::String& defaultName)
{
    controller = canController;
    panel = canPanel;
    if (panel != nullptr)
    {
        // The bus id has its own box, so its suffix is taken out of the name to be edited.
        panelName = panel->XgetName().replace (panel->XgetBusIDSuffix(), {});
        typeComboBox.setEnabled (false);
        resourceName = panel->XgetResource();
        // Cleared first, so that a resource matching none of the known types leaves the box empty;
        // resourceName still holds the panel's own resource and is handed back unchanged.
        typeComboBox.setSelectedId (0, juce::dontSendNotification);
        for (const auto& type : XPANEL_TYPES)
            if (resourceName == type.resource)
                typeComboBox.setSelectedId (type.itemId, juce::dontSendNotification);
        busID = panel->XgetBusID();
    }
    else
    {
        panelName = defaultName;
        typeComboBox.setEnabled (true);
        typeComboBox.setSelectedId (XPANEL_TYPES[0].itemId, juce::dontSendNotification);
        resourceName = XPANEL_TYPES[0].resource;
        // A new panel starts on a bus id proposed by the controller; without a controller it gets
        // the marker for none free, which leaves the bus box empty.
        busID = (juce::uint8) (controller != nullptr ? controller->XgetFreeBusID() : XNO_FREE_BUS_ID);
    }
    nameEditor.setText (panelName, false);
    xselectBusItem();
}

// Reads the working copies, not the widgets: text still being typed is missing until Return or
// loss of focus has passed it through xcheckTypedName.
void XAsyncCANPanelConfigDialog::XgetPanelSettings (juce::String& name, juce::String& resource, juce::uint8& busId) const
{
    name = panelName;
    resource = resourceName;
    busId = busID;
}

void XAsyncCANPanelConfigDialog::xselectBusItem()
{
    // Bus id 99 has no item: nothing is selected.
    busComboBox.setSelectedId (busID < kNumBusIds ? busID + 1 : 0, juce::dontSendNotification);
}

// Serves both boxes; whatever is not the type box is treated as the bus box.
void XAsyncCANPanelConfigDialog::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &typeComboBox)
    {
        for (const auto& type : XPANEL_TYPES)
            if (typeComboBox.getSelectedId() == type.itemId)
                resourceName = type.resource;
        return;
    }
    const int id = busComboBox.getSelectedId();
    // With nothing selected the id is 0, and id - 1 would turn into 255 in the cast below.
    if (id < 1 || id > kNumBusIds)
        return;
    const auto chosen = (juce::uint8) (id - 1);
    // Without a controller there is nothing to collide with.
    if (controller == nullptr || controller->XisBusIDFree (chosen))
    {
        busID = chosen;
        return;
    }
    XshowInformationBox (XgetMessageText (XBUS_ID_TAKEN_MESSAGE));
    // busID still holds the last accepted value. If that is 3 and the user picks a taken 5, the
    // box returns to item 4, and without a notification that would call this method again.
    xselectBusItem();
}

// Decides whether the typed text becomes panelName. The controller answers with a unique form of
// it, and an answer equal to the text means that the name can be taken as it is; without a
// controller the text is accepted directly.
void XAsyncCANPanelConfigDialog::xcheckTypedName()
{
    const auto typed = nameEditor.getText();
    const auto unique = controller != nullptr ? controller->XgetUniqueName (typed) : typed;
    if (unique == typed)
    {
        panelName = typed;
        return;
    }
    if (XshowQuestionYesNoBox (XgetMessageText (XNAME_TAKEN_MESSAGE) + unique))
        panelName = unique;
    else
        nameEditor.setText (panelName, false);
}

void XAsyncCANPanelConfigDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    xcheckTypedName();
}

void XAsyncCANPanelConfigDialog::textEditorFocusLost (juce::TextEditor&)
{
    xcheckTypedName();
}

void XAsyncCANPanelConfigDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Drops the typing and shows the last accepted name; panelName does not change.
    nameEditor.setText (panelName, false);
}

// Both buttons just end the dialog with a result. Cancel does not reset the working copies, so the
// caller must look at the result before using XgetPanelSettings.
void XAsyncCANPanelConfigDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XfinishDialog (XOK_RESULT);
    else if (button == &cancelButton)
        XfinishDialog (XCANCEL_RESULT);
}

void XAsyncCANPanelConfigDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The rows at 70, 95 and 120 match the label rows in XgetPaintedTexts, so move them together.
    // Labels end at x = 75 + 120 = 195, which leaves 30 pixels before the fields.
    nameEditor.setBounds (225, 70, 200, 20);
    typeComboBox.setBounds (225, 95, 200, 20);
    busComboBox.setBounds (225, 120, 200, 20);
    okButton.setBounds (w / 2 - 110, h - 40, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    cancelButton.setBounds (w / 2 + 40, h - 40, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

// Looks the texts up at each call, so what is painted follows the current UI language. The title
// area keeps 75 pixels free on both sides, hence width - 150.
std::vector<XAsyncCANPanelConfigDialog::XPaintedText> XAsyncCANPanelConfigDialog::XgetPaintedTexts (int width)
{
    const float small = XFontSizes::XgetFontSizes().height15;
    const auto right = juce::Justification::centredRight;
    return {
        { XgetUIText (kTitleAsyncCANPanelConfigDialog), { 75, 20, width - 150, 20 }, juce::Justification::centred, XgetStandardFontHeight() },
        { XgetUIText (kName), { 75, 70, 120, 20 }, right, small },
        { XgetUIText (kType), { 75, 95, 120, 20 }, right, small },
        { XgetUIText (kBusId), { 75, 120, 120, 20 }, right, small },
    };
}

void XAsyncCANPanelConfigDialog::paint (juce::Graphics& g)
{
    // Has to come first, as it covers the whole area; the colour set next serves both the frame
    // and the texts.
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
    g.setColour (juce::Colour (XTEXT_COLOUR));
    g.drawRect (getLocalBounds(), 1);
    for (const auto& t : XgetPaintedTexts (getWidth()))
    {
        g.setFont (juce::Font (t.fontHeight));
        g.drawText (t.text, t.area, t.justification);
    }
}
