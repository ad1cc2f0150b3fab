/*
 * Builds a text frame in an owned buffer and reads frames out of a caller's bytes, leaving the
 * value field to the derived classes. A built frame ends with CR between calls: adding a segment
 * overwrites that CR with the name, and the class's value writer closes the frame again, or the
 * old length and CR are put back. Building starts with XinitializeMessage, since without a buffer
 * a segment is turned away with 0. Reading starts with XinterpretMessageBuffer, which sets the
 * read position that XinterpretNextSegment then moves from segment to segment. The two sides keep
 * separate buffers and positions but share the command and the message id.
 */
#include "protocols/dorvan/XDorvanMessage.h"
#include "protocols/dorvan/XDorvanByteClasses.h"
#include "core/app/XLog.h"
#include <climits>
#include <cstring>

namespace
{
    constexpr int frameStep = 128;
    constexpr int resetsBeforeRebuild = 3600;
    constexpr int maxTargetNameLength = 200;

    // The largest frame: a multiple of the step that fits a 32-bit count.
    constexpr size_t maxCapacity = (size_t) (INT_MAX / frameStep) * frameStep;

    void logErrorDorvanMessage (const char* text)
    {
        XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR, text);
    }
}

XDorvanMessage::~XDorvanMessage() = default;

// Index 0 and "Ok" are settled before the value type is looked up, so "Ok" passes whatever type
// the class asks for. A command of another type is turned down without a log line; index 0 is the
// one case that writes one.
bool XDorvanMessage::xacceptCommand (int commandIndex, int valueType, const char* invalidCommandLine)
{
    if (commandIndex == XDorvanVocabulary::XCMD_NONE)
    {
        logErrorDorvanMessage (invalidCommandLine);
        return false;
    }
    if (commandIndex == XDorvanVocabulary::XCMD_OK)
        return true;
    return XDorvanVocabulary::XgetCommandValueType (commandIndex) == valueType;
}

// --- building --------------------------------------------------------------------------

bool XDorvanMessage::xgrow (size_t total)
{
    if (total > maxCapacity)
        return false;

    // Rounds up to whole steps: a total of 129 gives (129 + 127) / 128 * 128 = 256, while 128
    // stays 128.
    const size_t newCapacity = (total + frameStep - 1) / frameStep * frameStep;
    std::unique_ptr<char[]> grown (new char[newCapacity]);
    // Copies the bytes in use before the old buffer is released by the move below. The length is
    // unchanged, so a half-written segment survives growing, but pointers taken from the old
    // buffer are dead afterwards.
    if (frame != nullptr && length > 0)
        std::memcpy (grown.get(), frame.get(), (size_t) length);
    frame = std::move (grown);
    capacity = (int) newCapacity;
    return true;
}

bool XDorvanMessage::XinitializeMessage (int commandIndex)
{
    XDorvanVocabulary::XbuildTables();
    // Checked before any field changes, so a refused command leaves the earlier frame usable.
    if (! XvalidateMessageCommandType (commandIndex))
        return false;

    command = commandIndex;
    // Remembered so that segments added with this same command skip the virtual check.
    acceptedCommand = commandIndex;
    messageID = 0;
    // With no buffer and a length of 0, the request for room below has to allocate, and nothing of
    // the old frame is copied over.
    frame.reset();
    length = 0;
    capacity = 0;
    segmentCount = 0;
    xensureCapacity (frameStep);

    const auto word = XDorvanVocabulary::XgetCommandWord (commandIndex);
    xappendByte (kESC);
    xappend (word.data(), word.size());
    xappendByte (kBlank);
    xappendByte (kCR);
    // -1 marks a fresh frame that has not been reset yet; 0 would make the next reset rebuild it.
    reuseCountdown = -1;
    return true;
}

bool XDorvanMessage::XresetMessage (int commandIndex)
{
    if (commandIndex != command)
    {
        logErrorDorvanMessage ("XDorvanMessage::XresetMessage: reset a message to a different command is invalid");
        return false;
    }
    if (reuseCountdown == 0 || frame == nullptr || capacity == 0)
        return XinitializeMessage (commandIndex);

    // The first reset turns -1 into 3600 and each later one takes 1 off, so the 3601st leaves 0
    // and the one after it rebuilds.
    reuseCountdown = reuseCountdown == -1 ? resetsBeforeRebuild : reuseCountdown - 1;
    segmentCount = 0;
    messageID = 0;
    const int wordLength = XDorvanVocabulary::XgetCommandWordLength (command);
    // ESC sits at 0 and the word from 1 on, so for "Set" the blank goes to 4, the CR to 5 and the
    // length is 6. Bytes of earlier segments stay behind the length and are overwritten as new
    // ones come.
    frame[(size_t) wordLength + 1] = kBlank;
    frame[(size_t) wordLength + 2] = kCR;
    length = wordLength + 3;
    return true;
}

