#pragma once
#include "core/Juce.h"

class XDeviceGenericParameterID;

// One key or device parameter of a generic protocol (element KEY_PARAM_ID or
// DEVICE_PARAM_ID): the number of the value it defines, its value type, the
// label of its input and the initial value text.
class XGenericParamDefinition
{
public:
    // Reads ID (absent -1), PARAM_ID_D_TYPE (absent 0), NAME and DEFAULT;
    // returns the id (negative: not usable).
    int XloadXML (const juce::XmlElement& element);

    // Writes a line feed and the element under the given tag with the four
    // attributes (texts escaped), closed on the same line. False at the first
    // write the stream refuses.
    bool XwriteXML (juce::OutputStream& stream, const char* tagName) const;

    // Copies the four values into the target; nothing when it is null.
    void XcopyTo (XGenericParamDefinition* target) const;

    // Appends the value of the DEFAULT text, by the value type, to a store
    // and answers its index: binary as a hex byte text (an empty text gives
    // one byte 0); the integers as a decimal number (leading blanks and a sign
    // allowed, up to the first other character, none: 0) with their low bits
    // kept; double and float as the framework reads a number; bool true only
    // when the decimal number is 1 ("TRUE" gives false); text as it is. Any
    // other type appends nothing (-1).
    int XappendDefaultTo (XDeviceGenericParameterID& store) const;

    // Back to the values of an absent element.
    void Xreset();

    // --- editing ----------------------------------------------------------------------------------
    // Checks a value text against the value type; on false the message says
    // why (XGenericValueChecks::XcheckParameterValue).
    bool XvalidateValue (const juce::String& text, juce::String& message) const;
    // The initial value text of the value type: binary "00", the integers and
    // bool "0", double and float "0.0", anything else empty.
    juce::String XgetTypeDefaultText() const;
    // Stores the text as DEFAULT as it is (unchecked); an empty text stores
    // the type's default text.
    void XsetDefaultValue (const juce::String& text);
    // The parameter's number (ID), as given.
    void XsetID (int newId) { id = newId; }
    // The label of the parameter's input, as given.
    void XsetName (const juce::String& newName) { name = newName; }
    // The value type (PARAM_ID_D_TYPE) as given; the default text stays.
    void XsetValueType (int newValueType) { valueType = newValueType; }

    int XgetID() const { return id; }
    int XgetValueType() const { return valueType; }
    const juce::String& XgetName() const { return name; }
    const juce::String& XgetDefault() const { return defaultValue; }

private:
    int id = -1;
    int valueType = 0;
    juce::String name;
    juce::String defaultValue;
};
