/*
 * Shows a control's value in an editable label and sends typed text back to the control model,
 * once as a plain box and once with a hex/ASCII switch. The first refresh builds the child
 * widgets; reading the model's data then styles them and fills in the text, so the code that
 * touches a label has to cope with there being none yet. An edit travels from the label's listener
 * callback to the model, and the model is then read again, so the label ends on what the model
 * holds. Display updates set the text without notification, which keeps them from being taken for
 * edits.
 */
#include "ui/panelviews/XGUIControlTextBoxComponents.h"
#include "core/object/XObjectFactory.h"
#include "panels/controls/XControlTextBoxComponents.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/panelviews/XTextBoxConversions.h"

namespace
{
    // Registration happens as a side effect of initialising this constant at static
    // initialisation. The constructor names the constant so that it does not count as unused.
    const bool registeredTextBox = XObjectFactory::XregisterClassWithCreator<XGUIControlTextBoxComponent, XComponent> (
        XClassKey::XGUIControlTextBoxComponent);
    const bool registeredCTLTextBox = XObjectFactory::XregisterClassWithCreator<XGUIControlCTLTextBoxComponent, XComponent> (
        XClassKey::XGUIControlCTLTextBoxComponent);

    // The look both boxes give their label.
    std::unique_ptr<XClickableLabel> makeLabel (juce::Colour textColour)
    {
        auto label = std::make_unique<XClickableLabel>();
        // A transparent background lets whatever the view paints behind the label show through.
        label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label->setColour (juce::Label::textColourId, textColour);
        label->setJustificationType (juce::Justification::centred);
        return label;
    }

    void styleLabel (XClickableLabel& label, const XControlBaseComponent& control, juce::Colour textColour, bool readOnly)
    {
        // The colour given at creation may predate the model's data, so it is set again with each
        // data read, along with the font and the read-only state.
        label.setColour (juce::Label::textColourId, textColour);
        label.setFont (juce::Font ((float) control.XgetFontSize()));
        // A double click edits; a single click never does.
        label.setEditable (false, ! readOnly, false);
    }

    // The label makes a new editor for each edit, so this styling has to be applied every time one
    // is shown.
    void styleEditor (juce::TextEditor& editor, const XControlBaseComponent* control, juce::Colour textColour)
    {
        // Without a control there is no font size to take, and the editor keeps the font it came
        // with.
        if (control != nullptr)
            editor.applyFontToAllText (juce::Font ((float) control->XgetFontSize()));
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        editor.setColour (juce::TextEditor::textColourId, textColour);
        editor.setColour (juce::TextEditor::highlightedTextColourId, textColour);
        // Setting the text colour id affects only text inserted later; the text already in the
        // editor has to be recoloured separately.
        editor.applyColourToAllText (textColour);
    }

    // The base minimum and the working minimum start out equal: 40 x 20 puts 40 in both widths and
    // 20 in both heights.
    void setMinimumSize (int& baseWidth, int& baseHeight, int& width, int& height, int w, int h)
    {
        baseWidth = width = w;
        baseHeight = height = h;
    }
}

// --- the parameter text box ---------------------------------------------------------------------

XGUIControlTextBoxComponent::XGUIControlTextBoxComponent (XComponent* model) : XGUIControlComponent (model)
{
    juce::ignoreUnused (registeredTextBox);
    setMinimumSize (xbaseMinWidth, xbaseMinHeight, xminWidth, xminHeight, XMIN_WIDTH, XMIN_HEIGHT);
    xoffersDetailConfig = true;
}

// The label keeps two listener lists, the framework's and its own, and this view is on both. There
// is no label if the view was never refreshed.
XGUIControlTextBoxComponent::~XGUIControlTextBoxComponent()
{
    if (xlabel != nullptr)
    {
        xlabel->removeListener (this);
        xlabel->XremoveListener (this);
    }
}

void XGUIControlTextBoxComponent::XrefreshFromModel()
{
    // Building only once keeps the listeners from being added again. The label exists before the
    // base's refresh, so a data read during that refresh finds something to fill.
    if (xlabel == nullptr)
    {
        xlabel = makeLabel (xtextColour);
        xlabel->addListener (this);
        xlabel->XaddListener (this);
        addAndMakeVisible (xlabel.get());
        // The view may already have its final size, in which case no resized() would follow to
        // place the new label.
        xlabel->setBounds (getLocalBounds());
    }
    XGUIControlComponent::XrefreshFromModel();
    XupdateControlChildren();
}

void XGUIControlTextBoxComponent::XobtainDataFromModel()
{
    // The base reads first, because the text colour and read-only state used below belong to it.
    XGUIControlComponent::XobtainDataFromModel();
    auto* control = XgetControlModel();
    if (xlabel == nullptr || control == nullptr)
        return;
    styleLabel (*xlabel, *control, xtextColour, xreadOnly);
    xshowValue();
}