int XDorvanMessage::xrefuseSegment() const
{
    logErrorDorvanMessage ("XDorvanMessage::XaddSegment: error writing data value");
    return segmentCount;
}

// All the XaddSegment forms end here. A non-null text picks xwriteData and the value pointer is
// then ignored; otherwise xwriteBytes gets the pointer and length. The command is only checked,
// not written: the word in the frame stays the one it was started with.
int XDorvanMessage::xaddSegment (int commandIndex, const char* name, int nameLength,
                                 const void* value, int valueLength, const juce::String* text)
{
    if (frame == nullptr)
        return 0;
    // A command other than the last one taken, and a frame without room for
    // the name, go out of line and come back: the common path then holds
    // little across its one call.
    if (commandIndex != acceptedCommand)
        return xaddSegmentForNewCommand (commandIndex, name, nameLength, value, valueLength, text);
    if (nameLength < 0 || (name == nullptr && nameLength != 0))
        return xrefuseSegment();
    // Room for the separator, the name and ":" in place of the frame's CR.
    if ((size_t) length + 1 + (size_t) nameLength > (size_t) capacity)
        return xaddSegmentAfterGrowing (commandIndex, name, nameLength, value, valueLength, text);

    // Worked on in locals: the bytes written could otherwise be the frame's
    // own fields for all the compiler knows, and each would be read again.
    const int before = length;
    // Good only until the value writer runs, which may replace the buffer; the undo below
    // therefore goes through the frame member.
    char* const bytes = frame.get();
    // The frame's CR becomes the separator, or goes when the name follows the blank.
    int end = before - 1;
    // With "Set" the length is 6, so the first name starts at 5, over the CR. A nine-byte name
    // fills 5 to 13, ":" lands on 14 and the length becomes 15. A later segment needs one byte
    // more for its separator.
    if (segmentCount > 0)
        bytes[end++] = kSeparator;
    // Copied and checked in one pass: ":", ";", CR and NUL are refused.
    const bool nameWritten = XDorvanByteClasses::copyWithout (bytes + end, name, (size_t) nameLength,
                                                              XDorvanByteClasses::nameRefused);
    end += nameLength;
    bytes[end++] = kNameEnd;
    // Set before the value writer runs, because that appends at the end of the frame.
    length = end;

    if (nameWritten && (text != nullptr ? xwriteData (*text) : xwriteBytes (value, valueLength)))
        return ++segmentCount;

    // The value's writer may have grown the frame: the old bytes are in the new one.
    length = before;
    // Restoring the length and this CR is enough to undo the segment: the separator stood on this
    // very byte, and the rest lies past the old end.
    frame[(size_t) before - 1] = kCR;
    return xrefuseSegment();
}

int XDorvanMessage::xaddSegmentForNewCommand (int commandIndex, const char* name, int nameLength,
                                              const void* value, int valueLength, const juce::String* text)
{
    if (! XvalidateMessageCommandType (commandIndex))
        return 0;
    // Stored before calling back, so the second pass finds the command equal and does not come
    // here again.
    acceptedCommand = commandIndex;
    return xaddSegment (commandIndex, name, nameLength, value, valueLength, text);
}

int XDorvanMessage::xaddSegmentAfterGrowing (int commandIndex, const char* name, int nameLength,
                                             const void* value, int valueLength, const juce::String* text)
{
    // Asks for exactly the room that xaddSegment tests, so its second pass goes through. The name
    // length is known not to be negative by now.
    if (! xgrow ((size_t) length + 1 + (size_t) nameLength))
        return xrefuseSegment();
    return xaddSegment (commandIndex, name, nameLength, value, valueLength, text);
}

// By now the frame's length covers the name and its ":", so growing carries them along. A false
// from either step makes xaddSegment undo the segment.
bool XDorvanMessage::xgrowThenWriteBytes (size_t total, const void* value, int valueLength)
{
    return xgrow (total) && xwriteBytes (value, valueLength);
}

