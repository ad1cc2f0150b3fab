#pragma once
#include "core/Juce.h"
#include "protocols/generic/XGenericHardcodedKeyValues.h"

// The key values that replace parts of a parameter id for one proxy field of
// a write message (element FIELD_PROXY, a child of a FIELD with IS_PROXY, no
// attributes): the proxy copies its own parameter id, sets the key values of
// these entries, and the field carries that other parameter's value.
//
// HARDCODE_PARAM_ID children as XGenericHardcodedKeyValues reads them, where a
// text-type value takes its first VALUE_WIDTH bytes: a width of 0 or less (or
// none) gives no entry, a width past the text keeps the whole text.
class XGenericFieldProxy : public XGenericHardcodedKeyValues
{
public:
    XGenericFieldProxy() = default;

    // Appends the element's entries. Always true.
    bool XloadXML (const juce::XmlElement& element);

    // A line feed and "<FIELD_PROXY>", the entries, a line feed and
    // "</FIELD_PROXY>", also without entries. False at the first write the
    // stream refuses.
    bool XwriteXML (juce::OutputStream& stream) const;

    // The target's entries become copies of these; nothing when it is null.
    void XcopyTo (XGenericFieldProxy* target) const;

    // Frees the entries and their bytes.
    void XclearAll() { xclearHardcodedValues(); }
};
