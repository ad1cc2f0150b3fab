#pragma once
#include "core/Juce.h"
#include <vector>
#include <cstddef>

// CRC-32, content hashes, zip archives and the pseudo-random numbers of the
// periodic device reads. Reached as XUtility::...
struct XUtilityZip
{
    // --- CRC-32 (reflected polynomial 0xEDB88320) ---------------------------------
    // Builds the 256-entry lookup table once; later calls do nothing. Safe to call
    // from several threads at once.
    static void XinitializeCRC32Table();

    // The CRC register after all bytes, started at 0xFFFFFFFF and NOT inverted at the
    // end: the standard CRC-32 of the bytes is the bitwise complement of the result.
    // A count of 0 or less (or no bytes) gives 0xFFFFFFFF.
    static juce::uint32 XcalculateCRC32 (const void* data, int count);

    // --- content hashes -----------------------------------------------------------------
    // MD5 digest of the bytes as 32 lower-case hex digits.
    static juce::String XgetMD5String (const void* data, size_t count);

    // Hash keys of parameter lookups: the string hash of the bytes' MD5 text,
    // 64-bit (h = h * 101 + c) or 32-bit (h = h * 31 + c, read as signed).
    static juce::int64 XgetInt64FromMemoryBlock (const juce::MemoryBlock& block);
    static juce::int64 XgetInt64FromBuffer (const void* data, size_t count);
    static int XgetIntFromMemoryBlock (const juce::MemoryBlock& block);
    static int XgetIntFromBuffer (const void* data, size_t count);

    // --- zip archives --------------------------------------------------------------------
    // Every stored entry name is checked on its raw bytes before the framework
    // reads it: an entry whose name is not valid UTF-8 or holds a control character
    // (NUL included) is refused: it is not counted, read, found by name or listed.
    // The largest entry the readers unpack into memory; larger entries are refused.
    static constexpr juce::int64 XZIP_MAX_ENTRY_SIZE = 64 * 1024 * 1024;

    // The name of the single entry of a zipped project.
    static const char* const XZIP_PROJECT_ENTRY_NAME; // "zipFile.zip"

    // True when the bytes open as a zip archive with at least one entry.
    static bool XisZipArchive (const void* data, size_t count);

    // Reads the archive's first entry whole into the block. The block is enlarged to
    // the entry's length when smaller (an empty block then holds exactly the entry).
    // False for no archive, an empty or oversized entry, or a short read.
    static bool XunzipFirstEntry (const void* data, size_t count, juce::MemoryBlock& block);

    // The same for the entry whose stored name equals the given one exactly
    // (letter case and folder parts included).
    static bool XunzipEntry (const void* data, size_t count, const juce::String& entryName,
                             juce::MemoryBlock& block);

    // The stored names of the archive's entries in directory order; empty when the
    // file is missing, a folder or not readable as an archive.
    static juce::StringArray XgetZipEntryNames (const juce::File& zipFile);

    // Writes an archive holding the one file, deflated at level 9 with the file's
    // modification time, under its own name (XzipFile) or under "zipFile.zip"
    // (XzipProjectFile). The archive is written to a temporary file, checked and
    // then moved over the archive path; an existing archive there is replaced.
    static bool XzipFile (const juce::String& archivePath, const juce::File& fileToAdd);
    static bool XzipProjectFile (const juce::String& archivePath, const juce::File& fileToAdd);

    // One entry of an archive to build: its stored name ('/' separated), its bytes
    // and its modification time.
    struct XZipEntry
    {
        juce::String name;
        juce::MemoryBlock content;
        juce::Time modified;
    };

    // Builds a whole archive of the entries in memory, deflated at level 9 with
    // correct MS-DOS times. False when an entry is too large for a plain archive.
    static bool XbuildZipArchive (const std::vector<XZipEntry>& entries, juce::MemoryBlock& archive);

    // Extracts every entry of an in-memory zip archive below the folder, in archive
    // order; false at the first entry that fails. Entries that would land outside the
    // folder are refused, and nothing is written through a symbolic link. A stored
    // name that is not valid UTF-8 or holds a control character (NUL included)
    // refuses the whole archive before anything is written, with a level-1 log line.
    static bool XunzipToFolder (const void* zipData, size_t numBytes, const juce::File& targetFolder);

    // --- pseudo-random numbers ----------------------------------------------------------
    // A pseudo-random 32-bit signed integer from one process-wide generator, seeded
    // from the clock at its first use.
    static int XgetRandomNumber();
};
