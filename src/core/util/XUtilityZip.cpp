#include "core/util/XUtilityZip.h"
#include "core/util/XUtilityFiles.h"
#include "core/util/XZipDirectory.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XClock.h"
#include "core/app/XLog.h"
#include "core/util/XUtilityText.h"
#include <array>
#include <cstring>
#include <mutex>
#include <zlib.h>

const char* const XUtilityZip::XZIP_PROJECT_ENTRY_NAME = "zipFile.zip";

namespace
{
    // --- CRC-32 table -----------------------------------------------------------------
    std::array<juce::uint32, 256> crcTable {};
    std::once_flag crcTableBuilt;

    void buildCrcTable()
    {
        for (juce::uint32 i = 0; i < 256; ++i)
        {
            juce::uint32 c = i;

            for (int k = 0; k < 8; ++k)
                c = (c & 1u) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;

            crcTable[i] = c;
        }
    }

    // --- hash keys ----------------------------------------------------------------------
    // The polynomial hash (h = h * factor + character) of the digest's text as
    // XgetMD5String writes it, two lower-case hexadecimal digits a byte, taken
    // from the digest's bytes without making the text: keys are computed for
    // every value a device sends.
    template <typename Hash>
    Hash hashOfDigestText (const void* data, size_t count, Hash factor)
    {
        static constexpr char digits[] = "0123456789abcdef";
        const juce::MD5 digest (data != nullptr ? data : "", data != nullptr ? count : 0);
        const juce::uint8* bytes = digest.getChecksumDataArray();
        Hash h = 0;

        for (int i = 0; i < 16; ++i)
        {
            h = h * factor + (Hash) digits[bytes[i] >> 4];
            h = h * factor + (Hash) digits[bytes[i] & 0xFu];
        }

        return h;
    }

