/*
 * Edits a device's control address and a list of typed parameter values as text, working on a
 * private copy until the owner asks for it to be written back. XbindDevice copies the store,
 * builds one row per definition and fills the editors. Return and focus loss both go through
 * xcommit, which sends the text to the address check or to the conversion for the row's type;
 * afterwards the editors are refilled from the kept values, so a refused entry disappears. The row
 * number is at once the index into the definitions, the widget arrays and the value store, so
 * these must stay in the same order.
 */
#include "ui/app/XConsoleDeviceIPMappingScreen.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "records/XDeviceGenericParameterID.h"
#include "text/XLocalisedText.h"
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XFontSizes.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/protocolconfig/builder/XGUIBuilderParameterKey.h"
#include <limits>

namespace
{
    constexpr int kDeviceIP = 429;
    constexpr int kIPCaption = 641;
    constexpr int kParameterCaption = 656;

    // A decimal integer as typed: leading blanks, a sign, then the digits up
    // to the first other character (none reads 0). The magnitude saturates;
    // 'overflow' tells that it did.
    struct XDecimal
    {
        bool negative = false;
        // Held apart from the sign so that one field covers the full unsigned 64-bit range as well
        // as the size of the lowest signed 64-bit number.
        juce::uint64 magnitude = 0;
        // Must be tested before the magnitude, which stops at the last prefix that fitted once
        // this is set.
        bool overflow = false;
    };

    XDecimal readDecimal (const juce::String& text)
    {
        XDecimal number;
        auto p = text.getCharPointer();
        // The text ends in a null character, which matches none of the tests here, so the pointer
        // cannot run past the end.
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '-' || *p == '+')
            number.negative = *p++ == '-';
        // Reading stops quietly at the first non-digit: " -12ab" gives negative 12, and "- 5"
        // gives 0 because a blank follows the sign.
        for (; *p >= '0' && *p <= '9'; ++p)
        {
            const auto digit = (juce::uint64) (*p - '0');
            // Tests before multiplying, since the product would wrap. With 1844674407370955161
            // read so far, a further 5 still fits and gives the 64-bit maximum, while a 6 sets the
            // flag.
            if (number.magnitude > (std::numeric_limits<juce::uint64>::max() - digit) / 10)
                number.overflow = true;
            if (! number.overflow)
                number.magnitude = number.magnitude * 10 + digit;
        }
        return number;
    }

    // The number when it lies in [low, high]; refused otherwise.
    bool inRange (const XDecimal& n, juce::int64 low, juce::uint64 high, juce::int64& out)
    {
        if (n.overflow)
            return false;
        if (n.negative)
        {
            // The largest magnitude allowed below zero, computed without negating the lowest
            // 64-bit value. For low = -128 it is 127 + 1 = 128; for low = 0 the cast of -1 wraps
            // and adding 1 gives 0, so "-0" passes and "-1" is refused.
            if (n.magnitude > (juce::uint64) -(low + 1) + 1)
                return false;
            out = n.magnitude == 0 ? 0 : (juce::int64) (0 - n.magnitude);
            return true;
        }
        if (n.magnitude > high)
            return false;
        // The cast keeps the value because the callers pass at most 0xffffffff as the upper limit.
        out = (juce::int64) n.magnitude;
        return true;
    }

    // The number clamped to the signed range of the given bits (32 or 64).
    juce::int64 clampedSigned (const XDecimal& n, int bits)
    {
        const juce::uint64 maxPositive = bits == 32 ? (juce::uint64) std::numeric_limits<juce::int32>::max()
                                                    : (juce::uint64) std::numeric_limits<juce::int64>::max();
        if (n.negative)
        {
            // The lowest value itself also takes this branch: -2147483648 has a magnitude one
            // above the 32-bit maximum and comes back unchanged. It also keeps the negation below
            // within range.
            if (n.overflow || n.magnitude > maxPositive)
                return bits == 32 ? std::numeric_limits<juce::int32>::min() : std::numeric_limits<juce::int64>::min();
            return -(juce::int64) n.magnitude;
        }
        if (n.overflow || n.magnitude > maxPositive)
            return (juce::int64) maxPositive;
        return (juce::int64) n.magnitude;
    }

    void prepareRowLabel (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (XFontSizes::XgetFontSizes().height15));
        label.setJustificationType (juce::Justification::centredRight);
        label.setColour (juce::Label::textColourId, juce::Colour (XBaseDialog::XTEXT_COLOUR));
    }

    void prepareEditor (XTextEditor& editor)
    {
        editor.setFont (juce::Font (XFontSizes::XgetFontSizes().height15));
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (XBaseDialog::XEDITABLE_FIELD_COLOUR));
        editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    }
}

