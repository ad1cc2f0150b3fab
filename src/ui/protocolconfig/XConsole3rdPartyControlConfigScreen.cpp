/*
 * Shows and edits the name of one bound control, next to properties worked out from the control
 * and its parameter definition. XsetControlObject loads the stored name and fills the fields, and
 * the editor callbacks check or restore the text as the user types. Return only asks the device
 * whether the name is free and then tells the listeners, whose Ok handling is expected to call
 * XapplyName, where the change is made. storedName is the last name known to be applied and is
 * what each refusal puts back.
 */
#include "ui/protocolconfig/XConsole3rdPartyControlConfigScreen.h"
#include "definitions/XModuleParameterDefinitions.h"
#include "model/XComponent.h"
#include "panels/XControlBaseComponent.h"
#include "text/XLocalisedText.h"
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/protocolconfig/XThirdPartyNameRule.h"
#include <iterator>

namespace
{
    // "Control Name", then the labels of the eight fields in their order.
    constexpr int labelTexts[] = { 493, 494, 159, 474, 475, 495, 496, 497, 498 };
    // Indexed by the definition's third-party type, so the order matters; entry 0 also serves when
    // there is no definition or the type is out of range.
    constexpr int dataTypeTextsConsole3rdPartyControlConfigScreen[] = { 453, 492, 491, 490 };   // None, Boolean, String, Number
    constexpr int nameHeading = 502;                          // "3rd Party Control Object Name"
    constexpr int propertyHeading = 477;                      // "3rd Party Control Configuration"
    constexpr int readWriteConsole3rdPartyControlConfigScreen = 503, readOnlyConsole3rdPartyControlConfigScreen = 504, yesConsole3rdPartyControlConfigScreen = 81, noConsole3rdPartyControlConfigScreen = 82;
    constexpr int nameInUseConsole3rdPartyControlConfigScreen = 155, removeFailed = 153, limitReached = 156, setFailedConsole3rdPartyControlConfigScreen = 152;
    constexpr int labelX = 70, labelWidth = 100, fieldX = 175, rowHeight = 20, rowStep = 25;
}

XConsole3rdPartyControlConfigScreen::XConsole3rdPartyControlConfigScreen()
{
    // Label 0 belongs to the name editor and label i + 1 to field i, so labelTexts must keep one
    // entry more than there are fields.
    for (size_t i = 0; i < labels.size(); ++i)
    {
        labels[i].setText (XgetUIText (labelTexts[i]), juce::dontSendNotification);
        labels[i].setColour (juce::Label::textColourId, juce::Colour (0xff323232));
        addAndMakeVisible (labels[i]);
    }
    nameEditor.addListener (this);
    addAndMakeVisible (nameEditor);
    for (auto& field : fields)
    {
        field.setReadOnly (true);
        field.setEnabled (false);
        field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xffaaaaaa));
        addAndMakeVisible (field);
    }
    setSize (580, 330);
}

XConsole3rdPartyControlConfigScreen::~XConsole3rdPartyControlConfigScreen()
{
    nameEditor.removeListener (this);
    XclearControlObject();
}