    // --- zip reading ----------------------------------------------------------------------
    // Reads entry `index` of the archive whole into the block.
    bool readEntry (juce::ZipFile& zip, int index, juce::MemoryBlock& block)
    {
        const auto* entry = zip.getEntry (index);

        if (entry == nullptr)
            return false;

        const auto length = entry->uncompressedSize;

        if (length <= 0 || length > XUtilityZip::XZIP_MAX_ENTRY_SIZE)
            return false;

        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));

        if (in == nullptr)
            return false;

        // The size the entry declares is only a bound: the block grows with
        // the bytes that really come out (doubling, from 64 KiB), so an entry
        // that lies about its size costs what it holds, not what it declares.
        juce::int64 done = 0;

        while (done < length)
        {
            if ((juce::int64) block.getSize() <= done)
                block.setSize ((size_t) juce::jmin (length, juce::jmax ((juce::int64) 64 * 1024, done * 2)));

            const auto room = juce::jmin (length, (juce::int64) block.getSize()) - done;
            const int got = in->read (static_cast<char*> (block.getData()) + done, (int) room);

            if (got <= 0)
                break;

            done += got;
        }

        return done == length;
    }

    // The bytes the framework may open: the archive itself when every stored
    // name is acceptable, otherwise a copy in which the refused names are
    // blanked (the framework then reads them as empty names).
    const void* openableBytes (const void* data, size_t count, const XZipDirectory& directory,
                               juce::MemoryBlock& patched)
    {
        if (directory.allAcceptable())
            return data;

        patched.replaceAll (data, count);
        for (const auto& entry : directory.entries)
            if (! entry.acceptable && entry.nameOffset >= 0
                && (size_t) entry.nameOffset + entry.name.getSize() <= count)
                std::memset (static_cast<char*> (patched.getData()) + entry.nameOffset, 0, entry.name.getSize());
        return patched.getData();
    }

    bool unzipInto (const void* data, size_t count, const juce::String* entryName, juce::MemoryBlock& block)
    {
        if (data == nullptr || count == 0)
            return false;

        try
        {
            juce::MemoryInputStream raw (data, count, false);
            const auto directory = XZipDirectory::read (raw);

            juce::MemoryBlock patched;
            juce::MemoryInputStream source (openableBytes (data, count, directory, patched), count, false);
            juce::ZipFile zip (source);

            if (zip.getNumEntries() <= 0 || (size_t) zip.getNumEntries() != directory.entries.size())
                return false;

            const int index = entryName == nullptr ? 0 : zip.getIndexOfFileName (*entryName, false);

            // A refused name never names an entry.
            if (index < 0 || ! directory.entries[(size_t) index].acceptable)
                return false;

            return readEntry (zip, index, block);
        }
        catch (...)
        {
            return false;
        }
    }

    // --- zip writing ------------------------------------------------------------------------
    // MS-DOS time and date fields of a local time (two-second resolution, 1980 at the
    // earliest).
    void dosTimeAndDate (juce::Time t, juce::uint16& time, juce::uint16& date)
    {
        if (t.getYear() < 1980)
        {
            time = 0;
            date = (juce::uint16) ((1 << 5) | 1);
            return;
        }

        time = (juce::uint16) ((t.getHours() << 11) | (t.getMinutes() << 5) | (t.getSeconds() / 2));
        date = (juce::uint16) (((juce::jmin (t.getYear(), 2107) - 1980) << 9) | ((t.getMonth() + 1) << 5)
                               | t.getDayOfMonth());
    }

    // Raw deflate (no zlib or gzip wrapper) at the given level.
    bool deflateRaw (const juce::MemoryBlock& in, int level, juce::MemoryBlock& out)
    {
        z_stream zs {};

        if (deflateInit2 (&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;

        out.setSize (deflateBound (&zs, (uLong) in.getSize()) + 16);
        zs.next_in = (Bytef*) in.getData();
        zs.avail_in = (uInt) in.getSize();
        zs.next_out = (Bytef*) out.getData();
        zs.avail_out = (uInt) out.getSize();

        const int result = deflate (&zs, Z_FINISH);
        const auto written = (size_t) zs.total_out;
        deflateEnd (&zs);

        if (result != Z_STREAM_END)
            return false;

        out.setSize (written);
        return true;
    }

    void putShort (juce::MemoryOutputStream& out, int v) { out.writeShort ((short) (juce::uint16) v); }
    void putInt (juce::MemoryOutputStream& out, juce::uint32 v) { out.writeInt ((int) v); }

    constexpr int zipCompressionLevel = 9;
    constexpr int zipVersionNeeded = 20;        // 2.0: deflate
    constexpr int zipFlagMaximumCompression = 1 << 1;
    constexpr int zipFlagUtf8Name = 1 << 11;
    constexpr int zipMethodDeflate = 8;

    // Builds a complete archive of the entries, in their order, in memory.
    bool buildArchive (const std::vector<XUtilityZip::XZipEntry>& entries, juce::MemoryBlock& archive)
    {
        struct Written
        {
            juce::uint32 crc, compressedSize, size, offset;
            juce::uint16 dosTime, dosDate;
        };

        std::vector<Written> written;
        const int flags = zipFlagMaximumCompression | zipFlagUtf8Name;
        juce::MemoryOutputStream out (archive, false);

        // local file headers and data
        for (const auto& entry : entries)
        {
            // Entries are limited to 4 GiB - 1 (no zip64 records).
            if (entry.content.getSize() > (size_t) 0xffffffffu)
                return false;

            juce::MemoryBlock compressed;

            if (! deflateRaw (entry.content, zipCompressionLevel, compressed))
                return false;

            Written w {};
            w.crc = (juce::uint32) crc32 (0L, (const Bytef*) entry.content.getData(), (uInt) entry.content.getSize());
            w.compressedSize = (juce::uint32) compressed.getSize();
            w.size = (juce::uint32) entry.content.getSize();
            w.offset = (juce::uint32) out.getPosition();
            dosTimeAndDate (entry.modified, w.dosTime, w.dosDate);

            const auto name = entry.name.toUTF8();
            const auto nameLength = (int) name.sizeInBytes() - 1;

            putInt (out, 0x04034b50u);
            putShort (out, zipVersionNeeded);
            putShort (out, flags);
            putShort (out, zipMethodDeflate);
            putShort (out, w.dosTime);
            putShort (out, w.dosDate);
            putInt (out, w.crc);
            putInt (out, w.compressedSize);
            putInt (out, w.size);
            putShort (out, nameLength);
            putShort (out, 0);
            out.write (name.getAddress(), (size_t) nameLength);
            out.write (compressed.getData(), compressed.getSize());
            written.push_back (w);
        }

        // central directory
        const auto directoryStart = (juce::uint32) out.getPosition();

        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto& w = written[i];
            const auto name = entries[i].name.toUTF8();
            const auto nameLength = (int) name.sizeInBytes() - 1;

            putInt (out, 0x02014b50u);
            putShort (out, zipVersionNeeded);       // made by: MS-DOS host, 2.0
            putShort (out, zipVersionNeeded);
            putShort (out, flags);
            putShort (out, zipMethodDeflate);
            putShort (out, w.dosTime);
            putShort (out, w.dosDate);
            putInt (out, w.crc);
            putInt (out, w.compressedSize);
            putInt (out, w.size);
            putShort (out, nameLength);
            putShort (out, 0);                      // extra field
            putShort (out, 0);                      // comment
            putShort (out, 0);                      // disk number
            putShort (out, 0);                      // internal attributes
            putInt (out, 0);                        // external attributes
            putInt (out, w.offset);                 // offset of the local header
            out.write (name.getAddress(), (size_t) nameLength);
        }

        const auto directoryEnd = (juce::uint32) out.getPosition();

        // end of central directory
        putInt (out, 0x06054b50u);
        putShort (out, 0);
        putShort (out, 0);
        putShort (out, (int) entries.size());
        putShort (out, (int) entries.size());
        putInt (out, directoryEnd - directoryStart);
        putInt (out, directoryStart);
        putShort (out, 0);

        out.flush();
        return entries.size() <= 0xffff;
    }

    bool buildSingleEntryArchive (const juce::MemoryBlock& content, const juce::String& entryName,
                                  juce::Time modified, juce::MemoryBlock& archive)
    {
        return buildArchive ({ { entryName, content, modified } }, archive);
    }

    // Reads the written archive back: one entry of the given name holding exactly
    // the content.
    bool archiveHolds (const juce::File& archiveFile, const juce::String& entryName, const juce::MemoryBlock& content)
    {
        juce::ZipFile zip (archiveFile);

        if (zip.getNumEntries() != 1 || zip.getEntry (0)->filename != entryName)
            return false;

        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (0));

        if (in == nullptr)
            return false;

        juce::MemoryBlock back;
        in->readIntoMemoryBlock (back);

        // (an empty block has no data pointer to compare)
        return back.getSize() == content.getSize()
               && (content.getSize() == 0 || std::memcmp (back.getData(), content.getData(), content.getSize()) == 0);
    }

    bool zipOneFile (const juce::String& archivePath, const juce::File& fileToAdd, const juce::String& entryName)
    {
        if (fileToAdd.getFullPathName().isEmpty() || ! fileToAdd.existsAsFile())
            return false;

        const auto target = XUtilityFiles::XgetFileOfPath (archivePath);

        if (target == juce::File() || target.isDirectory())
            return false;

        // Entries are limited to 4 GiB - 1 (no zip64 records).
        if (fileToAdd.getSize() > (juce::int64) 0xffffffffLL)
            return false;

        juce::MemoryBlock content;

        if (! fileToAdd.loadFileAsData (content) || (juce::int64) content.getSize() != fileToAdd.getSize())
            return false;

        juce::MemoryBlock archive;

        if (! buildSingleEntryArchive (content, entryName, fileToAdd.getLastModificationTime(), archive))
            return false;

        // The archive is read back from the temporary file before it replaces
        // anything; no missing folder is made for it.
        if (! target.getParentDirectory().isDirectory())
            return false;
        juce::TemporaryFile temp (target);
        XApplicationFolders::XSaveOptions options;
        options.beforeReplace = [&] (const juce::File& written) { return archiveHolds (written, entryName, content); };
        return XApplicationFolders::XsaveThroughTemporaryFile (temp.getFile(), target, options, [&archive] (juce::OutputStream& out)
                                                               { return out.write (archive.getData(), archive.getSize()); })
               == XApplicationFolders::XSaveResult::saved;
    }

    // --- random numbers ---------------------------------------------------------------------
    std::mutex randomLock;
}

