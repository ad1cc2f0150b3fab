#include "protocols/dorvan/XDorvanNumericMessage.h"

bool XDorvanNumericMessage::XvalidateMessageCommandType (int commandIndex)
{
    return xacceptCommand (commandIndex, XDorvanVocabulary::XVALUE_NUMERIC,
                           "XDorvanNumericMessage::XvalidateMessageCommandType: Invalid Command!");
}

bool XDorvanNumericMessage::xreadData (const char*& value, int& valueLength)
{
    const juce::uint32 start = readPosition;
    for (juce::uint32 i = start; i < readLength; ++i)
    {
        if (readBuffer[i] == kSeparator || readBuffer[i] == kCR)
        {
            valueLength = (int) (i - start);
            value = valueLength > 0 ? readBuffer + start : nullptr;
            readPosition = i + 1;
            return true;
        }
    }
    readPosition = readLength;
    return false;
}

bool XDorvanNumericMessage::xwriteBytes (const void* value, int valueLength)
{
    if (valueLength < 0)
        return false;
    const auto* bytes = static_cast<const char*> (value);
    const size_t count = bytes != nullptr ? (size_t) valueLength : 0;
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] == kSeparator || bytes[i] == kCR)
            return false;

    if (! xensureCapacity ((size_t) length + count + 1))
        return false;
    xappend (bytes, count);
    xappendByte (kCR);
    return true;
}

bool XDorvanNumericMessage::xwriteData (const juce::String& value)
{
    return xwriteBytes (value.toRawUTF8(), (int) value.getNumBytesAsUTF8());
}
