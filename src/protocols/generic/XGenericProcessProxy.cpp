#include "protocols/generic/XGenericProcessProxy.h"

int XGenericProcessProxy::XgetKeyField (int keyNumber) const
{
    return keyNumber >= 0 && keyNumber < xkeyFields.size() ? xkeyFields[keyNumber] : -1;
}

void XGenericProcessProxy::XappendKeyField (int field)
{
    xkeyFields.add (field);
}

int XGenericProcessProxy::XgetHardcodedKeyNumber (int entry) const
{
    return entry >= 0 && entry < xhardcodedKeyNumbers.size() ? xhardcodedKeyNumbers[entry] : -1;
}

const juce::uint8* XGenericProcessProxy::XgetHardcodedBytes (int entry) const
{
    if (entry < 0 || entry >= xhardcodedValues.size())
        return nullptr;
    return static_cast<const juce::uint8*> (xhardcodedValues.getReference (entry).getData());
}

int XGenericProcessProxy::XgetHardcodedWidth (int entry) const
{
    return entry >= 0 && entry < xhardcodedWidths.size() ? xhardcodedWidths[entry] : 0;
}

int XGenericProcessProxy::XgetHardcodedDataType (int entry) const
{
    return entry >= 0 && entry < xhardcodedDataTypes.size() ? xhardcodedDataTypes[entry] : XFIELD_UNKNOWN_TYPE;
}

bool XGenericProcessProxy::XappendHardcodedValue (int keyNumber, const void* bytes, int numBytes, int dataType)
{
    if (keyNumber < 0 || bytes == nullptr || numBytes <= 0)
        return false;
    xhardcodedKeyNumbers.add (keyNumber);
    xhardcodedValues.add (juce::MemoryBlock (bytes, (size_t) numBytes));
    xhardcodedWidths.add (numBytes);
    xhardcodedDataTypes.add (dataType);
    return true;
}

bool XGenericProcessProxy::XclearKey (int keyNumber)
{
    if (keyNumber < 0 || keyNumber >= xkeyFields.size())
        return false;
    xkeyFields.set (keyNumber, -1);
    for (int entry = xhardcodedKeyNumbers.size(); --entry >= 0;)
    {
        if (xhardcodedKeyNumbers[entry] != keyNumber)
            continue;
        xhardcodedKeyNumbers.remove (entry);
        xhardcodedValues.remove (entry);
        xhardcodedWidths.remove (entry);
        xhardcodedDataTypes.remove (entry);
    }
    return true;
}