//==============================================================================
void XUtilityZip::XinitializeCRC32Table()
{
    std::call_once (crcTableBuilt, buildCrcTable);
}

juce::uint32 XUtilityZip::XcalculateCRC32 (const void* data, int count)
{
    XinitializeCRC32Table();

    juce::uint32 reg = 0xFFFFFFFFu;

    if (data == nullptr || count <= 0)
        return reg;

    const auto* bytes = static_cast<const juce::uint8*> (data);

    for (int i = 0; i < count; ++i)
        reg = (reg >> 8) ^ crcTable[(reg ^ bytes[i]) & 0xFFu];

    return reg;
}

//==============================================================================
juce::String XUtilityZip::XgetMD5String (const void* data, size_t count)
{
    if (data == nullptr)
        count = 0;

    return juce::MD5 (data != nullptr ? data : "", count).toHexString();
}

juce::int64 XUtilityZip::XgetInt64FromBuffer (const void* data, size_t count)
{
    return (juce::int64) hashOfDigestText<juce::uint64> (data, count, 101u);
}

juce::int64 XUtilityZip::XgetInt64FromMemoryBlock (const juce::MemoryBlock& block)
{
    return XgetInt64FromBuffer (block.getData(), block.getSize());
}

int XUtilityZip::XgetIntFromBuffer (const void* data, size_t count)
{
    return (int) hashOfDigestText<juce::uint32> (data, count, 31u);
}

