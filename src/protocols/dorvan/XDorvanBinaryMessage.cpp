#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "core/app/XLog.h"
#include <cstring>

namespace
{
    constexpr juce::uint8 mask = 0x0D;
    constexpr size_t fullRun = 254;
    constexpr juce::uint8 fullRunCode = 255;

    // A plain loop the compiler turns into vector code.
    inline void maskCopy (juce::uint8* out, const juce::uint8* in, size_t count)
    {
        for (size_t k = 0; k < count; ++k)
            out[k] = (juce::uint8) (in[k] ^ mask);
    }

    void logChopped()
    {
        XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR,
                                "XDorvanBinaryMessage::xdecodeBuffer: Got unexpected encoded message! message chopped");
    }
}

bool XDorvanBinaryMessage::XvalidateMessageCommandType (int commandIndex)
{
    return xacceptCommand (commandIndex, XDorvanVocabulary::XVALUE_BINARY,
                           "XDorvanBinaryMessage::XvalidateMessageCommandType: Invalid Command!");
}

int XDorvanBinaryMessage::XaddSegment (int segment)
{
    return XDorvanMessage::XaddSegment (XDorvanVocabulary::XCMD_DOWNLOAD, segment, nullptr, 0);
}

// --- writing ---------------------------------------------------------------------------

size_t XDorvanBinaryMessage::xencodeBuffer (const juce::uint8* in, size_t n, juce::uint8* out)
{
    size_t codePosition = 0;   // the reserved code byte of the current run
    size_t o = 1;
    size_t i = 0;
    while (i < n)
    {
        const size_t chunk = juce::jmin (fullRun, n - i);
        const auto* zero = static_cast<const juce::uint8*> (std::memchr (in + i, 0, chunk));
        const size_t run = zero != nullptr ? (size_t) (zero - (in + i)) : chunk;
        maskCopy (out + o, in + i, run);
        o += run;
        i += run;

        if (zero != nullptr)            // the zero ends the run and is not written
        {
            out[codePosition] = (juce::uint8) ((run + 1) ^ mask);
            codePosition = o++;
            ++i;
        }
        else if (run == fullRun)        // a full run: its code says no zero follows
        {
            out[codePosition] = (juce::uint8) (fullRunCode ^ mask);
            codePosition = o++;
        }
        else                            // the input ends inside this run
        {
            out[codePosition] = (juce::uint8) ((run + 1) ^ mask);
            return o;
        }
    }
    // After a zero or a full run at the very end: an empty last run.
    out[codePosition] = (juce::uint8) (1 ^ mask);
    return o;
}

bool XDorvanBinaryMessage::xwriteBytes (const void* value, int valueLength)
{
    if (valueLength < 0)
        return false;
    if (value == nullptr || valueLength == 0)
        return xappendByte (kCR);

    // Stuffed straight into the frame, behind the name.
    const size_t n = (size_t) valueLength;
    if (! xensureCapacity ((size_t) length + XgetEncodedLengthLimit (n) + 1))
        return false;
    auto* out = reinterpret_cast<juce::uint8*> (frame.get() + length);
    length += (int) xencodeBuffer (static_cast<const juce::uint8*> (value), n, out);
    return xappendByte (kCR);
}

bool XDorvanBinaryMessage::xwriteData (const juce::String&)
{
    XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR,
                            "XDorvanBinaryMessage::xwriteData: Binary message does not support string data");
    return false;
}

// --- reading ---------------------------------------------------------------------------

bool XDorvanBinaryMessage::xdecodeBuffer (const juce::uint8* encoded, size_t encodedLength, size_t& valueLength)
{
    valueLength = 0;
    rawBlock.ensureSize (encodedLength + 1);
    auto* out = static_cast<juce::uint8*> (rawBlock.getData());

    // total counts the bytes produced; it never passes the input length, since
    // every run takes at least as many input bytes as it gives.
    size_t total = 0;
    size_t i = 0;
    while (i < encodedLength)
    {
        const size_t code = (size_t) (encoded[i++] ^ mask);
        if (code == 0)
        {
            logChopped();
            return false;
        }
        if (code == 1)
        {
            out[total++] = 0;
            continue;
        }

        const size_t produced = code == fullRunCode ? fullRun : code;
        const size_t runBytes = code - 1;
        if (total + produced >= encodedLength + 1 || runBytes > encodedLength - i)
        {
            logChopped();
            return false;
        }
        maskCopy (out + total, encoded + i, runBytes);
        i += runBytes;
        total += runBytes;
        if (code != fullRunCode)
            out[total++] = 0;
    }

    // The zero that closes the last run is not part of the value.
    valueLength = total >= 2 ? total - 1 : total;
    return true;
}

bool XDorvanBinaryMessage::xreadData (const char*& value, int& valueLength)
{
    if (readBuffer[readLength - 1] != kCR)
    {
        XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR,
                                "XDorvanBinaryMessage::xreadData: Cannot find message Stop byte! Abort read");
        return false;
    }
    if (readLength - readPosition <= 1)
        return true;

    const juce::uint32 last = readLength - 1;
    size_t decoded = 0;
    const bool ok = xdecodeBuffer (reinterpret_cast<const juce::uint8*> (readBuffer + readPosition),
                                   last - readPosition, decoded);
    readPosition = last;
    if (! ok)
        return false;

    valueLength = (int) decoded;
    value = decoded > 0 ? static_cast<const char*> (rawBlock.getData()) : nullptr;
    return true;
}