void XGUIControlTextBoxComponent::xshowValue()
{
    // With a notification, a value coming from the control would return through labelTextChanged
    // and be sent out as if it had been typed.
    if (auto* control = XgetControlModel(); control != nullptr && xlabel != nullptr)
        xlabel->setText (control->XgetValueText(), juce::dontSendNotification);
}

void XGUIControlTextBoxComponent::resized()
{
    XGUIControlComponent::resized();
    if (xlabel != nullptr)
        xlabel->setBounds (getLocalBounds());
}

void XGUIControlTextBoxComponent::XcontrolValueChanged (XControlBaseComponent* control)
{
    xshowValue();
    XGUIControlComponent::XcontrolValueChanged (control);
}

void XGUIControlTextBoxComponent::labelTextChanged (juce::Label* label)
{
    auto* control = XgetControlModel();
    if (label != xlabel.get() || control == nullptr)
        return;
    control->XupdateNetworkDSPValue (label->getText());
    // Shows what the control holds after the entry, whether it took the text, altered it or
    // ignored it.
    xshowValue();
}

void XGUIControlTextBoxComponent::editorShown (juce::Label*, juce::TextEditor& editor)
{
    styleEditor (editor, XgetControlModel(), xtextColour);
}

void XGUIControlTextBoxComponent::XlabelPressedCallback (const juce::MouseEvent& event)
{
    // Passes 1 for a press, where the click callback passes 0. The event is re-expressed relative
    // to this view, since the label reports it in its own terms.
    if (! xreadOnly && event.mods.isCtrlDown())
        XhandleChildMouseEvent (1, event.getEventRelativeTo (this));
}

void XGUIControlTextBoxComponent::XlabelClickedCallback (const juce::MouseEvent& event)
{
    if (! xreadOnly && event.mods.isCtrlDown())
        XhandleChildMouseEvent (0, event.getEventRelativeTo (this));
}

// --- the control-logic text box -----------------------------------------------------------------------

XGUIControlCTLTextBoxComponent::XGUIControlCTLTextBoxComponent (XComponent* model) : XGUIControlComponent (model)
{
    juce::ignoreUnused (registeredCTLTextBox);
    setMinimumSize (xbaseMinWidth, xbaseMinHeight, xminWidth, xminHeight, XMIN_WIDTH, XMIN_HEIGHT);
}

XGUIControlCTLTextBoxComponent::~XGUIControlCTLTextBoxComponent()
{
    if (xlabel != nullptr)
    {
        xlabel->removeListener (this);
        xlabel->XremoveListener (this);
    }
    if (xbutton != nullptr)
        xbutton->removeListener (this);
}

// Gives null for a model of another class; the callers here check for that before using the
// result.
XControlCTLTextBoxComponent* XGUIControlCTLTextBoxComponent::xgetTextBoxModel() const
{
    return dynamic_cast<XControlCTLTextBoxComponent*> (xmodel);
}

void XGUIControlCTLTextBoxComponent::XobjectInitialize()
{
    xhexDisplay = true;
    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlCTLTextBoxComponent::XrefreshFromModel()
{
    auto* box = xgetTextBoxModel();
    if (xlabel == nullptr)
    {
        xlabel = makeLabel (xtextColour);
        // A justification set before the label existed was only stored, so it replaces the
        // centring from makeLabel here.
        xlabel->setJustificationType (juce::Justification (xjustification));
        xlabel->addListener (this);
        xlabel->XaddListener (this);
        addAndMakeVisible (xlabel.get());
    }
    // Each refresh returns the display to its starting form and drops a switch made with the
    // button: conversion 2 starts in ASCII, any other value in hex, as does a model of another
    // class.
    xhexDisplay = box == nullptr || box->XgetHexConversion() != 2;
    if (xbutton == nullptr)
    {
        xbutton = std::make_unique<juce::TextButton>();
        xbutton->addListener (this);
        addAndMakeVisible (xbutton.get());
    }
    // The button names the form now shown, not the one a click would lead to.
    xbutton->setButtonText (xhexDisplay ? "Hex" : "ASCII");
    XGUIControlComponent::XrefreshFromModel();
    // Called directly because new children have no bounds yet, and because a changed conversion
    // can add or remove the button's strip while the view's size stays the same.
    resized();
    XupdateControlChildren();
}

void XGUIControlCTLTextBoxComponent::XsetTextJustification (int flags)
{
    if (flags == xjustification)
        return;
    xjustification = flags;
    if (xlabel != nullptr)
    {
        xlabel->setJustificationType (juce::Justification (flags));
        xlabel->repaint();
    }
}

void XGUIControlCTLTextBoxComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();
    auto* control = XgetControlModel();
    if (xlabel == nullptr || control == nullptr)
        return;
    styleLabel (*xlabel, *control, xtextColour, xreadOnly);
    xshowValue();
}

