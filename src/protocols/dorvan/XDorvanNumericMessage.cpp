#include "protocols/dorvan/XDorvanNumericMessage.h"
#include "protocols/dorvan/XDorvanByteClasses.h"

bool XDorvanNumericMessage::XvalidateMessageCommandType (int commandIndex)
{
    return xacceptCommand (commandIndex, XDorvanVocabulary::XVALUE_NUMERIC,
                           "XDorvanNumericMessage::XvalidateMessageCommandType: Invalid Command!");
}

bool XDorvanNumericMessage::xreadData (const char*& value, int& valueLength)
{
    const juce::uint32 start = readPosition;
    const juce::uint32 i = start + (juce::uint32) XDorvanByteClasses::findNumericStop (readBuffer + start,
                                                                                     readLength - start);
    if (i >= readLength)
    {
        readPosition = readLength;
        return false;
    }
    valueLength = (int) (i - start);
    value = valueLength > 0 ? readBuffer + start : nullptr;
    readPosition = i + 1;
    return true;
}

bool XDorvanNumericMessage::xwriteBytes (const void* value, int valueLength)
{
    if (valueLength < 0)
        return false;
    const auto* bytes = static_cast<const char*> (value);
    const size_t count = bytes != nullptr ? (size_t) valueLength : 0;
    if (! xensureCapacity ((size_t) length + count + 1)
        || ! XDorvanByteClasses::copyWithout (frame.get() + length, bytes, count, XDorvanByteClasses::numericStop))
        return false;
    length += (int) count;
    frame[(size_t) length++] = kCR;
    return true;
}

bool XDorvanNumericMessage::xwriteData (const juce::String& value)
{
    return xwriteBytes (value.toRawUTF8(), (int) value.getNumBytesAsUTF8());
}
