/*
 * Loads the current family's firmware, from a single zip or from a package of several entries, and
 * decides whether it suits a device. A firmware zip is unpacked to check its CRC-32, length and
 * hardware type, but the zip itself is kept as the image. For a package, the entry name check has
 * to run first on the same object, because it stores the versions from which the package loader
 * rebuilds the entry names. Loaded data is gathered in local blocks and moved into the members
 * once the checks have passed. The raw and panel loaders store a file without looking inside.
 */
#include "net/XDorvanFirmware.h"
#include "core/util/XUtility.h"
#include "text/XLocalisedText.h"
#include <cstring>

namespace
{
    constexpr int messageInvalidTypeDorvanFirmware = 213;
    constexpr int messageFileNotFound = 450;
    constexpr int messageNoCPUFirmware = 451;
    constexpr int messageNoMainBoardFirmware = 452;
    constexpr int messageUnsupportedBootID = 453;
    constexpr int messageNoFrontPanelFirmware = 475;

    const char* const errorInvalidCRC = "Invalid CRC32 checksum";
    const char* const errorInvalidLength = "Detected invalid Dorvan DSP fimware file!";
    const char* const errorShortRead = "Cannot read fimware file!";

    // Image header: CRC-32 of the rest, the length of what follows it, then the
    // hardware type's two bytes.
    constexpr size_t imageHeaderSize = 8;
    constexpr size_t hardwareTypeOffset = 8;
    constexpr size_t smallestImage = hardwareTypeOffset + 2;

    // The casts come before the shifts because a byte would otherwise be promoted to signed int,
    // where a first byte of 0x80 or more does not fit after a shift by 24. The bytes 00 00 01 02
    // give 258.
    juce::uint32 bigEndian32 (const juce::uint8* p) noexcept
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }

    enum class ImageCheck { tooShort, badCRC, badLength, ok };

    ImageCheck checkImage (const juce::MemoryBlock& image)
    {
        const auto size = image.getSize();

        // Leaves at least one byte after the header, so the reads of both header fields and the
        // size - 4 below stay in range.
        if (size <= imageHeaderSize)
            return ImageCheck::tooShort;

        const auto* bytes = static_cast<const juce::uint8*> (image.getData());
        // The sum starts at byte 4, so it covers the length field as well as the content; the
        // stored value is the complement of what the helper returns.
        const auto crc = ~XUtility::XcalculateCRC32 (bytes + 4, (int) (size - 4));

        // Tested before the length, so a damaged length field is reported as a bad checksum.
        if (crc != bigEndian32 (bytes))
            return ImageCheck::badCRC;

        // (an image of 9 bytes can pass the length check but has no second byte
        // of hardware type: it is as invalid as a wrong length)
        if ((juce::uint64) bigEndian32 (bytes + 4) + imageHeaderSize != (juce::uint64) size || size < smallestImage)
            return ImageCheck::badLength;

        // An image of 1,000 bytes gets here when its length field says 992. The sum above is made
        // in 64 bits, so a huge stated length cannot wrap round to a matching size. With ok, both
        // hardware type bytes exist and callers read them without a further check.
        return ImageCheck::ok;
    }

    // Takes the first entry of the firmware zip out and checks it; on success the
    // unpacked image is in `unpacked`.
    // (a zip that cannot be read counts as too short: both fail without a text)
    ImageCheck unpackFirmwareZip (const juce::MemoryBlock& zip, juce::MemoryBlock& unpacked)
    {
        unpacked.reset();

        if (! XUtility::XunzipFirstEntry (zip.getData(), zip.getSize(), unpacked))
            return ImageCheck::tooShort;

        return checkImage (unpacked);
    }

    // The version in an entry name after its key: up to the first extension, or
    // the whole rest when the extension is missing.
    juce::String versionAfterKey (const juce::String& name, const juce::String& key, const char* extension)
    {
        // The name must start with the key, which callers test first. A rest of "1.2.zip" gives
        // "1.2", and a rest that is just ".zip" gives an empty version.
        const auto rest = name.substring (key.length());
        const int end = rest.indexOf (extension);
        return end < 0 ? rest : rest.substring (0, end);
    }

    // Names of crafted archives can carry bytes that are no UTF-8; the text
    // operations of such a name would read past its end.
    bool isWellFormedName (const juce::String& name)
    {
        // The framework's own check lets overlong forms through, which its
        // string operations then read past; the strict one refuses them.
        const char* bytes = name.toRawUTF8();
        const auto size = std::strlen (bytes);
        // The search returns the full size when it finds no invalid byte.
        return XUtility::XfindInvalidUTF8 (bytes, size) == size;
    }

    // The package entry keys of each hardware id: CPU (".zip"), main board
    // (".xfw") and third component (".bin").
    constexpr int noKey = -1;

    // The three numbers are indexes into XFIRMWARE_KEY_PREFIXES, or noKey for a component the
    // hardware does not have.
    struct PackageKeyRow
    {
        juce::uint16 hardwareId;
        int cpu, mainBoard, third;
    };

    // Each row needs a CPU key, because XloadFirmwarePackageData extracts that entry
    // unconditionally. An id without a row, such as 0x3022, has no package and can only use the
    // other loaders.
    constexpr PackageKeyRow packageKeyTable[] = {
        { 0x5020, XUtility::XFIRMWARE_KEY_DORVAN_UNIFIED, XUtility::XFIRMWARE_KEY_DORVAN_KX_MAIN, noKey },
        { 0x5021, XUtility::XFIRMWARE_KEY_DORVAN_UNIFIED, XUtility::XFIRMWARE_KEY_DORVAN_HV2, noKey },
        { 0x6120, XUtility::XFIRMWARE_KEY_TEMRA, XUtility::XFIRMWARE_KEY_TEMRA_MAINBOARD, noKey },
        { 0x6121, XUtility::XFIRMWARE_KEY_TUVEL, XUtility::XFIRMWARE_KEY_TUVEL_BT_MAINBOARD, XUtility::XFIRMWARE_KEY_BM83 },
        { 0x6122, XUtility::XFIRMWARE_KEY_TUVEL, XUtility::XFIRMWARE_KEY_TUVEL_USB_MAINBOARD, noKey },
        { 0x6123, XUtility::XFIRMWARE_KEY_TUVEL, noKey, noKey },
        { 0x6124, XUtility::XFIRMWARE_KEY_PIREL, noKey, XUtility::XFIRMWARE_KEY_PIREL_AMP },
    };

    juce::String hexWithoutLeadingZeros (int value)
    {
        return juce::String::toHexString (value);
    }
}