XConsoleDeviceIPMappingScreen::XConsoleDeviceIPMappingScreen()
    : editedValues (std::make_unique<XDeviceGenericParameterID>()), ipEditor ("DeviceIP")
{
    setName ("DeviceIPMappingScreen");
    ipLabel.setText (XgetUIText (kDeviceIP), juce::dontSendNotification);
    ipLabel.setFont (juce::Font (XFontSizes::XgetFontSizes().height15));
    ipLabel.setJustificationType (juce::Justification::centredRight);
    ipLabel.setColour (juce::Label::textColourId, juce::Colour (XBaseDialog::XTEXT_COLOUR));
    addAndMakeVisible (ipLabel);
    prepareEditor (ipEditor);
    ipEditor.addListener (this);
    addAndMakeVisible (ipEditor);
    // Height without parameter rows: 10 + 55 = 65. Rows and their extra height come with
    // XbindDevice.
    setSize (620, XIP_GROUP_TOP + 55);
}

XConsoleDeviceIPMappingScreen::~XConsoleDeviceIPMappingScreen()
{
    // The editors are destroyed after this body, so they are detached first and cannot call back
    // into a screen that is partly gone.
    ipEditor.removeListener (this);
    for (auto* editor : valueEditors)
        editor->removeListener (this);
}

// --- binding ---------------------------------------------------------------------------------------

void XConsoleDeviceIPMappingScreen::XbindDevice (const juce::String& ip, XDeviceGenericParameterID* store,
                                                 XDefinitionList* list)
{
    // The list and the store are kept as plain pointers, so both must stay alive until the next
    // bind or XclearBinding.
    definitions = list;
    controlIP = ip;
    boundValues = store;
    if (store != nullptr)
        editedValues->XcopyFrom (store);
    else
        editedValues->Xclear();

    // The count must be set before the rows are rebuilt, and the rows must exist before the
    // editors are filled.
    rowCount = list != nullptr ? list->size() : 0;
    xrebuildRows();
    XrefreshEditors();

    hasParameters = rowCount > 0;
    // Two rows give 75 + 2 * 25 + 30 = 155, which is also the bottom edge of the parameter frame
    // drawn in paint.
    setSize (getWidth(), hasParameters ? XPARAMETER_GROUP_TOP + rowCount * XROW_STEP + 30 : XIP_GROUP_TOP + 55);
    repaint();
}

void XConsoleDeviceIPMappingScreen::XcopyEditedValuesToDevice()
{
    // Replaces the device's values with the whole edited copy, not just the rows that changed.
    if (boundValues != nullptr)
        boundValues->XcopyFrom (editedValues.get());
}

void XConsoleDeviceIPMappingScreen::XclearBinding()
{
    // The rows stay on screen, but xdefinitionType now returns 0 for them, so a refresh blanks
    // them and a commit writes nothing. XcopyEditedValuesToDevice has no effect either until the
    // next bind.
    boundValues = nullptr;
    definitions = nullptr;
}

int XConsoleDeviceIPMappingScreen::xdefinitionType (int row) const
{
    // Checks against the list itself rather than rowCount, so a row without a definition yields 0,
    // a code for which nothing is shown or written.
    if (definitions == nullptr || ! juce::isPositiveAndBelow (row, definitions->size()))
        return 0;
    auto* definition = definitions->getUnchecked (row);
    return definition != nullptr ? definition->XgetValueType() : 0;
}

void XConsoleDeviceIPMappingScreen::xrebuildRows()
{
    // Guards the access in the loop below, which reads the list without a null check.
    if (definitions == nullptr)
        rowCount = 0;

    for (int row = 0; row < rowCount; ++row)
    {
        auto* definition = definitions->getUnchecked (row);
        const auto name = (definition != nullptr ? definition->XgetName() : juce::String()) + " :";
        const auto type = XgetTypeName (xdefinitionType (row));
        // The three widget arrays grow and shrink together, so the size of one stands for all.
        // Existing widgets keep their listener and styling and need just new texts.
        if (row < valueEditors.size())
        {
            nameLabels[row]->setText (name, juce::dontSendNotification);
            typeLabels[row]->setText (type, juce::dontSendNotification);
            continue;
        }
        auto* nameLabel = nameLabels.add (new juce::Label());
        auto* typeLabel = typeLabels.add (new juce::Label());
        prepareRowLabel (*nameLabel, name);
        prepareRowLabel (*typeLabel, type);
        auto* editor = valueEditors.add (new XTextEditor ("Value" + juce::String (row)));
        prepareEditor (*editor);
        editor->addListener (this);
        addAndMakeVisible (nameLabel);
        addAndMakeVisible (typeLabel);
        addAndMakeVisible (editor);
    }
    while (valueEditors.size() > rowCount)
    {
        // Detached before deletion so that an editor being destroyed cannot report a focus loss to
        // the screen.
        valueEditors.getLast()->removeListener (this);
        valueEditors.removeLast();
        nameLabels.removeLast();
        typeLabels.removeLast();
    }
    // Places new rows at once instead of relying on a size change to trigger the layout.
    resized();
    repaint();
}

