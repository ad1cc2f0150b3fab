/*
 * Reads a plain firmware file into memory, compares its trailer with a device and can overwrite
 * the hardware id in that trailer. A load checks the path, opens the file, checks its length and
 * reads it into a local block; image and type change only after all of that has succeeded.
 * Validation and the boot id change work on the stored image, so a load has to come first. The
 * path and read helpers also serve derived loaders.
 */
#include "net/XBernowFirmware.h"
#include "core/util/XUtility.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr int messageInvalidSize = 211;
    constexpr int messageInvalidTypeBernowFirmware = 213;

    constexpr int trailerLength = 6;        // four hex digits of hardware id, two of subtype
    constexpr int hardwareIdDigits = 4;
    constexpr int subtypeDigits = 2;

    // The bytes as 8-bit characters (zero bytes cannot stand in a text and are dropped).
    juce::String textOfBytes (const juce::uint8* bytes, int count)
    {
        juce::String text;

        for (int i = 0; i < count; ++i)
            if (bytes[i] != 0)
                text += juce::String::charToString ((juce::juce_wchar) bytes[i]);

        return text;
    }
}

//==============================================================================
juce::File XBernowFirmware::XgetFileOfPath (const juce::String& path)
{
    return XUtility::XgetFileOfPath (path);
}

bool XBernowFirmware::XisLoadablePath (const juce::String& path)
{
    if (path.isEmpty())
        return false;

    const auto file = XgetFileOfPath (path);
    return file.existsAsFile();
}

juce::String XBernowFirmware::XgetFileNameOfPath (const juce::String& path)
{
    // Both searches give -1 when there is no separator, and substring (0) then returns the whole
    // text. With mixed separators the later one counts: "C:\fw/a.bin" has them at 2 and 5, so the
    // name starts at 6, "a.bin".
    const int separator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    return path.substring (separator + 1);
}

std::unique_ptr<juce::InputStream> XBernowFirmware::XopenFirmwareFile (const juce::File& file)
{
    auto in = std::make_unique<juce::FileInputStream> (file);

    // The stream's constructor reports no failure itself; a file that could not be opened shows
    // only here.
    if (! in->openedOk())
        return nullptr;

    return in;
}

bool XBernowFirmware::XreadExactly (juce::InputStream& in, void* dest, juce::int64 count)
{
    auto* bytes = static_cast<char*> (dest);
    juce::int64 done = 0;

    while (done < count)
    {
        // A read takes an int count and may deliver less than asked, so the loop advances by what
        // arrived. 40,000,000 bytes are asked for as 16,777,216 twice and then 6,445,568.
        const auto chunk = (int) juce::jmin<juce::int64> (count - done, 1 << 24);
        const int got = in.read (bytes + done, chunk);

        // Zero is the end of the stream and a negative count an error; going on after either could
        // loop for ever.
        if (got <= 0)
            return false;

        done += got;
    }

    return true;
}

XBernowFirmware::XReadResult XBernowFirmware::XreadWholeFile (const juce::String& path, juce::MemoryBlock& block)
{
    if (! XisLoadablePath (path))
        return XReadResult::XNO_FILE;

    auto in = XopenFirmwareFile (XgetFileOfPath (path));

    if (in == nullptr)
        return XReadResult::XCANNOT_OPEN;

    const auto length = in->getTotalLength();

    // A negative length means the stream does not know its size. The upper bound keeps the later
    // casts of the size to int valid.
    if (length < 0 || length > XMAX_FIRMWARE_FILE_SIZE)
        return XReadResult::XCANNOT_OPEN;

    juce::MemoryBlock data ((size_t) length);

    // An empty file skips the read and counts as XREAD_OK with an empty block; refusing it is left
    // to the caller.
    if (length > 0 && ! XreadExactly (*in, data.getData(), length))
        return XReadResult::XSHORT_READ;

    block = std::move (data);
    return XReadResult::XREAD_OK;
}

//==============================================================================
bool XBernowFirmware::XloadFirmwareFile (int kind, const juce::String& path, juce::String& error)
{
    juce::MemoryBlock data;

    if (XreadWholeFile (path, data) != XReadResult::XREAD_OK)
        return false;

    return XloadFirmwareData (kind, data, XgetFileNameOfPath (path), error);
}

bool XBernowFirmware::XloadFirmwareData (int kind, const juce::MemoryBlock& data, const juce::String& fileName,
                                         juce::String& error)
{
    if (data.getSize() == 0)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XBernowFirmware::XloadFirmwareFile: invalid firmware size for file:" + fileName);
        error = XgetMessageText (messageInvalidSize);
        return false;
    }

    // Files have passed this limit in XreadWholeFile, but a block handed in directly has not.
    if ((juce::int64) data.getSize() > XMAX_FIRMWARE_FILE_SIZE)
        return false;

    // The block is copied, so the caller's data stays its own.
    image = data;
    type = kind;
    return true;
}

//==============================================================================
bool XBernowFirmware::XvalidateFirmwareType (juce::uint16 hardwareId, juce::uint8 subtype, juce::String& error)
{
    const int size = (int) image.getSize();

    if (size < trailerLength)
    {
        error = XgetMessageText (messageInvalidSize);
        return false;
    }

    // In an image of 100 bytes the trailer starts at offset 94: the id is at 94 to 97, the subtype
    // at 98 and 99.
    const auto* trailer = static_cast<const juce::uint8*> (image.getData()) + size - trailerLength;
    const auto foundId = "0x" + textOfBytes (trailer, hardwareIdDigits);
    const auto foundSubtype = "0x" + textOfBytes (trailer + hardwareIdDigits, subtypeDigits);

    // Every hex digit counts, everything else (the "x" too) is skipped. The
    // message reads as its label: expected (the device) -> actual (the file).
    if (foundSubtype.getHexValue32() != (int) subtype)
    {
        error = XgetMessageText (messageInvalidTypeBernowFirmware) + juce::String::toHexString ((int) subtype) + "->" + foundSubtype;
        return false;
    }

    if (foundId.getHexValue32() != (int) hardwareId)
    {
        error = XgetMessageText (messageInvalidTypeBernowFirmware) + juce::String::toHexString ((int) hardwareId) + "->" + foundId;
        return false;
    }

    return true;
}

void XBernowFirmware::XreplaceBootID (juce::uint16 bootId)
{
    const int size = (int) image.getSize();

    // With fewer than six bytes the trailer would start before the image.
    if (size <= trailerLength - 1)
        return;

    // A 16-bit id has at most four hex digits, so the text fits the field exactly. 0x40 becomes
    // two blanks and "40", which XvalidateFirmwareType reads back as 0x40 because it skips the
    // blanks.
    const auto digits = juce::String::toHexString ((int) bootId).paddedLeft (' ', hardwareIdDigits);
    auto* trailer = static_cast<char*> (image.getData()) + size - trailerLength;

    for (int i = 0; i < hardwareIdDigits; ++i)
        trailer[i] = (char) digits[i];
}
