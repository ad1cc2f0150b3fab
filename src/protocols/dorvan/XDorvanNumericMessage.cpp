/*
 * Reads and appends the values of numeric frames as bare text with no length prefix, so the
 * delimiters alone mark where a value ends.
 */
#include "protocols/dorvan/XDorvanNumericMessage.h"
#include "protocols/dorvan/XDorvanByteClasses.h"

bool XDorvanNumericMessage::XvalidateMessageCommandType (int commandIndex)
{
    return xacceptCommand (commandIndex, XDorvanVocabulary::XVALUE_NUMERIC,
                           "XDorvanNumericMessage::XvalidateMessageCommandType: Invalid Command!");
}

bool XDorvanNumericMessage::xreadData (const char*& value, int& valueLength)
{
    const char* const bytes = readBuffer;
    const juce::uint32 start = readPosition, end = readLength;
    const juce::uint32 i = xnextDelimiter (start, false);
    // With no delimiter left the position jumps to the end, so later reads fail too.
    if (i >= end)
    {
        readPosition = end;
        return false;
    }
    // From position 10 with a delimiter at 13, the value is 3 bytes and reading resumes at 14. An
    // empty value succeeds with null and length 0.
    readPosition = i + 1;
    valueLength = (int) (i - start);
    value = i > start ? bytes + start : nullptr;
    return true;
}

bool XDorvanNumericMessage::xwriteBytes (const void* value, int valueLength)
{
    if (valueLength < 0)
        return false;
    const auto* bytes = static_cast<const char*> (value);
    const size_t count = bytes != nullptr ? (size_t) valueLength : 0;
    const int end = length;
    if ((size_t) end + count + 1 > (size_t) capacity)
        return xgrowThenWriteBytes ((size_t) end + count + 1, value, valueLength);
    char* const out = frame.get() + end;
    if (! XDorvanByteClasses::copyWithout (out, bytes, count, XDorvanByteClasses::numericStop))
        return false;
    // Length moves only after a successful copy, so a refused value leaves the frame's length
    // unchanged.
    out[count] = kCR;
    length = end + (int) count + 1;
    return true;
}

bool XDorvanNumericMessage::xwriteData (const juce::String& value)
{
    return xwriteBytes (value.toRawUTF8(), (int) value.getNumBytesAsUTF8());
}
