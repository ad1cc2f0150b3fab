// The dial's property rows and their edits, and the radio button dial's
// choice list.
#include "panels/controls/XControlDialComponent.h"
#include "core/util/XUtility.h"
#include "records/XPropertyList.h"
#include <cmath>

namespace
{
    // The numbers are property ids and must match the rows the panel sends back in edits. The last
    // four belong to rows the base has added; XgetPropertyList resets those and the edit switch
    // has no case for them.
    enum PropertyControlDialComponentRows
    {
        ACTION_VALUE = 26, ACTION_CHOICE = 27, DIAL_TYPE = 86, MAX_LABEL = 90, MIN_LABEL = 91, OPTION_LABEL = 92,
        KNOB_COLOUR = 93, RAIL_COLOUR = 94, NO_TEXT_INPUT = 164, REMAP_MAX = 169, REMAP_MIN = 170, REMAP_DECIMALS = 171,
        REMAP_UNIT = 172, RADIO_LABEL = 204,
        // base rows a dial withdraws
        UI_MAX = 23, UI_MIN = 24, UI_STEP = 25, DISPLAY_UNIT = 145
    };

    // Accepts a text only if, once trimmed, it is a decimal number with a finite value. The number
    // is assigned before the finite test, so a caller may use it only when the answer is true.
    bool isNumberText (const juce::String& text, double& number)
    {
        const auto trimmed = text.trim();
        if (! XUtility::XisDecimalNumber (trimmed))
            return false;
        number = trimmed.getDoubleValue();
        return std::isfinite (number);
    }

    // An empty string is how a dial stores the default colour, so "DEFAULT" is turned into one and
    // any other text is kept as typed.
    juce::String colourOfControlDialComponentRows (const juce::var& value)
    {
        const auto text = value.toString();
        return text == "DEFAULT" ? juce::String() : text;
    }

    // Stores a field when it differs; answers whether it did.
    template <typename T>
    bool store (T& field, const T& value)
    {
        // An equal value answers false, so re-entering the present setting does not mark the dial
        // modified.
        if (field == value)
            return false;
        field = value;
        return true;
    }
}

// Fills the lists for row 27. Both lists are cleared first, so a false answer leaves them empty
// and current untouched. An item value is the device value plus one in the generated list, and the
// ACTION_CHOICE edit takes that one off again, so the two must change together.
bool XControlDialComponent::XgetRadioChoices (juce::StringArray& texts, juce::Array<int>& values, juce::String& current)
{
    texts.clear();
    values.clear();
    if (XgetValueTextList().isEmpty())
        return false;

    const int low = XgetEffectiveMin();
    const int high = XgetEffectiveMax();
    const int step = XgetEffectiveStep();
    // A range that starts below zero is not walked: the definition's own texts and item values are
    // handed out as they stand, without the number in brackets.
    if (low < 0)
    {
        texts = XgetValueTextList();
        values = XgetDefinitionValueTexts();
        current = XgetRawValueText (xactionValue);
        return true;
    }

    current = XgetRawValueText (xactionValue) + " (" + juce::String (xactionValue) + ")";
    // A step of 0 or below gives no finite list: no entries.
    if (high < low || step <= 0)
        return true;
    // Entries run from the highest value down to low and are counted from low, so a maximum off
    // the step grid is left out. With low 0, high 10 and step 4 the count is 2, which gives 8, 4
    // and 0 with item values 9, 5 and 1.
    const juce::int64 count = ((juce::int64) high - low) / step;
    for (juce::int64 i = count; i >= 0; --i)
    {
        const int v = (int) (low + i * step);
        texts.add (XgetRawValueText (v) + " (" + juce::String (v) + ")");
        values.add ((int) ((juce::int64) v + 1));
    }
    return true;
}

