/*
 * Compares version texts and rewrites two identity texts inside firmware images stored as hex
 * characters. The version checks split both texts into numbers and compare those, not the
 * characters. XreadHexTrailer decodes the record count and record length from the end of a
 * firmware text, and XpatchFirmwareText takes the same two values to find its records. It decodes
 * them into one binary image, writes the texts there and encodes the records back into the
 * caller's buffer. No state is kept between calls.
 */
#include "core/util/XUtilityFirmware.h"
#include "core/constants/XCharacterConstants.h"
#include <cstring>
#include <limits>
#include <vector>

const char* const XUtilityFirmware::XFIRMWARE_MIN_DORVAN_VERSION = "4.1.0";
const char* const XUtilityFirmware::XFIRMWARE_MIN_VERSION_5020 = "6.0";
const char* const XUtilityFirmware::XFIRMWARE_MIN_VERSION_5021 = "4.1";

const char* const XUtilityFirmware::XFIRMWARE_EXTENSION_ZIP = ".zip";
const char* const XUtilityFirmware::XFIRMWARE_EXTENSION_XFW = ".xfw";
const char* const XUtilityFirmware::XFIRMWARE_EXTENSION_BIN = ".bin";

// Indexed by XFirmwareKeyPrefix, so the order here must follow that enum; a new kind needs its
// entry at the same position in both.
const char* const XUtilityFirmware::XFIRMWARE_KEY_PREFIXES[XNUM_FIRMWARE_KEY_PREFIXES] = {
    "dorvan_unified_v",
    "dorvan_kx_main_v",
    "dorvan_hv2_v",
    "temra_v",
    "temra_mainboard_v",
    "tuvel_v",
    "tuvel_bt_mainboard_v",
    "bm83_v",
    "tuvel_usb_mainboard_v",
    "pirel_v",
    "pirel_amp_v",
};

namespace
{
    // Decimal integer at the start of the text: leading blanks, one sign, digits up
    // to the first other character; no digits give 0. Saturates instead of
    // overflowing.
    int readVersionNumber (const juce::String& text, int start)
    {
        // Start counts characters and may equal the text's length: the pointer then stands on the
        // terminating null and the result is 0.
        auto p = text.getCharPointer() + start;

        while (*p == ' ' || *p == '\t')
            ++p;

        bool negative = false;

        if (*p == '+' || *p == '-')
            negative = p.getAndAdvance() == '-';

        juce::int64 value = 0;

        while (*p >= '0' && *p <= '9')
        {
            // Clamped after each digit, so the next multiplication by 10 starts from an int-sized
            // value and can't overflow 64 bits.
            value = juce::jmin<juce::int64> (value * 10 + (*p - '0'), std::numeric_limits<int>::max());
            ++p;
        }

        return (int) (negative ? -value : value);
    }

    struct Version
    {
        int major = 0, minor = 0, patch = 0;
    };

    // Parts that are absent stay 0, so "4.1" and "4.1.0" compare equal. "4.6.3 Beta2" gives 4, 6,
    // 3: the separators found are at 1 and 3, and whatever follows the third number is ignored.
    Version splitVersion (const juce::String& text)
    {
        Version v;
        v.major = readVersionNumber (text, 0);

        const int first = text.indexOfAnyOf (XCHARS_VERSION_SEPARATORS);

        if (first >= 0)
        {
            v.minor = readVersionNumber (text, first + 1);
            const int second = text.indexOfAnyOf (XCHARS_VERSION_SEPARATORS, first + 1);

            if (second >= 0)
                v.patch = readVersionNumber (text, second + 1);
        }

        return v;
    }

    int hexDigitValue (char c) noexcept
    {
        if (c >= '1' && c <= '9')
            return c - '0';

        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;

        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;

        return 0;
    }

    char upperHexDigit (int value) noexcept
    {
        return "0123456789ABCDEF"[value & 0xf];
    }
}

//==============================================================================
bool XUtilityFirmware::XisVersionAtLeast (const juce::String& required, const juce::String& actual)
{
    // Tested first, so an empty requirement is met even by an empty actual version.
    if (required.isEmpty())
        return true;

    if (actual.isEmpty())
        return false;

    const auto r = splitVersion (required);
    const auto a = splitVersion (actual);

    // The first part that differs decides. Against a required "4.9", an actual "4.10" passes
    // because 10 > 9, which a comparison of the texts would get wrong.
    if (a.major != r.major)
        return a.major > r.major;

    if (a.minor != r.minor)
        return a.minor > r.minor;

    return a.patch >= r.patch;
}

bool XUtilityFirmware::XisMajorVersionAtLeast (const juce::String& required, const juce::String& actual)
{
    if (required.isEmpty())
        return true;

    if (actual.isEmpty())
        return false;

    return splitVersion (actual).major >= splitVersion (required).major;
}

//==============================================================================
juce::uint8 XUtilityFirmware::XhexPairToByte (char high, char low) noexcept
{
    return (juce::uint8) ((hexDigitValue (high) << 4) | hexDigitValue (low));
}