int XDorvanMessage::xaddSegmentByIndex (int commandIndex, int segment, const void* value, int valueLength,
                                        const juce::String* text)
{
    const int nameLength = XDorvanVocabulary::XgetSegmentNameLength (segment);
    // The length of -1 lets xaddSegment do the refusing, after its own checks for a missing frame
    // and a refused command, which still return 0.
    if (nameLength == 0)   // no such segment: refused like a bad name
        return xaddSegment (commandIndex, nullptr, -1, value, valueLength, text);
    return xaddSegment (commandIndex, XDorvanVocabulary::XgetSegmentName (segment).toRawUTF8(), nameLength,
                        value, valueLength, text);
}

int XDorvanMessage::XaddSegment (int commandIndex, const char* name, int nameLength, const void* value, int valueLength)
{
    return xaddSegment (commandIndex, name, nameLength, value, valueLength, nullptr);
}

int XDorvanMessage::XaddSegment (int commandIndex, int segment, const void* value, int valueLength)
{
    return xaddSegmentByIndex (commandIndex, segment, value, valueLength, nullptr);
}

int XDorvanMessage::XaddSegment (int commandIndex, int segment, const juce::String& value)
{
    return xaddSegmentByIndex (commandIndex, segment, nullptr, 0, &value);
}

int XDorvanMessage::XaddSegment (int commandIndex, int segment, int value)
{
    // The text must live until the call returns, since its raw bytes are handed on. The byte count
    // leaves out the terminator: -12 goes as 3 bytes.
    const juce::String text (value);
    return xaddSegmentByIndex (commandIndex, segment, text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), nullptr);
}

int XDorvanMessage::XaddSegment (int commandIndex, const juce::String& name, const juce::String& value)
{
    return xaddSegment (commandIndex, name.toRawUTF8(), (int) name.getNumBytesAsUTF8(), nullptr, 0, &value);
}

int XDorvanMessage::XaddSegment (int commandIndex, const juce::String& name, const void* value, int valueLength)
{
    return xaddSegment (commandIndex, name.toRawUTF8(), (int) name.getNumBytesAsUTF8(), value, valueLength, nullptr);
}

int XDorvanMessage::XaddSegment (int segment)
{
    return XaddSegment (XDorvanVocabulary::XCMD_GET, segment, "0", 1);
}

