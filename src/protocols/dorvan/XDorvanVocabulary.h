#pragma once
#include "core/Juce.h"
#include <string_view>

// The closed vocabulary of the current family's text protocol, addressed by
// index everywhere: the 26 command words, each with the value type that picks
// the message class (XDorvanMessage), and the 713 segment names.
//
// The command table is constant. The segment names are read from
// data/XDorvanSegmentNames.inc into the start-up object of the segment-name
// table (framework strings with their byte lengths, and a map from the 64-bit
// name hash to the index) once per process, on the first use of any segment
// operation, whichever thread comes first; afterwards every use only reads.
//
//     const int index = XDorvanVocabulary::XfindSegment ("/Dev/Mute", 9);   // 33
//     const juce::String& name = XDorvanVocabulary::XgetSegmentName (33);  // "/Dev/Mute"
//
// Names outside the table, and the three indices that hold no name, map to
// kUnknownSegment (713).
struct XDorvanVocabulary
{
    XDorvanVocabulary() = delete;

    static constexpr int kNumCommands = 26;
    static constexpr int kNumSegments = 713;
    static constexpr int kUnknownSegment = 713;

    // Value types of the commands; each is served by one message class.
    enum XValueType
    {
        XVALUE_NUMERIC = 0,
        XVALUE_STRING = 1,
        XVALUE_BINARY = 2
    };

    // Command indices. 0 is a placeholder that is never sent or recognised.
    enum XCommand
    {
        XCMD_NONE = 0,
        XCMD_OK,
        XCMD_ERROR,
        XCMD_KEEP_ALIVE,
        XCMD_DEV_INFO,
        XCMD_HEART_BEAT,
        XCMD_PROJECT_GROUP,
        XCMD_GET,
        XCMD_GET_STR,
        XCMD_SET,
        XCMD_SET_STR,
        XCMD_SUBSCRIBE,
        XCMD_UNSUBSCRIBE,
        XCMD_UPDATE,
        XCMD_UPDATE_STR,
        XCMD_UPLOAD,
        XCMD_DOWNLOAD,
        XCMD_GET_FILE_INFO,
        XCMD_UPLOAD_FILE,
        XCMD_DOWNLOAD_FILE,
        XCMD_DELETE_FILE,
        XCMD_LOCK,
        XCMD_UNLOCK,
        XCMD_RUN,
        XCMD_RESET,
        XCMD_SET_ETHERNET
    };

    // --- commands ----------------------------------------------------------------------

    // The word of a command as it stands on the wire; empty outside 0..25.
    static std::string_view XgetCommandWord (int command);
    // Its byte length; 0 outside 0..25.
    static int XgetCommandWordLength (int command);
    // Its value type (XValueType); -1 outside 0..25.
    static int XgetCommandValueType (int command);
    // The length of the longest word (12).
    static int XgetLongestCommandLength();

    // --- segments ----------------------------------------------------------------------

    // The name of a segment; the empty string for an index that holds no name
    // or lies outside 0..712.
    static const juce::String& XgetSegmentName (int segment);
    // The byte length of that name; 0 where there is none.
    static int XgetSegmentNameLength (int segment);

    // The index of the name given as bytes, compared whole and exactly;
    // kUnknownSegment when the table does not hold it. No length check and no
    // log line: XDorvanMessage::XdetermineTargetID adds those.
    static int XfindSegment (const char* name, int length);

    // The 64-bit hash by which names and parameter paths are keyed:
    // h = 101 * h + c over the name's Unicode code points, from 0, modulo 2^64;
    // the same value as juce::String::hashCode64 of the name. The bytes are read
    // as UTF-8; a byte that starts no valid sequence counts as one code point of
    // its own value.
    static juce::int64 XhashName (const char* name, int length);

    // Builds the segment tables if no caller has yet; every accessor above does
    // this itself.
    static void XbuildTables();
};