//==============================================================================
XDorvanFirmware::XDorvanFirmware()
{
    // A preset for the time before a load; the zip and package loaders replace it with the
    // caller's value.
    type = XFIRMWARE_TYPE_DORVAN;
}

bool XDorvanFirmware::XgetPackageKeys (juce::uint16 hardwareId, XPackageKeys& keys)
{
    for (const auto& row : packageKeyTable)
    {
        if (row.hardwareId != hardwareId)
            continue;

        // A missing component becomes an empty key. Users must test for that before comparing
        // names, since every name starts with an empty text.
        const auto key = [] (int prefix)
        {
            return prefix == noKey ? juce::String() : juce::String (XUtility::XFIRMWARE_KEY_PREFIXES[prefix]);
        };

        keys = { key (row.cpu), key (row.mainBoard), key (row.third) };
        return true;
    }

    return false;
}

// Devices of one group take each other's images: a 0x5020 device accepts an image for 0x5021, and
// a 0x6120 device any from 0x6120 to 0x6124. An id outside the groups needs an exact match.
bool XDorvanFirmware::XacceptsHardwareType (juce::uint16 deviceHardwareId, juce::uint16 imageHardwareType)
{
    const auto within = [imageHardwareType] (std::initializer_list<juce::uint16> ids)
    {
        return std::find (ids.begin(), ids.end(), imageHardwareType) != ids.end();
    };

    switch (deviceHardwareId)
    {
        case 0x5020:
        case 0x5021:
            return within ({ 0x5020, 0x5021 });

        case 0x3022:
        case 0x6024:
            return within ({ 0x3022, 0x6024 });

        case 0x6120:
        case 0x6121:
        case 0x6122:
        case 0x6123:
        case 0x6124:
            return imageHardwareType >= 0x6120 && imageHardwareType <= 0x6124;

        default:
            return imageHardwareType == deviceHardwareId;
    }
}

//==============================================================================
bool XDorvanFirmware::XloadFirmwareFile (int kind, const juce::String& path, juce::String& error)
{
    // XreadWholeFile repeats this check but gives no text; testing here lets a missing file be
    // reported with its path. Later read failures return false with the error unchanged.
    if (! XisLoadablePath (path))
    {
        error = XgetMessageText (messageFileNotFound) + path;
        return false;
    }

    juce::MemoryBlock zip;

    if (XreadWholeFile (path, zip) != XReadResult::XREAD_OK)
        return false;

    return XloadFirmwareZipData (kind, zip, error);
}

