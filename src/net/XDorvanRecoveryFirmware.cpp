/*
 * Loads recovery files into up to four blocks and turns those blocks into the upload image for
 * network recovery. A load comes first, then any boot id patch in buffer 0, then one of the two
 * prepare methods, which fail when the blocks they need are empty. The static boot id readers are
 * independent of this state and check a file's CRC before they give its id.
 */
#include "net/XDorvanRecoveryFirmware.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include <limits>

const char* const XDorvanRecoveryFirmware::XNETWORK_RECOVERY_FILE_NAME = "recovery.xfw";
const char* const XDorvanRecoveryFirmware::XNETWORK_RECOVERY_ZIP_NAME = "recovery.zip";

namespace
{
    constexpr juce::int64 lengthFieldSize = 4;
    // Block sizes are handed out as int, so no block may be larger than this.
    constexpr juce::int64 largestBlock = std::numeric_limits<int>::max();

    bool readLength (juce::InputStream& in, juce::uint32& length)
    {
        juce::uint8 bytes[4];

        if (in.read (bytes, 4) != 4)
            return false;

        // The bytes 00 00 01 02 give 258. The casts keep a top byte of 0x80 or more from being
        // shifted into the sign of an int.
        length = ((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16) | ((juce::uint32) bytes[2] << 8)
                 | bytes[3];
        return true;
    }

    // Replaces the target by the bytes through a temporary file beside it, checked
    // before the rename.
    bool writeReplacing (const juce::File& target, const juce::MemoryBlock& data)
    {
        if (target.isDirectory())
            return false;

        juce::TemporaryFile temp (target);
        return XApplicationFolders::XsaveThroughTemporaryFile (temp.getFile(), target, [&data] (juce::OutputStream& out)
                                                               { return data.isEmpty() || out.write (data.getData(), data.getSize()); });
    }
}

//==============================================================================
XDorvanRecoveryFirmware::XDorvanRecoveryFirmware (int subtype)
    : recoverySubtype (subtype)
{
    type = XFIRMWARE_TYPE_DORVAN;
}

const juce::MemoryBlock& XDorvanRecoveryFirmware::XgetBlock (int blockNumber) const noexcept
{
    // Static, so that the returned reference stays valid after the call.
    static const juce::MemoryBlock none;
    return blockNumber >= 1 && blockNumber <= XNUM_BLOCKS ? blocks[(size_t) blockNumber - 1] : none;
}

// The pointer leads into the block itself, so writes change the image in place. It must not be
// kept across a load or XprepareBreltNetworkRecoveryBuffer, which replace or empty the block.
juce::uint8* XDorvanRecoveryFirmware::XgetBufferData (int bufferIndex, int& size) noexcept
{
    size = 0;

    if (bufferIndex < 0 || bufferIndex >= XNUM_BLOCKS || blocks[(size_t) bufferIndex].getSize() == 0)
        return nullptr;

    auto& block = blocks[(size_t) bufferIndex];
    size = (int) block.getSize();
    return static_cast<juce::uint8*> (block.getData());
}

//==============================================================================
bool XDorvanRecoveryFirmware::XloadRecoveryFile (int kind, const juce::String& path)
{
    if (! XisLoadablePath (path))
        return false;

    auto in = XopenFirmwareFile (XgetFileOfPath (path));

    if (in == nullptr)
        return false;

    return XloadRecoveryStream (kind, *in);
}

bool XDorvanRecoveryFirmware::XloadRecoveryData (int kind, const void* data, size_t size)
{
    // Null data counts as empty input, which the header check then refuses.
    if (data == nullptr)
        size = 0;

    // The stream reads the caller's bytes without copying them; they are needed only until this
    // call returns.
    juce::MemoryInputStream in (data != nullptr ? data : "", size, false);
    return XloadRecoveryStream (kind, in);
}

bool XDorvanRecoveryFirmware::XloadRecoveryStream (int kind, juce::InputStream& in)
{
    const auto total = in.getTotalLength();

    // A negative total means an unknown length, and the checks below depend on knowing it.
    if (total < 0)
        return false;

    // Every length read from the file is checked against what is left of it
    // before anything is allocated (in 64 bits: a length can be up to 4 GiB).
    juce::int64 remaining = total - in.getPosition();

    if (remaining < XHEADER_SIZE)
        return false;

    juce::uint8 header[XHEADER_SIZE];

    if (! XreadExactly (in, header, XHEADER_SIZE))
        return false;

    remaining -= XHEADER_SIZE;

    // Everything is read into local blocks first and handed over at the end, so a failure midway
    // leaves the object untouched. A successful load also clears old blocks that the new file does
    // not have.
    std::array<juce::MemoryBlock, XNUM_BLOCKS> loaded;

    // Reads `length` bytes into the block; the block stays empty unless all arrived.
    const auto readBlock = [&in, &remaining] (juce::MemoryBlock& block, juce::int64 length)
    {
        if (length > remaining || length > largestBlock)
            return false;

        juce::MemoryBlock data ((size_t) length);

        if (length > 0 && ! XreadExactly (in, data.getData(), length))
            return false;

        remaining -= length;
        block = std::move (data);
        return true;
    };

    // Both the kind and the subtype must match; in all other cases the whole rest of the file
    // becomes block 1.
    if (kind == XKIND_DORVAN && recoverySubtype == XSUBTYPE_COMBINED)
    {
        juce::uint32 length1 = 0, length3 = 0, length4 = 0;

        if (remaining < lengthFieldSize || ! readLength (in, length1))
            return false;

        remaining -= lengthFieldSize;

        // Block 1, block 2 and length 3 must all be there.
        if ((juce::int64) length1 + XBLOCK2_SIZE + lengthFieldSize > remaining)
            return false;

        if (! readBlock (loaded[0], length1) || ! readBlock (loaded[1], XBLOCK2_SIZE) || ! readLength (in, length3))
            return false;

        remaining -= lengthFieldSize;

        // Blocks 3 and 4 only when the file holds them whole.
        if ((juce::int64) length3 + lengthFieldSize <= remaining && readBlock (loaded[2], length3)
            && readLength (in, length4))
        {
            remaining -= lengthFieldSize;
            // The result is ignored because a file may end early: block 4 then stays empty while
            // block 3 is kept.
            readBlock (loaded[3], length4);
        }
    }
    else if (! readBlock (loaded[0], remaining))
    {
        return false;
    }

    blocks = std::move (loaded);
    bootIdHigh = header[4];
    bootIdLow = header[5];
    return true;
}

//==============================================================================
bool XDorvanRecoveryFirmware::XbuildNetworkRecoveryFile (const juce::MemoryBlock& block3,
                                                         const juce::MemoryBlock& block4, juce::MemoryBlock& file)
{
    const auto length3 = (juce::int64) block3.getSize();
    const auto length4 = (juce::int64) block4.getSize();
    // Four 4-byte fields surround the blocks. Blocks of 100 and 50 bytes give a total of 166, and
    // the second field holds 158, the bytes that follow it.
    const auto total = length3 + length4 + 4 * lengthFieldSize;

    if (total > largestBlock)
        return false;

    juce::MemoryBlock bytes;

    {
        // The stream trims the block to the written size when it is destroyed, so the inner scope
        // must end before the size is checked.
        juce::MemoryOutputStream out (bytes, false);
        out.preallocate ((size_t) total);
        out.writeIntBigEndian (0);   // the CRC, filled in below
        out.writeIntBigEndian ((int) (length3 + length4 + 2 * lengthFieldSize));
        out.writeIntBigEndian ((int) length3);
        out.write (block3.getData(), block3.getSize());
        out.writeIntBigEndian ((int) length4);
        out.write (block4.getData(), block4.getSize());
    }

    if ((juce::int64) bytes.getSize() != total)
        return false;

    auto* data = static_cast<juce::uint8*> (bytes.getData());
    // The CRC leaves out its own four bytes and is therefore computed last, once all the others
    // are final. XreadBootIDFromData complements the helper's result in the same way, so the two
    // agree.
    const auto crc = ~XUtility::XcalculateCRC32 (data + 4, (int) (total - 4));
    data[0] = (juce::uint8) (crc >> 24);
    data[1] = (juce::uint8) (crc >> 16);
    data[2] = (juce::uint8) (crc >> 8);
    data[3] = (juce::uint8) crc;

    file = std::move (bytes);
    return true;
}

bool XDorvanRecoveryFirmware::XprepareDorvanNetworkRecoveryBuffer()
{
    // A load can succeed with either block empty, so both are checked here.
    if (blocks[2].getSize() == 0 || blocks[3].getSize() == 0)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR,
                             "XDorvanRecoveryFirmware::XprepareDorvanNetworkRecoveryBuffer: Invalid data buffer");
        return false;
    }

    juce::MemoryBlock recoveryFile;

    if (! XbuildNetworkRecoveryFile (blocks[2], blocks[3], recoveryFile))
        return false;

    // Without a data folder the names would land in the file system's root.
    const auto dataFolder = XSystemSettings::XgetSystemSettings().dataFolder.get();

    if (dataFolder.isEmpty())
        return false;

    const auto folder = XgetFileOfPath (dataFolder);

    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return false;

    const auto xfwPath = dataFolder + "/" + XNETWORK_RECOVERY_FILE_NAME;
    const auto zipPath = dataFolder + "/" + XNETWORK_RECOVERY_ZIP_NAME;
    const auto xfwFile = XgetFileOfPath (xfwPath);

    if (! writeReplacing (xfwFile, recoveryFile))
        return false;

    // The zip is made from the file on disk, so that file must be written first.
    if (! XUtility::XzipFile (zipPath, xfwFile) || ! XgetFileOfPath (zipPath).existsAsFile())
        return false;

    juce::MemoryBlock zip;

    // The zip is read into a local block, so a failed read leaves the earlier image in place.
    if (XreadWholeFile (zipPath, zip) != XReadResult::XREAD_OK || zip.getSize() == 0)
        return false;

    image = std::move (zip);
    return true;
}