void XGUIControlCTLTextBoxComponent::xshowValue()
{
    auto* box = xgetTextBoxModel();
    if (box == nullptr || xlabel == nullptr)
        return;
    const int conversion = box->XgetHexConversion();
    const auto text = XTextBoxConversions::XgetShownText (box->XgetCurrentVariant(), box->XgetCurrentValue(),
                                                          box->XgetValueKind(), conversion, xhexDisplay);
    xlabel->setText (text, juce::dontSendNotification);
    if (xbutton != nullptr)
    {
        xbutton->setButtonText (xhexDisplay ? "Hex" : "ASCII");
        // resized() uses the same test to decide whether the label leaves room for the button, so
        // visibility and layout have to change together.
        xbutton->setVisible (XTextBoxConversions::XhasSwitch (conversion));
    }
}

void XGUIControlCTLTextBoxComponent::resized()
{
    XGUIControlComponent::resized();
    auto* box = xgetTextBoxModel();
    const int w = getWidth(), h = getHeight();
    const bool withButton = box != nullptr && XTextBoxConversions::XhasSwitch (box->XgetHexConversion());
    // At 70 x 20 with the switch, the label is 30 wide and the button sits at x 30, y 1, measuring
    // 39 x 18. Without it the label takes all 70 and the button keeps its old bounds, hidden by
    // xshowValue.
    if (xlabel != nullptr)
        xlabel->setBounds (0, 0, withButton ? w - XBUTTON_WIDTH : w, h);
    if (xbutton != nullptr && withButton)
        xbutton->setBounds (w - XBUTTON_WIDTH, 1, XBUTTON_WIDTH - 1, h - 2);
}

void XGUIControlCTLTextBoxComponent::XcontrolValueChanged (XControlBaseComponent* control)
{
    xshowValue();
    XGUIControlComponent::XcontrolValueChanged (control);
}

void XGUIControlCTLTextBoxComponent::labelTextChanged (juce::Label* label)
{
    auto* box = xgetTextBoxModel();
    if (label != xlabel.get() || box == nullptr)
        return;
    // The typed text is read in the form now displayed, so the same characters can give different
    // values in hex and in ASCII.
    const auto entry = XTextBoxConversions::XconvertTypedText (label->getText(), box->XgetValueKind(), box->XgetHexConversion(),
                                                               xhexDisplay, box->XgetMaxLength());
    // An accepted value goes out in the type it carries: bytes are tried first, then a string,
    // then a double, and whatever is left is sent as an int. A refused one sends nothing, and
    // message id 0 refuses without a box.
    if (! entry.accepted)
    {
        // This message is completed with the limit, so a maximum of 8 ends it with "8 Characters".
        if (entry.messageId == XTextBoxConversions::XTOO_LONG_MESSAGE)
            XshowWarningOkCancelBox (XgetMessageText (entry.messageId) + juce::String (box->XgetMaxLength()) + " Characters");
        else if (entry.messageId != 0)
            XshowWarningOkCancelBox (XgetMessageText (entry.messageId));
    }
    else if (const auto* bytes = entry.value.getBinaryData())
        box->XupdateNetworkDSPValue (*bytes);
    else if (entry.value.isString())
        box->XupdateNetworkDSPValue (entry.value.toString());
    else if (entry.value.isDouble())
        box->XupdateNetworkDSPValue ((double) entry.value);
    else
        box->XupdateNetworkDSPValue ((int) entry.value);
    // A refused entry gives way to the stored value.
    xshowValue();
}

void XGUIControlCTLTextBoxComponent::editorShown (juce::Label*, juce::TextEditor& editor)
{
    styleEditor (editor, XgetControlModel(), xtextColour);
}

void XGUIControlCTLTextBoxComponent::buttonClicked (juce::Button* button)
{
    auto* box = xgetTextBoxModel();
    if (button != xbutton.get() || box == nullptr || xlabel == nullptr)
        return;
    // Only the step from hex to ASCII can be refused; going back to hex needs no check. On refusal
    // the early return leaves the flag, the button and the text as they were.
    if (xhexDisplay && ! XTextBoxConversions::XcanSwitchToText (xlabel->getText(), box->XgetCurrentVariant(), box->XgetValueKind()))
    {
        XshowWarningOkCancelBox (XgetMessageText (XTextBoxConversions::XNOT_ASCII_MESSAGE));
        return;
    }
    xhexDisplay = ! xhexDisplay;
    xbutton->setButtonText (xhexDisplay ? "Hex" : "ASCII");
    // The switch changes only how the value is displayed; nothing is sent to the control.
    xshowValue();
}

void XGUIControlCTLTextBoxComponent::XlabelPressedCallback (const juce::MouseEvent& event)
{
    if (event.mods.isCtrlDown())
        XhandleChildMouseEvent (1, event.getEventRelativeTo (this));
}

void XGUIControlCTLTextBoxComponent::XlabelClickedCallback (const juce::MouseEvent& event)
{
    if (! xreadOnly && event.mods.isCtrlDown())
        XhandleChildMouseEvent (0, event.getEventRelativeTo (this));
}
