/*
 * Reads picture bytes from disk under a size limit and finds a picture by name in several places.
 * The file reader works into a local block and moves it to the caller once the whole read has
 * passed, so the lookup can try one path after another with the same output block. The embedded
 * resource is the last resort, after both file paths have failed.
 */
#include "panels/XPictureFile.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XMemoryPrefault.h"
#include "core/util/XUtility.h"
#include "panels/XPictureDataText.h"
#include "text/XLocalisedText.h"

namespace
{
    enum MessagePictureFile { FILE_NOT_FOUND = 80, NO_IMAGE_NAME = 83 };
}

namespace
{
    juce::File resolvedPictureFile (const juce::String& nameOrPath)
    {
        return juce::File::isAbsolutePath (nameOrPath) ? juce::File (nameOrPath)
                                                       : juce::File::getCurrentWorkingDirectory().getChildFile (nameOrPath);
    }
}

XPictureFile::XResult XPictureFile::XreadFile (const juce::String& nameOrPath, juce::MemoryBlock& bytes, juce::int64& size)
{
    if (nameOrPath.isEmpty())
        return XResult::XNOT_FOUND;
    const auto file = resolvedPictureFile (nameOrPath);
    if (! file.existsAsFile())
        return XResult::XNOT_FOUND;
    // Set before the limit is tested, so a caller told the file is too large also learns its size.
    size = file.getSize();
    if (size > XPictureDataText::XMAX_PICTURE_BYTES)
        return XResult::XTOO_LARGE;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return XResult::XOPEN_FAILED;
    // Never more than the limit, even when the file grew since its size was
    // read: at most the length the open file has (and never more than one
    // byte past the limit) is read, straight into a block of that size.
    constexpr juce::int64 mostRead = XPictureDataText::XMAX_PICTURE_BYTES + 1;
    const auto length = in.getTotalLength();
    juce::MemoryBlock read;
    size_t taken = 0;
    if (length > 0)
    {
        // The extra byte is what reveals an oversized file: a read of 2097153 bytes exceeds the
        // limit, while one of exactly 2097152 passes.
        const auto wanted = (size_t) juce::jmin (length, mostRead);
        read.setSize (wanted);
        auto* to = static_cast<char*> (read.getData());
        XMemoryPrefault::XprepareForWriting (to, wanted);
        while (taken < wanted)
        {
            // A stream may hand over fewer bytes than asked for, hence the loop. The cast to int
            // cannot overflow because wanted is at most 2097153.
            const auto got = in.read (to + taken, (int) (wanted - taken));
            if (got <= 0)
                break;
            taken += (size_t) got;
        }
        // Cuts the block to what really arrived if the file ended early.
        read.setSize (taken);
    }
    else
    {
        // A length the stream does not know: read to its end.
        juce::MemoryOutputStream out (read, false);
        // The output stream trims the block to the written length when it is destroyed, so it must
        // go out of scope before the block is moved.
        taken = (size_t) out.writeFromInputStream (in, mostRead);
    }
    if ((juce::int64) taken > XPictureDataText::XMAX_PICTURE_BYTES)
    {
        size = (juce::int64) taken;
        return XResult::XTOO_LARGE;
    }
    bytes = std::move (read);
    return XResult::XOK;
}

bool XPictureFile::XloadPicture (const juce::String& name, juce::MemoryBlock& bytes, juce::String& errorText, juce::File* source)
{
    if (name.isEmpty())
    {
        errorText = XgetMessageText (NO_IMAGE_NAME);
        return false;
    }
    juce::int64 size = 0;
    const auto folderPath = XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + name;
    // Any result other than XOK, including a file that is too large, moves on to the next place.
    for (const auto* path : { &name, &folderPath })
        if (XreadFile (*path, bytes, size) == XResult::XOK)
        {
            if (source != nullptr)
                *source = resolvedPictureFile (*path);
            return true;
        }
    auto resource = XResources::XgetResourceData (XUtility::XreplaceSeparatorsWithUnderscore (name));
    if (! resource.isEmpty())
    {
        bytes = std::move (resource);
        // An empty File tells the caller that the bytes came from no file on disk.
        if (source != nullptr)
            *source = juce::File();
        return true;
    }
    errorText = XgetMessageText (FILE_NOT_FOUND) + folderPath;
    return false;
}
