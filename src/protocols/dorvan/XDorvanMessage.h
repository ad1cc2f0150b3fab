#pragma once
#include "protocols/dorvan/XDorvanVocabulary.h"
#include <cstring>
#include <memory>

// One frame of the current family's text protocol, built or parsed in place.
//
// A frame is ESC, a command word (XDorvanVocabulary), a blank, an optional
// message id "<digits>" (read, never written), segments "name:value" joined by
// ";", and CR. The value field depends on the command's value type, and each
// type has its class: XDorvanNumericMessage (value up to ";" or CR),
// XDorvanStringMessage (value, NUL) and XDorvanBinaryMessage (one byte-stuffed
// value up to the final CR). Every class also takes "Ok"; none takes index 0.
//
// Building:
//     XDorvanNumericMessage m;
//     m.XinitializeMessage (XDorvanVocabulary::XCMD_SET);
//     m.XaddSegment ("/Dev/Mute", 1);               // ESC "Set /Dev/Mute:1" CR
//     int n = 0; const char* frame = m.XgetMessageBuffer (n);
//
// Parsing (the class picked from the command first):
//     const int command = XDorvanMessage::XextractMessageCommand (bytes, length);
//     ... a message of the class of XDorvanVocabulary::XgetCommandValueType (command)
//     if (m.XinterpretMessageBuffer (bytes, length))
//         while (m.XinterpretNextSegment (name, nameLength, value, valueLength)) ...
// A parsed message points into the caller's bytes, which must outlive the reading.
//
// A name or value that holds the frame's own delimiters is refused, so that
// text cannot change the frame a caller sends: a name with ":", ";", CR or
// NUL; a numeric value with ";" or CR; a string value with NUL or CR. A refused
// segment leaves the frame as it was. Binary values are stuffed and take any byte.
//
// Failures return false, 0 or 713 and write one line at level 1; nothing is
// thrown but the standard library's out-of-memory failure. One thread uses a
// message at a time; the vocabulary tables are shared and read-only.
class XDorvanMessage
{
public:
    virtual ~XDorvanMessage();

    XDorvanMessage (const XDorvanMessage&) = delete;
    XDorvanMessage& operator= (const XDorvanMessage&) = delete;

    // Whether this class serves the command (its value type, or "Ok").
    // Index 0 is refused with the class's "Invalid Command!" line.
    virtual bool XvalidateMessageCommandType (int command) = 0;

    // --- building --------------------------------------------------------------------

    // Starts a new frame: ESC, word, blank, CR in a fresh 128-byte buffer.
    // False, with the frame untouched, when the class refuses the command.
    bool XinitializeMessage (int command);

    // Cuts the frame back to ESC, word, blank, CR, keeping the buffer. The
    // 3602nd reset in a row rebuilds the frame in a fresh 128-byte buffer.
    // False when the command is not the message's own.
    bool XresetMessage (int command);

    // Appends one segment. The command is checked against the class only.
    // Returns the segment count after the call; 0 when there is no frame or
    // the class refuses the command; the unchanged count when the segment
    // could not be written.
    int XaddSegment (int command, const char* name, int nameLength, const void* value, int valueLength);
    // The name of a vocabulary segment; an index without a name is refused.
    int XaddSegment (int command, int segment, const void* value, int valueLength);
    int XaddSegment (int command, int segment, const juce::String& value);
    // The value as decimal integer text.
    int XaddSegment (int command, int segment, int value);
    int XaddSegment (int command, const juce::String& name, const juce::String& value);
    int XaddSegment (int command, const juce::String& name, const void* value, int valueLength);
    // The read request of a segment: "Get" with value "0" (the binary class:
    // "Download" without value).
    virtual int XaddSegment (int segment);
    // "Set" with the integer's decimal text.
    int XaddSegment (const juce::String& name, int value);

    // The frame to send, CR included; null and 0 before initialisation.
    const char* XgetMessageBuffer (int& length) const;

    // --- parsing ----------------------------------------------------------------------

    // The command index of a frame, 0 when the first byte is not ESC, the last
    // not CR, or the bytes up to the first blank are not a command word.
    static int XextractMessageCommand (const void* bytes, int length);

    // Binds the frame (no copy) and moves to its first segment, past a message
    // id. False for no bytes, an unknown command, or an id without ">".
    bool XinterpretMessageBuffer (const void* bytes, int length);

    // The next segment; false when none can be read. The name points into the
    // frame, the value into the frame or (binary) into the message's own value
    // block; an empty value is null with length 0. Valid until the next call.
    bool XinterpretNextSegment (const char*& name, int& nameLength, const char*& value, int& valueLength);