bool XDorvanFirmware::XloadFirmwareZipData (int kind, const juce::MemoryBlock& zip, juce::String& error)
{
    juce::MemoryBlock unpacked;

    // Nothing is stored before this switch is passed, so a refused zip leaves the earlier firmware
    // whole.
    switch (unpackFirmwareZip (zip, unpacked))
    {
        case ImageCheck::tooShort:  return false;
        case ImageCheck::badCRC:    error = errorInvalidCRC; return false;
        case ImageCheck::badLength: error = errorInvalidLength; return false;
        case ImageCheck::ok:        break;
    }

    // Both bytes have to be read before the unpacked block is moved away below.
    hardwareTypeHigh = static_cast<const juce::uint8*> (unpacked.getData())[hardwareTypeOffset];
    hardwareTypeLow = static_cast<const juce::uint8*> (unpacked.getData())[hardwareTypeOffset + 1];
    unpackedImage = std::move (unpacked);
    image = zip;   // the zip itself is what goes to the device
    type = kind;
    return true;
}

// The subtype is ignored; only the hardware type taken from the unpacked image counts. In the
// message each type byte is padded with a blank to two places, so 0x6120 reads "6120" but 0x6105
// reads "61 5".
bool XDorvanFirmware::XvalidateFirmwareType (juce::uint16 hardwareId, juce::uint8, juce::String& error)
{
    if (XacceptsHardwareType (hardwareId, XgetHardwareType()))
        return true;

    // As the message's label reads: what the device expects, then what the file is for.
    error = XgetMessageText (messageInvalidTypeDorvanFirmware) + hexWithoutLeadingZeros (hardwareId) + "->"
            + hexWithoutLeadingZeros (hardwareTypeHigh).paddedLeft (' ', 2) + hexWithoutLeadingZeros (hardwareTypeLow).paddedLeft (' ', 2);
    return false;
}

//==============================================================================
bool XDorvanFirmware::XcheckFirmwareFiles (juce::uint16 hardwareId, const juce::String& path, juce::String& error)
{
    if (! XisLoadablePath (path))
    {
        error = XgetMessageText (messageFileNotFound) + path;
        return false;
    }

    // Only the entry names are looked at here; the content is first unpacked and checked when the
    // package is loaded.
    return XcheckFirmwareEntryNames (hardwareId, XUtility::XgetZipEntryNames (XgetFileOfPath (path)), error);
}

bool XDorvanFirmware::XcheckFirmwareEntryNames (juce::uint16 hardwareId, const juce::StringArray& entryNames,
                                                juce::String& error)
{
    // Cleared before anything can fail, so versions of an earlier package are not combined with
    // the entries of this one.
    cpuVersion.clear();
    mainBoardVersion.clear();
    thirdComponentVersion.clear();

    XPackageKeys keys;

    if (! XgetPackageKeys (hardwareId, keys))
    {
        // Padded with zeros to four digits: 0x40 is shown as "0x0040".
        error = XgetMessageText (messageUnsupportedBootID) + "0x" + hexWithoutLeadingZeros (hardwareId).paddedLeft ('0', 4);
        return false;
    }

    // Kept apart from the versions, because an entry that is found may still have an empty
    // version.
    bool cpuFound = false, mainBoardFound = false, thirdFound = false;

    // One entry serves one key; the first entry of each key wins.
    for (const auto& name : entryNames)
    {
        // A skipped entry counts as absent, so a component whose only entry has such a name is
        // reported as missing below.
        if (! isWellFormedName (name))
            continue;

        if (keys.cpu.isNotEmpty() && ! cpuFound && name.startsWith (keys.cpu))
        {
            cpuFound = true;
            cpuVersion = versionAfterKey (name, keys.cpu, XUtility::XFIRMWARE_EXTENSION_ZIP);
        }
        else if (keys.mainBoard.isNotEmpty() && ! mainBoardFound && name.startsWith (keys.mainBoard))
        {
            mainBoardFound = true;
            mainBoardVersion = versionAfterKey (name, keys.mainBoard, XUtility::XFIRMWARE_EXTENSION_XFW);
        }
        else if (keys.third.isNotEmpty() && ! thirdFound && name.startsWith (keys.third))
        {
            thirdFound = true;
            thirdComponentVersion = versionAfterKey (name, keys.third, XUtility::XFIRMWARE_EXTENSION_BIN);
        }
    }

    // Only the first missing component is reported, in the order CPU, main board, third. Versions
    // already found stay stored even then.
    if (keys.cpu.isNotEmpty() && ! cpuFound)
        error = XgetMessageText (messageNoCPUFirmware);
    else if (keys.mainBoard.isNotEmpty() && ! mainBoardFound)
        error = XgetMessageText (messageNoMainBoardFirmware);
    else if (keys.third.isNotEmpty() && ! thirdFound)
        error = XgetMessageText (messageNoFrontPanelFirmware);
    else
        return true;

    return false;
}