void XConsole3rdPartyControlConfigScreen::XaddListener (XDialogScreenListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XConsole3rdPartyControlConfigScreen::XremoveListener (XDialogScreenListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void XConsole3rdPartyControlConfigScreen::xtellListeners (int code)
{
    // Runs backwards and checks the index again before each call, because a listener may remove
    // itself or others while it is being told.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->XdialogScreenResult (code);
}

void XConsole3rdPartyControlConfigScreen::XclearControlObject()
{
    control = nullptr;
    storedName.clear();
    typedName.clear();
}

void XConsole3rdPartyControlConfigScreen::XsetControlObject (XControlBaseComponent* newControl)
{
    control = newControl;
    if (control == nullptr)
    {
        XclearControlObject();
        nameEditor.setText ({}, false);
        for (auto& field : fields)
            field.setText ({}, false);
    }
    else
    {
        control->XgetThirdPartyControlName (storedName);
        typedName = storedName;
        // Set without a change message, so loading a name does not run the check for typed text.
        nameEditor.setText (storedName, false);
        xfillFields();
    }
    setBounds (getX(), getY(), getWidth(), XPROPERTY_SECTION_TOP + 250);
    // setBounds calls resized only when the size changes, and from the second binding on the
    // height is already 325, so the layout is run explicitly.
    resized();
}

void XConsole3rdPartyControlConfigScreen::xfillFields()
{
    // Only a control bound to its own DSP parameter has a usable definition. For other kinds, or
    // when the cast fails, it is null and the fields below fall back to the control's own range
    // and fixed texts.
    auto* definition = control->XgetBindingKind() == XControlBaseComponent::XKIND_OWN_DSP
                           ? dynamic_cast<XDSPParameterDefinition*> (control->XgetDefinitionCache())
                           : nullptr;

    juce::String dataType = XgetUIText (dataTypeTextsConsole3rdPartyControlConfigScreen[0]);
    if (definition != nullptr)
    {
        const int type = (int) definition->XgetThirdPartyType();
        if (type >= 0 && type < (int) std::size (dataTypeTextsConsole3rdPartyControlConfigScreen))
            dataType = XgetUIText (dataTypeTextsConsole3rdPartyControlConfigScreen[type]);
    }
    // The shown range is the overlap of both ranges: a definition of 0..100 and a control of
    // 10..200 give a maximum of 100 and a minimum of 10.
    const int maximum = definition != nullptr ? juce::jmin (definition->XgetMax(), control->XgetMax()) : control->XgetMax();
    const int minimum = definition != nullptr ? juce::jmax (definition->XgetMin(), control->XgetMin()) : control->XgetMin();

    fields[XDATA_TYPE].setText (dataType, false);
    // Read/write needs a definition whose module type is not 1; without a definition the field
    // says read only.
    fields[XCAPABILITY].setText (XgetUIText (definition != nullptr && definition->XgetModuleType() != 1 ? readWriteConsole3rdPartyControlConfigScreen : readOnlyConsole3rdPartyControlConfigScreen), false);
    fields[XCONTROL_MAX].setText (control->XgetRawValueText (maximum), false);
    fields[XCONTROL_MIN].setText (control->XgetRawValueText (minimum), false);
    fields[XRAW_MAX].setText (juce::String (maximum), false);
    fields[XRAW_MIN].setText (juce::String (minimum), false);
    // Toggle and increment say yes unless a definition denies them, so a control without one shows
    // yes for both.
    fields[XTOGGLE].setText (XgetUIText (definition != nullptr && ! definition->XisThirdPartyToggle() ? noConsole3rdPartyControlConfigScreen : yesConsole3rdPartyControlConfigScreen), false);
    fields[XINCREMENT].setText (XgetUIText (definition != nullptr && ! definition->XisThirdPartyIncrement() ? noConsole3rdPartyControlConfigScreen : yesConsole3rdPartyControlConfigScreen), false);
}

int XConsole3rdPartyControlConfigScreen::XgetNameLimit() const
{
    return control != nullptr && control->XgetProcessorType() == 0 ? 100 : 1000;
}

void XConsole3rdPartyControlConfigScreen::xrestoreStoredName()
{
    // Unlike the binding, this asks for a change message, so the restored text passes through the
    // check as well.
    nameEditor.setText (storedName, true);
}

void XConsole3rdPartyControlConfigScreen::xrefuse (const juce::String& message)
{
    XshowWarningOkCancelBox (message);
    xrestoreStoredName();
}

// --- the name editor -------------------------------------------------------------------------------------

void XConsole3rdPartyControlConfigScreen::textEditorTextChanged (juce::TextEditor&)
{
    juce::String message;
    if (! XcheckThirdPartyControlName (nameEditor.getText(), false, message))
        xrefuse (message);
}

void XConsole3rdPartyControlConfigScreen::textEditorReturnKeyPressed (juce::TextEditor&)
{
    const auto text = nameEditor.getText();
    if (control == nullptr || text == storedName)
        return;
    XComponent* module = nullptr;
    int key = 0;
    // The target is asked first because module is set only when there is one. A control without a
    // target ends in the same refusal as a name already in use.
    if (control->XgetThirdPartyNameTarget (module, key) && module->XrelayDeviceQuery (0, text))
    {
        xtellListeners (XCODE_OK);
        return;
    }
    xrefuse (XgetMessageText (nameInUseConsole3rdPartyControlConfigScreen));
}

void XConsole3rdPartyControlConfigScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    xrestoreStoredName();
}

// --- applying --------------------------------------------------------------------------------------------

bool XConsole3rdPartyControlConfigScreen::XapplyName()
{
    if (control == nullptr)
        return false;
    typedName = nameEditor.getText();
    XComponent* module = nullptr;
    int key = 0;
    // Found before the cases split, since both counting names and storing one need the module.
    // Below, module may be used only when nameable is true.
    const bool nameable = control->XgetThirdPartyNameTarget (module, key);

    if (storedName.isNotEmpty())
    {
        if (typedName.isEmpty())
        {
            // An emptied editor over a stored name means removal. storedName is cleared only after
            // success, because a refusal still has to put the old name back.
            if (! control->XremoveThirdPartyControlName())
            {
                xrefuse (XgetMessageText (removeFailed));
                return false;
            }
            storedName.clear();
            return true;
        }
        // An unchanged name is not an error but still gives false, so the dialog stays open
        // without a message.
        if (typedName == storedName)
            return false;
    }
    else
    {
        if (typedName.isEmpty())
            return false;
        // The limit is checked only here, as renaming does not add a name. With a limit of 100, a
        // count of 99 passes and 100 is refused. Without a target the count is taken as 0, so the
        // attempt ends in the set-failed message below instead.
        const int limit = XgetNameLimit();
        const int count = nameable ? module->XrelayDeviceLookup (0) : 0;
        if (count >= limit)
        {
            xrefuse (XgetMessageText (limitReached) + juce::String (limit));
            return false;
        }
    }

    if (! nameable || ! module->XrelayDeviceCommand (key, 0, module->XgetComponentID(), typedName))
    {
        xrefuse (XgetMessageText (setFailedConsole3rdPartyControlConfigScreen));
        return false;
    }
    // Recorded only after the module took the name, so a later refusal or Escape returns to this
    // name and a second Ok with the same text counts as unchanged.
    storedName = typedName;
    return true;
}

// --- layout and painting ---------------------------------------------------------------------------------

void XConsole3rdPartyControlConfigScreen::resized()
{
    // At the initial width of 580 this gives 580 - 85 - 175 = 320; the lower bound of 0 keeps a
    // very narrow screen from producing negative widths.
    const int fieldWidth = juce::jmax (0, getWidth() - 85 - fieldX);
    const int nameRow = XNAME_SECTION_TOP + 20;
    labels[0].setBounds (labelX, nameRow, labelWidth, rowHeight);
    nameEditor.setBounds (fieldX, nameRow, fieldWidth, rowHeight);
    for (int i = 0; i < XNUM_FIELDS; ++i)
    {
        // The first field sits at y = 95 and the eighth at 95 + 7 * 25 = 270, ending at 290,
        // inside the property section that paint draws from 75 to 305. Adding a field means
        // raising that section's height and the height set on binding.
        const int y = XPROPERTY_SECTION_TOP + 20 + i * rowStep;
        labels[(size_t) i + 1].setBounds (labelX, y, labelWidth, rowHeight);
        fields[(size_t) i].setBounds (fieldX, y, fieldWidth, rowHeight);
    }
}

void XConsole3rdPartyControlConfigScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
    const struct { int top, height, heading; } sections[] = { { XNAME_SECTION_TOP, 55, nameHeading },
                                                               { XPROPERTY_SECTION_TOP, 230, propertyHeading } };
    for (const auto& s : sections)
    {
        g.setColour (juce::Colour (XSECTION_COLOUR));
        // The line runs along the pixels inside the section's edge.
        const juce::Rectangle<float> area (50.0f, (float) s.top, (float) (getWidth() - 100), (float) s.height);
        g.drawRoundedRectangle (area.reduced (0.5f), 5.0f, 1.0f);
        g.setColour (juce::Colour (XHEADING_COLOUR));
        g.setFont (12.0f);
        g.drawText (XgetUIText (s.heading), 55, s.top + 2, 400, 15, juce::Justification::centredLeft, true);
    }
}
