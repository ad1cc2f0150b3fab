/*
 * Keeps the rules by which message fields supply the key values and the value of a parameter. Each
 * key number is an index into xkeyFields, and a fixed value for the same key sits in the base
 * class under that number. The editing methods keep the two in step: a key given a field loses its
 * fixed entries, and a key given a fixed value gets field -1. XfitToKeyCount brings both to the
 * number of key definitions, and should run before keys beyond the present list are edited, since
 * the setters refuse them.
 */
#include "protocols/generic/XGenericProcessProxy.h"
#include "protocols/generic/XGenericXml.h"

bool XGenericProcessProxy::XloadXML (const juce::XmlElement& element)
{
    id = XGenericXml::XreadInteger (element, "ID", -1);

    // An empty or absent list is not split at all, so it adds no key. Otherwise the position of a
    // piece is its key number: "3 5" takes key 0 from field 3 and key 1 from field 5.
    const auto keyFields = element.getStringAttribute ("KEY_FIELDS");
    if (keyFields.isNotEmpty())
        for (const auto& piece : XGenericXml::XsplitList (keyFields))
            xkeyFields.add (XGenericXml::XparseInteger (piece));

    valueField = XGenericXml::XreadInteger (element, "VALUE_FIELD", -1);
    createProxyIfNeeded = XGenericXml::XreadFlag (element, "CREATE_PROXY_IF_NEEDED");
    // Only the low byte is kept, so a hex mask of 1F0 becomes F0. The shift below is cut the same
    // way: 259 becomes 3.
    valueBitMask = (juce::uint8) (XGenericXml::XparseHex (element.getStringAttribute ("VALUE_BIT_MASK")) & 0xff);
    valueBitShift = (juce::uint8) (XGenericXml::XreadInteger (element, "VALUE_BIT_SHIFT", 0) & 0xff);

    xreadHardcodedValues (element, XWidthRule::XfromValue);
    return true;
}

bool XGenericProcessProxy::XwriteXML (juce::OutputStream& stream) const
{
    juce::StringArray keys;
    for (int field : xkeyFields)
        keys.add (juce::String (field));

    // The first refused write ends the chain, and the optional attributes cost nothing when their
    // value is 0 or false. The id is cut to 8 bits, so -1 is written as 255. The mask is padded to
    // two digits, so 15 becomes "0x0f".
    if (! XGenericXml::XwriteText (stream, "\n<PROCESS_PROXY")
        || ! XGenericXml::XwriteAttribute (stream, "ID", juce::String (id & 0xff))
        || ! XGenericXml::XwriteAttribute (stream, "KEY_FIELDS", keys.joinIntoString (" "))
        || ! XGenericXml::XwriteAttribute (stream, "VALUE_FIELD", juce::String (valueField))
        || (valueBitMask != 0 && ! XGenericXml::XwriteAttribute (stream, "VALUE_BIT_MASK", "0x" + juce::String::toHexString (valueBitMask).paddedLeft ('0', 2)))
        || (valueBitShift != 0 && ! XGenericXml::XwriteAttribute (stream, "VALUE_BIT_SHIFT", juce::String (valueBitShift)))
        || (createProxyIfNeeded && ! XGenericXml::XwriteAttribute (stream, "CREATE_PROXY_IF_NEEDED", "TRUE"))
        || ! XGenericXml::XwriteText (stream, ">")
        || ! xwriteHardcodedValues (stream))
        return false;
    return XGenericXml::XwriteText (stream, XgetHardcodedCount() > 0 ? "\n</PROCESS_PROXY>" : "</PROCESS_PROXY>");
}

void XGenericProcessProxy::XcopyTo (XGenericProcessProxy* target) const
{
    if (target == nullptr || target == this)
        return;
    target->id = id;
    target->xkeyFields = xkeyFields;
    target->valueField = valueField;
    target->createProxyIfNeeded = createProxyIfNeeded;
    target->valueBitMask = valueBitMask;
    target->valueBitShift = valueBitShift;
    xcopyHardcodedValuesTo (*target);
}

int XGenericProcessProxy::XgetKeyField (int keyNumber) const
{
    // The answer -1 also stands for a key that has no field, so a caller that must tell the two
    // apart has to check the count.
    return keyNumber >= 0 && keyNumber < xkeyFields.size() ? xkeyFields[keyNumber] : -1;
}

void XGenericProcessProxy::XappendKeyField (int field)
{
    xkeyFields.add (field);
}

bool XGenericProcessProxy::XclearKey (int keyNumber)
{
    if (keyNumber < 0 || keyNumber >= xkeyFields.size())
        return false;
    xkeyFields.set (keyNumber, -1);
    // Without this, an old fixed value would show up again for the key, because
    // XgetHardcodedKeyValue looks for entries once the field is -1.
    xremoveHardcodedKey (keyNumber);
    return true;
}

bool XGenericProcessProxy::XsetKeyField (int keyNumber, int fieldPosition)
{
    // XclearKey does the range check and drops the fixed entries. It must run first because it
    // also sets the field to -1, which would wipe out the new position.
    if (! XclearKey (keyNumber))
        return false;
    xkeyFields.set (keyNumber, fieldPosition);
    return true;
}

bool XGenericProcessProxy::XsetHardcodedKeyValue (int keyNumber, const juce::String& text, int fieldDataType)
{
    if (keyNumber < 0 || keyNumber >= xkeyFields.size())
        return false;
    // The field must be -1 for the fixed value to count, as XgetHardcodedKeyValue ignores the
    // entries of a key that has a field.
    xkeyFields.set (keyNumber, -1);
    xsetHardcodedValue (keyNumber, XGenericXml::XtypedTextToBytes (text, fieldDataType), fieldDataType);
    return true;
}

bool XGenericProcessProxy::XgetHardcodedKeyValue (int keyNumber, juce::String& text, int& width, int& fieldDataType) const
{
    if (keyNumber < 0 || keyNumber >= xkeyFields.size() || xkeyFields[keyNumber] != -1)
        return false;
    // The entry is looked up before any output is written, which keeps the caller's variables
    // unchanged on failure.
    const int entry = xfindHardcodedKey (keyNumber);
    if (entry < 0)
        return false;
    width = XgetHardcodedWidth (entry);
    fieldDataType = XgetHardcodedDataType (entry);
    text = XGenericXml::XbytesToTypedText (XgetHardcodedBytes (entry), width, fieldDataType);
    return true;
}

void XGenericProcessProxy::XfitToKeyCount (const juce::OwnedArray<XGenericParamDefinition>& keyDefinitions)
{
    XfitToKeyCount (keyDefinitions.size());
}

void XGenericProcessProxy::XsetKeyFieldEntry (int keyNumber, int field)
{
    // The upper bound matters because the array's set appends when the index lies past the end,
    // which would add a key.
    if (keyNumber >= 0 && keyNumber < xkeyFields.size())
        xkeyFields.set (keyNumber, field);
}

void XGenericProcessProxy::XfitToKeyCount (int keyCount)
{
    // A negative count is taken as 0, so every key goes.
    const int count = juce::jmax (0, keyCount);
    while (xkeyFields.size() < count)
        xkeyFields.add (-1);
    // The loop above has made the list at least count long, so the difference is never negative.
    // With 5 keys and a count of 3, the last 2 go; with 2 keys and a count of 4, two entries of -1
    // were added and nothing is removed.
    xkeyFields.removeLast (xkeyFields.size() - count);
    if (count == 0)
        xkeyFields.minimiseStorageOverheads();
    // An entry of key number n or above names no key value.
    xremoveHardcodedKeysFrom (count);
}