bool XUtilityFirmware::XreadHexTrailer (const char* buffer, int length, int& recordCount, int& recordLength,
                                        juce::uint8& modelHigh, juce::uint8& modelLow)
{
    // The lower bound keeps the trailer pointer below from landing in front of the buffer.
    if (buffer == nullptr || length < XFIRMWARE_TRAILER_LENGTH || length > XFIRMWARE_TEXT_MAX_LENGTH)
        return false;

    // Only the first 12 of the 14 trailer characters are decoded. Both numbers are stored high
    // byte first: "0102" gives 1 * 256 + 2 = 258. As other characters count as 0, true means only
    // that the length fitted, not that the values are plausible.
    const char* t = buffer + length - XFIRMWARE_TRAILER_LENGTH;
    recordCount = XhexPairToByte (t[0], t[1]) * 256 + XhexPairToByte (t[2], t[3]);
    recordLength = XhexPairToByte (t[4], t[5]) * 256 + XhexPairToByte (t[6], t[7]);
    modelHigh = XhexPairToByte (t[8], t[9]);
    modelLow = XhexPairToByte (t[10], t[11]);
    return true;
}

//==============================================================================
bool XUtilityFirmware::XpatchFirmwareText (char* buffer, int bufferLength, int recordCount, int recordLength,
                                           const juce::String& textA, const juce::String& textB)
{
    if (buffer == nullptr || bufferLength < 0 || recordCount < 0 || recordLength < 2 || (recordLength % 2) != 0)
        return false;

    // Two digits of each record are its checksum and the rest are byte pairs: a record length of
    // 10 carries (10 - 2) / 2 = 4 bytes.
    const juce::int64 bytesPerRecord = (recordLength - 2) / 2;

    // The products are formed in 64 bits, since a large count times a large length could wrap an
    // int and slip past the limits.
    if ((juce::int64) recordCount * recordLength > bufferLength
        || (juce::int64) recordCount * bytesPerRecord > XFIRMWARE_IMAGE_SIZE)
        return false;

    const auto a = textA.toUTF8();
    const auto b = textB.toUTF8();
    // sizeInBytes counts the terminating null, which is left out here and so never written to the
    // image.
    const auto aLength = (juce::int64) a.sizeInBytes() - 1;
    const auto bLength = (juce::int64) b.sizeInBytes() - 1;

    if (XFIRMWARE_TEXT_A_OFFSET + aLength > XFIRMWARE_IMAGE_SIZE
        || XFIRMWARE_TEXT_B_OFFSET + bLength > XFIRMWARE_IMAGE_SIZE)
        return false;

    const int n = (int) bytesPerRecord;
    // All records are decoded into one image before the texts go in, because a text may run across
    // a record boundary. Image bytes past the last record stay zero and aren't encoded back.
    std::vector<juce::uint8> image ((size_t) XFIRMWARE_IMAGE_SIZE, 0);

    // decode
    for (int r = 0; r < recordCount; ++r)
    {
        const char* record = buffer + (juce::int64) r * recordLength;
        juce::uint8* bytes = image.data() + (juce::int64) r * n;

        for (int k = 0; k < n; ++k)
            bytes[k] = (juce::uint8) ((hexDigitValue (record[XFirmwareNibbleArrangement::XdigitOfHighNibble (k, n)]) << 4)
                                      | hexDigitValue (record[XFirmwareNibbleArrangement::XdigitOfLowNibble (k, n)]));
    }

    std::memcpy (image.data() + XFIRMWARE_TEXT_A_OFFSET, a.getAddress(), (size_t) aLength);
    // The offsets are 48 bytes apart, so if text A is longer than that, text B, written second,
    // replaces its overlapping part.
    std::memcpy (image.data() + XFIRMWARE_TEXT_B_OFFSET, b.getAddress(), (size_t) bLength);

    // re-encode
    for (int r = 0; r < recordCount; ++r)
    {
        char* record = buffer + (juce::int64) r * recordLength;
        const juce::uint8* bytes = image.data() + (juce::int64) r * n;

        for (int k = 0; k < n; ++k)
        {
            record[XFirmwareNibbleArrangement::XdigitOfHighNibble (k, n)] = upperHexDigit (bytes[k] >> 4);
            // upperHexDigit masks its argument to four bits, so the whole byte can be passed for
            // its low nibble.
            record[XFirmwareNibbleArrangement::XdigitOfLowNibble (k, n)] = upperHexDigit (bytes[k]);
        }

        // The checksum adds the character codes of the new digits, not the byte values, so it must
        // follow the encoding loop. A one-byte record holding 0x12 is written "21": 0x32 + 0x31 =
        // 0x63, giving the full record "2163".
        unsigned sum = 0;

        for (int d = 0; d < 2 * n; ++d)
            sum += (juce::uint8) record[d];

        // Only the low eight bits of the sum are kept, high digit first, unlike the data pairs.
        record[2 * n] = upperHexDigit ((int) (sum >> 4) & 0xf);
        record[2 * n + 1] = upperHexDigit ((int) sum & 0xf);
    }

    return true;
}
