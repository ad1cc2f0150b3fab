#pragma once
#include "core/Juce.h"

// Where the nibbles of a record's bytes sit among the record's hex digits in the
// older family's firmware text. Decoding and re-encoding both go through this one
// arrangement, so it can be replaced here as a whole.
// A record's bytes stand in reverse order (the first digit pair carries its last
// byte), and each pair gives the low digit first: the bytes 12 34 are written
// "4321".
struct XFirmwareNibbleArrangement
{
    // Digit index (0 .. 2n-1) within the record of the high / low nibble of byte k
    // (0 .. n-1) of a record that carries n bytes.
    static int XdigitOfHighNibble (int byteIndex, int bytesPerRecord) noexcept { return 2 * (bytesPerRecord - 1 - byteIndex) + 1; }
    static int XdigitOfLowNibble (int byteIndex, int bytesPerRecord) noexcept { return 2 * (bytesPerRecord - 1 - byteIndex); }
};

// Firmware version and file helpers. Reached as XUtility::...
struct XUtilityFirmware
{
    // --- minimum firmware versions ------------------------------------------------------------
    // Device firmware version the Dorvan DSP upgrade compares with before it chooses
    // how to upgrade.
    static const char* const XFIRMWARE_MIN_DORVAN_VERSION;      // "4.1.0"
    // Lowest main-board firmware accepted for hardware code 0x5020.
    static const char* const XFIRMWARE_MIN_VERSION_5020;        // "6.0"
    // Lowest main-board firmware accepted for hardware code 0x5021.
    static const char* const XFIRMWARE_MIN_VERSION_5021;        // "4.1"

    // --- firmware package entries -------------------------------------------------------------
    // Entry name = version key prefix + version text + extension.
    static const char* const XFIRMWARE_EXTENSION_ZIP;           // ".zip"
    static const char* const XFIRMWARE_EXTENSION_XFW;           // ".xfw"
    static const char* const XFIRMWARE_EXTENSION_BIN;           // ".bin"

    // The version key prefixes, one per firmware image kind; each ends with "_v".
    // NOTE: these name the maker's packages and have NOT been verified against
    // packages the maker supplies.
    enum XFirmwareKeyPrefix
    {
        XFIRMWARE_KEY_DORVAN_UNIFIED = 0,     // Dorvan processors: CPU package
        XFIRMWARE_KEY_DORVAN_KX_MAIN,         // Dorvan processor 0x5020: main board
        XFIRMWARE_KEY_DORVAN_HV2,             // Dorvan processor 0x5021: main board
        XFIRMWARE_KEY_TEMRA,                  // wall panel: CPU package
        XFIRMWARE_KEY_TEMRA_MAINBOARD,        // wall panel: main board
        XFIRMWARE_KEY_TUVEL,                  // Tuvel devices: CPU package
        XFIRMWARE_KEY_TUVEL_BT_MAINBOARD,     // Tuvel with Bluetooth: main board
        XFIRMWARE_KEY_BM83,                   // Tuvel with Bluetooth: Bluetooth module
        XFIRMWARE_KEY_TUVEL_USB_MAINBOARD,    // Tuvel with USB: main board
        XFIRMWARE_KEY_PIREL,                  // amplifier: CPU package
        XFIRMWARE_KEY_PIREL_AMP,              // amplifier: amplifier board
        XNUM_FIRMWARE_KEY_PREFIXES
    };
    static const char* const XFIRMWARE_KEY_PREFIXES[XNUM_FIRMWARE_KEY_PREFIXES];

    // --- versions -----------------------------------------------------------------------------
    // Version texts hold up to three decimal numbers separated by any of " .-_".
    // True when the actual version is at least the required one; an empty
    // requirement is always met, an empty actual version meets no other.
    static bool XisVersionAtLeast (const juce::String& required, const juce::String& actual);
    // The same for the major numbers alone.
    static bool XisMajorVersionAtLeast (const juce::String& required, const juce::String& actual);

    // --- older-family firmware text -------------------------------------------------------------
    // Largest firmware text (characters) and the size of the decoded image (bytes).
    static constexpr int XFIRMWARE_TEXT_MAX_LENGTH = 2101262;
    static constexpr int XFIRMWARE_IMAGE_SIZE = 2101262;
    static constexpr int XFIRMWARE_TRAILER_LENGTH = 14;
    // Image offsets of the two identity texts written by XpatchFirmwareText.
    static constexpr int XFIRMWARE_TEXT_A_OFFSET = 16384;
    static constexpr int XFIRMWARE_TEXT_B_OFFSET = 16432;

    // The byte of a hex digit pair, first character the high half; characters
    // other than 1-9, A-F and a-f count 0.
    static juce::uint8 XhexPairToByte (char high, char low) noexcept;

    // Reads the 14-character trailer that ends a firmware text: record count,
    // record length (characters) and the two bytes of the model's definition id.
    // False, outputs untouched, when the buffer is absent or the length is outside
    // 14 .. 2101262.
    static bool XreadHexTrailer (const char* buffer, int length, int& recordCount, int& recordLength,
                                 juce::uint8& modelHigh, juce::uint8& modelLow);

    // Decodes the records (each recordLength characters: 2n digits and two checksum
    // digits), writes text A at image byte 16384 and text B at 16432, and re-encodes
    // every record in place with upper-case digits and a new checksum. Refuses
    // (false, buffer untouched) an odd record length or one below 2, records that do
    // not fit the buffer or the image, or texts that run past the image.
    static bool XpatchFirmwareText (char* buffer, int bufferLength, int recordCount, int recordLength,
                                    const juce::String& textA, const juce::String& textB);
};
