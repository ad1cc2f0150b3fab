/*
 * Reads and writes the values of messages whose values are text. On the wire each value is its
 * bytes, a NUL and a carriage return; writing appends all three to the frame, while reading finds
 * the NUL and moves just past it.
 */
#include "protocols/dorvan/XDorvanStringMessage.h"
#include "protocols/dorvan/XDorvanByteClasses.h"
#include <cstring>

bool XDorvanStringMessage::XvalidateMessageCommandType (int commandIndex)
{
    return xacceptCommand (commandIndex, XDorvanVocabulary::XVALUE_STRING,
                           "XDorvanStringMessage::XvalidateMessageCommandType: Invalid Command!");
}

bool XDorvanStringMessage::xreadData (const char*& value, int& valueLength)
{
    const juce::uint32 start = readPosition;
    const auto* end = static_cast<const char*> (std::memchr (readBuffer + start, kNUL, readLength - start));
    if (end == nullptr)
    {
        // Without a terminator the rest is unusable, so reading is moved to the end.
        readPosition = readLength;
        return false;
    }
    valueLength = (int) (end - (readBuffer + start));
    value = valueLength > 0 ? readBuffer + start : nullptr;
    // With start 10 and the value "abc", the next read begins at 14.
    readPosition = start + (juce::uint32) valueLength + 1;
    return true;
}

bool XDorvanStringMessage::xwriteBytes (const void* value, int valueLength)
{
    if (valueLength < 0)
        return false;
    const auto* bytes = static_cast<const char*> (value);
    const size_t count = bytes != nullptr ? (size_t) valueLength : 0;
    // The 2 extra bytes hold the terminators. The length grows only after the copy succeeds, so a
    // refused value does not become part of the frame.
    if (! xensureCapacity ((size_t) length + count + 2)
        || ! XDorvanByteClasses::copyWithout (frame.get() + length, bytes, count, XDorvanByteClasses::stringRefused))
        return false;
    length += (int) count;
    frame[(size_t) length++] = kNUL;
    frame[(size_t) length++] = kCR;
    return true;
}

bool XDorvanStringMessage::xwriteData (const juce::String& value)
{
    return xwriteBytes (value.toRawUTF8(), (int) value.getNumBytesAsUTF8());
}