bool XDorvanRecoveryFirmware::XprepareBreltNetworkRecoveryBuffer()
{
    if (blocks[0].getSize() == 0)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR,
                             "XDorvanRecoveryFirmware::XprepareBreltNetworkRecoveryBuffer: Invalid data buffer");
        return false;
    }

    // Block 1 is used up: a second call fails until a new load, and a boot id must be patched in
    // before this step.
    image = std::move (blocks[0]);
    blocks[0].reset();
    return true;
}

//==============================================================================
// Boot id of recovery images.

namespace
{
    // Counted from the start of block 1, not of the file: after the 6-byte header this is file
    // offset 0x42006, or 0x4200A in the combined layout with its length field.
    constexpr size_t bootIDOffset = 0x42000;
    constexpr size_t bootIDHeaderSize = 6;
}

bool XDorvanRecoveryFirmware::XreplaceTemraFirmwareInfo (juce::uint16 bootId)
{
    int size = 0;
    juce::uint8* data = XgetBufferData (0, size);
    if (data == nullptr || (size_t) size < bootIDOffset + 2)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR,
                             "XDorvanRecoveryFirmware::XreplaceTemraFirmwareInfo: Invalid data buffer : BootID segment not exists");
        return false;
    }
    // Boot id 0x1234 is stored as 34 12, the reverse of the high-first order in the file header.
    data[bootIDOffset] = (juce::uint8) (bootId & 0xFF);
    data[bootIDOffset + 1] = (juce::uint8) (bootId >> 8);
    return true;
}