int XDorvanMessage::XaddSegment (const juce::String& name, int value)
{
    const juce::String text (value);
    return XaddSegment (XDorvanVocabulary::XCMD_SET, name, text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}

// The pointer stays good until the frame grows, is started anew or the message is destroyed, so
// fetch it again after adding segments.
const char* XDorvanMessage::XgetMessageBuffer (int& outLength) const
{
    outLength = frame != nullptr ? length : 0;
    return frame.get();
}

// --- parsing ---------------------------------------------------------------------------

int XDorvanMessage::XextractMessageCommand (const void* bytes, int byteCount)
{
    const auto* b = static_cast<const char*> (bytes);
    if (b == nullptr || byteCount < 2 || b[0] != kESC || b[byteCount - 1] != kCR)
        return 0;

    const int longest = XDorvanVocabulary::XgetLongestCommandLength();
    // Stops short of the final CR, and gives up once the word would be longer than the longest
    // known one.
    for (int i = 1; i < byteCount - 1 && i - 1 <= longest; ++i)
    {
        if (b[i] != kBlank)
            continue;
        // The word ends at the first blank: only words of exactly its length compare.
        const auto wordLength = (size_t) (i - 1);
        for (int c = 1; c < XDorvanVocabulary::kNumCommands; ++c)
        {
            const auto word = XDorvanVocabulary::XgetCommandWord (c);
            if (word.size() == wordLength && std::memcmp (word.data(), b + 1, wordLength) == 0)
                return c;
        }
        return 0;
    }
    return 0;
}

bool XDorvanMessage::XinterpretMessageBuffer (const void* bytes, int byteCount)
{
    if (bytes == nullptr || byteCount <= 0)
        return false;

    XDorvanVocabulary::XbuildTables();
    readBuffer = static_cast<const char*> (bytes);
    readPosition = 0;
    readLength = (juce::uint32) byteCount;
    // The masks belong to the frame read before; kept, they would give delimiters at the wrong
    // places in this one.
    windowLoaded = false;
    messageID = 0;

    command = XextractMessageCommand (bytes, byteCount);
    if (command == 0)
        return false;

    // Skips ESC, the word and the blank: for "Set" that is 3 + 2 = 5.
    readPosition = (juce::uint32) XDorvanVocabulary::XgetCommandWordLength (command) + 2;
    if (readPosition >= readLength || readBuffer[readPosition] != '<')
        return true;

    juce::uint32 end = readPosition + 1;
    // A "/" begins a segment name, so meeting one before ">" means the id was not closed.
    while (end < readLength && readBuffer[end] != '>' && readBuffer[end] != '/')
        ++end;
    if (end >= readLength || readBuffer[end] != '>')
    {
        logErrorDorvanMessage ("XDorvanMessage::XinterpretMessageBuffer: cannot find message ID termination char");
        return false;
    }

    // The leading digits, held at the largest id a 32-bit number takes.
    juce::int64 id = 0;
    // Clamping after each digit keeps the product far inside 64 bits: "<42>" gives 42,
    // "<99999999999>" gives 2147483647, and "<>" gives 0 and still succeeds.
    for (juce::uint32 i = readPosition + 1; i < end && readBuffer[i] >= '0' && readBuffer[i] <= '9'; ++i)
        id = juce::jmin ((juce::int64) INT_MAX, id * 10 + (readBuffer[i] - '0'));
    messageID = (int) id;
    readPosition = end + 1;
    return true;
}

bool XDorvanMessage::XinterpretNextSegment (const char*& name, int& nameLength, const char*& value, int& valueLength)
{
    name = nullptr;
    nameLength = 0;
    value = nullptr;
    valueLength = 0;

    // Locals: the outputs just written could be the message's own fields for
    // all the compiler knows, and these would be read again after each.
    const char* const bytes = readBuffer;
    const juce::uint32 end = readLength;
    const juce::uint32 start = readPosition;
    // A name has to begin with "/", so the closing CR at the read position ends a caller's loop
    // here.
    if (bytes == nullptr || start >= end || bytes[start] != '/')
        return false;

    const juce::uint32 i = xnextDelimiter (start + 1, true);
    if (i >= end)
        return false;
    if (bytes[i] != kNameEnd)
    {
        // A segment without ":" yields false, but the position moves past its ";", so another call
        // can go on with the next one. At a CR the position stays.
        if (bytes[i] == kSeparator)
            readPosition = i + 1;
        return false;
    }

    // The value reader starts right after the ":" and moves the position itself.
    readPosition = i + 1;
    if (! xreadData (value, valueLength))
    {
        value = nullptr;
        valueLength = 0;
        logErrorDorvanMessage ("XDorvanMessage::XinterpretNextSegment: Found target, but cannot find data");
        return false;
    }

    // The name keeps its leading "/" and leaves out the ":". In "Set /A:1;/B:2" it starts at 5 and
    // the ":" is at 7, so the length is 2.
    name = bytes + start;
    nameLength = (int) (i - start);
    const juce::uint32 next = readPosition;
    if (next < end && bytes[next] == kSeparator)
        readPosition = next + 1;
    return true;
}

// The window starts at the byte asked for, so bit 0 stands for it. That byte must lie inside the
// frame, as the unsigned count of remaining bytes would wrap otherwise; xnextDelimiter's loop
// condition ensures it.
void XDorvanMessage::xloadWindow (juce::uint32 from)
{
    XDorvanByteClasses::delimiterMasks (readBuffer, readLength, from, windowColons, windowStops);
    windowStart = from;
    windowLoaded = true;
}

int XDorvanMessage::XdetermineTargetID (const char* name, int nameLength)
{
    if (name == nullptr || nameLength < 1 || nameLength > maxTargetNameLength)
    {
        logErrorDorvanMessage ("XDorvanMessage::XdetermineTargetID: Invalid Target Parsing");
        return XDorvanVocabulary::kUnknownSegment;
    }
    return XDorvanVocabulary::XfindSegment (name, nameLength);
}

int XDorvanMessage::XdetermineTargetID (const char* name, int nameLength, juce::int64& hash)
{
    // Written before the length check, so the caller gets a hash even when the name is then
    // rejected.
    hash = XDorvanVocabulary::XhashName (name, nameLength);
    return XdetermineTargetID (name, nameLength);
}

bool XDorvanMessage::XisInternalSegment (const char* name, int nameLength)
{
    // The length test comes first so that five bytes are there to compare; "/Int/" alone gives
    // false.
    return name != nullptr && nameLength > 5 && std::memcmp (name, "/Int/", 5) == 0;
}
