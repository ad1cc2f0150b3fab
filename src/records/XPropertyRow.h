#pragma once
#include "core/Juce.h"

// One row of the property panel's table: what the selected objects gave for
// one property id. When several objects are selected each fills the same row
// in turn; the row keeps the first value, notes whether later ones matched it,
// and narrows its choice list to the choices every object offered.
class XPropertyRow
{
public:
    XPropertyRow() = default;

    // Merges one object's value: a read-only mark sticks; the first value is
    // stored, later ones only set "several" and clear "same value" when they
    // differ from the stored value (the framework's variant equality); once
    // cleared it stays clear. Returns the several flag.
    bool XsetValue (bool readOnly, const juce::var& value);

    // Merges one object's choice list: the first list is taken as given; later
    // lists keep, in the row's order, only the texts they also hold, each with
    // the value it had (0 when the row's value list was shorter than its texts).
    void XsetChoices (const juce::StringArray& texts, const juce::Array<int>& values);

    // Clears the flags and both choice lists. The property id stays, and so
    // does the value until the next first value replaces it.
    void Xreset();

    int XgetPropertyID() const { return xpropertyID; }
    void XsetPropertyID (int propertyId) { xpropertyID = propertyId; }

    const juce::var& XgetValue() const { return xvalue; }
    bool XisPresent() const { return xpresent; }
    bool XisSeveral() const { return xseveral; }
    bool XisReadOnly() const { return xreadOnly; }
    bool XisSameValue() const { return xsameValue; }
    bool XhasChoices() const { return xchoicesSet; }
    const juce::StringArray& XgetChoiceTexts() const { return xchoiceTexts; }
    const juce::Array<int>& XgetChoiceValues() const { return xchoiceValues; }

private:
    int xpropertyID = 0;
    juce::var xvalue;
    bool xpresent = false;
    bool xseveral = false;
    bool xreadOnly = false;
    bool xsameValue = false;
    bool xchoicesSet = false;
    juce::StringArray xchoiceTexts;
    juce::Array<int> xchoiceValues;
};
