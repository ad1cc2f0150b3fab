#pragma once

// The searches the generic TCP connections run over the bytes they hold, kept
// apart from the sockets so that they can be checked on any bytes.
struct XTCPFraming
{
    // Stop sequence only: the length of the message at the front of the bytes
    // (up to and with the first byte of the first whole stop sequence), or -1.
    static int XfindStopMessage (const unsigned char* bytes, int held, const unsigned char* stop, int stopLength);

    // Start and stop sequences: the first start sequence at index s and the
    // first whole stop sequence from s plus the start's length on, at index e
    // below the buffer size. Returns e, or -1 (start set to s when a start
    // was found, -1 otherwise). The message is the bytes s..e inclusive.
    static int XfindStartStopMessage (const unsigned char* bytes, int held, int bufferSize,
                                      const unsigned char* start, int startLength,
                                      const unsigned char* stop, int stopLength, int& startIndex);

    // The first whole occurrence of the pattern at or after from, or -1. An
    // empty pattern is never found.
    static int XfindSequence (const unsigned char* bytes, int held, int from, const unsigned char* pattern, int patternLength);
};