juce::uint16 XDorvanRecoveryFirmware::XreadBootIDFromData (const void* data, size_t size)
{
    // The minimum is tested before the subtraction, which would wrap for a size below 4. The upper
    // limit is there because the CRC helper takes an int length.
    if (data == nullptr || size < bootIDHeaderSize || size - 4 > (size_t) std::numeric_limits<int>::max())
        return 0;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const juce::uint32 crc = ~XUtility::XcalculateCRC32 (bytes + 4, (int) (size - 4));
    const juce::uint32 stored = ((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16)
                              | ((juce::uint32) bytes[2] << 8) | (juce::uint32) bytes[3];
    if (stored != crc)
        return 0;
    return (juce::uint16) ((bytes[4] << 8) | bytes[5]);
}

juce::uint16 XDorvanRecoveryFirmware::XreadFirmwareFileBootID (const juce::String& path)
{
    // A juce::File must be built from an absolute path, so this is tested first.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return 0;
    const juce::File file (path);
    if (file.isDirectory() || ! file.existsAsFile())
        return 0;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return 0;
    const juce::int64 expected = in.getTotalLength();
    if (expected < (juce::int64) bootIDHeaderSize || expected > (juce::int64) std::numeric_limits<int>::max())
        return 0;

    juce::MemoryBlock bytes;
    // After a short read the CRC would cover only part of the file, so the bytes are dropped.
    if (in.readIntoMemoryBlock (bytes, expected) != (size_t) expected)
        return 0;
    return XreadBootIDFromData (bytes.getData(), bytes.getSize());
}