int XUtilityZip::XgetIntFromMemoryBlock (const juce::MemoryBlock& block)
{
    return XgetIntFromBuffer (block.getData(), block.getSize());
}

//==============================================================================
bool XUtilityZip::XisZipArchive (const void* data, size_t count)
{
    if (data == nullptr || count == 0)
        return false;

    try
    {
        juce::MemoryInputStream source (data, count, false);
        for (const auto& entry : XZipDirectory::read (source).entries)
            if (entry.acceptable)
                return true;
        return false;
    }
    catch (...)
    {
        return false;
    }
}

bool XUtilityZip::XunzipFirstEntry (const void* data, size_t count, juce::MemoryBlock& block)
{
    return unzipInto (data, count, nullptr, block);
}

bool XUtilityZip::XunzipEntry (const void* data, size_t count, const juce::String& entryName, juce::MemoryBlock& block)
{
    return unzipInto (data, count, &entryName, block);
}

juce::StringArray XUtilityZip::XgetZipEntryNames (const juce::File& zipFile)
{
    juce::StringArray names;

    if (zipFile.getFullPathName().isEmpty() || ! zipFile.existsAsFile())
        return names;

    try
    {
        juce::FileInputStream in (zipFile);
        if (! in.openedOk())
            return names;

        // Entries whose stored name is refused are left out.
        for (const auto& entry : XZipDirectory::read (in).entries)
            if (entry.acceptable)
                names.add (XUtilityText::XtextFromDeviceBytes (entry.name.getData(), entry.name.getSize()));
    }
    catch (...)
    {
        names.clear();
    }

    return names;
}

bool XUtilityZip::XzipFile (const juce::String& archivePath, const juce::File& fileToAdd)
{
    return zipOneFile (archivePath, fileToAdd, fileToAdd.getFileName());
}

bool XUtilityZip::XzipProjectFile (const juce::String& archivePath, const juce::File& fileToAdd)
{
    return zipOneFile (archivePath, fileToAdd, XZIP_PROJECT_ENTRY_NAME);
}

bool XUtilityZip::XbuildZipArchive (const std::vector<XZipEntry>& entries, juce::MemoryBlock& archive)
{
    archive.reset();
    return buildArchive (entries, archive);
}

//==============================================================================
int XUtilityZip::XgetRandomNumber()
{
    std::lock_guard<std::mutex> l (randomLock);
    static juce::Random generator (XClock::XgetCurrentTime().toMilliseconds());

    return (int) (juce::uint32) (juce::uint64) generator.nextInt64();
}

//==============================================================================
bool XUtilityZip::XunzipToFolder (const void* zipData, size_t numBytes, const juce::File& targetFolder)
{
    if (zipData == nullptr)
        numBytes = 0;

    juce::MemoryInputStream input (zipData, numBytes, false);

    // Every stored name is checked on its raw bytes before the framework turns
    // any of them into a string: one refused name refuses the whole archive.
    const auto directory = XZipDirectory::read (input);
    for (size_t i = 0; i < directory.entries.size(); ++i)
    {
        if (! directory.entries[i].acceptable)
        {
            XUtilityLog::XwriteLogString (XUtilityLog::XLOG_ERROR,
                                          "XUtility::XunzipToFolder: refused the archive for "
                                              + targetFolder.getFullPathName() + ": the name of entry "
                                              + juce::String ((int) i)
                                              + " is not valid UTF-8 or holds a control character");
            return false;
        }
    }

    input.setPosition (0);
    juce::ZipFile archive (input);

    // The reader refuses entries whose path resolves outside the folder ("../",
    // absolute paths) and, without following links, any entry whose folder path
    // passes through a symbolic link.
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        // A link entry could point anywhere; whoever reads the extracted files
        // later would follow it. The archives we unpack hold plain files only.
        if (auto* entry = archive.getEntry (i); entry == nullptr || entry->isSymbolicLink)
            return false;

        const auto result = archive.uncompressEntry (i,
                                                     targetFolder,
                                                     juce::ZipFile::OverwriteFiles::yes,
                                                     juce::ZipFile::FollowSymlinks::no);
        if (result.failed())
            return false;
    }

    return true;
}