    // The vocabulary index of a name, 713 when it is not there. A name of more
    // than 200 bytes, an empty or a null one is logged and gives 713. The second
    // form also gives the name's 64-bit hash (XDorvanVocabulary::XhashName).
    static int XdetermineTargetID (const char* name, int nameLength);
    static int XdetermineTargetID (const char* name, int nameLength, juce::int64& hash);

    // True for names longer than five bytes that begin with "/Int/".
    static bool XisInternalSegment (const char* name, int nameLength);

    // --- state ------------------------------------------------------------------------

    int XgetCommand() const { return command; }
    int XgetMessageID() const { return messageID; }
    int XgetSegmentCount() const { return segmentCount; }
    int XgetCapacity() const { return capacity; }

protected:
    XDorvanMessage() = default;

    // Reads the value at the read position into the outputs (cleared by the caller).
    virtual bool xreadData (const char*& value, int& valueLength) = 0;
    // Writes the value field (value, terminator, CR) at the end of the frame.
    virtual bool xwriteBytes (const void* value, int valueLength) = 0;
    virtual bool xwriteData (const juce::String& value) = 0;

    // The shared check of the classes: index 0 refused with the line given,
    // "Ok" taken, otherwise the value type decides.
    static bool xacceptCommand (int command, int valueType, const char* invalidCommandLine);

    // Grows the frame to `total` bytes, then writes the value field again
    // (xwriteBytes): the value writers' path when the frame is short, out of
    // line so that theirs makes no call.
    [[gnu::noinline]] bool xgrowThenWriteBytes (size_t total, const void* value, int valueLength);

    // Makes room for `total` bytes of frame; false when that is past the limit.
    bool xensureCapacity (size_t total)
    {
        return (frame != nullptr && total <= (size_t) capacity) || xgrow (total);
    }
    // Appends bytes after making room; false when there is none.
    bool xappend (const void* bytes, size_t count)
    {
        if (! xensureCapacity ((size_t) length + count))
            return false;
        if (count > 0)
            std::memcpy (frame.get() + length, bytes, count);
        length += (int) count;
        return true;
    }
    bool xappendByte (char byte)
    {
        if (! xensureCapacity ((size_t) length + 1))
            return false;
        frame[(size_t) length++] = byte;
        return true;
    }

    // The index of the bound frame's first ";" or CR at or after a byte (with
    // `orColon`, ":" too); the frame's length when there is none. The frame's
    // delimiters are found 64 bytes at a time as bit masks, so that reading a
    // segment does not wait on a search of its own.
    juce::uint32 xnextDelimiter (juce::uint32 from, bool orColon)
    {
        while (from < readLength)
        {
            if (! windowLoaded || from - windowStart >= 64)   // unsigned: before the window too
                xloadWindow (from);
            const std::uint64_t bits = (windowStops | (orColon ? windowColons : 0)) >> (from - windowStart);
            if (bits != 0)
                return from + (juce::uint32) __builtin_ctzll (bits);
            from = windowStart + 64;
        }
        return readLength;
    }

    static constexpr char kESC = 0x1B;
    static constexpr char kCR = 0x0D;
    static constexpr char kNUL = 0x00;
    static constexpr char kBlank = ' ';
    static constexpr char kSeparator = ';';
    static constexpr char kNameEnd = ':';

    // Building.
    std::unique_ptr<char[]> frame;
    int length = 0;
    int capacity = 0;
    int segmentCount = 0;

    // Parsing: the caller's frame.
    const char* readBuffer = nullptr;
    juce::uint32 readPosition = 0;
    juce::uint32 readLength = 0;
    // The delimiters of the frame's bytes [windowStart, windowStart + 64).
    juce::uint32 windowStart = 0;
    bool windowLoaded = false;
    std::uint64_t windowColons = 0, windowStops = 0;

    int command = 0;
    int messageID = 0;

private:
    // Out of line: the callers' paths stay short where the frame has room.
    [[gnu::noinline]] bool xgrow (size_t total);
    [[gnu::noinline]] void xloadWindow (juce::uint32 from);
    int xaddSegment (int command, const char* name, int nameLength,
                     const void* value, int valueLength, const juce::String* text);
    // The slow paths of a segment: a command other than the last one taken
    // (checked, then the segment added), a frame to grow first, and the line
    // of a segment not written (the count unchanged).
    [[gnu::noinline]] int xaddSegmentForNewCommand (int command, const char* name, int nameLength,
                                                    const void* value, int valueLength, const juce::String* text);
    [[gnu::noinline]] int xaddSegmentAfterGrowing (int command, const char* name, int nameLength,
                                                   const void* value, int valueLength, const juce::String* text);
    [[gnu::noinline]] int xrefuseSegment() const;
    int xaddSegmentByIndex (int command, int segment, const void* value, int valueLength, const juce::String* text);

    int reuseCountdown = -1;
    int acceptedCommand = -1;   // the last command the class took for this frame
};