// The base adds its rows first and a false answer from it ends the list. The dial's rows then
// depend on type, binding kind and remap state, and the base rows that do not fit are reset at the
// end, once they exist.
bool XControlDialComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XControlBaseComponent::XgetPropertyList (list, flagA, flagB))
        return false;

    const bool readOnly = ! flagA || ! flagB || ! XisEditable();
    // The remap rows follow the two flags alone, so they can stay open to edits on a dial that is
    // not editable.
    const bool remapReadOnly = ! flagA || ! flagB;
    // Choice lists and row resets need the concrete list class. With another implementation of the
    // interface the cast gives null, and the rows are added without them.
    auto* table = dynamic_cast<XPropertyList*> (&list);

    list.XaddProperty (DIAL_TYPE, readOnly, xdialType);
    if (table != nullptr)
    {
        juce::StringArray names;
        const auto offered = XgetOfferedDialTypes();
        for (int type : offered)
            names.add (XgetDialTypeName (type));
        table->XsetChoices (DIAL_TYPE, names, offered);
    }

    const bool radio = xdialType == XRADIO_BUTTON;
    // With remap on, the two end labels give way to the remap rows further down; a radio button
    // has no ends to label.
    if (! radio && ! xremapOn)
    {
        list.XaddProperty (MAX_LABEL, readOnly, xmaxLabel);
        list.XaddProperty (MIN_LABEL, readOnly, xminLabel);
    }
    if (xdialType != XOPTION_BOX && ! radio)
        list.XaddProperty (NO_TEXT_INPUT, readOnly, xnoTextInput);
    if (xdialType == XVERTICAL_CUSTOM_SLIDER || xdialType == XHORIZONTAL_CUSTOM_SLIDER || xdialType == XCUSTOM_ROUND_DIAL)
    {
        list.XaddProperty (KNOB_COLOUR, readOnly, xknobColour);
        list.XaddProperty (RAIL_COLOUR, readOnly, xrailColour);
    }
    if (xdialType == XOPTION_BOX && (xbindingKind == XKIND_THIRD_PARTY || xbindingKind == XKIND_GENERIC || xbindingKind == XKIND_LUA_DRIVER))
        list.XaddProperty (OPTION_LABEL, readOnly, xoptionLabel);
    if (radio)
    {
        juce::StringArray texts;
        juce::Array<int> values;
        juce::String current;
        // Without value texts there is nothing to choose from, so the radio button offers its
        // value as a typed number instead of a list.
        if (! XgetRadioChoices (texts, values, current))
        {
            list.XaddProperty (ACTION_VALUE, readOnly, XgetMappedValueText (xactionValue));
        }
        else
        {
            list.XaddProperty (ACTION_CHOICE, readOnly, current);
            if (table != nullptr)
                table->XsetChoices (ACTION_CHOICE, texts, values);
        }
        list.XaddProperty (RADIO_LABEL, readOnly, xradioLabel);
    }
    if (xremapOn)
    {
        // Both ends are shown with the dial's own count of decimals: with 2 decimals, 10 reads
        // "10.00".
        list.XaddProperty (REMAP_MAX, remapReadOnly, XformatFixed (xremapMax, xremapDecimals));
        list.XaddProperty (REMAP_MIN, remapReadOnly, XformatFixed (xremapMin, xremapDecimals));
        // The row holds the decimals plus one, so 0 decimals is sent as 1; the edit subtracts the
        // one again.
        list.XaddProperty (REMAP_DECIMALS, remapReadOnly, xremapDecimals + 1);
        list.XaddProperty (REMAP_UNIT, remapReadOnly, xremapUnit);
    }

    if (table != nullptr)
    {
        if (radio)
            table->XresetRow (DISPLAY_UNIT);
        if (xremapOn)
            for (int row : { (int) UI_MAX, (int) UI_MIN, (int) UI_STEP, (int) MAX_LABEL, (int) MIN_LABEL })
                table->XresetRow (row);
    }
    return true;
}

// The base gets the edit first, and what it accepts ends here. False covers an unknown id, a
// refused value and a value equal to the stored one alike, so a caller cannot tell these apart
// from the answer.
bool XControlDialComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XControlBaseComponent::XsetPropertyValue (propertyId, value))
        return true;

    bool changed = false;
    switch (propertyId)
    {
        case ACTION_VALUE:
        {
            double number = 0.0;
            if (! isNumberText (value.toString(), number))
                return false;
            // The virtual conversion takes the typed number back from the remap range when remap
            // is on, so the text is read in the same scale in which the row shows it.
            changed = store (xactionValue, XconvertDisplayToValue (number));
            break;
        }
        case ACTION_CHOICE:
        {
            juce::StringArray texts;
            juce::Array<int> values;
            juce::String current;
            if (! XgetRadioChoices (texts, values, current))
                return false;
            // The choice comes back as text, so the list is built anew and searched. The index is
            // also checked against the values, because for a range below zero the two lists come
            // from separate sources and may differ in length.
            const int index = texts.indexOf (value.toString());
            if (index < 0 || index >= values.size())
                return false;
            changed = store (xactionValue, values[index] - 1);
            break;
        }
        case DIAL_TYPE: changed = store (xdialType, (int) value); break;
        case MAX_LABEL: changed = store (xmaxLabel, value.toString()); break;
        case MIN_LABEL: changed = store (xminLabel, value.toString()); break;
        case OPTION_LABEL: changed = store (xoptionLabel, value.toString()); break;
        case RADIO_LABEL: changed = store (xradioLabel, value.toString()); break;
        case KNOB_COLOUR: changed = store (xknobColour, colourOfControlDialComponentRows (value)); break;
        case RAIL_COLOUR: changed = store (xrailColour, colourOfControlDialComponentRows (value)); break;
        case NO_TEXT_INPUT: changed = store (xnoTextInput, (bool) value); break;
        case REMAP_MAX:
        {
            double number = 0.0;
            // The maximum must stay strictly above the minimum, which keeps the ends from meeting.
            // Order matters when both move: to go from 0..10 to 20..30 the maximum has to be set
            // first, since a minimum of 20 is refused while the maximum is 10.
            if (! isNumberText (value.toString(), number) || number == xremapMax || number <= xremapMin)
                return false;
            changed = store (xremapMax, number);
            break;
        }
        case REMAP_MIN:
        {
            double number = 0.0;
            // Mirror of the maximum's rule: with a maximum of 10, a minimum of 10 or more is
            // refused.
            if (! isNumberText (value.toString(), number) || number == xremapMin || number >= xremapMax)
                return false;
            changed = store (xremapMin, number);
            break;
        }
        // Undoes the plus one of the row: a value of 3 stores 2 decimals.
        case REMAP_DECIMALS: changed = store (xremapDecimals, (int) value - 1); break;
        case REMAP_UNIT: changed = store (xremapUnit, value.toString()); break;
        default: return false;
    }

    if (changed)
        XmarkModified (true);
    return changed;
}
