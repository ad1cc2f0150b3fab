/*
 * Stateless byte searches. Both message searches go through XfindSequence, which matches whole
 * patterns only, so a sequence that has partly arrived gives -1.
 */
#include "net/XTCPFraming.h"
#include <cstring>

int XTCPFraming::XfindSequence (const unsigned char* bytes, int held, int from, const unsigned char* pattern, int patternLength)
{
    if (bytes == nullptr || pattern == nullptr || patternLength <= 0 || from < 0)
        return -1;
    // Stops where the pattern would run past the held bytes: with 5 held and a pattern of 2, index
    // 3 is the last one tried.
    for (int i = from; i + patternLength <= held; ++i)
        if (bytes[i] == pattern[0] && std::memcmp (bytes + i, pattern, (size_t) patternLength) == 0)
            return i;
    return -1;
}

int XTCPFraming::XfindStopMessage (const unsigned char* bytes, int held, const unsigned char* stop, int stopLength)
{
    const int i = XfindSequence (bytes, held, 0, stop, stopLength);
    return i < 0 ? -1 : i + 1;
}

int XTCPFraming::XfindStartStopMessage (const unsigned char* bytes, int held, int bufferSize,
                                        const unsigned char* start, int startLength,
                                        const unsigned char* stop, int stopLength, int& startIndex)
{
    startIndex = XfindSequence (bytes, held, 0, start, startLength);
    if (startIndex < 0)
        return -1;
    // Starts behind the start sequence, so with equal start and stop sequences the same bytes
    // cannot count as both.
    const int e = XfindSequence (bytes, held, startIndex + startLength, stop, stopLength);
    return e >= 0 && e < bufferSize ? e : -1;
}