//==============================================================================
bool XDorvanFirmware::XloadFirmwarePackage (juce::uint16 hardwareId, int typeToSet, int kindOfPackage,
                                            const juce::String& path)
{
    if (! XisLoadablePath (path))
        return false;

    // Set ahead of the key lookup and the read, so it changes even when the load then fails,
    // unlike the images.
    packageKind = kindOfPackage;

    XPackageKeys keys;

    // Looked up before the file is read, so an unsupported id costs no read. The data form looks
    // the keys up again because it can be called on its own.
    if (! XgetPackageKeys (hardwareId, keys))
        return false;

    juce::MemoryBlock package;

    if (XreadWholeFile (path, package) != XReadResult::XREAD_OK)
        return false;

    return XloadFirmwarePackageData (hardwareId, typeToSet, kindOfPackage, package);
}

bool XDorvanFirmware::XloadFirmwarePackageData (juce::uint16 hardwareId, int typeToSet, int kindOfPackage,
                                                const juce::MemoryBlock& package)
{
    packageKind = kindOfPackage;

    XPackageKeys keys;

    if (! XgetPackageKeys (hardwareId, keys))
        return false;

    const auto extract = [&package] (const juce::String& name, juce::MemoryBlock& into)
    {
        into.reset();
        return XUtility::XunzipEntry (package.getData(), package.getSize(), name, into);
    };

    juce::MemoryBlock innerZip, unpacked;

    // Key, stored version and extension together must give the entry's exact name: version "1.2"
    // asks for the CPU key followed by "1.2.zip". That entry is itself a zip, whose first entry is
    // the image to check.
    if (! extract (keys.cpu + cpuVersion + XUtility::XFIRMWARE_EXTENSION_ZIP, innerZip)
        || unpackFirmwareZip (innerZip, unpacked) != ImageCheck::ok)
        return false;

    // Held locally until every needed entry is out, so a package that lacks one does not leave a
    // mixture of old and new images. These two carry no header check; extraction is their only
    // test.
    juce::MemoryBlock mainBoard, third;

    if (keys.mainBoard.isNotEmpty()
        && ! extract (keys.mainBoard + mainBoardVersion + XUtility::XFIRMWARE_EXTENSION_XFW, mainBoard))
        return false;

    if (keys.third.isNotEmpty() && ! extract (keys.third + thirdComponentVersion + XUtility::XFIRMWARE_EXTENSION_BIN, third))
        return false;

    hardwareTypeHigh = static_cast<const juce::uint8*> (unpacked.getData())[hardwareTypeOffset];
    hardwareTypeLow = static_cast<const juce::uint8*> (unpacked.getData())[hardwareTypeOffset + 1];
    unpackedImage = std::move (unpacked);
    // As with a single zip, the image stays zipped; only unpackedImage holds the plain bytes.
    image = std::move (innerZip);
    type = typeToSet;

    // A component the hardware does not have leaves its buffer as it was.
    if (keys.mainBoard.isNotEmpty())
        mainBoardImage = std::move (mainBoard);

    if (keys.third.isNotEmpty())
        thirdComponentImage = std::move (third);

    return true;
}

//==============================================================================
bool XDorvanFirmware::XloadRawFirmwareFile (const juce::String& path, int kindOfPackage, juce::String& error)
{
    if (! XisLoadablePath (path))
    {
        error = XgetMessageText (messageFileNotFound) + path;
        return false;
    }

    juce::MemoryBlock data;

    // Unlike in the other loaders, a short read gets an error text here. XNO_FILE can still occur
    // after the check above, when the file disappears in between.
    switch (XreadWholeFile (path, data))
    {
        case XReadResult::XSHORT_READ: error = errorShortRead; return false;
        case XReadResult::XREAD_OK:    break;
        case XReadResult::XNO_FILE:
        case XReadResult::XCANNOT_OPEN:
        default:                       return false;
    }

    // Stored as read, even when empty. The type, the hardware type and unpackedImage keep their
    // earlier values, so they do not describe this image.
    image = std::move (data);
    packageKind = kindOfPackage;
    return true;
}

// Fills panelImage and leaves image alone, so panel firmware can be held beside a loaded main
// image. Failures give no text, only false.
bool XDorvanFirmware::XloadIOFirmwareFile (int kindOfPackage, const juce::String& path)
{
    if (! XisLoadablePath (path))
        return false;

    packageKind = kindOfPackage;

    juce::MemoryBlock data;

    if (XreadWholeFile (path, data) != XReadResult::XREAD_OK)
        return false;

    panelImage = std::move (data);
    return true;
}