// --- values ----------------------------------------------------------------------------------------

juce::String XConsoleDeviceIPMappingScreen::XgetTypeName (int typeCode)
{
    const auto& names = XGUIBuilderParameterKey::XgetTypeNames();
    // Codes start at 1 and the list at 0: code 1 reads entry 0, while code 0 becomes -1 and falls
    // through to "Unknown".
    return juce::isPositiveAndBelow (typeCode - 1, names.size()) ? names[typeCode - 1] : juce::String ("Unknown");
}

juce::String XConsoleDeviceIPMappingScreen::XformatValue (const XDeviceGenericParameterID& store, int index, int typeCode)
{
    using T = XDeviceGenericParameterID;
    // A stored value of another type is shown as empty rather than converted.
    if (typeCode <= T::X_INVALID || typeCode >= T::X_PARAM_TYPE_MAX || store.XgetValueType (index) != typeCode)
        return {};
    // Shown as a digit so that the text can be read back by the decimal reader in XwriteValueText.
    if (typeCode == T::X_BOOL)
    {
        bool value = false;
        store.XgetBoolValue (index, value);
        return value ? "1" : "0";
    }
    return store.XgetValueText (index);
}

bool XConsoleDeviceIPMappingScreen::XwriteValueText (XDeviceGenericParameterID& store, int index, int typeCode,
                                                     const juce::String& text)
{
    using T = XDeviceGenericParameterID;
    // Binary and text come before the type check below because they may replace whatever the index
    // holds. Empty text is refused for binary but stored for a string.
    if (typeCode == T::X_BINARY)
    {
        if (text.isEmpty())
            return false;
        const auto bytes = T::XhexByteTextToBytes (text);
        return store.XsetBytesValue (index, bytes.getData(), (int) bytes.getSize());
    }
    if (typeCode == T::X_STRING)
        return store.XsetStringValue (index, text);
    if (typeCode <= T::X_INVALID || typeCode >= T::X_PARAM_TYPE_MAX || store.XgetValueType (index) != typeCode)
        return false;

    const auto number = readDecimal (text);
    juce::int64 value = 0;
    switch (typeCode)
    {
        // The setter runs only when the range check has filled in the value: "255" is stored,
        // "256" is refused and leaves the old value.
        case T::X_UINT8: return inRange (number, 0, 0xff, value) && store.XsetUInt8Value (index, (juce::uint8) value);
        case T::X_UINT16: return inRange (number, 0, 0xffff, value) && store.XsetUInt16Value (index, (juce::uint16) value);
        case T::X_UINT32:
            return inRange (number, 0, 0xffffffffull, value) && store.XsetUInt32Value (index, (juce::uint32) value);
        case T::X_UINT64:
            // The full unsigned range: a negative or overflowing number is refused.
            if (number.overflow || (number.negative && number.magnitude != 0))
                return false;
            return store.XsetUInt64Value (index, number.magnitude);
        case T::X_INT8: return inRange (number, -128, 127, value) && store.XsetInt8Value (index, (juce::int8) value);
        case T::X_INT16:
            return inRange (number, -32768, 32767, value) && store.XsetInt16Value (index, (juce::int16) value);
        // Clamped instead of refused, unlike the narrower types: "3000000000" stores 2147483647.
        case T::X_INT32: return store.XsetInt32Value (index, (juce::int32) clampedSigned (number, 32));
        case T::X_INT64: return store.XsetInt64Value (index, clampedSigned (number, 64));
        // Reads the text afresh, since the decimal reader stops at the point and would turn "1.5"
        // into 1.
        case T::X_DOUBLE: return store.XsetDoubleValue (index, XUtility::XreadLeadingDouble (text));
        // Decimal reading applies here too, so "2" is true and "0.5" is false. Clamping keeps a
        // huge number different from 0.
        case T::X_BOOL: return store.XsetBoolValue (index, clampedSigned (number, 32) != 0);
        case T::X_FLOAT: return store.XsetFloatValue (index, (float) XUtility::XreadLeadingDouble (text));
        default: return false;
    }
}

