#pragma once
#include "core/Juce.h"
#include <memory>

// File helpers: whole-file reads, MD5 of files, backups, hashed files and
// coefficient files. Reached as XUtility::...
struct XUtilityFiles
{
    // The file a path text names: an absolute path as it stands, a relative one
    // below the working folder; no file for an empty text.
    static juce::File XgetFileOfPath (const juce::String& path);

    // Reads the whole file at the path into a new buffer that the caller owns.
    // False (size 0, no buffer) when the path is empty, a folder or missing, the
    // file cannot be opened, is empty or was not read whole.
    static bool XreadFileToBuffer (const juce::String& path, std::unique_ptr<char[]>& buffer, juce::int64& size);

    // The MD5 text (32 lower-case hex digits) of the file's bytes; empty when the
    // file is missing, a folder, unreadable or empty.
    static juce::String XreadFileAsString (const juce::File& file);

    // Copies the file to "<file name>_<suffix>" in the file's own folder, replacing
    // an older copy of that name. The suffix comes from outside (a file's version
    // text): it is reduced to characters that are legal in one file-name component,
    // so the copy can never land in another folder. No result.
    static void XbackupFile (const juce::File& file, const juce::String& suffix);

    // Backups of a file are its full path followed by "_Backup_" and 1 (newest), 2
    // or 3. Shifts backups 1 and 2 to 2 and 3 (dropping the oldest) and copies the
    // file to backup 1. Failures are silent.
    static void XrotateBackupFiles (const juce::File& file);

    // As XrotateBackupFiles, for a file about to be replaced by a rename (as
    // every save does): backup 1 becomes a second name of the file's data where
    // the file system allows, which the rename then leaves to the backup alone;
    // elsewhere a copy.
    static void XrotateBackupFilesBeforeReplacing (const juce::File& file);

    // True when the MD5 value stored after the file's "FILE_HASH" field matches the
    // digest of its text with that value blanked out.
    static bool XverifyFileHash (const juce::File& file);

    // Reads a text file of decimal numbers into big-endian 32-bit floats. On false
    // the message says why (messages 401-404) and the block is unchanged.
    static bool XloadCoefficientFile (const juce::File& file, juce::MemoryBlock& block, int maximumCount,
                                      juce::String& message);
};
