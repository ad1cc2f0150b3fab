// The checked save path every file the system writes goes through: a
// temporary file, written, flushed and checked, then renamed over the target.
#include "core/app/XApplicationFolders.h"
#include <filesystem>
#include <system_error>

bool XApplicationFolders::XsaveThroughTemporaryFile (const juce::String& folder,
                                                     const juce::String& fileName,
                                                     const std::function<bool (juce::OutputStream&)>& writeBody)
{
    // Without a data folder the paths would name the root of the file system.
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
        return false;

    const juce::File temp (folder + "/" + "temp_" + fileName);
    const juce::File target (folder + "/" + fileName);

    if (temp.exists())
        temp.deleteFile();
    return XsaveThroughTemporaryFile (temp, target, writeBody);
}

namespace
{
    bool renameOver (const juce::File& from, const juce::File& to, std::error_code& error)
    {
        std::filesystem::rename (std::filesystem::path (from.getFullPathName().toStdString()),
                                 std::filesystem::path (to.getFullPathName().toStdString()),
                                 error);
        return ! error;
    }

    // Leaves the file readable and writable by its owner alone.
    bool makeOwnerOnly (const juce::File& file)
    {
        std::error_code error;
        std::filesystem::permissions (std::filesystem::path (file.getFullPathName().toStdString()),
                                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                      std::filesystem::perm_options::replace, error);
        return ! error;
    }

    // The whole file copied to another, flushed to disk and checked; an owner-
    // only copy is made so before the bytes go in.
    bool copyFlushed (const juce::File& from, const juce::File& to, bool ownerOnly)
    {
        juce::FileInputStream in (from);
        if (! in.openedOk())
            return false;
        if (ownerOnly && ! (to.create().wasOk() && makeOwnerOnly (to)))
            return false;
        juce::int64 written = 0;
        {
            juce::FileOutputStream out (to);
            if (! out.openedOk())
                return false;
            out.setPosition (0);
            out.truncate();
            if (out.writeFromInputStream (in, -1) != from.getSize())
                return false;
            out.flush();
            if (out.getStatus().failed())
                return false;
            written = out.getPosition();
        }
        return to.getSize() == written;
    }
}

bool XApplicationFolders::XsaveThroughTemporaryFile (const juce::File& temp,
                                                     const juce::File& target,
                                                     const std::function<bool (juce::OutputStream&)>& writeBody)
{
    return XsaveThroughTemporaryFile (temp, target, XSaveOptions(), writeBody) == XSaveResult::saved;
}

XApplicationFolders::XSaveResult XApplicationFolders::XsaveThroughTemporaryFile (
    const juce::File& temp,
    const juce::File& target,
    const XSaveOptions& options,
    const std::function<bool (juce::OutputStream&)>& writeBody)
{
    if (temp.existsAsFile())
        temp.deleteFile();
    temp.create();   // with any missing folder
    if (! temp.existsAsFile() || (options.ownerOnly && ! makeOwnerOnly (temp)))
        return XSaveResult::temporaryFileFailed;

    juce::int64 written = 0;
    {
        std::unique_ptr<juce::OutputStream> out;
        if (options.openStream)
        {
            out = options.openStream (temp);
        }
        else
        {
            // The stream opens at the file's end. The file was made empty just
            // now, so it is truncated only when something is in it after all:
            // the framework's truncate flushes and syncs the file first, and
            // syncing a new empty file costs a disk flush of its creation on
            // its own, before the body's bytes are synced with it anyway.
            auto file = std::make_unique<juce::FileOutputStream> (temp, options.bodyIsOneWrite ? (size_t) 16 : (size_t) 16384);
            if (file->openedOk() && (file->getPosition() == 0 || (file->setPosition (0) && file->truncate().wasOk())))
                out = std::move (file);
        }
        if (out == nullptr)
            return XSaveResult::streamFailed;
        if (! writeBody (*out))
            return XSaveResult::bodyFailed;
        out->flush();   // a file stream also forces its bytes to disk
        if (auto* file = dynamic_cast<juce::FileOutputStream*> (out.get()); file != nullptr && file->getStatus().failed())
            return XSaveResult::diskFailed;
        written = out->getPosition();
    }
    if (temp.getSize() != written)
        return XSaveResult::diskFailed;

    if (options.beforeReplace && ! options.beforeReplace (temp))
        return XSaveResult::checkFailed;

    // A target without a path names no file (never the working folder).
    if (target.getFullPathName().isEmpty())
        return XSaveResult::replaceFailed;

    // One rename replaces the target: never a moment without a whole file.
    using Temporary = XSaveOptions::XTemporaryFile;
    std::error_code error;
    if (options.temporaryFile != Temporary::kept)
    {
        if (renameOver (temp, target, error))
            return XSaveResult::saved;
        if (error != std::errc::cross_device_link)
            return XSaveResult::replaceFailed;
    }

    // Another file system (or a temporary file that stays): the bytes are
    // first put next to the target (under a name no file has), whole and on
    // disk, and then renamed over it. A temporary file that stays is linked
    // there when the file system allows it (the next save deletes the
    // temporary file before it writes a new one, so the target never
    // changes with it); otherwise, and across file systems, it is copied.
    juce::TemporaryFile staged (target, juce::TemporaryFile::useHiddenFile);
    const auto stagedPath = std::filesystem::path (staged.getFile().getFullPathName().toStdString());
    std::error_code linkError;
    const bool linked = options.temporaryFile == Temporary::kept
                        && (std::filesystem::create_hard_link (std::filesystem::path (temp.getFullPathName().toStdString()), stagedPath, linkError),
                            ! linkError);
    if ((! linked && ! copyFlushed (temp, staged.getFile(), options.ownerOnly)) || ! renameOver (staged.getFile(), target, error))
        return XSaveResult::replaceFailed;
    if (options.temporaryFile == Temporary::moved)
        temp.deleteFile();
    return XSaveResult::saved;
}
