// XDSP3rdPartyParameterID: parsing the command texts, framing, checksums,
// value coding, command building and the ranges offered to the screen.
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace
{
    // A fixed ASCII set rather than std::isspace, which depends on the locale and is undefined for
    // a negative char, such as a UTF-8 byte where char is signed.
    bool isBlankDSP3rdPartyParameterIDFraming (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
    bool isDigitDSP3rdPartyParameterIDFraming (char c) { return c >= '0' && c <= '9'; }

    // The -1 for other characters is what makes hexTokenValue skip them.
    int hexDigit (char c)
    {
        if (isDigitDSP3rdPartyParameterIDFraming (c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // A token of hex digits (other characters skipped); -1 past a byte.
    int hexTokenValue (const char* begin, const char* end)
    {
        // Because other characters are skipped, "0x1F" reads as the digits 0, 1, F and gives 31,
        // and a token without a hex digit gives 0, which still becomes a byte of the command.
        int value = 0;
        for (auto* p = begin; p != end; ++p)
            if (const int digit = hexDigit (*p); digit >= 0)
            {
                value = value * 16 + digit;
                // Checked after each digit, so the value cannot overflow however long the token
                // is: it is at most 255 * 16 + 15 here.
                if (value > 255)
                    return -1;
            }
        return value;
    }

    // A decimal token: leading blanks and a sign, digits up to the first
    // other character (none give 0); -1 for a negative value or past a byte.
    int decimalTokenValue (const char* begin, const char* end)
    {
        auto* p = begin;
        // Leading blanks matter mostly for comma-separated texts such as "1, 2", where the second
        // token still starts with its blank.
        while (p != end && isBlankDSP3rdPartyParameterIDFraming (*p))
            ++p;
        bool negative = false;
        if (p != end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        int value = 0;
        for (; p != end && isDigitDSP3rdPartyParameterIDFraming (*p); ++p)
        {
            value = value * 10 + (*p - '0');
            if (value > 255)
                return -1;
        }
        // "-0" passes as 0, while "-5" gives -1, which xparseRawString takes as a failed parse.
        return negative && value != 0 ? -1 : value;
    }

    // A decimal-text value with 'decimals' implied decimals (0 to 4): leading
    // blanks and a sign, the integer digits, and after a point the first
    // 'decimals' digits (missing ones count 0, further ones are dropped).
    // Read decimally, so "0.29" with two decimals is 29. Stops at the ends of
    // the 32-bit range.
    int decimalTextValue (const char* p, const char* end, int decimals)
    {
        while (p != end && isBlankDSP3rdPartyParameterIDFraming (*p))
            ++p;
        bool negative = false;
        if (p != end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        // One more than the largest int, so that the magnitude of the smallest int, 2147483648,
        // can be held before the sign is applied. Capping at each digit also keeps value * 10 +
        // digit far inside 64 bits.
        constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
        juce::int64 value = 0;
        const auto add = [&value, limit] (int digit) { value = std::min (limit, value * 10 + digit); };
        for (; p != end && isDigitDSP3rdPartyParameterIDFraming (*p); ++p)
            add (*p - '0');
        if (decimals > 0)
        {
            // The point is optional. With two decimals "1.5" goes 1, 15, 150, and "12" without a
            // point becomes 1200.
            if (p != end && *p == '.')
                ++p;
            for (int i = 0; i < decimals; ++i)
                add (p != end && isDigitDSP3rdPartyParameterIDFraming (*p) ? *p++ - '0' : 0);
        }
        if (negative)
            value = -value;
        // A positive value stopped at the limit is one too large for an int and comes down to
        // 2147483647; the negative one fits exactly.
        return (int) std::clamp (value, (juce::int64) std::numeric_limits<int>::min(),
                                 (juce::int64) std::numeric_limits<int>::max());
    }

    // The value as "%0<width>d" or "%0<width>.<decimals>f" writes it.
    std::string paddedDecimalText (int value, int decimals, int width)
    {
        char buffer[64];
        std::to_chars_result result;
        if (decimals >= 1 && decimals <= 4)
        {
            // The value's own digits with the point before the last
            // 'decimals': what the fixed notation of value / 10^decimals
            // gives, since the nearest double to the quotient lies far closer
            // to it than half a unit of its last decimal (written without the
            // floating-point formatter, which took most of a write command's
            // time).
            char digits[16];
            const bool negative = value < 0;
            // Subtracting in unsigned arithmetic gives the magnitude of the smallest int too,
            // where negating the int itself would overflow.
            const auto magnitude = negative ? 0u - (juce::uint32) value : (juce::uint32) value;
            const char* const digitsEnd = std::to_chars (digits, digits + sizeof (digits), magnitude).ptr;
            const char* const first = digits;
            const int count = (int) (digitsEnd - first);
            char* out = buffer;
            if (negative)
                *out++ = '-';
            // With no digit left for the integer part, a zero is written and the gap after the
            // point filled: -5 with two decimals becomes "-0.05". In the other branch 1234 becomes
            // "12.34".
            if (count <= decimals)
            {
                *out++ = '0';
                *out++ = '.';
                out = std::fill_n (out, decimals - count, '0');
                out = std::copy (first, digitsEnd, out);
            }
            else
            {
                out = std::copy (first, digitsEnd - decimals, out);
                *out++ = '.';
                out = std::copy (digitsEnd - decimals, digitsEnd, out);
            }
            result.ptr = out;
            result.ec = std::errc();
        }
        else
        {
            result = std::to_chars (buffer, buffer + sizeof (buffer), value);
        }
        std::string text (buffer, result.ptr);
        // Padding goes in after the sign, so -5 at width 4 without decimals is "-005", not "00-5".
        // The sign and the point count towards the width.
        const size_t sign = ! text.empty() && text[0] == '-' ? 1 : 0;
        if (width > 0 && text.size() < (size_t) width)
            text.insert (sign, (size_t) width - text.size(), '0');
        return text;
    }

    int blockSize (const juce::MemoryBlock& block) { return (int) block.getSize(); }
    const juce::uint8* bytesOfDSP3rdPartyParameterIDFraming (const juce::MemoryBlock& block) { return static_cast<const juce::uint8*> (block.getData()); }

    // The checksum bytes of kinds 1 and 2 lie inside the block: the start
    // byte before them, the end bytes after them.
    bool sumPlaceFits (int n, int startCount, int endCount, int pos, int length)
    {
        // Positions count from 1, so the last checksum byte stands at pos + length - 1 and the end
        // bytes must still follow it: 8 bytes with one end byte hold a two-byte checksum at 6,
        // since 2 + 1 + 6 - 1 = 8. The 64-bit sum keeps large settings from overflowing. An unset
        // position of -1 fails the first test.
        return startCount < pos && (juce::int64) n >= (juce::int64) length + endCount + pos - 1;
    }

    // Byte i (0 = least significant) of a 64-bit sum.
    juce::uint8 sumByte (juce::int64 sum, int i)
    {
        // Shifting a 64-bit value by 64 or more is undefined, so bytes from the ninth on are
        // filled with the sign instead.
        return i < 8 ? (juce::uint8) ((juce::uint64) sum >> (8 * i)) : (juce::uint8) (sum < 0 ? 0xFF : 0);
    }
}

// --- derived settings and parsing ------------------------------------------------------------------

bool XDSP3rdPartyParameterID::XupdateDerivedSettings()
{
    // The counts must be set before the texts are parsed: xparseRawString frames by the types, but
    // the checksum it finishes with finds its limits through xstartCount and xendCount.
    xstartByte = xstartType == 1 ? xstartRaw : 0;
    xstartCount = xstartType == 1 ? 1 : 0;
    switch (xendType)
    {
        case 1: xendByte = XCARRIAGE_RETURN; xendCount = 1; break;
        case 2: xendByte = XEND_BYTE; xendCount = 1; break;
        // With two end bytes xendByte holds the second, so a reader that stops at this byte has
        // taken in both.
        case 3: xendByte = XEND_BYTE; xendCount = 2; break;
        case 4: xendByte = xendRaw; xendCount = 1; break;
        default: xendByte = 0; xendCount = 0; break;
    }
    // Each result is stored before they are combined; joining the calls with && would leave the
    // later blocks stale once one text failed.
    const bool write = xparseRawString (xwriteRaw, xwriteBytes, xwriteTokens, false);
    const bool read = xparseRawString (xreadRaw, xreadBytes, xreadTokens, false);
    const bool reply = xparseRawString (xreadResultRaw, xreadResultBytes, xreadResultTokens, false);
    return write && read && reply;
}

bool XDSP3rdPartyParameterID::xparseRawString (const juce::String& text, juce::MemoryBlock& block,
                                               juce::StringArray& tokens, bool collect) const
{
    // Both outputs are emptied before anything can fail, so old bytes do not survive a bad text. A
    // failure halfway leaves the bytes added so far, so the result has to be checked before the
    // block is used.
    tokens.clear();
    block.reset();
    // An empty text gives an empty block without start or end bytes, and this counts as success.
    // Other methods rely on that emptiness to tell that there is no command.
    if (text.isEmpty())
        return true;
    const char* utf8 = text.toRawUTF8();
    const size_t numBytes = text.getNumBytesAsUTF8();
    if (numBytes > (size_t) XMAX_RAW_TEXT_BYTES)
        return false;

    const auto add = [&block] (juce::uint8 byte) { block.append (&byte, 1); };
    if (xstartType == 1)
        add (xstartRaw);

    if (xstringFormat == 0)
    {
        // The bytes are copied whole, while tokens are collected per character, so the two counts
        // differ outside ASCII: "é" is one token but two bytes.
        block.append (utf8, numBytes);
        if (collect)
            for (auto c = text.getCharPointer(); ! c.isEmpty(); ++c)
                tokens.add (juce::String::charToString (*c));
    }
    else if (xstringFormat >= 1 && xstringFormat <= 4)
    {
        const char separator = xstringFormat == 1 || xstringFormat == 3 ? ' ' : ',';
        const bool hex = xstringFormat <= 2;
        const char* end = utf8 + numBytes;
        for (const char* p = utf8; p < end;)
        {
            const char* tokenEnd = p;
            while (tokenEnd != end && *tokenEnd != separator)
                ++tokenEnd;
            // Separators in a row give empty tokens, which add nothing: "02  1F" in format 1 is
            // the two bytes 0x02 and 0x1F.
            if (tokenEnd != p)
            {
                const int value = hex ? hexTokenValue (p, tokenEnd) : decimalTokenValue (p, tokenEnd);
                if (value < 0)
                    return false;
                add ((juce::uint8) value);
                if (collect)
                    tokens.add (juce::String::fromUTF8 (p, (int) (tokenEnd - p)));
            }
            // Steps over the separator, but not past the end of the text, where there is none.
            p = tokenEnd + (tokenEnd != end ? 1 : 0);
        }
    }
    else
    {
        return false;
    }

    switch (xendType)
    {
        case 1: add (XCARRIAGE_RETURN); break;
        case 2: add (XEND_BYTE); break;
        case 3: add (XCARRIAGE_RETURN); add (XEND_BYTE); break;
        case 4: add (xendRaw); break;
        default: break;
    }
    // The checksum comes last because it is placed and summed relative to the finished block, end
    // bytes included. A checksum place that does not fit therefore makes the whole parse fail,
    // even when every token was good.
    return xcheckSumType == 0 || XcomputeChecksum (block);
}

// --- checksums ------------------------------------------------------------------------------------------

bool XDSP3rdPartyParameterID::XcomputeChecksum (juce::MemoryBlock& block) const
{
    return XcomputeChecksum (static_cast<juce::uint8*> (block.getData()), blockSize (block));
}

bool XDSP3rdPartyParameterID::XcomputeChecksum (juce::uint8* bytes, int n) const
{
    if (n <= 0 || bytes == nullptr)
        return false;
    const int e = xendCount;
    if (xcheckSumType == 3)
    {
        // The byte just before the end bytes: the 8-bit sum of the bytes
        // before it, modulo 96, plus 32.
        const int at = n - e - 1;
        if (n < 3 || at < 0)
            return false;
        // The 8-bit sum wraps: bytes adding up to 300 leave 44, and 44 % 96 + 32 writes 76.
        // XverifyChecksum keeps 300 and expects 300 % 96 + 32 = 44. The start byte is part of the
        // sum.
        juce::uint8 sum = 0;
        for (int i = 0; i < at; ++i)
            sum = (juce::uint8) (sum + bytes[i]);
        bytes[at] = (juce::uint8) (sum % 96 + 32);
        return true;
    }
    if (xcheckSumType != 1 && xcheckSumType != 2)
        return false;
    const int pos = xcheckSumPos, length = xcheckSumLength;
    if (! sumPlaceFits (n, xstartCount, e, pos, length))
        return false;
    // The checksum bytes lie inside the summed range, so they must be zero first. Blocks from
    // xparseRawString already carry a checksum, and computing it again in xgetCommand would
    // otherwise add the old one in.
    for (int i = 0; i < length; ++i)
        bytes[pos - 1 + i] = 0;
    juce::int64 sum = 0;
    // Signed bytes change the upper checksum bytes, not the lowest: 0x10 and 0xF0 add up to 0 here
    // but to 256 unsigned, so the first byte is 0 either way and the second would be 0 or 1.
    for (int i = xcheckSumType == 2 ? xstartCount : 0; i < n - e; ++i)
        sum += (juce::int8) bytes[i];
    // A sum of 0x0123 in two bytes is written as 0x23, 0x01.
    for (int i = 0; i < length; ++i)
        bytes[pos - 1 + i] = sumByte (sum, i);
    return true;
}

bool XDSP3rdPartyParameterID::XverifyChecksum (const juce::uint8* bytes, int n) const
{
    // This stands before the test for kind 0, so an empty reply fails even when no checksum is
    // used.
    if (n <= 0 || bytes == nullptr)
        return false;
    if (xcheckSumType == 0)
        return true;
    const int e = xendCount;
    if (xcheckSumType == 3)
    {
        // Here the sum does not wrap: at 256 and above the reply's byte
        // differs from what an outgoing command gets.
        const int at = n - e - 1;
        if (n < 3 || at < 0)
            return false;
        juce::int64 sum = 0;
        for (int i = 0; i < at; ++i)
            sum += bytes[i];
        return bytes[at] == (juce::uint8) (sum % 96 + 32);
    }
    if (xcheckSumType != 1 && xcheckSumType != 2)
        return false;
    const int pos = xcheckSumPos, length = xcheckSumLength;
    if (! sumPlaceFits (n, xstartCount, e, pos, length))
        return false;
    juce::int64 sum = 0;
    for (int i = xcheckSumType == 2 ? xstartCount : 0; i < n - e; ++i)
        sum += bytes[i];
    // The reply is read-only, so its checksum bytes are taken out of the sum again instead of
    // being zeroed. sumPlaceFits has made sure that they lie within the summed range, for kind 2
    // as well.
    for (int i = 0; i < length; ++i)
        sum -= bytes[pos - 1 + i];
    // The last checksum byte holds the low 8 bits.
    for (int i = 0; i < length; ++i)
        if (bytes[pos - 1 + length - 1 - i] != sumByte (sum, i))
            return false;
    return true;
}

// --- value coding ------------------------------------------------------------------------------------------

bool XDSP3rdPartyParameterID::XencodeValue (int format, juce::uint8* place, int length, int value) const
{
    if (place == nullptr)
        return false;
    switch (format)
    {
        case 1:
        {
            // The place length is the padding width: 25 with one decimal in five bytes is "002.5".
            const auto text = paddedDecimalText (value, xdecimals, length);
            for (int i = 0; i < length && i < (int) text.size(); ++i)
                place[i] = (juce::uint8) text[(size_t) i];
            return true;
        }
        case 2:
            if (length != 4)
                return false;
            for (int i = 0; i < 4; ++i)
                place[i] = (juce::uint8) ((juce::uint32) value >> (8 * (3 - i)));
            return true;
        case 3:
            if (length != 2)
                return false;
            place[0] = (juce::uint8) ((juce::uint32) value >> 8);
            place[1] = (juce::uint8) value;
            return true;
        case 4:
            if (length != 1)
                return false;
            place[0] = (juce::uint8) value;
            return true;
        case 5:
            // Digits come out lowest first, so the place is filled from its end. 1000 in three
            // bytes gives 1000 % 96 = 40, then 10, then 0, stored as 32, 42, 72.
            for (int i = length - 1; i >= 0; --i)
            {
                place[i] = (juce::uint8) (value % 96 + 32);
                value /= 96;
            }
            return true;
        default:
            return false;
    }
}

bool XDSP3rdPartyParameterID::XdecodeValue (int format, const juce::uint8* bytes, int length, int& value) const
{
    if (bytes == nullptr || length < 0)
        return false;
    switch (format)
    {
        case 1:
        {
            const auto* text = reinterpret_cast<const char*> (bytes);
            // Decimals outside 1 to 4 count as none, matching paddedDecimalText, so that a written
            // value reads back on the same scale.
            value = decimalTextValue (text, text + length, xdecimals >= 1 && xdecimals <= 4 ? xdecimals : 0);
            return true;
        }
        case 2:
            if (length != 4)
                return false;
            // The bytes are widened to unsigned first, because shifting a set top bit into the
            // sign of an int is not portable.
            value = (int) (((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16)
                           | ((juce::uint32) bytes[2] << 8) | bytes[3]);
            return true;
        case 3:
            if (length != 2)
                return false;
            // No sign is restored, so -1 written in this format reads back as 65535. Format 4
            // below does restore it: 0xFF is -1.
            value = (bytes[0] << 8) | bytes[1];
            return true;
        case 4:
            if (length != 1)
                return false;
            value = (juce::int8) bytes[0];
            return true;
        case 5:
        {
            // Unsigned arithmetic lets a byte below 32 or a long value wrap instead of overflowing
            // an int. The bytes 32, 42, 72 go 0, 10, 10 * 96 + 40 = 1000.
            juce::uint32 sum = 0;
            for (int i = 0; i < length; ++i)
                sum = sum * 96u + bytes[i] - 32u;
            value = (int) sum;
            return true;
        }
        default:
            return false;
    }
}

// --- commands -------------------------------------------------------------------------------------------

bool XDSP3rdPartyParameterID::xgetCommand (const juce::MemoryBlock& command, juce::MemoryBlock& buffer) const
{
    // A larger buffer keeps its size, and the checksum then measures from the buffer's end, not
    // the command's. Pass an empty buffer, or one of the command's size, when a checksum kind is
    // set.
    if (buffer.getSize() < command.getSize())
        buffer.setSize (command.getSize());
    if (! command.isEmpty())
        buffer.copyFrom (command.getData(), 0, command.getSize());
    // For an empty command and an empty buffer this is false with a checksum kind, since there is
    // nothing to sum, and true without one.
    return xcheckSumType == 0 || XcomputeChecksum (buffer);
}

bool XDSP3rdPartyParameterID::XgetReadCommand (juce::MemoryBlock& buffer) const
{
    return xgetCommand (xreadBytes, buffer);
}

bool XDSP3rdPartyParameterID::XgetWriteCommand (juce::MemoryBlock& buffer) const
{
    return xgetCommand (xwriteBytes, buffer);
}

bool XDSP3rdPartyParameterID::XgetWriteCommandWithValue (juce::MemoryBlock& buffer, int value) const
{
    // The steps of xgetCommand are repeated here because the value must go in between the copy and
    // the checksum, which covers the value bytes. A place outside the command is skipped and the
    // command goes out as typed, while a value that cannot be encoded gives false.
    if (buffer.getSize() < xwriteBytes.getSize())
        buffer.setSize (xwriteBytes.getSize());
    if (! xwriteBytes.isEmpty())
        buffer.copyFrom (xwriteBytes.getData(), 0, xwriteBytes.getSize());
    // Positions count from 1: a place at 0 or before lies outside the command.
    if (xvalueFormat != 0 && xwriteValuePos >= 1 && xwriteValueLength >= 0
        && (juce::int64) buffer.getSize() >= (juce::int64) xendCount + xwriteValueLength + xwriteValuePos - 1
        && ! XencodeValue (xvalueFormat, static_cast<juce::uint8*> (buffer.getData()) + xwriteValuePos - 1,
                           xwriteValueLength, value))
        return false;
    return xcheckSumType == 0 || XcomputeChecksum (buffer);
}

bool XDSP3rdPartyParameterID::XgetReadCommandBuffer (juce::MemoryBlock& reply, int& expectedLength, bool& usesEndByte,
                                                     juce::uint8& endByte) const
{
    // A length of 0 means that no pattern is known; the end byte is still reported, so a reply can
    // be closed by it.
    expectedLength = xreadResultRaw.isEmpty() ? 0 : blockSize (xreadResultBytes);
    if ((int) reply.getSize() < expectedLength)
        reply.setSize ((size_t) expectedLength, true);
    XgetReplyEndByte (usesEndByte, endByte);
    return true;
}

void XDSP3rdPartyParameterID::XgetReplyEndByte (bool& usesEndByte, juce::uint8& endByte) const
{
    usesEndByte = xendType != 0;
    endByte = xendByte;
}

bool XDSP3rdPartyParameterID::XextractReadResultValue (const juce::MemoryBlock& reply, int& value) const
{
    return XextractReadResultValue (bytesOfDSP3rdPartyParameterIDFraming (reply), blockSize (reply), value);
}

bool XDSP3rdPartyParameterID::XextractReadResultValue (const juce::uint8* reply, int n, int& value) const
{
    const int e = xendCount, v = xreadValuePos, w = xreadValueLength, f = xvalueFormat;
    // The length test also guards the comparison below, which indexes the pattern by reply
    // position. Shorter replies pass here because a decimal value may use fewer bytes than its
    // place.
    if (n <= 0 || reply == nullptr || ! XverifyChecksum (reply, n) || n > blockSize (xreadResultBytes))
        return false;

    // Outside the checksum and value bytes the reply is the pattern.
    const auto* pattern = bytesOfDSP3rdPartyParameterIDFraming (xreadResultBytes);
    const auto inChecksum = [&] (int position)
    {
        // Kind 3 is found from the end of the actual reply, so it moves with a shortened value;
        // kinds 1 and 2 stay at their fixed position.
        if (xcheckSumType == 3)
            return position == n - e;
        return (xcheckSumType == 1 || xcheckSumType == 2) && position >= xcheckSumPos
            && (juce::int64) position < (juce::int64) xcheckSumPos + xcheckSumLength;
    };
    const auto inValue = [&] (int position) { return f != 0 && position >= v && (juce::int64) position < (juce::int64) v + w; };
    for (int i = 0; i < n; ++i)
        if (reply[i] != pattern[i] && ! inChecksum (i + 1) && ! inValue (i + 1))
            return false;

    // Positions count from 1: a value at 0 or before lies outside the reply.
    int length = w;
    if (f == 1)
    {
        // At least one byte must follow the first byte of the value, so a value on the reply's
        // last byte is refused in this format.
        if (v < 1 || v >= n)
            return false;
        // Example: value place 3, length 5, one end byte, so a full reply has 8 bytes. For the
        // 5-byte reply "V=42" plus end byte, 5 < 8 and the length becomes 5 - 1 - 3 + 1 = 2, which
        // reads "42". The early end byte passed the comparison because it stands inside the value
        // place.
        if ((juce::int64) n < (juce::int64) v + w + e - 1)
            length = n - e - v + 1;
    }
    else if (f >= 2 && f <= 5)
    {
        // The binary formats have a fixed width, so a reply too short for the whole value and the
        // end bytes is refused.
        if (v < 1 || (juce::int64) n < (juce::int64) e + w + v - 1)
            return false;
    }
    else
    {
        // Without a known value format a matching reply still gives false, with the value set to
        // 0; the earlier failures leave the value untouched.
        value = 0;
        return false;
    }
    // Stops a value length that is still unset (-1).
    if (length < 0)
        return false;
    return XdecodeValue (f, reply + v - 1, length, value);
}

// --- ranges --------------------------------------------------------------------------------------------------

bool XDSP3rdPartyParameterID::xgetValueRange (const juce::MemoryBlock& block, int pos, int length, int& lowestPos,
                                              int& highestPos, int& shortest, int& longest) const
{
    if (block.isEmpty() || xvalueFormat == 0)
        return false;
    const int size = blockSize (block);
    lowestPos = xstartCount + 1;
    // The last start at which the whole value stays before the end bytes: 10 bytes, one end byte
    // and length 4 give 6, so the value takes 6 to 9. An unset length counts as one byte.
    highestPos = size - xendCount - (length > 1 ? length - 1 : 0);
    switch (xvalueFormat)
    {
        case 2: shortest = longest = 4; break;
        case 3: shortest = longest = 2; break;
        case 4: shortest = longest = 1; break;
        case 5: shortest = longest = 3; break;
        // The longest text depends on the stored position: in a 10-byte block with one end byte,
        // position 4 leaves 6 bytes.
        default: shortest = 1; longest = size - xendCount - pos + 1; break;
    }
    return true;
}

bool XDSP3rdPartyParameterID::XgetWriteValueRange (int& lowestPos, int& highestPos, int& shortest, int& longest) const
{
    return xgetValueRange (xwriteBytes, xwriteValuePos, xwriteValueLength, lowestPos, highestPos, shortest, longest);
}

bool XDSP3rdPartyParameterID::XgetReadResultValueRange (int& lowestPos, int& highestPos, int& shortest, int& longest) const
{
    return xgetValueRange (xreadResultBytes, xreadValuePos, xreadValueLength, lowestPos, highestPos, shortest, longest);
}

bool XDSP3rdPartyParameterID::XgetCheckSumRange (int& lowestPos, int& highestPos, int& shortest, int& longest) const
{
    // One checksum position serves all three blocks, so the shortest sets the limit: a place that
    // fits it fits the longer ones too. Empty blocks are left out, as they carry no checksum.
    const juce::MemoryBlock* chosen = nullptr;
    for (const auto* block : { &xwriteBytes, &xreadBytes, &xreadResultBytes })
        if (! block->isEmpty() && (chosen == nullptr || block->getSize() < chosen->getSize()))
            chosen = block;
    if (chosen == nullptr || (xcheckSumType != 1 && xcheckSumType != 2))
        return false;
    const int size = blockSize (*chosen);
    lowestPos = xstartCount + 1;
    highestPos = size - xendCount - (xcheckSumLength > 1 ? xcheckSumLength - 1 : 0);
    shortest = 1;
    // At most two bytes are offered, fewer close to the end: 8 bytes, position 7 and one end byte
    // leave 8 - 7 - 1 + 1 = 1.
    longest = std::min (2, size - xcheckSumPos - xendCount + 1);
    return true;
}