// --- editing ---------------------------------------------------------------------------------------

void XConsoleDeviceIPMappingScreen::XrefreshEditors()
{
    ipEditor.setText (controlIP, false);
    for (int row = 0; row < valueEditors.size(); ++row)
        valueEditors[row]->setText (XformatValue (*editedValues, row, xdefinitionType (row)), false);
}

bool XConsoleDeviceIPMappingScreen::XcommitIPText (const juce::String& text)
{
    // Text that is the kept address already is no edit: leaving the editor
    // after Ok was pressed on it (the focus moves when the dialog closes or a
    // box opens) must not ask about it a second time.
    bool accepted = true;
    // Empty text also skips the check: it returns true, leaves the address alone, and the refresh
    // puts the old one back.
    if (text.isNotEmpty() && text != controlIP)
    {
        juce::uint8 address[4] {};
        accepted = XUtility::XparseIPAddress (text, address)
                   && (address[0] | address[1] | address[2] | address[3]) != 0;
        if (accepted)
            controlIP = text;
    }
    // The editor shows the kept address before the box takes the focus, so
    // the focus loss commits that one and asks nothing again.
    XrefreshEditors();
    if (! accepted)
        XshowWarningOkCancelBox (XgetMessageText (XINVALID_ADDRESS_MESSAGE));
    return accepted;
}

bool XConsoleDeviceIPMappingScreen::XcommitValueText (int row, const juce::String& text)
{
    // The row is checked first, so an index beyond the rows never reaches the store.
    const bool written = juce::isPositiveAndBelow (row, rowCount)
                         && XwriteValueText (*editedValues, row, xdefinitionType (row), text);
    XrefreshEditors();
    return written;
}

void XConsoleDeviceIPMappingScreen::xcommit (juce::TextEditor& editor)
{
    if (&editor == &ipEditor)
    {
        XcommitIPText (editor.getText());
        return;
    }
    // The listener is attached to the address editor and the row editors alone, so the cast holds
    // for what arrives here. An editor not in the array gives -1 and is ignored.
    const int row = valueEditors.indexOf (static_cast<XTextEditor*> (&editor));
    if (row >= 0)
        XcommitValueText (row, editor.getText());
}

void XConsoleDeviceIPMappingScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    xcommit (editor);
}

void XConsoleDeviceIPMappingScreen::textEditorFocusLost (juce::TextEditor& editor)
{
    // Takes over text typed without Return once the focus moves on.
    xcommit (editor);
}

void XConsoleDeviceIPMappingScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Drops just the uncommitted text; entries committed earlier stay in the edited copy.
    XrefreshEditors();
}

// --- layout ----------------------------------------------------------------------------------------

void XConsoleDeviceIPMappingScreen::resized()
{
    const int w = getWidth();
    ipLabel.setBounds (70, XIP_GROUP_TOP + 20, 100, 20);
    ipEditor.setBounds (175, XIP_GROUP_TOP + 20, w - 245, 20);
    for (int row = 0; row < valueEditors.size(); ++row)
    {
        const int y = XPARAMETER_GROUP_TOP + 20 + XROW_STEP * row;
        nameLabels[row]->setBounds (70, y, 100, 20);
        typeLabels[row]->setBounds (175, y, 150, 20);
        // The subtracted 415 is the left edge 345 plus a right margin of 70, the same margin as
        // the address editor's. At w = 620 both end at x = 550, and row 1 sits at y = 120.
        valueEditors[row]->setBounds (345, y, w - 415, 20);
    }
}

void XConsoleDeviceIPMappingScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour (juce::Colour (XBaseDialog::XTEXT_COLOUR));
    g.drawRoundedRectangle (juce::Rectangle<int> (50, XIP_GROUP_TOP, w - 100, 55).toFloat(), 5.0f, 1.0f);
    g.setFont (juce::Font (XFontSizes::XgetFontSizes().height12));
    g.drawText (XgetUIText (kIPCaption), 55, XIP_GROUP_TOP + 2, 500, 15, juce::Justification::centredLeft, true);
    // Set by XbindDevice when there is at least one row, so an empty parameter frame is not drawn.
    if (! hasParameters)
        return;
    g.drawRoundedRectangle (
        juce::Rectangle<int> (50, XPARAMETER_GROUP_TOP, w - 100, rowCount * XROW_STEP + 30).toFloat(), 5.0f, 1.0f);
    g.drawText (XgetUIText (kParameterCaption), 55, XPARAMETER_GROUP_TOP + 2, 400, 15,
                juce::Justification::centredLeft, true);
}
